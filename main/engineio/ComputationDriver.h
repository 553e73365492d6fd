#pragma once
// One computation of the open project: the design-code check, the input deck, the drops of
// the previous results, the internal-force engine and then the prestressed or the
// reinforced-concrete engine as separate processes, their progress lines in the log, the
// verdicts on their exit codes, compaction, the time lines, the clean-up and the read-back
// of cjxs.out. No widgets here: the window side sits behind ComputationHost and the engine
// processes behind EngineLauncher (EngineProcess.h), so tests drive a run with fake engines.

#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EngineProcess.h"
#include "main/project/ProjectCompaction.h"
#include "main/project/ReportOrigins.h"
#include "main/project/SettingsRows.h"

namespace vantry::engineio {

struct DeckSummary;

// ---- The window side ----------------------------------------------------------------------

// The end of the progress bar's range: a run steps the bar once after the first engine and
// once per progress line of the second, never beyond this, and fills it at the end.
inline constexpr int kProgressMax = 42;

class ComputationHost {
  public:
    virtual ~ComputationHost() = default;

    // The main form's connection; asked anew after compaction, which reopens it.
    virtual QSqlDatabase database() = 0;

    // The log memo.
    virtual void addLogLine(const QString& line) = 0;
    virtual void clearLog() = 0;
    // Called between polls while an engine runs: repaint and show new log lines, but let
    // no user input through.
    virtual void keepAlive() = 0;
    // The hidden progress bar, range 0 to kProgressMax.
    virtual void setProgress(int position) = 0;

    // A plain message box.
    virtual void showMessage(const QString& text) = 0;
    // The error box with a caption and the error icon.
    virtual void showError(const QString& text, const QString& caption) = 0;

    // Before the deck: Girdova.ini names the open project, where the engines look for it.
    // A file that cannot be written throws, and the run ends before the deck and the drops.
    virtual void writeEngineSettings() = 0;
    // The deck is written: what the window keeps of it (the girders to compute, for the
    // result tree).
    virtual void deckWritten(const DeckSummary& summary) = 0;
    // A stopped run put the project file back as it was before the run: what the window
    // keeps of the deck is that of the restored project again (the girders to compute).
    virtual void projectRestored(int computeBeamCount) = 0;
    // A stopped run could not put the project file back: it holds what the run left, the
    // previous results dropped, and the host's result tree follows it.
    virtual void projectNotRestored() {}
    // Before the project file is put back: the host lets go of every statement it keeps on
    // the connection, which is closed and opened anew.
    virtual void releaseStatements() {}
    // Compacts the project file; the connection is reopened afterwards.
    virtual void compactProjectDatabase() = 0;
    // Turns the window to the result tree and the data-table page after a completed run.
    virtual void showResultPages() = 0;

    virtual QDateTime now() { return QDateTime::currentDateTime(); }
};

// ---- The driver --------------------------------------------------------------------------

// How a run ended. A run that does not complete leaves the project file as it was before
// the run, byte for byte, but for the three design outcomes of the prestressed engine (too
// few tendons, too little tendon area, tendons laid too high): those keep the previous
// results dropped and what the engines wrote. A run refused before the deck writes nothing;
// one that stops after the drops (an engine not started, an engine that failed, was killed
// or crashed, a tensioning batch file that could not be written) has the bytes put back.
enum class RunEnd {
    Completed,         // both engines succeeded; compacted, cleaned up
    Refused,           // design code and vehicle load grade do not belong together, a
                       // structure type without an engine, input an engine would refuse
                       // (the deck read back as the engines read it included), or no room
                       // on the project's disk to put the project back after a stop
    EngineNotStarted,  // an engine program could not be started
    FirstEngineFailed,
    SecondEngineFailed,
};

// Whether the design code and the vehicle load grade belong together: the 85 code with a
// grade outside the code grade set, any other code with a grade inside it.
bool CodeMatchesGrade(const QString& designCode, const QString& vehicleGrade);

// What a completed run says when the compaction after it failed, for the reason given: the
// results are computed and stored, only the project file is not compacted. A full disk is
// said as such, in place of the database's words.
QString CompactionFailureText(const QString& reason);

// A time of day in the locale's long time format, without the time zone.
QString FormatTimeOfDay(const QTime& time, const QLocale& locale = QLocale());
// An elapsed time in whole seconds written as a time in the same format, without AM/PM and
// with the hours whole: 42 s is "0:00:42" where the long format is "H:mm:ss".
QString FormatElapsedTime(qint64 seconds, const QLocale& locale = QLocale());

// A progress line cut into memo lines of at most 255 bytes of GBK; a double-byte character
// is never split. An empty line gives one empty piece.
std::vector<std::string> SplitProgressLine(const std::string& gbkLine);

class ComputationDriver {
  public:
    // The engines are started from programDir; the deck, Girdova.ini and the exchange files
    // are in workDir (the program directory when not given).
    ComputationDriver(ComputationHost& host, EngineLauncher& launcher,
                      std::filesystem::path programDir);
    ComputationDriver(ComputationHost& host, EngineLauncher& launcher,
                      std::filesystem::path programDir, std::filesystem::path workDir);

    // The longest wait between two polls of a running engine; the driver wakes earlier when
    // the engine ends or its progress file changes.
    void setPollInterval(std::chrono::milliseconds interval) { pollInterval_ = interval; }
    // How the room for putting the project back is taken and how it is put back (tests make
    // the disk full or a step fail).
    void setReplaceHooks(ReplaceHooks hooks) { replaceHooks_ = std::move(hooks); }

    // Deletes process1.txt and process2.txt of the working directory, as the compute
    // command does before a run.
    static void DeleteProgressFiles(const std::filesystem::path& workDir);

    // One run. It writes the deck itself (input.dat and, for reinforced concrete, input1.dat
    // in the working directory, dated by the host's clock). Database and deck errors
    // propagate: before an engine starts, with nothing dropped; once Forsel has started (a
    // tensioning batch file that cannot be written), after Forsel has ended and the project
    // file has been put back. A compaction that fails after a completed run keeps the
    // results: the run completes, and an information box says that only the compaction failed.
    RunEnd run();

  private:
    std::unique_ptr<EngineProcess> startEngine(const char* program,
                                               const std::filesystem::path& workingDir);
    // The engines' part of a run, from Forsel's start on: how it ended and what to say.
    struct Stop;
    Stop runEngines(const ControlRow& control, const ReportOrigin& origin,
                    const std::function<void()>& forselStarted);
    // Puts the project file back to the bytes kept in the room taken for it, and tells the
    // host; the reason when that failed (the project file is then as the stopped run left it).
    std::optional<QString> putBack(RestoreRoom& room);
    EngineOutcome waitFor(EngineProcess& engine, const char* progressFile, bool secondEngine);
    void showLines(const std::vector<std::string>& lines, bool secondEngine);
    void deleteFile(const char* name) const;
    // The failure message of an engine, with the engine's own cause below it where it gave
    // one.
    void showFailure(const QString& text, const std::string& cause);

    ComputationHost& host_;
    EngineLauncher& launcher_;
    std::filesystem::path programDir_;
    std::filesystem::path workDir_;
    std::chrono::milliseconds pollInterval_{50};
    ReplaceHooks replaceHooks_;
    std::string previousLine_;  // last progress line read (GBK), kept from the first engine on
    int progress_ = 0;
};

}  // namespace vantry::engineio
