#pragma once
// A project made from the template with a few rows of 截面信息 and test tables, and a
// connection wrapper opened on it as the engine and the section designer open theirs.

#include "ado/AdoCommand.h"
#include "ado/AdoRecordSet.h"
#include "main/testsupport/ProjectFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adotest {

// Three sections; a table with a NOT NULL and a CHECK constraint; a table of dates, blobs and
// memo text.
inline constexpr const char* kSections =
    "INSERT INTO [截面信息] VALUES (1, '否', 4, 4, 1.6, 1.0, 0.18);"
    "INSERT INTO [截面信息] VALUES (2, '是', 5, 6, 2.4, 1.2, 0.2);"
    "INSERT INTO [截面信息] VALUES (3, '否', 3, 3, 0.99, 0.99, NULL);"
    "CREATE TABLE [钢筋] ([编号] int NOT NULL, [名称] NCHAR VARYING(50), "
    "[直径] double CHECK ([直径] > 0));"
    "INSERT INTO [钢筋] VALUES (1, 'R235', 8), (2, 'HRB335', 12);"
    "CREATE TABLE [附件] ([编号] int, [日期] DATETIME, [图片] LONGBINARY, [说明] MEMO, "
    "[金额] CURRENCY, [是否] BIT);"
    "INSERT INTO [附件] VALUES (1, '2024-03-05 14:30:15', NULL, '长文本', 12.5, 1);";

// Records the recordset's warnings for the test's lifetime.
class MessageLog {
  public:
    MessageLog() {
        previous_ = SetAdoMessageHandler([this](const CString& text, const CString& caption) {
            messages.push_back(caption + "|" + text);
        });
    }
    ~MessageLog() { SetAdoMessageHandler(previous_); }
    std::vector<std::string> messages;

  private:
    AdoMessageHandler previous_;
};

class AdoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        project = vantry::testing::MakeProject(dir.path(), kSections);
        ASSERT_TRUE(connection.OpenAccess(project.string(), "marigold", adConnectUnspecified));
    }
    std::string Query(const std::string& sql) const {
        return vantry::testing::QueryText(project, sql);
    }

    vantry::testing::TempDir dir;
    std::filesystem::path project;
    CAdoConnection connection;
};

}  // namespace adotest
