#pragma once
// CBitmapFile: the picture of a cross-section template, a device-independent bitmap held in
// memory as Windows keeps a bitmap section: an uncompressed pixel block whose rows run
// bottom-up, each padded to a multiple of four bytes, plus a colour table for 8 bits per
// pixel or fewer. It is made from a Windows bitmap (BMP) file or from the picture block of a
// template library, and the template library writes the block back from it.
//
// Refusals are shown as messages with the caption "warning" (TemplateMessages.h) before the
// operation returns false, or handed to the caller; the object then holds no bitmap.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace templates {

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

// Description of a held bitmap.
struct BITMAP {
    std::int32_t bmType = 0;
    std::int32_t bmWidth = 0;       // pixels
    std::int32_t bmHeight = 0;      // pixels
    std::int32_t bmWidthBytes = 0;  // bytes per row, a multiple of 4
    std::uint16_t bmPlanes = 1;
    std::uint16_t bmBitsPixel = 0;
};

// The 40-byte information header of a bitmap file.
struct BITMAPINFOHEADER {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  // positive: rows bottom-up; negative: rows top-down
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;  // 0: uncompressed (BI_RGB)
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

struct RGBQUAD {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

// Information header and colour table.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    std::vector<RGBQUAD> bmiColors;
};

class CBitmapFile {
  public:
    // Bytes per pixel row of a picture `width` pixels wide, padded to four bytes.
    static std::uint64_t RowBytes(std::int64_t width, std::uint16_t bitCount);
    // Colour-table entries for a bit count: 1 -> 2, 4 -> 16, 8 -> 256, any other 0.
    static int NumColors(std::uint16_t bitCount);
    // Bit counts a picture may have: 1, 4, 8, 16, 24, 32.
    static bool IsSupportedBitCount(std::uint16_t bitCount);

    // Makes the picture from a Windows bitmap file with the 40-byte information header.
    // Refused, in a message that names the file, what is wrong with it and what to do: a file
    // that cannot be read, a file not starting with "BM" (a PNG, JPEG, GIF or TIFF picture
    // named as one), a header whose size is not the file's (a file cut short) or whose pixel
    // offset lies outside 54 .. size, another header version (32-bit pictures are mostly
    // written with one), a compressed or bit-field bitmap, a bit count or size no bitmap has,
    // fewer pixel bytes than its size needs. A top-down file is turned into the usual
    // bottom-up rows. The message is shown, or given in `refusal` when one is passed.
    bool LoadFile(const std::filesystem::path& path, std::string* refusal = nullptr);

    // Makes the picture from a library's picture block. The block holds no colours, so
    // pictures of 8 bits or fewer get a fixed palette: 1 bit black and white, 4 bits the 16
    // VGA colours, 8 bits a grey ramp.
    bool CreateFromBits(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                        const std::uint8_t* bits, std::size_t available);

    // Replaces the picture by one made from `info` and the first RowBytes × |height| of the
    // `available` bytes at `bits`. Refused with "DIB build error!" for a size or bit count no
    // bitmap can have, a compressed header, or fewer bytes than the picture needs. Missing
    // colour-table entries are black.
    bool CreateDIB(const BITMAPINFO* info, const std::uint8_t* bits, std::size_t available,
                   std::string* refusal = nullptr);

    // Fills *out and returns a non-zero value, or returns 0 when no bitmap is held.
    int GetBitmap(BITMAP* out) const;
    bool HasBitmap() const { return m_bHasBitmap; }
    void DeleteObject();

    // Copy `count` bytes into or out of the pixel memory, never more than it holds; return
    // the number copied, 0 for a null pointer or no bitmap.
    std::uint32_t SetBits(std::uint32_t count, const void* source);
    std::uint32_t GetBits(std::uint32_t count, void* destination) const;

    const std::vector<RGBQUAD>& ColorTable() const { return m_colors; }
    const std::vector<std::uint8_t>& Bits() const { return m_bits; }
    // The colour of a pixel, x from the left and y from the top; 0 outside the picture.
    COLORREF GetPixel(std::int32_t x, std::int32_t y) const;
    // The whole picture as rows from the top, each pixel 0xFFRRGGBB (the layout of a
    // 32-bit RGB image in the window toolkit).
    std::vector<std::uint32_t> ToArgb32() const;

  private:
    bool m_bHasBitmap = false;
    BITMAPINFOHEADER m_header;  // biHeight always positive (bottom-up)
    std::vector<RGBQUAD> m_colors;
    std::vector<std::uint8_t> m_bits;
};

}  // namespace templates
