#pragma once

// The CAM project's parts in a project file, the way the CAM screen writes and reads them: the
// parts under "parts_list" with their cutting sequence, in Qt's binary JSON representation.
#include <cam/binaryjsonwriter.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QVector>

// Project files keep Qt's binary JSON representation: BinaryJsonWriter writes it, refusing a
// document that does not fit; Qt reads it (a call Qt 5.15 marks deprecated).
inline QByteArray projectFileBytes(const QJsonDocument &doc, QString *error = nullptr)
{
    return BinaryJsonWriter::write(doc, error);
}
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
// The document, or a null one when the bytes are not valid binary JSON.
inline QJsonDocument projectFileDocument(const QByteArray &bytes)
{
    return QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
}
QT_WARNING_POP

// What a project file read gives: the top-level parts (their holes attached), the entries
// addToSequenceList made for them and the saved entries, each re-attached to its path.
struct CamProjectFile {
    CamProjectFile() = default;
    CamProjectFile(const CamProjectFile &) = delete;
    CamProjectFile &operator=(const CamProjectFile &) = delete;
    ~CamProjectFile()
    {
        qDeleteAll(generated);
        qDeleteAll(saved);
        qDeleteAll(parts);
    }
    QVector<KImportPart *> parts;
    QList<KSequencePart *> generated;
    QList<KSequencePart *> saved;
};

// Numbers the leads of the sequence from 2000001 in sequence order, writes the top-level
// parts with ids from 1000000 and the sequence entries. Empty bytes, and the reason in
// `error`, when the project does not fit the file's representation.
inline QByteArray saveCamProject(const QVector<KImportPart *> &parts,
                                 const QList<KSequencePart *> &sequence, QString *error = nullptr)
{
    for (int i = 0; i < sequence.size(); ++i) {
        if (sequence[i]->lead)
            sequence[i]->lead->idx = 2000001 + i;
    }
    QJsonArray list;
    int nextId = 1000000;
    for (KImportPart *part : parts)
        part->jsonSave(list, nextId, 0);
    QJsonArray entries;
    for (const KSequencePart *entry : sequence) {
        QJsonObject obj;
        obj.insert("external", entry->external);
        obj.insert("ignore", entry->ignore);
        obj.insert("path_type", entry->path_type);
        obj.insert("path_id", entry->path_id);
        obj.insert("lead_x", entry->lead ? entry->lead->x2 : 0.0);
        obj.insert("lead_y", entry->lead ? entry->lead->y2 : 0.0);
        const bool start = entry->path && !entry->path->vertices.isEmpty();
        obj.insert("path_x", start ? entry->path->vertices.first().x : 0.0);
        obj.insert("path_y", start ? entry->path->vertices.first().y : 0.0);
        entries.append(obj);
    }
    QJsonObject root;
    root.insert("parts_list", list);
    root.insert("sequence", entries);
    return projectFileBytes(QJsonDocument(root), error);
}

// saveCamProject into the file `path`, which is replaced only once the whole project is
// written: a project that does not fit, or a file that cannot be written, leaves what was
// there and gives false with the reason in `error`.
inline bool saveCamProjectFile(const QString &path, const QVector<KImportPart *> &parts,
                               const QList<KSequencePart *> &sequence, QString *error = nullptr)
{
    QString reason;
    const QByteArray bytes = saveCamProject(parts, sequence, &reason);
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("The project is not saved to %1: %2").arg(path, reason);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = QStringLiteral("The project is not saved to %1: %2")
                         .arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

// Reads a file saveCamProject wrote into `out`; false, `out` untouched and the reason in
// `error`, when the bytes are not a valid binary JSON document. A part whose parent is a
// top-level part read before becomes its hole; every other part is a top-level part.
inline bool loadCamProject(const QByteArray &bytes, CamProjectFile &out, QString *error = nullptr)
{
    const QJsonDocument doc = projectFileDocument(bytes);
    if (doc.isNull() || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("The file is not a project file in binary JSON");
        return false;
    }
    const QJsonObject root = doc.object();
    const QJsonArray list = root.value("parts_list").toArray();
    for (const QJsonValue &value : list) {
        if (!value.isObject())
            continue;
        QJsonObject obj = value.toObject();
        auto *part = new KImportPart(0, QStringLiteral("layer"));
        const int parentId = part->readFromJson(obj);
        KImportPart *parent = nullptr;
        if (parentId > 0) {
            for (KImportPart *top : qAsConst(out.parts)) {
                if (top->part_id == parentId) {
                    parent = top;
                    break;
                }
            }
        }
        if (parent) {
            parent->appendPart(part);
        } else {
            out.parts.append(part);
            part->addToSequenceList(&out.generated);
        }
    }
    const QJsonArray entries = root.value("sequence").toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject obj = value.toObject();
        auto *entry = new KSequencePart;
        entry->external = obj.value("external").toBool(true);
        entry->ignore = obj.value("ignore").toBool(false);
        entry->path_type = obj.value("path_type").toInt(0);
        entry->path_id = obj.value("path_id").toInt(-1);
        out.saved.append(entry);
        const double leadX = obj.value("lead_x").toDouble();
        const double leadY = obj.value("lead_y").toDouble();
        const double pathX = obj.value("path_x").toDouble();
        const double pathY = obj.value("path_y").toDouble();
        for (KImportPart *part : qAsConst(out.parts)) {
            if (part->checkSequenceFit(leadX, leadY, pathX, pathY, entry))
                break;
        }
    }
    return true;
}
