#pragma once
// Opening a file with the desktop's program for its type (a browser for a page), without
// waiting for that program to end.

#include <QString>
#include <functional>

class QObject;
class QProcess;

namespace vantry::ui {

// Runs `opener path` and leaves it running; failed() runs on this thread when the opener
// cannot be started or ends with a code other than 0 (xdg-open ends with 3 when no program
// opens the file, after the program it ran when that one is closed). Output goes nowhere,
// so an opener that writes much never blocks. The process belongs to owner; when owner
// ends first, the opener runs on and its end is told to no one.
QProcess* RunOpener(const QString& opener, const QString& path, QObject* owner,
                    std::function<void()> failed);

// Opens path through xdg-open on a display; without xdg-open, or on a platform without a
// desktop (offscreen), through Qt's desktop services, which then fail at once. failed()
// runs whenever nothing opens the file, so that the caller can say so.
void OpenWithDesktop(const QString& path, QObject* owner, std::function<void()> failed);

}  // namespace vantry::ui
