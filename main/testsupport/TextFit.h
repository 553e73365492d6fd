#pragma once
// Texts a window shows cut off, found as a person would see them: a label or button narrower
// than its text, a table cell (captions included) narrower or lower than its lines, a table
// column narrower than its title, a status-bar message wider than the bar, overlapping
// rectangles of texts a drawing reports. Header only; for tests that link Qt Widgets.

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QRect>
#include <QStatusBar>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace vantry::testing {

// The width a text of one or more lines takes in `metrics`.
inline int TextLinesWidth(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Every visible text under `root` (the root included) that does not show whole, each named
// with what it is and its text. Lay the window out first (grab() does).
inline QStringList ClippedTexts(QWidget& root) {
    QStringList clipped;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.push_back(&root);
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->wordWrap() && label->pixmap().isNull() && !label->text().isEmpty() &&
                label->width() < label->minimumSizeHint().width())
                clipped << QStringLiteral("label \"%1\": %2 < %3")
                               .arg(label->text())
                               .arg(label->width())
                               .arg(label->minimumSizeHint().width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->text().isEmpty() && button->width() < button->minimumSizeHint().width())
                clipped << QStringLiteral("button \"%1\"").arg(button->text());
        } else if (auto* bar = qobject_cast<QStatusBar*>(w)) {
            const QString message = bar->currentMessage();
            if (!message.isEmpty() &&
                QFontMetrics(bar->font()).horizontalAdvance(message) + 8 > bar->width())
                clipped << QStringLiteral("status bar \"%1\"").arg(message);
        }
        if (auto* table = qobject_cast<QTableView*>(w); table && table->model()) {
            const QAbstractItemModel* model = table->model();
            const QFontMetrics metrics(table->font());
            for (int r = 0; r < std::min(model->rowCount(), 200); ++r)
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (table->isColumnHidden(c) || table->isRowHidden(r))
                        continue;
                    const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
                    if (text.isEmpty())
                        continue;
                    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
                    if (TextLinesWidth(text, metrics) + 6 > table->columnWidth(c) ||
                        lines * metrics.height() > table->rowHeight(r))
                        clipped << QStringLiteral("cell (%1, %2) \"%3\"").arg(r).arg(c).arg(text);
                }
        }
        if (auto* view = qobject_cast<QTableView*>(w);
            view && view->model() && view->horizontalHeader()->isVisible()) {
            const QFontMetrics metrics(view->horizontalHeader()->font());
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
                if (!view->isColumnHidden(c) && !title.isEmpty() &&
                    TextLinesWidth(title, metrics) + 4 > view->columnWidth(c))
                    clipped << QStringLiteral("column title \"%1\"").arg(title);
            }
        }
    }
    return clipped;
}

// Every pair of the named text rectangles a drawing reports that overlap.
inline QStringList OverlappingTexts(const std::vector<std::pair<QString, QRect>>& texts) {
    QStringList overlaps;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (texts[i].second.intersects(texts[j].second))
                overlaps
                    << QStringLiteral("\"%1\" over \"%2\"").arg(texts[i].first, texts[j].first);
    return overlaps;
}

}  // namespace vantry::testing
