/*
 * Sorts positions instead of the texts themselves, so m_Items keeps its order: the texts "b", "a",
 * "b" give the order 1, 0, 2.
 */
#include "base/uniarray.h"

#include <algorithm>

#include "base/indexsort.h"

namespace Uni {

void StringArray::GetSortIndex(std::vector<int>& order) const
{
    order.clear();
    order.resize(m_Items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return CompareTextBytes(m_Items[static_cast<size_t>(a)], m_Items[static_cast<size_t>(b)]) < 0;
    });
}

}  // namespace Uni
