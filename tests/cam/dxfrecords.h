#pragma once

// The records of a DXF group stream for tests: each group 0 begins the record its entity name
// calls for, and every group after it, up to the next group 0, goes to that record's own
// parseCode.
#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <cam/dxf/kdxf3dface.h>
#include <cam/dxf/kdxfarc.h>
#include <cam/dxf/kdxfblock.h>
#include <cam/dxf/kdxfellipse.h>
#include <cam/dxf/kdxfhatch.h>
#include <cam/dxf/kdxfimage.h>
#include <cam/dxf/kdxfinsert.h>
#include <cam/dxf/kdxfleader.h>
#include <cam/dxf/kdxflwpolyline.h>
#include <cam/dxf/kdxfmtext.h>
#include <cam/dxf/kdxfpolyline.h>
#include <cam/dxf/kdxfsolid.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/dxf/kdxfviewport.h>
#include <cam/dxf/kdxfxline.h>

#include <QBuffer>
#include <QFile>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace dxftest
{

// A record of the class its entity name calls for, and the parseCode of that class.
struct Record {
    std::unique_ptr<KDxfEntity> entity; // null for a name without a record class
    std::function<void(int, dxfReader *)> parse;
    QString name;

    template <typename T> T *as() const { return dynamic_cast<T *>(entity.get()); }
};

template <typename T> Record makeRecord()
{
    auto *record = new T;
    return {std::unique_ptr<KDxfEntity>(record),
            [record](int code, dxfReader *reader) { record->parseCode(code, reader); }, QString()};
}

inline Record recordFor(const QString &name)
{
    static const std::map<QString, std::function<Record()>> classes = {
        {"POINT", makeRecord<KDxfPoint>},
        {"LINE", makeRecord<KDxfLine>},
        {"XLINE", makeRecord<KDxfXline>},
        {"TRACE", makeRecord<KDxfTrace>},
        {"SOLID", makeRecord<KDxfSolid>},
        {"3DFACE", makeRecord<KDxf3Dface>},
        {"TEXT", makeRecord<KDxfText>},
        {"MTEXT", makeRecord<KDxfMText>},
        {"ELLIPSE", makeRecord<KDxfEllipse>},
        {"IMAGE", makeRecord<KDxfImage>},
        {"CIRCLE", makeRecord<KDxfCircle>},
        {"ARC", makeRecord<KDxfArc>},
        {"BLOCK", makeRecord<KDxfBlock>},
        {"INSERT", makeRecord<KDxfInsert>},
        {"POLYLINE", makeRecord<KDxfPolyline>},
        {"VERTEX", makeRecord<KDxfVertex>},
        {"HATCH", makeRecord<KDxfHatch>},
        {"VIEWPORT", makeRecord<KDxfViewport>},
        {"LWPOLYLINE", makeRecord<KDxfLWPolyline>},
        {"SPLINE", makeRecord<KDxfSpline>},
        {"LEADER", makeRecord<KDxfLeader>},
    };
    const auto found = classes.find(name);
    if (found == classes.end())
        return {nullptr, [](int, dxfReader *) {}, name};
    Record record = found->second();
    record.name = name;
    return record;
}

// The entities of a group stream, each group 0 beginning the record its name calls for and
// every group after it, up to the next group 0, handed to that record.
inline std::vector<Record> readEntities(const QByteArray &bytes, bool binary)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<dxfReader> reader;
    if (binary)
        reader.reset(new dxfReaderBinary(&buffer));
    else
        reader.reset(new dxfReaderAscii(&buffer));
    std::vector<Record> records;
    int code = 0;
    while (reader->readRec(&code)) {
        if (code == 0)
            records.push_back(recordFor(reader->stringValue()));
        else if (!records.empty())
            records.back().parse(code, reader.get());
    }
    return records;
}

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/dxf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", qPrintable(name));
    return file.readAll();
}

inline std::vector<Record> fixtureEntities(const QString &name)
{
    return readEntities(fixture(name), name.endsWith(QLatin1String(".dxfb")));
}

} // namespace dxftest
