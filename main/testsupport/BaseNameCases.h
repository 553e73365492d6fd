#pragma once
// Project paths and the project base name every program of the system takes from each: the
// engines name their reports by it and the main program looks for them under it, so the
// engines' and the main program's tests check their own function against this one table.

namespace vantry::testing {

struct BaseNameCase {
    const char* path;  // UTF-8
    const char* base;
};

inline constexpr BaseNameCase kBaseNameCases[] = {
    {"/home/a/bridge.vty", "bridge"},
    {"D:\\qiao\\A1.vty", "A1"},
    {"bridge.vty", "bridge"},
    {"/a/b.c/d.vty", "d"},
    {"/a/ab.vty", "ab"},
    {"/a/x.y", ""},
    {"/a/.vt", ""},
    {"", ""},
    {"C:\\projects\\桥梁一.vty", "桥梁一"},
    {"/work/桥梁一号.vty", "桥梁一号"},
    {"/work/桥;一.vty", "桥;一"},
    {"/home/u/桥 梁/大桥.vty", "大桥"},
    {"/a/桥 梁.vty", "桥 梁"},  // blanks inside stay
    {"/a;b/x.vty   ", "x"},     // trailing blanks are no part of the name
    {"/a/桥梁一号.vty  ", "桥梁一号"},
    {"/a/b/  ", ""},
    {"/a/桥梁.mdbx", "桥梁."},            // the last four characters, whatever they are
    {"/a/桥梁一号二三四五", "桥梁一号"},  // characters, not bytes
    {"/a/一二三", ""},
    {"/a/桥\U00020000\U00020001\U00020002\U00020003", "桥"},  // nor UTF-16 units
};

}  // namespace vantry::testing
