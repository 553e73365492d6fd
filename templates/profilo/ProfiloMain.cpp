// Profilo: the template library editor.
#include <QApplication>

#include "templates/profilo/ProfiloApp.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ornav"));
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
