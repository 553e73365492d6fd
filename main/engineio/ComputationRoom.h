#pragma once
// The room a computation takes on the project's disk, foreseen before anything is written, so
// that a disk without it refuses the run in one message instead of failing half way (at the
// drops, in an engine's commit or at the compaction).
//
// What the run holds beside the project file, in the order it comes:
//   - the copy that puts the project back after a stop, taken first and held until the
//     engines have ended;
//   - the rollback journal of the deck's date and the drops of the last results (every page
//     the drops free is written to it, the project's SQLite zeroing freed pages), and later
//     the engines' journals, which rewrite no more of the file than the drops did;
//   - the pages the results add to the file where the freed pages do not take them;
//   - the compaction's copy of the computed project and the header of its journal, written
//     once the restore copy is given back.

#include <QSqlDatabase>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "main/project/SettingsRows.h"

namespace vantry::engineio {

// Bytes, each figure rounded up to whole blocks of the project's disk (the block its file
// system allocates, as statvfs names it).
struct ComputationRoom {
    std::uintmax_t restoreCopy = 0;
    std::uintmax_t journal = 0;
    std::uintmax_t results = 0;  // what the file grows by
    std::uintmax_t compactedCopy = 0;

    // The most the run takes at one time beyond what the project file takes now.
    std::uintmax_t peak() const { return results + std::max(restoreCopy + journal, compactedCopy); }
};

// A result table of the run's engines as its results are foreseen: the most rows they write
// into it, from the project's counts, and the pages of pageSize bytes those rows take.
struct ForeseenTable {
    std::string_view name;
    std::uintmax_t rows = 0;
    std::uintmax_t pages = 0;
};

// The tables the engines of a run of the project open in db write (Forsel's, then Tendra's for
// prestressed concrete or Armaton's), with their rows and pages foreseen from the project's
// counts: the girders and those computed, the nodes across a girder, the change points, the
// node lines of their section types and the tendons (a design at the most the layers hold).
// A row is foreseen as large as its columns may be: a real in eight bytes, a key as long as
// the engines' longest. Reads only; counts a table that cannot be read lacks are taken as 0.
std::vector<ForeseenTable> ForeseeResultTables(QSqlDatabase db, const ControlRow& control,
                                               std::uintmax_t pageSize);

// How the pages the drops free and rewrite are known: from SQLite's page statistics of those
// tables (a read worth its cost only on a nearly full disk), or at their worst, every page of
// the file rewritten into the journal and none freed but those free already, which foresees
// at least as much room.
enum class DropPages { Read, AtTheWorst };

// The room a computation of the project open in db takes; projectFile is its file and
// projectBytes the size of the file, control its control row. The next results are foreseen
// from the project's counts (ForeseeResultTables), or as large as the last where those take
// more (read with the page statistics). Reads only; where the library has no page statistics
// the drops' pages are taken at their worst.
ComputationRoom ForeseeComputationRoom(QSqlDatabase db, const std::filesystem::path& projectFile,
                                       std::uintmax_t projectBytes, const ControlRow& control,
                                       DropPages dropPages = DropPages::Read);

}  // namespace vantry::engineio
