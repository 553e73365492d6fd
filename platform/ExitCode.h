#pragma once
// Engine exit codes. The engines end with 1000 (success) or 1001..1003 (tendon failures of
// the prestressed engine); Linux keeps the low 8 bits of an exit status, so these arrive at
// the driver as 232..235 and are mapped back here.

namespace vantry {

inline constexpr int kEngineSuccess = 1000;
inline constexpr int kTooFewTendons = 1001;
inline constexpr int kTendonAreaShort = 1002;
inline constexpr int kTendonsTooHigh = 1003;
// Run-time errors of an engine: unreadable deck, missing file, failed database call.
inline constexpr int kEngineRunError = 2;
inline constexpr int kEngineDatabaseError = 3;

// Ends the engine process with one of the codes above (after flushing the C streams).
[[noreturn]] void EndEngine(int code);

// What the driver learns from a finished process.
struct EngineOutcome {
    bool started = true;     // false when the program could not be started at all
    bool signalled = false;  // killed or crashed
    int code = 0;            // the engine's code: 232..235 mapped back to 1000..1003
};

// Maps a raw exit status (0..255) back to the engine's code.
int EngineCodeFromExitStatus(int exitStatus);
// True only for an engine that exited normally with the success code.
bool EngineSucceeded(const EngineOutcome& outcome);

}  // namespace vantry
