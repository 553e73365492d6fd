#pragma once
// A folder marked immutable for one test: nothing can be made, renamed or deleted in it, for
// root too (the system answers EPERM), while a file already in it can still be written over
// in place. Only a user allowed to set the mark on a file system that keeps it gets one:
// held() says whether it was set, and a test without it skips what needs it. The mark goes
// when the object does.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace vantry::testing {

class ImmutableFolder {
  public:
    explicit ImmutableFolder(const std::filesystem::path& folder) : folder_(folder) {
        held_ = Mark(true);
    }
    ~ImmutableFolder() {
        if (held_)
            Mark(false);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool held() const { return held_; }

  private:
    bool Mark(bool on) const {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path folder_;
    bool held_ = false;
};

}  // namespace vantry::testing
