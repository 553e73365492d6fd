/*
 * Reads and builds the in-memory bitmap that CBitmapFile holds. LoadFile checks a BMP file's
 * 14-byte file header and 40-byte information header, copies the colour table and hands the pixel
 * bytes to CreateDIB. CreateFromBits gives a library picture block a fixed palette and also goes
 * through CreateDIB. CreateDIB is the only place that sets m_header and m_colors and sizes m_bits;
 * it clears them first through DeleteObject and sets m_bHasBitmap only after every size check has
 * passed, so a refused call leaves no bitmap. GetBitmap, GetBits, SetBits, GetPixel and ToArgb32
 * rely on rows stored bottom-up with a positive height, and return zero or nothing while no bitmap
 * is held.
 */
#include "templates/BitmapFile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "templates/FileBytes.h"
#include "templates/TemplateMessages.h"

namespace templates {
namespace {

// The information header starts at offset 14 and the colour table, if any, at 14 + 40 = 54, which
// is the lowest pixel offset LoadFile accepts.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

// Both readers take the least significant byte first, as the BMP header fields are stored; the
// caller must make sure that 2 or 4 bytes are there.
std::uint16_t Word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Dword(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// rgbReserved stays 0 through the member default.
RGBQUAD Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    RGBQUAD q;
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    return q;
}

// The palette a picture block gets, since the library stores no colours.
std::vector<RGBQUAD> FixedPalette(std::uint16_t bitCount) {
    std::vector<RGBQUAD> colors;
    if (bitCount == 1) {
        colors = {Quad(0, 0, 0), Quad(255, 255, 255)};
    } else if (bitCount == 4) {
        // The 16 VGA colours in the order of the Windows default palette.
        colors = {Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
                  Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
                  Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
                  Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255)};
    } else if (bitCount == 8) {
        // A grey ramp: entry i has all three channels at i, from black at 0 to white at 255.
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            colors.push_back(Quad(v, v, v));
        }
    }
    // Any other bit count gets an empty palette, which agrees with NumColors giving 0 entries for
    // it.
    return colors;
}

}  // namespace

std::uint64_t CBitmapFile::RowBytes(std::int64_t width, std::uint16_t bitCount) {
    if (width <= 0)
        return 0;
    // Rounds a row's bits up to whole 32-bit words. A 24-bit picture 3 pixels wide needs 72 bits,
    // and (72 + 31) / 32 = 3 words, or 12 bytes. The 64-bit product keeps a 32-bit width times its
    // bit count from overflowing.
    return ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
}

int CBitmapFile::NumColors(std::uint16_t bitCount) {
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            // 0 means no colour table: 16, 24 and 32 bits keep their colours in the pixels, and
            // unsupported counts get no table either.
            return 0;
    }
}

bool CBitmapFile::IsSupportedBitCount(std::uint16_t bitCount) {
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

void CBitmapFile::DeleteObject() {
    m_bHasBitmap = false;
    // Back to the defaults, so biWidth and biHeight read 0 while no bitmap is held.
    m_header = BITMAPINFOHEADER{};
    m_colors.clear();
    m_bits.clear();
}

namespace {

// What a file that is no BMP file seems to be, by its first bytes ("" when it is not known).
std::string KnownPictureKind(const std::string& bytes) {
    // rfind at position 0 compares only at the start, so this is a prefix test that does not scan
    // the rest of the file.
    const auto starts = [&](std::string_view head) { return bytes.rfind(head, 0) == 0; };
    if (starts("\x89PNG"))
        return "PNG 图片";
    if (starts("\xFF\xD8\xFF"))
        return "JPEG 图片";
    if (starts("GIF8"))
        return "GIF 图片";
    if (starts("II*") || starts("MM\x00*"))
        return "TIFF 图片";
    return "";
}

// A picture file's refusal: the file named, what is wrong, and what to do.
std::string Refusal(const std::filesystem::path& path, const std::string& fault,
                    const std::string& advice = "") {
    return "文件 " + path.string() + " " + fault + "，未载入。" + advice;
}

constexpr const char* kSaveAsBmp = "请用画图程序把它另存为 24 位 BMP 位图后再载入。";

}  // namespace

bool CBitmapFile::LoadFile(const std::filesystem::path& path, std::string* refusal) {
    // Cleared first, so any refusal below leaves no bitmap, even when one was held before the
    // call.
    DeleteObject();
    // When refusal is passed, the text goes only to the caller and no message is shown; otherwise
    // it is shown under the warning caption.
    const auto refuse = [&](const std::string& fault, const std::string& advice = "") {
        const std::string text = Refusal(path, fault, advice);
        if (refusal)
            *refusal = text;
        else
            ShowMessage("warning", text);
        return false;
    };
    const std::optional<std::string> read = ReadFileBytes(path);
    if (!read)
        return refuse("打不开或读不出（文件不存在、是文件夹或没有读取权限）");
    // A byte copy, so header fields are read as unsigned bytes; *read is kept for the prefix test
    // below.
    const std::vector<std::uint8_t> file(read->begin(), read->end());

    // The signature is B and M read as one little-endian word: 66 + 77 × 256 = 19778. A file
    // shorter than 14 bytes cannot hold it and is refused in the same way.
    if (file.size() < kFileHeaderSize || Word(file.data()) != 19778) {
        const std::string kind = KnownPictureKind(*read);
        return refuse("不是 BMP 位图文件" + (kind.empty() ? "" : "（它是 " + kind + "）"),
                      kSaveAsBmp);
    }
    const std::uint32_t declaredSize = Dword(file.data() + 2);
    const std::uint32_t pixelOffset = Dword(file.data() + 10);
    // The declared size must match exactly, so a file that is cut short or has trailing bytes is
    // refused.
    if (declaredSize != file.size())
        return refuse("的文件头记其长度为 " + std::to_string(declaredSize) + " 字节，而文件有 " +
                      std::to_string(file.size()) + " 字节：文件可能不完整或已损坏");
    // This also ensures that the file holds the 54 bytes read below, that pixelOffset - 54 cannot
    // be negative, and that file.size() - pixelOffset cannot wrap.
    if (pixelOffset < kFileHeaderSize + kInfoHeaderSize || pixelOffset > file.size())
        return refuse("的文件头有误：像素数据的位置 " + std::to_string(pixelOffset) +
                      " 不在文件头之后、文件之内，文件可能已损坏");

    const std::uint8_t* h = file.data() + kFileHeaderSize;
    // Only the 40-byte header is accepted, so the field offsets below are fixed.
    if (Dword(h) != kInfoHeaderSize)
        return refuse(
            "的信息头长 " + std::to_string(Dword(h)) +
                " 字节，不是 Windows 3.0 格式的 40 字节（32 位等新格式的位图用较长的信息头）",
            kSaveAsBmp);
    BITMAPINFO info;
    info.bmiHeader.biSize = Dword(h);
    info.bmiHeader.biWidth = static_cast<std::int32_t>(Dword(h + 4));
    info.bmiHeader.biHeight = static_cast<std::int32_t>(Dword(h + 8));
    info.bmiHeader.biPlanes = Word(h + 12);
    info.bmiHeader.biBitCount = Word(h + 14);
    info.bmiHeader.biCompression = Dword(h + 16);
    info.bmiHeader.biSizeImage = Dword(h + 20);
    info.bmiHeader.biXPelsPerMeter = static_cast<std::int32_t>(Dword(h + 24));
    info.bmiHeader.biYPelsPerMeter = static_cast<std::int32_t>(Dword(h + 28));
    info.bmiHeader.biClrUsed = Dword(h + 32);
    info.bmiHeader.biClrImportant = Dword(h + 36);
    // Run-length and bit-field pictures cannot be held as plain rows.
    if (info.bmiHeader.biCompression != 0)
        return refuse("是压缩或按位域存放的位图（压缩方式 " +
                          std::to_string(info.bmiHeader.biCompression) + "）",
                      kSaveAsBmp);
    if (!IsSupportedBitCount(info.bmiHeader.biBitCount))
        return refuse("的每像素位数为 " + std::to_string(info.bmiHeader.biBitCount) +
                          "，位图只能是 1、4、8、16、24 或 32 位",
                      kSaveAsBmp);
    const std::int64_t width = info.bmiHeader.biWidth;
    // A negative height marks top-down rows. Its magnitude is taken in 64 bits so that negating
    // the most negative 32-bit value cannot overflow.
    const std::int64_t height = info.bmiHeader.biHeight < 0
                                    ? -static_cast<std::int64_t>(info.bmiHeader.biHeight)
                                    : static_cast<std::int64_t>(info.bmiHeader.biHeight);
    const std::uint64_t rows = RowBytes(width, info.bmiHeader.biBitCount);
    if (width <= 0 || height <= 0)
        return refuse("的大小 " + std::to_string(width) + " × " + std::to_string(height) +
                      " 像素无效，文件可能已损坏");
    // Compared as a quotient: the product of a huge width and height would overflow.
    if (rows == 0 || (file.size() - pixelOffset) / rows < static_cast<std::uint64_t>(height))
        return refuse("的像素数据不完整：" + std::to_string(width) + " × " +
                      std::to_string(height) + " 像素需要 " +
                      std::to_string(rows * static_cast<std::uint64_t>(height)) +
                      " 字节，文件中只有 " + std::to_string(file.size() - pixelOffset) +
                      " 字节，文件可能已损坏");

    // The colour table lies between the information header and the pixels; take the entries
    // that are there, as many as the header uses.
    std::size_t entries = static_cast<std::size_t>(NumColors(info.bmiHeader.biBitCount));
    // biClrUsed can only shrink the table, never grow it past NumColors, and 0 means the full
    // table. For 16 bits or more, entries starts at 0 and stays 0.
    if (info.bmiHeader.biClrUsed != 0 && info.bmiHeader.biClrUsed < entries)
        entries = info.bmiHeader.biClrUsed;
    const std::size_t tableStart = kFileHeaderSize + kInfoHeaderSize;
    // Only the entries that fit between byte 54 and the pixels are taken: a pixel offset of 62
    // allows at most 2 entries, even for an 8-bit picture.
    entries = std::min(entries, (pixelOffset - tableStart) / 4);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* q = file.data() + tableStart + 4 * i;
        RGBQUAD c;
        // Entries in the file are stored blue, green, red, reserved.
        c.rgbBlue = q[0];
        c.rgbGreen = q[1];
        c.rgbRed = q[2];
        c.rgbReserved = q[3];
        info.bmiColors.push_back(c);
    }
    // CreateDIB's own text is discarded, so the caller sees the message that names the file.
    std::string unused;
    if (!CreateDIB(&info, file.data() + pixelOffset, file.size() - pixelOffset, &unused))
        return refuse("的像素数据无法读入，文件可能已损坏");
    return true;
}

bool CBitmapFile::CreateFromBits(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                                 const std::uint8_t* bits, std::size_t available) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = bitCount;
    // For 16 bits and more the palette is empty. biCompression keeps its default of 0, so
    // CreateDIB does not refuse the block for compression.
    info.bmiColors = FixedPalette(bitCount);
    return CreateDIB(&info, bits, available);
}

bool CBitmapFile::CreateDIB(const BITMAPINFO* info, const std::uint8_t* bits, std::size_t available,
                            std::string* refusal) {
    DeleteObject();
    // Every check below refuses with the same text, whichever one failed.
    const auto Refuse = [refusal](const char* text) {
        if (refusal)
            *refusal = text;
        else
            ShowMessage("warning", text);
        return false;
    };
    if (info == nullptr)
        return Refuse("DIB build error!");
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const std::int64_t width = h.biWidth;
    const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight)
                                               : static_cast<std::int64_t>(h.biHeight);
    const std::uint64_t rowBytes = RowBytes(width, h.biBitCount);
    // The height bound matters only for a negated most negative height. rowBytes must fit in int32
    // because GetBitmap reports it as bmWidthBytes.
    if (width <= 0 || height <= 0 || height > std::numeric_limits<std::int32_t>::max() ||
        !IsSupportedBitCount(h.biBitCount) || h.biCompression != 0 ||
        rowBytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return Refuse("DIB build error!");
    // Checked before anything is allocated: the bytes present bound the picture's size.
    const std::uint64_t size = rowBytes * static_cast<std::uint64_t>(height);
    // size / rowBytes checks that the product did not wrap; rowBytes is non-zero here because
    // width and bit count are positive. size must fit within available, so no byte beyond the
    // caller's bound is read, and it must fit the 32-bit biSizeImage.
    if (bits == nullptr || size / rowBytes != static_cast<std::uint64_t>(height) ||
        size > available || size > std::numeric_limits<std::uint32_t>::max())
        return Refuse("DIB build error!");

    m_header = h;
    m_header.biSize = 40;
    // The stored height is always positive because top-down rows are reordered below; biClrUsed 0
    // stands for the full table kept in m_colors.
    m_header.biHeight = static_cast<std::int32_t>(height);
    m_header.biPlanes = 1;
    m_header.biSizeImage = static_cast<std::uint32_t>(size);
    m_header.biClrUsed = 0;
    // The table always has NumColors entries: extra supplied entries are dropped and missing ones
    // stay black.
    m_colors.assign(static_cast<std::size_t>(NumColors(h.biBitCount)), RGBQUAD{});
    std::copy_n(info->bmiColors.begin(), std::min(info->bmiColors.size(), m_colors.size()),
                m_colors.begin());
    m_bits.resize(static_cast<std::size_t>(size));
    // The caller's sign is tested, because m_header.biHeight has already been made positive.
    if (h.biHeight < 0) {
        // Top-down rows: keep them bottom-up like every other picture.
        const auto row = static_cast<std::size_t>(rowBytes);
        const auto rows = static_cast<std::size_t>(height);
        // Source row r, top row first, goes to slot rows - 1 - r: with 3 rows, source row 0 lands
        // in slot 2, the top row in bottom-up order.
        for (std::size_t r = 0; r < rows; ++r)
            std::memcpy(m_bits.data() + (rows - 1 - r) * row, bits + r * row, row);
    } else {
        std::memcpy(m_bits.data(), bits, m_bits.size());
    }
    m_bHasBitmap = true;
    return true;
}

int CBitmapFile::GetBitmap(BITMAP* out) const {
    if (!m_bHasBitmap)
        return 0;
    if (out != nullptr) {
        out->bmType = 0;
        out->bmWidth = m_header.biWidth;
        out->bmHeight = m_header.biHeight;
        out->bmWidthBytes =
            static_cast<std::int32_t>(RowBytes(m_header.biWidth, m_header.biBitCount));
        out->bmPlanes = 1;
        out->bmBitsPixel = m_header.biBitCount;
    }
    // The size of BITMAP serves as the non-zero result, whether or not out was given.
    return static_cast<int>(sizeof(BITMAP));
}

std::uint32_t CBitmapFile::SetBits(std::uint32_t count, const void* source) {
    if (source == nullptr || !m_bHasBitmap)
        return 0;
    // Copies from the start of the pixel memory, clipped to its size, so a count past the end
    // copies m_bits.size() bytes.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_bits.size()));
    std::memcpy(m_bits.data(), source, n);
    return n;
}

std::uint32_t CBitmapFile::GetBits(std::uint32_t count, void* destination) const {
    if (destination == nullptr || !m_bHasBitmap)
        return 0;
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(count, m_bits.size()));
    std::memcpy(destination, m_bits.data(), n);
    return n;
}

COLORREF CBitmapFile::GetPixel(std::int32_t x, std::int32_t y) const {
    // The bounds check also keeps every read below inside m_bits.
    if (!m_bHasBitmap || x < 0 || y < 0 || x >= m_header.biWidth || y >= m_header.biHeight)
        return 0;
    const auto rowBytes = static_cast<std::size_t>(RowBytes(m_header.biWidth, m_header.biBitCount));
    // y counts from the top but rows are stored bottom-up, so row y is slot height - 1 - y: in a
    // 4-row picture, y = 0 reads slot 3.
    const std::uint8_t* row =
        m_bits.data() + static_cast<std::size_t>(m_header.biHeight - 1 - y) * rowBytes;
    const auto ux = static_cast<std::size_t>(x);
    auto fromTable = [this](unsigned index) -> COLORREF {
        // For a bitmap built by CreateDIB the table has NumColors entries, which covers every
        // index a 1-, 4- or 8-bit pixel can hold.
        if (index >= m_colors.size())
            return 0;
        const RGBQUAD& c = m_colors[index];
        return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    };
    switch (m_header.biBitCount) {
        case 1:
            // Pixel 0 is the most significant bit of byte 0: x = 10 reads byte 1, bit 7 - 2 = 5.
            return fromTable((row[ux / 8] >> (7 - ux % 8)) & 1u);
        case 4:
            // Even x takes the high nibble and odd x the low one.
            return fromTable(ux % 2 == 0 ? row[ux / 2] >> 4 : row[ux / 2] & 0x0Fu);
        case 8:
            return fromTable(row[ux]);
        case 16: {
            // Five bits each of red, green and blue.
            const unsigned v = row[2 * ux] | (row[2 * ux + 1] << 8);
            auto expand = [](unsigned five) {
                // Widens 5 bits to 8 by repeating the top bits: 31 becomes 248 | 7 = 255 and 0
                // stays 0, so the range reaches both ends of 0..255.
                return static_cast<std::uint8_t>((five << 3) | (five >> 2));
            };
            return RGB(expand((v >> 10) & 31u), expand((v >> 5) & 31u), expand(v & 31u));
        }
        case 24:
            // Pixels are stored blue, green, red; in 32-bit pictures the fourth byte is not read.
            return RGB(row[3 * ux + 2], row[3 * ux + 1], row[3 * ux]);
        case 32:
            return RGB(row[4 * ux + 2], row[4 * ux + 1], row[4 * ux]);
        default:
            return 0;
    }
}

std::vector<std::uint32_t> CBitmapFile::ToArgb32() const {
    std::vector<std::uint32_t> pixels;
    if (!m_bHasBitmap)
        return pixels;
    pixels.reserve(static_cast<std::size_t>(m_header.biWidth) *
                   static_cast<std::size_t>(m_header.biHeight));
    for (std::int32_t y = 0; y < m_header.biHeight; ++y) {
        for (std::int32_t x = 0; x < m_header.biWidth; ++x) {
            const COLORREF c = GetPixel(x, y);
            // COLORREF keeps red in the low byte, so the channels are swapped into 0xFFRRGGBB with
            // alpha always opaque: pure red, 0x000000FF, becomes 0xFFFF0000.
            const std::uint32_t r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu;
            pixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
        }
    }
    return pixels;
}

}  // namespace templates
