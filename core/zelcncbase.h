#pragma once

#include <core/g10l80_value_t.h>
#include <core/kfliptransformation.h>
#include <core/kcmdstate.h>
#include <core/knifesettings.h>
#include <core/ttimecmd.h>
#include <core/zelxpoint.h>

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <atomic>

struct laser_cutting_mode_t;
class KCalibrationHC;
class KHeightMap;
class ZelCameraDataBase;
class KXmlItem;
class MarkerDevice;
class QCmdRec;
class QObject;
struct zelcnc_hw_t;

// ZelCNCBase: what the engines (parser, job, interpreter, compiler, geometry, importers) may
// reach of the core object. The core object ZelCNC (machine/) implements it; tests hand in a
// recording fake. Exactly one core object exists while a profile is loaded and the global
// pointer `zelcnc` addresses it; it is null while none exists, and every reader falls back to
// the neutral values below.
//
// The G-variable calls may run on any thread that parses or plans; the setting readers are
// plain reads of values the GUI thread sets while the profile loads.
class ZelCNCBase
{
public:
    virtual ~ZelCNCBase();

    // G-variable register file: 16,000 doubles, numbers 0 to 15999.
    virtual double getFVariable(int n) = 0;
    virtual int getIVariable(int n) = 0;
    // Stores the value and applies the side effects of the number.
    virtual void setGVariable(int n, double value) = 0;
    // Stores the value without side effects.
    virtual void setVariable(int index, double value) = 0;

    // Settings read by the shared helpers. The defaults stand until the settings
    // application fills the core object's records.
    virtual double airRatio() const { return 1.0; }      // "ratio-air" of the laser control item
    virtual double nitrogenRatio() const { return 1.0; } // "ratio-n2"
    virtual double oxygenRatio() const { return 1.0; }   // "ratio-o2"
    virtual double arcOverrideRatio() const
    {
        return 1.0;
    } // "arc-override" of "motion-acc-override"
    // Non-zero when the machine works and shows values in inches.
    virtual int inchDisplay() const { return 0; }
    // Axis mapping type of axis 0..8 (types 3 to 8 and 10 are rotary): "cnc-controller-axes-
    // mapping", x1 y1 z1 a1 b1 c1 a2 b2 (0 to 7) by default; w has none and reads 0.
    virtual int axisType(int axis) const { return (axis >= 0 && axis < 8) ? axis : 0; }

    // Settings read by the program record and the NC parser; the defaults are those of a
    // profile without the items.
    // Arc closing tolerance: attribute "g23-circle-distance" of "cnc-controller-g-codes-options".
    virtual double circleClosingTolerance() const { return 0.00001; }
    // Item "cnc-g-codes-interpreter-default-angular-unit": 0 degrees, 2 gradians, other radians.
    virtual int defaultAngularUnit() const { return 0; }

    // Settings and services read by the NC parser's modal state and axis reader. The defaults
    // stand for a metric mill with every axis configured until the settings application, the
    // job and tool control and the cutting-process control fill the core object.
    // Bit i set: axis i (x y z a b c u v w) is configured in the drives set-up.
    virtual int configuredAxes() const { return 0x1ff; }
    // 0 mill or router, 1 lathe, 2 cutting table, 3 bevel or 3D cutting table, 4 laser table.
    virtual int machineType() const { return 0; }
    // Attribute "x-diameter" of "cnc-lathe-config" is "yes": X is programmed as a diameter.
    virtual bool latheXDiameter() const { return false; }
    // Item "cnc-parser-multicam-convert": non-zero negates Z words outside a direct run.
    virtual int multicamConvert() const { return 0; }
    // A direct-run (MDI) command is in progress.
    virtual bool directRunActive() const { return false; }
    // Attribute "enabled" of "cnc-3dprint-cfg": an E word is taken as the A axis.
    virtual bool printer3dEnabled() const { return false; }
    // Item "cnc-g-codes-interpreter-default-arc-mode"; bit 0: arc centres absolute.
    virtual int defaultArcMode() const { return 0; }
    // Item "cnc-constant-velocity-tolerance": path blending tolerance, machine units.
    virtual double constantVelocityTolerance() const { return 0.0; }
    // Attribute "spindle-default-speed" of "cnc-spindle-config", rpm.
    virtual double spindleDefaultSpeed() const { return 3000.0; }
    // Attribute "g96-max-speed" of "cnc-lathe-config", rpm.
    virtual double g96MaxSpeed() const { return 0.0; }
    // Attributes "gcode-support" and "gcode-forced" of "cnc-tangent-knife-enable" both "yes".
    virtual bool knifeGcodeForced() const { return false; }
    // Attribute "m6" of "cnc-controller-g-codes-options".
    virtual int m6Option() const { return 0; }
    // Feed-from-variables flags; bit 1 follows G-variable 5528.
    virtual int feedFromVariablesFlags() const { return 0; }
    // True while the configuration is being pushed to the boards.
    virtual bool configurationPushActive() const { return false; }
    // Index of the selected cutting process.
    virtual int cutProcessIndex() const { return 0; }
    // Kinematic set-up number of the machine.
    virtual int getAxesConfig() const { return 0; }
    // Marking process speed in machine units, or the default X feed when it is not set.
    virtual double markingSpeed() const { return 0.0; }
    // A copy of the transform of the loaded job (none: the identity). A parse reads it on the
    // job's thread while the GUI thread changes the core object's own.
    virtual KFlipTransformation jobTransform() const { return KFlipTransformation(); }
    // Copies the core object's current modal state into `state`: what the interpreter last
    // published (publishGstate), nothing before it published anything.
    virtual void fillGstate(KCmdState *state);
    // Total tool offsets, machine units: entry 0 of the tool table plus entry `tool` (entry 0
    // alone for tool 0); X for tools 0 to 99, Y and Z (length) for 0 to 100, else 0.
    virtual double toolLengthX0(int tool) const
    {
        Q_UNUSED(tool);
        return 0.0;
    }
    virtual double toolLengthY0(int tool) const
    {
        Q_UNUSED(tool);
        return 0.0;
    }
    virtual double toolLengthZ0(int tool) const
    {
        Q_UNUSED(tool);
        return 0.0;
    }
    // The C offset of tool-table entry `tool` alone (0 to 100).
    virtual double toolOffsetC(int tool) const
    {
        Q_UNUSED(tool);
        return 0.0;
    }
    // The own X (axis 0), Y (1), Z length (2) or C (5) offset of tool-table entry `tool`,
    // without entry 0; 0 for other axes and tools.
    virtual double toolEntryOffset(int tool, int axis) const
    {
        Q_UNUSED(tool);
        Q_UNUSED(axis);
        return 0.0;
    }
    // Total Z length (toolLengthZ0) of tool `tool` (0 to 100) in controller steps; 0 for
    // other tools.
    virtual int toolLengthZ(int tool) const
    {
        Q_UNUSED(tool);
        return 0;
    }
    // Firmware version of the main board; 0 until the board has reported one.
    virtual double firmwareVersion() const { return 0.0; }
    // Settings and services read by the block interpretation of the NC parser. The defaults
    // stand for a mill without camera, laser die board or position feedback until the settings
    // application, the position feedback and the cutting-process control fill the core object.
    // Machine position of the position feedback (DevDrive), controller units.
    virtual ZelXPoint machinePosition() const { return ZelXPoint(); }
    // The same place in the work coordinates jobs are written in: the machine position less
    // the work offset and the tool offsets. Equal to the machine position without them.
    virtual ZelXPoint workPosition() const { return machinePosition(); }
    // A profile coordinate of `axis` to internal units: rotary axes from the angular unit of
    // the settings (degrees, grads or radians) to radians; an axis of unknown mapping is
    // logged and keeps its value.
    virtual double convertAxis(int axis, double value) const;
    // Converts the rotary coordinates among axes 0..7 of `point` as convertAxis does, in place.
    void convertDegree2Radians(ZelXPoint *point) const;
    // Attributes "camera-preprocessor" and "camera-preprocessor-z" of
    // "cnc-controller-g-codes-options", and the item "cnc-camera-tool-number".
    virtual bool cameraPreprocessor() const { return false; }
    virtual double cameraPreprocessorZ() const { return 19.95; }
    virtual int cameraToolNumber() const { return 99; }
    // Attributes "g18-switch-g2-g3" and "g19-switch-g2-g3": G2 and G3 exchanged in that plane.
    virtual bool g18SwitchG2G3() const { return false; }
    virtual bool g19SwitchG2G3() const { return false; }
    // Item "cnc-g04-dwell-interval", seconds.
    virtual double dwellInterval() const { return 0.008; }
    // Attribute "die-board" of "cnc-laser-control-config": lines run at a direction-dependent
    // feed.
    virtual int laserDieBoard() const { return 0; }
    // Laser cutting mode n, or null when the core object holds none.
    virtual const laser_cutting_mode_t *getLaserMode(int n)
    {
        Q_UNUSED(n);
        return nullptr;
    }
    // Laser cutting mode n from the same store, created empty when the core object holds
    // none; the interpreter changes its ramp, pierce stages and cut power in place. The
    // default keeps no modes and gives null. The mode stays where it is for the core object's
    // life.
    virtual laser_cutting_mode_t *getOrCreateLaserMode(int n)
    {
        Q_UNUSED(n);
        return nullptr;
    }
    // The laser configuration of "cnc-laser-control-config": its power ramp flag ("enabled")
    // and the initial head height (machine units).
    virtual bool laserRampFlag() const { return false; }
    virtual double laserInitialHeight() const { return 0.0; }
    // The gas code configured for gas type 0 (oxygen), 1 (air) or 2 (nitrogen): the gas's
    // valve output x 16 + its pressure channel.
    virtual int laserGasCode(int gasType) const
    {
        Q_UNUSED(gasType);
        return 0;
    }
    // The gas code of gas type `type`; any other type is logged and gets 0.
    int getLaserGasType(quint8 type) const;
    // The height controller's calibration; the default is an empty table.
    virtual const KCalibrationHC &calibrationHC() const;

    // Computed from the G-variables and the settings above.
    bool isAxisConfigured(int axis) const;
    // The own tool-table offset of `tool` (0 to 99) for axis 0, 1, 2 (length) or 5 (C); the
    // length reads 0 while the length mode is 49 (G49): `mode`, or G-variable 4008 when `mode`
    // is 0.
    double toolOffset(int tool, int axis, int mode);
    // Soft limits of `axis` (G-variables 5421 + axis, 5431 + axis); radians on rotary axes.
    double softLimitMin(int axis);
    double softLimitMax(int axis);

    // Profile items (KXmlItem): the core-object state and calls behind an item's parsing, its
    // write-through, its I/O words and its alarm inputs. The defaults are neutral stand-ins
    // until the core object is built.

    // The "number" attribute of an item: a decimal integer, or (in the core object) a name of
    // the pins table after "#". The default knows no pins: "#" texts give 0 with ok false.
    virtual int attributeNumberToInt(const QString &text, bool *ok) const
    {
        return decimalAttributeNumber(text, ok);
    }
    // Board variable `number` of device `device` (2 = the main board).
    virtual void updateXmlCncVar(int device, int number, int value)
    {
        Q_UNUSED(device);
        Q_UNUSED(number);
        Q_UNUSED(value);
    }
    // Machine alarms.
    virtual void setSenError(unsigned code) { Q_UNUSED(code); }
    virtual void clearSenError(unsigned code) { Q_UNUSED(code); }
    // Screen message `number` of the toolpath view.
    virtual void setScreenMessage(int number, const QString &text)
    {
        Q_UNUSED(number);
        Q_UNUSED(text);
    }
    virtual void clearScreenMessage(int number) { Q_UNUSED(number); }
    // A new operator message, as its line "hh-mm-ss: text": the message log file and the log
    // views. Called by the message queue on the thread that queued it, outside MessageMutex.
    virtual void zelmessage(const QString &line) { Q_UNUSED(line); }
    // A hardware key item changed state (non-zero = pressed).
    virtual void hotKeyChanged(KXmlItem *item, int state)
    {
        Q_UNUSED(item);
        Q_UNUSED(state);
    }
    // An item of type "gamepad" joins the gamepad bindings.
    virtual void addGamepadItem(KXmlItem *item) { Q_UNUSED(item); }
    // An item of type "logview" was parsed.
    virtual void setLogView(bool on) { Q_UNUSED(on); }
    // The language whose messages the items show; empty: the first message of an item.
    virtual QString languageCode() const { return QString(); }
    // Non-zero when angular speeds are shown in rpm.
    virtual int angularSpeedRpm() const { return 0; }
    // Arc-voltage calibration factor ("#VARC", "#KCALIB" in item attributes).
    virtual double arcVoltageFactor() const { return 1.0; }
    virtual void setArcVoltageFactor(double factor) { Q_UNUSED(factor); }
    // True while the controller is not configured: input bits are not shown on items.
    virtual bool notConfigured() const { return false; }
    // The previously received input words of the main board: range 0 bits 0 to 63, range 1
    // bits 64 to 127, range 2 bits 128 upward (a 32-bit word).
    virtual quint64 previousInputWord(int range) const
    {
        Q_UNUSED(range);
        return 0;
    }

    // Profile documents: what a document's save asks of the core object. Neutral stand-ins
    // until the core object is built.
    // A reserved copy was made (or tried): the writer's reserve request is done with.
    virtual void clearReservedCopy() {}
    // True while the PLC builder mode is on: PLC configuration documents are saved into the
    // current profile's "plc/hard/plc-config.xml".
    virtual bool plcBuilder() const { return false; }

    // A decimal integer with ok; a text beginning with "#" gives 0 and false.
    static int decimalAttributeNumber(const QString &text, bool *ok);

    // Offsets read by the geometry helpers (program extents, lathe tool correction) and the
    // parser, computed from the G-variables.
    // Offset of `axis` in the active work coordinate system (G-variable 5220, 1 to 9), machine
    // units.
    virtual double currentWorkOffset(int axis);
    // Nose correction of tool `tool` for axis 0 (X, G-variable 4600 + tool) or 2 (Z, 4700 +
    // tool), machine units.
    virtual double toolCorrection(int tool, int axis);
    // The correction number of a tool word: modulo 100 on a lathe, 1 to 99; 0 for none.
    int toolCorrectionNumber(int tool);

    static bool isRotaryAxisType(int type) { return (type >= 3 && type <= 8) || type == 10; }

    // Profile document writes of the configuration writer (KDiskManager). They run on the
    // writer's thread, one at a time; each writes its document through the document's own save.
    // The defaults write nothing.
    virtual void saveXmlPConfig_thread() {}
    // The main variables document; `reserve` asks the save to keep a reserve copy as well.
    virtual void saveXmlXConfig_thread(bool reserve) { Q_UNUSED(reserve); }
    virtual void saveXmlFConfig_thread() {} // the PLC hardware configuration
    virtual void saveXmlTConfig_thread() {} // the tools document
    virtual void saveXmlSConfig_thread() {} // the screen customisation document
    virtual void saveXmlLConfig_thread() {} // the shape the shape library has loaded
    // Adds one to the configuration save counter once a burst of writes has settled; called
    // on the writer's thread.
    virtual void incConfigSaveCounter() {}

    // The NC parser's subroutine scan: program files larger than this many bytes are not
    // scanned for subroutines.
    virtual int smallFileLimit() const { return 300000; }

    // Tool data read by the NC parser's ESSI reader. The default stands for a tool without a
    // radius until the job and tool control fill the core object.
    // Radius of the current tool, machine units: the ESSI kerf codes ask for radius
    // compensation only when it is not 0.
    virtual double toolRadius0() const { return 0.0; }

    // Tool data and corner settings of the tool radius compensation. The defaults stand for a
    // profile without the items and an empty tool table.
    // Radius of tool-table entry `n` rounded (1 to 100); 0 for any other number.
    virtual double toolRadius(double n) const
    {
        Q_UNUSED(n);
        return 0.0;
    }
    // Makes `r` the current tool's radius (entry 1): the item "tool-diameter-1" becomes 2r, and
    // G-variable 5410 too while tool 1 is in use (G-variable 5400).
    virtual void setToolRadius0(double r) { Q_UNUSED(r); }
    // Compensation algorithm: 0 adds approach and departure moves, any other value ramps the
    // compensation in and out along the first and last move.
    virtual int trcAlgorithm() const { return 1; }
    // Corners whose angle on the tool side reaches this get a fillet: 2 pi minus
    // "tool-radius-corner-round-angle" in radians.
    virtual double trcCornerRoundLimit() const { return 5.235987755982989; }
    // "cnc-tool-radius-min-round-length": shorter fillets between two lines or two arcs are
    // left out.
    virtual double trcMinRoundLength() const { return 0.3; }

    // The NC parser's M codes, tool words and process selection: the profile's macros, the
    // cutting and 3D printing settings, and the calls into job and cutting-process control.
    // Neutral stand-ins (no macros, empty lists, nothing done) until the core object's macro
    // list and those controls are built.
    // A copy of the lines of the profile macro for the letter and number (MacroList::
    // macroText); empty when there is none. The copy outlives a reload of the macros.
    virtual QStringList macroText(char letter, int number) const
    {
        Q_UNUSED(letter);
        Q_UNUSED(number);
        return QStringList();
    }
    // "cutting-on-M-list" and "cutting-off-M-list": codes stored as 2000 + M. The cutting-off
    // codes carry their lead time in seconds, 0 until the cutting-process control fills them.
    virtual QVector<int> cuttingOnMList() const { return QVector<int>(); }
    virtual QVector<TTimeCmd> cuttingOffMList() const { return QVector<TTimeCmd>(); }
    // The codes of cuttingOffMList alone.
    QVector<int> cuttingOffCodes() const;
    // Attribute "m50" of "cnc-controller-g-codes-options": 1 M50 is M1100, 2 it is M1101.
    virtual int m50Option() const { return 0; }
    // "Mlist1" (which 1) and "Mlist2" (which 2) of "cnc-3dprint-cfg".
    virtual QVector<int> printer3dMList(int which) const
    {
        Q_UNUSED(which);
        return QVector<int>();
    }
    // The thermistor chart "NTC1" (which 1) or "NTC2" (which 2) interpolated at `degrees`.
    virtual double getInterpolation(int which, double degrees) const
    {
        Q_UNUSED(which);
        return degrees;
    }
    // Stops the running program with the reason code.
    virtual void stopProgram(int reason) { Q_UNUSED(reason); }
    // Loads cut chart process `process` and gives its "CutSpeed" text; empty when none.
    virtual QString loadCutchartProcess(int process)
    {
        Q_UNUSED(process);
        return QString();
    }
    // Attribute "gcode-support" of "cnc-tangent-knife-enable" is "yes".
    virtual bool knifeGcodeSupport() const { return false; }
    // A process variable of a "G59 V F" block; the index of its record (0: none kept).
    virtual int addG59Var(int number, double value)
    {
        Q_UNUSED(number);
        Q_UNUSED(value);
        return 0;
    }

    // Settings and data read by the NC parser's line-to-arc recovery and its conversion of
    // imported drawings. The defaults (no recovery, no tool list) stand until the settings
    // application and the tool table fill the core object.
    // Value of the item "cnc-max-length-arc-recovering": the longest line joined into an arc.
    virtual float maxLengthArcRecovering() const { return 0.0f; }
    // Attribute "tolerance" of that item; below 0.001 no recovery runs.
    virtual float arcRecoveringTolerance() const { return 0.0f; }
    // Tool numbers of the tool table; a display record takes the first as its tool.
    virtual QVector<int> toolList() const { return QVector<int>(); }
    // Settings read by the NC parser's drilling, tapping and threading cycles. The defaults stand
    // for a controller without cycle options until the settings application fills them. (The
    // cycles' feed without F and retract speed without L are feedSpeedBase(2) and
    // rapidSpeedBase(2) of the unit model below: profile units per minute, unconverted.)
    // "spindle-max-encoder": the encoder count of a spindle turn, sent before tapping.
    virtual int spindleMaxEncoder() const { return 0; }
    // "g83-slow-down-length" of "cnc-controller-g-codes-options": the slow approach before each
    // further peck.
    virtual double g83SlowDownLength() const { return 0.0; }
    // "cnc-canned-cycle-clearance-distance": the lift of G73 after each peck.
    virtual double cannedCycleClearance() const { return 0.2; }
    // "g76-fusion" of "cnc-controller-g-codes-options": G76 depths are written as they stand,
    // not in thousandths.
    virtual bool g76Fusion() const { return false; }
    // "infeed" of "cnc-lathe-config": the infeed mode of the threading cycles.
    virtual int latheInfeed() const { return 0; }

    // What the CAM part model, nesting and the drawing converter read of the core object, on
    // the GUI thread, the project worker and the nesting threads, while the settings pages
    // write them. The defaults are those of a profile without the items.
    // Attribute "merge-tolerance" of "cnc-controller-dxf-options": segment ends this close
    // (drawing units) meet.
    virtual double mergeTolerance() const { return 0.005; }
    // Attributes "contour_min_length" (drawing units) and "contour_min_area" (square units) of
    // "cnc-cfg-cam": smaller contours are dropped.
    virtual double contourMinLength() const { return 0.15; }
    virtual double contourMinArea() const { return 0.008; }
    // Drawing import, attributes of "cnc-interface-hpgl-import": "kerf" and "lead_size"
    // (drawing units), "lead_ratio", "lead_style", "overcut", "overcut_size", and "dxf-tools"
    // (1: imported DXF layers are named after their colour number).
    virtual double importKerf() const { return 0.0; }
    virtual double importLeadSize() const { return 0.0; }
    virtual double importLeadRatio() const { return 1.0; }
    virtual int importLeadStyle() const { return 1; }
    virtual int importOvercut() const { return 0; }
    virtual int importOvercutSize() const { return 100; }
    virtual int dxfTools() const { return 0; }
    // The CAM's kerf side, kept equal to G-variable 8751: 1 internal, 0 external.
    virtual int internalMode() const { return 0; }
    // The nesting sheet and the distance between nested parts, mm: "sheet_x", "sheet_y" and
    // "distance" of "cnc-cfg-nesting". A nesting run raises a side below 1 through
    // setNestingSheetSize; without a core object nothing is kept.
    virtual double nestingSheetWidth() const { return 0.0; }
    virtual double nestingSheetHeight() const { return 0.0; }
    virtual double nestingDistance() const { return 0.0; }
    virtual void setNestingSheetSize(double width, double height)
    {
        Q_UNUSED(width);
        Q_UNUSED(height);
    }
    // Of "cnc-controller-dxf-options": the length of one segment approximating a spline
    // ("dxf-spline-segment-length", drawing units) and the path optimisation of imported move
    // lists ("dxf-path-optimisation" is "yes").
    virtual double splineSegmentLength() const { return 0.01; }
    virtual bool dxfPathOptimisation() const { return false; }
    // The loaded job (ZelJob): what its loaders, readers and extents ask of the core object.
    // Neutral stand-ins until the core object's job control is built.
    // Records the first parse of a job makes before the rest is parsed on demand.
    virtual int firstBlockSize() const { return 8192; }
    // Profile item "character-encoding": the codec of program files under 1 MiB.
    virtual QString characterEncoding() const { return QStringLiteral("utf8"); }
    // Soft-limit control mask (bit n: axis n is checked); X, Y and Z by default.
    virtual int softLimitControlMask() const { return 0x7; }
    // Bit n: the lower soft limit of axis n is set; bit 16 + n: its upper limit is set.
    virtual int softLimitMask() const { return 0; }
    // The tangential-knife settings, read by the knife processor on the thread that reads the
    // job.
    virtual KnifeSettings knifeSettings() const { return KnifeSettings(); }
    // Lift height of knife type `type` (the program's technology variable 5701), machine units:
    // the core object reads them from its G-variables; without one there is no lift.
    virtual double tangentKnifeLift(int) const { return 0.0; }
    // What the soft-limit checker reads on its thread: a 3D model of the job is being built for
    // a view (the checker waits); "cnc-check-soft-limits-4long" (on by default).
    virtual bool isModelRendering() const { return false; }
    virtual bool checkSoftLimits4long() const { return true; }
    // One-shot: the next request for a soft-limit check is ignored (set when a program reset
    // reloads the job file). GUI thread.
    virtual bool softLimitCheckSkip() const { return false; }
    virtual void setSoftLimitCheckSkip(bool on) { Q_UNUSED(on); }
    // The machine's NC pointer: source line, record number and the record's start point.
    virtual void setNCLine(int line, int number, const ZelXPoint &start)
    {
        Q_UNUSED(line);
        Q_UNUSED(number);
        Q_UNUSED(start);
    }
    // The record number and source line last set with setNCLine (-1 before any).
    virtual int currentNCRecord() const { return -1; }
    virtual int currentNCLine() const { return -1; }
    // A new program file became the job: the program state starts afresh.
    virtual void resetProgramState2() {}
    // The point the program stopped at (rotary axes in degrees).
    virtual ZelXPoint programStop() const { return ZelXPoint(); }
    // Restarts the run clock, so that a wait for parsing is not counted as running time.
    virtual void startTimeReset() {}
    // Rebuilds the modal G-state from the settings (before an ESSI parse, among others);
    // returns whether distances start absolute.
    virtual bool initGstate() { return true; }
    // The job's derived programs (the knife output, the vision-corrected job, the dot-marking
    // program): the writers of the core object.
    // Writes `records` as a G-code file `name` ("~" the home folder), or adds them at its end
    // with `append`; true when the file was written. `transform` (may be null) swaps the tool
    // compensation sides of a mirrored job; `keepSourceText` writes the records of a macro as
    // the source line that called it, taken from `job` (a ZelJob, may be null). Without a core
    // object that writes programs nothing is written.
    virtual bool generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &name,
                                        bool append, KFlipTransformation *transform,
                                        bool keepSourceText, QObject *job)
    {
        Q_UNUSED(records);
        Q_UNUSED(name);
        Q_UNUSED(append);
        Q_UNUSED(transform);
        Q_UNUSED(keepSourceText);
        Q_UNUSED(job);
        return false;
    }
    // Writes the dot-marking program of `records` to `name`.
    virtual bool generateDots(QVector<QCmdRec *> *records, const QString &name, bool append)
    {
        Q_UNUSED(records);
        Q_UNUSED(name);
        Q_UNUSED(append);
        return false;
    }
    // One step of the camera correction's progress display, when that display is shown.
    virtual void incVisionProgress() {}

    // The camera settings that the capture controllers read and keep up to date (the core
    // object's camera settings record); neutral without a core object. GUI thread.
    // The vertical stretch of camera pictures for display: 1.0, or 1.33333333 for a 4:3 sensor.
    virtual double cameraSensorCorrection() const { return 1.0; }
    // The half width of the marker pattern, in picture pixels.
    virtual void setCameraDotSize(int pixels) { Q_UNUSED(pixels); }
    // The size of the latest camera picture, in pixels.
    virtual void setCameraFrameSize(int width, int height)
    {
        Q_UNUSED(width);
        Q_UNUSED(height);
    }
    // A marker matcher published a new result (MarkerPos); called on the GUI thread.
    virtual void cameraMatchDataReady() {}

    // Motion settings: what the unit model, the feeds, rapids and lengths of records and the
    // per-record speed limits read. Profile units: linear speeds per minute (per second when
    // G-variable 7003 is 1), rotary speeds in the angular unit per second, accelerations per
    // second squared. The defaults are those of a profile without the items; the settings
    // application fills the core object's fields.
    // Kinematics kind of axis 0..7 ("cnc-kinematics-%d"): 0 slave of XYZ, 1 constant surface
    // speed (the rotary motion counts as tool-tip motion around the axis), 2 spherical
    // correction.
    virtual int kinematicsKind(int axis) const
    {
        Q_UNUSED(axis);
        return 0;
    }
    // Attribute "max-speed" of "cnc-controller-axes-plus%d-configuration" for axis 0..7;
    // 0 or less: the axis has none and its rapid speed stands in.
    virtual double axisMaxSpeed(int axis) const;
    // Entry 0..26 of the acceleration table: 0..8 axis, 9..17 jog and 18..26 rapid
    // accelerations of the axes x..w.
    virtual double accelerationEntry(int index) const
    {
        Q_UNUSED(index);
        return 0.0;
    }
    // The axis acceleration of axis 0..8 (entry 0..8) was set.
    virtual bool accelerationSet(int axis) const
    {
        Q_UNUSED(axis);
        return false;
    }
    // Bit i set: axis i is enabled.
    virtual int enabledAxes() const { return 0x1ff; }
    // "controller-processing-time": the controller's cycle, seconds.
    virtual double processingTime() const { return 0.000081; }
    // Board option "overspeed-2x" (the cycle counts double) and "cnc-motor-smooth" (speed
    // changes last at least 2^level cycles).
    virtual bool overspeed2x() const { return false; }
    virtual int motorSmoothLevel() const { return 8; }
    // Drives attribute "scan-rotational" = "yes".
    virtual bool rotaryScanning() const { return false; }
    // "exact-angle-stop" in radians: a corner sharper than this stops the path.
    virtual double exactStopAngle() const { return 0.17453292519943295; }
    // The lowest speed a corner slows axis 0 to 7 to: 0.5 for the linear axes, 0.05 for A, B
    // and C, set when the core object is built.
    virtual double cornerSpeedFloor(int axis) const
    {
        return (axis >= 3 && axis <= 5) ? 0.05 : 0.5;
    }
    // Bit 1 of the core object's option flags: the feed follows G-variable 7061 (7530 set: the
    // rapid speed while 7061 holds none).
    virtual bool variableFeed() const { return false; }
    // "tube-type" (100 round tube, 101, 103 and 104 profiles, 106) and the tube's rotating
    // axis (1 A, 2 B).
    virtual int tubeType() const { return 100; }
    virtual int tubeAxis() const { return 1; }
    // "cnc-display-dimension-angular": 0 degrees, 1 radians, 2 grads.
    virtual int displayAngularUnit() const { return 0; }
    // "cnc-rtcp-shoulder-length": pivot to tool tip, machine units.
    virtual double rtcpShoulderLength() const { return 0.0; }
    // "cnc-controller-goto-path-axes": bit i for axis i.
    virtual int gotoPathAxes() const { return 0; }
    // A simulation run (player modes 7 and 8) is in progress: bit 1 of the run flags.
    virtual bool simulationRun() const { return (feedFromVariablesFlags() & 2) != 0; }
    // The spindle speed setting S, rpm.
    virtual double spindleSpeedSetting() const { return spindleDefaultSpeed(); }
    // What the feeds read of a record's program state (KPrgState, nc/): the G-variable its F
    // word referred to (0 for a plain number), and the axes it addresses in machine
    // coordinates. The core object reads them; without one, neither is known.
    virtual int prgStateFeedVariable(const QCmdRec *rec) const
    {
        Q_UNUSED(rec);
        return 0;
    }
    virtual int prgStateMachineAxes(const QCmdRec *rec) const
    {
        Q_UNUSED(rec);
        return 0;
    }

    // The unit model and the speeds, accelerations and lengths of records
    // (zelcncbase_motion.cpp), computed from the settings above and the G-variables. Internal
    // units: machine units or radians, per second. Called on the GUI, interpreter and checker
    // threads at once; they keep no state and write only the `axisTravel` of the record
    // handed to getFeedSpeedNR and the folded delta of getLineLength. A setting of 0 never
    // divides: a zero acceleration takes no part in a choice, a zero spindle or axis setting
    // leaves the value it would divide unchanged.
    enum AxisClass { LinearAxis, RotaryAxis, UnknownAxis };
    // Index 8 (w) and the mappings x1, y1, z1 and "linear" are linear; a1..c2 and
    // "rotational" rotary; any other mapping is unknown.
    AxisClass axisClass(int axis) const;
    // Steps per unit of axis 0..8 (per radian on rotary axes) from G-variable 5530 + axis,
    // which holds them per unit of the settings (per degree on rotary axes). The core object
    // answers from its own dimension table, the one setDimension fills.
    virtual double axisDimension(int axis);
    // A profile speed to units per second (rotary axes: radians per second).
    double convertSpeed(int axis, double v);
    // The programmed feed of `rec` to units per second.
    double convertCmdSpeed(QCmdRec *rec, int axis, double v);
    // Units per second back to the unit the record was programmed in.
    double convertSpeedBack(QCmdRec *rec, int axis, double v);
    double convertAcceleration(int axis, double a) const;
    // Default feed of the axis, converted (at least 0.001).
    double feedSpeed(int axis);
    // The default feed of axis 0 unconverted (profile units per minute), at least 0.001.
    double rawFeedSpeed();
    // The default feed before conversion: profile units per minute. The drilling cycles take
    // it as their feed.
    double feedSpeedBase(int axis);
    double rapidSpeed(int axis);
    // The rapid speed before conversion (at least 0.001).
    double rawRapidSpeed(int axis);
    // The same without the floor: 0 while no rapid speed is set. The drilling cycles retract
    // at it, and by a rapid move while it is 0.
    double rapidSpeedBase(int axis);
    // The unconverted rapid speed that the generated homing and alignment macros write (at
    // least 0.001).
    double rapidSpeed4F(int axis);
    double maxSpeed(int axis);
    double getRapidSpeed(QCmdRec *rec, int axis);
    double acceleration(int axis) const;
    double rapid_acceleration(int axis) const;
    // The jog acceleration: for x, y and z (and below) their own jog acceleration when above
    // 0.001, else that of x when at least 0.001, else the acceleration of x; the other axes
    // (above v: w) take acceleration().
    double jog_acceleration(int axis) const;
    // The 16-bit drive value of `fraction` of the axis's rapid speed: the speed over the
    // axis's acceleration and the controller cycle (doubled with "overspeed-2x"), limited to
    // -32767..32767; 0 while the axis has no acceleration.
    int speed2drive(double fraction, int axis);
    double cmdAcceleration(QCmdRec *rec);
    // The path acceleration of an arc within the accelerations of the axes it moves.
    double arcAcceleration(QCmdRec *rec);
    double getFeedSpeed(QCmdRec *rec, int axis);
    // The feed of a record with the multi-axis corrections of the axes configuration's
    // kinematics model; ratio receives an acceleration factor (0..1). Fills `axisTravel`.
    double getFeedSpeedNR(QCmdRec *rec, double &ratio);
    // The feed computed over the axes themselves: the kinematics model's default.
    double getFeedSpeedAxes(QCmdRec *rec, double &ratio);
    // Rapid speeds of axes 0..7 so that the axes of a rapid move arrive together; returns the
    // acceleration ratio (1 when nothing was reduced).
    double fillRapidSpeed(QCmdRec *rec, ZelXPoint &speeds);
    double max6Speed(QCmdRec *rec, double v);
    // Planning length of a record run forward (direction > 0) or backward; 0 but for lines
    // and arcs.
    double getCmdLength(QCmdRec *rec, int direction);
    // Path length of a move vector; rotary axes moved the short way are folded into
    // -2pi..2pi, and the folded value written back into `delta`.
    double getLineLength(ZelXPoint &delta, QCmdRec *rec);
    double getLineLengthXYZ(ZelXPoint &delta, QCmdRec *rec);
    double getLineLengthABC(const ZelXPoint &delta) const;
    // Clears the modal feed: the program feed state and G-variable 7440. Loading a job does it.
    virtual void resetCurrentFeedrate();
    // The program feed state: while it is set, a parse starts at the feed of the running line
    // (G-variable 7440).
    bool programFeedState() const { return m_programFeedState.load(); }
    void setProgramFeedState(bool on) { m_programFeedState.store(on); }
    // Axes that move to the path before a start from a line.
    int getAxesGotoPath(QCmdRec *rec);

    // A 32-byte answer of a board's loader (its first 16 bytes 160, 165, ..., 235) that a link
    // reader received; the buffer is the reader's and is overwritten by its next datagram. GUI
    // thread. The default drops it until the updates service is built.
    virtual void handlerZelLoader(unsigned char *datagram) { Q_UNUSED(datagram); }

    // What the drivers of the external units read and call. Neutral stand-ins until the
    // core object, the PLC and the process control bring them.
    // A configuration item by its name; none when absent.
    virtual KXmlItem *getItem(const QString &name)
    {
        Q_UNUSED(name);
        return nullptr;
    }
    // The setting `name` as the machine builder's files ("cnc-config.xml" and the files it
    // includes) give it; none when absent. Settings readers take it where getItem finds none.
    virtual KXmlItem *getConfigItem(const QString &name)
    {
        Q_UNUSED(name);
        return nullptr;
    }
    // Writes 16-bit variables of a board (device 2 is the main board), one value per set mask
    // bit, the variable of bit n being first + n.
    virtual void setZelSlaveVariables(int device, int first, unsigned mask, unsigned short *values)
    {
        Q_UNUSED(device);
        Q_UNUSED(first);
        Q_UNUSED(mask);
        Q_UNUSED(values);
    }
    // Answers of the PLC to a unit's G289 inquiry and move request, and a PLC user message.
    virtual void sendG289reply(unsigned char *bytes, int *values, int n)
    {
        Q_UNUSED(bytes);
        Q_UNUSED(values);
        Q_UNUSED(n);
    }
    virtual void sendPlcMoveReply(unsigned char b, unsigned char mask, int *values, int id)
    {
        Q_UNUSED(b);
        Q_UNUSED(mask);
        Q_UNUSED(values);
        Q_UNUSED(id);
    }
    virtual void showPLCUserMessage(int n) { Q_UNUSED(n); }
    // Sends the profile's PLC variable table and the torch-height configuration to a unit.
    virtual void sendMultidevPLCFunctions(MarkerDevice *device) { Q_UNUSED(device); }
    virtual void dev_thcCfg() {}
    // A cutting failure carried by a unit's status record.
    virtual void plasmaFailReceived(zelcnc_hw_t *record) { Q_UNUSED(record); }
    // The configuration push of the units: the ROM sector size in bytes,
    // "cnc-skip-burn-plc-romfs", and the two 32-bit output XOR masks.
    virtual int romSectorSize() const { return 128; }
    virtual bool skipBurnPlcRomfs() const { return false; }
    virtual quint32 outputsXorMask(int which) const
    {
        Q_UNUSED(which);
        return 0;
    }
    // Marks the 16 exchange records of the units empty.
    virtual void markExchangeRecordsEmpty() {}
    // The motion board's device sent a block of the program again.
    virtual void countResentBlock() {}

private:
    // Mean distance of a record's start and end from the rotation axis of the rotary mapping
    // (a1, b1 or c1), in the plane of the rotation.
    double meanRadius(QCmdRec *rec, int mapping) const;
    bool sphericalCorrection() const;
    // The feed of `rec` on `axis` by the programmed feed f (when above `threshold`), the
    // simulation feed, the record's own speed or the default feed, in that order.
    double programmedFeed(QCmdRec *rec, int axis, double f, double threshold);

public:
    // Run control as the motion interpreter drives it. All of it runs on the GUI thread: the
    // interpreter hands what it asks from its own thread over to the GUI thread. Neutral
    // stand-ins until job and motion control are built.
    // The run state becomes "stopped" at once, without further actions.
    virtual void quickStopProgram() {}
    // Sends the stop command to the board.
    virtual void stopControl() {}
    // The run state: 0 idle, 1 start requested, 2 running, 3 to 5 further running and stopping
    // states.
    virtual void setWorkStatus(int state) { Q_UNUSED(state); }
    // The start of a job gave up waiting for the board's wait state: the run state goes back
    // to idle. The core object also tells the operator and stops the run.
    virtual void startNotAccepted() { setWorkStatus(0); }
    // The run state as set last; the streaming device reads it on the GUI thread.
    virtual int workStatus() const { return 0; }
    // Parses the profile's start-handler G-code into startHandlerRecords(); the interpreter
    // calls it on its thread at the start of a job.
    virtual void startHandler() {}
    // The records startHandler() made, owned by the core object; null while there are none.
    virtual QVector<QCmdRec *> *startHandlerRecords() { return nullptr; }
    // Edge start (start from the plate edge, mirrored in G-variable 7520); the interpreter
    // clears it when a job run begins.
    virtual bool edgeStart() const { return false; }
    virtual void setEdgeStart(bool on) { Q_UNUSED(on); }
    // Set by the interpreter when a run begins.
    virtual void setRunBegun(bool on) { Q_UNUSED(on); }
    // A tool radius changed since the last parse; the interpreter clears it before it
    // re-parses the job.
    virtual bool toolRadiusChanged() const { return false; }
    virtual void setToolRadiusChanged(bool on) { Q_UNUSED(on); }
    // Player mode of the current or last run (7 and 8 simulate).
    virtual int playerMode() const { return 0; }
    // What a start from a line, a resume and a single step read and call. Neutral stand-ins
    // until job and motion control and the settings application fill the core object.
    // "cnc-controller-back-to-path-axes": bit i for axis i (x y z a b c u v w); the axes the
    // resume check compares with the toolpath. X, Y and Z until the item is read.
    virtual int backToPathAxes() const { return 0x7; }
    // Attribute "move" of "cnc-controller-goto-path-axes": 1 "top", 2 "lift" (the approach to
    // the resume point is lifted over the work), 0 a straight approach.
    virtual int gotoPathMove() const { return 0; }
    // The job-started flag: cleared when a start from a line is prepared, set when the start
    // stages of a single step succeed.
    virtual void setJobStarted(bool on) { Q_UNUSED(on); }
    // The NC pointer and NC line changed (progress display, new-line signal). GUI thread.
    virtual void dncLineChanged() {}
    // Device command `cmd` to unit `a` (2 the main board) with value byte `b` and `n` argument
    // bytes; the single step asks the board to wait with command 0, data 64, 0. Nothing is
    // sent while no coordinator exists.
    virtual void send2device(unsigned char a, unsigned char b, unsigned char cmd,
                             unsigned char *args, unsigned char n)
    {
        Q_UNUSED(a);
        Q_UNUSED(b);
        Q_UNUSED(cmd);
        Q_UNUSED(args);
        Q_UNUSED(n);
    }
    // Attribute "tool-number-checkup" of "cnc-controller-g-codes-options".
    virtual int toolNumberCheckupOption() const { return 0; }
    // `code` (a technology code, 2000 + M) is in the cutting-off list.
    bool offListContains(int code) const;
    // Saves the position part of the profile after `delay` ms; calls within the delay save
    // once.
    virtual void saveXmlPConfigDelayed(int delay) { Q_UNUSED(delay); }

    // What the position feedback (DevDrive) reads and calls while it decodes the board's
    // packets on the GUI thread. Neutral stand-ins until the core object's lifecycle, job
    // control, the soft PLC, the peripherals and the report are built.
    // The board restarted (a position packet with no axes in state 3).
    virtual void handlerRestart() {}
    // Records where and why the job stopped (kind 1 its end, 2 a stop); `keep` holds the run.
    virtual void saveCurrentPoint(int kind, bool keep)
    {
        Q_UNUSED(kind);
        Q_UNUSED(keep);
    }
    // The motion interpreter's state; 0 while it does not run.
    virtual int getInterpreterState() const { return 0; }
    // "cnc-job-started-timeout": how long the board may take to begin a job, tenths of a second.
    virtual int jobStartTimeout() const { return 30; }
    // The board's PLC process code.
    virtual int getPLCProc() const { return 0; }
    // Forwards the board state to the external units as their master variable 0.
    virtual void sendMasterData0(unsigned char state) { Q_UNUSED(state); }
    // Re-evaluates the motion blockings after a position change.
    virtual void checkBlockings() {}
    // (Re)starts the no-traffic timer of the link with `ms`.
    virtual void restartNoTrafficTimer(int ms) { Q_UNUSED(ms); }
    // Sets bit `axis` of the enabled-axis mask.
    virtual void enableAxis(int axis) { Q_UNUSED(axis); }
    // Steps per unit of axis 0..15 (per radian on rotary axes); 0 when unknown. Axes 0..8
    // come from the unit model.
    virtual double axisStepsPerUnit(int axis) { return axis <= 8 ? axisDimension(axis) : 0.0; }
    // The probed height map of the surface correction; null when there is none.
    virtual KHeightMap *heightMap() { return nullptr; }
    // The camera's measured markers (the camera data record); null when there is none.
    virtual ZelCameraDataBase *cameraData() const { return nullptr; }
    // The vision test value (G-variable 9602, truncated): 99 corrects jobs over built-in
    // test markers in place of measured ones.
    virtual int visionTest() const { return 0; }
    // Pulses per unit and offset of the plus axis ("cnc-controller-axes-plus1-configuration")
    // and of the focus axis.
    virtual double plusAxisPulses() const { return 100.0; }
    virtual double plusAxisOffset() const { return 0.0; }
    virtual double focusAxisPulses() const { return 100.0; }
    virtual double focusAxisOffset() const { return 0.0; }
    // The feed override, percent.
    virtual double feedOverride() const { return 100.0; }
    // A work position of the running job for the statistics report.
    virtual void reportAppendPoint(double x, double y)
    {
        Q_UNUSED(x);
        Q_UNUSED(y);
    }

    // Attribute "channel" of "spindle-max-encoder": the spindle encoder's input channel.
    virtual int spindleEncoderChannel() const { return 0; }
    // The additional offset of `tool` for axes 0, 1, 2 and 5 on a lathe; 0 on other machines.
    virtual double toolOffsetPlus(int tool, int axis)
    {
        Q_UNUSED(tool);
        Q_UNUSED(axis);
        return 0.0;
    }

    // What the command node encoder reads and calls. Neutral defaults: no 2-D cutting, plane
    // nodes sent, no laser cutting, no THC pre-off time, nothing sent to the board.
    // "cnc-2d-cutting-mode": Z moves of lines are not sent.
    virtual bool cutting2dMode() const { return false; }
    // Attribute "no-plane-nodes" of "cnc-controller-g-codes-options": G17, G18 and G19 stay
    // in the interpreter and reach no controller node.
    virtual bool planeNodesSuppressed() const { return false; }
    // "laser-cutting": the machine cuts with a laser.
    virtual bool laserCutting() const { return false; }
    // "thc-time-pre-off", seconds.
    virtual double thcTimePreOff() const { return 0.0; }
    // The current laser mode number.
    virtual int currentLaserMode() const { return 0; }
    // Sends the PLC event table for `feed` to the controller.
    virtual void sendPLCEvents(int feed) { Q_UNUSED(feed); }
    // Sends the laser head configuration to the controller.
    virtual void updateLaserCfg() {}
    // Passes the line being cut to the toolpath view and the report.
    virtual void updateCutLineNumber(int numNC, int srcLine)
    {
        Q_UNUSED(numNC);
        Q_UNUSED(srcLine);
    }
    // Set to 1 by a G10 L70 record.
    virtual void setWorkOffsetReportCounter(int n) { Q_UNUSED(n); }
    // The G10 value list (zelcncbase_g10.cpp): values of G10 records whose Q travels as an
    // id. The interpreter thread appends, the GUI thread looks up and clears; one lock guards
    // the list. Appends `value` under the id of the last entry plus 1 (16-bit, so 65535 is
    // followed by 0), or 1 in an empty list, and returns the id.
    unsigned short appendG10L80Data(double value);
    // The value of the oldest entry with `id`. A hit beyond position 6000 of a list of more
    // than 8000 entries drops the 1000 oldest. A missing id is reported to the operator and
    // gives 0.
    double findG10L80Data(unsigned short id);
    void clearG10L80Data();
    int g10L80Count() const;

    // Spindle drive: direct (speed times drive ratio) or analogue (0..4095 over the maximum
    // speed). Neutral defaults: a direct drive of ratio 1 and gear ratio 1.
    virtual bool spindleDirectDrive() const { return true; }
    virtual double spindleDriveRatio() const { return 1.0; }
    virtual double spindleAnalogueRatio() const { return 1.0; }
    virtual double spindleGearRatio() const { return 1.0; }
    virtual double spindleMaxSpeed() const { return 24000.0; }
    virtual double spindleMinSpeed() const { return 0.0; }
    virtual double spindleAnalogueOffset() const { return 0.0; }
    // The controller's output value of spindle speed `rpm`; `gear` applies the lathe gear.
    int convertSpindleSpeed(double rpm, int gear);
    // The same unrounded and without the minimum speed.
    double convertSpindleSpeed2Double(double rpm, int gear);
    // "spindle-modbus-config" attribute "enabled": "servo" (the spindle is a servo axis) or
    // "yes" (a Modbus drive).
    virtual bool servoSpindle() const { return false; }
    virtual bool modbusSpindle() const { return false; }
    // Attribute "pulses-per-unit" of "cnc-controller-axes-plus1-configuration": the servo
    // spindle's pulses per turn (100 when empty).
    virtual double servoSpindlePulses() const { return 100.0; }
    // Attribute "resolution" of "cnc-qx5-encoders-config" for encoder channel `channel`: the
    // code of its line count (encoders_resolution_list).
    virtual int encoderResolutionCode(int channel) const
    {
        Q_UNUSED(channel);
        return 0;
    }
    // Lathe values: "thread-acc-multiplier", "g96-mode" of "cnc-lathe-config", and attribute
    // "g96-cs-speed" of "cnc-controller-g-codes-options" (the G96 S word in feet per minute).
    virtual double threadAccMultiplier() const { return 1.0; }
    virtual int g96Mode() const { return 0; }
    virtual bool g96FeetPerMinute() const { return false; }
    // Constant surface speed (zelcncbase_spindle.cpp): the spindle speed (rpm) of a G96 record
    // at its start point, at most its spindle limit.
    double getG96SpindleSpeed(QCmdRec *rec);
    // The value the board's G96 mode scales by the X position, its divider (1 unless the
    // value exceeds 1e9) and the X offset in steps of the tool and the work offset.
    double getG96SpindleSpeedRatio(QCmdRec *rec, int &divider, int &offsetSteps);

    // The modal state in force as the interpreter publishes it record by record, for the
    // screens and the next parse. Kept under a lock: the interpreter publishes on its thread,
    // parsers read on theirs. `motion` also publishes the motion fields (rapids, lines, arcs).
    // The coordinate system comes with it.
    void publishGstate(const KCmdState &state, bool motion, int coordSystem);
    // The coordinate system last published, 0 before any.
    int publishedCoordSystem() const;

private:
    std::atomic<bool> m_programFeedState{false};
    mutable QMutex m_gstateLock;
    KCmdState m_gstate;
    bool m_gstatePublished = false;
    bool m_gstateMotionPublished = false;
    int m_gstateCoordSystem = 0;
    mutable QMutex m_g10DataLock;
    // In the order of appending; QList keeps each entry on the heap.
    QList<g10l80_value_t> g10l80_values;
};

// The core object, or null while no profile is loaded.
extern ZelCNCBase *zelcnc;

// True when axis `axis` of the current core object is rotary; false without a core object.
bool isRotaryAxis(int axis);
