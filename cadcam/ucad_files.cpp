// The CAD page's files: the ".ucad" project dialogs, the project read and written behind the
// progress box, drawings imported beside the drawing (read on a worker), and the clean-up that
// leaves every edge of the drawing once.
#include <cadcam/ucad.h>

#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/cdr/kcdr.h>
#include <cam/drawingkind.h>
#include <cam/dxf/kdxf.h>
#include <cam/importlayers.h>
#include <cam/include/cavc/staticspatialindex.h>
#include <cam/kentitysegment.h>
#include <cam/khpgl.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cadcam/kimportread.h>
#include <cadcam/kprojectaddcontour.h>
#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <screen/hmistyle.h>

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The work of open, save and import starts this long after the progress box opened, so that
// the box is drawn first.
constexpr int WorkDelayMs = 100;
// A segment's end-point box is grown by this much: every pair isEqualX accepts lies within it.
constexpr double BoxGrowth = 1e-4;

void openProgressBox(const QString &text)
{
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->openProgressBox(text);
}

// The box of a segment's end points; a circle's about its centre.
void segmentBox(const KEntitySegment &s, double box[4])
{
    if (s.type == KEntitySegment::Circle) {
        box[0] = box[2] = s.center.x;
        box[1] = box[3] = s.center.y;
    } else {
        box[0] = std::min(s.start.x, s.end.x);
        box[1] = std::min(s.start.y, s.end.y);
        box[2] = std::max(s.start.x, s.end.x);
        box[3] = std::max(s.start.y, s.end.y);
    }
    box[0] -= BoxGrowth;
    box[1] -= BoxGrowth;
    box[2] += BoxGrowth;
    box[3] += BoxGrowth;
}

// What the import's worker leaves for the window thread.
struct ImportResult {
    ~ImportResult()
    {
        if (parts)
            qDeleteAll(*parts);
        delete parts;
    }
    bool read = false;
    QString error;
    QStringList layers;
    QVector<KImportPart *> *parts = nullptr;
};

} // namespace

void partToPolyline(KImportPart *part, QList<KEntityPolyline *> *list)
{
    if (!part || !list)
        return;
    if (part->import_2d) {
        for (const KImport2D *segment : qAsConst(*part->import_2d))
            list->append(new KEntityPolyline(segment, part->layer));
    }
    if (part->children) {
        for (KImportPart *child : qAsConst(*part->children))
            partToPolyline(child, list);
    }
}

void UCAD::newProject()
{
    qDebug() << "UCAD::newProject()";
    if (pageParts) {
        qDeleteAll(*pageParts);
        pageParts->clear();
    }
    cadArea->newProject();
}

void UCAD::openProject()
{
    openFileDialog(QStringLiteral("Vestrum CAD files (*.ucad)"), false, &UCAD::loadJsonProject,
                   true);
}

void UCAD::saveProject()
{
    openFileDialog(QStringLiteral("Vestrum CAD files (*.ucad)"), true, &UCAD::saveJProject, false);
}

void UCAD::openDxf()
{
    openFileDialog(QStringLiteral("DXF files (*.DXF *.dxf)"), false, &UCAD::importDxf, false);
}

void UCAD::openFileDialog(const QString &filter, bool save, void (UCAD::*target)(QString),
                          bool styled)
{
    if (fileDialog)
        return;
    fileDialog = new QFileDialog(this);
    fileDialog->setNameFilter(filter);
    fileDialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const QString folder = KProjectAddContour::firstJobFolder();
    if (!folder.isEmpty())
        fileDialog->setDirectory(folder);
    if (styled)
        fileDialog->setStyleSheet(HMIStyle);
    connect(fileDialog, &QFileDialog::fileSelected, this, target);
    connect(fileDialog, &QFileDialog::rejected, this, &UCAD::fileDialogRejected);
    fileDialog->setModal(false);
    fileDialog->show();
}

void UCAD::fileDialogRejected()
{
    if (fileDialog)
        fileDialog->deleteLater();
    fileDialog = nullptr;
}

void UCAD::dropFileDialog()
{
    if (!fileDialog)
        return;
    fileDialog->disconnect(this);
    fileDialog->deleteLater();
    fileDialog = nullptr;
}

void UCAD::loadJsonProject(QString name)
{
    qDebug() << "UCAD::loadJsonProject()" << name;
    dropFileDialog();
    // A refused file leaves the drawing and its history as they were.
    fileWork(tr("Opening the CAD drawing..."), QStringLiteral("Cannot open the CAD drawing %1.").arg(name),
             [name](CADArea *area) { return area->loadJsonProject(name); });
}

void UCAD::saveJProject(QString name)
{
    qDebug() << "UCAD::saveJProject()" << name;
    dropFileDialog();
    if (cadArea->polylines.isEmpty())
        return;
    if (!name.endsWith(QLatin1String(".ucad")))
        name += QLatin1String(".ucad");
    fileWork(tr("Saving the CAD drawing..."), QStringLiteral("Cannot save the CAD drawing %1.").arg(name),
             [name](CADArea *area) { return area->saveJsonProject(name); });
}

void UCAD::fileWork(const QString &text, const QString &failure,
                    const std::function<bool(CADArea *)> &work)
{
    openProgressBox(text);
    cadArea->progressBoxSet = true;
    QPointer<UCAD> page = this;
    QTimer::singleShot(WorkDelayMs, this, [page, failure, work] {
        if (page && !work(page->cadArea))
            kmessage(failure, 1);
    });
}

void UCAD::importDxf(QString name)
{
    qDebug() << "UCAD::importDxf()" << name;
    dropFileDialog();
    const QFileInfo info(name);
    if (!info.exists() || !info.isFile())
        return;
    if (importRead) {
        qDebug() << "UCAD::importDxf(): an import is being read already";
        return;
    }
    // The read's own box shows from its start, after the delay the other file operations
    // keep.
    QPointer<UCAD> page = this;
    QTimer::singleShot(WorkDelayMs, this, [page, name] {
        if (page)
            page->startImportRead(name);
    });
}

void UCAD::startImportRead(const QString &name)
{
    if (importRead)
        return;
    const int kind = drawingKindOf(name);
    // The readers are made here, on the window thread, and used by the worker alone.
    KHpgl *hpglReader = nullptr;
    KCdr *cdrReader = nullptr;
    KDxf *dxfReader = nullptr;
    switch (kind) {
    case DrawingHpgl:
        if (!hpgl)
            hpgl = new KHpgl;
        hpglReader = hpgl;
        break;
    case DrawingCorelDraw:
        if (!cdr)
            cdr = new KCdr(nullptr);
        cdrReader = cdr;
        break;
    default:
        if (!dxf)
            dxf = new KDxf;
        dxfReader = dxf;
        break;
    }
    auto result = std::make_shared<ImportResult>();
    importRead = KImportRead::start(
        tr("Reading the drawing..."),
        [result, name, hpglReader, cdrReader, dxfReader](KImportRead &read) {
            result->read = readDrawingWith(name, hpglReader, cdrReader, dxfReader, &result->error);
            if (!result->read)
                return;
            read.stage.store(1);
            result->layers = cdrLayers();
            result->parts = createPartList(&result->layers, 0.001, true);
        },
        this);
    if (!importRead) {
        // Another screen's read holds the import guard.
        kmessage(QStringLiteral("Cannot import the drawing %1: %2.")
                     .arg(name, tr("another drawing is being read")),
                 1);
        return;
    }
    connect(importRead, &KImportRead::finished, this, [this, result, name] {
        importRead = nullptr;
        if (result->read) {
            lastLayers = result->layers;
            if (!pageParts)
                pageParts = new QVector<KImportPart *>;
            qDeleteAll(*pageParts);
            *pageParts = *result->parts;
            result->parts->clear();
        }
        importReadEnded(name, result->read, result->error);
    });
}

void UCAD::importReadEnded(const QString &name, bool read, const QString &error)
{
    if (!read) {
        kmessage(QStringLiteral("Cannot import the drawing %1: %2.").arg(name, error), 1);
        return;
    }
    QPointF lower(1e20, 1e20), upper(-1e20, -1e20);
    KProjectProcess::updateBounds(pageParts, &lower, &upper);
    double dx = -lower.x();
    double dy = -lower.y();
    if (!cadArea->polylines.isEmpty()) {
        cadArea->fillCADRect();
        const QRectF rect = cadArea->cadRect;
        dx = rect.x() + rect.width() - lower.x();
        dy = rect.y() - lower.y();
        qDebug() << "CadRect::" << rect << lower << upper;
    }
    QList<KEntityPolyline *> polylines;
    for (KImportPart *part : qAsConst(*pageParts))
        partToPolyline(part, &polylines);
    for (KEntityPolyline *polyline : qAsConst(polylines))
        polyline->translate(dx, dy);
    qDeleteAll(*pageParts);
    pageParts->clear();

    openProgressBox(tr("Importing the drawing..."));
    cadArea->progressBoxSet = true;
    cadArea->importList(&polylines);
    // The drawing took copies; a polyline never owns its segments.
    for (KEntityPolyline *polyline : qAsConst(polylines))
        qDeleteAll(polyline->segments);
    qDeleteAll(polylines);
    filterEntityList();
    cadArea->fillCADRect();
    qDebug() << ">>>CadRect::" << cadArea->cadRect;
    cadArea->fitToView();
    cadArea->update();
}

void UCAD::loadParts(QVector<KImportPart *> parts)
{
    cadArea->importParts(parts);
}

void UCAD::loadJsonObject(QJsonObject &object, QString key)
{
    cadArea->loadJsonObject(object, key);
}

void UCAD::fixOverlay(QVector<KImportPart *> *) {}

QList<KEntityPolyline *> UCAD::removeDuplicateSegments(QList<KEntityPolyline *> &list)
{
    QList<KEntityPolyline *> removed;
    const int count = list.size();
    if (count < 2)
        return removed;
    cavc::StaticSpatialIndex index(static_cast<std::size_t>(count));
    double box[4];
    for (const KEntityPolyline *polyline : qAsConst(list)) {
        segmentBox(*polyline->segments.first(), box);
        index.add(box[0], box[1], box[2], box[3]);
    }
    index.finish();

    // The walk of the plain pairwise comparison: for each polyline still there, in list
    // order, the later ones still there in list order. Pairs whose boxes do not meet can never
    // be equal, so only the index's candidates are compared; taking polylines out keeps the
    // order of the others, so positions are those of the list as it stood.
    std::vector<char> gone(static_cast<std::size_t>(count), 0);
    std::vector<std::size_t> candidates;
    std::vector<std::size_t> stack;
    for (int i = 0; i < count; ++i) {
        if (gone[i])
            continue;
        const KEntitySegment &a = *list.at(i)->segments.first();
        segmentBox(a, box);
        candidates.clear();
        index.query(box[0], box[1], box[2], box[3], candidates, stack);
        std::sort(candidates.begin(), candidates.end());
        for (const std::size_t j : candidates) {
            if (int(j) <= i || gone[j])
                continue;
            const KEntitySegment &b = *list.at(int(j))->segments.first();
            if (a.isEqualX(b)) {
                qDebug() << "DELETE__SEGMENT(1)";
                gone[j] = 1;
                removed.append(list.at(int(j)));
            } else if (b.isEqualX(a)) {
                qDebug() << "DELETE__SEGMENT(2)";
                gone[i] = 1;
                removed.append(list.at(i));
                break;
            }
        }
    }
    QList<KEntityPolyline *> kept;
    kept.reserve(count - removed.size());
    for (int i = 0; i < count; ++i) {
        if (!gone[i])
            kept.append(list.at(i));
    }
    list.swap(kept);
    return removed;
}

void UCAD::filterEntityList()
{
    cadArea->cleanEntities();
    QList<KEntityPolyline *> &polylines = cadArea->polylines;
    qDebug() << "filterEntityList()::BEFORE::" << polylines.size();
    // The list grows while it is walked: the pieces appended are visited too (and hold one
    // segment each).
    for (int i = 0; i < polylines.size(); ++i) {
        KEntityPolyline *polyline = polylines.at(i);
        while (polyline->segments.size() > 1) {
            auto *piece = new KEntityPolyline(QStringLiteral("cad"));
            piece->segments.append(polyline->segments.takeLast());
            polylines.append(piece);
            cadArea->entities.adopt(piece);
        }
    }
    qDebug() << "filterEntityList()::AFTER::" << polylines.size();
    // The drawing's owner keeps what is taken out: undo records may still name it.
    const QList<KEntityPolyline *> removed = removeDuplicateSegments(polylines);
    for (KEntityPolyline *polyline : removed)
        cadArea->entities.adopt(polyline);
    qDebug() << ">>>>>filterEntityList()::AFTER::" << polylines.size();
    if (!removed.isEmpty())
        cadArea->clearSelection();
}
