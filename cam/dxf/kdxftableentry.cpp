/*
 * Keeps the data common to table entries; m_extPoint carries an open point from one parseCode call
 * to the next.
 */
#include <cam/dxf/kdxftableentry.h>

#include <cam/dxf/dxfreader.h>

KDxfTableEntry::~KDxfTableEntry() = default;

void KDxfTableEntry::parseCode(int code, dxfReader *reader)
{
    if (code == 2) {
        name = reader->stringValue();
    } else if (code == 70) {
        flags = reader->intValue();
    } else {
        KDxfVariant::parseExtendedData(code, reader, &extData, &m_extPoint);
    }
}

void KDxfTableEntry::reset()
{
    name.clear();
    flags = 0;
    // It points into a variant that extData owns, so both go together.
    m_extPoint = nullptr;
    extData.clear();
}
