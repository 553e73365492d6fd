#pragma once
// The small pieces the main window's panes are built of.

#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QSqlQueryModel>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include "main/views/ResultPage.h"
#include "platform/ui/ItemViews.h"

namespace vantry::mainform {

// A plain panel with the object name of the window's design.
inline QWidget* Panel(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A layout of the owner without margins or spacing.
template <typename Layout>
Layout* Tight(QWidget* owner) {
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A plain vertical bar beside a panel that is shown and hidden.
inline QFrame* Bar(QWidget* parent, const char* name) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFrameShape(QFrame::VLine);
    bar->setFixedWidth(3);
    return bar;
}

// Shows every value of a grid as the project holds it, a number in up to 15 significant digits
// as the workbook and the diagrams write it (the view's own text keeps six: 11217.861 showed
// as 11217.9).
class StoredValueDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override {
        return vantry::views::StoredValueText(value);
    }
};

// A read-only grid on the query, each value as stored, rows as high as a line of text, so
// that a result table fits its page.
inline QTableView* NewGrid(QWidget* parent, const char* name, QSqlQueryModel* query) {
    auto* g = new vantry::ui::NoTextSearchView<QTableView>(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(query);
    g->setItemDelegate(new StoredValueDelegate(g));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTabKeyNavigation(false);  // the arrows move in it; Tab goes on to the next control
    g->verticalHeader()->hide();
    g->verticalHeader()->setMinimumSectionSize(g->fontMetrics().height() + 4);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 4);
    return g;
}

}  // namespace vantry::mainform
