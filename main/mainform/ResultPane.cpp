// The result pages of the main window's work area and the window as the result views see
// it.
#include "main/mainform/ResultPane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main/dialogs/DialogFont.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/LayoutParts.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ProjectFiles.h"
#include "main/views/Reports.h"
#include "main/views/ResultNodes.h"

using vantry::mainform::Bar;
using vantry::mainform::Panel;
using vantry::mainform::Tight;

ResultPane::ResultPane(TFrm_Main& window, QTabWidget* workArea)
    : window_(window), workArea_(workArea) {
    BuildTablePage();
    BuildPicturePage();
    BuildReportPage();
}

QSqlDatabase ResultPane::connection() {
    return window_.ADOConnection1();
}
std::filesystem::path ResultPane::programDir() {
    return window_.FWorkDir;
}
QString ResultPane::projectBaseName() {
    return vantry::ProjectBaseName(window_.FDatabaseFile);
}
QTreeWidgetItem* ResultPane::selectedResultNode() {
    return window_.TreeView2->currentItem();
}
QWidget* ResultPane::resultPage(int index) {
    return workArea_->widget(index);
}
void ResultPane::showResultPage(int index) {
    workArea_->setCurrentIndex(index);
}
void ResultPane::setStatusHint(const QString& text) {
    window_.StatusPanels[0]->setText(text);
}

// Page 1 "数据表": the result table, its selectors and the diagram below it.
void ResultPane::BuildTablePage() {
    ResultTabSheet2 = Panel(workArea_, "ResultTabSheet2");
    workArea_->addTab(ResultTabSheet2, QStringLiteral("数据表"));
    Splitter3 = new QSplitter(Qt::Vertical, ResultTabSheet2);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Tight<QVBoxLayout>(ResultTabSheet2)->addWidget(Splitter3);
    Panel5 = Panel(Splitter3, "Panel5");
    Panel6 = Panel(Splitter3, "Panel6");
    Splitter3->addWidget(Panel5);
    Splitter3->addWidget(Panel6);
    auto* panel5Layout = Tight<QHBoxLayout>(Panel5);
    Panel9 = Panel(Panel5, "Panel9");
    Splitter5 = Bar(Panel5, "Splitter5");
    Panel10 = Panel(Panel5, "Panel10");
    panel5Layout->addWidget(Panel9, 1);
    panel5Layout->addWidget(Splitter5);
    panel5Layout->addWidget(Panel10, 1);
    auto* panel9Layout = Tight<QVBoxLayout>(Panel9);
    PanelOut = Panel(Panel9, "PanelOut");
    auto* outLayout = Tight<QHBoxLayout>(PanelOut);
    outLayout->setContentsMargins(4, 2, 4, 2);
    outLayout->setSpacing(4);
    const auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, PanelOut);
        l->setObjectName(QString::fromLatin1(name));
        outLayout->addWidget(l);
        return l;
    };
    // The selectors hold their items from the start; a change of the selection, by the user or
    // by a caller that sets it, redraws the page. A refill of the section list is quiet.
    const auto combo = [&](const char* name, const QStringList& items, int first,
                           void (TFrm_Main::*handler)()) {
        auto* c = new QComboBox(PanelOut);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->setCurrentIndex(first);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        outLayout->addWidget(c);
        TFrm_Main* window = &window_;
        QObject::connect(c, &QComboBox::currentIndexChanged, window, [window, handler] {
            window->RunHandler([window, handler] { (window->*handler)(); });
        });
        return c;
    };
    LabelOut = label("LabelOut", QString());
    Lbl_Style = label("Lbl_Style", QStringLiteral(" 荷载类别："));
    ComboBox1 =
        combo("ComboBox1", vantry::views::LoadCombinations(), 9, &TFrm_Main::ComboBox1Change);
    ComboBox2 =
        combo("ComboBox2",
              {QStringLiteral("支点截面"), QStringLiteral("1/8截面"), QStringLiteral("1/4截面"),
               QStringLiteral("3/8截面"), QStringLiteral("跨中截面")},
              0, &TFrm_Main::ComboBox2Change);
    ComboBox2->setPlaceholderText(QStringLiteral("全部截面"));  // the stress checks before a pick
    Lbl_Stress = label("Lbl_Stress", QStringLiteral(" 应力类别："));
    ComboBox3 = combo("ComboBox3", vantry::views::StressKinds(), 0, &TFrm_Main::ComboBox3Change);
    outLayout->addStretch(1);
    DBGrid2 = vantry::mainform::NewGrid(Panel9, "DBGrid2", window_.ADOQuery1);
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(DBGrid2, &QWidget::customContextMenuRequested, &window_,
                     [this](const QPoint& pos) {
                         window_.PopupMenu4->popup(DBGrid2->viewport()->mapToGlobal(pos));
                     });
    QObject::connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, &window_,
                     [window = &window_](int c) {
                         window->RunHandler([window, c] { window->DBGrid2TitleClick(c); });
                     });
    panel9Layout->addWidget(PanelOut);
    panel9Layout->addWidget(DBGrid2, 1);
    auto* panel10Layout = Tight<QVBoxLayout>(Panel10);
    Image4 = new vantry::ui::ImageCanvas(Panel10);
    Image4->setObjectName(QStringLiteral("Image4"));
    CheckBox1 = new QCheckBox(Panel10);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RadioGroup2 = new QGroupBox(Panel10);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    panel10Layout->addWidget(Image4, 1);
    panel10Layout->addWidget(CheckBox1);
    panel10Layout->addWidget(RadioGroup2);
    Image2 = new vantry::ui::ImageCanvas(Panel6);
    Image2->setObjectName(QStringLiteral("Image2"));
    Tight<QVBoxLayout>(Panel6)->addWidget(Image2);
}
// Page 2 "图形结果".
void ResultPane::BuildPicturePage() {
    ResultTabSheet3 = Panel(workArea_, "ResultTabSheet3");
    workArea_->addTab(ResultTabSheet3, QStringLiteral("图形结果"));
    PanelImage = Panel(ResultTabSheet3, "PanelImage");
    Tight<QVBoxLayout>(ResultTabSheet3)->addWidget(PanelImage);
    auto* imageLayout = Tight<QVBoxLayout>(PanelImage);
    Image1 = new vantry::ui::ImageCanvas(PanelImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        Image1, &QWidget::customContextMenuRequested, &window_,
        [this](const QPoint& pos) { window_.PopupMenu3->popup(Image1->mapToGlobal(pos)); });
    RadioGroup1 = new QGroupBox(PanelImage);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    imageLayout->addWidget(Image1, 1);
    imageLayout->addWidget(RadioGroup1);
}
// Page 3 "计算书": the reports and the input deck.
void ResultPane::BuildReportPage() {
    ResultTabSheet4 = Panel(workArea_, "ResultTabSheet4");
    workArea_->addTab(ResultTabSheet4, QStringLiteral("计算书"));
    Redt = new QTextEdit(ResultTabSheet4);
    Redt->setObjectName(QStringLiteral("Redt"));
    // A fixed-pitch font: the reports line their columns up by characters.
    QFont reportFont = vantry::DialogFont(16);
    reportFont.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Mono"),
                            QStringLiteral("Liberation Mono"), reportFont.family()});
    reportFont.setStyleHint(QFont::TypeWriter);
    reportFont.setFixedPitch(true);
    Redt->setFont(reportFont);
    Redt->setLineWrapMode(QTextEdit::NoWrap);
    Redt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Redt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Redt->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        Redt, &QWidget::customContextMenuRequested, &window_,
        [this](const QPoint& pos) { window_.PopupMenu2->popup(Redt->mapToGlobal(pos)); });
    Tight<QVBoxLayout>(ResultTabSheet4)->addWidget(Redt);
}
