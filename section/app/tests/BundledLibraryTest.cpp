// The designer as a user first meets it: the T-girder example project with the library that
// ships in the program directory. A section made from a bundled template at its offered
// values must come out in metres and be taken by the main program's deck writer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTableWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "main/engineio/InputDeckWriter.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "section/SectionSession.h"
#include "section/app/SectionViews.h"
#include "templates/TemplateMessages.h"

using namespace section;
using namespace section::app;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

double QueryNumber(const fs::path& project, const std::string& sql) {
    return std::atof(QueryText(project, sql).c_str());
}

class BundledLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VANTRY_CONFIG_DIR", dir.path().c_str(), 1);
        old = templates::SetMessageSink([](std::string_view caption, std::string_view text) {
            vantry::ui::Inform(nullptr, QString::fromUtf8(text.data(), qsizetype(text.size())),
                               QString::fromUtf8(caption.data(), qsizetype(caption.size())));
        });
        project = MakeProject(
            dir.path(), ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql"),
            "tgirder30.vty");
        const char* key = "\\Software\\Vantry\\Current Database File";
        vantry::Registry().write(key, "1", project.string());
        vantry::Registry().write(key, "DefaultCrossPath",
                                 (fs::path(LARKSPAN_BIN_DIR) / "Ornav.cst").string());
        ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
        frame = std::make_unique<CMainFrame>(doc, RegisteredProjectPath());
        frame->resize(1000, 700);
        frame->show();
    }
    void TearDown() override {
        frame.reset();
        templates::SetMessageSink(old);
    }

    static void Shot(QWidget* w, const char* name) {
        if (const char* d = std::getenv("SECTION_SCREENSHOTS"))
            w->grab().save(QString::fromUtf8(d) + "/" + name + ".png");
    }

    TempDir dir;
    fs::path project;
    CSectionDoc doc;
    std::unique_ptr<CMainFrame> frame;
    vantry::ui::MessageRecorder messages;
    templates::MessageSink old;
};

// Every template of every category is offered, named as in the library and in its order.
TEST_F(BundledLibrary, PickerListsEveryTemplate) {
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();
    COrnavTabView& picker = *frame->m_picker;
    const int counts[] = {11, 6, 11, 1};  // box, T, hollow slab, other
    for (int c = 1; c <= 4; ++c) {
        picker.m_tabCategory->setCurrentIndex(c - 1);
        ASSERT_EQ(picker.m_ctlTemplateList->count(), counts[c - 1]) << "category " << c;
        for (int i = 1; i <= counts[c - 1]; ++i) {
            const COrnavObj* t = doc.FindTemplate(c, i);
            ASSERT_NE(t, nullptr) << c << "/" << i;
            EXPECT_EQ(picker.m_ctlTemplateList->item(i - 1)->text().toStdString(),
                      vantry::GbkToUtf8Lossy(t->m_strName))
                << c << "/" << i;
            EXPECT_FALSE(picker.m_ctlTemplateList->item(i - 1)->icon().isNull());
        }
    }
    picker.ShowTemplate(2, 1);
    Shot(frame.get(), "bundled-picker");
}

// The mid-span section of the example turned into T girder 1 at the offered values: the grid
// offers the defaults in metres, the node lines saved are those of a 2.0 m T girder with a
// 1.8 m flange and a 0.5 m bulb, the torsion dimensions and the flange thickness follow,
// and the deck writer takes the project.
TEST_F(BundledLibrary, TGirderAtItsDefaultsIsAPlausibleSectionInMetres) {
    CCrossCon& form = *frame->m_form;
    while (doc.m_nCurSection != 2) {
        const int before = doc.m_nCurSection;
        form.OnNext();
        ASSERT_NE(doc.m_nCurSection, before);
    }
    form.OnModify();
    frame->m_picker->ShowTemplate(2, 1);
    QTableWidget* grid = frame->m_gridView->m_grid_;
    ASSERT_EQ(grid->rowCount(), 11);
    struct Offered {
        const char* name;
        const char* value;
    };
    const Offered offered[] = {{"H", "2.000"},  {"H1", "0.160"}, {"H2", "0.200"}, {"H3", "0.300"},
                               {"H4", "0.250"}, {"H5", "0.150"}, {"TW", "1.800"}, {"B1", "0.600"},
                               {"B2", "0.200"}, {"BW", "0.500"}};
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(grid->item(r, 0)->text().toStdString(), offered[r - 1].name);
        EXPECT_EQ(grid->item(r, 1)->text().toStdString(), offered[r - 1].value);
    }
    form.OnSave();
    const COrnavObj* s = doc.FindSection(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nKind, kKindTemplate);
    form.OnPreview();
    ASSERT_FALSE(frame->m_previews.empty());
    frame->m_previews.back()->resize(400, 400);
    frame->m_previews.back()->show();
    Shot(frame->m_previews.back(), "bundled-preview");
    Shot(frame.get(), "bundled-saved");
    form.OnExit();
    EXPECT_TRUE(messages.messages().empty()) << messages.texts().join('\n').toStdString();

    const std::string lines = "[第2类截面参数]";
    EXPECT_DOUBLE_EQ(QueryNumber(project, "select min(至下缘高度) from " + lines), 0.0);
    EXPECT_NEAR(QueryNumber(project, "select max(至下缘高度) from " + lines), 2.0, 1e-9);
    EXPECT_NEAR(QueryNumber(project, "select max(初始宽度 + 加浇宽度) from " + lines), 1.8, 1e-9);
    // The bottom of the bulb, and the web: 1.8 − 2·(0.6 + 0.2) = 0.2 m.
    EXPECT_NEAR(QueryNumber(project, "select 初始宽度 from " + lines + " where 至下缘高度 = 0"),
                0.5, 1e-9);
    EXPECT_NEAR(QueryNumber(project, "select min(初始宽度) from " + lines), 0.2, 1e-9);
    // HBT1 to HBT8 of T girder 1: H − (H1 + H2)/2, 0.3333·H5 + H4, 0, 0, (H1 + H2)/2,
    // TW − 2·B1 − 2·B2, BW, 0; the flange thickness ((H1 + H2)·B1 + (H2 + H3)·B2) /
    // (2·(B1 + B2)) = (0.36·0.6 + 0.5·0.2) / 1.6 = 0.1975, stored with three decimals.
    const double hbt[] = {1.82, 0.3333 * 0.15 + 0.25, 0, 0, 0.18, 0.2, 0.5, 0};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(QueryNumber(project, "select HBT from [第2类截面参数HBT] limit 1 offset " +
                                             std::to_string(k)),
                    hbt[k], 1e-6)
            << "HBT" << k + 1;
    EXPECT_NEAR(QueryNumber(project, "select 翼缘平均厚度 from 截面信息 where 截面类型编号 = 2"),
                0.1975, 0.0005 + 1e-9);

    vantry::engineio::DeckContext context{32.4, 50, 22.4, 2.65, QStringLiteral("2024/5/6 1:2:3")};
    const fs::path programDir = dir.path() / "bin";
    fs::create_directories(programDir);
    {
        QSqlDatabase db = vantry::OpenProjectDatabase(QString::fromStdString(project.string()),
                                                      QStringLiteral("bundled-deck"));
        EXPECT_NO_THROW(vantry::engineio::InputDeckWriter(db, programDir, context).write());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bundled-deck"));
    EXPECT_TRUE(fs::exists(programDir / "input.dat"));
}

}  // namespace
