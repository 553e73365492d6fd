// Writes the GBK tables of platform/GbkTables.h as a C++ source, taking every mapping from
// the C library's iconv (CP936 and UTF-8, the names the programs always used), so that the
// programs convert byte for byte as iconv does without loading its modules when they run.
// Built and run at build time; any answer of iconv that the tables cannot hold stops the
// build.
//
//   MakeGbkTables <output.cpp>

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/GbkTables.h"
#include "platform/tools/TextBytes.h"

namespace {

using vantry::Hex;
using vantry::Utf8;
using vantry::gbktables::kLeadByte;
using vantry::gbktables::kNoBytes;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "MakeGbkTables: %s\n", why.c_str());
    std::exit(1);
}

struct Answer {
    std::size_t consumed;
    int error;  // 0, EILSEQ or EINVAL
    std::string out;
};

Answer Convert(iconv_t cd, std::string in) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out(64, '\0');
    char* src = in.data();
    size_t left = in.size();
    char* dst = out.data();
    size_t room = out.size();
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    const int error = r == static_cast<size_t>(-1) ? errno : 0;
    if (error != 0 && error != EILSEQ && error != EINVAL)
        Fail("iconv failed on " + Hex(in));
    out.resize(out.size() - room);
    return {static_cast<std::size_t>(src - in.data()), error, out};
}

// The one character of the BMP that iconv wrote as UTF-8 for the GBK bytes `from`. Anything
// else stops the build, and so does U+FFFF, which marks a lead byte in kSingle.
char16_t DecodeUtf8Bmp(const std::string& bytes, const std::string& from) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    char32_t c = 0;
    if (bytes.size() == 2 && (b(0) & 0xE0) == 0xC0)
        c = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    else if (bytes.size() == 3 && (b(0) & 0xF0) == 0xE0)
        c = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    if (c < 0x80 || Utf8(c) != bytes)
        Fail(Hex(from) + "is not one character of the BMP: " + Hex(bytes));
    if (c == kLeadByte)
        Fail(Hex(from) + "is U+FFFF, which the tables cannot hold");
    return static_cast<char16_t>(c);
}

void WriteArray(std::ofstream& out, const std::vector<std::uint32_t>& values, int perLine) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i % static_cast<std::size_t>(perLine) == 0 ? "\n   " : "") << ' ' << values[i]
            << ',';
    }
    out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        Fail("usage: MakeGbkTables <output.cpp>");
    const iconv_t decoder = iconv_open("UTF-8", "CP936");
    const iconv_t encoder = iconv_open("CP936", "UTF-8");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
        Fail("iconv cannot convert between CP936 and UTF-8");

    // ASCII is the same bytes both ways: the conversion copies it without the tables.
    for (int b = 0; b < 0x80; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const Answer from = Convert(decoder, byte);
        const Answer to = Convert(encoder, byte);
        if (from.error || from.out != byte || to.error || to.out != byte)
            Fail("ASCII byte " + Hex(byte) + "is not the same in GBK");
    }

    // GBK -> Unicode.
    std::vector<std::uint32_t> single(128, 0);
    std::vector<std::uint32_t> pairs(128 * 192, 0);
    for (int lead = 0x80; lead < 0x100; ++lead) {
        const std::string alone(1, static_cast<char>(lead));
        const Answer a = Convert(decoder, alone);
        if (a.error == 0 && a.consumed == 1) {
            single[lead - 0x80] = DecodeUtf8Bmp(a.out, alone);
            continue;
        }
        if (a.consumed != 0)
            Fail("unexpected answer for " + Hex(alone));
        if (a.error == EILSEQ)
            continue;
        single[lead - 0x80] = kLeadByte;
        for (int trail = 0; trail < 0x100; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const Answer p = Convert(decoder, pair);
            if (p.error == EILSEQ && p.consumed == 0)
                continue;
            if (p.error != 0 || p.consumed != 2 || trail < 0x40)
                Fail("unexpected answer for " + Hex(pair));
            pairs[static_cast<std::size_t>((lead - 0x80) * 192 + trail - 0x40)] =
                DecodeUtf8Bmp(p.out, pair);
        }
    }

    // Unicode -> GBK, in blocks of 256 characters; the blocks without a character share one.
    std::map<std::vector<std::uint32_t>, std::uint32_t> blockIndex;
    std::vector<std::vector<std::uint32_t>> blocks;
    const std::vector<std::uint32_t> empty(256, 0);
    blockIndex[empty] = 0;
    blocks.push_back(empty);
    std::vector<std::uint32_t> blockOf(0x1100, 0);
    for (char32_t high = 0; high < 0x1100; ++high) {
        std::vector<std::uint32_t> block(256, 0);
        for (char32_t low = 0; low < 0x100; ++low) {
            const char32_t c = high << 8 | low;
            if (c < 0x80 || (c & 0xFFFFF800) == 0xD800)
                continue;
            const std::string text = Utf8(c);
            const Answer a = Convert(encoder, text);
            if (a.error == EILSEQ && a.consumed == 0)
                continue;
            if (a.error == 0 && a.consumed == text.size() && a.out.empty()) {
                block[low] = kNoBytes;  // iconv passes over it (the tag characters)
                continue;
            }
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(a.out[i]); };
            if (a.error != 0 || a.consumed != text.size() || a.out.empty() || a.out.size() > 2 ||
                byte(0) == 0 || (a.out.size() == 2 && byte(0) < 0x81))
                Fail("unexpected answer for " + Hex(text));
            block[low] = a.out.size() == 1 ? byte(0) : byte(0) << 8 | byte(1);
            if (block[low] == kNoBytes)
                Fail(Hex(text) + "is GBK FF FF, which the tables cannot hold");
        }
        auto known = blockIndex.find(block);
        if (known == blockIndex.end()) {
            known = blockIndex.emplace(block, static_cast<std::uint32_t>(blocks.size())).first;
            blocks.push_back(block);
        }
        blockOf[high] = known->second;
    }
    if (blocks.size() > 256)
        Fail("more than 256 blocks of characters");
    iconv_close(decoder);
    iconv_close(encoder);

    const std::string path = argv[1];
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << "// Written by MakeGbkTables from the C library's iconv at build time.\n"
               "#include \"platform/GbkTables.h\"\n\n"
               "namespace vantry::gbktables {\n\n"
               "const char16_t kSingle[128] = {";
        WriteArray(out, single, 8);
        out << "};\n\nconst char16_t kPairs[128][192] = {";
        WriteArray(out, pairs, 12);
        out << "};\n\nconst std::uint8_t kBlockOf[0x1100] = {";
        WriteArray(out, blockOf, 16);
        out << "};\n\nconst std::uint16_t kBlocks[][256] = {";
        for (const auto& block : blocks) {
            out << "\n    {";
            WriteArray(out, block, 12);
            out << "    },";
        }
        out << "\n};\n\n}  // namespace vantry::gbktables\n";
        if (!out)
            Fail("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0)
        Fail("cannot write " + path);
    std::printf("MakeGbkTables: %zu blocks of characters\n", blocks.size());
    return 0;
}
