#pragma once
// Test projects for the deck writer and the exchange files: a template copy plus SQL in a
// temporary directory, opened through the main program's connection, with the directory
// itself serving as program directory and as configuration directory.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/project/ProjectDb.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"

namespace vantry::engineio::testing {

using vantry::testing::ReadBytes;

// A hand-written deck of tests/data.
inline std::string DataFile(const std::string& name) {
    const auto path =
        std::filesystem::path(LARKSPAN_SOURCE_DIR) / "main/engineio/tests/data" / name;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return ReadBytes(path);
}

// The SQL of a bundled example project.
inline std::string ExampleSql(const std::string& name) {
    return ReadBytes(std::filesystem::path(LARKSPAN_SOURCE_DIR) / "examples" / (name + ".sql"));
}

// The lines of a deck, CR LF removed (a line without CR LF fails the test).
inline std::vector<std::string> DeckLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "deck ends without CR LF";
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class TestProject {
  public:
    explicit TestProject(const std::string& sql) {
        ::setenv("VANTRY_CONFIG_DIR", (dir_.path() / "config").c_str(), 1);
        std::filesystem::create_directories(programDir());
        file_ = vantry::testing::MakeProject(dir_.path(), sql);
        static int counter = 0;
        connection_ = QStringLiteral("deck-test-%1").arg(++counter);
        db_ = OpenProjectDatabase(QString::fromStdString(file_.string()), connection_);
    }
    ~TestProject() {
        db_ = QSqlDatabase();
        CloseProjectDatabase(connection_);
    }
    TestProject(const TestProject&) = delete;
    TestProject& operator=(const TestProject&) = delete;

    QSqlDatabase db() const { return db_; }
    std::filesystem::path programDir() const { return dir_.path() / "bin"; }
    const std::filesystem::path& file() const { return file_; }
    std::string query(const std::string& sql) const {
        return vantry::testing::QueryText(file_, sql);
    }
    void exec(const std::string& sql) const { vantry::testing::ExecSql(file_, sql); }
    std::string deck() const { return ReadBytes(programDir() / "input.dat"); }

  private:
    vantry::testing::TempDir dir_;
    std::filesystem::path file_;
    QString connection_;
    QSqlDatabase db_;
};

}  // namespace vantry::engineio::testing
