#pragma once
// An advisory lock on a file, held by this process until released: the stand-in for the
// share modes with which a program keeps others away from a file it has open. The operating
// system drops the lock when the process ends in any way, so a killed program leaves no lock
// behind; a lock file it leaves on disk is taken over by the next program that asks.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantry {

class FileLock {
  public:
    // Opens path (created empty when missing) and locks it for this process. Nothing when
    // another holder has it locked; throws std::system_error when the file cannot be opened.
    // Two locks of one process on the same file exclude each other as two processes do.
    static std::optional<FileLock> TryLock(const std::filesystem::path& path);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();  // releases, the file stays

    // Takes over the descriptor fd, which a program that started this one handed on: a lock
    // of path, held by the open file it names (for this process as for the one that handed
    // it on). Nothing, closing fd, when fd names another file or does not hold the lock.
    static std::optional<FileLock> Adopt(int fd, const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    // The descriptor of the locked file, for a program this one starts to share the lock.
    int descriptor() const { return fd_; }
    // Releases the lock, and deletes the lock file unless another holder still has it (a
    // program this one started shares it, or took it the moment it was released).
    void ReleaseAndRemove();
    // The lock file holds `text` from now on (what the holder tells those it keeps away;
    // HeldLockText reads it). False when it cannot be written.
    bool WriteText(std::string_view text);
    // From now on the programs this process starts through a launcher that asks
    // LocksHandedOn() hold the lock too, as long as they run: a program that outlives this
    // one (this one killed, say) still keeps others away from what the lock guards.
    void HandOnToChildren();

  private:
    FileLock(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    void close();
    std::filesystem::path path_;
    int fd_ = -1;
};

// When another holder has the lock of path: the text the lock file holds (WriteText).
// Nothing when nobody holds it or there is no such file (none is made).
std::optional<std::string> HeldLockText(const std::filesystem::path& path);

// The lock file of `file`: its path with symbolic links resolved and `suffix` behind it, so
// that every path naming the file names the same lock.
std::filesystem::path LockFileOf(const std::filesystem::path& file, std::string_view suffix);
// A project's lock files: its own, held by the program that has the project open and shared
// with the section designer that program starts; and the section designer's own, one
// designer a project, holding "1" while the designer has unsaved sections and "0" otherwise.
inline constexpr std::string_view kProjectLockSuffix = ".lock";
inline constexpr std::string_view kDesignerLockSuffix = ".designer.lock";
inline constexpr std::string_view kDesignerUnsaved = "1";
// A project's computation lock: held by a computation from its first read of the input to its
// last write (the results, the compaction, or the project put back after a stopped engine),
// and by the section designer while it writes its sections. Neither writes while the other
// does: sections written meanwhile would be undone by the putting back or the compaction, or
// stored beside results computed from the sections before them.
inline constexpr std::string_view kComputationLockSuffix = ".run.lock";

// A lock held for a scope: released when it goes, and its file removed unless another holder
// has taken it meanwhile. Empty where no lock file can be made (a folder without write
// rights): what it guards is then used unlocked, as a project is.
class ScopedFileLock {
  public:
    ScopedFileLock() = default;
    explicit ScopedFileLock(FileLock lock) : lock_(std::move(lock)) {}
    ScopedFileLock(ScopedFileLock&& other) noexcept : lock_(std::exchange(other.lock_, {})) {}
    ScopedFileLock& operator=(ScopedFileLock&& other) noexcept {
        if (this != &other) {
            release();
            lock_ = std::exchange(other.lock_, {});
        }
        return *this;
    }
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;
    ~ScopedFileLock() { release(); }
    void release() {
        if (lock_)
            lock_->ReleaseAndRemove();
        lock_.reset();
    }

  private:
    std::optional<FileLock> lock_;
};

// Takes the lock of path, trying again while another holder has it for up to `waitMs`
// milliseconds (0: once). Nothing when it is still held then; an empty lock where no lock
// file can be made.
std::optional<ScopedFileLock> TakeLockWithin(const std::filesystem::path& path, int waitMs);

// The computation lock of project (kComputationLockSuffix), as TakeLockWithin takes it.
std::optional<ScopedFileLock> TakeComputationLock(const std::filesystem::path& project, int waitMs);

// The environment variable through which the section designer learns the descriptor of the
// project's lock that the main program handed on to it.
inline constexpr const char* kSharedLockVariable = "VANTRY_PROJECT_LOCK_FD";

// The descriptors of the locks of this process handed on to the programs it starts, for the
// launcher to keep open in them (every other descriptor is closed at their start).
std::vector<int> LocksHandedOn();

// Copies source byte for byte to target without ever leaving target half-written: the bytes
// go to tempFile (beside target, so that the rename stays on one file system), reach the
// disk, and only then take target's name in one rename. An existing target keeps its
// permissions. On failure tempFile is removed and target is as it was; throws
// std::system_error whose what() names the step.
void CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        const std::filesystem::path& tempFile);

}  // namespace vantry
