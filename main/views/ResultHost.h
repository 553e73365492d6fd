#pragma once
// What a result view needs of the main window, and nothing more: the project connection,
// the directory the engines wrote their files in and the project base name (the prefix of
// the report files). The main window's result pages implement it; a view's tests give
// their own host.

#include <QSqlDatabase>
#include <QString>
#include <filesystem>

namespace vantry {

class ResultHost {
  public:
    virtual ~ResultHost() = default;

    // ADOConnection1: the one connection to the open project.
    virtual QSqlDatabase connection() = 0;
    // The directory of the input deck and of the engines' output and report files: the
    // main window's working directory.
    virtual std::filesystem::path workDir() = 0;
    // The open project's file name without directory and ".vty".
    virtual QString projectBaseName() = 0;
};

}  // namespace vantry
