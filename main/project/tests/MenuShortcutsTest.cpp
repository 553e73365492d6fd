#include "main/project/MenuShortcuts.h"

#include <gtest/gtest.h>

using vantry::ItemForShortcut;
using vantry::MenuItemKey;

TEST(MenuShortcuts, FirstCarrierInMenuOrderDecidesAndADisabledOneBlocksTheKey) {
    // Visibility plays no part: hidden items are in the list like the others.
    const std::vector<MenuItemKey> items{
        {"Ctrl+N", true},     // 0
        {"", true},           // 1 an item without a key
        {"Shift+F2", false},  // 2 disabled
        {"Shift+F3", true},   // 3 e.g. hidden
        {"Shift+F2", true},   // 4 a later item with the same key
        {"Ctrl+F8", true},    // 5
        {"Ctrl+F8", false},   // 6
    };
    const struct {
        const char* key;
        std::optional<std::size_t> runs;
    } cases[] = {
        {"Ctrl+N", 0},  {"Shift+F3", 3},      {"Shift+F2", std::nullopt},
        {"Ctrl+F8", 5}, {"F9", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemForShortcut(items, c.key), c.runs) << c.key;
    EXPECT_EQ(ItemForShortcut({}, "Ctrl+N"), std::nullopt);
}
