// Positions in the lists of levels and campaigns, whose elements are told apart by identity.
#pragma once

#include <iterator>
#include <list>

namespace tarn::le {

/// The position of that very element, or -1.
template <typename T>
int PositionOf(const std::list<T>& list, const T& element) {
    int index = 0;
    for (const T& stored : list) {
        if (&stored == &element) return index;
        ++index;
    }
    return -1;
}

/// Null outside 0 .. size - 1.
template <typename T>
T* ElementAt(std::list<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &*std::next(list.begin(), index);
}

}  // namespace tarn::le
