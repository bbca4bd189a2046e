#pragma once

#include <core/kcmdstate.h>
#include <core/zelxpoint.h>

#include <cstddef>

struct XRect;

// One program record: the parser makes one or more per program line and appends them to the
// job's record list; the interpreter, the views, the CAM output and the soft-limit checker read
// them. A heap object (from the record pool) owned by the list that holds it; copied with fillCmd
// or the copy constructor, never shared. Its `state` holds the parser's snapshot of the program
// state, which stays valid for as long as the record or a copy of it lives.
//
// Positions in machine units (mm, or inches on an inch machine), rotary positions and angles
// in radians, speeds in machine units per second, the feeds of `state` per minute.
class QCmdRec
{
public:
    // Record kinds (`code`).
    enum Code {
        CodeSpline = 87,      // cubic Bezier from start to end, control points in `center`
        CodeRapid = 89,       // G0
        CodeLine = 90,        // G1
        CodeArc = 91,         // G2/G3 in the plane of `state`
        CodeComment = 97,     // a comment line kept in the list
        CodeTechnology = 200, // `techCode` 2000 + n for Mn, smaller numbers for own commands
        CodeGCode = 201,      // modal G code, `techCode` the G number (G59.1 as 591)
        CodeWait = 71,
        CodePassed = 209,
        CodeNone = 255 // a freshly constructed record
    };

    // A record of kind `code` (255 when 0 is given).
    explicit QCmdRec(int code = 0);
    // A copy of `src`, or an empty record for a null `src`.
    explicit QCmdRec(const QCmdRec *src);
    // A copy of `src` whose centre and end are turned by `angle` (radians) about the origin
    // in x/y and scaled by `scale`; the start stays.
    QCmdRec(const QCmdRec *src, double angle, double scale);

    // Records come from a pool of their own: a job holds them by the million.
    static void *operator new(std::size_t size);
    static void operator delete(void *block, std::size_t size) noexcept;
    // Containers of records by value construct them in place.
    static void *operator new(std::size_t, void *where) noexcept { return where; }
    static void operator delete(void *, void *) noexcept {}

    void init();
    // Copies kind, numbers, points, speeds, values and state of `src`; not the lengths and
    // the axis travel. Nothing for a null `src`.
    void fillCmd(const QCmdRec *src);
    void setState(const KCmdState *s) { state.init(s); }
    void setNumNC(int n) { numNC = n; }
    bool isFeedrateSet() const { return state.feedSet && state.feed > 0.001; }
    double *startSpeed() { return startSpeeds; }
    double *endSpeed() { return endSpeeds; }
    // dir > 0: from p1 to p2 with path speeds speed1 and speed2; otherwise reversed.
    void setMoving(int dir, const ZelXPoint &p1, const ZelXPoint &p2, double speed1, double speed2);
    // The same with the A, B, C speeds (elements 3 to 5); elements 0 to 2 cleared.
    void setABCMoving(int dir, const ZelXPoint &p1, const ZelXPoint &p2, double a1, double b1,
                      double c1, double a2, double b2, double c2);
    void setCenterPoint(double x, double y, double z);

    // Arc geometry in the plane of `state` (plane 3 counts as YZ unless said otherwise).
    double getSRadius1() const;
    double getERadius1() const;
    double getSRadius1Z(double &dz) const;
    double getSRadius(int which, const ZelXPoint *p = nullptr) const;
    double getSRadiusZ(int which, double &dz, const ZelXPoint *p = nullptr) const;
    double getERadius(int which) const;
    double getStartAngle(int which, const ZelXPoint *p = nullptr) const;
    double getEndAngle(int which) const;
    double getStartAn() const;
    double getStartAngle_lathe(int which) const;
    double getEndAngle_lathe(int which) const;
    // Swept angle: a whole turn (arcDir x 2 pi) when start and end meet in the plane.
    double getDeltaAn() const;
    // True when `from` and `to` meet in the arc's plane: an arc between them sweeps a whole
    // turn, not nothing.
    bool meetInPlane(const ZelXPoint &from, const ZelXPoint &to) const;
    // Path length over the swept angle (a whole turn when the ends meet) and the helix travel.
    double getArcLength() const;
    bool completeCircle() const;
    void Check_Arc_Rect(XRect &r) const;
    void Check_Arc_Rect_Offset(XRect &r, const ZelXPoint &off) const;

    double getL3();
    double getAngle1() const;
    double getLengthStartXY() const;
    double getLengthStartXZ() const;
    double getLengthStartYZ() const;
    double SplineLength() const;
    double SplineSpeeds(double t, double &dx, double &dy, double &dz) const;
    // XY distance from (x, y) to the arc: to its circle where the ray from the centre through
    // the point crosses the arc, else to the nearer end.
    double distance2arc(double x, double y) const;
    // The XY arc passes the direction `angle` (radians) from its centre; a closed arc passes
    // every direction.
    bool arcPasses(double angle) const;

    // Per-record speed limits (qcmdrec_speed.cpp). On entry element 0 of `startSpeeds` and
    // `endSpeeds` holds the planned path speed at the start and the end; the fill operations
    // turn elements 0 to 7 into per-axis speeds (units per second) signed by the travel.
    // `speed` is the start path speed in and the end path speed out; `v` receives the eight end
    // speeds (not for arcs). Degenerate moves leave zero speeds and a debug line.
    void fillSpeed_x(double *v, double &speed);
    void fillArcSpeed_x(double *v, double &speed);
    void fillLineSpeed_x5(double *v, double &speed);
    // The five-axis linear metric's line: the axes take the incoming `speed` at the start and the
    // planned end speed at the end in proportion to their travel over the travel of the axis
    // that takes longest at its maximum speed; `speed` becomes the end speed. A line that does
    // not move clears every speed and `speed`.
    void fillLineSpeed_L5(double *v, double &speed);
    void fillLineSpeedTube(double *v, double &speed);
    // A move without path length: the path speed is the speed of the axis that takes longest
    // at its maximum speed; `d` the travel of axes 0 to 7.
    void fillZeroMove(double *v, double &speed, const ZelXPoint &d);
    // Surface length of a move on a tube machine; 0 for an unknown tube type.
    double getLineLengthTube() const;
    // `len` = the length by the axes configuration, or, when there is none, the length over
    // the moving axes with whole turns of rotary axes moved the short way removed.
    void fill4RotationMove(double &len);
    // Lowers `speed` to what the arc allows (dir > 0 planned forward) and gives the
    // acceleration it needs in `acc`; both unchanged when the arc needs no limit.
    void CheckArcSpeed(int dir, double &speed, double &acc);
    // The lower acceleration of the arc's two plane axes (that of axis 0 when neither has one).
    double planeAcceleration() const;
    // The share of an arc's path length that runs in its plane (at most 1); a helix gives the
    // rest to its axis.
    double planeShare() const;
    // The highest path speed an arc allows anywhere on it: its centripetal acceleration within
    // the plane axes' acceleration (over the arc acceleration factor), and neither plane axis
    // beyond its maximum speed. 0 when nothing limits it.
    double arcSpeedLimit() const;

    qint32 rtcp;
    qint32 code;
    ZelXPoint start;
    ZelXPoint center;
    ZelXPoint end;
    double startSpeeds[NUM_AXES_XPOINT];
    double endSpeeds[NUM_AXES_XPOINT];
    KCmdState state;
    qint32 numNC;
    qint32 srcLine;
    qint32 arcDir;
    double techValue;
    double techCode;
    qint16 param1;
    qint16 param2;
    double paramValue;
    double lengthXYZ;
    double lengthTip;
    float axisTravel[8];
    quint8 lengthMode;
    quint16 axisMask;

private:
    bool knownPlane(const char *operation) const;
    void widenByArc(XRect &r, const ZelXPoint *off) const;
};

// Path length of a line by the axes configuration: the tube length (configuration 2), the
// tool-tip length (3 and 5 to 9), otherwise 0.
double getLineLengthMix(QCmdRec *rec);
