#pragma once

#include <atomic>
#include <core/kcmdstate.h>
#include <core/ksnapshotref.h>
#include <core/zelxpoint.h>
#include <nc/cgcodecmd.h>
#include <nc/cnodepool.h>
#include <nc/nc_line_t.h>
#include <nc/shape_variable_t.h>
#include <nc/subroutinebody.h>
#include <nc/subroutineheader.h>
#include <nc/var_t.h>
#include <nc/zelxnpoint.h>

#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStack>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtNumeric>
#include <cmath>

class CCmdNode;
class KFlipTransformation;
class KImport2D;
class KPrgState;
class NCList;
class QCmdRec;
class Show2DMove;

// One row of the metric thread table used by the threading cycles. Lengths in mm.
struct iso_thread_data_t {
    double pitch;
    double depth; // total depth
    int passes;
    double passDepth[16]; // depth reached after each pass; 0 after the last pass
};

// A thread of the threading cycles, filled from the blocks. Lengths in machine units.
struct g76_data_t {
    double height = 0.0;          // radial depth of the whole thread
    double firstCut = 0.0;        // depth reached by the first pass
    double minCut = 0.0;          // depth added by each further rough pass
    double finishAllowance = 0.0; // depth left for the finishing passes
    int finishPasses = 0;
    int infeed = 0; // 1, 2 flank / alternating from the thread table; 3, 4 computed; else radial
    double z = 0.0; // Z of the thread end
    double x = 0.0; // X of the thread at full depth
    double taper = 0.0; // X difference from the start to the end
    double lead = 0.0;
    double angle = 0.0; // flank infeed angle in degrees, 0 for 30
    bool pullIn = false;
    bool pullOut = false;
    double chamfer = 0.0;
    bool firstLineSeen = false; // the first line of the two-line G76 was read
    int startAngle = 0;         // spindle angle of every pass start, thousandths of a degree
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
        CycleOutOfBounds = 20,
        // A block with axis words and a G code this parser does not know.
        UnknownGCode = 21,
        // A called subroutine (M98, G65, CALL) that is neither a body nor a file.
        SubroutineMissing = 22,
        // A parse that executed more lines than any real program does (an endless loop).
        ParseRunaway = 23,
        // A number that the record field meant for it cannot hold.
        ValueOutOfRange = 24,
        // A program none of whose lines could be read.
        NoLineAccepted = 25,
        // A line longer than `MaxLineBytes`: refused before it is parsed.
        LineTooLong = 26,
        // An address letter that nothing gives a value: another letter, a "#" without a
        // variable number, the end of the expression, or a comment or line tail follows it (a
        // letter with only blanks after it on the line is the word with the value 0).
        WordWithoutValue = 27
    };
    Q_ENUM(result_t)
    // The longest line a job may have, in bytes of its stored text (UTF-8). The parse of one
    // line holds the job's lock from its start to its end: a longer line would hold the
    // screen and the server waiting on it for seconds to minutes.
    static constexpr int MaxLineBytes = 1 << 20;

    static constexpr int VariableCount = 16000;
    static constexpr int RetStackSize = 32;
    // Bounds of one parse. A parse that has executed more lines than RunawayLinesPerLine times
    // its program's lines plus RunawayLineBase runs in an endless loop (no real program comes
    // near) and stops with ParseRunaway; one whose records pass MaxRecords (some 11 GB of
    // records, more than any job a machine holds), or would take more than a quarter of the
    // computer's memory (recordBoundForMemory), stops with MaxProgramSize.
    static constexpr qint64 RunawayLinesPerLine = 100;
    static constexpr qint64 RunawayLineBase = 10000000;
    static constexpr int MaxRecords = 20000000;

    explicit CProgram(QObject *owner);
    ~CProgram() override;

    QObject *owner() const { return m_owner; }

    // Builds the keyword table; clears the return stack and every variable.
    void InitAll();
    // Makes the parser ready for a new parse. Leaves the variables, the counters, the output
    // vector and the keyword table alone.
    void initParser(bool readFromCore);
    // The line counters, the return stack, the work stack, the operator message comments and
    // the noted assignments of initParser, without the modal state.
    void resetLineState();
    // Resets the modal state before a parse.
    void resetGState(bool readVariables);
    // Fills the process-wide list of subroutine bodies from the subroutine folder.
    void loadSubFolder();
    // Scans the program file for subroutine bodies and builds `fileIndex`.
    virtual void loadSubList();

    // Sets the bounds of the parses that follow in place of RunawayLineBase and MaxRecords:
    // tests find an endless loop without executing ten million lines, and a parser of small
    // programs (the library shapes) stops one before its user notices. The memory's bound
    // still holds when it is the lower.
    void setParseBounds(qint64 runawayLineBase, int maxRecords);
    // The records a parse holds at most: MaxRecords or the memory's bound, the lower.
    int recordBound() const { return m_maxRecords; }
    // The records whose memory stays within a quarter of `physicalBytes` (at least one).
    static int recordBoundForMemory(qint64 physicalBytes);
    // The computer's physical memory in bytes (0 when unknown: no memory bound).
    static qint64 physicalMemory();
    // MaxRecords or the bound of this computer's memory, the lower.
    static int defaultRecordBound();

    // Numbered variables 0 to 15999; other numbers are refused (logged) and read as 0.
    void setVariable(int n, double v);
    double getFVariable(int n) const;
    int getIVariable(int n) const;
    // Copies the core object's 16,000 G-variables into the parser's variables; without a core
    // object they stay as they are.
    void updateVariables();
    // An assignment of the macro language ("#n=v"): setVariable, and noted in `assignments`
    // when `keepAssignments` is set.
    void assignVariable(int n, double v);
    // Whether the parse notes its assignments (the direct runs' parser does: what their lines
    // assign becomes the core object's G-variables).
    bool keepAssignments = false;
    // The variables the parse assigned since the line state was last reset, each once, in the
    // order first assigned, with the value assigned last.
    QVector<QPair<int, double>> assignments;

    // The operator text of a result code: the line prefix, the line index and the code's text.
    void printParserError(int code);
    // The fault that stopped the last parse of a list (parseList): its code and the text
    // printParserError posted; 0 and empty when the list ran through. A panel that parses a
    // list of its own shows it there.
    int lastFault() const { return m_lastFault; }
    QString lastFaultMessage() const { return m_lastFaultMessage; }
    // The fixed text of a result code, or "Unknown MakeProgram result=" and the code.
    static QString resultText(int code);
    // The text of a result code of this parser's last fault: resultText() with what the fault
    // names (the address of a word without a value).
    QString faultText(int code) const;
    // Stops the line because the address `letter` has no value (WordWithoutValue is thrown).
    [[noreturn]] void refuseWordWithoutValue(QChar letter);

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
    // Written by the parsing thread, read by the interpreter's and the GUI's.
    std::atomic<double> parseProgress{0.0};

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
    // arcs to lines, very large arcs and long rotary moves in pieces. A rotary move whose pieces
    // would pass the parse's record bound stops the line instead (MaxProgramSize is thrown).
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

    // Coordinate-state snapshots of this parse, held here and by the records that point to
    // them: the records of a short-lived parser keep theirs after the parser is gone.
    QVector<KSnapshotRef<KPrgState>> prgStates;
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

    // Line loop and line filters (cprogram_lines.cpp). Result codes are returned, never thrown
    // out of these entry points.
    //
    // Parses one line whose index in its list is `index`: -1 when the parse goes on, else the
    // result code that stops it (0 for the end).
    int MakeLine(const QString &line, int &index);
    // Parses a list from its first line; `restart` takes the modal state afresh.
    int MakeProgram(NCList *list, bool restart);
    // Parses a G-code list into `cprog`; false (with an operator message) on a fault.
    bool parseGList(NCList *list);
    // Parses a list of ESSI code or G-code into `records` (the present `cprog` when null).
    void parseList(NCList *list, QVector<QCmdRec *> *records, bool keep);
    // The same for direct-run lines: keeps the modal state and the parser's file.
    void parseMDILine(NCList *list, QVector<QCmdRec *> *records);
    // A library shape: its variables first, then its lines.
    void parseLibList(QList<shape_variable_t> *vars, NCList *list, QVector<QCmdRec *> *records);
    void abortRead();
    // Runs a macro's lines inside the current line.
    void parseMacro(QStringList *lines);
    // Cleans one line and runs its macro part; `empty` tells that nothing was left to run.
    int ExecuteString(QString line, bool &empty);
    // The job reader's filter of comments, comment blocks and process keywords; true when
    // anything is left of the line.
    bool parseGComment(QString &line);
    // The job reader's rewriting of unit and contour keywords; true when the line is not empty.
    bool preprocessLine(QString &line);
    // True for a G-code line, false for a line of ESSI characters only.
    static bool isGLine(QString line);
    // True for a G-code line or a valid ESSI line; an operator message otherwise.
    bool checkCmdLine(QString line);
    // Drops the comments in parentheses of `text`, nested ones included, and keeps the code
    // around them. `depth` is the nesting the text starts in (a comment left open by an earlier
    // line) and the nesting it ends in; a comment still open at the end is kept from its "(" on
    // when it opened in `text`, dropped when it was open before. `endDropped`, when given, tells
    // whether the last character of the text that is not a blank was dropped.
    static QString removeComments(const QString &text, int &depth, bool *endDropped = nullptr);

    // Block interpretation: program flow after the block's records (cprogram_flow.cpp) and
    // the records of the block (cprogram_blocks.cpp). `address` is the jump or call target.
    int gc2cmd(CGcodeCmd *block, int *address);
    void gcodecmd2rec(CGcodeCmd *block);
    // One ESSI line (cprogram_essi.cpp); a new record owned by the caller, or null.
    QCmdRec *iso2cmd(QString line, int &index);
    // A G10 L80 record for variable n and value v, not appended (cprogram_parameters.cpp).
    QCmdRec *addG10L80(int n, double v);

    // N-number index, jumps and program messages (cprogram_jumps.cpp).
    void fillNNumbers(NCList *list);
    // Finds the line the line loop continues with: 0 with `line` (and `target`, for an N
    // number) holding it, 1 when there is none.
    int jumpInNCList(NCList *list, QString &line, int &target);
    // A laser-marking message: -1 for a format, the new message's index for a text, else 0.
    int ParseMarkingMsg(QString *text);
    int SetMarkingString(QString *text);
    // Files a "(MSG" operator message comment of the current line; always 0.
    int findGMessage(QString line);

    // The N number of a line that follows a line numbered `previous`: its own N word at the
    // very start, else `previous` + 1.
    static int nextNNumber(const QString &text, int previous);
    // The same of a line's stored bytes (ASCII, or UTF-8: only ASCII bytes can make the word).
    static int nextNNumber(QLatin1String text, int previous);
    // The digits of an address word `letter` (either case) at the start of `text`, behind
    // blanks and control characters when `skipBlanks`; false when the text does not start with
    // the word. The digits may be empty.
    static bool leadingWord(const QString &text, char letter, bool skipBlanks, QString *digits);
    // The first line of an ESSI body ("1001+"): its digits.
    static bool essiBodyStart(const QString &text, QString *digits);

    int lastNNumber = 0;
    int markingFormat[4] = {13, 30, 1, 0};
    QList<nc_line_t> GMessageList;

    // Subroutines (cprogram_subroutines.cpp).
    bool subRun(CGcodeCmd *block, int *target);
    void appendG65Parameters(CGcodeCmd *block, SubroutineHeader *frame);
    int subEnd(int *target);
    virtual SubroutineBody *getSubroutine(int id);
    // Scans a line list held in memory for bodies and N numbers.
    void loadSubList(NCList *list);
    // The block has a G word of this code (within 0.000001).
    static bool hasGCode(const CGcodeCmd *block, double code);
    // The words of the block that G65 passes as arguments.
    static int g65ArgumentCount(const CGcodeCmd *block);

    QList<SubroutineHeader> callFrames;
    QList<SubroutineBody> subroutines;
    const QString subFolderPrefix = QStringLiteral("lib/");

    // Block interpretation (cprogram_blocks.cpp, cprogram_modal.cpp, cprogram_motion.cpp):
    // gcodecmd2rec walks the words in processing order, then makes the block's motion records
    // and runs its macros. An arc that cannot be built stops the line (ArcNotBuilt): a parse
    // that went on would cut the next moves from a point the machine never reached.
    //
    // Feed of an F value (program units per minute, or per revolution) with the feed-per-
    // revolution and surface-speed rules; `minSpindle` is the spindle speed below which the
    // default spindle speed stands in. Not yet through setFeedSpeed.
    double feedOfF(double f, double minSpindle) const;
    // True when the O number names a subroutine body of the program.
    bool isSubroutineBody(double number) const;
    // A G value is the code when it lies within 0.000001 of it (G59.1, G28.5).
    static bool isGCode(double value, double code) { return std::fabs(value - code) <= 0.000001; }
    // The core object's machine is a lathe.
    static bool latheMachine();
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

    // The reference and offset moves, the M codes and tools, the cycles and the splines
    // (cprogram_reference.cpp, cprogram_mcodes.cpp, cprogram_cycles.cpp, cprogram_threads.cpp,
    // cprogram_import.cpp).
    // G28.8 while the words are walked; the block ends after it.
    void appendG28_8(CGcodeCmd *block);
    // The reference, probing, stored-position, offset, threading and set-position moves, chosen
    // by the block's last G word. False when the block ends there.
    bool appendSpecialMove(double g, CGcodeCmd *block, const ZelXPoint &programmed,
                           const ZelXPoint &target, const ZelXPoint &written, unsigned short mask);
    void gcodeM(CGcodeCmd *block, double m);
    void selectProcess(CGcodeCmd *block);    // G130
    void selectLaserMode(CGcodeCmd *block);  // G131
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

    // Imported drawings, spline points and line-to-arc recovery (cprogram_import.cpp).
    //
    // Converts a drawing's segments into records appended to `records`, with technology
    // records where the cut goes on and off; without `append` the list is emptied and the
    // modal state reset first. Null segments are skipped.
    void read(QVector<KImport2D *> *segments, QVector<QCmdRec *> *records, bool append);
    // One segment as a new record owned by the caller (coordinates times `unitFactor`); `cut`
    // 0 for a rapid, 1 for anything else. Null for a null segment, `cut` untouched then.
    QCmdRec *dxf2cmd(const KImport2D *segment, int &cut);
    // The same as a new 2-D display record owned by the caller.
    Show2DMove *dxf2show(const KImport2D *segment, int &cut);
    // Joins the collected spline points by lines; the points stay.
    void parseNurbs();
    // Points waiting for line-to-arc recovery, in path order and program units.
    QList<ZelXNPoint> l2NurbsPoints;

    // Job transforms (mirror, swap, rotation, scale) of record lists and display lists.
    // In place on every record of `list`, G53 moves included and axis masks untouched; -1 for
    // a null list, else 0.
    int applyScale(QVector<QCmdRec *> *list, KFlipTransformation *t);
    // `dst` (its records deleted) becomes a transformed copy of `src` for display, without
    // the scale; -1 for a null or empty `src` or a null `dst`, else 0.
    int scaleXY(QList<Show2DMove *> *src, QList<Show2DMove *> *dst, KFlipTransformation *t);
    // One display record: mirror, swap and rotation of its three points in single precision.
    void flip2D(Show2DMove *src, Show2DMove *dst, KFlipTransformation *t);

    // M codes, tools, process selection and the G10 L80 parameter records
    // (cprogram_mcodes.cpp, cprogram_parameters.cpp).
    // The macro text of an M word of the block (a copy, so that a reload of the profile's
    // macros cannot take it away); empty when none.
    QStringList pendingMacro;
    // Side effects of G10 L80 Pn Qv on the record, its axis mask and the parse; variable n is
    // already set, the mask goes into the record afterwards.
    void parsePrgG10L80(int n, double v, QCmdRec *record, unsigned short &mask);
    // Appends the next-tool record of a T word without a macro and pre-selects tool t.
    void append5409(int t);
    // Runs the text of an M or T macro inside the current line; its records carry `inMacro`.
    void runMacro(QStringList text);
    // The speed of cut chart process p, 0 when it has none (G130, G131 off a laser).
    double cutchartSpeed(int p, const char *code);
    // A G10 record of the block (201, 10) with its L, P and Q fields; not appended.
    QCmdRec *newG10Record(const CGcodeCmd *block, const ZelXPoint &programmed,
                          unsigned short &mask);
    // The reference, stored-position, set-position, offset and threading moves of
    // appendSpecialMove (cprogram_reference.cpp). False when the block ends there.
    bool appendReferenceReturn(double g, const ZelXPoint &target, const ZelXPoint &written,
                               unsigned short mask);
    bool storePosition(double g, CGcodeCmd *block, const ZelXPoint &programmed,
                       unsigned short mask);
    bool appendSetPosition(const ZelXPoint &programmed, unsigned short mask);
    bool appendG10(CGcodeCmd *block, const ZelXPoint &programmed, const ZelXPoint &target,
                   unsigned short axes);
    void appendThreadMove(CGcodeCmd *block, unsigned short mask);

    // Drilling, tapping and threading cycles (cprogram_cycles.cpp, cprogram_threads.cpp).
    // Lengths in machine units, feeds in machine units per minute. The current point moves
    // only once a hole is complete; the threads leave it where it is.
    // Appends the passes of a multi-pass thread from `start`; writes the normalised depths back.
    // A thread of more passes than the pass list holds stops the line (CycleOutOfBounds).
    void appendG76(g76_data_t *data, const ZelXPoint &start);
    // Appends one threading pass from `start`.
    void appendG92thread(g76_data_t *data, const ZelXPoint &start);
    static constexpr int ThreadPassLimit = 127;
    double tapZ = 0.0;
    double tapR = 0.0;
    double tapPeck = 0.0;
    double tapFeed = 0.0;
    g76_data_t g76Data;
    g76_data_t g92ThreadData;

private:
    void setAngleUnit();
    // A copy of the current snapshot, made current and kept in `prgStates`.
    KPrgState *newSnapshot();
    // A snapshot among the last `RecentSnapshots` of the parse with the same fields as
    // `state`, or null.
    KPrgState *recentSnapshot(const KPrgState &state) const;
    static constexpr int RecentSnapshots = 4;

    // A plain code word (address words without blanks, see parseGComment): the filters of
    // the line loop leave it as it is.
    bool isPlainText(const QString &line) const;
    // The last line parseGComment() found plain; a text shared with it is plain as well.
    QString m_plainText;
    // parseGComment() removed more than blanks after the code it left of its line (a comment,
    // a quoted text, a tail); ExecuteString() takes it for that line and clears it.
    bool m_codeCut = false;
    // The letter of the last WordWithoutValue fault, for its text.
    QChar m_faultLetter;
    // Where each entry of `assignments` is, by variable number.
    QHash<int, int> m_assignmentIndex;
    // The quoted process keywords of a line ("BEAMON", "ETCH", ...) become their M codes and
    // switch the etch mode.
    void applyProcessKeyword(QString &line);

    // Line loop helpers (cprogram_lines.cpp).
    // The lines of a static body that the top call frame runs; null when none runs.
    SubroutineBody *runningStaticBody();
    // The line the line loop parses next, from the list or from the static body that runs:
    // -1 with `text` holding it, else the result that ends the parse.
    int takeNextLine(NCList *list, QString &text);

protected:
    // Starts the count of the lines a parse executes, for a program `programLines` long.
    void startLineCount(int programLines);
    // Counts a line the parse is about to execute: ParseRunaway once the count passes the
    // parse's bound, MaxProgramSize once its records have passed their limit, else 0.
    int countExecutedLine();
    // The fault that stopped the ESSI reader at its last line (0 when none), cleared.
    int takeEssiFault();
    // Appends an ESSI record in the current state; a full-circle arc (marker value 0) goes in as
    // two half circles.
    void appendEssiRecord(QCmdRec *record, bool exactZeroMarker);
    // Adds the body that a program line at `index` begins (an O line or an ESSI start line).
    void scanBodyLine(const QString &text, int index, bool logFound);
    // Set when a parse starts and cleared once its first line has run: G90 on that line takes
    // the machine position as the program position. The line index alone cannot tell, as it
    // is 0 on the first line of every static body too.
    bool m_parseStartLine = false;
    // Lines with code that the ESSI reader was given, and those it rejected.
    int m_essiLines = 0;
    int m_essiRejected = 0;

private:
    // Deletes the records of `cprog`.
    void deleteRecords();
    // Makes `records` (when given) the output and empties it; false without any output.
    bool takeRecordList(QVector<QCmdRec *> *records);
    // A fault of the ESSI line at index `line` ends a list's parse: its message, and true.
    bool essiFaultStops(int line);
    // Nesting of a comment block the job reader's filter is inside.
    int m_commentDepth = 0;
    // Lines executed by the current parse, the count it may reach, and the bounds set for it.
    qint64 m_executedLines = 0;
    int m_lastFault = 0;
    QString m_lastFaultMessage;
    qint64 m_lineBound = RunawayLineBase;
    qint64 m_runawayLineBase = RunawayLineBase;
    int m_maxRecords = defaultRecordBound();
    // A fault that stops the ESSI reader (calls nested too deep, a bound of the parse passed).
    int m_essiFault = 0;
    // A fault found while the block of a line ran (macros nested too deep, an arc refused in
    // a macro); the line loop returns it once the line is done, at every macro level up to the
    // outermost line.
    int m_lineFault = 0;

    // Calls the subroutine the block names: 2 (call) when it starts, else 4 (end) with an
    // operator message; a `required` call that cannot start is also a fault of the line
    // (SubroutineMissing).
    int callSubroutine(CGcodeCmd *block, int *address, bool required);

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
    // Posts that the value of a word (`word`: letter and value as written) does not fit the
    // record field meant for it, whose range is `range`, and stops the line (ValueOutOfRange):
    // a record must never carry another value than the one the parse acted on.
    [[noreturn]] void refuseValue(const QString &word, const QString &range);
    // Posts that a rotary move of `record` would be cut into `pieces` records, more than the
    // parse may hold, takes the line's records out again and stops the line (MaxProgramSize),
    // before any piece is made.
    [[noreturn]] void refuseRotarySplit(QCmdRec *record, double pieces);

    // Cycle helpers (cprogram_cycles.cpp, cprogram_threads.cpp).
    // A record of a cycle from `from` to `to`, its centre the end; a feed above 0 becomes the
    // state's feed first. The record appended, null without an output vector.
    QCmdRec *appendCycleMove(int code, unsigned short mask, const ZelXPoint &from,
                             const ZelXPoint &to, double feed);
    // A G76 depth word: in thousandths unless "g76-fusion", times the unit factor.
    double g76Depth(const CGcodeCmd *block, char letter, bool diameter) const;
    // The thread record of a pass, appended.
    void appendThreadRecord(const ZelXPoint &from, const ZelXPoint &to, const ZelXPoint &centre,
                            double lead, int angle, int flags, double chamfer);
    // Appends a record of a thread straight to `cprog`: threads leave the extents alone.
    void appendThreadMove(QCmdRec *record);
    // Z at the start of the drilling cycle: incremental R planes are measured from it.
    double m_cycleInitialZ = 0.0;
    // I and J of a drilling cycle were given since its code: the G87 shift.
    bool m_cycleShiftGiven[2] = {false, false};

    // The last G word walked in the block, -1 when none.
    double m_lastG = -1.0;

    // ESSI reader helpers (cprogram_essi.cpp). Records are new, at `currentPoint`, with the
    // modal state; the caller owns them.
    QCmdRec *makeEssiTech(int code, double value);
    QCmdRec *essiPlainCode(int code, const QString &line);
    QCmdRec *essiValueCode(int code, double value, const QString &line);
    // A subroutine start, end or malformed definition line; may move `index`.
    void essiSubroutineLine(int id, const QString &value, const QString &line, int &index);
    QCmdRec *essiStraight(double x, double y);
    QCmdRec *essiArc(double x, double y, double i, double j, bool counterClockwise);
    // An ESSI line that gives nothing it should: the operator hears of it, unless checkCmdLine
    // reads the line, which reports such a line itself.
    void postEssiFault(const QString &text, const QString &line);
    bool m_essiCheckOnly = false;

    QObject *m_owner;
};
