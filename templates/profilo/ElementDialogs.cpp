/*
 * Dialogs for editing a template's elements by kind: arcs, lines, polygons, polygon points and
 * parameters. Each dialog shows a CElementEditor's entries in a list beside a row of edit fields.
 * The buttons send the field texts to the editor, and an observer registered with the document
 * rebuilds the list after each change. CPolygonDlg opens modeless point dialogs and closes them
 * when it closes itself. CParamDlg also shows the template's outline formulas and their results,
 * and uses CDynaSizingComponent to size itself on first show and to save its placement when it
 * closes.
 */
#include "templates/profilo/ElementDialogs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/MessageBox.h"

namespace profilo {

using templates::CElementEditor;
using templates::ElementKind;

namespace {

QString Qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Centres the dialog on the parent's top-level window at the dialog's current size, so callers run
// adjustSize first. With no parent the dialog keeps its place.
void CentreOn(QWidget* dialog, QWidget* parent) {
    if (!parent)
        return;
    const QRect p = parent->window()->geometry();
    dialog->move(p.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

}  // namespace

// Appends the section to a fixed registry path, so every section sits under the same per-user key.
QString ProfileKey(const QString& section) {
    return QStringLiteral("Software\\Local AppWizard-Generated Applications\\Ornav\\") + section;
}

void ShowAppMessage(QWidget* parent, const QString& text) {
    vantry::ui::ShowMessage(parent, vantry::ui::MessageKind::Warning, text,
                            QString::fromUtf8(templates::kAppTitle.data(),
                                              static_cast<qsizetype>(templates::kAppTitle.size())));
}

// Records the size the layout gives as the designed size. SavePlacement depends on this: before
// Init runs, m_designed stays at (-1, -1) and nothing is written.
void CDynaSizingComponent::Init(int growPercent) {
    m_pParent->adjustSize();
    m_designed = m_pParent->size();
    // The controls keep their designed places and sizes; only the size grip follows the
    // dialog's corner.
    for (QWidget* w : m_pParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow())
            w->setFixedSize(w->size());
    // With no size constraint and top-left alignment, enlarging the dialog leaves empty space at
    // the right and bottom and does not stretch the fixed-size controls.
    if (QLayout* layout = m_pParent->layout()) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_pParent->setMinimumSize(m_designed);  // never smaller than designed
    m_pParent->setSizeGripEnabled(true);
    if (growPercent != 0)
        Grow(growPercent);
}

// Each side moves out by percent × size / 50, so width and height grow by four times the
// percentage. For example, 10 on a 300-wide dialog gives ex = 60 and a width of 420. Left and top
// stop at 0, and the part cut off there is not added elsewhere.
void CDynaSizingComponent::Grow(int percent) {
    QRect r = m_pParent->geometry();
    const int ex = percent * r.width() / 50;
    const int ey = percent * r.height() / 50;
    r.setLeft(std::max(0, r.left() - ex));
    r.setRight(r.right() + ex);
    r.setTop(std::max(0, r.top() - ey));
    r.setBottom(r.bottom() + ey);
    m_pParent->setGeometry(r);
}

// Returns false when Init never ran. Otherwise it stops at the first failed write and returns
// false, leaving any values already written in place.
bool CDynaSizingComponent::SavePlacement(const QString& section) {
    if (m_designed.width() < 0)
        return false;
    vantry::Registry reg;
    const std::string key = ProfileKey(section).toStdString();
    const QRect r = m_pParent->geometry();
    // Right and Bottom are stored one past QRect's inclusive edges, so Right − Left equals the
    // width. The two "(check)" entries bracket the five placement values. State is 3 when
    // maximized and 1 otherwise.
    const std::pair<const char*, int> values[] = {
        {"(check)", -32640},        {"Left", r.left()},
        {"Right", r.right() + 1},   {"Top", r.top()},
        {"Bottom", r.bottom() + 1}, {"State", m_pParent->isMaximized() ? 3 : 1},
        {"(check)", 32639},
    };
    for (const auto& [name, value] : values)
        if (!reg.write(key, name, std::to_string(value)))
            return false;
    return true;
}

CElementDlg::CElementDlg(templates::COrnavDoc& doc, ElementKind kind, QWidget* parent)
    : QDialog(parent), m_editor(doc, kind), m_doc(doc) {}

CElementDlg::CElementDlg(templates::COrnavDoc& doc, templates::PolygonRef polygon, QWidget* parent)
    : QDialog(parent), m_editor(doc, std::move(polygon)), m_doc(doc) {}

// Removes the observer so the document does not call Refresh on a destroyed dialog. An id of 0
// means Build never registered one.
CElementDlg::~CElementDlg() {
    if (m_nObserver)
        m_doc.RemoveObserver(m_nObserver);
}

// Lays out the list on the left with one labelled edit per label on the right, then the optional
// extra widget, then the buttons. m_fields keeps the label order, which FieldTexts and
// OnSelchangeList rely on.
void CElementDlg::Build(const std::vector<QString>& labels,
                        const std::vector<std::pair<QString, void (CElementDlg::*)()>>& buttons,
                        QWidget* extra) {
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_list = new vantry::ui::NoTextSearchView<QListWidget>(this);
    m_list->setMinimumWidth(240);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(m_list, 1);
    auto* form = new QFormLayout;
    for (const QString& label : labels) {
        auto* edit = new QLineEdit(this);
        edit->setMinimumWidth(160);
        form->addRow(label, edit);
        m_fields.push_back(edit);
    }
    row->addLayout(form);
    top->addLayout(row);
    if (extra)
        top->addWidget(extra);
    auto* buttonRow = new QHBoxLayout;
    for (const auto& [caption, handler] : buttons) {
        auto* b = new QPushButton(caption, this);
        // Without auto-default, pressing Enter in an edit field does not click a button.
        b->setAutoDefault(false);
        b->setObjectName(caption);
        // The member pointer is called on this. A derived handler cast to CElementDlg's type
        // therefore runs only when the dialog is of that derived class.
        connect(b, &QPushButton::clicked, this, [this, h = handler] { (this->*h)(); });
        buttonRow->addWidget(b);
    }
    buttonRow->addStretch();
    top->addLayout(buttonRow);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnSelchangeList(); });
    // From here on, every document change rebuilds the list. The first Refresh fills it at once.
    m_nObserver = m_doc.AddObserver([this] { Refresh(); });
    Refresh();
}

// Virtual, so when Build runs inside a derived constructor, the derived override is the one
// called.
void CElementDlg::Refresh() {
    // Another template (or none) under a modeless dialog: its entries are not the ones
    // selected before, so nothing is selected.
    const templates::COrnavDoc::TypePtr owner = m_editor.Owner();
    // Keeps the current row only while the same template is listed, and drops it if the row no
    // longer exists. For example, row 3 is dropped when the list shrinks to three entries.
    const int row = m_listed.lock() == owner ? m_list->currentRow() : -1;
    m_listed = owner;
    // Blocked so the rebuild does not run OnSelchangeList and overwrite what the user typed.
    QSignalBlocker block(m_list);
    m_list->clear();
    for (const std::string& e : m_editor.Entries())
        m_list->addItem(Qs(e));
    if (row >= 0 && row < m_list->count())
        m_list->setCurrentRow(row);
}

// A row counts only when its item is also selected. OnDelete clears the current row, so after a
// delete the user is asked to choose again.
int CElementDlg::Current() {
    const int row = m_list->currentRow();
    if (row < 0 || !m_list->item(row) || !m_list->item(row)->isSelected()) {
        ShowAppMessage(this, QString::fromUtf8(templates::kNoEntrySelected.data()));
        return -1;
    }
    return row;
}

templates::ElementFields CElementDlg::FieldTexts() const {
    templates::ElementFields f;
    for (QLineEdit* e : m_fields)
        f.push_back(e->text().toStdString());
    return f;
}

// Turns the editor's EditError into a message box and a false result. Any other exception passes
// on.
bool CElementDlg::Guarded(const std::function<bool()>& edit) {
    try {
        // A formula without a value is taken: it counts 0.
        return edit();
    } catch (const templates::EditError& e) {
        ShowAppMessage(this, QString::fromStdString(e.what()));
        return false;
    }
}

void CElementDlg::OnAdd() {
    // After a successful append, the new last row becomes current without loading its fields into
    // the edits.
    if (Guarded([&] { return m_editor.Append(FieldTexts()); })) {
        QSignalBlocker block(m_list);
        m_list->setCurrentRow(m_list->count() - 1);
    }
}

void CElementDlg::OnModify() {
    const int row = Current();
    if (row >= 0)
        Guarded([&] { return m_editor.Replace(row, FieldTexts()); });
}

void CElementDlg::OnInsertBefore() {
    const int row = Current();
    if (row >= 0)
        Guarded([&] { return m_editor.InsertBefore(row, FieldTexts()); });
}

// Nothing happens when no entry is chosen or when the editor refuses the delete.
void CElementDlg::OnDelete() {
    const int row = Current();
    if (row < 0 || !m_editor.Delete(row))
        return;
    // The deleted entry was the selection; the one after it is not selected in its place.
    QSignalBlocker block(m_list);
    m_list->setCurrentRow(-1);
}

// Runs without confirmation and outside Guarded.
void CElementDlg::OnDeleteAll() {
    m_editor.DeleteAll();
}

// Copies as many values as both the entry and the edit list have, leaving any extra edits as they
// were.
void CElementDlg::OnSelchangeList() {
    const templates::ElementFields f = m_editor.Fields(m_list->currentRow());
    for (std::size_t i = 0; i < f.size() && i < m_fields.size(); ++i)
        m_fields[i]->setText(Qs(f[i]));
}

CArcDlg::CArcDlg(templates::COrnavDoc& doc, QWidget* parent)
    : CElementDlg(doc, ElementKind::Arc, parent) {
    // Five fields: centre X and Y, start and end angle, and radius.
    setWindowTitle(QStringLiteral("弧线信息"));
    Build({QStringLiteral("圆心X坐标:"), QStringLiteral("圆心Y坐标:"), QStringLiteral("起始弧度:"),
           QStringLiteral("终止弧度:"), QStringLiteral("半    径:")},
          {{QStringLiteral("新增"), &CElementDlg::OnAdd},
           {QStringLiteral("修改"), &CElementDlg::OnModify},
           {QStringLiteral("删除（当前）"), &CElementDlg::OnDelete},
           {QStringLiteral("删除全部"), &CElementDlg::OnDeleteAll}});
    adjustSize();
    CentreOn(this, parent);
}

CLineDlg::CLineDlg(templates::COrnavDoc& doc, QWidget* parent)
    : CElementDlg(doc, ElementKind::Line, parent) {
    setWindowTitle(QStringLiteral("直线信息"));
    Build({QStringLiteral("起点X坐标:"), QStringLiteral("起点Y坐标:"), QStringLiteral("终点X坐标:"),
           QStringLiteral("终点Y坐标:")},
          {{QStringLiteral("新增"), &CElementDlg::OnAdd},
           {QStringLiteral("修改"), &CElementDlg::OnModify},
           {QStringLiteral("删除（当前）"), &CElementDlg::OnDelete},
           {QStringLiteral("删除全部"), &CElementDlg::OnDeleteAll}});
    adjustSize();
    CentreOn(this, parent);
}

// Edits the points of one polygon. Its two fields take coordinate formulas, and it alone has an
// insert-before button among these three.
CPointDlg::CPointDlg(templates::COrnavDoc& doc, templates::PolygonRef polygon, QWidget* parent)
    : CElementDlg(doc, std::move(polygon), parent) {
    setWindowTitle(QStringLiteral("多边形点列表信息"));
    Build({QStringLiteral("点的X坐标函数："), QStringLiteral("点的Y坐标函数：")},
          {{QStringLiteral("新增"), &CElementDlg::OnAdd},
           {QStringLiteral("修改"), &CElementDlg::OnModify},
           {QStringLiteral("新增（之前）"), &CElementDlg::OnInsertBefore},
           {QStringLiteral("删除"), &CElementDlg::OnDelete},
           {QStringLiteral("删除（全部）"), &CElementDlg::OnDeleteAll}});
    adjustSize();
    CentreOn(this, parent);
}

CPolygonDlg::CPolygonDlg(templates::COrnavDoc& doc, QWidget* parent)
    : CElementDlg(doc, ElementKind::Polygon, parent) {
    setWindowTitle(QStringLiteral("多边形信息"));
    // The single field is the polygon's name. "修改内容" opens that polygon's point dialog, and "修改名称"
    // renames the polygon.
    Build({QStringLiteral("名称：")},
          {{QStringLiteral("新增"), &CElementDlg::OnAdd},
           {QStringLiteral("修改内容"),
            static_cast<void (CElementDlg::*)()>(&CPolygonDlg::OnEditPoints)},
           {QStringLiteral("删除（当前）"), &CElementDlg::OnDelete},
           {QStringLiteral("全删除"), &CElementDlg::OnDeleteAll},
           {QStringLiteral("修改名称"),
            static_cast<void (CElementDlg::*)()>(&CPolygonDlg::OnEditName)}});
    adjustSize();
    CentreOn(this, parent);
}

void CPolygonDlg::OnEditName() {
    const int row = Current();
    if (row >= 0)
        Guarded([&] { return m_editor.RenamePolygon(row, m_fields[0]->text().toStdString()); });
}

void CPolygonDlg::OnEditPoints() {
    const int row = Current();
    if (row < 0)
        return;
    // A negative index means the editor found no polygon at that row, so no point dialog opens.
    const templates::PolygonRef polygon = m_editor.PolygonAt(row);
    if (polygon.index < 0)
        return;
    // Modeless and deleted on close. Several can be open at once, and QPointer turns a closed one
    // into null.
    auto* dlg = new CPointDlg(m_doc, polygon, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setModal(false);
    dlg->show();
    m_pointDlgs.emplace_back(dlg);
}

// Closes only the point dialogs still alive, then closes this dialog as usual.
void CPolygonDlg::done(int result) {
    for (const QPointer<CPointDlg>& points : m_pointDlgs)
        if (points)
            points->close();
    m_pointDlgs.clear();
    CElementDlg::done(result);
}

CParamDlg::CParamDlg(templates::COrnavDoc& doc, QWidget* parent)
    : CElementDlg(doc, ElementKind::Param, parent), m_sizer(this) {
    setWindowTitle(QStringLiteral("字段信息"));
    auto* outline = new QWidget(this);
    auto* grid = new QGridLayout(outline);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each call places a label and an edit in two grid columns. Editable formula edits get 160
    // pixels and disabled result edits get 80.
    auto edit = [&](int row, int column, const QString& label, bool enabled) {
        grid->addWidget(new QLabel(label, outline), row, column);
        auto* e = new QLineEdit(outline);
        e->setEnabled(enabled);
        e->setMinimumWidth(enabled ? 160 : 80);
        grid->addWidget(e, row, column + 1);
        return e;
    };
    m_editTop = edit(0, 0, QStringLiteral("上端宽度计算公式："), true);
    m_editBottom = edit(1, 0, QStringLiteral("下端宽度计算公式："), true);
    m_editHeight = edit(2, 0, QStringLiteral("整体高度计算公式："), true);
    m_resultTop = edit(0, 2, QStringLiteral("上端宽度缺省值计算结果："), false);
    m_resultBottom = edit(1, 2, QStringLiteral("下端宽度缺省值计算结果："), false);
    m_resultHeight = edit(2, 2, QStringLiteral("整体高度缺省值计算结果："), false);
    // The outline grid is passed as Build's extra widget, so it sits below the list and the
    // field-name/default form.
    Build({QStringLiteral("字段名："), QStringLiteral("缺省值：")},
          {{QStringLiteral("新增"), &CElementDlg::OnAdd},
           {QStringLiteral("修改"), &CElementDlg::OnModify},
           {QStringLiteral("加入（之前）"), &CElementDlg::OnInsertBefore},
           {QStringLiteral("删除（当前）"), &CElementDlg::OnDelete},
           {QStringLiteral("全删除"), &CElementDlg::OnDeleteAll},
           {QStringLiteral("计算"), static_cast<void (CElementDlg::*)()>(&CParamDlg::OnCalculate)}},
          outline);
    // The default starts as "0", which passes the numeric check in CheckFields.
    m_fields[1]->setText(QStringLiteral("0"));
    ShowOutline();
}

void CParamDlg::Refresh() {
    CElementDlg::Refresh();
    // A modeless dialog follows the current template: its outline too, once it changes.
    if (m_editTop && m_shown.lock() != m_editor.Owner())
        ShowOutline();
}

// Records which template the outline belongs to. If either list does not have exactly three
// entries, all six edits are cleared instead of partly filled.
void CParamDlg::ShowOutline() {
    m_shown = m_editor.Owner();
    std::vector<std::string> formulas = m_editor.OutlineFormulas();
    std::vector<std::string> results = m_editor.OutlineResults();
    if (formulas.size() != 3 || results.size() != 3) {
        formulas.assign(3, std::string());
        results.assign(3, std::string());
    }
    m_editTop->setText(Qs(formulas[0]));
    m_editBottom->setText(Qs(formulas[1]));
    m_editHeight->setText(Qs(formulas[2]));
    m_resultTop->setText(Qs(results[0]));
    m_resultBottom->setText(Qs(results[1]));
    m_resultHeight->setText(Qs(results[2]));
}

void CParamDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    // Init(10) widens each side by a fifth of the size, for example 300 → 420.
    m_sizer.Init(10);
    // With a template to show, the grown dialog is set back to 200 × 200 at the screen's
    // corner, which its minimum raises to the designed size, and centred on its parent;
    // without one it keeps the size and place the growth gave it.
    if (!m_editor.Owner())
        return;
    setGeometry(0, 0, 200, 200);
    CentreOn(this, parentWidget());
}

// A field name with any space is refused. The default must parse as a number once trimmed, so "
// 2.5 " passes while "2,5" and an empty default fail.
bool CParamDlg::CheckFields() {
    if (m_fields[0]->text().contains(QLatin1Char(' '))) {
        ShowAppMessage(this, QString::fromUtf8(templates::kFieldNameBlank.data()));
        return false;
    }
    bool ok = false;
    m_fields[1]->text().trimmed().toDouble(&ok);
    if (!ok) {
        ShowAppMessage(this, QString::fromUtf8(templates::kNotANumber.data()));
        return false;
    }
    return true;
}

void CParamDlg::OnCalculate() {
    if (!m_editor.Owner())
        return;
    CheckFields();  // its message is shown; the outline is computed all the same
    if (Guarded([&] {
            return m_editor.Calculate(m_editTop->text().toStdString(),
                                      m_editBottom->text().toStdString(),
                                      m_editHeight->text().toStdString());
        }))
        ShowOutline();
}

void CParamDlg::done(int result) {
    // The placement is saved even when an accept is refused and the dialog stays open.
    m_sizer.SavePlacement(QStringLiteral("DynaSizingComponent"));
    if (result == QDialog::Accepted && !CheckFields())
        return;
    QDialog::done(result);
}

}  // namespace profilo
