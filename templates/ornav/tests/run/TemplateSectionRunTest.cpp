// A section made from the bundled T-girder template at its defaults, written into the
// example project by the section core, goes through the compute command of the main window
// to Forsel's internal forces (the second engine is a stand-in).

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "main/forms/FileDialogs.h"
#include "main/mainform/TFrm_Main.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ui/MessageBox.h"
#include "section/SectionDoc.h"
#include "templates/TemplateLibrary.h"
#include "templates/TemplateMessages.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so no line endings are translated; a path that cannot be
// opened gives an empty string, because the stream simply fails.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The fixture supplies dir_, programDir_, form_, files_, messages_ and Driver(), which the test
// uses without declaring them.
class TemplateSectionRun : public vantry::testing::MainFormTest {};

TEST_F(TemplateSectionRun, TGirderFromTheBundledLibraryRunsToForselResults) {
    const fs::path project = vantry::testing::MakeProject(
        dir_.path(), ReadBytes(fs::path(LARKSPAN_SOURCE_DIR) / "examples" / "tgirder30.sql"),
        "tgirder30.vty");

    std::vector<std::string> sectionMessages;
    // Collects every message the section core reports while the document works; the previous sink
    // is kept in old and restored after the block, so later code does not write into this vector
    // once the test ends.
    auto old = templates::SetMessageSink(
        [&](std::string_view, std::string_view text) { sectionMessages.emplace_back(text); });
    // Declared outside the block because the document is destroyed at the block's end, and the
    // count is compared with the database afterwards.
    std::size_t nodeLines = 0;
    {
        section::CSectionDoc doc;
        const auto library =
            templates::LoadTemplateLibraryFile(fs::path(LARKSPAN_BIN_DIR) / "Ornav.cst");
        // Each template in the compiled library becomes an object owned by the document, so
        // FindTemplate can look it up by category and number.
        for (const auto& t : library.m_listTemplates)
            doc.m_listTemplates.push_back(std::make_unique<section::COrnavObj>(t));
        ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
        section::COrnavObj* s = doc.GetSection(2);  // the mid-span section of the example
        ASSERT_NE(s, nullptr);
        const section::COrnavObj* t = doc.FindTemplate(2, 1);
        ASSERT_NE(t, nullptr);
        // Empties the lists that the template copy fills and then syncs, so the project's stored
        // geometry does not sit beside the template's.
        s->m_listNodeLines.clear();
        s->m_listPolygon.clear();
        s->m_listPolygonGeo.clear();
        s->m_listLine.clear();
        s->m_listArc.clear();
        s->m_listParam.clear();
        s->SyncGeometry();
        s->m_nKind = section::kKindTemplate;
        s->CopyFromTemplate(*t);
        // The defaults are stored in centimetres, so each value is scaled by 0.01 before the node
        // lines are derived; the top width and height checked below are therefore in metres.
        for (auto& p : s->m_listParam)
            p.m_dValue = p.m_dDefault * 0.01;  // centimetres to metres
        doc.DeriveTemplateNodeLines(2);
        nodeLines = s->m_listNodeLines.size();
        ASSERT_GE(nodeLines, 6u);
        EXPECT_NEAR(s->m_dTopWidth, 1.8, 1e-9);
        EXPECT_NEAR(s->m_dHeight, 2.0, 1e-9);
        ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    }
    templates::SetMessageSink(old);
    EXPECT_TRUE(sectionMessages.empty());
    // The test expects one row in the category-2 parameter table for each derived node line.
    EXPECT_EQ(vantry::testing::QueryText(project, "select count(*) from 第2类截面参数"),
              std::to_string(nodeLines));
    // The torsion table holds the T girder's dimensions: HBT1 = H − (H1 + H2)/2 = 1.82.
    EXPECT_EQ(
        vantry::testing::QueryText(project, "select round(HBT, 6) from 第2类截面参数HBT limit 1"),
        "1.82");

    const fs::path forsel = fs::path(LARKSPAN_BIN_DIR) / "Forsel.dll";
    ASSERT_TRUE(fs::exists(forsel)) << "Forsel is not built";
    // The compute command looks for the engine in the program directory, so the built library is
    // copied there first.
    fs::copy_file(forsel, programDir_ / "Forsel.dll");
    // The prestressed girder's second engine is a stand-in that succeeds: this run is about
    // what Forsel makes of the section.
    {
        const fs::path tendra = programDir_ / "Tendra.dll";
        // Writes a shell script that changes to the program directory, creates fort.18 and exits
        // with 232; if the directory change fails, it exits with 9.
        std::ofstream(tendra) << "#!/bin/sh\ncd '" << programDir_.string()
                              << "' || exit 9\ntouch fort.18; exit 232\n";
        fs::permissions(tendra, fs::perms::owner_all);
    }
    form_ = std::make_unique<TFrm_Main>();
    // The answer is queued before OpenProject is triggered, so the file dialog that the command
    // opens receives the project path.
    files_.queueAnswer(QString::fromStdString(project.string()));
    Driver().trigger("OpenProject");
    ASSERT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();

    Driver().compute();  // F5

    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    // Splits the progress text on newlines and drops empty lines, so the second-to-last entry
    // should be the completion-time line.
    const QStringList memo = Driver().progressText().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(memo.contains(QStringLiteral("  荷载内力及组合计算完成......")))
        << Driver().progressText().toStdString();
    ASSERT_GE(memo.size(), 2);
    EXPECT_TRUE(memo[memo.size() - 2].startsWith(QStringLiteral("  计算完成时间：")));

    // A nonzero count of internal-force rows and an impact factor above 1.0 show that the
    // computation wrote its results.
    EXPECT_NE(vantry::testing::QueryText(project, "select count(*) from 内力表"), "0");
    EXPECT_GT(
        std::atof(
            vantry::testing::QueryText(project, "select 汽车荷载冲击系数 from 控制信息").c_str()),
        1.0);
}

}  // namespace
