#pragma once
// Profile files of our own: they stand in for the registry and for Windows profile files
// (Girdova.ini). Sections and keys are compared without regard to ASCII case, as the
// profile functions did; values are texts. Every write goes to disk at once through a
// temporary file and a rename, so another program never reads a half-written file.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class IniFile {
  public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // The value of key in section, or defaultValue when the file, the section or the key is
    // missing. Surrounding blanks of the stored value are dropped; a value stored between
    // double quotes reads without them (the writer quotes one with blanks at an end).
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    // One value of a section, to write; or, with value as the default, to read.
    struct Value {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };

    // The values of several keys from one read of the file, in the order asked, each as
    // readString gives it (the Value's value is the default).
    std::vector<std::string> readStrings(std::span<const Value> wanted) const;

    // Writes one value; creates the file and its directory when needed. False when the
    // file could not be written (the old file then stays as it was).
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    // Writes several values in their order with one rewrite of the file: a reader sees all
    // of them or none. False when the file could not be written (the old file then stays).
    bool writeStrings(std::span<const Value> values);
    bool eraseKey(std::string_view section, std::string_view key);

    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

  private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> load() const;
    bool save(const std::vector<Section>& sections) const;

    std::filesystem::path path_;
};

// Directory of the configuration files: $VANTRY_CONFIG_DIR when set, else
// ${XDG_CONFIG_HOME:-$HOME/.config}/Vantry.
std::filesystem::path ConfigDir();
// The registry stand-in: one section per key path, value names as keys.
std::filesystem::path RegistryFile();
// The engines' settings file, where the Windows directory's Girdova.ini stood: in the
// configuration directory, or in the working directory when $VANTRY_WORK_DIR names one.
std::filesystem::path EngineSettingsFile();

// Registry values under HKEY_LOCAL_MACHINE: keyPath such as "\Software\Vantry\Recent File List".
// The leading backslash is optional; "\Software\Vantry" and "Software\Vantry" name one key.
class Registry {
  public:
    Registry();
    explicit Registry(std::filesystem::path file);

    std::string read(std::string_view keyPath, std::string_view valueName,
                     std::string_view defaultValue = "") const;
    std::optional<std::string> find(std::string_view keyPath, std::string_view valueName) const;
    bool keyExists(std::string_view keyPath) const;
    bool write(std::string_view keyPath, std::string_view valueName, std::string_view value);
    bool erase(std::string_view keyPath, std::string_view valueName);

  private:
    static std::string normalise(std::string_view keyPath);
    IniFile file_;
};

}  // namespace vantry
