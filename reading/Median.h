#pragma once

// The robust middle the reading measures with: of an even count the upper of the two
// middle values, so that a measure is always one that was taken.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ZantrelReading {

// Needs at least one value.
template <typename T>
T medianOf(std::vector<T> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace ZantrelReading
