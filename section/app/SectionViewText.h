#pragma once
// What the designer's windows share: their message boxes' title, UTF-8 texts as QString and
// numbers as the user types them.

#include <QLocale>
#include <QString>
#include <cmath>
#include <string>

namespace section::app {

inline const QString kTitle = QStringLiteral("参数法截面设计");

inline QString U(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A number typed in the user's locale, else in the C locale; false when neither reads it or
// it is not finite.
inline bool ReadDouble(const QString& text, double& out) {
    bool ok = false;
    out = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        out = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(out);
}

}  // namespace section::app
