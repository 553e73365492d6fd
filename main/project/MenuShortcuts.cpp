/*
 * Walks the items in menu order; the first item carrying the key decides, and nothing when it is
 * disabled.
 */
#include "MenuShortcuts.h"

namespace vantry {

std::optional<std::size_t> ItemForShortcut(const std::vector<MenuItemKey>& itemsInMenuOrder,
                                           std::string_view key) {
    if (key.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < itemsInMenuOrder.size(); ++i) {
        if (itemsInMenuOrder[i].shortcut != key)
            continue;
        if (!itemsInMenuOrder[i].enabled)
            return std::nullopt;
        return i;
    }
    return std::nullopt;
}

}  // namespace vantry
