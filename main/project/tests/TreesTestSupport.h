#pragma once
// A fixture project opened through Qt Sql for the tree, browser and command tests.

#include <QSqlDatabase>
#include <QString>
#include <string>
#include <string_view>

#include "main/project/ProjectDb.h"
#include "main/testsupport/ProjectFixture.h"

namespace vantry::testing {

class OpenFixture {
  public:
    explicit OpenFixture(std::string_view sql = {}, std::string_view fileName = "test.vty")
        : path_(MakeProject(dir_.path(), sql, fileName)),
          db_(OpenProjectDatabase(QString::fromStdString(path_.string()), kConnection)) {}
    ~OpenFixture() {
        db_ = QSqlDatabase();
        CloseProjectDatabase(kConnection);
    }
    OpenFixture(const OpenFixture&) = delete;
    OpenFixture& operator=(const OpenFixture&) = delete;

    QSqlDatabase db() const { return db_; }
    const std::filesystem::path& path() const { return path_; }
    const TempDir& dir() const { return dir_; }

  private:
    static inline const QString kConnection = QStringLiteral("trees-test");
    TempDir dir_;
    std::filesystem::path path_;
    QSqlDatabase db_;
};

}  // namespace vantry::testing
