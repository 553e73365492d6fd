#pragma once
// The template library file (.cst): a header and one record per template, in the archive
// encodings of the Windows class library: little-endian WORD (2 bytes), DWORD (4 bytes),
// IEEE double (8 bytes) and length-prefixed strings (one byte n when n < 255; else 0xFF and a
// WORD n when n < 0xFFFE; else 0xFF, 0xFFFF and a DWORD n; then n bytes of GBK text). There
// is no signature, version or trailer.
//
//   LibraryHeader   m_nCurType1 DWORD, m_nCurType2 DWORD, template count WORD
//   TypeRecord      m_strName, m_dBottomWidth, m_strBottomWidth, m_strHeight,
//                   m_strTopWidth, m_dHeight, m_dTopWidth, m_nType1 DWORD, m_nType2 DWORD,
//                   BitmapBlock, then WORD counts each followed by that many
//                   ParamRecord, ArcRecord, LineRecord, PolygonRecord
//   BitmapBlock     bmBitsPixel WORD, bmHeight DWORD, bmPlanes WORD, bmType DWORD,
//                   bmWidth DWORD, bmWidthBytes DWORD, nBitsSize DWORD, nBitsSize bytes
//                   (rows bottom-up, padded to four bytes; no colour table)
//   ParamRecord     m_strName, m_dValue, m_dDefault
//   ArcRecord       m_strStartAngle, m_strEndAngle, m_strRadius, m_strCenterX,
//                   m_strCenterY, m_dStartAngle, m_dEndAngle, m_nRadius, m_nCenterX,
//                   m_nCenterY (DWORDs)
//   LineRecord      m_strEndX, m_strEndY, m_strStartX, m_strStartY, m_nEndX, m_nEndY,
//                   m_nStartX, m_nStartY (DWORDs)
//   PolygonRecord   m_nPointCount DWORD, m_strName, WORD k and k pairs m_strX, m_strY,
//                   WORD j and j points x DWORD, y DWORD
//
// An empty library is 10 bytes. Texts are kept as the stored bytes, so a library that is read
// and written again is byte-identical.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "templates/OrnavObj.h"

namespace templates {

// The file type of a template library in file dialogs.
inline constexpr std::string_view kLibraryFileFilter = "桥梁横断面模板库(*.cst)";
// The largest picture block, in bytes of pixels, that the section designer reads: a library
// holding a larger one is refused there whole.
inline constexpr std::uint32_t kMaxPictureBytes = 640000;
// The message with which storing refuses a library in which a template has no picture.
inline constexpr std::string_view kPictureMissingMessage = "必须载入位图后才能保存截面模板库文件!";

struct CTemplateLibrary {
    // Category and number of the current template when the library was written; a new
    // library has 1 and 0 (none).
    std::uint32_t m_nCurType1 = 1;
    std::uint32_t m_nCurType2 = 0;
    // The templates in file order.
    std::vector<COrnavObj> m_listTemplates;
};

// kPictureMissingMessage and, on a line of its own, the template that has no picture, as the
// template list names it ("T形梁中的模板“T梁”没有位图。").
std::string PictureMissingMessage(const COrnavObj& t);

// A library that cannot be stored (a template without a picture, a list too long for the
// format) or a file that cannot be opened, read or written.
class CstError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A library file that cannot be read as one: it ends early, or a length, count or picture
// size cannot be right. offset() is the byte at which the fault was found.
class CstFormatError : public CstError {
  public:
    CstFormatError(std::size_t offset, const std::string& detail);
    std::size_t offset() const { return m_nOffset; }
    const std::string& detail() const { return m_strDetail; }

  private:
    std::size_t m_nOffset;
    std::string m_strDetail;
};

struct CstReadOptions {
    // Largest picture block accepted, in bytes; 0 for no limit beyond the file's size.
    std::uint32_t maxBitsSize = 0;
};

// Reads a library from `bytes` into `library` (which it first empties), never allocating more
// than the bytes present. On a fault it throws CstFormatError and `library` keeps the header
// and the templates completed before the fault. Returns the number of bytes read; bytes after
// the last template are not part of the library and are left alone.
std::size_t ReadTemplateLibrary(std::string_view bytes, CTemplateLibrary& library,
                                const CstReadOptions& options = {});

// The bytes of a library. Throws CstError, before anything is produced, when a template
// has no picture (PictureMissingMessage of the first) or a list holds more than 65535 entries.
std::string WriteTemplateLibrary(const CTemplateLibrary& library);

// Reads a library file. Throws CstError when the file cannot be read and CstFormatError
// when it is no library.
CTemplateLibrary LoadTemplateLibraryFile(const std::filesystem::path& path,
                                         const CstReadOptions& options = {});

// Writes a library file through a temporary file beside it that replaces it at the end, so
// a failed save leaves the former file as it was. Throws CstError.
void SaveTemplateLibraryFile(const std::filesystem::path& path, const CTemplateLibrary& library);

}  // namespace templates
