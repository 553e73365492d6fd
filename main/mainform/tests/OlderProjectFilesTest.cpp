// Project files from before the columns that later versions added: each example in each mode,
// with each such column dropped, opens and shows as a current file does, F5 names what it
// still lacks, and the dialog that adds the column adds it.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_PrestressDesign.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ProjectDb.h"
#include "main/tables/InputTables.h"
#include "main/testsupport/MainFormCommandTest.h"
#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"

using vantry::testing::Blank;

namespace {

namespace fs = std::filesystem;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::ReadBytes;
using Node = vantry::testing::MainWindowDriver::Node;

struct Mode {
    const char* name;
    const char* example;
    const char* sql;
    bool prestressed;
    bool check;
    bool postTensioned;
};

const Mode kModes[] = {
    {"design, post-tensioned", "tgirder30", "", true, false, true},
    {"design, post-tensioned, girders alike", "tgirder30",
     "update 控制信息 set 边中梁配筋是否相同='相同';", true, false, true},
    {"design, pretensioned", "tgirder30", "update 控制信息 set 预应力工艺='先张法';", true, false,
     false},
    {"check, post-tensioned", "tgirder30", "update 控制信息 set 计算信息='预应力筋验算';", true,
     true, true},
    {"check, pretensioned", "tgirder30",
     "update 控制信息 set 计算信息='预应力筋验算', 预应力工艺='先张法';", true, true, false},
    {"reinforced concrete", "slab10", "", false, false, false},
};

struct LaterColumn {
    std::string table;
    std::string column;
    vantry::TableKind kind;
};

// Every column the table definitions mark as one that older files lack.
std::vector<LaterColumn> LaterColumns() {
    std::vector<LaterColumn> columns;
    for (const vantry::TableDef& t : vantry::InputTables())
        for (const vantry::ColumnDef& c : t.columns)
            if (c.addedLater)
                columns.push_back({t.name, c.name, t.kind});
    return columns;
}

class OlderProjectFiles : public vantry::testing::MainFormCommandTest {
  protected:
    std::string Has(const LaterColumn& c) const {
        return QueryText(file_, "select count(*) from pragma_table_info('" + c.table +
                                    "') where name='" + c.column + "'");
    }
    std::string Messages() const { return messages_.texts().join('\n').toStdString(); }
};

TEST_F(OlderProjectFiles, EachExampleInEachModeOpensWithoutEachLaterColumn) {
    const auto later = LaterColumns();
    ASSERT_EQ(later.size(), 6u);  // 2 of 控制信息, 2 of the reinforcement rows, 2 张拉批次
    int n = 0;
    for (const Mode& mode : kModes) {
        for (const LaterColumn& c : later) {
            SCOPED_TRACE(std::string(mode.name) + ": " + c.table + "." + c.column);
            CreateForm();
            messages_.clear();
            file_ = MakeProject(dir_ / std::to_string(++n),
                                ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" /
                                          (std::string(mode.example) + ".sql")) +
                                    mode.sql + "alter table [" + c.table + "] drop column [" +
                                    c.column + "];",
                                std::string(mode.example) + ".vty");
            const QString path = QString::fromStdString(file_.string());

            // Opened as from the command line: no box, the project and its drawing shown.
            ASSERT_TRUE(form_->OpenCommandLineProject({QStringLiteral("Girdova"), path}));
            EXPECT_TRUE(messages_.texts().isEmpty()) << Messages();
            EXPECT_TRUE(Driver().projectOpen());
            EXPECT_EQ(Driver().projectFile(), path);
            EXPECT_NE(Driver().node(Node::Reinforcement), nullptr);
            EXPECT_EQ(Driver().currentInputNode(), Driver().node(Node::Reinforcement));
            EXPECT_GT(Driver().resultTopLevelCount(), 0);
            EXPECT_EQ(Blank(Driver().inputPicture()), !mode.prestressed);

            // The open adds the control row's two; the reinforcement dialog the two of the
            // reinforcement rows in every mode; the tendon check dialog 张拉批次 where it
            // edits a post-tensioned girder. Until then F5 names the column and writes nothing.
            const bool byOpen = c.table == "控制信息";
            const bool bySettingsDialog = !byOpen && c.kind == vantry::TableKind::Settings;
            const bool byCheckDialog =
                !byOpen && !bySettingsDialog && mode.check && mode.postTensioned;
            if (byOpen) {
                EXPECT_EQ(Has(c), "1");
                continue;
            }
            EXPECT_EQ(Has(c), "0");
            if (bySettingsDialog || byCheckDialog) {
                const std::string before = ReadBytes(file_);
                Driver().compute();
                // The example was never computed: the result views then miss 内力表.
                QStringList said;
                for (const QString& text : messages_.texts())
                    if (!text.contains(QStringLiteral("内力表")))
                        said << text;
                EXPECT_EQ(said.size(), 1) << Messages();
                EXPECT_TRUE(!said.isEmpty() && said.front().contains(QString::fromStdString(
                                                   c.table + " 中没有字段 " + c.column)))
                    << Messages();
                EXPECT_TRUE(ReadBytes(file_) == before);
                EXPECT_FALSE(Driver().computing());
                messages_.clear();
            }
            if (bySettingsDialog) {
                Run<TFrm_PrestressDesign>(
                    mode.check ? "Menu_PreStressInformation" : "Menu_PreStress",
                    [](TFrm_PrestressDesign& d) { d.Button1->click(); });
                EXPECT_TRUE(messages_.texts().isEmpty()) << Messages();
                EXPECT_EQ(Has(c), "1");
            } else if (byCheckDialog) {
                Run<TFrm_PreStressCheck>("Menu_PreStress",
                                         [](TFrm_PreStressCheck& d) { d.Button2->click(); });
                EXPECT_TRUE(messages_.texts().isEmpty()) << Messages();
                EXPECT_EQ(Has(c), "1");
            }
            EXPECT_TRUE(Driver().projectOpen());
        }
    }
}

// An older file's missing estimate choice, and an empty one, mean alike to the tree, the
// drawing and the deck: the reinforcement dialog shows it ticked, and 确定 keeps it alike,
// where an unticked box stored 不同 and gave the middle girder an estimate nobody chose.
TEST_F(OlderProjectFiles, TheReinforcementDialogShowsAMissingEstimateChoiceAsAlike) {
    const struct {
        const char* name;
        const char* sql;
        const char* stored;  // what 确定 stores when the box is left as shown
    } cases[] = {
        {"dropped", "alter table [预应力筋设计] drop column [边中梁钢束预估信息];", "相同"},
        {"null", "update 预应力筋设计 set 边中梁钢束预估信息=null;", "相同"},
        {"empty", "update 预应力筋设计 set 边中梁钢束预估信息='';", "相同"},
        {"alike", "update 预应力筋设计 set 边中梁钢束预估信息='相同';", "相同"},
        {"different", "", "不同"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CreateForm();
        messages_.clear();
        file_ = MakeProject(
            dir_ / ("estimate" + std::to_string(++n)),
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql") + c.sql,
            "tgirder30.vty");
        ASSERT_TRUE(Driver().openProjectFile(QString::fromStdString(file_.string())));
        bool ticked = false;
        Run<TFrm_PrestressDesign>("Menu_PreStress", [&](TFrm_PrestressDesign& d) {
            ticked = d.CheckBox1->isChecked();
            d.Button1->click();
        });
        EXPECT_EQ(ticked, std::string(c.stored) == "相同");
        EXPECT_TRUE(messages_.texts().isEmpty()) << Messages();
        EXPECT_EQ(QueryText(file_, "select 边中梁钢束预估信息 from 预应力筋设计"), c.stored);
    }
}

}  // namespace
