// Where the completion message goes: a box only when a display is there to show it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "rcengine/CompletionMessage.h"

namespace armaton {
namespace {

TEST(CompletionMessage, ABoxOnlyWithADisplayThatCanShowIt) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        bool box;
    } cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "minimal"}}, false},
        {{{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, true},
        {{{"DISPLAY", ":0"}, {"VANTRY_ENGINE_MESSAGES", "stdout"}}, false},
    };
    for (const Case& c : cases) {
        const bool box = MessageBoxWanted([&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(box, c.box) << c.env.size();
    }
}

}  // namespace
}  // namespace armaton
