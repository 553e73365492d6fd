// The conversion against iconv itself (CP936 and UTF-8), converting the whole text as the
// programs did before the tables: every GBK character of one or two bytes, every Unicode
// character, and broken text of every kind, strict and lossy.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "platform/Gbk.h"
#include "platform/tools/TextBytes.h"

using namespace vantry;

namespace {

// iconv over the whole text: with an empty replacement the text or the refusal (as
// "refused at <pos> <byte> cut|not"), else the replacement written where iconv stops and
// one byte (for UTF-8, the bytes the lead byte announces) skipped.
class Reference {
  public:
    Reference(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Reference() { iconv_close(cd_); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    bool open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Whether iconv converts the text.
    bool converts(std::string_view in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[64];
        char* dst = buffer;
        size_t room = sizeof buffer;
        return iconv(cd_, &src, &left, &dst, &room) != static_cast<size_t>(-1);
    }

    std::string run(const std::string& in, const std::string& replacement, bool utf8Input) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            const int why = r == static_cast<size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r != static_cast<size_t>(-1) || why == E2BIG)
                continue;
            const auto lead = static_cast<unsigned char>(*src);
            if (replacement.empty())
                return Refused(static_cast<size_t>(src - in.data()), lead, why == EINVAL);
            out += replacement;
            size_t skip = 1;
            if (utf8Input)
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            skip = skip > left ? left : skip;
            src += skip;
            left -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

    static std::string Refused(size_t pos, unsigned char byte, bool cut) {
        char text[64];
        std::snprintf(text, sizeof text, "refused at %zu 0x%02X %s", pos, byte,
                      cut ? "cut" : "not");
        return text;
    }

  private:
    iconv_t cd_;
};

// The library's strict conversion in the reference's terms, the refusal read back from its
// message ("文字第<pos>字节处(0x<byte>)" and whether the character is "不完整").
template <typename Convert>
std::string Strict(Convert convert, const std::string& in) {
    try {
        return convert(in);
    } catch (const EncodingError& e) {
        const std::string message = e.what();
        size_t pos = 0;
        unsigned byte = 0;
        if (std::sscanf(message.c_str(), "文字第%zu字节处(0x%X)", &pos, &byte) != 2)
            return "unreadable refusal: " + message;
        return Reference::Refused(pos, static_cast<unsigned char>(byte),
                                  message.find("不完整") != std::string::npos);
    }
}

const std::string kFffd = "\xEF\xBF\xBD";

class GbkAsIconv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(toGbk_.open());
        ASSERT_TRUE(fromGbk_.open());
    }

    // Both conversions of a UTF-8 text as iconv's.
    void ExpectToGbk(const std::string& text) {
        EXPECT_EQ(Strict(Utf8ToGbk, text), toGbk_.run(text, {}, true)) << Hex(text);
        EXPECT_EQ(Utf8ToGbkLossy(text), toGbk_.run(text, "?", true)) << Hex(text);
    }

    // Both conversions of a GBK text as iconv's.
    void ExpectFromGbk(const std::string& text) {
        EXPECT_EQ(Strict(GbkToUtf8, text), fromGbk_.run(text, {}, false)) << Hex(text);
        EXPECT_EQ(GbkToUtf8Lossy(text), fromGbk_.run(text, kFffd, false)) << Hex(text);
    }

    Reference toGbk_{"CP936", "UTF-8"};
    Reference fromGbk_{"UTF-8", "CP936"};
};

TEST_F(GbkAsIconv, EveryGbkSequenceOfOneOrTwoBytes) {
    for (int lead = 0; lead < 0x100; ++lead) {
        const std::string one(1, static_cast<char>(lead));
        ExpectFromGbk(one);
        ExpectFromGbk("A" + one + "B");
        if (lead < 0x80)
            continue;
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::string two{static_cast<char>(lead), static_cast<char>(trail)};
            ExpectFromGbk(two);
            ExpectFromGbk(two + "\xB0");  // and a lead byte the text cuts
            if (HasFailure())
                return;  // one sequence is enough to show it
        }
    }
}

// Every Unicode scalar value, in blocks of 256 characters amid ASCII: lossy, every character
// of the block; strict, the block (refused at its first character GBK lacks, if any) and the
// block's characters that iconv converts.
TEST_F(GbkAsIconv, EveryUnicodeCharacter) {
    for (char32_t high = 0; high < 0x110000; high += 0x100) {
        std::string block = "x";
        std::string converted = "x";
        for (char32_t c = high; c < high + 0x100; ++c) {
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const std::size_t from = block.size();
            AppendUtf8(c, block);
            block += ' ';
            if (toGbk_.converts(std::string_view(block).substr(from)))
                converted.append(block, from);
        }
        const auto at = static_cast<std::uint32_t>(high);
        EXPECT_EQ(Utf8ToGbkLossy(block), toGbk_.run(block, "?", true)) << std::hex << at;
        EXPECT_EQ(Strict(Utf8ToGbk, block), toGbk_.run(block, {}, true)) << std::hex << at;
        EXPECT_EQ(Strict(Utf8ToGbk, converted), toGbk_.run(converted, {}, true)) << std::hex << at;
        if (HasFailure())
            return;
    }
}

// Every lead byte that is no ASCII before every second byte: alone, with one or two
// continuation bytes after (whole or cut three-, four- and five-byte forms), amid ASCII and
// before a cut character. The strict conversion only where the text ends (the refusal of a
// cut character differs from that of a wrong one); the lossy one shows where iconv stops.
TEST_F(GbkAsIconv, EveryBrokenUtf8StartOfTwoBytes) {
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int second = 0; second < 0x100; ++second) {
            const std::string two{static_cast<char>(lead), static_cast<char>(second)};
            // A continuation byte is refused alone, whatever follows it.
            const bool strict = lead >= 0xC0 || second == 0x80;
            for (const std::string& text : {two, two + "\x80", two + "\xBF\x80"}) {
                if (strict) {
                    EXPECT_EQ(Strict(Utf8ToGbk, text), toGbk_.run(text, {}, true)) << Hex(text);
                }
                EXPECT_EQ(Utf8ToGbkLossy(text), toGbk_.run(text, "?", true)) << Hex(text);
            }
            for (const std::string& text : {"A" + two + "BCD", two + "\xE7\xAE"})
                EXPECT_EQ(Utf8ToGbkLossy(text), toGbk_.run(text, "?", true)) << Hex(text);
            if (HasFailure())
                return;
        }
    }
}

// Random text from pieces: ASCII, Chinese and other characters, characters GBK lacks,
// overlong forms, surrogates, five- and six-byte forms, cut characters and stray bytes.
TEST_F(GbkAsIconv, RandomBrokenUtf8) {
    std::mt19937 random(50);
    const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    const auto continuation = [&] { return static_cast<char>(0x80 + below(0x40)); };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = static_cast<int>(below(10)); n > 0; --n) {
            switch (below(9)) {
                case 0:
                    text += static_cast<char>(0x20 + below(0x5F));
                    break;
                case 1:
                    text += Utf8(0x4E00 + below(0x5200));  // Chinese
                    break;
                case 2:
                    text += Utf8(0x80 + below(0x3000));  // Latin, Greek, symbols, ...
                    break;
                case 3:
                    text += Utf8(0x10000 + below(0x100000));  // beyond the BMP
                    break;
                case 4: {  // a character cut short
                    const std::string c = Utf8(0x800 + below(0xF000));
                    text += c.substr(0, 1 + below(static_cast<std::uint32_t>(c.size() - 1)));
                    break;
                }
                case 5:  // overlong: 'A' or 简 written too long
                    text += below(2) ? "\xC1\x81" : "\xF0\x87\xAE\x80";
                    break;
                case 6:  // a surrogate
                    text += {'\xED', static_cast<char>(0xA0 + below(0x20)), continuation()};
                    break;
                case 7: {  // five or six bytes
                    const int length = 5 + static_cast<int>(below(2));
                    text += static_cast<char>(length == 5 ? 0xF8 + below(4) : 0xFC + below(2));
                    for (int k = 1 + static_cast<int>(below(length)); k < length; ++k)
                        text += continuation();
                    break;
                }
                default:
                    text += static_cast<char>(0x80 + below(0x80));
                    break;
            }
        }
        ExpectToGbk(text);
        if (HasFailure())
            return;
    }
}

// Random GBK: ASCII, pairs of any lead and trail byte, stray bytes and a cut last character.
TEST_F(GbkAsIconv, RandomBrokenGbk) {
    std::mt19937 random(936);
    const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = static_cast<int>(below(12)); n > 0; --n) {
            switch (below(4)) {
                case 0:
                    text += static_cast<char>(below(0x80));
                    break;
                case 1:
                    text += static_cast<char>(0x80 + below(0x80));
                    break;
                default:
                    text += static_cast<char>(0x81 + below(0x7E));
                    text += static_cast<char>(0x40 + below(0xC0));
                    break;
            }
        }
        if (below(4) == 0)
            text += static_cast<char>(0x81 + below(0x7E));
        ExpectFromGbk(text);
        if (HasFailure())
            return;
    }
}

}  // namespace
