#pragma once

#include <motion/ccoordsystem.h>
#include <motion/ctmscoordinate.h>

#include <QtGlobal>
#include <atomic>
#include <memory>

class CFC;
class KPrgState;
class QFile;
struct S_bevel_t;
struct S_cavintx_t;
struct S_cavinty_t;
struct S_cg0_t;
struct S_cline_t;
struct S_clinex_t;
struct S_cspline_t;
struct S_tech_param_t;
struct linear_t;

// The board's sine table: entry i = round(sin(i x pi / 1024) x 2^32) for i = 1 .. 511, entry 0
// = 0 and entry 512 = 0xFFFFFFFF in place of 2^32. Filled once, by the first model constructed
// on any thread; SinusTableInitialized is set once it is complete.
extern quint32 Sinus[513];
extern std::atomic<bool> SinusTableInitialized;

// CPrivodCore: a software copy of the board's interpolator. It holds the 8 axis positions in
// steps (machine positions, 32.32), the 10 work-offset sets (0 the machine frame, 1 to 6 G54 to
// G59, 7 to 9 G59.1 to G59.3), the tool offsets, the arc plane and the state of the block being
// executed, and runs controller blocks in the board's integer arithmetic: lines, the linear axes
// and the arc's angle and radii advance n steps at once, the arc's cosine and sine come from the
// 513-entry table.
//
// The compiler thread owns one model (loaded from the G-variables at each program start with
// SetAllSystem) and runs every block it compiles on it; block kinds use short-lived ones to
// shorten blocks, the controller simulator one to play the board. A model is used by one thread
// at a time. Steps per unit and the step period are those of WorkMode; the G-variables, tool
// table and machine settings come from the core object (`zelcnc`), read as zero without one.
class CPrivodCore
{
public:
    static constexpr int Axes = 8;
    static constexpr int Systems = 10;
    // Angles: 2^26 units per turn.
    static constexpr int QuarterTurn = 1 << 24;

    CPrivodCore();
    ~CPrivodCore();
    CPrivodCore(const CPrivodCore &) = delete;
    CPrivodCore &operator=(const CPrivodCore &) = delete;

    // Block execution. The Init calls load a block, the NStep calls advance it n steps.
    // Line (types 18, 20): linear mask, nstep and block number from the block; the masked axes
    // take velocity and acceleration from their records, the others stop.
    void LineXInit(const S_clinex_t *block);
    // For the 8 axes in order: a masked axis takes the next record, any other axis stops.
    void InitDeltas(const linear_t *records, unsigned char mask);
    void LineXNStep(int n);
    // Writes each masked axis's velocity back into its record.
    void UpdateLineX(S_clinex_t *block) const;
    // Arc (type 19) and wide arc (type 55): radii, angle and the linear axes.
    void AvintXInit(const S_cavintx_t *block);
    void AvintYInit(const S_cavinty_t *block);
    // Advances the angle and both radii and moves the two plane axes by the change of cosine
    // and sine; the linear axes advance separately with LineXNStep.
    void AvintNStep(int n);
    void UpdateAvintX(S_cavintx_t *block) const;
    void UpdateAvintY(S_cavinty_t *block) const;
    // Rapid (type 28), executed at once. An unknown variant logs "G0 param invalid!" and moves
    // nothing.
    void CmdG0(const S_cg0_t *block);
    // G technology (type 103; the wait and technology blocks too, whose codes do nothing here):
    // G10 L2 (the offsets of set P 1 to 9 as given, in steps), G10 L70, L80/L81 P5400, planes,
    // coordinate sets, stored points. Returns 1 for the end of
    // the program (888), else 0. Unknown codes do nothing.
    int CmdGTech(const S_tech_param_t *block, KPrgState *state);
    // Two-axis line (type 1).
    void LineInit(const S_cline_t *block);
    void LineNStep(int n);
    // The bevel line: the two-axis line, the bevel parameter, and the A and C positions at its
    // start.
    void BevelInit(const S_bevel_t *block);
    // Spline: a cubic Bezier from the current X, Y, Z. `number` is the caller's count of the
    // block and is not used by the model.
    void SplineInit(const S_cspline_t *block, int number);
    void SplineNStep(int n);

    // Positions and coordinate systems.
    // Program units of every axis: (position - tool offset - offset of the current set) / steps
    // per unit; X halved on a lathe programmed in diameter. Speeds are left as they are.
    void LoadCFCPoint(CFC *point) const;
    // The same for the axes of the mask only, without the lathe factor.
    void LoadMaskedCFCPoint(CFC *point, unsigned short mask) const;
    // Loads offsets, current set, plane, tool and positions from the core object's G-variables
    // as the position feedback writes them; all velocities 0.
    void SetAllSystem();
    // Tool offsets of X, Y and C from the tool table (tool 0 is a base added to every tool below
    // 100), Z from the core object's tool length in steps. Nothing when `tool` is current.
    void LoadToolOffset(unsigned char tool);
    // out[i] = position - tool offset - offset of the current set, whole steps.
    void GetAllCoord(unsigned *out) const;
    // Position of `axis` := whole steps.
    void SetCoordByIndex(int axis, int steps);
    // Position of `axis` += delta (32.32 steps); another index is logged and ignored.
    void ShiftAxis(int axis, qint64 delta);
    // Sets 1..9 become current and leave the machine frame; 0 selects the machine frame and
    // keeps the current set's offsets. Above 9: nothing.
    void SetCoordSystem(unsigned char n);
    // Plane code 17, 18 or 19 and its arc axes; another code is logged and ignored.
    void SetPlane(unsigned char plane);
    void SetPlaneCoord();
    void SetArcIndexes(int *first, int *second, int *normal) const;
    void ClearCurrentDeltas();
    void Reset();
    // Accelerations x 256: of the 8 axes, of X and Y, of A and C.
    void SetAccelerations(const int *accelerations);
    void SetAcceleration(int x, int y);
    void SetAccelerationAC(int a, int c);
    // NStep on the axes Z to V.
    void ExtendedNStep(int n);
    // The jog ramp on all 8 axes; 1 while any axis moves, 0 when all are at rest.
    int Manual(int n, const unsigned *steps, const int *targets);
    // Logs "MachinePrivodPosition" and each axis position.
    void DebugPosition() const;

    // The amplitude r (whole steps) times the sine of `angle` (2^26 units per turn), 32.32.
    qint64 sin_(int angle) const;
    // The same for an angle of the first quarter only (0 .. 2^24).
    qint64 s_exact(int angle) const;
    int amplitude() const { return m_amplitude; }
    void setAmplitude(int r) { m_amplitude = r; }

    // State readers and the flags the compiler sets.
    // Axis i (0..7); another index is logged and gives an all-zero accumulator.
    const CTMSCoordinate &axis(int i) const;
    const CTMSCoordinate &angleAccumulator() const { return m_angle; }
    const CTMSCoordinate &radiusA() const { return m_radiusA; }
    const CTMSCoordinate &radiusB() const { return m_radiusB; }
    // Set n (0..9); another number is logged and gives the machine frame's set.
    const CCoordSystem &coordSystem(int n) const;
    // The number last selected (0 in the machine frame) and the set whose offsets apply.
    int coordSystemNumber() const { return m_systemNumber; }
    int currentSystem() const { return m_currentSystem; }
    // Tool offset of axis i in steps; 0 for another index.
    int toolOffset(int i) const;
    int currentTool() const { return m_tool; }
    int plane() const { return m_plane; }
    bool machineCoordinates() const { return m_machineCoords; }
    void setMachineCoordinates(bool on) { m_machineCoords = on; }
    int nstep() const { return m_nstep; }
    int blockNumber() const { return m_blockNumber; }
    unsigned char linearMask() const { return m_linearMask; }
    int bevelParameter() const { return m_bevel; }
    qint64 bevelStartA() const { return m_bevelA; }
    qint64 bevelStartC() const { return m_bevelC; }
    // The spline debug output (the file "debugspline" in the working directory, appended to);
    // off after construction.
    void setSplineDebug(bool on) { m_splineDebug = on; }

private:
    // A position of whole steps in 32.32, wrapping like the board's registers.
    static qint64 fromSteps(qint64 steps);
    // The integer part of a number of steps, saturated to the 32-bit range of the board's
    // positions; NaN gives 0.
    static qint32 wholeSteps(double steps);
    void loadLinear(const linear_t *records, unsigned char mask, int maxRecords);
    void updateLinear(linear_t *records, unsigned char mask, int maxRecords) const;
    void primeArc();
    // The radii, the angle's position and the block's number, mask and steps, common to both
    // arc layouts; and their write-back with the linear axes' velocities.
    template <class Arc>
    void loadArc(const Arc *block, short radiusAAcceleration, short radiusBAcceleration);
    template <class Arc> void storeArc(Arc *block) const;
    void loadTool(int tool);

    qint64 m_lastCos = 0;
    qint64 m_lastSin = 0;
    CTMSCoordinate m_axis[Axes];
    CCoordSystem m_systems[Systems];
    int m_systemNumber = 1;
    int m_currentSystem = 1;
    qint32 m_toolOffset[Axes] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool m_machineCoords = false;

    CTMSCoordinate m_angle;
    CTMSCoordinate m_radiusA;
    CTMSCoordinate m_radiusB;
    int m_amplitude = 0;

    int m_nstep = 0;
    int m_blockNumber = 0;
    unsigned char m_linearMask = 0;

    int m_plane = 17;
    int m_arcFirst = 0;
    int m_arcSecond = 1;
    int m_normalAxis = 2;

    qint32 m_splineP0[3] = {0, 0, 0};
    qint32 m_splineP1[3] = {0, 0, 0};
    qint32 m_splineP2[3] = {0, 0, 0};
    qint32 m_splineP3[3] = {0, 0, 0};
    double m_splineCounter = 0.0;
    float m_splineShape = 0.0f;
    int m_splineSteps = 0;
    unsigned char m_splineFlags = 0;
    bool m_splineDebug = false;
    int m_splineCount = 0;
    std::unique_ptr<QFile> m_splineFile;

    quint16 m_bevel = 0;
    qint64 m_bevelA = 0;
    qint64 m_bevelC = 0;

    int m_tool = 0;
};

// The compiler thread's model: created when the thread starts and deleted when it quits, null
// otherwise. The arc blocks read its plane; only the compiler thread uses it.
extern CPrivodCore *CompilerPrivodCore;
