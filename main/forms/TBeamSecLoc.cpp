#include "TBeamSecLoc.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <utility>

#include "DataGrid.h"
#include "main/dialogs/DialogConventions.h"
#include "main/forms/NumberField.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "platform/ui/MessageBox.h"

using vantry::LongitudinalField;
using vantry::RunDialogHandler;

TBeamSecLoc::TBeamSecLoc(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("BeamSecLoc"));
    setWindowTitle(QStringLiteral("上构纵向信息"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFont(vantry::DialogFont(12));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 6);

    PageControl3 = new QWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    auto* page = new QVBoxLayout(PageControl3);
    page->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(PageControl3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(vantry::kBeamSketchWidth, vantry::kBeamSketchHeight);
    FSketch = QImage(vantry::kBeamSketchWidth, vantry::kBeamSketchHeight, QImage::Format_RGB32);
    page->addWidget(Image1, 0, Qt::AlignHCenter);

    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(PageControl3);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(70);
        e->installEventFilter(this);
        return e;
    };
    DBEdt_ZSpan = edit("DBEdt_ZSpan");
    DBEdt_ZBearing = edit("DBEdt_ZBearing");
    DBEdt_ZChange = edit("DBEdt_ZChange");
    DBEdt_ZSlabHeight = edit("DBEdt_ZSlabHeight");
    DBEdt_ZSlabThick = edit("DBEdt_ZSlabThick");
    DBEdt_ZSlabCount = edit("DBEdt_ZSlabCount");
    DBEdt_ZChange->setToolTip(
        QStringLiteral("有中横隔板，则填第一块中横隔板距左支点距离，否则填1/6计算跨径"));
    // A text that is no number is named by the entry's caption.
    using vantry::LongitudinalField;
    auto group = [&](const QString& title,
                     std::initializer_list<std::pair<LongitudinalField, QLineEdit*>> rows) {
        auto* box = new QGroupBox(title, PageControl3);
        auto* g = new QGridLayout(box);
        g->setContentsMargins(6, 2, 6, 2);
        g->setVerticalSpacing(2);
        int r = 0;
        for (auto [field, e] : rows) {
            const bool count = field == LongitudinalField::ZSlabCount;
            const QString caption = vantry::LongitudinalFieldCaption(field);
            vantry::CheckNumberWhenLeft(
                e, caption, count ? vantry::NumberKind::Integer : vantry::NumberKind::Float);
            g->addWidget(new QLabel(caption, box), r, 0);
            g->addWidget(e, r++, 1);
        }
        return box;
    };
    auto* entries = new QHBoxLayout;
    entries->addWidget(
        group(QStringLiteral("纵向"), {{LongitudinalField::ZSpan, DBEdt_ZSpan},
                                       {LongitudinalField::ZBearing, DBEdt_ZBearing},
                                       {LongitudinalField::ZChange, DBEdt_ZChange}}));
    entries->addWidget(
        group(QStringLiteral("横隔板信息"), {{LongitudinalField::ZSlabHeight, DBEdt_ZSlabHeight},
                                             {LongitudinalField::ZSlabThick, DBEdt_ZSlabThick},
                                             {LongitudinalField::ZSlabCount, DBEdt_ZSlabCount}}));
    page->addLayout(entries);

    // Change points of the edge (or every) girder and of the middle girder.
    Panel11 = new QWidget(PageControl3);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    auto* panel = new QHBoxLayout(Panel11);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* splitter = Splitter1 = new QSplitter(Qt::Horizontal, Panel11);
    auto pointsBox = [&](QGroupBox*& box, QLineEdit*& count, vantry::UpDown*& arrows,
                         vantry::DataGrid*& grid, vantry::TableModel*& query, const char* suffix,
                         QPushButton* extra) {
        box = new QGroupBox(splitter);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(4, 2, 4, 4);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("截面变化点总数："), box));
        count = new QLineEdit(QStringLiteral("0"), box);
        count->setObjectName(QStringLiteral("Edit%1").arg(QLatin1String(suffix)));
        count->setFixedWidth(45);
        arrows = new vantry::UpDown(count, 0, 100, box);
        arrows->setObjectName(QStringLiteral("UpDown%1").arg(QLatin1String(suffix)));
        top->addWidget(count);
        top->addWidget(arrows);
        top->addStretch();
        if (extra) {
            extra->setParent(box);
            top->addWidget(extra);
        }
        v->addLayout(top);
        query = new vantry::TableModel(this);
        grid = new vantry::DataGrid(box);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(QLatin1String(suffix)));
        grid->setTableModel(query);
        v->addWidget(grid, 1);
    };
    Button1 = new QPushButton(QStringLiteral("复制边梁数据"));
    Button1->setObjectName(QStringLiteral("Button1"));
    pointsBox(GroupBox5, Edit1, UpDown1, DBGrid1, ADOQuery1, "1", nullptr);
    pointsBox(GroupBox6, Edit2, UpDown2, DBGrid2, ADOQuery2, "2", Button1);
    GroupBox5->setTitle(QStringLiteral("边梁截面纵向变化信息"));
    GroupBox5->setMinimumWidth(272);
    GroupBox6->setTitle(QStringLiteral("中梁截面纵向变化信息"));
    // A refused count or cell names its box, whose title follows the project's girders.
    for (auto [arrows, box] : {std::pair{UpDown1, GroupBox5}, std::pair{UpDown2, GroupBox6}})
        arrows->setFieldName(
            [box = box] { return box->title() + QStringLiteral("中的截面变化点总数"); });
    ADOQuery1->setPlaceName([this] { return GroupBox5->title(); });
    ADOQuery2->setPlaceName([this] { return GroupBox6->title(); });
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    panel->addWidget(splitter);
    page->addWidget(Panel11, 1);
    layout->addWidget(PageControl3, 1);

    layout->addLayout(OkCancelRow(Btn_OK, Btn_Cancel));
    ApplySize({});

    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_OKClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    connect(UpDown1, &vantry::UpDown::Click, this,
            [this] { RunDialogHandler(this, [this] { UpDown1Click(); }); });
    connect(UpDown2, &vantry::UpDown::Click, this,
            [this] { RunDialogHandler(this, [this] { UpDown2Click(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Button1Click(); }); });
    // Each grid adds rows on Enter and sorts its own rows by a title click.
    for (vantry::DataGrid* grid : {DBGrid1, DBGrid2}) {
        grid->HandleEnterInLastColumn(this);
        grid->HandleTitleClicks(this);
    }
    // A double click or an edit button does nothing in these grids.
}

std::array<QLineEdit*, vantry::kLongitudinalFieldCount> TBeamSecLoc::Edits() const {
    return {DBEdt_ZSpan,       DBEdt_ZBearing,   DBEdt_ZChange,
            DBEdt_ZSlabHeight, DBEdt_ZSlabThick, DBEdt_ZSlabCount};
}

void TBeamSecLoc::ApplySize(const vantry::BeamSecLocSize& size) {
    Panel11->setVisible(size.panel11Visible);
    setFixedSize(600, size.height);
}

void TBeamSecLoc::FormActivate() {
    QSqlDatabase db = FHost.connection();
    FSectionTypeCount = vantry::SectionTypeCount(db);
    FMidSpanTypes = vantry::LoadMidSpanTypes(db);
    DrawBeamSketch();
    const QString alike = vantry::ReadControlRow(db).sectionsAlike;
    if (alike == vantry::kAlike) {
        GroupBox5->setTitle(QStringLiteral("主梁截面纵向变化信息"));
        GroupBox6->hide();
        Splitter1->setSizes({width(), 0});  // the one grid fills the panel
    } else {
        GroupBox5->setTitle(QStringLiteral("边梁截面纵向变化信息"));
        GroupBox6->setTitle(QStringLiteral("中梁截面纵向变化信息"));
        GroupBox6->show();
        Splitter1->setSizes({272, width() - 272});
    }
    const vantry::LongitudinalTexts texts = vantry::LoadLongitudinal(db);
    const auto edits = Edits();
    for (int i = 0; i < vantry::kLongitudinalFieldCount; ++i)
        edits[i]->setText(texts[i]);
    OpenPoints(ADOQuery1, DBGrid1, vantry::EdgeStationsTable());
    Edit1->setText(QString::number(ADOQuery1->recordCount()));
    UpDown1->setPosition(ADOQuery1->recordCount());
    OpenPoints(ADOQuery2, DBGrid2, vantry::MiddleStationsTable());
    Edit2->setText(QString::number(ADOQuery2->recordCount()));
    UpDown2->setPosition(ADOQuery2->recordCount());
}

void TBeamSecLoc::TitleColumns(vantry::TableModel* query) {
    const QString titles[] = {QStringLiteral("序号"), QStringLiteral("距左支点距离"),
                              QStringLiteral("截面类型")};
    for (int c = 0; c < 3 && c < query->fieldCount(); ++c)
        query->setHeaderData(c, Qt::Horizontal, titles[c], Qt::EditRole);
}

void TBeamSecLoc::OpenPoints(vantry::TableModel* query, vantry::DataGrid* grid,
                             const QString& table) {
    query->close();
    query->open(FHost.connection(), table, vantry::kChangePointKey);
    TitleColumns(query);
    if (grid == DBGrid1)
        DBGrid1DrawColumnCell();
    else
        DBGrid2DrawColumnCell();
}

void TBeamSecLoc::ApplyCount(QLineEdit* edit, vantry::TableModel* query, vantry::DataGrid* grid,
                             const QString& table) {
    if (!query->isOpen())
        return;
    const int n = vantry::TextToInt(edit->text());
    query->post();
    if (n == query->recordCount())
        return;
    vantry::ApplyRowCount(FHost.connection(), table, vantry::kChangePointKey, n);
    OpenPoints(query, grid, table);
}

void TBeamSecLoc::UpDown1Click() {
    ApplyCount(Edit1, ADOQuery1, DBGrid1, vantry::EdgeStationsTable());
}

void TBeamSecLoc::UpDown2Click() {
    ApplyCount(Edit2, ADOQuery2, DBGrid2, vantry::MiddleStationsTable());
}

void TBeamSecLoc::Button1Click() {
    ADOQuery1->post();
    vantry::CopyEdgeTable(FHost.connection(), vantry::EdgeStationsTable(),
                          vantry::MiddleStationsTable());
    OpenPoints(ADOQuery2, DBGrid2, vantry::MiddleStationsTable());
    // The count follows the copy.
    Edit2->setText(QString::number(ADOQuery2->recordCount()));
    UpDown2->setPosition(ADOQuery2->recordCount());
}

namespace {
void attachSectionTypes(vantry::DataGrid* grid, int count) {
    grid->clearColumnBehaviour();
    const int column = grid->columnOfTitle(QStringLiteral("截面类型"));
    if (column >= 0)
        grid->setPickList(column, vantry::SectionTypeItems(count));
}
}  // namespace

void TBeamSecLoc::DBGrid1DrawColumnCell() {
    attachSectionTypes(DBGrid1, FSectionTypeCount);
}

void TBeamSecLoc::DBGrid2DrawColumnCell() {
    attachSectionTypes(DBGrid2, FSectionTypeCount);
}

void TBeamSecLoc::DrawBeamSketch(std::optional<vantry::LengthMark> mark) {
    vantry::DrawBeamSketch(FSketch, mark);
    Image1->setPixmap(QPixmap::fromImage(FSketch));
}

void TBeamSecLoc::EditMouseDown(LongitudinalField field) {
    switch (field) {
        case LongitudinalField::ZSpan:
            DrawBeamSketch(vantry::LengthMark::Span);
            break;
        case LongitudinalField::ZBearing:
            DrawBeamSketch(vantry::LengthMark::Bearing);
            break;
        case LongitudinalField::ZChange:
            DrawBeamSketch(vantry::LengthMark::Change);
            break;
        default:
            DrawBeamSketch();
            break;
    }
}

bool TBeamSecLoc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto edits = Edits();
        for (int i = 0; i < vantry::kLongitudinalFieldCount; ++i)
            if (watched == edits[i])
                EditMouseDown(static_cast<LongitudinalField>(i));
    }
    return DataEntryDialog::eventFilter(watched, event);
}

void TBeamSecLoc::Btn_OKClick() {
    // A count typed and not yet applied counts as what the user wants saved; a refused one
    // keeps the dialog open with the count shown again.
    if (!UpDown1->applyTyped() || !UpDown2->applyTyped())
        return;
    ADOQuery1->post();
    ADOQuery2->post();
    vantry::LongitudinalTexts texts;
    const auto edits = Edits();
    for (int i = 0; i < vantry::kLongitudinalFieldCount; ++i)
        texts[i] = edits[i]->text();
    try {
        vantry::SaveLongitudinal(FHost.connection(), texts, FMidSpanTypes);
    } catch (const vantry::ConversionError&) {
        throw;  // the standard conversion error box
    } catch (const vantry::DialogError& e) {
        vantry::ui::Inform(this, e.message());
        return;
    }
    FHost.showInputNode(vantry::TreeShortcut::Longitudinal);
    accept();
}

void TBeamSecLoc::Btn_CancelClick() {
    reject();
}
