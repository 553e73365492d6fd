// Refusal of deck values that break their physical bounds (declared with the ranges in
// DeckRecords), naming the deck's line. Apart from the rules themselves because it needs the
// deck reader, which the main program does not link.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"
#include "engines/common/EngineError.h"

namespace engine::deck {

namespace {

// Why value i of values breaks `bound`, or empty.
std::string Breach(PhysicalBound bound, std::span<const float> values, std::size_t i, float span) {
    // Returns the text appended to the refusal message, so an empty result means the value keeps
    // this bound; the comparisons read neighbouring values through the same span.
    const float v = values[i];
    switch (bound) {
        case PhysicalBound::AboveZero:
            return v > 0.0f ? "" : ",应大于0";
        case PhysicalBound::NotNegative:
            return v >= 0.0f ? "" : ",不能小于0";
        // The first value has nothing before it and passes; equal neighbours pass too, so heights
        // 0, 0.5, 0.5 pass while 0.5 then 0.4 is refused at the second.
        case PhysicalBound::NotDescending:
            return i == 0 || v >= values[i - 1]
                       ? ""
                       : ",小于前一个值" + GeneralNumber(values[i - 1]) + ",应由下往上排列";
        // Strict, unlike NotDescending: abscissae 0, 5, 5 are refused at the third value.
        case PhysicalBound::Ascending:
            return i == 0 || v > values[i - 1]
                       ? ""
                       : ",不大于前一个值" + GeneralNumber(values[i - 1]) + ",应依次增大";
        // Only the last of several values is tested, against the first: node heights 0.0, 0.6, 0.0
        // are refused at the third value, since 0.0 is not above 0.0.
        case PhysicalBound::Rises:
            return i + 1 < values.size() || i == 0 || v > values[0]
                       ? ""
                       : ",不高于第一个值" + GeneralNumber(values[0]) + ",截面应有高度";
        case PhysicalBound::WithinSpan:
            return v <= span ? "" : ",超出主梁计算跨径" + GeneralNumber(span);
        // Only the last value is tested: with a span of 20 the last station must be at 10 or
        // beyond.
        case PhysicalBound::ReachesMidSpan:
            return i + 1 < values.size() || v >= span / 2.0f
                       ? ""
                       : ",未到跨中" + GeneralNumber(span / 2.0f) + ",截面变化点应输入到主梁跨中";
    }
    // Reached only for a bound value the switch does not name, which then passes.
    return "";
}

[[noreturn]] void RefuseValue(const DeckReader& deck, std::string_view title, std::size_t i,
                              int number, float value, const DeckValueRule& rule,
                              const std::string& why) {
    // The value's number is its place in the record, and the rule's name, when it has one, follows
    // in brackets.
    std::string what = std::string(title) + "第" + std::to_string(number) + "个值";
    if (!rule.name.empty())
        what += "(" + std::string(rule.name) + ")";
    // The line is looked up from the value's index within this read.
    throw DeckError(deck.name() + " 第" + std::to_string(deck.lineOf(i)) + "行: " + what + "为" +
                    GeneralNumber(value) + why);
}

}  // namespace

void CheckPhysicalBounds(const DeckReader& deck, std::string_view title, std::string_view record,
                         std::string_view list, std::span<const float> values,
                         const DeckValueRule& rule, float span, int firstValue) {
    // The bounds are fetched once per call; each value is tested against them in order, and the
    // first breach throws.
    const std::vector<PhysicalBound> bounds = PhysicalBoundsOf(record, list);
    for (std::size_t i = 0; i < values.size(); ++i)
        for (PhysicalBound bound : bounds) {
            const std::string why = Breach(bound, values, i, span);
            if (!why.empty())
                RefuseValue(deck, title, i, firstValue + static_cast<int>(i), values[i], rule, why);
        }
}

void CheckPhysicalBounds(const DeckReader& deck, std::string_view title, std::string_view record,
                         std::string_view list, std::span<const float> values,
                         std::span<const DeckValueRule> rules, float span) {
    const std::vector<PhysicalBound> bounds = PhysicalBoundsOf(record, list);
    // With no rules nothing is checked; value i takes rules[i % size], so with two rules the third
    // value takes the first rule again.
    for (std::size_t i = 0; i < values.size() && !rules.empty(); ++i)
        for (PhysicalBound bound : bounds) {
            const std::string why = Breach(bound, values, i, span);
            if (!why.empty())
                RefuseValue(deck, title, i, static_cast<int>(i) + 1, values[i],
                            rules[i % rules.size()], why);
        }
}

void CheckPhysicalBounds(const DeckReader& deck, std::string_view record,
                         std::span<const float> values, std::span<const DeckValueRule> rules,
                         int firstValue) {
    // Stops at the shorter of values and rules, and asks for the bounds of each value's own
    // number.
    for (std::size_t i = 0; i < values.size() && i < rules.size(); ++i) {
        const int number = firstValue + static_cast<int>(i);
        for (PhysicalBound bound : PhysicalBoundsOf(record, "", number)) {
            const std::string why = Breach(bound, values, i, 0.0f);
            if (!why.empty())
                RefuseValue(deck, record, i, number, values[i], rules[i], why);
        }
    }
}

}  // namespace engine::deck
