#pragma once
// An advisory lock on a file, held by this process until released: the stand-in for the
// share modes with which a program keeps others away from a file it has open. The operating
// system drops the lock when the process ends in any way, so a killed program leaves no lock
// behind; a lock file it leaves on disk is taken over by the next program that asks.

#include <filesystem>
#include <optional>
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

    const std::filesystem::path& path() const { return path_; }
    // Deletes the lock file while it is still locked, then releases the lock.
    void ReleaseAndRemove();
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
