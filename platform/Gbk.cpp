#include "Gbk.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/GbkTables.h"

// The conversion is iconv's (CP936 and UTF-8) through tables taken from it at build time,
// and so is its answer to broken text: where iconv converting the whole text would stop,
// with the same position, and whether the text ends inside a character (EINVAL) or holds
// one it refuses (EILSEQ). A lossy conversion writes its replacement there and goes on
// after one byte (for UTF-8 input, after the bytes the lead byte announces).

namespace vantry {
namespace {

enum class Stop { None, Refused, Cut };

struct Character {
    Stop stop;
    std::size_t length;    // bytes of the input it takes
    std::uint32_t output;  // its code in the other encoding
};

// The first byte at or after `from` that is not ASCII, eight bytes at a time.
std::size_t AsciiEnd(std::string_view in, std::size_t from) {
    while (from + 8 <= in.size()) {
        std::uint64_t word;
        std::memcpy(&word, in.data() + from, sizeof word);
        if ((word & 0x8080808080808080ull) != 0)
            break;
        from += 8;
    }
    while (from < in.size() && static_cast<unsigned char>(in[from]) < 0x80)
        ++from;
    return from;
}

// The message of a strict conversion that stops at byte `pos` (counted from 0) of its
// input, which holds `value`; `cut` when the text ends inside a character.
std::string Refusal(std::size_t pos, unsigned char value, bool utf8Input, bool cut) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", value);
    const std::string at = "文字第" + std::to_string(pos) + "字节处(" + hex + ")";
    if (utf8Input)
        return at + (cut ? "的字符不完整,不能转换为GBK编码" : "的字符不能转换为GBK编码");
    return at + (cut ? "的GBK字符不完整" : "不是GBK编码的字符");
}

std::uint16_t GbkCode(std::uint32_t c) {
    if (c >= 0x110000)
        return 0;
    return gbktables::kBlocks[gbktables::kBlockOf[c >> 8]][c & 0xFF];
}

// The UTF-8 character at `at`, whose lead byte is not ASCII, as iconv reads it: the lead
// byte announces two to six bytes (C0, C1, FE, FF and the continuation bytes none); the text
// is cut when it ends after continuation bytes alone, and the character is refused when a
// byte that should continue it does not, when it is written longer than it needs, and when
// GBK lacks it. The tag characters (U+E0000 to U+E007F) become no bytes, as in iconv.
Character Utf8Character(std::string_view in, std::size_t at) {
    const auto lead = static_cast<unsigned char>(in[at]);
    const std::size_t length = lead >= 0xC2 && lead < 0xE0 ? 2
                               : (lead & 0xF0) == 0xE0     ? 3
                               : (lead & 0xF8) == 0xF0     ? 4
                               : (lead & 0xFC) == 0xF8     ? 5
                               : (lead & 0xFE) == 0xFC     ? 6
                                                           : 0;
    if (length == 0)
        return {Stop::Refused, 0, 0};
    std::uint32_t c = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k == in.size())
            return {Stop::Cut, 0, 0};
        const auto next = static_cast<unsigned char>(in[at + k]);
        if ((next & 0xC0) != 0x80)
            return {Stop::Refused, 0, 0};
        c = c << 6 | (next & 0x3Fu);
    }
    // The least character of each length: 0x80, 0x800, 0x10000, 0x200000, 0x4000000.
    const std::uint32_t least = length == 2 ? 0x80u : 1u << (5 * length - 4);
    const std::uint16_t code = c >= least ? GbkCode(c) : 0;
    if (code == 0)
        return {Stop::Refused, 0, 0};
    return {Stop::None, length, code};
}

// The GBK character at `at`, whose first byte is not ASCII.
Character GbkCharacter(std::string_view in, std::size_t at) {
    const auto lead = static_cast<unsigned char>(in[at]);
    const char16_t single = gbktables::kSingle[lead - 0x80];
    if (single == 0)
        return {Stop::Refused, 0, 0};
    if (single != gbktables::kLeadByte)
        return {Stop::None, 1, single};
    if (at + 1 == in.size())
        return {Stop::Cut, 0, 0};
    const auto trail = static_cast<unsigned char>(in[at + 1]);
    const char16_t c = trail >= 0x40 ? gbktables::kPairs[lead - 0x80][trail - 0x40] : 0;
    if (c == 0)
        return {Stop::Refused, 0, 0};
    return {Stop::None, 2, c};
}

void AppendGbk(std::uint32_t code, std::string& out) {
    if (code == gbktables::kNoBytes)
        return;
    if (code >= 0x100)
        out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

void AppendUtf8(std::uint32_t c, std::string& out) {
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// replacement empty: throw on a bad sequence; else write it and skip one input byte (for
// UTF-8 input, the whole character as its lead byte announces it).
std::string Convert(std::string_view in, std::string_view replacement, bool utf8Input) {
    // ASCII is the same bytes in both encodings: a report line is mostly figures and blanks.
    std::size_t at = AsciiEnd(in, 0);
    if (at == in.size())
        return std::string(in);
    std::string out;
    out.reserve(utf8Input ? in.size() : in.size() * 3 / 2 + 8);
    out.append(in.data(), at);
    while (at < in.size()) {
        const Character c = utf8Input ? Utf8Character(in, at) : GbkCharacter(in, at);
        if (c.stop == Stop::None) {
            utf8Input ? AppendGbk(c.output, out) : AppendUtf8(c.output, out);
            at += c.length;
        } else {
            const auto lead = static_cast<unsigned char>(in[at]);
            if (replacement.empty())
                throw EncodingError(Refusal(at, lead, utf8Input, c.stop == Stop::Cut));
            out.append(replacement);
            std::size_t skip = 1;
            if (utf8Input)
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            at += skip < in.size() - at ? skip : in.size() - at;
        }
        const std::size_t ascii = AsciiEnd(in, at);
        out.append(in.data() + at, ascii - at);
        at = ascii;
    }
    return out;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, {}, true);
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
    return Convert(utf8, "?", true);
}

std::string GbkToUtf8(std::string_view gbk) {
    return Convert(gbk, {}, false);
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
    return Convert(gbk, "\xEF\xBF\xBD", false);
}

}  // namespace vantry
