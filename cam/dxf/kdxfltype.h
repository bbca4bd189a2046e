#pragma once

#include <cam/dxf/kdxftableentry.h>

#include <vector>

// KDxfLType: an entry of the LTYPE table, a line type with its dash pattern.
class KDxfLType : public KDxfTableEntry
{
public:
    // The most pattern elements room is made for ahead of them, whatever count the file gives.
    static constexpr int MaxReserved = 1024;

    KDxfLType();

    void parseCode(int code, dxfReader *reader);
    void reset();
    // elementCount and patternLength from the elements read: their number and the sum of their
    // sizes.
    void update();

    QString description;         // 3
    int elementCount = 0;        // 73
    double patternLength = 0;    // 40
    std::vector<double> pattern; // 49, one element a group
    int patternIndex = 0;        // the 49 groups read
};
