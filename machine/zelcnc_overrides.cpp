// The feed, rapid and waterjet overrides and their encodings for the board, and the slots that
// step the override, cutting speed, rapid speed and acceleration items. GUI thread.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>

#include <QDebug>
#include <algorithm>

static const unsigned char OverrideCommand = 83;
static const unsigned short RapidOverrideCode = 160;
static const int RapidOverride = 7079;
static const int EffectiveOverride = 9380;
static const char FeedOverrideItem[] = "motion-overspeed";

// The board families whose synchronised feed value takes the percent form; "000QX008" takes it
// for that value only, not for the rapid override.
static const char *const PercentBoards[] = {"000QX006", "000QX007",     "000QX010",
                                            "000QX015", "000QX005R005", "000QX008"};
static const int PercentBoardsForRapid = 5;
// Always the period (or firmware) form, whatever the percent-encoding flag says.
static const char *const PeriodBoards[] = {"000QX001", "000QX003", "000QX004"};

static bool startsWithAny(const QString &name, const char *const *prefixes, int n)
{
    for (int i = 0; i < n; ++i) {
        if (name.startsWith(QLatin1String(prefixes[i])))
            return true;
    }
    return false;
}

// Whether a board of this name takes the percent form; `rapid` leaves out "000QX008".
static bool percentBoard(const QString &name, bool percentFlag, bool rapid)
{
    if (startsWithAny(name, PeriodBoards, 3))
        return false;
    return percentFlag || startsWithAny(name, PercentBoards, rapid ? PercentBoardsForRapid : 6);
}

static int periodForm(double percent)
{
    return int(std::clamp(double(iround(409500.0 / percent)), 2000.0, 65000.0));
}

static int firmwareForm(double percent)
{
    return iround(2.0 * percent + 65001.0);
}

int ZelCNC::overrideValue(double percent) const
{
    const double fw = boardFirmwareVersion;
    return fw > 15.0435 && fw < 16 ? firmwareForm(percent) : periodForm(percent);
}

int ZelCNC::overridePercentValue(double percent) const
{
    const double fw = boardFirmwareVersion;
    return fw > 15.0485 && fw < 16 ? firmwareForm(percent) : iround(percent);
}

static void sendOverrideCommand(ZelCNC &cnc, int value)
{
    unsigned char payload[2] = {static_cast<unsigned char>(value & 0xFF),
                                static_cast<unsigned char>((value >> 8) & 0xFF)};
    cnc.send2device(MainBoard, 0, OverrideCommand, payload, 2);
}

int ZelCNC::setMotionOverspeed(double v)
{
    if (boardFirmwareVersion < 1)
        return 1;
    if (getItem(QLatin1String(FeedOverrideItem)))
        addItem(QLatin1String(FeedOverrideItem), v);
    double q = std::max(0.5, v);
    // G-variable 7075 is the edge probe's diameter: the effective override has a member.
    effectiveFeedOverride = q;
    setVariable(EffectiveOverride, q);
    if (xml_cfg.overspeed_2x)
        q = std::max(0.5, q / 2.0);
    const int value = overrideValue(q);
    sendOverrideCommand(*this, value);
    if (xml_cfg.sync_g0_overspeed) {
        const bool percent = percentBoard(m_boardName, xml_cfg.qx7_overspeed_g0, false);
        sendExtVariable(RapidOverrideCode, percent ? overridePercentValue(q) : value);
    }
    return 0;
}

void ZelCNC::setMotionOverspeed2(double p)
{
    setItem(QLatin1String(FeedOverrideItem), p);
    setMotionOverspeed(p);
}

void ZelCNC::motionOverSpeedReset()
{
    setMotionOverspeed2(100);
}

bool ZelCNC::overrideItemPresent(const char *name)
{
    if (getItem(QLatin1String(name)))
        return true;
    qDebug() << "ZelCNC: no item" << name << "; the override stays";
    kmessage(
        tr("The override cannot change: the profile has no item \"%1\".").arg(QLatin1String(name)),
        1);
    return false;
}

static void stepFeedOverride(ZelCNC &cnc, double steps)
{
    if (!cnc.overrideItemPresent(FeedOverrideItem))
        return;
    cnc.setMotionOverspeed(cnc.changeItem(QLatin1String(FeedOverrideItem), steps));
}

void ZelCNC::motionOverSpeedInc()
{
    stepFeedOverride(*this, 1);
}

void ZelCNC::motionOverSpeedDec()
{
    stepFeedOverride(*this, -1);
}

void ZelCNC::motionOverSpeedInc10()
{
    stepFeedOverride(*this, 10);
}

void ZelCNC::motionOverSpeedDec10()
{
    stepFeedOverride(*this, -10);
}

void ZelCNC::setMotionOverspeedG0(double v)
{
    const double p = xml_cfg.sync_g0_overspeed ? effectiveFeedOverride : v;
    double e = std::max(1.0, p);
    setVariable(RapidOverride, e);
    if (xml_cfg.overspeed_2x)
        e /= 2.0;
    const bool percent = percentBoard(m_boardName, xml_cfg.qx7_overspeed_g0, true);
    sendExtVariable(RapidOverrideCode, percent ? overridePercentValue(e) : overrideValue(e));
}

void ZelCNC::setMotionOverspeedWJ(double value)
{
    double a = std::max(0.5, value);
    setVariable(EffectiveOverride, a);
    if (xml_cfg.overspeed_2x)
        a /= 2.0;
    sendOverrideCommand(*this, periodForm(std::max(0.5, a)));
}

void ZelCNC::motionCuttingSpeedInc()
{
    changeItem(QStringLiteral("motion-linear-speed"), 1);
}

void ZelCNC::motionCuttingSpeedDec()
{
    changeItem(QStringLiteral("motion-linear-speed"), -1);
}

void ZelCNC::motionRapidSpeedInc()
{
    changeItem(QStringLiteral("motion-linear-rapid-speed"), 1);
}

void ZelCNC::motionRapidSpeedDec()
{
    changeItem(QStringLiteral("motion-linear-rapid-speed"), -1);
}

void ZelCNC::motionLinearAccelerationInc()
{
    changeItem(QStringLiteral("motion-linear-acceleration"), 1);
}

void ZelCNC::motionLinearAccelerationDec()
{
    changeItem(QStringLiteral("motion-linear-acceleration"), -1);
}
