#pragma once
// The main window's surroundings for a test: a configuration directory of its own, a program
// directory holding the template database, message boxes and file dialogs recorded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "main/forms/FileDialogs.h"
#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/MainWindowDriver.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ProgramDir.h"
#include "platform/ui/MessageBox.h"

namespace vantry::testing {

class MainFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VANTRY_CONFIG_DIR", (dir_ / "config").c_str(), 1);
        programDir_ = dir_ / "bin";
        std::filesystem::create_directories(programDir_);
        std::filesystem::copy_file(TemplateDatabase(), programDir_ / "Girdova.mob");
        OverrideProgramDir(programDir_);
    }
    void TearDown() override {
        form_.reset();
        OverrideProgramDir({});
        unsetenv("VANTRY_CONFIG_DIR");
    }
    // A main window of the size it opens with.
    void CreateForm() {
        form_ = std::make_unique<TFrm_Main>();
        form_->resize(930, 637);
    }
    // A project made from the template and sql, set up in the form as after opening it.
    std::filesystem::path OpenFixtureProject(std::string_view sql, std::string_view fileName) {
        const auto path = MakeProject(dir_ / "projects", sql, fileName);
        EXPECT_TRUE(Driver().openProjectFile(QString::fromStdString(path.string()))) << path;
        return path;
    }
    // The window as the test drives it and reads what it shows.
    MainWindowDriver Driver() const { return MainWindowDriver(*form_); }

    TempDir dir_;
    std::filesystem::path programDir_;
    ui::MessageRecorder messages_;
    ui::FileDialogRecorder files_;
    std::unique_ptr<TFrm_Main> form_;
};

}  // namespace vantry::testing
