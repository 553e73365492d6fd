#pragma once
// Writes the input deck input.dat (and input1.dat for reinforced concrete) into the program
// directory from the project's input tables.

#include <QSqlDatabase>
#include <QString>
#include <filesystem>
#include <stdexcept>

namespace vantry::engineio {

class DeckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the main form keeps of an export.
struct DeckSummary {
    int computeBeamCount = 0;  // girders to compute
    QString bridgeName, designUnit, computedBy, checkedBy, computeDate;  // the title lines
};

// Members of the main form that the deck carries but other parts compute.
struct DeckContext {
    int edgeAnchorCount = 0;    // from the design tendon drawing, girder kind 1
    int middleAnchorCount = 0;  // the same, girder kind 2
};

class InputDeckWriter {
public:
    InputDeckWriter(QSqlDatabase db, std::filesystem::path programDir, DeckContext context = {});

    // Writes input.dat (and input1.dat); stores 计算日期. Throws DeckError when a file cannot
    // be written and DatabaseError when a table or column is missing.
    DeckSummary write();

    // The rule for the girders to compute: all, or half rounded up on a symmetric deck.
    static int ComputeBeamCount(int girderCount, double leftSidewalk, double rightSidewalk);

private:
    QSqlDatabase db_;
    std::filesystem::path programDir_;
    DeckContext context_;
};

}  // namespace vantry::engineio
