#pragma once
// The girders whose forces are computed: one rule for the main program, which names them in
// the deck and the result tree, and for the engines, which compute them.

namespace engine::rules {

// 主梁片数 n (at least 1). A symmetric deck (both sidewalks alike) is computed for its left
// half, the middle girder of an odd count included: ⌈n/2⌉; any other deck girder by girder.
constexpr int ComputedGirderCount(int girderCount, bool symmetricDeck) {
    return symmetricDeck ? (girderCount + 1) / 2 : girderCount;
}

// Whether a deck of 主梁片数 girders has a middle girder among those computed: an edge girder
// on either side and one between them at least, whatever the symmetry.
inline constexpr int kFewestGirdersWithMiddle = 3;
constexpr bool HasMiddleGirder(int girderCount) {
    return girderCount >= kFewestGirdersWithMiddle;
}

}  // namespace engine::rules
