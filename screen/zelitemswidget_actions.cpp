// Button action binding: the fixed action vocabulary of the screen buttons and the procedure
// that walks it, connecting each button's signals by name to the core object's slots.
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/actiontext.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QBoxLayout>
#include <QByteArray>
#include <QDebug>

namespace
{

enum class Match : quint8 { Equal, Prefix, Contains, Suffix };

// Which of the button's signals a row binds (its first slot; the second slot of a pair goes to
// released()). Event: pressed() for an empty "event" or "pressed", else released().
// ReleaseRule: released() for "released", else pressed(). Delay: delayedPressed() for a
// valid "pressed-delay-" time, pressed() for an invalid one, else the release rule.
enum class Rule : quint8 { None, Press, Release, Event, ReleaseRule, Delay };

enum RowFlag : quint32 {
    Repeat = 1u << 0,
    NoSkin = 1u << 1,
    // The run-state lists, the empty-image line and the skin step.
    Finish = 1u << 2,
    // A keyword that carries an argument or binds a dispatcher, a panel or the button's own
    // handler: recognised, nothing bound.
    Arguments = 1u << 3,
    // Opens a group: the rows up to its matching Otherwise row test the action (without every
    // occurrence of the group's text with Strip); nested groups allowed.
    Group = 1u << 4,
    Strip = 1u << 5,
    // Closes a group: what an action that no row of the group took gets.
    Otherwise = 1u << 6,
    // The group's remainder goes on as a new action through the rows after the group.
    FallThrough = 1u << 7,
    // parseAction gives false (the message, when the row has one, logged first).
    Refuse = 1u << 8,
    // The default image is the action as it reached the group.
    ImageIsAction = 1u << 9,
    // The second slot on the same signal as the first, after it.
    SecondOnPress = 1u << 10,
    // The second slot on released() only when "event" is "both".
    ReleaseOnBoth = 1u << 11,
    // The warning "-----MDI-PLAY------" when the press is bound.
    MdiMarker = 1u << 12,
    // Bound only when the image is not empty.
    NeedsImage = 1u << 13,
    // The message logged only while the image is empty, the remainder in quotes.
    QuotedWithoutImage = 1u << 14,
    // An "event" beginning "pressed-delay-" binds a dispatcher (an argument form).
    DelayIsArgument = 1u << 15,
    // In place of the skin step, a non-empty image other than "empty" set with
    // setSkin(image, false).
    PlainSkin = 1u << 16,
};

struct ActionRow {
    const char *keyword;
    Match match;
    Rule rule;
    const char *slot;
    const char *slot2;
    const char *image;
    quint32 flags;
    const char *message;
};

constexpr Match Eq = Match::Equal;
constexpr Match Pre = Match::Prefix;
constexpr Match Has = Match::Contains;
constexpr Match Suf = Match::Suffix;
constexpr Rule No = Rule::None;
constexpr Rule Press = Rule::Press;
constexpr Rule Rel = Rule::Release;
constexpr Rule Ev = Rule::Event;
constexpr Rule RelR = Rule::ReleaseRule;
constexpr Rule Delay = Rule::Delay;
constexpr const char *Back = "player-play-back";
constexpr const char *Play = "player-play";

// The fixed vocabulary in matching order, the argument keywords at their places. Slots are
// the core object's and take no arguments.
const ActionRow actionVocabulary[] = {
    {"action-list:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    // Updates, configuration and board tools.
    {"advanced-config", Eq, Ev, "runAdvancedConfig", nullptr, nullptr, ImageIsAction, nullptr},
    {"bootloader-firmware-update", Eq, Press, "askUpdateKFirmware", nullptr, nullptr, 0, nullptr},
    {"ethercat-driver-restart", Eq, Press, "askECATRestart", nullptr, nullptr, 0, nullptr},
    {"ethercat-driver-enable", Eq, Press, "askECATEnable", nullptr, nullptr, 0, nullptr},
    {"update-cnc-software", Eq, Press, "askUpdateSoftware", nullptr, nullptr, 0, nullptr},
    {"update-cnc-divider-cutcharts", Eq, Press, "askUpdateDivider", nullptr, nullptr, 0, nullptr},
    {"update-cnc-software-offline", Eq, Press, "askUpdateSoftwareOffline", nullptr, nullptr, 0,
     nullptr},
    {"update-cnc-profile", Eq, Press, "askUpdateProfile", nullptr, nullptr, 0, nullptr},
    {"cnc-gui-dimension-toggle", Eq, Press, "askGUIDimensionToggle", nullptr, nullptr, 0, nullptr},
    {"update-board-name-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"basic-config", Eq, Ev, "runBasicConfig", nullptr, nullptr, ImageIsAction, nullptr},
    {"toggle-button-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"toggle-item:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"laser-marker-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"test000", Eq, Press, "laserMarkingTest", nullptr, nullptr, 0, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | FallThrough, nullptr},
    // Height map and Z path: equality tests of the whole action.
    {"zmap", Pre, No, nullptr, nullptr, nullptr, Group, nullptr},
    {"zmap-generate", Eq, Press, "generateZMap", nullptr, nullptr, 0, nullptr},
    {"zmap-apply", Eq, Press, "applyZMap", nullptr, nullptr, 0, nullptr},
    {"zmap-open", Eq, Press, "loadZMap", nullptr, nullptr, 0, nullptr},
    {"zmap-save", Eq, Press, "saveZMap", nullptr, nullptr, 0, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    {"zpath", Pre, No, nullptr, nullptr, nullptr, Group, nullptr},
    {"zpath-generate-auto", Eq, Press, "autoZPath", nullptr, nullptr, 0, nullptr},
    {"zpath-generate", Eq, Press, "generateZPath", nullptr, nullptr, 0, nullptr},
    {"zpath-apply", Eq, Press, "applyZPath", nullptr, nullptr, 0, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    {"generate-z-map", Eq, Press, "generateZMap", nullptr, nullptr, 0, nullptr},
    {"apply-z-map", Eq, Press, "applyZMap", nullptr, nullptr, 0, nullptr},
    // Job player.
    {"player-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"play", Eq, RelR, "playerPlay", nullptr, Play, DelayIsArgument, nullptr},
    {"reset-and-play", Eq, Press, "playerResetAndPlay", nullptr, nullptr, NoSkin, nullptr},
    {"play-confirm", Eq, Press, "playerPlayConfirm", nullptr, nullptr, NoSkin, nullptr},
    {"simulate-forward", Eq, Press, "playerSimulateForward", "playerSimulateStop", nullptr,
     NoSkin | ReleaseOnBoth, nullptr},
    {"simulate-backward", Eq, Press, "playerSimulateBackward", "playerSimulateStop", nullptr,
     NoSkin | ReleaseOnBoth, nullptr},
    {"simulate-stop", Eq, Press, "playerSimulateStop", nullptr, nullptr, NoSkin, nullptr},
    {"play-edge", Eq, RelR, "playerPlayEdge", nullptr, Play, 0, nullptr},
    {"jump1", Eq, Press, "playerFindFirstPart", nullptr, nullptr, 0, nullptr},
    {"play-edge-confirm", Eq, RelR, "confirmPlayEdge", nullptr, nullptr, 0, nullptr},
    {"alarm", Eq, Ev, "playerAlarm", nullptr, nullptr, 0, nullptr},
    {"pause", Eq, Ev, "playerPause", nullptr, nullptr, 0, nullptr},
    {"stop", Eq, Ev, "playerStop", nullptr, "player-stop", 0, nullptr},
    {"skip-forward", Eq, Press, "playerSkipForward", nullptr, nullptr, Repeat, nullptr},
    {"skip-part-f", Eq, Press, "playerNextPart", nullptr, nullptr, Repeat, nullptr},
    {"skip-part-b", Eq, Press, "playerPrevPart", nullptr, nullptr, Repeat, nullptr},
    {"skip-part-f10", Eq, Press, "playerNextPart10", nullptr, nullptr, Repeat, nullptr},
    {"skip-part-b10", Eq, Press, "playerPrevPart10", nullptr, nullptr, Repeat, nullptr},
    {"skip-forward10", Eq, Press, "playerSkipForward10", nullptr, nullptr, Repeat, nullptr},
    {"skip-backward", Eq, Press, "playerSkipBackward", nullptr, nullptr, Repeat, nullptr},
    {"skip-backward10", Eq, Press, "playerSkipBackward10", nullptr, nullptr, Repeat, nullptr},
    {"nc-reset", Eq, Ev, "playerNcReset", nullptr, "player-nc-reset", 0, nullptr},
    {"nc-reset-confirm", Eq, Press, "playerNcResetConfirm", nullptr, "player-nc-reset", 0, nullptr},
    {"back-to-path", Eq, Ev, "playerBackToPath", nullptr, nullptr, ImageIsAction, nullptr},
    {"back-to-path-confirm", Eq, Press, "playerBackToPathConfirm", nullptr, nullptr, ImageIsAction,
     nullptr},
    {"play-back", Eq, Delay, "playerPlayBack", nullptr, Back, 0, nullptr},
    {"nc-tie-confirm", Eq, Press, "playerNcTieConfirm", nullptr, nullptr, 0, nullptr},
    {"nc-tie", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"play-step", Eq, Press, "playerStep", nullptr, "player-step", 0, nullptr},
    {"play-step-backward", Eq, Press, "playerStepBack", nullptr, "player-step_back", 0, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | FallThrough, nullptr},
    // MDI.
    {"mdi-play", Eq, Ev, "mdiPlay", nullptr, nullptr, MdiMarker, nullptr},
    {"mdi-open", Eq, Ev, "mdiPlay2", nullptr, nullptr, 0, nullptr},
    // Jogging: axes 0..7 are X, Y, Z, A, B, C, U, V; the start on the press, the stop on the
    // release.
    {"jog-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"0-plus", Eq, Press, "xplusJogStart", "xJogStop", nullptr, 0, nullptr},
    {"0-minus", Eq, Press, "xminusJogStart", "xJogStop", nullptr, 0, nullptr},
    {"0-plus-1-minus", Eq, Press, "xplusyminusJogStart", "xyJogStop", nullptr, 0, nullptr},
    {"0-plus-1-plus", Eq, Press, "xyplusJogStart", "xyJogStop", nullptr, 0, nullptr},
    {"0-minus-1-minus", Eq, Press, "xyminusJogStart", "xyJogStop", nullptr, 0, nullptr},
    {"0-minus-1-plus", Eq, Press, "xminusyplusJogStart", "xyJogStop", nullptr, 0, nullptr},
    {"1-plus", Eq, Press, "yplusJogStart", "yJogStop", nullptr, 0, nullptr},
    {"1-minus", Eq, Press, "yminusJogStart", "yJogStop", nullptr, 0, nullptr},
    {"2-plus", Eq, Press, "zplusJogStart", "zJogStop", nullptr, 0, nullptr},
    {"2-minus", Eq, Press, "zminusJogStart", "zJogStop", nullptr, 0, nullptr},
    {"3-plus", Eq, Press, "aplusJogStart", "aJogStop", nullptr, 0, nullptr},
    {"3-minus", Eq, Press, "aminusJogStart", "aJogStop", nullptr, 0, nullptr},
    {"4-plus", Eq, Press, "bplusJogStart", "bJogStop", nullptr, 0, nullptr},
    {"4-minus", Eq, Press, "bminusJogStart", "bJogStop", nullptr, 0, nullptr},
    {"5-plus", Eq, Press, "cplusJogStart", "cJogStop", nullptr, 0, nullptr},
    {"5-minus", Eq, Press, "cminusJogStart", "cJogStop", nullptr, 0, nullptr},
    {"6-plus", Eq, Press, "uplusJogStart", "uJogStop", nullptr, 0, nullptr},
    {"6-minus", Eq, Press, "uminusJogStart", "uJogStop", nullptr, 0, nullptr},
    {"7-plus", Eq, Press, "vplusJogStart", "vJogStop", nullptr, 0, nullptr},
    {"7-minus", Eq, Press, "vminusJogStart", "vJogStop", nullptr, 0, nullptr},
    {"overspeed-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"dec", Eq, Press, "jogOverSpeedDec", nullptr, Back, Repeat, nullptr},
    {"inc", Eq, Press, "jogOverSpeedInc", nullptr, Play, Repeat, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | Arguments, nullptr},
    {"step-float-dec", Eq, Press, "jogStepFloatDec", nullptr, Back, Repeat, nullptr},
    {"step-float-inc", Eq, Press, "jogStepFloatInc", nullptr, Play, Repeat, nullptr},
    {"step-size-dec", Eq, Press, "jogStepSizeDec", nullptr, nullptr, Repeat, nullptr},
    {"step-size-inc", Eq, Press, "jogStepSizeInc", nullptr, nullptr, Repeat, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    // Speeds and overrides.
    {"motion-linear-acceleration-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"dec", Eq, Press, "motionLinearAccelerationDec", nullptr, Back, Repeat, nullptr},
    {"inc", Eq, Press, "motionLinearAccelerationInc", nullptr, Play, Repeat, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | Repeat | QuotedWithoutImage,
     "Unknown action: motion-linear-acceleration:"},
    {"motion-linear-jog-speed-dec", Eq, Press, "motionLinearJogSpeedDec", nullptr, Back, Repeat,
     nullptr},
    {"motion-linear-jogspeed-dec", Eq, Press, "motionLinearJogSpeedDec", nullptr, Back, Repeat,
     nullptr},
    {"motion-linear-jog-speed-inc", Eq, Press, "motionLinearJogSpeedInc", nullptr, Play, Repeat,
     nullptr},
    {"motion-linear-jogspeed-inc", Eq, Press, "motionLinearJogSpeedInc", nullptr, Play, Repeat,
     nullptr},
    {"motion-jog-speed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-jogspeed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-feed-speed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-feedspeed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-rapidspeed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-rapid-speed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-cutting-speed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-cuttingspeed-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"motion-overspeed-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"dec", Eq, Press, "motionOverSpeedDec", nullptr, Back, Repeat, nullptr},
    {"inc", Eq, Press, "motionOverSpeedInc", nullptr, Play, Repeat, nullptr},
    {"inc10", Eq, Press, "motionOverSpeedInc10", nullptr, nullptr, 0, nullptr},
    {"dec10", Eq, Press, "motionOverSpeedDec10", nullptr, nullptr, 0, nullptr},
    {"restore", Eq, Press, "motionOverSpeedReset", nullptr, nullptr, Repeat, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    {"spindle-speed-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"dec", Eq, Press, "spindleSpeedDec", nullptr, nullptr, 0, nullptr},
    {"inc", Eq, Press, "spindleSpeedInc", nullptr, nullptr, 0, nullptr},
    {"restore", Eq, Press, "spindleSpeedReset", nullptr, nullptr, Repeat, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    {"spindle-overspeed-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"dec", Eq, Press, "spindleOverspeedDec", nullptr, Back, Repeat, nullptr},
    {"inc", Eq, Press, "spindleOverspeedInc", nullptr, Play, Repeat, nullptr},
    {"restore", Eq, Press, "spindleSpeedReset", nullptr, nullptr, Repeat, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    // G-code editor.
    {"editor-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"arrow-up", Eq, Press, "editorArrowUp", nullptr, "arrow-up", Repeat, nullptr},
    {"arrow-down", Eq, Press, "editorArrowDown", nullptr, "arrow-down", Repeat, nullptr},
    {"ncline-edit", Eq, Press, "editorLineEdit", nullptr, "_edit", 0, nullptr},
    {"ncline-insert", Eq, Press, "editorLineInsert", nullptr, "_insert", 0, nullptr},
    {"ncline-remove", Eq, Press, "editorLineRemove", nullptr, "edit-cut", 0, nullptr},
    {"font-inc", Eq, Press, "editorFontInc", nullptr, "edit/ABC-big", 0, nullptr},
    {"font-dec", Eq, Press, "editorFontDec", nullptr, "edit/ABC-small", 0, nullptr},
    {"numbers-toggle", Eq, Press, "editorNumbersToggle", nullptr, "edit/123", 0, nullptr},
    {"save", Eq, Press, "editorSave", nullptr, "_save", 0, nullptr},
    {"new", Eq, Press, "editorNew", nullptr, "_save", 0, nullptr},
    {"selection-begin", Eq, Press, "editorSelectionBegin", nullptr, nullptr, 0, nullptr},
    {"selection-end", Eq, Press, "editorSelectionEnd", nullptr, nullptr, 0, nullptr},
    {"selection-remove", Eq, Press, "editorSelectionRemove", nullptr, nullptr, 0, nullptr},
    {"selection-insert", Eq, Press, "editorSelectionInsert", nullptr, nullptr, 0, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | Refuse, "Unknown Edtor Action:"},
    // Files and jobs, views.
    {"save-as", Eq, Press, "saveAs", nullptr, "_save_as", 0, nullptr},
    {"save", Eq, Press, "editorSave", nullptr, "_save", 0, nullptr},
    {"open", Eq, Press, "openFile", nullptr, "_open", 0, nullptr},
    {"file-open", Eq, Press, "openFile", nullptr, "_open", 0, nullptr},
    {"open-convert", Eq, Press, "openFileConvert", nullptr, nullptr, 0, nullptr},
    {"load-file:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"load-macro:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"file-close", Eq, Press, "closeFile", nullptr, nullptr, 0, nullptr},
    {"close-file", Eq, Press, "closeFile", nullptr, nullptr, 0, nullptr},
    {"dxf-import", Eq, Press, "openDxfFile", nullptr, "dxf-import", 0, nullptr},
    {"dxf2-import", Eq, Press, "openProjectFile", nullptr, nullptr, 0, nullptr},
    {"cad3d-open", Eq, Press, "openCad3d", nullptr, nullptr, 0, nullptr},
    {"image-import", Eq, Press, "openImageFile", nullptr, "open-image", 0, nullptr},
    {"zoom-in", Eq, Press, "viewZoomIn", nullptr, "zoom-in", Repeat, nullptr},
    {"zoom-out", Eq, Press, "viewZoomOut", nullptr, "zoom-out", Repeat, nullptr},
    {"fit-to-view", Eq, Ev, "fitToView", nullptr, nullptr, ImageIsAction, nullptr},
    // Panels, the on-screen keyboard, manual cuts and 3D views.
    {"zelwidget-show:", Has, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"zelwidget-hide:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"zelwidget-toggle:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"toggle-virtual-keyboard", Has, Press, "toggleVKeyboard", nullptr, nullptr,
     NoSkin | NeedsImage | PlainSkin, nullptr},
    {"manual-cut-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"zelwidget:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"3dview-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"xy", Eq, Press, "view3Dxy", nullptr, nullptr, ImageIsAction, nullptr},
    {"xz", Eq, Press, "view3Dxz", nullptr, nullptr, ImageIsAction, nullptr},
    {"yz", Eq, Press, "view3Dyz", nullptr, nullptr, ImageIsAction, nullptr},
    {"iso", Eq, Press, "view3Diso", nullptr, nullptr, ImageIsAction, nullptr},
    {"custom:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise, nullptr},
    // Application.
    {"close-application", Eq, Ev, "closeApp", nullptr, nullptr, ImageIsAction, nullptr},
    {"close-app", Eq, Ev, "closeApp", nullptr, nullptr, ImageIsAction, nullptr},
    {"app-close", Eq, Ev, "closeApp", nullptr, nullptr, ImageIsAction, nullptr},
    {"cnc-config-save", Eq, Ev, "saveXml", nullptr, nullptr, ImageIsAction, nullptr},
    {"cnc-tools-config-save", Eq, Ev, "saveXmlTConfig", nullptr, nullptr, ImageIsAction, nullptr},
    // Servo, measuring and the pendant.
    {"servo-pid-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"measure-tool-length", Eq, Rel, "measureToolLength", nullptr, nullptr, 0, nullptr},
    {"pendant-widget-open", Eq, Rel, "showPendant", nullptr, nullptr, 0, nullptr},
    {"measure-surface", Eq, Rel, "measureSurface", nullptr, nullptr, 0, nullptr},
    // Hardware outputs and torch height control.
    {"hw-pwm-inc", Eq, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"hw-pwm-dec", Eq, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"hw-dac-inc", Eq, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"hw-dac-dec", Eq, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"thc-arc-voltage-ref-inc", Eq, Press, "thcArcVoltageInc", nullptr, Play, Repeat, nullptr},
    {"thc-arc-voltage-ref-dec", Eq, Press, "thcArcVoltageDec", nullptr, Back, Repeat, nullptr},
    {"thc-jog-speed-dec", Eq, Press, "thcJogSpeedDec", nullptr, Back, Repeat, nullptr},
    {"thc-jog-speed-inc", Eq, Press, "thcJogSpeedInc", nullptr, Play, Repeat, nullptr},
    {"thc-jog-pos", Eq, Press, "thcJogPos", "thcJogStop", "arrow-z+", 0, nullptr},
    {"generate-pierce-array", Eq, Rel, "generatePierceArray", nullptr, nullptr, 0, nullptr},
    {"thc-jog-neg", Eq, Press, "thcJogNeg", "thcJogStop", "arrow-z-", 0, nullptr},
    {"dev-thc-jog-pos", Eq, Press, "devThcJogPos", "devThcJogStop", "arrow-z+", 0, nullptr},
    {"dev-thc-jog-neg", Eq, Press, "devThcJogNeg", "devThcJogStop", "arrow-z-", 0, nullptr},
    {"show-inputbox", Eq, Press, "showInputBox", nullptr, nullptr, 0, nullptr},
    // Pages and views; an unknown name gives false.
    {"show-widget-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"centring", Eq, Press, "showCentringView", nullptr, nullptr, 0, nullptr},
    {"rotation", Eq, Press, "showRotationView", nullptr, nullptr, 0, nullptr},
    {"sawcutting", Eq, Press, "showSawCuttingView", nullptr, nullptr, 0, nullptr},
    {"diagnose", Eq, Press, "slotShowDiagnose", nullptr, nullptr, 0, nullptr},
    {"config", Eq, Press, "slotShowCfg", nullptr, nullptr, 0, nullptr},
    {"edit", Eq, Press, "slotShowEdit", nullptr, nullptr, 0, nullptr},
    {"lib", Eq, Press, "slotShowLib", nullptr, nullptr, 0, nullptr},
    {"tools", Eq, Press, "slotShowTools", nullptr, nullptr, 0, nullptr},
    {"log", Eq, Press, "slotShowLog", nullptr, nullptr, 0, nullptr},
    {"report", Eq, Press, "slotShowReport", nullptr, nullptr, 0, nullptr},
    {"support", Eq, Press, "slotShowSupport", nullptr, nullptr, 0, nullptr},
    {"user", Eq, Press, "slotShowUser", nullptr, nullptr, 0, nullptr},
    {"work", Eq, Press, "slotShowWork", nullptr, nullptr, 0, nullptr},
    {"user", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | Refuse, nullptr},
    {"toggle-widget-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"centring", Eq, Press, "toggleCentringView", nullptr, nullptr, 0, nullptr},
    {"rotation", Eq, Press, "toggleRotationView", nullptr, nullptr, 0, nullptr},
    {"sawcutting", Eq, Press, "toggleSawCuttingView", nullptr, nullptr, 0, nullptr},
    {"user", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | Refuse, nullptr},
    // Dispatchers of the hot-key vocabulary.
    {"soft-plc-run:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"soft-plc-stop:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"soft-plc-run-confirm:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"*soft-plc-stop:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"plc-run:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"direct-plc:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"multidev-plc-run:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"switch-cnc-gvariable", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"direct-run:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"direct-plc-confirm:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"plc-run-confirm:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"direct-run-confirm:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"radio-confirm", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    // Cutting and display modes.
    {"mode-cutting-ignore", Pre, Rel, "modeCuttingIgnore", nullptr, "button-cutting-ignore", 0,
     nullptr},
    {"mode-cutting-toggle", Suf, Rel, "modeCuttingToggle", nullptr, nullptr, 0, nullptr},
    {"mode-cutting-accept", Pre, Rel, "modeCuttingAccept", nullptr, "button-cutting-accept", 0,
     nullptr},
    {"mdi-save-list", Pre, Press, "mdiSaveList", nullptr, nullptr, 0, nullptr},
    {"mode-show-ruler", Pre, Press, "modeShowRuler", nullptr, nullptr, 0, nullptr},
    {"mode-show-dimension", Pre, Press, "modeShowDimension", nullptr, nullptr, 0, nullptr},
    {"mode-show-workarea", Pre, Press, "modeShowWorkArea", nullptr, nullptr, 0, nullptr},
    // Variables, items and layout.
    {"direct-set-cnc-var:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"cnc-variable:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"cnc-variable-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"cnc-vm-variable-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"zeldev-var", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"device-variable", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"cnc-gvariable-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"weblink-open", Eq, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"item-switch:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"run-numpad:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"item:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"load-item:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"4edit:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"cnc-nvariable-", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"cnc-nvariable:", Pre, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"fake", Eq, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    {"stretch/", Has, No, nullptr, nullptr, nullptr, Arguments, nullptr},
    // The late groups, each finished with the run-state lists.
    {"system-cmd", Has, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"system-process", Has, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"zelitem-value-inc", Has, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"zelitem-value-dec", Has, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"button-test-", Has, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"-dec", Suf, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"-inc", Suf, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"-toggle", Suf, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"toggle-", Pre, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"toggle:", Pre, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"search-nc-position", Eq, Press, "openSearchNCPosition", nullptr, nullptr, Finish, nullptr},
    {"file-refresh", Pre, No, nullptr, nullptr, nullptr, Group, nullptr},
    {"file-refresh-n-reset", Eq, Press, "refreshJobNReset", "refreshJob", nullptr,
     SecondOnPress | Finish, nullptr},
    {nullptr, Eq, Press, "refreshJob", nullptr, nullptr, Otherwise | Finish, nullptr},
    {"row-n-column", Eq, Press, "openRowAndColumn", nullptr, nullptr, Finish, nullptr},
    {"dialog-rotate", Eq, Press, "openFlipDialog", nullptr, nullptr, Finish, nullptr},
    {"zelpopup-show:", Pre, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"zelpopup-toggle:", Pre, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"mode-jog-unlimited", Pre, No, nullptr, nullptr, nullptr, Group, nullptr},
    {"shift", Has, Press, "setJogModeUnlimitedShift", nullptr, nullptr, Finish, nullptr},
    {"ctrl", Has, Press, "setJogModeUnlimitedCtrl", nullptr, nullptr, Finish, nullptr},
    {nullptr, Eq, Press, "setJogModeUnlimited", nullptr, nullptr, Otherwise | Finish, nullptr},
    {"application-", Pre, No, nullptr, nullptr, nullptr, Group | Strip, nullptr},
    {"close", Eq, Press, "closeAppConfirmed", nullptr, nullptr, Finish, nullptr},
    {"minimize", Eq, Rel, "appMinimize", nullptr, nullptr, Finish, nullptr},
    {"close-confirm", Eq, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {nullptr, Eq, No, nullptr, nullptr, nullptr, Otherwise | Finish, nullptr},
    {"multidev-jog-z-", Pre, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"hw-direct-", Pre, No, nullptr, nullptr, nullptr, Arguments | Finish, nullptr},
    {"show-simple-edit", Eq, Press, "showSimpleEdit", nullptr, nullptr, Finish, nullptr},
    {"show-simple2-edit", Eq, Press, "showSimple2Edit", nullptr, nullptr, Finish, nullptr},
    {"rotate-nc-last", Eq, Press, "rotateNcLast", nullptr, nullptr, Finish, nullptr},
    {"cnc-cutchart-save", Eq, Press, "cutchartSave", nullptr, nullptr, Finish, nullptr},
    {"cnc-cutchart-load", Eq, Press, "cutchartLoad", nullptr, nullptr, Finish, nullptr},
    {"cnc-cutchart-delete", Eq, Press, "cutchartDelete", nullptr, nullptr, Finish, nullptr},
    {"run-from-here", Eq, Press, "runFromHere", nullptr, nullptr, Finish, nullptr},
    {"cutchart-json-save", Eq, Press, "jsonCutchartSave", nullptr, nullptr, Finish, nullptr},
    {"cutchart-json-save-current", Eq, Press, "jsonCutchartSaveCurrent", nullptr, nullptr, Finish,
     nullptr},
    {"cnc-log-clear", Eq, Press, "logClear", nullptr, nullptr, Finish, nullptr},
    {"calibration-adc0", Eq, Press, "calibrationADC0", nullptr, nullptr, Finish, nullptr},
    {"calibration-adc1", Eq, Press, "calibrationADC1", nullptr, nullptr, Finish, nullptr},
};
constexpr int VocabularySize = int(sizeof(actionVocabulary) / sizeof(actionVocabulary[0]));

const char *const PressedSignal = SIGNAL(pressed());
const char *const ReleasedSignal = SIGNAL(released());
const char *const DelayedSignal = SIGNAL(delayedPressed());

bool matches(const ActionRow &row, const QString &action)
{
    const QLatin1String text(row.keyword);
    switch (row.match) {
    case Match::Equal:
        return action == text;
    case Match::Prefix:
        return action.startsWith(text);
    case Match::Contains:
        return action.contains(text);
    case Match::Suffix:
        return action.endsWith(text);
    }
    return false;
}

// The Otherwise row that closes the group opened at `open`.
int groupEnd(int open)
{
    int depth = 0;
    for (int i = open + 1; i < VocabularySize; ++i) {
        const quint32 flags = actionVocabulary[i].flags;
        if (flags & Group)
            ++depth;
        else if (flags & Otherwise) {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return VocabularySize - 1;
}

// The row after the row (or the whole group) at `i`.
int nextRow(int i)
{
    return (actionVocabulary[i].flags & Group) ? groupEnd(i) + 1 : i + 1;
}

QString itemAttribute(const KXmlItem *item, const char *name)
{
    return item ? item->attribute(QLatin1String(name)) : QString();
}

enum class Outcome { Keep, Refuse, FallThrough };

// One call of parseAction: the button, its item and what the procedure changes.
struct ActionBinder {
    ZelItemsWidget *panel;
    KSvgButton *button;
    KXmlItem *item;
    QString image;
    QString event;
    QObject *core;
    // The action as the builder gave it, for the messages.
    QString action;
    QBoxLayout *layout;

    // The group opened at `open`, on the action as it `reached` it; `rest` receives what is left
    // after the group's own text.
    Outcome group(int open, const QString &reached, QString &rest)
    {
        const ActionRow &head = actionVocabulary[open];
        rest =
            (head.flags & Strip) ? QString(reached).remove(QLatin1String(head.keyword)) : reached;
        const int end = groupEnd(open);
        for (int i = open + 1; i < end; i = nextRow(i)) {
            const ActionRow &row = actionVocabulary[i];
            if (!matches(row, rest))
                continue;
            if (row.flags & Group) {
                QString inner;
                return group(i, rest, inner);
            }
            return apply(row, reached, rest);
        }
        if (actionVocabulary[end].flags & FallThrough)
            return Outcome::FallThrough;
        return apply(actionVocabulary[end], reached, rest);
    }

    // The row's binding. `reached` is the action as it reached the row's group, `rest` what
    // the group left of it.
    Outcome apply(const ActionRow &row, const QString &reached, const QString &rest)
    {
        if (row.flags & Refuse) {
            if (row.message)
                qDebug().noquote() << row.message << rest;
            return Outcome::Refuse;
        }
        if (row.flags & QuotedWithoutImage && image.isEmpty())
            qDebug().noquote() << row.message << QLatin1Char('"') + rest + QLatin1Char('"');
        if (image.isEmpty()) {
            if (row.flags & ImageIsAction)
                image = reached;
            else if (row.image)
                image = QLatin1String(row.image);
        }
        if (row.flags & Arguments ||
            (row.flags & DelayIsArgument && event.startsWith(QLatin1String("pressed-delay-"))))
            return arguments(row, reached, rest);
        if (row.flags & Repeat)
            button->addAutoRepeat();
        if (!(row.flags & NeedsImage && image.isEmpty()))
            bind(row);
        if (row.flags & Finish)
            finish();
        else if (row.flags & PlainSkin) {
            if (!image.isEmpty() && image != QLatin1String("empty"))
                button->setSkin(image, false);
        } else if (!(row.flags & NoSkin))
            panel->setButtonSkin(button, image, item);
        return Outcome::Keep;
    }

    // The keywords with arguments, the dispatchers, panels and the button's own handlers.
    Outcome arguments(const ActionRow &row, const QString &reached, const QString &rest);

    const char *signalOf(Rule rule)
    {
        switch (rule) {
        case Rule::None:
        case Rule::Press:
            return PressedSignal;
        case Rule::Release:
            return ReleasedSignal;
        case Rule::Event:
            return actiontext::releasedUnlessPressed(event) ? ReleasedSignal : PressedSignal;
        case Rule::ReleaseRule:
            break;
        case Rule::Delay: {
            bool isHold = false;
            bool ok = false;
            const int ms = actiontext::holdDelay(event, isHold, ok);
            if (isHold) {
                if (!ok)
                    return PressedSignal;
                button->setDelayPressEvent(ms);
                return DelayedSignal;
            }
            break;
        }
        }
        return actiontext::releasedOnlyWhenReleased(event) ? ReleasedSignal : PressedSignal;
    }

    void connectTo(const char *signal, const char *slot)
    {
        const QByteArray method = QByteArray("1") + slot + "()";
        if (!core || !QObject::connect(button, signal, core, method.constData()))
            qWarning().noquote() << "ZelItemsWidget::parseAction: cannot bind" << action << "to"
                                 << slot;
    }

    void bind(const ActionRow &row)
    {
        if (!row.slot)
            return;
        if (row.slot2 && !(row.flags & (SecondOnPress | ReleaseOnBoth))) {
            connectTo(PressedSignal, row.slot);
            connectTo(ReleasedSignal, row.slot2);
            return;
        }
        const char *signal = signalOf(row.rule);
        connectTo(signal, row.slot);
        if (row.flags & MdiMarker && signal == PressedSignal)
            qWarning("-----MDI-PLAY------");
        if (row.flags & SecondOnPress)
            connectTo(signal, row.slot2);
        if (row.flags & ReleaseOnBoth && event == QLatin1String("both"))
            connectTo(ReleasedSignal, row.slot2);
    }

    // The late groups' end: the run-state lists, the empty-image line and the skin step.
    void finish()
    {
        ZelItemsWidget::addToRunStateLists(button, itemAttribute(item, "SHWOP"));
        const QString type = itemAttribute(item, "type");
        if (image.isEmpty() && type != QLatin1String("kspinbox") &&
            type != QLatin1String("kspinbox2"))
            qDebug().noquote() << "EMPTY-IMAGE:" + itemAttribute(item, "action");
        panel->setButtonSkin(button, image, item);
    }
};

} // namespace

namespace
{

bool isKey(const ActionRow &row, const char *keyword)
{
    return row.keyword && qstrcmp(row.keyword, keyword) == 0;
}

bool isAnyKey(const ActionRow &row, std::initializer_list<const char *> keywords)
{
    for (const char *keyword : keywords)
        if (isKey(row, keyword))
            return true;
    return false;
}

// The core slots of the toggle buttons and the toggle control each one clears.
struct ToggleButton {
    const char *name;
    const char *slot;
    const char *control;
};
const ToggleButton toggleButtons[] = {
    {"coordinates", "toggleButtonCoordinates", "coordinates"},
    {"jog-enable", "toggleButtonJogEnable", "jog-enable"},
    {"jog-mode", "toggleButtonJogMode", "jog-mode"},
    {"soft-limits", "toggleButtonSoftLimits", "soft-limits"},
    {"mist", "toggleButtonMist", "mist"},
    {"flood", "toggleButtonFlood", "flood"},
    {"coolant", "toggleButtonFlood", "flood"},
    {"spindle", "toggleButtonSpindle", "spindle"},
    {"ccw-spindle", "toggleButtonCCWSpindle", "ccw-spindle"},
};

QString without(QString text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        text.remove(QLatin1String(part));
    return text;
}

} // namespace

namespace
{

Outcome ActionBinder::arguments(const ActionRow &row, const QString &reached, const QString &rest)
{
    auto *cnc = static_cast<ZelCNC *>(core);
    // From here on the action as it reached the row (a stripped prefix may have fallen
    // through); a group's row reads the group's remainder `rest`.
    action = reached;
    const auto skin = [this] { panel->setButtonSkin(button, image, item); };
    const auto defaultImage = [this](const char *name) {
        if (image.isEmpty())
            image = QLatin1String(name);
    };
    const auto own = [this](const char *signal, const char *slot) {
        const QByteArray method = QByteArray("1") + slot + "()";
        QObject::connect(button, signal, button, method.constData());
    };
    const auto dispatcher = [this, cnc]() -> KHotDispatcher * {
        if (!cnc) {
            qWarning().noquote() << "ZelItemsWidget::parseAction: no dispatcher for" << action;
            return nullptr;
        }
        return cnc->appendHotItem(item);
    };
    const auto toDispatch = [this](KHotDispatcher *d, const char *signal) {
        if (d)
            QObject::connect(button, signal, d, SLOT(dispatch()));
    };
    // The dispatcher rule.
    const auto dispatchByEvent = [&](KHotDispatcher *d) {
        if (!d)
            return;
        if (event == QLatin1String("both")) {
            toDispatch(d, PressedSignal);
            QObject::connect(button, ReleasedSignal, d, SLOT(dispatch2()));
        } else if (event == QLatin1String("released")) {
            toDispatch(d, ReleasedSignal);
        } else if (event.startsWith(QLatin1String("pressed-delay-"))) {
            toDispatch(d, signalOf(Rule::Delay));
        } else {
            toDispatch(d, PressedSignal);
        }
    };
    const bool comboNumpad = itemAttribute(item, "type") == QLatin1String("combo-numpad");
    const auto numpad = [&](const char *slot) {
        button->target = action;
        own(PressedSignal, slot);
    };
    const auto imageAbsent = [&](const QString &what) {
        if (!image.isEmpty())
            return false;
        qDebug().noquote() << "Image is absent for action=" << what;
        return true;
    };
    const auto asIndicator = [this](ZelItemsWidget *widget) {
        if (qstrcmp(button->metaObject()->className(), "KXButton") == 0)
            widget->indicatorButton = static_cast<KXButton *>(button);
    };

    // Hot-key dispatchers.
    if (isKey(row, "action-list:")) {
        qDebug().noquote() << "zelitems:action-list" << action;
        toDispatch(dispatcher(), PressedSignal);
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"soft-plc-run:", "soft-plc-stop:", "soft-plc-run-confirm:", "*soft-plc-stop:",
                       "plc-run:", "direct-plc:", "multidev-plc-run:", "switch-cnc-gvariable",
                       "direct-run:", "direct-plc-confirm:", "plc-run-confirm:",
                       "direct-run-confirm:"})) {
        dispatchByEvent(dispatcher());
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "radio-confirm")) {
        toDispatch(dispatcher(), signalOf(Rule::ReleaseRule));
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "weblink-open")) {
        skin();
        toDispatch(dispatcher(), PressedSignal);
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"system-cmd", "system-process"})) {
        toDispatch(dispatcher(), signalOf(Rule::Event));
        finish();
        return Outcome::Keep;
    }
    if (isKey(row, "close-confirm")) {
        toDispatch(dispatcher(), PressedSignal);
        finish();
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"multidev-jog-z-", "hw-direct-"})) {
        KHotDispatcher *d = dispatcher();
        toDispatch(d, PressedSignal);
        if (d && (event == QLatin1String("both") || !itemAttribute(item, "action2").isEmpty()))
            QObject::connect(button, ReleasedSignal, d, SLOT(dispatch2()));
        finish();
        return Outcome::Keep;
    }
    // Delayed actions through a dispatcher.
    if (isKey(row, "play")) {
        defaultImage(Play);
        toDispatch(dispatcher(), signalOf(Rule::Delay));
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "servo-pid-")) {
        const QString rest = action.mid(10);
        if (rest == QLatin1String("on")) {
            if (event.startsWith(QLatin1String("pressed-delay-")))
                toDispatch(dispatcher(), signalOf(Rule::Delay));
            else
                connectTo(PressedSignal, "slotServoON");
        } else if (rest == QLatin1String("off")) {
            connectTo(PressedSignal, "slotServoOFF");
        }
        skin();
        return Outcome::Keep;
    }
    // Toggle buttons.
    if (isKey(row, "toggle-button-")) {
        qDebug().noquote() << "PARSE-TOGGLE-" << action;
        skin();
        const QString name = action.mid(14);
        for (const ToggleButton &toggle : toggleButtons) {
            if (name != QLatin1String(toggle.name))
                continue;
            connectTo(PressedSignal, toggle.slot);
            if (cnc)
                cnc->toggleControls.remove(QLatin1String(toggle.control));
            return Outcome::Keep;
        }
        qDebug().noquote() << "Error: Unknown ToggleButton Action:" << name;
        return Outcome::Keep;
    }
    // Board and test numbers.
    if (isKey(row, "update-board-name-")) {
        int model = 0;
        if (!readDecimalInt(action.mid(18), model))
            return Outcome::Keep;
        if (cnc)
            cnc->boardModelNumber = model;
        connectTo(PressedSignal, "askUpdateBoardName");
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "button-test-")) {
        int number = 0;
        if (!readDecimalInt(QString(action).remove(QLatin1String("button-test-")), number))
            number = 0;
        static const char *const tests[] = {"testButton0Pressed", "testButton1Pressed",
                                            "testButton2Pressed"};
        if (number >= 0 && number <= 2)
            connectTo(PressedSignal, tests[number]);
        finish();
        return Outcome::Keep;
    }
    if (isKey(row, "manual-cut-")) {
        const QString rest = action.mid(11);
        if (imageAbsent(rest))
            return Outcome::Keep;
        int number = 0;
        static const char *const cuts[] = {"manualCut0", "manualCut1", "manualCut2", "manualCut3"};
        if (!readDecimalInt(rest, number))
            qDebug().noquote() << "manual-cut:::code error:" << rest;
        else if (number >= 0 && number <= 3)
            connectTo(PressedSignal, cuts[number]);
        skin();
        return Outcome::Keep;
    }
    // Hardware outputs.
    if (isAnyKey(row, {"hw-pwm-inc", "hw-pwm-dec", "hw-dac-inc", "hw-dac-dec"})) {
        const bool pwm = action.startsWith(QLatin1String("hw-pwm-"));
        const bool inc = action.endsWith(QLatin1String("-inc"));
        defaultImage(inc ? Play : Back);
        button->addAutoRepeat();
        const QString attribute = itemAttribute(item, "number");
        int number = 0;
        if (!readDecimalInt(attribute, number))
            number = 0;
        if (number >= 0 && number < (pwm ? 8 : 2)) {
            const QByteArray slot = pwm ? QByteArray("hwPWM") + QByteArray::number(number)
                                        : QByteArray("hwDAC") + QByteArray::number(number + 1);
            connectTo(PressedSignal, (slot + (inc ? "inc" : "dec")).constData());
        } else {
            qDebug().noquote() << (pwm ? "Unknown PWM number:" : "Unknown DAC number:")
                               << attribute;
        }
        skin();
        return Outcome::Keep;
    }
    // Player arguments: the tie point and corners.
    if (isKey(row, "nc-tie")) {
        const QString tie = rest.mid(6);
        int corner = 0;
        if (tie.isEmpty())
            connectTo(PressedSignal, "playerNcTie");
        else if (readDecimalInt(tie, corner) && corner >= 1 && corner <= 5)
            connectTo(PressedSignal, QByteArray("playerNcCorner" + QByteArray::number(corner)));
        skin();
        return Outcome::Keep;
    }
    // The jog override preset: the Otherwise row of the "overspeed-" group.
    if (!row.keyword && reached.startsWith(QLatin1String("overspeed-"))) {
        if (rest.startsWith(QLatin1String("set:"))) {
            defaultImage("g92/set");
            button->target = QStringLiteral("jog-overspeed");
            bool ok = false;
            const qlonglong value = rest.mid(4).toLongLong(&ok, 0);
            if (ok) {
                button->switchState = double(value);
                own(PressedSignal, "handlerSetVariable");
            }
        } else {
            qDebug().noquote() << "Unknown action: jog-overspeed: " + QLatin1Char('"') + rest +
                                      QLatin1Char('"');
        }
        skin();
        return Outcome::Keep;
    }
    // Speed items.
    for (const char *prefix : actiontext::speedPrefixes) {
        if (!isKey(row, prefix))
            continue;
        if (action.contains(QLatin1String("-inc"))) {
            button->target = QString(action).remove(QLatin1String("-inc"));
            defaultImage(Play);
            own(PressedSignal, "incHandler");
        } else if (action.contains(QLatin1String("-dec"))) {
            button->target = QString(action).remove(QLatin1String("-dec"));
            defaultImage(Back);
            own(PressedSignal, "decHandler");
        } else if (comboNumpad) {
            numpad("numpadHandler");
            return Outcome::Keep;
        }
        button->addAutoRepeat();
        skin();
        return Outcome::Keep;
    }
    // Files, macros and 3D views on the button's actionHandler.
    if (isAnyKey(row, {"load-file:", "load-macro:", "custom:"})) {
        if (isKey(row, "load-file:"))
            defaultImage("_open");
        else if (isKey(row, "custom:"))
            defaultImage(action.toLatin1().constData());
        button->target = action;
        own(PressedSignal, "actionHandler");
        skin();
        return Outcome::Keep;
    }
    // Panels and popups.
    if (isAnyKey(row, {"zelwidget-show:", "zelwidget-hide:", "zelwidget-toggle:"})) {
        const bool show = isKey(row, "zelwidget-show:");
        const bool hide = isKey(row, "zelwidget-hide:");
        const int at = action.indexOf(QLatin1String(row.keyword));
        const QString rest = action.mid(at + int(qstrlen(row.keyword)));
        if (!show && imageAbsent(rest))
            return Outcome::Keep;
        QString name = rest.section(QLatin1Char(';'), 0, 0);
        if (name.isEmpty())
            name = rest;
        ZelItemsWidget *widget = findZelWidgetByName(name);
        if (!hide && !show)
            button->target = rest;
        if (widget) {
            QObject::connect(button, PressedSignal, widget,
                             show ? SLOT(showX()) : hide ? SLOT(hideX()) : SLOT(toggleShow()));
            if (!show || itemAttribute(item, "address") == QLatin1String("widget"))
                asIndicator(widget);
        } else {
            button->target = rest;
            own(PressedSignal, show ? "showZelWidget" : hide ? "hideZelWidget" : "toggleZelWidget");
        }
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "zelwidget:")) {
        const QString rest = action.mid(10);
        const QStringList parts = rest.split(QLatin1Char(':'));
        const QString syntax = QStringLiteral("Wrong syntax for \"zelwidget:\" >>> ");
        for (const QString &part : parts) {
            const QStringList fields = part.split(QLatin1Char('/'));
            if (fields.size() < 2) {
                qDebug().noquote() << syntax + rest;
                continue;
            }
            if (image.isEmpty()) {
                if (fields.size() == 2) {
                    qDebug().noquote() << syntax + rest;
                    continue;
                }
                image = fields.at(2);
            }
            ZelItemsWidget *widget = findZelWidgetByName(fields.at(0));
            if (!widget) {
                qDebug().noquote() << "++zelwidget is not found:" << rest;
                continue;
            }
            const QString verb = fields.at(1);
            if (verb == QLatin1String("hide"))
                QObject::connect(button, ReleasedSignal, widget, SLOT(hide()));
            else if (verb == QLatin1String("show"))
                QObject::connect(button, ReleasedSignal, widget, SLOT(show()));
            else
                qDebug().noquote() << "Unknown widget action=" << verb;
        }
        skin();
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"zelpopup-show:", "zelpopup-toggle:"})) {
        button->target = action.mid(int(qstrlen(row.keyword)));
        own(PressedSignal, isKey(row, "zelpopup-show:") ? "showPopup" : "togglePopup");
        finish();
        return Outcome::Keep;
    }
    if (isKey(row, "user")) {
        button->target = rest;
        own(PressedSignal,
            action.startsWith(QLatin1String("show-widget-")) ? "showUser" : "toggleUser");
        skin();
        return Outcome::Keep;
    }
    // Variable families.
    if (isAnyKey(row, {"direct-set-cnc-var:", "cnc-variable:", "cnc-variable-"})) {
        if (comboNumpad) {
            numpad("numpadHandler");
            return Outcome::Keep;
        }
        if (action.contains(QLatin1String("-dec"))) {
            button->target = QString(action).remove(QLatin1String("-dec"));
            own(PressedSignal, "decHandler");
            button->addAutoRepeat();
        } else if (action.contains(QLatin1String("-inc"))) {
            button->target = QString(action).remove(QLatin1String("-inc"));
            own(PressedSignal, "incHandler");
            button->addAutoRepeat();
        } else {
            button->target =
                without(action, {"direct-set-cnc-var:", "cnc-variable:", "cnc-variable-"});
            own(signalOf(Rule::Event), "cncVarHandler");
        }
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "cnc-vm-variable-")) {
        if (comboNumpad) {
            numpad("numpadHandler");
            return Outcome::Keep;
        }
        const bool dec = action.endsWith(QLatin1String("-dec"));
        if (dec || action.endsWith(QLatin1String("-inc"))) {
            button->target = action.left(action.size() - 4);
            own(PressedSignal, dec ? "decHandler" : "incHandler");
            button->addAutoRepeat();
        } else {
            button->target = action;
            own(signalOf(Rule::Delay), "vmVarHandler");
        }
        own(signalOf(Rule::Event), "vmVarHandler");
        skin();
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"zeldev-var", "device-variable"})) {
        skin();
        if (comboNumpad) {
            numpad("numpadHandler");
            return Outcome::Keep;
        }
        const QString rest = without(action, {"zeldev-var", "device-variable"});
        if (rest.startsWith(QLatin1Char(':'))) {
            button->target = QString(rest).remove(QLatin1Char(':'));
            own(signalOf(Rule::Event), "zeldevHandler");
        } else if (rest.startsWith(QLatin1String("-dec:")) ||
                   rest.startsWith(QLatin1String("-inc:"))) {
            const bool dec = rest.startsWith(QLatin1String("-dec:"));
            button->target = rest.mid(5);
            own(PressedSignal, dec ? "zeldevDecHandler" : "zeldevIncHandler");
            button->addAutoRepeat();
        } else {
            qDebug().noquote() << "Unknown Syntax for zeldev-var action:" << rest;
        }
        skin();
        return Outcome::Keep;
    }
    if (isKey(row, "cnc-gvariable-")) {
        skin();
        if (comboNumpad) {
            numpad("numpadHandler");
            return Outcome::Keep;
        }
        const auto bindRest = [&](const QString &target, const char *slot) {
            if (target.isEmpty())
                return false;
            button->target = target;
            own(PressedSignal, slot);
            return true;
        };
        if (action.startsWith(QLatin1String("cnc-gvariable-change"))) {
            bindRest(
                action.mid(21).section(QLatin1Char(';'), 0, 0),
                "gvarChangeHandler");
            button->addAutoRepeat();
        } else if (action.startsWith(QLatin1String("cnc-gvariable-toggle"))) {
            const QString target =
                without(action, {"cnc-gvariable-toggle:", "cnc-gvariable-toggle-"});
            if (!target.isEmpty()) {
                button->target = target;
                own(signalOf(Rule::Delay), "gvarToggleHandler");
            }
        } else if (action.startsWith(QLatin1String("cnc-gvariable-set"))) {
            const QString target = without(action, {"cnc-gvariable-set:", "cnc-gvariable-set-"});
            if (bindRest(target, "gvarSetHandler"))
                qDebug().noquote() << "ASSIGN:gvarSetHandler()):" << target;
        } else if (action.startsWith(QLatin1String("cnc-gvariable-vset-"))) {
            KHotDispatcher *d = dispatcher();
            if (event == QLatin1String("both") || event == QLatin1String("pressed") ||
                event.startsWith(QLatin1String("pressed-delay-")))
                dispatchByEvent(d);
            else
                bindRest(action.mid(19), "gvarVSetHandler");
        } else if (action.startsWith(QLatin1String("cnc-gvariable-clear"))) {
            bindRest(without(action, {"cnc-gvariable-clear:", "cnc-gvariable-clear-"}),
                     "gvarClearHandler");
        } else if (action.startsWith(QLatin1String("cnc-gvariable-inc-")) ||
                   action.startsWith(QLatin1String("cnc-gvariable-dec-"))) {
            const bool inc = action.startsWith(QLatin1String("cnc-gvariable-inc-"));
            if (bindRest(action.mid(18), inc ? "gvarIncHandler" : "gvarDecHandler"))
                button->addAutoRepeat();
        } else if (action.startsWith(QLatin1String("cnc-gvariable-switch-"))) {
            button->setSwitchData(itemAttribute(item, "data"));
            bindRest(action.mid(21), "gvarSwitchHandler");
        }
        return Outcome::Keep;
    }
    if (isKey(row, "toggle-item:")) {
        skin();
        button->target = action;
        own(PressedSignal, "toggleItem");
        return Outcome::Keep;
    }
    if (isKey(row, "item-switch:")) {
        skin();
        button->setSwitchData(itemAttribute(item, "data"));
        const QString target = action.mid(12);
        if (!target.isEmpty()) {
            button->target = target;
            own(PressedSignal, "itemSwitchHandler");
        }
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"run-numpad:", "item:", "load-item:", "4edit:"})) {
        skin();
        if (isKey(row, "run-numpad:")) {
            button->target = action.mid(11);
            own(PressedSignal, "numpadHandler");
        } else if (isKey(row, "item:")) {
            button->target = action;
            own(PressedSignal, "numpadHandler");
        } else if (isKey(row, "load-item:")) {
            button->target = action.mid(10) + QLatin1Char(';') + itemAttribute(item, "source");
            own(PressedSignal, "loadItem");
        } else {
            button->target = action.mid(6);
            own(PressedSignal, "editThis");
        }
        skin();
        return Outcome::Keep;
    }
    if (isAnyKey(row, {"cnc-nvariable-", "cnc-nvariable:"})) {
        if (comboNumpad) {
            button->target = without(action, {"cnc-nvariable-", "cnc-nvariable:"});
            own(PressedSignal, "numpadHandlerNamedVar");
        } else {
            skin();
        }
        return Outcome::Keep;
    }
    // Value items: a dispatcher of the value's increment or decrement.
    if (isAnyKey(row, {"zelitem-value-inc", "zelitem-value-dec"})) {
        const QStringList actions = itemAttribute(item, "action").split(QLatin1Char(';'));
        const QStringList images = itemAttribute(item, "image").split(QLatin1Char(';'));
        QString name = itemAttribute(item, "pname");
        if (name.isEmpty())
            name = itemAttribute(item, "name");
        const bool dec = QString(action).remove(QLatin1String("zelitem-value-")) ==
                         QLatin1String("dec");
        if (actions.size() > 1 && images.size() > 1) {
            const int index = action == actions.at(1) ? 1 : 0;
            if (!images.at(index).isEmpty())
                button->setSkin(images.at(index), false);
            else if (dec)
                image = QLatin1String(Back);
            else
                button->setSkin(QLatin1String(Play), false);
        } else {
            image = QLatin1String(dec ? Back : Play);
        }
        button->addAutoRepeat();
        if (cnc)
            toDispatch(cnc->appendHotItem(action, name), signalOf(Rule::Event));
        finish();
        return Outcome::Keep;
    }
    // Value and toggle suffixes.
    if (isAnyKey(row, {"-dec", "-inc", "-toggle"})) {
        qDebug().noquote() << "dec/inc/toggle:::ACTION: " + action;
        const char *slot = action.endsWith(QLatin1String("-inc"))   ? "incHandler"
                           : action.endsWith(QLatin1String("-dec")) ? "decHandler"
                                                                    : "toggleHandler";
        button->target = action.left(action.lastIndexOf(QLatin1Char('-')));
        own(signalOf(Rule::Event), slot);
        finish();
        return Outcome::Keep;
    }
    // The G-variable toggle.
    if (isAnyKey(row, {"toggle-", "toggle:"})) {
        const QString rest = without(action, {"toggle-", "toggle:"});
        if (rest.startsWith(QLatin1String("cnc-gvariable"))) {
            button->target = without(rest, {"cnc-gvariable:", "cnc-gvariable-"});
            own(PressedSignal, "gvarToggleHandler");
        } else {
            qDebug().noquote() << "Unknown Toggle action:" << action;
        }
        finish();
        return Outcome::Keep;
    }
    // Layout and placeholders.
    if (isKey(row, "fake")) {
        if (!image.isEmpty() && image != QLatin1String("empty"))
            button->setImage(image);
        return Outcome::Keep;
    }
    if (isKey(row, "stretch/")) {
        int factor = 1;
        if (!readDecimalInt(action.mid(action.indexOf(QLatin1String("stretch/")) + 8), factor))
            factor = 1;
        if (layout)
            layout->addStretch(factor);
        return Outcome::Refuse;
    }
    skin();
    return Outcome::Keep;
}

} // namespace

bool ZelItemsWidget::parseAction(KSvgButton *button, KXmlItem *item, QString action, QString image,
                                 QBoxLayout *layout)
{
    if (!button)
        return false;
    if (image.isEmpty()) {
        if (action.isEmpty()) {
            qDebug().noquote()
                << "ZelItemsWidget::parseAction: both \"image\" & \"action\" are empty for:" +
                       itemAttribute(item, "name");
            return false;
        }
        if (!itemAttribute(item, "image-normal").isEmpty()) {
            button->init();
            image = QStringLiteral("empty");
        } else if (!itemAttribute(item, "title").isEmpty()) {
            button->setButtonText(itemAttribute(item, "title"), itemAttribute(item, "skin"));
            image = QStringLiteral("*");
        }
    }
    ActionBinder binder{
        this,   button, item, image, itemAttribute(item, "event"), dynamic_cast<ZelCNC *>(zelcnc),
        action, layout};
    for (int i = 0; i < VocabularySize; i = nextRow(i)) {
        const ActionRow &row = actionVocabulary[i];
        if (!matches(row, action))
            continue;
        if (!(row.flags & Group))
            return binder.apply(row, action, action) == Outcome::Keep;
        QString rest;
        const Outcome outcome = binder.group(i, action, rest);
        if (outcome != Outcome::FallThrough)
            return outcome == Outcome::Keep;
        action = rest;
    }
    qDebug().noquote() << "ZelItemsWidget:Unknown action=" + action;
    return false;
}
