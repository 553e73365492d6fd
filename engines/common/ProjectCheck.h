#pragma once
// What makes a file a project database, and the words an engine uses when the project cannot
// be opened: shared by the engines that write through ODBC's calls and the one that writes
// through the database classes.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The tables every project has, the one-row input tables the deck is written from: counted
// by this query, a project gives kProjectTableCount.
inline constexpr std::string_view kProjectTablesSql =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
    "('控制信息', '上构主跨横向信息', '上构主跨纵向信息')";
inline constexpr std::string_view kProjectTableCount = "3";

inline std::string NotAProjectMessage(const std::string& path) {
    return path + " 不是项目数据库: 缺少输入数据表";
}

// SQLite opens no file whose full path is longer than this (bytes).
inline constexpr std::size_t kSqlitePathLimit = 512;

// Added to a failed open of a path longer than the database can open.
inline std::string PathLengthNote(std::size_t length, std::size_t limit) {
    return "(路径长" + std::to_string(length) + "字节,数据库只能打开约" + std::to_string(limit) +
           "字节以内的路径)";
}

}  // namespace engine
