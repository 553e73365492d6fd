// The section form of the designer (bottom right): the section's number and calculation
// widths, and the buttons that add, delete, modify, step through, save, preview and import
// sections and leave the designer.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/Gbk.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "section/DxfImport.h"
#include "section/app/SectionViewText.h"
#include "section/app/SectionViews.h"

namespace section::app {

CCrossCon::CCrossCon(CSectionDoc& doc, CCrossValueView2& gridView, CMainFrame& frame,
                     QWidget* parent)
    : QWidget(parent), m_doc(doc), m_gridView(gridView), m_frame(frame) {
    setObjectName(QStringLiteral("CCrossCon"));
    m_editNumber = new QLineEdit(this);
    m_editTopWidth = new QLineEdit(this);
    m_editBottomWidth = new QLineEdit(this);
    m_checkCopy = new QCheckBox(QStringLiteral("新增时复制当前截面类型"), this);
    const auto button = [this](const char* text, void (CCrossCon::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // Enter presses a button that has the focus, as Space does.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    m_btnAdd = button("新增", &CCrossCon::OnAdd);
    m_btnDelete = button("删除", &CCrossCon::OnDelete);
    m_btnModify = button("修改", &CCrossCon::OnModify);
    m_btnPrevious = button("<<", &CCrossCon::OnPrevious);
    m_btnNext = button(">>", &CCrossCon::OnNext);
    m_btnSave = button("保存", &CCrossCon::OnSave);
    m_btnPreview = button("预览", &CCrossCon::OnPreview);
    m_btnExit = button("退出", &CCrossCon::OnExit);
    m_btnImport = button("导入", &CCrossCon::OnImport);
    m_btnPerimeter = new QPushButton(QStringLiteral("与大气接触周边长度"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("截面类型编号:"), this), 0, 0);
    grid->addWidget(m_editNumber, 0, 1);
    grid->addWidget(m_checkCopy, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("上缘计算宽度(m):"), this), 1, 0);
    grid->addWidget(m_editTopWidth, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("下缘计算宽度(m):"), this), 1, 2);
    grid->addWidget(m_editBottomWidth, 1, 3);
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {m_btnAdd, m_btnDelete, m_btnModify, m_btnPrevious, m_btnNext})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {m_btnSave, m_btnPreview, m_btnImport, m_btnExit, m_btnPerimeter})
        row2->addWidget(b);
    grid->addLayout(row1, 2, 0, 1, 4);
    grid->addLayout(row2, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    // Tab in the order of the screen: the fields row by row, then the buttons.
    QWidget* const order[] = {m_editNumber, m_checkCopy,   m_editTopWidth, m_editBottomWidth,
                              m_btnAdd,     m_btnDelete,   m_btnModify,    m_btnPrevious,
                              m_btnNext,    m_btnSave,     m_btnPreview,   m_btnImport,
                              m_btnExit,    m_btnPerimeter};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    m_chooseDxfFile = [this] {
        return vantry::ui::RunFileDialog(this, {.filter = QStringLiteral("Dxf(*.dxf)")});
    };
}

void CCrossCon::ShowValues() {
    m_editNumber->setText(QString::number(m_nSectionNumber));
    m_editTopWidth->setText(QLocale().toString(m_dEditTopWidth, 'g', 15));
    m_editBottomWidth->setText(QLocale().toString(m_dEditBottomWidth, 'g', 15));
}

bool CCrossCon::UpdateData() {
    bool ok = false;
    const int number = m_editNumber->text().trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 65535) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个 1 到 65535 之间的整数。"), kTitle);
        m_editNumber->setFocus();
        return false;
    }
    double top = 0.0, bottom = 0.0;
    if (!ReadDouble(m_editTopWidth->text(), top)) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个数字。"), kTitle);
        m_editTopWidth->setFocus();
        return false;
    }
    if (!ReadDouble(m_editBottomWidth->text(), bottom)) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个数字。"), kTitle);
        m_editBottomWidth->setFocus();
        return false;
    }
    m_nSectionNumber = number;
    m_dEditTopWidth = top;
    m_dEditBottomWidth = bottom;
    return true;
}

void CCrossCon::SetEditing(bool editing) {
    // Leaving an edit by any way gives it up whole, the number of the section under
    // modification with it: the next 保存 would move that section to its number.
    if (!editing)
        m_nOldNumber = 0;
    m_bEditing = editing;
    m_doc.SetEditingFlag(editing);
    for (QLineEdit* e : {m_editNumber, m_editTopWidth, m_editBottomWidth})
        e->setEnabled(editing);
    m_btnAdd->setEnabled(!editing);
    m_btnDelete->setEnabled(!editing);
    m_btnModify->setEnabled(!editing);
    m_btnSave->setEnabled(editing);
}

void CCrossCon::OnInitialUpdate() {
    m_btnPerimeter->hide();
    m_checkCopy->setEnabled(false);
    Step(false);
    Step(true);
}

void CCrossCon::OnAdd() {
    int largest = 0;
    for (const auto& s : m_doc.m_listSections)
        largest = std::max(largest, s->m_nSectionNo);
    m_nSectionNumber = largest + 1;
    const bool copy = m_checkCopy->isEnabled() && m_checkCopy->isChecked();
    m_editNumber->setText(QString::number(m_nSectionNumber));
    m_gridView.BeginNewSection(copy);
    SetEditing(true);
    m_checkCopy->setEnabled(true);
    m_dEditTopWidth = m_dEditBottomWidth = 0.0;
    ShowValues();
    FocusWhereToType();
}

void CCrossCon::FocusWhereToType() {
    if (!m_gridView.FocusFirstValue())
        m_editNumber->setFocus(Qt::OtherFocusReason);
}

void CCrossCon::OnDelete() {
    bool ok = false;
    const int number = m_editNumber->text().trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 65535) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个 1 到 65535 之间的整数。"), kTitle);
        return;
    }
    m_gridView.DeleteSection(number);
    SetEditing(false);
    m_nSectionNumber = m_doc.m_nCurSection;
    ShowSectionWidths();
    ShowValues();
}

void CCrossCon::ShowSectionWidths() {
    // The widths of the section shown, 0 with none: kept from the section shown before, they
    // would be saved into this one by 修改 and 保存.
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    m_dEditTopWidth = s ? s->m_dTopCalcWidth : 0.0;
    m_dEditBottomWidth = s ? s->m_dBottomCalcWidth : 0.0;
}

void CCrossCon::OnModify() {
    COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    if (s && s->m_nKind == kKindNodeLines && m_gridView.Grid().Page() == 0) {
        // A section of node lines has no parameters: it is changed on its node-line page,
        // which shows what it holds. The parameter page would make it anew from whatever
        // template the picker shows.
        m_gridView.m_tabPage->setCurrentIndex(1);
    }
    if (s && s->m_nKind == kKindTemplate && !m_doc.DrawsStoredNodeLines(*s) &&
        !vantry::ui::AskYesNo(
            this,
            QStringLiteral("截面 %1 存储的节线与其模板 %2 按所存参数画出的不同（截面模板库可能已"
                           "更改，或节线曾被单独修改）。修改并保存后，该截面将按该模板及其参数"
                           "重新生成。是否修改？")
                .arg(s->m_nSectionNo)
                .arg(U(vantry::GbkToUtf8Lossy(m_doc.GetTemplateName(
                    static_cast<int>(s->m_nType1), static_cast<int>(s->m_nType2))))),
            kTitle))
        return;
    m_nOldNumber = m_nSectionNumber;
    m_gridView.BeginModifySection();
    SetEditing(true);
    m_editStartTexts = FieldTexts();
    FocusWhereToType();
}

QStringList CCrossCon::FieldTexts() const {
    return {m_editNumber->text(), m_editTopWidth->text(), m_editBottomWidth->text()};
}

bool CCrossCon::EditChangesNothing() const {
    const CSectionGrid& grid = m_gridView.Grid();
    if (!m_bEditing || grid.m_nEditMode != 2 || grid.HasTypedValues() || grid.TemplateChosen() ||
        FieldTexts() != m_editStartTexts)
        return false;
    const COrnavObj* s = m_doc.FindSection(m_nOldNumber);
    // Another template chosen in the picker makes the section anew from it.
    return s &&
           (s->m_nKind != kKindTemplate || (m_doc.m_nCurType1 == static_cast<int>(s->m_nType1) &&
                                            m_doc.m_nCurType2 == static_cast<int>(s->m_nType2)));
}

void CCrossCon::Step(bool next) {
    if (!next && m_doc.m_nCurSection < 0)
        m_doc.m_nCurSection = 0;
    int found = 0;
    for (const auto& s : m_doc.m_listSections) {
        const int n = s->m_nSectionNo;
        if (next ? (n > m_doc.m_nCurSection && (found == 0 || n < found))
                 : (n < m_doc.m_nCurSection && n > found))
            found = n;
    }
    if (found != 0)
        m_doc.m_nCurSection = found;
    m_nSectionNumber = m_doc.m_nCurSection;
    m_gridView.ShowCurrentSection();
    SetEditing(false);
    if (m_doc.FindSection(m_doc.m_nCurSection))
        ShowSectionWidths();
    ShowValues();
}

void CCrossCon::OnPrevious() {
    if (ConfirmLeave())
        Step(false);
}

void CCrossCon::OnNext() {
    if (ConfirmLeave())
        Step(true);
}

void CCrossCon::OnSave() {
    if (!m_gridView.CommitOpenEdit())
        return;
    if (!UpdateData())
        return;
    if (m_nSectionNumber != m_nOldNumber && m_doc.FindSection(m_nSectionNumber)) {
        vantry::ui::Inform(this, QStringLiteral("此截面编号已存在!"), kTitle);
        return;
    }
    // 修改 and 保存 with nothing changed: the section stays as it is (written back as read).
    if (COrnavObj* s = m_doc.FindSection(m_nOldNumber); s && UnchangedBySave(*s)) {
        SetEditing(false);
        ShowValues();
        m_gridView.ShowCurrentSection();
        return;
    }
    // A section being modified under a new number takes that number.
    const auto renumber = [this](int from, int to) {
        if (COrnavObj* old = m_doc.FindSection(from)) {
            old->m_nSectionNo = to;
            for (CNodeLine& n : old->m_listNodeLines)
                n.m_nSectionNo = to;
        }
    };
    const bool renumbered = m_nOldNumber != 0 && m_nSectionNumber != m_nOldNumber;
    if (renumbered)
        renumber(m_nOldNumber, m_nSectionNumber);
    const int previous = m_doc.m_nCurSection;
    m_doc.m_nCurSection = m_nSectionNumber;
    // The grid makes the section, with node lines from its parameters, and refuses a
    // degenerate outline: then everything stays as it was and the form keeps editing.
    const std::string refusal = m_gridView.CommitSection(m_nSectionNumber);
    if (!refusal.empty()) {
        if (renumbered)
            renumber(m_nSectionNumber, m_nOldNumber);
        m_doc.m_nCurSection = previous;
        vantry::ui::Warn(this, U(refusal), kTitle);
        return;
    }
    COrnavObj* s = m_doc.GetSection(m_nSectionNumber);
    if (!s) {
        if (m_gridView.Grid().m_nEditMode == 1)
            vantry::ui::Warn(this, QStringLiteral("没有选中截面模板，截面未保存。"), kTitle);
        return;
    }
    SetEditing(false);
    const auto store = [&](double field, double& width) {
        if (std::abs(field) > 0.01 && field != width) {
            width = field;
            m_doc.SetModifiedFlag();
        }
    };
    store(m_dEditTopWidth, s->m_dTopCalcWidth);
    store(m_dEditBottomWidth, s->m_dBottomCalcWidth);
    if (std::abs(m_dEditTopWidth) < 0.01)
        m_dEditTopWidth = s->m_dTopCalcWidth;
    if (std::abs(m_dEditBottomWidth) < 0.01)
        m_dEditBottomWidth = s->m_dBottomCalcWidth;
    ShowValues();
    m_gridView.ShowCurrentSection();
}

bool CCrossCon::UnchangedBySave(const COrnavObj& s) const {
    const CSectionGrid& grid = m_gridView.Grid();
    if (grid.m_nEditMode != 2 || grid.HasTypedValues() || grid.TemplateChosen() ||
        m_nSectionNumber != m_nOldNumber)
        return false;
    // Another template chosen in the picker makes the section anew from it.
    if (s.m_nKind == kKindTemplate && (m_doc.m_nCurType1 != static_cast<int>(s.m_nType1) ||
                                       m_doc.m_nCurType2 != static_cast<int>(s.m_nType2)))
        return false;
    const auto kept = [](double field, double width) {
        return !(std::abs(field) > 0.01) || field == width;
    };
    return kept(m_dEditTopWidth, s.m_dTopCalcWidth) &&
           kept(m_dEditBottomWidth, s.m_dBottomCalcWidth);
}

void CCrossCon::OnPreview() {
    if (!m_gridView.CommitOpenEdit())
        return;
    // The current section as the document holds it, also while it is being edited.
    if (!m_doc.FindSection(m_doc.m_nCurSection))
        return;
    QWidget* preview = new CCrossPreview1(m_doc, m_doc.m_nCurSection, &m_frame);
    m_frame.m_previews.push_back(preview);
    preview->show();
}

bool CCrossCon::ConfirmLeave() {
    if (!m_gridView.CommitOpenEdit())
        return false;
    if (!m_bEditing || EditChangesNothing())
        return true;
    const auto answer = vantry::ui::ShowMessage(
        this, vantry::ui::MessageKind::Question,
        QStringLiteral("截面 %1 正在编辑，尚未保存。是否保存？").arg(m_editNumber->text()), kTitle,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        OnSave();
        return !m_bEditing;
    }
    return true;
}

void CCrossCon::OnExit() {
    m_frame.close();  // asks about an edit in progress, then writes the project once
}

void CCrossCon::OnImport() {
    // An edit in progress is saved first, or given up once a section has been imported: a
    // file not chosen or refused leaves it as it was.
    if (!ConfirmLeave())
        return;
    const QString file = m_chooseDxfFile ? m_chooseDxfFile() : QString();
    if (file.isEmpty())
        return;
    if (ImportDxfOutline(m_doc, file.toStdString()) != 0)
        Step(true);  // the imported section, which has the highest number
}

}  // namespace section::app
