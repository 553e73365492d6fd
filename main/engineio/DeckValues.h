#pragma once
// The values the deck takes as numbers, checked before anything is written: a number
// column (declared int or double) of a table the deck reads holds a number, or nothing,
// which the deck takes as 0. Text, binary data or a value that is not finite is refused
// naming table, column and row; in an int column so is a fraction or a value beyond the
// range of an integer. The tensioning batches of a post-tensioned check are checked too.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <vector>

#include "main/project/SettingsRows.h"

namespace vantry::engineio {

// The tables the deck of this project reads, each read whole in its key order and checked
// as above (DeckNumberProblems): the first value refused with DeckError naming table, row in
// key order, column and value; a table that does not exist is left to the record that needs
// it.
void CheckDeckNumbers(QSqlDatabase db, const ControlRow& control);

// 张拉批次 of every row of a post-tensioned check table: a whole number from 1 to the
// tendons of the table (Σ 根数). Refused with DeckError naming table and tendon number
// (TensioningBatchRefusal).
void CheckTensioningBatches(const std::vector<QSqlRecord>& rows, const QString& table);

// 张拉批次 of the tables the batch files are written from (DeckBatchRefusal: a whole number
// from 1 to the tendons of the table, Σ 根数), refused with DeckError naming table and tendon
// number: the edge girder's, and the middle girder's when the girders are reinforced
// differently. Only for a post-tensioned prestressed project in check mode: the batch files
// are read for no other.
void CheckDeckBatches(QSqlDatabase db, const ControlRow& control);

}  // namespace vantry::engineio
