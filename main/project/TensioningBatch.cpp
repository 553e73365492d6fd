#include "TensioningBatch.h"

#include <QStringList>
#include <algorithm>
#include <climits>

#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/StoredChoices.h"

namespace vantry {

std::optional<QString> TensioningBatchRefusal(const std::vector<QSqlRecord>& rows,
                                              const QString& table) {
    long long tendons = 0;
    for (const auto& r : rows)
        tendons += std::max(0, IntField(r, QStringLiteral("根数")));
    const int count = static_cast<int>(std::min<long long>(tendons, INT_MAX));
    for (size_t i = 0; i < rows.size(); ++i) {
        const QVariant batch = FieldValue(rows[i], table, QStringLiteral("张拉批次"));
        if (const auto why = TensioningBatchProblem(batch, count)) {
            // Named by its tendon number, as the dialog's grid shows it.
            const QVariant number = rows[i].value(QStringLiteral("钢束编号"));
            const QString tendon = number.isNull()
                                       ? QStringLiteral("第%1行").arg(i + 1)
                                       : QStringLiteral("第%1号钢束").arg(number.toString());
            return QStringLiteral("表“%1”中%2的张拉批次%3，无法写入张拉批次文件")
                .arg(table, tendon, *why);
        }
    }
    return std::nullopt;
}

std::optional<QString> DeckBatchRefusal(QSqlDatabase db, const ControlRow& control) {
    if (control.structureType != kPrestressed || control.calculation != kTendonCheck ||
        control.method != kPostTensioned)
        return std::nullopt;
    QStringList tables = {TendonTable(kTendonCheck, kPostTensioned, 1)};
    if (control.reinforcementAlike == kDifferent)
        tables << TendonTable(kTendonCheck, kPostTensioned, 2);
    for (const QString& table : tables) {
        if (!TableExists(db, table))
            continue;
        const auto rows = SelectAll(db, QStringLiteral("select * from %1 order by [Y2], [钢束编号]")
                                            .arg(QuoteIdentifier(table)));
        if (auto refusal = TensioningBatchRefusal(rows, table))
            return refusal;
    }
    return std::nullopt;
}

}  // namespace vantry
