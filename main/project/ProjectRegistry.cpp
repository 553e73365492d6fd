#include "ProjectRegistry.h"

#include <algorithm>

namespace vantry {
namespace {
void write(Registry& registry, std::string_view key, std::string_view name,
           std::string_view value) {
    if (!registry.write(key, name, value))
        throw RegistryError("无法写入注册表值 " + std::string(key) + "\\" + std::string(name));
}
}  // namespace

bool RecentFileList::Add(const std::string& databaseFile) {
    if (std::find(paths_.begin(), paths_.end(), databaseFile) != paths_.end())
        return false;
    std::move_backward(paths_.begin(), paths_.end() - 1, paths_.end());
    paths_.front() = databaseFile;
    return true;
}

int RecentFileList::HighestFilled() const {
    for (int k = kSlots; k >= 1; --k)
        if (!path(k).empty())
            return k;
    return 0;
}

std::optional<RecentFileList> RecentFileList::Load(const Registry& registry) {
    if (!registry.keyExists(kRecentFileListKey))
        return std::nullopt;
    std::array<std::string, kSlots> paths;
    for (int k = 1; k <= kSlots; ++k)
        paths[static_cast<std::size_t>(k - 1)] =
            registry.read(kRecentFileListKey, std::to_string(k), "");
    return RecentFileList(std::move(paths));
}

void RecentFileList::Save(Registry& registry) const {
    for (int k = 1; k <= kSlots; ++k)
        write(registry, kRecentFileListKey, std::to_string(k), path(k));
}

void CreateProductKey(Registry& registry) {
    write(registry, kProductKey, "Version", "3.0");
    RecentFileList().Save(registry);
}

void WriteDefaultCrossPath(Registry& registry, const std::filesystem::path& programDir) {
    write(registry, kCurrentDatabaseKey, "DefaultCrossPath", (programDir / "Ornav.cst").string());
}

void WriteCurrentDatabase(Registry& registry, const std::string& databaseFile) {
    write(registry, kCurrentDatabaseKey, "1", databaseFile);
}

}  // namespace vantry
