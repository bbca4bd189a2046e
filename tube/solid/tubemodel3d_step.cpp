/*
 * Reads a STEP file into a shape, centres it, rescales it when it is too large to be in inches,
 * and later turns it into the position in which its section is measured. Reading and taking are
 * separate steps: the first yields a StepModel, the second stores it in STEPShape and StepCfg or
 * records why there is no tube. alignStepShape works from the stored shape, so it has nothing to
 * do until a model has been taken. Two further methods only measure: one slices a solid to see
 * which way its sections run, the other gives the distance of a flat face from a point.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/kmessage.h>
#include <core/tubesettings.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/principalaxis.h>
#include <tube/solid/steploader.h>
#include <tube/solid/stepmodel.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubedisplaystyle.h>

#include <QFile>
#include <QFileInfo>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A model whose largest extent passes this (inches) is taken to be drawn in millimetres: a
// file that says inches of a drawing made in millimetres.
constexpr double largestInchModel = 600.0;

using StepRead = TubeModel3D::StepModel;

// Reads the file at `path` in the machine's length unit, the checks logged; false when the read
// does not succeed or gives no geometry.
bool readStepFile(const QString &path, StepRead &result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString problem;
    // The references are checked on the raw bytes before the modelling library reads the file, so
    // a file that fails the check ends here with the reason in the log.
    if (!stepReferencesResolve(file.readAll(), nullptr, &problem)) {
        qCWarning(lcTube).noquote() << "STEP read error::" << problem;
        return false;
    }
    file.close();
    try {
        initStepTranslator(machineStepUnit());
        STEPControl_Reader reader;
        if (reader.ReadFile(QFile::encodeName(path).constData()) != IFSelect_RetDone)
            return false;
        // The roots have to be transferred before OneShape() is called, since that call gathers
        // the transferred results into a single shape.
        transferStepRoots(reader);
        TColStd_SequenceOfAsciiString lengths;
        TColStd_SequenceOfAsciiString angles;
        TColStd_SequenceOfAsciiString solidAngles;
        reader.FileUnits(lengths, angles, solidAngles);
        // A file can list several units and the last one is kept; with none listed the string
        // stays as it was.
        if (!lengths.IsEmpty())
            result.lengthUnit = QString::fromLatin1(lengths.Last().ToCString());
        if (!angles.IsEmpty())
            result.angleUnit = QString::fromLatin1(angles.Last().ToCString());
        result.shape = reader.OneShape();
    } catch (const Standard_Failure &error) {
        // Library exceptions become a plain false, so callers handle one kind of failure. Fields
        // filled before the throw keep their values, and the result therefore counts only when
        // true is returned.
        qCWarning(lcTube).noquote() << "STEP read failed:" << error.DynamicType()->Name()
                                    << QString::fromLocal8Bit(error.GetMessageString());
        return false;
    }
    // An empty result has no box to centre on.
    return !isShapeEmpty(result.shape) && !shapeBox(result.shape).IsVoid();
}

gp_Ax1 axisThroughOrigin(const gp_Dir &dir)
{
    return gp_Ax1(gp::Origin(), dir);
}

} // namespace

// Changes no member of the model. The outcome travels in the `read` flag, which has to be tested
// before the shape or the units are used.
TubeModel3D::StepModel TubeModel3D::readSTEPModel(const QString &path)
{
    StepModel model;
    model.read = readStepFile(path, model);
    return model;
}

void TubeModel3D::openSTEPProject(const QString &path)
{
    takeSTEPModel(path, readSTEPModel(path));
}

// Both STEP flags, isStep and StepCfg.IsStep, change together here because the contour code reads
// one in some places and the other elsewhere. On failure STEPShape and the unit names are left as
// they were.
void TubeModel3D::takeSTEPModel(const QString &path, const StepModel &read)
{
    if (!read.read) {
        qCWarning(lcTube).noquote() << "ERROR::Failed to read STEP file" << path;
        isStep = false;
        StepCfg.IsStep = 0;
        pendingFailure = QStringLiteral("The STEP file \"%1\" could not be read").arg(path);
        kmessage(pendingFailure + QStringLiteral("; there is no tube."), 1);
        return;
    }
    StepCfg.LengthUnit = read.lengthUnit;
    StepCfg.AngleUnit = read.angleUnit;

    double xmin, ymin, zmin, xmax, ymax, zmax;
    shapeBox(read.shape).Get(xmin, ymin, zmin, xmax, ymax, zmax);
    // Moves the middle of the bounding box to the origin: a model reaching from 10 to 70 in X is
    // shifted by -40 and then spans -30 to 30.
    TopoDS_Shape shape = translateShape(
        read.shape, gp_Vec(-(xmin + xmax) / 2.0, -(ymin + ymax) / 2.0, -(zmin + zmax) / 2.0));
    // The limit is held in inches and converted when the machine works in millimetres, giving 600
    // * 25.4 = 15240. In inches, a model 1524 long passes the limit and comes out 60 long.
    const double unitsPerInch = qstrcmp(machineStepUnit(), "MM") == 0 ? 25.4 : 1.0;
    if (std::max({xmax - xmin, ymax - ymin, zmax - zmin}) > largestInchModel * unitsPerInch) {
        qCDebug(lcTube) << "Automatically convert to inches from mm (/25.4)";
        // Scaling is about the origin, so doing it after the centring keeps the model centred.
        shape = scale0Shape(shape, 1.0 / 25.4);
        StepCfg.LengthUnit = QStringLiteral("millimetre");
    }
    STEPShape = shape;
    pendingFailure.clear();
    StepCfg.IsStep = 1;
    // The value 100 means that no profile has been recognised yet; getWires() gives no contours
    // for an imported model while it stands.
    StepCfg.Shape = 100;
    StepCfg.clearSizes();
    isStep = true;
    // Keeps what precedes the first dot, so "rail.v2.step" gives "rail".
    StepCfg.BaseName = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    qCDebug(lcTube).noquote() << "STEP imported:" << path << "unit" << StepCfg.LengthUnit;
}

// Returns the shape as read, neither centred nor rescaled, and stores nothing in the model.
// Failure is reported by an exception here, not by a flag.
TopoDS_Shape TubeModel3D::loadSTEP(const QString &path)
{
    StepRead read;
    if (!readStepFile(path, read))
        throw std::runtime_error("Failed to read STEP file");
    return read.shape;
}

// Always starts again from STEPShape, so repeated calls do not pile up turns. `target` is assigned
// last and stays untouched when nothing has been imported.
void TubeModel3D::alignStepShape(TopoDS_Shape &target)
{
    if (isShapeEmpty(STEPShape)) {
        qCDebug(lcTube) << "alignStepShape::NO_MODEL: nothing imported, the solid stays";
        return;
    }
    TopoDS_Shape s = findPrincipalAxis1(STEPShape);
    double xmin, ymin, zmin, xmax, ymax, zmax;
    shapeBox(s).Get(xmin, ymin, zmin, xmax, ymax, zmax);
    if (std::abs(xmin) > 0.001)
        s = translateShape(s, gp_Vec(-xmin, 0.0, 0.0));
    // Lays the longer side of the section along Y: 2 in Y by 4 in Z becomes 4 by 2 after the
    // quarter turn. The 0.002 margin keeps a nearly square section from being turned by rounding
    // noise.
    if ((zmax - zmin) > (ymax - ymin) + 0.002)
        s = rotateShape(s, axisThroughOrigin(gp::DX()), M_PI / 2.0);
    // Each toggle counts quarter turns. Rotations about different axes do not commute, so changing
    // the order X, Z, Y would change the result for the same settings.
    if (StepCfg.ToggleX != 0)
        s = rotateShape(s, axisThroughOrigin(gp::DX()), StepCfg.ToggleX * M_PI / 2.0);
    if (StepCfg.ToggleZ != 0)
        s = rotateShape(s, axisThroughOrigin(gp::DZ()), StepCfg.ToggleZ * M_PI / 2.0);
    if (StepCfg.ToggleY != 0)
        s = rotateShape(s, axisThroughOrigin(gp::DY()), StepCfg.ToggleY * M_PI / 2.0);
    // The box is taken again because the turns above may have exchanged the extents.
    shapeBox(s).Get(xmin, ymin, zmin, xmax, ymax, zmax);
    StepCfg.SizeA = ymax - ymin;
    StepCfg.SizeB = zmax - zmin;
    // Zero stands for "not known yet": the face sorting fills in radii only while they are below
    // 0.001, so values of an earlier run must not survive.
    StepCfg.CornerRadius = 0.0;
    StepCfg.Radius1 = 0.0;
    StepCfg.Radius2 = 0.0;
    StepCfg.Thickness = 0.0;
    qCDebug(lcTube) << "alignStepShape::" << xmax - xmin << "x" << StepCfg.SizeA << "x"
                    << StepCfg.SizeB;
    recogniseProfile(s);
    target = s;
}

// Cuts the solid with seven planes across its longest extent and compares how far the centroids of
// the sections spread along each axis. The axis found goes to the log; the shape is returned as it
// came in.
TopoDS_Shape TubeModel3D::changeOrientation(const TopoDS_Shape &shape)
{
    double mins[3];
    double maxs[3];
    shapeBox(shape).Get(mins[0], mins[1], mins[2], maxs[0], maxs[1], maxs[2]);
    int along = 0;
    for (int i = 1; i < 3; ++i) {
        if (maxs[i] - mins[i] > maxs[along] - mins[along])
            along = i;
    }
    const double length = maxs[along] - mins[along];
    qCDebug(lcTube) << "beamLen::" << length;
    const gp_Dir normal = along == 0 ? gp::DX() : along == 1 ? gp::DY() : gp::DZ();
    const gp_Pnt centre((mins[0] + maxs[0]) / 2.0, (mins[1] + maxs[1]) / 2.0,
                        (mins[2] + maxs[2]) / 2.0);

    QVector<gp_Pnt> centroids;
    for (int i = 0; i <= 6; ++i) {
        // The factor runs from -0.5 to 0.5, so a length of 12 is cut at -6, -4, -2, 0, 2, 4 and 6
        // from the centre, both ends included.
        const gp_Pnt at = centre.Translated(gp_Vec(normal) * (length * (i / 6.0 - 0.5)));
        BRepAlgoAPI_Section section(shape, gp_Pln(at, normal), Standard_False);
        section.Build();
        if (!section.IsDone())
            continue;
        TubeDisplayStyle sectionStyle;
        sectionStyle.colour = Quantity_NOC_RED;
        if (sink)
            sink->displayShape(section.Shape(), sectionStyle);
        Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
        for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next())
            edges->Append(e.Current());
        Handle(TopTools_HSequenceOfShape) wires;
        // Edges are joined where their ends lie within 1e-6 of each other; they need not share a
        // vertex.
        ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-6, Standard_False, wires);
        // The sequence counts from 1, and the handle may still be null when there was nothing to
        // connect.
        for (int w = 1; !wires.IsNull() && w <= wires->Length(); ++w) {
            BRepBuilderAPI_MakeFace face(TopoDS::Wire(wires->Value(w)), Standard_False);
            if (!face.IsDone())
                continue;
            TopoDS_Face made = face.Face();
            showFace(made, Quantity_NOC_YELLOW);
            GProp_GProps props;
            BRepGProp::SurfaceProperties(made, props);
            if (std::abs(props.Mass()) < 1e-6)
                qCDebug(lcTube) << "changeOrientation::small section area" << props.Mass();
            centroids.append(props.CentreOfMass());
        }
    }
    qCDebug(lcTube) << "centroids.size()::" << centroids.size();
    // Sum of squared deviations from the mean, per axis. Centroids at -6, -4, -2, 0, 2, 4 and 6
    // give 112 along the beam and about 0 across it. Without centroids all three stay 0 and the
    // first axis is reported.
    double spread[3] = {0.0, 0.0, 0.0};
    if (!centroids.isEmpty()) {
        for (int axis = 0; axis < 3; ++axis) {
            double mean = 0.0;
            for (const gp_Pnt &p : centroids)
                mean += p.Coord(axis + 1);
            mean /= centroids.size();
            for (const gp_Pnt &p : centroids)
                spread[axis] += (p.Coord(axis + 1) - mean) * (p.Coord(axis + 1) - mean);
        }
    }
    int beamAxis = 0;
    for (int axis = 1; axis < 3; ++axis) {
        if (spread[axis] > spread[beamAxis])
            beamAxis = axis;
    }
    qCDebug(lcTube).nospace() << "AXIS" << beamAxis + 1 << "::";
    qCDebug(lcTube) << "beamAxis::" << beamAxis + 1;
    return shape;
}

// Measures to the unbounded plane of the face, not to its trimmed area. A real distance is never
// negative, so -1.0 marks a face that is not flat and must be tested for.
double TubeModel3D::distanceFaceToPoint(const TopoDS_Face &face, const gp_Pnt &point)
{
    const BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() != GeomAbs_Plane)
        return -1.0;
    return std::abs(surface.Plane().Distance(point));
}

void TubeModel3D::facesOfShape(const TopoDS_Shape &) {}
