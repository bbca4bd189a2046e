#include "kcamprojectfile.h"

#include "binaryjsonwriter.h"
#include "kcontour.h"
#include "kimportpart.h"
#include "klead.h"
#include "ksequencepart.h"

#include <core/fileutils.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <utility>

KCamProjectFile::~KCamProjectFile()
{
    clear();
}

void KCamProjectFile::clear()
{
    qDeleteAll(sequence);
    sequence.clear();
    qDeleteAll(parts);
    parts.clear();
}

QString KCamProjectFile::fileNameFor(const QString &name)
{
    if (name.endsWith(QLatin1String(".ucam")))
        return name;
    return name + QLatin1String(".ucam");
}

QJsonObject KCamProjectFile::projectObject(
    double leadSize, double kerf, const QVector<KImportPart *> &parts,
    QList<KSequencePart *> *sequence,
    const std::function<void(QList<KSequencePart *> *)> &rebuild)
{
    QJsonObject root;
    root.insert(QStringLiteral("lead_size"), leadSize);
    root.insert(QStringLiteral("kerf"), kerf);
    for (int i = 0; i < sequence->size(); ++i) {
        // An edit remakes its part's cut paths and leads and leaves the sequence naming the
        // freed ones until it is rebuilt (below): only a lead its part still holds is numbered.
        const KSequencePart *entry = sequence->at(i);
        if (entry->lead && entry->part && entry->part->leads.contains(entry->lead))
            entry->lead->idx = 2000001 + i;
    }
    QJsonArray list;
    int nextId = 1000000;
    for (KImportPart *part : parts)
        part->jsonSave(list, nextId, 0);
    root.insert(QStringLiteral("parts_list"), list);
    if (rebuild)
        rebuild(sequence);
    QJsonArray entries;
    for (const KSequencePart *entry : qAsConst(*sequence)) {
        QJsonObject obj;
        obj.insert(QStringLiteral("external"), entry->external);
        obj.insert(QStringLiteral("ignore"), entry->ignore);
        obj.insert(QStringLiteral("path_type"), entry->path_type);
        obj.insert(QStringLiteral("path_id"), entry->path_id);
        if (entry->lead) {
            obj.insert(QStringLiteral("lead_x"), entry->lead->x2);
            obj.insert(QStringLiteral("lead_y"), entry->lead->y2);
        }
        if (entry->path && !entry->path->vertices.isEmpty()) {
            obj.insert(QStringLiteral("path_x"), entry->path->vertices.first().x);
            obj.insert(QStringLiteral("path_y"), entry->path->vertices.first().y);
        }
        entries.append(obj);
    }
    root.insert(QStringLiteral("sequence_list"), entries);
    return root;
}

QByteArray KCamProjectFile::toBytes(const QJsonObject &object, QString *error)
{
    return BinaryJsonWriter::write(QJsonDocument(object), error);
}

bool KCamProjectFile::writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return replaceFileWhole(path, bytes, error);
}

// A number key rounded to an integer; `fallback` when it is missing, of another type or
// beyond what an int holds.
static int roundedInt(const QJsonObject &obj, const char *key, int fallback)
{
    const QJsonValue value = obj.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const double d = value.toDouble();
    if (!(d > -2147483648.0 && d < 2147483647.0))
        return fallback;
    return qRound(d);
}

namespace
{

// The box of the first vertices of the cut and island paths of a part and of its holes.
struct StartBox {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    void add(const KImportPart *part)
    {
        for (const QList<KContour *> *paths : {&part->OutContours, &part->OutIslands}) {
            for (const KContour *path : *paths) {
                if (!path || path->vertices.isEmpty())
                    continue;
                const double x = path->vertices.first().x;
                const double y = path->vertices.first().y;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
        if (part->children) {
            for (const KImportPart *hole : qAsConst(*part->children))
                add(hole);
        }
    }
    // Whether a path of the part may start at (x, y): the fit takes starts within 1e-6.
    bool near(double x, double y) const
    {
        return x >= minX - 1e-6 && x <= maxX + 1e-6 && y >= minY - 1e-6 && y <= maxY + 1e-6;
    }
};

} // namespace

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
// Project files keep Qt's binary JSON, which Qt 5.15 reads only through a call it marks
// deprecated; validation refuses any byte sequence that is not a whole document.
static QJsonDocument binaryDocument(const QByteArray &bytes)
{
    return QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
}
QT_WARNING_POP

bool KCamProjectFile::read(const QByteArray &bytes)
{
    clear();
    hasLeadSize = hasKerf = false;
    leadSize = kerf = 0.0;
    layer = QStringLiteral("layer");
    const QJsonDocument doc = binaryDocument(bytes);
    if (doc.isNull() || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    const QJsonValue lead = root.value(QLatin1String("lead_size"));
    if (lead.isDouble()) {
        hasLeadSize = true;
        leadSize = lead.toDouble();
    }
    const QJsonValue kerfValue = root.value(QLatin1String("kerf"));
    if (kerfValue.isDouble()) {
        hasKerf = true;
        kerf = kerfValue.toDouble();
    }
    const QJsonValue layerValue = root.value(QLatin1String("layer"));
    if (layerValue.isString())
        layer = layerValue.toString();

    // The top-level parts by id, the first of each id in project order.
    QHash<int, KImportPart *> byId;
    const QJsonArray list = root.value(QLatin1String("parts_list")).toArray();
    for (const QJsonValue &value : list) {
        if (!value.isObject())
            continue;
        QJsonObject obj = value.toObject();
        auto *part = new KImportPart(0, layer);
        const int parentId = part->readFromJson(obj);
        if (KImportPart *parent = parentId > 0 ? byId.value(parentId) : nullptr) {
            parent->appendPart(part);
        } else {
            parts.append(part);
            if (!byId.contains(part->part_id))
                byId.insert(part->part_id, part);
        }
    }

    // Only a part with a path starting near the entry's point can take it.
    QVector<StartBox> boxes(parts.size());
    for (int i = 0; i < parts.size(); ++i)
        boxes[i].add(parts[i]);
    const QJsonArray entries = root.value(QLatin1String("sequence_list")).toArray();
    for (const QJsonValue &value : entries) {
        if (!value.isObject())
            continue;
        const QJsonObject obj = value.toObject();
        auto *entry = new KSequencePart;
        const QJsonValue external = obj.value(QLatin1String("external"));
        if (external.isBool())
            entry->external = external.toBool();
        const QJsonValue ignore = obj.value(QLatin1String("ignore"));
        if (ignore.isBool())
            entry->ignore = ignore.toBool();
        entry->path_type = roundedInt(obj, "path_type", 0);
        entry->path_id = roundedInt(obj, "path_id", -1);
        // The path's start is read as written: the fit matches it within 1e-6, so a rounded
        // point would link no entry whose path starts off the integers.
        const double leadX = obj.value(QLatin1String("lead_x")).toDouble(0);
        const double leadY = obj.value(QLatin1String("lead_y")).toDouble(0);
        const double pathX = obj.value(QLatin1String("path_x")).toDouble(0);
        const double pathY = obj.value(QLatin1String("path_y")).toDouble(0);
        sequence.append(entry);
        for (int i = 0; i < parts.size(); ++i) {
            if (boxes[i].near(pathX, pathY) &&
                parts[i]->checkSequenceFit(leadX, leadY, pathX, pathY, entry))
                break;
        }
    }
    return true;
}

QVector<KImportPart *> KCamProjectFile::takeParts()
{
    return std::exchange(parts, {});
}

QList<KSequencePart *> KCamProjectFile::takeSequence()
{
    return std::exchange(sequence, {});
}
