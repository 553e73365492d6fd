#include "ComputationDriver.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <vector>

#include "ComputationRoom.h"
#include "EngineSettings.h"
#include "InputDeckWriter.h"
#include "engines/common/DeckCheck.h"
#include "engines/common/DeckReader.h"
#include "engines/common/ResultCatalogue.h"
#include "main/dialogs/CheckDB.h"
#include "main/project/ConcreteStrength.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/project/ReadOnlyProject.h"
#include "main/project/ReportOrigins.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "platform/FileLock.h"
#include "platform/Gbk.h"

namespace vantry::engineio {
namespace {

const QString kCodeMismatch = QStringLiteral("汽车荷载等级与规范不符,请重新选择汽车荷载!");
const QString kNotInstalled = QStringLiteral("计算模块未正确安装或运行错误.");
const QString kErrorCaption = QStringLiteral("错误");
// How long a run waits for a section designer's save in progress (milliseconds).
constexpr int kDesignerWriteWaitMs = 3000;
const QString kDesignerWriting = QStringLiteral(
    "截面设计程序正在把截面写入项目 %1，未进行计算，项目保持原样。请在截面写完后再计算。");
const QString kForceFailed = QStringLiteral("简支梁内力计算失败,请检查原始数据!");
const QString kDesignFailed = QStringLiteral("简支梁配筋计算失败,请检查原始数据!");

// The files at the given paths held open until release() or the end of the hold, so that a
// file renamed over one of them or a removal leaves freeing its blocks to the close. A path
// descriptor holds a file without opening it: no FIFO or device is read or waited for, and
// a symbolic link is held itself; a missing path holds nothing.
class HeldFiles {
  public:
    explicit HeldFiles(std::initializer_list<std::filesystem::path> paths) {
        descriptors_.reserve(paths.size());
        for (const auto& path : paths)
            if (const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC); fd >= 0)
                descriptors_.push_back(fd);
    }
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    ~HeldFiles() { release(); }

    void release() {
        for (const int fd : descriptors_)
            ::close(fd);
        descriptors_.clear();
    }

  private:
    std::vector<int> descriptors_;
};

// The longest memo line a progress line gives, in bytes of the file.
constexpr std::size_t kPieceBytes = 255;

bool IsGbkLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// The result tables of the engines (their catalogue's drop list, older tables no engine
// writes any more included), dropped before every run in this order.
const QStringList& ResultTablesToDrop() {
    static const QStringList tables = [] {
        QStringList names;
        for (std::string_view name : engine::results::TablesToDrop())
            names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return names;
    }();
    return tables;
}

// Vehicle load grades of the 2004 code.
const QStringList& CodeGradeSet() {
    return kVehicleGrades2004;
}

}  // namespace

QString CompactionFailureText(const QString& reason) {
    const QString done =
        QStringLiteral("计算已完成,计算结果已保存在项目文件中,只是项目文件未能压缩");
    // The database's words for a full disk: said as such, without SQLite's text and the
    // statement.
    if (reason.contains(QStringLiteral("磁盘已满")))
        return done + QStringLiteral(
                          "(磁盘空间不足)。项目文件完整可用,只是比压缩后的大;"
                          "请清理磁盘后重新计算,以便压缩项目文件。");
    return done + QStringLiteral("。项目文件完整可用,只是比压缩后的大。原因:\n") + reason;
}

// ---- Tables, codes and texts ------------------------------------------------------------

bool CodeMatchesGrade(const QString& designCode, const QString& vehicleGrade) {
    const bool gradeOf2004 = CodeGradeSet().contains(vehicleGrade, Qt::CaseSensitive);
    if (designCode == kCode85)
        return !gradeOf2004;
    return gradeOf2004;
}

QString FormatTimeOfDay(const QTime& time, const QLocale& locale) {
    return locale.toString(time, LongTimeFormat(locale));
}

QString FormatElapsedTime(qint64 seconds, const QLocale& locale) {
    // The long time format without its AM/PM marker (the hours then count from 0), and the
    // hours written whole, so that a run of a day or more does not wrap.
    const QString format = LongTimeFormat(locale);
    const qint64 hours = std::max<qint64>(0, seconds) / 3600;
    QString kept;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && (c == u'A' || c == u'a' || c == u'P' || c == u'p'))
            continue;
        if (!quoted && (c == u'h' || c == u'H')) {
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run] == c)
                ++run;
            i += run - 1;
            kept += QStringLiteral("'%1'").arg(hours, run >= 2 ? 2 : 1, 10, QLatin1Char('0'));
            continue;
        }
        kept += c;
    }
    const int rest = static_cast<int>(std::max<qint64>(0, seconds) % 3600);
    return locale.toString(QTime(0, rest / 60, rest % 60), kept.simplified());
}

std::vector<std::string> SplitProgressLine(const std::string& gbkLine) {
    std::vector<std::string> pieces;
    if (gbkLine.empty()) {
        pieces.emplace_back();
        return pieces;
    }
    std::size_t start = 0;
    while (start < gbkLine.size()) {
        std::size_t end = start;
        while (end < gbkLine.size()) {
            const bool pair =
                IsGbkLeadByte(static_cast<unsigned char>(gbkLine[end])) && end + 1 < gbkLine.size();
            const std::size_t width = pair ? 2 : 1;
            if (end + width - start > kPieceBytes)
                break;
            end += width;
        }
        pieces.push_back(gbkLine.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// ---- The driver --------------------------------------------------------------------------

ComputationDriver::ComputationDriver(ComputationHost& host, EngineLauncher& launcher,
                                     std::filesystem::path programDir)
    : ComputationDriver(host, launcher, programDir, programDir) {}

ComputationDriver::ComputationDriver(ComputationHost& host, EngineLauncher& launcher,
                                     std::filesystem::path programDir,
                                     std::filesystem::path workDir)
    : host_(host),
      launcher_(launcher),
      programDir_(std::filesystem::absolute(programDir)),
      workDir_(std::filesystem::absolute(workDir)) {}

void ComputationDriver::deleteFile(const char* name) const {
    std::error_code ec;
    std::filesystem::remove(workDir_ / name, ec);
}

void ComputationDriver::DeleteProgressFiles(const std::filesystem::path& workDir) {
    std::error_code ec;
    std::filesystem::remove(workDir / "process1.txt", ec);
    std::filesystem::remove(workDir / "process2.txt", ec);
}

void ComputationDriver::showLines(const std::vector<std::string>& lines, bool secondEngine) {
    for (const std::string& line : lines) {
        for (std::string& piece : SplitProgressLine(line)) {
            if (piece != previousLine_)
                host_.addLogLine(QString::fromStdString(GbkToUtf8Lossy(piece)));
            previousLine_ = std::move(piece);
            if (secondEngine)
                host_.setProgress(progress_ = std::min(progress_ + 1, kProgressMax));
        }
    }
}

void ComputationDriver::showFailure(const QString& text, const std::string& cause) {
    // The engine's own reason, as it wrote it to its report and its standard error, on a
    // line of its own below the failure message. An engine that could not write its results
    // for a full disk says so in the database's words (SQLite's "database or disk is full"
    // within its own): the box says it in the user's.
    if (cause.empty())
        host_.showMessage(text);
    else if (cause.find("database or disk is full") != std::string::npos)
        host_.showMessage(text + u'\n' +
                          QStringLiteral("项目文件所在的磁盘已满,计算结果无法写入项目文件。"
                                         "请清理磁盘后重新计算!"));
    else
        host_.showMessage(text + u'\n' + QString::fromUtf8(cause.data(), qsizetype(cause.size())));
}

std::unique_ptr<EngineProcess> ComputationDriver::startEngine(
    const char* program, const std::filesystem::path& workingDir) {
    return launcher_.start(programDir_ / program, workingDir);
}

EngineOutcome ComputationDriver::waitFor(EngineProcess& engine, const char* progressFile,
                                         bool secondEngine) {
    ProgressTail tail(workDir_ / progressFile);
    FileChangeWatch watch(workDir_, progressFile);
    for (;;) {
        if (const auto outcome = engine.poll()) {
            // The engine has ended: its last lines are in the file by now.
            showLines(tail.read(true), secondEngine);
            host_.keepAlive();
            return *outcome;
        }
        showLines(tail.read(false), secondEngine);
        host_.keepAlive();
        WaitForEngineOrFile(engine, watch, pollInterval_);
    }
}

// How the engines' part of a run ended. A stop says its message (the error box of an engine
// that could not be started, or the plain box) and whether it keeps the project as the
// engines left it (the three design outcomes) or has it put back.
struct ComputationDriver::Stop {
    RunEnd end = RunEnd::Completed;
    QString message;
    bool notStarted = false;
    bool keepsProject = false;
    std::string cause = {};  // the engine's own words for its stop, where it gave them
};

std::optional<QString> ComputationDriver::putBack(RestoreRoom& room) {
    const QString connection = host_.database().connectionName();
    const std::filesystem::path project = room.project();
    host_.releaseStatements();
    QString why;
    try {
        RestoreProjectFile(connection, room, replaceHooks_);
        host_.projectRestored(InputDeckWriter::ComputeBeamCount(host_.database()));
        return std::nullopt;
    } catch (const DatabaseError& e) {
        why = e.message();
    } catch (const ProjectFileError& e) {
        why = e.message();
    }
    host_.projectNotRestored();
    return QStringLiteral(
               "计算中止后，无法将项目文件 %1 恢复为计算前的内容：%2\n"
               "项目文件保持计算中止时的内容，上次的计算结果已删除。")
        .arg(FromPath(project), why);
}

ComputationDriver::Stop ComputationDriver::runEngines(const ControlRow& control,
                                                      const ReportOrigin& origin,
                                                      const std::function<void()>& forselStarted) {
    const bool prestressed = control.structureType == kPrestressed;
    // Each engine's report, named as the engines name it, is recorded as this run's once the
    // engine has ended: the report pages show no namesake project's report as this one's.
    const QString baseName = ProjectBaseName(origin.project);
    const QString forceReport = baseName + kForceReportSuffix;
    const QString designReport = baseName + kDesignReportSuffix;
    // Deleted before the start: a file the engine has already opened would vanish from
    // sight with every line written to it.
    deleteFile("process1.txt");
    ForgetReport(workDir_, forceReport);
    auto forsel = startEngine("Forsel.dll", {});
    if (!forsel)
        return Stop{RunEnd::EngineNotStarted, kNotInstalled, true, false};
    forselStarted();

    // The batch files are written while Forsel runs; only the second engine reads them. An
    // error here ends the run, but only after Forsel has ended.
    std::exception_ptr batchError;
    if (prestressed && control.calculation == kTendonCheck) {
        try {
            WriteTensionBatchFiles(host_.database(), workDir_);
        } catch (...) {
            batchError = std::current_exception();
        }
    }

    host_.clearLog();
    host_.addLogLine(QStringLiteral("  导出数据文件结束......"));

    const EngineOutcome first = waitFor(*forsel, "process1.txt", false);
    RecordReportOrigin(workDir_, forceReport, origin);
    host_.setProgress(progress_ = std::min(progress_ + 1, kProgressMax));
    if (batchError)
        std::rethrow_exception(batchError);
    if (!EngineSucceeded(first))
        return Stop{RunEnd::FirstEngineFailed, kForceFailed, false, false,
                    StopCause(forsel->errorTail(), "Forsel")};
    forsel.reset();

    // The structure type is one of the two (any other was refused before the deck):
    // Tendra for prestressed concrete, Armaton for reinforced, which finds input.DAT,
    // input1.DAT and DR in its current directory.
    const char* const secondProgram = prestressed ? "Tendra.dll" : "Armaton.dll";
    const std::filesystem::path workingDir = prestressed ? std::filesystem::path() : workDir_;

    deleteFile("process2.txt");
    ForgetReport(workDir_, designReport);
    auto second = startEngine(secondProgram, workingDir);
    if (!second)
        return Stop{RunEnd::EngineNotStarted, kNotInstalled, true, false};
    const EngineOutcome outcome = waitFor(*second, "process2.txt", true);
    RecordReportOrigin(workDir_, designReport, origin);
    host_.setProgress(progress_ = kProgressMax);

    if (!EngineSucceeded(outcome)) {
        Stop stop{RunEnd::SecondEngineFailed, kDesignFailed, false, false,
                  StopCause(second->errorTail(), prestressed ? "Tendra" : "Armaton")};
        // Only the prestressed engine's three design outcomes are verdicts on the design:
        // they keep what the engines wrote.
        if (prestressed && outcome.started && !outcome.signalled) {
            if (outcome.code == kTooFewTendons)
                stop.message = QStringLiteral("钢束根数不够!");
            if (outcome.code == kTendonAreaShort)
                stop.message = QStringLiteral("简支梁钢束面积不够!");
            if (outcome.code == kTendonsTooHigh)
                stop.message = QStringLiteral("简支梁钢束布置过高!");
            stop.keepsProject = outcome.code == kTooFewTendons ||
                                outcome.code == kTendonAreaShort || outcome.code == kTendonsTooHigh;
        }
        return stop;
    }
    return Stop{};
}

RunEnd ComputationDriver::run() {
    previousLine_.clear();
    progress_ = 0;

    // Every query below is read whole and finished, so none holds the file when an engine
    // writes it. The run writes the control row only at its end (the dynamic factors): the one
    // read here, its structure type checked, serves the whole run.
    ControlRow control;
    // Held to the run's end: no section designer writes the project while the run reads its
    // input and writes the results, the compaction or the project put back (sections written
    // meanwhile would be undone, or stored beside results of the sections before them).
    std::optional<ScopedFileLock> computing;
    // A refusal says why after letting go of the lock: the designer may write while its box is
    // shown.
    const auto refuse = [&](const QString& why) {
        computing.reset();
        host_.showMessage(why);
        return RunEnd::Refused;
    };
    {
        QSqlDatabase db = host_.database();
        // A project whose file was moved, renamed or replaced since it was opened takes no
        // results (the engines would open what stands at its path now), and one whose path is
        // too long for its compaction's scratch file would be computed and then not compacted.
        const QString file = DatabaseFile(db);
        if (ProjectFileMoved(db)) {
            return refuse(ProjectMovedText(file));
        }
        if (const auto tooLong = TooLongProjectPath(ToPath(file))) {
            return refuse(*tooLong);
        }
        // A designer's write takes milliseconds; one that goes on is said.
        computing = TakeComputationLock(ToPath(file), kDesignerWriteWaitMs);
        if (!computing) {
            return refuse(kDesignerWriting.arg(file));
        }
        // What an engine would refuse ends the run here, before the previous results go, in
        // the data check's words; a column missing from a table the deck reads comes first,
        // before the reads below.
        if (const auto refusal = FirstEngineRefusal(db)) {
            return refuse(*refusal);
        }
        control = ReadControlRow(db);
        if (!CodeMatchesGrade(control.code, ReadLoadRow(db).vehicle)) {
            return refuse(kCodeMismatch);
        }
        // Each structure type has its second engine; for any other text there is none.
        if (control.structureType != kPrestressed && control.structureType != kReinforcedConcrete) {
            return refuse(
                QStringLiteral("控制信息中的结构类型“%1”不是“预应力混凝土结构”或“钢筋混凝土结构”，"
                               "请在控制信息中选择结构类型")
                    .arg(control.structureType));
        }
        // A grade the engines have no strengths for would end the run after Forsel, with the
        // results of the last computation dropped.
        if (const auto grade = UnknownGirderGrade(ReadMaterialRow(db),
                                                  control.structureType == kReinforcedConcrete)) {
            return refuse(*grade);
        }
        // A middle girder reinforced on its own needs a middle girder.
        if (const auto missing = MissingMiddleGirder(control, ReadTransverseInfoRow(db))) {
            return refuse(*missing);
        }
    }
    // The project as it is before anything is written: a run an engine stops after the drops
    // puts it back (see RunEnd). Nothing is dropped that could not be put back: the project is
    // kept in the room for putting it back, taken on the project's disk first. A disk without
    // room for that copy, the drops' journal, the results and the compaction refuses the run
    // here, with nothing written. The room with the drops' pages at their worst is asked for
    // first: the closer figure reads SQLite's page statistics, a cost worth only when the
    // disk lacks that room.
    std::optional<RestoreRoom> room;
    try {
        room.emplace(RestoreRoom::Keep(
            host_.database(), replaceHooks_,
            [&](const std::filesystem::path& file, std::uintmax_t bytes, bool closer) {
                return ForeseeComputationRoom(host_.database(), file, bytes, control,
                                              closer ? DropPages::Read : DropPages::AtTheWorst)
                    .peak();
            }));
    } catch (const ProjectFileError& e) {
        return refuse(e.message());
    }
    host_.addLogLine(QStringLiteral("  计算开始时间：") + FormatTimeOfDay(host_.now().time()));

    host_.writeEngineSettings();
    // The last run's decks, held until Forsel runs: the file system frees their blocks then,
    // while the engine reads the new deck, not in the renames of the new files over them
    // (half a millisecond or more).
    HeldFiles lastDecks({workDir_ / "input.dat", workDir_ / "input1.dat"});
    const bool prestressed = control.structureType == kPrestressed;
    // The deck (which stores the compute date in the notes) and all drops in one
    // transaction: one commit, and its syncs of the file, for the lot. The deck comes before
    // the drops: a deck refused for a value no engine could take rolls back with its date and
    // leaves the results of the last computation whole. So does a deck an engine would
    // refuse: it is read back as the engines read it before anything is dropped.
    QString computeDate;  // as the deck stored it in the notes
    try {
        InTransaction(host_.database(), [&] {
            DeckContext deckContext;
            deckContext.computeDate = InputDeckWriter::ComputeDateText(host_.now());
            deckContext.numbersChecked = true;  // by FirstEngineRefusal above
            const DeckSummary summary =
                InputDeckWriter(host_.database(), workDir_, deckContext).write();
            computeDate = summary.computeDate;
            engine::deck::CheckDeckAsEnginesRead(
                workDir_, prestressed ? engine::deck::SecondEngine::Prestressed
                                      : engine::deck::SecondEngine::ReinforcedConcrete);
            host_.deckWritten(summary);
            // One read of the catalogue; names compared exactly, as SQLite keeps them.
            const std::vector<QString> present = TableNames(host_.database());
            for (const QString& table : ResultTablesToDrop())
                if (std::find(present.begin(), present.end(), table) != present.end())
                    Exec(host_.database(),
                         QStringLiteral("Drop Table %1").arg(QuoteIdentifier(table)));
        });
    } catch (const engine::DeckError& e) {
        return refuse(QString::fromStdString(e.what()));
    } catch (const DatabaseError& e) {
        // Rolled back, the drops with the deck's date (a disk without room for the drops'
        // journal, say): the database's words alone, with the failed Drop Table, would read as
        // if the results were gone.
        throw DatabaseError(
            QStringLiteral("未进行计算,项目文件保持计算前的内容,上次的计算结果未删除:\n") +
                e.message(),
            e.detail());
    }
    // The elapsed time leaves the drops out.
    const QDateTime startTime = host_.now();
    // The reports of this run belong to the project under the date the deck stored.
    const ReportOrigin origin{DatabaseFile(host_.database()), computeDate};

    host_.setProgress(progress_ = 1);

    Stop stop;
    try {
        stop = runEngines(control, origin, [&] { lastDecks.release(); });
    } catch (...) {
        // The error itself is the one to report, after what the putting back said.
        const auto why = putBack(*room);
        computing.reset();
        if (why)
            host_.showError(*why, kErrorCaption);
        throw;
    }
    if (stop.end != RunEnd::Completed) {
        const std::optional<QString> why = stop.keepsProject ? std::nullopt : putBack(*room);
        computing.reset();
        if (stop.notStarted)
            host_.showError(stop.message, kErrorCaption);
        else
            showFailure(stop.message, stop.cause);
        if (why)
            host_.showError(*why, kErrorCaption);
        return stop.end;
    }

    // The compaction writes its copy into the room the putting back would have taken. One
    // that fails (a disk without room for the copy) leaves the computed project whole and as
    // it is, only not compacted: the run ends as computed, with its time lines, clean-up and
    // dynamic factors, and then says in an information box that only the compaction failed.
    room->release();
    std::optional<QString> compactionFailure;
    try {
        host_.compactProjectDatabase();
    } catch (const DatabaseError& e) {
        compactionFailure = e.message();
    } catch (const ProjectFileError& e) {
        compactionFailure = e.message();
    }

    const QDateTime endTime = host_.now();
    const qint64 elapsed = std::max<qint64>(0, startTime.secsTo(endTime));
    host_.addLogLine(QStringLiteral("  计算完成时间：") + FormatTimeOfDay(endTime.time()));
    host_.addLogLine(QStringLiteral("  计算累计时间：%1 秒").arg(FormatElapsedTime(elapsed)));

    for (const char* scratch : {"fort.18", "fort.26", "fort.36", "process1.txt", "process2.txt"})
        deleteFile(scratch);

    QString why;
    if (!ReadDynamicFactors(host_.database(), workDir_, &why) || !why.isEmpty())
        host_.addLogLine(QStringLiteral("  ") + why);
    // The run's last write is done.
    computing.reset();
    deleteFile("cjxs.out");

    host_.showResultPages();
    // The results are stored: an information, not an error.
    if (compactionFailure)
        host_.showMessage(CompactionFailureText(*compactionFailure));
    return RunEnd::Completed;
}

}  // namespace vantry::engineio
