#pragma once

// The number of set bits of a byte: sizes the masked block formats (one record per axis bit).
constexpr int nbit(unsigned char b)
{
    int n = 0;
    for (; b; b = static_cast<unsigned char>(b & (b - 1)))
        ++n;
    return n;
}

static_assert(nbit(0) == 0 && nbit(0x07) == 3 && nbit(0xFF) == 8, "bits of a byte");
