// Forsel: started by the main program without arguments; the outcome is the exit code.
#include "engines/forsel/InternalForceMain.h"
#include "platform/ExitCode.h"
#include "platform/IniFile.h"

int main() {
    vantry::EndEngine(forsel::InternalForceMain(vantry::EngineSettingsFile()));
}
