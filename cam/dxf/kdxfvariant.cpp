#include <cam/dxf/kdxfvariant.h>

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
