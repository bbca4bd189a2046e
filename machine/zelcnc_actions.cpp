/*
 * Turns the text of a key binding into an action number by stripping a family prefix and looking
 * up the rest in small name tables, and turns key actions back into Qt keys. The parser works on
 * its arguments and the constant tables alone, while the key routines reach the dialogs through
 * zelGuiNeighbours() and check the list of open modal popups. Named keys enter through sendZelKey,
 * which offers some of them to the focused line edit or to actionToModal before it posts a key to
 * the focus. The catalogue and the parser share no data, so a new action needs a row in one and a
 * table member or step in the other.
 */
#include <machine/naction.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QCoreApplication>
#include <QDebug>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <Qt>

// The action vocabulary of the key bindings: the parser from action texts to action numbers,
// the catalogue the settings pages offer, and the keys that key actions hand to the focused
// line edit, the top modal popup or the focused widget.

namespace
{

// One word and its number. For most families the name is what remains after the family prefix is
// cut, so "jog-0-minus" is stored in its table as "0-minus". The same pair also maps key names to
// Qt key codes in namedKeyOf.
struct Member {
    const char *name;
    int number;
};

// The number of the member named exactly `text`; false when none is.
template <size_t N> bool memberNumber(const Member (&members)[N], const QString &text, int &number)
{
    // Names are compared whole and case-sensitively, so "forward10" is not mistaken for "forward"
    // and the order of such rows does not matter. The array length is deduced from the table, so
    // no end marker is needed.
    for (const Member &member : members) {
        if (text == QLatin1String(member.name)) {
            // This is the one place that writes `number`; a miss leaves it as it was. The parser
            // often ignores the returned flag and depends on that.
            number = member.number;
            return true;
        }
    }
    return false;
}

// Whether `text` starts with `prefix`; when it does, every occurrence of `prefix` is removed.
bool takePrefix(QString &text, QLatin1String prefix)
{
    // The prefix must stand at the very start. On failure the text stays whole, which lets the
    // parser try one family after another on the same string.
    if (!text.startsWith(prefix))
        return false;
    // The text is changed in place, and repeats go too: "jog-jog-stop" becomes "stop". A caller
    // whose member lookup then fails carries on with the shortened text.
    text.remove(prefix);
    return true;
}

// Joins both parts before streaming, so qDebug puts no space between them: the head "Parsing
// Error: Unknown action: view-" and the tail "foo" print the full action text "view-foo" again.
// noquote() keeps quotation marks out of the line.
void debugLine(const char *head, const QString &tail)
{
    qDebug().noquote() << QLatin1String(head) + tail;
}

// Matched by prefixNumber as the start of the text, with the operand following the dash. No name
// here is the start of another, and "vset-" does not start with "set-", so the row order is free.
const Member GVariableOperations[] = {
    {"switch-", NACTION_GVARIABLE_SWITCH}, {"toggle-", NACTION_GVARIABLE_TOGGLE},
    {"change-", NACTION_GVARIABLE_CHANGE}, {"clear-", NACTION_GVARIABLE_CLEAR},
    {"set-", NACTION_GVARIABLE_SET},       {"vset-", NACTION_GVARIABLE_VSET},
    {"inc-", NACTION_GVARIABLE_INC},       {"dec-", NACTION_GVARIABLE_DEC},
};

// Looked up after "manual-cut-" is removed: "manual-cut-2" leaves "2" and gives
// NACTION_MANUAL_STRAIGHT_CUT2.
const Member ManualCutMembers[] = {
    {"", NACTION_MANUAL_STRAIGHT_CUT},   {"0", NACTION_MANUAL_STRAIGHT_CUT0},
    {"1", NACTION_MANUAL_STRAIGHT_CUT1}, {"2", NACTION_MANUAL_STRAIGHT_CUT2},
    {"3", NACTION_MANUAL_STRAIGHT_CUT3},
};

// "pause" and "stop" share one number, so a receiver of the number cannot tell them apart.
const Member PlayerMembers[] = {
    {"play", NACTION_PLAYER_PLAY},
    {"reset-and-play", NACTION_PLAYER_RESET_AND_PLAY},
    {"play-back", NACTION_PLAYER_PLAY_BACK},
    {"nc-reset", NACTION_PLAYER_NC_RESET},
    {"nc-tie", NACTION_PLAYER_NC_TIE},
    {"nc-tie1", NACTION_PLAYER_NC_TIE1},
    {"nc-tie2", NACTION_PLAYER_NC_TIE2},
    {"nc-tie3", NACTION_PLAYER_NC_TIE3},
    {"nc-tie4", NACTION_PLAYER_NC_TIE4},
    {"back-to-path", NACTION_PLAYER_BACK_TO_PATH},
    {"play-step", NACTION_PLAYER_PLAY_STEP},
    {"play-step-backward", NACTION_PLAYER_PLAY_STEP_BACKWARD},
    {"pause", NACTION_PLAYER_STOP},
    {"stop", NACTION_PLAYER_STOP},
    {"simulate-forward", NACTION_PLAYER_SIMULATE_FORWARD},
    {"simulate-backward", NACTION_PLAYER_SIMULATE_BACKWARD},
    {"simulate-stop", NACTION_PLAYER_SIMULATE_STOP},
};

// Second level of the player family, consulted when the remainder is not in PlayerMembers and
// starts with "skip-".
const Member PlayerSkipMembers[] = {
    {"forward", NACTION_PLAYER_SKIP_FORWARD},
    {"forward10", NACTION_PLAYER_SKIP_FORWARD10},
    {"backward", NACTION_PLAYER_SKIP_BACKWARD},
    {"backward10", NACTION_PLAYER_SKIP_BACKWARD10},
};

// The colon belongs to the name and is followed by the widget name, so these rows are matched as
// starts and not as whole words.
const Member ZelWidgetMembers[] = {
    {"show:", NACTION_ZELWIDGET_SHOW},
    {"hide:", NACTION_ZELWIDGET_HIDE},
    {"toggle:", NACTION_ZELWIDGET_TOGGLE},
};

const Member ViewMembers[] = {
    {"zoom-in", NACTION_VIEW_ZOOM_IN},
    {"zoom-out", NACTION_VIEW_ZOOM_OUT},
    {"fit", NACTION_VIEW_FIT},
};

const Member WorkCoordinateMembers[] = {
    {"set", NACTION_WORK_COORDINATE_SET},
    {"reset", NACTION_WORK_COORDINATE_RESET},
    {"half", NACTION_WORK_COORDINATE_HALF},
};

const Member ParkingMembers[] = {
    {"save", NACTION_PARKING_SAVE},
    {"move-to", NACTION_PARKING_MOVE_TO},
};

// Each operation has two spellings, with a colon or with a dash before its argument. The catalogue
// offers the colon form; bindings written with the dash get the same number.
const Member HwDirectMembers[] = {
    {"binary-set:", NACTION_HW_DIRECT_BINARY_SET},
    {"binary-set-", NACTION_HW_DIRECT_BINARY_SET},
    {"binary-clear:", NACTION_HW_DIRECT_BINARY_CLEAR},
    {"binary-clear-", NACTION_HW_DIRECT_BINARY_CLEAR},
    {"pwm:", NACTION_HW_DIRECT_PWM},
    {"pwm-", NACTION_HW_DIRECT_PWM},
    {"dac:", NACTION_HW_DIRECT_DAC},
    {"dac-", NACTION_HW_DIRECT_DAC},
};

// Compared whole, so "rotation" and "rotation-tab" stay distinct whatever their order.
const Member ShowWidgetMembers[] = {
    {"diagnose", NACTION_SHOW_WIDGET_DIAGNOSE}, {"config", NACTION_SHOW_WIDGET_CONFIG},
    {"edit", NACTION_SHOW_WIDGET_EDIT},         {"user:", NACTION_SHOW_WIDGET_USER},
    {"work", NACTION_SHOW_WIDGET_WORK},         {"centring", NACTION_SHOW_WIDGET_CENTRING},
    {"rotation", NACTION_SHOW_WIDGET_ROTATION}, {"rotation-tab", NACTION_SHOW_WIDGET_ROTATION_TAB},
    {"lib", NACTION_SHOW_WIDGET_LIB},           {"log", NACTION_SHOW_WIDGET_LOG},
    {"report", NACTION_SHOW_WIDGET_REPORT},     {"support", NACTION_SHOW_WIDGET_SUPPORT},
};

// Complete action texts, looked up without cutting a prefix. "pendant-play" stands here and not in
// PendantMembers, which ties the position of its lookup in the parser.
const Member PlainMembers[] = {
    {"mdi-play", NACTION_MDI_PLAY},
    {"mdi-open", NACTION_MDI_OPEN},
    {"pendant-play", NACTION_PENDANT_PLAY},
};

// The digit is the axis index; the catalogue labels 0 to 7 as X, Y, Z, A, B, C, U and V. Diagonal
// moves exist for axes 0 and 1. The "overspeed-" names are second spellings of the "override-"
// ones.
const Member JogMembers[] = {
    {"0-minus", NACTION_JOG_0_MINUS},
    {"0-plus", NACTION_JOG_0_PLUS},
    {"0-stop", NACTION_JOG_0_STOP},
    {"1-minus", NACTION_JOG_1_MINUS},
    {"1-plus", NACTION_JOG_1_PLUS},
    {"1-stop", NACTION_JOG_1_STOP},
    {"2-minus", NACTION_JOG_2_MINUS},
    {"2-plus", NACTION_JOG_2_PLUS},
    {"2-stop", NACTION_JOG_2_STOP},
    {"3-minus", NACTION_JOG_3_MINUS},
    {"3-plus", NACTION_JOG_3_PLUS},
    {"3-stop", NACTION_JOG_3_STOP},
    {"4-minus", NACTION_JOG_4_MINUS},
    {"4-plus", NACTION_JOG_4_PLUS},
    {"4-stop", NACTION_JOG_4_STOP},
    {"5-minus", NACTION_JOG_5_MINUS},
    {"5-plus", NACTION_JOG_5_PLUS},
    {"5-stop", NACTION_JOG_5_STOP},
    {"6-minus", NACTION_JOG_6_MINUS},
    {"6-plus", NACTION_JOG_6_PLUS},
    {"6-stop", NACTION_JOG_6_STOP},
    {"7-minus", NACTION_JOG_7_MINUS},
    {"7-plus", NACTION_JOG_7_PLUS},
    {"7-stop", NACTION_JOG_7_STOP},
    {"0-minus-1-minus", NACTION_JOG_0_MINUS_1_MINUS},
    {"0-minus-1-plus", NACTION_JOG_0_MINUS_1_PLUS},
    {"0-plus-1-minus", NACTION_JOG_0_PLUS_1_MINUS},
    {"0-plus-1-plus", NACTION_JOG_0_PLUS_1_PLUS},
    {"stop", NACTION_JOG_STOP},
    {"shift-set", NACTION_JOG_SHIFT_SET},
    {"shift-clear", NACTION_JOG_SHIFT_CLEAR},
    {"ctrl-set", NACTION_JOG_CTRL_SET},
    {"ctrl-clear", NACTION_JOG_CTRL_CLEAR},
    {"shift-toggle", NACTION_JOG_SHIFT_TOGGLE},
    {"ctrl-toggle", NACTION_JOG_CTRL_TOGGLE},
    {"override-inc", NACTION_JOG_OVERRIDE_INC},
    {"overspeed-inc", NACTION_JOG_OVERRIDE_INC},
    {"override-dec", NACTION_JOG_OVERRIDE_DEC},
    {"overspeed-dec", NACTION_JOG_OVERRIDE_DEC},
    {"override", NACTION_JOG_OVERRIDE},
};

// A lock covers one direction of an axis, while JogUnlockMembers names the axis alone, so there is
// no unlock for a single direction.
const Member JogLockMembers[] = {
    {"0-plus", NACTION_JOGLOCK_0_PLUS},
    {"0-minus", NACTION_JOGLOCK_0_MINUS},
    {"1-plus", NACTION_JOGLOCK_1_PLUS},
    {"1-minus", NACTION_JOGLOCK_1_MINUS},
};

const Member JogUnlockMembers[] = {
    {"0", NACTION_JOGUNLOCK_0},
    {"1", NACTION_JOGUNLOCK_1},
};

// The numbers are literals here, so a change must be matched wherever the number is acted on. For
// axis n from 0 to 5 they run in blocks: stop is 751 + n, minus is 757 + n and plus is 763 + n, so
// "2-plus" is 765.
const Member PlusJogMembers[] = {
    {"stop", 750},           {"0-stop", 751},
    {"1-stop", 752},         {"2-stop", 753},
    {"3-stop", 754},         {"4-stop", 755},
    {"5-stop", 756},         {"0-minus", 757},
    {"1-minus", 758},        {"2-minus", 759},
    {"3-minus", 760},        {"4-minus", 761},
    {"5-minus", 762},        {"0-plus", 763},
    {"1-plus", 764},         {"2-plus", 765},
    {"3-plus", 766},         {"4-plus", 767},
    {"5-plus", 768},         {"0-plus-1-minus", 769},
    {"0-plus-1-plus", 770},  {"0-minus-1-minus", 771},
    {"0-minus-1-plus", 772},
};

const Member ToggleButtonMembers[] = {
    {"coordinates", NACTION_TOGGLE_COORDINATES},
    {"jog-enable", NACTION_TOGGLE_JOG_ENABLE},
    {"jog-mode", NACTION_TOGGLE_JOG_MODE},
    {"soft-limits", NACTION_TOGGLE_SOFT_LIMITS},
    {"mist", NACTION_TOGGLE_MIST},
    {"flood", NACTION_TOGGLE_FLOOD},
    {"spindle", NACTION_TOGGLE_SPINDLE},
    {"ccw-spindle", NACTION_TOGGLE_SPINDLE_CCW},
    {"cv-mode", NACTION_TOGGLE_CV_MODE},
};

const Member FileMembers[] = {
    {"open", NACTION_FILE_OPEN},         {"load", NACTION_FILE_LOAD},
    {"open-xhc", NACTION_FILE_OPEN_XHC}, {"open-dxf", NACTION_FILE_OPEN_DXF},
    {"refresh", NACTION_FILE_REFRESH},   {"clear", NACTION_FILE_CLEAR},
};

// An axis can be chosen by letter or by index: "axis-z" and "set-axis:0/3" give the same number.
// After the slash, 1 to 8 stand for X, Y, Z, A, B, C, U and V, and 0 switches the axis off.
// "set-mul" without a value has a number of its own, apart from the four with one.
const Member PendantMembers[] = {
    {"wheel-inc", NACTION_PENDANT_WHEEL_INC},
    {"wheel-dec", NACTION_PENDANT_WHEEL_DEC},
    {"mul-inc", NACTION_PENDANT_MUL_INC},
    {"mul-dec", NACTION_PENDANT_MUL_DEC},
    {"axis-inc", NACTION_PENDANT_AXIS_INC},
    {"axis-dec", NACTION_PENDANT_AXIS_DEC},
    {"axis-x", NACTION_PENDANT_AXIS_X},
    {"set-axis:0/1", NACTION_PENDANT_AXIS_X},
    {"axis-y", NACTION_PENDANT_AXIS_Y},
    {"set-axis:0/2", NACTION_PENDANT_AXIS_Y},
    {"axis-z", NACTION_PENDANT_AXIS_Z},
    {"set-axis:0/3", NACTION_PENDANT_AXIS_Z},
    {"axis-a", NACTION_PENDANT_AXIS_A},
    {"set-axis:0/4", NACTION_PENDANT_AXIS_A},
    {"axis-b", NACTION_PENDANT_AXIS_B},
    {"set-axis:0/5", NACTION_PENDANT_AXIS_B},
    {"axis-c", NACTION_PENDANT_AXIS_C},
    {"set-axis:0/6", NACTION_PENDANT_AXIS_C},
    {"axis-u", NACTION_PENDANT_AXIS_U},
    {"set-axis:0/7", NACTION_PENDANT_AXIS_U},
    {"axis-v", NACTION_PENDANT_AXIS_V},
    {"set-axis:0/8", NACTION_PENDANT_AXIS_V},
    {"axis-off", NACTION_PENDANT_AXIS_OFF},
    {"set-axis:0/0", NACTION_PENDANT_AXIS_OFF},
    {"set-mul:0/0", NACTION_PENDANT_MUL_0},
    {"set-mul:0/1", NACTION_PENDANT_MUL_1},
    {"set-mul:0/2", NACTION_PENDANT_MUL_2},
    {"set-mul:0/3", NACTION_PENDANT_MUL_3},
    {"set-mul", NACTION_PENDANT_MUL_LOOP},
    {"work-coordinate-set-half", NACTION_PENDANT_WORK_COORDINATE_SET_HALF},
    {"work-coordinate-reset", NACTION_PENDANT_WORK_COORDINATE_RESET},
};

// Digits are spelled "key0" to "key9", so the full action text for 7 is "key-press-key7". The
// release of Shift is not here, because the parser handles it in the "key-release-" step.
const Member KeyPressMembers[] = {
    {"up", NACTION_KEY_UP},
    {"down", NACTION_KEY_DOWN},
    {"left", NACTION_KEY_LEFT},
    {"right", NACTION_KEY_RIGHT},
    {"escape", NACTION_KEY_ESCAPE},
    {"enter", NACTION_KEY_ENTER},
    {"key0", NACTION_KEY_0},
    {"key1", NACTION_KEY_1},
    {"key2", NACTION_KEY_2},
    {"key3", NACTION_KEY_3},
    {"key4", NACTION_KEY_4},
    {"key5", NACTION_KEY_5},
    {"key6", NACTION_KEY_6},
    {"key7", NACTION_KEY_7},
    {"key8", NACTION_KEY_8},
    {"key9", NACTION_KEY_9},
    {"dot", NACTION_KEY_DOT},
    {"delete", NACTION_KEY_DELETE},
    {"backspace", NACTION_KEY_BACKSPACE},
    {"shift", NACTION_KEY_SHIFT_PRESS},
};

// The names keep their separator because the family prefix "speed-override" is cut without one.
// That lets "speed-override-inc" and "speed-override:" share one table as "-inc" and ":".
const Member SpeedOverrideMembers[] = {
    {"-inc", NACTION_SPEED_OVERRIDE_INC},
    {"-dec", NACTION_SPEED_OVERRIDE_DEC},
    {":", NACTION_SPEED_OVERRIDE_SET},
};

// These are the numbers of "jog-override-inc" and "jog-override-dec" too, so either text triggers
// the same action.
const Member SpeedJogOverrideMembers[] = {
    {"inc", NACTION_JOG_OVERRIDE_INC},
    {"dec", NACTION_JOG_OVERRIDE_DEC},
};

const Member SpeedSpindleMembers[] = {
    {"inc", NACTION_SPEED_SPINDLE_INC},
    {"dec", NACTION_SPEED_SPINDLE_DEC},
};

// The number of the first prefix of `text` among `prefixes`; -1 for none.
template <size_t N> int prefixNumber(const Member (&prefixes)[N], const QString &text)
{
    // Whatever follows the prefix is not looked at: "show:panel" gives NACTION_ZELWIDGET_SHOW.
    // Where one name were the start of another, the longer one would have to come first; none of
    // the tables used here has such a pair.
    for (const Member &prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix.name)))
            return prefix.number;
    // Callers compare with this value and keep their own `number` on a miss, so NACTION_NONE
    // itself is not stored.
    return NACTION_NONE;
}

} // namespace

// Works on its own copy of the text, which the steps shorten. True means that a family took the
// text, not that `number` was set: an unknown member of several families also returns true and
// leaves `number` alone, so the caller should give it a start value. `parameter` is written by the
// "cnc-gvariable-" step alone.
bool ZelCNC::parseHotkeyAction(QString action, int &number, QString &parameter)
{
    // The steps run in this order; a family's step ends the scan, except where an unknown
    // member hands its remainder on to the next step.
    if (takePrefix(action, QLatin1String("cnc-gvariable-"))) {
        // The operation and the parameter are read from the same remainder, so `action` must not
        // be shortened again between the two.
        const int operation = prefixNumber(GVariableOperations, action);
        if (operation == NACTION_NONE)
            debugLine("Parsing Error: Unknown action: cnc-gvariable-", action);
        else
            number = operation;
        // Cuts at the first dash, so the parameter may contain dashes itself.
        // "cnc-gvariable-set-5" has become "set-5", the dash is at index 3 and the parameter is
        // "5"; without a dash the whole remainder is used. This also runs when the operation is
        // unknown.
        const int dash = action.indexOf(QLatin1Char('-'));
        parameter = dash < 0 ? action : action.mid(dash + 1);
        return true;
    }
    if (action.startsWith(QLatin1String("manual-cut-"))) {
        // Logged before the prefix is removed, so the line shows the complete action text;
        // takePrefix would already have cut it.
        debugLine("PARSE-HOT:::", action);
        action.remove(QLatin1String("manual-cut-"));
        memberNumber(ManualCutMembers, action, number);
        return true;
    }
    // Compared whole. The text starts with neither "cnc-gvariable-" nor "cnc-action:", so those
    // two steps leave it alone.
    if (action == QLatin1String("cnc-mode-cutting-toggle")) {
        number = NACTION_CNC_MODE_CUTTING_TOGGLE;
        return true;
    }
    if (takePrefix(action, QLatin1String("player-"))) {
        // Two lookups on shrinking text: "player-skip-forward10" becomes "skip-forward10", is not
        // found here, becomes "forward10" and is then found in PlayerSkipMembers. The log line is
        // for a remainder that is neither a member nor a "skip-" text.
        if (!memberNumber(PlayerMembers, action, number)) {
            if (takePrefix(action, QLatin1String("skip-")))
                memberNumber(PlayerSkipMembers, action, number);
            else
                debugLine("Parsing Error: Unknown action: player-", action);
        }
        return true;
    }
    if (takePrefix(action, QLatin1String("zelwidget-"))) {
        // "zelwidget-hide:panel" is matched on "hide:" alone; the name after the colon has no
        // influence on the number.
        const int found = prefixNumber(ZelWidgetMembers, action);
        if (found == NACTION_NONE)
            debugLine("Parsing Error: Unknown action: zelwidget-", action);
        else
            number = found;
        return true;
    }
    if (takePrefix(action, QLatin1String("view-"))) {
        if (!memberNumber(ViewMembers, action, number))
            debugLine("Parsing Error: Unknown action: view-", action);
        // A miss is logged but still ends the scan, so a text starting with "view-" does not reach
        // the later families.
        return true;
    }
    if (takePrefix(action, QLatin1String("work-coordinate-"))) {
        if (memberNumber(WorkCoordinateMembers, action, number))
            return true;
        // No return here: the scan goes on with the shortened text. "work-coordinate-jog-stop" is
        // now "jog-stop" and is picked up further down as NACTION_JOG_STOP.
        debugLine("Parsing Error: Unknown action: work-coordinate-", action);
    }
    if (takePrefix(action, QLatin1String("parking-position-"))) {
        if (memberNumber(ParkingMembers, action, number))
            return true;
        // Falls through in the same way, with the text after "parking-position-" offered to the
        // steps below.
        debugLine("Parsing Error: Unknown action: parking-position-", action);
    }
    if (takePrefix(action, QLatin1String("hw-direct-"))) {
        // Both separators work: "hw-direct-pwm:3" and "hw-direct-pwm-3" give
        // NACTION_HW_DIRECT_PWM.
        const int found = prefixNumber(HwDirectMembers, action);
        if (found == NACTION_NONE)
            debugLine("Parsing Error: Unknown action: hw-direct-", action);
        else
            number = found;
        return true;
    }
    // A match at the start is enough here, so text after the colon does not change the number. The
    // remainder stays in the local copy and is not handed back.
    if (takePrefix(action, QLatin1String("run-numpad:"))) {
        number = NACTION_RUN_NUMPAD;
        return true;
    }
    if (takePrefix(action, QLatin1String("cnc-action:"))) {
        number = NACTION_CNC_ACTION;
        return true;
    }
    // A whole-text comparison, so a longer text that merely starts like this goes on to the later
    // steps.
    if (action == QLatin1String("advanced-config")) {
        number = NACTION_ADVANCED_CONFIG;
        return true;
    }
    if (takePrefix(action, QLatin1String("show-widget-"))) {
        // An unknown widget name ends the scan without a log line and leaves `number` unchanged.
        memberNumber(ShowWidgetMembers, action, number);
        return true;
    }
    // Has to stay above the "pendant-" step. That step would cut "pendant-play" to "play", which
    // PendantMembers does not hold, and return with `number` unset.
    if (memberNumber(PlainMembers, action, number))
        return true;
    // The dash keeps the jog families apart: neither "joglock-", "jogunlock-" nor "++jog-" starts
    // with "jog-", so they pass this step unchanged.
    if (takePrefix(action, QLatin1String("jog-"))) {
        memberNumber(JogMembers, action, number);
        return true;
    }
    // The prefix is cut before the member is looked up, so a miss passes the shortened text on to
    // the next steps. "joglock-1-plus" leaves "1-plus" and gives NACTION_JOGLOCK_1_PLUS.
    if (takePrefix(action, QLatin1String("joglock-")) &&
        memberNumber(JogLockMembers, action, number))
        return true;
    if (takePrefix(action, QLatin1String("jogunlock-")) &&
        memberNumber(JogUnlockMembers, action, number))
        return true;
    // Uses its own number range, so "++jog-0-plus" gives 763 and not NACTION_JOG_0_PLUS.
    if (takePrefix(action, QLatin1String("++jog-"))) {
        memberNumber(PlusJogMembers, action, number);
        return true;
    }
    // Checked as a start, so trailing text is accepted. It cannot catch the "toggle-button-"
    // family, which differs right after "toggle-".
    if (takePrefix(action, QLatin1String("toggle-virtual-keyboard"))) {
        number = NACTION_TOGGLE_VIRTUAL_KEYBOARD;
        return true;
    }
    if (takePrefix(action, QLatin1String("toggle-button-"))) {
        if (!memberNumber(ToggleButtonMembers, action, number))
            debugLine("Error: Unknown ToggleButton Action:", action);
        return true;
    }
    // The members are compared whole after the cut, so "file-open-dxf" leaves "open-dxf" and is
    // not taken for "open".
    if (takePrefix(action, QLatin1String("file-"))) {
        if (!memberNumber(FileMembers, action, number))
            debugLine("Error: Unknown HotKey action: file-open", action);
        return true;
    }
    // Prefixes are tested at the start only, so "soft-plc-run:" is not caught here although it
    // contains "plc-run:".
    if (takePrefix(action, QLatin1String("plc-run:"))) {
        number = NACTION_RUN_PLC;
        return true;
    }
    if (takePrefix(action, QLatin1String("soft-plc-run:"))) {
        number = NACTION_RUN_SOFT_PLC;
        return true;
    }
    // "soft-plc-run-confirm:" has a dash where "soft-plc-run:" has its colon, so the step above
    // does not swallow it and the two could change places.
    if (takePrefix(action, QLatin1String("soft-plc-run-confirm:"))) {
        number = NACTION_RUN_SOFT_PLC_CONFIRM;
        return true;
    }
    // Unlike the PLC steps, this one and the next compare the whole text, colon included.
    if (action == QLatin1String("direct-run:")) {
        number = NACTION_RUN_GCODES;
        return true;
    }
    if (action == QLatin1String("direct-run-confirm:")) {
        number = NACTION_RUN_GCODES_CONFIRM;
        return true;
    }
    // "pendant-set-axis:0/3" leaves "set-axis:0/3" and gives NACTION_PENDANT_AXIS_Z. An unknown
    // remainder ends the scan with `number` unchanged.
    if (takePrefix(action, QLatin1String("pendant-"))) {
        memberNumber(PendantMembers, action, number);
        return true;
    }
    if (takePrefix(action, QLatin1String("key-press-"))) {
        memberNumber(KeyPressMembers, action, number);
        return true;
    }
    // Shift is the one key here with a release number, because sendZelKey keeps it as a held
    // state. Other names end the scan and leave `number` alone.
    if (takePrefix(action, QLatin1String("key-release-"))) {
        if (action == QLatin1String("shift"))
            number = NACTION_KEY_SHIFT_RELEASE;
        return true;
    }
    // The number says just press or release; sendZelKey gets the key name through a parameter of
    // its own.
    if (takePrefix(action, QLatin1String("xkey-press:"))) {
        number = NACTION_XKEY_PRESS;
        return true;
    }
    if (takePrefix(action, QLatin1String("xkey-release:"))) {
        number = NACTION_XKEY_RELEASE;
        return true;
    }
    // A miss does not end the scan, but the text has already lost "speed-override".
    // "speed-jog-override-" does not start with that prefix and reaches its own step intact.
    if (takePrefix(action, QLatin1String("speed-override")) &&
        memberNumber(SpeedOverrideMembers, action, number))
        return true;
    if (takePrefix(action, QLatin1String("speed-jog-override-"))) {
        memberNumber(SpeedJogOverrideMembers, action, number);
        return true;
    }
    if (takePrefix(action, QLatin1String("speed-spindle-"))) {
        memberNumber(SpeedSpindleMembers, action, number);
        return true;
    }
    // Reached when no step took the text, as with the catalogue's "fake" entry. `number` and
    // `parameter` are then exactly as the caller passed them.
    return false;
}

namespace
{

// Both pointers refer to string literals, so entries own nothing and the table can be constant.
struct CatalogueEntry {
    // The action text in the form parseHotkeyAction reads, family prefix included. It is not
    // translated, so it stays the same in each interface language.
    const char *key;
    // The English source text. QT_TRANSLATE_NOOP merely marks it for extraction under the context
    // "ZelCNC"; the translation happens in initHotkeySlotList.
    const char *label;
};

// The assignable actions in the order of the settings pages' drop-down lists.
const CatalogueEntry Catalogue[] = {
    {"fake", QT_TRANSLATE_NOOP("ZelCNC", "Not defined")},
    {"cnc-action:", QT_TRANSLATE_NOOP("ZelCNC", "CNC Action:")},
    {"cnc-gvariable-switch-", QT_TRANSLATE_NOOP("ZelCNC", "CNC Variable: Switch")},
    {"cnc-gvariable-toggle-", QT_TRANSLATE_NOOP("ZelCNC", "CNC Variable: Toggle")},
    {"cnc-gvariable-clear-", QT_TRANSLATE_NOOP("ZelCNC", "CNC Variable: Clear")},
    {"cnc-gvariable-set-", QT_TRANSLATE_NOOP("ZelCNC", "CNC Variable: Set")},
    {"cnc-gvariable-vset-", QT_TRANSLATE_NOOP("ZelCNC", "CNC Variable: Assign")},
    {"file-open", QT_TRANSLATE_NOOP("ZelCNC", "File: Open")},
    {"file-open-dxf", QT_TRANSLATE_NOOP("ZelCNC", "File: Open DXF/HPGL")},
    {"file-refresh", QT_TRANSLATE_NOOP("ZelCNC", "File: Refresh")},
    {"hw-direct-binary-set:", QT_TRANSLATE_NOOP("ZelCNC", "Hardware: Direct Binary Set")},
    {"hw-direct-binary-clear:", QT_TRANSLATE_NOOP("ZelCNC", "Hardware: Direct Binary Clear")},
    {"hw-direct-dac:", QT_TRANSLATE_NOOP("ZelCNC", "Hardware: Direct DAC Set")},
    {"hw-direct-pwm:", QT_TRANSLATE_NOOP("ZelCNC", "Hardware: Direct PWM Set")},
    {"zelwidget-hide:", QT_TRANSLATE_NOOP("ZelCNC", "Hide: Custom widget by name")},
    {"player-play-step", QT_TRANSLATE_NOOP("ZelCNC", "Job: Play 1 line")},
    {"player-play-step-backward", QT_TRANSLATE_NOOP("ZelCNC", "Job: Play 1 line backward")},
    {"direct-run:", QT_TRANSLATE_NOOP("ZelCNC", "Job: Run G-code")},
    {"direct-run-confirm:", QT_TRANSLATE_NOOP("ZelCNC", "Job: Run G-code with Confirmation")},
    {"player-play", QT_TRANSLATE_NOOP("ZelCNC", "Job: Start running")},
    {"player-reset-and-play", QT_TRANSLATE_NOOP("ZelCNC", "Job: Reset & Start")},
    {"player-play-edge", QT_TRANSLATE_NOOP("ZelCNC", "Job: Start Cutting from Edge")},
    {"player-play-back", QT_TRANSLATE_NOOP("ZelCNC", "Job: Start running backward")},
    {"player-stop", QT_TRANSLATE_NOOP("ZelCNC", "Job: Stop running")},
    {"player-nc-reset", QT_TRANSLATE_NOOP("ZelCNC", "Job: Reset current pointer")},
    {"player-back-to-path", QT_TRANSLATE_NOOP("ZelCNC", "Job: Back To Path")},
    {"player-skip-forward", QT_TRANSLATE_NOOP("ZelCNC", "Job: Skip Forward")},
    {"player-skip-backward", QT_TRANSLATE_NOOP("ZelCNC", "Job: Skip Backward")},
    {"player-skip-forward10", QT_TRANSLATE_NOOP("ZelCNC", "Job: Skip Forward 10")},
    {"player-skip-backward10", QT_TRANSLATE_NOOP("ZelCNC", "Job: Skip Backward 10")},
    {"player-simulate-forward", QT_TRANSLATE_NOOP("ZelCNC", "Job: Jog-On-Path FW")},
    {"player-simulate-backward", QT_TRANSLATE_NOOP("ZelCNC", "Job: Jog-On-Path BK")},
    {"player-simulate-stop", QT_TRANSLATE_NOOP("ZelCNC", "Job: Jog-On-Path Stop")},
    {"jog-0-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: X-")},
    {"jog-0-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: X+")},
    {"jog-0-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop X")},
    {"jog-0-minus-1-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: X- Y-")},
    {"jog-0-minus-1-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: X- Y+")},
    {"jog-0-plus-1-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: X+ Y-")},
    {"jog-0-plus-1-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: X+ Y+")},
    {"jog-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: All Stop")},
    {"jog-1-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Y-")},
    {"jog-1-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Y+")},
    {"jog-1-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop Y")},
    {"jog-2-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Z-")},
    {"jog-2-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Z+")},
    {"jog-2-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop Z")},
    {"jog-3-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: A-")},
    {"jog-3-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: A+")},
    {"jog-3-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop A")},
    {"jog-4-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: B-")},
    {"jog-4-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: B+")},
    {"jog-4-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop B")},
    {"jog-5-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: C-")},
    {"jog-5-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: C+")},
    {"jog-5-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop C")},
    {"jog-6-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: U-")},
    {"jog-6-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: U+")},
    {"jog-6-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop U")},
    {"jog-7-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: V-")},
    {"jog-7-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: V+")},
    {"jog-7-stop", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Stop V")},
    {"joglock-0-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Lock X+")},
    {"joglock-0-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Lock X-")},
    {"joglock-1-plus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Lock Y+")},
    {"joglock-1-minus", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Lock Y-")},
    {"jogunlock-0", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Unlock X")},
    {"jogunlock-1", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Unlock Y")},
    {"jog-shift-set", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Shift Set")},
    {"jog-shift-clear", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Shift Clear")},
    {"jog-shift-toggle", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Shift Toggle")},
    {"jog-ctrl-set", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Ctrl Set")},
    {"jog-ctrl-clear", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Ctrl Clear")},
    {"jog-ctrl-toggle", QT_TRANSLATE_NOOP("ZelCNC", "Jog: Ctrl Toggle")},
    {"jog-override", QT_TRANSLATE_NOOP("ZelCNC", "Jog Override")},
    {"jog-override-inc", QT_TRANSLATE_NOOP("ZelCNC", "Jog Override: inc")},
    {"jog-override-dec", QT_TRANSLATE_NOOP("ZelCNC", "Jog Override: dec")},
    {"xkey-press:", QT_TRANSLATE_NOOP("ZelCNC", "Key Press:")},
    {"xkey-release:", QT_TRANSLATE_NOOP("ZelCNC", "Key Release:")},
    {"key-press-shift", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Shift")},
    {"key-release-shift", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Release: Shift")},
    {"key-press-up", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Up")},
    {"key-press-down", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Down")},
    {"key-press-left", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Left")},
    {"key-press-right", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Right")},
    {"key-press-escape", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Escape")},
    {"key-press-enter", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Enter")},
    {"key-press-dot", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Dot")},
    {"key-press-delete", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Delete")},
    {"key-press-backspace", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: Backspace")},
    {"key-press-key0", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 0")},
    {"key-press-key1", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 1")},
    {"key-press-key2", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 2")},
    {"key-press-key3", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 3")},
    {"key-press-key4", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 4")},
    {"key-press-key5", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 5")},
    {"key-press-key6", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 6")},
    {"key-press-key7", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 7")},
    {"key-press-key8", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 8")},
    {"key-press-key9", QT_TRANSLATE_NOOP("ZelCNC", "(Dlg)Key Press: 9")},
    // The same key as row 25 under another label; a stored key finds row 25.
    {"player-back-to-path", QT_TRANSLATE_NOOP("ZelCNC", "Move to Toolpath")},
    {"manual-cut-", QT_TRANSLATE_NOOP("ZelCNC", "Manual Cut")},
    {"parking-position-save", QT_TRANSLATE_NOOP("ZelCNC", "Parking Position: Save")},
    {"parking-position-move-to", QT_TRANSLATE_NOOP("ZelCNC", "Parking Position: Move To")},
    {"pendant-set-axis", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Axis (*)")},
    {"pendant-set-mul", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Mul (*)")},
    {"pendant-wheel-inc", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Wheel CW")},
    {"pendant-wheel-dec", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Wheel CCW")},
    {"pendant-mul-inc", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Mul increment")},
    {"pendant-mul-dec", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Mul decrement")},
    {"pendant-axis-inc", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Axis change+")},
    {"pendant-axis-dec", QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Axis change-")},
    {"pendant-set-mul:0/0", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: x0.001")},
    {"pendant-set-mul:0/1", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: x0.01")},
    {"pendant-set-mul:0/2", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: x0.1")},
    {"pendant-set-mul:0/3", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: x1")},
    {"pendant-set-axis:0/0", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis Off")},
    {"pendant-set-axis:0/1", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis X")},
    {"pendant-set-axis:0/2", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis Y")},
    {"pendant-set-axis:0/3", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis Z")},
    {"pendant-set-axis:0/4", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis A")},
    {"pendant-set-axis:0/5", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis B")},
    {"pendant-set-axis:0/6", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis C")},
    {"pendant-set-axis:0/7", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis U")},
    {"pendant-set-axis:0/8", QT_TRANSLATE_NOOP("ZelCNC", "Pendant0: Axis V")},
    {"pendant-work-coordinate-set-half",
     QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Work Coordinate Half")},
    {"pendant-work-coordinate-reset",
     QT_TRANSLATE_NOOP("ZelCNC", "Pendant: Work Coordinate Reset")},
    {"plc-run:", QT_TRANSLATE_NOOP("ZelCNC", "PLC: Run procedure")},
    {"soft-plc-run:", QT_TRANSLATE_NOOP("ZelCNC", "PLC (Software PLC): Run procedure")},
    {"multidev-plc-run:", QT_TRANSLATE_NOOP("ZelCNC", "PLC: Run external unit procedure")},
    {"player-nc-tie1", QT_TRANSLATE_NOOP("ZelCNC", "Project Position 1")},
    {"player-nc-tie2", QT_TRANSLATE_NOOP("ZelCNC", "Project Position 2")},
    {"player-nc-tie3", QT_TRANSLATE_NOOP("ZelCNC", "Project Position 3")},
    {"player-nc-tie4", QT_TRANSLATE_NOOP("ZelCNC", "Project Position 4")},
    {"player-nc-tie5", QT_TRANSLATE_NOOP("ZelCNC", "Project Position 5")},
    {"run-numpad:", QT_TRANSLATE_NOOP("ZelCNC", "Run Numpad:")},
    {"pendant-play", QT_TRANSLATE_NOOP("ZelCNC", "Show: Pendant control widget")},
    {"select-axis:", QT_TRANSLATE_NOOP("ZelCNC", "Select Axis")},
    {"mdi-open", QT_TRANSLATE_NOOP("ZelCNC", "Show: MDI widget")},
    {"show-widget-config", QT_TRANSLATE_NOOP("ZelCNC", "Show: Config widget")},
    {"show-widget-edit", QT_TRANSLATE_NOOP("ZelCNC", "Show: Editor widget")},
    {"show-widget-work", QT_TRANSLATE_NOOP("ZelCNC", "Show: Work widget")},
    {"show-widget-lib", QT_TRANSLATE_NOOP("ZelCNC", "Show: Library Shape widget")},
    {"show-widget-diagnose", QT_TRANSLATE_NOOP("ZelCNC", "Show: Diagnostic widget")},
    {"show-widget-user:", QT_TRANSLATE_NOOP("ZelCNC", "Show: User widget")},
    {"show-widget-centring", QT_TRANSLATE_NOOP("ZelCNC", "Show: Centring widget")},
    {"show-widget-rotation", QT_TRANSLATE_NOOP("ZelCNC", "Show: Rotation widget")},
    {"show-widget-rotation-tab", QT_TRANSLATE_NOOP("ZelCNC", "Show: Rotation tab")},
    {"show-widget-sawcutting", QT_TRANSLATE_NOOP("ZelCNC", "Show: Saw Cutting widget")},
    {"show-widget-log", QT_TRANSLATE_NOOP("ZelCNC", "Show: Log widget")},
    {"show-widget-report", QT_TRANSLATE_NOOP("ZelCNC", "Show: Report widget")},
    {"show-widget-support", QT_TRANSLATE_NOOP("ZelCNC", "Show: Support widget")},
    {"zelwidget-show:", QT_TRANSLATE_NOOP("ZelCNC", "Show: Custom widget by name")},
    {"speed-override-inc", QT_TRANSLATE_NOOP("ZelCNC", "Feed Override: inc")},
    {"speed-override-dec", QT_TRANSLATE_NOOP("ZelCNC", "Feed Override: dec")},
    {"speed-override:", QT_TRANSLATE_NOOP("ZelCNC", "Feed Override: Set %")},
    {"speed-spindle-inc", QT_TRANSLATE_NOOP("ZelCNC", "Spindle Speed: inc")},
    {"speed-spindle-dec", QT_TRANSLATE_NOOP("ZelCNC", "Spindle Speed: dec")},
    {"speed-spindle:", QT_TRANSLATE_NOOP("ZelCNC", "Spindle Speed: Set ")},
    {"player-nc-tie",
     QT_TRANSLATE_NOOP("ZelCNC", "Tie Toolpath position to current work position")},
    {"cnc-mode-cutting-toggle", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Cutting/Simulation")},
    {"toggle-button-coordinates",
     QT_TRANSLATE_NOOP("ZelCNC", "Toggle Machine/Work DRO (if applicable)")},
    {"toggle-button-jog-enable", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Jog enable/disable")},
    {"toggle-button-jog-mode", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Jog mode unlimited/step")},
    {"toggle-button-soft-limits", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Soft Limits enable/disable")},
    {"toggle-button-flood", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Flood On/Off")},
    {"toggle-button-spindle", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Spindle On/Off")},
    {"toggle-button-ccw-spindle", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Spindle CCW On/Off")},
    {"toggle-button-cv-mode", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Constant Velocity (CV) On/Off")},
    {"toggle-virtual-keyboard", QT_TRANSLATE_NOOP("ZelCNC", "Toggle Virtual Keyboard")},
    {"zelwidget-toggle:", QT_TRANSLATE_NOOP("ZelCNC", "Toggle: Custom widget by name")},
    {"view-zoom-in", QT_TRANSLATE_NOOP("ZelCNC", "View: Zoom In")},
    {"view-zoom-out", QT_TRANSLATE_NOOP("ZelCNC", "View: Zoom Out")},
    {"view-fit", QT_TRANSLATE_NOOP("ZelCNC", "View: Fit to Window")},
    {"work-coordinate-set", QT_TRANSLATE_NOOP("ZelCNC", "Work Coordinate: Set")},
    {"work-coordinate-reset", QT_TRANSLATE_NOOP("ZelCNC", "Work Coordinate: Reset")},
    {"work-coordinate-half", QT_TRANSLATE_NOOP("ZelCNC", "Work Coordinate: 1/2")},
};

} // namespace

// Fills two parallel lists from the catalogue: the key and the label of one entry share an index,
// so both must be filled, sorted or filtered together.
void ZelCNC::initHotkeySlotList()
{
    // Emptying both lists first makes a repeated call rebuild them and not append a second set of
    // rows.
    hotkey_slot_keys.clear();
    hotkey_slot_labels.clear();
    hotkey_slot_keys.reserve(int(std::size(Catalogue)));
    hotkey_slot_labels.reserve(int(std::size(Catalogue)));
    for (const CatalogueEntry &entry : Catalogue) {
        hotkey_slot_keys << QLatin1String(entry.key);
        // tr() uses the translators installed at this moment, so labels stay in that language
        // until the method is run again.
        hotkey_slot_labels << tr(entry.label);
    }
}

namespace
{

// The key that a key action gives the top modal popup; 0 for an action without one.
int modalKeyOf(int action)
{
    // Jog actions double as cursor keys: axis 0 moves left and right, axis 1 down and up. A jog
    // button can therefore steer a popup, and no other axis has a key here.
    switch (action) {
    case NACTION_JOG_0_MINUS:
    case NACTION_KEY_LEFT:
        return Qt::Key_Left;
    case NACTION_JOG_0_PLUS:
    case NACTION_KEY_RIGHT:
        return Qt::Key_Right;
    case NACTION_JOG_1_MINUS:
    case NACTION_KEY_DOWN:
        return Qt::Key_Down;
    case NACTION_JOG_1_PLUS:
    case NACTION_KEY_UP:
        return Qt::Key_Up;
    case NACTION_KEY_SPACE:
        return Qt::Key_Space;
    case NACTION_KEY_ESCAPE:
        return Qt::Key_Escape;
    case NACTION_KEY_ENTER:
        return Qt::Key_Enter;
    case NACTION_KEY_DOT:
        return Qt::Key_Period;
    case NACTION_KEY_DELETE:
        return Qt::Key_Delete;
    case NACTION_KEY_BACKSPACE:
        return Qt::Key_Backspace;
    default:
        // Relies on NACTION_KEY_0 to NACTION_KEY_9 being consecutive and in digit order, as
        // Qt::Key_0 to Qt::Key_9 are. NACTION_KEY_7 is 7 above the first and gives Qt::Key_7.
        if (action >= NACTION_KEY_0 && action <= NACTION_KEY_9)
            return Qt::Key_0 + (action - NACTION_KEY_0);
        // Zero serves as "no key"; actionToModal and sendZelKey both test for it.
        return 0;
    }
}

// The key of a key name of the "xkey" actions without handling of its own; 0 for an unknown
// name. Names are compared case-sensitively.
int namedKeyOf(const QString &name)
{
    // Names for keys that the one-character and function-key rules below cannot express. Arrows,
    // Enter, Escape, Delete and Backspace are missing because sendZelKey deals with them before it
    // calls this function.
    static const Member Names[] = {
        {"space", Qt::Key_Space},   {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown},
        {"insert", Qt::Key_Insert}, {"dot", Qt::Key_Period},    {"minus", Qt::Key_Minus},
        {"plus", Qt::Key_Plus},
    };
    int key = 0;
    if (memberNumber(Names, name, key))
        return key;
    if (name.size() == 1) {
        const QChar c = name.at(0);
        // For digits and capital letters the Qt key code equals the character code, so "A" gives
        // 65, which is Qt::Key_A. A small "a" gives 0.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            return c.unicode();
        return 0;
    }
    // Covers F1 to F20, whose Qt codes are consecutive: "F12" matches at n = 12 and gives
    // Qt::Key_F1 + 11. "F21" and "F01" match nothing, and a lone "F" was already taken as the
    // letter above.
    for (int n = 1; n <= 20; ++n)
        if (name == QLatin1Char('F') + QString::number(n))
            return Qt::Key_F1 + (n - 1);
    return 0;
}

} // namespace

// Lets the focused line edit have the action first. True means it was used up there, and callers
// that heed the result then stop.
bool ZelCNC::sendKeyPressToFocus(int action)
{
    // The dialogs pointer can be null, and the action then counts as not handled.
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    return dialogs && dialogs->editFocusedLineEdit(action);
}

// Offers an action to the message boxes, then to the focused line edit, then to the top popup.
// True means the action was used or has a popup key; it does not prove that a popup received
// anything.
bool ZelCNC::actionToModal(int action, bool released, bool reportOnly)
{
    // Read once, before any dialog is answered, so the later steps go by the state at the start of
    // the call.
    const bool empty = modalPopups.isEmpty();
    qDebug() << "::actionToModal(int action, bool released)" << action << empty;
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    // With no popup open, Enter and Escape may be meant for a message box. With a popup open this
    // block is skipped and they travel as ordinary keys.
    if (empty && (action == NACTION_KEY_ENTER || action == NACTION_KEY_ESCAPE)) {
        const bool accept = action == NACTION_KEY_ENTER;
        if (dialogs) {
            // The Cancel/OK box first, then the OK box.
            dialogs->answerMessageBox(0, accept);
            dialogs->answerMessageBox(1, accept);
        }
        // Enter stops here and reports false, even if a box was answered. Escape goes on to the
        // line edit and the key lookup, and ends up returning true.
        if (accept)
            return false;
    }
    // Comes before the key lookup, so an action without a popup key can still edit a line.
    if (sendKeyPressToFocus(action))
        return true;
    // Zero means that this action has nothing to give a popup, for example a jog of axis 2, so the
    // caller is told it was not taken.
    const int key = modalKeyOf(action);
    if (!key)
        return false;
    // A query ends here, before a key is posted; the steps above have run all the same.
    if (reportOnly)
        return true;
    // Without a popup or without dialogs nothing is posted, yet the result below is still true.
    // The check on `empty` also keeps modal() from being asked when the list has no entry.
    if (!empty && dialogs)
        dialogs->postKeyToPopup(modal(), key, released);
    return true;
}

// Handles Shift as a state and the "xkey" actions by key name. `released` has no effect: whether a
// key goes down or up is read from `action`.
void ZelCNC::sendZelKey(int action, bool released, QString *parameter)
{
    (void)released;
    // Stands before the parameter check because the Shift actions carry no key name and must work
    // with a null `parameter`.
    if (action == NACTION_KEY_SHIFT_PRESS || action == NACTION_KEY_SHIFT_RELEASE) {
        // The state lasts until the next Shift action, so a press stays in force across other
        // keys.
        zelkey_shift = action == NACTION_KEY_SHIFT_PRESS;
        qDebug() << "X-SHIFT:" << zelkey_shift;
        return;
    }
    // Past this point `parameter` is not null and `action` is one of the two "xkey" numbers, which
    // the last lines rely on to tell press from release.
    if ((action != NACTION_XKEY_PRESS && action != NACTION_XKEY_RELEASE) || !parameter)
        return;
    const QString &name = *parameter;

    // Arrow names map to action numbers and not directly to Qt keys, because the line edit and the
    // popup are addressed by action.
    static const Member Arrows[] = {
        {"left", NACTION_KEY_LEFT},
        {"right", NACTION_KEY_RIGHT},
        {"up", NACTION_KEY_UP},
        {"down", NACTION_KEY_DOWN},
    };
    int key = 0;
    int arrow = 0;
    // An arrow the line edit does not take goes two ways: to the top popup through actionToModal,
    // and on to the focused widget as the Qt key. "left" thus becomes NACTION_KEY_LEFT and then
    // Qt::Key_Left.
    if (memberNumber(Arrows, name, arrow)) {
        if (sendKeyPressToFocus(arrow))
            return;
        actionToModal(arrow, false, false);
        key = modalKeyOf(arrow);
    } else if (name == QLatin1String("enter") || name == QLatin1String("return") ||
               name == QLatin1String("escape")) {
        // "enter" and "return" are one answer here, and both end as NACTION_KEY_ENTER.
        const int answer = name == QLatin1String("escape") ? NACTION_KEY_ESCAPE : NACTION_KEY_ENTER;
        // The result is ignored on purpose of flow: the answer goes on to the message boxes or
        // popup either way, and the return below keeps it from being posted to the focused widget
        // as well.
        sendKeyPressToFocus(answer);
        actionToModal(answer, false, false);
        return;
    } else if (name == QLatin1String("delete")) {
        // Delete and Backspace skip the popup: what the line edit does not use goes straight to
        // the focused widget.
        if (sendKeyPressToFocus(NACTION_KEY_DELETE))
            return;
        key = Qt::Key_Delete;
    } else if (name == QLatin1String("backspace")) {
        if (sendKeyPressToFocus(NACTION_KEY_BACKSPACE))
            return;
        key = Qt::Key_Backspace;
    } else {
        key = namedKeyOf(name);
    }
    // An unknown name, such as a small letter, ends here without any effect.
    if (!key)
        return;

    // Character keys lie below 128 and Qt's special keys far above it. "F5" is posted as a press
    // or a release according to `action`, while "A" is sent with key 65 and the text "A", and
    // "dot" with the text ".".
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    // Keys beyond the character range go as a press or a release; characters as a whole
    // click carrying their text, for the press and the release alike.
    if (key > 128)
        dialogs->postKeyToFocus(key, action == NACTION_XKEY_RELEASE);
    else
        dialogs->clickKeyOnFocus(key, QString(QChar(key)));
}
