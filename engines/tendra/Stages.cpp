#include "engines/tendra/Stages.h"

#include "platform/ExitCode.h"

namespace tendra {

StageNotBuilt::StageNotBuilt(const std::string& stage)
    : engine::EngineError(stage + "尚未实现,计算中止", vantry::kEngineStageNotBuilt) {}

}  // namespace tendra
