/*
 * Builds the scene of the tube view and keeps it in step with the machine. Each show queues
 * createGeometry, which displays tube, chuck and torch and starts traceTimer; checkTraceReady then
 * waits for the job in KJob, and createTrace turns its feed records into edges. Position reports
 * enter through updatePosition, which stores them in the shown values, has displayTrace recolour
 * the edges and lets redisplay move the objects. Reports have no effect until geometryReady is
 * set, and one that comes too soon waits in pendingPoint for positionTimer.
 */
#include <tube/view3d.h>
#include <tube/tubeshared.h>

#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <core/tubesettings.h>
#include <core/zelcncbase.h>
#include <core/numeric.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/zelitemswidget.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <QDateTime>
#include <QStringList>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Bnd_Box.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <V3d_DirectionalLight.hxx>
#include <V3d_PositionalLight.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <exception>

View3D *View3d = nullptr;

namespace
{

// The view's colours and materials, as the modelling library numbers them.
constexpr int TraceTubeColour = 202;
constexpr int PlasticMaterial = 6;
constexpr double TraceWidth = 2.0;
// Reports closer together than this are drawn by the position timer.
constexpr qint64 ReportIntervalMs = 50;
// A shown axis that moved less than this is not drawn again.
constexpr double SameTolerance = 0.001;
constexpr int InvalidateMs = 100;
constexpr int FirstTraceCheckMs = 100;
constexpr int TraceRetryMs = 200;
constexpr double LoadedProgress = 0.999;
// The wait for the job's lock blocks the GUI thread, so this bounds each attempt.
constexpr int JobTryLockMs = 10;
// Trace edges shorter than this are dropped.
constexpr double ShortestEdge = 1e-7;

Graphic3d_MaterialAspect material(int m)
{
    return Graphic3d_MaterialAspect(static_cast<Graphic3d_NameOfMaterial>(m));
}

// Whole decimal integer; false for anything else.
bool readInt(const QString &text, int &value)
{
    // Blanks around the number are accepted, so " 40 " reads as 40, but "12.5" fails. On failure
    // value is overwritten with 0, not left as it was.
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

// The record list the trace reads: the first, else the second.
QVector<QCmdRec *> *traceRecords(ZelJob *job)
{
    if (!job)
        return nullptr;
    // The result may be null or empty. It is the job's own list and not a copy, so createTrace
    // holds the job's lock while it walks it.
    QVector<QCmdRec *> *list = job->records();
    if (!list || list->isEmpty())
        list = job->processed();
    return list;
}

// A job point in tube coordinates for the tube orientation: turned back by its own rotation.
// False for an orientation other than 1 and 2.
bool tubePoint(const ZelXPoint &p, int orientation, gp_Pnt &out)
{
    // Angles are in radians, and this is a turn by -a about X. With a = pi/2 the point (5, 0, 10)
    // becomes (5, 10, 0); redisplay turns the trace by +a, which brings it back to (5, 0, 10)
    // under the torch.
    if (orientation == 1) {
        const double c = std::cos(p.a), s = std::sin(p.a);
        out.SetCoord(p.x, p.y * c + p.z * s, p.z * c - p.y * s);
        return true;
    }
    if (orientation == 2) {
        const double c = std::cos(p.b), s = std::sin(p.b);
        out.SetCoord(-(p.x * c + p.z * s), p.y, p.z * c - p.x * s);
        return true;
    }
    return false;
}

// The part's extent along X from its end contours; a part without them (the view's own
// part before the tube CAD screen handed one over) takes the extent of the solid `shape`, or
// 0 to 0 without one, so that the tube is not moved by the empty extent's 1e20.
void tubeExtent(KPart3d &part, const TopoDS_Shape &shape)
{
    part.updateXtrema();
    if (part.minX <= part.maxX)
        return;
    // The zeros are set first so that the early return for a void box leaves a usable extent of 0
    // to 0.
    part.minX = 0.0;
    part.maxX = 0.0;
    Bnd_Box box;
    if (!shape.IsNull())
        BRepBndLib::Add(shape, box);
    // Bnd_Box::Get throws on a void box, so this test has to come before it.
    if (box.IsVoid())
        return;
    double ymin = 0, zmin = 0, ymax = 0, zmax = 0;
    // Only the X bounds go into the part; the Y and Z results are required by the call and
    // dropped.
    box.Get(part.minX, ymin, zmin, part.maxX, ymax, zmax);
}

} // namespace

View3D::View3D(QWidget *parent, KXmlItem *screenItem) : Widget3D(parent), item(screenItem)
{
    lastUpdateMs = now();
    int w = 0, h = 0;
    // This size is in unscaled design units; addSelf later replaces it with one scaled to the
    // panel.
    if (item && readInt(item->attribute(QStringLiteral("width")), w) &&
        readInt(item->attribute(QStringLiteral("height")), h))
        setFixedSize(w, h);
    setBackgroundRole(QPalette::NoRole);
    setFocusPolicy(Qt::NoFocus);
    // The viewer draws straight into the widget's native window, so Qt must not fill a background
    // there.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_NativeWindow);
    setAutoFillBackground(false);
    connect(&positionTimer, &QTimer::timeout, this, &View3D::updatePositionX);
    // Single shot, because checkTraceReady starts the timer again itself while it still has to
    // wait. positionTimer repeats and has to be stopped by its handlers.
    traceTimer.setSingleShot(true);
    connect(&traceTimer, &QTimer::timeout, this, &View3D::checkTraceReady);
}

View3D::~View3D()
{
    // The global is cleared only if it still points here, so deleting an old view leaves a newer
    // one registered.
    if (View3d == this)
        View3d = nullptr;
    positionTimer.stop();
    traceTimer.stop();
    nozzleObject.Nullify();
    body1Object.Nullify();
    body2Object.Nullify();
    trace.Nullify();
    traceEdges.clear();
    wireData.clear();
    // The job was made without a parent, so nothing else in the view's object tree deletes it.
    delete ownJob;
}

qint64 View3D::now() const
{
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

void View3D::addSelf()
{
    auto *panel = qobject_cast<ZelItemsWidget *>(parentWidget());
    if (!panel || !item)
        return;
    const QStringList at = item->attribute(QStringLiteral("position")).split(QLatin1Char(';'));
    int px = 0, py = 0, w = 0, h = 0;
    if (at.size() != 2 || !readInt(at.at(0), px) || !readInt(at.at(1), py) ||
        !readInt(item->attribute(QStringLiteral("width")), w) ||
        !readInt(item->attribute(QStringLiteral("height")), h))
        return;
    // Guards the divisions below against a panel without design dimensions.
    if (panel->baseWidth <= 0 || panel->baseHeight <= 0)
        return;
    // Width and height scale separately. A panel 1600 wide with a baseWidth of 800 gives sx = 2,
    // so an item at x = 10 with width 300 goes to 20 with width 600.
    const double sx = double(panel->width()) / panel->baseWidth;
    const double sy = double(panel->height()) / panel->baseHeight;
    move(iround(px * sx), iround(py * sy));
    setFixedSize(iround(w * sx), iround(h * sy));
    show();
}

void View3D::adjustSelf()
{
    // Resizing inside addSelf can raise a resizeEvent that calls back here. The recursion ends
    // because the size follows from the panel and the item, and setting a size the widget already
    // has sends no further event.
    addSelf();
    if (!initialized || view.IsNull() || window.IsNull())
        return;
    view->MustBeResized();
    window->SetSize(width(), height());
    qCDebug(lcTube) << "(2)m_window->SetSize();" << width() << height();
    view->Redraw();
    update();
}

void View3D::setTubeOffset()
{
    // Being static, this works on the registered view, not on a particular caller's. The offset is
    // only stored; the tube and chuck take it up at the next redisplay. An xOffset of 150 with
    // orientation 1 and chuck position 0 gives (-150, 0, 0).
    View3D *v = View3d;
    if (!v)
        return;
    KPart3d *part = v->getTubePart();
    const double o = part ? part->printData.xOffset : 0.0;
    const bool offset = cad3d_settings.tube_chuck_position == 0;
    switch (cad3d_settings.tube_pipe_orientation) {
    case 1:
        v->tubeOffset = offset ? ZelXPoint(-o, 0.0, 0.0) : ZelXPoint();
        break;
    case 2:
        v->tubeOffset = offset ? ZelXPoint(0.0, -o, 0.0) : ZelXPoint();
        break;
    default:
        break;
    }
}

void View3D::newPart(KPart3d *part)
{
    // The caller's part is left alone and the copy is handed to the tube model. The scene is not
    // rebuilt here, so a new shape shows only after createGeometry.
    auto *copy = new KPart3d(part);
    tubeModel().setTubePart(copy);
    copy->updateXtrema();
}

void View3D::invalidatePosition()
{
    // A step of 1 is far above SameTolerance, so a repeat of the last drawn position no longer
    // counts as unchanged. The timer then draws pendingPoint even if the machine sends nothing.
    shownX -= 1.0;
    shownY -= 1.0;
    shownZ -= 1.0;
    positionTimer.start(InvalidateMs);
}

void View3D::createGeometry()
{
    const int along = cad3d_settings.tube_pipe_orientation;
    // A failure while building is logged and leaves geometryReady as it was. The lines after the
    // handlers still run, so the wait for the trace starts either way.
    try {
        if (nestingMode) {
            createNestingGeometry(&NestingList, false);
            createTorchGeometry();
        } else {
            // This also takes an existing trace off the screen, although its handle stays set; the
            // trace timer started at the end leads to a new one.
            if (!context.IsNull())
                context->RemoveAll(Standard_False);
            showAxisLines();
            KPart3d *part = getTubePart();
            TopoDS_Shape shape = TubeShape;
            if (along == 1 || along == 2)
                tubeExtent(*part, shape);
            if (along == 1 && !shape.IsNull()) {
                // Puts the tube's left end at X = 0: a part from -300 to 700 then lies from 0 to
                // 1000.
                shape = translateShape(shape, gp_Vec(-part->minX, 0.0, 0.0));
            } else if (along == 2 && !shape.IsNull()) {
                // A quarter turn about Z takes X onto Y; the left end then lies at Y = 0.
                shape = rotateShape(shape, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
                shape = translateShape(shape, gp_Vec(0.0, -part->minX, 0.0));
            }
            showChuck(0.0, part->maxX, TubeModel3D::acrossX(TubeShape));
            if (!shape.IsNull()) {
                tubeObject = new AIS_Shape(shape);
                tubeObject->SetColor(namedColour(TraceTubeColour));
                tubeObject->SetMaterial(material(SteelMaterial));
                tubeObject->SetTransparency(0.0);
                tubeObject->SetDisplayMode(AIS_Shaded);
                if (!context.IsNull())
                    context->Display(tubeObject, Standard_False);
            }
            createTorchGeometry();
            // Cleared first so that an orientation other than 1 and 2 does not keep the line of an
            // earlier build.
            axisLine.Nullify();
            if (along == 1 || along == 2) {
                axisLine = new AIS_Line(new Geom_Line(
                    gp_Pnt(0, 0, 0), along == 1 ? gp_Dir(1, 0, 0) : gp_Dir(0, 1, 0)));
                axisLine->SetColor(namedColour(along == 1 ? RedColour : GreenColour));
            }
            if (!view.IsNull() && !context.IsNull()) {
                view->SetLightOn();
                view->SetBackgroundColor(namedColour(BackgroundColour));
                // The fit comes before the axis line is displayed, so that line has no influence
                // on the zoom.
                view->FitAll(FitMargin, Standard_True);
                view->ZFitAll(1.0);
                if (!axisLine.IsNull())
                    context->Display(axisLine, Standard_False);
            }
            update();
            geometryReady = true;
        }
    } catch (const std::exception &e) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << e.what();
    } catch (const Standard_Failure &e) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << e.GetMessageString();
    }
    // The trace step draws this point once the job is ready, so the torch starts at the drive's
    // position, or at zero without a drive.
    pendingPoint = devdrive ? devdrive->machinePosition() : ZelXPoint();
    // Backdating by 1000 seconds lets the next report pass the 50 ms limit at once.
    lastUpdateMs = now() - 1000000;
    traceTimer.start(FirstTraceCheckMs);
}

void View3D::createTorchGeometry()
{
    // Each row names a model file, the shift that puts it in place on the torch, its look and the
    // member that receives it. Shapes of an earlier call must already be out of the context,
    // because replacing a handle does not remove what it displayed.
    const struct {
        const char *name;
        gp_Vec by;
        Quantity_Color colour;
        int material;
        Handle(AIS_Shape) *object;
    } parts[] = {
        {"nozzle.step", gp_Vec(-0.2, 0, 0), Quantity_Color(0.72, 0.45, 0.2, Quantity_TOC_RGB),
         SteelMaterial, &nozzleObject},
        {"body1.step", gp_Vec(0, 0, 1.022), Quantity_Color(0.2, 0.2, 0.2, Quantity_TOC_RGB),
         PlasticMaterial, &body1Object},
        {"body2.step", gp_Vec(0, 0, 0), Quantity_Color(1.0, 1.0, 0.9, Quantity_TOC_RGB),
         PlasticMaterial, &body2Object},
    };
    for (const auto &p : parts) {
        TopoDS_Shape shape = TubeModel3D::loadSTEPR(QLatin1String(p.name));
        // A model that cannot be loaded leaves a null handle, which redisplay skips; the other
        // pieces are still shown.
        if (shape.IsNull()) {
            p.object->Nullify();
            continue;
        }
        if (p.by.SquareMagnitude() > 0.0)
            shape = translateShape(shape, p.by);
        Handle(AIS_Shape) object = new AIS_Shape(shape);
        object->SetColor(p.colour);
        object->SetMaterial(material(p.material));
        object->SetTransparency(0.0);
        object->SetDisplayMode(AIS_Shaded);
        *p.object = object;
        if (!context.IsNull())
            context->Display(object, Standard_False);
    }
}

void View3D::setLight()
{
    if (viewer.IsNull())
        return;
    // One over the square root of three, which makes (k, k, -k) a unit vector.
    const double k = 0.5773502691896258;
    // The existing lights are adjusted before the positional ones are added, so this loop does not
    // meet the new ones of the same call.
    for (V3d_ListOfLightIterator it = viewer->DefinedLightIterator(); it.More(); it.Next()) {
        const Handle(V3d_Light) &light = it.Value();
        switch (light->Type()) {
        case Graphic3d_TypeOfLightSource_Directional:
            light->SetDirection(gp_Dir(k, k, -k));
            light->SetIntensity(0.1);
            break;
        case Graphic3d_TypeOfLightSource_Positional:
        case Graphic3d_TypeOfLightSource_Spot:
        case Graphic3d_TypeOfLightSource_Ambient:
            break;
        default:
            qCDebug(lcTube) << "Unknown Light Type";
        }
    }
    KPart3d *part = getTubePart();
    const bool imported = StepCfg.IsStep != 0;
    double size = 0.0;
    // Types 0 and 1 are measured by their longer side, the others by their diameter; imported
    // solids take their sizes from StepCfg. A 60 by 40 section gives size 60, which puts the
    // lights 12000 from the axis in Y and Z.
    if (part->tubeType == 0 || part->tubeType == 1)
        size = imported ? std::max(StepCfg.SizeA, StepCfg.SizeB)
                        : std::max(part->width, part->height);
    else
        size = imported ? StepCfg.Diameter : part->diameter;
    const double s = 200.0 * size;
    for (const gp_Pnt &at : {gp_Pnt(20.0, s, s), gp_Pnt(-part->length, -s, -s)}) {
        Handle(V3d_PositionalLight) light = new V3d_PositionalLight(at, namedColour(LightColour));
        light->SetIntensity(0.2);
        // Each call adds two more lights to the viewer, which is why showEvent calls this only on
        // first initialisation.
        viewer->AddLight(light);
        viewer->SetLightOn(light);
    }
    if (!view.IsNull())
        view->Update();
}

void View3D::redisplay()
{
    if (!geometryReady)
        return;
    const int along = cad3d_settings.tube_pipe_orientation;
    const gp_Pnt origin(0, 0, 0);
    gp_Trsf torchTurn;
    gp_Trsf tubeTurn;
    // The two rotary axes swap roles with the orientation: for 1 the tube turns by A and the torch
    // tilts by B, for 2 the reverse. For other values both turns stay identity.
    if (along == 1) {
        torchTurn.SetRotation(gp_Ax1(origin, gp_Dir(0, 1, 0)), shownB);
        tubeTurn.SetRotation(gp_Ax1(origin, gp_Dir(1, 0, 0)), shownA);
    } else if (along == 2) {
        torchTurn.SetRotation(gp_Ax1(origin, gp_Dir(1, 0, 0)), shownA);
        tubeTurn.SetRotation(gp_Ax1(origin, gp_Dir(0, 1, 0)), shownB);
    }
    gp_Trsf torchMove;
    torchMove.SetTranslation(gp_Vec(shownX, shownY, shownZ));
    gp_Trsf tubeMove;
    tubeMove.SetTranslation(gp_Vec(tubeOffset.x, tubeOffset.y, tubeOffset.z));
    // The right-hand factor acts first: the torch tilts about its own origin and is then moved to
    // the position. In the opposite order the tilt would swing it around the machine origin.
    const gp_Trsf torch = torchMove.Multiplied(torchTurn);
    const gp_Trsf tube = tubeMove.Multiplied(tubeTurn);
    if (!context.IsNull()) {
        const auto place = [this](const Handle(AIS_InteractiveObject) &object,
                                  const gp_Trsf &t) {
            if (!object.IsNull())
                context->SetLocation(object, TopLoc_Location(t));
        };
        place(tubeObject, tube);
        place(chuckObject, tube);
        // The trace gets the turn without tubeOffset, unlike the tube and chuck.
        place(trace, tubeTurn);
        place(nozzleObject, torch);
        place(body1Object, torch);
        place(body2Object, torch);
        if (!view.IsNull())
            view->Redraw();
    }
    update();
    emit redisplayed();
}

void View3D::updatePosition(ZelXPoint position, uint32_t, int)
{
    const int tool = zelcnc ? zelcnc->getIVariable(5400) : 0;
    if (!geometryReady)
        return;
    // This report supersedes one still waiting for the timer.
    positionTimer.stop();
    const qint64 t = now();
    double x = position.x, y = position.y, z = position.z;
    if (zelcnc) {
        // With a position of 100, a tool offset of 5 and a work offset of 20, x becomes 75. The
        // rotary values are used without offsets.
        x -= zelcnc->toolLengthX0(tool) + zelcnc->currentWorkOffset(0);
        y -= zelcnc->toolLengthY0(tool) + zelcnc->currentWorkOffset(1);
        z -= zelcnc->toolLengthZ0(tool) + zelcnc->currentWorkOffset(2);
    }
    const double a = position.a, b = position.b;
    // The comparison is with the last drawn values, not the last report, so a slow creep adds up
    // until it passes the tolerance and is drawn.
    if (std::fabs(x - shownX) < SameTolerance && std::fabs(y - shownY) < SameTolerance &&
        std::fabs(z - shownZ) < SameTolerance && std::fabs(a - shownA) < SameTolerance &&
        std::fabs(b - shownB) < SameTolerance) {
        lastUpdateMs = t;
        return;
    }
    if (t - lastUpdateMs < ReportIntervalMs) {
        // The raw position is kept, because the offsets are subtracted again when the timer passes
        // it back in. After a draw at 1000 ms, a report at 1030 is held for the timer; one at 1055
        // is drawn directly and stops that timer.
        pendingPoint = position;
        positionTimer.start(int(ReportIntervalMs));
        return;
    }
    const int line = zelcnc ? zelcnc->currentNCLine() : 0;
    // Recolouring does not update the viewer by itself, so it comes before redisplay, whose single
    // redraw shows both colours and positions.
    displayTrace(line);
    lastUpdateMs = t;
    lastLine = line;
    shownX = x;
    shownY = y;
    shownZ = z;
    shownA = a;
    shownB = b;
    redisplay();
}

void View3D::updatePositionX()
{
    // updatePosition returns before its own stop while the geometry is not ready, and this
    // repeating timer would then keep firing.
    positionTimer.stop();
    updatePosition(pendingPoint, 0, 0);
}

void View3D::displayTrace(int line)
{
    int k = -1;
    for (int i = wireData.size() - 1; i >= 0; --i)
        if (wireData.at(i).line <= line) {
            k = i;
            break;
        }
    // The colours change only when the last red edge does: the trace of a long job is
    // not recoloured for every position report.
    if (!trace.IsNull() && k != colouredUpTo) {
        // Drops the red of the previous call, so a program that jumps back also gets its later
        // edges green again.
        trace->ClearCustomAspects();
        trace->SetColor(namedColour(GreenColour));
        // The red edges share one drawer: the trace then draws them as one group, not one
        // group per edge.
        const int last = std::min(k, int(traceEdges.size()) - 1);
        if (last >= 0) {
            trace->SetCustomColor(traceEdges.at(0), namedColour(RedColour));
            const Handle(AIS_ColoredDrawer) red = trace->CustomAspectsMap().Find(traceEdges.at(0));
            AIS_DataMapOfShapeDrawer &custom = trace->ChangeCustomAspectsMap();
            for (int i = 1; i <= last; ++i)
                custom.Bind(traceEdges.at(i), red);
        }
        trace->SetWidth(TraceWidth);
        colouredUpTo = k;
        if (!context.IsNull())
            context->Redisplay(trace, Standard_False);
    }
    lastLine = line;
}

void View3D::eraseTrace()
{
    // wireData and traceEdges are kept here; with a null trace displayTrace colours nothing, and
    // createTrace clears both lists itself.
    if (!trace.IsNull() && !context.IsNull())
        context->Remove(trace, Standard_False);
    trace.Nullify();
    // The search in displayTrace yields -1 or more, so -2 forces the next trace to be coloured at
    // the first call.
    colouredUpTo = -2;
}

void View3D::createTrace()
{
    // The job's thread may parse a job again meanwhile: its records are read under its lock.
    // A job whose lock stays taken keeps the trace there is and is asked again later.
    ZelJob *job = KJob;
    // From here to the unlock below the job is locked for reading, so a new return in between
    // would have to release it.
    if (job && !job->tryLockForReading(JobTryLockMs)) {
        qCDebug(lcTube) << "View3D::createTrace(): the job is busy, asked again";
        traceTimer.start(TraceRetryMs);
        return;
    }
    wireData.clear();
    traceEdges.clear();
    eraseTrace();
    const int along = cad3d_settings.tube_pipe_orientation;
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    if (QVector<QCmdRec *> *records = traceRecords(job)) {
        for (const QCmdRec *r : qAsConst(*records)) {
            if (!r || r->code != QCmdRec::CodeLine)
                continue;
            gp_Pnt s, e;
            if (!tubePoint(r->start, along, s) || !tubePoint(r->end, along, e))
                continue;
            // BRepBuilderAPI_MakeEdge builds nothing between coincident points, and asking it for
            // the edge would then throw.
            if (s.Distance(e) <= ShortestEdge)
                continue;
            wire_data_t data;
            data.start[0] = s.X();
            data.start[1] = s.Y();
            data.start[2] = s.Z();
            data.end[0] = e.X();
            data.end[1] = e.Y();
            data.end[2] = e.Z();
            data.line = r->srcLine;
            // wireData and traceEdges must grow together: displayTrace looks up an index in the
            // first and colours the edges of the second by it.
            wireData.append(data);
            const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(s, e).Edge();
            traceEdges.append(edge);
            // The compound gets the same edge that the list keeps, since custom colours are bound
            // to the shape itself.
            builder.Add(compound, edge);
        }
    }
    if (job)
        job->jobLock.unlock();
    // Without usable records this is an empty compound, so trace is still a valid handle
    // afterwards.
    trace = new AIS_ColoredShape(compound);
    trace->SetColor(namedColour(GreenColour));
    trace->SetWidth(TraceWidth);
    if (!context.IsNull())
        context->Display(trace, Standard_False);
    redisplay();
}

void View3D::checkTraceReady()
{
    // The wait ends here without starting the timer again; the next showEvent rebuilds the scene
    // and with it restarts the wait.
    if (!isVisible()) {
        qCDebug(lcTube) << "View3D::checkTraceReady():: NOT VISIBLE ::EXIT";
        return;
    }
    ZelJob *job = KJob;
    const bool empty = !job || ((!job->records() || job->records()->isEmpty()) &&
                                (!job->processed() || job->processed()->isEmpty()));
    // Both loading and parsing have to be finished. A job without records is asked again every 200
    // ms for as long as the view is visible.
    if (empty || job->loadProgress.load() < LoadedProgress ||
        job->parseProgress.load() < LoadedProgress) {
        traceTimer.start(TraceRetryMs);
        return;
    }
    createTrace();
    positionTimer.stop();
    updatePosition(pendingPoint, 0, 0);
}

void View3D::changeProgramL()
{
    checkTraceReady();
}

void View3D::changeProgramFile(const QString &name)
{
    programFile = name;
    lastLine = 0;
    eraseTrace();
    // Removing the trace leaves the old picture on screen until the view is redrawn.
    if (!view.IsNull())
        view->Redraw();
    // A job lives on a thread of its own, which an object with a parent cannot move to.
    if (!ownJob)
        ownJob = new ZelJob(nullptr, true);
    ownJob->loadFileNow(name);
}

void View3D::resetTrace()
{
    lastLine = 0;
    eraseTrace();
    if (!view.IsNull())
        view->Redraw();
}

void View3D::showEvent(QShowEvent *event)
{
    // Taken before the base class runs, because that call may initialise the viewer; comparing
    // afterwards shows whether it happened just now.
    const bool first = !initialized;
    Widget3D::showEvent(event);
    if (first && initialized)
        setLight();
    // Deferred to the event loop, so the scene is built after this event has been handled. It is
    // rebuilt at each show, not only the first.
    QTimer::singleShot(0, this, &View3D::createGeometry);
    update();
    // With the timer below this has the effect of invalidatePosition: the position is drawn again
    // after the rebuild.
    shownX -= 1.0;
    shownY -= 1.0;
    shownZ -= 1.0;
    positionTimer.start(InvalidateMs);
}

void View3D::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void View3D::paintEvent(QPaintEvent *)
{
    if (initialized && !view.IsNull())
        view->Redraw();
}

void View3D::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    qCDebug(lcTube) << "View3D::resizeEvent" << width() << height();
    if (initialized)
        adjustSelf();
}

void View3D::mousePressEvent(QMouseEvent *event)
{
    Widget3D::mousePressEvent(event);
}

void View3D::mouseMoveEvent(QMouseEvent *event)
{
    Widget3D::mouseMoveEvent(event);
}

void View3D::wheelEvent(QWheelEvent *event)
{
    // The base class handles the wheel; the update then leads to paintEvent, which redraws the
    // view.
    Widget3D::wheelEvent(event);
    update();
}
