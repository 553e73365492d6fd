#pragma once
// Typing as a user types, for the dialog tests (headers only, for tests that link Qt Test).

#include <gtest/gtest.h>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace vantry::testing {

// Each character to the widget that has the keyboard focus, as a keyboard sends it (a
// character no key names, as an input method sends it).
inline void TypeIntoFocus(const QString& text) {
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (ch.unicode() < 0x80)
            QTest::keyClick(focus, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), {});
    }
}

}  // namespace vantry::testing
