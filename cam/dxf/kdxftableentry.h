#pragma once

#include <cam/dxf/kdxfvariant.h>

#include <QString>

#include <memory>
#include <vector>

class dxfReader;

// KDxfTableEntry: what every entry of a drawing's TABLES and OBJECTS sections keeps, its name
// (2), its flags (70) and its extended data (1000-1071), the base of one class per table. Each
// takes the records of its entry one at a time; a subclass handles its own codes and hands the
// rest on to this one, which ignores every code it does not list.
class KDxfTableEntry
{
public:
    enum TableType {
        LineType = 1,
        Layer = 2,
        TextStyle = 3,
        DimStyle = 4,
        Vport = 5,
        AppId = 7,
        ImageDef = 8,
    };

    explicit KDxfTableEntry(TableType type) : tType(type) {}
    virtual ~KDxfTableEntry();
    KDxfTableEntry(const KDxfTableEntry &) = delete;
    KDxfTableEntry &operator=(const KDxfTableEntry &) = delete;

    void parseCode(int code, dxfReader *reader);
    // Name, flags and extended data back to their defaults, for the next entry.
    void reset();

    const TableType tType;
    QString name;
    int flags = 0;
    // Extended data: strings (1000-1005), points (1010-1013, their y 1020-1023 and z
    // 1030-1033), doubles (1040-1042) and integers (1070, 1071), in file order.
    std::vector<std::unique_ptr<KDxfVariant>> extData;

private:
    // The point of extended data that its y and z groups still go to; null when none does.
    KDxfVariant *m_extPoint = nullptr;
};
