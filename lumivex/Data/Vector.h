#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QtGlobal>

#include <opencv2/core/types.hpp>

#include <cstddef>
#include <vector>

// The libraries' own list: a standard vector behind a virtual destructor, so
// that lists can be handed around and deleted through a pointer.
template <class DataType>
class LUMIVEX_EXPORT Vector
{
    INSTANCE_COUNTED

public:
    Vector() = default;
    virtual ~Vector() = default;

    void push_back(const DataType& value) { data.push_back(value); }
    std::size_t size() const { return data.size(); }
    void clear() { data.clear(); }

    // An index at or past the end stops the program: callers index only
    // inside the list.
    DataType& at(std::size_t i)
    {
        checkIndex(i);
        return data[i];
    }
    const DataType& at(std::size_t i) const
    {
        checkIndex(i);
        return data[i];
    }

    // How many elements the predicate accepts; the size is read anew before
    // each step.
    virtual int countIf(bool (*predicate)(DataType))
    {
        int count = 0;
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (predicate(data[i])) {
                ++count;
            }
        }
        return count;
    }

private:
    void checkIndex(std::size_t i) const
    {
        if (i >= data.size()) {
            qFatal("Vector::at: index %zu outside a list of %zu elements", i, data.size());
        }
    }

    std::vector<DataType> data;
};

// The two lists the libraries carry: point lists and groups of them.
extern template class LUMIVEX_EXPORT Vector<cv::Point_<int>>;
extern template class LUMIVEX_EXPORT Vector<Vector<cv::Point_<int>>>;
