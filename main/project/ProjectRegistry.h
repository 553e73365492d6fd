#pragma once
// The main program's registry values: the product key, the recent-file list shown under
// "最近使用数据库", the project opened last (which the reinforced-concrete engine and the
// section designer read) and the section designer's template library.

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace vantry {

inline constexpr std::string_view kProductKey = "\\Software\\Vantry";
inline constexpr std::string_view kRecentFileListKey = "\\Software\\Vantry\\Recent File List";
inline constexpr std::string_view kCurrentDatabaseKey = "\\Software\\Vantry\\Current Database File";

// A registry value that could not be written.
class RegistryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The four recent project paths, slot 1 the newest; an empty text is a slot without a path.
class RecentFileList {
  public:
    static constexpr int kSlots = 4;

    RecentFileList() = default;
    explicit RecentFileList(std::array<std::string, kSlots> paths) : paths_(std::move(paths)) {}

    // Slot k, 1..4.
    const std::string& path(int k) const { return paths_.at(static_cast<std::size_t>(k - 1)); }

    // A path not in the list (compared byte for byte, so letter case counts) goes to slot 1
    // and the others move down one, the path of slot 4 dropping out. A path already listed
    // leaves the list and its order as they are. True when the list changed.
    bool Add(const std::string& databaseFile);

    // The highest slot holding a path, 0 for an empty list. The menu shows items 1..n.
    int HighestFilled() const;

    // The list as the registry holds it, or nothing when the key does not exist.
    static std::optional<RecentFileList> Load(const Registry& registry);
    // Writes the four values; throws RegistryError when the file cannot be written.
    void Save(Registry& registry) const;

    bool operator==(const RecentFileList&) const = default;

  private:
    std::array<std::string, kSlots> paths_;
};

// First start: "Version" = "3.0" under the product key and four empty recent values.
void CreateProductKey(Registry& registry);
// "DefaultCrossPath": the template library Ornav.cst of the program directory.
void WriteDefaultCrossPath(Registry& registry, const std::filesystem::path& programDir);
// Value "1" of the current-database key: the project opened last.
void WriteCurrentDatabase(Registry& registry, const std::string& databaseFile);

}  // namespace vantry
