#pragma once
// The rows of a result table written by one prepared INSERT, its parameters bound once to a
// row buffer and refilled for every row.

#include <memory>
#include <string_view>
#include <vector>

#include "engines/common/ProjectConnection.h"

namespace engine {

enum class ParamKind { Text, Real, Integer };

// INSERT INTO [table] VALUES (?,...,?), prepared once with one parameter per kind, bound
// once to a row buffer. For every row: set each parameter, then execute. Texts are stored
// without trailing blanks; reals are cut by TruncateTowardZero(value, realDecimals).
// The rows belong to the run's transaction; finish() frees the statement after the last row.
class PreparedInsert {
  public:
    PreparedInsert(Database& db, std::string_view tableName, std::vector<ParamKind> kinds,
                   int realDecimals);
    ~PreparedInsert();
    PreparedInsert(const PreparedInsert&) = delete;
    PreparedInsert& operator=(const PreparedInsert&) = delete;

    // Parameter numbers count from 1 in the table's column order.
    void setText(int param, std::string_view text);
    void setReal(int param, float value);
    void setInteger(int param, int value);
    void execute();
    void finish();

    int rowsWritten() const { return rows_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> p_;
    int rows_ = 0;
};

}  // namespace engine
