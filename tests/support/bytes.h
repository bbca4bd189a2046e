#pragma once

#include <QByteArray>
#include <initializer_list>

// A byte string written as numbers: bytes({0xBD, 0x82, 'v'}).
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}
