#pragma once

#include <utility>

// The tube part's stable bubble sorts, shared by its contour lists, its point lists and the
// contours' mitre lists.

// Passes that swap neighbours whose key is strictly greater, until a pass swaps nothing or
// n - 1 passes are made.
template <typename List, typename Key> void tubeBubbleSort(List &list, Key key)
{
    const int n = list.size();
    for (int pass = 0; pass < n - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (key(list[i]) > key(list[i + 1])) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// One pass from the front that swaps neighbours whose key is strictly greater.
template <typename List, typename Key> void tubeBubbleOnce(List &list, Key key)
{
    for (int i = 0; i + 1 < list.size(); ++i) {
        if (key(list[i]) > key(list[i + 1]))
            std::swap(list[i], list[i + 1]);
    }
}
