/*
 * Reads and writes INI-style files by loading the whole file into a list of sections on every
 * call. Each change writes the whole list to a temporary file, which is then renamed over the
 * original. Section and key names match without regard to ASCII case, and the first match wins on
 * reading. Quotes around a value are removed on load and added on save where they are needed.
 * Registry maps backslash-separated key paths onto sections of one such file in the configuration
 * directory, and the engine settings file moves to an instance's working directory when the
 * variable naming one is set.
 */
#include "IniFile.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/WorkDir.h"

namespace vantry {
namespace {

// Folds only A to Z; any byte outside that range, UTF-8 included, compares exactly.
char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths must be equal first: "Girdova" matches "GIRDOVA", but "Girdova " does not.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

// Strips blanks, tabs and line ends from both ends; an all-blank view gives an empty one.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A stored value between double quotes reads without them, as the system's profile reader
// takes it: that is how a value keeps blanks at its ends (a project file named "a.vty ").
std::string_view unquote(std::string_view s) {
    // A value needs at least two characters to lose quotes, so a lone quote mark is kept as it is.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

// Quotes a value that would not read back as written: one with blanks at an end, or one that
// is itself between quotes.
std::string quoted(std::string value) {
    const bool edgeBlank =
        !value.empty() && (std::string_view(" \t").find(value.front()) != std::string_view::npos ||
                           std::string_view(" \t").find(value.back()) != std::string_view::npos);
    // unquote shortens only a value that starts and ends with a quote, so such a value gets a
    // second pair: "x" is saved as ""x"" and reads back as "x".
    if (edgeBlank || unquote(value).size() != value.size())
        return '"' + value + '"';
    return value;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {}

// A file that cannot be opened, a missing one included, reads as no sections.
std::vector<IniFile::Section> IniFile::load() const {
    std::vector<Section> sections;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return sections;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        std::string_view view = line;
        // A UTF-8 byte order mark is dropped from the first line only.
        if (first && view.starts_with("\xEF\xBB\xBF"))
            view.remove_prefix(3);
        first = false;
        // Trimming also removes the carriage return that getline leaves on CRLF lines.
        view = trim(view);
        if (view.empty() || view.front() == ';')
            continue;
        // The name ends at the last ']', and a header without one takes the rest of the line;
        // repeated headers become separate sections.
        if (view.front() == '[') {
            const auto close = view.rfind(']');
            const auto name =
                view.substr(1, close == std::string_view::npos ? view.size() - 1 : close - 1);
            sections.push_back({std::string(name), {}});
            continue;
        }
        if (sections.empty())
            continue;  // a key before any section belongs to none
        // Lines without '=' are skipped; splitting at the first '=' lets a value hold more of
        // them.
        const auto eq = view.find('=');
        if (eq == std::string_view::npos)
            continue;
        sections.back().entries.push_back({std::string(trim(view.substr(0, eq))),
                                           std::string(unquote(trim(view.substr(eq + 1))))});
    }
    return sections;
}

bool IniFile::save(const std::vector<Section>& sections) const {
    std::error_code ec;
    // A directory that cannot be made shows up when the temporary file fails to open.
    if (path_.has_parent_path())
        std::filesystem::create_directories(path_.parent_path(), ec);
    auto tmp = path_;
    // The process id in the temporary name keeps two processes saving the same file from writing
    // into one temporary file; the last rename wins.
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const auto& s : sections) {
            out << '[' << s.name << "]\n";
            for (const auto& e : s.entries)
                out << e.key << '=' << quoted(e.value) << '\n';
            out << '\n';
        }
        // Flushing and checking the stream catches write errors before the rename can replace the
        // good file.
        out.flush();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    // rename replaces the file in one step, so a reader sees either the old content or the new
    // one.
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

namespace {

// Returns the first matching key in the first section of that name that has it, also looking
// through later sections that share the name.
template <typename Sections>
auto FindValue(const Sections& sections, std::string_view section, std::string_view key)
    -> std::optional<std::string> {
    for (const auto& s : sections) {
        if (!sameName(s.name, section))
            continue;
        for (const auto& e : s.entries)
            if (sameName(e.key, key))
                return e.value;
    }
    return std::nullopt;
}

}  // namespace

// Each call parses the file anew, so a lookup sees writes by others at the cost of a full read.
std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    return FindValue(load(), section, key);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    auto v = find(section, key);
    return v ? *v : std::string(defaultValue);
}

// One load serves every wanted value, so they all come from one reading of the file; each Value's
// value field is its default.
std::vector<std::string> IniFile::readStrings(std::span<const Value> wanted) const {
    const auto sections = load();
    std::vector<std::string> values;
    values.reserve(wanted.size());
    for (const Value& w : wanted) {
        auto v = FindValue(sections, w.section, w.key);
        values.push_back(v ? std::move(*v) : std::string(w.value));
    }
    return values;
}

// A one-element span, so a single write takes the same path as a batch.
bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const Value one{section, key, value};
    return writeStrings({&one, 1});
}

// All values go into one loaded copy that is saved once. A missing section is appended at the end
// and a missing key at the end of its section; an existing key, in any case, keeps its spelling
// and position while its value changes.
bool IniFile::writeStrings(std::span<const Value> values) {
    auto sections = load();
    for (const Value& v : values) {
        auto sec = std::find_if(sections.begin(), sections.end(),
                                [&](const Section& s) { return sameName(s.name, v.section); });
        if (sec == sections.end()) {
            sections.push_back({std::string(v.section), {}});
            sec = sections.end() - 1;
        }
        // A value is one line: line breaks would split it into a second key.
        std::string clean(v.value);
        // Example: "a\r\nb" is stored as "a  b", with two blanks.
        std::replace(clean.begin(), clean.end(), '\n', ' ');
        std::replace(clean.begin(), clean.end(), '\r', ' ');
        // Only the first section of that name is searched, and only the first entry with that key
        // is updated.
        auto entry = std::find_if(sec->entries.begin(), sec->entries.end(),
                                  [&](const Entry& e) { return sameName(e.key, v.key); });
        if (entry == sec->entries.end())
            sec->entries.push_back({std::string(v.key), std::move(clean)});
        else
            entry->value = std::move(clean);
    }
    return save(sections);
}

// Removes the key from every section of that name; the file is rewritten only when something was
// removed, and an absent key counts as success.
bool IniFile::eraseKey(std::string_view section, std::string_view key) {
    auto sections = load();
    bool found = false;
    for (auto& s : sections) {
        if (!sameName(s.name, section))
            continue;
        const auto before = s.entries.size();
        std::erase_if(s.entries, [&](const Entry& e) { return sameName(e.key, key); });
        found = found || s.entries.size() != before;
    }
    return found ? save(sections) : true;
}

// Names in file order, with duplicates included.
std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    for (const auto& s : load())
        names.push_back(s.name);
    return names;
}

// Keys of every section with that name, in file order.
std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    for (const auto& s : load())
        if (sameName(s.name, section))
            for (const auto& e : s.entries)
                names.push_back(e.key);
    return names;
}

// VANTRY_CONFIG_DIR is taken as given, then XDG_CONFIG_HOME/Vantry, then HOME/.config/Vantry; an
// empty variable counts as unset, and without HOME the path is relative to the current directory.
std::filesystem::path ConfigDir() {
    if (const char* dir = std::getenv("VANTRY_CONFIG_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "Vantry";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "Vantry";
}

std::filesystem::path RegistryFile() {
    return ConfigDir() / "registry.ini";
}

std::filesystem::path EngineSettingsFile() {
    // With a working directory of its own an instance keeps the file there: a second
    // instance computing meanwhile would otherwise send the engines to its project.
    if (const char* dir = std::getenv(kWorkDirVariable); dir && *dir)
        return std::filesystem::path(dir) / "Girdova.ini";
    // Without that variable, every instance shares this one file.
    return ConfigDir() / "Girdova.ini";
}

// The registry file is resolved from the environment when the object is made, not at each call.
Registry::Registry() : file_(RegistryFile()) {}

Registry::Registry(std::filesystem::path file) : file_(std::move(file)) {}

std::string Registry::normalise(std::string_view keyPath) {
    while (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    while (!keyPath.empty() && keyPath.back() == '\\')
        keyPath.remove_suffix(1);
    return std::string(keyPath);
}

std::string Registry::read(std::string_view keyPath, std::string_view valueName,
                           std::string_view defaultValue) const {
    return file_.readString(normalise(keyPath), valueName, defaultValue);
}

std::optional<std::string> Registry::find(std::string_view keyPath,
                                          std::string_view valueName) const {
    return file_.find(normalise(keyPath), valueName);
}

// Matches names without regard to case, as the lookups do; a section with no keys still exists.
bool Registry::keyExists(std::string_view keyPath) const {
    const auto key = normalise(keyPath);
    for (const auto& s : file_.sectionNames())
        if (sameName(s, key))
            return true;
    return false;
}

// A missing section is created, as writeStrings does.
bool Registry::write(std::string_view keyPath, std::string_view valueName, std::string_view value) {
    return file_.writeString(normalise(keyPath), valueName, value);
}

// Also returns true when the value was absent.
bool Registry::erase(std::string_view keyPath, std::string_view valueName) {
    return file_.eraseKey(normalise(keyPath), valueName);
}

}  // namespace vantry
