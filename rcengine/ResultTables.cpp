// The three result tables, rewritten whole in one transaction after the last girder.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engines/common/ProjectCheck.h"
#include "engines/common/ResultCatalogue.h"
#include "platform/IniFile.h"
#include "rcengine/BeamDesignEngine.h"
#include "rcengine/CompletionMessage.h"

namespace armaton {

namespace {

using engine::results::kCrackDesignTable;
using engine::results::kFlexureDesignTable;
using engine::results::kShearDesignTable;

using engine::kSqlitePathLimit;

const char* const kSectionLabels[6] = {"", "", "1/8截面", "1/4截面", "3/8截面", "1/2截面"};

// CREATE TABLE name(c1 t1,c2 t2,...): the statement text as the project files have kept it.
std::string CreateSql(const engine::TableDefinition& table) {
    std::string sql = "CREATE TABLE " + table.name + "(";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += (i > 0 ? "," : "") + table.columns[i].name + " " + table.columns[i].type;
    return sql + ")";
}

std::string Insert(std::string_view table) {
    return "insert into " + std::string(table) + " values(";
}

// A stored value with four decimals. Only numbers reach the statements.
std::string F4(float value, int g) {
    if (!std::isfinite(value))
        throw engine::EngineError("第" + std::to_string(g) +
                                  "号梁的设计结果不是有限数，结果表无法写入");
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

// Opens the project and makes sure it is one before anything is written: an empty file, a
// database of another program or a project without its input tables is left as it is.
void OpenProject(CAdoConnection& connection, const std::string& path, const std::string& password) {
    if (!connection.OpenAccess(path, password, -1)) {
        std::string message = "数据库连接失败! 工程数据库\"" + path + "\"无法打开";
        std::error_code ec;
        const std::size_t length = std::filesystem::absolute(path, ec).string().size();
        if (!path.empty() && !ec && length > kSqlitePathLimit)
            message += engine::PathLengthNote(length, kSqlitePathLimit);
        ShowMessage("Armaton", "数据库连接失败!");
        throw engine::DatabaseError(message);
    }
    CAdoRecordSet tables(&connection);
    long count = 0;
    const bool read = tables.Open(std::string(engine::kProjectTablesSql), adCmdText, adOpenStatic,
                                  adLockReadOnly) &&
                      !tables.IsEOF() && tables.GetCollect(0L, count);
    tables.Close();
    if (!read || std::to_string(count) != engine::kProjectTableCount) {
        connection.Close();
        throw engine::DatabaseError(engine::NotAProjectMessage(path));
    }
}

}  // namespace

void CBeamDesignEngine::SaveResultTables() {
    const std::string password =
        vantry::Registry().read("\\Software\\Vantry", "DatabasePassword", "marigold");
    OpenProject(m_connection, m_projectPath, password);
    m_recordset.AttachConnection(&m_connection);
    m_recordset.PutCursorLocation(adUseClient);
    m_command.SetConnection(&m_connection);

    auto run = [&](const std::string& sql) {
        if (!m_command.PutCommandText(sql.c_str()) || !m_command.Execute(adCmdText)) {
            const std::string why = m_connection.GetLastError();
            throw engine::DatabaseError("结果表写入失败: " + sql + (why.empty() ? "" : ": ") + why);
        }
    };
    auto recreate = [&](const engine::TableDefinition& t) {
        run("DROP TABLE IF EXISTS [" + t.name + "]");
        run(CreateSql(t));
    };

    if (m_connection.BeginTrans() < 0)
        throw engine::DatabaseError("结果表写入失败: 无法开始事务: " + m_connection.GetLastError());
    // The drops, the creations and every row in one transaction: a failed statement or a
    // value that cannot be stored leaves the project's tables as they were.
    try {
        // 正截面抗弯设计, 抗裂设计, 抗剪设计
        for (const engine::TableDefinition& table : engine::results::ArmatonTables())
            recreate(table);
        const int d = m_nBarDiameter;
        for (int g = 1; g <= m_nGirders; ++g) {
            const GirderResults& r = m_results.at(static_cast<std::size_t>(g - 1));
            for (int s = 2; s <= 5; ++s)
                run(Insert(kFlexureDesignTable) + std::to_string(g) + ",'" + kSectionLabels[s] +
                    "'," +
                    // A section too small for its moment has no areas: the report says why.
                    (r.tooSmall[s] ? std::string("NULL,NULL,NULL,NULL")
                                   : F4(r.upperArea[s], g) + "," +
                                         std::to_string(BarCount(r.upperArea[s], d)) + "," +
                                         F4(r.lowerArea[s], g) + "," +
                                         std::to_string(BarCount(r.lowerArea[s], d))) +
                    ")");
        }
        for (int g = 1; g <= m_nGirders; ++g) {
            const GirderResults& r = m_results.at(static_cast<std::size_t>(g - 1));
            run(Insert(kCrackDesignTable) + std::to_string(g) + "," + F4(r.crackArea, g) + "," +
                std::to_string(BarCount(r.crackArea, d)) + "," + F4(r.crackRatio, g) + ")");
        }
        for (int g = 1; g <= m_nGirders; ++g) {
            const GirderResults& r = m_results.at(static_cast<std::size_t>(g - 1));
            for (std::size_t i = 0; i < r.bentPosition.size(); ++i)
                run(Insert(kShearDesignTable) + std::to_string(g) + "," + F4(r.stirrupSpacing, g) +
                    "," + F4(r.bentPosition[i], g) + "," + F4(r.bentArea[i], g) + "," +
                    std::to_string(BarCount(r.bentArea[i], d)) + ")");
        }
    } catch (...) {
        m_connection.RollbackTrans();
        throw;
    }
    if (!m_connection.CommitTrans())
        throw engine::DatabaseError("结果表写入失败: 提交失败: " + m_connection.GetLastError());
    m_connection.Close();
}

}  // namespace armaton
