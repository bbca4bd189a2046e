#pragma once

#include <core/zelxpoint.h>

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

class QCmdRec;
class ZelJob;
struct cmdNodeComplex_t;
struct cmdNodeHeader_t;
struct cmdNodeGTech_t;

// ZelInterpreter: the thread that feeds the motion compiler. It takes the records of the main
// job (KJob) one after the other, makes working copies of them, plans their speeds against the
// following record, splits them and encodes every piece into a command node that it queues on
// ToCompiler. It also runs short record lists (direct runs) on the calling thread. Every run
// is framed by the program-start record (code 1) and the program-end record (code 255); a
// stopped run queues no end record.
//
// One exists per core object: the core object makes it in its constructor and stops the
// thread before it deletes it. The object lives on the GUI thread, where its start timers,
// slots, short runs and the control calls of the core object run; only run() and what it
// calls (the job loop, the record pipeline, the splitting loop and the encoder) run on the
// interpreter thread. What the job loop asks of the core object's run control (stop, quick
// stop, the board stop, G-variable writes with side effects) is handed over to the GUI thread
// through postRunControl, in order.
//
// The class spreads over files by topic: zelinterpreter.cpp (construction, start timers,
// short runs, queued records), zelinterpreter_run.cpp (job loop, record pipeline, splitting
// loop, pacing, pause, stop and the simulation end), zelinterpreter_lastpoint.cpp (last point
// and modal state), zelinterpreter_corrections.cpp (working copies, lathe, rotary and
// threading corrections), zelinterpreter_listings.cpp (diagnostic listings), and one file
// each for the encoder, the look-ahead, the splitter, the subdivision, the start stages, the
// single step and the creep.
//
// Positions in machine units, rotary axes in radians; speeds in machine units per second.
class ZelInterpreter : public QThread
{
    Q_OBJECT

public:
    explicit ZelInterpreter(QObject *parent = nullptr);
    ~ZelInterpreter() override;

    // Control by the core object, GUI thread.
    void init();
    // The block list is full: the splitting loop waits until the core object clears pauseFlag.
    void ipause();
    // Writes the work list size, the pause and stop flags and the last result to the debug
    // log; returns 0.
    int getState();
    // Takes `list` over (and its records, whatever the result) and arms the short timer; -4
    // for a null or empty list. `flag` marks a direct run.
    int InterShortProgram(QVector<QCmdRec *> *list, bool flag);
    // Runs the pending short list at once on the calling thread; returns 0.
    int startInterpreterShort();
    // Single step (zelinterpreter_step.cpp), GUI thread. Requests one step of the job from the
    // NC line, forward (1) or backward (-1): the job is parsed afresh and the step timer waits
    // for the board to wait. 0 when the step is armed; -1 when the NC line has no record, or
    // while the interpreter thread runs a job (the step is refused with an operator message).
    int InterStepProgram(int direction);
    // Builds one step and sends it as a complete program: 0, -1 (no start record, or no record
    // before the first one when stepping back), -5 (wrong tool), -6 (nothing to run), or the
    // start stages' result. Nothing but the program-start record is queued on a failure.
    int startInterpreterStep();

    // Records queued on ToCompiler directly.
    void sendProgramStart();
    void sendProgramEnd();
    // The end technology node; with `check` nothing when the work list is empty.
    void sendM02(bool check);

    // Job loop and record pipeline, interpreter thread (the pipeline also on the GUI thread in
    // short runs).
    int InterProgram();
    void iBegin();
    // Takes one record into the work list: `next` is the record that follows (null at the
    // end), `lookAheadSpeed` the junction speed carried from record to record (0 a stop).
    void PerformSingleCmd(QCmdRec *record, QCmdRec *next, double &lookAheadSpeed);
    // Splits and encodes the work list; a negative `limit` means all of it. 0, or -1 when a
    // stop or the simulation end ended it.
    int pass2(int &index, int limit);
    // Lowers the planned end speed of the lines and arcs of the first `count` records of the
    // work list so that the machine can still brake to rest by the end of the list: what lies
    // beyond it is not planned yet, and what the splitting loop encodes can no longer be planned
    // again. The records after them keep their speeds for the next pass.
    void brakeByListEnd(int count);
    // Splits the line or arc at `index`; when it cannot slow down in time (12) the records
    // before it are re-planned backwards. The cursor ends on the last piece of the record.
    // Returns the split mode.
    int splitAt(int &index);
    // In the simulation play modes, ends the run once G-variable 8012 reaches 10; true when it
    // did.
    bool checkSimulationButton();

    // Last point and modal state.
    void fixLastPoint(QCmdRec *cmd);
    void updateLastPoint(QCmdRec *cmd);
    void initModal(QCmdRec *cmd);
    void updateGstate(QCmdRec *cmd);
    // Index of `cmd` in the work list searched from the end; -1 when absent, 0 for an empty
    // list.
    int findRef(QCmdRec *cmd) const;

    // Working copies and corrections.
    // A new working copy of `record` (the caller owns it), started at `override` when given.
    QCmdRec *fillOutCmd(QCmdRec *record, const ZelXPoint *override);
    // An arc that ends where it starts in its plane, about a centre away from that point, and
    // drives both plane axes: it sweeps a whole turn, although its end points coincide.
    static bool wholeTurn(const QCmdRec *record);
    // Shifts the X of `start` and `end` by the tool-nose correction of the record's tool;
    // `dx` becomes the X shift of the end (in/out: some compensation codes leave it), which
    // is returned.
    double latheToolCorrection(QCmdRec *record, ZelXPoint &start, ZelXPoint &end, double &dx);
    // Limits the path length L, feed, end speed and acceleration of the displacement D by the
    // axes' own limits; `carried` is only logged.
    void fix4rotation(const ZelXPoint &D, double &L, double carried, double &vFeed, double &vEnd,
                      double &a, int mask);
    // Fills the threading data of a G33 node and keeps only X, Y and Z in the record's mask.
    void prepareG33(QCmdRec *record, cmdNodeGTech_t &payload);

    // Creep: the creep speed as a fraction and the creep time (s) in force.
    double creepSpeed();
    double creepTime();

    // Encoder, look-ahead, splitter, start stages and creep stage.
    void prepare4core(QCmdRec *record, int &nodeNumber);
    // The node header fields a record gives: its numbers, `code` and its program state.
    static void fillHeader(cmdNodeHeader_t &header, const QCmdRec *record, int nodeNumber,
                           quint16 code);
    // Queues a motion node of `entries` entries, and a raw node of `length` bytes.
    void send2core(const cmdNodeComplex_t &node, int entries);
    void sendLine(const void *bytes, int length);
    // Modal, tool and work-offset nodes. The senders given a counter write its value into the
    // node and advance it once per node unless said otherwise.
    // G10 L80 nodes for the modal groups that changed since the snapshot; `suppress` is set
    // when the tool-length nodes went out.
    void testModal(QCmdRec *record, int &counter, bool &suppress);
    void sendModalG10(QCmdRec *record, int group, double value, int &counter);
    void sendG49_ToolLengthCommand(QCmdRec *record, int &counter, int g);
    void sendFirstLine(QCmdRec *record, int &counter);
    // The work offset `point` of coordinate system n, for the core object.
    void sendG10L2(int n, const ZelXPoint &point);
    // Node number `number`; not advanced.
    void sendOnTheFly(QCmdRec *record, int number);
    // The counter is not changed.
    void sendMcode(QCmdRec *record, int &counter, int m, int value);
    void sendLatheToolCorrection(QCmdRec *record, int number);
    // Laser nodes (zelinterpreter_laser.cpp). In a run that does not cut the two commands send
    // nothing and leave the counter. sendLaserMode sends the three G130 nodes of laser mode
    // `mode` (negative: the record's techValue); the record may be null.
    void sendLaserCommand(QCmdRec *record, int &counter);
    void sendLaserMCommand(QCmdRec *record, int &counter);
    void sendLaserMode(QCmdRec *record, int &counter, int mode);
    void fillCurrentSpeed(QCmdRec *rec, QCmdRec *next, QCmdRec *copy, double &speed);
    int SplitLine(int &index);
    void clearWorkList();

    // Look-ahead. The speed an arc can be run at, planned in `splitDirection`.
    double getRealArcSpeed(QCmdRec *rec);
    // Lowers `speed` so that no axis jumps its speed at the junction faster than its
    // acceleration allows; true when rec is an arc flat enough to be run as a line. `angle`
    // is not used.
    // What the moves beside a junction do, as far as the planner knows: by default the move
    // before brakes into it (or keeps its speed) and the move after speeds up (or keeps it).
    enum CornerSides { RecSpeedsUp = 1, NextBrakes = 2 };
    bool checkCornerSpeed(QCmdRec *rec, QCmdRec *next, double angle, double &speed,
                          int sides = 0);
    // Lowers the junction speed `speed` between rec and next where rec takes less than the
    // shortest acceleration time: the motor smoothing then sees the jumps at both its ends at
    // once, and together they keep the allowance of one. May lower the speed carried into rec
    // (copy's start and the end of the last record in the work list) as well.
    void checkShortMoveJumps(QCmdRec *rec, QCmdRec *next, QCmdRec *copy, double &speed);
    // Limits vEnd by the axes' accelerations along the acceleration piece s to p1.
    void fixAcceleration4Split(QCmdRec *rec, double len, double lenUp, double lenDown, ZelXPoint &s,
                               ZelXPoint &p1, ZelXPoint &p2, ZelXPoint &e, int &mode,
                               double &vStart, double &vFeed, double &vEnd);
    // Shortest time a speed change may take: the controller cycle (doubled under
    // "overspeed-2x") times 2^smoothing; without the smoothing factor the short minimum.
    static double minAccelerationTime();
    static double shortMinimumTime();

    // Work list, in traversal order of `splitDirection`. insertCmd puts `piece` before the
    // current record and keeps the cursor on it; appendCmd puts it after and moves onto it.
    void insertCmd(int &index, QCmdRec *piece);
    void appendCmd(int &index, QCmdRec *piece);
    // A copy of `source` from `from` to `to` at speeds v1 to v2 appended after the current
    // record and subdivided; the work list owns it.
    QCmdRec *appendFromCmd(int &index, QCmdRec *source, const ZelXPoint &from, const ZelXPoint &to,
                           double v1, double v2);
    // A rotary-only copy of `source` from `from` to `to` whose A, B and C speeds go from
    // (a1, b1, c1) to (a2, b2, c2); appended and subdivided like the path form.
    QCmdRec *appendFromCmd(int &index, QCmdRec *source, const ZelXPoint &from, const ZelXPoint &to,
                           double a1, double b1, double c1, double a2, double b2, double c2);
    // Fills `record` with the job's record one run-direction step from `index`; 0 for a null
    // record, else what the job gives.
    int getNextCmd(int &index, QCmdRec *record);
    // The split mode of a plain segment; the three speeds may be changed.
    int makeSplitMode(double length, double &v0, double &v1, double &v2, double a, double &lengthUp,
                      double &lengthDown);
    // Cuts the piece at `index` into pieces of equal duration no longer than the longest
    // block time; returns their number, 0 when it stays whole. A piece that would need more
    // than PassLimit pieces is left whole and refuses the run (m_splitRefused), with an
    // operator message naming its line.
    int SplitLongCmd(int &index, QCmdRec *piece);
    // A long work list is split in passes of this many records; no move is cut into more.
    static constexpr int PassLimit = 1024;
    // Where an arc changes its speed, the change along the path and the centripetal pull
    // across it add up on the plane axes: each takes this share of the acceleration.
    static constexpr double ArcRampShare = M_SQRT1_2;
    // A move run in less than this (seconds) at its end speeds is not cut into ramps: it runs
    // as one piece whose speed changes evenly from its start to its end.
    static constexpr double OneRampTime = 0.1;
    // Relative difference between an arc's feed planned from either end (its radius differs at
    // the ends by the rounding of its end points) below which it runs at one speed.
    static constexpr double ArcFeedNoise = 1e-3;
    // Longest duration of one piece: 60000 controller cycles.
    static double longestPieceTime();
    // Cuts `arc` at `fraction` of its sweep; `second` gets the rest.
    void divideArc(QCmdRec *arc, QCmdRec *second, double fraction);
    // Start stages of a run (zelinterpreter_start.cpp). Stage 1 finds the record the run
    // begins with and the resume point (startOverride) and checks that the point lies on the
    // toolpath: 0, -2 (no record at the NC pointer), -3 or -5 (off the toolpath). Stage 2 puts
    // the records that bring the machine into the state of that record in front of it in the
    // work list: 0, -3 (no start record) or -5 (wrong tool). `found` tells whether `cmd` holds
    // a record; `index` is its number in the job.
    int iStage1(QCmdRec &cmd, int &index, bool &found);
    int iStage2(QCmdRec &cmd, int &index, bool &found);
    // The record of source line `line`, searched from record `index`, when the resume point
    // lies on it within the resume tolerance; `cmd` and `index` then take that record.
    bool findStartCmd(QCmdRec &cmd, int &index, int line);
    // 0.01 plus twice the length of two steps over the compared axes: x and y on machine types
    // 2 and 4, x to z on a lathe, x to c otherwise. Machine units.
    double resumeTolerance();
    // After the start stages of a run or a step: the edge start and the job's corrected-
    // geometry flag are cleared, the encoder starts where the machine stands, the creep is off
    // and `start` begins (ends, backward) at the resume point.
    void startStagesPassed(QCmdRec &start);
    // The tool number of a record as the tool check compares it with the installed tool: on a
    // lathe without the correction number (T0101 is tool 1).
    static int toolNumber(const QCmdRec &record);
    // Takes over the appending of a line or arc to the work list while the creep runs: the
    // first creepTime() seconds of the move at the creep feed (zelinterpreter_creep.cpp).
    void performCreepStage(QCmdRec *cmd, double &speed);

    // Tool-tip speeds of heads whose rotary axes carry the tool tip (kinematics kind 1), over
    // the axis speeds of startSpeeds and endSpeeds (zelinterpreter_tooltip.cpp). No run calls
    // them yet.
    void checkLastSpeeds();
    // The travel of axis i: rotary axes that wrap (types 6 to 8 and 10) the short way, in
    // [-pi, pi]; 0 for an axis outside the record's mask.
    double getMoveK(QCmdRec *rec, int i);
    double get6startSpeed(QCmdRec *rec);
    // Over the end speeds, still at the start point's distances.
    double get6endSpeed(QCmdRec *rec);
    void checkAcceleration(const char *caption, ZelXPoint start, ZelXPoint end, double a, double b);
    void checkShortArcSpeed(QCmdRec *rec, double &speed);
    // Scales the record's axis speeds so that its tool-tip start speed is that of the last
    // node's end; `speed` becomes the tool-tip end speed.
    void fillSpeedCV_Kinematics(QCmdRec *rec, double &speed);
    // A factor of at most 1 for the acceleration of a tool-centre-point move, the pivot arm of
    // the head counted in.
    double fixRtcpAcceleration2(QCmdRec *rec);

    // Diagnostic listings (debug log).
    QString text(const QCmdRec *record) const;
    void printTestProgram(const QVector<QCmdRec *> *list) const;
    void printMProgram(const QList<QCmdRec *> &list) const;

    // Runs `call` on the GUI thread: at once when called there, otherwise queued on this
    // object after the calls queued before it. The run control of the core object goes
    // through here.
    void postRunControl(std::function<void()> call);

    int rasterLineId = 0;
    bool directRunMode = false;
    ZelXPoint lastPoint;
    // Bit masks, bit 0 x ... bit 7 v.
    int knownAxes = 0;
    int lostAxes = 0;
    int pendingAxes = 0;
    QElapsedTimer pacingClock;
    // The pacing sleeps yield the core to the other threads of the program; measurements of
    // the planner's own speed switch them off.
    bool pacing = true;
    // Percent and seconds; at or below 0 the profile's values apply.
    double creepTimeOverride = 0.0;
    double creepSpeedOverride = 0.0;
    int startState = 0;
    // The first motion record ahead of a non-motion start record is in machine coordinates:
    // stage 2 adds no goto-path axes to the approach.
    int aheadMachineCoords = 0;
    ZelXPoint corePoint;
    double currentFeed = 0.0;
    // Result of the last run: 0 success, otherwise the start stages' code.
    std::atomic<int> iResult{0};
    bool creepActive = false;
    // Start point of the next working copy, consumed once.
    std::unique_ptr<ZelXPoint> startOverride;
    bool startOverrideUsed = false;
    int pass2Index = 0;
    double lastSplitSpeed = 0.0;
    // Set by a forward split whose record cannot take the speed carried into it (its axes'
    // speed limits hold it lower): the speed it starts at instead, which the records before it
    // are re-planned to end at. Negative when no start was lowered.
    double loweredStartSpeed = -1.0;
    // Working copies waiting to be split and encoded, in execution order; owned.
    QList<QCmdRec *> workList;
    QTimer shortTimer;
    QTimer stepTimer;
    QTimer runTimer;
    int stepTries = 8;
    int shortTries = 8;
    int runTries = 8;
    // The short list waiting for the short timer, owned while set.
    QVector<QCmdRec *> *shortProgram = nullptr;
    ZelXPoint currentPoint;
    // Written by the GUI thread, polled by the interpreter thread.
    std::atomic<bool> stopFlag{false};
    std::atomic<bool> pauseFlag{false};
    int splitDirection = 1;
    int runDirection = 1;
    int nodeCount = 0;
    int lastNumNC = 0;

    // Per-run state of the encoder that the job loop and the short runs reset.
    int relativeRapidCount = 0;
    int movedAxes = 0;
    int lastNodeCode = 0;
    ZelXPoint rapidEnd;
    ZelXPoint rapidEndDelta;

    // The modal snapshot of initModal: G-variables 4001, 4002, 4003, 4005, 4006, 4007, 4008,
    // 4010, 4012 and the integer part of 4008.
    // Encoder state: the sub-step part of relative rapids per axis, the coordinate system
    // before a G53 rapid, the speed state carried between records (eight axis speeds and the
    // path speed), the axis end speeds of the last line or arc, the last tool-length code.
    double stepRemainder[8] = {};
    int savedWorkOffset = 0;
    double speedMemory[9] = {};
    double lastEndSpeeds[8] = {};
    int toolLengthMode = 43;
    double modalSnapshot[9] = {};
    int modalToolLengthCode = 0;

public slots:
    void startInterpreterDelayed();
    void startInterpreterShortDelayed();
    void startInterpreterStepDelayed();

protected:
    void run() override;

private:
    // Waits until enough of `job` is parsed to run it; false when a stop came first.
    bool waitForJob(ZelJob *job);
    // Records of the job's output list, read without waiting for its lock; -1 when it is busy.
    static int availableRecords(ZelJob *job, bool withBase);
    // The pacing sleep of the loops: 5 ms after 2 ms of work, or when ToCompiler holds more
    // than `queueLimit` records.
    void pace(int queueLimit);
    // Encodes the first record of the work list and deletes it.
    void encodeFirst();
    // A tool offset change of a G43, G44 or G49 record (`negative` for G44).
    void toolOffsetChange(QCmdRec *cmd, bool negative);
    void dropShortProgram();
    // The encoder's record kinds.
    void encodeRapid(QCmdRec *record, int &nodeNumber);
    void encodeMove(QCmdRec *record, int &nodeNumber);
    void encodeTechnology(QCmdRec *record, int &nodeNumber);
    void encodeModal(QCmdRec *record, int &nodeNumber, bool suppress);
    // A run cuts unless it simulates or plays in mode 2; the die board of a laser.
    static bool runCuts();
    static bool dieBoardLaser();
    // The values of a G10 record into `node`.
    void fillG10Data(QCmdRec *record, cmdNodeGTech_t &node);
    // The payloads of tapping (G74, G84), threading (G76), constant surface speed (G96, G97)
    // and G28.9 (zelinterpreter_payloads.cpp). The tapping and threading fills refuse a
    // record they would have to divide by zero for: they post the operator message, mark the
    // run to end and give false.
    bool fillTapping(QCmdRec *record, cmdNodeGTech_t &node);
    bool fillThreading(QCmdRec *record, cmdNodeGTech_t &node);
    void fillConstantSurfaceSpeed(QCmdRec *record, cmdNodeGTech_t &node);
    void fillSpindleSpeed(QCmdRec *record, cmdNodeGTech_t &node);
    void fillG289(QCmdRec *record, cmdNodeGTech_t &node);
    void refusePayload(QCmdRec *record, const QString &why);
    // The number of pieces `wanted` (truncated), or 0 when it exceeds PassLimit: the run is
    // then refused with one operator message naming the piece's line.
    int pieceCount(const QCmdRec *piece, double wanted);
    // Ends the run after a move that cannot be made: no further node, no end record; the core
    // object stops the job on the GUI thread.
    void abortRun();
    // Hands the board stop and the program stop with `reason` to the GUI thread.
    void postStop(int reason);

    // The simulation end ended the run in progress.
    bool m_simulationEnded = false;
    // The last record's payload could not be built: the run ends.
    bool m_payloadRefused = false;
    // A move would have been cut into more than PassLimit pieces: the run ends.
    bool m_splitRefused = false;
};

// The corner angle in [0, pi] between the end of rec and the start of next for run direction
// dir; pi is a full stop.
double lookAheadAngle(QCmdRec *rec, QCmdRec *next, int dir);
// The corner angle at the tool tip of a two-rotary-axis head, and of a tube machine: the tip
// travel through the head's rotation blended with the plain axis travel by their lengths.
double lookAheadAngle5(QCmdRec *rec, QCmdRec *next, int dir);
double lookAheadAngleTube(QCmdRec *rec, QCmdRec *next, int dir);

// The triangular profile over `length` (machine units) from vStart up to a peak and down to
// vEnd at acceleration a: u the deceleration time and w the acceleration time (s); false when
// there is none.
bool solveTriangle(double length, double vStart, double vEnd, double a, double &u, double &w);
