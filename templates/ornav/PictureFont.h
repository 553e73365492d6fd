#pragma once
// A small fixed bitmap font for the names on the bundled templates' pictures: 5 × 7 dots a
// glyph, drawn at a whole-number magnification, so that a picture comes out the same on every
// machine that builds the library.

#include <array>
#include <cstdint>

namespace ornav {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// The rows of `c`'s glyph, top row first, bit 4 the left-most dot; nullptr for a character
// the font lacks.
const std::array<std::uint8_t, kGlyphHeight>* Glyph(char c);

}  // namespace ornav
