#pragma once
// Rules of the main window that need no window: panel heights, the running-time text, and
// what the open project's control information decides about the reinforcement menus and
// the tendon drawing.

#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

#include "main/project/SettingsRows.h"

namespace vantry {

// Height of the upper panel (trees and work area) for a main window H pixels high:
// 3·H/4 above 566 pixels, else 3·H/5, both rounded toward zero.
int Panel1Height(int formHeight);

// "程序运行时间：hh:mm:ss" for the time since start; past midnight the day is added.
QString RunTimeText(const QTime& start, const QTime& now);

// The reinforcement and results menus of a project, from 控制信息.结构类型 and .计算信息.
struct ReinforcementMenus {
    QString preStressCaption;          // caption of "预应力筋设计" item
    bool preStressInformationVisible;  // "配筋基本信息"
    bool checkItemsVisible;            // NN1 .. NN6
    bool designItemsVisible;           // 正截面抗弯设计, 抗裂设计, 抗剪设计
    bool operator==(const ReinforcementMenus&) const = default;
};
ReinforcementMenus MenusForProject(const QString& structureType, const QString& calcInfo);

// Why a prestressed project cannot be computed with its middle girder reinforced on its own
// (边中梁配筋是否相同 不同) when it has no middle girder (one or two girders): the prestressed
// engine would design a girder kind without a girder. None for any other project, and none
// for a girder count that is not a number, which the deck's check names as such. The data
// check reports it and a computation is refused with it before anything is written or
// dropped.
std::optional<QString> MissingMiddleGirder(const ControlRow& control,
                                           const TransverseInfoRow& transverse);

// Why a prestressed project cannot be computed with its 预应力构件: a text other than the two
// the control dialog stores ("A类构件", "全预应力构件") has no member class, and the deck and
// the crack diagram would read it apart. "控制信息中的预应力构件应为“A类构件”或“全预应力构件”，
// 而不是“…”" with the text as stored ("空值" for an empty one). None for a reinforced-concrete
// project, whose engines do not read the class. The data check reports it, and the deck
// writer and a computation refuse it before anything is written or dropped.
std::optional<QString> MemberClassRefusal(const ControlRow& control);

// 预应力钢束每次起弯数 below 1 (an empty value, 0 or less), by which the anchor rows of a
// post-tensioned girder cannot be counted: "预应力筋设计中的预应力钢束每次起弯数应大于0，而不是…"
// with the value as stored ("空值" for an empty one).
QString BendCountBelowOneText(const QVariant& perBend);

// The bend-up groups of a tendon layer of n tendons (本层钢束总数) bent up k at a time
// (预应力钢束每次起弯数): 1 when n ≤ k, else ⌈n / k⌉. A k below 1 bends the layer up as one
// group: the design drawing shows such a layer so, and the deck refuses such a k where it
// counts anchor rows (BendCountRefusal).
int BendUpGroups(int tendons, int perBend);

// The anchor rows of a post-tensioned girder kind (1 the edge girder, 2 a middle one): the sum
// of the bend-up groups of the rows of its layer table (后张法边梁钢束信息 or
// 后张法中梁钢束信息), each group anchored on a row of its own. The design drawing stacks that
// many anchors on the support line, and the deck's middle-girder header counts them. A missing
// table or column throws DatabaseError.
int AnchorRowCount(QSqlDatabase db, int kind, int perBend);

// Why the deck cannot be written with the stored 预应力钢束每次起弯数: it counts the anchor rows
// of the middle girder's own tendon records by it, written for a post-tensioned project whose
// girders are reinforced differently (边中梁配筋是否相同 不同), so a count below 1 is refused
// there. None for any other project, and for a text that is no number (the deck's check of
// its numbers names that). The data check reports it and a computation is refused with it
// before anything is written or dropped.
std::optional<QString> BendCountRefusal(const ControlRow& control, const QVariant& perBend);

}  // namespace vantry
