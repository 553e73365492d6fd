/*
 * Reads the engines' settings file, moves the process into the working directory it names, and
 * derives report names from the project path. StartRun chains these: ReadIniPaths, then the
 * project check, then opening the report named by ReportFileName.
 */
#include "engines/common/SettingsAndWorkingDirectory.h"

#include <system_error>
#include <vector>

#include "engines/common/EngineError.h"
#include "engines/common/ResultCatalogue.h"
#include "platform/IniFile.h"

namespace engine {

IniPaths ReadIniPaths(const std::filesystem::path& settingsFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settingsFile, ec))
        throw EngineError("设置文件 " + settingsFile.string() + " 不存在");
    // The main program writes five short keys; a file of another size is not its file, and
    // reading it whole would cost the run for nothing.
    const std::uintmax_t size = std::filesystem::file_size(settingsFile, ec);
    // A failed size query also refuses the file; the message then shows 0 bytes instead of the
    // failed size.
    if (ec || size > kMaxSettingsFileSize)
        throw EngineError("设置文件 " + settingsFile.string() + " 有" +
                          std::to_string(ec ? 0 : size) + "字节,超过" +
                          std::to_string(kMaxSettingsFileSize) + "字节,不是主程序写的设置文件");
    const vantry::IniFile::Value keys[] = {
        {"Current Directory", "CurrentDir", kMissingSetting},
        {"Current Data File", "InputDataFile", kMissingSetting},
        {"Current Database File", "CurrentDatabaseFile", kMissingSetting},
    };
    // The strings come back in the order of `keys`, so indices 0 to 2 map to the fields below.
    std::vector<std::string> values = vantry::IniFile(settingsFile).readStrings(keys);
    IniPaths paths;
    paths.workingDirectory = std::move(values[0]);
    paths.inputDataFile = std::move(values[1]);
    paths.databasePath = std::move(values[2]);
    // A working directory of "None" keeps the current directory.
    if (paths.workingDirectory != kMissingSetting) {
        std::filesystem::current_path(paths.workingDirectory, ec);
        if (ec)
            throw EngineError("不能进入设置文件 " + settingsFile.string() + " 中的工作目录 " +
                              paths.workingDirectory + ": " + ec.message());
    }
    return paths;
}

IniPaths ReadIniPaths() {
    return ReadIniPaths(vantry::EngineSettingsFile());
}

IniPaths StartRun(const std::filesystem::path& settingsFile, std::string_view reportSuffix,
                  std::unique_ptr<EngineTextFile>& report) {
    IniPaths paths = ReadIniPaths(settingsFile);
    if (paths.databasePath == kMissingSetting)
        throw DatabaseError("设置文件 " + settingsFile.string() + " 中没有指定项目数据库");
    // The report is opened only after the project check passes, so a refused settings file leaves
    // `report` untouched.
    report = std::make_unique<EngineTextFile>(ReportFileName(paths.databasePath, reportSuffix));
    return paths;
}

std::string ProjectBaseName(std::string_view databasePath) {
    const std::string trimmed = TrimTrailingBlanks(databasePath);
    std::string_view name = trimmed;
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name = name.substr(slash + 1);
    // The last four characters (code points of UTF-8), normally ".vty".
    std::size_t end = name.size();
    // Each pass drops one whole UTF-8 code point by stepping back over its continuation bytes
    // (10xxxxxx). For "梁.vty" (6 bytes), end goes 6→5→4→3→0, leaving "". A name of four or fewer
    // code points gives an empty base.
    for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
    }
    return std::string(name.substr(0, end));
}

std::string ReportFileName(std::string_view databasePath, std::string_view suffix) {
    return ProjectBaseName(databasePath) + std::string(suffix);
}

}  // namespace engine
