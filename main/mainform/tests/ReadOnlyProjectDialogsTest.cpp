// The data dialogs' saves on a read-only project (an installed example, a file without write
// permission): each says in the user's words that the project is read-only and how to get a
// copy that can be changed, and the file keeps its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "main/forms/DataGrid.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ReadOnlyProject.h"
#include "main/testsupport/MainFormCommandTest.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using vantry::testing::MakeProject;
using vantry::testing::ReadBytes;

// Types 7 into the first editable cell of the first row of the dialog's first visible grid,
// leaving the cell's editor open; that grid, or none.
vantry::DataGrid* TypeIntoFirstGrid(QDialog& d) {
    for (vantry::DataGrid* grid : d.findChildren<vantry::DataGrid*>()) {
        if (!grid->isVisible() || !grid->model() || grid->model()->rowCount() == 0)
            continue;
        for (int column = 1; column < grid->model()->columnCount(); ++column) {
            if (grid->isColumnHidden(column))
                continue;
            const QModelIndex cell = grid->model()->index(0, column);
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell))) {
                editor->setText(QStringLiteral("7"));
                return grid;
            }
        }
    }
    return nullptr;
}

// 确定 where the dialog has it; else a value typed into the first row of its first grid and
// taken as leaving the cell takes it (the dialogs whose grids save as they go). The dialog
// is then closed whatever happened.
void Save(QDialog& d) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("确定") && b->isVisible()) {
            b->click();
            if (d.isVisible())
                d.reject();
            return;
        }
    if (vantry::DataGrid* grid = TypeIntoFirstGrid(d))
        grid->TakeOpenEditor();
    if (d.isVisible())
        d.reject();
}

class ReadOnlyProjectDialogs : public vantry::testing::MainFormCommandTest {
  protected:
    // The example in mode sql, marked read-only (which holds for root as well).
    void OpenReadOnly(const std::string& example, const std::string& sql) {
        file_ = MakeProject(
            dir_ / (example + std::to_string(++made_)),
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / (example + ".sql")) + sql,
            example + ".vty");
        ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
        ASSERT_TRUE(vantry::ProjectIsReadOnly(file_));
        CreateForm();
        ASSERT_TRUE(Driver().openProjectFile(QString::fromStdString(file_.string())));
        messages_.clear();
    }
    int made_ = 0;
};

TEST_F(ReadOnlyProjectDialogs, EveryDataDialogsSaveSaysTheProjectIsReadOnlyAndWritesNothing) {
    const struct {
        const char* example;
        const char* sql;
        std::vector<const char*> commands;
    } cases[] = {
        {"tgirder30",
         "",
         {"Control", "Notation", "Transverse", "Section", "Menu_BeamSecLoc", "Twist",
          "Menu_PreStressInformation", "Menu_PreStress", "Material", "Load"}},
        {"tgirder30",
         "update 控制信息 set 计算信息='预应力筋验算';",
         {"Menu_PreStressInformation", "Menu_PreStress"}},
        {"slab10", "", {"Control", "Notation", "Menu_PreStress", "Material", "Load"}},
    };
    for (const auto& c : cases) {
        OpenReadOnly(c.example, c.sql);
        const QString said = vantry::ReadOnlyProjectWriteText(Driver().projectFile());
        const std::string before = ReadBytes(file_);
        for (const char* command : c.commands) {
            SCOPED_TRACE(std::string(c.example) + " " + c.sql + " " + command);
            Run<QDialog>(command, [](QDialog& d) { Save(d); });
            ASSERT_FALSE(messages_.texts().isEmpty());
            for (const QString& text : messages_.texts())
                EXPECT_EQ(text, said);
            messages_.clear();
            EXPECT_TRUE(ReadBytes(file_) == before);
            EXPECT_FALSE(fs::exists(file_.string() + "-journal"));
        }
    }
}

// 预应力筋验算's 关闭 writes the tendon counts whatever was typed: on a read-only project it
// leaves once it has said so, as the close box does, rather than say the same at every click.
TEST_F(ReadOnlyProjectDialogs, TheTendonChecksCloseButtonLeavesAfterSayingSo) {
    OpenReadOnly("tgirder30", "update 控制信息 set 计算信息='预应力筋验算';");
    const QString said = vantry::ReadOnlyProjectWriteText(Driver().projectFile());
    const std::string before = ReadBytes(file_);
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "nothing typed");
        Run<TFrm_PreStressCheck>("Menu_PreStress", [&](TFrm_PreStressCheck& d) {
            if (typed) {
                // The press on 关闭 takes the focus, and the typed value into its row.
                vantry::DataGrid* grid = TypeIntoFirstGrid(d);
                ASSERT_NE(grid, nullptr);
                QMetaObject::invokeMethod(grid, "commitData",
                                          Q_ARG(QWidget*, grid->indexWidget(grid->currentIndex())));
                ASSERT_EQ(d.ADOQuery1->state(), vantry::TableModel::State::Edit);
            }
            d.Button2->click();
        });
        EXPECT_EQ(messages_.texts(), QStringList{said});
        messages_.clear();
        EXPECT_TRUE(ReadBytes(file_) == before);
    }
}

}  // namespace
