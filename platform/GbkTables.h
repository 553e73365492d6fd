#pragma once
// The GBK code page (CP936) as tables, written at build time from the C library's iconv
// (platform/tools/MakeGbkTables.cpp): Gbk.cpp converts through them, byte for byte as iconv
// converts, without loading iconv's modules in every program that starts. ASCII is the same
// bytes in both encodings and is not in the tables.

#include <cstdint>

namespace vantry::gbktables {

// GBK -> Unicode. kSingle[b - 0x80] for a byte b of 0x80 to 0xFF: 0 when no character begins
// with it, kLeadByte when it is the first of two, else the character of the byte alone.
inline constexpr char16_t kLeadByte = 0xFFFF;
extern const char16_t kSingle[128];
// The character of lead byte l and trail byte t (0x40 to 0xFF; no trail byte is lower):
// kPairs[l - 0x80][t - 0x40], 0 when the pair is none. 48 KiB.
extern const char16_t kPairs[128][192];

// Unicode -> GBK. The code of character c (at least 0x80, below 0x110000) is
// kBlocks[kBlockOf[c >> 8]][c & 0xFF]: 0 when GBK lacks it, kNoBytes when the conversion
// passes over it (iconv does so with the tag characters), one byte when below 0x100, else two,
// the high byte first. A block is 256 codes (512 bytes); the blocks that hold the same codes
// are one (every block without a character is block 0), about a hundred blocks in all: with
// kBlockOf, some 56 KiB. kBlockOf holds a byte: MakeGbkTables stops the build beyond 256.
inline constexpr std::uint16_t kNoBytes = 0xFFFF;
extern const std::uint8_t kBlockOf[0x1100];
extern const std::uint16_t kBlocks[][256];

}  // namespace vantry::gbktables
