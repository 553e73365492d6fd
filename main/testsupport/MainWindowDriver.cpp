/*
 * Lets tests read and change the main window's state by reaching straight into its members and
 * child widgets, so a test can check what the window shows without a user's clicks. Small helpers
 * at the top find tree nodes by their text and click, select or look up menus; the public methods
 * use them and come in groups: the project, actions found by object name, the two trees, pane
 * sizes, the work area's list, grids, selectors and report, the messages, and setters that put the
 * window into a state. A lookup that finds nothing is reported through the test framework and
 * gives an empty value, so the test goes on and the caller only checks for null.
 */
#include "main/testsupport/MainWindowDriver.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>
#include <functional>

#include "main/forms/ImageCanvas.h"
#include "main/mainform/ResultPane.h"
#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/TextFit.h"

namespace vantry::testing {

namespace {

// Walks the whole tree in pre-order and returns the first item whose column 0 is text; with a
// parent given, the item's direct parent must carry that text too, so a top-level item never
// matches a non-empty parent. Example: Find(tree, "a", "b") skips a top-level "a" and returns an
// "a" under "b".
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text, const QString& parent) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) != text)
            continue;
        if (parent.isEmpty() || ((*it)->parent() && (*it)->parent()->text(0) == parent))
            return *it;
    }
    return nullptr;
}

// Makes node current and then calls the window's handler directly, without any signal; the ASSERT
// returns from this helper only, so on a null node the handler is not called and the test goes on
// marked failed.
void Click(QTreeWidget* tree, QTreeWidgetItem* node, TFrm_Main& w, void (TFrm_Main::*handler)()) {
    ASSERT_NE(node, nullptr);
    tree->setCurrentItem(node);
    (w.*handler)();
}

// Emits itemClicked as a mouse click would, so whatever slots the window connected run, rather
// than one chosen handler.
void MouseClick(QTreeWidget* tree, QTreeWidgetItem* node) {
    ASSERT_NE(node, nullptr);
    tree->setCurrentItem(node);
    emit tree->itemClicked(node, 0);
}

// Focus moves only when there is a node; a null node clears the current item and leaves focus
// where it was.
void Select(QTreeWidget* tree, QTreeWidgetItem* node) {
    if (node)
        tree->setFocus();
    tree->setCurrentItem(node);
}

// Menus are found by object name; EXPECT records a missing one without stopping the test, and each
// caller checks for null.
QMenu* MenuOf(const TFrm_Main& w, std::string_view name) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    auto* menu = w.findChild<QMenu*>(objectName);
    EXPECT_NE(menu, nullptr) << "the window has no menu " << name;
    return menu;
}

}  // namespace

// ---- The project --------------------------------------------------------------------------------
QString MainWindowDriver::projectFile() const {
    return w_.FDatabaseFile;
}
QString MainWindowDriver::projectName() const {
    return w_.FProjectName;
}
bool MainWindowDriver::projectOpen() const {
    return w_.FProjectOpen;
}
bool MainWindowDriver::computing() const {
    return w_.FComputing;
}
std::filesystem::path MainWindowDriver::programDir() const {
    return w_.FProgramDir;
}
// The file must be set before OpenDatabaseFile reads it, and the view is loaded only afterwards;
// the result is the window's own open flag, so a failed open gives false.
bool MainWindowDriver::openProjectFile(const QString& file) {
    w_.FDatabaseFile = file;
    w_.OpenDatabaseFile();
    w_.LoadProjectView();
    return w_.FProjectOpen;
}
int MainWindowDriver::computedGirders() const {
    return w_.FComputeBeamCount;
}
// ---- Menus, the toolbar and keys ----------------------------------------------------------------
QAction* MainWindowDriver::action(std::string_view item) const {
    const QString name = QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
    // An empty name would match any action (the pop-up menus' items have none).
    auto* found = name.isEmpty() ? nullptr : w_.findChild<QAction*>(name);
    // A missing item fails the test but returns null, which the methods below read as disabled,
    // hidden or empty text.
    EXPECT_NE(found, nullptr) << "the window has no item " << item;
    return found;
}
void MainWindowDriver::trigger(std::string_view item) {
    if (QAction* a = action(item))
        a->trigger();
}
bool MainWindowDriver::isEnabled(std::string_view item) const {
    QAction* a = action(item);
    return a && a->isEnabled();
}
bool MainWindowDriver::isVisible(std::string_view item) const {
    QAction* a = action(item);
    return a && a->isVisible();
}
QString MainWindowDriver::text(std::string_view item) const {
    QAction* a = action(item);
    return a ? a->text() : QString();
}
// The connection increments through its own copy of counter.n_, so the returned counter reads the
// triggers that come after this call.
MainWindowDriver::TriggerCount MainWindowDriver::countTriggers(std::string_view item) {
    TriggerCount counter;
    if (QAction* a = action(item))
        QObject::connect(a, &QAction::triggered, [n = counter.n_] { ++*n; });
    return counter;
}
// Only menu-bar entries that carry a menu are listed, by the menu's object name.
QStringList MainWindowDriver::menuBarMenus() const {
    QStringList names;
    for (const QAction* top : w_.menuBar()->actions())
        if (const QMenu* menu = top->menu())
            names << menu->objectName();
    return names;
}
// Separators are left out; an unnamed item shows as an empty name.
QStringList MainWindowDriver::menuItems(std::string_view menu) const {
    QStringList names;
    if (const QMenu* m = MenuOf(w_, menu))
        for (const QAction* a : m->actions())
            if (!a->isSeparator())
                names << a->objectName();
    return names;
}
// Builds a text picture of every menu, indented two spaces per level: a menu line is its name and
// quoted title, an item line its name, quoted text, shortcut in portable form with " (widget)" for
// a widget-bound one, then " hidden" and " disabled" as they apply. A separator is a lone "-".
QString MainWindowDriver::menuOutline() const {
    QString out;
    const auto line = [&out](int depth, const QAction* a) {
        if (a->isSeparator()) {
            out += QString(2 * depth, u' ') + "-\n";
            return;
        }
        out += QString(2 * depth, u' ') + a->objectName() + " \"" + a->text() + "\"";
        if (!a->shortcut().isEmpty())
            out += " " + a->shortcut().toString(QKeySequence::PortableText) +
                   (a->shortcutContext() == Qt::WidgetShortcut ? " (widget)" : "");
        if (!a->isVisible())
            out += " hidden";
        if (!a->isEnabled())
            out += " disabled";
        out += "\n";
    };
    // A std::function rather than a plain lambda, because it must call itself for submenus.
    std::function<void(const QMenu*, int)> menu = [&](const QMenu* m, int depth) {
        out += QString(2 * depth, u' ') + m->objectName() + " \"" + m->title() + "\"\n";
        for (const QAction* a : m->actions()) {
            if (a->menu())
                menu(a->menu(), depth + 1);
            else
                line(depth + 1, a);
        }
    };
    for (const QAction* top : w_.menuBar()->actions())
        if (top->menu())
            menu(top->menu(), 0);
    // The four pop-up menus follow the menu bar, each outlined from depth 0, then the toolbar's
    // actions one level in.
    for (const QMenu* popup : {w_.PopupMenu1, w_.PopupMenu2, w_.PopupMenu3, w_.PopupMenu4})
        menu(popup, 0);
    out += w_.ToolBar1->objectName() + "\n";
    for (const QAction* a : w_.ToolBar1->actions())
        line(1, a);
    // The window's keyboard shortcuts are sorted so the last line does not depend on the order
    // findChildren returns them in.
    QStringList keys;
    for (const QShortcut* s : w_.findChildren<QShortcut*>())
        keys << s->key().toString(QKeySequence::PortableText) + (s->isEnabled() ? "" : " disabled");
    keys.sort();
    out += "keys " + keys.join(u' ') + "\n";
    return out;
}
// Pops the menu up just below its title on the menu bar, as a click would place it, grabs its
// picture and hides it again; a missing menu gives a null image.
QImage MainWindowDriver::dropDownMenu(std::string_view menu) {
    QMenu* m = MenuOf(w_, menu);
    if (!m)
        return {};
    QMenuBar* bar = w_.menuBar();
    m->popup(bar->mapToGlobal(bar->actionGeometry(m->menuAction()).bottomLeft()));
    const QImage picture = m->grab().toImage();
    m->hide();
    return picture;
}
void MainWindowDriver::clickMenuTitle(std::string_view menu) {
    if (QMenu* m = MenuOf(w_, menu)) {
        QMenuBar* bar = w_.menuBar();
        // A real mouse click at the centre of the title, so the menu bar opens the menu by its own
        // handling.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m->menuAction()).center());
    }
}
QString MainWindowDriver::droppedMenu() const {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Only a pop-up that is one of the window's own menus counts; any other pop-up, or none, gives
    // an empty name.
    return menu && w_.findChildren<QMenu*>().contains(menu) ? menu->objectName() : QString();
}
void MainWindowDriver::keyOnDroppedMenu(int key) {
    QWidget* popup = QApplication::activePopupWidget();
    // The ASSERT ends only this helper, so no key is sent when nothing is dropped down.
    ASSERT_NE(popup, nullptr) << "no menu is dropped down";
    QTest::keyClick(popup, static_cast<Qt::Key>(key));
}
void MainWindowDriver::keyOnFocus(int key, Qt::KeyboardModifiers modifiers) {
    // With no focus widget the key goes to the window itself.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w_;
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}
QString MainWindowDriver::focusName() const {
    // Climbs from the focus widget through its parents to the nearest one with an object name;
    // empty when none has one or nothing has focus.
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return w->objectName();
    return {};
}
// ---- The trees ----------------------------------------------------------------------------------
QTreeWidgetItem* MainWindowDriver::node(Node which) const {
    // ShortcutNode hands back the window's slot for that node, or null when it has none; the slot
    // itself may still hold null.
    QTreeWidgetItem** slot = w_.ShortcutNode(which);
    return slot ? *slot : nullptr;
}
QTreeWidgetItem* MainWindowDriver::lastInputNode() const {
    return w_.FLastInputNode;
}
QTreeWidgetItem* MainWindowDriver::lastResultNode() const {
    return w_.FLastResultNode;
}
QTreeWidgetItem* MainWindowDriver::shownNode() const {
    return w_.FCurrentNode;
}
QTreeWidgetItem* MainWindowDriver::inputNode(const QString& text, const QString& parent) const {
    return Find(w_.TreeView1, text, parent);
}
QTreeWidgetItem* MainWindowDriver::resultNode(const QString& text, const QString& parent) const {
    return Find(w_.TreeView2, text, parent);
}
// Counts matches at every depth of the input tree, not only the top level.
int MainWindowDriver::inputNodeCount(const QString& text) const {
    int count = 0;
    for (QTreeWidgetItemIterator it(w_.TreeView1); *it; ++it)
        if ((*it)->text(0) == text)
            ++count;
    return count;
}
QTreeWidgetItem* MainWindowDriver::currentInputNode() const {
    return w_.TreeView1->currentItem();
}
QTreeWidgetItem* MainWindowDriver::currentResultNode() const {
    return w_.TreeView2->currentItem();
}
QString MainWindowDriver::currentInputText() const {
    auto* n = currentInputNode();
    return n ? n->text(0) : QString();
}
QString MainWindowDriver::currentResultText() const {
    auto* n = currentResultNode();
    return n ? n->text(0) : QString();
}
QStringList MainWindowDriver::selectedResultTexts() const {
    QStringList texts;
    for (const QTreeWidgetItem* n : w_.TreeView2->selectedItems())
        texts << n->text(0);
    return texts;
}
int MainWindowDriver::inputTopLevelCount() const {
    return w_.TreeView1->topLevelItemCount();
}
int MainWindowDriver::resultTopLevelCount() const {
    return w_.TreeView2->topLevelItemCount();
}
QTreeWidgetItem* MainWindowDriver::inputTopNode(int index) const {
    return w_.TreeView1->topLevelItem(index);
}
QTreeWidgetItem* MainWindowDriver::resultTopNode(int index) const {
    return w_.TreeView2->topLevelItem(index);
}
QList<QTreeWidgetItem*> MainWindowDriver::inputNodes() const {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(w_.TreeView1); *it; ++it)
        nodes << *it;
    return nodes;
}
QList<QTreeWidgetItem*> MainWindowDriver::resultNodes() const {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(w_.TreeView2); *it; ++it)
        nodes << *it;
    return nodes;
}
// itemAbove gives the item shown just above node; a null node or one in no tree fails the test and
// gives null.
QTreeWidgetItem* MainWindowDriver::nodeAbove(QTreeWidgetItem* node) const {
    if (!node || !node->treeWidget()) {
        ADD_FAILURE() << "no node in a tree";
        return nullptr;
    }
    return node->treeWidget()->itemAbove(node);
}
// 0 for the input tree, 1 for the result tree, -1 for null or for a node of any other tree.
int MainWindowDriver::treeOf(const QTreeWidgetItem* node) const {
    if (!node)
        return -1;
    if (node->treeWidget() == w_.TreeView1)
        return 0;
    return node->treeWidget() == w_.TreeView2 ? 1 : -1;
}
void MainWindowDriver::clickInputNode(QTreeWidgetItem* node) {
    Click(w_.TreeView1, node, w_, &TFrm_Main::TreeView1Click);
}
void MainWindowDriver::clickResultNode(QTreeWidgetItem* node) {
    Click(w_.TreeView2, node, w_, &TFrm_Main::TreeView2Click);
}
// Unlike clickInputNode this goes through the tree's click signal rather than calling
// TreeView1Click.
void MainWindowDriver::mouseClickInputNode(QTreeWidgetItem* node) {
    MouseClick(w_.TreeView1, node);
}
void MainWindowDriver::mouseClickResultNode(QTreeWidgetItem* node) {
    MouseClick(w_.TreeView2, node);
}
void MainWindowDriver::selectInputNode(QTreeWidgetItem* node) {
    Select(w_.TreeView1, node);
}
void MainWindowDriver::selectResultNode(QTreeWidgetItem* node) {
    Select(w_.TreeView2, node);
}
void MainWindowDriver::keyOnInputTree(int key) {
    QTest::keyClick(w_.TreeView1, static_cast<Qt::Key>(key));
}
void MainWindowDriver::keyOnResultTree(int key) {
    QTest::keyClick(w_.TreeView2, static_cast<Qt::Key>(key));
}
void MainWindowDriver::collapseInputTree() {
    w_.TreeView1->collapseAll();
}
void MainWindowDriver::expandResultTree() {
    w_.TreeView2->expandAll();
}
int MainWindowDriver::treePage() const {
    return w_.PageControl1->currentIndex();
}
void MainWindowDriver::showTreePage(int page) {
    w_.PageControl1->setCurrentIndex(page);
}
bool MainWindowDriver::treeTabShown(int page) const {
    return w_.PageControl1->isTabVisible(page);
}
void MainWindowDriver::keyOnTreeTabs(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(w_.PageControl1, static_cast<Qt::Key>(key), modifiers);
}
// Builds a wheel event at the tab bar's centre with delta as the vertical angle and sends it
// straight to the bar, so focus and the mouse position play no part.
void MainWindowDriver::wheelOnTreeTabs(int delta) {
    QTabBar* tabs = w_.PageControl1->tabBar();
    const QPointF at = tabs->rect().center();
    QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(tabs, &wheel);
}
// ---- Sizes of the panes -------------------------------------------------------------------------
MainWindowDriver::Room MainWindowDriver::treeColumn(int page) const {
    const QTreeWidget* tree = page == 0 ? w_.TreeView1 : w_.TreeView2;
    return {tree->header()->sectionSize(0), tree->viewport()->width()};
}
int MainWindowDriver::treePaneWidth() const {
    return w_.Splitter1->sizes().value(0);
}
void MainWindowDriver::dragTreePane(int width) {
    // The second pane takes what the first gives up, keeping their sum: sizes {200, 700} dragged
    // to 250 become {250, 650}.
    const QList<int> sizes = w_.Splitter1->sizes();
    w_.Splitter1->setSizes({width, sizes.value(0) + sizes.value(1) - width});
}
MainWindowDriver::PaneWidths MainWindowDriver::paneWidths() const {
    return {w_.Panel3->width(), w_.Panel4->width(), w_.Splitter1->handleWidth(),
            w_.Splitter1->width()};
}
// isVisibleTo the window tells whether the pane would show once the window is shown, so it works
// on a window never put on screen.
bool MainWindowDriver::sectionPaneShown() const {
    return w_.Panel12->isVisibleTo(&w_);
}
int MainWindowDriver::tablePaneMaxWidth() const {
    return w_.Panel11->maximumWidth();
}
MainWindowDriver::ResultSplit MainWindowDriver::resultSplit() const {
    const ResultPane& page = *w_.FResultPane;
    return {page.Panel5->height(), page.Splitter3->handleWidth(), page.Panel6->height(),
            page.Splitter3->height(), page.Image2->size()};
}
// ---- The work area ------------------------------------------------------------------------------
int MainWindowDriver::workPage() const {
    return w_.PageControl2->currentIndex();
}
int MainWindowDriver::workPageCount() const {
    return w_.PageControl2->count();
}
bool MainWindowDriver::workTabsShown() const {
    return w_.PageControl2->tabBar()->isVisibleTo(&w_);
}
void MainWindowDriver::showWorkPage(int page) {
    w_.PageControl2->setCurrentIndex(page);
}
QString MainWindowDriver::inputCaption() const {
    return w_.LabelPreOut->text();
}
bool MainWindowDriver::listShown() const {
    return w_.StringGrid1->isVisibleTo(&w_);
}
bool MainWindowDriver::gridShown() const {
    return w_.DBGrid1->isVisibleTo(&w_);
}
QString MainWindowDriver::listValue(const QString& label) const {
    const QTableWidget* grid = w_.StringGrid1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == label)
            return grid->item(r, 1) ? grid->item(r, 1)->text() : QString();
    return QStringLiteral("<none>");
}
int MainWindowDriver::listRows() const {
    return w_.StringGrid1->rowCount();
}
MainWindowDriver::ListCell MainWindowDriver::listCell(int row, int column) const {
    // With no item at that cell present stays false and the other fields keep their defaults.
    ListCell cell;
    if (const QTableWidgetItem* item = w_.StringGrid1->item(row, column)) {
        cell.present = true;
        cell.text = item->text();
        cell.flags = item->flags();
        cell.background = item->background();
    }
    return cell;
}
int MainWindowDriver::listRowHeight(int row) const {
    return w_.StringGrid1->rowHeight(row);
}
int MainWindowDriver::listColumnWidth(int column) const {
    return w_.StringGrid1->columnWidth(column);
}
QImage MainWindowDriver::inputPicture() const {
    return w_.Image3->picture();
}
int MainWindowDriver::tableRows() const {
    return w_.ADOQuery1->rowCount();
}
int MainWindowDriver::tableColumns() const {
    return w_.ADOQuery1->columnCount();
}
// The titles the model shows, which may differ from the field names tableFields reads from the
// record.
QStringList MainWindowDriver::tableHeaders() const {
    QStringList headers;
    for (int c = 0; c < w_.ADOQuery1->columnCount(); ++c)
        headers << w_.ADOQuery1->headerData(c, Qt::Horizontal).toString();
    return headers;
}
QStringList MainWindowDriver::tableFields() const {
    QStringList names;
    const QSqlRecord record = w_.ADOQuery1->record();
    for (int c = 0; c < record.count(); ++c)
        names << record.fieldName(c);
    return names;
}
// Reads the value from the model's record for that row, converted to text as QVariant converts it.
QString MainWindowDriver::tableCell(int row, int column) const {
    return w_.ADOQuery1->record(row).value(column).toString();
}
namespace {
// The text a grid's delegate shows in a cell.
QString DelegateText(const QTableView& grid, int row, int column) {
    const QModelIndex index = grid.model()->index(row, column);
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(grid.itemDelegate());
    return delegate ? delegate->displayText(index.data(), grid.locale()) : QString();
}
}  // namespace
QString MainWindowDriver::resultGridText(int row, int column) const {
    return DelegateText(*w_.FResultPane->DBGrid2, row, column);
}
QString MainWindowDriver::inputGridText(int row, int column) const {
    return DelegateText(*w_.DBGrid1, row, column);
}
int MainWindowDriver::resultGridCurrentRow() const {
    return w_.FResultPane->DBGrid2->currentIndex().row();
}
void MainWindowDriver::selectResultGridCell(int row, int column) {
    QTableView* grid = w_.FResultPane->DBGrid2;
    grid->setCurrentIndex(grid->model()->index(row, column));
}
QString MainWindowDriver::tableSql() const {
    return w_.ADOQuery1->query().lastQuery();
}
QStringList MainWindowDriver::tableColumn(int column) const {
    QStringList values;
    for (int r = 0; r < w_.ADOQuery1->rowCount(); ++r)
        values << tableCell(r, column);
    return values;
}
// Work page 0 shows the input grid; any other page counts as showing the result grid.
const QTableView* MainWindowDriver::shownGrid() const {
    return workPage() == 0 ? w_.DBGrid1 : w_.FResultPane->DBGrid2;
}
bool MainWindowDriver::columnHidden(int column) const {
    return shownGrid()->isColumnHidden(column);
}
int MainWindowDriver::gridColumnWidth(int column) const {
    return shownGrid()->columnWidth(column);
}
// The width the header would ask for its title, beside gridColumnWidth's actual width.
int MainWindowDriver::gridTitleWidth(int column) const {
    return shownGrid()->horizontalHeader()->sectionSizeHint(column);
}
bool MainWindowDriver::resultGridShown() const {
    return w_.FResultPane->DBGrid2->isVisibleTo(&w_);
}
// Gathers every shown text with its width in pixels in the font it is drawn in and the room its
// column gives, so a test can find clipped text: list cells only while the list is visible, then
// titles of the two grids, skipping a hidden grid, one without a model and hidden columns.
std::vector<MainWindowDriver::GridText> MainWindowDriver::gridTexts() const {
    std::vector<GridText> texts;
    const QTableWidget* list = w_.StringGrid1;
    if (list->isVisibleTo(&w_)) {
        const QFontMetrics metrics(list->font());
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c)
                if (const QTableWidgetItem* cell = list->item(r, c))
                    texts.push_back({cell->text(), metrics.horizontalAdvance(cell->text()),
                                     list->columnWidth(c)});
    }
    for (const QTableView* grid : {w_.DBGrid1, w_.FResultPane->DBGrid2}) {
        if (!grid->isVisibleTo(&w_) || !grid->model())
            continue;
        const QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics metrics(header->font());
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            texts.push_back({title, metrics.horizontalAdvance(title), header->sectionSize(c)});
        }
    }
    return texts;
}
QString MainWindowDriver::resultCaption() const {
    return w_.FResultPane->LabelOut->text();
}
MainWindowDriver::Selector MainWindowDriver::selector(int which) const {
    QComboBox* boxes[] = {w_.FResultPane->ComboBox1, w_.FResultPane->ComboBox2,
                          w_.FResultPane->ComboBox3};
    Selector s;
    // Selectors are numbered 1 to 3; any other number fails the test and returns an empty
    // Selector.
    if (which < 1 || which > 3) {
        ADD_FAILURE() << "no selector " << which;
        return s;
    }
    QComboBox* box = boxes[which - 1];
    // isHidden reads the box's own hidden mark, so a box inside a hidden pane still counts as
    // shown.
    s.shown = !box->isHidden();
    s.current = box->currentText();
    for (int i = 0; i < box->count(); ++i)
        s.items << box->itemText(i);
    return s;
}
int MainWindowDriver::selectorIndex(int which) const {
    QComboBox* boxes[] = {w_.FResultPane->ComboBox1, w_.FResultPane->ComboBox2,
                          w_.FResultPane->ComboBox3};
    if (which < 1 || which > 3) {
        ADD_FAILURE() << "no selector " << which;
        return -1;
    }
    return boxes[which - 1]->currentIndex();
}
void MainWindowDriver::choose(int which, const QString& item) {
    QComboBox* boxes[] = {w_.FResultPane->ComboBox1, w_.FResultPane->ComboBox2,
                          w_.FResultPane->ComboBox3};
    // ASSERT ends this helper, so an unknown selector or item leaves the current choice as it was.
    ASSERT_TRUE(which >= 1 && which <= 3) << "no selector " << which;
    QComboBox* box = boxes[which - 1];
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << "selector " << which << " has no item " << item.toStdString();
    box->setCurrentIndex(index);
}
bool MainWindowDriver::diagramShown() const {
    return !w_.FResultPane->Panel6->isHidden();
}
QImage MainWindowDriver::diagram() const {
    return w_.FResultPane->Image2->picture();
}
bool MainWindowDriver::stressAlongSpan() const {
    return w_.FResultPane->stressAlongSpan();
}
double MainWindowDriver::tendonStrength() const {
    return w_.FResultPane->tendonFpk();
}
QImage MainWindowDriver::picture() const {
    return w_.FResultPane->Image1->picture();
}
QString MainWindowDriver::report() const {
    return w_.FResultPane->Redt->toPlainText();
}
QFont MainWindowDriver::reportFont() const {
    return w_.FResultPane->Redt->font();
}
// The report line's width in pixels, as the horizontal distance between the cursor at the block's
// start and at its end; a line past the end fails the test and gives 0.
int MainWindowDriver::reportLineWidth(int line) const {
    const QTextEdit* edit = w_.FResultPane->Redt;
    const QTextBlock block = edit->document()->findBlockByNumber(line);
    if (!block.isValid()) {
        ADD_FAILURE() << "the report has no line " << line;
        return 0;
    }
    QTextCursor c(block);
    const int left = edit->cursorRect(c).x();
    c.movePosition(QTextCursor::EndOfBlock);
    return edit->cursorRect(c).x() - left;
}
// ---- Messages -----------------------------------------------------------------------------------
QString MainWindowDriver::progressText() const {
    return w_.Memo1->toPlainText();
}
QString MainWindowDriver::statusText(int panel) const {
    // panel is an index into the window's StatusPanels, checked by at().
    return w_.StatusPanels.at(static_cast<std::size_t>(panel))->text();
}
QStringList MainWindowDriver::clippedStatusTexts() const {
    return ClippedTexts(*w_.StatusBar1);
}
// ---- States a test sets up ----------------------------------------------------------------------
void MainWindowDriver::setComputing(bool running) {
    w_.FComputing = running;
}
// Changes only the stored count; no girders are computed.
void MainWindowDriver::setComputedGirders(int girders) {
    w_.FComputeBeamCount = girders;
}
void MainWindowDriver::setEnabled(std::string_view item, bool enabled) {
    if (QAction* a = action(item))
        a->setEnabled(enabled);
}
void MainWindowDriver::setVisible(std::string_view item, bool visible) {
    if (QAction* a = action(item))
        a->setVisible(visible);
}
void MainWindowDriver::showStatusText(int panel, const QString& text) {
    w_.StatusPanels.at(static_cast<std::size_t>(panel))->setText(text);
}
void MainWindowDriver::blankInputPicture() {
    // Fills the picture in place through picture(), as assigning through it does below.
    w_.Image3->picture().fill(Qt::white);
}
void MainWindowDriver::putPicture(const QImage& image) {
    w_.FResultPane->Image1->picture() = image;
}
void MainWindowDriver::putReport(const QString& text) {
    w_.FResultPane->Redt->setPlainText(text);
}

}  // namespace vantry::testing
