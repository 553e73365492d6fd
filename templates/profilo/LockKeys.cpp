/*
 * Reports whether the keyboard's caps, num and scroll locks are on. LightOf reads the brightness
 * of every LED entry whose name ends in the lock's suffix. IsOn uses that answer when there is
 * one, and falls back to the flag that Pressed flips only when no entry gave a readable
 * brightness.
 */
#include "templates/profilo/LockKeys.h"

#include <fstream>
#include <string>
#include <string_view>

namespace profilo {

namespace {

std::string_view LightName(LockKey key) {
    switch (key) {
        case LockKey::Caps:
            return "::capslock";
        case LockKey::Num:
            return "::numlock";
        case LockKey::Scroll:
            return "::scrolllock";
    }
    return "";
}

}  // namespace

std::optional<bool> LockKeys::LightOf(LockKey key) const {
    const std::string_view suffix = LightName(key);
    std::error_code ec;
    std::filesystem::directory_iterator it(m_ledDir, ec);
    if (ec)
        return std::nullopt;
    std::optional<bool> lit;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::ifstream in(entry.path() / "brightness");
        int brightness = 0;
        if (!(in >> brightness))
            continue;
        // Any readable entry makes the answer present, and any brightness above zero makes it
        // true. For example, two keyboards reading 0 and 1 give true, while entries whose
        // brightness cannot be read leave it unset.
        lit = lit.value_or(false) || brightness > 0;
    }
    return lit;
}

bool LockKeys::IsOn(LockKey key) const {
    if (const std::optional<bool> lit = LightOf(key))
        return *lit;
    return m_pressed[static_cast<std::size_t>(key)];
}

void LockKeys::Pressed(LockKey key) {
    auto& on = m_pressed[static_cast<std::size_t>(key)];
    on = !on;
}

}  // namespace profilo
