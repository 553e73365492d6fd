#include "engines/tendra/Stages.h"

#include "platform/ExitCode.h"

namespace tendra {

StageNotBuilt::StageNotBuilt(const std::string& stage)
    : engine::EngineError(stage + "尚未实现,计算中止", vantry::kEngineStageNotBuilt) {}

void ShearAndDeflection(TendraRun&, int, GirderKindResult&) {
    throw StageNotBuilt("斜截面抗剪与挠度计算(ShearAndDeflection)");
}

void WriteSectionReport(TendraRun&, int, const GirderKindResult&, const SectionResult&) {
    throw StageNotBuilt("截面验算计算书(WriteSectionReport)");
}

void WriteTendonReport(TendraRun&, int, GirderKindResult&) {
    throw StageNotBuilt("钢束布置计算书(WriteTendonReport)");
}

void WriteShearDeflectionReport(TendraRun&, int, GirderKindResult&) {
    throw StageNotBuilt("抗剪、挠度与材料数量计算书(WriteShearDeflectionReport)");
}

}  // namespace tendra
