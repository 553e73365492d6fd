#pragma once
// Texts a byte at a time, for the GBK table generator and the conversion's tests: the UTF-8
// bytes of a code point (below 0x110000; a surrogate is written as it comes, which a test
// wants as broken text) and bytes shown in hexadecimal for a message.

#include <cstdio>
#include <string>

namespace vantry {

inline void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string Utf8(char32_t c) {
    std::string out;
    AppendUtf8(c, out);
    return out;
}

// "E7 AE 80 " for the bytes E7 AE 80.
inline std::string Hex(const std::string& bytes) {
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

}  // namespace vantry
