// Profilo: the template library editor.
#include <QApplication>

#include "platform/ui/ChineseUi.h"
#include "templates/profilo/ProfiloApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ornav"));
    // Qt's own boxes and file dialogs in Chinese, buttons drawn as in the main program.
    vantry::ui::SetUpChineseProgram(app);
    profilo::CTemplateLibraryApp theApp;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!theApp.InitInstance(arguments)) {
        theApp.ExitInstance();
        return 1;
    }
    const int code = QApplication::exec();
    theApp.ExitInstance();
    return code;
}
