#pragma once
// Test projects on a Qt connection, and a main window stand-in that records what a dialog
// asks of it.

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "main/dialogs/CheckDB.h"
#include "main/forms/DialogHost.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ui/MessageBox.h"

// Texts as text in failure messages, not as bytes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vantry::testing {

// A project whose 上构纵向信息 the dialog can open: two section types from the designer (type
// 1 with its torsion dimensions), a 30 m span and two edge-girder change points.
inline constexpr const char* kLongitudinalProject =
    "insert into 截面信息 (截面类型编号) values (1),(2);"
    "create table 截面类型 ([ID] LONG, 截面编号 long, 截面类型1 long, 截面类型2 long,"
    " 字段名称 NCHAR VARYING(50), 字段值 float);"
    "insert into 截面类型 values (1,1,2,1,'H',1.9),(2,2,2,1,'H',1.9);"
    "create table 第2类截面参数HBT (HBT double);"
    "insert into 第2类截面参数HBT values (1.8),(0.25),(0),(0),(0.16),(0.18),(0.5),(0);"
    "update 上构主跨纵向信息 set 主梁计算跨径=30;"
    "delete from 上构主跨边梁纵向信息;"
    "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,15,2);";

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A project made from the template plus sql, open on its own connection.
class ProjectTest : public ::testing::Test {
  protected:
    // A project of the template with sql applied, named fileName in the test's folder (a
    // name of its own for each case of a table), open on the test's connection.
    void Open(std::string_view sql = {}, std::string_view fileName = "test.vty") {
        file_ = MakeProject(dir_.path(), sql, fileName);
        db_ = OpenProjectDatabase(QString::fromStdString(file_.string()), connectionName());
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        CloseProjectDatabase(connectionName());
    }
    // The first value of a query on the file, through SQLite itself.
    std::string Query(std::string_view sql) const { return QueryText(file_, sql); }
    QString connectionName() const {
        return QStringLiteral("dialogs_test_%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    }

    TempDir dir_;
    std::filesystem::path file_;
    QSqlDatabase db_;
    ui::MessageRecorder messages_;
};

// The red lines of a data check run that contain `about`, without their line feeds.
inline QStringList DataCheckLines(QSqlDatabase db, const QString& about) {
    QStringList lines;
    RunDataCheck(db, [&](CheckState state, const QString& text) {
        if (state == CheckState::Error && text.contains(about))
            lines << text.trimmed();
    });
    return lines;
}

// Whether a computation refuses the project with `line` before anything is written: one of
// the data check's refusals for the engines.
inline bool ComputationRefuses(QSqlDatabase db, const QString& line) {
    const std::vector<QString> refusals = EngineRefusals(db);
    return std::find(refusals.begin(), refusals.end(), line) != refusals.end();
}

// Records the main-window steps in order.
class RecordingHost : public DialogHost {
  public:
    explicit RecordingHost(QSqlDatabase db) : db_(db) {}
    QSqlDatabase connection() override { return db_; }
    void showInputNode(TreeShortcut node) override {
        steps << QStringLiteral("show %1").arg(static_cast<int>(node));
    }
    void selectInputNode(TreeShortcut node) override {
        steps << QStringLiteral("select %1").arg(static_cast<int>(node));
    }
    void rebuildInputTree() override { steps << QStringLiteral("input tree"); }
    void rebuildResultTree() override { steps << QStringLiteral("result tree"); }
    void expandInputTree() override { steps << QStringLiteral("expand"); }
    void applyReinforcementMenus(const ReinforcementMenus& m) override {
        menus = m;
        steps << QStringLiteral("menus");
    }
    void drawTendonLayout(int kind) override { steps << QStringLiteral("tendons %1").arg(kind); }
    void drawTendonLayoutInto(int mode, ui::ImageCanvas*) override {
        steps << QStringLiteral("layout %1").arg(mode);
    }
    void setStatusHint(const QString& text) override { hint = text; }

    QStringList steps;
    ReinforcementMenus menus{};
    QString hint;

  private:
    QSqlDatabase db_;
};

// A dialog of type Form over a fixture project and a recording main window, activated as
// when it is shown.
template <typename Form>
class HostedDialogTest : public ProjectTest {
  protected:
    void Start(std::string_view sql = {}) {
        Open(sql);
        host_ = std::make_unique<RecordingHost>(db_);
        form_ = std::make_unique<Form>(*host_, nullptr);
        BeforeActivate();
        form_->FormActivate();
    }
    // Set-up of the form between its creation and its activation.
    virtual void BeforeActivate() {}
    void TearDown() override {
        form_.reset();
        ProjectTest::TearDown();
    }

    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<Form> form_;
};

}  // namespace vantry::testing
