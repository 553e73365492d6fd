#include "Gbk.h"

#include <iconv.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace vantry {
namespace {

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(std::string("系统不能把文字从") + from + "编码转换为" + to +
                                "编码");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // replacement empty: throw on a bad sequence; else write it and skip one input byte
    // (for UTF-8 input, the whole character).
    std::string run(std::string_view in, std::string_view replacement, bool utf8Input) {
        // ASCII is the same bytes in both encodings: a report line is mostly figures and
        // blanks, which need no trip through iconv.
        std::size_t done = AsciiEnd(in, 0);
        if (done == in.size())
            return std::string(in);
        std::string out;
        if (utf8Input) {
            // The ASCII before the first other character and after the last one is copied,
            // and the part between character by character (no byte of a UTF-8 character
            // but its first is ASCII, so neither end cuts one). When a character is not
            // whole or iconv refuses it, the rest of the text is taken again below, as the
            // whole text would have been.
            std::size_t last = in.size();
            while (static_cast<unsigned char>(in[last - 1]) < 0x80)
                --last;
            out.reserve(in.size() + (last - done) / 2 + 8);
            out.append(in.data(), done);
            if (appendCharacters(in.substr(done, last - done), out)) {
                out.append(in.data() + last, in.size() - last);
                return out;
            }
        } else {
            // In GBK an ASCII byte may end a character: only an all-ASCII text is passed on.
            done = 0;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // the initial state
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data() + done);
        size_t left = in.size() - done;
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            const int why = r == static_cast<size_t>(-1) ? errno : 0;  // before append may touch it
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r != static_cast<size_t>(-1))
                continue;
            if (why == E2BIG)
                continue;
            const auto pos = static_cast<size_t>(src - in.data());
            if (replacement.empty())
                throw EncodingError(
                    Refusal(pos, static_cast<unsigned char>(*src), utf8Input, why == EINVAL));
            out.append(replacement);
            size_t skip = 1;
            if (utf8Input) {
                const auto lead = static_cast<unsigned char>(*src);
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (skip > left)
                    skip = left;
            }
            src += skip;
            left -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    // The first byte at or after `from` that is not ASCII, eight bytes at a time.
    static std::size_t AsciiEnd(std::string_view in, std::size_t from) {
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

    // Appends the conversion of UTF-8 text to out, ASCII as it is and every other character
    // as iconv converted it the first time it came (the code page has no state, so a
    // character is always the same bytes); false, with out as it was, for a character that
    // is not whole or that iconv refuses.
    bool appendCharacters(std::string_view text, std::string& out) {
        const std::size_t before = out.size();
        std::size_t i = 0;
        while (i < text.size()) {
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead < 0x80) {
                out += static_cast<char>(lead);
                ++i;
                continue;
            }
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
            std::uint32_t key = lead;
            bool whole = length != 0 && i + length <= text.size();
            for (std::size_t k = 1; whole && k < length; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                whole = (next & 0xC0) == 0x80;
                key = key << 8 | next;
            }
            if (!whole) {
                out.resize(before);
                return false;
            }
            auto known = converted_.find(key);
            if (known == converted_.end()) {
                std::string bytes;
                if (!convertRun(text.substr(i, length), bytes)) {
                    out.resize(before);
                    return false;
                }
                if (converted_.size() >= kMostCharacters) {
                    out += bytes;
                    i += length;
                    continue;
                }
                known = converted_.emplace(key, std::move(bytes)).first;
            }
            out += known->second;
            i += length;
        }
        return true;
    }

    // Appends the conversion of `run` to out; false, with out as it was, when iconv
    // refuses a byte of it.
    bool convertRun(std::string_view run, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const std::size_t before = out.size();
        char* src = const_cast<char*>(run.data());
        size_t left = run.size();
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            const int why = r == static_cast<size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r == static_cast<size_t>(-1) && why != E2BIG) {
                out.resize(before);
                return false;
            }
        }
        return true;
    }

    // The message of a strict conversion that stops at byte `pos` (counted from 0) of its
    // input, which holds `value`; `cut` when the text ends inside a character.
    static std::string Refusal(size_t pos, unsigned char value, bool utf8Input, bool cut) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", value);
        const std::string at = "文字第" + std::to_string(pos) + "字节处(" + hex + ")";
        if (utf8Input)
            return at + (cut ? "的字符不完整,不能转换为GBK编码" : "的字符不能转换为GBK编码");
        return at + (cut ? "的GBK字符不完整" : "不是GBK编码的字符");
    }

    // A report uses a few hundred characters; any text more than this many is not kept.
    static constexpr std::size_t kMostCharacters = 8192;
    iconv_t cd_;
    std::unordered_map<std::uint32_t, std::string> converted_;  // UTF-8 bytes -> converted
};

// One converter per direction and thread, opened on first use: opening one looks the code
// pages up in the module cache, which costs more than converting a report line.
Converter& ToGbk() {
    thread_local Converter converter("CP936", "UTF-8");
    return converter;
}

Converter& FromGbk() {
    thread_local Converter converter("UTF-8", "CP936");
    return converter;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    return ToGbk().run(utf8, {}, true);
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
    return ToGbk().run(utf8, "?", true);
}

std::string GbkToUtf8(std::string_view gbk) {
    return FromGbk().run(gbk, {}, false);
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
    return FromGbk().run(gbk, "\xEF\xBF\xBD", false);
}

}  // namespace vantry
