#include "EngineProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <thread>

#include "platform/FileLock.h"

extern char** environ;

namespace vantry::engineio {
namespace {

// ---- posix_spawn ---------------------------------------------------------------------------

// An engine's standard error: what it writes, passed on to the main program's standard
// error.
class ErrorPipe {
  public:
    explicit ErrorPipe(int fd) : fd_(fd) {}
    ~ErrorPipe() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ErrorPipe(const ErrorPipe&) = delete;
    ErrorPipe& operator=(const ErrorPipe&) = delete;

    // Reads what is there without waiting; until the end of the pipe once the engine ended.
    void drain(bool ended) {
        char buffer[4096];
        while (fd_ >= 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                passOn(buffer, static_cast<std::size_t>(n));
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

    int descriptor() const { return fd_; }
    const std::string& tail() const { return tail_; }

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
        keep(bytes, size);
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

    // The last kErrorTailBytes at most, from the start of a line on.
    void keep(const char* bytes, std::size_t size) {
        tail_.append(bytes, size);
        if (tail_.size() <= kErrorTailBytes)
            return;
        std::size_t cut = tail_.size() - kErrorTailBytes;
        const std::size_t lineStart = tail_.find('\n', cut == 0 ? 0 : cut - 1);
        cut = lineStart == std::string::npos ? tail_.size() : lineStart + 1;
        tail_.erase(0, cut);
    }

    int fd_;
    bool passing_ = true;
    std::string tail_;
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
    std::string errorTail() const override { return errors_.tail(); }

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
        } else {
            // Asked without WUNTRACED or WCONTINUED, waitpid reports only an end: this one
            // by a signal.
            outcome_ = EngineOutcome{true, true, WTERMSIG(status)};
        }
        errors_.drain(true);
        return outcome_;
    }

  private:
    pid_t pid_;
    ErrorPipe errors_;
    int pidfd_;
    std::optional<EngineOutcome> outcome_;
};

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
    ErrorPipe readEnd(pipeFds[0]);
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

std::string StopCause(const std::string& errorTail, const std::string& engineName) {
    const std::string prefix = engineName + ": ";
    std::string cause;
    std::size_t start = 0;
    while (start < errorTail.size()) {
        std::size_t end = errorTail.find('\n', start);
        if (end == std::string::npos)
            end = errorTail.size();
        std::string line = errorTail.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.size() > prefix.size() && line.compare(0, prefix.size(), prefix) == 0)
            cause = line.substr(prefix.size());
        start = end + 1;
    }
    return cause;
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

// ---- Waiting -------------------------------------------------------------------------------

FileChangeWatch::FileChangeWatch(const std::filesystem::path& dir, std::string name)
    : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    if (fd_ >= 0 && ::inotify_add_watch(fd_, dir.c_str(),
                                        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileChangeWatch::~FileChangeWatch() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileChangeWatch::drain() {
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

}  // namespace vantry::engineio
