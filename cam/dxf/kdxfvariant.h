#pragma once

#include <cam/dxf/kdxfcoord.h>

#include <QString>

#include <memory>
#include <vector>

class dxfReader;

// KDxfVariant: one tagged value of a DXF record (a header variable, an extended data item),
// with the group code it came with. Setting a kind sets kind, code and value together; the
// fields of the other kinds keep what they held.
class KDxfVariant
{
public:
    enum Kind { String = 0, Integer = 1, Double = 2, Coord = 3, None = 4 };

    KDxfVariant() = default;
    KDxfVariant(int code, const QString &value) { setString(code, value); }
    KDxfVariant(int code, int value) { setInt(code, value); }
    KDxfVariant(int code, double value) { setDouble(code, value); }
    KDxfVariant(int code, const KDxfCoord &value) { setCoord(code, value); }

    void setString(int code, const QString &value);
    void setInt(int code, int value);
    void setDouble(int code, double value);
    void setCoord(int code, const KDxfCoord &value);
    // The y or z of a coordinate; nothing for a variant of another kind.
    void setCoordY(double value);
    void setCoordZ(double value);

    // A group of extended data (1000-1071) appended to *list: strings 1000-1005, a point begun
    // by 1010-1013 that becomes *point, its y by 1020-1023 and its z by 1030-1033 (which close
    // it), doubles 1040-1042, integers 1070 and 1071. False for a code outside them.
    static bool parseExtendedData(int code, dxfReader *reader,
                                  std::vector<std::unique_ptr<KDxfVariant>> *list,
                                  KDxfVariant **point);

    Kind kind() const { return m_kind; }
    int code() const { return m_code; }
    QString stringValue() const { return m_string; }
    int intValue() const { return m_int; }
    double doubleValue() const { return m_double; }
    KDxfCoord coordValue() const { return m_coord; }

private:
    Kind m_kind = None;
    int m_code = 0;
    QString m_string;
    int m_int = 0;
    double m_double = 0;
    KDxfCoord m_coord;
};
