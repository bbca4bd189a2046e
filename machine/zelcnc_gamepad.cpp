// Analogue joysticks on the analogue input table and gamepads: joystick channels sampled into
// jog demands or height-control jogs, and the gamepad's joysticks, buttons and hats from the
// profile's "gamepad" items. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <machine/latin1literal.h>

#include <QDebug>
#include <cstdlib>

static const int BoardJoggingToo = 51;
static const int JoyAxisKind = 1;
static const int JoyThcKind = 2;
static const int JoyDevThcKind = 3;
// A joystick output per unit of height-control jog speed.
static const int ThcJogScale = 300;
// The height-control board's jog variable (variable 6 of slave 5).
static const unsigned ThcJogVariableMask = 0x40;
// Gamepad joystick values inside +-this are at rest.
static const int GamepadDeadZone = 3300;

void ZelCNC::checkJoyJogEvents()
{
    const int state = getIVariable(GVarBoardState);
    const bool boardJogging = state == BoardJogging || state == BoardJoggingToo;
    for (int axis = 0; axis < 8; ++axis) {
        adc_joystick_t &joy = adc_joysticks[size_t(axis)];
        if (joy.type != JoyAxisKind)
            continue;
        int raw = 0;
        if (!analogInput(joy.p1, raw))
            continue;
        const bool demand = jogVelocities[size_t(axis)] != 0;
        int v = 0;
        if (!joy.getValue30k(v, raw, boardJogging, demand))
            continue;
        if (v != 0) {
            setJogging(axis, v);
            continue;
        }
        // A jog key of the axis holds its own demand.
        if (jogHeldKeys & ((1u << axis) | (1u << (axis + 16))))
            continue;
        if (!demand && !boardJogging)
            continue;
        setJogging(axis, 0);
    }

    adc_joystick_t &thc = adc_joysticks[size_t(JoystickThcChannel)];
    if (thc.type != JoyThcKind && thc.type != JoyDevThcKind)
        return;
    int raw = 0;
    int v = 0;
    if (!analogInput(thc.p1, raw) || !thc.getValue30k(v, raw, boardJogging, false))
        return;
    const int speed = v / ThcJogScale;
    if (thc.type == JoyDevThcKind) {
        dev_thcJog(speed);
        return;
    }
    // Speed changes of one step are not sent, but the stop always is.
    if (speed != 0 ? std::abs(m_lastJoyThcSpeed - speed) <= 1 : m_lastJoyThcSpeed == 0)
        return;
    m_lastJoyThcSpeed = speed;
    if (speed != 0) {
        thcJog(speed);
    } else {
        unsigned short stop[1] = {0};
        setZelSlaveVariables(ThcSlave, 0, ThcJogVariableMask, stop);
    }
}

// The jog axis of a joystick action "jog-" + an axis digit or letter; -1 for anything else.
static int gamepadJogAxis(const QString &action)
{
    static const QLatin1String Prefix("jog-");
    if (!action.startsWith(Prefix) || action.size() != Prefix.size() + 1)
        return -1;
    static const char Digits[] = "01234567";
    static const char Letters[] = "xyzabcuv";
    const QChar c = action.at(Prefix.size());
    for (int axis = 0; axis < 8; ++axis) {
        if (c == QLatin1Char(Digits[axis]) || c == QLatin1Char(Letters[axis]))
            return axis;
    }
    return -1;
}

void ZelCNC::addGamepadItem(KXmlItem *item)
{
    if (!item)
        return;
    const QString name = item->attribute(QStringLiteral("name"));
    static const QLatin1String Prefix("pendant-gamepad-");
    static const struct {
        const char *kind;
        const char *error;
    } Kinds[] = {{"joystick-", "Error: GAMEPAD:Joystick setting wrong: "},
                 {"hat-", "Error: GAMEPAD:Hat setting wrong: "},
                 {"key-", "Error: GAMEPAD:Key setting wrong: "}};
    QList<joystick_action_t> *const lists[] = {&gamepad_cfg.joysticks, &gamepad_cfg.hats,
                                               &gamepad_cfg.keys};
    if (name.startsWith(Prefix)) {
        const QString rest = name.mid(Prefix.size());
        for (int k = 0; k < 3; ++k) {
            const QLatin1String kind(Kinds[k].kind);
            if (!rest.startsWith(kind))
                continue;
            bool ok = false;
            // C notation: decimal, "0x" hexadecimal, a leading "0" octal.
            const int number = rest.mid(kind.size()).toInt(&ok, 0);
            if (!ok) {
                qDebug().noquote() << QLatin1String(Kinds[k].error) + name;
                return;
            }
            joystick_action_t binding;
            binding.number = number;
            binding.inversion = item->attribute(QStringLiteral("inversion")) == "yes"_l1;
            binding.action = item->attribute(QStringLiteral("action"));
            if (k == 0)
                binding.jog_axis = gamepadJogAxis(binding.action);
            lists[k]->append(binding);
            return;
        }
    }
    qDebug().noquote() << "Error: Unknown GamePad wrong: " + name;
}

void ZelCNC::gamepadEvent(int kind, int number, int value)
{
    if (notReady)
        return;
    if (kind == 0) {
        for (const joystick_action_t &joystick : gamepad_cfg.joysticks) {
            if (joystick.number != number || joystick.jog_axis < 0)
                continue;
            int v = value > -GamepadDeadZone && value < GamepadDeadZone ? 0 : value;
            if (joystick.inversion)
                v = -v;
            if (joystick.jog_axis == m_lastGamepadAxis && v == m_lastGamepadValue)
                continue;
            m_lastGamepadAxis = joystick.jog_axis;
            m_lastGamepadValue = v;
            setJogging(joystick.jog_axis, v);
        }
        return;
    }
    const QList<joystick_action_t> &list = kind == 1 ? gamepad_cfg.keys : gamepad_cfg.hats;
    if (kind != 1 && kind != 2)
        return;
    for (const joystick_action_t &binding : list) {
        if (binding.number != number)
            continue;
        qDebug() << (kind == 1 ? "APPLY:://Buttons" : "APPLY:://Hats") << kind << number << value;
        // The action may change the bindings: it runs from a copy.
        const QString action = binding.action;
        applyAction(action, -1, nullptr, false);
        return;
    }
}
