#pragma once
// The import of a cap-beam project's superstructure: the cap-beam program keeps the transverse
// and longitudinal layouts, the torsion array, the section types and their node lines in
// tables of the same names as a beam project. They replace the open project's own.
//
// Every table is read from the source and checked before anything is written; the project
// is then changed in one transaction, so a source that lacks a table, or a failure half way,
// leaves the project file as it was.

#include <QSqlDatabase>
#include <QString>
#include <vector>

namespace vantry {

inline const QString kCapConnection = QStringLiteral("ADOConnection2");

// The fixed tables in the order they are copied.
const std::vector<QString>& CapFixedTables();

// The column definition of the copy for a source column of that declared type: text of its
// size in characters, 32-bit integers as int, floating point as double, anything else as
// text of 255 characters.
QString CapColumnDefinition(const QString& column, const QString& declType);

// Opens a cap-beam database read-only on the connection kCapConnection, probing it; a missing,
// damaged or empty file (no table at all) throws DatabaseError naming it.
QSqlDatabase OpenCapDatabase(const QString& path);
void CloseCapDatabase();

// Whether the cap-beam database holds a table of exactly that name.
bool ImportTableExists(QSqlDatabase cap, const QString& name);

// Replaces the project's superstructure tables by the cap-beam database's: the fixed tables,
// and the node-line tables "第%d类截面参数" of the source's section types with their tables
// "第%d类截面参数HBT" where it has them; the project's own node-line tables of its section
// types go. Throws DatabaseError with nothing changed: a source refused, naming the cap-beam
// file (a missing fixed table or node-line table, named; a column name that cannot be used,
// a value that does not fit its column, a negative torsion dimension in a table
// "第%d类截面参数HBT", naming the section type), or a failed statement, naming its file.
void ImportCapTables(QSqlDatabase project, QSqlDatabase cap);

}  // namespace vantry
