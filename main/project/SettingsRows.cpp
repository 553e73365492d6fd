#include "SettingsRows.h"

#include "ProjectDb.h"
#include "ProjectTrees.h"

namespace vantry {

namespace {

// A column of a settings row by name, as FieldValue reads it.
class RowReader {
  public:
    RowReader(QSqlRecord row, const QString& table) : table_(table), row_(std::move(row)) {}
    QVariant value(const char* column) const {
        return FieldValue(row_, table_, QString::fromUtf8(column));
    }
    QString text(const char* column) const {
        const QVariant v = value(column);
        return v.isNull() ? QString() : v.toString();
    }

  private:
    const QString& table_;
    QSqlRecord row_;
};

}  // namespace

const QString& ControlTable() {
    static const QString name = QStringLiteral("控制信息");
    return name;
}

ControlRow ReadControlRow(QSqlDatabase db) {
    return ControlRowOf(FirstRow(db, ControlTable()));
}

ControlRow ControlRowOf(const QSqlRecord& row) {
    const RowReader r(row, ControlTable());
    ControlRow c;
    c.code = r.text("采用规范");
    c.structureType = r.text("结构类型");
    c.calculation = r.text("计算信息");
    c.method = r.text("预应力工艺");
    c.member = r.text("预应力构件");
    c.sectionsAlike = r.text("边中梁截面是否相同");
    c.reinforcementAlike = r.text("边中梁配筋是否相同");
    c.importance = r.value("结构重要性系数");
    c.frequency = r.value("简支梁结构基频");
    c.impact = r.value("汽车荷载冲击系数");
    return c;
}

}  // namespace vantry
