#pragma once
// The engine's messages to the user (the completion message, a failed database connection):
// a message box when a display is present, shown by the small helper ArmatonMessage of the
// program directory; otherwise (no display, a platform
// without windows, VANTRY_ENGINE_MESSAGES=stdout, or no helper) a line on standard output.

#include <functional>
#include <string>

namespace armaton {

// True when the message should go to a box, judged from the environment (lookup returns
// the variable's value, or nullptr when unset).
bool MessageBoxWanted(const std::function<const char*(const char*)>& lookup);

// Shows the message and returns when the user has closed the box (or at once).
void ShowMessage(const std::string& caption, const std::string& text);

}  // namespace armaton
