#pragma once
// How the internal-force engine takes the special vehicle (特载) the deck gives it: one rule for
// Forsel and for the main program's data check, which tells the user where the vehicle
// computed is not the one entered.
//
// Units: m, kN.

#include <array>

namespace engine::rules {

// A special vehicle of fewer axles is none: no special-vehicle load is computed.
inline constexpr int kLeastSpecialVehicleAxles = 2;

// A standard vehicle of the urban classes: on an urban deck it stands for every vehicle the
// engine loads, the special vehicle included.
struct UrbanVehicle {
    int axleCount;
    int firstCritical;
    int lastCritical;
    std::array<float, 5> positions;  // m
    std::array<float, 5> loads;      // kN

    float totalLoad() const {
        float total = 0.0F;
        for (int i = 0; i < axleCount; ++i)
            total += loads[static_cast<std::size_t>(i)];
        return total;
    }
};

// 城市A级 and 城市B级.
inline constexpr UrbanVehicle kUrbanA{
    5, 2, 5, {0.0F, 3.6F, 4.8F, 10.8F, 18.0F}, {60.0F, 140.0F, 140.0F, 200.0F, 160.0F}};
inline constexpr UrbanVehicle kUrbanB{
    3, 2, 3, {0.0F, 3.6F, 4.8F, 0.0F, 0.0F}, {60.0F, 120.0F, 120.0F, 0.0F, 0.0F}};

// The standard vehicle of an urban deck (urban-bridge flag 1) of class code 1 (城市A级) or 2
// (城市B级), which replaces the special vehicle; null for a highway deck, which takes the
// special vehicle as given, and for any other class code.
inline const UrbanVehicle* UrbanStandardVehicle(int urbanBridgeFlag, float classCode) {
    if (urbanBridgeFlag != 1)
        return nullptr;
    if (classCode == 1.0F)
        return &kUrbanA;
    if (classCode == 2.0F)
        return &kUrbanB;
    return nullptr;
}

}  // namespace engine::rules
