#pragma once
// The written input files read back as the engines of a computation read them, before any
// engine runs: the internal-force engine's records of input.dat, then the prestressed
// engine's whole deck (less the forces of DR, which only the first engine's run gives) or
// the reinforced-concrete engine's input.dat and input1.dat. A deck an engine would refuse
// from its values alone throws the DeckError that engine would stop with.

#include <filesystem>

namespace engine::deck {

enum class SecondEngine { Prestressed, ReinforcedConcrete };

// Reads the files of `dir` (input.dat, and input1.dat for reinforced concrete) through the
// engines' own readers and rules; throws DeckError with the message of the first refusal.
void CheckDeckAsEnginesRead(const std::filesystem::path& dir, SecondEngine second);

}  // namespace engine::deck
