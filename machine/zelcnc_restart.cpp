// The board's restart, the forced-homing dialog, and the accessors that hand the home
// position, the job's start point and messages, the run estimates and the popups to callers.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/numeric.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <motion/csoftlimitschecker.h>
#include <nc/zeljob.h>

#include <QTimer>

static const int RestartConfigureMs = 1000;
static const int ForcedHomingDelayMs = 100;
// Axes 0 to 5 take consecutive variables from here, so axis 2 reads 5453.
static const int HomeFirstVariable = 5451;

// Puts the object back to the state of a board that holds no configuration, then starts the timer
// for a new push.
void ZelCNC::handlerRestart()
{
    setGVariable(BoardConfigured, 0);
    resetHomeFlags();
    if (xml_cfg.reset_tool_nr_when_power_on != 0)
        setGVariable(CurrentToolVariable, 0);
    kmessage(tr("CNC control board was restarted!"), 1);
    toolNumberSent = false;
    recoveryCount = 0;
    // While this is set, assignRTCPShoulder stores a new length without sending it.
    m_notConfigured = true;
    workOffsetsReceived = false;
    adcSampleCounters.fill(0);
    for (iomapping_entry &entry : iomapping)
        entry.io_value = int(ExchangeRecordEmpty);
    // A push already pending is kept: two restarts within a second give one push.
    if (m_configureTimer.isActive())
        return;
    m_configureTimer.start(RestartConfigureMs);
    setGVariable(BoardConfigured, 0);
}

void ZelCNC::checkForcedHoming(bool force)
{
    if (!force && !m_forcedHomingPending)
        return;
    // The request is used up here, even if the checks below then show no dialog.
    m_forcedHomingPending = false;
    const QString name = QStringLiteral("forced-homing-dialog");
    KXmlItem *item = getItem(name);
    if (!item) {
        // The fallback takes the first entry of that name, and item then points into configItems
        // itself, not at a copy.
        for (KXmlItem &candidate : configItems) {
            if (candidate.attribute(QStringLiteral("name")) == name) {
                item = &candidate;
                break;
            }
        }
    }
    if (!item || item->attribute(QStringLiteral("value")) != QLatin1String("yes"))
        return;
    // Both settings are stored before the popup check, so they take effect even when an open popup
    // holds the dialog back.
    xml_cfg.forced_homing_emergency =
        item->attribute(QStringLiteral("emergency")) == QLatin1String("yes");
    xml_cfg.forced_homing_hotkey = item->attribute(QStringLiteral("hotkey-run"));
    if (!modalPopups.isEmpty())
        return;
    m_forcedHomingItem = item;
    QTimer::singleShot(ForcedHomingDelayMs, this, &ZelCNC::doForcedHoming);
}

void ZelCNC::doForcedHoming()
{
    // Checked again because a popup may have opened during the 100 ms delay.
    if (!modalPopups.isEmpty() || !m_forcedHomingItem)
        return;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->showForcedHomingDialog(m_forcedHomingItem);
}

ZelXPoint ZelCNC::machineHome()
{
    ZelXPoint home;
    for (int axis = 0; axis < 6; ++axis)
        home.set(axis, getFVariable(HomeFirstVariable + axis));
    // The loop fills the first six axes; these three have no variable here and are set to 0.
    home.u = 0;
    home.v = 0;
    home.w = 0;
    return home;
}

bool ZelCNC::findStartProgramPoint(QCmdRec *cmd, ZelXPoint &point)
{
    return KJob ? KJob->findStartProgramPoint(cmd, point) : false;
}

QList<nc_line_t> *ZelCNC::gmessagesList()
{
    // Hands out the job's own list, so the pointer is good no longer than the job; without a job
    // it is null.
    return KJob ? &KJob->GMessageList : nullptr;
}

bool ZelCNC::estimatedTimeReady() const
{
    return m_softLimitsChecker && m_softLimitsChecker->checkDone.load();
}

int ZelCNC::estimatedLineCounter() const
{
    return m_softLimitsChecker ? m_softLimitsChecker->progressCounter.load() : 0;
}

void ZelCNC::hidePopupMessage(int n)
{
    if (n < 0 || n >= PopupMBoxSlots || !PopupMBox[n])
        return;
    // The screens own the widget and delete it.
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->hidePopupMessage(n);
    // Emptied even when no dialogs exist, so a second call for this slot returns at the check
    // above.
    PopupMBox[n] = nullptr;
}
