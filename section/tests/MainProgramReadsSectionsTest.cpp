// End to end: section tables written by the section core are read by the main program's
// input-deck writer, its data check and its longitudinal dialog's torsion refill.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <algorithm>
#include <string>
#include <vector>

#include "main/dialogs/CheckDB.h"
#include "main/dialogs/Longitudinal.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/engineio/tests/DeckTestSupport.h"
#include "section/SectionDoc.h"
#include "section/tests/SectionTestSupport.h"
#include "templates/TemplateMessages.h"

using namespace section;
using namespace section::testing;
using vantry::engineio::DeckReal;
using vantry::engineio::InputDeckWriter;
using vantry::engineio::testing::DeckLines;
using vantry::engineio::testing::ExampleSql;
using vantry::engineio::testing::TestProject;

namespace {

// T形 1: a T drawn with eight lines, web BW wide, flange TW wide and H1 thick, H high.
std::unique_ptr<COrnavObj> TTemplate() {
    auto t = std::make_unique<COrnavObj>();
    t->m_nType1 = 2;
    t->m_nType2 = 1;
    for (const char* name : {"H", "H1", "H2", "H3", "H4", "H5", "TW", "B1", "B2", "BW"})
        t->m_listParam.push_back(Param(name, 0.0));
    t->m_listLine = {
        Line("-#BW#/2", "0", "#BW#/2", "0"),
        Line("#BW#/2", "0", "#BW#/2", "#H#-#H1#"),
        Line("#BW#/2", "#H#-#H1#", "#TW#/2", "#H#-#H1#"),
        Line("#TW#/2", "#H#-#H1#", "#TW#/2", "#H#"),
        Line("#TW#/2", "#H#", "-#TW#/2", "#H#"),
        Line("-#TW#/2", "#H#", "-#TW#/2", "#H#-#H1#"),
        Line("-#TW#/2", "#H#-#H1#", "-#BW#/2", "#H#-#H1#"),
        Line("-#BW#/2", "#H#-#H1#", "-#BW#/2", "0"),
    };
    t->SyncGeometry();
    return t;
}

std::string Reals(const std::vector<double>& values) {
    std::string line;
    for (double v : values)
        line += DeckReal(v) + ",";
    return line;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(MainProgramReadsSections, DeckWriterDataCheckAndTorsionRefillAcceptTheTables) {
    std::vector<std::string> messages;
    auto old = templates::SetMessageSink(
        [&](std::string_view, std::string_view text) { messages.emplace_back(text); });
    // The example T-girder: stations of section types 1 (end) and 2 (mid-span).
    TestProject p(ExampleSql("tgirder30"));
    {
        CSectionDoc doc;
        doc.m_listTemplates.push_back(TTemplate());
        ASSERT_TRUE(doc.LoadFromDatabase(p.file().string()));
        ASSERT_EQ(doc.m_listSections.size(), 2u);
        EXPECT_EQ(doc.GetSection(1)->m_nKind, kKindNodeLines);

        // Section 2 becomes a template instance whose node lines come from its outline.
        COrnavObj& s = *doc.GetSection(2);
        s.m_listNodeLines.clear();
        s.m_listPolygon.clear();
        s.m_listPolygonGeo.clear();
        s.m_nKind = kKindTemplate;
        s.CopyFromTemplate(*doc.m_listTemplates[0]);
        const double values[] = {1.5, 0.15, 0.25, 0.3, 0.2, 0.1, 2.0, 0.5, 0.3, 0.5};
        for (std::size_t i = 0; i < s.m_listParam.size(); ++i)
            s.m_listParam[i].m_dValue = values[i];
        doc.DeriveTemplateNodeLines(2);
        ASSERT_EQ(s.m_listNodeLines.size(), 4u);
        ASSERT_TRUE(doc.SaveToDatabase(p.file().string()));
    }
    EXPECT_TRUE(messages.empty());
    templates::SetMessageSink(old);

    // The deck carries the node lines of both types: type 1 as the project had them, type 2
    // as derived (web 0.5 up to 1.35, flange 2.0 from 1.35 to 1.5).
    InputDeckWriter(p.db(), p.programDir()).write();
    const auto lines = DeckLines(p.deck());
    EXPECT_TRUE(HasLine(lines, Reals({0, 0.22, 0.37, 1.75, 1.84, 2.0})));
    EXPECT_TRUE(HasLine(lines, Reals({0, 1.35, 1.35, 1.5})));
    EXPECT_TRUE(HasLine(lines, Reals({0.5, 0.5, 2.0, 2.0})));
    EXPECT_TRUE(HasLine(lines, Reals({4, 4})));      // node-line counts of type 2
    EXPECT_TRUE(HasLine(lines, Reals({2.0, 0.5})));  // its calculation widths
    EXPECT_TRUE(HasLine(lines, Reals({2.2, 0.5})));  // type 1's, kept

    // The data check finds nothing wrong with the section types.
    std::vector<QString> errors;
    const auto state = vantry::RunDataCheck(p.db(), [&](vantry::CheckState st, const QString& t) {
        if (st == vantry::CheckState::Error)
            errors.push_back(t);
    });
    EXPECT_EQ(state, vantry::CheckState::Ok) << (errors.empty() ? "" : errors[0].toStdString());

    // The longitudinal dialog fills the torsion array from the HBT table of the mid-span type
    // (T形 1: H − (H1+H2)/2, 0.3333·H5 + H4, 0, 0, (H1+H2)/2, TW − 2·B1 − 2·B2, BW, 0) and
    // takes the shape from 截面类型.
    const auto refill = vantry::TorsionRefill(p.db(), {0, 0});
    ASSERT_TRUE(refill.has_value());
    const double expected[8] = {1.3, 0.23333, 0, 0, 0.2, 0.4, 0.5, 0};
    std::vector<std::pair<QString, QVariant>> values(refill->begin(), refill->end());
    ASSERT_GE(values.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(values[i].first, QStringLiteral("HBT%1").arg(i + 1));
        EXPECT_NEAR(values[i].second.toDouble(), expected[i], 1e-9);
    }
    EXPECT_EQ(values[8].first, QStringLiteral("主梁截面形式"));
    EXPECT_EQ(values[8].second.toString(), QStringLiteral("T梁"));
}
