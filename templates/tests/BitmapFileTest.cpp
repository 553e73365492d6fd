#include "templates/BitmapFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "templates/TemplateLibrary.h"
#include "templates/TemplateMessages.h"

namespace templates {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void PutWord(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutDword(Bytes& b, std::size_t at, std::uint32_t v) {
    PutWord(b, at, v & 0xFFFF);
    PutWord(b, at + 2, v >> 16);
}

// A bitmap file: 14-byte file header, 40-byte information header, colour table, pixels.
struct BmpSpec {
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::vector<RGBQUAD> colors;
    Bytes pixels;
};

Bytes MakeBmp(const BmpSpec& s) {
    const std::size_t offset = 54 + 4 * s.colors.size();
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutDword(b, 2, static_cast<std::uint32_t>(offset + s.pixels.size()));
    PutDword(b, 10, static_cast<std::uint32_t>(offset));
    PutDword(b, 14, 40);
    PutDword(b, 18, static_cast<std::uint32_t>(s.width));
    PutDword(b, 22, static_cast<std::uint32_t>(s.height));
    PutWord(b, 26, 1);
    PutWord(b, 28, s.bitCount);
    PutDword(b, 30, s.compression);
    for (std::size_t i = 0; i < s.colors.size(); ++i) {
        b[54 + 4 * i] = s.colors[i].rgbBlue;
        b[55 + 4 * i] = s.colors[i].rgbGreen;
        b[56 + 4 * i] = s.colors[i].rgbRed;
    }
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    return b;
}

// 2 × 2 pixels of 24 bits, rows of 8 bytes (6 + 2 padding). Stored bottom row first:
// bottom-left red, bottom-right green, top-left blue, top-right white.
const Bytes kBottomUp24 = {0,   0, 255, 0,   255, 0,   0, 0,   // bottom row: red, green (BGR)
                           255, 0, 0,   255, 255, 255, 0, 0};  // top row: blue, white

class BitmapFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("bitmapfile_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        previous_ = SetMessageSink([this](std::string_view caption, std::string_view text) {
            messages_.push_back(std::string(caption) + ": " + std::string(text));
        });
    }
    void TearDown() override {
        SetMessageSink(previous_);
        fs::remove_all(dir_);
    }
    fs::path Write(const Bytes& bytes, const char* name = "picture.bmp") {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path dir_;
    MessageSink previous_;
    std::vector<std::string> messages_;
};

TEST_F(BitmapFileTest, LoadsABottomUpTrueColourFile) {
    BmpSpec s;
    s.pixels = kBottomUp24;
    CBitmapFile bmp;
    ASSERT_TRUE(bmp.LoadFile(Write(MakeBmp(s))));
    EXPECT_TRUE(messages_.empty());
    BITMAP bm;
    ASSERT_NE(bmp.GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmWidthBytes, 8);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bmp.Bits(), kBottomUp24);
    // y counts from the top.
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(bmp.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(bmp.GetPixel(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(bmp.GetPixel(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(bmp.ToArgb32(),
              (std::vector<std::uint32_t>{0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00}));
}

TEST_F(BitmapFileTest, TopDownFileIsTurnedBottomUp) {
    BmpSpec s;
    s.height = -2;
    // The same picture with its top row first.
    s.pixels = Bytes(kBottomUp24.begin() + 8, kBottomUp24.end());
    s.pixels.insert(s.pixels.end(), kBottomUp24.begin(), kBottomUp24.begin() + 8);
    CBitmapFile bmp;
    ASSERT_TRUE(bmp.LoadFile(Write(MakeBmp(s))));
    BITMAP bm;
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bmp.Bits(), kBottomUp24);
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 0, 255));
}

TEST_F(BitmapFileTest, EightBitFileKeepsItsOwnColours) {
    BmpSpec s;
    s.width = 3;
    s.height = 1;
    s.bitCount = 8;
    RGBQUAD orange;
    orange.rgbRed = 255;
    orange.rgbGreen = 128;
    RGBQUAD teal;
    teal.rgbGreen = 128;
    teal.rgbBlue = 128;
    s.colors = {orange, teal};  // a table shorter than 256 entries
    s.pixels = {1, 0, 7, 0};    // index 7 has no entry: black
    CBitmapFile bmp;
    ASSERT_TRUE(bmp.LoadFile(Write(MakeBmp(s))));
    EXPECT_EQ(bmp.ColorTable().size(), 256u);
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 128, 128));
    EXPECT_EQ(bmp.GetPixel(1, 0), RGB(255, 128, 0));
    EXPECT_EQ(bmp.GetPixel(2, 0), RGB(0, 0, 0));
}

TEST_F(BitmapFileTest, StoredPictureComesBackWithTheFixedPalette) {
    // The library keeps the pixel indices but not the file's colours.
    BmpSpec s;
    s.width = 2;
    s.height = 1;
    s.bitCount = 8;
    RGBQUAD orange;
    orange.rgbRed = 255;
    orange.rgbGreen = 128;
    s.colors = {RGBQUAD{}, orange};
    s.pixels = {1, 200, 0, 0};
    CTemplateLibrary lib;
    lib.m_listTemplates.emplace_back();
    CBitmapFile& picture = lib.m_listTemplates[0].m_bitmap;
    ASSERT_TRUE(picture.LoadFile(Write(MakeBmp(s))));
    EXPECT_EQ(picture.GetPixel(0, 0), RGB(255, 128, 0));

    CTemplateLibrary back;
    ReadTemplateLibrary(WriteTemplateLibrary(lib), back);
    const CBitmapFile& read = back.m_listTemplates[0].m_bitmap;
    EXPECT_EQ(read.Bits(), picture.Bits());
    EXPECT_EQ(read.GetPixel(0, 0), RGB(1, 1, 1));  // the grey ramp
    EXPECT_EQ(read.GetPixel(1, 0), RGB(200, 200, 200));
}

// A refused file is named in Chinese with what is wrong and, where the user can mend it, what
// to do: a picture of another kind is named by its kind, a file cut short by its lengths.
TEST_F(BitmapFileTest, RefusedFilesNameTheirFault) {
    BmpSpec good;
    good.pixels = kBottomUp24;
    const std::string saveAs = "请用画图程序把它另存为 24 位 BMP 位图后再载入。";
    struct Case {
        const char* what;
        Bytes bytes;
        std::string fault;  // after "文件 <path> "
    };
    std::vector<Case> cases;
    {
        Bytes b = MakeBmp(good);
        b[1] = 'X';
        cases.push_back({"not BM", b, "不是 BMP 位图文件，未载入。" + saveAs});
    }
    cases.push_back(
        {"shorter than a header", Bytes{'B', 'M', 0}, "不是 BMP 位图文件，未载入。" + saveAs});
    cases.push_back({"PNG", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
                     "不是 BMP 位图文件（它是 PNG 图片），未载入。" + saveAs});
    cases.push_back({"JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'},
                     "不是 BMP 位图文件（它是 JPEG 图片），未载入。" + saveAs});
    {
        Bytes b = MakeBmp(good);
        const std::size_t size = b.size();
        b.resize(size - 5);  // cut short
        cases.push_back({"cut short", b,
                         "的文件头记其长度为 " + std::to_string(size) + " 字节，而文件有 " +
                             std::to_string(size - 5) + " 字节：文件可能不完整或已损坏，未载入。"});
    }
    {
        Bytes b = MakeBmp(good);
        PutDword(b, 10, 53);
        cases.push_back({"pixel offset before 54", b,
                         "的文件头有误：像素数据的位置 53 不在文件头之后、文件之内，文件可能已"
                         "损坏，未载入。"});
    }
    {
        Bytes b = MakeBmp(good);
        PutDword(b, 10, static_cast<std::uint32_t>(b.size() + 1));
        cases.push_back({"pixel offset beyond the end", b,
                         "的文件头有误：像素数据的位置 " + std::to_string(b.size() + 1) +
                             " 不在文件头之后、文件之内，文件可能已损坏，未载入。"});
    }
    for (std::uint32_t size : {12u, 108u, 124u}) {
        Bytes b = MakeBmp(good);
        PutDword(b, 14, size);
        cases.push_back({"header version", b,
                         "的信息头长 " + std::to_string(size) +
                             " 字节，不是 Windows 3.0 格式的 40 字节（32 位等新格式的位图用较长的"
                             "信息头），未载入。" +
                             saveAs});
    }
    {
        BmpSpec rle = good;
        rle.bitCount = 8;
        rle.compression = 1;  // run-length encoded
        cases.push_back({"compressed", MakeBmp(rle),
                         "是压缩或按位域存放的位图（压缩方式 1），未载入。" + saveAs});
    }
    {
        BmpSpec shortPixels = good;
        shortPixels.pixels.resize(15);  // two rows need 16 bytes
        cases.push_back({"pixels cut short", MakeBmp(shortPixels),
                         "的像素数据不完整：2 × 2 像素需要 16 字节，文件中只有 15 字节，文件可能"
                         "已损坏，未载入。"});
    }
    {
        BmpSpec huge = good;
        huge.width = 0x7FFFFFFF;  // a header that claims far more pixels than the file holds
        huge.height = 0x7FFFFFFF;
        cases.push_back({"huge size", MakeBmp(huge), "的像素数据不完整："});
    }
    {
        BmpSpec twoBits = good;
        twoBits.bitCount = 2;
        cases.push_back(
            {"bit count", MakeBmp(twoBits),
             "的每像素位数为 2，位图只能是 1、4、8、16、24 或 32 位，未载入。" + saveAs});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        CBitmapFile bmp;
        const auto path = Write(c.bytes);
        EXPECT_FALSE(bmp.LoadFile(path));
        EXPECT_FALSE(bmp.HasBitmap());
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].rfind("warning: 文件 " + path.string() + " " + c.fault, 0), 0u)
            << messages_[0];
        // Handed to the caller instead when it asks.
        messages_.clear();
        std::string refusal;
        EXPECT_FALSE(bmp.LoadFile(path, &refusal));
        EXPECT_TRUE(messages_.empty());
        EXPECT_EQ(refusal.rfind("文件 " + path.string() + " " + c.fault, 0), 0u) << refusal;
    }

    for (const auto& missing : {dir_ / "missing.bmp", dir_}) {  // a folder opens, reads nothing
        messages_.clear();
        CBitmapFile bmp;
        EXPECT_FALSE(bmp.LoadFile(missing));
        EXPECT_EQ(messages_, std::vector<std::string>{"warning: 文件 " + missing.string() +
                                                      " 打不开或读不出（文件不存在、是文件夹或"
                                                      "没有读取权限），未载入。"});
    }
}

TEST_F(BitmapFileTest, PictureBlocksGetFixedPalettes) {
    CBitmapFile bmp;
    // 1 bit: 8 pixels in one byte, most significant bit first: 0 black, 1 white.
    const Bytes mono = {0b01000000, 0, 0, 0};
    ASSERT_TRUE(bmp.CreateFromBits(2, 1, 1, mono.data(), mono.size()));
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(bmp.GetPixel(1, 0), RGB(255, 255, 255));

    // 4 bits: two pixels a byte, high nibble first; the 16 VGA colours.
    const Bytes vga = {0x19, 0x7F, 0, 0};
    ASSERT_TRUE(bmp.CreateFromBits(4, 1, 4, vga.data(), vga.size()));
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(128, 0, 0));      // 1 dark red
    EXPECT_EQ(bmp.GetPixel(1, 0), RGB(255, 0, 0));      // 9 red
    EXPECT_EQ(bmp.GetPixel(2, 0), RGB(192, 192, 192));  // 7 light grey
    EXPECT_EQ(bmp.GetPixel(3, 0), RGB(255, 255, 255));  // 15 white
    EXPECT_EQ(bmp.ColorTable().size(), 16u);

    // 8 bits: a grey ramp.
    const Bytes grey = {0, 128, 255, 0};
    ASSERT_TRUE(bmp.CreateFromBits(3, 1, 8, grey.data(), grey.size()));
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(bmp.GetPixel(1, 0), RGB(128, 128, 128));
    EXPECT_EQ(bmp.GetPixel(2, 0), RGB(255, 255, 255));

    // 16 bits: five bits per channel, no table.
    const Bytes rgb555 = {0x00, 0x7C, 0, 0};  // 0x7C00: full red
    ASSERT_TRUE(bmp.CreateFromBits(1, 1, 16, rgb555.data(), rgb555.size()));
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(255, 0, 0));
    EXPECT_TRUE(bmp.ColorTable().empty());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(BitmapFileTest, PictureSizesFollowTheRowPadding) {
    // 63 × 36 at 24 bits: 189 bytes a row padded to 192, 6912 bytes in all.
    const Bytes bits(6912, 0x5A);
    CBitmapFile bmp;
    ASSERT_TRUE(bmp.CreateFromBits(63, 36, 24, bits.data(), bits.size()));
    BITMAP bm;
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidthBytes, 192);
    EXPECT_EQ(bmp.Bits().size(), 6912u);

    // One byte short is refused and leaves no bitmap.
    EXPECT_FALSE(bmp.CreateFromBits(63, 36, 24, bits.data(), bits.size() - 1));
    EXPECT_FALSE(bmp.HasBitmap());
    EXPECT_EQ(bmp.GetBitmap(&bm), 0);
    EXPECT_EQ(messages_, std::vector<std::string>{"warning: DIB build error!"});
}

TEST_F(BitmapFileTest, BitsAreCopiedWithinThePicture) {
    const Bytes bits = {1, 2, 3, 0};
    CBitmapFile bmp;
    ASSERT_TRUE(bmp.CreateFromBits(1, 1, 24, bits.data(), bits.size()));
    Bytes out(10, 0xEE);
    EXPECT_EQ(bmp.GetBits(10, out.data()), 4u);  // never more than the picture holds
    EXPECT_EQ(out, (Bytes{1, 2, 3, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(bmp.GetBits(4, nullptr), 0u);
    const Bytes in = {9, 8, 7, 6, 5};
    EXPECT_EQ(bmp.SetBits(5, in.data()), 4u);
    EXPECT_EQ(bmp.Bits(), (Bytes{9, 8, 7, 6}));
    EXPECT_EQ(bmp.SetBits(4, nullptr), 0u);

    EXPECT_EQ(CBitmapFile::NumColors(1), 2);
    EXPECT_EQ(CBitmapFile::NumColors(4), 16);
    EXPECT_EQ(CBitmapFile::NumColors(8), 256);
    EXPECT_EQ(CBitmapFile::NumColors(24), 0);
}

}  // namespace
}  // namespace templates
