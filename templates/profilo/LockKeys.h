#pragma once
// The state of the caps, num and scroll locks for the status bar's indicators. Where the
// kernel shows the keyboard's lock lights (/sys/class/leds/<device>::capslock and the like)
// they are read; where it does not (a remote or virtual display), each press of a lock key
// seen by the program turns its indicator over, starting from off.

#include <array>
#include <filesystem>
#include <optional>

namespace profilo {

enum class LockKey { Caps = 0, Num = 1, Scroll = 2 };

class LockKeys {
  public:
    // `ledDir`: where the lights are listed (the kernel's /sys/class/leds).
    explicit LockKeys(std::filesystem::path ledDir = "/sys/class/leds")
        : m_ledDir(std::move(ledDir)) {}

    bool IsOn(LockKey key) const;
    // A press of the lock key seen by the program.
    void Pressed(LockKey key);

    // On when any light of that lock is lit; nothing when no light of it is listed.
    std::optional<bool> LightOf(LockKey key) const;

  private:
    std::filesystem::path m_ledDir;
    std::array<bool, 3> m_pressed{};
};

}  // namespace profilo
