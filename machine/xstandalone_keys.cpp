// The keys and the wheel of the wireless pendant while the stand-alone menus are active. The
// key codes are the PHB04B's: 2 its stop key, 3 its start key.
#include <machine/xstandalone.h>

#include <machine/xhc_data_t.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <motion/zel_xhc_t.h>

#include <QDebug>
#include <QTimer>

static const int PHB04B = 0xEB91;
static const int StopKey = 2;
static const int StartKey = 3;
// Up the file list or the lift height, and down.
static const int UpKey = 4;
static const int DownKey = 5;
static const int NextEntryKey = 1;
// After a load from the file page: the program state reset, then the toolpath fitted, ms.
static const int ResetDelayMs = 200;
static const int FitDelayMs = 300;

bool XStandAlone::keyPressHandler(int key)
{
    qDebug() << "XStandAlone::keyPressHandler(int key)" << key << menuActive << mode;
    if (!menuActive)
        return false;
    const int page = mode;
    switch (page) {
    case 0:
    case 7:
    case 8:
        // No key record to hand on: key 9 leaves, as with the selector switch at 0.
        return keyPressHandler0(key, nullptr);
    case 1:
        if (key == StopKey || key == StartKey) {
            leave();
            return true;
        }
        if (key == UpKey || key == DownKey) {
            stepFile(key == UpKey ? -1 : 1);
            displayHandler();
            return true;
        }
        return false;
    case 2:
    case 3:
        if (key == StopKey) {
            leave();
            return true;
        }
        if (key == StartKey) {
            const QStringList homing{QStringLiteral("M138")};
            qDebug() << "zelcnc->directRun(&homing);" << homing;
            run(homing);
            return true;
        }
        return false;
    case 9:
    case 10:
    case 11:
    case 13:
    case 16:
    case 20:
        // Stop leaves; start leaves and runs the page's command.
        if (key != StopKey && key != StartKey)
            return false;
        leave();
        if (key == StartKey) {
            if (page <= 11)
                run({QStringLiteral("#10=%1").arg(page - 9), QStringLiteral("M980")});
            else if (page == 13)
                run({QStringLiteral("M310")});
            else if (page == 16)
                run({QStringLiteral("M400")});
        }
        return true;
    case 14:
        if (key == StopKey)
            leave();
        else if (key == StartKey)
            loadSelectedFile();
        return true;
    case 15:
    case 17:
    case 18:
    case 19:
        // Every key is consumed; stop leaves, start acts and leaves.
        if (key == StartKey && m_core) {
            if (page == 15)
                m_core->playerPlay();
            else if (page == 17)
                m_core->playerNcReset();
            else if (page == 18)
                run({QStringLiteral("M309")});
        }
        if (key == StopKey || key == StartKey)
            leave();
        return true;
    case 21:
        if (key == StopKey) {
            leave();
            return true;
        }
        if (key == StartKey) {
            startMenu();
            return true;
        }
        if (key == NextEntryKey) {
            ++selectedMenuEntry;
            if (selectedMenuEntry >= menuEntries.size())
                selectedMenuEntry = 0;
            return true;
        }
        if (key == UpKey || key == DownKey) {
            if (selectedMenuEntry == LiftEntry) {
                changeLift(key == UpKey ? 1 : -1);
                displayHandler();
            }
            return true;
        }
        return false;
    default:
        // 4, 5, 6, 12 and the modes past 21.
        qDebug() << "Unknown XHC Display Mode:" << page;
        return false;
    }
}

void XStandAlone::loadSelectedFile()
{
    if (!selectedFileListed())
        return;
    if (ZelViewsBase *views = zelGuiNeighbours().views)
        views->viewCommand(ZelViewCommand::RemoveFileOpenDialogs);
    if (ZelCNC *core = m_core) {
        core->loadJobFile(folder + QLatin1Char('/') + files.at(selectedFile), true, false, false);
        QTimer::singleShot(ResetDelayMs, core, [core] { core->resetProgramState(false); });
        QTimer::singleShot(FitDelayMs, core, &ZelCNC::fitToView);
    }
    leave();
}

void XStandAlone::changeLift(double delta)
{
    if (m_core)
        m_core->setGVariable(LiftHeightVariable, m_core->getFVariable(LiftHeightVariable) + delta);
}

bool XStandAlone::keyPressHandler0(int key, const xhc_data_t *event)
{
    if (!menuActive || ::xhc.product_id.load() != PHB04B)
        return false;
    switch (key) {
    case 1:
        if (m_core && m_core->isLoadAllowed())
            leave();
        return true;
    case 3:
    case 10:
    case 12:
        leave();
        return true;
    case 4:
    case 5:
        if (m_core) {
            if (key == 4)
                m_core->motionOverSpeedInc();
            else
                m_core->motionOverSpeedDec();
            m_core->setGVariable(DisplayModeVariable, 7);
        }
        return true;
    case 9: {
        // Without an event the selector counts as 0.
        const int selector = event ? event->axis : 0;
        if (selector == 0 || (selector >= 17 && selector <= 19))
            leave();
        return true;
    }
    case 11:
        if (m_core) {
            m_core->toggleButtonSpindle();
            m_core->setGVariable(DisplayModeVariable, 8);
        }
        return true;
    case 13:
        machineCoordinates = machineCoordinates ? 0 : 1;
        return true;
    default:
        return false;
    }
}

bool XStandAlone::wheelHandler(int lastCount, int count)
{
    if (!menuActive)
        return false;
    const qint64 change = qint64(count) - qint64(lastCount);
    if (mode == 1) {
        if (stepFile(change > 0 ? 1 : -1))
            displayHandler();
        return true;
    }
    if (mode == 21 && selectedMenuEntry == LiftEntry) {
        changeLift(double(change));
        displayHandler();
        return true;
    }
    return false;
}
