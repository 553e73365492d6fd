#pragma once
// The girders whose forces are computed: one rule for the main program, which names them in
// the deck and the result tree, and for the engines, which compute them.

namespace engine::rules {

// 主梁片数 n (at least 1). A symmetric deck (both sidewalks alike) is computed for its left
// half, the middle girder of an odd count included: ⌈n/2⌉; any other deck girder by girder.
constexpr int ComputedGirderCount(int girderCount, bool symmetricDeck) {
    return symmetricDeck ? (girderCount + 1) / 2 : girderCount;
}

}  // namespace engine::rules
