#pragma once
// The rule for a post-tensioned tendon's tensioning batch (张拉批次), read by the writer of the
// batch files: a whole number from 1 to the number of tendons of the girder. Tendra runs its
// anchoring check once per batch, so a batch beyond the tendons would only make it run long
// for nothing. The data check names a batch the writer refuses, in the writer's words, and a
// computation refuses it before anything is written.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <cmath>
#include <optional>
#include <vector>

#include "main/project/SettingsRows.h"

namespace vantry {

// What is wrong with a stored batch, none when it is a whole number from 1 to tendonCount.
// The text completes "张拉批次…", e.g. "“0”应为1到6之间的整数".
inline std::optional<QString> TensioningBatchProblem(const QVariant& batch, int tendonCount) {
    const QString range = QStringLiteral("应为1到%1之间的整数").arg(tendonCount);
    if (batch.isNull() || batch.toString().trimmed().isEmpty())
        return QStringLiteral("为空，") + range;
    bool ok = batch.typeId() != QMetaType::QByteArray;
    const double value = ok ? batch.toString().trimmed().toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value) || value != std::floor(value) || value < 1 ||
        value > tendonCount) {
        QString shown = batch.typeId() == QMetaType::QByteArray ? QStringLiteral("二进制数据")
                                                                : batch.toString();
        if (shown.size() > 20)
            shown = shown.left(20) + QStringLiteral("…");
        return QStringLiteral("“%1”").arg(shown) + range;
    }
    return std::nullopt;
}

// The first batch of a post-tensioned check table's rows (in the order the batch files take
// them) that is no whole number from 1 to the table's tendons (Σ 根数), named by table and
// tendon number; none when every batch is one.
std::optional<QString> TensioningBatchRefusal(const std::vector<QSqlRecord>& rows,
                                              const QString& table);

// The batch files' tables of the project, each read as the writer reads it: the edge
// girder's, and the middle girder's when the girders are reinforced differently; only for a
// post-tensioned prestressed project in check mode, the batch files being read for no other.
// The first refusal, or none.
std::optional<QString> DeckBatchRefusal(QSqlDatabase db, const ControlRow& control);

}  // namespace vantry
