// Girdova: the main window over an optional project named on the command line.
#include <QApplication>
#include <optional>
#include <string>

#include "TFrm_Main.h"
#include "platform/ProgramDir.h"
#include "platform/WorkDir.h"
#include "platform/ui/ChineseUi.h"
#include "platform/ui/MessageBox.h"

int main(int argc, char** argv) {
    // An installed copy computes in a working directory of this instance's own, taken before
    // any thread starts: the engines inherit it through the environment.
    std::optional<vantry::InstanceWorkDir> workDir;
    std::string workDirProblem;
    try {
        workDir = vantry::SetUpWorkDir(vantry::ProgramDir());
    } catch (const vantry::WorkDirError& e) {
        workDirProblem = e.what();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Girdova"));
    vantry::ui::SetUpChineseProgram(app);
    if (!workDirProblem.empty()) {
        vantry::ui::ShowError(nullptr, QString::fromStdString(workDirProblem));
        return 1;
    }
    TFrm_Main form;
    // A project that cannot be opened at start ends the program after its error box.
    if (!form.OpenCommandLineProject(QApplication::arguments()))
        return 0;
    form.showMaximized();
    app.exec();
    return 0;
}
