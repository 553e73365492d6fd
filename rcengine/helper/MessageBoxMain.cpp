// ArmatonMessage: shows one modal information box for the engine, which is plain C++ and
// has no windows of its own. Arguments: caption, text (UTF-8).
#include <QApplication>

#include "platform/ui/ChineseUi.h"
#include "platform/ui/MessageBox.h"

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    // Its 确定 button as the main program draws it.
    vantry::ui::SetUpChineseProgram(app);
    vantry::ui::Inform(nullptr, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[1]));
    return 0;
}
