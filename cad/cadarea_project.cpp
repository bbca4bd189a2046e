/*
 * Saves the drawing as a JSON object with a segment list and a guide line list, reads it back, and
 * takes in segments from JSON, imported parts and polyline lists. Loading checks the whole
 * document before it clears anything, so a refused file leaves the drawing as it was. Polylines
 * taken out of the drawing go to `entities` instead of being deleted, because undo records may
 * still point at them. Where a loop reports through progressStep(), its method or the caller ends
 * with progressEnd().
 */
#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/camcore.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

namespace
{

bool withinLimit(double value)
{
    return std::isfinite(value) && std::fabs(value) <= CamCoordinateLimit;
}

// Bulge and direction are not coordinates, so they only have to be finite; the radius is held to
// the same limit as the points.
bool segmentWithinLimit(const KEntitySegment &s)
{
    return withinLimit(s.start.x) && withinLimit(s.start.y) && withinLimit(s.end.x) &&
           withinLimit(s.end.y) && withinLimit(s.center.x) && withinLimit(s.center.y) &&
           withinLimit(s.knot2.x) && withinLimit(s.knot2.y) && withinLimit(s.radius) &&
           std::isfinite(s.bulge) && std::isfinite(s.direction);
}

double guideValue(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : 0.0;
}

// Why a project's lists cannot be loaded whole, empty when they can. A record read as far as
// it goes would put zeros where the file held a text, a list or nothing: a drawing the file
// does not hold would replace the one on screen. Elements that are not objects are no
// records and are passed over.
QString projectFault(const QJsonObject &root)
{
    // A missing or wrong "parts_list" gives an empty array and so no fault here; the caller has to
    // check for the list first.
    const QJsonArray parts = root.value(QStringLiteral("parts_list")).toArray();
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts.at(i).isObject())
            continue;
        const QString fault =
            KEntitySegment::recordFault(parts.at(i).toObject(), CamCoordinateLimit);
        if (!fault.isEmpty())
            return QStringLiteral("segment record %1: %2").arg(i).arg(fault);
    }
    const QJsonValue xlines = root.value(QStringLiteral("xline_list"));
    if (xlines.isUndefined())
        return QString();
    if (!xlines.isArray())
        return QStringLiteral("\"xline_list\" is not a list");
    const QJsonArray lines = xlines.toArray();
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isObject())
            continue;
        const QJsonObject line = lines.at(i).toObject();
        for (const char *key : {"start_x", "start_y", "end_x", "end_y"}) {
            const QJsonValue value = line.value(QLatin1String(key));
            if (!value.isDouble() || !withinLimit(value.toDouble()))
                return QStringLiteral("guide line %1: \"%2\" is no number within %3")
                    .arg(i)
                    .arg(QLatin1String(key))
                    .arg(CamCoordinateLimit);
        }
    }
    return QString();
}

} // namespace

// Moves the box one step per thousand items: with 2500 items, at 1000 and at 2000. Callers count
// up by one, since a larger stride could miss the multiples.
void CADArea::progressStep(int done)
{
    if (!progressBoxSet || done <= 0 || done % 1000 != 0)
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->incProgress();
}

// The flag is cleared before the box is closed, so a second call does nothing and each way out of
// a loader can call this.
void CADArea::progressEnd()
{
    if (!progressBoxSet)
        return;
    progressBoxSet = false;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->closeProgressBox();
}

int CADArea::appendSegmentRecords(const QJsonArray &records, bool stepProgress)
{
    int added = 0;
    for (int i = 0; i < records.size(); ++i) {
        if (stepProgress)
            progressStep(i + 1);
        const QJsonValue value = records.at(i);
        if (!value.isObject())
            continue;
        auto *segment = new KEntitySegment;
        segment->readFromJson(value.toObject());
        // For loadJsonObject() this is the only range check made here, as projectFault() runs only
        // for project files. One bad record is dropped and the rest still go in.
        if (!segmentWithinLimit(*segment)) {
            qCDebug(lcCad) << "CADArea: segment record" << i
                           << "skipped: a value beyond the coordinate limit";
            delete segment;
            continue;
        }
        // Each record gets a polyline of its own: a polyline of three segments comes back from a
        // saved project as three polylines.
        auto *polyline = new KEntityPolyline(entityName);
        polyline->segments.append(segment);
        polylines.append(polyline);
        ++added;
    }
    return added;
}

void CADArea::fitDrawing()
{
    fillCADRect();
    fitToView();
    update();
}

// Segments are written as one flat list, without the polylines that held them. The result is true
// only once the file is committed.
bool CADArea::saveJsonProject(QString name)
{
    qCDebug(lcCad) << "CADArea::saveJProject()" << name;
    QJsonArray parts;
    for (const KEntityPolyline *polyline : qAsConst(polylines)) {
        for (const KEntitySegment *segment : polyline->segments) {
            segment->jsonSave(parts);
            progressStep(parts.size());
        }
    }
    QJsonArray xlines;
    for (const cad_guideline_t &line : qAsConst(xlineList)) {
        QJsonObject object;
        object.insert(QStringLiteral("start_x"), line.start.x);
        object.insert(QStringLiteral("start_y"), line.start.y);
        object.insert(QStringLiteral("end_x"), line.end.x);
        object.insert(QStringLiteral("end_y"), line.end.y);
        xlines.append(object);
    }
    QJsonObject root;
    // Both lists are written even when empty: loadJsonProject() refuses a file without
    // "parts_list", so an empty drawing could not be opened again.
    root.insert(QStringLiteral("parts_list"), parts);
    root.insert(QStringLiteral("xline_list"), xlines);

    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed save
    // keeps the old project. commit() also returns false after a failed write, so write() needs no
    // check of its own.
    QSaveFile file(name);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
        saved = file.commit();
    }
    if (!saved)
        qCDebug(lcCad) << "Couldn't open save file:" << name << file.errorString();
    progressEnd();
    return saved;
}

// Each refusal returns false with the drawing untouched. A file that is missing or cannot be
// opened is only logged; one that is not a project also gives the user a message.
bool CADArea::loadJsonProject(QString name)
{
    qCDebug(lcCad) << "CADArea::loadJProject()" << name;
    const QString notAProject = QStringLiteral("The file %1 is not a CAD project.").arg(name);
    const QFileInfo info(name);
    if (!info.exists()) {
        qCWarning(lcCad) << "Couldn't open project file.";
        progressEnd();
        return false;
    }
    // A pipe, a device or a folder would block or never end; a file above the limit is not
    // one the editor wrote. Either is refused before a byte is read.
    if (!info.isFile() || info.size() > MaxProjectFileBytes) {
        qCDebug(lcCad) << "CADArea::loadJProject(): not a regular file or too large:" << name
                       << info.size();
        kmessage(notAProject, 1);
        progressEnd();
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCad) << "Couldn't open project file.";
        progressEnd();
        return false;
    }
    // The file may have grown since its size was taken. The extra byte tells a file of exactly the
    // limit, which is parsed, from a longer one, which becomes an empty document and is refused
    // below.
    const QByteArray text = file.read(MaxProjectFileBytes + 1);
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = text.size() > MaxProjectFileBytes
                                       ? QJsonDocument()
                                       : QJsonDocument::fromJson(text, &error);
    // A project always holds the segment list, empty for an empty drawing: any other JSON
    // (a settings file, a part) would only empty the drawing and its history.
    const QJsonObject root = document.object();
    const bool hasList = document.isObject() && root.value(QStringLiteral("parts_list")).isArray();
    QString fault = hasList ? projectFault(root) : QStringLiteral("no \"parts_list\" list");
    // After a parse error the document is empty and the fault would read as a missing list; the
    // parser's own text says more.
    if (error.error != QJsonParseError::NoError)
        fault = error.errorString();
    if (!hasList || !fault.isEmpty()) {
        qCDebug(lcCad) << "CADArea::loadJProject(): not a project file:" << name << fault;
        kmessage(notAProject, 1);
        progressEnd();
        return false;
    }

    // From here on nothing refuses the file. The undo records go before the polylines they may
    // point at, and clearList() empties the selection before freeDrawing() runs.
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
    clearList();
    freeDrawing();
    xlineList.clear();

    const QJsonValue parts = root.value(QStringLiteral("parts_list"));
    if (parts.isArray())
        appendSegmentRecords(parts.toArray(), true);
    const QJsonValue xlines = root.value(QStringLiteral("xline_list"));
    if (xlines.isArray()) {
        const QJsonArray array = xlines.toArray();
        for (int i = 0; i < array.size(); ++i) {
            if (!array.at(i).isObject())
                continue;
            const QJsonObject object = array.at(i).toObject();
            cad_guideline_t line;
            line.start.x = guideValue(object, "start_x");
            line.start.y = guideValue(object, "start_y");
            line.end.x = guideValue(object, "end_x");
            line.end.y = guideValue(object, "end_y");
            xlineList.append(line);
        }
    }
    fitDrawing();
    progressEnd();
    return true;
}

// Adds the records under `key` to the drawing without an undo record. A missing key or a value
// that is no array adds nothing, but the view is still fitted.
void CADArea::loadJsonObject(QJsonObject &object, QString key)
{
    const QJsonValue value = object.value(key);
    if (value.isArray())
        appendSegmentRecords(value.toArray(), false);
    fitDrawing();
}

void CADArea::newProject()
{
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
    clearList();
    freeDrawing();
    xlineList.clear();
    update();
}

void CADArea::clearList()
{
    // The polylines stay owned by `entities` until no record can reach them.
    while (!polylines.isEmpty())
        entities.adopt(polylines.takeFirst());
    // What is selected or highlighted belongs to segments that have just left the drawing. The
    // panel comes last because it reads selectedList and hides once that is empty.
    clearCopySelection();
    selectedList.clear();
    smoothBackup.clear();
    highlightedSegment = nullptr;
    tangentSegment1 = tangentSegment2 = nullptr;
    updateSegmentProperties();
}

void CADArea::cleanEntities()
{
    QList<KEntityPolyline *> kept;
    kept.reserve(polylines.size());
    for (KEntityPolyline *polyline : qAsConst(polylines)) {
        if (polyline->segments.isEmpty())
            entities.adopt(polyline);
        else
            kept.append(polyline);
    }
    polylines.swap(kept);
}

// Adds each imported element to the existing drawing as a polyline with one segment. Unlike
// importList(), this makes no undo record.
void CADArea::importParts(QVector<KImportPart *> parts)
{
    qCDebug(lcCad) << "CADArea::importParts(QVector<KImportPart*> parts)" << parts.size();
    int done = 0;
    for (const KImportPart *part : qAsConst(parts)) {
        if (!part || !part->import_2d)
            continue;
        for (const KImport2D *cam : qAsConst(*part->import_2d)) {
            auto *polyline = new KEntityPolyline(entityName);
            polyline->segments.append(new KEntitySegment(cam));
            polylines.append(polyline);
            progressStep(++done);
        }
    }
    fitDrawing();
    progressEnd();
}

void CADArea::importList(QList<KEntityPolyline *> *list)
{
    KCadUndoRecord *record = addUndo(11);
    int done = 0;
    for (const KEntityPolyline *polyline : qAsConst(*list)) {
        // The split works on a copy that lives for one turn of the loop, so the caller's polylines
        // are not handed over and nothing may keep a pointer to the copy.
        KEntityPolyline copy(polyline);
        splitAllSegments(&copy, record, nullptr);
        progressStep(++done);
    }
    progressEnd();
    if (std::fabs(zoom - 0.95) >= 1e-6) {
        zoom = 0.95;
        applyScale();
        update();
    }
}

// Replaces the drawing by the list. A list of three polylines asks for four undo records: one for
// the deletion and one for each polyline added.
void CADArea::addSegments(QList<KEntityPolyline *> list)
{
    clearSelection();
    // Every polyline of the drawing goes into the deletion step, so that undo brings the
    // drawing back.
    KCadUndoRecord *deletion = addUndo(8);
    while (!polylines.isEmpty()) {
        KEntityPolyline *polyline = polylines.takeFirst();
        entities.adopt(polyline);
        deletion->delList.append(polyline);
    }
    for (KEntityPolyline *polyline : qAsConst(list))
        splitAllSegments(polyline, addUndo(11), nullptr);

    drawStep = 0;
    resetCurrentRect();
    updateVertexProperties(true);
    updateSegmentProperties();
    fillCADRect();
    // The centre is taken from cadRect, so fillCADRect() has to run first: a rectangle from x 10
    // with width 40 gives 30.
    viewCenter.x = cadRect.x() + cadRect.width() / 2;
    viewCenter.y = cadRect.y() + cadRect.height() / 2;
    zoom = 0.95;
    applyScale();
    update();
}

void CADArea::printEntityList()
{
    for (int i = 0; i < polylines.size(); ++i)
        qCDebug(lcCad) << i << "ENTITY-LIST of (" << polylines.size() << ")"
                       << polylines.at(i)->segments.size();
}
