// Placeholder bodies until the deck writer and the exchange files are built.
#include "EngineSettings.h"
#include "InputDeckWriter.h"

namespace vantry::engineio {

QString ProjectBaseName(const QString& databaseFile) {
    // lastIndexOf gives -1 when there is no separator, so mid(0) keeps the whole name; both '/'
    // and '\\' count.
    const int slash = std::max(databaseFile.lastIndexOf('/'), databaseFile.lastIndexOf('\\'));
    const QString name = databaseFile.mid(slash + 1);
    // Drops the last four characters, e.g. "dir/a.vty" gives "a"; a name shorter than four gives
    // an empty string, not a negative length.
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

// Returns the base name without writing any file.
QString WriteEngineSettings(const std::filesystem::path&, const QString& databaseFile) {
    return ProjectBaseName(databaseFile);
}

void WriteTensionBatchFiles(QSqlDatabase, const std::filesystem::path&) {}

// Always reports failure, with the reason in *why when it is given.
bool ReadDynamicFactors(QSqlDatabase, const std::filesystem::path&, QString* why) {
    if (why) *why = QStringLiteral("not built yet");
    return false;
}

InputDeckWriter::InputDeckWriter(QSqlDatabase db, std::filesystem::path programDir,
                                 DeckContext context)
    : db_(std::move(db)), programDir_(std::move(programDir)), context_(context) {}

DeckSummary InputDeckWriter::write() { throw DeckError("the input deck writer is not built yet"); }

int InputDeckWriter::ComputeBeamCount(int girderCount, double leftSidewalk, double rightSidewalk) {
    // Equal sidewalks (exact double comparison) halve the count, rounding up: 5 girders give 3;
    // otherwise all 5.
    return leftSidewalk == rightSidewalk ? (girderCount + 1) / 2 : girderCount;
}

}  // namespace vantry::engineio
