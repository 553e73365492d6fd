// Armaton: designs the ordinary reinforcement of reinforced-concrete girders. Started by the
// main program with the program directory as its current directory, after the force engine
// has written DR; ends with 1000 when the report and the result tables are complete.
#include <memory>

#include "platform/ExitCode.h"
#include "rcengine/BeamDesignEngine.h"
#include "rcengine/CompletionMessage.h"

int main() {
    int code = 0;
    {
        // Large decks make the engine object large: it lives on the heap.
        auto engine = std::make_unique<armaton::CBeamDesignEngine>();
        code = engine->RunAll();
    }
    if (code == vantry::kEngineSuccess)
        armaton::ShowMessage("Armaton", "普通钢筋混凝土梁计算完成");
    vantry::EndEngine(code);
}
