#pragma once
// Reading the force file DR that Forsel writes: for Moment, Shear and ShearMoment in turn,
// girder by girder (the NB computed girders, left edge girder first), the 17 load-case
// rows, each a line of four blanks and the five sections as F9.2. Values stay in kN and
// kN·m; the main program converts them.
//
// A missing file, a line too short for its five fields, a field that is not an F9.2 number
// (nine asterisks stand for a value too wide for the field), text after the fifth field or
// a file that ends before 3 × 17 × NB lines throw engine::EngineError naming DR and the
// line. So do a value outside -99999.99 to 999999.99 (an exponent in a field: the field
// holds no such value as Forsel writes it; deck::kRcForceRule), a file with more lines of
// values, written for more girders than the deck computes, and a file whose forces are all
// 0; empty lines after the last one read are passed over.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engines/common/ForceArrays.h"

namespace engine {

class DeckReader;

// One nine-character F9.2 field: blanks are ignored; a field with a decimal point is taken
// as written, one without has its last two digits as decimals ("      125" is 1.25); an
// exponent may follow. Nothing but blanks, or anything else, is not a number.
std::optional<float> ParseF92(std::string_view field);

// The three arrays from the text of a force file (LF or CR LF line ends); `name` names the
// file in messages.
engine::GirderForces ReadDrText(const std::string& text, int computedGirders,
                                const std::string& name);

// ReadDR: the three arrays from the file.
engine::GirderForces ReadDr(const std::filesystem::path& path, int computedGirders);

// ReadForceArray: one force kind's array given in the input deck where the deck stands,
// girder by girder (the computed girders of `array`): 85 values each, the 17 load-case rows
// in order and within a row the five sections, separated by commas or blanks over as many
// lines as needed, the next girder on a new line. A value missing or not a number throws
// DeckError naming the girder, the force kind and the line.
void ReadForceArray(DeckReader& deck, engine::ForceArray& array, engine::ForceKind kind);
// The three arrays given in the deck, Moment, Shear and ShearMoment in turn, in kN·m and kN.
engine::GirderForces ReadForceArrays(DeckReader& deck, int computedGirders);

}  // namespace engine
