// The saved recordset: the file Save writes and Open with "Provider=MSPersist;" loads.
#include "ado/AdoProviderInternal.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace adodb {
namespace {

std::string HexOf(const std::vector<unsigned char>& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool FromHex(const std::string& text, std::vector<unsigned char>& out) {
    if (text.size() % 2)
        return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(text.data() + i, text.data() + i + 2, v, 16);
        if (r.ec != std::errc() || r.ptr != text.data() + i + 2)
            return false;
        out.push_back(static_cast<unsigned char>(v));
    }
    return true;
}

std::string EscapeField(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool UnescapeField(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return false;
        }
    }
    return true;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t b = 0;
    for (;;) {
        const size_t e = line.find('\t', b);
        out.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos)
            return out;
        b = e + 1;
    }
}

std::string EncodeValue(const CVariant& v) {
    std::string out = std::to_string(v.vt) + ":";
    if (v.IsNullOrEmpty())
        return out;
    if (v.vt == VT_BSTR || v.vt == VT_LPSTR || v.vt == VT_LPWSTR)
        return out + EscapeField(v.strVal);
    if (v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB)
        return out + HexOf(v.bytes);
    if (v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_DATE || v.vt == VT_DECIMAL)
        return out + ShortestDouble(v.dblVal);
    return out + std::to_string(v.intVal);
}

bool DecodeValue(const std::string& text, CVariant& v) {
    const size_t colon = text.find(':');
    unsigned vt = 0;
    if (colon == std::string::npos ||
        std::from_chars(text.data(), text.data() + colon, vt).ptr != text.data() + colon)
        return false;
    const std::string payload = text.substr(colon + 1);
    v = CVariant();
    v.vt = static_cast<VARTYPE>(vt);
    if (v.IsNullOrEmpty())
        return payload.empty();
    if (v.vt == VT_BSTR || v.vt == VT_LPSTR || v.vt == VT_LPWSTR)
        return UnescapeField(payload, v.strVal);
    if (v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB)
        return FromHex(payload, v.bytes);
    if (v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_DATE || v.vt == VT_DECIMAL)
        return ParseNumber(payload, v.dblVal);
    auto r = std::from_chars(payload.data(), payload.data() + payload.size(), v.intVal);
    return r.ec == std::errc() && r.ptr == payload.data() + payload.size();
}

}  // namespace

// Recordset file, written by Save and read by Load. UTF-8 text, lines ending in LF:
//   LARKSPAN RECORDSET 1
//   format <n>                   the persistence format asked for (0 or 1; both write this)
//   columns <count>
//   <name> TAB <type> TAB <defined size> TAB <attributes>     one line per column; the type
//                                is the data type code, the name escaped as below
//   rows <count>
//   <value> TAB <value> ...      one line per row, a value per column
//   end
// A value is "<variant type>:<payload>": nothing after the colon for null (1) and empty (0);
// the text for texts, with backslash, tab, LF and CR written as \\ \t \n \r; lower-case hex
// digits for byte arrays; the shortest round-trip decimal form for VT_R4, VT_R8, VT_DATE and
// VT_DECIMAL; the decimal integer of the stored bits for every other type (booleans -1 or
// 0, currency in units of 1/10000). Rows deleted from the recordset are not written.
void Recordset::Save(const std::string& destination, PersistFormatEnum format) {
    RequireOpen();
    namespace fs = std::filesystem;
    std::string path = destination;
    if (path.empty())
        path = m_persistPath;
    if (path.empty())
        Raise(adErrInvalidArgument, "没有指定保存的文件");
    FinishEdit();
    std::ostringstream out;
    out << "LARKSPAN RECORDSET 1\nformat " << static_cast<int>(format) << "\ncolumns "
        << m_columns.size() << "\n";
    for (const Column& c : m_columns)
        out << EscapeField(c.name) << '\t' << static_cast<int>(c.type) << '\t' << c.definedSize
            << '\t' << c.attributes << '\n';
    out << "rows " << VisibleCount() << "\n";
    for (size_t r : m_view) {
        if (m_rows[r].deleted)
            continue;
        for (size_t i = 0; i < m_columns.size(); ++i)
            out << (i ? "\t" : "") << EncodeValue(m_rows[r].values[i]);
        out << '\n';
    }
    out << "end\n";
    // Written beside the target and renamed over it: an existing file is replaced whole, and
    // a save that fails leaves it as it was.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        file.close();
        if (!file) {
            std::error_code ec;
            fs::remove(temp, ec);
            Raise(adErrProvider, "不能写入 " + path);
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        Raise(adErrProvider, "不能写入 " + path);
    }
    m_persistPath = path;
}

void Recordset::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Raise(adErrProvider, "不能打开 " + path);
    auto bad = [&path]() { Raise(adErrProvider, path + " 不是保存的记录集文件"); };
    std::string line;
    long count = 0;
    auto header = [&](const char* word) {
        if (!std::getline(file, line) || line.rfind(word, 0) != 0)
            bad();
        const std::string number = line.substr(std::char_traits<char>::length(word));
        auto r = std::from_chars(number.data(), number.data() + number.size(), count);
        if (r.ec != std::errc() || r.ptr != number.data() + number.size() || count < 0)
            bad();
    };
    if (!std::getline(file, line) || line != "LARKSPAN RECORDSET 1")
        bad();
    header("format ");
    header("columns ");
    // The counts are only believed as far as the lines are there: a damaged count ends the
    // load at the end of the file instead of sizing memory from it.
    std::vector<Column> columns;
    for (long k = 0; k < count; ++k) {
        if (!std::getline(file, line))
            bad();
        Column& c = columns.emplace_back();
        const auto f = SplitTabs(line);
        long type = 0;
        if (f.size() != 4 || !UnescapeField(f[0], c.name) ||
            std::from_chars(f[1].data(), f[1].data() + f[1].size(), type).ec != std::errc() ||
            std::from_chars(f[2].data(), f[2].data() + f[2].size(), c.definedSize).ec !=
                std::errc() ||
            std::from_chars(f[3].data(), f[3].data() + f[3].size(), c.attributes).ec != std::errc())
            bad();
        static const long kKnown[] = {
            adEmpty,           adSmallInt,         adInteger,      adSingle,
            adDouble,          adCurrency,         adDate,         adBSTR,
            adBoolean,         adVariant,          adDecimal,      adTinyInt,
            adUnsignedTinyInt, adUnsignedSmallInt, adUnsignedInt,  adBigInt,
            adNumeric,         adVarChar,          adLongVarChar,  adVarWChar,
            adLongVarWChar,    adVarBinary,        adLongVarBinary};
        if (std::find(std::begin(kKnown), std::end(kKnown), type) == std::end(kKnown))
            bad();
        c.type = static_cast<DataTypeEnum>(type);
    }
    header("rows ");
    std::vector<Row> rows;
    long id = 1;
    for (long k = 0; k < count; ++k) {
        if (!std::getline(file, line))
            bad();
        Row& r = rows.emplace_back();
        const auto f = SplitTabs(line);
        if (f.size() != std::max<size_t>(columns.size(), 1) || (columns.empty() && !line.empty()))
            bad();
        for (size_t i = 0; i < columns.size(); ++i) {
            CVariant v;
            if (!DecodeValue(f[i], v))
                bad();
            r.values.push_back(v);
        }
        r.stored.assign(columns.size(), CVariant::Null());
        r.id = id++;
    }
    if (!std::getline(file, line) || line != "end")
        bad();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_nextId = id;
    m_persistPath = path;
    m_filter.clear();
    m_sort.clear();
    m_state = adStateOpen;
    RebuildView();
    SetPos(0);
}

}  // namespace adodb
