// The data dialogs' saves on a read-only project (an installed example, a file without write
// permission): each says in the user's words that the project is read-only and how to get a
// copy that can be changed, and the file keeps its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <string>

#include "main/forms/DataGrid.h"
#include "main/forms/TFrm_Load.h"
#include "main/forms/TFrm_PreStressCheck.h"
#include "main/forms/TFrm_SpecialCar.h"
#include "main/forms/TSectionForm.h"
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
    // A bundled example changed by sql, made as folder/fileName.
    static fs::path MakeExample(const fs::path& folder, const std::string& example,
                                const std::string& sql, const std::string& fileName) {
        return MakeProject(
            folder,
            ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / (example + ".sql")) + sql,
            fileName);
    }
    // The T-girder example changed by sql, made as folder/m.vty and opened in a new main
    // window; the project file the window names.
    QString OpenExampleCopy(const fs::path& folder, const std::string& sql = {}) {
        file_ = MakeExample(folder, "tgirder30", sql, "m.vty");
        CreateForm();
        EXPECT_TRUE(Driver().openProjectFile(QString::fromStdString(file_.string())));
        return Driver().projectFile();
    }
    // The example in mode sql, marked read-only (which holds for root as well).
    void OpenReadOnly(const std::string& example, const std::string& sql) {
        file_ =
            MakeExample(dir_ / (example + std::to_string(++made_)), example, sql, example + ".vty");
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

// A project renamed, or renamed and another put at its path, while it is open: a dialog's 确定
// says the file was moved (not that it is read-only) and, declined the offer to save the
// project as a new file there, keeps what was typed on show; F5 and the section designer say
// the same and write nothing; 另存项目 saves the project as the program holds it, everything
// saved before the move included, whatever stands at its path now, and the copy takes the
// typed text again.
TEST_F(ReadOnlyProjectDialogs, AProjectMovedWhileOpenIsSaidSoAndSaveAsKeepsWhatWasTyped) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "renamed and replaced" : "renamed");
        const fs::path folder = dir_ / (replaced ? "replaced" : "renamed");
        const QString opened = OpenExampleCopy(folder);
        const auto typeBridge = [this](const QString& name, bool saved) {
            Run<QDialog>("Notation", [&](QDialog& d) {
                auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edt_TrxName"));
                edit->setText(name);
                d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
                EXPECT_EQ(d.isVisible(), !saved);
                EXPECT_EQ(edit->text(), name);
                if (d.isVisible())
                    d.reject();
            });
        };
        typeBridge(QStringLiteral("甲桥"), true);
        ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();

        fs::rename(file_, folder / "m-renamed.vty");
        if (replaced)
            MakeProject(folder, "update 注释信息 set 桥梁名称='别的桥'", "m.vty");
        const std::string atPath = ReadBytes(file_);
        const std::size_t asked = files_.requests().size();
        typeBridge(QStringLiteral("乙桥"), false);
        EXPECT_EQ(messages_.texts(), QStringList{vantry::ProjectMovedSaveQuestion(opened)});
        EXPECT_EQ(files_.requests().size(), asked);
        messages_.clear();
        // F5 and the section designer, which open the project by its path.
        for (const char* command : {"Menu_Compute", "ParameterDesign"}) {
            Driver().trigger(command);
            EXPECT_EQ(messages_.texts(), QStringList{vantry::ProjectMovedText(opened)}) << command;
            messages_.clear();
        }
        EXPECT_FALSE(fs::exists(programDir_ / "input.dat"));
        EXPECT_TRUE(ReadBytes(file_) == atPath);

        const fs::path saved = folder / "saved.vty";
        files_.queueAnswer(QString::fromStdString(saved.string()));
        Driver().trigger("SaveAsProject");
        ASSERT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
        EXPECT_EQ(Driver().projectFile(), QString::fromStdString(saved.string()));
        EXPECT_EQ(vantry::testing::QueryText(saved, "select 桥梁名称 from 注释信息"), "甲桥");
        typeBridge(QStringLiteral("乙桥"), true);
        EXPECT_EQ(vantry::testing::QueryText(saved, "select 桥梁名称 from 注释信息"), "乙桥");
        EXPECT_TRUE(ReadBytes(file_) == atPath);
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
    }
}

// The same refusal, said yes to: the project is saved as the new file chosen, the window moves
// to it, and what the dialog held is written into the copy, by 确定, by leaving a grid's row and
// by a close box that keeps what was typed; the moved file and the one now at its path keep
// their bytes. A chooser given up, or a copy refused, keeps the dialog open with what was
// typed, and 取消 still leaves the project as it was.
TEST_F(ReadOnlyProjectDialogs, AMovedProjectIsSavedAsANewFileFromTheDialogsRefusal) {
    enum class Way { Ok, RowLeft, CloseBox };
    const struct {
        const char* name;
        Way way;
        bool replaced;
    } cases[] = {
        {"确定, renamed", Way::Ok, false},
        {"确定, renamed and replaced", Way::Ok, true},
        {"a grid's row left", Way::RowLeft, false},
        {"the close box", Way::CloseBox, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / c.name;
        const QString opened = OpenExampleCopy(folder);
        const fs::path renamed = folder / "m-renamed.vty";
        fs::rename(file_, renamed);
        if (c.replaced)
            MakeProject(folder, "update 注释信息 set 桥梁名称='别的桥'", "m.vty");
        const std::string movedBytes = ReadBytes(renamed);
        const std::string atPath = c.replaced ? ReadBytes(file_) : std::string();
        const fs::path saved = folder / "saved.vty";
        const std::size_t asked = files_.requests().size();
        messages_.queueAnswer(QMessageBox::Yes);
        files_.queueAnswer(QString::fromStdString(saved.string()));
        if (c.way == Way::Ok) {
            Run<QDialog>("Notation", [&](QDialog& d) {
                d.findChild<QLineEdit*>(QStringLiteral("Edt_TrxName"))
                    ->setText(QStringLiteral("乙桥"));
                d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
                EXPECT_FALSE(d.isVisible());
            });
            EXPECT_EQ(vantry::testing::QueryText(saved, "select 桥梁名称 from 注释信息"), "乙桥");
        } else {
            Run<TSectionForm>("Section", [&](TSectionForm& d) {
                const int column = d.ADOQuery1->fieldIndex(QStringLiteral("上缘计算宽度"));
                ASSERT_GE(column, 0);
                ASSERT_GE(d.ADOQuery1->recordCount(), 2);
                d.DBGrid1->selectCell(0, column);
                d.ADOQuery1->setCellText(0, column, QStringLiteral("2.6"));
                if (c.way == Way::RowLeft) {
                    d.DBGrid1->selectCell(1, column);
                    EXPECT_EQ(d.ADOQuery1->state(), vantry::TableModel::State::Browse);
                    EXPECT_TRUE(d.isVisible());
                }
                d.close();
                EXPECT_FALSE(d.isVisible());
            });
            EXPECT_EQ(vantry::testing::QueryText(
                          saved, "select 上缘计算宽度 from 截面信息 where 截面类型编号=1"),
                      "2.6");
        }
        EXPECT_EQ(messages_.texts(), QStringList{vantry::ProjectMovedSaveQuestion(opened)});
        messages_.clear();
        ASSERT_EQ(files_.requests().size(), asked + 1);
        EXPECT_EQ(files_.requests().back().initialFile, opened);
        EXPECT_EQ(Driver().projectFile(), QString::fromStdString(saved.string()));
        EXPECT_TRUE(form_->windowTitle().contains(QString::fromStdString(saved.string())));
        EXPECT_EQ(vantry::testing::QueryText(saved, "pragma integrity_check"), "ok");
        EXPECT_TRUE(ReadBytes(renamed) == movedBytes);
        EXPECT_TRUE(c.replaced ? ReadBytes(file_) == atPath : !fs::exists(file_));

        // The window goes on with the copy: the next dialog writes it without a word.
        Run<QDialog>("Notation", [&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("Edt_TrxName"))->setText(QStringLiteral("丙桥"));
            d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
        });
        EXPECT_EQ(vantry::testing::QueryText(saved, "select 桥梁名称 from 注释信息"), "丙桥");
        EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
        form_.reset();
    }
}

TEST_F(ReadOnlyProjectDialogs, AMovedProjectsDialogKeepsWhatWasTypedWhenNoCopyIsMade) {
    const QString opened = OpenExampleCopy(dir_ / "kept");
    const fs::path renamed = dir_ / "kept" / "m-renamed.vty";
    fs::rename(file_, renamed);
    const std::string movedBytes = ReadBytes(renamed);
    // A read-only file the copy would replace.
    const fs::path readOnly = MakeProject(dir_ / "kept", "", "locked.vty");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::string lockedBytes = ReadBytes(readOnly);
    Run<QDialog>("Notation", [&](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edt_TrxName"));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        edit->setText(QStringLiteral("乙桥"));
        // The chooser given up.
        messages_.queueAnswer(QMessageBox::Yes);
        ok->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(messages_.texts(), QStringList{vantry::ProjectMovedSaveQuestion(opened)});
        messages_.clear();
        // A read-only target refused.
        messages_.queueAnswer(QMessageBox::Yes);
        files_.queueAnswer(QString::fromStdString(readOnly.string()));
        ok->click();
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(messages_.texts().size(), 2);
        EXPECT_TRUE(messages_.texts()[1].contains(QString::fromStdString(readOnly.string())))
            << messages_.texts()[1].toStdString();
        messages_.clear();
        EXPECT_EQ(edit->text(), QStringLiteral("乙桥"));
        d.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('\n').toStdString();
    EXPECT_EQ(Driver().projectFile(), opened);
    EXPECT_TRUE(ReadBytes(renamed) == movedBytes);
    EXPECT_TRUE(ReadBytes(readOnly) == lockedBytes);
    EXPECT_FALSE(fs::exists(file_));
}

// The special vehicle saved from 荷载信息 is kept when 荷载信息 is given up. The project moved
// after it was saved: the refused write of it offers the copy, and 是 keeps in the copy the vehicle
// as saved; 否 closes the dialog (nothing can be written), never keeping the user in it.
TEST_F(ReadOnlyProjectDialogs, TheSpecialVehicleKeptOnCancelReachesTheCopyOfAMovedProject) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "是" : "否");
        const fs::path folder = dir_ / (yes ? "yes" : "no");
        const QString opened = OpenExampleCopy(folder, vantry::testing::kSpecialVehicleSql);
        const fs::path saved = folder / "saved.vty";
        Run<TFrm_Load>("Load", [&](TFrm_Load& d) {
            d.ShowSpecialCar = [](TFrm_SpecialCar& car) {
                car.show();
                car.Edt_GT1->setText(QStringLiteral("2.5"));
                car.Btn_ok->click();
            };
            d.Btn_SpecialCarClick();
            fs::rename(file_, folder / "m-renamed.vty");
            messages_.queueAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
            if (yes)
                files_.queueAnswer(QString::fromStdString(saved.string()));
            d.Btn_Cancel->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(messages_.texts(), QStringList{vantry::ProjectMovedSaveQuestion(opened)});
        messages_.clear();
        if (yes) {
            EXPECT_EQ(Driver().projectFile(), QString::fromStdString(saved.string()));
            EXPECT_EQ(vantry::testing::QueryText(saved,
                                                 "select GT1 || '|' || 特载轴位个数 from 特载信息"),
                      "2.5|3.0");
            EXPECT_EQ(vantry::testing::QueryText(saved, "select 特载轴位个数 from 荷载信息"), "3");
        } else {
            EXPECT_EQ(Driver().projectFile(), opened);
            EXPECT_FALSE(fs::exists(saved));
        }
        // The moved file holds the project as it was opened.
        EXPECT_EQ(vantry::testing::QueryText(folder / "m-renamed.vty", "select GT1 from 特载信息"),
                  "1.8");
        form_.reset();
    }
}

}  // namespace
