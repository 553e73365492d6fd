// The section blocks of the deck: how the girder's cross-section changes along the span,
// station by station, with the node lines of the section type that applies from there on.

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SectionRows.h"
#include "main/tables/InputTables.h"

namespace vantry::engineio {
namespace {

// The 截面信息 row and the node lines of each section type, each read once: the blocks
// below go over the stations several times, and stations share their section types.
class SectionTypes {
  public:
    explicit SectionTypes(QSqlDatabase db) : db_(std::move(db)), infos_(db_) {}

    // The 截面信息 row of a section type; an empty record (read as zeros) when there is none.
    const QSqlRecord& info(int sectionType) {
        const QSqlRecord* row = infos_.of(sectionType);
        return row != nullptr ? *row : none_;
    }

    // The node lines of a section type, bottom to top. Their number must be the node-line
    // count of the section type (组合后节线数, 0 without a 截面信息 row): the engines read as
    // many node lines as that count says.
    const std::vector<QSqlRecord>& nodeLines(int sectionType) {
        const auto known = nodes_.find(sectionType);
        if (known != nodes_.end())
            return known->second;
        const QString table = SectionNodeTable(db_, sectionType, QStringLiteral("截面数据"));
        auto rows = NodeLinesInOrder(db_, sectionType);
        const int count = IntField(info(sectionType), QStringLiteral("组合后节线数"));
        if (static_cast<size_t>(std::max(count, 0)) != rows.size() || count < 0)
            throw DeckError(
                QStringLiteral("截面信息中截面类型%1的组合后节线数为%2，而节线表“%3”有%4行")
                    .arg(sectionType)
                    .arg(count)
                    .arg(table)
                    .arg(rows.size())
                    .toStdString());
        return nodes_.emplace(sectionType, std::move(rows)).first->second;
    }

  private:
    QSqlDatabase db_;
    SectionInfoRows infos_;
    QSqlRecord none_;
    std::map<int, std::vector<QSqlRecord>> nodes_;
};

}  // namespace

QString SectionNodeTable(QSqlDatabase db, int sectionType, const QString& what) {
    const QString table = QString::fromStdString(SectionNodeTableName(sectionType));
    if (!TableExists(db, table))
        throw DeckError(QStringLiteral("截面类型%1的节线表“%2”不存在，无法写入%3")
                            .arg(sectionType)
                            .arg(table, what)
                            .toStdString());
    return table;
}

void WriteSectionBlock(QSqlDatabase db, const QString& stationTable, DeckText& deck) {
    const auto stations = ChangePointsInOrder(db, stationTable);
    const auto typeOf = [](const QSqlRecord& station) {
        return IntField(station, QStringLiteral("截面类型号"));
    };
    SectionTypes types(db);

    // StationRecord: the distance of every station from the left support (m).
    for (const auto& station : stations)
        deck.real(DoubleField(station, QStringLiteral("距左支点的距离")));
    deck.endLine();

    // NodeCountRecords: node lines after compositing, then before compositing (the same
    // count again for a section that is not composite). Counts go out as integral reals.
    for (const auto& station : stations) {
        const QSqlRecord& info = types.info(typeOf(station));
        const double after = DoubleField(info, QStringLiteral("组合后节线数"));
        deck.real(after);
        deck.real(TextField(info, QStringLiteral("组合截面")) == QStringLiteral("否")
                      ? after
                      : DoubleField(info, QStringLiteral("组合前节线数")));
        deck.endLine();
    }
    deck.endLine();

    // ChordWidthRecords: effective top and bottom widths (m).
    for (const auto& station : stations) {
        const QSqlRecord& info = types.info(typeOf(station));
        deck.real(DoubleField(info, QStringLiteral("上缘计算宽度")));
        deck.real(DoubleField(info, QStringLiteral("下缘计算宽度")));
        deck.endLine();
    }
    deck.endLine();

    // NodeHeightRecords and NodeWidthRecords: every node line of the station's section type,
    // however many its 组合后节线数 announces.
    for (const QString& column : {QStringLiteral("至下缘高度"), QStringLiteral("初始宽度")}) {
        for (const auto& station : stations) {
            for (const auto& node : types.nodeLines(typeOf(station)))
                deck.real(DoubleField(node, column));
            deck.endLine();
        }
        deck.endLine();
    }
}

}  // namespace vantry::engineio
