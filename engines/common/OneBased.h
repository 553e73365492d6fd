#pragma once
// Arrays indexed from 1, the way the engineering formulas number girders, nodes, load
// positions and sections. Storage is one std::vector with the first index running fastest;
// the index shift and the bounds check live in operator() and nowhere else.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

template <class T, std::size_t Rank>
class OneBased {
  public:
    OneBased() { extents_.fill(0); }

    // Extents of each dimension; an extent of 0 gives an empty array.
    template <class... E>
    requires(sizeof...(E) == Rank) explicit OneBased(E... extents) {
        extents_ = {static_cast<int>(extents)...};
        std::size_t total = 1;
        for (int e : extents_) {
            if (e < 0)
                throw std::invalid_argument("negative array extent " + std::to_string(e));
            total *= static_cast<std::size_t>(e);
        }
        values_.assign(total, T{});
    }

    template <class... I>
    requires(sizeof...(I) == Rank) T& operator()(I... index) {
        return values_[offset({static_cast<int>(index)...})];
    }
    template <class... I>
    requires(sizeof...(I) == Rank) const T& operator()(I... index) const {
        return values_[offset({static_cast<int>(index)...})];
    }

    // Extent of dimension d (1-based, like the indices).
    int extent(int d) const { return extents_.at(static_cast<std::size_t>(d - 1)); }
    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    void fill(const T& value) { values_.assign(values_.size(), value); }

    // All values in storage order (first index fastest).
    std::vector<T>& values() { return values_; }
    const std::vector<T>& values() const { return values_; }

  private:
    std::size_t offset(const std::array<int, Rank>& index) const {
        std::size_t place = 0;
        std::size_t stride = 1;
        for (std::size_t d = 0; d < Rank; ++d) {
            if (index[d] < 1 || index[d] > extents_[d])
                throw std::out_of_range("index " + std::to_string(index[d]) + " of dimension " +
                                        std::to_string(d + 1) + " outside 1.." +
                                        std::to_string(extents_[d]));
            place += static_cast<std::size_t>(index[d] - 1) * stride;
            stride *= static_cast<std::size_t>(extents_[d]);
        }
        return place;
    }

    std::array<int, Rank> extents_;
    std::vector<T> values_;
};

using RealArray1 = OneBased<float, 1>;
using RealArray2 = OneBased<float, 2>;
using RealArray3 = OneBased<float, 3>;
using RealArray4 = OneBased<float, 4>;
using IntArray1 = OneBased<int, 1>;

}  // namespace engine
