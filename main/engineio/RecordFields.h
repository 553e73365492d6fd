#pragma once
// Fields of a stored row by their column names, written as UTF-8 literals: the reads the
// deck's record writers share.
#include <QSqlRecord>
#include <QString>

#include "main/project/ProjectDb.h"

namespace vantry::engineio {

inline QString text(const QSqlRecord& r, const char* column) {
    return TextField(r, QString::fromUtf8(column));
}
inline double real(const QSqlRecord& r, const char* column) {
    return DoubleField(r, QString::fromUtf8(column));
}
inline int integer(const QSqlRecord& r, const char* column) {
    return IntField(r, QString::fromUtf8(column));
}

}  // namespace vantry::engineio
