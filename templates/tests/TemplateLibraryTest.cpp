/*
 * Tests the template library byte format. ReadTemplateLibrary parses bytes into a CTemplateLibrary
 * and returns how many bytes it used, and WriteTemplateLibrary turns a library back into bytes;
 * SaveTemplateLibraryFile and LoadTemplateLibraryFile do the same through a file. A hand-written
 * one-template image is checked field by field, and fixture libraries must round-trip to identical
 * bytes, including texts long enough to need wider length prefixes. Damaged, truncated or
 * byte-flipped input must be refused with a CstFormatError that carries a byte offset and a detail
 * in the editor's words, and must post nothing to the message sink. Saving needs a picture for
 * every template, and a failed save leaves the former file as it was.
 */
#include "templates/TemplateLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "templates/TemplateMessages.h"
#include "templates/tests/LibraryFixture.h"

namespace templates {
namespace {

namespace fs = std::filesystem;
using testing::SmallLibrary;

// Packs each int into one char, so 0xFF becomes a negative char that keeps the same byte. Values
// are taken as bytes, not encoded.
std::string Hex(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

// One template, every field written out by hand.
// clang-format off
const std::string kOneTemplate = Hex({
    0x02, 0, 0, 0,                          // 0   m_nCurType1 2
    0x01, 0, 0, 0,                          // 4   m_nCurType2 1
    0x01, 0,                                // 8   one template
    0x00,                                   // 10  m_strName ""
    0, 0, 0, 0, 0, 0, 0xE0, 0x3F,           // 11  m_dBottomWidth 0.5
    0x00,                                   // 19  m_strBottomWidth ""
    0x01, '1',                              // 20  m_strHeight "1"
    0x00,                                   // 22  m_strTopWidth ""
    0, 0, 0, 0, 0, 0, 0, 0,                 // 23  m_dHeight 0
    0, 0, 0, 0, 0, 0, 0, 0x40,              // 31  m_dTopWidth 2
    0x02, 0, 0, 0,                          // 39  m_nType1 2
    0x01, 0, 0, 0,                          // 43  m_nType2 1
    24, 0,                                  // 47  bmBitsPixel
    0x01, 0, 0, 0,                          // 49  bmHeight
    0x01, 0,                                // 53  bmPlanes
    0, 0, 0, 0,                             // 55  bmType
    0x01, 0, 0, 0,                          // 59  bmWidth
    0x04, 0, 0, 0,                          // 63  bmWidthBytes (3 padded to 4)
    0x04, 0, 0, 0,                          // 67  nBitsSize
    0x11, 0x22, 0x33, 0x00,                 // 71  pixel bytes
    0x01, 0,                                // 75  one parameter
    0x01, 'b',                              // 77  m_strName "b"
    0, 0, 0, 0, 0, 0, 0, 0,                 // 79  m_dValue 0
    0, 0, 0, 0, 0, 0, 0x04, 0x40,           // 87  m_dDefault 2.5
    0x00, 0,                                // 95  no arcs
    0x01, 0,                                // 97  one line
    0x00, 0x00, 0x00, 0x00,                 // 99  four empty formulas
    0xFF, 0xFF, 0xFF, 0xFF,                 // 103 m_nEndX -1
    0x02, 0, 0, 0,                          // 107 m_nEndY 2
    0xD4, 0xFE, 0xFF, 0xFF,                 // 111 m_nStartX -300
    0, 0, 0, 0,                             // 115 m_nStartY 0
    0x01, 0,                                // 119 one polygon
    0x01, 0, 0, 0,                          // 121 m_nPointCount 1
    0x00,                                   // 125 m_strName ""
    0x01, 0,                                // 126 one formula pair
    0x01, 'x', 0x00,                        // 128 "x", ""
    0x01, 0,                                // 131 one vertex
    0xFE, 0xFF, 0xFF, 0xFF, 0x03, 0, 0, 0,  // 133 (-2, 3)
});
// clang-format on

TEST(TemplateLibraryTest, EmptyLibraryIsTenBytes) {
    // Ten bytes: two 4-byte current types, then a 2-byte template count. A default library writes
    // m_nCurType1 as 1, m_nCurType2 as 0 and zero templates.
    EXPECT_EQ(WriteTemplateLibrary(CTemplateLibrary{}), Hex({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TemplateLibraryTest, ReadsEveryFieldInItsPlace) {
    CTemplateLibrary lib;
    // The return value is the number of bytes consumed, so equality shows the reader stopped
    // exactly at the last vertex.
    EXPECT_EQ(ReadTemplateLibrary(kOneTemplate, lib), kOneTemplate.size());
    EXPECT_EQ(lib.m_nCurType1, 2u);
    EXPECT_EQ(lib.m_nCurType2, 1u);
    ASSERT_EQ(lib.m_listTemplates.size(), 1u);
    const COrnavObj& t = lib.m_listTemplates[0];
    EXPECT_EQ(t.m_strName, "");
    EXPECT_EQ(t.m_dBottomWidth, 0.5);
    EXPECT_EQ(t.m_strHeight, "1");
    EXPECT_EQ(t.m_dTopWidth, 2.0);
    EXPECT_EQ(t.m_nType1, 2u);
    EXPECT_EQ(t.m_nType2, 1u);
    BITMAP bm;
    ASSERT_NE(t.m_bitmap.GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    // The pixel bytes 0x11 0x22 0x33 are stored blue first, so the colour read back is RGB(0x33,
    // 0x22, 0x11).
    EXPECT_EQ(t.m_bitmap.GetPixel(0, 0), RGB(0x33, 0x22, 0x11));
    ASSERT_EQ(t.m_listParam.size(), 1u);
    EXPECT_EQ(t.m_listParam[0].m_strName, "b");
    EXPECT_EQ(t.m_listParam[0].m_dValue, 0.0);
    EXPECT_EQ(t.m_listParam[0].m_dDefault, 2.5);
    EXPECT_TRUE(t.m_listArc.empty());
    ASSERT_EQ(t.m_listLine.size(), 1u);
    // The stored integer coordinates are kept as read even though all four formulas are empty, so
    // reading does not evaluate them.
    EXPECT_EQ(t.m_listLine[0].m_nEndX, -1);
    EXPECT_EQ(t.m_listLine[0].m_nEndY, 2);
    EXPECT_EQ(t.m_listLine[0].m_nStartX, -300);
    ASSERT_EQ(t.m_listPolygon.size(), 1u);
    const CCrossPolygon& p = t.m_listPolygon[0];
    // The stored point count and the vertex list are read as separate fields.
    EXPECT_EQ(p.m_nPointCount, 1);
    ASSERT_EQ(p.m_listFormula.size(), 1u);
    EXPECT_EQ(p.m_listFormula[0].m_strX, "x");
    EXPECT_EQ(p.m_listFormula[0].m_strY, "");
    EXPECT_EQ(p.m_listPoint, (std::vector<CPoint>{{-2, 3}}));

    // Writing what was read gives the input back byte for byte, so no field is normalised on the
    // way through, not even the row padding.
    EXPECT_EQ(WriteTemplateLibrary(lib), kOneTemplate);
}

TEST(TemplateLibraryTest, RoundTripIsByteIdentical) {
    const std::string first = WriteTemplateLibrary(SmallLibrary());
    CTemplateLibrary lib;
    ASSERT_EQ(ReadTemplateLibrary(first, lib), first.size());
    EXPECT_EQ(WriteTemplateLibrary(lib), first);

    // Texts stay GBK bytes; template and element order is file order.
    ASSERT_EQ(lib.m_listTemplates.size(), 2u);
    const COrnavObj& box = lib.m_listTemplates[0];
    EXPECT_EQ(box.m_strName, vantry::Utf8ToGbk("单箱单室"));
    EXPECT_EQ(box.m_listParam[2].m_strName, vantry::Utf8ToGbk("梁高"));
    EXPECT_EQ(box.m_listParam[1].m_dValue, 1.2);
    EXPECT_EQ(box.m_listLine[1].m_nEndX, 12);
    EXPECT_EQ(box.m_listPolygon[0].m_strName, vantry::Utf8ToGbk("内腔"));
    // The double is compared by its bit pattern, so the exact payload must survive the round trip
    // and not merely an equal value.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(box.m_dHeight), 0x7FF8000000000001u);
    EXPECT_EQ(lib.m_listTemplates[1].m_nType1, kTGirder);
    EXPECT_EQ(lib.m_nCurType1, kTGirder);  // the current template when it was written
    EXPECT_EQ(lib.m_nCurType2, 1u);
}

// A text of up to 254 bytes gets a one-byte length. A 0xFF byte introduces a 16-bit length, which
// holds up to 0xFFFD. For 0xFFFE and above, 0xFF 0xFFFF introduces a 32-bit length, so 0xFFFE is
// written as FF FF FF FE FF 00 00.
TEST(TemplateLibraryTest, LongTextsTakeTheLongerLengthPrefixes) {
    struct Case {
        std::size_t length;
        std::string prefix;
    } cases[] = {
        {254, Hex({0xFE})},
        {255, Hex({0xFF, 0xFF, 0x00})},
        {300, Hex({0xFF, 0x2C, 0x01})},
        {0xFFFD, Hex({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Hex({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CTemplateLibrary lib = SmallLibrary();
        lib.m_listTemplates[0].m_strName = std::string(c.length, 'n');
        const std::string bytes = WriteTemplateLibrary(lib);
        // Offset 10 is where the first template's name begins, right after the 10-byte header.
        EXPECT_EQ(bytes.substr(10, c.prefix.size()), c.prefix);
        CTemplateLibrary back;
        ReadTemplateLibrary(bytes, back);
        EXPECT_EQ(back.m_listTemplates[0].m_strName, lib.m_listTemplates[0].m_strName);
    }
}

TEST(TemplateLibraryTest, ReadsTextsOfSixteenBitCharacters) {
    // The archive's marker 0xFF 0xFFFE, then the length 2 and "A梁" in UTF-16LE.
    std::string bytes = kOneTemplate;
    // Swaps the one-byte empty name at offset 10 for the marked sixteen-bit form, so every later
    // field moves by seven bytes.
    bytes.replace(10, 1, Hex({0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0x81, 0x68}));
    CTemplateLibrary lib;
    ASSERT_EQ(ReadTemplateLibrary(bytes, lib), bytes.size());
    // The UTF-16 text is stored in the library as GBK bytes, the same form as eight-bit texts.
    EXPECT_EQ(lib.m_listTemplates[0].m_strName, vantry::Utf8ToGbk("A梁"));
}

// Each case overwrites one field of the picture block at its offset in kOneTemplate, and the error
// must point at the start of that field. For the row bytes case, width 1 at 24 bits needs 3 bytes
// padded to 4, so 3 is refused. For bits size, 8 does not match 4 row bytes times height 1.
TEST(TemplateLibraryTest, DamagedPictureBlocksNameTheField) {
    struct Case {
        const char* what;
        std::size_t at;
        std::string value;
    } cases[] = {
        {"bits per pixel", 47, Hex({2, 0})},
        {"height", 49, Hex({0, 0, 0, 0})},
        {"negative height", 49, Hex({0xFF, 0xFF, 0xFF, 0xFF})},
        {"width", 59, Hex({0, 0, 0, 0})},
        {"row bytes", 63, Hex({3, 0, 0, 0})},
        {"bits size", 67, Hex({8, 0, 0, 0})},
        {"bits size beyond the file", 67, Hex({0xFF, 0xFF, 0xFF, 0x7F})},
    };
    std::vector<std::string> shown;
    // Captures anything posted to the message sink, so the test can prove a damaged picture is
    // refused as a file error without a picture message. The previous sink is put back afterwards.
    const MessageSink previous = SetMessageSink(
        [&shown](std::string_view, std::string_view text) { shown.emplace_back(text); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = kOneTemplate;
        bytes.replace(c.at, c.value.size(), c.value);
        CTemplateLibrary lib;
        try {
            ReadTemplateLibrary(bytes, lib);
            ADD_FAILURE() << "read";
        } catch (const CstFormatError& e) {
            EXPECT_EQ(e.offset(), c.at);
            EXPECT_NE(std::string(e.what()).find("第" + std::to_string(c.at) + "字节"),
                      std::string::npos)
                << e.what();
        }
    }
    SetMessageSink(previous);
    EXPECT_TRUE(shown.empty());  // refused as a file, not with a picture message
}

TEST(TemplateLibraryTest, PictureSizeLimit) {
    // The section designer accepts picture blocks up to a limit; this one has 4 bytes.
    CTemplateLibrary lib;
    // The option caps the picture block size. A block exactly at the limit of 4 bytes is accepted,
    // and a limit of 3 refuses it at offset 67, the bits-size field.
    EXPECT_NO_THROW(ReadTemplateLibrary(kOneTemplate, lib, CstReadOptions{4}));
    try {
        ReadTemplateLibrary(kOneTemplate, lib, CstReadOptions{3});
        ADD_FAILURE() << "read";
    } catch (const CstFormatError& e) {
        EXPECT_EQ(e.offset(), 67u);
    }
}

TEST(TemplateLibraryTest, EveryTruncationIsRefusedWhereTheDataEnds) {
    const std::string bytes = WriteTemplateLibrary(SmallLibrary());
    // Covers every strict prefix, including the empty one. The refusal must never point past the
    // bytes that were actually supplied.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        CTemplateLibrary lib;
        try {
            ReadTemplateLibrary(std::string_view(bytes).substr(0, n), lib);
            ADD_FAILURE() << "a truncated library was read";
        } catch (const CstFormatError& e) {
            EXPECT_LE(e.offset(), n);
        }
    }
}

// A damaged library names what was being read in the editor's words, with the byte: no field
// of the program, only the X and Y of a coordinate in Latin letters.
TEST(TemplateLibraryTest, DamageIsNamedInTheUsersWords) {
    const struct {
        std::size_t length;
        const char* detail;
    } cases[] = {
        {0, "读库头的当前模板类别时文件已结束(需要4字节,只剩0字节)"},
        {8, "读库头的模板个数时文件已结束(需要2字节,只剩0字节)"},
        {72, "读第1个模板的位图像素时文件已结束(需要4字节,只剩1字节)"},
    };
    // Cut at 0, the first header field is missing. Cut at 8, the 2-byte count is missing. Cut at
    // 72, the 4 pixel bytes that start at 71 have only 1 byte left. The full message is a fixed
    // prefix, the offset, then the detail.
    for (const auto& c : cases) {
        CTemplateLibrary lib;
        try {
            ReadTemplateLibrary(std::string_view(kOneTemplate).substr(0, c.length), lib);
            ADD_FAILURE() << c.length;
        } catch (const CstFormatError& e) {
            EXPECT_EQ(e.detail(), c.detail);
            EXPECT_EQ(std::string(e.what()),
                      "截面模板库文件第" + std::to_string(e.offset()) + "字节处有误:" + c.detail);
        }
    }
    // Every truncation of the fixture is checked. No ADD_FAILURE is needed here because the
    // earlier truncation test already requires a refusal.
    const std::string bytes = WriteTemplateLibrary(SmallLibrary());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CTemplateLibrary lib;
        try {
            ReadTemplateLibrary(std::string_view(bytes).substr(0, n), lib);
        } catch (const CstFormatError& e) {
            const std::string& d = e.detail();
            EXPECT_TRUE(std::none_of(d.begin(), d.end(),
                                     [](char ch) {
                                         return std::isalpha(static_cast<unsigned char>(ch)) &&
                                                ch != 'X' && ch != 'Y';
                                     }))
                << n << ": " << d;
            // Each detail names either the library header or a numbered template as the thing
            // being read.
            EXPECT_EQ(d.rfind("读第", 0) == 0 || d.rfind("读库头", 0) == 0, true) << d;
        }
    }
}

TEST(TemplateLibraryTest, FailedReadKeepsTheTemplatesCompletedBefore) {
    CTemplateLibrary three = SmallLibrary();
    three.m_listTemplates.push_back(three.m_listTemplates[0]);
    const std::string bytes = WriteTemplateLibrary(three);
    // The two-template library has the same header size as the three-template one, so its length
    // marks where the third template starts. Adding 20 cuts inside the third template.
    const std::size_t twoTemplates = WriteTemplateLibrary(SmallLibrary()).size();
    CTemplateLibrary lib;
    // Cut inside the third template.
    EXPECT_THROW(ReadTemplateLibrary(std::string_view(bytes).substr(0, twoTemplates + 20), lib),
                 CstFormatError);
    EXPECT_EQ(lib.m_nCurType1, kTGirder);
    // After the throw, the header and the two completed templates remain in lib. Only the template
    // that was cut short is lost.
    EXPECT_EQ(lib.m_listTemplates.size(), 2u);
}

TEST(TemplateLibraryTest, RandomByteFlipsNeverCrash) {
    const std::string good = WriteTemplateLibrary(SmallLibrary());
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> position(0, good.size() - 1);
    std::uniform_int_distribution<int> mask(1, 255);
    std::vector<std::string> shown;
    const MessageSink previous = SetMessageSink(
        [&shown](std::string_view, std::string_view text) { shown.emplace_back(text); });
    int refused = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string bytes = good;
        // One to three flips per round, each XOR with a nonzero mask.
        const int flips = 1 + i % 3;
        for (int f = 0; f < flips; ++f)
            bytes[position(random)] ^= static_cast<char>(mask(random));
        CTemplateLibrary lib;
        try {
            // A flipped file may still read. In that case the bytes used may be fewer than the
            // size, and the library must then write and read back to a fixed point.
            const std::size_t used = ReadTemplateLibrary(bytes, lib);
            ASSERT_LE(used, bytes.size());
            // Whatever was read writes and reads back to the same bytes.
            const std::string again = WriteTemplateLibrary(lib);
            CTemplateLibrary back;
            ASSERT_EQ(ReadTemplateLibrary(again, back), again.size());
            ASSERT_EQ(WriteTemplateLibrary(back), again);
        } catch (const CstFormatError& e) {
            ASSERT_LE(e.offset(), bytes.size());
            ++refused;
        }
    }
    SetMessageSink(previous);
    // Requires that at least some flips are caught, so the loop is not passing only because
    // nothing was checked.
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(shown.empty());
}

TEST(TemplateLibraryTest, StoringNeedsEveryPicture) {
    CTemplateLibrary lib = SmallLibrary();
    // Removes the second template's picture, so writing it must fail.
    lib.m_listTemplates[1].m_bitmap.DeleteObject();
    // Named as the template list shows it: by its name, or "类型" and its number.
    for (const auto& [name, shown] : {std::pair{std::string(), std::string("类型1")},
                                      std::pair{std::string("T梁"), std::string("T梁")}}) {
        lib.m_listTemplates[1].m_strName = vantry::Utf8ToGbk(name);
        try {
            WriteTemplateLibrary(lib);
            ADD_FAILURE() << "written";
        } catch (const CstError& e) {
            // The message is the fixed picture text, a line break, then the type group and the
            // template as the list shows it. A template with no name appears as "类型" with a
            // number, here 1.
            EXPECT_EQ(e.what(), std::string(kPictureMissingMessage) + "\nT形梁中的模板“" + shown +
                                    "”没有位图。");
        }
    }
}

TEST(TemplateLibraryTest, FilesAreReplacedWholeOrNotAtAll) {
    const fs::path dir =
        fs::temp_directory_path() / ("template_library_file_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "Ornav.cst";

    SaveTemplateLibraryFile(path, SmallLibrary());
    const CTemplateLibrary loaded = LoadTemplateLibraryFile(path);
    EXPECT_EQ(WriteTemplateLibrary(loaded), WriteTemplateLibrary(SmallLibrary()));

    // A library that cannot be stored leaves the former file and no other file.
    CTemplateLibrary bad = SmallLibrary();
    bad.m_listTemplates[0].m_bitmap.DeleteObject();
    // The save fails because of the missing picture, and the old file must still hold the earlier
    // library.
    EXPECT_THROW(SaveTemplateLibraryFile(path, bad), CstError);
    std::ifstream in(path, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, WriteTemplateLibrary(SmallLibrary()));
    // Exactly one entry remains in the folder, so a failed save leaves no partial or temporary
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    EXPECT_THROW(LoadTemplateLibraryFile(dir / "missing.cst"), CstError);
    // A folder (dropped on the editor, say) opens but cannot be read.
    EXPECT_THROW(LoadTemplateLibraryFile(dir), CstError);
    // A path through folders that do not exist cannot be created, and this is reported as CstError
    // rather than by creating the folders.
    EXPECT_THROW(SaveTemplateLibraryFile(dir / "no" / "such" / "dir.cst", SmallLibrary()),
                 CstError);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace templates
