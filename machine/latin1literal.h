#pragma once

#include <QLatin1String>
#include <cstddef>

// "text"_l1: a Latin-1 view of a string literal, for the item name tests.
constexpr QLatin1String operator""_l1(const char *text, std::size_t size)
{
    return QLatin1String(text, int(size));
}
