/*
 * Lets the user edit the five notes of a project: bridge name, design unit, computer, checker and
 * date. FormActivate fills the first four from vantry::LoadNotation and sets the date to the
 * current date and time. 确定 sends the five texts in order to vantry::SaveNotation. It then shows
 * the texts that call returns before accepting.
 */
#include "TFrm_Notation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "main/dialogs/Notation.h"

using vantry::RunDialogHandler;

TFrm_Notation::TFrm_Notation(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_Notation"));
    setWindowTitle(QStringLiteral("注释信息"));
    setFont(vantry::DialogFont(12));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 10, 12, 10);
    // Each call adds a label and an edit in grid row r and returns both, so std::tie can store
    // them in their members.
    auto row = [&](int r, const char* name, const char* caption, const char* editName) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QString::fromLatin1(name));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        return std::pair{label, edit};
    };
    std::tie(Label1, Edt_TrxName) = row(0, "Label1", "桥梁名称", "Edt_TrxName");
    std::tie(Label2, Edt_Design) = row(1, "Label2", "设计单位", "Edt_Design");
    std::tie(Label3, Edt_Compute) = row(2, "Label3", "计算者", "Edt_Compute");
    std::tie(Label4, Edt_Check) = row(3, "Label4", "复核者", "Edt_Check");
    std::tie(Label5, Edt_Date) = row(4, "Label5", "计算日期 ", "Edt_Date");
    // The 确定/取消 row spans both columns below the five rows.
    grid->addLayout(OkCancelRow(Btn_OK, Btn_Cancel), 5, 0, 1, 2);
    setFixedSize(sizeHint().expandedTo(QSize(266, 165)));

    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_OKClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
}

void TFrm_Notation::FormActivate() {
    const vantry::NotationTexts texts = vantry::LoadNotation(FHost.connection());
    // Indices 0 to 3 of the loaded texts hold the name, design unit, computer and checker. The
    // stored date is not shown: each opening shows the current moment.
    Edt_Check->setText(texts[3]);
    Edt_Compute->setText(texts[2]);
    Edt_Design->setText(texts[1]);
    Edt_TrxName->setText(texts[0]);
    Edt_Date->setText(vantry::DateTimeText(QDateTime::currentDateTime()));
}

void TFrm_Notation::Btn_OKClick() {
    // The order of these edits fixes the index of each text passed to vantry::SaveNotation, the
    // same index order as the load.
    QLineEdit* edits[] = {Edt_TrxName, Edt_Design, Edt_Compute, Edt_Check, Edt_Date};
    vantry::NotationTexts texts;
    for (int i = 0; i < 5; ++i)
        texts[i] = edits[i]->text();
    // The edits show the texts vantry::SaveNotation returns, which may differ from what was typed.
    const vantry::NotationTexts stored = vantry::SaveNotation(FHost.connection(), texts);
    for (int i = 0; i < 5; ++i)
        edits[i]->setText(stored[i]);
    accept();
}

void TFrm_Notation::Btn_CancelClick() {
    reject();
}
