#pragma once
// Standard buttons as the program draws them on every desktop: text only. On a Linux
// desktop without its own theme Qt gives 确定, 取消 and the like stock icons.

class QStyle;

namespace vantry::ui {

// A style over the application's own that draws the standard buttons of message boxes and
// dialogs without icons. For QApplication::setStyle, which takes it over.
QStyle* NewPlainButtonStyle();

}  // namespace vantry::ui
