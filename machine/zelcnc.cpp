#include <machine/zelcnc.h>

#include <core/debuglog.h>
#include <core/kdiskmanager.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <motion/criticalcompilerstop.h>
#include <motion/csoftlimitschecker.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/kprgstate.h>
#include <nc/macrolist.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>
#include <cmath>

static const int GVariableCount = 16000;
static_assert(std::atomic<double>::is_always_lock_free,
              "the register file is read on the planning threads without a lock");
// How long the constructor waits for the writer's loop to start (ms).
static const int WriterStartWaitMs = 5000;

ZelCNC::ZelCNC(QObject *parent)
    : QObject(parent), m_registry(this), configItems(m_registry.configItems),
      plcMessageItems(m_registry.plcMessageItems), includeList(m_registry.includeList),
      pendingWorkCoordinates(m_registry.pendingWorkCoordinates)
{
    IsDebug.store(true);
    // A stop the compiler raised for an earlier core object is not this one's.
    clearCriticalCompilerStop();
    // No document has a file until the profile is loaded: a save before that writes nothing
    // (and never lands in the working directory).
    for (KXmlConfig *doc : {m_registry.variablesDocument(), m_registry.toolsDocument(),
                            m_registry.plcDocument(), m_registry.screenDocument()})
        doc->FileName.clear();
    connect(m_registry.toolsSaveTimer(), &QTimer::timeout, this, &ZelCNC::saveXmlTConfig);
    connect(m_registry.plcPushTimer(), &QTimer::timeout, this, &ZelCNC::sendPLCFunctions__);
    connect(&m_variablesSaveTimer, &QTimer::timeout, this, [this] { saveXmlVConfigDelayed(); });
    connect(&m_positionSaveTimer, &QTimer::timeout, this, [this] { saveXmlPConfigDelayed(); });
    connect(&m_progressSaveTimer, &QTimer::timeout, this, [this] { saveXml2ConfigDelayed(); });
    m_devDrive.reset(new DevDrive);
    devdrive = m_devDrive.get();
    m_macroList.reset(new MacroList(nullptr));
    m_interpreter.reset(new ZelInterpreter);
    m_knifeLiftHeights.fill(std::nan(""));
    zelcnc = this;
    m_softLimitsChecker.reset(new CSoftLimitsChecker(nullptr));
    m_diskManager.reset(new KDiskManager);
    // The writer's loop drops the requests made before it starts: a save asked for right after
    // the core object is made must not be lost.
    QElapsedTimer started;
    started.start();
    while (!m_diskManager->isServing() && started.elapsed() < WriterStartWaitMs)
        QThread::msleep(1);
}

ZelCNC::~ZelCNC()
{
    // The interpreter thread reaches this object through `zelcnc` and the position feedback
    // through `devdrive`: it ends before either goes. So does the checker's pass.
    m_softLimitsChecker.reset();
    stopInterpreterThread();
    IsDebug.store(false);
    stopSaveTimers();
    // The writer reaches this object through `zelcnc` at every write: it stops (its pass
    // finished) before anything of the object goes.
    stopWriter();
    if (zelcnc == this)
        zelcnc = nullptr;
    if (devdrive == m_devDrive.get())
        devdrive = nullptr;
    qDeleteAll(m_startHandlerRecords);
}

ZelXPoint ZelCNC::machinePosition() const
{
    return m_devDrive ? m_devDrive->machinePosition() : ZelXPoint();
}

int ZelCNC::prgStateFeedVariable(const QCmdRec *rec) const
{
    return (rec && rec->state.prgState) ? rec->state.prgState->feedVariable : 0;
}

int ZelCNC::prgStateMachineAxes(const QCmdRec *rec) const
{
    return (rec && rec->state.prgState) ? rec->state.prgState->absoluteMask : 0;
}

QStringList ZelCNC::macroText(char letter, int number) const
{
    return m_macroList ? m_macroList->macroText(letter, number) : QStringList();
}

void ZelCNC::stopWriter()
{
    if (!m_diskManager)
        return;
    m_diskManager->stop();
    m_diskManager->thread()->wait();
    m_diskManager.reset();
}

void ZelCNC::stopSaveTimers()
{
    m_variablesSaveTimer.stop();
    m_positionSaveTimer.stop();
    m_progressSaveTimer.stop();
    m_registry.toolsSaveTimer()->stop();
}

double ZelCNC::getFVariable(int n)
{
    if (n < 0 || n >= GVariableCount)
        return 0;
    return m_variables[n].load(std::memory_order_relaxed);
}

int ZelCNC::getIVariable(int n)
{
    return iround(getFVariable(n));
}

void ZelCNC::setGVariable(int n, double value)
{
    if (n < 0 || n >= GVariableCount)
        return;
    if (n > MultidevEnableVariable && n <= MultidevEnableVariable + MultidevUnits) {
        switchMultidev(n - MultidevEnableVariable - 1, value);
        return;
    }
    m_variables[n].store(value, std::memory_order_relaxed);
}

void ZelCNC::setVariable(int index, double value)
{
    if (index < 0)
        return;
    if (index >= GVariableCount) {
        qDebug() << "ZelCNC::setVariable(): wrong variable number:" << index;
        return;
    }
    m_variables[index].store(value, std::memory_order_relaxed);
}

bool ZelCNC::readCfgValue(KXmlItem *item, double value)
{
    // Only the settings that profile loading and saving rely on are known so far.
    if (!item)
        return false;
    const QString name = item->attribute(QStringLiteral("name"));
    if (name == QLatin1String("cnc-server-listen-port")) {
        serverListenPort = iround(value);
        return true;
    }
    if (name == QLatin1String("cnc-config-save-counter")) {
        m_configSaveCounter.store(iround(value));
        return true;
    }
    return readTrcCfgValue(name, value);
}

void ZelCNC::readCfgTextValue(KXmlItem *item, const QString &text)
{
    Q_UNUSED(item);
    Q_UNUSED(text);
}

void ZelCNC::updateDisplay(KXmlItem *item)
{
    Q_UNUSED(item);
}

void ZelCNC::parseScreenLayout(QXmlStreamReader &reader, bool included)
{
    Q_UNUSED(reader);
    Q_UNUSED(included);
}

void ZelCNC::sendTHC_enabled() {}

void ZelCNC::setThcEnabled(int state)
{
    m_thcEnabled = state;
    sendTHC_enabled();
}

void ZelCNC::announceItemChange(const QString &message)
{
    emit itemValueChanged(message);
}

void ZelCNC::announcePlcItemChange(const QString &message)
{
    emit itemPlcValueChanged(message);
}

void ZelCNC::sendPLCFunctions__()
{
    m_registry.plcPushTimer()->stop();
}

const laser_cutting_mode_t *ZelCNC::getLaserMode(int n)
{
    QMutexLocker lock(&m_laserModesLock);
    const auto it = m_laserModes.find(n);
    return it == m_laserModes.end() ? nullptr : &it->second;
}

laser_cutting_mode_t *ZelCNC::getOrCreateLaserMode(int n)
{
    QMutexLocker lock(&m_laserModesLock);
    return &m_laserModes[n];
}
