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
//   - the compaction's copy of the computed project, written once the restore copy is given
//     back.

#include <QSqlDatabase>
#include <algorithm>
#include <cstdint>

namespace vantry::engineio {

// Bytes, each figure rounded up to whole blocks of the disk.
struct ComputationRoom {
    std::uintmax_t restoreCopy = 0;
    std::uintmax_t journal = 0;
    std::uintmax_t results = 0;  // what the file grows by
    std::uintmax_t compactedCopy = 0;

    // The most the run takes at one time beyond what the project file takes now.
    std::uintmax_t peak() const { return results + std::max(restoreCopy + journal, compactedCopy); }
};

// The room a computation of the project open in db takes. projectBytes is the size of the
// file; prestressed chooses the second engine, whose tables the results are foreseen from.
// The results of the last computation foresee those of the next; those of a project without
// them are foreseen as large as its input, and at least a page for each table the engines
// create. Reads only; the page counts come
// from SQLite's page statistics, and where the library has none, every page of the file is
// taken for one the drops rewrite.
ComputationRoom ForeseeComputationRoom(QSqlDatabase db, std::uintmax_t projectBytes,
                                       bool prestressed);

}  // namespace vantry::engineio
