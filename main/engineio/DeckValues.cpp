/*
 * Turns the project-level checks of deck numbers and tensioning batches into DeckError. Each
 * function throws the message of the first problem or refusal, and returns quietly when there is
 * none.
 */
#include "DeckValues.h"

#include <vector>

#include "main/engineio/InputDeckWriter.h"
#include "main/project/DeckNumbers.h"
#include "main/project/TensioningBatch.h"

namespace vantry::engineio {

void CheckDeckNumbers(QSqlDatabase db, const ControlRow& control) {
    const auto problems = DeckNumberProblems(db, control);
    // Several problems may be collected, but only the first one is reported.
    if (!problems.empty())
        throw DeckError(problems.front().message.toStdString());
}

void CheckTensioningBatches(const std::vector<QSqlRecord>& rows, const QString& table) {
    if (const auto refusal = TensioningBatchRefusal(rows, table))
        throw DeckError(refusal->toStdString());
}

void CheckDeckBatches(QSqlDatabase db, const ControlRow& control) {
    if (const auto refusal = DeckBatchRefusal(db, control))
        throw DeckError(refusal->toStdString());
}

}  // namespace vantry::engineio
