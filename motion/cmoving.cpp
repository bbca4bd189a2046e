#include <motion/cmoving.h>

#include <motion/ccommon_master.h>
#include <motion/ccompiler.h>
#include <motion/cmd2core_t.h>
#include <motion/cprivod.h>
#include <motion/cprivodsimulator.h>
#include <motion/cread_master.h>
#include <motion/crudp_master.h>
#include <motion/ctfifo.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <QThread>
#include <cstring>
#include <memory>

CMoving *Moving = nullptr;
double CoreVersion = 0.0;
qint32 FileMode = 0;

// Data byte of core command 0x7780 that holds the program-file mode.
static const int FileModeByte = 4;
// How long Stop waits at a time for a compiler thread that has not taken its queue yet, ms.
static const int CompilerReadyWaitMs = 1;

CMoving::CMoving(int mode, QObject *parent) : QObject(parent), masterMode(mode)
{
    CoreVersion = Version;
}

CMoving::~CMoving()
{
    Stop();
    if (Moving == this)
        Moving = nullptr;
}

void CMoving::CreateObjects()
{
    if (master) {
        qDebug() << "Objects already exist! ignore";
        return;
    }
    if (!simulated() && masterMode != ModeUdp) {
        qWarning().noquote()
            << QStringLiteral("Invalid MasterMode(%1)>>Set to UDP").arg(masterMode);
        masterMode = ModeUdp;
    }
    FromCore.clear();
    master = new CCommon_Master(masterMode);
    // The link to the built-in simulator binds a port the system picks, as the simulator does.
    if (simulated()) {
        if (auto *udp = qobject_cast<CRUDP_Master *>(master->reader))
            udp->setSystemPort(true);
    }
    privod = new CPrivod(master);
    master->SetDevice(privod);
    compilerThread = new CCompiler(privod);
    privod->compiler = compilerThread;
    if (simulated()) {
        simulator = new CPrivodSimulator(0);
        if (masterMode == ModeProcess)
            qDebug() << "process mode" << 1;
    }
    work_mode_t defaults = WorkMode;
    defaults.stepPeriod = 0.000081;
    defaults.udpPort = CPrivodSimulator::DefaultPort;
    defaults.bufferSize = 2048;
    setWorkMode(defaults);
    coreState = StateConfigure;
    SendState();
    FromCore.append(cmd2core_t::newCoreVersion(CoreVersion), false);
    FromCore.append(cmd2core_t::create(RecordCore, C_core_ready, 4), false);
}

void CMoving::DoCmd(cmd2core_t *c)
{
    if (!c)
        return;
    // Deleted however the command ends.
    const std::unique_ptr<cmd2core_t> record(c);
    if (!master)
        return;
    switch (c->num) {
    case C_stop:
        Stop();
        break;
    case C_reopen:
        master->ReOpen();
        break;
    case C_poll:
        if (master->reader && master->reader->dataReady())
            master->reader->slotDataRead();
        break;
    case C_link_config:
        configure(c);
        break;
    case C_setUserConfig:
        qWarning() << "ignore C_setUserConfig";
        break;
    case C_post_state:
        SendState();
        break;
    case C_device_cmd:
        privod->SendCmd2Device(c);
        break;
    case C_abort_stream:
        privod->SetStop(1);
        break;
    case C_none_7779:
    case C_none_8000:
        break;
    case C_file_mode:
        FileMode = c->data[FileModeByte];
        break;
    default:
        qDebug().noquote() << QString::asprintf("Invalid Core_Cmd %04X", c->num);
        break;
    }
}

void CMoving::configure(const cmd2core_t *c)
{
    // Put together first and replaced whole: the compiler thread may be compiling a block.
    work_mode_t mode;
    std::memcpy(&mode, c->data, sizeof mode);
    if (simulated()) {
        // The simulator serves the loopback address alone, whatever the profile names, on the
        // port it bound (SimulatorPort, or the system's pick when that is 0).
        work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
        mode.udpPort = simulator && simulator->isBound() ? simulator->localPort()
                                                         : CPrivodSimulator::SimulatorPort;
    }
    setWorkMode(mode);
    master->SetConfig(&WorkMode);
    if (m_threadsStarted)
        return;
    m_threadsStarted = true;
    master->start();
    compilerThread->start(QThread::InheritPriority);
}

void CMoving::Stop()
{
    if (simulated()) {
        delete simulator;
        simulator = nullptr;
    }
    stopCompiler();
    stopMaster();
    delete privod;
    privod = nullptr;
    FromCore.clear();
    if (coreState != StateIdle)
        setState(StateIdle);
}

void CMoving::stopCompiler()
{
    if (!compilerThread)
        return;
    // The thread empties ToCompiler when it begins: a stop record queued before that would be
    // lost and the wait below would never end.
    while (compilerThread->isRunning() && !compilerThread->isReady())
        compilerThread->wait(CompilerReadyWaitMs);
    if (compilerThread->isRunning()) {
        ToCompiler.append(cmd2core_t::create(C_stop), true);
        compilerThread->wait();
    }
    delete compilerThread;
    compilerThread = nullptr;
    if (privod)
        privod->compiler = nullptr;
}

void CMoving::stopMaster()
{
    if (!master)
        return;
    // The master's stop waits for the writer, terminates it when it does not end and gives it
    // up after its bound: the exit goes on, leaving a writer that never ends to itself.
    master->stop();
    delete master;
    master = nullptr;
}

void CMoving::SendState()
{
    FromCore.append(cmd2core_t::newCoreState(coreFlags, coreState), false);
}

void CMoving::setState(quint8 state)
{
    coreState = state;
    SendState();
}

void CMoving::DeviceUpEvent()
{
    coreFlags &= quint16(~FlagLinkDown);
    if (coreState != StateIdle)
        setState(StateIdle);
}

void CMoving::DeviceDownEventReal()
{
    coreFlags |= FlagLinkDown;
    SendState();
}

void CMoving::ControllerStarted()
{
    if (coreState != StateRunning)
        setState(StateRunning);
}

void CMoving::PrivodOff()
{
    if (coreState != StateIdle)
        setState(StateIdle);
}

void CMoving::ProcessStop(int reason)
{
    qDebug() << "ProcessStop " << reason;
    const quint8 state = reason == ReasonReconfigure ? StateConfigure : StateIdle;
    if (coreState != state)
        setState(state);
}
