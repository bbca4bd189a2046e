// The pins header "plc/hard/pins.h": its define lines kept up to date from the machine
// configuration.
#include "kplcbuilder.h"

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QFile>
#include <QSaveFile>

QList<define_record_t> KPLCBuilder::pinDefines() const
{
    QList<define_record_t> defines;
    if (!m_core)
        return defines;
    if (KXmlItem *probe = m_core->getItem(QStringLiteral("cnc-probe-sensor-cfg")))
        defines.append({QStringLiteral("INPUT_PROBE"), QString::number(iround(probe->Value))});
    static const char *const homing[] = {"INPUT_HOME_X", "INPUT_HOME_Y", "INPUT_HOME_Z",
                                         "INPUT_HOME_A", "INPUT_HOME_B", "INPUT_HOME_C"};
    for (int axis = 0; axis < 6; ++axis) {
        if (KXmlItem *item = m_core->getItem(QStringLiteral("macro-config-homing-%1").arg(axis)))
            defines.append({QLatin1String(homing[axis]), item->attribute(QStringLiteral("input"))});
    }
    defines.append({QStringLiteral("OUTPUT_ENABLE_SERVO"), QString::number(m_core->servo_on_output)});
    return defines;
}

void KPLCBuilder::updatePins()
{
    const QString path = profileFolder() + QStringLiteral("/plc/hard/pins.h");
    QFile in(path);
    // No pins header, no update: the file is not made.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QByteArray bytes = in.readAll();
    in.close();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));

    QList<define_record_t> defines = pinDefines();
    for (QString &line : lines) {
        const QStringList parts = line.simplified().split(QLatin1Char(' '));
        if (parts.size() <= 2)
            continue;
        // The first word is not looked at: a commented-out copy standing first is the one
        // rewritten.
        for (int i = 0; i < defines.size(); ++i) {
            if (defines.at(i).name != parts.at(1))
                continue;
            QString rewritten;
            for (int part = 0; part < parts.size(); ++part)
                rewritten += (part == 2 ? defines.at(i).value : parts.at(part)) + QLatin1Char(' ');
            line = rewritten;
            defines.removeAt(i);
            break;
        }
    }
    for (const define_record_t &define : qAsConst(defines))
        lines << QStringLiteral("#define  ") + define.name + QStringLiteral("  ") + define.value;

    // Written beside the old file and renamed over it, so that a failed write leaves the old
    // header whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    bool written = false;
    for (QString line : qAsConst(lines)) {
        line.remove(QLatin1Char('\n'));
        line.remove(QLatin1Char('\r'));
        line = line.simplified();
        if (line.isEmpty() && written)
            continue;
        out.write(line.toLatin1() + "\r\n");
        written = true;
    }
    out.commit();
}
