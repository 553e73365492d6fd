/*
 * Ends engines with flushed exit codes and maps the truncated status that a driver receives back
 * to those codes.
 */
#include "ExitCode.h"

#include <cstdio>
#include <cstdlib>

namespace vantry {

void EndEngine(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

int EngineCodeFromExitStatus(int exitStatus) {
    // Status 233 gives 233 - 232 + 1000 = 1001.
    if (exitStatus >= 232 && exitStatus <= 235)
        return exitStatus - 232 + kEngineSuccess;
    return exitStatus;
}

bool EngineSucceeded(const EngineOutcome& outcome) {
    return outcome.started && !outcome.signalled && outcome.code == kEngineSuccess;
}

}  // namespace vantry
