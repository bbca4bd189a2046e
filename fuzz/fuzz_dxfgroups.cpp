// Fuzz target: the group records of a DXF drawing, the bytes read once by the text reader and
// once by the binary reader (as from the first code after the sentinel), record by record.
// Every record goes to a header store and to one entry of each table; a group 0 ends the
// entries as the file walker does (a line type updated, every entry reset) and reads one
// header variable by the record's name. Once readRec is false it stays false; text strings
// come simplified, binary data groups as hexadecimal digits; line weights keep their classes;
// a line type's count from the file never makes room beyond its bound.
#include "fuzzsupport.h"

#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <cam/dxf/kdxfappid.h>
#include <cam/dxf/kdxfdimstyle.h>
#include <cam/dxf/kdxfheader.h>
#include <cam/dxf/kdxfimagedef.h>
#include <cam/dxf/kdxflayer.h>
#include <cam/dxf/kdxflineweight.h>
#include <cam/dxf/kdxfltype.h>
#include <cam/dxf/kdxftextstyle.h>
#include <cam/dxf/kdxfvport.h>

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <memory>

namespace
{

// Drawings of a few hundred records reach every path; larger ones only take longer.
constexpr size_t MaxInputBytes = 64 * 1024;

bool knownLineWeight(int weightClass)
{
    return (weightClass >= 0 && weightClass <= 23) || weightClass == KDxfLineWeight::ByLayer ||
           weightClass == KDxfLineWeight::ByBlock || weightClass == KDxfLineWeight::Default;
}

bool hexDigits(const QString &text)
{
    if (text.size() % 2 != 0)
        return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

void checkLineType(const KDxfLType &ltype)
{
    const size_t size = ltype.pattern.size();
    if (ltype.patternIndex != int(size))
        zelFuzzFail("the line type counts other elements than it holds");
    if (ltype.pattern.capacity() > std::max<size_t>(KDxfLType::MaxReserved, 2 * size))
        zelFuzzFail("the line type made room beyond its bound",
                    QString::number(ltype.pattern.capacity()));
}

void walk(const QByteArray &bytes, bool binary)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<dxfReader> reader(
        binary ? static_cast<dxfReader *>(new dxfReaderBinary(&buffer))
               : new dxfReaderAscii(&buffer));

    KDxfHeader header;
    KDxfLType ltype;
    KDxfLayer layer;
    KDxfTextstyle style;
    KDxfVport vport;
    KDxfDimstyle dimstyle;
    KDxfAppId appId;
    KDxfImageDef imageDef;
    int code = 0;
    while (reader->readRec(&code)) {
        const QString text = reader->stringValue();
        if (reader->valueType() == dxfReader::String) {
            if (!binary && text != text.simplified())
                zelFuzzFail("a text string not simplified", text);
            if (binary && ((code >= 310 && code <= 319) || code == 1004) && !hexDigits(text))
                zelFuzzFail("a binary data group not in hexadecimal digits", text);
        }
        if (binary && (code < 0 || code >= 1072))
            zelFuzzFail("the binary reader took an unknown code", QString::number(code));
        header.parseCode(code, reader.get());
        ltype.parseCode(code, reader.get());
        layer.parseCode(code, reader.get());
        style.parseCode(code, reader.get());
        vport.parseCode(code, reader.get());
        dimstyle.parseCode(code, reader.get());
        appId.parseCode(code, reader.get());
        imageDef.parseCode(code, reader.get());
        checkLineType(ltype);
        if (!knownLineWeight(layer.lineWeight))
            zelFuzzFail("a layer line weight out of its classes",
                        QString::number(layer.lineWeight));
        if (code == 0) {
            ltype.update();
            if (ltype.elementCount != int(ltype.pattern.size()))
                zelFuzzFail("the line type update does not count its elements");
            const int before = header.variableCount();
            double d = 0;
            int i = 0;
            QString s;
            KDxfCoord c;
            switch (text.size() % 4) {
            case 0:
                header.getDouble(text, &d);
                break;
            case 1:
                header.getInt(text, &i);
                break;
            case 2:
                header.getStr(text, &s);
                break;
            default:
                header.getCoord(text, &c);
                break;
            }
            if (header.variableCount() < before - 1 || header.variableCount() > before)
                zelFuzzFail("a header read removed other than its variable", text);
            ltype.reset();
            layer.reset();
            style.reset();
            vport.reset();
            dimstyle.reset();
            appId.reset();
            imageDef.reset();
            if (!ltype.pattern.empty() || !layer.extData.empty() ||
                layer.lineType != QLatin1String("CONTINUOUS"))
                zelFuzzFail("a reset entry keeps what it read");
        }
    }
    if (reader->readRec(&code))
        zelFuzzFail("a record read after the end of the data");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    const QByteArray bytes = zelFuzzBytes(data, size);
    walk(bytes, false);
    walk(bytes, true);
    return 0;
}
