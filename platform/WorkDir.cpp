#include "WorkDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/ProgramDir.h"

namespace vantry {
namespace {

// More instances of one user at the same time than anyone runs; the bound only keeps a
// directory that cannot be locked from being tried without end.
constexpr int kMaxInstances = 99;

// The home directory: $HOME when it is an absolute path, else the user database's entry.
std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

// Makes dir a directory that only this user enters: it must be a real directory (not a link
// to somewhere else) owned by this user, whose mode then becomes rwx------. A directory
// another user owns or can write to could send the decks, the results and the engines'
// writes wherever that user likes.
void MakePrivate(const std::filesystem::path& dir, bool followLink) {
    struct stat st {};
    const int got = followLink ? ::stat(dir.c_str(), &st) : ::lstat(dir.c_str(), &st);
    if (got != 0)
        throw WorkDirError("不能使用工作目录 " + dir.string() + ": " +
                           std::error_code(errno, std::generic_category()).message());
    if (!S_ISDIR(st.st_mode))
        throw WorkDirError("工作目录 " + dir.string() + " 不是目录，请删除或改名后再启动程序");
    if (st.st_uid != ::geteuid())
        throw WorkDirError("工作目录 " + dir.string() +
                           " 属于另一个用户，不能使用，请删除或改名后再启动程序");
    if ((st.st_mode & 07777) != S_IRWXU && ::chmod(dir.c_str(), S_IRWXU) != 0)
        throw WorkDirError("不能设置工作目录 " + dir.string() +
                           " 的权限: " + std::error_code(errno, std::generic_category()).message());
}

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
    return HomeDir() / ".local" / "state" / "larkspan";
}

InstanceWorkDir InstanceWorkDir::Take(const std::filesystem::path& base) {
    std::error_code ec;
    std::filesystem::create_directories(base, ec);
    if (ec)
        throw WorkDirError("不能建立工作目录 " + base.string() + ": " + ec.message());
    // The state directory may be a link (to another disk, say); the directory itself must be
    // this user's.
    MakePrivate(base, /*followLink=*/true);
    for (int n = 1; n <= kMaxInstances; ++n) {
        const auto dir = base / std::to_string(n);
        std::filesystem::create_directory(dir, ec);
        // Something else in its place (a file, a dangling link) is named below.
        if (ec && !std::filesystem::exists(std::filesystem::symlink_status(dir)))
            throw WorkDirError("不能建立工作目录 " + dir.string() + ": " + ec.message());
        // Only the owner reads the decks and results of their projects.
        MakePrivate(dir, /*followLink=*/false);
        std::optional<FileLock> lock;
        try {
            lock = FileLock::TryLock(dir / ".lock");
        } catch (const std::system_error& e) {
            throw WorkDirError("不能使用工作目录 " + dir.string() + ": " + e.code().message());
        }
        if (lock) {
            // An engine that outlives this instance keeps the directory from the next one.
            lock->HandOnToChildren();
            return InstanceWorkDir(dir, std::move(*lock));
        }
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
