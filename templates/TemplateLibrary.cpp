#include "templates/TemplateLibrary.h"

#include <unistd.h>

#include <bit>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/Gbk.h"
#include "templates/FileBytes.h"

namespace templates {
namespace {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

// Extraction in the archive encodings. Every read first checks that its bytes are there, so a
// length or count read from a damaged file never makes anything larger than the file.
class ArchiveReader {
  public:
    explicit ArchiveReader(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t Offset() const { return m_nPos; }

    std::string_view Bytes(std::size_t n, const std::string& what) {
        if (m_bytes.size() - m_nPos < n)
            throw CstFormatError(m_nPos, "读" + what + "时文件已结束(需要" + std::to_string(n) +
                                             "字节,只剩" + std::to_string(m_bytes.size() - m_nPos) +
                                             "字节)");
        const std::string_view view = m_bytes.substr(m_nPos, n);
        m_nPos += n;
        return view;
    }
    std::uint8_t Byte(const std::string& what) {
        return static_cast<std::uint8_t>(Bytes(1, what)[0]);
    }
    std::uint16_t Word(const std::string& what) {
        return static_cast<std::uint16_t>(Little(2, what));
    }
    std::uint32_t Dword(const std::string& what) {
        return static_cast<std::uint32_t>(Little(4, what));
    }
    std::int32_t Long(const std::string& what) { return static_cast<std::int32_t>(Dword(what)); }
    double Double(const std::string& what) { return std::bit_cast<double>(Little(8, what)); }

    // A length-prefixed string; the form of 16-bit characters (marker 0xFF 0xFFFE) is taken
    // too and turned into GBK.
    std::string String(const std::string& what) {
        const std::size_t start = m_nPos;
        bool wide = false;
        std::uint64_t n = Byte(what);
        if (n == 0xFF) {
            n = Word(what);
            if (n == 0xFFFE) {
                wide = true;
                n = Byte(what);
                if (n == 0xFF)
                    n = Word(what);
            }
            if (n == 0xFFFF) {
                n = Dword(what);
                if (n == 0xFFFFFFFFu)
                    throw CstFormatError(start, what + "的长度无效");
            }
        }
        if (!wide)
            return std::string(Bytes(static_cast<std::size_t>(n), what));
        const std::string_view units = Bytes(static_cast<std::size_t>(n) * 2, what);
        return vantry::Utf8ToGbkLossy(Utf16ToUtf8(units));
    }

  private:
    std::uint64_t Little(std::size_t n, const std::string& what) {
        const std::string_view b = Bytes(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = n; i-- > 0;)
            v = (v << 8) | static_cast<std::uint8_t>(b[i]);
        return v;
    }

    static void AppendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // UTF-16LE to UTF-8; a lone surrogate becomes U+FFFD.
    static std::string Utf16ToUtf8(std::string_view units) {
        std::string out;
        const std::size_t count = units.size() / 2;
        auto unit = [&units](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(units[2 * i])) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(units[2 * i + 1])) << 8);
        };
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t u = unit(i);
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 &&
                unit(i + 1) < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
                ++i;
            } else if (u >= 0xD800 && u < 0xE000) {
                AppendUtf8(out, 0xFFFD);
            } else {
                AppendUtf8(out, u);
            }
        }
        return out;
    }

    std::string_view m_bytes;
    std::size_t m_nPos = 0;
};

// Insertion in the archive encodings.
class ArchiveWriter {
  public:
    void Word(std::uint16_t v) { Little(v, 2); }
    void Dword(std::uint32_t v) { Little(v, 4); }
    void Long(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
    void Double(double v) { Little(std::bit_cast<std::uint64_t>(v), 8); }
    void Bytes(const void* data, std::size_t n) { m_out.append(static_cast<const char*>(data), n); }
    void String(std::string_view s) {
        const std::size_t n = s.size();
        if (n < 0xFF) {
            Little(n, 1);
        } else if (n < 0xFFFE) {
            Little(0xFF, 1);
            Word(static_cast<std::uint16_t>(n));
        } else {
            Little(0xFF, 1);
            Word(0xFFFF);
            Dword(static_cast<std::uint32_t>(n));
        }
        m_out.append(s);
    }
    std::string Take() { return std::move(m_out); }

  private:
    void Little(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, v >>= 8)
            m_out += static_cast<char>(v & 0xFF);
    }
    std::string m_out;
};

// What is being read, in the words of the library editor's dialogs: "第13个模板的位图像素",
// "第2个模板第3个参数的缺省值", "第1个模板第2个多边形第4个点的X坐标函数".
std::string OfTemplate(std::size_t t) {
    return "第" + std::to_string(t + 1) + "个模板";
}
std::string Field(std::size_t t, const char* field) {
    return OfTemplate(t) + "的" + field;
}
std::string Field(std::size_t t, const char* element, std::size_t i, const char* field) {
    return OfTemplate(t) + "第" + std::to_string(i + 1) + element + "的" + field;
}

void ReadBitmapBlock(ArchiveReader& ar, std::size_t t, COrnavObj& obj,
                     const CstReadOptions& options) {
    CBitmapFile& bitmap = obj.m_bitmap;
    const std::size_t bppAt = ar.Offset();
    const std::uint16_t bitsPixel = ar.Word(Field(t, "位图每像素位数"));
    const std::size_t heightAt = ar.Offset();
    const std::int32_t height = ar.Long(Field(t, "位图高度"));
    ar.Word(Field(t, "位图颜色平面数"));  // serves only for the buffer size
    ar.Dword(Field(t, "位图类型"));
    const std::size_t widthAt = ar.Offset();
    const std::int32_t width = ar.Long(Field(t, "位图宽度"));
    const std::size_t widthBytesAt = ar.Offset();
    const std::uint32_t widthBytes = ar.Dword(Field(t, "位图每行字节数"));
    const std::size_t sizeAt = ar.Offset();
    const std::uint32_t bitsSize = ar.Dword(Field(t, "位图字节数"));

    const std::string picture = Field(t, "位图");
    if (!CBitmapFile::IsSupportedBitCount(bitsPixel))
        throw CstFormatError(bppAt, picture + "每像素位数" + std::to_string(bitsPixel) + "无效");
    if (height <= 0)
        throw CstFormatError(heightAt, picture + "高度" + std::to_string(height) + "无效");
    if (width <= 0)
        throw CstFormatError(widthAt, picture + "宽度" + std::to_string(width) + "无效");
    if (widthBytes != CBitmapFile::RowBytes(width, bitsPixel))
        throw CstFormatError(widthBytesAt, picture + "每行字节数" + std::to_string(widthBytes) +
                                               "与宽度和每像素位数不符");
    if (static_cast<std::uint64_t>(widthBytes) * static_cast<std::uint64_t>(height) != bitsSize)
        throw CstFormatError(
            sizeAt, picture + "字节数" + std::to_string(bitsSize) + "不等于每行字节数乘高度");
    if (options.maxBitsSize != 0 && bitsSize > options.maxBitsSize) {
        // The template as the template editor lists it, and what it may do about it.
        const std::string name = obj.m_strName.empty() ? "类型" + std::to_string(obj.m_nType2)
                                                       : vantry::GbkToUtf8Lossy(obj.m_strName);
        throw CstFormatError(
            sizeAt, OfTemplate(t) + "“" + name + "”（" + std::string(CategoryName(obj.m_nType1)) +
                        "第" + std::to_string(obj.m_nType2) + "个）的位图为 " +
                        std::to_string(width) + " × " + std::to_string(height) + " 像素、每像素 " +
                        std::to_string(bitsPixel) + " 位，像素数据有 " + std::to_string(bitsSize) +
                        " 字节，超过可读的 " + std::to_string(options.maxBitsSize) +
                        " 字节。请在模板编辑程序中为该模板载入较小的位图后保存模板库");
    }
    const std::string_view bits = ar.Bytes(bitsSize, Field(t, "位图像素"));
    // Validated above, so the picture cannot be refused.
    bitmap.CreateFromBits(width, height, bitsPixel,
                          reinterpret_cast<const std::uint8_t*>(bits.data()), bits.size());
}

void ReadTemplate(ArchiveReader& ar, std::size_t t, COrnavObj& obj, const CstReadOptions& options) {
    obj.m_strName = ar.String(Field(t, "名称"));
    obj.m_dBottomWidth = ar.Double(Field(t, "下端宽度值"));
    obj.m_strBottomWidth = ar.String(Field(t, "下端宽度计算公式"));
    obj.m_strHeight = ar.String(Field(t, "整体高度计算公式"));
    obj.m_strTopWidth = ar.String(Field(t, "上端宽度计算公式"));
    obj.m_dHeight = ar.Double(Field(t, "整体高度值"));
    obj.m_dTopWidth = ar.Double(Field(t, "上端宽度值"));
    obj.m_nType1 = ar.Dword(Field(t, "类别"));
    obj.m_nType2 = ar.Dword(Field(t, "类别内编号"));
    ReadBitmapBlock(ar, t, obj, options);

    const std::uint16_t params = ar.Word(Field(t, "参数个数"));
    for (std::size_t i = 0; i < params; ++i) {
        CCrossParam p;
        p.m_strName = ar.String(Field(t, "个参数", i, "字段名"));
        p.m_dValue = ar.Double(Field(t, "个参数", i, "当前值"));
        p.m_dDefault = ar.Double(Field(t, "个参数", i, "缺省值"));
        obj.m_listParam.push_back(std::move(p));
    }
    const std::uint16_t arcs = ar.Word(Field(t, "圆弧个数"));
    for (std::size_t i = 0; i < arcs; ++i) {
        auto g = [t, i](const char* field) { return Field(t, "条圆弧", i, field); };
        CCrossArc a;
        a.m_strStartAngle = ar.String(g("起始弧度公式"));
        a.m_strEndAngle = ar.String(g("终止弧度公式"));
        a.m_strRadius = ar.String(g("半径公式"));
        a.m_strCenterX = ar.String(g("圆心X坐标公式"));
        a.m_strCenterY = ar.String(g("圆心Y坐标公式"));
        a.m_dStartAngle = ar.Double(g("起始弧度值"));
        a.m_dEndAngle = ar.Double(g("终止弧度值"));
        a.m_nRadius = ar.Long(g("半径值"));
        a.m_nCenterX = ar.Long(g("圆心X坐标值"));
        a.m_nCenterY = ar.Long(g("圆心Y坐标值"));
        obj.m_listArc.push_back(std::move(a));
    }
    const std::uint16_t lines = ar.Word(Field(t, "直线个数"));
    for (std::size_t i = 0; i < lines; ++i) {
        auto g = [t, i](const char* field) { return Field(t, "条直线", i, field); };
        CCrossLine l;
        l.m_strEndX = ar.String(g("终点X坐标公式"));
        l.m_strEndY = ar.String(g("终点Y坐标公式"));
        l.m_strStartX = ar.String(g("起点X坐标公式"));
        l.m_strStartY = ar.String(g("起点Y坐标公式"));
        l.m_nEndX = ar.Long(g("终点X坐标值"));
        l.m_nEndY = ar.Long(g("终点Y坐标值"));
        l.m_nStartX = ar.Long(g("起点X坐标值"));
        l.m_nStartY = ar.Long(g("起点Y坐标值"));
        obj.m_listLine.push_back(std::move(l));
    }
    const std::uint16_t polygons = ar.Word(Field(t, "多边形个数"));
    for (std::size_t i = 0; i < polygons; ++i) {
        auto g = [t, i](const char* field) { return Field(t, "个多边形", i, field); };
        // A vertex's formulas and its evaluated coordinates: "…第2个多边形第4个点的X坐标函数".
        auto v = [t, i](std::size_t k, const char* field) {
            return OfTemplate(t) + "第" + std::to_string(i + 1) + "个多边形第" +
                   std::to_string(k + 1) + field;
        };
        CCrossPolygon p;
        p.m_nPointCount = ar.Long(g("点数"));
        p.m_strName = ar.String(g("名称"));
        const std::uint16_t formulas = ar.Word(g("点坐标函数个数"));
        for (std::size_t k = 0; k < formulas; ++k) {
            CPointFormula pf;
            pf.m_strX = ar.String(v(k, "个点的X坐标函数"));
            pf.m_strY = ar.String(v(k, "个点的Y坐标函数"));
            p.m_listFormula.push_back(std::move(pf));
        }
        const std::uint16_t points = ar.Word(g("顶点坐标个数"));
        for (std::size_t k = 0; k < points; ++k) {
            CPoint pt;
            pt.x = ar.Long(v(k, "个顶点的X坐标值"));
            pt.y = ar.Long(v(k, "个顶点的Y坐标值"));
            p.m_listPoint.push_back(pt);
        }
        obj.m_listPolygon.push_back(std::move(p));
    }
}

std::uint16_t Count(std::size_t n, const std::string& what) {
    if (n > 0xFFFF)
        throw CstError(what + "超过65535个,不能存入截面模板库文件");
    return static_cast<std::uint16_t>(n);
}

}  // namespace

std::string PictureMissingMessage(const COrnavObj& t) {
    // Named as the template list shows it: its name, or "类型" and its number.
    const std::string name = t.m_strName.empty() ? "类型" + std::to_string(t.m_nType2)
                                                 : vantry::GbkToUtf8Lossy(t.m_strName);
    return std::string(kPictureMissingMessage) + "\n" + std::string(CategoryName(t.m_nType1)) +
           "中的模板“" + name + "”没有位图。";
}

CstFormatError::CstFormatError(std::size_t offset, const std::string& detail)
    : CstError("截面模板库文件第" + std::to_string(offset) + "字节处有误:" + detail),
      m_nOffset(offset),
      m_strDetail(detail) {}

std::size_t ReadTemplateLibrary(std::string_view bytes, CTemplateLibrary& library,
                                const CstReadOptions& options) {
    library = CTemplateLibrary{};
    ArchiveReader ar(bytes);
    library.m_nCurType1 = ar.Dword("库头的当前模板类别");
    library.m_nCurType2 = ar.Dword("库头的当前模板编号");
    const std::uint16_t count = ar.Word("库头的模板个数");
    for (std::size_t t = 0; t < count; ++t) {
        COrnavObj obj;
        ReadTemplate(ar, t, obj, options);
        library.m_listTemplates.push_back(std::move(obj));
    }
    return ar.Offset();
}

std::string WriteTemplateLibrary(const CTemplateLibrary& library) {
    // Everything that can refuse the library is checked before the first byte.
    const std::uint16_t count = Count(library.m_listTemplates.size(), "模板");
    for (const COrnavObj& t : library.m_listTemplates) {
        if (!t.m_bitmap.GetBitmap(nullptr))
            throw CstError(PictureMissingMessage(t));
        Count(t.m_listParam.size(), "参数");
        Count(t.m_listArc.size(), "圆弧");
        Count(t.m_listLine.size(), "直线");
        Count(t.m_listPolygon.size(), "多边形");
        for (const CCrossPolygon& p : t.m_listPolygon) {
            Count(p.m_listFormula.size(), "多边形顶点公式");
            Count(p.m_listPoint.size(), "多边形顶点");
        }
    }

    ArchiveWriter ar;
    ar.Dword(library.m_nCurType1);
    ar.Dword(library.m_nCurType2);
    ar.Word(count);
    for (const COrnavObj& t : library.m_listTemplates) {
        ar.String(t.m_strName);
        ar.Double(t.m_dBottomWidth);
        ar.String(t.m_strBottomWidth);
        ar.String(t.m_strHeight);
        ar.String(t.m_strTopWidth);
        ar.Double(t.m_dHeight);
        ar.Double(t.m_dTopWidth);
        ar.Dword(t.m_nType1);
        ar.Dword(t.m_nType2);

        BITMAP bm;
        t.m_bitmap.GetBitmap(&bm);
        const auto bitsSize =
            static_cast<std::uint32_t>(bm.bmWidthBytes) * static_cast<std::uint32_t>(bm.bmHeight);
        ar.Word(bm.bmBitsPixel);
        ar.Long(bm.bmHeight);
        ar.Word(bm.bmPlanes);
        ar.Long(bm.bmType);
        ar.Long(bm.bmWidth);
        ar.Long(bm.bmWidthBytes);
        ar.Dword(bitsSize);
        std::string bits(bitsSize, '\0');
        t.m_bitmap.GetBits(bitsSize, bits.data());
        ar.Bytes(bits.data(), bits.size());

        ar.Word(static_cast<std::uint16_t>(t.m_listParam.size()));
        for (const CCrossParam& p : t.m_listParam) {
            ar.String(p.m_strName);
            ar.Double(p.m_dValue);
            ar.Double(p.m_dDefault);
        }
        ar.Word(static_cast<std::uint16_t>(t.m_listArc.size()));
        for (const CCrossArc& a : t.m_listArc) {
            ar.String(a.m_strStartAngle);
            ar.String(a.m_strEndAngle);
            ar.String(a.m_strRadius);
            ar.String(a.m_strCenterX);
            ar.String(a.m_strCenterY);
            ar.Double(a.m_dStartAngle);
            ar.Double(a.m_dEndAngle);
            ar.Long(a.m_nRadius);
            ar.Long(a.m_nCenterX);
            ar.Long(a.m_nCenterY);
        }
        ar.Word(static_cast<std::uint16_t>(t.m_listLine.size()));
        for (const CCrossLine& l : t.m_listLine) {
            ar.String(l.m_strEndX);
            ar.String(l.m_strEndY);
            ar.String(l.m_strStartX);
            ar.String(l.m_strStartY);
            ar.Long(l.m_nEndX);
            ar.Long(l.m_nEndY);
            ar.Long(l.m_nStartX);
            ar.Long(l.m_nStartY);
        }
        ar.Word(static_cast<std::uint16_t>(t.m_listPolygon.size()));
        for (const CCrossPolygon& p : t.m_listPolygon) {
            ar.Long(p.m_nPointCount);
            ar.String(p.m_strName);
            ar.Word(static_cast<std::uint16_t>(p.m_listFormula.size()));
            for (const CPointFormula& pf : p.m_listFormula) {
                ar.String(pf.m_strX);
                ar.String(pf.m_strY);
            }
            ar.Word(static_cast<std::uint16_t>(p.m_listPoint.size()));
            for (const CPoint& pt : p.m_listPoint) {
                ar.Long(pt.x);
                ar.Long(pt.y);
            }
        }
    }
    return ar.Take();
}

CTemplateLibrary LoadTemplateLibraryFile(const std::filesystem::path& path,
                                         const CstReadOptions& options) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        throw CstError("打开或读截面模板库文件" + path.string() + "失败");
    CTemplateLibrary library;
    ReadTemplateLibrary(*bytes, library, options);
    return library;
}

void SaveTemplateLibraryFile(const std::filesystem::path& path, const CTemplateLibrary& library) {
    const std::string bytes = WriteTemplateLibrary(library);  // refuses before any file is touched
    // The rename below would replace a read-only file as readily as any other: a library
    // its owner made read-only is refused, as writing into it would be.
    std::error_code statError;
    const auto status = std::filesystem::status(path, statError);
    const bool exists = !statError && std::filesystem::exists(status);
    const bool readOnly = exists && ((status.permissions() & std::filesystem::perms::owner_write) ==
                                         std::filesystem::perms::none ||
                                     ::access(path.c_str(), W_OK) != 0);
    if (readOnly)
        throw CstError("截面模板库文件" + path.string() + "是只读的，不能保存");
    std::filesystem::path temp = path;
    temp += ".saving-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw CstError("写截面模板库文件" + path.string() + "失败");
        }
    }
    std::error_code ec;
    if (exists)  // the new file keeps the permissions of the one it replaces
        std::filesystem::permissions(temp, status.permissions(), ec);
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw CstError("写截面模板库文件" + path.string() + "失败:" + ec.message());
    }
}

}  // namespace templates
