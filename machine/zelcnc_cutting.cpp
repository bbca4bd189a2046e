// The cutting on and off command lists of a running job with the off commands' lead times, the
// cutting-ignore mode (a dry run that moves without cutting), the manual cut buttons and the
// operator report of the cutting failures the controller sends. GUI thread; the lists are read
// on the parser, interpreter and compiler threads as copies.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>

#include <QDebug>
#include <QMutexLocker>
#include <QtEndian>
#include <cmath>
#include <limits>

namespace
{

// The command code of M-code n is 2000 + n; 7, 8, 9, 53 and 54 are fixed codes of the parser.
constexpr int MCodeBase = 2000;
constexpr int CuttingIgnoreVariable = 5528;
constexpr int ManualCutSelect = 8190;
constexpr int ManualCutLength1 = 8191;
constexpr int ManualCutLength2 = 8192;
// The stop point's reason for a stop.
constexpr int StopReason = 2;

const char CuttingIgnoreItem[] = "cnc-mode-cutting-ignore";

// The parts of a list text: split at "," when it has one, else at ";", empty parts kept, each
// trimmed and its inner runs of white space made one blank.
QStringList listParts(const QString &text)
{
    const QChar separator = text.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(';');
    QStringList parts = text.split(separator);
    for (QString &part : parts)
        part = part.simplified();
    return parts;
}

// A part that begins with "M" loses every "M".
QString withoutM(const QString &part)
{
    QString rest = part;
    if (rest.startsWith(QLatin1Char('M')))
        rest.remove(QLatin1Char('M'));
    return rest.trimmed();
}

// The command code 2000 + n of `text` when it is a decimal integer n (digits only, no sign) whose
// code fits an int.
bool mCommandCode(const QString &text, int &code)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n > std::numeric_limits<int>::max() - MCodeBase)
        return false;
    code = MCodeBase + n;
    return true;
}

} // namespace

void ZelCNC::createCuttingOnMList(const QString &text)
{
    QList<int> codes;
    for (const QString &part : listParts(text)) {
        int code = 0;
        if (part.startsWith(QLatin1Char('M'))) {
            if (mCommandCode(withoutM(part), code))
                codes.append(code);
        } else if (part == QLatin1String("C07") || part == QLatin1String("7")) {
            codes.append(7);
        } else if (part == QLatin1String("53")) {
            codes.append(53);
        }
    }
    codes << 7 << 53 << 9;
    QMutexLocker lock(&m_cuttingListsLock);
    xml_cfg.cutting_on_m_list = codes;
}

void ZelCNC::createCuttingOffMList(const QString &text)
{
    QList<TTimeCmd> entries;
    for (const QString &part : listParts(text)) {
        int code = 0;
        if (mCommandCode(withoutM(part), code))
            entries.append({code, 0.0});
    }
    for (int code : {8, 54, 2014, 2050})
        entries.append({code, 0.0});
    QMutexLocker lock(&m_cuttingListsLock);
    xml_cfg.cutting_off_m_list = entries;
}

void ZelCNC::fillCuttingOffMList()
{
    if (const KXmlItem *item = getItem(QStringLiteral("thc-time-pre-off")))
        xml_cfg.thc_time_pre_off = item->Value;
    if (const KXmlItem *item = getItem(QStringLiteral("cutting-time-pre-off")))
        xml_cfg.cutting_time_pre_off = item->Value;
    const double thc = xml_cfg.thc_time_pre_off;
    const double cutting = xml_cfg.cutting_time_pre_off;
    const int type = xml_cfg.profile_type;
    const bool cuttingTable = type == 2 || type == 3 || type == 4;
    QMutexLocker lock(&m_cuttingListsLock);
    for (TTimeCmd &entry : xml_cfg.cutting_off_m_list) {
        switch (entry.code) {
        case 2005:
        case 2008:
            if (cuttingTable)
                entry.time = cutting;
            break;
        case 8:
        case 54:
        case 2021:
        case 2074:
        case 2093:
            entry.time = cutting;
            break;
        case 2014:
        case 2050:
            entry.time = thc;
            break;
        default:
            entry.time = 0.0;
            break;
        }
    }
}

QVector<int> ZelCNC::cuttingOnMList() const
{
    QMutexLocker lock(&m_cuttingListsLock);
    return QVector<int>::fromList(xml_cfg.cutting_on_m_list);
}

QVector<TTimeCmd> ZelCNC::cuttingOffMList() const
{
    QMutexLocker lock(&m_cuttingListsLock);
    return QVector<TTimeCmd>::fromList(xml_cfg.cutting_off_m_list);
}

void ZelCNC::setCuttingIgnoreItem(double state)
{
    KXmlItem *item = addItem(QLatin1String(CuttingIgnoreItem), state);
    if (!item)
        return;
    updateDisplay(item);
    emit itemValueChanged(item->message());
}

void ZelCNC::modeCuttingIgnore()
{
    setGVariable(CuttingIgnoreVariable, 1);
    setCuttingIgnoreItem(1);
}

void ZelCNC::modeCuttingAccept()
{
    setGVariable(CuttingIgnoreVariable, 0);
    setCuttingIgnoreItem(0);
}

void ZelCNC::modeCuttingToggle()
{
    const double state = iround(getFVariable(CuttingIgnoreVariable)) != 0 ? 0 : 1;
    setGVariable(CuttingIgnoreVariable, state);
    setCuttingIgnoreItem(state);
}

void ZelCNC::manualCut(int index)
{
    // (axis, direction) of the four buttons.
    static const int Cuts[4][2] = {{0, 1}, {1, 1}, {0, -1}, {1, -1}};
    if (index < 0 || index > 3)
        return;
    double length = 0.0;
    switch (iround(getFVariable(ManualCutSelect))) {
    case 1:
        length = getFVariable(ManualCutLength1);
        break;
    case 2:
        length = getFVariable(ManualCutLength2);
        break;
    default:
        return;
    }
    manualCut(length, Cuts[index][0], Cuts[index][1]);
}

void ZelCNC::manualCut0()
{
    manualCut(0);
}

void ZelCNC::manualCut1()
{
    manualCut(1);
}

void ZelCNC::manualCut2()
{
    manualCut(2);
}

void ZelCNC::manualCut3()
{
    manualCut(3);
}

void ZelCNC::manualCut(double length, int axis, int direction)
{
    if (direction == 0)
        return;
    nc_transform.setAngleSheet(getFVariable(SheetAngle));
    publishTransform();
    const double angle = nc_transform.angleSheet * M_PI / 180.0;
    double x = 0.0;
    double y = 0.0;
    if (axis == 0) {
        x = length * std::cos(angle);
        y = length * std::sin(angle);
    } else if (axis == 1) {
        x = -length * std::sin(angle);
        y = length * std::cos(angle);
    }
    if (direction < 0) {
        x = -x;
        y = -y;
    }
    QStringList lines{QString::asprintf("G91 G1 X%1.2f  Y%1.2f", x, y)};
    directRun(&lines);
}

void ZelCNC::plasmaFailReceived(zelcnc_hw_t *record)
{
    if (!record)
        return;
    const quint16 parameter = qFromLittleEndian<quint16>(record->msg_param);
    const qint16 detail = qint16(qFromLittleEndian<quint16>(record->msg_param + 2));
    QString text;
    switch (parameter) {
    case 2:
        text = tr("No air/gas pressure.");
        break;
    case 5:
        text = tr("Emergency Button pressed.");
        break;
    case 6:
        text = tr("No coolant fluid.");
        break;
    case 7:
        text = tr("Probing error.");
        break;
    default:
        text = QString::asprintf("(%d)", int(detail)) + tr("Plasma ignition error.");
        break;
    }
    kmessage(text + QLatin1Char(' ') + tr("Execution terminated."), 1);
    saveCurrentPoint(StopReason, false);
}
