// Procedures of the board's PLC started by name: at once (device command 114) or queued behind
// the motion already sent (116), through an operator confirmation, and on the external units of
// a multi-device machine.
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/machineshared.h>
#include <machine/zelcnc.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QPointer>
#include <cstring>

static const unsigned char ImmediateStart = 114;
static const unsigned char QueuedStart = 116;
static const int NameBytes = 16;
// 4 bytes of parameter, 2 of code and 16 of name.
static const int StartBytes = 22;
static const unsigned short EndOfProgramCode = 2002;
// The parameter "#5524": the spindle's drive value.
static const int SpindleOutput = 5524;
static const int LatheMachine = 1;
static const int LaserTableMachine = 4;

// A queued start carries a 4-byte running counter before the common 22 bytes, making 26; an
// immediate one has no counter and does not advance it. The payload is zeroed first, so short
// names are padded with zeros. A name of 16 or more characters fills the field without a
// terminating zero, and the excess is cut.
void ZelCNC::directPLC2(QString name, unsigned short code, int parameter, bool immediate)
{
    unsigned char payload[4 + StartBytes] = {};
    unsigned char *start = immediate ? payload : payload + 4;
    if (!immediate)
        putLe32(payload, plcQueuedCounter++);
    putLe32(start, quint32(parameter));
    // Low byte first: 2002, or 0x07D2, is stored as D2 07.
    start[4] = static_cast<unsigned char>(code);
    start[5] = static_cast<unsigned char>(code >> 8);
    const QByteArray latin = name.toLatin1();
    std::memcpy(start + 6, latin.constData(), size_t(qMin(int(latin.size()), NameBytes)));
    send2device(2, 0, immediate ? ImmediateStart : QueuedStart, payload,
                immediate ? StartBytes : 4 + StartBytes);
}

void ZelCNC::directPLC(const QString &name, int parameter, bool immediate)
{
    if (notConfigured())
        return;
    // M02 is marked by its code and leaves early, without the push timer or the laser mode; other
    // names go out with code 0.
    if (name == QLatin1String("M02")) {
        directPLC2(name, EndOfProgramCode, parameter, immediate);
        return;
    }
    m_registry.plcPushTimer()->start(PlcFunctionsMs);
    if (laser_cutting || machineType() == LaserTableMachine)
        sendLaserMode(0);
    directPLC2(name, 0, parameter, immediate);
}

// Turns the text into a number for the overload above. Base 0 accepts C notation, so 0x10 is 16
// and 010 is 8. A text that does not convert is logged and the procedure starts with 0, as it does
// for a variable number other than 5524.
void ZelCNC::directPLC(const QString &name, const QString &parameter, bool immediate)
{
    if (notConfigured())
        return;
    int value = 0;
    bool ok = false;
    if (parameter.startsWith(QLatin1Char('#'))) {
        const int number = QString(parameter).remove(QLatin1Char('#')).toInt(&ok, 0);
        if (!ok) {
            qDebug() << "directPLC:: toInt conversion Error:" << parameter;
        } else if (number == SpindleOutput) {
            // The override is a percentage: a default speed of 1000 at 120 gives 1200.
            const double speed = spindle_default_speed[0] * getFVariable(SpindleOverride) / 100.0;
            const int gear =
                machineType() == LatheMachine ? iround(getFVariable(LatheGearEngaged)) : 0;
            // The cast keeps the 16-bit pattern in the range 0..65535, without sign extension.
            value = int(quint16(convertSpindleSpeed(speed, gear)));
        }
    } else {
        value = parameter.toInt(&ok, 0);
        if (!ok)
            qDebug() << "directPLC:: toInt conversion Error:" << parameter;
    }
    directPLC(name, value, immediate);
}

void ZelCNC::confirmDirectPLC(const QString &text, QStringList &list)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    // Refusing while a box is open also keeps the list of the pending question from being replaced
    // before the operator answers it.
    if (!dialogs || dialogs->messageBoxOpen())
        return;
    confirmedDirectPLC = list;
    // The answer may arrive after this object is gone; the QPointer is then null and the callback
    // does nothing.
    QPointer<ZelCNC> self(this);
    dialogs->askConfirmation(text, 0, 0, 0, [self] {
        if (self)
            self->directPLCConfirmed();
    });
}

void ZelCNC::confirmDirectPLC(KXmlItem *item, QStringList &list)
{
    confirmDirectPLC(item ? item->confirmMessage() : QString(), list);
}

// Runs only the first entry of the stored list, which must have the form name/number. The number
// is decimal here, so 010 means 10, and the start is immediate.
void ZelCNC::directPLCConfirmed()
{
    qDebug() << "::directPLCConfirmed():" << confirmedDirectPLC;
    if (notConfigured() || confirmedDirectPLC.isEmpty())
        return;
    const QStringList parts =
        confirmedDirectPLC.first().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return;
    bool ok = false;
    const int parameter = parts.at(1).toInt(&ok, 10);
    if (ok && !parts.at(0).isEmpty())
        directPLC(parts.at(0), parameter, true);
}

// The parameter of a multi-device command: a C-style integer, or "#" and a G-variable number.
static bool multidevParameter(ZelCNC &cnc, const QString &text, int &value)
{
    // Spaces around the parameter are tolerated. On failure the result is false and the value must
    // not be used.
    const QString simple = text.simplified();
    bool ok = false;
    if (simple.startsWith(QLatin1Char('#'))) {
        const int number = QString(simple).remove(QLatin1Char('#')).toInt(&ok, 0);
        if (ok)
            value = cnc.getIVariable(number);
    } else {
        value = simple.toInt(&ok, 0);
    }
    return ok;
}

static void wrongMultidevText(const QString &text)
{
    kmessage(QStringLiteral("Error: multidev-plc-run: wrong parameters:") + text, 1);
}

void ZelCNC::multidevPLC(unsigned mask, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    int parameter = 0;
    // The whole text is checked before the loop, so a wrong parameter starts no unit.
    if (parts.size() != 2 || !multidevParameter(*this, parts.at(1), parameter)) {
        wrongMultidevText(text);
        return;
    }
    qDebug() << "MULTIDEV-DIRECT PLC????? mask=" << mask;
    // The mask is shifted on every pass, including those for disabled units, which keeps bit i
    // matched to unit i: mask 5 selects units 0 and 2.
    for (int i = 0; i < multidevCount(); ++i, mask >>= 1) {
        if (getFVariable(FirstUnitEnabled + i) != 0.0 && (mask & 1u)) {
            qDebug() << "YES-MULTIDEV-DIRECT PLC" << i;
            multidev(i)->directPLC(parts.at(0), unsigned(parameter));
        }
    }
}

void ZelCNC::multidevPLC(const QString &action)
{
    const QStringList parts = action.split(QLatin1Char('/'));
    bool ok = false;
    unsigned mask = 0;
    int parameter = 0;
    if (parts.size() == 3)
        mask = parts.at(0).toUInt(&ok, 0);
    // The flag stays false unless there were exactly three parts, mask/name/parameter, so the
    // short circuit also protects the access to the third part.
    if (!ok || !multidevParameter(*this, parts.at(2), parameter)) {
        wrongMultidevText(action);
        return;
    }
    for (int i = 0; i < multidevCount(); ++i, mask >>= 1) {
        if (getFVariable(FirstUnitEnabled + i) != 0.0 && (mask & 1u))
            multidev(i)->directPLC(parts.at(1), unsigned(parameter));
    }
}
