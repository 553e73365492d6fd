#include "ComputationDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <system_error>
#include <thread>

#include "EngineSettings.h"
#include "InputDeckWriter.h"
#include "engines/common/ResultCatalogue.h"
#include "main/project/ConcreteStrength.h"
#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "platform/FileLock.h"
#include "platform/Gbk.h"

extern char** environ;

namespace vantry::engineio {
namespace {

const QString kCodeMismatch = QStringLiteral("汽车荷载等级与规范不符,请重新选择汽车荷载!");
const QString kNotInstalled = QStringLiteral("计算模块未正确安装或运行错误.");
const QString kErrorCaption = QStringLiteral("错误");
const QString kForceFailed = QStringLiteral("简支梁内力计算失败,请检查原始数据!");
const QString kDesignFailed = QStringLiteral("简支梁配筋计算失败,请检查原始数据!");
const QString kTendonCheck = QStringLiteral("预应力筋验算");

// The longest memo line a progress line gives, in bytes of the file.
constexpr std::size_t kPieceBytes = 255;

bool IsGbkLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// ---- posix_spawn ---------------------------------------------------------------------------

// The last line of an engine's standard error: what it wrote, passed on to the main
// program's standard error, with the last bytes kept.
class ErrorTail {
  public:
    explicit ErrorTail(int fd) : fd_(fd) {}
    ~ErrorTail() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ErrorTail(const ErrorTail&) = delete;
    ErrorTail& operator=(const ErrorTail&) = delete;

    // Reads what is there without waiting; until the end of the pipe once the engine ended.
    void drain(bool ended) {
        char buffer[4096];
        while (fd_ >= 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                passOn(buffer, static_cast<std::size_t>(n));
                tail_.append(buffer, static_cast<std::size_t>(n));
                if (tail_.size() > kKept)
                    tail_.erase(0, tail_.size() - kKept);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // Still running and nothing to read, or nothing left (or a pipe that cannot be
            // read, which would wake the driver's wait for ever).
            if (n == 0 || ended || errno != EAGAIN) {
                ::close(fd_);
                fd_ = -1;
            }
            return;
        }
    }

    std::string lastLine() const {
        const std::size_t end = tail_.find_last_not_of("\r\n \t");
        if (end == std::string::npos)
            return {};
        const std::size_t lineEnd = tail_.find_last_of("\r\n", end);
        const std::size_t start = lineEnd == std::string::npos ? 0 : lineEnd + 1;
        return tail_.substr(start, end + 1 - start);
    }

    int descriptor() const { return fd_; }

    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    // To the main program's standard error. When that is a pipe nobody reads any more, the
    // write fails with EPIPE instead of raising the SIGPIPE that would end the main program,
    // and nothing more is passed on.
    void passOn(const char* bytes, std::size_t size) {
        if (!passing_)
            return;
        sigset_t pipeSignal, previous;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
        const ssize_t passed = ::write(STDERR_FILENO, bytes, size);
        if (passed < 0 && errno == EPIPE) {
            passing_ = false;
            // Take the signal the write left pending, unless one was pending before.
            if (!sigismember(&previous, SIGPIPE)) {
                const timespec now{};
                while (::sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
                }
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    static constexpr std::size_t kKept = 4096;
    int fd_;
    std::string tail_;
    bool passing_ = true;
};

class SpawnedProcess : public EngineProcess {
  public:
    SpawnedProcess(pid_t pid, int errorFd)
        : pid_(pid),
          errors_(errorFd),
          pidfd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))) {}
    ~SpawnedProcess() override {
        // Reap it if it has ended meanwhile; a running engine is left to finish.
        if (!outcome_) {
            int status = 0;
            ::waitpid(pid_, &status, WNOHANG);
        }
        if (pidfd_ >= 0)
            ::close(pidfd_);
    }
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // Readable once the process has ended (a kernel without process descriptors gives -1).
    int endDescriptor() const override { return pidfd_; }
    int errorDescriptor() const override { return errors_.descriptor(); }

    std::optional<EngineOutcome> poll() override {
        if (outcome_)
            return outcome_;
        errors_.drain(false);
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0)
            return std::nullopt;
        if (r < 0) {
            if (errno == EINTR)
                return std::nullopt;
            // The state can no longer be learnt: never a success.
            outcome_ = EngineOutcome{true, false, -1};
        } else if (WIFEXITED(status)) {
            outcome_ = EngineOutcome{true, false, EngineCodeFromExitStatus(WEXITSTATUS(status))};
        } else if (WIFSIGNALED(status)) {
            outcome_ = EngineOutcome{true, true, WTERMSIG(status)};
        } else {
            return std::nullopt;
        }
        errors_.drain(true);
        return outcome_;
    }

    std::string lastErrorLine() const override { return errors_.lastLine(); }

  private:
    pid_t pid_;
    ErrorTail errors_;
    int pidfd_;
    std::optional<EngineOutcome> outcome_;
};

// Wakes the driver when a file of the program directory named `name` is created, written or
// closed. Without inotify it never wakes early; the poll interval still holds.
class FileChangeWatch {
  public:
    FileChangeWatch(const std::filesystem::path& dir, std::string name)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        if (fd_ >= 0 &&
            ::inotify_add_watch(fd_, dir.c_str(),
                                IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileChangeWatch() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    int descriptor() const { return fd_; }

    // Reads the pending events; true when one of them concerns the watched file.
    bool drain() {
        bool touched = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return touched;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name_ == event->name)
                    touched = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_;
    std::string name_;
};

// Sleeps until the engine ends, writes to its standard error (drained by its next poll, so
// a full pipe never holds it up), the progress file changes or `timeout` has passed.
void WaitForEngineOrFile(const EngineProcess& engine, FileChangeWatch& watch,
                         std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        pollfd fds[3] = {{engine.endDescriptor(), POLLIN, 0},
                         {watch.descriptor(), POLLIN, 0},
                         {engine.errorDescriptor(), POLLIN, 0}};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return;
        if (fds[0].fd < 0 && fds[1].fd < 0 && fds[2].fd < 0) {
            std::this_thread::sleep_for(left);
            return;
        }
        const int ready = ::poll(fds, 3, static_cast<int>(left.count()));
        if (ready <= 0)
            return;  // the timeout, or a signal: poll the engine again either way
        if (fds[0].revents != 0 || fds[2].revents != 0)
            return;
        // Another file of the directory (the report, the scratch files) changed: wait on.
        if (fds[1].revents != 0 && watch.drain())
            return;
    }
}

class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
        // The engine starts with no blocked signals and every signal at its default.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

}  // namespace

std::unique_ptr<EngineProcess> SpawnLauncher::start(const std::filesystem::path& program,
                                                    const std::filesystem::path& workingDir) {
    if (!program.is_absolute())
        return nullptr;
    SpawnSettings settings;
    if (!workingDir.empty() &&
        posix_spawn_file_actions_addchdir_np(&settings.actions, workingDir.c_str()) != 0)
        return nullptr;

    // Standard error through a pipe; the read end does not block the driver's polls.
    int pipeFds[2] = {-1, -1};
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return nullptr;
    ErrorTail readEnd(pipeFds[0]);
    const int writeEnd = pipeFds[1];
    bool redirected =
        posix_spawn_file_actions_adddup2(&settings.actions, writeEnd, STDERR_FILENO) == 0 &&
        ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK) == 0;
    // Handles are not inherited: only stdin, stdout and stderr reach the engine, and the
    // locks handed on (the working directory's), which it holds while it runs. A descriptor
    // duplicated onto itself loses its close-on-exec flag.
    int firstClosed = 3;
    for (const int lock : LocksHandedOn()) {
        if (lock < firstClosed)
            continue;
        for (; firstClosed < lock; ++firstClosed)
            redirected = redirected &&
                         posix_spawn_file_actions_addclose(&settings.actions, firstClosed) == 0;
        redirected =
            redirected && posix_spawn_file_actions_adddup2(&settings.actions, lock, lock) == 0;
        firstClosed = lock + 1;
    }
    redirected =
        redirected && posix_spawn_file_actions_addclosefrom_np(&settings.actions, firstClosed) == 0;

    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const bool started = redirected && posix_spawn(&pid, path.c_str(), &settings.actions,
                                                   &settings.attr, argv, environ) == 0;
    ::close(writeEnd);
    if (!started)
        return nullptr;
    return std::make_unique<SpawnedProcess>(pid, readEnd.release());
}

// ---- Tables, codes and texts ------------------------------------------------------------

const QStringList& ResultTablesToDrop() {
    static const QStringList tables = [] {
        QStringList names;
        for (std::string_view name : engine::results::TablesToDrop())
            names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return names;
    }();
    return tables;
}

const QStringList& CodeGradeSet() {
    return kVehicleGrades2004;
}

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

// ---- Progress files ------------------------------------------------------------------------

ProgressTail::ProgressTail(std::filesystem::path file) : file_(std::move(file)) {}

ProgressTail::~ProgressTail() {
    if (stream_)
        std::fclose(stream_);
}

std::vector<std::string> ProgressTail::read(bool final) {
    std::vector<std::string> lines;
    if (!stream_)
        stream_ = std::fopen(file_.c_str(), "rb");
    if (!stream_)
        return lines;

    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stream_)) > 0)
        pending_.append(buffer, n);
    // Forget the end of file, so the next read sees what the engine writes meanwhile.
    std::clearerr(stream_);

    auto take = [&lines](std::string line) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    };
    std::size_t start = 0;
    for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1)
        take(pending_.substr(start, nl - start));
    pending_.erase(0, start);
    if (final && !pending_.empty()) {
        take(std::move(pending_));
        pending_.clear();
    }
    return lines;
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

void ComputationDriver::showFailure(const QString& text, const EngineProcess& engine) {
    const QString reason = QString::fromStdString(engine.lastErrorLine()).trimmed();
    host_.showMessage(reason.isEmpty() ? text : text + u'\n' + reason);
}

std::unique_ptr<EngineProcess> ComputationDriver::startEngine(
    const char* program, const std::filesystem::path& workingDir) {
    auto engine = launcher_.start(programDir_ / program, workingDir);
    if (!engine)
        host_.showError(kNotInstalled, kErrorCaption);
    return engine;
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

RunEnd ComputationDriver::run() {
    previousLine_.clear();
    progress_ = 0;

    // Every query below is read whole and finished, so none holds the file when an engine
    // writes it.
    {
        QSqlDatabase db = host_.database();
        // What an engine would refuse ends the run here, before the previous results go; a
        // column missing from a table the deck reads comes first, before the reads below.
        if (const auto refusal = host_.inputRefusal()) {
            host_.showMessage(*refusal);
            return RunEnd::Refused;
        }
        const ControlRow control = ReadControlRow(db);
        if (!CodeMatchesGrade(control.code, ReadLoadRow(db).vehicle)) {
            host_.showMessage(kCodeMismatch);
            return RunEnd::Refused;
        }
        // Each structure type has its second engine; for any other text there is none.
        if (control.structureType != kPrestressed && control.structureType != kReinforcedConcrete) {
            host_.showMessage(
                QStringLiteral("控制信息中的结构类型“%1”不是“预应力混凝土结构”或“钢筋混凝土结构”，"
                               "请在控制信息中选择结构类型")
                    .arg(control.structureType));
            return RunEnd::Refused;
        }
        // A grade the engines have no strengths for would end the run after Forsel, with the
        // results of the last computation dropped.
        if (const auto grade = UnknownGirderGrade(ReadMaterialRow(db),
                                                  control.structureType == kReinforcedConcrete)) {
            host_.showMessage(*grade);
            return RunEnd::Refused;
        }
        // A middle girder reinforced on its own needs a middle girder.
        if (const auto missing = MissingMiddleGirder(control, ReadTransverseInfoRow(db))) {
            host_.showMessage(*missing);
            return RunEnd::Refused;
        }
    }
    host_.addLogLine(QStringLiteral("  计算开始时间：") + FormatTimeOfDay(host_.now().time()));

    host_.writeEngineSettings();
    // The deck (which stores the compute date in the notes) and all drops in one
    // transaction: one commit, and its syncs of the file, for the lot. The deck comes before
    // the drops: a deck refused for a value no engine could take rolls back with its date and
    // leaves the results of the last computation whole.
    InTransaction(host_.database(), [&] {
        DeckContext deckContext;
        deckContext.computeDate = InputDeckWriter::ComputeDateText(host_.now());
        host_.deckWritten(InputDeckWriter(host_.database(), workDir_, deckContext).write());
        // One read of the catalogue; names compared exactly, as SQLite keeps them.
        const std::vector<QString> present = TableNames(host_.database());
        for (const QString& table : ResultTablesToDrop())
            if (std::find(present.begin(), present.end(), table) != present.end())
                host_.dropTable(table);
    });

    const ControlRow control = ReadControlRow(host_.database());
    const QString& structureType = control.structureType;
    const QString& computeInfo = control.calculation;
    const bool prestressed = structureType == kPrestressed;
    // The elapsed time leaves the drops out.
    const QDateTime startTime = host_.now();

    host_.setProgress(progress_ = 1);

    // Deleted before the start: a file the engine has already opened would vanish from
    // sight with every line written to it.
    deleteFile("process1.txt");
    auto forsel = startEngine("Forsel.dll", {});
    if (!forsel)
        return RunEnd::EngineNotStarted;

    // The batch files are written while Forsel runs; only the second engine reads them. An
    // error here ends the run, but only after Forsel has ended.
    std::exception_ptr batchError;
    if (prestressed && computeInfo == kTendonCheck) {
        try {
            WriteTensionBatchFiles(host_.database(), workDir_);
        } catch (...) {
            batchError = std::current_exception();
        }
    }

    host_.clearLog();
    host_.addLogLine(QStringLiteral("  导出数据文件结束......"));

    const EngineOutcome first = waitFor(*forsel, "process1.txt", false);
    host_.setProgress(progress_ = std::min(progress_ + 1, kProgressMax));
    if (batchError)
        std::rethrow_exception(batchError);
    if (!EngineSucceeded(first)) {
        showFailure(kForceFailed, *forsel);
        return RunEnd::FirstEngineFailed;
    }
    forsel.reset();

    const char* secondProgram = nullptr;
    std::filesystem::path workingDir;
    if (prestressed) {
        secondProgram = "Tendra.dll";
    } else if (structureType == kReinforcedConcrete) {
        secondProgram = "Armaton.dll";
        // Armaton finds input.DAT, input1.DAT and DR in its current directory.
        workingDir = workDir_;
    }
    if (!secondProgram) {
        // No engine belongs to this structure type.
        host_.showError(kNotInstalled, kErrorCaption);
        return RunEnd::EngineNotStarted;
    }

    deleteFile("process2.txt");
    auto second = startEngine(secondProgram, workingDir);
    if (!second)
        return RunEnd::EngineNotStarted;
    const EngineOutcome outcome = waitFor(*second, "process2.txt", true);
    host_.setProgress(progress_ = kProgressMax);

    if (!EngineSucceeded(outcome)) {
        QString text = kDesignFailed;
        if (prestressed && outcome.started && !outcome.signalled) {
            if (outcome.code == kTooFewTendons)
                text = QStringLiteral("钢束根数不够!");
            if (outcome.code == kTendonAreaShort)
                text = QStringLiteral("简支梁钢束面积不够!");
            if (outcome.code == kTendonsTooHigh)
                text = QStringLiteral("简支梁钢束布置过高!");
        }
        showFailure(text, *second);
        return RunEnd::SecondEngineFailed;
    }
    second.reset();

    host_.compactProjectDatabase();

    const QDateTime endTime = host_.now();
    const qint64 elapsed = std::max<qint64>(0, startTime.secsTo(endTime));
    host_.addLogLine(QStringLiteral("  计算完成时间：") + FormatTimeOfDay(endTime.time()));
    host_.addLogLine(QStringLiteral("  计算累计时间：%1 秒").arg(FormatElapsedTime(elapsed)));

    for (const char* scratch : {"fort.18", "fort.26", "fort.36", "process1.txt", "process2.txt"})
        deleteFile(scratch);

    QString why;
    if (!ReadDynamicFactors(host_.database(), workDir_, &why))
        host_.addLogLine(QStringLiteral("  ") + why);
    deleteFile("cjxs.out");

    host_.showResultPages();
    return RunEnd::Completed;
}

}  // namespace vantry::engineio
