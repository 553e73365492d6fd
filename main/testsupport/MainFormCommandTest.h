#pragma once
// The main window on a fixture project, for tests that run a command and act on the dialog it
// opens.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

namespace vantry::testing {

class MainFormCommandTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        CreateForm();
    }
    void Open(std::string_view sql) { file_ = OpenFixtureProject(sql, "桥.vty"); }
    // Runs the command; once its dialog is up, act on it. The dialog must close itself.
    template <typename Dialog>
    void Run(void (TFrm_Main::*command)(), std::function<void(Dialog&)> act) {
        RunAndAct<Dialog>([this, command] { (form_.get()->*command)(); }, act);
    }
    // The same for the command of the table's item of that name (TFrm_Main::RunCommand).
    template <typename Dialog>
    void Run(std::string_view command, std::function<void(Dialog&)> act) {
        RunAndAct<Dialog>([this, command] { form_->RunCommand(command); }, act);
    }
    std::string Query(std::string_view sql) const { return vantry::testing::QueryText(file_, sql); }
    // The browser's value for a label of the list view.
    QString Shown(const QString& label) const { return Driver().listValue(label); }

    // The text of the input tree's current node.
    QString CurrentNode() const { return Driver().currentInputText(); }

    std::filesystem::path file_;

  private:
    template <typename Dialog>
    void RunAndAct(const std::function<void()>& start, const std::function<void(Dialog&)>& act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            act(*dialog);
            if (dialog->isVisible()) {  // a failed act: do not hang
                ADD_FAILURE() << "the dialog stayed open";
                dialog->QDialog::done(QDialog::Rejected);
            }
        });
        start();
        EXPECT_TRUE(seen);
    }
};

}  // namespace vantry::testing
