// The profile's keyboard hot keys: the key sequence of a "hotkey" attribute, the hot-key table
// built from the action items at profile load (with the hardware keys' pre-parsed actions),
// and the key press and release handlers that run an entry's action. GUI thread.
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <machine/naction.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>

#include <QDebug>
#include <QKeyEvent>
#include <QLatin1String>
#include <QStringList>
#include <QWidget>

#include <limits>

namespace
{

// These equal Qt's own modifier bits, so an entry's modifiers compare directly with
// event->modifiers() cast to quint32.
const quint32 ShiftModifier = 0x02000000;
const quint32 ControlModifier = 0x04000000;
const quint32 AltModifier = 0x08000000;
// One below Qt::Key_F1, so that adding the number gives the key: "F9" becomes 0x0100002F + 9 =
// 0x01000038, which is Qt::Key_F9.
const qint32 FunctionKeyBase = 0x0100002F;

// The codes are Qt key codes, compared with QKeyEvent::key(). ENTER and RETURN both give
// Qt::Key_Return; the keypad's Enter has another code in Qt and does not match them.
struct NamedKey {
    const char *name;
    qint32 key;
};

// The key tokens with a name, in the order they are compared.
const NamedKey NamedKeys[] = {
    {"ENTER", 0x01000004},  {"RETURN", 0x01000004},   {"COMMA", 44},
    {"DOT", 46},            {"MINUS", 45},            {"EQUAL", 61},
    {"SPACE", 32},          {"ESCAPE", 0x01000000},   {"PAGEUP", 0x01000016},
    {"PAGEDOWN", 0x01000017}, {"INSERT", 0x01000006}, {"INS", 0x01000006},
    {"DELETE", 0x01000007}, {"DEL", 0x01000007},      {"HOME", 0x01000010},
    {"END", 0x01000011},    {"LEFT", 0x01000012},     {"RIGHT", 0x01000014},
    {"UP", 0x01000013},     {"DOWN", 0x01000015},
};

// The first attribute of `names` that is not empty.
QString firstOf(const KXmlItem &item, std::initializer_list<const char *> names)
{
    // The order of the names is their priority: parseHotKeys lists "data" first, so "p1" counts
    // when the earlier ones are empty.
    for (const char *name : names) {
        const QString text = item.attribute(QLatin1String(name));
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// The single-axis jogs of the vocabulary ("jog-0-minus", "jog-0-plus" ... "jog-7-plus"): they
// take their key whatever the modifiers.
bool singleAxisJog(int number)
{
    // Axis 0 is tested by its two codes and axes 1 to 7 as one range, so the codes of those axes
    // have to stay together in the vocabulary.
    return number == NACTION_JOG_0_MINUS || number == NACTION_JOG_0_PLUS
        || (number >= NACTION_JOG_1_MINUS && number <= NACTION_JOG_7_PLUS);
}

// checkHotKeys2 ignores the modifiers for these: if CTRL is let go before the jog key, the key's
// release still finds its stop.
bool singleAxisStop(int number)
{
    return number >= NACTION_JOG_0_STOP && number <= NACTION_JOG_7_STOP;
}

// The parameter of a numbered entry: its own, else the second part of the item's action text
// split at ":" when there is one.
QString entryParameter(const QString &own, const KXmlItem *item, const char *attribute)
{
    if (!own.isEmpty() || !item)
        return own;
    // A text "name:5" gives "5", and "name:5:6" gives "5" as well. Without a ":" there is one part
    // and the empty own parameter is returned.
    const QStringList parts = item->attribute(QLatin1String(attribute)).split(QLatin1Char(':'));
    return parts.size() >= 2 ? parts.at(1) : own;
}

} // namespace

// Turns a text such as "CTRL+F9" into a Qt key code and modifier bits. On false, key and modifiers
// keep the caller's values, because they are written at the very end.
bool ZelCNC::parseHotkeySequence(const QString &text, qint32 &key, quint32 &modifiers)
{
    const QString upper = text.toUpper();
    // A trailing "++" is the key "+" after its modifiers ("CTRL++"): the last "+" is the key,
    // the one before it the separator.
    const bool plusKey = upper == QLatin1String("+") || upper.endsWith(QLatin1String("++"));
    QStringList parts = upper.split(QLatin1Char('+'));
    // "CTRL++" is cut to "CTRL" and gets "+" back as its last part; a plain split would leave two
    // empty parts after "CTRL". A lone "+" has no modifiers to cut off.
    if (plusKey && upper.size() > 1) {
        parts = upper.left(upper.size() - 2).split(QLatin1Char('+'));
        parts << QStringLiteral("+");
    }
    // For an empty text, or one such as "CTRL+", the last part is empty; it matches no branch
    // below and the sequence is refused.
    const QString token = plusKey ? QStringLiteral("+") : parts.last();
    quint32 mods = 0;
    qint32 code = -1;
    if (token.size() > 1 && token.startsWith(QLatin1Char('F'))) {
        // "F" and a number in C notation; no other token begins with "F".
        bool ok = false;
        // Base 0 reads "F0x10" as 16 and "F010" as octal 8. The bounds are checked in 64 bits so
        // that the sum with FunctionKeyBase fits a qint32.
        const qint64 n = token.mid(1).toLongLong(&ok, 0);
        if (!ok || n < qint64(std::numeric_limits<qint32>::min()) - FunctionKeyBase
            || n > qint64(std::numeric_limits<qint32>::max()) - FunctionKeyBase)
            return false;
        code = qint32(FunctionKeyBase + n);
    } else if (token == QLatin1String("F")) {
        code = 70;
    } else {
        for (const NamedKey &named : NamedKeys) {
            if (token == QLatin1String(named.name)) {
                code = named.key;
                break;
            }
        }
        // A named key already has its code and needs nothing more; the branches after this one
        // handle single characters.
        if (code >= 0) {
        } else if (token == QLatin1String("+")) {
            // "+" and "*" carry Shift even when the text does not name it, so "CTRL++" ends as
            // Shift and Control together. The modifiers are compared exactly at the key press.
            code = 43;
            mods = ShiftModifier;
        } else if (token == QLatin1String("-")) {
            code = 45;
        } else if (token == QLatin1String("*")) {
            code = 42;
            mods = ShiftModifier;
        } else if (token.size() == 1) {
            // "a" arrives here as "A", code 65, which is Qt::Key_A; this is why the text is put in
            // upper case first. Blanks are not trimmed, so " A" has two characters and is refused.
            const ushort unicode = token.at(0).unicode();
            code = unicode <= 0xff ? qint32(unicode) : 0;
        } else {
            return false;
        }
    }
    // Stops before the last part, which is the key. An unknown modifier name is passed over:
    // "META+A" parses as plain "A".
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i) == QLatin1String("ALT"))
            mods |= AltModifier;
        else if (parts.at(i) == QLatin1String("CTRL"))
            mods |= ControlModifier;
        else if (parts.at(i) == QLatin1String("SHIFT"))
            mods |= ShiftModifier;
    }
    key = code;
    modifiers = mods;
    return true;
}

// Appends one entry per usable item to HotKeysList. Each entry keeps a pointer into configItems,
// so that container must not move or drop its items while the entries are in use.
void ZelCNC::parseHotKeys()
{
    for (KXmlItem &item : configItems) {
        const QString sequence = item.attribute(QStringLiteral("hotkey")).toUpper();
        const QString name = item.attribute(QStringLiteral("name"));
        const bool hardKey = name.contains(QLatin1String("cnc-hardkey-generated-"));
        // A hardware key goes on without a sequence; its parsed actions are stored on the item
        // itself for use without a keyboard key.
        if (sequence.isEmpty() && !hardKey)
            continue;
        SHotkeyItem entry;
        entry.item = &item;
        qint32 key = -1;
        quint32 modifiers = 0;
        const bool usable = parseHotkeySequence(sequence, key, modifiers);
        const QString data = item.attribute(QStringLiteral("data"));
        if (!data.isEmpty()) {
            // Parts that are not numbers are dropped and the rest close up: "1;x;3" gives the two
            // values 1 and 3.
            QVector<double> values;
            for (const QString &part : data.split(QLatin1Char(';'))) {
                bool ok = false;
                const double value = part.toDouble(&ok);
                if (ok)
                    values << value;
            }
            entry.values = values;
        }
        if (!usable && !hardKey)
            continue;
        QString press = item.attribute(QStringLiteral("action"));
        if (press.isEmpty())
            press = name;
        const QString release = item.attribute(QStringLiteral("action2"));
        int number = -1;
        QString parameter;
        // A text the parser takes without giving a number ("pendant-set-axis",
        // "show-widget-user:Panel1") runs as text too, through the string entry point.
        if (parseHotkeyAction(press, number, parameter) && number > 0) {
            // A parameter written inside the action text wins over the item's attributes.
            if (parameter.isEmpty())
                parameter = firstOf(item, {"data", "parameter", "p1"});
            entry.actionCode = number;
            entry.parameter = parameter;
            // The parameter is also written back to the item, whereas the code goes there just for
            // a hardware key without a usable sequence.
            item.ActionData = parameter;
            if (!usable)
                item.ActionCode = number;
        } else {
            entry.Action = press;
        }
        if (usable) {
            entry.key = key;
            entry.modifiers = modifiers;
            // Unlike the press, a release is taken whatever its number: for a code below 1
            // checkHotKeys2 falls back to the text in Action2.
            if (!release.isEmpty()) {
                int releaseNumber = -1;
                QString releaseParameter;
                if (parseHotkeyAction(release, releaseNumber, releaseParameter)) {
                    if (releaseParameter.isEmpty())
                        releaseParameter = firstOf(item, {"data2", "p2"});
                    entry.action2Code = releaseNumber;
                    entry.parameter2 = releaseParameter;
                    item.Action2Data = releaseParameter;
                }
            }
        } else {
            // A hardware key: its release text is the action and its data written together.
            const QString both = release + item.attribute(QStringLiteral("data2"));
            int releaseNumber = -1;
            QString releaseParameter;
            if (!both.isEmpty() && parseHotkeyAction(both, releaseNumber, releaseParameter)) {
                if (releaseParameter.isEmpty())
                    releaseParameter = firstOf(item, {"data2", "parameter2", "p2"});
                entry.action2Code = releaseNumber;
                item.Action2Code = releaseNumber;
                item.Action2Data = releaseParameter;
            }
        }
        // The raw text is kept even when it was parsed: checkHotKeys2 skips entries where it is
        // empty and runs it for the single-axis stops.
        entry.Action2 = release;
        HotKeysList << entry;
    }
}

// Tries the design keys, the fixed shortcuts and then the table, where the first matching entry
// wins. True means that the press was used up.
bool ZelCNC::checkHotKeys(QKeyEvent *event)
{
    if (!event || xml_cfg.disable_keyboard)
        return false;
    const int key = event->key();
    const quint32 modifiers = quint32(event->modifiers());
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    // Moves or resizes the chosen widget by 1 per press, and W or H with Shift shrinks it. There
    // is no return here, so the same press goes on to the hot keys; auto-repeat is filtered
    // further down and works here.
    if (hotDesignControl && !hot_design.isEmpty() && screens) {
        QWidget *control = hotDesignControl.data();
        const int grow = modifiers == ShiftModifier ? -1 : 1;
        if (key == Qt::Key_W)
            screens->resizeControl(control, grow, 0);
        else if (key == Qt::Key_H)
            screens->resizeControl(control, 0, grow);
        else if (modifiers != ShiftModifier && key == Qt::Key_Left)
            screens->moveControl(control, -1, 0);
        else if (modifiers != ShiftModifier && key == Qt::Key_Up)
            screens->moveControl(control, 0, -1);
        else if (modifiers != ShiftModifier && key == Qt::Key_Right)
            screens->moveControl(control, 1, 0);
        else if (modifiers != ShiftModifier && key == Qt::Key_Down)
            screens->moveControl(control, 0, 1);
    }
    // The flag is set before repeatJogHotKey so that the call runs with the new state. The press
    // then continues to the table.
    if (key == Qt::Key_Control || key == Qt::Key_Shift) {
        (key == Qt::Key_Control ? ctrlKeyHeld : shiftKeyHeld) = true;
        repeatJogHotKey();
    }
    // An exact comparison: Alt with Shift is not Alt here.
    const bool alt = modifiers == AltModifier;
    // These shortcuts come before the m_notConfigured test and the table, so they work without a
    // configuration and a profile entry cannot take them over.
    if ((alt && key == Qt::Key_F9) || (modifiers == ShiftModifier && key == Qt::Key_F9)
        || (modifiers == ControlModifier && key == Qt::Key_F9) || (alt && key == Qt::Key_F8)
        || (alt && key == Qt::Key_Q)) {
        if (alt && key == Qt::Key_F9) {
            runAdvancedConfig();
        } else if (key == Qt::Key_F9 && modifiers == ShiftModifier) {
            emit toggleCfg();
        } else if (key == Qt::Key_Q) {
            is_xml_editable = true;
            qDebug().noquote() << "is_xml_editable=true;";
        } else {
            // Reached by Alt+F8 and Ctrl+F9, the two combinations left over.
            saveCalibrationHC();
        }
        event->accept();
        return true;
    }
    // A held key runs its entry once; without this, keyboard auto-repeat would start the action
    // again and again.
    if (event->isAutoRepeat() || m_notConfigured)
        return false;
    for (int i = 0; i < HotKeysList.size(); ++i) {
        const SHotkeyItem &entry = HotKeysList.at(i);
        if (entry.key != key)
            continue;
        // Comes before the modifier comparison, so a jog key matches with Ctrl or Shift held too.
        if (singleAxisJog(entry.actionCode)) {
            const QString parameter = entry.parameter;
            applyNAction(entry.actionCode, false, &parameter, false);
            return true;
        }
        if (entry.modifiers != modifiers)
            continue;
        // An entry whose item has a widget hands the key event to that widget instead of running
        // the action here; the press counts as used even without screens.
        if (entry.item && entry.item->Widget) {
            if (screens)
                screens->keyAction(entry.item->Widget, event);
            return true;
        }
        if (entry.actionCode < 1) {
            const QString action = entry.Action;
            applyAction(action, i, nullptr, false);
            return true;
        }
        const QString parameter = entryParameter(entry.parameter, entry.item, "action");
        applyNAction(entry.actionCode, false, &parameter, false);
        return true;
    }
    return false;
}

// The release side of checkHotKeys: clears the held flags, then runs the first entry with a
// release text that matches the key.
bool ZelCNC::checkHotKeys2(QKeyEvent *event)
{
    if (!event || xml_cfg.disable_keyboard)
        return false;
    const int key = event->key();
    const quint32 modifiers = quint32(event->modifiers());
    if (key == Qt::Key_Control || key == Qt::Key_Shift) {
        (key == Qt::Key_Control ? ctrlKeyHeld : shiftKeyHeld) = false;
        repeatJogHotKey();
    }
    for (const SHotkeyItem &entry : HotKeysList) {
        if (entry.Action2.isEmpty() || entry.key != key)
            continue;
        const bool stop = singleAxisStop(entry.action2Code);
        if (!stop && entry.modifiers != modifiers)
            continue;
        // A stop runs as text although it has a number, and the item goes with it; other numbered
        // releases go through applyNAction.
        if (stop || entry.action2Code < 1) {
            const QString action = entry.Action2;
            applyAction(action, -1, entry.item, true);
            return true;
        }
        const QString parameter = entryParameter(entry.parameter2, entry.item, "action2");
        applyNAction(entry.action2Code, true, &parameter, false);
        return true;
    }
    return false;
}
