// Tendra: started by the main program without arguments; the outcome is the exit code.
#include "engines/tendra/PrestressedBeamMain.h"
#include "platform/ExitCode.h"
#include "platform/IniFile.h"

int main() {
    vantry::EndEngine(tendra::PrestressedBeamMain(vantry::EngineSettingsFile()));
}
