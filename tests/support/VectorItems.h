#pragma once

#include "lumivex/Data/Vector.h"

#include <cstddef>
#include <vector>

// The elements of one of the libraries' own lists as a standard vector, in
// order, for comparisons in tests.
namespace VectorItems
{
template <class T>
std::vector<T> of(const Vector<T>& list)
{
    std::vector<T> items;
    for (std::size_t i = 0; i < list.size(); ++i) {
        items.push_back(list.at(i));
    }
    return items;
}
}
