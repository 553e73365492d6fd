#pragma once
// The one font of the program's windows and drawings: 宋体 where it is installed, else the
// CJK font of the system, at a size in pixels.

#include <QFont>

namespace vantry {

QFont DialogFont(int pixelSize);

}  // namespace vantry
