/*
 * Decides from the environment whether a message should appear in a box. If so, it runs the
 * ArmatonMessage helper from the program directory with the caption and text as arguments, and
 * waits for it to exit. Whenever no box is wanted, or the helper does not finish normally, the
 * text goes to standard output instead.
 */
#include "rcengine/CompletionMessage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/ProgramDir.h"

extern char** environ;

namespace armaton {

// A variable counts as set only when it is present and non-empty; "is" needs an exact match.
bool MessageBoxWanted(const std::function<const char*(const char*)>& lookup) {
    auto set = [&](const char* name) {
        const char* value = lookup(name);
        return value != nullptr && *value != '\0';
    };
    auto is = [&](const char* name, const char* text) {
        const char* value = lookup(name);
        return value != nullptr && std::strcmp(value, text) == 0;
    };
    if (is("VANTRY_ENGINE_MESSAGES", "stdout"))
        return false;
    // Platforms without windows cannot show a box anybody could close.
    if (is("QT_QPA_PLATFORM", "offscreen") || is("QT_QPA_PLATFORM", "minimal"))
        return false;
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void ShowMessage(const std::string& caption, const std::string& text) {
    if (MessageBoxWanted([](const char* name) { return std::getenv(name); })) {
        std::string helper = vantry::ProgramFile("ArmatonMessage").string();
        // Copies are needed because argv wants non-const char pointers, which the const parameters
        // cannot give.
        std::string c = caption;
        std::string t = text;
        char* argv[] = {helper.data(), c.data(), t.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        // A spawn failure, a failed wait, a signal or a non-zero exit status all fall through to
        // the stdout line below.
        if (posix_spawn(&pid, helper.c_str(), nullptr, nullptr, argv, environ) == 0 &&
            waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return;
    }
    std::cout << text << std::endl;
}

}  // namespace armaton
