#pragma once
// Writes the input deck input.dat (and input1.dat for reinforced concrete) into the program
// directory from the project's input tables.

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <filesystem>
#include <stdexcept>

#include "main/project/SettingsRows.h"

namespace vantry::engineio {

class DeckError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DeckText;

// What an export tells its caller: the girders to compute (the result tree's girder nodes)
// and the title lines as written.
struct DeckSummary {
    int computeBeamCount = 0;                                            // girders to compute
    QString bridgeName, designUnit, computedBy, checkedBy, computeDate;  // the title lines
};

// What a deck is written with besides the project.
struct DeckContext {
    // Date and time text of the export; empty: the current moment in the system's short
    // date and long time formats.
    QString computeDate;
    // A deck exported from a project that cannot be written (an installed example, a file
    // without write permission) carries the date without storing it; a computation's deck
    // (false) must store it.
    bool dateUnstoredWhenReadOnly = false;
    // The data check's refusals (FirstEngineRefusal) have just found nothing in this
    // database, with nothing written since: they refuse every value DeckNumberProblems
    // finds, so the writer does not read the tables for them again.
    bool numbersChecked = false;
};

class InputDeckWriter {
  public:
    InputDeckWriter(QSqlDatabase db, std::filesystem::path programDir, DeckContext context = {});

    // Writes input.dat (and input1.dat); stores 计算日期. The strength record takes the
    // concrete's strengths from its grade (all 0 for a grade outside C15 .. C80). Throws DeckError
    // when a file cannot be written or the project holds values the deck has no form for, and
    // DatabaseError when a table or column is missing. After a failure no half-written deck is left
    // behind.
    DeckSummary write();

    // The girders to compute, by the engines' rule: all, or half rounded up on a symmetric
    // deck (both sidewalks alike, as the deck's equal-sidewalk flag says).
    static int ComputeBeamCount(int girderCount, double leftSidewalk, double rightSidewalk);
    // The same of the project's 上构主跨横向信息 as it stands.
    static int ComputeBeamCount(QSqlDatabase db);

    // The text a calculation date is stored and written in (CalculationDateText).
    static QString ComputeDateText(const QDateTime& moment);

  private:
    // The one-row tables the deck is written from (first row of each).
    struct Settings {
        ControlRow control;
        LoadRow load;
        TransverseInfoRow transverse;
        MaterialRow material;
        LongitudinalRow longitudinal;
        TorsionRow torsion;
        NotesRow notes;
    };

    DeckSummary storeTitle(const Settings& s);
    void writeTitleLines(const DeckSummary& title, DeckText& deck) const;
    void writeControlRecord(const Settings& s, DeckText& deck) const;
    void writeGeometryRecord(const Settings& s, DeckText& deck) const;
    void writeMaterialRecord(const Settings& s, DeckText& deck) const;
    double diaphragmStiffnessTerm(const Settings& s) const;
    void writeGirderKindRecord(const Settings& s, int computeBeamCount, DeckText& deck) const;
    void writeSpanGapRecord(const Settings& s, DeckText& deck) const;

    // The prestress, strength and tendon records and input1.dat.
    void writePrestressControlRecords(const Settings& s, DeckText& deck) const;  // record 11
    void writePrestressMaterialRecord(const Settings& s, DeckText& deck) const;  // record 12
    void writeStrengthRecord(const Settings& s, DeckText& deck) const;           // record 13
    void writeEdgeTendonBlock(const Settings& s, DeckText& deck) const;          // record 15
    void writeEdgeTendonGeometryBlock(const Settings& s, DeckText& deck) const;  // record 17
    // Records 18 to 20 with their closing empty line.
    void writeMiddleTendonRecords(const Settings& s, DeckText& deck) const;
    void writeReinforcedConcreteFile(const Settings& s) const;  // input1.dat

    QSqlDatabase db_;
    std::filesystem::path programDir_;
    DeckContext context_;
};

}  // namespace vantry::engineio
