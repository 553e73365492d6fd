// Probes of a drawn picture for the tests: a pixel of a colour inside a rectangle, the ink of
// an antialiased text, a picture with nothing drawn on it.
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

// Nothing drawn: every pixel of the picture is the colour of its top left corner.
inline bool Blank(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return false;
    return true;
}

}  // namespace vantry::testing
