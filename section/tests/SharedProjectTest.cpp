// The section designer and the main program writing one project in turn: each keeps what the
// other stored, and a section both changed is written over only as the user answers.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <string>
#include <vector>

#include "main/dialogs/TableModel.h"
#include "main/engineio/tests/DeckTestSupport.h"
#include "section/SectionDoc.h"
#include "section/tests/SectionTestSupport.h"
#include "templates/TemplateMessages.h"

using namespace section;
using namespace section::testing;
using vantry::engineio::testing::ExampleSql;
using vantry::engineio::testing::TestProject;

namespace {

const QString kSections = QStringLiteral("截面信息");
const QString kKey = QStringLiteral("截面类型编号");

// The T-girder example (sections 1 and 2 of node lines, 截面信息 rows
// 1|否|6|6|2.2|0.5|0.2 and 2|否|6|6|2.2|0.5|0.2), open in the designer and, through its own
// connection, in the main program.
class SharedProject : public ::testing::Test {
  protected:
    void SetUp() override {
        old = templates::SetMessageSink(
            [this](std::string_view, std::string_view text) { messages.emplace_back(text); });
        ASSERT_TRUE(doc.LoadFromDatabase(path()));
        doc.m_fnAskConflict = [this](const std::string& text) {
            asked.push_back(text);
            return answer;
        };
    }
    void TearDown() override { templates::SetMessageSink(old); }

    std::string path() const { return project.file().string(); }
    // A 截面信息 row as "上缘计算宽度|下缘计算宽度".
    std::string Widths(int n) const {
        return project.query(
            "select 上缘计算宽度||'|'||下缘计算宽度 from 截面信息 where "
            "截面类型编号=" +
            std::to_string(n));
    }
    // The main program's section dialog: its grid's rows of 截面信息, the row of type n.
    static int RowOf(const vantry::TableModel& grid, int n) {
        for (int r = 0; r < grid.recordCount(); ++r)
            if (grid.value(r, 0).toInt() == n)
                return r;
        return -1;
    }
    void MainProgramTypes(int n, const char* column, const char* text) {
        vantry::TableModel grid;
        grid.open(project.db(), kSections, kKey);
        grid.setCellText(RowOf(grid, n), grid.fieldIndex(QString::fromUtf8(column)),
                         QString::fromUtf8(text));
        grid.post();
    }
    // The designer's 修改 of section n's top calculation width, held until it leaves.
    void DesignerTypesTopWidth(int n, double width) {
        doc.GetSection(n)->m_dTopCalcWidth = width;
        doc.SetModifiedFlag();
    }

    TestProject project{ExampleSql("tgirder30")};
    CSectionDoc doc;
    std::vector<std::string> messages, asked;
    ConflictChoice answer = ConflictChoice::Cancel;
    templates::MessageSink old;
};

}  // namespace

// The walk: the designer open, the main program's section dialog stores type 2's
// bottom width 0.6, the designer modifies type 1's top width to 2.6 and leaves: both stay,
// and nothing is asked. The dialog's grid, read before the designer wrote type 1, is told of
// it when its edit of that row is posted: No leaves the project's row and shows it, Yes
// writes only the cell typed, over the designer's row.
TEST_F(SharedProject, EachKeepsWhatTheOtherStored) {
    vantry::TableModel grid;
    grid.open(project.db(), kSections, kKey);
    const int bottom = grid.fieldIndex(QStringLiteral("下缘计算宽度"));
    grid.setCellText(RowOf(grid, 2), bottom, QStringLiteral("0.6"));
    grid.post();
    ASSERT_EQ(Widths(2), "2.2|0.6");

    DesignerTypesTopWidth(1, 2.6);
    ASSERT_TRUE(doc.SaveToDatabase(path()));
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Widths(1), "2.6|0.5");
    EXPECT_EQ(Widths(2), "2.2|0.6");

    std::vector<std::pair<QString, bool>> told;
    bool write = false;
    grid.onStaleRow = [&](const QString& text, bool canWrite) {
        told.emplace_back(text, canWrite);
        return write;
    };
    const int row1 = RowOf(grid, 1);
    grid.setCellText(row1, bottom, QStringLiteral("0.45"));
    grid.post();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].second);
    EXPECT_TRUE(told[0].first.contains(QStringLiteral("截面信息中截面类型编号为1的行")))
        << told[0].first.toStdString();
    EXPECT_TRUE(told[0].first.contains(QStringLiteral("上缘计算宽度 2.2 → 2.6")))
        << told[0].first.toStdString();
    EXPECT_EQ(Widths(1), "2.6|0.5");
    EXPECT_EQ(grid.text(row1, grid.fieldIndex(QStringLiteral("上缘计算宽度"))),
              QStringLiteral("2.6"));
    EXPECT_EQ(grid.state(), vantry::TableModel::State::Browse);

    write = true;
    grid.setCellText(row1, bottom, QStringLiteral("0.45"));
    grid.post();
    EXPECT_EQ(told.size(), 1u);  // the row shown is the project's now: nothing to ask
    EXPECT_EQ(Widths(1), "2.6|0.45");
}

// A section both changed: the main program's bottom width of type 1, the designer's top
// width. The designer's save asks, naming the section and its table, and writes by the
// answer; its change of section 2, which nobody else touched, is written unless the whole
// save is put off. Without a question to ask, nothing is written and the message says why.
TEST_F(SharedProject, ASectionBothChangedIsWrittenOnlyAsAnswered) {
    struct Case {
        const char* what;
        std::optional<ConflictChoice> choice;  // none: nothing can ask
        const char* section1;
        const char* section2;
        bool saved;
    } const cases[] = {
        {"overwrite", ConflictChoice::Overwrite, "2.6|0.5", "2.4|0.5", true},
        {"keep the project's", ConflictChoice::KeepProject, "2.2|0.6", "2.4|0.5", true},
        {"cancel", ConflictChoice::Cancel, "2.2|0.6", "2.2|0.5", false},
        {"no question", std::nullopt, "2.2|0.6", "2.2|0.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProject fresh(ExampleSql("tgirder30"));
        CSectionDoc designer;
        messages.clear();
        ASSERT_TRUE(designer.LoadFromDatabase(fresh.file().string()));
        std::vector<std::string> questions;
        if (c.choice)
            designer.m_fnAskConflict = [&](const std::string& text) {
                questions.push_back(text);
                return *c.choice;
            };
        fresh.exec("update 截面信息 set 下缘计算宽度=0.6 where 截面类型编号=1");
        designer.GetSection(1)->m_dTopCalcWidth = 2.6;
        designer.GetSection(2)->m_dTopCalcWidth = 2.4;
        designer.SetModifiedFlag();

        EXPECT_EQ(designer.SaveToDatabase(fresh.file().string()), c.saved);
        const std::string named = std::string(kConflictHead) + "\n截面 1：表 截面信息";
        if (c.choice) {
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0], named + "\n" + kConflictChoices);
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            EXPECT_EQ(messages,
                      std::vector<std::string>{
                          named + "\n" + WithPath(kConflictNotSavedFormat, fresh.file().string())});
        }
        EXPECT_EQ(designer.m_bSaveCancelled, !c.saved);
        const auto widths = [&](int n) {
            return fresh.query(
                "select 上缘计算宽度||'|'||下缘计算宽度 from 截面信息 where "
                "截面类型编号=" +
                std::to_string(n));
        };
        EXPECT_EQ(widths(1), c.section1);
        EXPECT_EQ(widths(2), c.section2);
        // A section kept as the project holds it still differs from the designer's.
        EXPECT_EQ(designer.IsModified(), c.choice != ConflictChoice::Overwrite);
    }
}

// Numbers both sides used: the designer deletes section 2 whose node lines the main program
// changed meanwhile, and adds a section 3 while the main program added a row of its own under
// that number. Each is asked about, named as what it is; kept as the project holds them,
// section 2 stays with the main program's node line and row 3 is the main program's, and
// nothing is written.
TEST_F(SharedProject, NumbersDeletedOrTakenMeanwhileAreAskedAbout) {
    project.exec(
        "update [第2类截面参数] set 初始宽度=0.55 where 变宽点序号=1;"
        "insert into 截面信息 values(3,'否',0,2,1.0,1.0,0.0);");
    std::erase_if(doc.m_listSections, [](const auto& s) { return s->m_nSectionNo == 2; });
    COrnavObj& polygon = AddSection(doc, 3, kKindPolygon);
    AddPolygon(polygon, 1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 0}});
    doc.CutAtVertexLevels(polygon);
    doc.NodeLinesFromPolygons(3);
    doc.SetModifiedFlag();

    answer = ConflictChoice::KeepProject;
    ASSERT_TRUE(doc.SaveToDatabase(path()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::string(kConflictHead) +
                            "\n截面 2（已在截面设计程序中删除）：表 第2类截面参数"
                            "\n截面 3（读入时项目中没有该截面）：表 截面信息\n" +
                            kConflictChoices);
    EXPECT_EQ(project.query("select group_concat(截面类型编号) from 截面信息"), "1,2,3");
    EXPECT_EQ(project.query("select 初始宽度 from [第2类截面参数] where 变宽点序号=1"), "0.55");
    EXPECT_EQ(project.query("select 组合前节线数||'|'||上缘计算宽度 from 截面信息 where "
                            "截面类型编号=3"),
              "0|1.0");
    // Every change given up for the project's: nothing is written, not even the tables a
    // write makes where they are missing (this project has no 截面坐标).
    EXPECT_EQ(project.query("select count(*) from sqlite_master where name='截面坐标'"), "0");

    // Asked again, overwritten: the designer's deletion and its polygon section.
    asked.clear();
    answer = ConflictChoice::Overwrite;
    ASSERT_TRUE(doc.SaveToDatabase(path()));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(project.query("select group_concat(截面类型编号) from 截面信息"), "1,3");
    EXPECT_EQ(project.query("select count(*) from sqlite_master where name='第2类截面参数'"), "0");
    EXPECT_EQ(project.query("select count(*) from 截面坐标 where 截面编号=3"), "5");
    EXPECT_EQ(project.query("select group_concat(至下缘高度) from [第3类截面参数]"), "0.0,2.0");

    // Written, they are what the next save compares with: nothing more to ask or write.
    asked.clear();
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.SaveToDatabase(path()));
    EXPECT_TRUE(asked.empty());
}
