#pragma once
// The error every engine routine throws for a problem the user has to act on: an unreadable
// deck, a missing file, a failed database call. The engine's main program turns it into a
// report line, a line on stderr and a failure exit code.

#include <stdexcept>
#include <string>

#include "platform/ExitCode.h"

namespace engine {

class EngineError : public std::runtime_error {
  public:
    explicit EngineError(const std::string& message, int exitCode = vantry::kEngineRunError)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

  private:
    int exitCode_;
};

// A failed database call: the exit code says the results did not reach the project.
class DatabaseError : public EngineError {
  public:
    explicit DatabaseError(const std::string& message)
        : EngineError(message, vantry::kEngineDatabaseError) {}
};

}  // namespace engine
