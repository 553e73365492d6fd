#pragma once
// The one way the template library (which has no windows) shows a message box. A window
// program installs a sink that shows a modal box; the command-line tool and the default
// write "caption: text" to stderr; tests install a recorder.

#include <functional>
#include <string>
#include <string_view>

namespace templates {

// caption and text are UTF-8.
using MessageSink = std::function<void(std::string_view caption, std::string_view text)>;

// Installs `sink` (an empty one restores the default) and returns the one it replaces.
MessageSink SetMessageSink(MessageSink sink);

// Shows one message with an OK button through the installed sink.
void ShowMessage(std::string_view caption, std::string_view text);

}  // namespace templates
