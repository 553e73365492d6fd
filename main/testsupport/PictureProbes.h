// Probes of a drawn picture for the tests: a pixel of a colour inside a rectangle, the ink of
// an antialiased text.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>

namespace vantry::testing {

// A pixel of exactly colour c inside the rectangle (parts outside the picture are skipped).
inline bool AnyColour(const QImage& image, const QRect& r, const QColor& c) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == c)
                return true;
    return false;
}

// Ink of a text of colour c inside the rectangle: texts are antialiased, so a pixel within 64
// of c in every channel counts.
inline bool TextInk(const QImage& image, const QRect& r, const QColor& c) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (!image.valid(x, y))
                continue;
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 64 && std::abs(p.green() - c.green()) < 64 &&
                std::abs(p.blue() - c.blue()) < 64)
                return true;
        }
    return false;
}

}  // namespace vantry::testing
