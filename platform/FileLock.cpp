/*
 * Advisory whole-file locks built on flock, each held by one open descriptor that a move-only
 * FileLock owns and closes when it is destroyed. TryLock and Adopt both check that the locked
 * descriptor still names the file at the path. ReleaseAndRemove unlinks a lock file only after
 * locking it again, so a holder of the unlinked inode would otherwise wrongly believe it held the
 * lock. A process-wide set of descriptors, guarded by a mutex, records the locks handed on to
 * child programs. TakeLockWithin polls TryLock until a deadline, and CopyFileAtomically writes
 * through a temporary file and a rename.
 */
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace vantry {
namespace {
// Reads errno when it throws, so callers that close descriptors first save errno and restore it
// before calling this.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The descriptors of the locks handed on, by number (a lock moved to another object keeps its
// descriptor).
std::mutex handedOnMutex;
// A function-local static, so the set exists before any lock uses it, whatever the order of static
// initialisation.
std::set<int>& handedOn() {
    static std::set<int> descriptors;
    return descriptors;
}

// Writes all of buffer, resuming after interruptions.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // A short write advances data and size by n, and the loop writes the rest; EINTR retries
        // the same chunk without moving.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename of a file in dir durable.
void syncDirectory(const std::filesystem::path& dir) {
    // An empty dir, from a target without a parent part, means the current directory; a directory
    // that cannot be opened is skipped, leaving the rename done but not forced to disk.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

std::optional<FileLock> FileLock::TryLock(const std::filesystem::path& path) {
    // A holder that releases deletes the file while it still holds it; a lock taken on such
    // a deleted file is worth nothing, so the path is opened again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // O_CREAT with mode 0666 (less the umask) makes a missing lock file; O_CLOEXEC keeps the
        // descriptor out of programs started through exec.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            fail("open " + path.string());
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting; only that
        // case returns nothing, and every other flock error throws.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // errno is saved because close may change it before fail reads it.
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                return std::nullopt;
            errno = err;
            fail("lock " + path.string());
        }
        // The device and inode of the descriptor are compared with what the path names now. If
        // another holder unlinked the file between our open and flock, or a new file took the
        // name, they differ and the path is opened again.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return FileLock(path, fd);
        ::close(fd);
    }
    // After 100 attempts that each lost such a race, the call throws with EAGAIN rather than
    // looping on.
    errno = EAGAIN;
    fail("lock " + path.string());
}

// Moving leaves other.fd_ at -1, so the destructor of the moved-from object closes nothing.
FileLock::FileLock(FileLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Releases this object's own lock first; the file it named stays on disk.
        close();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    close();
}

// The descriptor leaves the handed-on set before it is closed, so a later open that reuses the
// number is not passed to children as a lock.
void FileLock::close() {
    if (fd_ >= 0) {
        {
            const std::lock_guard guard(handedOnMutex);
            handedOn().erase(fd_);
        }
        ::close(fd_);
    }
    // fd_ is reset even when it is already negative, so a second call, from the destructor after a
    // move, does nothing.
    fd_ = -1;
}

// Only records the descriptor, and a closed lock (fd_ below 0) records nothing; the sharing itself
// is left to the launcher that reads LocksHandedOn.
void FileLock::HandOnToChildren() {
    if (fd_ < 0)
        return;
    const std::lock_guard guard(handedOnMutex);
    handedOn().insert(fd_);
}

// Copies the set under the mutex; the descriptors come in ascending order.
std::vector<int> LocksHandedOn() {
    const std::lock_guard guard(handedOnMutex);
    return {handedOn().begin(), handedOn().end()};
}

// Unlike TryLock, this does not reopen the path: either the descriptor names the file at path and
// locks it, or it is closed and rejected. flock succeeds on a descriptor that shares its open file
// with the process holding the lock, because flock locks belong to the open file description.
std::optional<FileLock> FileLock::Adopt(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || ::stat(path.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return FileLock(path, fd);
}

void FileLock::ReleaseAndRemove() {
    if (fd_ < 0)
        return;
    const std::filesystem::path path = path_;
    close();
    // Only a lock taken again shows that nobody else holds the file: one who does keeps it.
    try {
        // TryLock opens the path again, creating it if it is missing; if someone else holds it,
        // nothing comes back and the file stays. Unlinking only while holding the lock is what the
        // inode check in other processes relies on.
        if (std::optional<FileLock> again = TryLock(path)) {
            ::unlink(path.c_str());
            // Closing after the unlink releases a lock on an inode that no path names any more.
            again->close();
        }
    } catch (const std::system_error&) {
        // The file cannot be opened again: it stays.
    }
}

// Truncating first keeps a shorter text from leaving a tail of the old one; pwrite at explicit
// offsets writes from byte 0 wherever the descriptor's position is.
bool FileLock::WriteText(std::string_view text) {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0)
        return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n =
            ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Opened read-only without O_CREAT, so a missing file gives nothing and is not made.
std::optional<std::string> HeldLockText(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A shared non-blocking probe: if it succeeds, nobody holds the lock exclusively, and closing
    // drops the probe's lock. Only EWOULDBLOCK means there is a holder whose text is worth
    // reading.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK) {
        ::close(fd);  // nobody holds it
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    // Reads to the end of the file in 256-byte pieces; a read error ends the loop and keeps what
    // was read so far.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// With waitMs 0 the deadline is the moment of the first try, so a held lock returns nothing after
// a single attempt.
std::optional<ScopedFileLock> TakeLockWithin(const std::filesystem::path& path, int waitMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        try {
            if (std::optional<FileLock> lock = FileLock::TryLock(path))
                return ScopedFileLock(std::move(*lock));
        } catch (const std::system_error&) {
            // A lock file that cannot be made gives an empty ScopedFileLock rather than nothing,
            // so the caller goes on unlocked instead of treating the lock as held.
            return ScopedFileLock();
        }
        if (Clock::now() >= until)
            return std::nullopt;
        // Polls every 20 ms; waitMs 100 allows tries at about 0, 20, 40, 60, 80 and 100 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::optional<ScopedFileLock> TakeComputationLock(const std::filesystem::path& project,
                                                  int waitMs) {
    return TakeLockWithin(LockFileOf(project, kComputationLockSuffix), waitMs);
}

// weakly_canonical resolves links in the part of the path that exists, so a link and its target
// share one lock; on error the absolute path is used as written.
std::filesystem::path LockFileOf(const std::filesystem::path& file, std::string_view suffix) {
    std::error_code ec;
    std::filesystem::path lock = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        lock = std::filesystem::absolute(file);
    // += appends to the file name itself: /d/p.vty with .run.lock gives /d/p.vty.run.lock.
    lock += std::string(suffix);
    return lock;
}

void CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        const std::filesystem::path& tempFile) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        fail("read " + source.string());
    int out = -1;
    // Each failure path calls cleanUp, which keeps errno across its closes and unlink, so fail
    // reports the error of the step that failed.
    const auto cleanUp = [&] {
        const int err = errno;
        if (out >= 0) {
            ::close(out);
            ::unlink(tempFile.c_str());
        }
        ::close(in);
        errno = err;
    };
    out = ::open(tempFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        cleanUp();
        fail("create " + tempFile.string());
    }
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            cleanUp();
            fail("read " + source.string());
        }
        if (n == 0)
            break;
        if (!writeAll(out, buffer.data(), static_cast<std::size_t>(n))) {
            cleanUp();
            fail("write " + tempFile.string());
        }
    }
    struct stat existing {};
    // Copies only the permission bits (07777) of an existing target onto the temporary file; a new
    // target keeps the creation mode, 0666 less the umask.
    if (::stat(target.c_str(), &existing) == 0 && ::fchmod(out, existing.st_mode & 07777) != 0) {
        cleanUp();
        fail("chmod " + tempFile.string());
    }
    // fsync comes before the rename, so the target's name never points at data that has not
    // reached the disk.
    if (::fsync(out) != 0) {
        cleanUp();
        fail("write " + tempFile.string());
    }
    // Write errors can surface at close, so its result is checked; the exchange has already set
    // out to -1, so this path cleans up inline instead of through cleanUp.
    if (::close(std::exchange(out, -1)) != 0) {
        const int err = errno;
        ::unlink(tempFile.c_str());
        ::close(in);
        errno = err;
        fail("write " + tempFile.string());
    }
    ::close(in);
    // rename replaces target in one step, which holds only when tempFile is on the same file
    // system.
    if (::rename(tempFile.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempFile.c_str());
        errno = err;
        fail("rename " + tempFile.string() + " -> " + target.string());
    }
    // Syncs the parent directory so that the rename itself survives a crash.
    syncDirectory(target.parent_path());
}

}  // namespace vantry
