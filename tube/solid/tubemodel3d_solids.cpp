/*
 * Builds the solid of the current tube or beam and records why when there is none. createTubeShape
 * picks a builder by the part's type; the builder checks the sizes, makes a section face in the
 * plane X = 0 and draws it along +X, except for the round tube, which is one cylinder cut from
 * another. A builder that refuses its sizes leaves its target null and puts the reason in
 * lastRefusal, which createTubeShape copies to noTube. End cuts and cutouts follow only on a solid
 * that was built, and TubeShape is set last, once everything has succeeded.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/kmessage.h>
#include <core/tubesettings.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubesizes.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <exception>
#include <initializer_list>

namespace {

// The text of the last refusal told to the operator during a build (GUI thread, like the
// model): the reason a build that gives no solid names for the job it refuses.
QString lastRefusal;

// Sizes below this build no solid: the modelling library cannot make shorter edges.
constexpr double minSize = 0.001;

// Six significant digits keep the messages short: 12.3456789 reads 12.3457 and 1234567 reads
// 1.23457e+06.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A size that is not a number within +-maxTubeSize is refused like an invalid one; false then.
bool sizesInRange(const char *kind, const QString &name, std::initializer_list<double> sizes)
{
    const double *wild = wildTubeSize(sizes);
    if (!wild)
        return true;
    qCWarning(lcTube).nospace() << kind << "::Size out of range (|size| <= " << maxTubeSize
                                << ")";
    lastRefusal = QStringLiteral("%1: the size %2 is not a number between -%3 and %3")
                      .arg(name, number(*wild), number(maxTubeSize));
    kmessage(lastRefusal + QStringLiteral("; there is no tube."), 1);
    return false;
}

// Tells the developer log `logLine` and the operator `why`.
void refuse(const char *logLine, const QString &why)
{
    qCWarning(lcTube) << logLine;
    // Kept without the ending added for the operator, because createTubeShape uses the bare reason
    // as noTube.
    lastRefusal = why;
    kmessage(why + QStringLiteral("; there is no tube."), 1);
}

// A chosen size table row past the end of its table of `rows`.
void refuseRow(const char *kind, const QString &name, int row, int rows)
{
    qCWarning(lcTube).nospace() << kind << "::Size row " << row << " past the table's " << rows
                                << " rows";
    lastRefusal = QStringLiteral("%1: the chosen size (row %2) is not in its table of %3 sizes")
                      .arg(name)
                      .arg(row)
                      .arg(rows);
    kmessage(lastRefusal + QStringLiteral("; there is no tube."), 1);
}

TopoDS_Face sectionFace(const TopoDS_Wire &wire)
{
    return BRepBuilderAPI_MakeFace(wire, Standard_False).Face();
}

// The section `face` drawn along +X by `length`.
TopoDS_Shape extruded(const TopoDS_Shape &face, double length)
{
    // The first flag copies the face, so the solid shares no geometry with the section passed in.
    // The length must not be zero; the builders test it against minSize beforehand.
    return BRepPrimAPI_MakePrism(face, gp_Vec(length, 0.0, 0.0), Standard_True, Standard_True)
        .Shape();
}

// The chosen row `row` of a beam's size table for a beam of the part's `sizes` (its length
// first): null, silently, for a length below minSize or no row chosen, refused for sizes out of
// range or a row past the table's end.
template <typename Row>
const Row *chosenRow(const char *kind, const QString &name, const QVector<Row> &table, int row,
                     std::initializer_list<double> sizes)
{
    // The range check has to come first: a NaN compares false with everything and would pass the
    // minSize test unnoticed. Only the first size is held against minSize, so the list must start
    // with the length.
    if (!sizesInRange(kind, name, sizes) || *sizes.begin() < minSize || row < 0)
        return nullptr;
    // Rows count from 0, so row 5 of a table of 5 is already refused.
    if (row >= table.size()) {
        refuseRow(kind, name, row, table.size());
        return nullptr;
    }
    // Points into the table itself, so it holds only while the table is left unchanged.
    return &table.at(row);
}

} // namespace

// On return either TubeShape holds the finished solid and noTube is empty, or TubeShape is null
// and noTube gives the reason. Work goes on in the local `shape`, so an exception halfway through
// the cuts leaves no partly cut solid behind.
void TubeModel3D::createTubeShape()
{
    const int kind = tubePart->tubeType;
    qCDebug(lcTube) << "create_TubeShape::" << kind << "STEP:" << isStep;
    // A model that failed is no tube: the previous solid kept would be cut as if it were this
    // one. Built apart, the solid is taken only whole.
    TubeShape.Nullify();
    noTube.clear();
    // A failure noted before this call takes the place of the build once: it is cleared here, so
    // the next call builds again.
    if (!pendingFailure.isEmpty()) {
        noTube = pendingFailure;
        pendingFailure.clear();
        return;
    }
    TopoDS_Shape shape;
    // Without this a refusal from an earlier build would be given as the reason when this one
    // stops silently, for example because no table row is chosen.
    lastRefusal.clear();
    QString failure;
    try {
        // A STEP model is only aligned here; the end cuts and cutouts below are for the built
        // profiles.
        if (isStep) {
            alignStepShape(shape);
        } else {
            switch (kind) {
            case 0: addRoundTube(shape); break;
            case 1:
            case 2: addRectangularTube(shape); break;
            case 3: addCBeam(shape); break;
            case 4: addABeam(shape); break;
            case 5: addTBeam(shape); break;
            case 6: addHBeam(shape); break;
            default: qCWarning(lcTube) << "create_TubeShape::UNKNOWN_TYPE_TUBE::" << kind; break;
            }
            // A profile that built no solid has nothing to cut.
            if (!shape.IsNull()) {
                // Each step works on the result of the one before: both ends first, then the
                // cutouts in the order of their list.
                cutEnd1(shape);
                cutEnd2(shape);
                for (cutout_configuration_t &cfg : CutoutsData)
                    addCutout(shape, &cfg);
            }
        }
    } catch (const Standard_Failure &error) {
        failure = QStringLiteral("%1 %2").arg(QString::fromLatin1(error.DynamicType()->Name()),
                                              QString::fromLocal8Bit(error.GetMessageString()));
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // Tests for null, not empty, so that an exception with an empty message still counts as a
    // failure.
    if (!failure.isNull()) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << failure;
        noTube = QStringLiteral("The tube solid could not be built (%1)").arg(failure.trimmed());
        kmessage(noTube + QStringLiteral("; there is no tube."), 1);
        return;
    }
    if (shape.IsNull()) {
        // A refusal has already been shown to the operator by the builder, so the reason is only
        // stored here. The last text covers the cases where a builder returned without a message.
        if (!lastRefusal.isEmpty())
            noTube = lastRefusal;
        else if (isStep)
            noTube = QStringLiteral("no STEP model is read");
        else
            noTube = QStringLiteral("the tube's sizes give no solid (a size below %1, or no size "
                                    "chosen from its table)")
                         .arg(number(minSize));
        return;
    }
    TubeShape = shape;
}

void TubeModel3D::addRoundTube(TopoDS_Shape &target)
{
    const double D = tubePart->diameter;
    const double t = tubePart->thickness;
    const double L = tubePart->length;
    // A diameter below minSize ends without a message of its own, while a bad wall or length below
    // is refused with one.
    if (!sizesInRange("Round_Tube", QStringLiteral("Round tube"), {D, t, L}) || D < minSize)
        return;
    if (t <= 0.0 || t >= D / 2.0) {
        refuse("Round_Tube::Invalid thickness (0 < TH < D/2)",
               QStringLiteral("Round tube: the wall thickness %1 must be above 0 and below half "
                              "the diameter %2")
                   .arg(number(t), number(D)));
        return;
    }
    if (L < minSize) {
        refuse("Round_Tube::Invalid thickness (0 < TH < D/2)",
               QStringLiteral("Round tube: the length %1 must be at least %2")
                   .arg(number(L), number(minSize)));
        return;
    }
    // Both cylinders start at the origin and run along +X for the same length, so the bore is open
    // at both ends. D = 50 and t = 3 give radii 25 and 22.
    const gp_Ax2 axis(gp::Origin(), gp::DX());
    const TopoDS_Shape outer = BRepPrimAPI_MakeCylinder(axis, D / 2.0, L).Shape();
    const TopoDS_Shape inner = BRepPrimAPI_MakeCylinder(axis, D / 2.0 - t, L).Shape();
    // The constructor runs the cut at once. Its result can be a compound that is not null yet
    // holds no solid, which is why the test below also searches for one.
    BRepAlgoAPI_Cut bore(outer, inner);
    // A wall within the modelling tolerance cuts everything away.
    if (!bore.IsDone() || bore.HasErrors() || bore.Shape().IsNull() ||
        !TopExp_Explorer(bore.Shape(), TopAbs_SOLID).More()) {
        refuse("Round_Tube::Bore cut failed",
               QStringLiteral("Round tube: the bore of diameter %1 could not be cut")
                   .arg(number(D - 2.0 * t)));
        return;
    }
    target = bore.Shape();
}

void TubeModel3D::addRectangularTube(TopoDS_Shape &target)
{
    const double w = tubePart->width;
    const double h = tubePart->height;
    const double t = tubePart->thickness;
    const double r = tubePart->cornerRadius;
    const double L = tubePart->length;
    const QString name =
        tubePart->tubeType == 2 ? QStringLiteral("Oval tube") : QStringLiteral("Rectangular tube");
    if (!sizesInRange("Rect_Tube", name, {w, h, t, r, L}) || w < minSize || h < minSize ||
        L < minSize)
        return;
    // A wall of half the shorter side or more would leave no hole; below that, wi and hi stay
    // positive.
    const double half = std::min(w, h) / 2.0;
    if (t <= 0.0 || t >= half) {
        refuse("Rect_Tube::Invalid thickness (0 < TH < min(W,H)/2)",
               QStringLiteral("%1: the wall thickness %2 must be above 0 and below half the "
                              "shorter side, %3")
                   .arg(name, number(t), number(half)));
        return;
    }
    if (r < 0.0 || r > half) {
        refuse("Rect_Tube::Corner radius must be in [0, min(w,h)/2]",
               QStringLiteral("%1: the corner radius %2 must be between 0 and half the shorter "
                              "side, %3")
                   .arg(name, number(r), number(half)));
        return;
    }
    // The hole's corners get the radius r - t, which would be negative here.
    if (r < t) {
        refuse("Rect_Tube::Corner radius must be more than thickness",
               QStringLiteral("%1: the corner radius %2 must be at least the wall thickness %3")
                   .arg(name, number(r), number(t)));
        return;
    }
    // Taking t from every side and from the corner radius keeps the wall even around the corners:
    // 60 x 40 with t = 3 and r = 5 has a 54 x 34 hole with radius 2. With r = 20, half the shorter
    // side, the hole's radius is 17 and its ends are half circles, like those outside.
    const double wi = w - 2.0 * t;
    const double hi = h - 2.0 * t;
    // r = t leaves the hole's corners sharp.
    const double ri = std::min(std::min(wi, hi) / 2.0, r - t);
    BRepBuilderAPI_MakeFace face(makeRoundedRectWire(w, h, r), Standard_False);
    // Both outlines are drawn the same way round; the inner one has to run the opposite way to
    // bound a hole in the face.
    face.Add(TopoDS::Wire(makeRoundedRectWire(wi, hi, ri).Reversed()));
    target = extruded(face.Face(), L);
}

void TubeModel3D::addTBeam(TopoDS_Shape &target)
{
    const double w = tubePart->width;
    const double h = tubePart->height;
    const double t = tubePart->thickness;
    const double L = tubePart->length;
    if (!sizesInRange("T-Beam", QStringLiteral("T beam"), {w, h, t, L}) || w < minSize ||
        h < minSize || L < minSize)
        return;
    // Below this limit the flange sticks out on both sides of the web and the web reaches below
    // the flange: w = 100, h = 60, t = 10 gives a 10 thick flange above a web 50 high.
    const double half = std::min(w, h) / 2.0;
    if (t <= 0.0 || t >= half) {
        refuse("T-Beam::Invalid thickness (0 < TH < min(W,H)/2)",
               QStringLiteral("T beam: the thickness %1 must be above 0 and below half the "
                              "smaller of its width and height, %2")
                   .arg(number(t), number(half)));
        return;
    }
    target = extruded(sectionFace(makeTWire(w, h, t)), L);
}

void TubeModel3D::addHBeam(TopoDS_Shape &target)
{
    const AiscW_t *shape = chosenRow("H-Beam", QStringLiteral("H beam"), g_aisc_w_shapes,
                                     cad3d_settings.h_shape_size_idx, {tubePart->length});
    // The section comes from the table row alone; the part gives only the length. The row's own
    // numbers are checked for range before any point is worked out from them.
    if (shape && sizesInRange("H-Beam", QStringLiteral("H beam"),
                              {shape->d, shape->bf, shape->tw, shape->tf, shape->k1}))
        target = extruded(sectionFace(makeHWire(*shape)), tubePart->length);
}

void TubeModel3D::addABeam(TopoDS_Shape &target)
{
    const AiscAngle_t *shape = chosenRow("A-Beam", QStringLiteral("Angle"), g_aisc_angles,
                                         cad3d_settings.a_shape_size_idx, {tubePart->length});
    // A null row was already dealt with in chosenRow and stops here before it is read.
    if (shape && sizesInRange("A-Beam", QStringLiteral("Angle"),
                              {shape->leg_long, shape->leg_short, shape->thickness,
                               shape->thickness_decimal}))
        target = extruded(sectionFace(makeAngleWire(*shape)), tubePart->length);
}

void TubeModel3D::addCBeam(TopoDS_Shape &target)
{
    // Width and height are passed because the centring below uses them, but they are only checked
    // for range.
    const AiscChannel_t *shape =
        chosenRow("C-Beam", QStringLiteral("Channel"), g_aisc_channels,
                  cad3d_settings.c_shape_size_idx,
                  {tubePart->length, tubePart->width, tubePart->height});
    if (!shape || !sizesInRange("C-Beam", QStringLiteral("Channel"),
                                {shape->d, shape->bf, shape->tw, shape->tf, shape->x}))
        return;
    // Centred by the part's sizes and turned so that the web lies on top, open towards -Z.
    const TopoDS_Shape centred =
        translateShape(sectionFace(makeChannelWire(*shape)),
                       gp_Vec(0.0, -tubePart->height / 2.0, -tubePart->width / 2.0));
    // The turn takes (y, z) to (z, -y), so the channel's depth ends up along Y and its web at the
    // top. The section is centred when the part's height equals the row's bf and its width equals
    // d: with bf = 2 and height 2 the web's outer face moves from y = 0 to -1 and ends at z = 1.
    target = extruded(rotateShape(centred, gp_Ax1(gp::Origin(), gp::DX()), -M_PI / 2.0),
                      tubePart->length);
}
