#pragma once

#include <QString>
#include <QVector>

#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Face.hxx>
#include <Quantity_NameOfColor.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <memory>
#include <initializer_list>

class KContour;
class KPart3d;
class Kontour3d;
class TopoDS_Edge;
class TopoDS_Wire;
class TubeDisplaySink;
class gp_Ax1;
class gp_Pnt;
class gp_Vec;
struct AiscAngle_t;
struct AiscChannel_t;
struct AiscW_t;
struct cad3d_properties_t;
struct cad3d_propertes_item_t;
struct cutout_configuration_t;

// TubeModel3D: the tube model behind the tube 3D view, free of widgets: the tube part, the
// STEP mode, the view's switches, the sewing of the cut solid's faces by surface and the
// faces still to be settled. It turns the tube CAD screen's property tree into the tube part,
// the end records and the cutout records (parseTube), builds the tube solid TubeShape from
// them (createTubeShape) and draws through a display sink, which may be null. GUI thread.
class TubeModel3D
{
public:
    // A default tube part, STEP mode off, both switches off, the five sewing objects at
    // tolerance 1e-6 (sewing, analysis and cutting on, non-manifold off) and their shells null.
    explicit TubeModel3D(TubeDisplaySink *sink = nullptr);
    ~TubeModel3D();
    TubeModel3D(const TubeModel3D &) = delete;
    TubeModel3D &operator=(const TubeModel3D &) = delete;

    KPart3d *getTubePart();
    // The tube part replaced by `part` (taken over; null keeps the present one), the
    // previous one deleted.
    void setTubePart(KPart3d *part);
    TubeDisplaySink *displaySink() const;
    void setDisplaySink(TubeDisplaySink *sink);

    // Switches STEP mode. When `on` differs from isStep, StepCfg.IsStep takes it and, switched
    // on, the imported model's sizes (SizeA, SizeB, CornerRadius, Radius1, Radius2, Thickness,
    // Diameter) become 0, to be measured again; then isStep takes `on`.
    void setSTEP(bool on);

    // Fills the tube part's profile and end fields, LeftEndData, RightEndData and CutoutsData
    // from the property tree `root` ("Main" with "Left End", "Right End" and "Cutouts"; other
    // nodes are skipped, names compared case-sensitively). Both connection angles become 90
    // and both rotation angles 0 first; fields without an item keep their values; CutoutsData
    // is rebuilt, each record with one empty opening per wall it opens, and the drawn copies
    // of the records it drops are deleted. Unknown ids are logged and skipped. A null root
    // changes nothing.
    void parseTube(cad3d_properties_t *root);
    // Replaces the drawn parts of the custom cutout `cfg` by copies of `node`'s, all moved
    // by one shift that centres their common box on the origin; the previous copies are
    // deleted. A null node leaves the list empty.
    void fillCustomCutout(cutout_configuration_t *cfg, cad3d_properties_t *node);

    // Rebuilds TubeShape. Parametric: the profile solid of the tube part's tubeType (0 round,
    // 1 rectangular, 2 oval, 3 channel, 4 angle, 5 T, 6 H beam), then both end cuts and every
    // cutout of CutoutsData in list order. STEP mode: the imported model aligned, no cuts. The
    // build runs on a local shape that becomes TubeShape only when all of it succeeded.
    // Otherwise there is no tube: TubeShape is null and noTubeReason() says why (a refused
    // size as told to the operator, a size too small or an unknown kind silently, a modelling
    // failure logged "Error creating geometry:" and told; a STEP file that could not be read,
    // as openSTEPProject told it).
    void createTubeShape();
    // Empty while the last build gave a solid; else why there is no tube, for the operator.
    const QString &noTubeReason() const { return noTube; }
    // One profile solid each, along +X from X = 0 to the tube length, assigned to `target`
    // only when it is built; invalid sizes are logged, told to the operator (level 1) and
    // leave `target` as it was, too small ones silently. The beams take the chosen row of
    // their size table (cad3d_settings); no row or one past the table's end builds nothing.
    void addRoundTube(TopoDS_Shape &target);
    void addRectangularTube(TopoDS_Shape &target);
    void addHBeam(TopoDS_Shape &target);
    void addABeam(TopoDS_Shape &target);
    void addCBeam(TopoDS_Shape &target);
    void addTBeam(TopoDS_Shape &target);
    // The left and the right end cut into `shape` by the tube part's end fields: a flat cut
    // (a slab on a round tube, a turned box on the other kinds) or, for any other cut type, a
    // saddle cylinder of the connection diameter, which is raised to the diameter + 0.001 and
    // stored; the saddle tool is shown while showCutouts is set. A connection angle outside
    // 1 to 179 degrees, a straight flat end and an unhandled kind leave the end as it is.
    void cutEnd1(TopoDS_Shape &shape);
    void cutEnd2(TopoDS_Shape &shape);
    // Every instance of the cutout `cfg` (the array's repetitions) cut into `shape`, one
    // Boolean each; a line cutout is drawn on a round tube, never cut. The tools are shown
    // while showCutouts is set.
    void addCutout(TopoDS_Shape &shape, cutout_configuration_t *cfg);
    // One instance at X `positionX`, Y `distanceFromCenter` on the top, turned about the tube
    // axis by `positionAngle` degrees.
    void addCutout1(TopoDS_Shape &shape, cutout_configuration_t *cfg, double positionX,
                    double distanceFromCenter, double positionAngle);
    // One instance of a custom cutout: one tool of `length` up from the plane Z = 0 per drawn
    // part with two edges or more; a part whose face is not valid is logged and skipped.
    void addCustomCutout1(TopoDS_Shape &shape, cutout_configuration_t *cfg, double x, double y,
                          double positionAngle, double length);
    // Reads the STEP file at `path` (inches, the kernel's checks in the debug log) into
    // STEPShape, centred on the origin and scaled by 1/25.4 when its largest extent passes 600
    // (LengthUnit "millimetre"), and resets StepCfg for a new import (IsStep 1, Shape 100, the
    // sizes 0, BaseName the file name up to its first dot) with STEP mode on. A file that does
    // not read or gives no geometry is logged ("ERROR::Failed to read STEP file"), told to the
    // operator with its name and leaves STEP mode (isStep and IsStep 0), STEPShape and the
    // other fields as they were; the next build gives no tube (the parametric profile comes
    // back with the next change of it).
    void openSTEPProject(const QString &path);
    // What a read of a STEP file gives: its shape as read in the machine's unit and its file's
    // units; `read` false when it did not read or gave no geometry.
    struct StepModel {
        TopoDS_Shape shape;
        QString lengthUnit;
        QString angleUnit;
        bool read = false;
    };
    // The read of openSTEPProject alone, touching nothing of the model or StepCfg: any thread
    // (the tube screen reads a large file on a worker of its own).
    static StepModel readSTEPModel(const QString &path);
    // The rest of openSTEPProject over a model read before from `path`. GUI thread.
    void takeSTEPModel(const QString &path, const StepModel &model);
    // The shape of the STEP file at `path` read like openSTEPProject, no global touched; throws
    // std::runtime_error "Failed to read STEP file" when it does not read.
    static TopoDS_Shape loadSTEP(const QString &path);
    // The imported model STEPShape aligned with the tube axis into `target`: a copy turned so
    // that its dominant direction is +X, moved to start at X = 0, turned a quarter about X when
    // taller than wide by more than 0.002, turned by the toggles' quarter turns (X, then Z,
    // then Y), measured (SizeA, SizeB), its profile recognised (recogniseProfile). Nothing
    // imported: logged, `target` stays.
    void alignStepShape(TopoDS_Shape &target);
    // The profile recognition of the aligned model `s`: while StepCfg.Shape is 100 the faces
    // (detectShape), then the section's outline (makeProjection, parseProjection) decide the
    // kind; otherwise the section is measured again and the tube part takes Shape as its kind.
    // Then the section thicknesses of an angle, H beam or channel (applySectionThickness).
    void recogniseProfile(TopoDS_Shape &s);
    // Angle: Thickness = FlangeThickness = SectionHeight/2 - the origin's distance to the
    // outline; H beam: the flange from the outline's largest x less the fillet's centre and
    // radius, the web twice that distance; channel: all three walls as the angle's. Sets the
    // tube part's kind; nothing without a section outline or for another Shape.
    void applySectionThickness();
    // The faces along X of `s` (moved and turned in place): true when they settle a round or a
    // rectangular tube; false otherwise, an angle or channel then possibly set and turned into
    // its standard position (web or legs at +Z and -Y).
    bool detectShape(TopoDS_Shape &s);
    // The outer wires of `s`'s faces projected along X onto the plane X = 0 (ProjectedWires),
    // the closed ones fused into StepSection.Projection, whose first wire becomes the section
    // outline SectionContour (x = model Y, y = model Z; curves through four inner points) and
    // gives SectionWidth/SizeA, SectionHeight/SizeB, ArcRadius and ArcCentreY. No wire
    // ("PROJECTION==ERROR") keeps the previous results; edges that do not chain
    // ("ERROR::WRONG==PROJECTION_EDGES==") leave no outline.
    void makeProjection(const TopoDS_Shape &s);
    // The section outline of the projected `edges` (x = model Y, y = model Z): one piece per
    // edge (its first point, four inner points of a curve, its last point unless it closes on
    // itself), each next piece joined onto the first by a matching end (1e-6), reversing either
    // as needed. Null, logged, for no edge or a piece that meets neither end of the first.
    static std::unique_ptr<KContour> chainSectionEdges(const QVector<TopoDS_Edge> &edges);
    // Nine probes 0.05 inside the outline's box decide H beam (6), angle (4) or channel (3) and
    // their thicknesses; no pattern keeps Shape and logs it. Nothing without an outline.
    void parseProjection();
    // Kept for the tube CAD screen's trials, unused: the bounding box's longest axis cut by
    // seven sections, their faces shown and the axis along which their centres vary most
    // logged; returns `shape`.
    TopoDS_Shape changeOrientation(const TopoDS_Shape &shape);
    // A planar face's distance to `point`; -1 for any other face.
    static double distanceFaceToPoint(const TopoDS_Face &face, const gp_Pnt &point);
    // Does nothing.
    void facesOfShape(const TopoDS_Shape &shape);

    // Reads the torch's cut lines back from TubeShape: empties the tube part's contours, sorts
    // the solid's faces into the cutting surfaces of the profile kind (0 and 1 the outer and
    // inner skin of a round or rectangular tube; 2, 3 and 4 the faces of a beam toward -Y, +Y
    // and +Z), sews each surface and hands the free border edges of each sewn shell to the tube
    // part (edges2contour), runs the tube part's processing of the kind, resets LeftEndData
    // and RightEndData to one empty opening each (at X 0 and at the tube length) and lets the
    // tube part classify its contours (processPart). An oval, a T profile or another kind is
    // logged and gives no contours. A modelling failure while sewing is logged and leaves the
    // surfaces without edges.
    void getWires();
    // The drivers of getWires by profile kind: each renews the sewing objects of its surfaces,
    // passes every face of TubeShape to its classifier and stores the sewn shells.
    void getWiresRound();
    void getWiresRect();
    void getWiresC();
    void getWiresA();
    void getWiresH();
    // Add `face` to the sewing object of its cutting surface, or ignore it. The round and
    // rectangular classifiers of an imported model (isStep) hold cylinders back in tempFaces
    // until two wall radii are known (StepCfg.Radius1, Radius2, Diameter, Thickness,
    // CornerRadius). The channel and angle record their cut planes in ChannelPlanes.
    void faceOfRound(const TopoDS_Face &face);
    void faceOfRect(const TopoDS_Face &face);
    void faceOfCBeam(const TopoDS_Face &face);
    void faceOfABeam(const TopoDS_Face &face);
    void faceOfHBeam(const TopoDS_Face &face);
    // The faces held back in tempFaces added to the outer or inner skin by their radius (round
    // tube: the diameter; rectangular tube: the corner radius), the rest dropped; tempFaces is
    // left empty.
    void handleRoundTempFaces();
    void handleTempFaces();
    // Imported rectangular tube (isStep): StepCfg.Thickness = the smallest gap above 1e-6
    // between the top outer plane or the side outer plane and a parallel plane of the solid;
    // 1e20 when there is none. Does nothing otherwise.
    void findThickness();
    // Logs the first and last point of every edge of every wire of `face`, in wire order.
    void wiresOfFace(const TopoDS_Face &face);

    // The contour display (tubemodel3d_contour.cpp). Hands the sink the part's cut lines on
    // the material (a round tube's end and cutout contours rolled back from their flat
    // contours) as one compound in green (colour 230) and the torch path at cut height (ends
    // and cutouts lifted to the torch circle, rectangular outlines, beam face contours, and the
    // lead edges longer than 1e-4) as another in red (407, shaded), both with line width 3 and
    // moved by `offset` along X when |offset| > 0.001; an empty compound is not shown. A round
    // cutout is drawn only on the skin its contour base names; a beam cutout on another face
    // than 2, 3, 4 logs "UNKNOWN_HBEAM_SURFACE==" once per vertex; a kind without contours
    // logs "DRAW==CONTOUR==UNKNOWN_TYPE". Segments are drawn only from 0.001 to 10000 long.
    void showContour(KPart3d *part, double offset);
    // The edges longer than 1e-4 as one shaded compound, nothing when none is.
    void showEdges(QVector<TopoDS_Edge> &edges, Quantity_NameOfColor colour, double width);
    void showFace(TopoDS_Face &face, Quantity_NameOfColor colour);
    // The contour's segments from 0.001 to 10000 long as one shaded compound; nothing for null.
    void showKontour3d(Kontour3d *contour, Quantity_NameOfColor colour, double width);
    // The chuck model ChuckShape (tubemodel3d_chuck.cpp) beyond the stock from `start` to
    // `end` on the chuck's side (cad3d_settings), drawn to the stock's section `across` (its
    // larger size across the length; 0 or less: a section of 4): at 0.04 of its size and 10
    // from the stock for a section of 4, both in proportion for others. Tube along X
    // (orientation 1) turned +pi/2 about Z to end + gap (chuck 1) or -pi/2 to start - gap
    // (chuck 2); along Y turned half a turn to end + gap (1) or unturned to start - gap (2);
    // at the origin unturned for any other setting. Nothing while showCutouts is set or the
    // chuck is not loaded.
    void showChuck(double start, double end, double across = 0.0);
    // The larger size of `shape` across X (its Y or Z extent); 0 for a null or empty shape.
    static double acrossX(const TopoDS_Shape &shape);
    // The STEP model ":/art/step/" + name as read in inches (steploader.h); a null shape, logged,
    // for a missing resource or unreadable data.
    static TopoDS_Shape loadSTEPR(const QString &name);

    // The closed section wires in the plane X = 0, points (0, y, z). Straight edges shorter
    // than 1e-7 and arcs whose ends meet are left out, so that the wire stays closed when a
    // radius takes up a whole side. No argument is checked.
    // A w x h rectangle centred on the axis, its corners rounded by r held to [0, min(w,h)/2].
    static TopoDS_Wire makeRoundedRectWire(double w, double h, double r);
    // A wide-flange section centred on the axis, flanges at y = +-d/2.
    static TopoDS_Wire makeHWire(AiscW_t shape);
    // An angle centred on its box, the heel at (-A/2, B/2).
    static TopoDS_Wire makeAngleWire(AiscAngle_t shape);
    // A channel, the web's outer face on y = 0 from z = 0 to D, the flanges towards +Y.
    static TopoDS_Wire makeChannelWire(AiscChannel_t shape);
    // A T centred on its box, the flange on top; a U open towards +Z; an L.
    static TopoDS_Wire makeTWire(double w, double h, double t);
    static TopoDS_Wire makeCWire(double w, double h, double t);
    static TopoDS_Wire makeLWire(double w, double h, double t);

    // `shape` turned about `axis` by `angle` radians, moved by `v`, scaled by `factor` about
    // the origin: a new shape sharing the geometry where it can; the argument is untouched.
    // A null shape gives a null shape; a factor of 0 throws the modelling library's
    // Standard_ConstructionError.
    static TopoDS_Shape rotateShape(const TopoDS_Shape &shape, const gp_Ax1 &axis, double angle);
    static TopoDS_Shape translateShape(const TopoDS_Shape &shape, const gp_Vec &v);
    static TopoDS_Shape scale0Shape(const TopoDS_Shape &shape, double factor);

    // True while the model is an imported STEP solid instead of a parametric profile.
    bool isStep = false;
    // Why the last build gave no tube; empty when it gave one.
    QString noTube;
    // A STEP file that could not be read: the next build gives no tube for this reason.
    QString pendingFailure;
    // The end-cut and cutout tools are shown as they are cut, and no chuck.
    bool showCutouts = false;
    // The nested parts are shown instead of the one part.
    bool nestingMode = false;
    // One per surface number 0 to 4, filled and performed by the cut-edge extraction, and
    // their sewn results.
    BRepBuilderAPI_Sewing surfaceSewing[5];
    TopoDS_Shape surfaceShells[5];
    // Faces the cut-edge extraction could not give a surface number at once.
    QVector<TopoDS_Face> tempFaces;
    // The Boolean cuts of the end cuts and cutouts run since construction.
    int booleanCuts = 0;
    // Tests: true for the name of a cut ("left end", "right end", "cutout", "custom cutout")
    // that is to fail as if the modelling library had not done it.
    std::function<bool(const QString &cut)> cutFails;

private:
    // Renews the sewing objects of `surfaces`, passes every face of TubeShape to `classify`
    // and stores each sewn shell.
    void sewSurfaces(std::initializer_list<int> surfaces,
                     void (TubeModel3D::*classify)(const TopoDS_Face &));
    // A cut plane of a channel or angle into ChannelPlanes, when it crosses the tube axis.
    void recordChannelPlane(const TopoDS_Face &face);
    // The channel's and the angle's classifier; the angle has no +Y face.
    void faceOfChannel(const TopoDS_Face &face, bool withPlusY, const char *kind);
    void cutEnd(TopoDS_Shape &shape, bool left);
    void drawLine(const cutout_configuration_t &cfg, double x, double y, double positionAngle,
                  double radius);
    // Shows `tool` while showCutouts is set, turned along Y for the tube lying along Y, not
    // for an unknown orientation.
    void showTool(const TopoDS_Shape &tool, int colour, double transparency);
    // `shape` minus `tool`, taken only when the cut is done without errors and gives a shape;
    // otherwise `shape` stays and the failure is logged and told. A null shape stays null.
    void cutTool(TopoDS_Shape &shape, const TopoDS_Shape &tool, const QString &name);
    void storeRootItem(const cad3d_propertes_item_t &item);
    void storeEndItem(const cad3d_propertes_item_t &item, bool left);
    void storeCutoutItem(cutout_configuration_t &cfg, const cad3d_propertes_item_t &item,
                         cad3d_properties_t *node);

    KPart3d *tubePart = nullptr;
    TubeDisplaySink *sink = nullptr;
};

// The start tangent of the circular arc from `start` to `end` whose bulge (tan of a quarter of
// the sweep) is `bulge`: the chord turned by twice atan |bulge|, to its left in the XY plane
// for a positive bulge, its length the chord's. Coincident points give a zero vector.
gp_Vec bulgeToTangent(const gp_Pnt &start, const gp_Pnt &end, double bulge);
// The point of a round tube's flat contour vertex (u, v) unrolled on radius r: (u, r cos(v/r),
// -r sin(v/r)), v the arc length from the +Y side towards -Z.
gp_Pnt rollXY(double u, double v, double r);
// True when the modelling library's checks (geometry included) find `face` valid.
bool IsFaceValid(const TopoDS_Face &face);
