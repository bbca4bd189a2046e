#include <cam/dxf/kdxftableentry.h>

#include <cam/dxf/dxfreader.h>

KDxfTableEntry::~KDxfTableEntry() = default;

void KDxfTableEntry::parseCode(int code, dxfReader *reader)
{
    if (code == 2) {
        name = reader->stringValue();
    } else if (code == 70) {
        flags = reader->intValue();
    } else if (code >= 1000 && code <= 1005) {
        extData.emplace_back(new KDxfVariant(code, reader->stringValue()));
    } else if (code >= 1010 && code <= 1013) {
        extData.emplace_back(new KDxfVariant(code, KDxfCoord(reader->doubleValue(), 0, 0)));
        m_extPoint = extData.back().get();
    } else if (code >= 1020 && code <= 1023) {
        if (m_extPoint)
            m_extPoint->setCoordY(reader->doubleValue());
    } else if (code >= 1030 && code <= 1033) {
        if (m_extPoint)
            m_extPoint->setCoordZ(reader->doubleValue());
        m_extPoint = nullptr;
    } else if (code >= 1040 && code <= 1042) {
        extData.emplace_back(new KDxfVariant(code, reader->doubleValue()));
    } else if (code == 1070 || code == 1071) {
        extData.emplace_back(new KDxfVariant(code, reader->intValue()));
    }
}

void KDxfTableEntry::reset()
{
    name.clear();
    flags = 0;
    m_extPoint = nullptr;
    extData.clear();
}
