// Girdova: the main window over an optional project named on the command line.
#include <QApplication>

#include "TFrm_Main.h"
#include "platform/ui/ChineseUi.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Girdova"));
    vantry::ui::SetUpChineseProgram(app);
    TFrm_Main form;
    // A project that cannot be opened at start ends the program after its error box.
    if (!form.OpenCommandLineProject(QApplication::arguments()))
        return 0;
    form.showMaximized();
    app.exec();
    return 0;
}
