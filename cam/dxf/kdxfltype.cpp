/*
 * Collects a line type's dash pattern element by element and can recompute its count and length.
 */
#include <cam/dxf/kdxfltype.h>

#include <cam/dxf/dxfreader.h>

#include <cmath>

KDxfLType::KDxfLType() : KDxfTableEntry(LineType) {}

void KDxfLType::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 3:
        description = reader->stringValue();
        break;
    case 73:
        // The count comes from the file: it only makes room, within bounds; the elements
        // themselves are appended as their groups come.
        elementCount = reader->intValue();
        // A count of -5 reserves nothing and 5000 reserves 1024; unclamped, a negative count would
        // become an enormous size_t.
        pattern.reserve(size_t(qBound(0, elementCount, MaxReserved)));
        break;
    case 40:
        patternLength = reader->doubleValue();
        break;
    case 49:
        pattern.push_back(reader->doubleValue());
        ++patternIndex;
        break;
    default:
        KDxfTableEntry::parseCode(code, reader);
        break;
    }
}

void KDxfLType::reset()
{
    KDxfTableEntry::reset();
    description.clear();
    elementCount = 0;
    patternLength = 0;
    pattern.clear();
    pattern.shrink_to_fit();
    patternIndex = 0;
}

void KDxfLType::update()
{
    elementCount = int(pattern.size());
    patternLength = 0;
    // Gaps are negative, so sizes are summed: 0.5 and -0.25 give 0.75, not 0.25. Both values read
    // from the file are overwritten.
    for (double element : pattern)
        patternLength += std::fabs(element);
}
