#include "WorkDir.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/ProgramDir.h"

namespace vantry {
namespace {

// More instances of one user at the same time than anyone runs; the bound only keeps a
// directory that cannot be locked from being tried without end.
constexpr int kMaxInstances = 99;

}  // namespace

std::filesystem::path WorkDir() {
    if (const char* dir = std::getenv(kWorkDirVariable); dir && *dir)
        return dir;
    return ProgramDir();
}

bool IsInstalledProgramDir(const std::filesystem::path& programDir) {
    std::error_code ec;
    if (std::filesystem::exists(programDir / kInstalledMark, ec))
        return true;
    return ::access(programDir.c_str(), W_OK) != 0;
}

std::filesystem::path UserWorkBase() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state && state[0] == '/')
        return std::filesystem::path(state) / "larkspan";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "larkspan";
}

InstanceWorkDir InstanceWorkDir::Take(const std::filesystem::path& base) {
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    if (ec)
        throw WorkDirError("不能建立工作目录 " + base.string() + ": " + ec.message());
    for (int n = 1; n <= kMaxInstances; ++n) {
        const auto dir = base / std::to_string(n);
        std::filesystem::create_directory(dir, ec);
        if (ec)
            throw WorkDirError("不能建立工作目录 " + dir.string() + ": " + ec.message());
        // Only the owner reads the decks and results of their projects.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        std::optional<FileLock> lock;
        try {
            lock = FileLock::TryLock(dir / ".lock");
        } catch (const std::system_error& e) {
            throw WorkDirError("不能使用工作目录 " + dir.string() + ": " + e.code().message());
        }
        if (lock)
            return InstanceWorkDir(dir, std::move(*lock));
    }
    throw WorkDirError("工作目录 " + base.string() + " 中的" + std::to_string(kMaxInstances) +
                       "个目录都在使用中，请先关闭其他正在运行的程序");
}

std::optional<InstanceWorkDir> SetUpWorkDir(const std::filesystem::path& programDir) {
    if (!IsInstalledProgramDir(programDir))
        return std::nullopt;
    InstanceWorkDir dir = InstanceWorkDir::Take(UserWorkBase());
    ::setenv(kWorkDirVariable, dir.path().c_str(), 1);
    return dir;
}

}  // namespace vantry
