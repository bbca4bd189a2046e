#pragma once

#include <core/zelxpoint.h>
#include <tube/model/kontour3d.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/vec3.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <Standard_Handle.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>

class Geom_Curve;
class KContour;
class KImportPart;
class TopoDS_Edge;
class gp_Pnt;
struct cutout_configuration_t;

// KPart3d: one tube or profile part of the tube toolpath: the profile sizes and end-cut
// settings the property tree's parse writes, the contours found on the solid, the flat parts
// the flat CAM processing makes of them and the contours finally cut (the two end cuts and the
// cutouts). Tube coordinates: X along the axis from the left end (0) to the right end
// (length), Y across, Z up; the part's own angles in degrees. A profile size is read through
// the effective-size readers: from the imported model's record while a model is imported,
// else from the part. The part owns its contours, the face parts and outlines its pointers
// hold and the contours of its face cutout lists. GUI thread.
class KPart3d
{
public:
    // A part with the default profile: a 4 x 4 (diameter 4) tube of wall 0.02, length 20,
    // corner radius 0.04, both connection angles 90, every contour empty on no surface (-1),
    // every pointer null and a print record of zeros.
    KPart3d();
    // A deep copy of `other`: every value, every contour with its own flat contour, a new face
    // outline and face part for each of the three (an empty one where `other` has none, so the
    // copy's six face pointers are never null) and a new contour for each face cutout. Null:
    // as KPart3d().
    explicit KPart3d(KPart3d *other);
    ~KPart3d();
    KPart3d(const KPart3d &) = delete;
    KPart3d &operator=(const KPart3d &) = delete;

    // Deletes the three face parts (the pointers become null) and every face cutout contour
    // (the lists become empty); the face outlines stay.
    void clearParts();

    // The end contours that are cut: the outer skin's while the machine has a tilting torch
    // axis (the tube settings' AxisB) or the end record's (LeftEndData, RightEndData) contour
    // base is not 1 (internal), else the inner skin's. leftEnd2 and rightEnd2 return the other
    // contour of the same end.
    Kontour3d *leftEnd();
    Kontour3d *leftEnd2();
    Kontour3d *rightEnd();
    Kontour3d *rightEnd2();

    // Bevels the cut end contours: leftBevelAngle on leftEnd() while leftWeldPreparation is
    // set, else 0; the same on the right.
    void setBevel();
    // minX and maxX of the part's end contours (round and rectangular tubes) or end pieces
    // (angles: faces 2 and 4; channels and H beams: all three). 1e20 and -1e20 where there is
    // none; another profile kind is logged and leaves them so.
    void updateXtrema();

    // Offers `contour` to every opening of the cutout `cfg` (round and rectangular tubes), each
    // at its expected position on the effective radius: per repetition the opening at the
    // position angle and, through both walls (depth 1), the one half a turn on. Another kind is
    // logged and offers nothing.
    void assignCfg(cutout_configuration_t *cfg, Kontour3d *contour);
    // Offers `contour` to the first opening of the end `cfg`: its inner slot takes a contour
    // of surface 1, its outer slot one of surface 0, where it lies nearer than the slot's. A
    // round tube compares the distance along X, a rectangular tube the distance to the wall
    // centre at the end's position angle. An end without openings and another kind are logged.
    void assignEndCfg(cutout_configuration_t *cfg, Kontour3d *contour);

    // The solid's cut edges of `surface` turned into raw contours, one per edge, each appended
    // unless it repeats one there; the list is left empty. Round tubes and beams (kinds 0, 3,
    // 4, 6) by edge2round, rectangular tubes by edge2rectangular; a T profile gives nothing,
    // another kind is logged. An edge without a 3D curve is logged and skipped.
    void edges2contour(QVector<TopoDS_Edge> &edges, int surface);
    // One edge from `start` (its curve at `first`) to `end` (at `last`) as straight segments:
    // a line as one segment (cornerFlag 0), any other curve sampled into 2 to 100 segments of
    // about 0.04 by its chord, or by its arc length when it is closed (cornerFlag 1).
    void edge2round(const opencascade::handle<Geom_Curve> &curve, double first, double last,
                    const gp_Pnt &start, const gp_Pnt &end, int surface);
    // One edge of a rectangular tube: a line as one segment, any other curve in hundredths of
    // its parameter range plus a closing segment, each point's position angle (radians, 0 on
    // top, pi/2 on the +Y side) in a. A curve lying flat in a face gives cornerFlag 0, except
    // on the closing segment.
    void edge2rectangular(const opencascade::handle<Geom_Curve> &curve, double first, double last,
                          const gp_Pnt &start, const gp_Pnt &end, int surface);
    // As edge2round.
    void edge2hbeam(const opencascade::handle<Geom_Curve> &curve, double first, double last,
                    const gp_Pnt &start, const gp_Pnt &end, int surface);
    // The position angle of (y, z) taken about the centre of the nearest corner arc of the
    // outer (inner 0) or inner skin's section.
    double getMidAngle(double y, double z, int inner);
    // Appends `contour` to rawContours unless it has no segments or repeats a raw contour of
    // as many segments, in either direction (logged).
    void appendContour(Kontour3d contour);
    // Joins raw contours of one surface whose ends meet (within 1e-4) into chains, marks those
    // whose ends meet closed and brings each extent up to date. cutoutContours is emptied
    // first unless there is nothing to join.
    void parseRawContours();
    // The classification after the per-profile processing: the collected contours, ordered by
    // descending centroid X, become cutoutContours (rawContours is left empty), get their
    // cutting direction, and the part's extent is updated.
    void processPart();
    // The collection step of processPart: the end pieces reset, rawContours replaced by copies
    // of the face cutouts: the third list (round and rectangular tubes), lists 0 and 2 (angle)
    // or all three (channel, H beam), the end pieces split from the face outlines.
    void processRoundContours();
    void processRectContours();
    void processABeamContours();
    void processHBeamContours();
    void processCBeamContours();
    // The cutout contours turned into their cutting direction by the profile kind; a round
    // tube's two cut ends too.
    void checkCutoutsCCW();

    // The lead passes, run after the classification by the profile kind (kpart3d_leads.cpp):
    // the cutouts turned into their cutting direction and each given its flat contour and lead
    // (makeLContour). round4leads then turns the cut left end clockwise and the cut right end
    // counter-clockwise in the cross-section and places their leads (makeRoundEndLead);
    // rect4leads turns and orders them (right first on the left, left first on the right) and
    // places their straight leads (makeRectEndLead). h4leads leaves the beam's end pieces
    // without leads.
    void round4leads();
    void rect4leads();
    void h4leads();
    // Appends one edge per lead, from its pierce point to its contact point folded back onto the
    // torch path in tube coordinates: the cutouts (round and rectangular tubes only those whose
    // surface is their contour base; beams by face, another face logged as
    // "UNKNOWN_HBEAM_SURFACE=="), then a round tube's cut ends, or a rectangular tube's straight
    // end leads along the tube at the outline's start. Edges whose points fail
    // isValidDistance are left out.
    void makeLeadEdges(QVector<TopoDS_Edge> &edges);

    // Appends the cutting program of the part to `lines` (kpart3d_gcode.cpp): the record's
    // tubeType and its xOffset by the chuck's side (x - minX for chuck 1, x - minX + maxX for
    // chuck 2), then the end contours and cutouts in the order of the chuck's side through the
    // writers of the profile kind. `a` and `b` carry the running rotation and tilt from part to
    // part. The writers work on a copy of the part, so that the part itself, its bevelled ends
    // and its cut orders, stays as it is and every placement is written alike. An unsupported
    // kind (2, 5, above 6) or chuck side writes nothing.
    void generateGCode(QStringList &lines, double &a, double &b, double x);

    // The per-profile processing of the chained raw contours through the flat CAM model
    // (kpart3d_flat.cpp, kpart3d_beams.cpp). Each first forgets the face parts and cutouts
    // (clearParts) and chains the raw contours. Round and rectangular tubes (kinds 0 and 1),
    // with four raw contours or more: the contours are matched to the cutout and end records,
    // the two of the smallest minimum X become the left end contours and the two of the
    // largest maximum X the right ones, by surface, moved outward by the end kerf (a
    // rectangular end rebuilt on the torch section first); the rest are flattened (X along the
    // tube, Y = -arc length on the torch path), nested as holes of a frame 10 larger than
    // their box that becomes faceParts[2], offset by the cutout kerf and folded back onto the
    // torch path into faceCutouts[2], each carrying the configuration of the raw contour it
    // was made from. Beams (3 channel, 4 angle, 6 and 7 H beam): each face's contours
    // flattened in the face's plane, the first nested part of each face becomes faceParts,
    // its offset outline faceOutlines and its holes faceCutouts, back on the torch path one
    // cut height off the face (on an H beam's web raised along the fillets).
    void performRound();
    void performRectangular();
    void performCBeam();
    void performABeam();
    void performHBeam();
    // The flat part of one round-tube contour on the torch radius `radius`: one line per
    // segment from (x, theta radius) with theta = -CalcAngle(y, z) kept continuous along the
    // contour; the bounds grow by every flat point. A contour on a surface its contour base
    // (parametric tube) or the tilting axis (imported model) does not cut is logged
    // ("ROUND===UnknownSurface==") and, like a contour without segments, gives null; the
    // caller owns the closed part returned.
    KImportPart *roundContourToPart(Kontour3d contour, double radius, double &minX, double &minY,
                                    double &maxX, double &maxY);
    // The same for a rectangular tube: each point moved onto the torch section and unrolled
    // there, the flat Y continuous along the contour. Surfaces other than 0 and 1, and on a
    // parametric tube a contour base other than the surface, give null.
    KImportPart *rectContourToPart(Kontour3d contour, double &minX, double &minY, double &maxX,
                                   double &maxY);
    // Moves the segments of a beam face outline into its low and high end piece: those with an
    // end left of the outline's middle X toward `low`, the others toward `high`, each attached
    // where it continues the piece's chain (within 1e-4), in passes until a pass attaches
    // none. Segments that never attach stay in `source`; a null source changes nothing.
    void splitHEndContours(Kontour3d &low, Kontour3d &high, Kontour3d *source);

    // Clip the interval [a, b] of a beam-face segment to half the effective height (checkSide,
    // Z values) or half the effective width (checkTop, Y values); true when it lies on or
    // beyond the face's edge (within 0.001) and is to be dropped.
    bool checkSide(double &a, double &b);
    bool checkTop(double &a, double &b);

    // Stable bubble sorts of rawContours by minimum X (bubbleMin) and by the centroid's X
    // (bubbleMinC); bubble1Max makes one pass that swaps neighbours out of order by maximum X,
    // which leaves the contour of the largest maximum X last. The list forms do the same on a
    // list of contour pointers. Each contour's extent (or centroid) is brought up to date from
    // its segments first.
    void bubbleMin();
    void bubbleMinC();
    void bubble1Max();
    void bubbleMin(QList<Kontour3d *> &list);
    void bubble1Max(QList<Kontour3d *> &list);
    // Does nothing.
    void sewRotation(Kontour3d &contour, double &angle);
    // The point of a cylinder of radius r at axial position x and arc length u; rollXY2 the
    // point at arc length u measured on radius r, placed on radius c.
    ZelXPoint rollXYR1(double x, double u, double r);
    Vec3 rollXY2(double x, double u, double r, double c);

    // Mitre tilts, for a machine with a tilting torch axis (radians). makeRoundMitterAngle
    // appends to the mitre lists of the cut end contours of a round tube, right end first, one
    // entry per segment start of the outer end contour: the X there and the X of the inner end
    // contour at the same position angle. An end without an inner contour gets deltaX 0.
    void makeRoundMitterAngle();
    // b of every outline point of a rectangular tube's outer end contour: the slope
    // pi/2 - atan2(t, x - xi) across the wall of effective thickness t, xi the inner end
    // outline's X at the same place of the section (0 when it has fewer than 2 segments).
    void makeRectLeftMitterAngle();
    void makeRectRightMitterAngle();
    // x at the section position (y, z) on the segment whose ends lie nearest (the smallest sum
    // of the two distances in YZ, the first on ties): interpolated by the mean of the Y and Z
    // fractions along it, by the fraction of the one that changes when the other does not, the
    // start's X when neither does. Fewer than 2 segments (or none) leave x.
    static void findYZPoint(QVector<KSegment3d> *segments, double y, double z, double &x);
    // b of both ends of a channel or angle segment on face `surface` (2, 3 or 4) that lies in
    // one of the cut planes (ChannelPlanes, within the settings' cut height): the angle of the
    // plane's line across the face, folded into [-pi/2, pi/2]; the last matching plane wins. A
    // segment in no plane keeps its b.
    void makeChannelMitterAngle(KSegment3d &segment, int surface);

    // The profile sizes in use: the imported model's (StepCfg) while IsStep is set, else the
    // part's own.
    double effectiveWidth() const;
    double effectiveHeight() const;
    double effectiveCornerRadius() const;
    double effectiveThickness() const;
    double effectiveDiameter() const;
    double effectiveHalfWebThickness() const;
    // H beam: the imported model's FlangeThickness and CornerRadius while IsStep is set.
    double effectiveFlangeThickness() const;
    double effectiveFilletRadius() const;

    // Extent along X of the end contours; written by updateXtrema.
    double minX = 1e20;
    double maxX = -1e20;
    part3d_print_data_t printData;
    // The solid the part was made from (a nesting copy's), null until one is given.
    TopoDS_Shape solid;
    QString name;
    // 0 round, 1 rectangular, 2 oval, 3 channel, 4 angle, 5 T, 6 H beam.
    int tubeType = 0;
    double diameter = 4.0;
    double thickness = 0.02;
    double length = 20.0;
    // Along Y and Z.
    double width = 4.0;
    double height = 4.0;
    // Of a beam section, from the chosen table row.
    double halfWebThickness = 0.0;
    double flangeThickness = 0.0;
    double filletRadius = 0.0;
    double cornerRadius = 0.04;
    // 0 flat, 1 saddle, 2 V.
    int leftCutType = 0;
    int rightCutType = 0;
    // The diameter of the tube the end connects to, the connection angle and the rotation of
    // the cut about the axis.
    double leftConnectionDiameter = 0.0;
    double leftConnectionAngle = 90.0;
    double leftRotationAngle = 0.0;
    // Non-zero: the end gets a weld-preparation bevel of the bevel angle.
    int leftWeldPreparation = 0;
    double leftBevelAngle = 0.0;
    int rightWeldPreparation = 0;
    double rightBevelAngle = 0.0;
    double rightConnectionDiameter = 0.0;
    double rightConnectionAngle = 90.0;
    double rightRotationAngle = 0.0;
    // 0 external, 1 internal, 2 both.
    int leftContourBase = 0;
    int rightContourBase = 0;
    // The contours made from the solid's cut edges, then the processing's working list.
    QVector<Kontour3d> rawContours;
    // The end contours on the inner (surface 1) and outer (surface 0) skin.
    Kontour3d leftEndInner{-1};
    Kontour3d leftEndOuter{-1};
    Kontour3d rightEndInner{-1};
    Kontour3d rightEndOuter{-1};
    // One per beam face (surfaces 2, 3, 4); round and rectangular tubes use only the third,
    // the flat part that carries their cutouts. Owned.
    KImportPart *faceParts[3] = {nullptr, nullptr, nullptr};
    Kontour3d *faceOutlines[3] = {nullptr, nullptr, nullptr};
    QList<Kontour3d *> faceCutouts[3];
    // The end pieces of the beam faces 2, 3 and 4.
    Kontour3d leftFaceEnds[3] = {Kontour3d(-1), Kontour3d(-1), Kontour3d(-1)};
    Kontour3d rightFaceEnds[3] = {Kontour3d(-1), Kontour3d(-1), Kontour3d(-1)};
    // The cutout contours in cutting order.
    QVector<Kontour3d> cutoutContours;

private:
    // The matching and the taking out of the end contours of a round or rectangular tube;
    // false when there are fewer than four raw contours, and nothing is done.
    bool takeEndContours();
    // generateGCode's writing, on the copy it makes.
    void writeProgram(QStringList &lines, double &a, double &b);
    // The operator's Z work zero written back after lines[from..] when a line of them set Z
    // on the material (G92 Z).
    static void restoreZeroAfter(QStringList &lines, int from);
    // The frame around the flat cutouts `parts` (which it takes over, with `sources` naming
    // the raw contour each was made from), nested, oriented and offset: faceParts[2]. Each
    // hole with a cut path is handed to `fold` with the raw contour it came from, and the
    // contour `fold` returns, carrying that contour's configuration, joins faceCutouts[2].
    void nestFlatCutouts(QVector<KImportPart *> &parts, const QHash<KImportPart *, int> &sources,
                         double minX, double minY, double maxX, double maxY,
                         const std::function<Kontour3d(KContour *path)> &fold);
    // The beams' common processing; `kind` 3 channel, 4 angle, 6 H beam.
    void performBeam(int kind);
    // A face part's cut path mapped back onto face `face` (0, 1, 2 for surfaces 2, 3, 4): the
    // outline with the face's clipping (and on a channel or angle with a tilting axis the
    // mitre), or a hole without.
    Kontour3d beamOutline(KContour *path, int face, int kind);
    Kontour3d beamHole(KContour *path, int face, int kind);
    bool useOuterLeft() const;
    bool useOuterRight() const;
    void makeRoundEndMitter(const Kontour3d &inner, const Kontour3d &outer, Kontour3d &cut);
    void makeRectMitterAngle(Kontour3d &outer, Kontour3d &inner);
};

// True when a and b lie more than 0.001 and less than 10000 apart: a segment worth drawing.
bool isValidDistance(const gp_Pnt &a, const gp_Pnt &b);

// Sorts machine points by their a, ascending (a stable bubble sort).
void bubbleSortPointA(QVector<ZelXPoint> &points);
// The X along points sorted by a (position angles, radians) at `angle`, interpolated between
// the neighbours, across 0 from the last point to the first; the mean of the two where their
// angles lie within 1e-5. 0 for an empty list.
double getInnerX(QVector<ZelXPoint> &points, double angle);
