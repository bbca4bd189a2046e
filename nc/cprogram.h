#pragma once

#include <core/kcmdstate.h>
#include <core/zelxpoint.h>
#include <nc/cgcodecmd.h>
#include <nc/cnodepool.h>
#include <nc/var_t.h>

#include <QFile>
#include <QList>
#include <QObject>
#include <QStack>
#include <QString>
#include <QVector>
#include <QtNumeric>

class CCmdNode;
class KPrgState;
class QCmdRec;

// One row of the metric thread table used by the threading cycles. Lengths in mm.
struct iso_thread_data_t {
    double pitch;
    double depth; // total depth
    int passes;
    double passDepth[16]; // depth reached after each pass; 0 after the last pass
};

// One line of a program file in the parser's line index.
struct ncfile_index_t {
    int line;    // 0-based line index
    int nNumber; // N number of the line
    int filePos; // byte position of the line's start in the file
};

// The NC program parser: turns the text lines of a G-code or ESSI program into program records
// (QCmdRec). It owns the numbered ("#") variables of the macro language, the work stack that
// macro expressions run on, the keyword table, the return stack, the state of the line being
// parsed and the current G-code block; it appends records to the vector it is given (`cprog`,
// owned by the caller).
//
// A parser is built once and used for many parses, by one thread at a time (the GUI thread
// for short-lived parsers, the job thread for the job). Whoever creates it deletes it: the
// QObject has no parent.
//
// The macro evaluator throws result codes as plain integers; they never leave the parser's
// entry points.
class CProgram : public QObject
{
    Q_OBJECT

public:
    // Result codes of a parse. 0 is a normal end; the line loop goes on with -1.
    enum result_t {
        NoNcList = 1,
        NcListEmpty = 2,
        RetStackOverflow = 3,
        RetStackUnderflow = 4,
        WorkStackOverflow = 5,
        WorkStackUnderflow = 6,
        WorkStackNotEmpty = 7,
        MaxProgramSize = 8,
        M99Stop = 9,
        InvalidNextCadrMode = 10,
        InvalidBracketInStack = 11,
        InvalidClosingBracket = 12,
        UnexpectedSymbol = 13,
        InvalidStringNumberMode0 = 14,
        InvalidStringNumberMode1 = 15,
        // Faults that stop the line rather than let a wrong value reach the machine.
        ValueNotFinite = 16,
        JumpTargetMissing = 17,
        MacroNestingTooDeep = 18,
        ArcNotBuilt = 19,
        CycleOutOfBounds = 20
    };
    Q_ENUM(result_t)

    static constexpr int VariableCount = 16000;
    static constexpr int RetStackSize = 32;

    explicit CProgram(QObject *owner);
    ~CProgram() override;

    QObject *owner() const { return m_owner; }

    // Builds the keyword table; clears the return stack and every variable.
    void InitAll();
    // Makes the parser ready for a new parse. Leaves the variables, the counters, the output
    // vector and the keyword table alone.
    void initParser(bool readFromCore);
    // Resets the modal state before a parse.
    void resetGState(bool readVariables);
    // Fills the process-wide list of subroutine bodies from the subroutine folder.
    void loadSubFolder();
    // Scans the program file for subroutine bodies and builds `fileIndex`.
    virtual void loadSubList();

    // Numbered variables 0 to 15999; other numbers are refused (logged) and read as 0.
    void setVariable(int n, double v);
    double getFVariable(int n) const;
    int getIVariable(int n) const;
    // Copies the core object's 16,000 G-variables into the parser's variables; without a core
    // object they stay as they are.
    void updateVariables();

    // The operator text of a result code: the line prefix, the line index and the code's text.
    void printParserError(int code);
    // The fixed text of a result code, or "Unknown MakeProgram result=" and the code.
    static QString resultText(int code);

    // Pushes a value on the work stack. A value that is not finite stops the line
    // (ValueNotFinite): it must never reach a variable or an address word.
    void pushWork(double value, int index)
    {
        if (!qIsFinite(value))
            throw int(ValueNotFinite);
        workStack.push({value, index});
    }
    // Quotient of MOD and REM: both operands rounded half away from zero, the quotient
    // truncated toward zero. A divisor that rounds to 0 stops the line (ValueNotFinite).
    static double integerQuotient(double left, double right);

    // Numbered variables.
    double variables[VariableCount];
    // Work stack of macro expressions; empty between lines.
    QStack<Var_t> workStack;
    // Keyword table in the order the tokeniser tries it; owns its nodes.
    QList<CCmdNode *> keywords;
    // First character of each keyword, in table order: the tokeniser skips the others quickly.
    QVector<ushort> keywordInitials;
    // Number and address-letter nodes of the expression being read.
    CNodePool nodePool;

    // Return stack of jumps and calls (line indexes).
    int retStack[RetStackSize];
    int retCount = 0;
    int savedReturn = 0;

    // Line state.
    int lineIndex = 0;
    int nextCadrMode = 0; // 0 next, 1 jump, 2 call, 3 return, 4 end, 5 save, 6 restore, 7 comment
    int jumpTarget = 0;
    int sequential = 0;
    int parseLine = 0;
    int macroDepth = 0;
    int subDefinition = 0;

    // The block being read and the blocks saved while macros run.
    CGcodeCmd cmd;
    QVector<CGcodeCmd> macroCmdStack;

    // Output records, owned by the caller.
    QVector<QCmdRec *> *cprog = nullptr;

    QString rawLine;
    QString *currentLine = nullptr;
    QString fileName;
    QFile file;

    bool inCommentBlock = false;
    bool etchMode = false;
    int errorCount = 0;
    int warningCount = 0;

    QList<iso_thread_data_t> threadTable;

    // Modal state of the block being read.
    KCmdState cmdState;
    // Factor from the program's angle unit to radians; each parser has its own.
    double CurrentDim2Rad = 0.0;
    double lastF = 1000.0;

    // Job reader counters and block size, progress of the parse (0 to 1).
    int readIndex = 0;
    int blockEnd = 0;
    int blockSize = 2048;
    int sourceMode = 6;
    double parseProgress = 0.0;

    // Modal program state (cprogram_state.cpp). Setters that change the coordinate state
    // make a new KPrgState snapshot first: records already made keep the old one.
    void clearKStateList();
    void init2a();
    void initCState();
    void setStartPosition(const ZelXPoint &p);
    void assignAPoint(const ZelXPoint &p);
    void setAPoint_i(int i, double v);
    void setAPoint(double x, double y);
    void incAPoint(double dx, double dy);
    // 0 mm, 1 inch, 2 tenth of a mm (ESSI), 3 keeps `unitFactor`.
    void setLinearUnit(int unit);
    // Factor from program feed units to machine feed units.
    double speedUnitRatio() const;
    void setGStateSpeeds();
    // The block's F value; F#n reads parser variable n.
    double getFeed(const CGcodeCmd *block) const;
    void setGStateSpindleSpeed(double s);
    void setKStateCoordSystem(unsigned n);
    // Tool change: the programmed point follows the new tool's offsets.
    void setKStateToolNumber(int t);
    void setKStateToolCorrectionG4142(unsigned number, unsigned char code);
    void setKStateToolCorrectionG4344(unsigned number, unsigned char code);
    void setKStateToolNext(unsigned n);
    // Stores modal variable n; a change of 0.05 or less is no change.
    void setModalVariable(int n, double v);
    void setAbsoluteMask(int mask);
    void clearAbsoluteMask(int mask);
    void resetFlyProc() { cmdState.flyCode = 0; }

    // Axis words, arc geometry and record appending (cprogram_geometry.cpp,
    // cprogram_records.cpp). Lengths in machine units, angles in radians.
    //
    // Reads the axis words of `block`: programmed as written (absolute: `currentPoint` with the
    // given axes replaced; incremental: the increments), target the absolute end after polar
    // input, rotation and scaling, written a copy of programmed, mask the axes read. Returns
    // the scaled target Z when scaling is on, else 0. A value that is not finite stops the line
    // (ValueNotFinite) before anything of the parser changes.
    double fillGAxes(const CGcodeCmd *block, ZelXPoint &programmed, ZelXPoint &target,
                     ZelXPoint &written, unsigned short &mask);
    // Centre of an arc record from its start, end, direction and radius (negative: the longer
    // arc). 0 on success; -1 when the radius is too short (the record is then a line whose
    // centre is `fallback`).
    int fillCenterPointR(QCmdRec *record, double radius, const ZelXPoint &fallback);
    // Post-processing of a record the caller has just appended: full circles in three, flat
    // arcs to lines, very large arcs and long rotary moves in pieces.
    void checkCompleteCircle(QCmdRec *record, const ZelXPoint &written);
    // Splits an imported full circle into two halves; the second goes to `list`.
    void checkDXFCompleteCircle(QVector<QCmdRec *> *list, QCmdRec *record);
    // Appends a record (taken over by `cprog`) and widens `prgMin`/`prgMax`. Without an output
    // vector the record stays with the caller.
    void appendCProg(QCmdRec *record);
    // Appends a technology (200) or G-code (201) record at `point`.
    void appendCProg(int code, double number, double parameter, const ZelXPoint &point);
    void appendComment(const QString &text);
    void expand2DExtrema(const ZelXPoint &point, int &count);
    // Publishes the 2D extents as G-variables 7430 to 7433 and 8920 to 8927.
    void updatePrgRect();
    static QCmdRec *makeCmdLine(double x, double y);
    static QCmdRec *makeCmdTech(int code, double value);
    // Replaces the records of `destination` (deleted) by copies of those of `source`.
    static void copyList(const QVector<QCmdRec *> *source, QVector<QCmdRec *> *destination);
    // File position of the current line in `fileIndex`, -1 when none.
    int findFilePos();
    // Flushes the points waiting for line-to-arc recovery; the points saved.
    int parseL2Nurbs();

    // Coordinate-state snapshots of this parse, owned here. They outlive the parser so that
    // the records of a short-lived parser keep valid pointers.
    QVector<KPrgState *> prgStates;
    ZelXPoint currentPoint;    // programmed position after the last record
    ZelXPoint startPoint;      // position a parse starts from
    double unitFactor = 1.0;   // program length unit to machine length unit
    int firstDistanceMode = 0; // 0 unknown, 1 absolute, 2 incremental
    int distanceModeSeen = 0;  // 1 an absolute feed block seen, 2 only incremental ones
    double programFeed = 0.0;  // program units per minute
    double spindleS = 0.0;     // rpm
    int processIndex = 0;
    int recoveryPointCount = 0;
    int recoverySegmentCount = 0;
    int essiSkip = 0;
    int essiDefinition = 0;

    // Scaling (G51) and coordinate rotation (G68).
    int scaleOn = 0;
    ZelXPoint scaleCentre;
    double scale = 1.0;
    double scaleRotation = 0.0; // radians
    ZelXPoint rotationCentre;
    double rotationAngle = 0.0;  // radians
    ZelXPoint rotationPoint;     // last programmed point before rotation
    ZelXPoint rotationArcCentre; // last I/J/K centre, rotated

    // Canned cycles.
    int cycleMode = 0;
    int drillReturn = 98;
    double cycleZ = 0.0;
    double cycleR = 0.0;
    double cycleQ = 0.0;
    double cycleP = 0.0;
    double cycleI = 0.0;
    double cycleJ = 0.0;
    double cycleK = 0.0;
    double cycleFeed = 0.0;
    double cycleRetractSpeed = 0.0;

    // Extents: 2D of the whole program, per axis of the appended motion.
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    int extentCount = 0;
    int noExtents = 0; // direct-run parsers keep no extents
    ZelXPoint prgMin;
    ZelXPoint prgMax;
    bool extentsRotated = false;
    double extentsAngle = 0.0; // degrees

    QList<ncfile_index_t> fileIndex;
    bool subListLoaded = false;

    // Block interpretation (cprogram_blocks.cpp): walks the words of a block in processing
    // order, then builds its motion and runs its macros. Sorts the block first. An arc that
    // cannot be built stops the line (ArcNotBuilt): a parse that went on would cut the next
    // moves from a point the machine never reached.
    void gcodecmd2rec(CGcodeCmd *block);
    // Feed of an F value (program units per minute, or per revolution) with the feed-per-
    // revolution and surface-speed rules; `minSpindle` is the spindle speed below which the
    // default spindle speed stands in. Not yet through setFeedSpeed.
    double feedOfF(double f, double minSpindle) const;
    // Modal G codes (cprogram_modal.cpp). False when the code ends the block.
    bool gcodeG(CGcodeCmd *block, double g);
    // Motion and special-move records after the words (cprogram_motion.cpp). False when the
    // block ends there.
    bool appendBlockMotion(CGcodeCmd *block);

    // G numbers whose records follow the block's motion (only G40), per block.
    QList<int> deferredCodes;
    // The camera preprocessor state record went out once in this parser's life.
    bool cameraStateSent = false;
    // The block holds G91 together with G28: the distance mode stays.
    bool g91WithG28 = false;
    // Parameter of the pending on-the-fly code (`flyCode` of the state).
    int flyValue = 0;
    // Collected spline points.
    QList<ZelXPoint> splinePoints;

    // Codes whose own handling comes with the reference and offset moves, the M codes and
    // tools, the cycles and the splines (cprogram_standins.cpp). Each does the least the
    // block interpretation needs until then.
    // G28.8 while the words are walked; the block ends after it.
    void appendG28_8(CGcodeCmd *block);
    // The reference, probing, stored-position, offset, threading and set-position moves, chosen
    // by the block's last G word. False when the block ends there.
    bool appendSpecialMove(double g, CGcodeCmd *block, const ZelXPoint &programmed,
                           const ZelXPoint &target, const ZelXPoint &written,
                           unsigned short mask);
    void gcodeM(CGcodeCmd *block, double m);
    void selectProcess(CGcodeCmd *block);   // G130
    void selectLaserMode(CGcodeCmd *block); // G131
    void appendG59Process(CGcodeCmd *block); // G59 with F and V
    // The macro of the block's T word; false when the block ends.
    bool runToolMacro(CGcodeCmd *block);
    // The macro of an M word of the block.
    void runPendingMacro();
    void setupDrillCycle(CGcodeCmd *block, int code);
    void setupTapping(CGcodeCmd *block, int code);
    void setupG76(CGcodeCmd *block);
    void setupLatheG92(CGcodeCmd *block);
    void appendPeckDrill83(CGcodeCmd *block);
    void appendTapping(CGcodeCmd *block);
    void parseNurbs();
    // True when the O number names a subroutine body the parser knows.
    bool isSubroutineBody(double number);

private:
    void setAngleUnit();
    // A copy of the current snapshot, made current and kept in `prgStates`.
    KPrgState *newSnapshot();

    // Block interpretation helpers.
    // The error "Error in G-code: (n)Zero or negative Feed speed given:" with the line.
    void postFeedError(int tag);
    // The text of the line being parsed, empty when none is set.
    QString currentLineText() const;
    // The rapid feed of a rapid-class code from the block's F.
    void setRapidFeed(const CGcodeCmd *block, int errorTag);
    void appendGRecord(double number, double parameter);
    // Motion record helpers (cprogram_motion.cpp).
    bool appendMotion(CGcodeCmd *block, const ZelXPoint &target, const ZelXPoint &written,
                      unsigned short mask);
    void setArcCentre(QCmdRec *record, const CGcodeCmd *block, const ZelXPoint &written);
    void linearizeArc(QCmdRec *record, const ZelXPoint &written);
    void splitLatheLine(QCmdRec *record, const ZelXPoint &target);
    void setH10001Mark(const CGcodeCmd *block);
    void applyLatheComp();
    // Posts the message of an arc that cannot be built and stops the line.
    [[noreturn]] void refuseArc(const QString &text);

    // The last G word walked in the block, -1 when none.
    double m_lastG = -1.0;

    QObject *m_owner;
};
