#include "engines/common/ForceFileReader.h"

#include "engines/common/DeckReader.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engines/common/DeckRecords.h"
#include "engines/common/EngineError.h"

namespace engine {

namespace {

constexpr std::size_t kLead = 4;
constexpr std::size_t kFieldWidth = 9;
constexpr int kDecimals = 2;

[[noreturn]] void Fail(const std::string& name, std::size_t line, const std::string& what) {
    throw engine::EngineError("力文件 " + name + " 第" + std::to_string(line) + "行: " + what);
}

// 10^scale as std::pow gives it, each power worked out once: a force file has a thousand
// fields, nearly all with the same few scales.
double PowerOfTen(int scale) {
    constexpr int kLowest = -40;
    constexpr int kHighest = 40;
    if (scale < kLowest || scale > kHighest)
        return std::pow(10.0, scale);
    thread_local double power[kHighest - kLowest + 1] = {};
    thread_local bool known[kHighest - kLowest + 1] = {};
    const auto i = static_cast<std::size_t>(scale - kLowest);
    if (!known[i]) {
        power[i] = std::pow(10.0, scale);
        known[i] = true;
    }
    return power[i];
}

}  // namespace

std::optional<float> ParseF92(std::string_view field) {
    // The field without its blanks.
    std::string text(field.size(), ' ');
    std::size_t kept = 0;
    for (char c : field)
        if (c != ' ')
            text[kept++] = c;
    text.resize(kept);
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    double mantissa = 0.0;
    int digits = 0;
    bool point = false;
    int fraction = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            mantissa = mantissa * 10.0 + (c - '0');
            ++digits;
            if (point)
                ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    int exponent = 0;
    if (i < text.size()) {
        const char e = text[i];
        if (e != 'E' && e != 'e' && e != 'D' && e != 'd')
            return std::nullopt;
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i >= text.size())
            return std::nullopt;
        for (; i < text.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])) || exponent > 99)
                return std::nullopt;
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    // Without a decimal point the last two digits are the decimals.
    const int scale = exponent - (point ? fraction : kDecimals);
    const double value = mantissa * PowerOfTen(scale);
    if (!std::isfinite(value) || std::abs(value) > 3.0e38)
        return std::nullopt;
    return static_cast<float>(negative ? -value : value);
}

engine::GirderForces ReadDrText(const std::string& text, int computedGirders,
                                const std::string& name) {
    const std::vector<std::string> lines = SplitTextLines(text);
    const std::size_t needed = 3 * static_cast<std::size_t>(engine::kLoadCaseRows) *
                               static_cast<std::size_t>(computedGirders);
    if (lines.size() < needed)
        throw engine::EngineError("力文件 " + name + " 只有" + std::to_string(lines.size()) +
                                  "行,应有" + std::to_string(needed) + "行(" +
                                  std::to_string(computedGirders) + "片计算梁)");
    // More lines of values than the girders need: DR was written for another deck, and
    // reading on would put the shears and shear-moments of other girders in place.
    for (std::size_t i = needed; i < lines.size(); ++i)
        if (lines[i].find_first_not_of(' ') != std::string::npos)
            Fail(name, i + 1,
                 "多余的行: 力文件应有" + std::to_string(needed) + "行(" +
                     std::to_string(computedGirders) + "片计算梁),与输入数据文件不符");
    engine::GirderForces forces(computedGirders);
    std::size_t next = 0;
    bool allZero = true;
    for (engine::ForceKind kind : engine::kForceKinds) {
        engine::ForceArray& f = forces.of(kind);
        for (int g = 1; g <= computedGirders; ++g) {
            for (int r = 1; r <= engine::kLoadCaseRows; ++r) {
                const std::string& line = lines[next++];
                const std::size_t lineNumber = next;
                const std::size_t width = kLead + kFieldWidth * engine::kForceSections;
                if (line.size() < width)
                    Fail(name, lineNumber,
                         "应有" + std::to_string(width) + "个字符(4个空格和5个F9.2数),此行只有" +
                             std::to_string(line.size()) + "个");
                if (line.find_first_not_of(' ', width) != std::string::npos)
                    Fail(name, lineNumber, "第5个数之后还有内容");
                for (int s = 1; s <= engine::kForceSections; ++s) {
                    const std::string field = line.substr(
                        kLead + kFieldWidth * static_cast<std::size_t>(s - 1), kFieldWidth);
                    const auto value = ParseF92(field);
                    if (!value) {
                        const bool stars = field.find_first_not_of('*') == std::string::npos;
                        Fail(name, lineNumber,
                             std::string(engine::ForceKindName(kind)) + "第" + std::to_string(s) +
                                 "个数\"" + field + "\"" +
                                 (stars ? "超出F9.2的宽度(数值过大)" : "不是F9.2格式的数"));
                    }
                    // Forsel writes what its field holds, -99999.99 to 999999.99 (compared
                    // as read, in single precision: 999999.99 is read as 1e6); a value beyond
                    // them (an exponent in the field) was not written by it.
                    const DeckValueRule& field92 = deck::kRcForceRule;
                    if (!(*value >= static_cast<float>(field92.low) &&
                          *value <= static_cast<float>(field92.high)))
                        Fail(name, lineNumber,
                             std::string(engine::ForceKindName(kind)) + "第" + std::to_string(s) +
                                 "个数\"" + field +
                                 "\"超出F9.2的宽度(应在-99999.99与999999.99之间)");
                    f(g, r, s) = *value;
                    allZero = allZero && *value == 0.0f;
                }
            }
        }
    }
    // Every girder carries at least its own weight.
    if (allZero)
        throw engine::EngineError("力文件 " + name + " 中的内力全为0,不是内力计算的结果");
    return forces;
}

engine::GirderForces ReadDr(const std::filesystem::path& path, int computedGirders) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw engine::EngineError("力文件 " + path.filename().string() + " 不存在或不能打开");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw engine::EngineError("力文件 " + path.filename().string() + " 不能读");
    return ReadDrText(text, computedGirders, path.filename().string());
}

void ReadForceArray(DeckReader& deck, engine::ForceArray& array, engine::ForceKind kind) {
    constexpr std::size_t kPerGirder =
        static_cast<std::size_t>(engine::kLoadCaseRows * engine::kForceSections);
    for (int g = 1; g <= array.extent(1); ++g) {
        const std::string record = "第" + std::to_string(g) + "片梁" + engine::ForceKindName(kind);
        const std::vector<float> values = deck.readReals(kPerGirder, record, kAnyLines);
        deck::CheckValues<float>(deck, record, values, deck::kGivenResultRule);
        std::size_t i = 0;
        for (int r = 1; r <= engine::kLoadCaseRows; ++r)
            for (int s = 1; s <= engine::kForceSections; ++s)
                array(g, r, s) = values[i++];
    }
}

engine::GirderForces ReadForceArrays(DeckReader& deck, int computedGirders) {
    engine::GirderForces forces(computedGirders);
    for (engine::ForceKind kind : engine::kForceKinds)
        ReadForceArray(deck, forces.of(kind), kind);
    return forces;
}

}  // namespace engine
