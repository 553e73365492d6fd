#include "templates/TemplateMessages.h"

#include <iostream>
#include <utility>

namespace templates {
namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

}  // namespace

MessageSink SetMessageSink(MessageSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void ShowMessage(std::string_view caption, std::string_view text) {
    if (Sink()) {
        Sink()(caption, text);
        return;
    }
    std::cerr << caption << ": " << text << '\n';
}

}  // namespace templates
