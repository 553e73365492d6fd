#include "Notation.h"

#include <QLocale>
#include <QSqlRecord>

#include "DialogConventions.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"

namespace vantry {

namespace {
const std::array<const char*, 5> kColumns = {"桥梁名称", "设计单位", "计算者", "复核者",
                                             "计算日期"};
}  // namespace

QString NotationColumn(int i) {
    return QString::fromUtf8(kColumns.at(static_cast<size_t>(i)));
}

NotationTexts LoadNotation(QSqlDatabase db) {
    const NotesRow r = ReadNotesRow(db);
    NotationTexts texts;
    texts[0] = r.bridgeName;
    texts[1] = r.designUnit;
    texts[2] = r.computedBy;
    texts[3] = r.checkedBy;
    return texts;
}

QString DateTimeText(const QDateTime& moment) {
    return CalculationDateText(moment);
}

NotationTexts NotationForSave(const NotationTexts& texts) {
    NotationTexts stored = texts;
    for (int i = 0; i < 5; ++i)
        if (stored[i].isEmpty())
            stored[i] = NotationColumn(i);
    return stored;
}

NotationTexts SaveNotation(QSqlDatabase db, const NotationTexts& texts) {
    const NotationTexts stored = NotationForSave(texts);
    ColumnValues values;
    for (int i = 0; i < 5; ++i)
        values.push_back({NotationColumn(i), stored[i]});
    ReplaceSettingsRow(db, NotesTable(), values);
    return stored;
}

}  // namespace vantry
