#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class KXmlItem;

// KHotDispatcher: the action dispatcher of one screen item (a button, a toggle switch, a value
// item's increment or decrement). It parses the item's "action" (the press) and "action2" (the
// release) once, when the screen is built, into a kind and two argument lists each, and runs
// them on the core object whenever the button goes down or up or the switch turns. Owned by
// the core object's dispatcher list (no Qt parent); the item is not owned. GUI thread.
class KHotDispatcher : public QObject
{
    Q_OBJECT

public:
    // The kinds of a parsed action text.
    enum Kind {
        hot_plc_run = 10,
        hot_zeldev_var = 11,
        hot_system_cmd = 12,
        hot_system_cmd_confirm = 13,
        hot_system_process = 14,
        hot_system_process_confirm = 15,
        hot_direct_run = 16,
        hot_cnc_variable = 17,
        hot_player_stop = 18,
        hot_direct_run_confirm = 19,
        hot_numpad = 20,
        hot_item_inc = 21,
        hot_item_dec = 22,
        hot_player_play = 23,
        hot_multidev_plc = 24,
        hot_switch_gvariable = 25,
        hot_radio_confirm = 26,
        hot_multidev_jog_z = 27,
        hot_hw_direct_set = 28,
        hot_hw_direct_clear = 29,
        hot_hw_direct_pwm = 30,
        hot_hw_direct_dac = 31,
        hot_player_play_edge = 32,
        hot_player_play_edge_confirm = 33,
        hot_soft_plc_run = 34,
        hot_soft_plc_run_confirm = 35,
        hot_soft_plc_stop = 36,
        hot_soft_plc_xstop = 37,
        hot_servo_on = 38,
        hot_servo_off = 39,
        hot_simulate_forward = 40,
        hot_simulate_backward = 41,
        hot_simulate_stop = 42,
        hot_vset_gvariable = 43,
        hot_set_gvariable = 44,
        hot_clear_gvariable = 45,
        hot_action_list = 46,
        hot_plc_run_confirm = 47,
        hot_application_close = 48,
        hot_weblink_open = 49,
        hot_none = 50,
    };

    // The press and release actions of `item` (null: none).
    explicit KHotDispatcher(KXmlItem *item, QObject *parent = nullptr);
    // The increment ("zelitem-value-inc") or decrement ("zelitem-value-dec") button of the
    // value display `display` ("display-" removed); another action stays none.
    KHotDispatcher(const QString &action, const QString &display, QObject *parent = nullptr);

    // Fills `arguments`, `second` and `kind` from `text`, and the values and the variable for
    // the G-variable and direct-output kinds.
    void parseAction(QString text, QStringList &arguments, QStringList &second, int &kind);
    // Runs one parsed action.
    void commonDispatch(int &kind, QStringList &arguments, QStringList &second);
    // "number/value" or "number=value" of a board variable (0 to 271), the jog step (208)
    // or the copy of G-variable 5523 into 5522 (209).
    void setCncVar(const QStringList &arguments);
    // The next of `values` after the one the G-variable holds (the first when it holds none
    // of them, or the last).
    void switchGVariable();

    KXmlItem *item = nullptr;
    int kind = hot_none;
    QStringList arguments;
    QStringList releaseArguments;
    QStringList secondArguments;
    QStringList releaseSecondArguments;
    // The values of the G-variable switch.
    QList<double> values;
    int releaseKind = hot_none;
    // The G-variable number or output bit; -1 when the text gave none. Set by whichever of the
    // press and release texts was parsed last.
    int variable = -1;

public slots:
    void dispatch();
    void dispatch2();
    // The press action's two alternatives: the first for off, the second for on.
    void dispatchToggle(bool on);
};
