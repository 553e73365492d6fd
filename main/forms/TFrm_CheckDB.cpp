#include "TFrm_CheckDB.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using vantry::CheckState;
using vantry::RunDialogHandler;

TFrm_CheckDB::TFrm_CheckDB(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_CheckDB"));
    setWindowTitle(QStringLiteral("数据检查"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("数据文件名"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEnabled(false);
    panel->addWidget(Edit1, 1);
    Button2 = new QPushButton(QStringLiteral("数据检查"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    panel->addWidget(Button2);
    layout->addLayout(panel);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setAcceptRichText(false);
    layout->addWidget(RichEdit1, 1);
    setFixedSize(560, 420);
    connect(Button2, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Button2Click(); }); });
}

void TFrm_CheckDB::FormActivate() {
    Edit1->setText(FDataFile);
}

void TFrm_CheckDB::AppendCheckLine(CheckState state, const QString& text) {
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    // The canvas colours: green (0, 128, 0) and red.
    format.setForeground(state == CheckState::Ok ? QColor(0, 128, 0) : QColor(255, 0, 0));
    QFont font = RichEdit1->font();
    font.setPointSize(10);
    format.setFont(font);
    cursor.insertText(text, format);
    RichEdit1->setTextCursor(cursor);
}

void TFrm_CheckDB::Button2Click() {
    RichEdit1->clear();
    vantry::RunDataCheck(FHost.connection(), [this](CheckState state, const QString& text) {
        AppendCheckLine(state, text);
    });
}
