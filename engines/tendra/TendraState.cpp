#include "engines/tendra/TendraState.h"

#include "engines/common/DeckRecords.h"

namespace tendra {

std::string GirderKey(int kind) {
    return kind == kEdgeGirder ? "边梁" : "中梁";
}

std::string SectionLabel(int section) {
    static const char* const kFixed[5] = {"支点截面", "1/8截面", "1/4截面", "3/8截面", "跨中截面"};
    if (section < 1 || section > engine::deck::kMaxCheckSections)
        throw engine::EngineError("验算截面号" + std::to_string(section) + "超出1至" +
                                  std::to_string(engine::deck::kMaxCheckSections));
    if (section <= 5)
        return kFixed[section - 1];
    return "变截面" + std::to_string(section - 5);
}

std::vector<int> DesignOrder(int count) {
    if (count < 0 || count > engine::deck::kMaxCheckSections)
        throw engine::EngineError("验算截面数" + std::to_string(count) + "超过" +
                                  std::to_string(engine::deck::kMaxCheckSections) + "," +
                                  std::string(engine::deck::kEngineLimit));
    std::vector<int> order;
    for (int j = 1; j <= count; ++j)
        order.push_back(j <= 5 ? 6 - j : j);
    return order;
}

}  // namespace tendra
