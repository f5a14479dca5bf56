#pragma once

// The robust middle the reading measures with: of an even count the upper of the two
// middle values, so that a measure is always one that was taken.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ZantrelReading {

// The value that `index` values of the sorted ones stand before. Needs index < size.
template <typename T>
T rankedAt(std::vector<T> values, std::size_t index) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(index);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Needs at least one value.
template <typename T>
T medianOf(std::vector<T> values) {
    const std::size_t middle = values.size() / 2;
    return rankedAt(std::move(values), middle);
}

// The value `share` of the way from the least to the greatest, counted in whole steps
// down: the lower of the two middles at one half. Needs at least one value.
template <typename T>
T quantileOf(std::vector<T> values, double share) {
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return rankedAt(std::move(values), index);
}

// The value ⌊size · part / whole⌋ values of the sorted ones stand before: a share
// counted exactly. Needs at least one value and part < whole.
template <typename T>
T shareOf(std::vector<T> values, std::size_t part, std::size_t whole) {
    const std::size_t index = values.size() * part / whole;
    return rankedAt(std::move(values), index);
}

}  // namespace ZantrelReading
