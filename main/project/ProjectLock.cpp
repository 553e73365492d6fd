#include "ProjectLock.h"

#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "ReadOnlyProject.h"
#include "platform/FileLock.h"

namespace vantry {

class ProjectLock {
  public:
    ProjectLock(std::string key, std::optional<FileLock> lock)
        : key_(std::move(key)), lock_(std::move(lock)) {}
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

  private:
    friend int LockDescriptor(const std::shared_ptr<ProjectLock>& lock);
    std::string key_;
    std::optional<FileLock> lock_;
};

namespace {
// The locks this program holds, by lock file.
std::map<std::string, std::weak_ptr<ProjectLock>>& heldLocks() {
    static std::map<std::string, std::weak_ptr<ProjectLock>> locks;
    return locks;
}
}  // namespace

ProjectLock::~ProjectLock() {
    auto& held = heldLocks();
    const auto it = held.find(key_);
    if (it != held.end() && it->second.expired())
        held.erase(it);
    if (lock_)
        lock_->ReleaseAndRemove();
}

std::filesystem::path ProjectLockFile(const std::filesystem::path& project) {
    return LockFileOf(project, kProjectLockSuffix);
}

int LockDescriptor(const std::shared_ptr<ProjectLock>& lock) {
    return lock && lock->lock_ ? lock->lock_->descriptor() : -1;
}

DesignerState DesignerOnProject(const std::filesystem::path& project) {
    const std::optional<std::string> text = HeldLockText(LockFileOf(project, kDesignerLockSuffix));
    if (!text)
        return DesignerState::None;
    return *text == kDesignerUnsaved ? DesignerState::Unsaved : DesignerState::Open;
}

std::shared_ptr<ProjectLock> LockProject(const std::filesystem::path& project) {
    const auto file = ProjectLockFile(project);
    auto& held = heldLocks();
    if (const auto it = held.find(file.string()); it != held.end())
        if (auto lock = it->second.lock())
            return lock;
    std::optional<FileLock> lock;
    if (ProjectIsReadOnly(project))
        return std::make_shared<ProjectLock>(std::string(), std::move(lock));
    try {
        lock = FileLock::TryLock(file);
        if (!lock)
            return nullptr;
    } catch (const std::system_error&) {
        // No lock file can be made here: the project is used unlocked.
    }
    auto shared = std::make_shared<ProjectLock>(file.string(), std::move(lock));
    held[file.string()] = shared;
    return shared;
}

}  // namespace vantry
