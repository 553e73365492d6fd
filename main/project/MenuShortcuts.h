#pragma once
// Which menu item a shortcut key runs. The main menu has items that are hidden but still
// answer their keys; a key runs the first item in menu order that carries it, visible or
// not, provided that item is enabled. When that first item is disabled the key does
// nothing: it does not fall through to a later item with the same key.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

struct MenuItemKey {
    std::string shortcut;  // portable key text such as "Shift+F3"; empty for none
    bool enabled = true;
};

// Index into itemsInMenuOrder of the item that key runs, or nothing.
std::optional<std::size_t> ItemForShortcut(const std::vector<MenuItemKey>& itemsInMenuOrder,
                                           std::string_view key);

}  // namespace vantry
