#pragma once
// `count` different rows of a list, in random order: one offer never shows
// the same row twice. A list shorter than `count` gives each of its rows once.
#include <algorithm>
#include <vector>

#include "platform/core/Random.h"

namespace Jam {

template <class T>
std::vector<T> DrawDistinct(const std::vector<T>& rows, int count) {
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const int n = std::min(std::max(count, 0), static_cast<int>(rows.size()));
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(n));
    // The first n steps of a shuffle.
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::Range(i, static_cast<int>(order.size()));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
        result.push_back(rows[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
    }
    return result;
}

}  // namespace Jam
