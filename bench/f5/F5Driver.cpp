// One F5 of the main window without a window: the computation driver with the engines of
// the program directory on a project, the window side replaced by a host that does what the
// main form does (settings file, deck, drops, compaction) and notes when each phase ends.
// After the run the result tree is rebuilt from the project as the main window rebuilds it.
//
//   f5_driver [--only-the-restore-room] PROGRAM_DIR PROJECT
//
// With --only-the-restore-room the run takes on the project's disk, before it writes, only
// the room of the copy that would put the project back, not the whole room it foresees:
// tests find so what a run really needs, to hold the room foreseen against it.
//
// Prints one line of seconds: deck drops forsel second compaction tail tree whole, where
// "deck" runs from the key press to the written deck, "drops" on to the committed drops,
// "whole" from the key press to the compacted project and "tree" is the result tree read
// afterwards. Exit status 0 only for a completed run; a run refused (as the window refuses
// it, before anything is written or dropped) prints the refusal on stderr and ends with 1.
#include <fcntl.h>

#include <QCoreApplication>
#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "main/engineio/ComputationDriver.h"
#include "main/engineio/EngineSettings.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/project/ProjectCompaction.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectRegistry.h"
#include "main/project/ProjectTrees.h"
#include "platform/IniFile.h"

namespace {

using Clock = std::chrono::steady_clock;
const QString kConnection = QStringLiteral("f5");

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

class BenchHost : public vantry::engineio::ComputationHost {
  public:
    BenchHost(std::filesystem::path programDir, QString project)
        : programDir_(std::move(programDir)), project_(std::move(project)) {}

    QSqlDatabase database() override { return QSqlDatabase::database(kConnection, false); }
    void addLogLine(const QString& line) override { log_ << line; }
    void clearLog() override { log_.clear(); }
    void keepAlive() override {}
    void setProgress(int position) override {
        // The driver sets the bar to 1 once the deck and the drops are committed, advances it
        // after the first engine's wait and sets 42 after the second's.
        if (position == 1 && dropsEnd == Clock::time_point())
            dropsEnd = Clock::now();
        if (position == 2 && forselEnd == Clock::time_point())
            forselEnd = Clock::now();
        if (position == 42)
            secondEnd = Clock::now();
    }
    void showMessage(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void showError(const QString& text, const QString& caption) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    }
    void writeEngineSettings() override {
        vantry::engineio::WriteEngineSettings(programDir_, project_);
    }
    void deckWritten(const vantry::engineio::DeckSummary& summary) override {
        computeBeamCount = summary.computeBeamCount;
        deckEnd = Clock::now();
    }
    void projectRestored(int count) override { computeBeamCount = count; }
    void compactProjectDatabase() override {
        compactionStart = Clock::now();
        // A compaction that fails (a disk without room for its copy) ends there too: the run
        // completes all the same, and its line gives the time the failure took.
        try {
            vantry::CompactProjectFile(kConnection, project_.toStdString());
        } catch (...) {
            compactionEnd = Clock::now();
            throw;
        }
        compactionEnd = Clock::now();
    }
    void showResultPages() override {}

    int computeBeamCount = 0;
    Clock::time_point deckEnd, dropsEnd, forselEnd, secondEnd, compactionStart, compactionEnd;

  private:
    std::filesystem::path programDir_;
    QString project_;
    QStringList log_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool onlyTheRestoreRoom =
        argc == 4 && std::string_view(argv[1]) == "--only-the-restore-room";
    if (argc != 3 && !onlyTheRestoreRoom) {
        std::fprintf(stderr, "usage: f5_driver [--only-the-restore-room] PROGRAM_DIR PROJECT\n");
        return 2;
    }
    const std::filesystem::path programDir = std::filesystem::absolute(argv[argc - 2]);
    const std::filesystem::path projectPath = std::filesystem::absolute(argv[argc - 1]);
    const QString project = QString::fromStdString(projectPath.string());
    try {
        vantry::OpenProjectDatabase(project, kConnection);
        // As opening the project in the main window does: Armaton finds it in the registry.
        vantry::Registry registry;
        vantry::WriteCurrentDatabase(registry, project.toStdString());
        BenchHost host(programDir, project);
        vantry::engineio::SpawnLauncher launcher;

        vantry::engineio::ComputationDriver driver(host, launcher, programDir);
        if (onlyTheRestoreRoom) {
            // The copy is the project as it is now.
            const std::uintmax_t copy = std::filesystem::file_size(projectPath);
            vantry::ReplaceHooks hooks;
            hooks.allocate = [copy](int fd, const std::filesystem::path&, std::uintmax_t) {
                return ::posix_fallocate(fd, 0, static_cast<off_t>(copy));
            };
            driver.setReplaceHooks(hooks);
        }

        const Clock::time_point keyPress = Clock::now();
        vantry::engineio::ComputationDriver::DeleteProgressFiles(programDir);
        const auto end = driver.run();
        const Clock::time_point runEnd = Clock::now();
        if (end != vantry::engineio::RunEnd::Completed) {
            std::fprintf(stderr, "the run did not complete\n");
            return 1;
        }
        const vantry::TreeNode tree = vantry::BuildResultTreeNodes(
            vantry::ReadResultTreeSwitches(host.database(), host.computeBeamCount));
        const Clock::time_point treeEnd = Clock::now();
        if (tree.children.empty()) {
            std::fprintf(stderr, "the result tree is empty\n");
            return 1;
        }
        std::printf("%.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f\n", Seconds(keyPress, host.deckEnd),
                    Seconds(host.deckEnd, host.dropsEnd), Seconds(host.dropsEnd, host.forselEnd),
                    Seconds(host.forselEnd, host.secondEnd),
                    Seconds(host.compactionStart, host.compactionEnd),
                    Seconds(host.compactionEnd, runEnd), Seconds(runEnd, treeEnd),
                    Seconds(keyPress, host.compactionEnd));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    vantry::CloseProjectDatabase(kConnection);
    return 0;
}
