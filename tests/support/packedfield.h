#pragma once

// A field of a packed wire layout read as a value. QCOMPARE and the containers' appends take
// their arguments by reference, and a reference to a field that is not aligned for its type
// is undefined (the sanitizer reports it): QCOMPARE(copyOf(node.point[0].target), 5.0).
template <typename T>
constexpr T copyOf(T value)
{
    return value;
}
