#pragma once
// An engine as a separate process: started by its full path with no window, polled without
// blocking, its standard error passed on, and the waits between two polls, which sleep until
// the engine ends, writes to its standard error or changes its progress file. The run that
// starts the engines in turn is ComputationDriver.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ExitCode.h"

namespace vantry::engineio {

// A started engine. poll() never blocks: empty while the engine runs, its outcome once it
// has ended (also when the state can no longer be queried, which counts as a failure).
class EngineProcess {
  public:
    virtual ~EngineProcess() = default;
    virtual std::optional<EngineOutcome> poll() = 0;
    // A descriptor that becomes readable when the engine ends, for waiting on it; -1 when
    // there is none (the driver then wakes on its poll interval).
    virtual int endDescriptor() const { return -1; }
    // A descriptor that becomes readable when the engine has written to its standard error,
    // so the driver drains it before the pipe fills and the engine blocks on it; -1 when
    // there is none.
    virtual int errorDescriptor() const { return -1; }
    // The last of what the engine wrote to its standard error (at most kErrorTailBytes, cut
    // at a line's start), where an engine that stops says why; empty when there is none.
    virtual std::string errorTail() const { return {}; }
};

// How much of an engine's standard error is kept for the cause of a stop.
inline constexpr std::size_t kErrorTailBytes = 4096;

// The cause an engine gave for its stop: its last line of standard error that begins with
// its name and ": " (as "Forsel: …"), without them; empty when it gave none.
std::string StopCause(const std::string& errorTail, const std::string& engineName);

class EngineLauncher {
  public:
    virtual ~EngineLauncher() = default;
    // Starts the program at an absolute path with no arguments and no window. An empty
    // workingDir keeps the main program's current directory. nullptr when the program
    // cannot be started (missing, not executable).
    virtual std::unique_ptr<EngineProcess> start(const std::filesystem::path& program,
                                                 const std::filesystem::path& workingDir) = 0;
};

// The real launcher: posix_spawn of the file itself (no shell, no search path), the main
// program's environment, no descriptor beyond stdin/stdout/stderr handed on. The engine's
// standard error goes through a pipe, passed on to the main program's own; its last lines
// are kept (errorTail).
class SpawnLauncher : public EngineLauncher {
  public:
    std::unique_ptr<EngineProcess> start(const std::filesystem::path& program,
                                         const std::filesystem::path& workingDir) override;
};

// Reads an engine's progress file as the engine writes it: complete lines while it runs,
// and whatever is left (a last line without its end) once it has ended.
class ProgressTail {
  public:
    explicit ProgressTail(std::filesystem::path file);
    ~ProgressTail();
    ProgressTail(const ProgressTail&) = delete;
    ProgressTail& operator=(const ProgressTail&) = delete;

    // New lines, as the engine wrote them (GBK, without line ends). With final set, an
    // unterminated last line is returned too. Empty while the file does not exist.
    std::vector<std::string> read(bool final);

  private:
    std::filesystem::path file_;
    std::FILE* stream_ = nullptr;
    std::string pending_;  // bytes after the last line end
};

// Wakes the driver when a file of the program directory named `name` is created, written or
// closed. Without inotify it never wakes early; the poll interval still holds.
class FileChangeWatch {
  public:
    FileChangeWatch(const std::filesystem::path& dir, std::string name);
    ~FileChangeWatch();
    FileChangeWatch(const FileChangeWatch&) = delete;
    FileChangeWatch& operator=(const FileChangeWatch&) = delete;

    int descriptor() const { return fd_; }

    // Reads the pending events; true when one of them concerns the watched file.
    bool drain();

  private:
    int fd_;
    std::string name_;
};

// Sleeps until the engine ends, writes to its standard error (drained by its next poll, so
// a full pipe never holds it up), the progress file changes or `timeout` has passed.
void WaitForEngineOrFile(const EngineProcess& engine, FileChangeWatch& watch,
                         std::chrono::milliseconds timeout);

}  // namespace vantry::engineio
