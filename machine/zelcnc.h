#pragma once

// The core object ZelCNC (the class below) by topic, in the order of the headings in its
// body: the file that defines a topic's members, its heading, and what it holds.
//   zelcnc_init.cpp             Construction: the constructor, its helpers, timers and defaults
//   zelcnc_shutdown.cpp         Destruction: the exit save, the helper threads stopped in order,
//                               the helpers released
//   zelcnc.cpp                  Shared state: item change announcements, the machine position,
//                               macro texts, the save timers
//   zelcnc_application.cpp      The application: quitting, the container's geometry, the title,
//                               message lists, zoom centre
//   zelcnc_system.cpp           Operating-system commands: command lines and programs that screen
//                               items start
//   zelcnc_language.cpp         Interface language: the one translator of the core object
//   zelcnc_restart.cpp          Board restart and accessors: the board's restart, forced homing,
//                               home and start points
//   zelcnc_vars.cpp             Register file: the 16,000 G-variables, the PLC's integer view, the
//                               status mirrors
//   zelcnc_gvars.cpp            G-variable writes: the dispatch of writes by number, command
//                               numbers above 49999
//   zelcnc_motioneffects.cpp    Effects on motion: modal states, tool corrections, home and work
//                               coordinates, limits
//   zelcnc_deviceeffects.cpp    Effects on devices: board outputs, timers, Modbus, external units,
//                               the operator
//   zelcnc_processeffects.cpp   Effects on processes: height control, arc voltage, the power
//                               supply, process timings
//   zelcnc_gvaritems.cpp        Variables bound to items: item-and-variable writes of buttons and
//                               keypads, step changes
//   zelcnc_svars.cpp            String variables: texts by number and the numbers read from the
//                               helpers
//   zelcnc_gstate.cpp           Initial modal state: the interpreter's start state and the view
//                               defaults
//   zelcnc_registry.cpp         Item registry: items by name, the profile parsers, handed to the
//                               registry
//   zelcnc_load.cpp             Profile loading: the profile files into documents and item lists,
//                               with fallbacks
//   zelcnc_save.cpp             Saving: save requests on the GUI thread, the writes on the
//                               writer's thread
//   zelcnc_readers.cpp          Group readers: the settings readers of a profile load, in their
//                               order
//   zelcnc_items.cpp            Numeric items: the chain of name tests that applies an item's value
//   zelcnc_textitems.cpp        Text items: the chain of name tests that applies an item's text
//   zelcnc_motionitems.cpp      Motion items: speeds, accelerations, limits, positions,
//                               transforms, interpreter
//   zelcnc_thcitems.cpp         Height-control items: the torch height control's numeric items
//   zelcnc_controlleritems.cpp  Controller items: the link, bound board variables, external units,
//                               multi-axis heads
//   zelcnc_interfaceitems.cpp   Interface items: tabs, skin and style, popups, pendant and touch
//                               views
//   zelcnc_displayids.cpp       Display identifiers: the source number of each bound item, from
//                               its name
//   zelcnc_gcodesettings.cpp    G-code and preference settings: G-code options, start-up modes,
//                               preferences, start and stop
//   zelcnc_motionsettings.cpp   Motion settings: motion, drives and limits pages and the setters
//                               they call
//   zelcnc_kinematics.cpp       Kinematics settings: the kinematics reader and the speed groups
//   zelcnc_spindlesettings.cpp  Spindle and tool settings: spindle, tool table, tool changer,
//                               measuring
//   zelcnc_hardwaresettings.cpp Controller hardware settings: link, pulse outputs, masks, ADC,
//                               I/O, encoders, PID loops
//   zelcnc_inputsettings.cpp    Input settings: hand wheels, pendants, keyboard jog keys
//   zelcnc_uisettings.cpp       Interface settings: tabs, tool view, language, units, MDI widget,
//                               window
//   zelcnc_plasmasettings.cpp   Cutting-technology settings: plasma supply, oxy-fuel, cut-chart
//                               store, height control, exhaust
//   zelcnc_lasersettings.cpp    Laser settings: cutting presets, the laser controller, the laser
//                               marker
//   zelcnc_processsettings.cpp  Further process settings: knife, camera, height map, gear cutter,
//                               lathe, flatbed, 3D printer
//   zelcnc_dxfsettings.cpp      Drawing-import settings: import, CAD editor and nesting pages, the
//                               drawing-layer table
//   zelcnc_unitconversion.cpp  The profile's unit: the question and the whole-profile change
//                               between millimetres and inches, the shape-library folders
//   zelcnc_layouts.cpp          Screen layouts: where the profile's layout is found and handed to
//                               the screens
//   zelcnc_viewfactories.cpp    View factories: the views of the work screen made through
//                               installed factories
//   zelcnc_display.cpp          Display refresh: bound displays fed from their sources on the 128
//                               ms tick
//   zelcnc_hwitems.cpp          Board data to items: the input/output pass and the soft-wired
//                               connections
//   zelcnc_screenslots.cpp      View and page slots: screen buttons forwarded to the views and
//                               pages
//   zelcnc_heightmap.cpp        Height-map drivers: the probing jobs and the height-corrected
//                               copies of the loaded job
//   zelcnc_updateprompts.cpp    Update prompts: the screens' update buttons asking first, the
//                               profile value and board-name updates
//   zelcnc_hotitems.cpp         Screen item dispatchers: toggle switches of coordinates, spindle
//                               and coolants
//   zelcnc_modal.cpp            Modal popups: the modal stack, input boxes, keypads and
//                               confirmations
//   zelcnc_messagelog.cpp       Message log: the message log file and the line that feeds the log
//                               views
//   zelcnc_password.cpp         Settings lock: the salted password, its check and save
//   zelcnc_profilearchive.cpp   Profile archive: store, restore, the ".prf" archive, reload
//   zelcnc_profilekeys.cpp      Profile keys: the firmware update
//   zelcnc_actions.cpp          Action vocabulary: action texts to numbers, the catalogue, keys of
//                               popups
//   zelcnc_applyaction.cpp      Action entry points: an item's action number and the text actions
//                               of controls
//   zelcnc_actionk.cpp          Action lists: one element of a screen item's action list at a time
//   zelcnc_naction.cpp          Action executor: what every action number does on press and release
//   zelcnc_hotkeys.cpp          Hot keys: the profile's keyboard hot keys and their table
//   zelcnc_hardkeys.cpp         Hardware keys: board inputs 0 to 127 bound to items, debounced
//   zelcnc_keypanel.cpp         Serial key panel: its port, frames and the rows keys run
//   zelcnc_gamepad.cpp          Joysticks and gamepads: analogue joysticks and gamepads as jog
//                               demands
//   zelcnc_pendant.cpp          Pendants and hand wheels: the wired pendant, hand wheels, the text
//                               pendant
//   zelcnc_jog.cpp              Jogging: the velocity stream, step moves, slow-down zones, jog keys
//   zelcnc_jogmodes.cpp         Jog modes: continuous or step, the step size, the jog override
//   zelcnc_loop.cpp             Main loop: the timers' ticks, device polls, queued actions
//   zelcnc_fifo.cpp             Motion core records: records the drain accepts, silence reports
//   zelcnc_link.cpp             Link to the motion core: commands to the coordinator and the
//                               lost-link time
//   zelcnc_packets.cpp          Board packets: routing by packet letter, version, reset and slave
//                               data
//   zelcnc_status.cpp           Board status: each 'H' packet as a status record and its dispatch
//   zelcnc_boardmessages.cpp    Board messages: firmware and PLC events, value requests, short
//                               messages
//   zelcnc_messages.cpp         'M' messages: measurements, offset reports, traffic logs, scope
//                               samples
//   zelcnc_alarms.cpp           Alarms: sensor errors and their reactions, the alarm packets
//   zelcnc_g10.cpp              G10 messages: the operations a job's G10 records ask the board for
//   zelcnc_plcmessages.cpp      PLC messages: the board PLC's user messages and pauses
//   zelcnc_encoders.cpp         Encoders: the encoder packets of the main board
//   zelcnc_ecat.cpp             EtherCAT master: its packets, commands and slave data
//   zelcnc_ecatinstall.cpp      EtherCAT master program: its download and installation over ssh
//   zelcnc_softwareupdate.cpp   Software update: the build description, the program's download,
//                               test run and installation (SoftwareUpdate)
//   zelcnc_servoenable.cpp      Servo enable: position loops and servo-on of QX5-class boards
//   zelcnc_servo.cpp            Servo channels: PID slots, DAC offsets and PWM of the motor
//                               channels
//   zelcnc_cfgrecords.cpp       Board configuration records: motion, limits, I/O, timers,
//                               inverter, extra axis
//   zelcnc_push.cpp             Configuration push: the 26 stages of the push to the main board
//   zelcnc_plctables.cpp        PLC tables: the function table, PID tasks and configuration for
//                               the PLC
//   zelcnc_romflash.cpp         PLC image flash: who sends "eeprom.rom" and the rebuild-and-flash
//                               loop
//   zelcnc_direct.cpp           Direct outputs: output bits, PWM and DAC channels, analogue
//                               calibration
//   zelcnc_directplc.cpp        PLC procedures: procedures of the board's PLC started by name
//   zelcnc_device.cpp           Device commands: board variable writes and reads, the mailbox
//   zelcnc_multidev.cpp         External units: their drivers, enables, PID tasks and status queues
//   zelcnc_position.cpp         Machine position file: the step counters kept in "cnc-position.dat"
//   zelcnc_jobload.cpp          Job loading: loading and reloading the job while idle
//   zelcnc_run.cpp              Run control: the start and stop of a job and the work state
//   zelcnc_mdi.cpp              Direct runs and MDI: short runs of G-code lines, MDI, macros the
//                               board asks
//   zelcnc_permissions.cpp      Run permissions: whether a job, procedure or jog may start;
//                               program checks
//   zelcnc_checker.cpp          Soft-limit checker: the long soft-limit check and the run estimates
//   zelcnc_ncpointer.cpp        Program pointer: the NC pointer and the start from a line
//   zelcnc_progress.cpp         Run progress: the progress handler and the stop point
//   zelcnc_cutting.cpp          Cutting lists: cutting on and off commands, cutting-ignore mode
//   zelcnc_overrides.cpp        Overrides: feed, rapid and waterjet overrides and their steps
//   zelcnc_spindle.cpp          Spindle: the speed S, its override and the reported speed
//   zelcnc_tools.cpp            Tool table: tool entries and tool radius compensation
//   zelcnc_toolsend.cpp         Tool send: the current tool's offsets to the board and units
//   zelcnc_workoffsets.cpp      Work offsets: coordinate systems in variables and items, G92
//   zelcnc_transforms.cpp       Job transforms: mirror, swap, rotate and the rotated copy of the
//                               job
//   zelcnc_generated.cpp        Generated jobs: the pierce array, dots files and other small jobs
//   zelcnc_gcode.cpp            Program records as G-code: the G-code writer's settings and
//                               program print
//   zelcnc_rtcp.cpp             RTCP: the five-axis head's tool centre point on the board
//   zelcnc_thc.cpp              Height-control configuration: start values and pushes to the
//                               height-control board
//   zelcnc_thcrun.cpp           Height control at work: arc voltage references, jumps, jogs
//   zelcnc_oxywater.cpp         Small process controls: oxy-fuel preheat, waterjet ramp, exhaust,
//                               knife lift
//   zelcnc_knife.cpp            Tangential knife: the knife's settings and lift feeds
//   zelcnc_marker.cpp           Laser marker: marking state, errors and messages of the marker
//   zelcnc_laserhead.cpp        Laser head: gas codes, cutting mode frames, focus axis, power ramp
//   zelcnc_laserfiles.cpp       Laser files: the laser cut chart file and the mode files
//   zelcnc_lasermodes.cpp       Laser modes: the mode table, current mode and its G-variables
//   zelcnc_plasmacharts.cpp     Plasma cut chart list: the records of the cut chart database and
//                               their lookup
//   zelcnc_customcharts.cpp     Custom cut charts: records taken from the machine's present
//                               settings
//   zelcnc_selection.cpp        Process current: the current and the cut process on the power
//                               supply
//   zelcnc_cutprocess.cpp       Cut process variables: a process record published into the 7600
//                               block
//   zelcnc_softplc.cpp          Soft PLC: the compiled programs, their machines and starts
//   zelcnc_bootloader.cpp       Board boot-loader flashing: announcements, sectors, replies
//   (moc)                       Signals: the signals, whose bodies moc generates

#include <QHostAddress>
#include <QUdpSocket>
#include <QJsonObject>
#include <QPointF>
#include <core/gui/czelcolorcode.h>
#include <core/kcalibrationhc.h>
#include <core/kdownload.h>
#include <core/kupload.h>
#include <core/kfliptransformation.h>
#include <core/kitemregistry.h>
#include <core/kitemregistryhost.h>
#include <core/kxmlitem.h>
#include <core/laser_cutting_mode_t.h>
#include <core/monotonicclock.h>
#include <core/sharedvalue.h>
#include <core/zelcnc_hw_t.h>
#include <core/zelcncbase.h>
#include <core/zelxpoint.h>
#include <machine/_3dprinter_cfg_t.h>
#include <machine/action_item_t.h>
#include <machine/adc_joystick_t.h>
#include <machine/axis_plus_cfg_t.h>
#include <machine/camera_settings_t.h>
#include <machine/ccutprocessdata.h>
#include <machine/g59_var_t.h>
#include <machine/laser_cutchart_t.h>
#include <machine/link_counters_t.h>
#include <machine/cnc_var_t.h>
#include <machine/cutchart_image_t.h>
#include <machine/device_var_array_t.h>
#include <machine/dxf_layer_cfg_t.h>
#include <machine/dxf_tech_data_t.h>
#include <machine/ec_drive_parameter_t.h>
#include <machine/ecat_slave_info_t.h>
#include <machine/exhaustcontrol_item_t.h>
#include <machine/gamepad_cfg_t.h>
#include <machine/gcodes_option_t.h>
#include <machine/interface_3d_data_t.h>
#include <machine/iomapping_entry.h>
#include <machine/keypanel_key_t.h>
#include <machine/kgcodewriter.h>
#include <machine/khardkey.h>
#include <nc/kheightmap.h>
#include <machine/ksdisplayitem.h>
#include <machine/ktool.h>
#include <machine/multidev_config_t.h>
#include <machine/multidev_pid_config_t.h>
#include <machine/multidev_sensor_map_t.h>
#include <machine/pid_channel_cfg.h>
#include <machine/plc_message_t.h>
#include <machine/plc_soft_record_t.h>
#include <machine/rim_laser_control_t.h>
#include <machine/rtcp_debug_t.h>
#include <machine/servo_pid_cfg_t.h>
#include <machine/shotkeyitem.h>
#include <machine/stopwatch.h>
#include <machine/tabs_config_t.h>
#include <machine/tool_limit_t.h>
#include <machine/xhc_button_cfg_t.h>
#include <machine/xml_cfg_t.h>
#include <machine/xml_speed_mask_t.h>
#include <machine/zelcnc_event_t.h>
#include <machine/zelconnectionitembase.h>
#include <machine/zelpanelcfg.h>
#include <machine/zelpendant.h>
#include <motion/autogas_pid_config_t.h>
#include <motion/work_mode_t.h>
#include <nc/nc_line_t.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QVector>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QThread;

class DevDrive;
struct cmd2core_t;
class KDiskManager;
class KXmlConfig;
class MacroList;
class NCList;
class QDir;
class QTimerEvent;
class QWidget;
class QXmlStreamReader;
class ZelInterpreter;
class CSoftLimitsChecker;
class CPLCCompilerBase;
class KPLCBuilderBase;
class CNCView;
class CNCViewBase;
class QProcess;
class NCEditorBase;
class WorkViewBase;
class DialogDispatcher;
class KHotDispatcher;
class QKeyEvent;
class KCutchartsBase;
class KCutchartViewBase;
class QJsonObject;
class KFlatbedCorrectionBase;
class KHyperthermComBase;
class KToolManagerBase;
class KMessageBox;
class SoftwareUpdate;
class KRadioBox;
class KWidget;
class KSDisplayItemBase;
class MarkerDevice;
class XStandAlone;
class ZelCameraDataBase;
class ZelMeasurementBase;
class ZelJob;
class ZelModbusBase;
class ZelReportBase;
class ZelXHCBase;
struct cmd2core_t;

// Command-line overrides of the profile, set by main from the options -P (server port), -L
// (controller address) and the link options ("U", "T" or "s"); empty when not given.
extern QString forced_server_port;
extern QString forced_lan_address;
extern QString forced_lan_interface;
// The graphics library's version texts, empty at start, and whether they have been filled
// (false at start; the OpenGL probe widget fills them).
extern QString Version_GL;
extern QString Version_GLSL;
extern bool Version_GL_Ready;

// One string variable of the core object: its number and its text.
struct text_variable_t {
    int number;
    QString text;
};

// ZelCNC: the core object. One exists while a profile is loaded, and the global `zelcnc`
// addresses it for its whole life; its construction switches the debug log on and its
// destruction off. It owns the machine's profile (the documents and item lists of its item
// registry), the G-variable register file, the position feedback (`devdrive`), the motion
// interpreter and the configuration writer KDiskManager, made in the constructor; the
// interpreter's thread is stopped and the writer's pass let finish before the rest of the core
// object goes. Lives on the GUI thread; the writer thread runs the document writes
// (zelcnc_save.cpp) under the registry's document lock and writes a copy of each document, so
// the GUI thread never waits for the disk. Loading (zelcnc_load.cpp) holds the writer.
class ZelCNC : public QObject, public ZelCNCBase, public KItemRegistryHost
{
    Q_OBJECT

    // Declared first: the item list references below bind to it.
    KItemRegistry m_registry;

    // ==== Types and constants that members of several topics use ====
public:
    // The core object's function of a "toggle-button-" name ("coordinates", "jog-enable",
    // "jog-mode", "soft-limits", "mist", "flood", "spindle", "ccw-spindle"); null for another.
    using ToggleButtonFunction = void (ZelCNC::*)();
protected:
    // What an area's routing point made of a numeric item: handled (true), not handled
    // (false), or a rest of a family name that the area does not know, which the chain tries
    // on with its next tests.
    enum class ItemRoute { Handled, NotHandled, Unmatched };

    // ==== Construction (zelcnc_init.cpp) ====
public:
    // Made by the screen container with itself as the view (never dereferenced here); the
    // object has no Qt parent. The constructor (zelcnc_init.cpp) makes the helpers, sets the
    // defaults and starts the main-loop timers; nothing in it fails in a way the caller sees.
    explicit ZelCNC(CNCView *view = nullptr);
    void initTimers();

    // Construction (zelcnc_init.cpp). Called once by the creator after the profile is loaded:
    // accepts the cutting mode and starts the USB pendant thread.
    void handlerControlStart();
    // Torch height control: the jump height's scale (initThcCfg gives the construction values).
    double thc_height_range = 0;
    // Hooks that nothing calls.
    void handlerJobStart() {}
    void handlerConfigured() {}
    void handlerAfterStop() {}
    CNCView *view() const { return m_view; }
    // The helpers of later folders, made through ZelHelperFactories; null without a factory.
    KFlatbedCorrectionBase *flatbedCorrection() const { return m_flatbedCorrection.get(); }
    XStandAlone *standAlone() const { return m_standAlone.get(); }
    KToolManagerBase *toolManager() const { return m_toolManager.get(); }
    void loadSTEPChuck(const QString &name);

    // Homing flags 7391 to 7399 to 1.
    void resetHomeFlags();
    // Forgets every hard-limit input assignment.
    void clearHardLimits();
    // Encoder n (0 to 15): its error position and G-variable 9016 + n.
    void setEncErrPosition(int n, int value);
    double encErrPositionX(int n) const;
    Stopwatch pendantClock;
    Stopwatch servoEnableClock;
    // Link state.
    bool notConfigured() const override { return m_notConfigured; }
    void setNotConfigured(bool on) { m_notConfigured = on; }
    int linkAliveCount = 2;
    int multidevAliveCount = 2;
    int recoveryCount = 0;
    bool toolNumberSent = false;
    bool workOffsetsReceived = false;
    quint64 sensorErrorMask = 0;
    // Member timers (the 50 ms record drain has its own id, initTimers the watchdog's).
    QTimer *hwItemsTimer() { return &m_hwItemsTimer; }
    QTimer *configureStageTimer() { return m_configureStageTimer.get(); }
    int coarseTimerId(int period) const;
public slots:
    void laserPresetSave();
    void cameraVideoMatchTimeout();
    // A camera's marker matcher published a result (zelcnc_boardmessages.cpp).
    void cameraMatchDataReady() override;
    // The camera entries of the measurement helper (zelcnc_boardmessages.cpp); nothing
    // without one. A stream opened (the sizes are not used), the calibration run and its
    // result, the camera report dialog.
    void cameraConnected(int sizex, int sizey);
    void cameraCalibrate();
    void adjustCameraCalibration();
    void openCameraReport();
private:
    // Construction (zelcnc_init.cpp).
    void initHelpers();
    void setConstructionVariables();
    void connectMemberTimers();
    CNCView *m_view = nullptr;

    // ==== Destruction (zelcnc_shutdown.cpp) ====
public:
    ~ZelCNC() override;

    // The exit save: waits for the writer's pass, then writes on the calling thread.
    void saveAll();

    // Ends the soft-limit checker's pass and stops the writer: both call this object's virtual
    // operations from their own threads. The destructor does it before anything else; a
    // subclass whose overrides they reach calls it first in its own destructor.
    void stopHelperThreads();
private:
    // Clears the interpreter's pause, sets its stop and waits for its thread to end.
    void stopInterpreterThread();

    // Shutdown and exit save, the machine position file and the external units
    // (zelcnc_shutdown.cpp, zelcnc_position.cpp, zelcnc_multidev.cpp), GUI thread.
    // The destructor's steps that stop the threads reading this object, the motion core and
    // the helpers.
    void wakeJobThread();
    void stopMotionCore();
    void sendStoreRequest();

    // ==== Shared state (zelcnc.cpp) ====
public:
    // Reports the item's changed value (its message) to the listeners of itemValueChanged.
    void itemSlotChanged(KXmlItem *item);

    // Motion settings that the unit model, the record speeds and the speed limits read
    // (profile units; the settings application fills them). The planning threads read them
    // while the GUI thread writes them, one whole value at a time.
    int axisType(int axis) const override
    {
        return (axis >= 0 && axis < 8) ? axis_mapping[axis].load() : 0;
    }
    int kinematicsKind(int axis) const override
    {
        return (axis >= 0 && axis < 9) ? axis_kinematics[axis].load() : 0;
    }
    double axisMaxSpeed(int axis) const override
    {
        return (axis >= 0 && axis < 8) ? axis_max_speed[axis].load() : 0.0;
    }
    double accelerationEntry(int index) const override
    {
        return (index >= 0 && index < 27) ? accelerations[index].load() : 0.0;
    }
    bool accelerationSet(int axis) const override
    {
        return axis >= 0 && axis < 9 && accelerationFlags[axis].load();
    }
    int configuredAxes() const override { return configuredAxesMask; }
    int enabledAxes() const override { return enabledAxesMask; }
    int getAxesConfig() const override { return axesConfiguration; }
    double processingTime() const override { return interpolation_period; }
    double exactStopAngle() const override { return exact_stop_angle; }
    double arcOverrideRatio() const override { return arc_override_ratio; }
    int tubeType() const override { return tubeTypeCode; }
    int tubeAxis() const override { return tubeRotationAxis; }
    int prgStateFeedVariable(const QCmdRec *rec) const override;
    int prgStateMachineAxes(const QCmdRec *rec) const override;
    // The acceleration table: 0..8 axis, 9..17 jog, 18..26 rapid accelerations; the set flags
    // of entries 0..8.
    std::array<SharedValue<double>, 27> accelerations{};
    std::array<SharedValue<bool>, 9> accelerationFlags{};
    SharedValue<int> configuredAxesMask{0x1ff};
    SharedValue<int> enabledAxesMask{0x1ff};
    // Attribute "vsetup" of "cnc-drivers-cfg".
    SharedValue<int> axesConfiguration{0};
    SharedValue<double> interpolation_period{0.000081};
    SharedValue<int> tubeTypeCode{100};
    SharedValue<int> tubeRotationAxis{1};
    // The side of the tube's chuck the tube CAD screen last wrote a job or a set-up for (1 or 2).
    SharedValue<int> tubeChuckPosition{1};
    // Default angular unit of the G-code interpreter: 0 degrees, 2 gradians, other radians.
    int angularUnit = 0;
    int defaultAngularUnit() const override { return angularUnit; }
    // The machine works and shows values in inches while the linear display unit is 1.
    int inchDisplay() const override { return display_dimension_linear; }
    bool multidevEnabled = false;
    // The laser cutting modes by number: the parser looks them up, the interpreter creates a
    // missing one empty and changes them in place. A mode stays at its address once made.
    const laser_cutting_mode_t *getLaserMode(int n) override;
    laser_cutting_mode_t *getOrCreateLaserMode(int n) override;

    // Stops the writer and waits for its pass; a subclass calls it first in its destructor.
    void stopWriter();

    // The machine position of the position feedback.
    ZelXPoint machinePosition() const override;
    ZelXPoint workPosition() const override;
    // The macros of the profile's "macros" folder, read when the core object is made.
    MacroList *macroList() { return m_macroList.get(); }
    QStringList macroText(char letter, int number) const override;
    QTimer *variablesSaveTimer() { return &m_variablesSaveTimer; }
    QTimer *positionSaveTimer() { return &m_positionSaveTimer; }
    QTimer *progressSaveTimer() { return &m_progressSaveTimer; }
private:
    void stopSaveTimers();
    void announceItemChange(const QString &message) override;
    void announcePlcItemChange(const QString &message) override;
    void setThcEnabled(int state) override;

    // ==== The application (zelcnc_application.cpp) ====
public:
    int tools_view_lathe_shoulder = 0;
    int servo_alarm_homing = 0;
    // Linear display unit selector (G-variable 8591 holds it inverted).
    int display_dimension_linear = 0;
    // The MDI widget: position and size (pixels) and its options.
    int mdi_pos_x = 0;
    int mdi_pos_y = 0;
    int mdi_width = 0;
    int mdi_height = 0;
    bool mdi_center = false;
    bool mdi_virtual_keyboard = false;
    bool mdi_close_on_enter = false;
    int pendant_view = 0;
    bool lib_glview = false;
    bool rotate2d = false;
    bool select2d = false;
    bool cad_enabled = false;
    int auto_scroll_2d = 0;
    // The technology codes that start a cut: the 2D view finds the contour around a picked
    // point from the last of them before it. No setting fills the list yet.
    QVector<int> cut_start_codes;
    // The 3D program view: switched off, its cursor off, the sizes of the cursor and of the
    // zero marks, and the longest render time (ms, at least 20).
    bool disable_visualisation = false;
    bool disable_cursor = false;
    double cursor_size_ratio = 1.0;
    double zeros_size_ratio = 1.0;
    int render_time_limit = 20;
    // Pixels a drag must exceed on the program views before it moves them.
    int touch_sensitivity = 4;
    // Calls into the program views: the lathe form and a redraw of the 3D view.
    virtual void setLatheVisualisation(bool on);

    // The application as a whole (zelcnc_application.cpp). GUI thread.
    // Quits the application's event loop; tests replace it.
    std::function<void()> quitApplication;
    // The title part naming the file: "[EDIT] [name]" while the editor page is shown, else
    // "[" + the operating file name + "]".
    QString getTitle();
    int getWindowPosX() const;
    int getWindowPosY() const;
    // One debug line "GL_VERSION:" with Version_GL and Version_GLSL.
    void appendGLInfo();
    // Overlay message id + 128 of the work screen's 2D program view.
    void setScreenMessage(int id, const QString &text);
    void clearScreenMessage(int id);
    bool isModelRendering() const;
    void closeApp(const QString &msg);
    // 1: the views zoom around the current torch position; 0: around the screen centre.
    int zoomCenterFlag = 0;
    // The lathe form handed to the 3D program view by updateLatheVisualisation.
    bool latheVisualisation = false;
    QTimer *latheVisualisationTimer() { return &m_latheTimer; }
    void saveUID();

    // The main window's signals.
    void changeScreen();
    void moveScreen();
public slots:
    void closeApp();
    void closeAppConfirmed();
    void appQuit();
    void shutDown();
    void appMinimize();
    void logClear();
    void changeZoomCenter();
    void openSearchNCPosition();
    void showECATScopeView();
    void hideECATScopeView();
    void updateLatheVisualisation();
    void checkZoomEvent();

    // ==== Operating-system commands (zelcnc_system.cpp) ====
public:
    // Operating-system commands (zelcnc_system.cpp). GUI thread.
    // `cmd` run through the command interpreter (/bin/sh -c) after the exit save (saveAll); a
    // failing command writes "SystemCmd:", the command, "  :Error:" and its exit code to the
    // debug log. An empty command runs nothing. Both kinds wait in waitForCommand.
    virtual void systemCmd(const QString &cmd);
    // A program with its arguments, `cmd` split at blanks, started after saveAll without a
    // command interpreter; "#filename#" in an argument is the operating file name. The item
    // (may be null) says `detached` "yes": started detached from this process, its process id
    // kept in startedProcesses; otherwise waited for up to system2WaitMs, its standard output
    // (up to its first zero byte, white space simplified) stored in string variable
    // `stdout-addr` when the item names one. A program still running after the wait keeps
    // running and joins startedProcesses.
    virtual void system2Cmd(const QString &cmd, KXmlItem *item);
    // `cmd` split at blanks, the program first; "#filename#" in the arguments replaced by
    // `fileName`. The text of a program's output that a string variable takes: up to its
    // first zero byte, white space simplified.
    static QStringList programArguments(const QString &cmd, const QString &fileName);
    static QString programOutputText(const QByteArray &output);
    // The item's `wcmdline` becomes the pending command (and, for the second kind, the item
    // the pending item); a confirmation box with the item's confirmation message runs it when
    // accepted.
    virtual void confirmSystemCmd(KXmlItem *item);
    virtual void confirmSystem2Cmd(KXmlItem *item);
    QString pendingCommand;
    KXmlItem *pendingCommandItem = nullptr;
    QList<qint64> startedProcesses;
    // The longest wait for a program of the second kind, in milliseconds.
    int system2WaitMs = 30000;
    // Whether a command is being waited for; commands started meanwhile are refused.
    bool commandRunning() const { return m_commandRunning; }
public slots:
    void systemCmdConfirmed();
    void system2CmdConfirmed();
private:
    // Waits for `process` in a local event loop that leaves out user input, at most `limitMs`
    // (no limit below 0); after a second the progress box shows `program`. True when it ended.
    bool waitForCommand(QProcess &process, int limitMs, const QString &program);
    bool m_commandRunning = false;
    QTimer m_latheTimer;

    // ==== Interface language (zelcnc_language.cpp) ====
public:
    void setPasswordAccepted(bool on) { m_passwordAccepted = on; }
    // The interface language (zelcnc_language.cpp): keeps the code in language_name and takes
    // the core object's translator off the application; "en" stays untranslated, a code with
    // a built-in translation (":/translations/zelplasma_" + code) gets it installed, any other
    // code is refused with an operator message.
    virtual void installLanguage(const QString &name);
    // The interface language code (language_name), which picks the items' messages and the
    // language variants of their attributes.
    QString languageCode() const override { return language_name; }

    // ==== Board restart and accessors (zelcnc_restart.cpp) ====
public:
    // The board restarted (the position feedback saw it): a push follows in 1000 ms unless
    // one is pending.
    void handlerRestart() override;
    // Offers the forced-homing dialog once per core object, or again when forced.
    virtual void checkForcedHoming(bool force);
    bool forcedHomingPending() const { return m_forcedHomingPending; }
    // x, y, z, a, b, c of G-variables 5451..5456; u, v, w 0.
    ZelXPoint machineHome();
    bool findStartProgramPoint(QCmdRec *cmd, ZelXPoint &point);
    // The loaded job's G-code messages; null without a job.
    QList<nc_line_t> *gmessagesList();
    bool estimatedTimeReady() const;
    int estimatedLineCounter() const;
    // Popup n (0..63) closed and its slot emptied; other n and an empty slot do nothing.
    void hidePopupMessage(int n);
public slots:
    void doForcedHoming();

    // ==== Register file (zelcnc_vars.cpp) ====
public:
    // G-variable register file, numbers 0 to 15999.
    double getFVariable(int n) override;
    int getIVariable(int n) override;
    void setVariable(int index, double value) override;
    // The rest of the register file (zelcnc_vars.cpp). Reads of 17001 to 23999 go to the PLC
    // integer view; the integer read refreshes 7180, 7181, 7184, 7185 and 7196 to 7201 from the
    // last board status record first, and computes 5718 without storing it.
    int getU16Variable(int n) { return getIVariable(n); }
    int getU32Variable(int n) { return getIVariable(n); }
    int getIVariablePLC(unsigned n);

    // Copies source to destination when they differ by more than 0.001, and creates or updates
    // the destination's item; 7515 and 7517 assign a measured tool length instead.
    void copyGVariable(int destination, int source);
    // Creates or updates the item "cnc-gvariable-" + n, then stores with effects.
    void addGVariable(int n, double value);
    void addGVariable(int n, const QString &text);
    void sendGVars();
    // The increment step of G-variable n (the "step" of its item), 1 until an item sets it.
    float variableStep(int n) const;
    void setVariableStep(int n, float step);
    // The last board status record; any thread.
    zelcnc_hw_t lastBoardStatus() const;
    void keepBoardStatus(const zelcnc_hw_t &status);
    // Spindle encoder counts and speed at the largest spindle speed (rpm).
    SharedValue<int> spindle_max_encoder{10000};
    SharedValue<double> spindle_max_speed{4096};

    // ==== G-variable writes (zelcnc_gvars.cpp) ====
public:
    void setGVariable(int n, double value) override;

    // Stores the value the text reads as, with its effects; nothing for an empty or bad text.
    void setGVariable(int n, const QString &text);

    // G-variable writes with their effects (zelcnc_gvars.cpp). Off the GUI thread a number
    // whose rule is a plain store is stored at once; any other write is handed whole to the GUI
    // thread, in call order, and runs there. Values that are not finite are dropped.
    void setGVariableExtended(unsigned n, double x);
    // The modal flags A to D that 100010 sets (index 0 to 3), and the PLC parameter value and
    // variable of 100041 and 100042.
    int modalFlag(int index) const;
    int plcParameterValue() const { return m_plcParameterValue; }
    int plcParameterVariable() const { return m_plcParameterVariable; }
private:
    // G-variable writes (zelcnc_gvars.cpp), GUI thread.
    void dispatchGVariable(int n, double x);
    void comparedStore(int n, double x);
    void roundedStore(int n, double x, bool compared);

    // ==== Effects on motion (zelcnc_motioneffects.cpp) ====
private:
    // The routing points of the numbers with effects: motion, coordinates, tools, limits and
    // jog; cutting processes; devices, I/O, PLC and screens. Each stores as the compared store
    // does where its effect is not built.
    void motionEffect(int n, double x);
public:
    // A computed sheet angle (degrees) brought within 45 degrees of the axes.
    static double sheetAngleCorrected(double angle);
private:
    bool comparedChange(int n, double x);
    // The compared store with the unknown-number debug line.
    void comparedStoreLogged(int n, double x);
    // Sets the item `name`, or `fallback` when there is no such item.
    void setItemOrFallback(const QString &name, const QString &fallback, double x);
    void modalStateEffect(int n, double x);
    void toolCorrectionEffect(int n, double x);
    void toolEffect(int n, double x);
    void offsetEffect(int n, double x);
    void softLimitOverride(int n, double x);
    void tubeEffect(int n, double x);
    // Reloads the job with its transform, or without one when both angles are 0.
    void regenerateJob();
    void transformEffect(int n, double x);
    void speedEffect(int n, double x);
    void jogEffect(int n, double x);
    void teachCommand(int v);
    void handWheelEffect(int n, double x);
    // One mailbox record of the hand wheel (code 336 or 338): the IEEE-754 bits of `value`
    // from firmware 17, before it the value times 2^24.
    void sendWheelValue(unsigned short code, double value);

    // ==== Effects on devices (zelcnc_deviceeffects.cpp) ====
private:
    void deviceEffect(int n, double x);
    std::array<int, 4> m_modalFlags{};
    int m_plcParameterValue = 0;
public:
    // Effects of G-variables on devices and the operator (zelcnc_deviceeffects.cpp).
    // Height-control jogging accepted: 8970 reaches the board only then.
    int thc_jog_accepted = 0;
    // The operator's flags F1 and F2 (G-variables 7388, 7389 and actions 229 to 234).
    bool flag_f1 = false;
    bool flag_f2 = false;
    // The CAM's internal lead option (G-variable 8751 and the project settings); the CAM's
    // threads read it as internalMode().
    SharedValue<bool> cam_internal_lead = false;
    // Shows operator popup k (0 to 63); numbers beyond the popup table show nothing.
    virtual void showPopupMessage(int k);

    QTimer *configure1Timer() { return &m_configure1Timer; }
private:
    void modbusEffect(int n, int v);
    // The first PLC message with identifier id, to the operator.
    void showPlcMessage(int id);
    void technologyEffect(double x);
    void homingMacroEffect(int axis, double x);

    // ==== Effects on processes (zelcnc_processeffects.cpp) ====
public:
    // The height-control calibration table, made by the first short re-send (the base's empty
    // table until then).
    const KCalibrationHC &calibrationHC() const override;
    bool plcBuilder() const override { return m_plcBuilder; }
    void setPLCBuilder(bool on) { m_plcBuilder = on; }
private:
    void processEffect(int n, double x);
public:
    // Makes the table and loads the profile's calibration file into it, once; the table.
    KCalibrationHC *createCalibrationHC();

    // Effects of G-variables on the cutting processes (zelcnc_processeffects.cpp).
    // Height-control alarm reference and difference (7594, 7595).
    double thc_kerf_ref = 0;

    // Points the cut-chart store at a database file: the name as given is kept, the file is
    // resolved against the profile's folder ("Cutcharts/..." names a file of its cut-chart
    // folder) and the store's connection is renamed to it; "Cutchart-File::", the path and
    // whether the file exists go to the debug log. Returns the absolute path.
    QString absoluteCutchartsPath(const QString &fileName);
    // The height map's store, the file name of the profile's "cnc-height-map" with ".raw"
    // (QSaveFile: replaced whole or left as it was; errors only logged): the dated export
    // (the name followed by "-yyyy-MM-dd-hh-mm-ss", nothing when its number format is not one)
    // and the store, or the store alone, nothing without points; emptying the list; loading
    // the store in place of the list.
    virtual void saveZMapX();
    virtual void clearZMap();
    Q_SLOT virtual void loadZMap();
    Q_SLOT virtual void saveZMap();
    // Plate alignment from the probed points: the four-or-more-point method (two edges, two
    // points each: point 0 and point n-3 on the X edge, the last two on the Y edge) and the
    // three-point method (point 0 on the X edge, points 1 and 2 on the Y edge, the X edge
    // square to it). The calculation gives the plate angle and corner; when the angle is not
    // 0 a sequence on timers stops the job, calculates again, rotates the job and makes the
    // corner the work origin (plateAdjust), and starts the job (the three-point one only when
    // `noStart` is 0). Two parallel edges, or a corner that is no number, are refused with a
    // message and start nothing.
    virtual void doPlateRotation();
    virtual void doPlateRotation3(int noStart);
    // The four-point calculation on three built-in point sets; starts nothing.
    virtual void doPlateRotation3_Test();
    void plateAdjustCalculate();
    void plateAdjust3Calculate();
    void plateAdjust();
    Q_SLOT void goPlateRotationHandler();
    Q_SLOT void goPlateRotation3Handler();
    double plateAngle() const { return m_plateAngle; }
    double plateX0() const { return m_plateX0; }
    double plateY0() const { return m_plateY0; }
    int plateStep() const { return m_plateStep; }
    // Saves the calibration table to the profile, empties it (the file stays), or saves it and
    // writes the service copy "CalibrationHC" in the working directory; nothing without a table.
    virtual void saveHCCalibration();
    virtual void clearHCCalibration();
    virtual void saveCalibrationHC();
    Q_SLOT virtual void generatePierceArray();
private:
    void arcVoltageEffect(int n, double x);
    void plasmaSupplyEffect(int n, double x);
    void plcTimingEffect(int n, double x);
    void laserEffect(int n, double x);
    void heightMapEffect(int v);
    // Points the cut-chart store at the database of cut-chart preset `preset` (8272).
    void cutchartPreset(int preset);
    // Divides by the arc-voltage divider; false, with a debug line naming n, when it is 0.
    bool divideByKv(int n, double value, double &out);
    QTimer m_pierceArrayTimer;
    QTimer m_refreshJobTimer;
    QTimer m_zPathTimer;

    // ==== Variables bound to items (zelcnc_gvaritems.cpp) ====
public:
    int macroRetryCount = 0;
    // Writes G-variable n back into the profile item bound to it (zelcnc_gvaritems.cpp).
    void applyGVar2Xml(int n);

    // Variables bound to profile items (zelcnc_gvaritems.cpp), GUI thread. An item named
    // "cnc-gvariable-" and a number holds that G-variable's value.
    // The item's kind that binds it to a PID task of an external unit; its key packs the unit
    // (from 1) in bits 24 to 31, the channel in 16 to 23, a parameter byte in 8 to 15 and the
    // task in 0 to 7.
    static constexpr int K_ID_MULTIDEV_PID_TASK = 10000;
    // The task list keeps 417 times the value of a PID task item.
    static constexpr double PidTaskTicksPerUnit = 417.0;
    // Writes n (with its effect) and then its item, when the item exists and differs from x.
    void setGvariableItem(int n, double x);
    // Moves n by `delta` steps of its item (by `delta` itself without an item); the new value.
    double changeGVarItem(int n, double delta);
    // A plain store of the G-variable an item name binds (1 to 15999).
    void updateGVariableFromItem(QString name, double x);
    // A value connection's source changed: applies x to an item bound to a PID task.
    void updateXItem(KXmlItem *item, double x);
    // The value of the i-th item of the loaded item list; 0 out of range.
    double getXItemDValue(int i);
    int getXItemValue(int i);

    // ==== String variables (zelcnc_svars.cpp) ====
public:
    // String variables (zelcnc_svars.cpp): texts by number, apart from the G-variables. A
    // stored "***" reads empty; numbers never written read the tool manager, the laser mode or
    // G-variable 8182 where they name one.
    QString getSVariable(int n);
    virtual void setSVariable(int n, const QString &text);
    // A board variable (0 to 271), the jog step (208) or 5522 from 5523 (209) from a text;
    // numbers above 271 go to the scan-data recording.
    void setCNCvariable(unsigned n, const QString &text);
    // The name of the current laser cutting mode (G-variable 8470); empty when none exists.
    QString getLaserModeName();
    // Renames laser mode n under the modes' lock; false when there is no such mode.
    bool setLaserModeName(int n, const QString &name);
    // A device variable of 0xd40000 to 0xd403e8 (zelcnc_rtcpdump.cpp): sent to the board's
    // variable mailbox (variables 212 to 214 of the main board: the low 16 bits of the number,
    // the value's low and high words); 0xd40010 first switches the scan recording: closes an
    // open scan file and, for a value other than 0, opens a new time-stamped one, sending nothing
    // when that is refused. Other numbers are refused with a debug line.
    virtual void parseD4data(int n, int value);
private:
    int m_plcParameterVariable = 0;
    // String variables (zelcnc_svars.cpp).
    void storeSVariable(int n, const QString &text);
    mutable QMutex m_laserModesLock;

    // ==== Initial modal state (zelcnc_gstate.cpp) ====
public:
    // Initial modal state and view defaults (zelcnc_gstate.cpp). A parser takes its starting
    // modal state from here: fillGstate runs on the thread of whichever parser resets its
    // state, initGstate on the GUI thread and on the job's (its ESSI reader), so each member
    // is read and written whole.
    // Rebuilds the members from G-variables 4001, 4006, 4003, 5220, 7060 and 7154 and the
    // settings, clears the program feed state; returns the absolute-distance flag.
    bool initGstate() override;
    // What the interpreter published, then the feed, the further values, the motion mode,
    // units and distance mode from the G-variables; the default feed is refreshed.
    void fillGstate(KCmdState *state) override;
    // 1 G0, 2 G1, 3 G2, 4 G3; 0 for another value of G-variable 4001.
    SharedValue<int> gstate_motion{0};
    // 0 millimetres (G21, G71), 1 inches (G20, G70), 2 another value of G-variable 4006.
    SharedValue<int> gstate_units{0};
    SharedValue<bool> gstate_absolute{true};
    SharedValue<int> gstate_work_offset{1}; // G-variable 5220, rounded
    // Default feed of the parse, units per second: G-variable 7060 converted, feedSpeed(0)
    // while it is 0.
    SharedValue<double> gstate_feed{0.0};
    SharedValue<int> gstate_m23{0};          // G-variable 7154, rounded
    SharedValue<int> gstate_arc_mode{0};     // "cnc-g-codes-interpreter-default-arc-mode"
    SharedValue<double> gstate_g96_max{0.0}; // "g96-max-speed" of "cnc-lathe-config", rpm

    // The 3D preview's default viewpoint: stores the angles and turns the preview to them;
    // the second form turns it to the stored angles. The interface readers and a button call
    // them.
    virtual void setDefaultViewpoint(double a, double b, double c);
    void setDefaultViewpoint();
    float default_viewpoint[3] = {0.0f, 0.0f, 0.0f};
    void updateAxesVisualisationEnable() {}

    // ==== Item registry (zelcnc_registry.cpp) ====
public:
    // Item registry (zelcnc_registry.cpp).
    KItemRegistry &registry() { return m_registry; }
    KXmlItem *getItem(const QString &name) override;
    KXmlItem *getConfigItem(const QString &name) override;
    KXmlItem *getScreenItem(const QString &name);
    KXmlItem *getPItem(const QString &pname);
    KXmlItem *getPFunc(const QString &name);
    double getPItemValue(const QString &pname);
    double getItemValue(const QString &name, bool &ok);
    double getItemValue(const QString &name);
    KXmlItem *addItem(const QString &name, double value);
    KXmlItem *addItem(const QString &name, int value);
    KXmlItem *addItem(const QString &name, const QString &text);
    KXmlItem *addItem(QString name, QString text, QString tag);
    void appendItem(const QString &name, const QString &text);
    KXmlItem *addPItem(const QString &pname, double value);
    bool setItem(const QString &name, const QString &text);
    KXmlItem *setItem(const QString &name, double value);
    void setItem(KXmlItem *item, double value);
    bool set123Item(const QString &name, double value);
    KXmlItem *setPItem(const QString &pname, double value);
    void setPItem(KXmlItem *item, double value);
    void toggleItem(KXmlItem *item);
    double changeItem(const QString &name, double steps);
    void changeItem(KXmlItem *item, double steps);
    void updateItem(const QString &name, const QString &text);
    bool updateItem(const QString &name, double &value, bool display);
    void removeItem(const QString &name);
    // Sets `attribute` of the item named `name` (nothing when there is none) under the
    // document lock: the configuration writer copies the documents under it, and an item
    // changed through its pointer meanwhile would leave the copy with freed data.
    void setItemAttribute(const QString &name, const QString &attribute, const QString &value);

    // Profile parsers.
    void parseSettings(QXmlStreamReader &reader, KXmlConfig *doc, QString fileName,
                       QList<KXmlItem> *list);
    void parseConfig(QXmlStreamReader &reader, QList<KXmlItem> *list, bool included);
    void includeXml(QString name);
    bool validateXml(QString text, QStringList &errors);

    // ==== Profile loading (zelcnc_load.cpp) ====
public:
    // A command-server item ("cnc-server-password", "cnc-server-listen-address"): the one of
    // the variables document, else the one of "cnc-config.xml", else none.
    KXmlItem *serverItem(const QString &name);

    // Profile loading (zelcnc_load.cpp). `dir` is the profile folder. Each load holds the
    // configuration writer first and then the document lock; never call one with the document
    // lock held.
    void loadXMLs();
    void loadXmlRVariables(QString dir);
    void loadXmlVariables(QString dir);
    void loadXmlTools(QString dir);
    void loadXmlMessages(QString dir);
    void loadXmlPosition(QString dir);
    void loadXmlPLC(QString dir);
    bool tryReadPlcXml(QString file, QXmlStreamReader &reader, QDir &folder, int index);
    // Reads name + ".xml" into `doc` (its file name the file's absolute path) and makes it the
    // library set, under the document lock; a file that does not read whole is never written.
    void loadLibXML(const QString &name, KXmlConfig *doc);
    // `doc` made the library set again, under the document lock held by the caller or taken.
    void setLibraryDocument(KXmlConfig *doc);
    // `doc`, about to be deleted, no longer the library set nor remembered as blocked.
    void forgetLibXML(KXmlConfig *doc);
    // The profile folder of the current profile, ":/" in front when it does not exist.
    QString profileDir() const;
    void initCamera();

    // Port of the running command server, 0 while none runs.
    int zelServerPort() const { return m_zelServerPort; }
    // Makes the command server listening on `port`, a child of `core`, or null when it cannot
    // listen. The application installs it at start; without one no server runs.
    using ServerFactory = std::function<QObject *(ZelCNC *core, quint16 port)>;
    static void setServerFactory(ServerFactory factory);
    // The running command server, or null.
    QObject *commandServer() const { return m_commandServer.data(); }
protected:
    // Ends the running command server and starts one on `port` (0: none) through the
    // installed factory. A clear-text "cnc-server-password" is replaced by its digest first.
    virtual void startZelServer(int port);
    // A clear-text "cnc-server-password" of the variables document becomes its digest, in the
    // document and at once in its file; a server item that is not a text item is reported.
    void secureServerPassword();
    // The same for the items read from the configuration file `path`.
    void secureConfigServerPassword(const QString &path);
    // Writes `digest` over every "cnc-server-password" text item of the file `path` (none of a
    // built-in profile); a file that cannot be written is posted to the operator.
    void keepDigestInFile(const QString &path, const QString &digest);
private:
    enum class LoadResult { Loaded, NoCandidate, AllFailed };
    // Holds the writer while the documents are read; nested holds count.
    class WriterHold;
    // Reads the first candidate that holds one whole XML document into `doc` under `mainName`,
    // whatever its size.
    LoadResult loadCandidates(const QStringList &candidates, KXmlConfig *doc,
                              const QString &mainName, QList<KXmlItem> *list);
    void holdWriter();
    void releaseWriter();
    void computeStepsPerUnit();
    void addDefaultVariables();
    void setDocumentBlocked(KXmlConfig *doc, bool blocked);
    bool documentBlocked(KXmlConfig *doc);

    // ==== Saving (zelcnc_save.cpp) ====
public:
    // Saving (zelcnc_save.cpp). Requests run on the GUI thread, the _thread writes on the
    // writer's thread (or the caller's, for the exit save).
    KDiskManager *diskManager() { return m_diskManager.get(); }
    void incConfigSaveCounter() override;
    void clearReservedCopy() override;
    // Writes the PLC configuration and the variables document at once, without refresh.
    void saveAllXML();

    // Machine state that the variables save stores.
    bool ssdOptimization = true;
    int workStatus() const override { return m_workStatus; }
    // The soft PLC wrote G-variable n: the next variables save stores it.
    void markGVariableStore(int n);
    void setFilenameEditor(const QString &name);
    void setFilenameLibrary(const QString &name);
    void setJobFlip(const KFlipTransformation &flip);
    DevDrive *devDrive() { return m_devDrive.get(); }
public slots:
    // The tools save timer's slot: stops the timer and requests the write of the tools
    // document.
    void saveXmlTConfig();
    void saveXml(bool reserv = false);
    void saveXmlXConfig();
    void saveXmlFConfig();
    void saveXmlSConfig();
    void saveXmlLConfig();
    void saveXmlPConfig();
    void saveXmlPConfig_thread() override;
    void saveXmlXConfig_thread(bool reserve) override;
    void saveXmlFConfig_thread() override;
    void saveXmlTConfig_thread() override;
    void saveXmlSConfig_thread() override;
    void saveXmlLConfig_thread() override;
    void checkXmlDuplicates();
    void saveXmlVConfigDelayed(int delay = 0);
    void saveXmlPConfigDelayed(int delay = 0) override;
    void saveXml2ConfigDelayed(int delay = 0);
protected:
    // The main job's program start point; false while no job exists (the job object is built
    // with the job control).
    virtual bool jobStartPoint(ZelXPoint &point);
private:
    // Marks a document for the writer (nothing once the writer is gone).
    void requestWrite(void (KDiskManager::*request)());

    // The NC pointer, its source line and G-variable 6063.
    void setCurrentProgress(int record, int line);
    void refreshVariablesDocument();
    // Writes a copy of `doc` made under the document lock; nothing for a blocked document.
    void saveDocument(KXmlConfig *doc, bool reserve);
    // The copy of `doc` to write, made while the caller holds the document lock; null (and
    // logged) when `doc` may not be written.
    std::unique_ptr<KXmlConfig> documentSnapshot(KXmlConfig *doc, bool reserve);
    // Writes `copy` outside the document lock; `doc` follows a file name the save chose.
    void writeSnapshot(KXmlConfig *doc, KXmlConfig *copy);
    // Refreshes the variables document (when `refresh`) and copies it in one hold of the
    // document lock, then writes the copy.
    void saveVariablesDocument(bool reserve, bool refresh);
    void savePositionAndClear();

    // ==== Group readers (zelcnc_readers.cpp) ====
protected:
    // Runs the settings readers over the loaded items.
    virtual void runSettingsReaders();
public:
    // The group readers of the profile load in their order (zelcnc_readers.cpp).
    struct SettingsReaderEntry {
        const char *name;
        void (ZelCNC::*reader)();
    };
    static const SettingsReaderEntry SettingsReaders[];
    static const int SettingsReaderCount;
protected:
    // Runs one reader of the profile load; `name` is the reader's own.
    virtual void runSettingsReader(const char *name, void (ZelCNC::*reader)());
private:
    int m_softLimitFlags = 0;

    // ==== Numeric items (zelcnc_items.cpp) ====
public:
    // Settings readers: apply an item to the run-time settings (zelcnc_items.cpp,
    // zelcnc_textitems.cpp). readCfgValue is true when the item's name is a numeric setting.
    bool readCfgValue(KXmlItem *item, double value) override;

    // Numeric and text items (zelcnc_items.cpp, zelcnc_textitems.cpp), GUI thread.
    // The machine type from its preference name: "Cutting-Table" 2, "Laser-Cutting-Table" 4,
    // "3D-Cutting-Table" 3, "Mill/Router" 0, "Lathe" 1 (exact names); any other name changes
    // nothing and is logged.
    void setCncProfile(const QString &name);
    // The display unit: "inch" (exact) shows inches, any other text millimetres.
    void setDimensionRatio(const QString &unit);
    // Display unit text and the ratio of a displayed length to a machine length (mm).
    QString dimension_unit = QStringLiteral("mm");
    double dimension_ratio = 1.0;
    // Text settings of the profile.
    QString hot_design;
    QString scan_filename;
    QString title_prefix;
    QString settings_nclist_font;
    QString settings_tree_font;
    QString language_name;
    bool single_s_code_accepted = false;
    bool multihead_enabled = false;
    // Step output format: 1 clockwise/counter-clockwise pulses, 3 pulse and direction.
    int pulse_format = 3;
    // Axis mask of the soft limits (the working-area axes), bit 0 x to bit 8 w; X, Y and Z
    // until the profile names others.
    int soft_limit_axes_mask = 0x7;

    // ==== Text items (zelcnc_textitems.cpp) ====
public:
    void readCfgTextValue(KXmlItem *item, const QString &text) override;
    // The wait of a pump event "port;on;ratio" in whole on times, as the board runs it: the
    // ratio is the on time's share of the cycle, (1 - ratio) / ratio rounded, 0 for a ratio
    // of 0.
    static int pumpWaitMultiple(double ratio);

    // Fills the appearance record `data` from the text of sub-field `key` ("color-g123" ...,
    // interface_3d_data_t::setField); an unknown sub-field is logged.
    virtual void parseColorData(interface_3d_data_t *data, const QString &key,
                                const QString &value);
private:
    // The steps of the text chain that read more than one attribute or part.
    void readColorCode(QList<CZelcolorCode> &table, const QString &text);
    void readHeadUnit(KXmlItem *item, const QString &name, const QString &rest,
                      const QString &text);
    void readMultidevPidConfig(KXmlItem *item, const QString &rest);
    void readCameraInterface(KXmlItem *item, const QString &text);
    void readBorderJog(KXmlItem *item);
    void readEvent(const QString &name, const QString &text, int kind);
    void readJoystick(KXmlItem *item, const QString &name, const QString &channel,
                      const QString &text);
    // False when the rest after "cnc-interface-" is none of the interface text items.
    bool readInterfaceText(KXmlItem *item, const QString &rest, const QString &text);

    // ==== Motion items (zelcnc_motionitems.cpp) ====
protected:
    virtual ItemRoute motionItem(KXmlItem *item, const QString &name, double value);
    virtual ItemRoute limitItem(KXmlItem *item, const QString &name, double value);
    virtual ItemRoute toolItem(KXmlItem *item, const QString &name, double value);
public:
    // Motion, limit, position, interpreter and tool items (zelcnc_motionitems.cpp). GUI thread;
    // the parser and interpreter threads read the interpreter settings through the seam.
    // Emergency deceleration of the axes x y z a b c u v w (units/s^2); setAcceleration fills an
    // entry still 0 with the axis's acceleration.
    std::array<double, 9> emergency_deceleration{};
    // Longest path interpolated as a NURBS (units), never negative.
    float nurbs_max_length = 0;
    // Stop lines of the current state.
    int CurrentMCLine = 0;
    int line_number_2stop = 0;
    // Program start point of the axes x y z a b c u v.
    std::array<double, 8> program_start_position{};
    // Processing time of the controller (s).
    double controller_processing_time = 0;
    // Default arc mode of the interpreter; bit 0: arc centres absolute.
    int default_arc_mode = 0;
    // Lift of the canned cycles after each peck (units), never negative.
    double canned_cycle_clearance = 0.2;
    // Non-zero: the parser converts jobs of a foreign CAM dialect.
    int multicam_convert = 0;
    // Z ratio of surface scanning.
    double scan_z_ratio = 1.0;
    // The tool table changed and must be saved.
    bool tools_changed = false;
    // Tool changer type, mirrored into G-variable 5600.
    int toolchanger_type = 0;
    // Inputs of the probe and the surface sensor and their inversions (the surface sensor's
    // mirrored into G-variables 5494 and 5495).
    int probe_sensor_number = 0;
    int probe_sensor_inversion = 0;
    int surface_sensor_number = 0;
    int surface_sensor_inversion = 0;
    // Tangential knife: initial angle (degrees), gear ratio, rotation speed, smallest turn angle
    // (radians) and Z programming mode.
    double knife_initial_angle = 0;
    int knife_ratio_mul = 1;
    int knife_ratio_div = 1;
    double knife_rotation_speed = 0;
    double knife_min_angle = 0;
    int knife_z_programming = 0;
    // Stores the motion acceleration of axis 0..8, marks it set, fills the axis's emergency
    // deceleration while that is 0 and restarts the short configuration push (1000 ms).
    virtual void setAcceleration(int axis, double value);
    // Stores the rapid acceleration of axis 0..8 (entry 18 + axis) and nothing else.
    void setRapidAcceleration(int axis, double value);
    // G28 (from 5161) and G30 (from 5181) home position of axis 0..7; others a debug line.
    virtual void setG28HomePosition(int axis, double value);
    virtual void setG30HomePosition(int axis, double value);

    // G-variable 5528: 1 cutting switched off for a dry run, 0 on.
    virtual void toggleSimulation(bool on);
    // The interpreter and path settings these items keep, for the parser and interpreter.
    double constantVelocityTolerance() const override { return cv_tolerance; }
    float maxLengthArcRecovering() const override { return arc_recovering_max_length; }
    float arcRecoveringTolerance() const override { return arc_recovering_tolerance; }
    double cannedCycleClearance() const override { return canned_cycle_clearance; }
    int multicamConvert() const override { return multicam_convert; }
    int defaultArcMode() const override { return default_arc_mode; }
    int softLimitControlMask() const override { return soft_limit_control; }
    int softLimitMask() const override { return m_softLimitFlags; }
private:
    ItemRoute motionLinearItem(const QString &name, double value);
    void accelerationItem(const QString &rest, double value);
    void softLimitItem(const QString &name, double value);
    ItemRoute currentStateItem(KXmlItem *item, const QString &name, double value);
    ItemRoute interpreterItem(const QString &name, double value);
    void workCoordinateItem(KXmlItem *item, const QString &name);
    ItemRoute toolChangerItem(const QString &name, double value);
    void toolDiameterItem(const QString &name, double value);
    void toolLengthItem(const QString &name, double value);
    ItemRoute knifeItem(const QString &name, double value);

    // ==== Height-control items (zelcnc_thcitems.cpp) ====
protected:
    virtual ItemRoute thcItem(KXmlItem *item, const QString &name, double value);
public:
    // Height control, PLC PID, link, variable and interface items
    // (zelcnc_thcitems.cpp, zelcnc_controlleritems.cpp, zelcnc_interfaceitems.cpp). GUI thread.
    // Interface and screens. Operator popup messages are shown.
    bool ShowPopupMessages = false;

    // Controller link and multi-axis head. Heads of a multi-head machine; the profile gave a
    // shoulder length; SPI flash block size of the PLC image's blocks (32, 64 or 128 bytes,
    // 128 until "cnc-spiflash-block-size" sets it); the version check runs in full duplex; the
    // controller version the profile gives.
    int multihead_number = 0;
    bool rtcp_shoulder_set = false;
    int spiflash_block_size = 128;
    // The version packets still to check ("version-checking-full-duplex"); 1 checks the first.
    int version_check_full_duplex = 1;
    double controller_version = 0.0;
    // A changed external-unit PID task reaches the units this long after the last change (ms).
    static constexpr int MultidevPidRefreshMs = 200;
private:
    void thcJumpItem(const QString &name, double value);
    void plcPidTaskItem(KXmlItem *item, const QString &name, double value);
    void plcPidConfigItem(const QString &name, double value);
    // Variable n of the height-control slave takes the low 16 bits of `value`.
    void setThcVariable(int n, int value);

    // ==== Controller items (zelcnc_controlleritems.cpp) ====
protected:
    virtual ItemRoute controllerItem(KXmlItem *item, const QString &name, double value);
private:
    void gvariableItem(KXmlItem *item, const QString &name, double value);
    void deviceVariableItem(const QString &name, double value, bool units);
    void boundVariableItem(const QString &name, double value);
    void multidevPidTaskItem(KXmlItem *item, const QString &name, double value);

    // ==== Interface items (zelcnc_interfaceitems.cpp) ====
protected:
    // The routing points of the numeric items, one per settings area: the interface, screens
    // and displays; motion; limits, positions and the interpreter; tools, spindle and sensors;
    // height control and PLC PIDs; the controller link, variables and external units.
    virtual ItemRoute interfaceItem(KXmlItem *item, const QString &name, double value);
private:
    ItemRoute interfaceFamilyItem(KXmlItem *item, const QString &rest, double value);
    void interfaceExtCfg(KXmlItem *item);
    void interfaceStyle(KXmlItem *item);
    void handlerLists(KXmlItem *item);
    void connectionItem(KXmlItem *item);
    void rowColumnNesting(KXmlItem *item);

    // ==== Display identifiers (zelcnc_displayids.cpp) ====
public:
    // Fills `pinsTable` from the "#define" lines of the profile's "plc/hard/pins.h"; a missing
    // or unreadable file leaves it empty.
    void readPinsH();
    // "#" + name -> value of every "#define name value" line of the pins file whose value is a
    // decimal integer; a name defined twice keeps its first value.
    QHash<QString, int> pinsTable;

    // Sizes of the screen tabs and of the tab buttons (pixels).
    int tab_size_x = 80;
    int tab_size_y = 80;
    int button_size_x = 80;
    int button_size_y = 80;
    // The PLC, system, statistics and chart tabs are shown (0 or 1).
    int plc_tab_shown = 1;
    int sys_tab_shown = 1;
    int stat_tab_shown = 1;
    int chart_tab_shown = 1;
    // 1 while the "nar" interface style is chosen.
    int nar_style_active = 0;
    // Handler names run at program start, at stop and at initialisation.
    QStringList start_handlers;
    QStringList stop_handlers;
    QStringList init_handlers;
    // One soft-wiring connection per connection item met; the connections settings page also
    // rebuilds the list.
    std::vector<std::unique_ptr<ZelConnectionItemBase>> connection_items;
    // The board's 16 encoder counters as its status records report them, and how often each
    // has changed since start (the first change only sets a connection's reference).
    std::array<quint32, 16> encoderCounters{};
    std::array<int, 16> encoderCounterChanges{};
    // The main tab bar is not built; icon size of the tab bar (pixels).
    bool no_tabbar = false;
    int tab_icon_size = 80;
    // Rebuild mode of the pendant view; touch-screen mode.
    int pendant_view_reinit = 0;
    int touch_screen = 1;
    // The 3D preview shows the program extent, its dimensions; its path tuning value.
    int view3d_show_extent = 0;
    int view3d_show_dimension = 0;
    float view3d_path_tuning = 1.0f;
    // Response period of the value displays (ms).
    int display_response_period = 100;
    // The row-and-column nesting tool: distances (mm), column and row counts (0 to 100) and
    // whether its result refreshes by itself.
    float row_col_distance_x = 0.0f;
    float row_col_distance_y = 0.0f;
    int row_col_columns = 0;
    int row_col_rows = 0;
    int row_col_auto_refresh = 0;
    // Gives an item its display identifier (`DisplayID`) from `name`, a working copy of its
    // name, which it lower-cases and cuts down in place; an item that has one keeps it. Names
    // whose number or suffix does not read, or whose number lies outside the family, get none.
    void parseDisplayItemID(QString &name, KXmlItem *item);
    // A "number" attribute: a decimal integer, a "#" name of the pins table, or "#FEEDBACK_THC"
    // and a channel (the ADC input that feeds that channel's height control).
    int attributeNumberToInt(const QString &text, bool *ok) const override;

    // ==== G-code and preference settings (zelcnc_gcodesettings.cpp) ====
public:
    // Settings readers that profile loading relies on; the others come with the settings
    // application.
    void tabpreferences_init();
    void tabgcodes_init();
    void tabstartstop_init();

    // Start, stop, G-code and preference settings (zelcnc_gcodesettings.cpp).
    // The arc mode in force (the interpreter's default is `default_arc_mode`).
    int current_arc_mode = 0;
    // Soft-limit check of long programs.
    bool check_soft_limits_4long = true;
    // The current position counts as the program start; the start point is reset on a reset.
    int current_as_start = 0;
    bool reset_on_reset = false;
    bool stop_step_jogging_on_release = false;
    // Key auto-repeat delay and interval, ms.
    int autorepeat_delay = 350;
    int autorepeat_interval = 200;
    // The tube CAD screen's defaults: pipe orientation and chuck position.
    std::array<int, 2> tube_defaults{{1, 1}};
    // The G-code options the NC parser reads.
    double circleClosingTolerance() const override { return gcodes_option.g23_circle_distance; }
    bool cameraPreprocessor() const override { return gcodes_option.camera_preprocessor != 0; }
    double cameraPreprocessorZ() const override { return gcodes_option.camera_preprocessor_z; }
    bool g18SwitchG2G3() const override { return gcodes_option.g18_switch_g2_g3; }
    bool g19SwitchG2G3() const override { return gcodes_option.g19_switch_g2_g3; }
    int m6Option() const override { return gcodes_option.m6; }
    int m50Option() const override { return gcodes_option.m50; }
    double g83SlowDownLength() const override { return gcodes_option.g83_slow_down_length; }
    bool g76Fusion() const override { return gcodes_option.g76_fusion != 0; }

    // ==== Motion settings (zelcnc_motionsettings.cpp) ====
public:
    // Motion, drives, limits and kinematics from the profile (zelcnc_motionsettings.cpp,
    // zelcnc_kinematics.cpp, zelcnc_readers.cpp), GUI thread; the planning threads read the
    // axis tables.
    // The group readers of the motion, drives and limits pages, and the motor matrix.
    void tabmotion_init();
    void tabdrivescfg_init();
    void tablimits_init();
    void parseMotorMatrix();

    // Motor code of a motor matrix text: the axis in the low four bits, 16 for a text ending
    // in "-".
    static int motorMatrixCode(const QString &text);

    // The job and motion control's setters that the readers call. setDimension stores the
    // pulses per unit of a motor by its axis code (rotary codes times 180 / pi) and mirrors the
    // value into G-variable 5530 + motor; setSoftLimit keeps one side of an axis's work area.
    virtual void setDimension(int motor, double pulses);
    virtual void setAxesConfig(int n);
    virtual void setSoftLimit(unsigned char side, unsigned char axis, double value);
    // Bit axis (minimum) and bit axis + 16 (maximum) of the sides set by setSoftLimit.
    int softLimitFlags() const { return m_softLimitFlags; }

    // Axis code of each motor channel (axisMappingCode), read by the unit model.
    std::array<SharedValue<int>, 8> axis_mapping{{0, 1, 2, 3, 4, 5, 9, 9}};
    // Mapping code of the axes x to v, from the kinematics reader.
    std::array<int, 8> axes_mapping{{0, 1, 2, 3, 4, 5, 9, 9}};
    // Kinematics code of the axes x y z a b c u v w; the readers set a to v.
    std::array<SharedValue<int>, 9> axis_kinematics{};
    // Largest speed of the axes x to v (mm/min, degrees/min for rotary axes).
    std::array<SharedValue<double>, 8> axis_max_speed{{3000, 3000, 3000, 360, 360, 360, 0, 0}};
    // The hardware key items moved out of the main item list, in reverse profile order.
    QList<KXmlItem> key_items;
    // Output that switches the servo drives on, -1 for none.
    int servo_on_output = -1;
    bool scan_rotational = false;
    // Bit j set when axis j of x, y, z, a, b, c, u, v exists.
    int axes_configuration_mask = 7;
    // The tool limits table.
    QVector<tool_limit_t> tool_limits;
    int cutting_mode_2d = 0;
    // Path blending tolerance (units), exact-stop corner angle (radians).
    double cv_tolerance = 0.01;
    SharedValue<double> exact_stop_angle{0.17453292519943295};
    // Creep speed (percent) and its time (s).
    double creep_speed_percentage = 100;
    double creep_speed_time = 0;
    int step_jog_count = 0;
    // The arc acceleration factor: an arc's centripetal acceleration counts this many times
    // against its plane axes' acceleration. 1 until "motion-acc-override" says otherwise.
    SharedValue<double> arc_override_ratio{1.0};
    // Input of the tool-length sensor, and its inversion.
    int tool_sensor_number = 128;
    int tool_sensor_inversion = 0;
    // Largest arc rebuilt from short segments (units), and the tolerance of that rebuilding.
    float arc_recovering_max_length = 0;
    float arc_recovering_tolerance = 0;
protected:
    // A reader changed `item` in place: its document is saved.
    void markItemChanged(const KXmlItem *item);

    // ==== Kinematics settings (zelcnc_kinematics.cpp) ====
public:
    // The profile loader's kinematics reader: kinematics codes, axis mapping, the forced-homing
    // option, the hardware key items and the derived acceleration items.
    void parseXMLs();
    // Writes `value` into the speed group `base` (G-variables base + 1 to base + count, one per
    // axis): an empty `axes` writes base and every axis not set explicitly before; otherwise
    // the named axes ("x" or "0" to "c" or "5", "7", "8") and marks them explicit.
    void updateXmlSpeed(int base, int count, const QString &axes, double value);

    // Axis code of a mapping text ("x1" 0 ... "c2" 8, "linear" 9, "rotational" 10; any other
    // text 0), and whether a code is that of a rotary axis (3 to 8 and 10).
    static int axisMappingCode(const QString &text);
    static bool rotaryAxisCode(int code);
protected:
    // Entries 3 to 7 of the kinematics codes, as the kinematics reader reads them.
    void readKinematicsCodes();

    // ==== Spindle and tool settings (zelcnc_spindlesettings.cpp) ====
public:
    // Readers of the settings pages still to come; each does nothing yet.
    void vestrum_init();
    void tabsurfacemeasure_init();
    void tabprobingcfg_init();
    void tabspindle_init();
    void tabtools_init();
    void tabtoollengthmeasure_init();
    void tabatc_init();

    // Spindle, tools, tool changer and measuring settings (zelcnc_spindlesettings.cpp).
    int spindle_encoder_channel = 0;
    // Default spindle speed, held twice, and the smallest speed, rpm.
    std::array<SharedValue<double>, 2> spindle_default_speed{{3000.0, 0.0}};
    SharedValue<double> spindle_min_speed{0};
    // Voltage-to-speed ratio and voltage offset of the spindle drive.
    SharedValue<double> spindle_speed_ratio{1.0};
    SharedValue<double> spindle_speed_offset{0};
    std::array<bool, 4> inverter_selected{};
    SharedValue<double> inverter_speed_ratio{1.0};
    SharedValue<bool> inverter_servo{false};
    // The inverter's register addresses as the keys of the Modbus value store.
    std::array<int, 16> modbus_register_keys{};
    // The tool numbers of the tool table; the NC parser reads them through toolList.
    QVector<int> tools_config_list;
    // Type of height controller 0 (16 or 17).
    int thc0_type = 0;
    double spindleDefaultSpeed() const override { return spindle_default_speed[0]; }
    int spindleMaxEncoder() const override { return spindle_max_encoder; }
    // The spindle drive as the speed conversions read it on the interpreter's thread: direct
    // (Modbus or servo) with the inverter's speed ratio, else analogue.
    bool spindleDirectDrive() const override { return inverter_enabled || inverter_servo; }
    bool modbusSpindle() const override { return inverter_enabled; }
    bool servoSpindle() const override { return inverter_servo; }
    double spindleDriveRatio() const override { return inverter_speed_ratio; }
    double spindleAnalogueRatio() const override { return spindle_speed_ratio; }
    double spindleGearRatio() const override { return spindle_speed_factor; }
    double spindleMaxSpeed() const override { return spindle_max_speed; }
    double spindleMinSpeed() const override { return spindle_min_speed; }
    double spindleAnalogueOffset() const override { return spindle_speed_offset; }
    bool g96FeetPerMinute() const override { return gcodes_option.g96_cs_speed == 1; }
    QVector<int> toolList() const override;
    // Replaces the configured tool numbers: from then on a program may call only these tools.
    void setToolList(const QVector<int> &tools);
private:
    void readInverters(const KXmlItem *item);
    // The pot count above the changer's forty that the operator was last told of; 0 once a
    // count within them was read.
    int m_potLimitTold = 0;
    mutable QMutex m_toolsConfigLock;

    // ==== Controller hardware settings (zelcnc_hardwaresettings.cpp) ====
public:
    void customsensors_init();
    void tabpids_init();
    void tabqx5_init();
    void tabiomapping_init();
    void tabadcmapping_init();
    void tabnetwork_init();
    void tabhardwarecommon_init();
    void tabpidanalogue_init();
    void tabpulsedir_init();
    void tabxmodbus_init();

    // Controller hardware settings (zelcnc_hardwaresettings.cpp).
    // "cnc-skip-burn-plc-romfs" and the time-out of the job-started confirmation.
    int skip_burn_plc_romfs = 0;
    // Time-out of the job-started confirmation, at least 15.
    int job_started_timeout = 30;
    // The debug file: written or not, and its name.
    bool debug_log_enabled = false;
    QString debug_log_file;
    // The debug page's reader, run each time the page is shown.
    void tabdebug_init();

    // ==== Input settings (zelcnc_inputsettings.cpp) ====
public:
    void tabhardpendant_init();
    void tabxhc_init();
    // One wireless pendant binding of `key` from a slot text and a parameter text, as the
    // loader and the pendant settings page make it: a numbered action takes the parser's
    // number (and its parameter when the parser gives one), any other text stays the action
    // text with number -1.
    std::unique_ptr<xhc_button_cfg_t> makeXhcBinding(int key, const QString &slot,
                                                     const QString &parameter);
    void tabmpgnputs_init();
    void tabhotkey_init();
    void updateWheels();
    void tabhardkey_init();
    void tabkeypanel_init();

    // Operator input devices, drawing import and interface settings
    // (zelcnc_inputsettings.cpp, zelcnc_dxfsettings.cpp, zelcnc_uisettings.cpp).
    // Key codes of the six keyboard jog keys.
    int jog_key_left = 1;

    // ==== Interface settings (zelcnc_uisettings.cpp) ====
public:
    void tab3dvisualisation_init();
    void tabscreen_init();
    void uisettings_init();
    virtual void render3d();

    // ==== Cutting-technology settings (zelcnc_plasmasettings.cpp) ====
public:
    // Plasma, height control, laser and other process settings, filled by the process readers
    // when a profile loads (zelcnc_plasmasettings.cpp, zelcnc_lasersettings.cpp,
    // zelcnc_processsettings.cpp) and read by the process control. GUI thread.
    // Plasma power supply: current-to-DAC, -PWM and -register ratios of the current set point,
    // the Modbus device address, current register and switch-on and switch-off values; a
    // non-zero device writes the set point through the enabled external units. The process
    // current in amperes.
    double plasma_dac_ratio = 0;
private:
    // The steps of the height-control reader.
    int thcBoardVariable();
    void thcControllers();
    void thcLowSpeedEvent();
    void thcKerfDetection();
    void thcRegulator();
public:
    void tabplasma_init();
    void tabgascutting_init();
    void tabcutcharts_init();
    // The cut chart items "cnc-cutcharts-ui-cfg" and "cnc-cutcharts-cfg" read into the store's
    // screen and selection settings, the rules shared by the profile load and the cut chart
    // settings page: "yes" alone is true, empty file names give "cc.xml" and "cc.csv", the
    // image height reads in C notation (150 when it does not), the torch background in
    // decimal (0 when it does not). "db_filename" goes to absoluteCutchartsPath, an empty one
    // as "Cutcharts/cutchart.sqlite"; no cut chart is loaded. A missing item leaves its
    // settings as they are, but a store without a database then takes
    // "Cutcharts/cutchart.sqlite" of the profile's folder and the default import names. True
    // when the screen item exists.
    bool readCutchartSettings();
    void tabthc_init();
    void tabexhaustcontrol_init();

    // ==== Laser settings (zelcnc_lasersettings.cpp) ====
public:
    // Die-board G-variable n (12000 to 12159) into laser mode n mod 20, made when missing, as
    // parameter (n - 12000) / 20: cut power, speed, Y speed, cut height, Y cut height, cut
    // frequency, cut duty (whole numbers truncated), third pierce time. Other numbers do nothing.
    virtual void setLaserDieBoardParameter(int n, double value);
    // The lathe: X as a diameter, the threading infeed mode and acceleration multiplier, the
    // T word's format, the spindle limit (rpm) and mode of constant surface speed.
    SharedValue<bool> lathe_x_diameter{false};
    SharedValue<int> lathe_infeed{0};
    SharedValue<double> lathe_thread_acc_multiplier{1.0};
    int lathe_t_format = 1;
    SharedValue<double> lathe_g96_max_speed{0.0};
    SharedValue<int> lathe_g96_mode{0};
    bool latheXDiameter() const override { return lathe_x_diameter; }
    int latheInfeed() const override { return lathe_infeed; }
    double threadAccMultiplier() const override { return lathe_thread_acc_multiplier; }
    double g96MaxSpeed() const override { return lathe_g96_max_speed; }
    void lasersettings_init();
    void tablaser_init();
    void tabrim2laser_init();

    // ==== Further process settings (zelcnc_processsettings.cpp) ====
public:
    int g96Mode() const override { return lathe_g96_mode; }
    // The tangential knife: the C position after homing (degrees), the second lift angle
    // (radians), the glass variant, and the knife codes of G-code supported and forced.
    double knife_home_angle = 0;
    double knife_min_angle2 = 0;
    int knife_glass = 0;
    SharedValue<bool> knife_gcode_support{false};
    SharedValue<bool> knife_gcode_forced{false};
    bool knifeGcodeSupport() const override { return knife_gcode_support; }
    // The parser forces the knife codes only where they are supported.
    bool knifeGcodeForced() const override { return knife_gcode_support && knife_gcode_forced; }
    // The largest match score (the matcher's best difference × 1000, rounded) that counts as
    // the marker found.
    int camera_min_ref = 140;
    // The factor the spindle speed conversions apply on request.
    SharedValue<double> spindle_speed_factor{1.0};
    // The 3D printer's M-code lists and thermistor charts: list or chart 1 or 2; the chart's
    // value at `degrees` by linear interpolation (0 beyond its last point or without points).
    QVector<int> printer3dMList(int which) const override;
    double getInterpolation(int which, double degrees) const override;
    static double getInterpolation(const QVector<point_2d_t> *chart, double x);
    void tablathe_init();
    void tabknife_init();
    void tabcamera_init();
    void tabflatbedcorrection_init();
    void tabheightmap_init();
    void tab3dprinter_init();
    void tabgearcutting_init();

    // ==== Drawing-import settings (zelcnc_dxfsettings.cpp) ====
public:
    void nesting_init();
    void dxfsettings_init();
    void dxf_options_init();
    double hpgl_scale = 1.0;
    double hpgl_size_x = 0;
    double hpgl_size_y = 0;
    SharedValue<double> hpgl_kerf = 0.0;
    SharedValue<double> hpgl_lead_size = 0.0;
    SharedValue<double> hpgl_lead_ratio = 1.0;
    SharedValue<int> hpgl_lead_style = 1;
    SharedValue<int> hpgl_overcut = 0;
    SharedValue<int> hpgl_overcut_size = 100;
    // What the CAM reads of these settings (zelcnc_dxfsettings.cpp); the fields above are
    // shared values, as the CAM's worker and nesting threads read them while the settings
    // pages write them.
    double mergeTolerance() const override { return merge_tolerance; }
    double contourMinLength() const override { return xml_cfg.cam_contour_min_length; }
    double contourMinArea() const override { return xml_cfg.cam_contour_min_area; }
    double importKerf() const override { return hpgl_kerf; }
    double importLeadSize() const override { return hpgl_lead_size; }
    double importLeadRatio() const override { return hpgl_lead_ratio; }
    int importLeadStyle() const override { return hpgl_lead_style; }
    int importOvercut() const override { return hpgl_overcut; }
    int importOvercutSize() const override { return hpgl_overcut_size; }
    int dxfTools() const override { return dxf_tools; }
    int internalMode() const override { return cam_internal_lead ? 1 : 0; }
    double nestingSheetWidth() const override { return xml_cfg.nest_sheet_x; }
    double nestingSheetHeight() const override { return xml_cfg.nest_sheet_y; }
    double nestingDistance() const override { return xml_cfg.nest_distance; }
    void setNestingSheetSize(double width, double height) override;
    double splineSegmentLength() const override;
    bool dxfPathOptimisation() const override;
    // Writes the sheet size and the part distance into "cnc-cfg-nesting" (made when missing).
    void nesting_update_cfg();
    // The layer of `label` takes the tool and the technology; a layer not in the table is
    // appended, enabled, with priority 0 and both knife-45 flags off. setDXFLayer returns it.
    void updateDXFLayer(const QString &label, int tool, const QString &technology);
    dxf_layer_cfg_t &setDXFLayer(const QString &label, int tool, const QString &technology);
    // Replaces the items "cnc-hpgl-layers-cfg-000" to "-199" by one item per layer.
    void saveDXFLayers();
    // The name of layer item n, "cnc-hpgl-layers-cfg-%03d".
    static QString dxfLayerItemName(int n);
    // The layer record of item n by the stored records' read rules: "enable" on for a whole
    // number other than 0, "tool" and "priority" whole numbers (0 when not), "k45-doublepass"
    // on only for "1", "k45-direction" only for "+". False when there is no such item;
    // `toolIsInteger`, when given, tells whether "tool" was a whole number.
    bool readDXFLayer(int n, dxf_layer_cfg_t &layer, bool *toolIsInteger = nullptr);
    // Where an import's program origin comes from: 0 all layers, 1 the selected layers.
    int dxf_origin = 0;
    // Tab and button sizes (pixels), the extra tabs shown, the tool view's decimals and
    // columns.
    int tab_width = 80;
    int tab_height = 80;
    int show_systab = 1;
    int show_plctab = 1;
    int show_stattab = 1;
    int show_charttab = 1;
    int button_width = 80;
    int button_height = 80;
    int tools_view_precision = 3;
    int tools_view_door = 0;
    int tools_view_shoulder = 0;
    int tools_view_diameter = 0;
    int tools_view_corrx = 0;
    int tools_view_offsetx = 0;
    int tools_view_offsety = 0;
    int tools_view_offsetc = 0;
    int tools_view_offset_plus_x = 0;
    int tools_view_offset_plus_y = 0;
    int tools_view_offset_plus_z = 0;
    int tools_view_tmeasure = 0;
    int tools_view_t2measure = 0;
    int tools_view_smeasure = 0;
    int tools_view_lathe = 0;

    // ==== Screen layouts (zelcnc_layouts.cpp) ====
public:
    // Screen layouts (zelcnc_layouts.cpp). loadXmlLayouts finds the layout of the current
    // profile ("cnc-config.xml", the variables file and its backups, "cnc-screen.xml") and
    // builds the screens; tryXml reads one variables file of the profile folder (`fileName`
    // begins with "/"), false when it is missing or damaged, and sets `found` from its parse.
    // parseScreenLayout hands the reader to the installed screens under the document lock and
    // returns whether a screen section was found; false without screens.
    void loadXmlLayouts();
    bool tryXml(const QString &fileName, bool &found);
    bool parseScreenLayout(QXmlStreamReader &reader, bool included) override;
    // The screen container's size, 0 without one; the interface style number (1 for "nar").
    int getWindowWidth() const;
    int getWindowHeight() const;
    int hmiStyle() const { return nar_style_active; }
    // The named screen panel toggled, shown or hidden for the calling widget (may be null);
    // nothing without screens. editThis opens the edit of the first listed value label of the
    // named "kdisplay" item.
    void toggleZelWidget(const QString &name, QWidget *caller);
    void showZelWidget(const QString &name, QWidget *caller);
    void hideZelWidget(const QString &name, QWidget *caller);
    void editThis(const QString &name);
    // The named quick popup shown, or toggled beside the calling widget (not null); the user
    // screen, or the named user screen, shown or toggled. toggleUser without a name does
    // nothing. Nothing without screens.
    void showPopup(const QString &name);
    void togglePopup(const QString &name, QWidget *caller);
    Q_SLOT void slotShowUser();
    void slotShowUser(const QString &name);
    Q_SLOT void toggleUser();
    void toggleUser(const QString &name);

    // ==== View factories (zelcnc_viewfactories.cpp) ====
public:
    // The view factories (zelcnc_viewfactories.cpp): each makes its view of the work screen
    // with `parent` from the item and returns it; null without a work screen. The cut chart
    // view and the cut chart list page last made (the screen container also sets the page).
    QWidget *appendGLView(QWidget *parent, KXmlItem *item);
    QWidget *appendCameraView(QWidget *parent, KXmlItem *item);
    QWidget *appendNarcutView(QWidget *parent, KXmlItem *item);
    QWidget *appendNarcutTab(QWidget *parent, KXmlItem *item, int number);
    QWidget *appendKTabView(QWidget *parent, KXmlItem *item, int number);
    QWidget *appendKTabSheet(QWidget *parent, KXmlItem *item);
    QWidget *appendFrameView(QWidget *parent, KXmlItem *item);
    QWidget *appendRowColumn(QWidget *parent, KXmlItem *item);
    QWidget *appendDxfOpen(QWidget *parent, KXmlItem *item);
    QWidget *appendDxf2Open(QWidget *parent, KXmlItem *item);
    QWidget *appendCad3dOpen(QWidget *parent, KXmlItem *item);
    QWidget *appendDncOpen(QWidget *parent, KXmlItem *item);
    QWidget *appendCentringView(QWidget *parent, KXmlItem *item);
    QWidget *appendRotationView(QWidget *parent, KXmlItem *item);
    QWidget *appendRotation2View(QWidget *parent, KXmlItem *item);
    QWidget *appendRotation3View(QWidget *parent, KXmlItem *item);
    QWidget *appendSplitView(QWidget *parent, KXmlItem *item);
    QWidget *appendToolsView(QWidget *parent, KXmlItem *item);
    QWidget *appendSawCuttingView(QWidget *parent, KXmlItem *item);
    QWidget *appendSawAutoView(QWidget *parent, KXmlItem *item);
    QWidget *appendScopeView(QWidget *parent, KXmlItem *item);
    QWidget *appendCutchartsDbList(QWidget *parent, KXmlItem *item);
    QWidget *appendTubeInfoWidget(QWidget *parent, KXmlItem *item);
    QWidget *appendStatusBarView(QWidget *parent, KXmlItem *item);
    QWidget *appendSupportView(QWidget *parent, KXmlItem *item);
    QWidget *appendRollbackList(QWidget *parent, KXmlItem *item);
    QWidget *appendView3d(QWidget *parent, KXmlItem *item);
    QWidget *appendTHCScope(QWidget *parent, KXmlItem *item);
    QWidget *appendLogView(QWidget *parent, KXmlItem *item);
    QWidget *appendTimeView(QWidget *parent, KXmlItem *item);
    QWidget *appendReportView(QWidget *parent, KXmlItem *item);
    QWidget *appendNCList(QWidget *parent, KXmlItem *item);
    QWidget *appendNCView(QWidget *parent, KXmlItem *item);
    QWidget *appendCutchartView(QWidget *parent, KXmlItem *item);
    // The screen container's tools page removed; nothing without screens.
    void removeToolsView();
    // The work screen deletes a view it replaces.
    QPointer<QWidget> cutchartView;
    QWidget *cutchartsPage = nullptr;
    // The pages the screen engine registered; not owned and never dereferenced here.
    WorkViewBase *workview = nullptr;

    // Item lists of the profile, kept by the registry.
    QList<KXmlItem> &configItems;
    QList<KXmlItem> &plcMessageItems;
    QStringList &includeList;
    QStringList &pendingWorkCoordinates;

    // ==== Display refresh (zelcnc_display.cpp) ====
public:
    // Shows an item's value on the displays bound to it; no display exists yet.
    void updateDisplay(KXmlItem *item) override;

    // One refresh pass over `itemList` (zelcnc_display.cpp).
    virtual void displayItemHandler();

    // A poller of its own for `display` (device variable `address`, read every `period` ms),
    // appended to `displayPollers`; it lives as long as the core object.
    KSDisplayItem *addDisplayPoller(KDisplayBase *display, int device, int address, int period);
    std::vector<std::unique_ptr<KSDisplayItem>> ownedPollers;
    int displayPollerCursor = 0;
    QList<action_item_t> queuedActions;
    // The clock of the queued actions' spacing, ms; a test puts its own in.
    std::function<qint64()> actionClock = monotonicMs;
    ZelJob *directRunJob = nullptr;
    ZelJob *handlerJob = nullptr;
    QString unitText;
    QString defaultJobType;
    QString jobOpenFilter;
    int controllerListenPort = 0;
    QString textCodec;
    // The wireless pendant wheel's last event and the stopwatch since it was taken; the
    // servo-enable stopwatch.
    QDateTime pendantLastEvent;

    // Every item "display-" + name takes `value` and shows it on its bound display at once.
    virtual void updateDisplay(const QString &name, double value);
    // The same, each item showing its own value; nothing calls it.
    void updateDisplay(QString name);
    // Display refresh (zelcnc_display.cpp). One display from the source its item's identifier
    // names; displays of kind -1 and 0 are passed by.
    void parseDisplayID(KDisplayBase *display, KXmlItem *item);
    // Every profile item in load order (not owned); the refresh passes walk it, and an item
    // takes part when its display is set. The profile load collects it at its end; reading a
    // document again empties it first, and removeItem takes the removed items out.
    QList<KXmlItem *> itemList;
    void collectItemList();
    // The items named `name`: the registry's, then the others of `itemList`.
    QList<KXmlItem *> itemsNamed(const QString &name);
    // Refresh passes so far; every eighth writes the current tool's used time (G-variable
    // 8025).
    int DisplayItemHandlerCounter = 0;
    // The job's "now" stamp and the times shown last (seconds): the estimate, the elapsed and
    // the extended elapsed time, kept while no job runs.
    QDateTime m_nowTime;
    int m_shownEstimate = 0;
    int m_shownElapsed = 0;
    int m_shownXElapsed = 0;
    // The soft-PLC procedure run when a sensor triggers, by the position of its name in
    // sensorItemNames; empty runs nothing.
    QString sensor_handlers[36];
    // The hand wheels wired to board inputs; the on-screen pendant's own wheel.
    QList<ZelPendant> mpg_wheels;

    // The last count of hand wheel 0 to 15 (board message 140).
    std::array<unsigned, 16> handWheelCounts{};
    // The jog velocity table, axes x, y, z, a, b, c, u, v: the signed demand in 1/32767 of the
    // axis's jog speed (0: not jogging); larger magnitudes are limited by the maximum speed.
    std::array<int, 8> jogVelocities{};

    // ==== Board data to items (zelcnc_hwitems.cpp) ====
public:
    // The connection pass: every connection fed from its source (zelcnc_hwitems.cpp).
    virtual void checkADCItems();
public slots:
    // The input/output pass after a status record: stops the status timer, then hands each
    // item of `itemList` its word or value of the record (zelcnc_hwitems.cpp).
    void updateHWItems();

    // ==== View and page slots (zelcnc_screenslots.cpp) ====
public:
    // The 3D program view turned to the viewpoint of the three angles.
    void view3Dcustom(double a, double b, double c);
public slots:
    // Slots that forward screen buttons to the views and pages (zelcnc_screenslots.cpp); each
    // does nothing while the view it needs does not exist.
    void editorArrowUp();
    void editorArrowDown();
    void editorLineEdit();
    void editorLineInsert();
    void editorLineRemove();
    void editorFontInc();
    void editorFontDec();
    void editorNumbersToggle();
    void editorSave();
    void editorNew();
    void editorSelectionBegin();
    void editorSelectionEnd();
    void editorSelectionRemove();
    void editorSelectionInsert();
    void saveAs();
    void openFile();
    void openFileConvert();
    void openFileRnC();
    void openDxfFile();
    void openProjectFile();
    void openCad3d();
    void openImageFile();
    void openRowAndColumn();
    void openFlipDialog();
    void closeFlipDialog();
    void showSimpleEdit();
    void showSimple2Edit();
    void viewZoomIn();
    void viewZoomOut();
    void view3Dxy();
    void view3Dxz();
    void view3Dyz();
    void view3Diso();
    void printRotXYZ();
    void modeShowRuler();
    void modeShowDimension();
    void modeShowWorkArea();
    void showCentringView();
    void showRotationView();
    void showSawCuttingView();
    void toggleCentringView();
    void toggleRotationView();
    void toggleSawCuttingView();
    void slotShowDiagnose();
    void slotShowCfg();
    void slotShowEdit();
    void slotShowLib();
    void slotShowVars();
    void slotShowTools();
    void slotShowLog();
    void slotShowReport();
    void slotShowSupport();
    void slotShowWork();
    void measureToolLength();
    void measureSurface();
    void testButton0Pressed();
    void testButton1Pressed();
    void testButton2Pressed();

    // ==== Height-map drivers (zelcnc_heightmap.cpp) ====
public slots:
    // The grid and path probing jobs of the loaded job, and its copies raised by the probed
    // heights, written as the job's name (the names of these jobs taken back to it first) with
    // "__zmap__.nc", "__zpath__.nc" or "__heights__.nc" and loaded as the job. Refused while a
    // job runs. A file not written (no height points, a job without moves, a failed write)
    // loads nothing: the base job, read again, stays the job (a level-1 message unless no
    // height point was probed). The corrections are read and written on a worker behind the
    // progress box "Applying the height map..." and loaded once written; one at a time, and
    // one that finds a job started or another job loaded when it ends is thrown away.
    virtual void generateZMap();
    void applyZMap();
    void generateZPath();
    void applyZPath();
    // The automatic path correction: the path probing job written, loaded and started 300 ms
    // later, armed from then on; 9394 = 99 runs zPathHandler, which (armed) writes and loads
    // the path-corrected job and starts it 500 ms later. A refused or failed step disarms,
    // with a level-1 message, and starts nothing; unarmed, zPathHandler only logs.
    void autoZPath();
    virtual void zPathHandler();
    // Stops the correction being written (applyZMap, applyZPath, the automatic road's second
    // step): the job, its name and the files stay as they were before it began.
    void cancelSurfaceApply();

public:
    // Whether a correction is being written on its worker thread.
    bool surfaceApplyRunning() const { return m_surfaceApply != nullptr; }

private:
    // 10 while an automatic path correction waits for the end of its probing run, else 0.
    int m_zPathArmed = 0;
    // The drivers' shared sequence. The probing jobs are written at once; `done` is then
    // called with whether the file was written and loaded. A correction reads the job and
    // writes its copy on a worker thread of its own, with a job of its own, behind the
    // progress box, the window staying live; `done` is called on this thread once it has
    // ended (false when refused, cancelled or not written). False when refused at once.
    enum { GridProbing, PathProbing, GridCorrection, PathCorrection };
    bool runSurfaceDriver(int driver, std::function<void(bool)> done = {});
    // The end of a correction on this thread: the copy taken or thrown away, the job loaded.
    void endSurfaceApply();
    // Cancels a running correction and waits for its thread (the shutdown's).
    void stopSurfaceApply();
    struct SurfaceApplyRun;
    QThread *m_surfaceApply = nullptr;
    std::shared_ptr<SurfaceApplyRun> m_surfaceApplyRun;

    // ==== Update prompts (zelcnc_updateprompts.cpp) ====
public slots:
    // The screens' update buttons. Each asks in a box with cancel and OK (600 x 150, the
    // board-name prompt 600 x 250) and runs its update on OK only: the firmware flashing
    // (updateKFirmware), the software update (sets updateSoftwareRequest first, then
    // doDownloadLastbuildFile), the profile value and the board name below. The offline
    // prompt (600 x 200) only tells the operator to insert the drive: its box has no OK.
    void askUpdateKFirmware();
    void askUpdateSoftware();
    void askUpdateSoftwareOffline();
    void askUpdateProfile();
    void askUpdateBoardName();
    // G-variable 8949 stored as the item "cnc-gvariable-8949" of the main document (created
    // when missing, the document flagged for saving).
    void doUpdateProfile();
    // The loader told the model code of boardModelNumber (5 0x850, 7 0x700, 8 0x800, 9 0x900,
    // 10 0x1000, 12 0x1200); any other selector sends nothing.
    void doUpdateBoardName();
    // Nothing: the offline update starts from the drive.
    void doUpdateSoftwareOffline();

    // ==== The profile's unit (zelcnc_unitconversion.cpp) ====
public slots:
    // Asks whether to change the profile to the other unit (600 x 300, cancel and OK); OK runs
    // doGUIUnitToggle, cancel changes nothing.
    void askGUIDimensionToggle();
    // Converts the loaded profile to the other unit at once: speeds and accelerations (by 25),
    // steps per unit, the working area and the border zones (by 25.4), additional axis 0, the
    // maximum axis speeds, the process G-variables and PLC items, the unit items and
    // G-variables 8591 and 4006, the OEM jog panel and the shape-library folders; flags the
    // main and PLC-variable documents for saving. Items the profile lacks are skipped; nothing
    // is rolled back. The operator restarts for the rest of the system to read the new unit.
    void doGUIUnitToggle();
public:
    // Makes the shape-library folders (LibFolders, filled from "lib" when empty) match the unit:
    // the unit's own library on and the other's off, both listed; rewrites the items
    // "cnc-library-path-001" on in list order (items from number 32 on stay).
    void fixLibraryUnit();

    // ==== The OEM profile set (zelcnc_oem.cpp) ====
public slots:
    // Brings an OEM panel PC up to the OEM's built-in profile set (":/vestrum/"): the update
    // files into HOME + "/Vestrum-Update", the five OEM profiles into the profiles folder (a
    // missing profile folder is made, with its "cnc-variables.xml", only once), the cut charts
    // into the OEM cut-chart folder when it exists (ZelEndpoints::oemCutchartsFolder), then the
    // OEM defaults of the loaded profile, its documents flagged for saving and the hardware PLC
    // rebuilt and reflashed. Every step runs whatever the earlier ones achieved; failed copies
    // go to the debug log only. No screen calls it. GUI thread.
    void updateVestrumProfile();
    // Replaces the remote-desktop tool's configuration: removes the two files below HOME +
    // "/.config/vestrum/rustdesk" and places the bundle's script and two configuration files in
    // the OEM update folder. GUI thread.
    void rustdeskSetup();
    // Writes the VST101 pendant's 31 key bindings ("xhc-pendant-key-N", value 0, "slot" and
    // "parameter" where the key has one) into the main configuration document, in memory;
    // other keys and other attributes stay. Saving is the caller's. GUI thread.
    void loadVestrumVst101();

private:
    // Creates the G-variable item `name` ("cnc-gvariable-N") with `value`, G-variable N with
    // it, when no item of that name exists; the created item, else null.
    KXmlItem *addMissingOemVariable(const QString &name, double value);

    // ==== OEM machine presets (zelcnc_presets.cpp) ====
public:
    // A write of G-variable 8590: applies the machine preset whose code is `code` rounded
    // (halves away from zero) to the loaded profile, in memory: steps per unit and working
    // area, the drive and plasma settings, the description file, then the configuration
    // pushed to the motion core and the board and the hardware PLC rebuilt and reflashed.
    // 50000 loads the VST101 key map (main document flagged for saving), 50001 sets up the
    // remote-desktop tool. Only while the machine is idle: otherwise nothing changes and the
    // operator reads why (level 1). Any other code, a value that is not finite or lies outside
    // the integer range changes nothing ("KRNR Switcher: Unknown profile address;"). GUI
    // thread.
    virtual void switchKRNR(double code);
    // The preset's common step: steps per inch and limits in inches, converted when the
    // profile is metric (steps per millimetre to four decimals, millimetres to tenths).
    void fixKRNR(double stepsX, double stepsY, double stepsZ, double minX, double minY,
                 double minZ, double maxX, double maxY, double maxZ);
    // The drive and tool fix-ups of the presets (the router one has no preset code).
    void fixKRNStepper(int code);
    void fixKRNServo();
    void fixKRNPlasma();
    void fixKRNRouter();
    // Writes `value` into the existing item `name` (clamped to the range it has), then gives
    // the item the range min, max, step (attributes and the clamping range); a missing item
    // stays missing.
    void fixXmlItem(const QString &name, int value, int min, int max, int step);
    // Replaces the loaded profile's "description" file with `text` and CR LF, in the local
    // 8-bit encoding; a file that cannot be written is a debug line.
    void setProfileDescription(const QString &text);

private:
    // The plasma and router fix-ups' shared part: the motor matrix (motors 0 to 5), the board's
    // variables 112 to 119 of block 2, the dwell, the command queue and the tangential knife.
    void fixKRNMachineHead(const char *const motors[6], const unsigned short boardValues[8]);
    // Sets the G-variable item `name` to `value` when it exists, and its G-variable with it:
    // every save stores the variable's value into the item.
    void setPresetVariableItem(const QString &name, double value);

    // ==== Screen item dispatchers (zelcnc_hotitems.cpp) ====
public:
    // Action dispatchers of screen items and the named toggle controls of the screens
    // (zelcnc_hotitems.cpp). GUI thread.
    // A dispatcher made from the item's action attributes (or from an increment or decrement
    // action of a value item shown as `name`), appended to hotDispatchers and returned; the
    // core object owns it.
    KHotDispatcher *appendHotItem(KXmlItem *item);
    KHotDispatcher *appendHotItem(const QString &action, const QString &name);

    // The screen design mode (zelcnc_hotitems.cpp): a control built for the item `name`
    // becomes the hot design control when the hot design name (hot_design, the text setting
    // "hot-design") is not empty and equals `name`; the last such control wins, and a null
    // one changes nothing. Cleared when the control goes.
    void checkHotDesign(QWidget *widget, const QString &name);
    QPointer<QWidget> hotDesignControl;
    // The toggle switches of the screens that show the named core functions ("coordinates",
    // "jog-enable", "jog-mode", "soft-limits", "mist", "flood", "spindle", "ccw-spindle"), by
    // name; not owned, cleared when the switch goes.
    QHash<QString, QPointer<QObject>> toggleControls;
    // Read by the mixed position displays: 0 work coordinates, otherwise machine coordinates.
    int coordinatesFlag = 0;
    // The spindle's state (0 off, 1 clockwise, 2 counter-clockwise) and the coolants'.
    int spindleToggleState = 0;
    bool mistOn = false;
    bool floodOn = false;
public slots:
    void toggleButtonCoordinates();
    // Spindle on ("M03", counter-clockwise "M04") or off ("M05") as a direct PLC command with
    // the parameter "#5524"; mist "M07", flood "M08", both off "M09".
    void toggleButtonSpindle();
    void toggleButtonCCWSpindle();
    void toggleButtonMist();
    void toggleButtonFlood();
    // The operate screen's refresh (WorkViewBase::updateView); nothing without one.
    void workviewUpdate();

    // ==== Modal popups (zelcnc_modal.cpp) ====
public slots:
    // The ends of the modal stack (zelcnc_modal.cpp). A rejected popup: every entry taken off
    // the stack and the removal list, the profile popups, the radio box and the progress box
    // that refer to it cleared, and deleted later. Once one is accepted, every popup of the
    // removal list ends in the same way; one marked as an MDI entry first runs the line of its
    // keyboard dialog (split at ";") and adds it to MDIhistory once it ran (an empty removal
    // list, or an MDI entry without a keyboard dialog, is reported to the operator).
    void kwidget_rejected(KWidget *popup);
    void kwidget_accepted();
    // The value typed on the number pad applied by the first pending code line
    // (confirmedDirectRun): "direct-run" fills "%v" of the template after it and runs it,
    // "cnc-gvariable-N" sets G-variable N (5522 the jog step) and its item,
    // "cnc-tool-length-add" adds to the tool lengths; empty lines or an empty value are told in
    // an information box.
    void qwertyTextAccepted(QString line);
    // Confirmation before cutting starts at the current position; OK runs playerPlayEdge.
    void confirmPlayEdge();
    // The floating on-screen keyboard (made once, parent the screen container): shown, or
    // hidden when it is visible.
    void showVKeyboard();
    void toggleVKeyboard();
    // The work view's input box opened with the MDI line box's text; its accepted text put
    // before the box's last entry and made current.
    void showInputBox();
    void qwertyAccepted();
    // Yes (560) and no (559) handed to actionToModal.
    void modalYes();
    void modalNo();
public:
    ZelInterpreter *interpreter() { return m_interpreter.get(); }

    // Machine state made with the core object.
    KHeightMap m_heightMap;
private:
    // The last plate alignment: angle (radians) and corner; the step of its sequence, the
    // no-start flag of the three-point one, and whether its progress box is open.
    double m_plateAngle = 0.0;
    double m_plateX0 = 0.0;
    double m_plateY0 = 0.0;
    int m_plateStep = 0;
    int m_plateNoStart = 0;
    bool m_plateProgressOpen = false;
    // One step of either sequence; `three` picks the calculation and the start rule.
    void plateSequenceStep(bool three);
    // The result of a calculation, or zeros and a message when the edges give no corner.
    void setPlateResult(double angle, double x0, double y0, double k1, double k2);
public:
    KHeightMap *heightMap() override { return &m_heightMap; }
    CCutprocessData cutProcess;
    ZelPendant pendants[2];
    // The two extra axes, filled by the motion reader.
    axis_plus_cfg_t axes_plus[2];
    // Motor code of each motor channel: low four bits the axis, bit 4 a negative direction.
    std::array<quint8, 16> motor_matrix{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    // The input events the board watches (triggers, timers and the emergency-stop input).
    QList<zelcnc_event_t> plc_events;
    interface_3d_data_t view3dData;
    QStringList sensorItemNames;
    // The open modal popups, oldest first (the last is the top), and the accepted or rejected
    // ones whose end is still to be processed (no duplicates). Not owned.
    QList<KWidget *> modalPopups;
    QList<KWidget *> Modal2Remove;
    // The modal stack (zelcnc_modal.cpp). addModal appends; removeModal enters the popup in the
    // removal list once; takeModal takes its first entry off the stack and returns it (null
    // when absent); deleteModal removes every entry; takeModal2Remove its first removal entry.
    // modal() is the top, null for an empty stack.
    void addModal(KWidget *popup);
    void removeModal(KWidget *popup);
    KWidget *takeModal(KWidget *popup);
    void deleteModal(KWidget *popup);
    void takeModal2Remove(KWidget *popup);
    KWidget *modal() const { return modalPopups.isEmpty() ? nullptr : modalPopups.last(); }
    // The popups opened to reload, load and save a profile, null when none is open.
    KWidget *reloadProfilePopup = nullptr;
    KWidget *loadProfilePopup = nullptr;
    KWidget *saveProfilePopup = nullptr;
    // The number pad over the active window (nothing while a keypad is open): with the item's
    // confirmation message or `message`, the pending code lines set to `lines`; or for a
    // "direct-run:" action text (cut at every ":", the message "Run Code: " and the code) or a
    // "cnc-gvariable-" one (the text alone, no message); any other text opens nothing.
    void numpadBox(KXmlItem *item, QStringList &lines);
    void numpadBox(QString &message, QStringList &lines);
    void numpadBox(QString code);
    // A Cancel and OK box with `message` (or the item's confirmation message); OK runs `lines`
    // through directRunConfirmed.
    void confirmDirectRun(QString &message, QStringList &lines);
    void confirmDirectRun(KXmlItem *item, QStringList &lines);
    // The radio box of `item` (an open one replaced), with the item's confirmation message and
    // its fontSize, radioSize and fontFamily; OK runs radioBoxSelected.
    void confirmRadioBox(KXmlItem *item);
private:
    // The profile popups, radio box and progress box of an ended popup cleared, and the popup
    // deleted later.
    void forgetEndedPopup(KWidget *popup);
    // The accepted MDI entry `popup`: its keyboard dialog is itself, or else the last of the
    // keyboard dialogs that all leave the stack while the popup goes on top again; the dialog's
    // line run and added to MDIhistory, and `popup` becomes the dialog. False, with the
    // operator told, without one.
    bool runMdiEntry(KWidget *&popup);
    // The number pad opened with `message`, its text applied by qwertyTextAccepted.
    void openNumpad(const QString &message);
public:
    ZelPendant &soft_pendant_wheel = pendants[0];

    // ==== Message log (zelcnc_messagelog.cpp) ====
public:
    // A line for the message log file: appended with "\n" to the file named by the attribute
    // "filename" of "cnc-debug-cfg" in the folder "zelCNC" of the home folder (made when
    // missing), opened and closed for the line, while "enabled" is "yes" and the name is not
    // empty. A file that cannot be opened loses the line (a debug line names the path), so
    // does a name that debugLogNameAllowed refuses (the file is not touched). On the GUI
    // thread the line also goes to the debug view of the screens. Any thread.
    void appendDebug(const QString &text);
    // Whether `name` keeps the message log file inside the folder "zelCNC" of the home folder:
    // a relative name with no ".." part (separators "/" or "\\"). The empty name (no file) is
    // allowed.
    static bool debugLogNameAllowed(const QString &name);
    // A new operator message's line (the message queue calls it on the thread that queued
    // the message): appendDebug, then messageEvent(line).
    void zelmessage(const QString &line) override;

    // ==== Settings lock (zelcnc_password.cpp) ====
private:
    bool m_notConfigured = true;
    // The settings lock (zelcnc_password.cpp). The stored form is empty while the factory
    // password is in force and its salted form is not made yet; the factory password is kept
    // only until then. Whether the stored password is the empty one is known whenever the
    // stored form is set or read.
    void setFactoryPassword(const QString &password);
    void makeFactoryPasswordForm();
    void readPasswordForm(const QString &text);
    QString m_passwordForm;
    QString m_factoryPassword;
    bool m_passwordEmpty = false;
    bool m_passwordAccepted = false;
    QTimer m_noTrafficTimer;
    QTimer m_configureTimer;
    QTimer m_configure1Timer;
    QTimer m_multidevPidTimer;
    QTimer m_hcontrolVrefTimer;
    QTimer m_xPendantMoveTimer;
    QTimer m_dncLineTimer;
    QTimer m_workOffsetViewTimer;
    QTimer m_hwItemsTimer;
    QTimer m_hKeysItemsTimer;
    QTimer m_joggingTimer;
    QTimer m_waterJetTimer;
    // The waterjet override ramp's target and present value.
    double m_waterJetTarget = 0.0;
    double m_waterJetCurrent = 0.0;
    quint32 m_exhaustOnMask = 0;
    quint32 m_exhaustOffMask = 0;
    QTimer m_softLimitsTimer;
    QTimer m_laserPresetTimer;
    std::unique_ptr<QTimer> m_configureStageTimer;
    // Coarse timer ids of the main loop: 128, 1,111, 200, 622 and 300 ms (the 50 ms one is
    // m_fifoTimer), the watchdog's and the external units'; -1 while not started.
    int m_timer128 = -1;
    int m_timer1111 = -1;
    int m_timer200 = -1;
    int m_timer622 = -1;
    int m_timer300 = -1;
    int m_watchdogTimer = -1;
    int m_multidevTimer = -1;
    std::unique_ptr<KFlatbedCorrectionBase> m_flatbedCorrection;
    std::unique_ptr<XStandAlone> m_standAlone;
    std::unique_ptr<KToolManagerBase> m_toolManager;
    std::unique_ptr<ZelCameraDataBase> m_cameraData;
    // The vision test value, set by G-variable 9602.
    int m_visionTest = 0;
    std::unique_ptr<ZelMeasurementBase> m_measurement;
    std::unique_ptr<KCutchartsBase> m_cutcharts;
    std::unique_ptr<KHyperthermComBase> m_hyperthermCom;
    std::unique_ptr<CPLCCompilerBase> m_plcCompiler;
    std::unique_ptr<KPLCBuilderBase> m_plcBuilderHelper;
    DialogDispatcher *m_dialogDispatcher = nullptr;
    std::unique_ptr<ZelReportBase> m_report;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<ZelModbusBase> m_modbus;
    std::unique_ptr<ZelXHCBase> m_xhc;
    // Made last, stopped first.
    std::unique_ptr<KDiskManager> m_diskManager;
public:
    // The analogue joystick channels: x, y, z, a, b, c, two spare ones, and the height
    // control channel that "thc" and "dev_thc" share.
    static constexpr int JoystickChannels = 9;
    static constexpr int JoystickThcChannel = 8;
    std::array<adc_joystick_t, JoystickChannels> adc_joysticks{};
    QList<cutchart_image_t> cutchart_images;
    QList<plc_message_t> plc_messages;
    // The external units' PID configurations, in the order the items came; never moved.
    std::vector<std::unique_ptr<multidev_pid_config_t>> multidev_pid_configs;
    // Appearance of the 2D view and of the 2D preview (the 3D view's is view3dData).
    interface_3d_data_t view2dData;
    interface_3d_data_t view2dPreviewData;
    // The 2D view paints antialiased; the line width (pixels) and font size (points) of its
    // dimensions, whose colour is view2dData's.
    bool smoothing_2d = false;
    double dimension_line_width = 1.0;
    double dimension_font_size = 10.0;
    // The settings lock (zelcnc_password.cpp), GUI thread. The stored form of its password is
    // 128 lower-case hexadecimal digits (printHEX) of a 64-byte buffer: the format tag (the
    // bytes "zlk1" and the digest's iteration count, 32-bit little-endian), a 16-byte random
    // salt, the PBKDF2-HMAC-SHA256 digest of the password (PasswordDigest::derive), and zeros.
    // No entered password is kept, and no password or stored form is logged or shown.
    static constexpr int PasswordIterations = 25000;
    // The password's stored form with a fresh salt becomes the lock's; the lock closes.
    void passwordInit(const QString &password);
    // The first `count` bytes as two lower-case hexadecimal digits each, the low half-byte's
    // digit first.
    static QString printHEX(const QByteArray &bytes, int count);
    // Opens the lock when `entered` is the password; whether it is. Null checks nothing.
    bool checkPassword(const QString *entered);
    // Whether `entered` is the password; the lock stays as it is.
    bool verifyPassword(const QString &entered);
    // The lock is open: the password was given since the lock last closed, or it is empty.
    bool isPasswordAccepted() const { return m_passwordAccepted || m_passwordEmpty; }
    // passwordInit, then the stored form into "cnc-interface-configuration-password" and the
    // main configuration document flagged for saving.
    void passwordSave(const QString &password);
    // The stored form, made from the factory password first when it is still in force.
    const QString &passwordStoredForm();
    // The lock's own flag, without the empty password.
    bool passwordAccepted() const { return m_passwordAccepted; }

    // ==== Profile exchange with the support server (zelcnc_supportftp.cpp) ====
public:
    // The archive's name on the support server: the profile name, "_", the identifier as 16
    // lower-case hexadecimal digits (most significant first), "_", the local time `when` as
    // year, "-", month and day, "-", hours, minutes and seconds, then ".prf".
    static QString supportArchiveName(const QString &profile, quint64 uid, const QDateTime &when);
    // The support server's address of the file `name` in its root: ftp, the host and port of
    // the endpoints, the user "upload" with the service password. The name is set as a path,
    // so no character of it can become a query, a fragment or another folder's part.
    static QUrl supportFtpUrl(const QString &name);
    // The current profile's folder packed and uploaded under the name made for `when`; the
    // upload's end runs profile2ftp_finished.
    void profile2ftpAt(const QDateTime &when);
    // The archive of the upload under way; empty otherwise.
    QByteArray supportArchiveBytes;
    // The last upload, while it exists.
    KUpload *supportUpload() const { return m_supportUpload; }
public slots:
    // The support page's "Store Profile on zelCNC Server": the upload at the present time.
    void profile2ftp();
    // The upload's end: the bytes dropped, and the operator told whether the server has the
    // profile (a 300 x 200 box either way).
    void profile2ftp_finished();
    // Loading goes through the support page; the core object has nothing to do.
    void ftp2profile();
private:
    QPointer<KUpload> m_supportUpload;

    // ==== Profile archive (zelcnc_profilearchive.cpp) ====
public:
    // The ".prf" records of every file of the profile walk under `folder` (ProfileWalk,
    // ProfileArchiveFile) appended to `ba`; a file too large for the record's fields is left out
    // with a log line. The walk's result.
    bool profile2ba(QString folder, QByteArray *ba);
    // One Profiles_Content row per file of the walk under `folder` inserted into `db` with the
    // entry `id`: FileName and Path "/" + its path below the profiles folder, Content the
    // lower-case hexadecimal text of qCompress at level 9, FileSize the uncompressed size, all
    // bound values. A failed insert logs "(4)SQL-ERROR:", sets `insertFailed` (when given) and
    // the walk goes on. The walk's result.
    bool profile2DB(QString folder, int id, QSqlDatabase *db, bool *insertFailed = nullptr);
public slots:
    // The profile keys, each opening its dialog through the screens (ZelDialogsBase), one of
    // each at a time (a request while one is open is dropped): loadProfile (Ctrl+L) the
    // archive's load dialog, saveProfile (Ctrl+Z) its save dialog, reloadProfile (Ctrl+X) the
    // restart dialog. Their acceptance runs the ...Confirmed slot, which forgets the dialog.
    void loadProfile();
    void saveProfile();
    void reloadProfile();
    // The current profile's folder stored in the archive ProfilesArchive under the save
    // dialog's name, comment and date: its folder and tables made when missing, the entry's
    // Profiles row found or inserted, its content rows replaced by profile2DB, all in one
    // transaction, rolled back (the earlier rows kept, the operator told) when an insert
    // fails. A name that cannot name a profile folder is refused, as a restore could never
    // bring it back; an archive that does not open is told to the operator.
    void saveProfileConfirmed();
    // The load dialog's row becomes the restore (kglobal.archiveProfileId and pendingProfile)
    // and signalRestoreProfile() is emitted; without rows or a current row "Error while
    // restore profile from Archive", without a selected cell "Cannot restore, no profile
    // selected", with an empty name "Error to restore Profile: Profile Name is empty"; a name
    // that cannot name a profile folder "Profile name not allowed: %1".
    void loadProfileConfirmed();
    // 100 ms later (the restart dialog has stored the name by then): reloadProfileDelayed().
    void reloadProfileConfirmed();
    // The requested profile checked and signalChangeProfile() emitted: an empty name restarts
    // with the current profile; a name that cannot name a profile folder ("Profile name not
    // allowed: %1"), or of a folder that does not exist, is refused with an operator message
    // and the request emptied.
    void reloadProfileDelayed();
    // The radio box's OK: the box forgotten, its chosen text the next profile name and
    // signalChangeProfile() emitted; a text that cannot name a profile folder is refused as
    // in reloadProfileDelayed.
    void radioBoxSelected();

    // ==== Profile keys (zelcnc_profilekeys.cpp) ====
public:
    QList<KHotDispatcher *> hotDispatchers;

    // ==== EtherCAT master program installation (zelcnc_ecatinstall.cpp) ====
public slots:
    // Fetches the newest EtherCAT master program over https from the update server, unless an
    // installation is under way; an address that is not https is refused before any request.
    void updateCATFirmware();
    // Installs the fetched program: the local copy "zelCAT_yyyyMMdd_hhmmss" in the working
    // folder, then on the EtherCAT computer (the controller address) as the service account
    // the running program stopped, the copy stored and started. Only a download that ended
    // without error, over https with status 200 and with data, is installed; the remote steps
    // run only for a dotted IPv4 controller and "-L" address and a password of letters and
    // digits. The download is forgotten in every case.
    void catFirmwareReady();

public:
    // The installation download while one is under way, else none.
    KDownload *catDownload() const { return m_catDownload.get(); }

private:
    std::unique_ptr<KDownload> m_catDownload;
    // Whether the controller address, the "-L" address, the password and the known-hosts file
    // can go into the remote steps' command lines unchanged; each refusal is logged.
    bool catRemoteStepsAllowed() const;
    // The three remote steps; each logs its three runner lines, none stops the next.
    void runCatRemoteSteps(const QString &localFile);

    // ==== Software update (zelcnc_softwareupdate.cpp) ====
public slots:
    // Fetches the update server's "lastbuild" file unless an update download exists. An
    // update host that is not https is refused before any request, on the operator message
    // list, and ends the request.
    void doDownloadLastbuildFile();
    // Reads the fetched "lastbuild" file into SoftwareFileSize and forgets the download; with
    // the update request flag set and a size above 0 it fetches the program file. The flag is
    // cleared in every case.
    void lastbuildFileReady();
    // Fetches the program file unless an update download exists; the same refusal as above.
    void downloadSoftwareUpdate();
    // Checks, test-runs and installs the fetched program file (SoftwareUpdate, core mode);
    // the download is forgotten on every outcome, so that the operator can try again.
    void doUpdateSoftware();

public:
    // The update download while one runs (first the "lastbuild" file, then the program
    // file), else none.
    KDownload *updateDownload() const { return m_updateDownload.get(); }
    // True while a fetched program is being test-run and installed; no update starts then.
    bool softwareUpdateRunning() const { return m_softwareUpdate != nullptr; }
    // Set by the update question: the next "lastbuild" read goes on to the program's download.
    qint32 updateSoftwareRequest = 0;

private:
    std::unique_ptr<KDownload> m_updateDownload;
    // The install under way (a child of the core object), else none.
    SoftwareUpdate *m_softwareUpdate = nullptr;
    // The update download's bytes, taken over and the download scheduled for deletion (it is
    // the sender of the running slot); empty for a transfer that failed or was not https.
    QByteArray takeUpdateDownload();
    // Starts the update download of `url` into `ready`; an empty URL (not https) puts
    // `refusal` on the operator message list instead and gives false.
    bool startUpdateDownload(const QUrl &url, const QString &refusal, void (ZelCNC::*ready)());

public:

    // ==== Action vocabulary (zelcnc_actions.cpp) ====
public:
    // A key action for the top modal popup (zelcnc_actions.cpp): with no popup open, 560
    // accepts and 559 rejects the shown Cancel/OK and OK boxes (560 ends there, false); then
    // the focused line edit's editing keys, else the action's key posted to the top popup as
    // a press (`released`: a release). False for an action without a key; `reportOnly` posts
    // nothing.
    virtual bool actionToModal(int action, bool released, bool reportOnly);
    // The editing keys 555 up, 556 down, 557 left, 558 right, 602 delete and 603 backspace
    // applied to the focused widget when it is a QLineEdit itself; false when nothing acted.
    bool sendKeyPressToFocus(int action);
    // The key panel's shift layer (604 on, 605 off) and the named keys of the "xkey" actions
    // (606 press, 607 release; `parameter` the key name) for the focused widget.
    void sendZelKey(int action, bool released, QString *parameter);
    // The key panel's shift layer: "xkey" bindings whose shift flag equals it run.
    bool zelkey_shift = false;
    // The floating on-screen keyboard, made on first use and kept (it goes with the screen
    // container, its parent).
    QPointer<QWidget> vKeyboard;
    int jog_key_right = 2;
    int jog_key_up = 4;
    int jog_key_down = 3;
    int jog_key_pgup = 6;
    int jog_key_pgdown = 5;
    // The wireless pendant's key bindings in key order.
    std::vector<std::unique_ptr<xhc_button_cfg_t>> xhc_buttons;
    // The wired pendant, which the board serves itself: input numbers (-1 none) of the jog
    // keys of axes x, y, z, a, b, c, u, v, of the buttons and of the extra-axis keys; per MPG
    // channel enabled, encoder address, axis (14 and 15: from G-variables), travel per count
    // (units) and multiplier.
    std::array<int, 8> hard_pendant_jog_minus{{-1, -1, -1, -1, -1, -1, -1, -1}};
    std::array<int, 8> hard_pendant_jog_plus{{-1, -1, -1, -1, -1, -1, -1, -1}};
    int hard_pendant_stop = -1;
    int hard_pendant_start = -1;
    int hard_pendant_emergency = -1;
    std::array<int, 4> hard_pendant_eaxis_plus{{-1, -1, -1, -1}};
    std::array<int, 4> hard_pendant_eaxis_minus{{-1, -1, -1, -1}};
    std::array<bool, 4> hard_pendant_mpg_enabled{};
    std::array<int, 4> hard_pendant_mpg_addr{{15, 15, 15, 15}};
    std::array<int, 4> hard_pendant_mpg_axis{{15, 15, 15, 15}};
    std::array<double, 4> hard_pendant_mpg_step{{0.001, 0.001, 0.001, 0.001}};
    std::array<double, 4> hard_pendant_mpg_mul{{1.0, 1.0, 1.0, 1.0}};
    // Jog overspeed (percent) while Shift or Ctrl is held, and whether it is active.
    int shift_jog_speed = 100;
    int ctrl_jog_speed = 100;
    bool shift_jog_enabled = false;
    bool ctrl_jog_enabled = false;
    int hardkey_first_press_filter = 0;
    // The catalogue of assignable actions (zelcnc_actions.cpp): their keys in the order the
    // settings pages offer them and, parallel, their translated labels; entry 0, "fake",
    // stands for "Not defined". Built once by the constructor.
    QStringList hotkey_slot_keys;
    QStringList hotkey_slot_labels;
    void initHotkeySlotList();
    // The action number, and for the G-variable actions the parameter, of an action text;
    // false when the text is no known action (the outputs are then untouched).
    virtual bool parseHotkeyAction(QString action, int &number, QString &parameter);
    // The drawing-import tools the import screens offer.
    bool dxf_layers = true;
    bool dxf_knife = true;
    bool dxf_hknife = true;
    bool dxf_creasing = true;
    bool dxf_pocket = true;
    bool dxf_knife45 = true;
    bool dxf_sknife = true;
    bool dxf_kissknife = true;
    bool dxf_spindle_multi = true;
    bool dxf_spindle_single = true;
    bool dxf_router_s = true;
    bool dxf_router_v = true;
    bool dxf_pen = true;
    bool dxf_laser_pointer = true;
    bool dxf_laser = true;
    bool dxf_plasma = true;
    bool dxf_marking = true;
    bool hide_dxf_options = true;
    // Largest gap (units) at which imported segments are joined.
    SharedValue<double> merge_tolerance = 0.005;
    // HPGL import: the G-code header and footer, the tool count, offsets, scale, sheet size,
    // kerf and lead size (units), lead ratio and style, overcut and its size.
    QString dxf_header;
    QString dxf_footer;
    SharedValue<int> dxf_tools = 0;
    double hpgl_offset_x = 0;
    double hpgl_offset_y = 0;

    // ==== Action entry points (zelcnc_applyaction.cpp) ====
public:
    // The string entry point of the actions (zelcnc_applyaction.cpp): `action` with
    // `number` the hot-key table index it belongs to (negative: none), `item` the key's or
    // button's profile item (may be null) and `flag` the release. An item's pre-parsed number
    // (above 0) goes to applyNAction at once; a text that comes less than 32 ms after the last
    // one that ran waits in `queuedActions`; the rest runs the string-only actions. What does
    // not read is written to the debug log.
    virtual void applyAction(const QString &action, int number, KXmlItem *item, bool flag);
    // The hot-key table (Qt key bindings and hardware keys of the profile, in the order of
    // the action items); the G-variable forms of applyAction read and step its entries.
    QList<SHotkeyItem> HotKeysList;
private:
    // The rows of applyAction's string-only actions: `a` the action text, `p` its parameter,
    // `r` the text after the row's prefix.
    void runStringAction(const QString &a, const QString &p, int value, KXmlItem *item,
                         bool flag);
    void applyPlayerText(const QString &r);
    void applyJogModeText(const QString &r);
    void applyPendantSetting(const QString &r, const QString &p);
    void applyGVariableStep(const QString &a, bool increment);
    void applyHotkeyVariable(const QString &a, int value);
    // Whether `a` is a "cnc-gvariable-" switch, change, set, vset, clear or toggle text.
    static bool isGVariableText(const QString &a);
    void applyShowWidget(const QString &r);
    void applyJogText(const QString &r);
    void applyToggleButton(const QString &r);
    void applyZelWidget(const QString &r, const QString &p);
    // "mdi-play", "mdi-open", "pendant-play", "servo-pid-on", "servo-pid-off" and the
    // "toggle-button-" texts; false for another text.
    bool applyScreenWordAction(const QString &a);
    // "panel/A/B" of "cnc-password-widget-": panel shown when A is B plus the panel code
    // offset, hidden otherwise.
    void applyPanelCode(const QString &rest);
public:
    static ToggleButtonFunction toggleButtonFunction(const QString &name);

    // A text action of a screen control (its "%v" already replaced; zelcnc_applyaction.cpp):
    // PLC procedures, G-code lines, soft-PLC procedures, device variables and the code-locked
    // screen panels. True when the text begins with one of their prefixes (whatever the rest
    // does), false otherwise.
    bool applyTextAction(const QString &text);
    // Set for the parse and hand-over of one direct run.
    bool directRunActive() const override { return m_shortRun.load() != 0; }
    // Filled by the screen engine's confirmation and number-pad dialogs; directRunConfirmed
    // runs it and leaves it as it is.
    QStringList confirmedDirectRun;
    // The single-shot retry of playMacro while the machine is busy (300 ms).
    QTimer *playMacroTimer() { return &m_playMacroTimer; }
    // Whether the folder dialog of the MDI history save is open.
    bool mdiSaveDialogOpen() const { return m_mdiSaveDialog; }

    // One occurrence of a held key's action: its number (parsed once) to applyNAction, a text
    // without a number to the string entry point.
    void applyAction(KHardKey *key);

    // ==== Action lists (zelcnc_actionk.cpp) ====
private:
    // The G-variable texts of an action list (all but "inc" and "dec").
    void applyActionKVariable(const QString &a);
public:
    // One element of a screen item's action list (zelcnc_actionk.cpp): the item's pre-parsed
    // press number (above 0) to applyNAction, else the text itself; `item` may be null. What
    // does not read is written to the debug log.
    virtual void applyActionK(const QString &text, KXmlItem *item);

    // ==== Action executor (zelcnc_naction.cpp) ====
public:
    // Action `number` of the action vocabulary on press or on release, with its parameter
    // (null for none; an empty text counts as none), `option` the key panel's shift flag
    // (zelcnc_naction.cpp).
    virtual void applyNAction(int number, bool released, const QString *parameter, bool option);
    // The G-variable actions 800 to 808 and the pendant's multiplier loop (420).
    void applyGVariableAction(int action, const QString *parameter);
    void pendantMultiplierLoop(const QString *parameter);
    // The wireless pendant's step multiplier 1 to 10, 10 to 100, 100 to 1000, any other to 1;
    // nothing without the pendant.
    void stepWirelessMultiplier();
    // The switch registered in `toggleControls` for `name` toggled through its own slot, so
    // that its connections carry out the change; false when none is registered.
    bool toggleRegisteredControl(const char *name);

    // A soft-PLC start from "name/n" (n a decimal integer: the program's start parameter),
    // "name/other" or "name"; any other form with a name starts it by name, without one
    // nothing.
    void runSoftPLCText(const QString &text);
    void setJogModifier(bool &modifier, int mirror, int change, bool released);
public slots:
    // The settings dialogs of the screen buttons ("advanced-config", "basic-config") and of
    // Alt+F9, at the work screen's size: the advanced one (K2Settings), or the settings tab
    // when the screens have no settings window; the basic one (K1Settings), or only a debug
    // line without it.
    void runAdvancedConfig();
    void runBasicConfig();

public:
    // The advanced settings dialog, at the work screen's size when asked; the settings tab
    // without one. The action texts and numbers open it at its own size.
    void openAdvancedConfig(bool workScreenSize);

    // ==== Hot keys (zelcnc_hotkeys.cpp) ====
public:
    // Builds `HotKeysList` from the action items (`configItems`), in their order: an entry per
    // item with a usable "hotkey", and one (without a key) per hardware-key item, whose
    // pre-parsed press and release numbers it fills (zelcnc_hotkeys.cpp).
    void parseHotKeys();

    // The profile's hot keys for a key press and a key release (one that is not
    // auto-repeated); true when one took the key: the fixed combinations, the jog modifiers and
    // the screen design keys, then the first entry of `HotKeysList` on the key whose modifiers
    // match (a single-axis jog or stop whatever they are) (zelcnc_hotkeys.cpp).
    bool checkHotKeys(QKeyEvent *event);
    bool checkHotKeys2(QKeyEvent *event);
    // The key sequence of a "hotkey" attribute, read in upper case: "+"-separated modifier
    // words ("ALT", "CTRL", "SHIFT") before the key token; false when it gives no key.
    static bool parseHotkeySequence(const QString &text, qint32 &key, quint32 &modifiers);

    // ==== Hardware keys (zelcnc_hardkeys.cpp) ====
public:
    virtual void testPressedHWKeysItems();
public slots:
    void updateHKeysItems();
public:
    // The hardware keys (zelcnc_hardkeys.cpp). A status record's inputs 0 to 127 through the
    // bounce filter: a key whose new level was seen in more than `hardkey_first_press_filter`
    // comparisons in a row is accepted (hkeyChanged); while any differs the comparison repeats
    // every 100 ms against the last record (updateHKeysItems).
    virtual void updateHWKeysItems(zelcnc_hw_t *record);
    // An accepted change of key n: the item of the hard-key list on that input that the
    // profile defines last, pressed or released.
    void hkeyChanged(int n);
    // A hard-key item pressed (state not 0) or released: the press of a "pressed" or "both"
    // item holds it; a release stops a jog key's axis, else runs a "released" item's action or
    // a "both" item's release action (dropping its held key).
    void hotKeyChanged(KXmlItem *item, int state) override;
    // A held key of `item` made (a second press is logged and ignored); its action runs at
    // once unless it has a first delay.
    void hardKeyPressed(const QString &text, int value, KXmlItem *item);

    // The action of a "released" item, or the release action of a "both" item ("action2"
    // with "data2"), its data as the parameter; `value` has no effect.
    void applyActionX(const QString &text, int value, KXmlItem *item, bool release);
    // Whether a held key is still down: the debounced input of a board key (one numbered 128
    // or more always), the last report of its own source for any other.
    bool hardKeyHeld(const KHardKey &key) const;
    QTimer *hKeysItemsTimer() { return &m_hKeysItemsTimer; }
    // The held keys, in the order they were pressed; the debounced inputs 0-63 and 64-127;
    // the filter counters of the keys; the clock of the repeats (ms; a test puts its own in).
    std::vector<std::unique_ptr<KHardKey>> heldKeys;
    std::array<quint64, 2> hardKeyStates{};

    // ==== Serial key panel (zelcnc_keypanel.cpp) ====
public:
    virtual void zelpanelTest();

    // The serial key panel (zelcnc_keypanel.cpp) and the gamepads and analogue joysticks
    // (zelcnc_gamepad.cpp), GUI thread. zelpanelTest decodes the panel's frames on the main
    // ticks, checkJoyJogEvents samples the joysticks every 200 ms.
    // (Re)opens the panel's port when the panel is enabled or in debug, else closes it; the
    // keys held from the panel are released whenever the port closes or fails.
    void zelpanelReOpen();
    // One message of the plasma power-supply link: written to the PC's port when the link is
    // set to it (a closed port is reopened and the message dropped), else relayed through the
    // board as device command 118. A text over 117 characters does not fit the relay and is
    // refused with a debug line.
    virtual void send2Message(quint16 type, const QString &text);
    // The key-panel page's key rows; serialKeyEvent runs nothing until they are registered.
    void registerKeyPanel(const QList<keypanel_key_t> &rows);
    const QList<keypanel_key_t> &keyPanelKeys() const { return m_keyPanelKeys; }
    // Hands the panel a port layer of its own (owned here); the constructor gives the system's.
    void setZelpanelPort(std::unique_ptr<ZelSerialPort> port);
    // Closes the panel's open port for another user of the serial line (the support page's
    // flasher) as any close does, held keys released; the next zelpanelReOpen opens it again.
    void zelpanelYieldPort();

    // Entry `channel` of the analogue input table: the board's ADC inputs 0..7, then the key
    // panel's values from 8; false for a channel beyond the table.
    bool analogInput(int channel, int &value) const;
public slots:
    void hardKeysEvent() {}
private:
    // A line of the panel's message list, also written to the debug log after `logPrefix`.
    void zelpanelMessage(const QString &line, const QString &logPrefix = QString());
    void zelpanelClose();
    void zelpanelReleaseKeys();
    void zelpanelPortFailed(const QString &error);
    // The port's system location: the port text up to a "(", white space simplified.
    QString zelpanelLocation() const;
    // Decodes the frame at the buffer's next "$"; false when decoding stops for this tick.
    bool zelpanelFrame();
    void zelpanelEncoder(int channel, int count);
    void zelpanelSwitches(int step, int axisPosition);
    void setPanelAnalogInputs(const quint16 *values, int n);
    QList<keypanel_key_t> m_keyPanelKeys;
    bool m_keyPanelRegistered = false;
    // The last height-control jog speed the joystick sent; the last gamepad jog.
    int m_lastJoyThcSpeed = 0;
    int m_lastGamepadAxis = -1;
    int m_lastGamepadValue = 0;
public:
    QList<dxf_layer_cfg_t> dxf_layer_table;
    // The eight PID channels of the main board's PLC.
    std::array<pid_channel_cfg, 8> pid_channels;
    // The speed groups 7030 (feeds), 7040 (rapids) and 7050 (jog speeds).
    QList<xml_speed_mask_t> speed_masks;
    // Hard-limit inputs by side (0 negative, 1 positive): enabled axes (bit = axis), and per
    // axis the input number (-1 none) and the inversion.
    int hard_limit_enabled[2] = {0, 0};
    int hard_limit_sensor[2][8];
    int hard_limit_inverted[2][8];
    // Entries 0..15: error position per encoder; 16..23: deviation of drives 0..7 (units).
    double error_positions[24] = {};
    // Field readers of the records that the engines read.
    int machineType() const override { return xml_cfg.profile_type; }
    double dwellInterval() const override { return xml_cfg.g04_dwell_interval; }
    int cameraToolNumber() const override { return camera_settings.camera_tool; }
    double thcTimePreOff() const override { return xml_cfg.thc_time_pre_off; }
    bool overspeed2x() const override { return xml_cfg.overspeed_2x; }
    bool printer3dEnabled() const override { return printer3d_cfg.printer_enabled; }

    // A key of the serial key panel or one the board relays (`source` 0; other sources run
    // nothing), pressed (non-zero) or released: every key row of the key-panel page with that
    // key runs its press or release action (zelcnc_keypanel.cpp).
    virtual void serialKeyEvent(int pressed, int source, int key);

    // The key panel's LED message ("$L", bits 0..15 of the word as "1" or "0", "\r") to its
    // open port (zelcnc_keypanel.cpp); a debug line while the panel is disabled.
    virtual void sendPanelLeds(unsigned leds);

    // ==== Joysticks and gamepads (zelcnc_gamepad.cpp) ====
public:
    virtual void checkJoyJogEvents();

    // An item of type "gamepad" ("pendant-gamepad-joystick-", "-hat-" or "-key-" and a
    // number) joins the bindings; a malformed one is logged and left out.
    void addGamepadItem(KXmlItem *item) override;
    // A gamepad event: kind 0 a joystick (value -32767..32767), 1 a button, 2 a hat.
    void gamepadEvent(int kind, int number, int value);

    // ==== Pendants and hand wheels (zelcnc_pendant.cpp) ====
public:
    virtual void checkXHC();

    // The hand-wheel step (units): G-variables 8261 and 8356 (1000 x step).
    virtual void updateHardPendantStep(double step);
    // The jog override to the wired pendant: mailbox code 8348, G-variable 7074 x 1024 / 100.
    virtual void sendHardPendantOverspeed();

    // Pendants and hand wheels (zelcnc_pendant.cpp), GUI thread: the wired pendant's mailbox
    // configuration (sendHardPendant, sendHardPendantSpeed above), the wheels on board inputs,
    // the text pendant commands of the command server, the wireless pendant's events and the
    // on-screen pendant.
    // The first wheel of the list with that number, or null.
    ZelPendant *pendantHard(unsigned wheel);
    // The own wheel and the list's soft wheels take axis 1..8 (x..v); G-variable 8260 = axis,
    // and for 1..8 G-variable 8355 = axis - 1.
    void pendantChangeAxis(int axis);
    // The on-screen pendant shows that wheel.
    void pendantChangeWheel(int wheel);
    double convertPendantAxis(int axis, double value) const { return convertAxis(axis, value); }
    // A text pendant command "counter,axis word" (or ";" or " " between them): the axis in
    // bits 0..7 of the word, the multiplier in bits 8..15, a counter above 99 less 100; the
    // own wheel takes it while the list is empty, else every soft wheel of the list. Text that
    // does not read is logged and moves nothing.
    void parsePendantData(const QString &text);
    // A wheel count of the wireless pendant on axis code 0..5 (x..c), 129 (spindle speed) or
    // 130 (c); other codes record the count only. A call within 20 ms of the last taken one
    // is ignored (its change comes with the next); after more than 1400 ms the change counts
    // one step in its direction.
    void updatePendantWheel(int counter, int axis, double step, const QDateTime &time);
    // The wireless pendant's selected axis zeroed (mode 0) or halved (mode 1) in the current
    // work coordinate system, through a G10 L70 line.
    void pendantWorkCoordinateSet(int mode);
    // The on-screen pendant: made once and shown, or centred when it is already visible;
    // closed and forgotten; whether the work screen's pendant is hidden (true without one).
    Q_SLOT void showPendant();
    void hidePendant();
    bool pendantWidgetHidden() const;
    // The pendant thread stopped and released: what it left queued is dropped, and the release
    // actions of the key it last reported run once, so that no jog it started goes on.
    void stopPendantThread();
    // The last wireless key and the last wheel count taken.
    qint32 xhcLastKey = 0;
    qint32 xhcLastCount = 0;
private:
    // The actions bound to wireless key `key`: on press with the event's axis selector, or on
    // release.
    void runPendantKeyActions(int key, int selector, bool released);
    // The axis code and step of the last wheel event; the wheel's speeds (units/s) of the last
    // eight events taken, for the log.
    int m_wheelAxis = 255;
    double m_wheelStep = 0.0;
    std::array<double, 8> m_wheelSpeeds{};
    size_t m_wheelSpeedCursor = 0;
public:
    // The arc voltage scale (volts per board unit) of the height controller.
    double thc_arc_voltage_kv = 1.0;
    // Set while an arc voltage the board reported is being taken in: the reference is not
    // sent back to the board then.
    bool arcVoltageUpdating = false;
    // The arc voltage reference the board reported last (volts) and the measured arc voltages
    // of height controllers 1 to 3 (entries 1 to 3).
    double arcVoltageReference = 0.0;
    std::array<double, 4> measuredArcVoltages{};
    virtual void sendHardPendant();
    virtual void sendHardPendantSpeed();
    virtual void sendInputMPGs();

    // ==== Jogging (zelcnc_jog.cpp) ====
public:
    // The operator's jog step size, G-variable 5522 (88.88 marks continuous mode).
    virtual double getJogStepSize();
    // The EtherCAT master unit's settings: the scope mode (1, 5 or 10, else off), the head and
    // its valid flag.
    int ecat_scope = 0;
    int ecat_head = 0;
    int ecat_head_valid = 0;
    // What the master's packets report per drive (index = the drive's position 0..7): actual
    // positions and deviations (counts) with three further values, the status words, error
    // codes and further values of the status packet, and the status words as last supervised.
    std::array<qint32, 8> ecat_actual_pos{};
    std::array<qint32, 8> ecat_pos_deviation{};
    std::array<qint32, 3> ecat_aux_values{};
    std::array<quint16, 8> ecat_status_words{};
    std::array<quint16, 8> ecat_error_codes{};
    std::array<qint32, 2> ecat_status_aux{};
    std::array<std::array<quint8, 64>, 2> hardKeyFilters{};
    std::function<qint64()> hardKeyClock = monotonicMs;
    // Calls into job control, the process control, the camera, the screens and the report
    // that the status, message and alarm handling make; each writes a debug line until its
    // subsystem is built.
    virtual void sendAlarmStopJogging(int reason);

    // Jogging (zelcnc_jog.cpp), GUI thread: the jog velocity stream (device command 109) with
    // its demand filter and 500 ms refresh, the step moves (device commands 40 and 44) with
    // their watchdog, the slow-down zone in front of the soft limits, the alarm stop, the jog
    // speeds and the additional axis's jog through extended board variables.
    // Bit n: the plus key of axis n is held; bit n + 16 its minus key.
    quint32 jogHeldKeys = 0;
    // The jog hot-key starts so far, and the key of the last jog hot-key stop (0: none yet).
    int jogHotStarts = 0;
    int lastJogHotStop = 0;
    // Latched jogging of X or Y; the Shift and Ctrl jog speeds of key jogging.
    bool jogLatchX = false;
    bool jogLatchY = false;
    bool jogShiftMode = false;
    bool jogCtrlMode = false;
    // The axis (0 to 8: X, Y, Z, A, B, C, U, V, W) that the work-coordinate actions address.
    int selectedAxis = 0;
    // Set when "player-reset-and-play" starts the job; cleared by playerStop.
    bool resetAndPlayFlag = false;
    // Shift and Control held on the work screen's keyboard: key jogging then takes the Shift
    // or Ctrl jog speed as the latched modes do.
    bool shiftKeyHeld = false;
    bool ctrlKeyHeld = false;
    // Filters the demand of axis 0..7 by the alarm bits, stores it, starts or stops the refresh
    // timer and sends the axis.
    void setJogging(int axis, int velocity);
    // The jog velocity command for the axes of `addMask` and every jogging axis; on machines
    // with the additional axis moving, that axis's jog instead.
    void sendJogging(quint8 addMask);
    // One step move of axis 1 (X) .. 8 (V), or of the additional axis (32 and up), by `move`
    // units; `fast`: at the maximum speed and four times the acceleration; `force`: also while
    // the board still runs a step move.
    virtual void cmdPendantMove(unsigned char axis, double move, bool fast, bool force);
    void cmdXPendantMove(unsigned char axis, double move, double speed, double step);
    // Whether a move of the additional axis in the direction `sign` is refused (isMotionBlocked
    // for Z, in whose place it jogs).
    bool axisPlusBlocked(int sign);
    // The jog step (G-variable 5522) that marks continuous mode.
    static constexpr double JogContinuousMark = 88.88;
    // True in continuous mode: |G-variable 5522| below 1e-6 or the continuous mark, or
    // G-variable 7070 = 0. Step mode entered from continuous mode keeps the mark as its step
    // until a step is chosen; it jogs while held rather than moving 88.88 units at a press.
    bool isJogUnlimited();
    // The jog speed of axis n in units per second (G-variable 7051 + n, else 7050).
    double jogSpeed(int axis);
    void setJogAcceleration(int axis, double value);
    // Resends the jog command when a jogging axis of the slow-down mask enters the slow-down
    // zone; called for every position report.
    virtual void checkJogBorder();
    // The additional axis is in use: machine type 4, or type 2 with the axis configured.
    bool isAxisPlusUsing() const;
    // The additional axis's travel limits (mailbox codes 8344 and 8343).
    void sendAxisPlusLimits();
    // The board link was lost: every demand, the latches and the additional axis's demand are
    // cleared and the refresh timer stops, so that no jog resumes when the link is back.
    void stopJoggingOnLinkLoss();
    // The board's fixed-point words of axis pulses `pulses` per unit: a speed (units/s) in
    // pulses per cycle and an acceleration (units/s^2) in pulses per cycle squared, both with
    // 24 fraction bits and not rounded. The cycle is the controller's (doubled with
    // "overspeed-2x").
    double boardSpeedWord(double speed, double pulses) const;
    double boardAccelerationWord(double acceleration, double pulses) const;
    // A word limited to +-limit and rounded half away from zero; 0 for a NaN.
    static qint32 boundedWord(double word, double limit);
    QTimer *joggingTimer() { return &m_joggingTimer; }
    QTimer *xPendantMoveTimer() { return &m_xPendantMoveTimer; }
public slots:
    // The refresh timer's slot: the jog command of every jogging axis; the timer stops once
    // nothing jogs.
    void sendJogging();
    // Clears the held keys, stops the refresh timer and stops each axis in turn.
    void keyJogStop();
    // The step-move watchdog: a step move still running (board state 41) stops all motion.
    void testXPendantMove();
private:
    // Whether the slow-down zone applies to axis n moving in the direction of `direction`.
    bool jogSlowDownApplies(int axis, double direction);
    // Axis n stands in the border of its soft limits, moving toward the nearer one.
    bool inJogBorder(int axis, double direction);
    // The velocity word of axis n for speed v, times `factor` and the EtherCAT factor.
    qint32 jogVelocityWord(int axis, double v, double factor);
    // The acceleration word of the emergency deceleration of axis n.
    qint32 emergencyDecelerationWord(int axis);
    // Stops the refresh timer when nothing jogs any more, else restarts it.
    void checkJoggingTimer();
    void sendStepMove(unsigned char axisByte, double speedWord, double accelerationWord,
                      double distance);
    void startStepWatchdog(double move);
    void axisPlusStep(unsigned char axis, double move, bool fast);
    // The slow-down-zone axes that checkJogBorder found inside at its last call.
    int m_jogBorderInside = 0;
public:
    // Key jogging, the start and stop slots, the jog hot keys and the head boards' height
    // jog (zelcnc_jog.cpp); the step size, the jog modes and the jog override
    // (zelcnc_jogmodes.cpp). GUI thread. The start slots refuse while G-variable 7071 is not
    // 0; in step mode they move by the step G-variable 5522.
    // Set while the core object takes no MDI step jog.
    bool notReady = false;
    // The Z speed of key jogging while PLC procedure 15 or 60 runs (height-control settings):
    // 1 the rapid speed, 2 the jog speed, otherwise G-variable 7605.
    int thc_z_jog_speed_source = 0;
    // Flipped by toggleButtonJogEnable, beside G-variable 7071.
    int jogEnableFlag = 1;
    // Runs `text`, a relative G91 G0 step, as one direct run; when the distance mode was
    // absolute (G-variable 4003 = 90) the run ends with "G90", so that it stays absolute.
    void makeJogStep(const QString &text);
    // "up", "down" or anything else (stop): the height jog of the enabled head boards.
    void multidevJogZ(const QString &dir);
public slots:
    // A jog key of axis 0..7 pressed (dir +1 or -1) or released (0).
    virtual void keyJog(int axis, int dir);
    // Latched jogging of axis 0..7 in the sign of dir at speed0 (speed item units).
    void keyJogLocked(int axis, int dir, double speed0);
    void xJogLockedStart(int dir);
    void yJogLockedStart(int dir);
    void xJogLockedStop();
    void yJogLockedStop();
    void xminusJogStart();
    void xplusJogStart();
    void yminusJogStart();
    void yplusJogStart();
    void xyminusJogStart();
    void xyplusJogStart();
    void xminusyplusJogStart();
    void xplusyminusJogStart();
    void zminusJogStart();
    void zplusJogStart();
    void aminusJogStart();
    void aplusJogStart();
    void bminusJogStart();
    void bplusJogStart();
    void cminusJogStart();
    void cplusJogStart();
    void uminusJogStart();
    void uplusJogStart();
    void vminusJogStart();
    void vplusJogStart();
    void xJogStop();
    void yJogStop();
    void zJogStop();
    void aJogStop();
    void bJogStop();
    void cJogStop();
    void uJogStop();
    void vJogStop();
    void xyJogStop();
    void xyzJogStop();
    // The additional axis.
    void hplusJogStart();
    void hminusJogStart();
    void fplusJogStart();
    void fminusJogStart();
    void hJogStop();
    void fJogStop();
    // Jog hot keys 1 left, 2 right, 3 down, 4 up, 5 page down, 6 page up (their direction
    // codes from "cnc-jog-hotkeys"), 7..10 direction codes A-, A+, B-, B+.
    void jogHotkey(int key);
    void jogHotStop(int key);
    // Starts each moving axis X..C again in the sign of its demand.
    void repeatJogHotKey();
    // The application lost its activation: the key releases will not arrive, so every held
    // key of an axis without a latch is released.
    void applicationStateChanged(Qt::ApplicationState state);
private:
    // The start slots of one axis 0..7 and of X and Y together, in the given signs.
    void jogAxisStart(int axis, int sign);
    void jogXYStart(int signX, int signY);
    // Neither a blocked direction nor G-variable 7071 refuses the start.
    bool jogStartAllowed(const int *directions);
    // The stop slot of axis 0..7: continuous mode releases it, step mode stops the step move
    // when "cnc-stop-step-jogging-on-release-event" is set.
    void jogAxisStop(int axis);
    void jogAxesStop(std::initializer_list<int> axes);
    // The additional axis's start: a jog at G-variable 8060 (with the Z jog speed when that
    // gives none and `zJogSpeedFallback`) or a step.
    void plusAxisJogStart(int sign, bool zJogSpeedFallback);
    // The jog demand of axis n for `speed` (units per second) in the sign of `sign`; 0 with a
    // debug line when the axis has no jog speed.
    int jogDemand(int axis, double speed, int sign);
    // The direction code 1..10 of jog hot key `key`, 0 for none.
    int jogHotCode(int key) const;
    // The DC-motor Z of a cutting table, jogged through mailbox code 8972.
    bool dcMotorZ() const;
    bool m_dcMotorZJogging = false;
public:
    virtual void axisPlusJog(int speed);

    // ==== Jog modes (zelcnc_jogmodes.cpp) ====
public slots:
    // Step size (88.88 or below 0: continuous mode), jog modes and override.
    virtual void setJogSize(double size);
    void jogStepSizeInc();
    void jogStepSizeDec();
    void setJogModeUnlimited();
    void setJogModeUnlimitedShift();
    void setJogModeUnlimitedCtrl();
    void setJogModeStep();
    void toggleButtonJogMode();
    void toggleButtonJogEnable();
    void jogStepFloatInc();
    void jogStepFloatDec();
    // The item "jog-overspeed" and G-variable 7074 (percent), sent to the wired pendant.
    virtual void setJogOverspeed(int n);
    // The entry after the current override in a ";"-separated list of percentages.
    void jogOverSpeed(QString *parameter);
    void jogOverSpeedInc();
    void jogOverSpeedDec();
    void motionLinearJogSpeedInc();
    void motionLinearJogSpeedDec();

    // ==== Main loop (zelcnc_loop.cpp) ====
public:
    // The main loop (zelcnc_loop.cpp), GUI thread. Every tick first takes the compiler's
    // critical stop; the 50 ms tick only drains FromCore; every other tick polls the devices,
    // the external units' status queues, one queued action (32 ms apart at least) and four
    // display pollers, then does the work of its own timer.
    // The link watchdog (1,666 ms): the board's keep-alive, the units' and the board's silence.
    void linkWatchdog();
    // The job file watch (automatic reload while idle) and the interpreter's errors while
    // running (1,111 ms).
    void checkJobFile();
protected:
    void timerEvent(QTimerEvent *event) override;
private:
    // The G-variable register file: every thread that parses, plans or shows values reads it
    // while others write, each value whole.
    std::array<std::atomic<double>, 16000> m_variables{};
    int m_thcEnabled = 0;
    std::array<std::atomic<bool>, 16000> m_storeMarks{};
    // Increment steps of the G-variables; GUI thread.
    std::array<float, 16000> m_variableSteps;
    mutable QMutex m_boardStatusLock;
    zelcnc_hw_t m_boardStatus{};
    std::atomic<int> m_configSaveCounter{0};
    std::atomic<int> m_workStatus{0};
    std::atomic<int> m_currentLine{0};
    std::atomic<int> m_currentNCLine{0};
    std::atomic<int> m_progressRecord{0};
    bool m_ncCornerTie = false;
    QTimer m_dncLineUpdateTimer;
    // dncLineUpdate's wait for the end of the job's parse.
    QMetaObject::Connection m_parseEndedWait;
    QTimer m_resetAndPlayTimer;
    QTimer m_cornerTieResetTimer;
    std::atomic<bool> m_plcBuilder{false};
    int m_zelServerPort = 0;
    QPointer<QObject> m_commandServer;
    int m_writerHolds = 0;
    // Documents whose load failed with candidates on disk: never saved until a good load.
    QHash<const KXmlConfig *, bool> m_blocked;
    // Guards the string variables, the job file names and the job transform, which the writer
    // reads during the refresh.
    QMutex m_stateLock;
    QList<text_variable_t> m_stringVariables;
    QString m_filenameOperate;
    QString m_filenameEditor;
    QString m_filenameLibrary;
    KFlipTransformation m_jobFlip;
    QTimer m_variablesSaveTimer;
    QTimer m_positionSaveTimer;
    QTimer m_progressSaveTimer;
    int m_fifoTimer = 0;

    // -1 until the first packet: the first one counts no gap.
    int m_lastSequence = -1;
    int m_packetTick = 0;
    QString m_boardName;
    quint16 m_coreFlags = 0;
    quint8 m_coreState = 0;
    double m_coreVersion = -1.0;
    work_mode_t m_linkConfig{};
    // The main loop (zelcnc_loop.cpp).
    void runQueuedAction();
    void pollDisplays();
    qint64 m_lastActionMs = -1;
    QDateTime m_jobFileTime;
    // Read by the interpreter thread.
    std::atomic<int> m_playerMode{0};

    // ==== Motion core records (zelcnc_fifo.cpp) ====
public:
    // The motion core's records (zelcnc_fifo.cpp), GUI thread. The constructor starts the six
    // main-loop timers; the 50 ms tick drains FromCore, and every timer event first looks at
    // the critical compiler stop flag. initTimers (zelcnc_init.cpp) adds the 1,666 ms link
    // watchdog when link mode 6 was given on the command line.
    // Takes every record queued on FromCore, in queue order, handles it and deletes it.
    void checkFifo();
    // Core record 2: state 1 (re)starts the configuration push in 1000 ms; the link coming
    // back (bit 2 cleared) starts it when none is pending. Keeps the flags and the state.
    void changeCoreStatus(const quint8 *data);
    QTimer *configureTimer() { return &m_configureTimer; }
    QTimer *dncLineTimer() { return &m_dncLineTimer; }

    // ==== Board boot-loader flashing (zelcnc_bootloader.cpp) ====
    // The boards' boot loader announces itself in 32-byte datagrams on the link's socket (the
    // link reader hands them here); everything sent to it and its replies go through the
    // loader socket, bound to the controller address, port 4243, and sending to its port 4242.
    // Announcement (code 0x33): model, identifiers and stamp kept, G-variables 9880 to 9882,
    // then startUpdateFirmware. While sending, 0xA0 with status 0 sends the next sector 30 ms
    // later and 0xA9 with status 0 ends the flashing (no reboot datagram on this path).
    void handlerZelLoader(unsigned char *datagram) override;
    // On each announcement of a known model: nothing, the reboot datagram that starts the
    // board's application (a stamp and two identifiers), or a flashing (a pending request, or
    // more than 300 announcements counted without a reply read).
    void startUpdateFirmware(unsigned stamp);
    struct LoaderImage {
        quint32 R_BoardModel = 0;
        quint32 date = 0; // year * 10000 + month * 100 + day
        quint32 time = 0; // hour * 10000 + minute * 100 + second
    };
    static constexpr quint16 LoaderLocalPort = 4243;
    static constexpr quint16 LoaderBoardPort = 4242;
    // The built-in image of a model code, empty for a code with none.
    static QString loaderImageName(quint32 model);
    const LoaderImage &uploader() const { return FUploader; }
    quint32 loaderModel() const { return m_loaderModel; }
    qint32 loaderSector() const { return m_loaderSector; }
    qint32 loaderAnnouncements() const { return m_loaderAnnouncements; }
    qint32 loaderSilence() const { return m_loaderSilence; }
    bool loaderReflashPending() const { return m_loaderReflashPending != 0; }
    QUdpSocket *loaderSocket() const { return m_loaderSocket.get(); }
public slots:
    // The operator's flashing request (Shift+Y, the update prompt). With EtherCAT enabled it is
    // the master program's installation (updateCATFirmware). A board that runs its
    // application (no announcement for two 200 ms ticks) is sent the enter-loader command
    // and flashed on its next announcement; otherwise its image goes out, the first sector
    // 10 ms later.
    void updateKFirmware();
    // Sends the current sector (1024 image bytes, zeros past the end) and advances the number.
    void sendKFirmwareSector();
    // Steps the number back (not below 0) and sends that sector again 30 ms later.
    void reSendKFirmwareSector();
    // The reboot datagram; with `app` not 0 it carries the image's date and time.
    void sendKFirmwareReboot(int app);
    // The model datagram with `model` (the board-name functions use it).
    void sendKFirmwareModel(int model);
    // The loader's model code of a board-name selector (5, 7, 8, 9, 10, 12: QX5 to QX12), as
    // the screens' "update-board-name-" buttons and the support page's board name give it; 0
    // for a selector without a board.
    static int boardModelCode(int selector);
    // Reads the loader socket's replies; only datagrams from the controller address count.
    void slotLoaderReply();
public:
private:
    // The drain's handlers of core records (0x9300) and progress records (0x9400, 50).
    void coreRecord(const cmd2core_t &record);
    void progressRecord(qint32 record, qint32 line);

    // ==== Link to the motion core (zelcnc_link.cpp) ====
public:
    // The link to the motion core (zelcnc_link.cpp), GUI thread. Every call reaches the
    // coordinator `Moving` directly and does nothing while there is none.
    // Core record 8 asks for the link configuration: core command 516 with the step period,
    // the axes' pulses per unit and accelerations, the board's address and port, the buffer
    // window and the end-of-program flag.
    virtual void setCoreConfig();

    // The no-traffic timer (noTraffic, started by the constructor): every board packet
    // restarts it with 3000 ms, the position feedback with `ms`.
    void restartNoTrafficTimer(int ms) override;
    QTimer *noTrafficTimer() { return &m_noTrafficTimer; }
    bool trafficLost() const { return m_trafficLost; }
    quint32 sequenceGaps() const { return quint32(linkCounters.ingoingLost); }
    double firmwareVersion() const override { return boardFirmwareVersion; }
    // Link settings: the board's UDP port (the address is `controllerAddress`), the buffer
    // window in bytes (32768 once the firmware is above 17), the end-of-program flag (off: the
    // streaming device sends no device command 16 after a program), the board's firmware.
    quint16 controllerPort = 8420;
    quint32 cmd_fifo_size = 2048;
    // The low byte goes to the link configuration's last byte.
    int stand_alone_support = 0;
    // The EtherCAT master drives the axes: the block compiler takes its wide step limits.
    int ecat_enabled = 0;
    // The link configuration as the last setCoreConfig filled it.
    const work_mode_t &linkConfigStaging() const { return m_linkConfig; }
    double boardFirmwareVersion = 0.0;
    // The machine's run time in minutes, which the information page shows. No board packet
    // fills it yet, so it reads 0 until one does.
    double runTimeMinutes = 0.0;
public slots:
    // 3000 ms without a board packet: the link counts as lost and is reopened (core command
    // 276); the timer runs again.
    void noTraffic();
private:
    // The link to the motion core (zelcnc_link.cpp).
    bool m_trafficLost = false;

    // ==== Board packets (zelcnc_packets.cpp) ====
public:
    // Board packets (zelcnc_packets.cpp), GUI thread.
    // Board record 0x800B: `data` is the record's data (byte 0 the frame length n, the packet
    // from byte 1: address, letter, payload, sequence, two check bytes), `length` the record's
    // length (n + 5). Keeps the link statistics, restarts the no-traffic timer and routes the
    // packet by its letter. A packet that does not fit its record, or that is too short for
    // what its handler reads, is dropped with a debug line and changes nothing.
    void unknownData(const quint8 *data, int length);
    // '$' packets: `packet` at the address byte, `payloadEnd` the packet bytes before the
    // sequence byte.
    void slaveData(const unsigned char *packet, int payloadEnd);
    // A position packet through the position feedback; the statistics report gets the new X
    // and Y position.
    void reportPosition(const unsigned char *packet, int count);
    // Board message codes 1200 to 1215: every enabled external unit runs its PLC procedure
    // "M" + mcode; the board gets 512 + slot in the mailbox once all of them are done.
    void handleBroadcastEvent(int mcode, int slot);
    // Asks the board for its version (device command 86) while the firmware is below 1;
    // otherwise, while version_check_full_duplex is above 0, takes one from it and warns in a
    // box (cancel and OK, 600 x 200) of a firmware this program does not run with: below
    // 15.018, or above 15.1 and below 16.
    void checkVersion();
    // The board name the last version packet reported ("" when it reported none).
    QString boardName() const { return m_boardName; }
    // The controller's 64-bit unique identifier: all ones until the board reports its identity.
    quint64 controllerUID = ~quint64(0);
    // Counts 0 to 100 with the board packets, then from 0 again.
    int packetTick() const { return m_packetTick; }

    // The bytes from the first value on that a work-offset message with count n needs: 8 per
    // axis (n counted as at most 8), and 3 more when the byte after them, within `length`, is
    // the marker 'U'.
    static int workOffsetMessageBytes(const unsigned char *values, unsigned char n, int length);
public slots:
    // The broadcast PLC procedure of unit `id` + 1 finished.
    void broadcastReady(int id);

    // ==== Board status (zelcnc_status.cpp) ====
public:
    // Set by a mode message: the next position packet is not decoded.
    bool skipNextPosition = false;
    // Handlers of the board packets' contents: `packet` at the address byte (`message` at the
    // sub-type byte, `data` at the torch height controller's first byte), `length` the bytes
    // from there before the sequence byte. Each does nothing until its subsystem is built.
    virtual void zelcncData(const unsigned char *packet, int length);
    // The bytes of an 'H' packet from the address byte up to its last field: 80, and 96 from
    // firmware 17.01 on, which adds the extended input block. A shorter packet is dropped.
    int statusPacketBytes() const;

    // ==== Board messages (zelcnc_boardmessages.cpp) ====
public:
    // Board status record, board message codes, alarms, blockings and input events
    // (zelcnc_status.cpp, zelcnc_boardmessages.cpp, zelcnc_alarms.cpp), GUI thread.
    // The message a status record carries (msg_code not 0), and the short message of code
    // 1100 (its eight parameter bytes).
    void dispatchMessage(zelcnc_hw_t *record);
    void dispatchMessage8(const unsigned char *params);
    virtual void cameraTakeShot(int *args);
    virtual void startCameraEvent();
    virtual void finishCameraEvent();
    double cameraSensorCorrection() const override { return camera_settings.sensor_correction; }
    void setCameraDotSize(int pixels) override { camera_settings.dot_size = pixels; }
    void setCameraFrameSize(int width, int height) override
    {
        camera_settings.frame_width = width;
        camera_settings.frame_height = height;
    }
private:
    // The parameter bytes of a message as a text: up to the first zero byte, at most all eight.
    static QString messageText(const zelcnc_hw_t *record);
    // Board message 153: a variable the board's PLC writes.
    void plcVariableMessage(quint32 n, qint32 v);
    // An arc voltage reference the board reported in board units.
    void takeArcVoltageReference(qint32 raw);
    // Board message 140: the count of hand wheel `index`.
    void handWheelMessage(unsigned index, unsigned count);
    bool programRunning() const { return m_workStatus != 0; }
public:
    virtual void cameraTakeShot(int n);
    void incVisionProgress() override;

    // ==== 'M' messages (zelcnc_messages.cpp) ====
public:
    virtual void messageData(const unsigned char *message, int length);

    // The board's variable-to-steps request: for each of the n entries the G-variable's value
    // (degrees to radians for axes above 2) in steps of its axis goes out in one mailbox
    // record, code 300 and a 32-bit value per entry. More than 15 entries do not fit the
    // record's mask: the request is refused with a debug line.
    void sendG289reply(unsigned char *axes, int *numbers, int n) override;
    // The pulses per unit of axis 0 to 7 (per radian for rotary axes); 0 for other axes.
    double pulsesPerUnit(int axis) const;
    QTimer *workOffsetViewTimer() { return &m_workOffsetViewTimer; }
    QTimer *softLimitsTimer() { return &m_softLimitsTimer; }
    // What the board's messages keep: the last 64 traffic log lines (oldest first), the link
    // counter of the board, the work-offset systems changed since the last view refresh (bit
    // = system), the analogue PID readings, the key panel's six key words and its event log,
    // the firmware build text, the status byte of the last height-map point and the point,
    // the RTCP traces and the last one, the current cut mode.
    QStringList trafficLog;
    quint32 boardLinkCounter = 0;
    int pendingWorkOffsetSystems = 0;
    std::array<qint64, 8> pidReadings{};
    std::array<quint32, 6> keyPanelWords{};
    QStringList keyPanelLog;
    virtual void addScopeData(const unsigned char *data, int length);
    // One scanned point while the scan file is open (zelcnc_rtcpdump.cpp): x and y in pulses of
    // the X and Y axes, z in the scan's Z units (times "cnc-scan-z-ratio"), written as
    // "G01 X%9.2f Y%9.2f Z%9.2f" and CR LF; dropped while no file is open.
    virtual void addScanData(int a, int b, int c);
private:
    // Stores without effect, dropping a value that is not finite.
    void storeDirect(int n, double value);
    void appendTrafficLine(const QString &line);
    // The handlers of the longer messages, `message` at the sub-type byte.
    void extraAxisStatus(const unsigned char *message, int length);
    void processChange(int process);
    void heightMapData(const unsigned char *message, int length);
    void zCompensation(const unsigned char *message);
    void deviceVariableMessage(const unsigned char *message);
    void firmwareBuildDate(const unsigned char *message, int length);
    void panelKeys(const unsigned char *message);
    void toolLengthMeasured(const unsigned char *message, int length);
    void rtcpTrace(const unsigned char *message);

    // ==== Alarms (zelcnc_alarms.cpp) ====
public:
    bool sensorErrorRaised(unsigned code) const;
    // The sensor errors 0 to 62: bit code of sensorErrorMask, G-variable 9300 + code, and 9300
    // while any is raised.
    static constexpr unsigned MaxSensorError = 62;
    static constexpr int SensorErrorVariable = 9300;
    void setSenError(unsigned code) override;
    void clearSenError(unsigned code) override;
    // Counts the 200 ms ticks.
    quint32 tick200Count = 0;
    // The power-supply link kind of the plasma process; 3 polls the serial link.
    int plasma_control = 0;
    // A laser cutting machine: the height control uses the laser gains. The command node
    // encoder reads it on the interpreter thread.
    SharedValue<bool> laser_cutting{false};
    bool laserCutting() const override { return laser_cutting; }
    double plasma_pwm_ratio = 0;
    double plasma_modbus_ratio = 0;
    int plasma_modbus_address = 0;
    int plasma_modbus_register = 0;
    int plasma_modbus_on = 0;
    int plasma_modbus_off = 0;
    int plasma_modbus_device = 0;
    int plasma_process_current = 0;
    // Height controllers in use (1 to 4); voltage (DC) control; the second head's height
    // control runs on an extra-axis unit.
    int thc_count = 1;
    int thc_dc_control = 0;
    int thc_axis_plus1 = 0;
    // Per height controller: its controller channel (0 none), and its control kind: 0 by the
    // channel, 1 DC, 2 pulse and direction.
    std::array<int, 4> thc_channel{};
    // Per height controller: its feedback source (16 to 32 are ADC inputs 0 to 16).
    std::array<int, 4> thc_feedback_source{};
    std::array<int, 4> thc_control{};
    // Attribute "based-on" of "cnc-gvariable-7024".
    int thc_based_on = 0;
    double thc_accel_ratio = 0;
    // The low-speed event: enabled, and the port it carries.
    bool thc_low_speed_enabled = false;
    int thc_low_speed_port = 0;
    // The regulator: dead zone (0 to 20), proportional and integral gains for upward and
    // downward correction.
    int thc_dead_zone = 3;
    int thc_p_pos = 0;
    int thc_p_neg = 0;
    int thc_i_pos = 0;
    int thc_i_neg = 0;
    // Delays from piercing to the start of the height control and before it restarts, s.
    double thc_on_delay = 0;
    double thc_restart_delay = 0;
    // Exhaust control: enabled, and its sections in section order (owned here).
    bool exhaust_enabled = false;
    QList<exhaustcontrol_item_t *> exhaust_sections;
    // The plasma supply's link runs over the PC's serial port (true) or the controller.
    bool plasma_host_to_ht = false;
    void setHost2HT(bool onHost) { plasma_host_to_ht = onHost; }
    // The laser controller: the selected cutting mode; the power ramp over the feed (feeds in
    // machine units per minute, powers in percent of full PWM); the output numbers of the
    // laser-on, gas, beam, air, oxygen and nitrogen signals; the analogue channels and
    // pressure-to-channel ratios of the three gases; the DAC and PWM channels; die-board mode
    // (the modes come from G-variables 12000 to 12159); the laser head's initial height
    // (machine units) and reference, height-control channel (the controller channel is this
    // plus 16), probing speed, gains, speed and acceleration.
    int laser_mode = 0;
    int laser_speed_min = 0;
    virtual void checkAlarmMessage(unsigned char code, unsigned value);

    // Clears the sensor errors 0 to 63 in ascending order.
    void sensorsErrorsReset();
    // A sensor bit of an external unit's mapped inputs raised (on) or cleared.
    virtual void changeSenError(bool on, unsigned bit);
    // After each position packet: jogging into a blocked direction, and a run on an end switch.
    void checkBlockings() override;
    // One more exception of the device whose key is `key`; unknown keys are ignored.
    virtual void addDeviceException(unsigned key, unsigned bits);
    // The board's watched input events: a trigger (kind 2) appended, every trigger removed,
    // and the emergency-stop input (kind 4) set, or removed by a negative input. The text form
    // is "input;level".
    void addTrigger(unsigned slot, int input, int condition, int action, int value);
    void clearTriggers();
    void parseSensorEmergency(int input, int level);
    void parseSensorEmergency(const QString &text);
    // Bit 2 set in the mask and clear in the event: the board is configured again, as when the
    // link comes back.
    void setSensorsMask_and_Event(unsigned mask, unsigned event);
private:
    // Configure the board again in 1000 ms: not configured, every axis to be homed.
    void restartConfiguration();
    bool hardLimitsIgnored();

    // ==== G10 messages (zelcnc_g10.cpp) ====
public:
    // Board messages, G10 data and the G-variable effects on motion
    // (zelcnc_g10.cpp, zelcnc_messages.cpp, zelcnc_motioneffects.cpp), GUI thread.
    // Carries out one G10 message of the board: `message` at the sub-type byte 'G', `length`
    // the bytes from there. A message too short for its L code is dropped with a debug line.
    void parseG10LXXmsg(const unsigned char *message, int length);
    // Set to 1 when a G10 L80 record changes the length offset mode (G-variable 4008); the
    // work offset intake reads and clears it.
    int length_offset_changed = 0;
    // The macro line playMacro runs next ("M07"), and its refused tries so far (0..10).
    QString requestedMacro;

    // ==== PLC messages (zelcnc_plcmessages.cpp) ====
public:
    // The PLC's user messages and pauses (zelcnc_plcmessages.cpp). The text of the first
    // message item numbered `n`, empty for none (a negative number never matches).
    QString getPlcMessage(int n);
    // A popup ("popup" "yes", no modal popup open) or a level-1 message with the text of
    // message n; "User Message: n" in a popup for an unknown number.
    void showPLCUserMessage(int n) override;
    // A pause request: the message number of the record's bytes 119 to 122 (msg_param 1 to 4,
    // one little-endian signed value), its text, and the pause box 100 ms later.
    virtual void dispatchPlcPause(zelcnc_hw_t *record);
    // The pause state of the last request.
    QString plcPauseText() const { return m_plcPauseText; }
    bool plcPauseFork() const { return m_plcPauseFork; }
    QTimer *plcPauseTimer() { return &m_plcPauseTimer; }
public slots:
    // The pause box of the last request: OK (accepted resumes) for a pause, Cancel and OK
    // (rejected aborts) for a fork pause.
    void activateMessageBox();
    // Board variable 121 = 101 (resume) or 100 (abort) for the waiting PLC.
    void resumePlcPause();
    void abortPlcPause();
private:
    QString m_plcPauseText;
    bool m_plcPauseFork = false;
    quint16 m_plcPauseResume = 101;
    QTimer m_plcPauseTimer;

    // ==== Encoders (zelcnc_encoders.cpp) ====
public:
    virtual void encoderData(const unsigned char *packet, int length);
    virtual void encoderData2(const unsigned char *packet, int length);

    // Encoder data, servo enable and the EtherCAT master (zelcnc_encoders.cpp,
    // zelcnc_servoenable.cpp, zelcnc_ecat.cpp), GUI thread.
    // Encoders 0..11 as the encoder packets report them: the 24-bit counts, the 24-bit Z
    // positions, the 32-bit positions (counts) and the positions in units.
    std::array<qint32, 16> encoder_counts{};
    std::array<qint32, 12> encoder_z_positions{};
    std::array<qint32, 16> encoder_raw_positions{};
    std::array<double, 16> encoder_positions{};
    // G-variable 9016 + n for encoders 0..15; 0 for any other n.
    int encErrPosition(int n);
private:
    // The pulses per unit of encoder h's axis, s(h).
    double encoderScale(int encoder);
    void encoderCounts(const unsigned char *p);
    void encoderCounts2(const unsigned char *p);
    void encoderPositions(const unsigned char *p);
    void encoderPositions2(const unsigned char *p);
    void encoderErrors(const unsigned char *p);

    // ==== EtherCAT master (zelcnc_ecat.cpp) ====
public:
    // `data` at the frame length byte, `length` the record's length.
    virtual void catDataMessage(const unsigned char *data, int length);
    std::array<quint16, 9> ecat_status_values{};
    std::array<quint16, 8> ecat_kept_status_words{};
    // The slaves the master reported, in report order, and the result of the last check.
    QVector<ecat_slave_info_t> ECATSlaveInfo;
    bool ecat_slaves_ok = false;
    // Scopes: the last eight samples per drive, the toolpath (X, Y in units) built from them,
    // and the four channels of the deviation scope.
    std::array<std::array<qint32, 8>, 8> ecat_channel_samples{};
    QVector<QPointF> ecat_scope_path;
    std::array<QVector<qint32>, 4> ecat_scope_channels;
    // Set by the enable toggle until all eight drives report ready.
    int ecat_enable_pending = 0;
    // The drive readiness: sensor errors and ready flags of the drives whose status word
    // changed.
    void refreshCATStatus();
    // Compares the reported slaves with the item "cnc-ethercat-slaves" into ecat_slaves_ok.
    void checkECATSlavesCfg();
    // The ids of one attribute of "cnc-ethercat-slaves": hexadecimal parts separated by ";",
    // empty parts dropped, -1 for a part that does not read; at most 64.
    static QVector<qint64> ecatSlaveIds(const QString &text);
    // Device command 97 to the master: sub-command 71 (configuration and positions) or 80
    // (drive parameters); other codes send nothing.
    virtual void sendECATCmd(int code);
    void sendECDriveParameters();
    // Device command 100 to the master: restart {2, 1}; enable toggle {3, b}.
    void restartECAT();
    void toggleEnableECAT();
public slots:
    // The screen actions "ethercat-driver-restart" and "ethercat-driver-enable": a
    // confirmation box whose acceptance runs restartECAT or toggleEnableECAT.
    void askECATRestart();
    void askECATEnable();
private:
    void ecatScopeSamples(int subtype, const unsigned char *payload);
    void ecatSlaveEntry(const unsigned char *payload);
    void ecatDriveStatus(const unsigned char *payload);

    // ==== Servo enable (zelcnc_servoenable.cpp) ====
public:
    virtual void checkServoPidError();
public slots:
    // Servo enable, disable and PID off (G-variables 60000 to 60002); a debug line until the
    // servo supervision is built.
    virtual void slotServoON();
    virtual void slotServoOFF();
    virtual void slotServoPidOFF();
private:
    // Control word 0 for every slot code 768 + 16k of the current channel count; `log` writes
    // "SERVO-OFF:" with each.
    void clearServoControlWords(bool log);

    // ==== Servo channels (zelcnc_servo.cpp) ====
public:
    // Servo channel records (zelcnc_servo.cpp). Six channels below firmware 17, else eight;
    // the codes of slot s of channel j start at 768 + 32j + 16s.
    int servoChannels() const;
    // The encoder presets, every PID record and the encoder mode (code 28).
    void sendQX5PidData();
    // 0: every slot 1 off; otherwise the presets and the records of every slot 1.
    void sendQX5SlowPid(int on);
    void sendResetQX5Pid();
    void sendQX5PidsEnable();
    void sendQX5PidsDisable();
    // `index` below the channel count is slot 0 of that channel, above slot 1 of index - n.
    void sendQX5PidEnableN(unsigned index, unsigned on);
    void sendQX5DacOffset();
    void sendQX5DacOffsetN(unsigned channel);
    void sendQX5PwmFrequency(unsigned f);
    void sendQX5Scope();
    void sendQX5Encoders();
    void sendQX5EncoderMulDiv();
    // Encoder presets (code 112 + encoder) from the saved position of the axis's motor
    // channel, from the current position of a channel, and from the channel of an axis.
    void sendQX5EncPosition(unsigned char encoder, unsigned char axis);
    virtual void syncEncPosition(int encoder, int channel);
    void syncEncPositionM(int encoder, int axis);
    // The first channel whose enabled slot reads the encoder, -1 for none.
    int motorAttached(int encoder);
private:
    const servo_pid_cfg_t &servoSlot(int channel, int slot) const;
    int enabledSlotEncoder(int channel) const;
    // Enabled OR 4 (slot 0) or OR 2 (slot 1) once the board is configured and the positions
    // restored, else 0.
    int servoControlWord(int channel, int slot) const;
    void sendServoSlotRecords(int channel, int slot);
    void sendServoControlWord(int channel, int slot, int word);
    // Presets every channel with an enabled slot: from the saved positions before the board
    // is configured, else from the current ones.
    void presetServoEncoders(bool fromSavedPositions);
    // False when nothing could be sent (no multiplier, no steps per unit).
    bool sendEncoderPreset(int encoder, int channel, double position, const char *line);

    // ==== Board configuration records (zelcnc_cfgrecords.cpp) ====
public:
    // Board configuration records (zelcnc_cfgrecords.cpp). The long mailbox record: the code
    // and four words (variables 212 to 216); a 64-bit value goes lowest word first.
    void sendExtVariableLong(unsigned short code, unsigned short w1, unsigned short w2,
                             unsigned short w3, unsigned short w4);
    void sendExtVariable64(unsigned short code, quint64 value);
    // Board variable 27 (soft stop) and code 74 (hard-limit stop), in ms.
    void sendSoftStopTime();
    // Both keep at least 0.001 s; only the soft stop time is sent at once.
    void setSoftStopTime(double s);
    void setLimitsStopTime(double s);
    void sendBacklashData();
    void sendCV2Accel();
    // Only while the machine is idle.
    void sendMotorSmooth();
    // Timers 0..3 from G-variables 8100 + 4t to 8103 + 4t; one timer's type 0, 2 or 3 record.
    void sendZelTimers();
    void sendZelTimerParam(unsigned timer, unsigned type, unsigned value);
    void sendOutputsXorMask(unsigned low, unsigned high);
    void sendInputsXorMask();
    // Side 0 negative, 1 positive; the call enables that side of the axis.
    void setHardLimit(unsigned char side, unsigned char axis, unsigned char sensor,
                      unsigned char inverted);
    virtual void sendHardLimits();
    virtual void sendHardLimitsOff();
    void sendSpindleModbus();
    void sendSpindleModbusMask();
    void offSpindleModbus();
    // Only on QX10 and QX15 boards.
    void sendSpindleDacChannel();
    void sendIOMappingCfg();
    void sendADCMappingCfg();
    // Only with firmware 17 or above.
    void sendQX15Config();
    // The acceleration records (code 168) of axes 0..7 and the gear-cutting records.
    void sendAxisAccelerations();
    void sendGearCutterCfg();
    virtual void updateAxisPlusCfg();
    void updateK4Display();
    // The controller cycle time (s), doubled with the doubled override range.
    double controllerCycleTime() const;
    // The acceleration of axis 0..7 in steps per cycle squared, at most 127.
    double boardAcceleration(int axis) const;
private:
    void sendHardLimit(int side, int axis, bool enabled);
    int inverterAddress(int inverter);
    // False, with a debug line naming the code, for a value that is not finite.
    bool finiteRecordValue(double value, unsigned short code);
    // numerator / denominator * scale rounded; nothing but a debug line naming the code when
    // the quotient is not finite.
    void sendExtVariableQuotient(unsigned short code, double numerator, double denominator,
                                 double scale);

    // ==== Configuration push (zelcnc_push.cpp) ====
public slots:
    // The other member timers' slots (stand-ins until their work is built: each stops its
    // timer).
    void configure();
    void configure1();
    void doConfigureStage();
public:
    // The staged configuration push, the short re-send of the motion set-up, the PLC ROM image
    // and the work-offset table on the board (zelcnc_push.cpp), the five-axis head's RTCP
    // (zelcnc_rtcp.cpp) and the board restart with forced homing and the run estimates
    // (zelcnc_restart.cpp). GUI thread.
    // The next stage of the push, 0..25; above 25 the push ends on the next tick.
    int configureStage() const { return m_configureStage; }
    // The link serves the built-in simulator (master modes 0 and 5), which takes no
    // configuration, whatever firmware it reports.
    bool linkedToSimulator() const;
    // The short re-send after `delayMs`, from its first step.
    void configure1(int delayMs);
    // The board's PLC ROM image: "plc/hard/eeprom.rom" of the profile while the PLC builder
    // mode is on, else "plc.data/eeprom.rom".
    QString romImagePath() const;
    // Asks the board for the CRC of its image (mailbox code 20 with the image size): 1 when
    // asked, 0 when the image is missing or unreadable (reported to the operator).
    int askRomFsCRC();
    // Sends the next block of the image (device command 62); the bytes read, 0 once the image
    // is exhausted, missing or unreadable.
    int burnRomFS();
    void burnRomFS_End();
    // `boardCrc` when it is the CRC-16/XMODEM of the whole image, else the image's Fast_CRC16;
    // 0 when the image is missing or unreadable.
    unsigned short crcRomFs(unsigned short boardCrc);
    QTimer *romFlashEndTimer() { return &m_romFlashEndTimer; }
    // The next block of four work-offset rows (device command 62); the rows written, 0 once all
    // 16 are.
    int burnRom();
    // The step pulse configuration (device command 88) from the pulse width, the pulse format
    // and the third pulse parameter; setPulseWidth stores the width and the format and sends.
    void sendStepPulseConfig();
    void setPulseWidth(int width, int format);
    // The board asked for its configuration ('!'), and the board's CRC of its ROM image ('R').
    virtual void boardNeedsConfiguration();
    virtual void romCrcReceived(quint16 crc);
    quint16 boardRomCrc() const { return m_boardRomCrc; }
    quint16 expectedRomCrc() const { return m_romCrc; }
    int romCrcMismatches() const { return linkCounters.romCrcErrors; }
    int romImageSize() const { return m_romImageSize; }
    bool workOffsetWritePending() const { return m_workOffsetWritePending; }
    // Set when a push ends; the soft PLC runs its start handler and clears it.
    bool softPlcStartPending = false;
public slots:
    void configure11();
    void configure12_1();
    void configure12_2();
    void configure12_3();
    void configure12_4();
    void configure12_5();
    void configure12_6();
    void configure13();
    // Asks the board to store its configuration: board variable 257 = 0, then 258 = 0.
    void saveCfg1();
private:
    // The end of a push: the board counts as configured.
    void finishConfiguration();
    // The soft-PLC-free end in the simulator, and the line display both ends refresh.
    void showCurrentLine();
    void closeProgressBox();
    int romBlockSize() const;
    int m_configureStage = 0;
    int m_configure1Step = 0;
    bool m_progressBoxOpen = false;
    QFile m_romFile;
    quint16 m_romSector = 0;
    quint16 m_romCrc = 0;
    quint16 m_boardRomCrc = 0;
public:
    // Bit per axis whose offset changed since the last view refresh.
    int workOffsetChangedAxes = 0;
    // The clock of the work-offset message's tool switches, ms; a test puts its own in.
    std::function<qint64()> workOffsetClock = monotonicMs;
    // The writes of the work offsets into the board's store (zelcnc_push.cpp): block 32,
    // counter 0; and the end marker.
    void burnRom_Start();
    void burnRom_End();

    // ==== PLC tables (zelcnc_plctables.cpp) ====
public slots:
    // The PLC push timer's slot: stops the timer and sends the function table of the hard-PLC
    // configuration to the main board and every enabled external unit (zelcnc_plctables.cpp).
    void sendPLCFunctions__();
public:
    // The same table to one external unit.
    void sendMultidevPLCFunctions(MarkerDevice *unit) override;
    // Answers the board's move inquiry: the axes of `mask` to `targets` (hundredths of a unit,
    // of the k-th axis present) at `feed`, or at the rapid speed of the mask's lowest axis.
    void sendPlcMoveReply(unsigned char flags, unsigned char mask, int *targets,
                          int feed) override;
    // X and Y to (x, y) at rapid speed.
    void sendPlcMoveXY(unsigned char flags, double x, double y);
    // The board's running PLC procedure; without one 60 while the cut is on (G-variable 7007).
    int getPLCProc() const override;
    // Guards the event list and the low-speed settings, which sendPLCEvents also reads on the
    // interpreter thread.
    mutable QMutex plcEventsLock;
    // The queued-command counter of device command 116, and the entries the last
    // confirmation asked about.
    quint32 plcQueuedCounter = 0;
    QStringList confirmedDirectPLC;
private:
    // The function table's records as they go out, read under the document lock.
    QList<QByteArray> plcFunctionRecords();
    // The board's interpolation period (s), doubled with "overspeed-2x".
    double plcStepPeriod() const;
public:
    // Step pulse width and the third pulse parameter of device command 88 (the second is
    // `pulse_format`, which the profile readers fill).
    int pulse_width = 1;
    int pulse_parameter3 = 0;
    // "cnc-udp-messages-period" (4..128) and "cnc-controller-accept-buffer-lags".
    int udp_messages_period = 0;
    int accept_buffer_lags = 0;
    // Sample counters of the analogue-input bindings, cleared by a board restart.
    std::array<int, 16> adcSampleCounters{};
    // Senders of the PLC (zelcnc_plctables.cpp: the events record, on the interpreter thread
    // too, with a programmed feed or 0; the PID tasks when changed or forced, the PID
    // configurations; the 50 ms function-table timer restarted), and of the job control and
    // the cutting process that the push calls. The height control (zelcnc_thc.cpp):
    // thcConfigure pushes everything (enable, on delay, units, the controller's own height
    // control and the board block), sendHControlConfig the controller's side and
    // sendHControlSpeed only its speed, acceleration and acceleration ratio; the others write
    // a debug line until built.
    virtual void sendPLCEvents(int feed);
    virtual void sendPLCPidTasks(bool force);
    virtual void sendPLCPidCfg();
    virtual void sendPLCFunctions();

    // ==== PLC image flash (zelcnc_romflash.cpp) ====
public:
    // Who runs a flash of the image (zelcnc_romflash.cpp): the push's stage 1, the loop of
    // buildHardPLCShadow, the PLC builder page's loop. One runs at a time.
    enum class RomFlashDriver { None, Push, Shadow, Page };
    // Starts a flash run of `driver` from block 0 (an image left half-read is closed); a loop
    // calls it at its first step that sends, once the board is configured, the push at its
    // stage 0. While another runs, the push takes it over (that loop sees it at its next step
    // and ends without the end marker); a loop is refused: "PLC disk image reflashing already
    // running" at level 1, false.
    bool beginRomFlash(RomFlashDriver driver);
    // The running driver's flash ended (its end marker sent).
    void endRomFlash();
    RomFlashDriver romFlashDriver() const { return m_romFlashDriver; }
    // Rebuilds "plc/hard/eeprom.rom" with the PLC builder and flashes it with a progress box;
    // a failed build flashes nothing ("PLC build failed: the PLC disk image was not flashed").
    virtual void buildHardPLCShadow();
    // The single shots of the flash loop.
    QTimer *romFlashTimer() { return &m_romFlashTimer; }
public slots:
    // One step of the flash loop of buildHardPLCShadow: waits in 1000 ms steps while the board
    // is not configured, steps the progress box, sends a block and comes back after 10 ms
    // (firmware above 17.100) or 50 ms; the end marker 50 ms after the image is exhausted.
    void handlerRomFS();
    // The end marker; the loop's progress box closed and its flash ended.
    void handlerRomFS_End();
private:
    int m_romImageSize = 0;
    RomFlashDriver m_romFlashDriver = RomFlashDriver::None;
    // The loop of buildHardPLCShadow: not running, waiting for its first block, sending.
    enum class RomFlashLoop { Idle, Waiting, Sending };
    RomFlashLoop m_romFlashLoop = RomFlashLoop::Idle;
    bool m_romProgressBoxOpen = false;
    // The loop's end: its progress box closed, and with `message` a level-1 message.
    void stopRomFlashLoop(const QString &message);
    QTimer m_romFlashTimer;
    QTimer m_romFlashEndTimer;
    int m_workOffsetBlock = 32;
    int m_workOffsetRows = 0;
    std::atomic<int> m_workOffsetReportCounter{0};
    // When the last work-offset message named a tool other than the current one, ms.
    qint64 m_toolSwitchMs = 0;
    bool m_toolSwitchSeen = false;
    bool m_workOffsetWritePending = true;
    bool m_forcedHomingPending = true;
    KXmlItem *m_forcedHomingItem = nullptr;
    bool m_limitsIgnoredForHoming = false;
    std::unique_ptr<KCalibrationHC> m_calibrationObject;

    // ==== Direct outputs (zelcnc_direct.cpp) ====
public:
    gcodes_option_t gcodes_option;
    // The modification time of the job file when it was last loaded.
    QDateTime jobFileTime() const { return m_jobFileTime; }
    // Calls of the main loop into the I/O expansion, pendants, key panels, actions, screens,
    // PLC, process control, servo supervision, external units and job control; each does
    // nothing until its subsystem is built. checkXHC
    // takes one event of the wireless pendant (zelcnc_pendant.cpp), zelpanelTest reads the key
    // panel's port and decodes at most eight frames (zelcnc_keypanel.cpp), checkJoyJogEvents
    // samples the analogue joysticks (zelcnc_gamepad.cpp), checkSoftPLC gives every running
    // soft PLC program one slice and then starts the init handler that the end of a push asked
    // for (zelcnc_softplc.cpp).
    virtual void checkExpandIO();

    // Direct outputs of the main board (zelcnc_direct.cpp). PWM channels 0..7 and DAC
    // channels 0..8 take 12-bit values; other channels send nothing. On QX10 and QX15 boards a
    // DAC value is also kept as that channel's DAC offset.
    void hwDirectBit(bool on, int output);
    // Clears the complement of `bits`, then sets `bits` (outputs 0..31).
    void hwDirectPort32(int bits);
    void hwDirectPWM(unsigned channel, int value);
    void hwDirectDAC(unsigned channel, int value);
    // The channel's current PWM value (last status record) 20 up or down, within 0..4095.
    void hwPWMinc(unsigned char ch);
    void hwPWMdec(unsigned char ch);
    // Input byte `group` of the main board: 0..7 inputs 0..63, 8..15 inputs 64..127, else 0.
    int getInputs08(unsigned char group);
public slots:
    void hwPWM0inc();
    void hwPWM1inc();
    void hwPWM2inc();
    void hwPWM3inc();
    void hwPWM4inc();
    void hwPWM5inc();
    void hwPWM6inc();
    void hwPWM7inc();
    void hwPWM0dec();
    void hwPWM1dec();
    void hwPWM2dec();
    void hwPWM3dec();
    void hwPWM4dec();
    void hwPWM5dec();
    void hwPWM6dec();
    void hwPWM7dec();
    // DAC1 is channel 0, DAC2 channel 1: the current value 20 up or down, within 0..4095.
    void hwDAC1inc();
    void hwDAC1dec();
    void hwDAC2inc();
    void hwDAC2dec();
    // Calibrates analogue input 0 (5 V range) or 1 (12 V range) against the value the operator
    // measured (G-variable 8596).
    void calibrationADC0();
    void calibrationADC1();
private:
    void hwDACstep(unsigned channel, int delta);
    void calibrateADC(int input, double range);

    // ==== PLC procedures (zelcnc_directplc.cpp) ====
public:
    // Starts the named procedure of the board's PLC with a parameter (zelcnc_directplc.cpp):
    // `immediate` sends device command 114, otherwise 116 queued behind the motion sent, with
    // the queued-command counter. Nothing while the board is not configured. The text form
    // takes "#5524" as the spindle's drive value, other numbers as C-style integers.
    virtual void directPLC(const QString &name, int parameter, bool immediate);
    virtual void directPLC(const QString &name, const QString &parameter, bool immediate);
    // The command with an explicit procedure code, sent as it is.
    void directPLC2(QString name, unsigned short code, int parameter, bool immediate);
    // "procedure/parameter" on the external units of bit i of `mask`, or "mask/procedure/
    // parameter"; a text that does not convert queues an operator message.
    void multidevPLC(unsigned mask, const QString &text);
    virtual void multidevPLC(const QString &action);
    // Asks the operator, then starts the first "procedure/parameter" entry of `list` at once;
    // dropped while a message box is open.
    void confirmDirectPLC(const QString &text, QStringList &list);
    void confirmDirectPLC(KXmlItem *item, QStringList &list);
    Q_SLOT void directPLCConfirmed();

    // ==== Device commands (zelcnc_device.cpp) ====
public:
    // Device commands and the board variable mailbox (zelcnc_device.cpp), GUI thread. Every
    // core record leaves through passToCoordinator; device commands go to the main board
    // (device 2, sub-address 0) as core record 0x6003.
    static constexpr int MainBoardSlave = 2;
    static constexpr int ThcSlave = 5;
    // Device command numbers of the board variables: write and read.
    static constexpr unsigned char DeviceWriteVariables = 118;
    static constexpr unsigned char DeviceReadVariables = 71;
    // The first of the three mailbox variables 212 to 214 of the main board.
    static constexpr int MailboxVariable = 212;
    // Core record 0x6003: the device byte `a`, the sub-address `b`, the command `cmd`, then `n`
    // payload bytes of `args`.
    void send2device(unsigned char a, unsigned char b, unsigned char cmd, unsigned char *args,
                     unsigned char n);
    // A core record of type 0x9300 with `code`, length 6 and one 16-bit data word.
    void send2core(int code, unsigned short value);
    // Core record 0x7780: the link's program-file mode becomes 0.
    virtual void reinitMaster();
    // Writes 16-bit variables of a board (slave 2 the main board, 5 the height control, above
    // 31 a Modbus slave served through the board): variable first + i takes the next value for
    // each set bit i of `mask`, in bit order. Slaves 0 to 15 take the short form, whose first
    // number is one byte, the others the long form with two: a slave or a first number that
    // does not fit is refused with a debug line.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override;
    // One mailbox record {code, value bits 0..15, value bits 16..31}.
    void sendExtVariable(unsigned short code, int value);
    // Read requests (device command 71): one 16-bit variable of a slave of 16 and above; a
    // 32-bit one (number and number + 1) of the main board or a slave of 16 and above. Other
    // slaves: nothing is sent.
    void getZelSlaveVariable(unsigned char slave, unsigned short number);
    void getZelSlaveVariable32(unsigned char slave, unsigned short number);
    // Device variables by number and by slave name ("THC" is 5, "dev_THC" too for
    // directZelDevVar, else an integer in C notation). Number 0xFFFF on a slave above 31 (of 16
    // and above for setZelDevVar) reads the variable `value` instead of writing.
    void setZelDevVar(int device, int number, int value);
    void changeZelDevVar(int delta, const QString &slaveName, unsigned short number);
    virtual void directZelDevVar(const QString &slaveName, unsigned short number,
                                 unsigned value);
    // The value of the first display poller bound to (device, number): 1, or 0 with value 0
    // when none is bound.
    int getZelDevVar(int device, int number, int &value);
    // Gives the value to the first display poller bound to (device, number).
    void updateVariableDisplay(unsigned char device, int number, int value);
    // A value the board reported: into the read-back store, and into G-variable 8310 + i for
    // each watch-list entry i equal to the number.
    void addDeviceVariable(unsigned device, unsigned number, int value);
    // Board variables bound to profile items: a known (slave, number) whose value changes is
    // sent at once; an unknown one is kept for the next configuration push.
    void updateXmlCncVar(int slave, int number, int value) override;
    void sendXmlCncVar(int index);
    QList<cnc_var_t> cncVariables;
    // The read-back store: one entry per device that reported values.
    QList<device_var_array_t> deviceVariables;
    // Variable numbers whose reported values also go to G-variables 8310 to 8325; -1: none.
    std::array<int, 16> deviceWatchList{
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    // The pending arc voltage reference for variable 163 of the main board.
    int pendingArcVoltageRef() const { return m_pendingArcVoltageRef; }
    QTimer *arcVoltageRefTimer() { return &m_hcontrolVrefTimer; }
public slots:
    // Core record 0x6006: the motion core aborts the block stream.
    void resetPrivodState();
    void updateHcontrolVref();
protected:
    // Hands a core command to the coordinator (CMoving::DoCmd), which takes it over; without
    // a coordinator the record is deleted.
    virtual void passToCoordinator(cmd2core_t *cmd);
private:
    // Core command 0x6006 to the coordinator: the block stream is aborted.
    void abortStream();
    std::unique_ptr<DevDrive> m_devDrive;
    std::unique_ptr<MacroList> m_macroList;
    // Device commands (zelcnc_device.cpp).
    // The first display poller bound to (device, number), or null.
    KSDisplayItemBase *displayPoller(int device, int number) const;
    // A read request (device command 71) of `count` variables from `number` on.
    void requestVariables(unsigned char slave, unsigned char count, unsigned short number);
    // The write of one variable as a bit of a 32-variable block: numbers 0 to 31 as first 0,
    // above as the block's first; 256 to 271 of slaves 0 to 15 as first n - 16 with bit 16.
    void writeDeviceBit(int slave, int number, unsigned short value);
    // A device-variable write or read by slave number for changeZelDevVar and directZelDevVar.
    void writeNamedSlave(int slave, unsigned short number, unsigned value);
    int m_pendingArcVoltageRef = 0;

    // ==== External units (zelcnc_multidev.cpp) ====
public:
    void initMultidev();
    virtual void updateMarkerData(zelcnc_hw_t *record, int device, MarkerDevice *unit);
    virtual void checkMultidevMappedInputs(int unit, quint64 inputs, quint64 lastInputs);
    virtual void updateMultidevProc(int unit, int process);

    // External units (zelcnc_multidev.cpp), GUI thread. G-variables 7101 to 7116 switch the
    // link of unit 1 to 16: non-zero starts it (the item's "enabled" becomes "yes"), zero stops
    // it ("no").
    static constexpr int MultidevUnits = 16;
    static constexpr int MultidevEnableVariable = 7100;
    static constexpr int ExchangeRecordWords = 8;
    static constexpr quint32 ExchangeRecordEmpty = 0xA55AA55A;
    int multidevCount() const { return int(m_units.size()); }
    MarkerDevice *multidev(int index) const;
    // Takes every unit's queued status records out under MarkerMutex and handles each (its
    // message, the unit's data, mapped inputs and PLC procedure); the newest record of a unit
    // stays queued as its current status, its message dispatched once.
    void drainMultidevQueues();
    const quint32 *exchangeRecord(int unit) const;
    void markExchangeRecordsEmpty() override;
    // The push settings: the ROM sector size, "cnc-skip-burn-plc-romfs", the output XOR masks.
    int romSectorSize() const override { return spiflash_block_size; }
    bool skipBurnPlcRomfs() const override;
    quint32 outputsXorMask(int which) const override { return outputsXorMasks[which & 1]; }
    quint32 outputsXorMasks[2] = {0, 0};
public slots:
    void updateMultidevPidTask();
private:
    // Switches unit `index` (0 to 15) for a write of its enable variable.
    void switchMultidev(int index, double value);
    std::vector<std::unique_ptr<MarkerDevice>> m_units;
    std::array<std::array<quint32, ExchangeRecordWords>, MultidevUnits> m_exchangeRecords{};
public:
    // The external units. Rebuilds the input-to-alarm mapping from "multidev-sensors-mapping-1"
    // to "-12".
    void initMultidevSensorsMapping();
    // Hands every unit PID task whose unit number is 1 to the count to its unit.
    void refreshMultidevPidTasks();
    // Every running unit sends all its PID configurations, or its input-trigger events.
    void resendMultidevPidCfg();
    void sendMultidevTriggersCfg();
    // Master variable 0 of every unit (the position feedback's state).
    void sendMasterData0(unsigned char value) override;
    // Takes the newest queued status record of unit `index` (0-based) out of its queue; the
    // caller owns it. Null for an index out of range or an empty queue.
    zelcnc_hw_t *dev_hwdata(unsigned index);
    // Called once after the screens are built; nothing to do.
    void setMarkerConfig();
    // The external-unit PID tasks, from the "multidev-pid-task-" items; `device` is the unit
    // number.
    QList<autogas_pid_task_t> multidev_pid_tasks;
    // The input-to-alarm mapping, at most 12 records.
    QList<multidev_sensor_map_t> multidev_sensors_mapping;
    // The screen items bound to board and unit values (not owned), as the screens bind them.
    QList<KXmlItem *> hardwareItems;
    QTimer *multidevPidTimer() { return &m_multidevPidTimer; }
    // The 200 ms timer of the units' master variable; -1 while none runs.
    int multidevTimerId() const { return m_multidevTimer; }
public slots:
    void markerDataHandler();
private:
    // Units 1 to count from "cnc-multidev-device-%d": address, port, image, PID channels and
    // the enable G-variables.
    void configureMultidev(int count);
    std::atomic<bool> m_exiting{false};
    bool m_positionFileRead = false;
    // The file held a position: the simulator is given it.
    bool m_positionRestored = false;

    // ==== Machine position file (zelcnc_position.cpp) ====
public:
    // Reads "cnc-position.dat" of the profile folder into the position feedback's step
    // counters and the two offsets; once, after the profile is loaded. What is missing or of
    // the wrong type is skipped; nothing is sent. No file: "Couldn't open Parameters file:".
    void loadPositionData();
    // The built-in simulator starts at the position the counters hold: a board keeps its
    // position while the program is away, the simulator starts at 0 with the program and its
    // first status would make that the machine's position. Called by loadPositionData and
    // when the link is made, whichever comes last; nothing without a simulator or a file.
    void givePositionToSimulator();
    // Writes the step counters and the two offsets to "cnc-position.dat" of the profile folder,
    // through a file beside it renamed over it; a file that cannot be written leaves the old
    // one and logs "Couldn't open save file:". Until loadPositionData has read the file or
    // found none, the counters are not the machine's: a file there is left as it is.
    virtual void savePositionData();
    // loadPositionData has read the position file or found that there is none.
    bool positionFileRead() const { return m_positionFileRead; }
    // The position file of the current profile; empty while no profile is named.
    QString positionFilePath() const;
    // The offsets of the plus and the focus axis (user units), kept in the position file.
    double plusOffset = 0.0;
    double focusOffset = 0.0;
    double plusAxisOffset() const override { return plusOffset; }
    double focusAxisOffset() const override { return focusOffset; }
    // Set by the destructor before the exit handler runs; the current-line slot then returns
    // at once.
    bool exiting() const { return m_exiting.load(); }
    // The bounds of the destructor's waits for the job thread it wakes and for the interpreter
    // thread, ms.
    static constexpr int JobThreadWaitMs = 5000;
    static constexpr int InterpreterWaitMs = 5000;
    // How long the destructor lets the link writer send what is queued before the motion core
    // stops, ms.
    static constexpr int LinkDrainWaitMs = 500;

    // ==== Job loading (zelcnc_jobload.cpp) ====
public:
    void setFilenameOperate(const QString &name);
    virtual bool loadFileNow(const QString &file);

    // Job loading and reloading (zelcnc_jobload.cpp), GUI thread, only while idle (work
    // status 0). The job is the main job KJob (nothing without one); the job file name is kept
    // under m_stateLock and published in string variables 8021, 8020, 8109, 8108 and 8107.
    // A name with a tail ("__converted__.nc", "__rotated__.nc", "__pierce_array__.nc", ...)
    // is a job generated next to its source; the refreshes strip the tails.
    virtual void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                             bool keepPhantom);
    void clearJobFile();
    // The records (the job takes a copy) as the job "Imported-List"; no check of its own:
    // callers ask isLoadAllowed() first.
    void loadJob(QVector<QCmdRec *> *records);
    // An editor line list as the job "text".
    void loadJobList(NCList *list, const QString &name);
    // The short file parsed with the current G-variables, written as name + ".temp" and that
    // file loaded.
    virtual void loadJobShortFile(QString name);
    // Whether the records move the machine; G10 L80 P5525 Q1 sets `ignoreArea`, P5521 Q1
    // `ignoreEndSwitch` (only ever set).
    bool isMotionProgram(QVector<QCmdRec *> *records, bool &ignoreArea, bool &ignoreEndSwitch);
    // Fits the toolpath into the work screen's views.
    Q_SLOT void fitToView();
public slots:
    // The job of the last run opened again once the board is configured.
    void loadJobLast();
    // The job file loaded again, its tails stripped; the second also resets the program state.
    virtual void refreshJob();
    virtual void refreshJobNReset();
    void closeFile();
    // The job file shown again in the work screen.
    void updateJob();
private:
    // The start of loadJobFile and loadFileNow: false when loading is refused.
    bool loadPrologue(bool fromMachinePosition);
    // ZelJob::loadFile of `name`; a load on the job's thread shows the progress box.
    void loadIntoJob(const QString &name);
    void stepLoadProgress();
    void reloadJobFile(bool reset);
    void initJobLoadTimers();
    ZelXPoint m_startPosition;
    // Record index hint of the progress code's job look-ups.
    int m_jobLookupHint = 0;
    bool m_loadProgressOpen = false;
    int m_loadProgressSteps = 0;
    QTimer m_resetProgramState2Timer;
    QTimer m_refreshStopPositionTimer;
    QTimer m_loadJobLastTimer;
    QTimer m_fitToViewTimer;
    QTimer m_loadProgressTimer;
public:
    // The job folders: the parts of "cnc-dnc-folder" and its network folders, empty ones
    // left out; the patterns of the job file filter ("cnc-dnc-filter"), "*.nc", "*.dnc" and
    // "*.iso" when it names none.
    QStringList jobFolders() const;
    QStringList jobFilters() const;
    // The single-shot timer that runs turnOnLimitsControl again.
    QTimer *limitsControlTimer() { return &m_limitsControlTimer; }

    // ==== Run control (zelcnc_run.cpp) ====
public:
    quint16 coreFlags() const { return m_coreFlags; }
    quint8 coreState() const { return m_coreState; }
    // -1 until the motion core reports its version.
    double coreVersion() const { return m_coreVersion; }
    // The record number of the block the board executes (the NC pointer).
    int currentRecord() const { return m_currentLine.load(); }
    // Player mode of job control: in modes 3, 4, 5 and 9 progress records change nothing.
    int playerMode() const override { return m_playerMode; }
    void setPlayerMode(int mode) { m_playerMode = mode; }
    // The interpreter's pause flag: the block list asked for a pause (record 253) and no
    // resume (254) or stop came since.
    bool interpreterPaused() const;

    // Run control (zelcnc_run.cpp), GUI thread: the start and stop of a job and the work
    // status, the run state of the whole machine: 0 idle, 1 starting, 2 running on the board,
    // 3 stopping, 4 stopped while the board's PLC procedure still runs. Only setWorkStatus
    // writes it; the position feedback makes the transitions that depend on the board.
    // Player modes: 0 play, 2 play backward, 3 back to path, 5 and 9 single step forward and
    // backward, 7 and 8 simulation forward and backward.
    void goProgram(int mode);
    // Aborts the block stream, then sends the board control code 0x88.
    void beforeTheStart();
    void prepareWorkProgram(int direction);
    // Arms the interpreter's start: nothing while its thread runs; else the run direction,
    // the wait request to the board (control code 0x40) unless it waits already, and the run
    // timer (10 tries at 1 ms, 5 at 200 ms with extra head-control boards).
    void startInterpreter(int direction);
    // Status 0 aborts the block stream; a run that ends there (from any other status) writes
    // to the debug log whether the hard limits are off (G-variable 5521), after a homing run
    // of the forced-homing dialog has had its limits restored.
    void setWorkStatus(int status) override;
    // Stops the interpreter, moves the work status 1 to 0 and 2 to 3 (0 aborts the stream)
    // and sends the board stop, except in the first 200 ms of the core object's life. The
    // reason goes to the debug log. A call from another thread (the parser asks from the job
    // thread) is handed to the GUI thread.
    void stopProgram(int reason) override;
    // Work status 1 to 0, 2 to 3; nothing is sent.
    void quickStopProgram() override;
    // The board did not take the job's start: "Cannot start. The controller did not accept
    // the start." (level 1), the start no longer accepted, and the run stopped.
    void startNotAccepted() override;
    // The board stop: control code 0xAB at work status 3, else 0x3D.
    void stopControl() override;
    // Closes a run that the board ended: kind 1 finished, 2 stopped; `hold` waits for the
    // board's PLC procedure (work status 4), else the status goes back to 0.
    void saveCurrentPoint(int kind, bool hold) override;
    void programFinished();
    void programStopped();

    // "cnc-job-started-timeout" in tenths of a second: 5 means 30, up to 14 means 15, no
    // item 30.
    int jobStartTimeout() const override;
    int getInterpreterState() const override;
    // The outcome of the last start request: true when started or handed on.
    bool startAccepted() const { return m_startAccepted; }
    // A start refused as busy leaves the flag as it was, so a caller that answers by it clears
    // it before asking.
    void clearStartAccepted() { m_startAccepted = false; }
    // The last start request waits for the end of the job's parse: it is decided (run, or
    // refused with an operator message) once the parse ends, and startDecided() follows.
    bool startDeferred() const { return m_startDeferred; }
    // The run flags: bit 0 "Move program point" mode, bits 1 and 2 a forward simulation,
    // bits 1 and 3 a backward one.
    int runFlags() const { return m_runFlags; }
    void setRunFlags(int flags) { m_runFlags = flags; }
    // Moves the creation clock `ms` back, as if the core object had lived that much longer.
    void moveCreationClockBack(qint64 ms) { m_createdMs -= ms; }
    // The last stop reason, and the number of stop requests (any thread).
    int lastStopReason() const { return m_lastStopReason.load(); }
    int stopRequests() const { return m_stopRequests.load(); }
    // No start-handler lines are read yet: the list stays empty.
    void startHandler() override;
    QVector<QCmdRec *> *startHandlerRecords() override { return &m_startHandlerRecords; }
    bool edgeStart() const override { return m_edgeStart; }
    void setEdgeStart(bool on) override { m_edgeStart = on; }
    // The run flags as the feed computations read them: bit 1 a simulation run.
    int feedFromVariablesFlags() const override { return m_runFlags; }
    // Seconds from the start time to the end time of the last run.
    qint64 timeRunning() const;
    // The run clock: the start time of the run in progress or the last one.
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &time) { m_startTime = time; }
    int accumulatedRunSeconds() const { return m_accumulatedRunSeconds; }
    void setLastRunSeconds(int seconds) { m_lastRunSeconds = seconds; }
    bool noProgress() const { return m_noProgress; }
    void initInterpreter();
public slots:
    // The operator's run actions: play (G-variable 8010 + 1; a step while G5720 is set),
    // play backward, single steps, back to the path, a play from the edge, the simulations
    // forward, backward and their stop, the pause, the stop (G8011 + 1) and the emergency
    // stop button.
    virtual void playerPlay();
    void playerPlayBack();
    void playerStep();
    void playerStepBack();
    void playerBackToPath();
    virtual void playerPlayEdge();
    void playerSimulateForward();
    void playerSimulateBackward();
    void playerSimulateStop();
    void playerPause();
    void playerStop();
    void playerAlarm();
    // The same after the operator confirms in a box.
    void playerPlayConfirm();
    void playerBackToPathConfirm();
    void playerNcResetConfirm();
    void playerNcTieConfirm();

    // The board stop of a program stop: 0xAB at work status 3, else 0x3E; limits control
    // back 2000 ms later while G5521 or G5525 is set.
    void slotProgramStop();
public:
    // Restarts the position feedback's start clock.
    void startTimeReset() override;
    quint32 boardPacketCount() const { return quint32(linkCounters.statusPackets); }
    // The link's counters (the network settings page shows them).
    link_counters_t linkCounters;
    // A block of the program went to the board again.
    void countResentBlock() override { ++linkCounters.resentBlocks; }
private:
    // Boot-loader flashing (zelcnc_bootloader.cpp); every start value 0.
    void makeLoaderSocket();
    void sendLoaderDatagram(const QByteArray &datagram);
    QByteArray loaderSectorDatagram() const;
    std::unique_ptr<QUdpSocket> m_loaderSocket;
    quint16 m_loaderPort = LoaderLocalPort;
    QHostAddress m_loaderAddress;
    LoaderImage FUploader;
    quint32 m_loaderModel = 0;
    quint32 m_loaderId1 = 0;
    quint32 m_loaderId2 = 0;
    quint32 m_loaderStamp = 0;
    qint32 m_loaderSector = 0;
    QByteArray m_loaderImage;
    qint32 m_loaderReflashPending = 0;
    qint32 m_loaderAnnouncements = 0;
    // 200 ms ticks since the last loader announcement (the tick adds one).
    qint32 m_loaderSilence = 0;
    // Run control (zelcnc_run.cpp).
    // Sends the board control code `code` (device command 0, payload code, 0).
    void sendControlCode(unsigned char code);

    // The run's start is refused: status 0 and the start not accepted.
    void refuseStart();
    // Limits control back on 2000 ms later while G5521 or G5525 is set.
    void scheduleLimitsControl();
    // Work position and record index of the end of a run into the stop point.
    void storeStopPoint();
    QDateTime m_startTime;
    QDateTime m_endTime;
    QDateTime m_stopRequestTime;
    int m_accumulatedRunSeconds = 0;
    int m_lastRunSeconds = 0;
    QVector<QCmdRec *> m_startHandlerRecords;
    // Parses the start handler lines; made on first use.
    std::unique_ptr<ZelJob> m_startHandlerJob;
    // False on the GUI thread; elsewhere logs `file` and `line`, posts `call` to the GUI
    // thread (queued, in order) and is true.
    bool offGuiThread(const char *file, int line, std::function<void()> call);
    // A confirmation box whose acceptance runs `slot`; nothing without the screens.
    void confirmThen(const QString &text, void (ZelCNC::*slot)(), int width = 600,
                     int height = 150);
    // Set and cleared on the GUI thread and on the interpreter thread.
    std::atomic<bool> m_edgeStart{false};
    std::atomic<bool> m_runBegun{false};
    // Set at start-up: the first run parses the job again.
    std::atomic<bool> m_toolRadiusChanged{true};
    // The tool table, entries 0 to 100 by tool number; reached only through toolEntry.
    std::array<KTool, 101> m_toolTable;

    // The start that waited for the parse, run now.
    void runDeferredStart(int mode);
    // A waiting start given up: refused, with `why` as its operator message (none when the
    // wait gave its own).
    void refuseDeferredStart(const QString &why);

    // ==== Direct runs and MDI (zelcnc_mdi.cpp) ====
public:
    // Direct runs, MDI lines and macro play (zelcnc_mdi.cpp), GUI thread. Every short run of a
    // few G-code lines (MDI, macros, back to path, limit resets) goes through directRun: the
    // lines are parsed by the core object's own direct-run job, checked by isRunningAllowed
    // (mode 3; lines without motion skip the hardware checks) and handed to the interpreter's
    // short program in player mode 3 and work status 1. True when they were handed over.
    // Refusals go to the debug view; a busy machine (work status not 0) refuses silently, and
    // so does a board not yet configured. Called on another thread it posts itself to the GUI
    // thread and returns false.
    virtual bool directRun(QStringList *lines);
    // Lines the operator typed (the MDI entries, the command server's single play): run as
    // directRun runs them, and what they assign ("#7000=1") becomes the core object's
    // G-variable when they are handed over. The lines the program makes itself (macro calls,
    // generated moves) keep their assignments to their own parse.
    bool directRunTyped(QStringList *lines);
    // A numeric "%v" of an action or code template takes `text` only when it reads as one
    // finite number (C locale; white space around it dropped): every "%v" of `code` becomes the
    // number as typed and true is returned. Anything else ("12;G0 Z-50", "M30", "nan") leaves
    // `code`, tells the operator "Not a number:" with the text and returns false.
    bool fillNumberTemplate(QString &code, const QString &text);
public slots:
    void directRunConfirmed();
    // The MDI line of the combo box (or the history's last, or the item "mdi-line") run.
    void mdiPlay();
    // The on-screen keyboard of MDI lines, one at a time; its Enter runs the typed line.
    void mdiPlay2();
    // The folder dialog for saving the MDI combo box's lines as a job file; its accept runs
    // mdiSaveListApply, its close mdiSaveListCancel.
    void mdiSaveList();
    // Writes the combo box's lines, trimmed, in Latin-1 with CR LF ends, as <folder>/<name>.nc
    // through a save file: on any failure the old file stays and the operator is told.
    void mdiSaveListApply();
    void mdiSaveListCancel();
    // Runs requestedMacro once running is allowed; a busy machine is asked again every 300 ms,
    // and after ten refused tries the macro is dropped without a message.
    virtual void playMacro();
protected:
    // Hands the records (taken over with them) and the short-run flag to the interpreter's
    // short program (ZelInterpreter::InterShortProgram); without an interpreter they are
    // deleted.
    virtual void passToInterpreter(QVector<QCmdRec *> *records, int shortRun);
private:
    // Copies of the records `job` parsed (its processed ones when it has any) appended to `out`.
    static void copyParsedRecords(ZelJob &job, QVector<QCmdRec *> &out);
    void initMdiTimers();
    std::atomic<int> m_shortRun{0};
    // The direct run under way is one of typed lines (directRunTyped).
    bool m_directRunAssigns = false;
    bool m_mdiSaveDialog = false;
    QTimer m_playMacroTimer;

    // ==== Run permissions (zelcnc_permissions.cpp) ====
public:
    // Run permissions, program checks and the soft limits (zelcnc_permissions.cpp), GUI
    // thread. The status bits read are the raised sensor errors (sensorErrorMask); a refusal
    // is one operator message at level 1 and false (isMotionBlocked: true = blocked).
    virtual bool isRunningAllowed(int mode, bool checkHardware, bool ignoreArea,
                                  bool ignoreEndSwitch);
    bool isPlayerAllowed(bool checkLimits, bool ignoreArea, bool ignoreEndSwitch);
    // Before a PLC procedure the board asks for; the first argument has no effect.
    virtual bool isPLCRunningAllowed(bool request, bool ignoreEndSwitch);
    // `directions`: the signs of the requested motion of X, Y, Z, A, B and C.
    virtual bool isMotionBlocked(int *directions);
    // True at work status 0; otherwise a debug line only.
    bool isLoadAllowed();
    // The records (null: the loaded job) against the working area.
    bool checkProgramSoftLimits(QVector<QCmdRec *> *records);
    // 1 when the machine stands away from the job's current point; `offset` receives the
    // job's point minus the machine's work position.
    int checkProgramPoint(ZelXPoint &offset, bool withXY);
    // G-variables 5421..5426 and 5431..5436 as they are (u, v, w 0).
    ZelXPoint softLimitsMin();
    ZelXPoint softLimitsMax();
    // The limit of the current tool (G-variable 5400) from tool_limits, as stored, else the
    // working-area limit; with tool 0 always the working-area limit.
    double toolSoftLimitMin(int axis);
    double toolSoftLimitMax(int axis);
    // The working-area limits of X, Y and Z to the board, without clearing the others.
    void configureToolSoftLimits();
    // G-variables 5521 and 5525 = 1: limit switches and working area off until
    // turnOnLimitsControl.
    void setLimitsIgnore();
    // G-variables 5521 and 5525 back to 0 (limit switches watched again) and the working
    // area's limits sent to the board again.
    void restoreLimits();
    // Set while a homing run started with the limits ignored (the forced-homing dialog) may
    // still be running: when the work status next returns to 0, restoreLimits runs and the
    // flag clears, however the run ended.
    bool limitsIgnoredForHoming() const { return m_limitsIgnoredForHoming; }
    void setLimitsIgnoredForHoming(bool on) { m_limitsIgnoredForHoming = on; }
    // A job under a network folder is copied into the mirror folder and run from there.
    void checkNetworkMirror();
    // The machine-configuration item named `name`, or null.
    KXmlItem *xitem(const QString &name);
    // The job file that is run (setFilenameOperate).
    QString filenameOperate();
public slots:
    // The working-area limits to the board (6-byte records at board variable 130).
    void configureSoftLimits();
    // Limit switches and working area back on once a run may start.
    void turnOnLimitsControl();
    // The operator's working-area switch.
    void toggleButtonSoftLimits();
private:
    // One working-area record: 16-bit axis code, 32-bit limit in steps.
    void sendSoftLimitRecord(quint16 axis, qint32 steps);
    // The working-area records of the axes in `axes` whose sides are checked.
    void sendSoftLimitRecords(int axes);
    // Working-area control on and not suspended (G-variable 5525 is 0).
    bool workingAreaActive();
    // A working-area axis among X, Y and Z stands more than 0.5 beyond a checked side; with
    // `directions`, only a side that axis moves towards counts.
    bool outsideWorkingArea(const int *directions);
    // A step of `move` machine units of axis n as far as the working area lets it go: a step
    // that would cross a checked side of X, Y or Z ends on it (the tool's limits, as the board
    // gets them); one from beyond a side moves no further out.
    double stepWithinWorkingArea(int n, double move);
    // The mirror copy of `source` into `target`; false when any step fails.
    bool copyToMirror(const QString &source, const QString &target);
    QTimer m_limitsControlTimer;
    // The network job the mirror copy was made from, and the copy; empty when the job is no
    // network job.
    QString m_networkSource;
    QString m_mirrorCopy;
    // The creation clock (ms, monotonic): no board stop in the first 200 ms.
    qint64 m_createdMs = monotonicMs();
    bool m_startAccepted = false;
    bool m_startDeferred = false;
    // True from the interpreter's start until the first progress record of the run.
    std::atomic<bool> m_noProgress{false};
    std::atomic<int> m_runFlags{0};

    // ==== Soft-limit checker (zelcnc_checker.cpp) ====
public:
    // The soft-limit checker (zelcnc_checker.cpp), made with the core object until the screen
    // container makes it. GUI thread.
    CSoftLimitsChecker *softLimitsChecker() { return m_softLimitsChecker.get(); }
    double estimatedProgress() const;
    // Remaining run time (s) at the current line (G-variable 6063).
    int estimatedTime();
    bool checkSoftLimits4long() const override;
    bool softLimitCheckSkip() const override { return m_softLimitCheckSkip; }
    void setSoftLimitCheckSkip(bool on) override { m_softLimitCheckSkip = on; }

    // ==== Program pointer (zelcnc_ncpointer.cpp) ====
public:
    // The current record alone.
    void setCurrentNC(int record);
    // The pointer on `record` of NC line `line`: G-variable 6063, the stop point at `point`
    // and the signal newNCline.
    void setNCLine(int line, int record, const ZelXPoint &point) override;

    // Writes the stop point: G-variables 5461 + axis (x..v, angle units, 0 for an axis not
    // configured), 5460 the record, 5480 its NC line (-1 when the job has no such record).
    void setProgramStop(const ZelXPoint &point, float record);
    // The stop point of G-variables 5461..5466 (x..c); u, v and w are 0.
    ZelXPoint programStop() const override;
public slots:
    // The program pointer tied to the machine's position (moveProgramToPoint).
    virtual void playerNcTie();
public:
    // The NC pointer and the settings of a start from a line (zelcnc_ncpointer.cpp). Until
    // the settings application reads "cnc-controller-back-to-path-axes" and
    // "cnc-controller-goto-path-axes" the masks are set here; the interpreter thread reads
    // them while the GUI thread sets them.
    int currentNCRecord() const override { return m_currentLine.load(); }
    int backToPathAxes() const override { return m_backToPathAxes.load(); }
    int gotoPathAxes() const override { return m_gotoPathAxes.load(); }
    int gotoPathMove() const override { return m_gotoPathMove.load(); }
    // `move`: 1 "top", 2 "lift", 0 a straight approach.
    void setGotoPath(int mask, int move);
    void setBackToPathAxes(int mask);
    bool jobStarted() const { return m_jobStarted.load(); }
    void setJobStarted(bool on) override { m_jobStarted = on; }

    // The program pointer (zelcnc_ncpointer.cpp, zelcnc_progress.cpp), GUI thread: the current
    // record of the job and its NC line (mirrored in G-variable 6063), the record the progress
    // handler saw last, and the stop point from which the next run resumes (G-variables 5460
    // record, 5461..5468 x..v, 5480 the record's NC line or -1). Moving the pointer runs no
    // motion; each move ends with setNCLine.
    int currentNCLine() const override { return m_currentNCLine.load(); }

    // The stop point as it is, no axes mask and no angle units.
    void setProgramStop2(const ZelXPoint &point, float record);
    // The machine's work position.
    ZelXPoint position() const;
    // The pointer `lines` NC lines on (negative: back); past the job's ends on record 0.
    void fakeMove(int lines);
    // The pointer `parts` part starts on (negative: back); unchanged when the job's start, its
    // end or an M02/M30 comes first.
    void playerSkipPart(int parts);
    // The pointer on the `count`-th part start (record 0 when there are fewer), on the first.
    virtual void playerFindPart(int count);
    Q_SLOT void playerFindFirstPart();
    // The pointer on the record nearest to the picked point (x, y); unchanged when none is.
    void playerFind2dPoint(double x, double y);
    // The stop point shifted by `delta` (u, v and w replaced by it).
    void moveProgramPoints(const ZelXPoint &delta);
    // Set by playerNcCorner for the work-offset handler, which clears it.
    bool ncCornerTie() const { return m_ncCornerTie; }
    void setNcCornerTie(bool on) { m_ncCornerTie = on; }
    // The job's counters of recovered arcs.
    unsigned arcRecoveredLCount() const;
    unsigned arcRecoveredACount() const;
    // The single-shot retries and delays of these operations.
    QTimer *dncLineUpdateTimer() { return &m_dncLineUpdateTimer; }
    QTimer *resetAndPlayTimer() { return &m_resetAndPlayTimer; }
    // The reset of the program state 300 ms after the work-offset message that follows a
    // corner tie.
    QTimer *cornerTieResetTimer() { return &m_cornerTieResetTimer; }
public slots:
    void playerSkipForward();
    void playerSkipForward10();
    void playerSkipBackward();
    void playerSkipBackward10();
    void playerNextPart();
    void playerPrevPart();
    void playerNextPart10();
    void playerPrevPart10();
    // The "Move program point" mode (run flag bit 0); whether it is on.
    void setPlayerFakeMoving();
    bool playerFakeMoving() const;
    // At work status 0 the pointer on the line before the one in G-variable 5725.
    void runFromHere();
    // A cutting table at work status 0: the work offset moved so that the corner (1 top
    // left, 2 top right, 3 bottom left, 4 bottom right, 5 the centre) of the job's extents is
    // the machine's position.
    virtual void playerNcCorner(int corner);
    void playerNcCorner1();
    void playerNcCorner2();
    void playerNcCorner3();
    void playerNcCorner4();
    void playerNcCorner5();
    // Ties the job to the torch position through a work-offset shift (cutting tables).
    void moveProgramToPoint();
    void tieSlot();
    // At work status 0: the pointer reset, the job played 300 ms later.
    void playerResetAndPlay();
private:
    // A start from a line (zelcnc_ncpointer.cpp).
    std::atomic<int> m_backToPathAxes{0x7};

    // ==== Run progress (zelcnc_progress.cpp) ====
public:
    void resetProgramState2() override;

    // The record the progress handler found last.
    int lastProgressRecord() const { return m_progressRecord.load(); }
    // Passes the line being cut to the toolpath view and the cutting time to the statistics
    // report, on the GUI thread.
    void updateCutLineNumber(int numNC, int srcLine) override;
public slots:
    // Waits (200 ms retries) for the job to be parsed far enough, then writes the start point
    // as the stop point and resets the work screen's run display.
    void dncLineUpdate();
    // At work status 0 a generated job (".vision", "__zpath__.nc", ...) starts afresh.
    void refreshStartPoint();
public:
    // Calls into the job control, the servo supervision, the PLC and the scan recording that
    // the G-variable and string writes make; each writes a debug line until its subsystem is
    // built.
    // At work status 0 "Reset NC-pointer." and resetProgramState(true) (zelcnc_progress.cpp).
    Q_SLOT virtual void playerNcReset();
public slots:
    // The progress of a run (zelcnc_progress.cpp): called for each progress record through
    // the 50 ms current-line timer, by the single step and at the end of a run.
    void dncLineChanged() override;
public:
    // The job's program pointer back to its start (with `reload` the job file loaded again
    // when "cnc-controller-reload-while-reset" is on).
    virtual void resetProgramState(bool reload);

    // The start position handed to the job before a load (machine units).
    ZelXPoint startPosition() const { return m_startPosition; }
    // The stop point written again through the progress handler (zelcnc_progress.cpp).
    virtual void refreshStopPosition();
    // The delayed steps of the loaders, single-shot.
    QTimer *resetProgramState2Timer() { return &m_resetProgramState2Timer; }
    QTimer *refreshStopPositionTimer() { return &m_refreshStopPositionTimer; }
    QTimer *loadJobLastTimer() { return &m_loadJobLastTimer; }
    QTimer *fitToViewTimer() { return &m_fitToViewTimer; }
    // Steps the progress box while the job loads on its own thread.
    QTimer *loadProgressTimer() { return &m_loadProgressTimer; }

    // ==== Cutting lists (zelcnc_cutting.cpp) ====
public:
    const QTimer &waterJetTimer() const { return m_waterJetTimer; }
    // Reloads the pre-off times from "thc-time-pre-off" and "cutting-time-pre-off" (when the
    // items exist) and sets each cutting-off entry's lead time by its code (zelcnc_cutting.cpp).
    virtual void fillCuttingOffMList();

    // Cutting commands are carried out again: G-variable 5528 and the item
    // "cnc-mode-cutting-ignore" to 0 (the item made when missing), and itemValueChanged with
    // the item's message (zelcnc_cutting.cpp).
    Q_SLOT void modeCuttingAccept();
private:
    // The cutting-ignore item set to `state` (made when missing), shown, and announced.
    void setCuttingIgnoreItem(double state);
public:
    // A cutting failure the controller or an external unit reports: the operator message of
    // the first parameter (2 no gas pressure, 5 emergency button, 6 no coolant, 7 probing,
    // else "(second parameter)Plasma ignition error.") with "Execution terminated." at level
    // 1, then the stop point (2, false) (zelcnc_cutting.cpp).
    void plasmaFailReceived(zelcnc_hw_t *record) override;

    // The cutting lists (zelcnc_cutting.cpp), built on the GUI thread from the texts of
    // "cnc-interface-cutting-on-M-list" and "-off-M-list": parts split at "," (at ";" when
    // the text has no comma), each simplified. The on list takes 2000 + n for each part "M"n,
    // 7 for "C07" or "7", 53 for "53", then 7, 53 and 9; the off list {2000 + n, 0} for each
    // part n or "M"n, then {8, 0}, {54, 0}, {2014, 0} and {2050, 0}. Other parts are skipped.
    // The lists are replaced whole under m_cuttingListsLock.
    void createCuttingOnMList(const QString &text);
    void createCuttingOffMList(const QString &text);
    // Copies of the lists taken under the lock, for the parser, interpreter and compiler
    // threads.
    QVector<int> cuttingOnMList() const override;
    QVector<TTimeCmd> cuttingOffMList() const override;
    // One manual cut of the buttons: index 0 to 3 is +X, +Y, -X, -Y of the sheet, the length
    // G-variable 8191 (G8190 = 1) or 8192 (G8190 = 2); other indices or selections run nothing.
    void manualCut(int index);
    // A straight cut of `length` (machine units) along the sheet's X edge (axis 0) or Y edge
    // (axis 1), backwards for a negative direction, nothing for direction 0: the sheet angle
    // G-variable 8195 (degrees) goes into the job transform, and "G91 G1 X.. Y.." runs as a
    // direct run.
    void manualCut(double length, int axis, int direction);
    // The file the scan data are recorded to, while a recording runs.
    QFile scanFile;
public slots:
    // Pending again:
    // the laser marker test and cut charts of the process control.
    // Built: the cutting-ignore mode (a dry run, G-variable 5528 and the item
    // "cnc-mode-cutting-ignore"): set, toggled (modeCuttingAccept clears it), and the manual
    // cuts of the buttons, manualCut(0) to manualCut(3) (zelcnc_cutting.cpp).
    void modeCuttingIgnore();
    void modeCuttingToggle();
    void manualCut0();
    void manualCut1();
    void manualCut2();
    void manualCut3();

    // ==== Overrides (zelcnc_overrides.cpp) ====
public:
    // Whether the override item `name` that an override key steps exists; without it the key
    // cannot act, and the operator reads which item the profile lacks (level 1).
    bool overrideItemPresent(const char *name);

    // Overrides (zelcnc_overrides.cpp), percent, GUI thread. The feed override: the item
    // "motion-overspeed" keeps the operator's value, the effective one (at least 0.5) is
    // effectiveFeedOverride and G-variable 9380; sent with device command 83, and as the rapid
    // override (mailbox code 160) while "cnc-controller-sync-g0-overspeed" is on. Does nothing
    // and returns 1 until the board has reported its firmware, else returns 0.
    virtual int setMotionOverspeed(double v);
    // The rapid override, at least 1, in G-variable 7079; mailbox code 160.
    virtual void setMotionOverspeedG0(double v);
    // The effective feed override of the last setMotionOverspeed, percent (100 before any).
    double effectiveFeedOverride = 100.0;
    // The encodings of a percentage for device command 83 and mailbox code 160: the period
    // form (round(409500 / p) within 2000..65000) or, for firmware above 15.0435 and below 16,
    // the firmware form (round(2 p) + 65001); the percent form (round(p), the firmware form
    // above 15.0485 and below 16).
    int overrideValue(double percent) const;
    int overridePercentValue(double percent) const;
public slots:
    // The item "motion-overspeed" set to p, then setMotionOverspeed(p).
    void setMotionOverspeed2(double p);
    void motionOverSpeedReset();
    // "motion-overspeed" one or ten item steps up or down, then setMotionOverspeed.
    void motionOverSpeedInc();
    void motionOverSpeedDec();
    void motionOverSpeedInc10();
    void motionOverSpeedDec10();
    // The waterjet override, at least 0.5, in G-variable 9380; device command 83.
    void setMotionOverspeedWJ(double value);
    // One item step of "motion-linear-speed", "motion-linear-rapid-speed" and
    // "motion-linear-acceleration".
    void motionCuttingSpeedInc();
    void motionCuttingSpeedDec();
    void motionRapidSpeedInc();
    void motionRapidSpeedDec();
    void motionLinearAccelerationInc();
    void motionLinearAccelerationDec();

    // ==== Spindle (zelcnc_spindle.cpp) ====
public:
    // The spindle (zelcnc_spindle.cpp): the speed before the override (rpm) of a drive value;
    // 0 with a debug line where a zero maximum speed, ratio or override would divide.
    double restoreSpindleSpeed(double value);
public slots:
    // The spindle override (G-variable 7073, item "cnc-gvariable-7073") back to 100 or one
    // item step up or down; the spindle speed is sent again.
    void spindleSpeedReset();
    void spindleOverspeedInc();
    void spindleOverspeedDec();
    // S by `steps` steps of the item "spindle-default-speed"; returns the new S (rpm).
    virtual double spindleSpeedChange(double steps);
    void spindleSpeedInc();
    void spindleSpeedDec();
public:
    // The spindle's drive value the board reports: the speed (rpm) it restores to, rounded to
    // the step and kept in the range of "spindle-default-speed", becomes S, that item and
    // G-variable 7371; returns it (zelcnc_spindle.cpp).
    virtual double spindleSpeedReceived(int value);

    // A spindle speed setting (rpm) with the override: G-variables 5524 and 8640, and the drive
    // value to the soft PLC's "__SPN" or else the board's "SPN" once the board is configured
    // (zelcnc_spindle.cpp).
    virtual void updateSpindle(double speed);

    // ==== Tool table (zelcnc_tools.cpp) ====
public:
    bool runBegun() const { return m_runBegun; }
    void setRunBegun(bool on) override { m_runBegun = on; }
    bool toolRadiusChanged() const override { return m_toolRadiusChanged; }
    void setToolRadiusChanged(bool on) override { m_toolRadiusChanged = on; }
    // Tool radius compensation (zelcnc_tools.cpp): the radii of the tool table and the
    // settings "tool-radius-corner-round-angle", "cnc-tool-radius-min-round-length" and
    // "cnc-trc-algorithm" as readCfgValue stores them.
    double toolRadius(double n) const override;
    double toolRadius0() const override;
    void setToolRadius0(double r) override;
    int trcAlgorithm() const override;
    // The kerf compensation method as the profile or the plasma page set it (0 or 1), whatever
    // the machine type.
    int trcAlgorithmIndex() const { return m_trcAlgorithm; }
    void setTrcAlgorithmIndex(int index) { m_trcAlgorithm = index; }
    double trcCornerRoundLimit() const override { return m_trcCornerRoundLimit; }
    double trcMinRoundLength() const override { return m_trcMinRoundLength; }
    // The tool table (zelcnc_tools.cpp): entry n for tool numbers 0 to 100, else null with a
    // debug line. Entry n has pot index n - 1.
    static constexpr int ToolTableSize = 101;
    KTool *toolEntry(int n);
    const KTool *toolEntry(int n) const;
    // Totals of entry 0 and the tool, machine units (see ZelCNCBase); toolLengthZ in steps.
    double toolLengthX0(int tool) const override;
    double toolLengthY0(int tool) const override;
    double toolLengthZ0(int tool) const override;
    int toolLengthZ(int tool) const override;
    double toolOffsetC(int tool) const override;
    double toolEntryOffset(int tool, int axis) const override;
    // The additional (lathe) X, Y and Z offsets of tool 1 to 99, else 0.
    double toolLengthPlusX(int tool) const;
    double toolLengthPlusY(int tool) const;
    double toolLengthPlusZ(int tool) const;
    // On a lathe, tool 0 to 99: the additional X, Y, Z offset (axis 0, 1, 2) or the C offset
    // (5); 0 otherwise.
    double toolOffsetPlus(int tool, int axis) override;
    // Radius of tool 0 to 99: the item "tool-diameter-%d" becomes 2r and the tool-radius-changed
    // flag is set; for the current tool also "cnc-gvariable-5410" and G-variable 5410.
    void setToolRadius(int tool, double r);
    // The tool table's length (or offset) of tool 0 to 99 for the axis named by the character
    // ("0" or "x", "1" or "y", "2" or "z", "5" or "c"), and its item
    // "tool-length-offset-<tool>-<x, y, z or c>", so that it is saved; other tools are refused
    // with a debug line, another letter is logged.
    void setToolLength(int tool, QChar axis, double value);
    void setToolLengthU(int tool, QChar axis, double &value);
    // The tool table's additional length of tool 0 to 99 for the axis named by the character
    // ("0" or "x", "1" or "y", "2" or "z"); the board follows when it is the current tool.
    void setToolLengthPlus(int tool, QChar axis, double value);
    // Writes correction `kind` 0 (X, G-variable 4600 + n) or 2 (Z, 4700 + n) with its effects;
    // n is numbered as toolCorrection numbers it.
    void setToolCorrection(int tool, int kind, double value);
private:
    double m_trcCornerRoundLimit = 5.235987755982989;
    double m_trcMinRoundLength = 0.3;
    int m_trcAlgorithm = 0;
    // Applies the compensation settings among the numeric items; false for other items.
    bool readTrcCfgValue(const QString &name, double value);
    std::atomic<int> m_lastStopReason{0};
    std::atomic<int> m_stopRequests{0};

    // The entry of tool 0 to 99 for a length setter, else null with the setter's debug line.
    KTool *lengthToolEntry(int tool, const char *setter);
    // setToolLength on the table alone (an item being read calls it); the axis letter of the
    // item the value belongs to, or 0 when nothing was set.
    char applyToolLength(int tool, QChar axis, double value);

    // ==== Tool send (zelcnc_toolsend.cpp) ====
public:
    // The tool send (zelcnc_toolsend.cpp), GUI thread. The current tool (G-variable 5400) goes
    // to board variables 132 to 136 (tool, X offset and Z length in steps, 32 bits each, low
    // word first) and the mailbox (210 Y, 211 C, 250 lathe X plus, 252 Z correction).
    // At most this many minimal sends between two work-offset messages of the board.
    static constexpr int ToolSendLimit = 8;
    // Minimal sends since the board's last work-offset message; the message resets it.
    int toolSendCount = 0;
    // The tool whose offsets the last full send configured; -1 before it.
    int lastConfiguredTool = -1;
    // Assigns a measured tool length of an axis (0 X, 2 Z) to the current tool: mailbox code
    // 272 + axis, negated, in steps.
    virtual void assignToolLength(int axis, double length);
    // Selects tool `tool` again through the direct run.
    virtual void reloadToolLength(int tool);
    // Mode 2 adds `delta` to the Z length of every valid tool; other modes do nothing.
    virtual void addToolLength2List(int mode, double delta);
    // True when `tool` is in the valid tool list. Not while the board is not configured (false
    // and silent); an invalid tool is reported and stops a running job.
    bool checkToolNumberValid(int tool);
    // Copies the laser-guide offsets (G-variables 8778, 8779) into the guide tool (8777) and
    // reselects it when it is the current tool.
    virtual void updateLaserGuideOffset();
public slots:
    void sendToolNumber();
    virtual void configureToolNumber();
    virtual void updateToolCorrection();

    // ==== Work offsets (zelcnc_workoffsets.cpp) ====
public:
    void updateWorkCoordinate(QString name);

    // The board's work-offset message: `values` the bytes after the count byte `n`, `length`
    // of them. A message shorter than its count (at most 8) and its marker ask for is dropped
    // with a debug line (zelcnc_workoffsets.cpp).
    virtual void workOffsetData(const unsigned char *values, unsigned char n, int length);
    virtual void sendG10L70P0(short axis, double offset);
    virtual void sendG10L70Px(short axis, double offset);
public slots:
    void workOffsetUpdateView();
public:
    // Work offsets (zelcnc_workoffsets.cpp), GUI thread. Coordinate system s (1..9) keeps the
    // offset of axis i in G-variable 5201 + 20 s + i and the item "work-coordinates-%d-%c",
    // in profile units (degrees for rotary axes).
    // Stores one offset: true when it changed by more than 1e-6. G5900 is cleared and the
    // variables are saved 2000 ms later in every case; an idle job is parsed again.
    bool setWorkOffsetX(uchar s, int i, double v);
    // The same by axis letter or digit ("x"/"0" to "c"/"5"); X is halved on a lathe whose X is
    // a diameter; other letters do nothing.
    void setWorkOffset(uchar s, char axis, double v);
    int updateWorkOffsetX(uchar s, int i, double v);
    // The active offset of axis i set so that the current position reads v.
    void g92set(int i, double v);
    // Compares the board's work offset w and tool offset t (units) of axis i with the stored
    // ones; a difference is reported to the operator, or marked, as the case may be.
    void validateWorkOffset(int s, int tool, int i, double offset, double toolOffset);
    // The download of offsets through the interpreter: a program start, one G10 L2 node per
    // system, M02 and the program end. Nothing without an interpreter.
    void sendG10L2_begin();
    void sendG10L2(int s, const ZelXPoint &offsets);
    void sendG10L2_end();
    // The marker of the interpreter's G10 L70 records (1), or 2 when the board reported a work
    // offset that differs from the stored one; read and cleared by the work-offset message.
    void setWorkOffsetReportCounter(int n) override { m_workOffsetReportCounter = n; }
    int workOffsetReportCounter() const { return m_workOffsetReportCounter; }

    // ==== Job transforms (zelcnc_transforms.cpp) ====
public:
    // The job transform of the work screen with its two sheet points and their flags.
    KFlipTransformation nc_transform;
    mutable QMutex m_transformLock;
    KFlipTransformation m_publishedTransform; // under m_transformLock
    // Soft-limit control mode, mirrored into G-variable 6083.
    int soft_limit_control = 0;
    // Tangential knife in use, mirrored into G-variable 7005.
    bool knife_enabled = false;
    // 1 step jog, 0 continuous (G-variable 7070).
    int jogStepFlag = 0;
    // The tool number before the last tool change.
    int previousToolNumber = 0;
    // The taught points (G-variable 8720) and whether they changed since the list was shown.
    QList<ZelXPoint> taughtPoints;
    bool taughtPointsChanged = false;
    // Calls of the motion effects into the job control (zelcnc_transforms.cpp,
    // zelcnc_generated.cpp), the drives set-up, the board configuration records, the servo
    // channels and the five-axis head; those not built yet write a debug line.
    virtual void fillFlip();
    virtual void generateFlip();
    virtual void generateNoFlip();
    virtual void updateXYTube(int mode);
    virtual void updateXYTube2(int mode);

    // Job transforms and generated jobs (zelcnc_transforms.cpp, zelcnc_generated.cpp), GUI
    // thread. A rotated copy is the job file with "__rotated__.nc" appended, a pierce array
    // the file with "__pierce_array__.nc"; only a copy written now is loaded. The operations
    // that need the whole job wait for it without blocking: they go on when the job reports
    // ready (at once when it already is) and give up with an operator message when its parse
    // ends on a fault or a run starts meanwhile; a later wait replaces an earlier one.
    // A copy of the job transformed by `transform` (or rotated by `radians`), written next to
    // the job file (a rotated job is rotated further into its own file) and loaded; the
    // current transform is neither used nor changed.
    void parseAndRotate(KFlipTransformation *transform);
    void parseAndRotate(double radians);

    // The copy of `nc_transform` that `publishTransform` made last.
    KFlipTransformation jobTransform() const override;
    // Publishes `nc_transform` to the readers on other threads; every change of it on the GUI
    // thread calls it.
    void publishTransform();
    // The sheet angle the rotate tool applied last (degrees), offered again by rotateNcLast.
    double rotateLastAngle = 0.0;
    // The pending wait for the parsed job (checks at its period).
    QTimer *jobWaitTimer() { return &m_jobWaitTimer; }
public slots:
    // Offers the rotation to rotateLastAngle (nothing while a message box is open); its
    // acceptance opens the rotate page.
    void rotateNcLast();
    void rotateNcLastConfirmed();
private:
    // Runs `then` once the job is parsed to its end, checking every `periodMs` (logging each
    // check with `logWaits`); a job read on its own thread shows the progress box meanwhile.
    // A start's wait (`start`) runs `then` also when the parse ended on a fault, since the
    // start refuses that with the fault's text, and the start is decided, as startDecided()
    // tells, when the wait ends either way.
    void whenJobReady(int periodMs, bool logWaits, std::function<void()> then,
                      bool start = false);
    void jobWaitTick();
    // False, with the operator message, when a wait must give up.
    bool jobWaitMayGoOn();
    void endJobWait();
    // Writes the job transformed by `transform` as `target` and loads that file when written;
    // false when it was not.
    bool writeTransformedJob(KFlipTransformation *transform, const QString &target);
    QTimer m_jobWaitTimer;
    std::function<void()> m_jobWaitThen;
    bool m_jobWaitLogs = false;
    bool m_jobWaitProgress = false;

    // ==== Generated jobs (zelcnc_generated.cpp) ====
public:
    virtual void generateTeachList();

    // The pierce-array program of `records` as `fileName`; false when nothing was written.
    bool generatePierceArray(QVector<QCmdRec *> *records, QString fileName);
    bool generateDots(QVector<QCmdRec *> *records, const QString &name, bool append) override;
    // The cut job of the aligner text file `path`, generated from the aligner settings
    // (G-variables 5811 to 5815) by the measurement helper, and its path; empty when the file is
    // no aligner file, nothing was written, or no measurement helper is installed.
    virtual QString loadAlignCut(const QString &path);

    // ==== Program records as G-code (zelcnc_gcode.cpp) ====
public:
    // Program records written as G-code (zelcnc_gcode.cpp), through KGCodeWriter with the
    // axis mappings, the machine unit and the machine type of the moment. Any thread.
    bool generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &name, bool append,
                                KFlipTransformation *transform, bool keepSourceText,
                                QObject *job) override;
    // The records to the debug log.
    void printProgram(QVector<QCmdRec *> *records);
    KGCodeWriter::Settings gcodeWriterSettings() const;

    // ==== RTCP (zelcnc_rtcp.cpp) ====
public:
    // RTCP of the five-axis head: enabled, kinematics number (board variable 128 while on),
    // shoulder length (machine units, mirrored in G-variable 7215), sign mask (code 11) and
    // debug switch (code 36). The interpreter thread reads the shoulder length.
    qint32 rtcp_enabled = 0;
    qint32 rtcp_kinematics = 0;
    SharedValue<double> rtcp_shoulder_length{0.0};
    qint32 rtcp_sign_mask = 0;
    qint32 rtcp_debug = 0;
    double rtcpShoulderLength() const override { return rtcp_shoulder_length; }
    // The shoulder in X steps and the fixed-point factors of A, B and C as bound board
    // variables, then the sign mask and the debug switch.
    void configureShoulder5x();
    virtual void assignRTCPShoulder(double length);
public slots:
    void rtcpOn();
    void rtcpOff();
    // Writes the RTCP samples collected so far to "rtcp-debug.nc" (the positions as moves) and
    // "rtcp-debug.txt" (angles, positions and the head offsets of the shoulder length) in the
    // working folder, replacing both, and empties the list, also when a file cannot be written
    // (zelcnc_rtcpdump.cpp).
    void saveRtcpDebug();

    // ==== Height-control configuration (zelcnc_thc.cpp) ====
public:
    WorkViewBase *diagview = nullptr;
    NCEditorBase *nceditor = nullptr;
    CNCViewBase *cncview = nullptr;
    // Sends the torch height control enable state: G-variable 5702 mirrors it; the boards
    // are not reached yet.
    void sendTHC_enabled();
    int thcEnabled() const { return m_thcEnabled; }
    // Stores the enable state without sending it: the settings page's push sends it after.
    void storeThcEnabled(int state) { m_thcEnabled = state; }
    void initThcCfg();

    // Raised alarms stop the controller's height control: variable 164 and the channels'
    // extended 4257, 4273, 4289, 4305 to 0 (zelcnc_thc.cpp).
    virtual void sendHControlStop();

    // Torch height control. Diagnostic mode (board variable 24 of the height-control slave),
    // lift unit type (variable 10), jog speed (mm/min).
    int thc_diagnostic = 0;
    int thc_lift_unit_type = 0;
    double thc_jog_speed = 0.0;
    // The torch jump: height (mm), duration (s), speed (percent) and back distance, as the
    // profile gives them; the board takes them scaled (variables 25 to 28).
    double thc_jump_height = 0.0;
    double thc_jump_duration = 0.0;
    double thc_jump_speed = 0.0;
    double thc_jump_back = 0.0;
    // Largest rise and descent speeds of the height PID (variables 22 and 23).
    int thc_pid_max_speed_rise = 0;
    int thc_pid_max_speed_descent = 0;
    // The time of a PID task item without a valid `time` attribute (s).
    static constexpr double DefaultPidTaskTime = 0.3;
    // The PLC PID task table must be sent again.
    bool pid_tasks_changed = false;
    // Pressure ratio of each PLC PID channel; the task send multiplies the set points by it.
    std::array<double, 8> pressure_dimension_ratio{{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}};
    // The height-control slave board of the board variable writes.
    static constexpr int HeightControlSlave = 5;
    // The height control's configuration (zelcnc_thc.cpp). The reference of channel 0 (volts,
    // or the calibrated sensor value on a die-board laser head) and those of channels 1 to 3;
    // the board's status word (bits 3 and 4 keep its variables 2 to 4); the cut chart
    // database the chooser selected, applied by doUpdateDivider.
    double thc_current_ref = 0;
    std::array<double, 3> thc_channel_refs{};
    quint16 thc_status_word = 0;
    QString selected_cutcharts_db;
    // Every switched-on external unit: delay, reference, enable, gains, jump and speed limits
    // as mailbox code 96 ((value x 256) + board variable), then the controller input of
    // channel 0 (unit variable 162) when it uses one.
    void dev_thcCfg() override;
    // Stores the turn-on delay (s) and sends it to the board (variable 9), the controller
    // (extended 32, and 4243 under analogue control) and the units.
    virtual void sendTHC_OnDelay(double delay);
    // The units' height control on (1) or off (0): (state x 256) + 3.
    void dev_thcON(unsigned char state);
    // Takes the divider Kv (G-variable 8053, refused unless above 0) and the kind of input of
    // channel 0 (8052), reconfigures the controller and applies the selected database. Only
    // the operator's confirmation (askUpdateDivider) runs it.
    void doUpdateDivider();
    // The button "update-cnc-divider-cutcharts": the confirmation box whose OK runs
    // doUpdateDivider.
    Q_SLOT void askUpdateDivider();
    // The divider, or the start value 0.0732 (with a debug line) while it is not above 0.
    double thcKv() const;
    // round(reference / Kv + adjustment G-variable 7012).
    int thcBoardReference(double reference);
    // Board variables 25 to 28 from the jump settings, scaled and limited to 0..4095.
    int thcJumpValue(int n) const;
private:
    // External unit `index` exists and G-variable 7101 + index is not 0.
    bool thcUnitOn(int index);
    void sendUnitThcSetting(MarkerDevice *unit, int value, int index);
    void sendUnitsThcSetting(int value, int index);
    // Controller variables first.. take `words` 16-bit words of `value`, lowest first.
    void sendControllerWords(int first, qint64 value, int words);
    // The on-delay word of board variable 9: ms, or 1/97 s under pulse and direction.
    int thcOnDelayWord() const;
    // The reference of extended variable 8040: on a die-board head the calibrated value of
    // the default die mode's cut height (Kv 1, adjustment 0), else the board reference.
    int thcControllerReference();
    // The controller's own height-control axis (extended 8031 to 8040) while axis-plus 0 is
    // set (forced on machine type 4); `configure` sends all four gains, else only P+ and P-.
    void thcAxisPlus(bool configure);
    // The first hand wheel on the height-control Z, or null.
    const ZelPendant *thcWheel() const;
    // Controller variables 156 to 158, 160, 161 and 184 (the ratio rounded or truncated).
    void sendHControlSpeedWords(double speed, bool roundRatio);
    void sendHControlAlarm(double value, unsigned short variable, const char *attribute);
public:
    virtual void thcConfigure();
    virtual void sendHControlSpeed();
    virtual void sendHControlConfig();
    // The height-control calibration table, made by the short re-send once (null before).
    KCalibrationHC *calibrationHCObject() const { return m_calibrationObject.get(); }

    // Process control, job control and measuring: debug lines until their owners bring them.
    // The kerf detection reference and difference: extended 4253 and 4255 (divided by Kv,
    // 10000000 on a laser head with its own height control), then the attribute "ref" or
    // "diff" of "thc-kerf-detection" (zelcnc_thc.cpp).
    virtual void sendHControlAlarmRef();
    virtual void sendHControlAlarmDiff();
    // Both proportional gains from one operator number (G-variable 9799): 1 to 19 as given,
    // 20 to 29 5n - 80, from 30 10n - 230; the items and the kept gains negative, the board's
    // variables 16 and 17 positive, then the controller configuration.
    virtual void setTHC_PI_ratio(double ratio);

    // ==== Height control at work (zelcnc_thcrun.cpp) ====
public:
    // A data record of the height-control board (`length` bytes after the slave header: one
    // byte, then fourteen little-endian words): kept in thc_data, shown (G-variable 7010, the
    // arc voltage displays, items addressed "thc-status" and "thc-proc"), counted in
    // G-variable 5635; a board that reports its restart is configured again. A shorter record
    // is dropped with a debug line (zelcnc_thcrun.cpp).
    virtual void zelthcData(const unsigned char *data, int length);

    // The height-control jog (signed percent of full speed; 0 stops) of the switched-on head
    // boards together with the height-control board, and of the board alone (limited to
    // -100..100) (zelcnc_thcrun.cpp).
    virtual void dev_thcJog(int speed);
    virtual void thcJog(int speed);
    QString firmwareBuildText;
    int heightMapStatus = 0;
    ZelXPoint measuredPoint;
    rtcp_debug_t lastRtcpTrace;
    QList<rtcp_debug_t> rtcpTraces;
    int currentCutMode = 0;
    // The height-control calibration: the status byte of the last point the board reported
    // (the point goes to the calibration table), and the arc voltage reference and scale that
    // a laser mode's report gives in the die-board layout.
    int calibrationStatus = 0;
    double arcVoltageScale = 1.0;
    // Calls of the board messages into the configuration push ('!' and the ROM CRC 'R'), the
    // process control, the scopes, the scan recording, the alarms, the PLC and the screens;
    // each writes a debug line until its subsystem is built (the PLC check lets every move
    // run).
    // A scope frame of the height-control board: eight little-endian samples, bit 7 of byte
    // 1 a marker; each goes to the debug log; a frame shorter than 16 bytes is dropped with a
    // debug line (zelcnc_thcrun.cpp).
    virtual void addTHCScopeData(const unsigned char *data, int length);
private:
    // The operator's steps of the reference and jog speed items (zelcnc_thcrun.cpp); the jog
    // speed as board variable 5.
    void thcArcVoltageStep(double steps);
    void thcJogSpeedStep(double steps);
    int thcJogSpeedWord() const;
public:
    double thc_kerf_diff = 0;
    // Low-speed event threshold in percent of the feed speed and its radius (length units).
    double thc_low_speed_percent = 0;
    double thc_low_speed_radius = 0;
    // Height-control axis speed (9797).
    double thc_speed = 0;
    // Spindle, flood and mist coolant on (1) or off (0), as the buttons also switch them.
    int spindle_state = 0;
    int coolant_flood = 0;
    int coolant_mist = 0;
    // The delayed job operations: pierce array (9390), job reload (9391), Z path (9394).
    QTimer *pierceArrayTimer() { return &m_pierceArrayTimer; }
    QTimer *refreshJobTimer() { return &m_refreshJobTimer; }
    QTimer *zPathTimer() { return &m_zPathTimer; }
    // The arc voltage reference of channel 0..3 (volts): stored, and with `send` sent to the
    // board (variable 7 for channel 0), the controller (variable 163, G-variables 7013 to
    // 7019, extended 4259 or 8040, 4275, 4291, 4307); nothing while the controller samples
    // the arc voltage (arcVoltageUpdating). storeArcVoltageRef is the step without that check,
    // which the message intake takes for a sampled reference. The adjustment (board units)
    // resends channel 0's reference (zelcnc_thcrun.cpp).
    virtual void updateArcVoltageRef(double voltage, bool send, int controller);
    void storeArcVoltageRef(double voltage, bool send, int controller);
    virtual void updateArcVoltageAdj(double adjustment);
    // The low speed near the end of a cut for feed `speed` from G-variables 7606 and 7609
    // (nothing calls it yet).
    double getArcLowSpeed(double speed);
    // The height-control board's last data record: fourteen words as received.
    std::array<quint16, 14> thc_data{};
public slots:
    // The torch height control's operator steps (zelcnc_thcrun.cpp). The reference
    // item "thc-arc-voltage-ref" one step up or down, then board variable 7 (and extended
    // 8040 on the controller's own axis); the height-control board's jog up, down and stop
    // at the jog speed (variables 5 and 6), its jog speed item one step up or down; a jump
    // (variable 29); the jog of the switched-on units with the board at full speed.
    void thcArcVoltageInc();
    void thcArcVoltageDec();
    void thcJogSpeedInc();
    void thcJogSpeedDec();
    void thcJogPos();
    void thcJogNeg();
    void thcJogStop();
    void thcDoJump();
    void devThcJogPos();
    void devThcJogNeg();
    void devThcJogStop();

    // ==== Small process controls (zelcnc_oxywater.cpp) ====
public:
    virtual void exhaustControlHandler();

    // The oxy-fuel preheat: whether one runs (the controller's last status, or the switched-on
    // units' when units exist), and its break on the controller and those units
    // (zelcnc_oxywater.cpp).
    virtual bool isProcPreheat();
    virtual void breakHeating();
    // The waterjet override ramp's period, and its timer.
    static constexpr int WaterJetRampMs = 100;

    // The knife's lift for a tool type from its G-variable (zelcnc_oxywater.cpp); any thread.
    double tangentKnifeLift(int type) const override;
public slots:
    // One step of the waterjet override ramp, each WaterJetRampMs.
    void checkWaterJetSlowMode();
private:
    // The exhaust outputs 32 and above now on, and the masks last sent (zelcnc_oxywater.cpp).
    QList<int> m_exhaustOnOutputs;
public:
    // Board configuration records, servo channel records and direct outputs. The settings
    // readers fill these settings; the senders read them. GUI thread.
    // Stop times (s) of a soft stop and of a stop at a hard limit.
    double soft_stop_time = 0.1;
    double limit_switch_stop_time = 0.01;
    // Inversion masks of inputs 0..31, 32..63 and 64..95 and of the ADC channels (the output
    // masks are `outputsXorMasks`); the input filter and the k-filter.
    quint32 inputs_xor_mask = 0;
    quint32 inputs_xor_mask_hi64 = 0;
    quint32 inputs_xor_mask_hi96 = 0;
    quint32 adc_inversion_mask = 0;
    double ifilter = 0.1;
    double kfilter = 5.0;
    // Motor smoothing sent for every motor that is not a tangential knife.
    int motor_smooth = 8;
    std::array<iomapping_entry, 32> iomapping{};
    // Mapping word of ADC channels 0..3.
    std::array<int, 4> adc_mapping{};
    // The spindle inverter link: four inverter addresses (-1 none), the RS-485 speed code and
    // frame, the 16 register addresses with their mask; the spindle's DAC channel.
    SharedValue<bool> inverter_enabled{false};
    std::array<int, 4> inverter_address{{-1, -1, -1, -1}};
    int rs485_speed = 0;
    bool rs485_8bits = false;
    quint8 rs485_parity = 0;
    bool rs485_2stops = false;
    int inverter_registers_mask = 0;
    std::array<int, 16> inverter_registers{};
    int spindle_dac_channel = 0;
    // The jog border: axis mask, border distance (units) and speed ratio of axes x..v.
    int border_jog_mask = 0;
    std::array<double, 8> border_jog_distance{{10, 10, 10, 10, 10, 10, 10, 10}};
    std::array<double, 8> border_slow_down{{1, 1, 1, 1, 1, 1, 1, 1}};
    // Angular display unit: 1 radians, 2 grads, other degrees; the display factor of each
    // axis x..v that updateK4Display computes from it.
    int display_dimension_angular = 0;
    std::array<double, 8> axisDisplayFactors{{1, 1, 1, 1, 1, 1, 1, 1}};
    // The extra axis carries the laser focus / the torch height control of the first head.
    bool laser_focus_axis = false;
    int thc_axis_plus0 = 0;
    // The gear cutter: its two ratios, synchronisation filter and encoder.
    double gear_r_ratio = 0;
    double gear_l_ratio = 0;
    double gear_sync_filter = 0;
    int gear_encoder = 7;
    // Servo channels: slot 0 of channel j is entry j, slot 1 entry 8 + j.
    std::array<servo_pid_cfg_t, 16> servo_pids{};
    // DAC offsets of channels 0..7 (12 bits); entry 8 keeps channel 8 of the direct DAC
    // output, apart from the PWM frequency.
    std::array<qint16, 9> dac_offset{{2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048}};
    quint16 qx5_pwm_frequency = 0;
    // The drive scope page's four settings.
    std::array<int, 4> qx5_scope{};
    // Encoder inputs 0..11: resolution code, multiplier, divider exponent, inversion and
    // linear-encoder ratio (0: none).
    std::array<int, 12> qx5_encoder_resolution{};
    std::array<int, 16> qx5_encoder_muls{};
    std::array<quint8, 16> qx5_encoder_divs{};
    std::array<quint8, 12> qx5_encoder_inversion{};
    std::array<double, 12> qx5_linear_ratio{};
    // Bit j: slot 0 of channel j enabled on the board; bit 16 + j: slot 1.
    quint32 enabledPidMask = 0;
    // 1 while the servos are on.
    qint32 servoState = 0;
    // Set once the board's work offset packet has arrived.
    bool positionRestored = false;
    // Backlash compensation of axes x..v (units).
    std::array<double, 8> backlash{};
    virtual void sendTangentKnifeConfig();
    virtual void updateOxySoftCuttingTime(double time);

    // Switches the waterjet slow mode and sets up the override ramp; the ramp's start value
    // (zelcnc_oxywater.cpp).
    virtual double waterJetSlowMode(double state);

    // ==== Tangential knife (zelcnc_knife.cpp) ====
public:
    // The tangential-knife settings (zelcnc_knife.cpp), read from the profile items under the
    // registry's lock on the thread that reads the job. Lift heights per knife type and the
    // lift feeds of the knife variants come with the drawing-import technology; until then
    // they are kept here.
    KnifeSettings knifeSettings() const override;
    void setKnifeLiftFeeds(double variant10, double variant11, double variant13);

    // ==== Laser marker (zelcnc_marker.cpp) ====
public:
    // G-variable 7060 converted for axis 0, or the axis-0 feed while it is 0 (zelcnc_marker.cpp).
    double markingSpeed() const override;

    // A marker message selected by the controller: with status 0 an id outside
    // RimLaserMessages is logged (zelcnc_marker.cpp).
    virtual void sendRimMessage(int status, int id);
public slots:
    // The laser marker link (zelcnc_marker.cpp): output 14 and extended variable 517 follow
    // the marking, an error stops the job with reason 44.
    void laserMarkingStarted();
    void laserMarkingReady();
    void laserMarkingError(int code);
    void laserMarkingTest();
    void rimLaserTest1Print();
    void rimLaserTest2Print();

    // ==== Laser head (zelcnc_laserhead.cpp) ====
public:
    int laser_speed_max = 0;
    int laser_pwm_min = 0;
    int laser_pwm_max = 0;
    int laser_out_on = 0;
    int laser_out_gas1 = 0;
    int laser_out_gas2 = 0;
    int laser_out_beam = 0;
    SharedValue<int> laser_out_air{0};
    SharedValue<int> laser_out_o2{0};
    SharedValue<int> laser_out_n2{0};
    SharedValue<int> laser_channel_air{0};
    SharedValue<int> laser_channel_o2{0};
    SharedValue<int> laser_channel_n2{0};
    SharedValue<double> laser_ratio_air{1.0};
    SharedValue<double> laser_ratio_o2{1.0};
    SharedValue<double> laser_ratio_n2{1.0};
    SharedValue<bool> laser_enabled{false};
    int laser_dac_channel = 0;
    int laser_pwm_channel = 0;
    SharedValue<int> laser_die_board{0};
    SharedValue<double> laser_initial_height{0.0};
    double laser_initial_ref = 0;
    int laser_hc_channel = 0;
    int laser_probing_speed = 0;
    int laser_hc_kp_plus = 0;
    int laser_hc_kp_minus = 0;
    int laser_hc_ki_plus = 0;
    int laser_hc_ki_minus = 0;
    int laser_hc_speed = 0;
    int laser_hc_acceleration = 0;
    double airRatio() const override { return laser_ratio_air; }
    double oxygenRatio() const override { return laser_ratio_o2; }
    double nitrogenRatio() const override { return laser_ratio_n2; }
    int laserDieBoard() const override { return laser_die_board; }
    double laserInitialHeight() const override { return laser_initial_height; }
    // The laser control's "enabled" flag (the power ramp); the mode frames carry it.
    bool laserRampFlag() const override { return laser_enabled; }
    // The valve output x 16 + the pressure channel of gas 0 (oxygen), 1 (air) or 2
    // (nitrogen); 0 for any other type (zelcnc_laserhead.cpp).
    int laserGasCode(int gasType) const override;

    // Sends laser cutting mode `index` (created empty when missing) to the controller as the
    // three frames of device command 100. Off a laser table (machine type 4) the frames carry
    // a copy without the ramp and the pierce stages and with cut power 100; the stored mode
    // stays as it is (zelcnc_laserhead.cpp).
    virtual void sendLaserMode(int index);

    // Settings records (filled by the settings application).
    xml_cfg_t xml_cfg;
    tabs_config_t tabs_config;
    camera_settings_t camera_settings;
    dxf_tech_data_t dxf_tech_data;
    _3dprinter_cfg_t printer3d_cfg;
    rim_laser_control_t rim_laser_control;
    multidev_config_t multidev_config;
    ZelPanelCfg zelpanel_cfg;
    gamepad_cfg_t gamepad_cfg;
    // The gamepad page's choices: whether gamepad input is used (0 or 1) and the chosen
    // device's name; the names of the devices known to be present, which the page offers.
    int gamepad_enabled = 0;
    QString gamepad_selected;
    QStringList gamepad_names;

    // The laser control settings and the focus axis to the controller (zelcnc_laserhead.cpp);
    // a call from another thread is passed to the GUI thread.
    virtual void updateLaserCfg();
    void updateAxisFocusCfg();
    // G-variable 7020 (the laser lift, machine units) in thousandths.
    int getLaserLift();

    // The laser head's generator, on-the-fly Z correction and power ramp switch
    // (zelcnc_laserhead.cpp). setFlyCorrectionZ runs before G-variable 8140 takes `value`.
    virtual void sendZelGeneratorAcc(double acceleration);
    virtual void sendZelGeneratorFrq(double frequency);
    virtual void setFlyCorrectionZ(double value);
    Q_SLOT virtual void laserDisableRAMP();

    // ==== Laser files (zelcnc_laserfiles.cpp) ====
public:
    // The laser cut chart file of the layout into the mode table (zelcnc_laserfiles.cpp).
    void jsonCutchartLoad();

    // Run-time settings that loading sets or reads.
    int serverListenPort = 0;
    QString controllerAddress;
    int controllerProtocol = 2; // 2 UDP, 1 TCP, 0 other
    int configSaveCounter() const { return m_configSaveCounter.load(); }
    // Pulses per unit of the eight motor channels, from the drives set-up (`setDimension`):
    // steps per unit, per radian on rotary axes.
    std::array<SharedValue<double>, 8> axisPulsesPerUnit{};
    // The unit model's dimension of axes 0..7 is this table; w keeps G-variable 5538.
    double axisDimension(int axis) override
    {
        return (axis >= 0 && axis < 8) ? axisPulsesPerUnit[size_t(axis)].load()
                                       : ZelCNCBase::axisDimension(axis);
    }

    // The laser cut chart file and the mode files of the profile (zelcnc_laserfiles.cpp).
    // Laser work: the laser-cutting flag or a laser machine (type 4).
    bool laserWorkEnabled();
    // The mode file in the edited mode; a bare name is one of the modes folder.
    void jsonCutchartLoadCurrent(QString path);
    // The mode files of the layout's folder, sorted by file name, with their mode names.
    void jsonListLoad(QStringList &paths, QStringList &names);
private:
    // A laser cut chart or mode file has been loaded: the count for the laser screens, and the
    // variables document to be saved.
    void laserFileLoaded();
    // Whether the laser head has a focus axis; the laser and extra-axis settings pages set it.
    bool m_laserFocusAxis = false;
    std::unique_ptr<ZelInterpreter> m_interpreter;
    std::unique_ptr<CSoftLimitsChecker> m_softLimitsChecker;
    std::atomic<bool> m_softLimitCheckSkip{false};
    std::atomic<int> m_gotoPathAxes{0};
    std::atomic<int> m_gotoPathMove{0};
    std::atomic<bool> m_jobStarted{false};
public slots:
    void jsonCutchartSave();
    void jsonCutchartSaveCurrent();

    // ==== Laser modes (zelcnc_lasermodes.cpp) ====
public:
    ZelCameraDataBase *cameraData() const override { return m_cameraData.get(); }
    int visionTest() const override { return m_visionTest; }
    ZelMeasurementBase *measurement() const { return m_measurement.get(); }
    KCutchartsBase *cutcharts() const { return m_cutcharts.get(); }
    KHyperthermComBase *hyperthermCom() const { return m_hyperthermCom.get(); }
    ZelReportBase *report() const { return m_report.get(); }
    ZelModbusBase *modbus() const { return m_modbus.get(); }
    ZelXHCBase *xhc() const { return m_xhc.get(); }
    DialogDispatcher *dialogDispatcher() const { return m_dialogDispatcher; }
    QTranslator *translator() const { return m_translator.get(); }
    // Stand-ins of the constructor's calls into the cutting process, actions, views and tube
    // model, which are not built yet.
    void initLaserCutchart();

    // The laser material name, string variable 7681's text.
    QString laserMaterialName() const;
    // The laser cut chart's load counter; the cut chart and mode file loads raise it.
    int laserLoadCounter() const;
    // Raises the load counter by one, as a load does: the laser screens then show the edited
    // mode again.
    void raiseLaserLoadCounter();
    // A copy of laser mode n, created when missing, taken under the modes' lock.
    laser_cutting_mode_t laserModeSnapshot(int n);
    // Runs `edit` on laser mode n, created when missing, under the modes' lock; `edit` calls
    // nothing of the core object.
    void editLaserMode(int n, const std::function<void(laser_cutting_mode_t &)> &edit);
    void setLaserFocusAxis(bool on);
    bool laserFocusAxis() const;
    // The mode G-variable 8470 numbers, created when missing.
    laser_cutting_mode_t *getCurrentLaserMode();
    // The 64 keys of a mode's JSON object from `mode`; other keys of `json` stay.
    void jsonModeSave(QJsonObject &json, laser_cutting_mode_t *mode);
    // Fills `mode` from the keys of `json` that have the expected type, then refreshes the
    // mode's G-variable slot.
    void jsonModeLoad(QJsonObject json, laser_cutting_mode_t *mode);
    // The mode's slot of the block 12000 to 12159 (eight fields, modes 0 to 19), each value in
    // its "cnc-gvariable-" item too; modes numbered outside 0 to 19 have no slot.
    virtual void updateCutProcessLaserVars(laser_cutting_mode_t *mode);
    // The laser preset edit items ("preset-laser-"), G-variable 8473 and string variable 8474
    // from `mode`; the second speed and height and the ramp texts are made when missing, the
    // other items written only where they exist.
    void saveLaserMode2Preset(laser_cutting_mode_t *mode);
    // The edit items back into `mode` (the edited mode, G-variable 8472, without one); a
    // missing item leaves its field as it is.
    void writeLaserMode(laser_cutting_mode_t *mode);
    void writeLaserMode();
    // The edited mode into the edit items, its ramp flag and name.
    void readLaserMode();
    // Mode n into its preset items "cnc-preset<n>-laser-cut", "-pierce1" to "-pierce3".
    void lasersettings_save1(int n);
private:
    // Under m_laserModesLock.
    laser_cutchart_t LaserCutchart;
    // A copy of the mode taken under the modes' lock.
    laser_cutting_mode_t laserModeCopy(const laser_cutting_mode_t *mode) const;
public:
    // The current-cut G-variables of a laser mode (7605, 8411, 8418, 8427, 8421 to 8424 kept in
    // their items, 8291 not), in that order (zelcnc_lasermodes.cpp).
    virtual void cutprocessLaser2vars(laser_cutting_mode_t *mode);
    Q_SLOT virtual void laserEnableRAMP();
    virtual void reloadLaserPresetTab(int preset);
public slots:
    // Modes 0 to 14 into their preset items.
    void lasersettings_save();

    // ==== Plasma cut chart list (zelcnc_plasmacharts.cpp) ====
private:
    // Own lift heights of knife types 3, 7 and 10 to 16 (index: type), NaN where unset.
    mutable QMutex m_knifeLock;
    double m_knifeLiftFeeds[3] = {};
    // Guards xml_cfg.cutting_on_m_list and cutting_off_m_list: the GUI thread replaces or
    // times them under it, the readers on other threads copy them under it.
    mutable QMutex m_cuttingListsLock;
    QVector<g59_var_t> m_g59Vars;
    // The plasma cut chart list and its lock (zelcnc_plasmacharts.cpp).
    mutable QMutex m_plasmaCutchartsLock;
    std::vector<std::unique_ptr<CCutprocessData>> m_plasmaCutcharts;
    // One above the largest id of the list (1 for an empty list); the lock held.
    int nextCustomCutchartId() const;
public:
    // The plasma cut chart list (zelcnc_plasmacharts.cpp): the database's records in the
    // order of its id query, then the custom records. Changed on the GUI thread only, each
    // change under m_plasmaCutchartsLock; the lookups copy records out under it, so a reader
    // on another thread never holds a record of the list. An empty text selector matches
    // every record; materials compare by their class (getMaterialAlias).
    // Reloads the list from the store's database `kdb` (opened when closed, closed after),
    // then merges the custom file's records in. No ids (no database, a failed or empty id
    // query) keeps the earlier records.
    virtual void loadPlasmaCutcharts();
    // Copies of the list's records, in order.
    std::vector<CCutprocessData> plasmaCutchartRecords() const;
    // The number of records in the list.
    int plasmaCutchartCount() const;
    // The first record with `id`; none when there is none. Any thread.
    std::optional<CCutprocessData> getJsonPlasmaCutchartById(int id) const;
    // The first record matching the four selectors; `id` receives its id, and is left as it
    // was when none matches.
    std::optional<CCutprocessData> getJsonPlasmaCutchart(int &id, QString process,
                                                         QString material, QString thickness,
                                                         QString current) const;
    // The store's process list as it is; custom records add nothing.
    QStringList getProcessList();
    // A process the non-empty process list lacks (exact text) becomes its first entry, which
    // also goes to string variable 7684; otherwise nothing changes.
    void validateCutchartProcess(QString &process);
    // The distinct thicknesses of the matching records, in list order.
    QStringList getJsonListThickness(QString process, QString material) const;
    // The thickness labels of the current units (65 metric, 27 inch) found exactly among
    // getJsonListThickness, in the labels' order.
    QStringList getSelectedThicknessList(QString process, QString material) const;
    // The distinct currents of the matching records that are whole numbers, ascending, as
    // decimal texts.
    QStringList getJsonListCurrent(QString process, QString material, QString thickness) const;
    // The matching records whose current is one of `currents` (exact), in list order; none
    // for an empty `currents`.
    std::vector<CCutprocessData> getSelectedCutchartModes(QString thickness, QString process,
                                                          QString material,
                                                          QStringList currents) const;
    // A thickness as the list and string variable 7602 hold it: lower case, or upper case
    // when the lower-case text holds "ga" ("10 Ga" -> "10 GA", "1/4 In" -> "1/4 in").
    static QString thicknessLabel(const QString &thickness);

    // ==== Custom cut charts (zelcnc_customcharts.cpp) ====
public:
    // The custom cut charts (zelcnc_customcharts.cpp): records of Origin "CUSTOM", at most one
    // per mode (thickness, material, current, process), kept in the profile's
    // "Cutcharts/JSON/PlasmaCustom.json" as {"cutchart_modes": [45-key objects]}. A new one's
    // id is one above the largest id in the list. GUI thread.
    QString customCutchartsPath() const;
    // The 45 keys of `object` from `record`, and back (the record cleared first; a key that
    // is missing or not a JSON string leaves its field empty).
    static void jsonPlasmaCutchartSave(QJsonObject &object, const CCutprocessData *record);
    static void jsonPlasmaCutchartLoad(const QJsonObject &object, CCutprocessData *record);
    // Writes the custom records to the file, replacing it whole (a failed write queues
    // "Couldn't open save file: <path>" and leaves the old file), then refreshes the cut
    // chart view.
    void jsonPlasmaCutchartSave();
    // Merges the file's records into the list.
    void jsonPlasmaCutchartLoad();
    // Takes `record` over and merges it: the first custom record of its mode takes its values
    // (keeping its id and place), else it joins the list with a new id.
    void appendUniqueCustomMode(CCutprocessData *record);
    // Makes or updates the custom record of the current mode from the current settings.
    void takeCustomCutchart();
    // Removes the custom record named by a cut chart view mode line
    // ("012-6.0-130A-1800-CUSTOM": id, thickness, current), then saves the file.
    Q_SLOT void removeLineCustomCutchart(QString line);
    // The work screen's cut chart view as the core object reaches it; null while there is
    // none or it does not offer the interface.
    KCutchartViewBase *cutchartViewBase() const;

    // ==== Process current (zelcnc_selection.cpp) ====
private:
    // The G59 process variables and their lock (zelcnc_selection.cpp).
    mutable QMutex m_g59VarsLock;
public:
    // The process current everywhere: the core object, the cut chart store's current record,
    // G-variable 7156 and its item; under plasma control 2 the switched-on units' Modbus
    // register, under 3 the power-supply link (zelcnc_selection.cpp).
    virtual void setPlasmaProcessCurrent(int current);
    // Fills `record` (the store's current record when null) with process `id` from the cut
    // chart store; nothing is applied (zelcnc_selection.cpp).
    void loadCutchartProcess(int id, CCutprocessData *record);
    // G130 and G131 on the parser's thread: process `process` read into a fresh record on a
    // connection of that thread's own, read-only, nothing set or applied; its "CutSpeed" text.
    // Any thread.
    QString loadCutchartProcess(int process) override;
    // The cut process selection on the selection record `cutProcess` (zelcnc_selection.cpp).
    // Splits `row` at "-", empty parts kept: exactly six parts become Technology, Vendor,
    // MaterialType, ProcessCurrent, MaterialThickness and PlasmaShieldGases; `id` is taken in
    // any case; then the store's full lookup fills the record. Its found flag (false without
    // a store).
    bool fillCutchartProcess(QString row, int id);
    // Takes the selection record over into the store's current record and applies that.
    void loadCutchartProcess();
    // The G59 process variables of the program loaded last, under their own lock: the parser's
    // thread appends while the GUI thread clears and reads. addG59Var returns the new
    // record's index (1 for the first of a program); a program load empties the list.
    int addG59Var(int number, double value) override;
    std::optional<g59_var_t> getG59Var(int index) const;
    void clearG59Vars();
    // One G59 process variable on the selection record: 502 the torch type of code round(v),
    // 503 the material of round(100 v), 504 the current round(v), 507 the gas pair of code
    // round(v); other numbers change no field. Then the store takes the selection record over.
    // A value out of its table's range, or not finite, changes and loads nothing.
    void g59updateProcess(int number, double value);

    // Under plasma control 3, queues the store's current record on the power-supply link
    // (zelcnc_selection.cpp).
    virtual void updateCutProcess();
public slots:
    // The cut chart view's buttons: each asks for confirmation, which runs its confirmed slot:
    // the save the view's saveRecord, the load process G-variable 7700 (rounded) applied, the
    // delete the view's deleteCustomRecord. Without a view, save and delete do nothing; the
    // delete asks only for a custom record.
    void cutchartSave();
    void cutchartLoad();
    void cutchartDelete();
    void cutchartSaveConfirmed();
    void cutchartLoadConfirmed();
    void cutchartDeleteConfirmed();
public:
    // The thickness text nearest to `thickness` (mm) among those the loaded cut charts offer
    // for the process of string variable 7684 and the material of 7681: the labels of
    // material_thickness_array found among them (blanks and points removed), the first whose
    // metric value is at least `thickness`, or the one before when its value is above 0 and
    // `thickness` lies at most half-way from it; the metric text under the metric display, the
    // chart's own text otherwise. Empty without a cut chart view, or above every thickness
    // (zelcnc_selection.cpp).
    virtual QString getCutchartGauge(double thickness);
    // The board model that askUpdateBoardName writes, set by a button's "update-board-name-".
    int boardModelNumber = 0;

    // ==== Cut process variables (zelcnc_cutprocess.cpp) ====
public:
    // Publishes `process` (not changed; null writes nothing) as the cut process variables
    // raised by `offset`: 0 the active process (G-variables 7600 to 7688 through addGVariable,
    // with their effects, and string variables 7602, 7625 to 7638, 7660 to 7673 and 7680 to
    // 7687), 100 the preview of the cut chart view (7700 block, no effect on the machine). A
    // text that is not a number leaves its G-variable as it was (zelcnc_cutprocess.cpp).
    virtual void cutprocess2vars(int offset, CCutprocessData *process);
    // The gas pair code of a "plasma/shield" text: 256 x the first gas's code + the second's
    // (O2 1, CO2 2, H35 3, "H35 N2" 4, Air 5, N2 6, CH4 7, F5 8, H5 9, any other name 0,
    // exact case); 0 unless the text has exactly two parts.
    static int gasPairCode(const QString &gases);

    // ==== Soft PLC (zelcnc_softplc.cpp) ====
public:
    virtual void checkSoftPLC();

    // Message boxes (KMessageBox): set while one is shown; the choice of the radio box; the
    // boxes the core object shows, each cleared by the box it refers to when that box ends.
    bool messageBoxShown = false;
    QString radioSelectionText;
    int radioSelectionIndex = -1;
    KRadioBox *radioBox = nullptr;
    KMessageBox *progressBox = nullptr;
    KMessageBox *messageBox = nullptr;
    // The soft PLC (zelcnc_softplc.cpp): the programs in load order, each with its own
    // machine; a record is never removed singly, the list is emptied when the core object goes.
    std::vector<std::unique_ptr<plc_soft_record_t>> softPlcQueue;
    // The program that the operator's confirmation of confirmSoftPLC runs.
    QString softPlcPendingName;
    // A compiled soft PLC program: a record of that name gets the new code, else a record with
    // a new machine is appended; a program whose name does not begin with "__" is restarted
    // (it runs from the next tick on). A handler ("__") keeps still until its next event: one
    // that runs is stopped first. Code longer than the record's area is refused with an
    // operator message and an existing record keeps its code and state.
    void addSoftPLCRecord(const QByteArray &code, const QString &name);
    // Restarts the named program and gives it one slice at once: true when it exists. A
    // missing "__HANDLER" program gets its default source (addPLCTemplate).
    virtual bool startSoftPLC(const QString &name);
    // The same with `value` in `eparam` before the slice; a missing program that is neither a
    // "__HANDLER" (default source) nor a spindle program ("__SPN") gives the operator message
    // "Error: Soft PLC not found:" and the name.
    virtual bool startSoftPLC(const QString &name, int value);
    // `text` is a name or "name/parameter": the program restarted (no slice at once), `eparam`
    // set first when the parameter is a decimal integer; no such program: startSoftPLC(text).
    void softPLC(const QString &text);
    // The name is `text` up to its first "/": `eparam` := value and restarted, or else
    // startSoftPLC of the name.
    virtual void softPLC_Param(const QString &text, int value);
    // Clears the named program's running flag ("Soft PLC Stop:" in the debug log).
    void softPLC_Stop(const QString &name);
    // softPLC_Stop, then the job stopped with reason 44.
    void softPLC_XStop(const QString &name);
    // A cancel-and-OK box with `question` unless a message box is open; its acceptance runs
    // softPLCConfirmed, which runs softPLC(name) when the board is configured.
    void confirmSoftPLC(const QString &question, const QString &name);
    void softPLCConfirmed();
    // The default source of handler `name`, "plc/soft/<name>.plc" of the current profile,
    // unless it exists; a name that would leave that folder writes nothing.
    void addPLCTemplate(const QString &name);
    // The record of that name, or null.
    plc_soft_record_t *findSoftPLC(const QString &name) const;
    // The display pollers of the open screens (not owned), in the order they were added.
    QList<KSDisplayItemBase *> displayPollers;

    // ==== Signals ====
signals:
    // Declared for the motion core; command records go to the coordinator by direct call.
    void ToCoreSend(cmd2core_t *newcmd);
    void signalResizeScreen();
    void signalAppMinimize();
    void signalMoveScreen();
    void signalChangeProfile();
    void signalRestoreProfile();
    // The stop point G-variables changed.
    void programStopChanged();
    // A profile item changed: its operator message, or an empty text after a load or a save.
    void itemValueChanged(QString message);
    void itemPlcValueChanged(QString message);
    void ncMessage(int n);
    void cuttingChanged(int tool);
    void showCentring();
    void showCutcharts();
    void showWork();
    void showEdit();
    void showLib();
    void showRotation();
    void showVars();
    void showTools();
    void showReport();
    void showLog();
    void showSupport();
    void showDiag();
    void showCfg();
    void toggleCfg();
    void showUser();
    void showUser(QString name);
    // One line "hh-mm-ss: text" per new operator message (zelmessage), on the thread that
    // queued it.
    void messageEvent(QString s);
    void messageEvent();
    void newNCline(int n);
    // A deferred start was decided: startAccepted() tells how.
    void startDecided();
};

// The running core object: the global `zelcnc` as this class, or null while there is none (or
// while a test's stand-in of another class holds the place).
inline ZelCNC *zelCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}
