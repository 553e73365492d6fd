#include "TAboutBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "DialogHost.h"

const QUrl TAboutBox::kHomePage = QUrl(QStringLiteral("https://www.example.com/"));
const QUrl TAboutBox::kNoticePage = QUrl(QStringLiteral("https://www.example.com/larkspan/"));

namespace {
// The program's 48 x 48 picture: a girder on two supports.
QPixmap ProgramPicture() {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 64, 128), 2));
    p.setBrush(QColor(96, 160, 224));
    p.drawRect(4, 14, 40, 10);
    p.setBrush(QColor(160, 160, 160));
    p.drawPolygon(QPolygon({QPoint(10, 24), QPoint(4, 38), QPoint(16, 38)}));
    p.drawPolygon(QPolygon({QPoint(38, 24), QPoint(32, 38), QPoint(44, 38)}));
    return pixmap;
}

QLabel* LinkLabel(const QString& text, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}
}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("关于Morvel简支梁计算程序"));
    setFont(vantry::DialogFont(13));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panel = new QHBoxLayout(Panel1);
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setPixmap(ProgramPicture());
    ProgramIcon->setFixedSize(48, 48);
    panel->addWidget(ProgramIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    ProductName = new QLabel(Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version = new QLabel(QStringLiteral("Morvel科技发展有限公司"), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    Label1 = LinkLabel(QStringLiteral("公司网站") + kHomePage.toString(), Qt::blue, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    texts->addWidget(ProductName);
    texts->addWidget(Version);
    texts->addSpacing(12);
    texts->addWidget(Label1);
    texts->addStretch();
    panel->addLayout(texts, 1);
    layout->addWidget(Panel1, 1);

    Label8 = LinkLabel(QStringLiteral("软件更新及技术支持请访问公司网站"), Qt::red, this);
    Label8->setObjectName(QStringLiteral("Label8"));
    layout->addWidget(Label8);
    OKButton = new QPushButton(QStringLiteral("确定"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(298, 232)));

    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    Label1->installEventFilter(this);
    Label8->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label1)
            Label1Click();
        else if (watched == Label8)
            Label8Click();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::FormActivate() {
    ProductName->setText(QStringLiteral("简支梁计算程序") + QStringLiteral("Girdova") +
                         QStringLiteral("3.4"));
}

void TAboutBox::OKButtonClick() {
    accept();
}

void TAboutBox::Label1Click() {
    OpenUrl(kHomePage);
}

void TAboutBox::Label8Click() {
    OpenUrl(kNoticePage);
}
