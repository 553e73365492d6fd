// F5 of an installed copy without a display: what Girdova does when the launcher starts it
// (the working directory taken for an installed program directory, the project named on the
// command line opened), then the compute command, all with the programs of PROGRAM_DIR.
//
//   installed_compute PROGRAM_DIR PROJECT [COPY]
//
// With COPY, the user accepts the offer to save a read-only PROJECT as a copy, taking the
// proposed name, which must be COPY; without it every question is answered No. Prints the
// working directory and the memo on standard output, every box the run showed on standard
// error. Exit status 0 only for a run that showed no box but the offer and wrote its end
// lines (on COPY when given).
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "main/forms/FileDialogs.h"
#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/MainWindowDriver.h"
#include "platform/ProgramDir.h"
#include "platform/WorkDir.h"
#include "platform/ui/MessageBox.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR PROJECT [COPY]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path programDir = argv[1];
    // This program is not in the program directory: it answers for Girdova there.
    vantry::OverrideProgramDir(programDir);
    std::optional<vantry::InstanceWorkDir> workDir;
    try {
        workDir = vantry::SetUpWorkDir(programDir);
    } catch (const vantry::WorkDirError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (!workDir) {
        std::fprintf(stderr, "%s is not an installed program directory\n", argv[1]);
        return 2;
    }
    std::printf("working directory: %s\n", workDir->path().c_str());

    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString copy = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    vantry::ui::MessageRecorder messages;
    vantry::ui::FileDialogRecorder files;
    if (!copy.isEmpty()) {
        messages.queueAnswer(QMessageBox::Yes);
        files.queueAnswer(copy);
    }
    TFrm_Main form;
    bool completed = false;
    if (form.OpenCommandLineProject({QStringLiteral("Girdova"), QString::fromLocal8Bit(argv[2])})) {
        vantry::testing::MainWindowDriver window(form);
        window.compute();
        const QString memo = window.progressText();
        std::printf("%s\n", qPrintable(memo));
        completed = memo.contains(QStringLiteral("计算完成时间")) &&
                    (copy.isEmpty() || window.projectFile() == copy);
    }
    std::size_t boxes = 0;
    for (const auto& message : messages.messages()) {
        std::fprintf(stderr, "box: %s\n", qPrintable(message.text));
        ++boxes;
    }
    // The offer of a copy, and the dialog proposing COPY.
    if (!copy.isEmpty()) {
        if (files.requests().size() != 1 || files.requests()[0].initialFile != copy) {
            std::fprintf(stderr, "the save dialog did not propose %s\n", qPrintable(copy));
            return 1;
        }
        if (boxes == 0 || messages.messages()[0].kind != vantry::ui::MessageKind::Question)
            return 1;
        --boxes;
    }
    return completed && boxes == 0 ? 0 : 1;
}
