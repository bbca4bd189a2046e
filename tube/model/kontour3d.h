#pragma once

#include <cam/klead.h>
#include <core/zelxpoint.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/klead3.h>
#include <tube/model/ksegment3d.h>
#include <tube/model/mitter_incline_t.h>

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class KContour;
struct part3d_print_data_t;

// Kontour3d: one cut of a tube or profile, a chain of 3D segments on the part's surface in
// tube coordinates (X along the tube axis, Y across, Z up toward the torch at rotation 0; tube
// units), in cutting direction, each segment's end the next one's start. It carries what the
// program writers need: the configuration of the cutout or end it belongs to, its bevel, its
// lead-in, its extent and centroid and, on a rectangular tube, the tube's geometry and the torch
// path. The tube part owns its contours; a contour owns its flat contour, and no two contours
// share one. GUI thread.
class Kontour3d
{
public:
    // An empty contour on `surface`: 0 outer skin, 1 inner skin of a tube; on beams 2 the face
    // toward -Y, 3 toward +Y, 4 toward +Z; -1 not set.
    explicit Kontour3d(int surface);
    // A contour made from `source`: its surface, reversal count, label, configuration,
    // centroid, end shift, probe flag, rectangular-tube geometry, extent, unroll radius,
    // segments, outline, closed flag and bevel. The print record, cut order and lead start
    // afresh. With `withFlat` it owns a copy of the source's flat contour (an empty open one
    // when the source has none); without, it has none. A null source: Kontour3d(0).
    Kontour3d(Kontour3d *source, bool withFlat);
    // Copies every field; the flat contour is duplicated, so each contour owns its own.
    Kontour3d(const Kontour3d &other);
    Kontour3d &operator=(const Kontour3d &other);
    Kontour3d(Kontour3d &&other);
    Kontour3d &operator=(Kontour3d &&other);
    ~Kontour3d();

    // Takes a copy of `*cfg` (its lists shared) and switches the bevel: on, with the
    // configuration's angle, for a single cutout (array 0) on the top wall (depth 0) with a
    // weld preparation and an angle above 0.01 degrees; off (angle 0) otherwise. Returns the
    // bevel. A null configuration changes nothing and returns false.
    bool setConfig(cutout_configuration_t *cfg);
    // bevel = angle > 0.01 degrees; bevelAngle the angle while on, else 0. Returns bevel.
    bool setBevel(double angle);
    // Stores a rectangular tube's outer width (Y), height (Z), the torch's distance from the
    // surface and the outer corner radius; tubeShape becomes 1.
    void initTube(double width, double height, double cutHeight, double cornerRadius);

    // Adds the segments of `other` after (append) or before (prepend) this contour's, in their
    // order, or reversed: last first, each with start and end swapped and the arc direction
    // turned (2 and 3 exchanged), the centre kept. Only the segments change; no check that the
    // two contours meet.
    void append(const Kontour3d &other, bool reversed);
    void prepend(const Kontour3d &other, bool reversed);
    // The segments last first, each with start and end swapped; the arc types stay (an arc
    // is logged as "ERROR::NON-LINE-SEGMENT"). reverseCount grows by 1.
    void reverse();

    // The box of the segments' start points and, on an open contour, of their end points;
    // +-1e20 (minimum 1e20, maximum -1e20) for an empty contour.
    void updateXtrema();
    // updateXtrema, then the centroid: the mean of the segments' start points, all nine
    // members; all zero for an empty contour.
    void updateCentroid();
    // True when `other` has as many segments on the same surface and every start and end
    // point agrees within 1e-4 in x, y and z; reversed: segment i against other's n-1-i,
    // start against end. Two empty contours of one surface are equal.
    bool compareContours(const Kontour3d &other, bool reversed) const;

    // Rectangular tube, with b and c the half width and half height and r the corner radius of
    // the section the points lie on (Y right, Z up). Appends to the outline the fold of the flat
    // line from (x0, Y0) to (x1, Y1), Y the unrolled coordinate: one line when both ends lie in
    // one section, else 100 lines along the shorter way round; each point carries its tube
    // rotation in a.
    void fold2Rect(double x0, double Y0, double x1, double Y1, double b, double c, double r);
    // The outline becomes the segments with every start and end moved outward by `offset`.
    void makeRectContour(double b, double c, double r, double offset);
    // The segments become the outline, and the outline those segments moved outward by
    // `offset`, each point's x advanced by tan(b of the point) * offset.
    void updateRectContour(double b, double c, double r, double offset);
    // Writes the flat coordinates of the outline's points into the segments of the same index:
    // x kept, y the unrolled flat Y, z 0 and a the section. Segments past the end of the
    // segment list are not written.
    void makeRectUnfoldContour(double b, double c, double r);
    // Shifts the segments, the outline and the cut segments along X by dx (arc centres too);
    // endShift = dx.
    void updateEndKerf(double dx);
    // Cuts segment `index` into n + 1 equal pieces, n = floor(L / maxLength) with L its extent
    // across the tube (|dy|), when L exceeds maxLength. An index outside the list or a
    // maxLength of 0 or less changes nothing.
    void splitTopLine(int index, double maxLength);

    // Close the outline (closeLoop) or the segments (closeLoop2): an end of the last segment
    // more than 0.05 from the start of the first gets a closing segment, a copy of the first
    // with start and end replaced by those two points. An empty list stays empty.
    void closeLoop();
    void closeLoop2();
    // A closed contour's segments begin at the segment with the largest (right first) or
    // smallest (left first) mid X, the cyclic order kept; then closeLoop2. Within 0.001 of the
    // same X the longer segment wins, right first at equal lengths the one nearer the centroid,
    // which it recomputes. Open contours are left alone.
    void sortRightFirst();
    void sortLeftFirst();
    // The same on the outline of a rectangular end, then closeLoop, and the lead-in placed as a
    // straight line along the tube of the settings' lead size ending at the outline's first
    // start, in flat coordinates: its pierce point toward -X (right first, which also locks the
    // lead) or +X (left first).
    void sortRectRightFirst();
    void sortRectLeftFirst();
    // Reverses a closed round-tube contour that runs clockwise in the flat plane.
    void checkRoundCCW();
    // Reverses a rectangular end's outline so that it runs counter-clockwise in the cross-section
    // (Y right, Z up) for side 0, clockwise otherwise. reverseCount stays.
    void checkRectEndCCW(int side);
    // Gives an end contour the turning direction of its end: the outline of a rectangular
    // tube's contour (tubeShape 1), else the segments, reversed (each segment's start and end
    // swapped, reverseCount kept) when it runs clockwise in the cross-section (Y right, Z up)
    // and side is 0, or counter-clockwise and side is not 0. The left end (side 1) thus runs
    // clockwise, the right end (side 0) counter-clockwise. An empty list stays.
    void checkRoundEndCCW(int side);
    // The lead passes (kontour3d_leads.cpp). The flat contour (made closed on first use) is
    // refilled with one vertex per segment start, bulge 0: a rectangular tube's contour
    // (tubeShape 1) on surface 0 or 1 from the outline, unfolded on the torch section; a round
    // tube's from the segments as (x, theta rho), theta = -CalcAngle(y, z) kept continuous,
    // rho the point's radius, unrollRadius the last rho; beam faces 2, 3, 4 as (x, z), (x, -z),
    // (x, y); another surface leaves it empty. makeLContour then places a cutout's lead by the
    // CAM model's internal search with length 0.2 (shrunk by 0.7 a lap, given up at vertex 0
    // below 0.005); an empty flat contour is logged and keeps its lead.
    void makeLContour();
    // A round end (side 0 left, 1 right): a closed contour ordered right first (left end) or
    // left first (right end), its flat contour filled as a round tube's and its lead of 0.2
    // put at the vertex of the largest flat X (left end) or the smallest (right end).
    void makeRoundEndLead(int side);
    // A rectangular end ordered left first (side 1) or right first, which places its straight
    // lead along the tube.
    void makeRectEndLead(int side);
    // Reverses a rectangular cutout's outline that runs clockwise in the flat plane. A point of
    // the outline off the torch-path section is logged and leaves the outline as it is.
    // reverseCount stays.
    void checkRectCCW();

    // The lead-in and lead-out programs (kontour3d_leadprint.cpp). Each appends whole lines, every
    // one ending with CR LF, to `list`, reads the print record and the tube settings, and carries
    // the running tube rotation `A` (radians): every new rotation is brought within half a turn
    // of it (attachAngle) and stored back. A contour of the wrong profile kind is logged and
    // writes nothing, as does a contour without segments or without a print record.
    // Round tube: the height references, the rapid approach over the pierce point, the Z set-up,
    // the cutting-on and the feed move onto the contact point. `lead` holds a cutout's rolled
    // lead points (pierce [0], contact [2]); null for an end contour, whose flat lead is rolled
    // onto the torch radius.
    void printRoundLeadIn(QStringList &list, KLead3 *lead, double &A);
    // Round tube: the exit rotation into A, the cutting-off and the lift with an empty line.
    void printRoundLeadOut(QStringList &list, KLead3 *lead, double &A);
    // Rectangular tube: the approach over the pierce point folded onto the torch section, the
    // cutting-on, the Z set-up and the move onto the contact point. A middle lead at vertex 0
    // closes the outline with one segment back to the contact point and is cleared.
    void printRectLeadIn(QStringList &list, double &A, bool unused);
    void printRectLeadOut(QStringList &list, double &A);
    // Beam face (surface 2, 3 or the top): the face turned to the torch, then printMoveIn and
    // printLeadDirect with `type`.
    void printHBeamLeadIn(QStringList &list, double &A, int type);
    void printHBeamLeadOut(QStringList &list);

    // The cutting codes and approach moves (kontour3d_approach.cpp). On: "M72" for a second
    // process, "G131 P1" on a laser cutting table, "M71 P1" after an edge probe, else "M71".
    // Off: "M73", "G131P0", else "M74".
    void printCuttingOn(QStringList &list, int process);
    void printCuttingOff(QStringList &list, int process);
    void printCuttingOnProcess1(QStringList &list);
    // The rapid approach at lift height over a beam face to (x, y), rotation `a`, and the
    // controller's height references for a surface at z - cutHeight; `type` 1, 2 or 3 adds the
    // pierce time, 1 and 2 (not on an H beam) set the edge reference. `b` is not read.
    void printMoveIn(QStringList &list, double x, double y, double z, double a, double b,
                     int type);
    // Cutting on, the torch height set and moved to z0, and the move onto (x, y, z) at rotation
    // `a` and tilt `b`. `type` is not read.
    void printLeadDirect(QStringList &list, double z0, double x, double y, double z, double a,
                         double b, int type);
    // On a beam face (surface 2, 3, 4): the edge probe "M171" from the probing offset inside the
    // edge at y, then back to (x, y) with the first segment's tilt.
    void printEdgeProbe(QStringList &list, double x, double y);
    // The approach of a beam end cut: move-in, edge probe, height set and plunge beyond the edge
    // by the extra cut, and the creep-feed cut back to y. With a tilting torch `b` becomes the
    // first segment's tilt. outX, outY receive where the contour's cut starts.
    void printACHExtraCut(QStringList &list, double x, double y, double z, double a, double &b,
                          double &outX, double &outY);

    // The round-tube contour programs (kontour3d_round.cpp). Each stores `data` as the print
    // record, writes nothing for a contour without segments and carries the running tube
    // rotation `A` (radians). An end contour: its lead-in, one turning cut line per segment (the
    // mitre tilt at each rotation with a tilting torch, else the segment's own tilt), the close
    // to the contact point of a middle lead, and its lead-out or the cutting-off.
    void printRoundContourForPlasma(QStringList &list, part3d_print_data_t *data, double &A);
    // A cutout cut while the tube turns: its lead rolled onto the torch radius, the segments in
    // cutting order from the lead (cutSegments), each cut at its own tilt. A lead attached
    // past the last segment leaves the cutout out, logged and told the operator.
    void printRoundCutoutForPlasma(QStringList &list, part3d_print_data_t *data, double &A);
    // A cutout cut with the tube held still at the rotation that brings its centroid on top:
    // the torch follows the turned contour in X, Y and Z at the settings' cut height, B 0.
    void printRoundNRCutoutForPlasma(QStringList &list, part3d_print_data_t *data, double &A);
    // A bevelled cutout's tilts: the bevel angle shared between the extra tube rotation u and
    // the torch tilt v by each segment's direction across the tube, then the tilt smoothing.
    // Nothing without segments or without the bevel.
    void addRoundBevelAngle(part3d_print_data_t *data);
    // A bevelled end's tilt v (negative on the right end, side 0) and its shift along the tube
    // by (thickness + cut height) sin(bevel), outward; then the tilt smoothing. Nothing without
    // segments or without the bevel. Each call shifts again.
    void addEndRoundBevelAngle(part3d_print_data_t *data, int side);

    // The rectangular tube and beam contour programs (kontour3d_rectprint.cpp). Each stores
    // `data` as the print record, writes nothing for a contour without outline (rectangular
    // tube) or segments (beams) and carries the running tube rotation `A` (radians); the
    // rectangular writers write the words of a tube along X whatever the orientation.
    // One cut line to (x, y, z) at rotation a and tilt b (radians) in the words of the tube's
    // orientation, the feed word of `feed`; CR LF alone for an orientation other than 1 and 2.
    void addHLine(QStringList &list, double x, double y, double z, double a, double b,
                  double feed);
    // Logs the outline's points.
    void printRect();
    // A rectangular end (keepStart) or a cutout without bevel: the lead-in, one line per outline
    // segment at its point's rotation and tilt (a cutout from its lead's vertex, which becomes
    // vertex 0), the lead-out or the cutting-off and the lift clear of the corners.
    // addEndRectBevel writes a bevelled end with the torch tilted by the bevel and the cut moved
    // along the tube by (thickness + cut height) sin(bevel), both positive on the left end
    // (side 1), negative on the right; false, nothing written, without bevel. checkPlainBevel
    // writes a bevelled cutout that lies in one face (found from its surface segments, or from
    // its torch path where it has none) with the bevel tilts; false, nothing written, without
    // bevel or off a single face. `B` receives the last tilt.
    bool addEndRectBevel(QStringList &list, part3d_print_data_t *data, double &A, double &B,
                         int side);
    void printRectContourForPlasma(QStringList &list, part3d_print_data_t *data, double &A,
                                   bool keepStart);
    bool checkPlainBevel(KLead3 *lead, QStringList &list, part3d_print_data_t *data, double &A,
                         double &B);
    // The bevel tilts of the outline's points: u about the cross axis and v the extra tube
    // rotation, by each segment's direction in its face `plane` (0 top, 1 +Y, 2 X = const at
    // or after 0, 3 bottom, 4 -Y, 5 X = const before 0), then the tilt smoothing.
    void addRectBevelAngle(part3d_print_data_t *data, double bevel, int plane);
    // A bevelled cutout: the lead-in, each outline point at its rotation plus v and tilt u, the
    // cutting-off and the lift, or the lead-out where the writers write their own leads.
    void printRectContourForBevelPlasma(KLead3 *lead, QStringList &list,
                                        part3d_print_data_t *data, double &A, double &B);
    // A beam face cutout with the face held to the torch; the H beam's top end across the web
    // with the tube rocked by the web angle at both rims about the whole turn it stands at
    // (level on a line of no width), the torch raised by the web ramp; an end piece on a side
    // face (with the extra cut out past the edge) or on the top face of an angle or channel,
    // each from beyond its edge.
    void printHBeamCutoutForPlasma(QStringList &list, part3d_print_data_t *data, double &A);
    void printHBeamSideEndForPlasma(QStringList &list, part3d_print_data_t *data, double &A,
                                    int n, bool flag);
    void printHBeamTopEndForPlasma(QStringList &list, part3d_print_data_t *data, double &A);
    void printABeamTopEndForPlasma(QStringList &list, part3d_print_data_t *data, double &A);

    // Sorts mitterList by angle, ascending (a stable bubble sort).
    void sortMitterList();
    // The torch tilt of the mitre at the position angle `angle` (radians, any turn), in
    // [-pi/4, pi/4]: atan of the axial offset between the skins, interpolated along mitterList
    // across 0, over the print record's wall thickness. 0 on an empty list, and (logged) without
    // a print record or with a thickness not above 0. An angle past the last entry is logged and
    // answered from the last entry.
    double getMitterB(double angle) const;

    // The print record of the program being written; set by each program writer.
    part3d_print_data_t *printData = nullptr;
    // Round-tube end: where the cut meets the two skins around the tube, sorted by angle; made
    // while the program is written, empty in a new contour.
    QVector<mitter_incline_t> mitterList;
    // Copied with the contour, read by nothing.
    QString label;
    // The configuration of the cutout or end the contour was matched to.
    cutout_configuration_t config;
    ZelXPoint centroid;
    // The X shift last applied to an end's kerf.
    double endShift = 0.0;
    // 1 once an edge probe or height reference was written for the contour.
    int edgeProbed = 0;
    // Rectangular tube (tubeShape 1): outer width and height, the torch path's distance from
    // the surface, the outer corner radius.
    double tubeWidth = 0.0;
    double tubeHeight = 0.0;
    double cutHeight = 0.0;
    double cornerRadius = 0.0;
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double minZ = 0.0;
    double maxZ = 0.0;
    // The radius a round-tube contour is unrolled on.
    double unrollRadius = 0.0;
    int surface = -1;
    int reverseCount = 0;
    QVector<KSegment3d> segments;
    // The segments in cutting order from the lead's attach point (round tubes).
    QVector<KSegment3d> cutSegments;
    // Rectangular tube: the torch path, one segment per segment, offset outward by cutHeight.
    QVector<KSegment3d> outline;
    // The contour in flat coordinates, made for the lead; owned.
    std::unique_ptr<KContour> flatContour;
    KLead lead;
    bool closed = false;
    bool bevel = false;
    // Degrees; 0 whenever bevel is off.
    double bevelAngle = 0.0;
    // 1 once initTube stored a rectangular tube's geometry; -1 before.
    int tubeShape = -1;

private:
    // The mean of the start points, all nine members; zero for an empty list.
    static ZelXPoint meanOfStarts(const QVector<KSegment3d> &list);
    // The list last first, each segment with start and end swapped; the centre, type and corner
    // flag stay, an arc is logged as "ERROR::NON-LINE-SEGMENT" when `logArcs` is set.
    static QVector<KSegment3d> reversedList(const QVector<KSegment3d> &list, bool logArcs);
    // checkRectEndCCW and checkRoundEndCCW on `list`: reversed by the sign of its doubled
    // signed area in the cross-section (positive clockwise) against the end's side.
    static void turnEndLoop(QVector<KSegment3d> &list, int side);
    // The flat contour, made closed when there is none, emptied and filled by the surface
    // (round: from the segments unrolled by their own radius), its engine polyline rebuilt.
    void fillFlatContour();
    void fillRoundFlat();
    // The straight lead-in ending at the outline's first start, its pierce point one lead size
    // toward +X (towardX 1) or -X (-1); the middle flag cleared.
    void placeRectLead(double towardX);
    // The cutting order of a cutout from its lead's vertex into cutSegments, a middle lead
    // starting and ending at `contact`; false (logged, the operator told) when the vertex is
    // not one of the segments.
    bool makeRoundCutOrder(const ZelXPoint &contact);
    // Tilt changes between segments: below pi/40 the segment's start takes the previous tilt,
    // from there a segment of no length turns the torch at the corner. The check that follows
    // logs what is left with `label`.
    void smoothRoundTilts();
    static void smoothTilts(QVector<KSegment3d> &list, const char *label);
    // The cut of a beam end piece at `rotation`: the approach from beyond the edge, a creep-feed
    // start where the cut does not begin at the edge, one line per segment. B is the tilt
    // (each point's with a tilting torch); lastX, lastY where the last line ended.
    void printFaceEndCut(QStringList &list, double rotation, double &B, double &lastX,
                         double &lastY);
};

// True when x, y and z of the two points each differ by less than 1e-4: one point of a tube
// contour.
bool tubeSamePoint(const ZelXPoint &a, const ZelXPoint &b);

// `angle` brought within pi of `reference` by whole turns and stored back; returns the new
// difference angle - reference. A difference of exactly +-pi stays; an angle or reference that is
// not finite is left as it is.
double attachAngle(double &angle, double reference);
// The flat point (x, arc), unrolled on radius r, placed on radius R: (x, R cos(-arc/r),
// R sin(-arc/r)), every other member 0. A radius r of (nearly) 0 unrolls nothing: the point lies
// at angle 0.
ZelXPoint rollXYR(double x, double arc, double r, double R);

// "G10L80 P<variable> Q<value x 1000, rounded> (<label>)" and CR LF: a controller variable
// set by a tube program.
QString tubeControllerLine(int variable, double value, const char *label);
// A height word of three significant digits in the general notation ("2", "12.3"); a value
// that notation writes with an exponent comes in plain decimals, rounded the same ("1000").
QString tubeHeightWord(double value);

// CalcAngle(dx, dy) brought into [0, 2 pi): a negative direction gains a whole turn.
double CalcAnglePlus(double dx, double dy);
// An angle difference brought into [-pi, pi] by one whole turn at most (radians).
double tubeHalfTurn(double angle);
// An angle brought into [0, 2 pi) by as many whole turns as it takes (radians).
double tubeFullTurn(double angle);
