/*
 * Stores single tagged values and turns extended data groups into a list of them. A point is
 * spread over three groups, so the caller keeps both the list and the pointer to the open point
 * between calls, and resets them together.
 */
#include <cam/dxf/kdxfvariant.h>

#include <cam/dxf/dxfreader.h>

void KDxfVariant::setString(int code, const QString &value)
{
    m_kind = String;
    m_code = code;
    m_string = value;
}

void KDxfVariant::setInt(int code, int value)
{
    m_kind = Integer;
    m_code = code;
    m_int = value;
}

void KDxfVariant::setDouble(int code, double value)
{
    m_kind = Double;
    m_code = code;
    m_double = value;
}

void KDxfVariant::setCoord(int code, const KDxfCoord &value)
{
    m_kind = Coord;
    m_code = code;
    m_coord = value;
}

void KDxfVariant::setCoordY(double value)
{
    if (m_kind == Coord)
        m_coord.y = value;
}

void KDxfVariant::setCoordZ(double value)
{
    if (m_kind == Coord)
        m_coord.z = value;
}

bool KDxfVariant::parseExtendedData(int code, dxfReader *reader,
                                    std::vector<std::unique_ptr<KDxfVariant>> *list,
                                    KDxfVariant **point)
{
    if (code >= 1000 && code <= 1005) {
        // The type of the second argument chooses the constructor, and with it the kind of the
        // variant.
        list->emplace_back(new KDxfVariant(code, reader->stringValue()));
    } else if (code >= 1010 && code <= 1013) {
        // The list holds pointers, so *point stays valid when later items make the list grow.
        list->emplace_back(new KDxfVariant(code, KDxfCoord(reader->doubleValue(), 0, 0)));
        *point = list->back().get();
    } else if (code >= 1020 && code <= 1023) {
        // With no open point the value is dropped, yet the code counts as handled. After 1010,
        // 1020, 1030 a further 1020 therefore cannot alter the finished point.
        if (*point)
            (*point)->setCoordY(reader->doubleValue());
    } else if (code >= 1030 && code <= 1033) {
        if (*point)
            (*point)->setCoordZ(reader->doubleValue());
        *point = nullptr;
    } else if (code >= 1040 && code <= 1042) {
        list->emplace_back(new KDxfVariant(code, reader->doubleValue()));
    } else if (code == 1070 || code == 1071) {
        list->emplace_back(new KDxfVariant(code, reader->intValue()));
    } else {
        return false;
    }
    return true;
}
