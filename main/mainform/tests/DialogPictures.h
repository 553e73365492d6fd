// The picture of a dialog as a user sees it, probed where its labels stand: every visible
// label, a text or a sketch, shows ink inside its own rectangle.
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

namespace vantry::testing {

// Ink in r: a pixel whose grey differs from the background's by a clear margin (black and
// coloured texts, the paler texts of a disabled label, the lines of a sketch).
inline bool InkOn(const QImage& image, const QRect& r, const QColor& background) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.valid(x, y) &&
                std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())) >= 48)
                return true;
    return false;
}

// Grabs the dialog and expects ink inside each of its visible labels that holds a text or a
// picture; the grab is written to LARKSPAN_SCREENSHOT_DIR as name.png when that is set.
inline void ExpectLabelsInked(QWidget& dialog, const char* name) {
    const QImage image = dialog.grab().toImage();
    bool anyLabel = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&dialog) ||
            (label->text().trimmed().isEmpty() && label->pixmap().isNull()))
            continue;
        anyLabel = true;
        const QRect r(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(InkOn(image, r, label->palette().color(QPalette::Window)))
            << name << ": " << label->objectName().toStdString() << " \""
            << label->text().toStdString() << "\" at " << r.x() << ',' << r.y();
    }
    EXPECT_TRUE(anyLabel) << name;
    if (const char* dir = std::getenv("LARKSPAN_SCREENSHOT_DIR"))
        image.save(QDir(QString::fromUtf8(dir)).filePath(QString::fromUtf8(name) + ".png"));
}

}  // namespace vantry::testing
