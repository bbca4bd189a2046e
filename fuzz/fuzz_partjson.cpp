// Fuzz target: the parts of a CAM project file, a JSON document (as text, and in Qt's binary
// representation, validated) with the array "parts_list" of part objects. Each object is read
// into a fresh part, written and read back, and the second record must be the first: what the
// reader takes the writer gives back unchanged. The part then gets its cut paths, is written
// again and measured. Whatever the objects hold (keys of the wrong type, elements that are no
// objects, huge or negative path numbers, numbers near the double's range): no crash, hang or
// undefined behaviour. Every document read is also written by BinaryJsonWriter, whose bytes
// Qt must read back, validated, as a document that writes the same bytes again and, for one
// read from text, as the document Qt's own writer gives.
#include "fuzzsupport.h"

#include <cam/binaryjsonwriter.h>
#include <cam/kimportpart.h>
#include <support/fakecorebase.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace
{

// Project files keep Qt's binary JSON representation, which Qt 5.15 marks deprecated.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QJsonDocument binaryDocument(const QByteArray &bytes)
{
    return QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
}

QByteArray recordText(const QJsonArray &records)
{
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

QByteArray qtBinary(const QJsonDocument &doc)
{
    return doc.toBinaryData();
}
QT_WARNING_POP

// `equal`: the document holds no number that differs from itself (text never holds one). The
// document read back is compared with the one Qt's own writer gives, not with `doc`: for keys
// holding a NUL Qt keeps an object's keys in an order of its own, which neither writer keeps.
void writeBack(const QJsonDocument &doc, bool equal)
{
    if (doc.isNull())
        return;
    const QByteArray bytes = BinaryJsonWriter::write(doc);
    const QJsonDocument back = binaryDocument(bytes);
    if (back.isNull() || BinaryJsonWriter::write(back) != bytes)
        zelFuzzFail("a document written in binary JSON does not read back",
                    QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
    // Qt writes no bytes for an empty document.
    const QJsonDocument viaQt = binaryDocument(qtBinary(doc));
    if (equal && !viaQt.isNull() && back != viaQt)
        zelFuzzFail("a document written in binary JSON reads back otherwise than Qt's",
                    QString::fromUtf8(doc.toJson(QJsonDocument::Compact)));
}

void readParts(const QJsonDocument &doc)
{
    if (!doc.isObject())
        return;
    const QJsonArray list = doc.object().value(QLatin1String("parts_list")).toArray();
    for (const QJsonValue &value : list) {
        if (!value.isObject())
            continue;
        QJsonObject obj = value.toObject();
        KImportPart part(0, QStringLiteral("layer"));
        const int parentId = part.readFromJson(obj);
        QJsonArray first;
        int nextId = 1;
        part.jsonSave(first, nextId, parentId);
        if (first.size() != 1 || nextId != 2)
            zelFuzzFail("a part without holes writes other than one record");

        QJsonObject again = first[0].toObject();
        KImportPart copy(0, QStringLiteral("layer"));
        if (copy.readFromJson(again) != parentId)
            zelFuzzFail("the parent id changes on a second read");
        QJsonArray second;
        nextId = 1;
        copy.jsonSave(second, nextId, parentId);
        if (recordText(first) != recordText(second))
            zelFuzzFail("a record read back writes differently", QString::fromUtf8(recordText(first)));

        part.updatePaths(0.5, part.external_());
        QJsonArray third;
        part.jsonSave(third, nextId, 0);
        part.refreshSize();
        part.getMidPoint();
    }
}

} // namespace

ZEL_FUZZ_TARGET(partjson)(const uint8_t *data, size_t size)
{
    // Projects of a few parts reach every key; larger ones only take longer.
    constexpr size_t MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    static FakeCoreBase core;
    ScopedCoreObject scope(&core);
    const QByteArray bytes = zelFuzzBytes(data, size);
    const QJsonDocument text = QJsonDocument::fromJson(bytes);
    const QJsonDocument binary = binaryDocument(bytes);
    writeBack(text, true);
    writeBack(binary, false);
    readParts(text);
    readParts(binary);
    return 0;
}
