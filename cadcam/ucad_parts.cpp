// The CAD page's hand-over: the drawing turned into CAM parts (lines, arcs cut to about half a
// radian, circles as four quarters, Bezier curves as chains of lines), cleaned of shared edges
// and joined into contours on a worker, then given to the CAM page or to the tube screen.
#include <cadcam/ucad.h>

#include <cad/cadarea.h>
#include <cad/cadcommandbar.h>
#include <cad/kentitypolyline.h>
#include <cam/camcore.h>
#include <cam/contourpasses.h>
#include <cam/kcamproject.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/cad_settings_t.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <nc/kimport2d.h>

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include <cmath>
#include <memory>

namespace
{

// Pieces shorter than this (squared length) are not cut.
constexpr double ShortestPieceSquared = 1e-6;
// No curve becomes more pieces than this.
constexpr int MostCurvePieces = 10000;

// Left squared so that the short-piece tests need no root: points 0.001 apart give 1e-6, exactly
// ShortestPieceSquared.
double squaredDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    return dx * dx + dy * dy;
}

// The parts as the rules make them: a new part for every piece but a segment's first.
class PartMaker
{
public:
    PartMaker(QVector<KImportPart *> *list) : m_list(list) {}

    // Must come before any add() of a segment, since m_current is null until the first part
    // exists. The layer is remembered so that parts made later for the same segment carry it too.
    void startSegment(const QString &layer)
    {
        m_layer = layer;
        newPart();
    }
    void newPart()
    {
        // The number is raised before use, so the first part gets 2. A line followed by a circle
        // gives part 2 for the line and parts 3 to 6 for the quarters.
        m_current = new KImportPart(++m_number, m_layer);
        m_list->append(m_current);
    }
    // The piece goes to the newest part, so a caller wanting a piece on its own calls newPart()
    // first.
    void add(KImport2D *piece) { m_current->import_2d->append(piece); }

    void line(double x1, double y1, double x2, double y2)
    {
        auto *piece = new KImport2D(KImport2D::Line);
        piece->initLine(x1, y1, x2, y2);
        add(piece);
    }
    // Makes the piece without adding it, so arcPieces() can measure a whole arc before deciding
    // whether to keep it.
    static KImport2D *arc(int kind, double x1, double y1, double x2, double y2, double cx,
                          double cy)
    {
        const X3Point start(x1, y1, 0), end(x2, y2, 0), centre(cx, cy, 0);
        return new KImport2D(kind, &start, &end, &centre);
    }

private:
    // Not owned: the parts made here belong to whoever holds the list and outlive the maker.
    QVector<KImportPart *> *m_list;
    KImportPart *m_current = nullptr;
    QString m_layer;
    int m_number = 1;
};

// Cuts an arc into k pieces of equal angle, each in its own part. The points between are computed
// from centre, radius and angle, while the first and last are the segment's own start and end, so
// rounding cannot open a gap to its neighbours.
void arcPieces(PartMaker &maker, const KEntitySegment &s)
{
    const int kind = s.direction > 0 ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise;
    KImport2D *whole = PartMaker::arc(kind, s.start.x, s.start.y, s.end.x, s.end.y, s.center.x,
                                      s.center.y);
    const double delta = whole->getArcDeltaAngle();
    // A quarter arc sweeps about 1.571, twice that is 3.14, so k is 3 and each piece sweeps about
    // 0.524. A sweep of 0.5 or less stays whole.
    const int k = std::fabs(delta) > 0.5 ? iround(2 * std::fabs(delta)) : 1;
    if (k <= 1) {
        // The part takes the whole arc here; on the other path it served only for measuring and is
        // deleted.
        maker.add(whole);
        return;
    }
    delete whole;
    const double r = std::hypot(s.start.x - s.center.x, s.start.y - s.center.y);
    double angle = std::atan2(s.start.y - s.center.y, s.start.x - s.center.x);
    // The step keeps the sign of delta, so adding it walks the arc in the direction the sweep was
    // measured.
    const double step = delta / k;
    double px = s.start.x, py = s.start.y;
    for (int i = 1; i < k; ++i) {
        angle += step;
        const double x = s.center.x + r * std::cos(angle);
        const double y = s.center.y + r * std::sin(angle);
        const double length2 = squaredDistance(px, py, x, y);
        if (length2 <= ShortestPieceSquared) {
            qDebug() << "(1)length squared()::" << length2;
            // px and py still hold the end of the last piece added, so the closing piece below
            // covers all that remains of the arc.
            break;
        }
        maker.add(PartMaker::arc(kind, px, py, x, y, s.center.x, s.center.y));
        // Opened straight after each piece, so that the next one, the closing piece included, has
        // its own part.
        maker.newPart();
        px = x;
        py = y;
    }
    const double length2 = squaredDistance(px, py, s.end.x, s.end.y);
    if (length2 > ShortestPieceSquared)
        maker.add(PartMaker::arc(kind, px, py, s.end.x, s.end.y, s.center.x, s.center.y));
    else
        qDebug() << "(2)length squared()::" << length2;
}

void circlePieces(PartMaker &maker, const KEntitySegment &s)
{
    const double cx = s.center.x, cy = s.center.y, r = s.radius;
    // Top, right, bottom, left and top again, which is clockwise with y upwards. For centre (0, 0)
    // and radius 10: (0, 10), (10, 0), (0, -10), (-10, 0), (0, 10). The last point repeats the
    // first exactly, so the quarters close.
    const double points[5][2] = {
        {cx, cy + r}, {cx + r, cy}, {cx, cy - r}, {cx - r, cy}, {cx, cy + r}};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            maker.newPart();
        maker.add(PartMaker::arc(KImport2D::ArcClockwise, points[i][0], points[i][1],
                                 points[i + 1][0], points[i + 1][1], cx, cy));
    }
}

// Replaces the curve by n lines between points evenly spaced in the curve parameter, not in
// length. n grows with the distance between the ends, or with the control polygon when the curve
// is closed.
void bezierPieces(PartMaker &maker, const KEntitySegment &s, int target, bool inch)
{
    const bool cubic = s.type == KEntitySegment::CubicBezier;
    const KPoint p0 = s.start;
    const KPoint p1 = s.center;
    // A quadratic curve has the single control point p1; p2 then equals the end, so the polygon
    // length below is right for it without a special case.
    const KPoint p2 = cubic ? s.knot2 : s.end;
    const KPoint p3 = s.end;
    double d = std::sqrt(squaredDistance(p0.x, p0.y, p3.x, p3.y));
    // A closed curve (its ends within the merge tolerance) is measured along its control
    // polygon, so that it keeps its shape.
    if (d <= mergeTolerance()) {
        d = std::sqrt(squaredDistance(p0.x, p0.y, p1.x, p1.y)) +
            std::sqrt(squaredDistance(p1.x, p1.y, p2.x, p2.y));
        if (cubic)
            d += std::sqrt(squaredDistance(p2.x, p2.y, p3.x, p3.y));
    }
    // Lines per unit of length: the CAM page gets four times as many as the tube screen, or ten
    // times as many in inches.
    const double f = target == 2 ? (inch ? 50.0 : 2.0) : (inch ? 5.0 : 0.5);
    // A distance of 30 without inches gives 30 * 2 = 60, so 61 lines for the CAM page, and 15 + 1
    // = 16 for the tube screen. A length of zero still gives one line. The value stays a double
    // until it is known to be within the limit, as a huge one would not fit an int.
    const double wanted = std::floor(d * f + 0.5) + 1;
    int n = MostCurvePieces;
    if (wanted <= MostCurvePieces)
        n = int(wanted);
    else
        qDebug() << "UCAD::makeCadParts(): a curve of" << wanted << "pieces cut to"
                 << MostCurvePieces;
    const auto point = [&](double t, double &x, double &y) {
        const double u = 1 - t;
        if (cubic) {
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
            x = a * p0.x + b * p1.x + c * p2.x + e * p3.x;
            y = a * p0.y + b * p1.y + c * p2.y + e * p3.y;
        } else {
            const double a = u * u, b = 2 * u * t, c = t * t;
            x = a * p0.x + b * p1.x + c * p3.x;
            y = a * p0.y + b * p1.y + c * p3.y;
        }
    };
    double px = p0.x, py = p0.y;
    for (int i = 1; i <= n; ++i) {
        // The last line ends on the curve's own end point rather than a computed one, so it meets
        // the next segment exactly.
        double x = p3.x, y = p3.y;
        if (i < n)
            point(double(i) / n, x, y);
        // The first line uses the part startSegment() opened.
        if (i > 1)
            maker.newPart();
        maker.line(px, py, x, y);
        px = x;
        py = y;
    }
}

} // namespace

// What the hand-over's worker works on: the copy of the drawing and the parts it makes, freed
// with the last holder.
struct UCAD::HandOver {
    ~HandOver()
    {
        // A polyline never owns its segments.
        for (KEntityPolyline *polyline : qAsConst(copies))
            qDeleteAll(polyline->segments);
        qDeleteAll(copies);
        qDeleteAll(parts);
    }
    QList<KEntityPolyline *> copies;
    QVector<KImportPart *> parts;
};

void UCAD::makeCadParts(const QList<KEntityPolyline *> &polylines, QVector<KImportPart *> *list,
                        int target, bool inch, const std::function<void(int)> &step)
{
    if (!list)
        return;
    // Front first, without moving the rest up for each one.
    qDeleteAll(*list);
    // The deleted parts' pointers must go before PartMaker appends to the same list.
    list->clear();
    PartMaker maker(list);
    int done = 0;
    for (const KEntityPolyline *polyline : polylines) {
        for (const KEntitySegment *segment : polyline->segments) {
            // Opened before the type is looked at, because every branch below adds its first piece
            // to this part.
            maker.startSegment(polyline->name);
            switch (segment->type) {
            case KEntitySegment::Line:
                maker.line(segment->start.x, segment->start.y, segment->end.x, segment->end.y);
                break;
            case KEntitySegment::Arc:
                arcPieces(maker, *segment);
                break;
            case KEntitySegment::Circle:
                circlePieces(maker, *segment);
                break;
            case KEntitySegment::QuadraticBezier:
            case KEntitySegment::CubicBezier:
                bezierPieces(maker, *segment, target, inch);
                break;
            default:
                qDebug() << "ERROR::Unknown Segment Type:" << segment->type;
                break;
            }
            // Segments are counted, not parts: 2,500 segments call step with 1000 and 2000.
            // Without a step nothing is counted.
            if (step && ++done % 1000 == 0)
                step(done);
        }
    }
}

// Reads the live drawing and the unit setting directly, so unlike the static overload it belongs
// on the window thread.
void UCAD::makeCadParts(QVector<KImportPart *> *list, int target)
{
    makeCadParts(cadArea->polylines, list, target, camCore().inchDisplay() != 0);
}

void UCAD::loadCADProject()
{
    qDebug() << "UCAD::loadCADProject()";
    startHandOver(false);
}

void UCAD::loadCAD3D()
{
    qDebug() << "UCAD::loadCAD3D()";
    startHandOver(true);
}

// Runs in three stages: copy the drawing and take the busy gate on the window thread, convert on
// the worker, then publish the parts and emit the signals back on the window thread. A request
// made while the gate is held is logged and dropped, not queued.
void UCAD::startHandOver(bool toTube)
{
    const char *operation = toTube ? "UCAD::loadCAD3D()" : "UCAD::loadCADProject()";
    // A given-parts run of the CAM page copies CadParts on its worker: nothing may replace
    // them until it ends.
    if (KCamProject::projectBusy() || handOverThread) {
        qDebug().noquote() << operation << "is not done: the project is busy with"
                           << KCamProject::busyWith();
        return;
    }
    // Done before the copying, so that the worker converts the drawing as this call leaves it.
    cadArea->cleanEntities();
    // The worker converts a copy; the drawing stays the window thread's.
    auto work = std::make_shared<HandOver>();
    for (const KEntityPolyline *polyline : qAsConst(cadArea->polylines))
        work->copies.append(new KEntityPolyline(polyline));
    // Read here and passed by value, so the worker does not consult the setting while it runs.
    const bool inch = camCore().inchDisplay() != 0;
    const int target = toTube ? 3 : 2;
    KCamProject::setBusy(QString::fromLatin1(operation));
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (dialogs)
        dialogs->openProgressBox(tr("Making the CAM parts..."));
    // Called on the worker, but the dialogs belong to the window thread, so the step is queued to
    // the application object. The dialogs are looked up again when it arrives.
    const auto stepBox = [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] {
                if (ZelDialogsBase *d = zelGuiNeighbours().dialogs)
                    d->incProgress();
            },
            Qt::QueuedConnection);
    };
    // Captures the shared work and plain values but not the page, so the conversion touches no
    // member of it.
    QThread *worker = QThread::create([work, inch, target, toTube, stepBox] {
        makeCadParts(work->copies, &work->parts, target, inch, [stepBox](int) { stepBox(); });
        qDebug() << (toTube ? "CAD3D::CUSTOM==CUTOUT==CadParts->count()" : "CadParts->count()")
                 << work->parts.size();
        checkContoursDuplicated3(&work->parts);
        stepBox();
        checkContoursConnection2(&work->parts);
        stepBox();
    });
    handOverThread = worker;
    // With the page as context the handler runs on the window thread, and not at all once the page
    // is destroyed. Its copy of `work` keeps the parts alive after the worker's function has
    // returned.
    connect(worker, &QThread::finished, this, [this, worker, work, toTube] {
        // finished() is emitted from the thread while it is still winding down; waiting makes sure
        // it has ended before the object is deleted.
        worker->wait();
        worker->deleteLater();
        handOverThread = nullptr;
        // Released before the signals below, so slots they call directly do not find the gate
        // still held by this hand-over.
        KCamProject::clearBusy();
        if (ZelDialogsBase *d = zelGuiNeighbours().dialogs)
            d->closeProgressBox();
        // A reference to the static pointer itself, so a vector created below is stored in
        // KCamProject.
        QVector<KImportPart *> *&target = toTube ? KCamProject::Cad3dParts : KCamProject::CadParts;
        if (!target)
            target = new QVector<KImportPart *>;
        qDeleteAll(*target);
        target->clear();
        // The target was just emptied, so the swap leaves `work` with no parts and its destructor
        // cannot delete those handed over.
        target->swap(work->parts);
        if (toTube) {
            storeCadSettings(QStringLiteral("cnc-cad3d-cad-settings1"));
            emit addCustomCutout();
            return;
        }
        // Only logs pieces whose action is above 4; the parts go on unchanged.
        for (int i = 0; i < target->size(); ++i) {
            const KImportPart *part = target->at(i);
            for (int j = 0; j < part->import_2d->size(); ++j) {
                const int kind = part->import_2d->at(j)->action;
                if (kind > 4)
                    qDebug() << i << j << "WRONG==***IMPORT==PART==" << kind;
            }
        }
        qDebug() << ">>>AFTER-CONNECTION CadParts->count()" << target->size();
        // The parts are announced before the page is left, and the settings are stored after both
        // signals; the tube path stores them before its signal.
        emit addCADToProject();
        emit hideUCAD();
        storeCadSettings(QStringLiteral("cnc-cad-settings1"));
    });
    worker->start();
}

void UCAD::storeCadSettings(const QString &itemName)
{
    // Gives null when zelcnc is null or no ZelCNC, and then nothing is stored.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    {
        // Held while the item is found or added and its attributes are written; the block ends
        // before saveXml(), which runs without this lock.
        QMutexLocker lock(cnc->registry().documentLock());
        KXmlItem *item = cnc->addItem(itemName, 0);
        if (!item)
            return;
        CADCommandBar::storeShapeAndSnapSettings(item);
        item->setAttribute(QStringLiteral("split-count"), CADdata.split_count);
    }
    cnc->saveXml(false);
}
