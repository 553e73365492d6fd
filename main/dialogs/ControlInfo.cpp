/*
 * Translates the 控制信息 settings row between stored texts and the dialog's list indices.
 * LoadControlChoices reads the row and maps each text to its position in the matching list,
 * keeping the ControlChoices default when nothing matches. SaveControlChoices maps indices back to
 * stored texts, rejecting out-of-range ones, and writes them through a single UpdateSettingsRow.
 * It then derives the menus from the stored structure and mode texts.
 */
#include "ControlInfo.h"

#include "DialogConventions.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"

namespace vantry {

namespace {
// The stored code texts differ from the long texts CodeItems shows; the two lists correspond by
// position. Loading and saving therefore use this list, not CodeItems.
const QStringList kCodes = {kCode85, kCode2004};
const QStringList kMembers = {kMemberA, kFullyPrestressed};

// The item whose stored text the value is, or the default.
int pick(const QStringList& stored, const QString& value, int fallback) {
    // Matching is by exact text, so a stored value with extra spaces or other wording gives -1 and
    // the fallback index.
    const int i = stored.indexOf(value);
    return i < 0 ? fallback : i;
}
}  // namespace

QStringList CodeItems() {
    return {QStringLiteral("公路桥涵设计规范85～89(JTJ021-89,JTJ023-85)"),
            QStringLiteral("公路桥涵设计规范2004版(JTG D60-2004,JTG D62-2004)")};
}
QStringList StructureStyleItems() {
    return {kPrestressed, kReinforcedConcrete};
}
QStringList ComputeMethodItems() {
    return {kTendonDesign, kTendonCheck};
}
QStringList AlikeItems() {
    return {kAlike, kDifferent};
}
QStringList PreStressMethodItems() {
    return {kPretensioned, kPostTensioned};
}

ControlChoices LoadControlChoices(QSqlDatabase db) {
    const ControlRow r = ReadControlRow(db);
    ControlChoices c;
    c.computeMethod = pick(ComputeMethodItems(), r.calculation, c.computeMethod);
    c.code = pick(kCodes, r.code, c.code);
    c.structureStyle = pick(StructureStyleItems(), r.structureType, c.structureStyle);
    c.design = pick(AlikeItems(), r.reinforcementAlike, c.design);
    c.section = pick(AlikeItems(), r.sectionsAlike, c.section);
    c.member = pick(kMembers, r.member, c.member);
    c.preStressMethod = pick(PreStressMethodItems(), r.method, c.preStressMethod);
    // A null importance leaves the default empty text. A numeric one is reformatted in the user's
    // locale, and a non-numeric one is shown as stored, so the user can correct it.
    if (!r.importance.isNull()) {
        bool ok = false;
        const double value = r.importance.toDouble(&ok);
        c.importance = ok ? FloatToText(value) : r.importance.toString();
    }
    return c;
}

bool PrestressControlsEnabled(int structureStyle) {
    return structureStyle == 0;
}

ReinforcementMenus SaveControlChoices(QSqlDatabase db, const ControlChoices& c) {
    // Converted before anything else, so a bad factor throws ConversionError before any write.
    const double importance = TextToFloat(c.importance, QStringLiteral("结构重要性系数"));
    // An index outside the list throws DialogError; a member of -1 never reaches it because of the
    // guard below.
    auto item = [](const QStringList& items, int i) {
        if (i < 0 || i >= items.size())
            throw DialogError(QStringLiteral("无效的选择: %1").arg(i));
        return items.at(i);
    };
    const bool prestressed = c.structureStyle == 0;
    ColumnValues values = {
        {QStringLiteral("采用规范"), item(kCodes, c.code)},
        {QStringLiteral("预应力工艺"), item(PreStressMethodItems(), c.preStressMethod)},
    };
    if (c.member >= 0)
        values.push_back({QStringLiteral("预应力构件"), item(kMembers, c.member)});
    const QString structure = item(StructureStyleItems(), c.structureStyle);
    const QString mode = item(ComputeMethodItems(), c.computeMethod);
    values.push_back({QStringLiteral("结构类型"), structure});
    // For reinforced concrete the 计算信息 column is left out of the update, so its stored value stays
    // as it was.
    if (prestressed)
        values.push_back({QStringLiteral("计算信息"), mode});
    values.push_back({QStringLiteral("边中梁截面是否相同"), item(AlikeItems(), c.section)});
    values.push_back({QStringLiteral("边中梁配筋是否相同"), item(AlikeItems(), c.design)});
    values.push_back({QStringLiteral("结构重要性系数"), importance});
    UpdateSettingsRow(db, ControlTable(), values);
    // The mode text is passed even when it was not written for a non-prestressed structure.
    return MenusForProject(structure, mode);
}

}  // namespace vantry
