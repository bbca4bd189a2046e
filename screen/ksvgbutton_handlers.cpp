// The action handlers of the skinned button: what a press does to items, G-variables, board
// and device variables, jobs, panels and popups, and the numeric keypad for a new value.
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/numberformat.h>

#include <core/getformat.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>

#include <QApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QStringList>

namespace
{

const QString GVarColon = QStringLiteral("cnc-gvariable:");
const QString GVarDash = QStringLiteral("cnc-gvariable-");
const QString ItemDash = QStringLiteral("item-");
const QString ItemColon = QStringLiteral("item:");
const QString PlcVar = QStringLiteral("plc-var");

// The main board among the devices.
constexpr int MainBoard = 2;
// Board variables: the short form reaches 0 to 255, the mask offset 256 to 271; 208 and 209
// are the jog step commands.
constexpr int BoardVariables = 272;
constexpr int JogStepNumber = 208;
// The jog step size: its keypad value goes to setJogSize.
constexpr int JogStepVariable = 5522;
// PLC variables 0 to 15 of the board, mailbox code 512 + index.
constexpr unsigned PlcVariables = 16;
constexpr int PlcVariableCode = 512;
// Values of items and G-variables below this mean "no value".
constexpr double NoButtonValue = -1.75e77;

} // namespace

// An integer in C notation ("0x" hexadecimal, a leading "0" octal).
static bool readInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 0);
    return ok;
}

// A typed value: one finite number ("nan" and "inf" are none).
static bool readDecimal(const QString &text, double &value)
{
    return readFiniteNumber(text, value);
}

static bool startsWithEither(const QString &text, const QString &a, const QString &b)
{
    return text.startsWith(a) || text.startsWith(b);
}

// The G-variable number of a target; false for an empty or unreadable one.
static bool readGVariableTarget(const QString &target, int &n)
{
    return !target.isEmpty() && readInt(target, n);
}

KQwertyDialog *KSvgButton::openKeypad() const
{
    return m_keypad;
}

void KSvgButton::stepItem(double steps)
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    if (!targetItem)
        targetItem = core->getItem(target);
    if (!targetItem)
        return;
    core->changeItem(targetItem, steps);
    copyToAttached(targetItem->Value);
}

void KSvgButton::copyToAttached(double value)
{
    ZelCNC *core = zelCore();
    if (!core)
        return;
    if (!m_attached) {
        const KXmlItem *own = buttonItem();
        const QString name = own ? own->attribute(QStringLiteral("attached")) : QString();
        if (!name.isEmpty())
            m_attached = core->getItem(name);
    }
    if (m_attached)
        core->setItem(m_attached, value);
}

void KSvgButton::incHandler()
{
    stepItem(1);
}

void KSvgButton::decHandler()
{
    stepItem(-1);
}

void KSvgButton::toggleHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    if (!targetItem)
        targetItem = target.startsWith(QLatin1String("plc-var-")) ? core->getPItem(target)
                                                                  : core->getItem(target);
    if (!targetItem) {
        qDebug() << "No SLOT, ADD:::" << target;
        core->addItem(target, 0.0);
        return;
    }
    core->toggleItem(targetItem);
    copyToAttached(targetItem->Value);
}

void KSvgButton::gvarToggleHandler()
{
    gvarToggleHandler__();
}

void KSvgButton::gvarSetHandler()
{
    ZelCNC *core = zelCore();
    int n = 0;
    if (!core || !readGVariableTarget(target, n))
        return;
    core->setGVariable(n, 1.0);
    qWarning() << "KSvgButton::gvarSetHandler():" << n << core->getFVariable(n);
}

void KSvgButton::gvarClearHandler()
{
    ZelCNC *core = zelCore();
    int n = 0;
    if (core && readGVariableTarget(target, n))
        core->setGVariable(n, 0.0);
}

void KSvgButton::gvarIncHandler()
{
    ZelCNC *core = zelCore();
    int n = 0;
    if (core && readGVariableTarget(target, n))
        core->changeGVarItem(n, 1);
}

void KSvgButton::gvarDecHandler()
{
    ZelCNC *core = zelCore();
    int n = 0;
    if (core && readGVariableTarget(target, n))
        core->changeGVarItem(n, -1);
}

void KSvgButton::gvarChangeHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    const QStringList parts = target.split(QLatin1Char('/'));
    int n = 0;
    double delta = 0;
    if (parts.size() != 2 || !readInt(parts[0], n) || !readDecimal(parts[1], delta))
        return;
    core->setGVariable(n, core->getFVariable(n) + delta);
}

void KSvgButton::gvarVSetHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    QStringList parts = target.split(QLatin1Char('/'));
    if (parts.size() != 2)
        parts = target.split(QLatin1Char('='));
    int n = 0;
    double value = 0;
    if (parts.size() != 2 || !readInt(parts[0], n) || !readDecimal(parts[1], value))
        return;
    core->setGVariable(n, value);
    qWarning() << ">>>>KSvgButton::gvarVSetHandler()::" << n << core->getFVariable(n);
}

void KSvgButton::gvarSwitchHandler()
{
    gvarSwitchHandler__();
}

void KSvgButton::itemSwitchHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    if (!targetItem)
        targetItem = core->getItem(target);
    itemSwitchHandler__();
}

void KSvgButton::cncVarHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    QStringList parts = target.split(QLatin1Char('='));
    if (parts.size() != 2)
        parts = target.split(QLatin1Char('/'));
    if (parts.size() != 2) {
        qWarning() << "Error parsing: cncvarHandler():" << target;
        return;
    }
    int n = 0;
    if (!readInt(parts[0], n))
        return;
    // A negative number is no board variable either; the core object would take it for a
    // large one.
    if (n < 0 || n >= BoardVariables) {
        qWarning() << "KSvgButton::cncVarHandler(): Error: Wrong variable number:" << n;
        return;
    }
    bool ok = true;
    if (n == JogStepNumber) {
        const double size = parts[1].toDouble(&ok);
        if (ok)
            qWarning() << "KSvgButton::cncVarHandler(): jog step size:" << size;
    } else if (n != JogStepNumber + 1) {
        parts[1].trimmed().toLongLong(&ok, 0);
    }
    // The core object reports an unreadable value to the operator; a button does not.
    if (ok)
        core->setCNCvariable(unsigned(n), parts[1].trimmed());
}

void KSvgButton::vmVarHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    const QStringList parts =
        QString(target).remove(QStringLiteral("cnc-vm-variable-")).split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    bool ok = false;
    const int index = parts[0].toInt(&ok, 10);
    if (!ok || unsigned(index) >= PlcVariables) {
        qWarning() << "vmVarHandler:: parse Error:" << this;
        return;
    }
    const int value = parts[1].toInt(&ok, 10);
    if (!ok) {
        qWarning() << "vmVarHandler:: parse Error:" << this;
        return;
    }
    core->sendExtVariable(quint16(PlcVariableCode + index), value);
}

void KSvgButton::zeldevHandler()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    qDebug() << "zeldevHandler()" << target;
    const QStringList parts = target.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return;
    bool ok = false;
    const ushort address = parts[1].trimmed().toUShort(&ok, 0);
    int value = 0;
    if (ok && readInt(parts[2], value))
        core->directZelDevVar(parts[0], address, unsigned(value));
}

static void changeDeviceVariable(ZelCNC *core, const QString &target, int delta)
{
    if (!core || target.isEmpty())
        return;
    const QStringList parts = target.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    bool ok = false;
    const ushort address = parts[1].trimmed().toUShort(&ok, 0);
    if (ok)
        core->changeZelDevVar(delta, parts[0], address);
}

void KSvgButton::zeldevIncHandler()
{
    changeDeviceVariable(zelCore(), target, 1);
}

void KSvgButton::zeldevDecHandler()
{
    changeDeviceVariable(zelCore(), target, -1);
}

void KSvgButton::loadItem()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    const QStringList parts = target.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return;
    KXmlItem *destination = core->getItem(parts[0]);
    const KXmlItem *source = core->getItem(parts[1]);
    if (!destination || !source)
        return;
    const double value = source->Value;
    {
        // The configuration writer copies the documents under this lock.
        QMutexLocker lock(core->registry().documentLock());
        destination->setValue(value);
    }
    core->readCfgValue(destination, value);
}

void KSvgButton::toggleItem()
{
    ZelCNC *core = zelCore();
    if (!core || target.isEmpty())
        return;
    const QStringList parts = target.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return;
    if (KXmlItem *named = core->getItem(parts[1]))
        core->setItem(named, iround(named->Value) == 0 ? 1.0 : 0.0);
}

void KSvgButton::actionHandler()
{
    ZelCNC *core = zelCore();
    if (!core)
        return;
    static const QString LoadFile = QStringLiteral("load-file:");
    static const QString LoadMacro = QStringLiteral("load-macro:");
    static const QString ViewCustom = QStringLiteral("3dview-custom:");
    // An empty name names no file: loading it would write the parsed copy ".temp" into the
    // working folder (or the macros folder).
    if (target.startsWith(LoadFile)) {
        const QString path = target.mid(LoadFile.size());
        if (!path.isEmpty())
            core->loadJobShortFile(path);
    } else if (target.startsWith(LoadMacro)) {
        const QString name = target.mid(LoadMacro.size());
        if (!name.isEmpty())
            core->loadJobShortFile(kglobal.profileFolder(kglobal.currentProfile) +
                                   QStringLiteral("/macros/") + name);
    } else if (target.startsWith(ViewCustom)) {
        const QStringList parts = target.mid(ViewCustom.size()).split(QLatin1Char(':'));
        double angles[3] = {0, 0, 0};
        if (parts.size() != 3)
            return;
        for (int i = 0; i < 3; ++i)
            if (!readDecimal(parts[i], angles[i]))
                return;
        core->setDefaultViewpoint(angles[0], angles[1], angles[2]);
    }
}

void KSvgButton::openNumpad(const QString &text, const QString &prompt,
                            void (KSvgButton::*accepted)())
{
    auto *keypad = new KQwertyDialog(QApplication::activeWindow(), &text, 1, false);
    keypad->setMessage(prompt);
    m_keypad = keypad;
    connect(keypad, &KQwertyDialog::acceptedFirst, this, accepted);
    connect(keypad, &KQwertyDialog::closed, this, &KSvgButton::qwertyRejected);
    keypad->show();
}

void KSvgButton::numpadHandler()
{
    ZelCNC *core = zelCore();
    qDebug() << "KSvgButton::numpadHandler()" << (core ? core->modalPopups.size() : 0);
    if (!core || m_keypad || !core->modalPopups.isEmpty() || target.isEmpty())
        return;

    static const QString DeviceVar = QStringLiteral("zeldev-var:");
    static const QString DeviceVariable = QStringLiteral("device-variable:");
    static const QString DirectSet = QStringLiteral("direct-set-cnc-var:");
    static const QString CncVarColon = QStringLiteral("cnc-variable:");
    static const QString CncVarDash = QStringLiteral("cnc-variable-");

    double value = 0;
    bool writesVariable = false;
    int device = MainBoard;
    int number = 0;
    QString rest = target;
    if (startsWithEither(target, DeviceVar, DeviceVariable)) {
        const QStringList parts = rest.remove(DeviceVar).remove(DeviceVariable).split('/');
        if (parts.size() != 2) {
            qWarning() << "numpadHandler(): wrong action format:" << target;
            return;
        }
        if (!readInt(parts[0], device) || !readInt(parts[1], number)) {
            qWarning() << "numpadHandler(): Error (toInt) conversion:" << target;
            return;
        }
        int shown = 0;
        if (!core->getZelDevVar(device, number, shown)) {
            qWarning() << "numpadHandler(): Given value isn't found in the registered list:"
                       << target;
            return;
        }
        value = shown;
        writesVariable = true;
    } else if (target.startsWith(DirectSet) || startsWithEither(target, CncVarColon, CncVarDash)) {
        if (!readInt(rest.remove(DirectSet).remove(CncVarColon).remove(CncVarDash), number)) {
            qWarning() << "numpadHandler(): Error (toInt) conversion:" << target;
            return;
        }
        int shown = 0;
        core->getZelDevVar(MainBoard, number, shown);
        value = shown;
        writesVariable = true;
    } else if (startsWithEither(target, GVarColon, GVarDash)) {
        if (!readInt(rest.remove(GVarColon).remove(GVarDash), number)) {
            qWarning() << "numpadHandler(): Index : Error (toInt) conversion:" << target;
            return;
        }
        value = core->getFVariable(number);
    } else if (startsWithEither(target, ItemDash, ItemColon)) {
        const QString name = target.mid(ItemDash.size());
        value = name.startsWith(PlcVar) ? core->getPItemValue(name) : core->getItemValue(name);
    } else if (target.startsWith(QLatin1String("player-find-part"))) {
        value = 1;
    } else if (!target.startsWith(QLatin1String("assign-tool-length-")) &&
               !target.startsWith(QLatin1String("direct-run:"))) {
        qWarning() << "numpadHandler(): Name isn't supported:" << target;
        return;
    }
    if (value < NoButtonValue)
        value = 0;

    QString text;
    QString prompt = QStringLiteral("+++");
    if (KXmlItem *own = buttonItem()) {
        const double shown = value * own->getK();
        const QString format = getFormat(own);
        text = format.isEmpty() ? QString::number(shown, 'g', 6) : formatNumber(format, shown);
        prompt = own->confirmMessage();
        const QString min = own->attribute(QStringLiteral("min"));
        const QString max = own->attribute(QStringLiteral("max"));
        if (!min.isEmpty() || !max.isEmpty())
            prompt += QLatin1Char('{') + (min.isEmpty() ? QStringLiteral("...") : min) +
                      QLatin1Char(':') + (max.isEmpty() ? QStringLiteral("...") : max) +
                      QLatin1Char('}');
    } else {
        text = QString::number(value, 'g', 6);
    }
    m_keypadWritesVariable = writesVariable;
    m_keypadDevice = device;
    m_variableNumber = number;
    openNumpad(text, prompt, &KSvgButton::handler);
}

void KSvgButton::handler()
{
    ZelCNC *core = zelCore();
    if (!core || !m_keypad)
        return;
    const QString line = m_keypad->text();
    double scale = 1;
    if (KXmlItem *own = buttonItem()) {
        const double k = own->getK();
        if (k > 1e-10)
            scale = 1 / k;
    }
    // The keypad enters a number: a "%v" takes nothing else.
    QString action = target;
    if (action.contains(QLatin1String("%v")) && !core->fillNumberTemplate(action, line)) {
        m_keypad = nullptr;
        return;
    }
    if (core->applyTextAction(action)) {
        m_keypad = nullptr;
        return;
    }

    double typed = 0;
    const bool reads = readDecimal(line, typed);
    if (startsWithEither(target, GVarColon, GVarDash)) {
        if (!reads) {
            qWarning() << "numpadHandler(): Input Line error: Error (toDouble) conversion:" << line;
            return;
        }
        const double value = scale * typed;
        core->setGvariableItem(m_variableNumber, value);
        if (m_variableNumber == JogStepVariable)
            core->setJogSize(value);
        else
            core->setVariable(m_variableNumber, value);
    } else if (startsWithEither(target, ItemDash, ItemColon)) {
        // A line that is no number changes nothing.
        const QString name = target.mid(ItemDash.size());
        const double value = scale * typed;
        if (reads && name.startsWith(PlcVar)) {
            core->setPItem(name, value);
        } else if (reads) {
            if (KXmlItem *named = core->setItem(name, value))
                core->readCfgValue(named, value);
            else
                qWarning() << "NUMPAD_SET_ITEM: Error: not found:" << name;
        }
    } else if (target == QLatin1String("assign-tool-length-z")) {
        if (reads)
            core->assignToolLength(2, typed);
    } else if (target == QLatin1String("assign-tool-length-manual-z")) {
        if (reads)
            core->assignToolLength(2, typed + core->currentWorkOffset(2));
    } else if (target == QLatin1String("assign-tool-length-x")) {
        if (reads)
            core->assignToolLength(0, typed);
    } else if (target == QLatin1String("player-find-part")) {
        bool ok = false;
        const int count = line.toInt(&ok, 10);
        if (ok)
            core->playerFindPart(count);
    } else if (m_keypadWritesVariable) {
        if (!reads) {
            qWarning() << "numpadHandler(): Input Line error: Error (toInt) conversion:" << line;
            return;
        }
        const int value = iround(scale * typed);
        core->setZelDevVar(m_keypadDevice, m_variableNumber, value);
        core->setItem(target, double(value));
    }
    // Other targets ("assign-tool-length-" of another axis, a longer "player-find-part") name
    // no variable: the number remembered from an earlier keypad is not written.
    m_keypad = nullptr;
}

void KSvgButton::numpadHandlerNamedVar()
{
    ZelCNC *core = zelCore();
    if (!core || m_keypad || !core->modalPopups.isEmpty() || target.isEmpty())
        return;
    openNumpad(QString::number(core->getItemValue(target), 'g', 6), QString(),
               &KSvgButton::handlerNamedVar);
}

void KSvgButton::handlerNamedVar()
{
    ZelCNC *core = zelCore();
    double value = 0;
    if (!core || !m_keypad || !readDecimal(m_keypad->text(), value))
        return;
    core->setItem(target, value);
    m_keypad = nullptr;
}

void KSvgButton::handlerSetVariable()
{
    ZelCNC *core = zelCore();
    if (core && !target.isEmpty())
        core->setItem(target, switchState);
}

void KSvgButton::showPopup()
{
    if (ZelCNC *core = zelCore())
        core->showPopup(target);
}

void KSvgButton::togglePopup()
{
    if (ZelCNC *core = zelCore())
        core->togglePopup(target, this);
}

void KSvgButton::showZelWidget()
{
    if (ZelCNC *core = zelCore())
        core->showZelWidget(target, this);
}

void KSvgButton::hideZelWidget()
{
    if (ZelCNC *core = zelCore())
        core->hideZelWidget(target, this);
}

void KSvgButton::toggleZelWidget()
{
    if (ZelCNC *core = zelCore())
        core->toggleZelWidget(target, this);
}

void KSvgButton::showUser()
{
    ZelCNC *core = zelCore();
    if (!core)
        return;
    if (target == QLatin1String("user"))
        core->slotShowUser();
    else
        core->slotShowUser(QString(target).remove(QStringLiteral("user:")));
}

void KSvgButton::toggleUser()
{
    ZelCNC *core = zelCore();
    if (!core)
        return;
    if (target == QLatin1String("user"))
        core->toggleUser();
    else
        core->toggleUser(QString(target).remove(QStringLiteral("user:")));
}

void KSvgButton::editThis()
{
    if (ZelCNC *core = zelCore())
        core->editThis(target);
}

void KSvgButton::qwertyRejected()
{
    m_keypad = nullptr;
}
