#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class KImportPart;
class KSequencePart;

// KCamProjectFile: a CAM project as a ".ucam" file holds it, one JSON object in Qt's binary JSON
// representation: "lead_size", "kerf", the parts and their holes under "parts_list" (flat, each
// hole after its part, naming it as "parent_id") and the cutting sequence under
// "sequence_list".
//
// The writer side is static: it builds the object from the project and writes its bytes whole
// or not at all. A reader object holds what one file gave: the values it found, the top-level
// parts with their holes attached and the sequence entries linked to their paths; it owns them
// until they are taken. Any thread; one object on one thread at a time.
class KCamProjectFile
{
public:
    KCamProjectFile() = default;
    KCamProjectFile(const KCamProjectFile &) = delete;
    KCamProjectFile &operator=(const KCamProjectFile &) = delete;
    ~KCamProjectFile();

    // The name a save writes: `name` with ".ucam" appended unless it ends with it already
    // (case-sensitive).
    static QString fileNameFor(const QString &name);

    // The project's object. The leads of `sequence` are numbered from 2000001 in sequence
    // order (those their parts still hold: a changed project's old sequence may name freed
    // ones), the parts written with ids from 1000000; then `rebuild`, when given, makes the
    // sequence anew into `sequence` before it is written.
    static QJsonObject projectObject(double leadSize, double kerf,
                                     const QVector<KImportPart *> &parts,
                                     QList<KSequencePart *> *sequence,
                                     const std::function<void(QList<KSequencePart *> *)> &rebuild = {});
    // The object's bytes as the file holds them; empty, with the reason in `error`, when the
    // object does not fit the representation.
    static QByteArray toBytes(const QJsonObject &object, QString *error = nullptr);
    // Replaces the file `path` with `bytes` once they are all written; false, the old file
    // kept and the reason in `error`, on failure.
    static bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

    // Reads the bytes of a project file. False, with nothing kept, when they are not one
    // valid binary JSON object. Keys of another JSON type keep the defaults; unknown keys are
    // ignored. A part whose "parent_id" names a top-level part read before becomes its hole;
    // every other part is a top-level part. Every sequence entry is kept, linked to the first
    // part with a path starting at its point (the parts keep the cut paths and leads read).
    bool read(const QByteArray &bytes);

    // What read found; the parts and entries stay owned by this object until taken.
    bool hasLeadSize = false;
    bool hasKerf = false;
    double leadSize = 0.0;
    double kerf = 0.0;
    QString layer = QStringLiteral("layer");
    QVector<KImportPart *> parts;
    QList<KSequencePart *> sequence;

    // Hands the parts and entries over (the object no longer deletes them).
    QVector<KImportPart *> takeParts();
    QList<KSequencePart *> takeSequence();

private:
    void clear();
};
