// The end of the core object: the exit save, then the threads that work for it stopped in a
// fixed order and its helpers released.
#include <machine/zelcnc.h>
#include <machine/cplccompilerbase.h>
#include <machine/kcutchartsbase.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/khyperthermcombase.h>
#include <machine/kplcbuilderbase.h>
#include <machine/ktoolmanagerbase.h>
#include <machine/xstandalone.h>
#include <core/zelcameradatabase.h>
#include <machine/zelmeasurementbase.h>
#include <machine/zelmodbusbase.h>
#include <machine/zelreportbase.h>
#include <machine/zelxhcbase.h>

#include <core/debuglog.h>
#include <core/kdiskmanager.h>
#include <core/qcmdrec.h>
#include <machine/khotdispatcher.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <motion/ccommon_master.h>
#include <motion/cmd2core_t.h>
#include <motion/cmoving.h>
#include <motion/csoftlimitschecker.h>
#include <motion/cwrite_master.h>
#include <motion/devdrive.h>
#include <motion/markerdevice.h>
#include <motion/zelinterpreter.h>
#include <nc/macrolist.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QThread>

static const char *const HandlerExit = "__HANDLER_EXIT";
// The board stores its configuration when variables 257 and 258 of the main board are written.
static const int StoreFirstVariable = 255;
static const unsigned StoreMasks[2] = {4, 8};

void ZelCNC::sendStoreRequest()
{
    for (unsigned mask : StoreMasks) {
        unsigned short zero = 0;
        setZelSlaveVariables(MainBoardSlave, StoreFirstVariable, mask, &zero);
    }
}

void ZelCNC::saveAll()
{
    // The writer's pass ends first: the two saves never overlap.
    holdWriter();
    sendStoreRequest();
    savePositionData();
    m_variablesSaveTimer.stop();
    saveXmlXConfig_thread(true);
    saveXmlFConfig_thread();
    // A tool table change waits for its delayed save: written now, or it is lost.
    if (m_registry.toolsSaveTimer()->isActive()) {
        m_registry.toolsSaveTimer()->stop();
        saveXmlTConfig_thread();
    }
    releaseWriter();
}

void ZelCNC::stopHelperThreads()
{
    // The checker's pass ends at its next look at the stop flag; it reads the job only
    // through waits that look at it too.
    m_softLimitsChecker.reset();
    stopWriter();
}

ZelCNC::~ZelCNC()
{
    const ZelGuiNeighbours &gui = zelGuiNeighbours();
    // Nothing of this object may go while another thread still calls into it; the exit save
    // writes on this thread what the writer would have written.
    stopSurfaceApply();
    stopHelperThreads();
    saveAll();

    delete directRunJob;
    directRunJob = nullptr;
    delete handlerJob;
    handlerJob = nullptr;
    qDeleteAll(exhaust_sections);
    exhaust_sections.clear();
    qDeleteAll(hotDispatchers);
    hotDispatchers.clear();

    if (gui.views)
        gui.views->clearDisplayList();

    if (m_cameraData) {
        m_cameraData->clearData();
        if (QTimer *timer = m_cameraData->matchTimer())
            timer->stop();
        m_cameraData.reset();
    }
    if (gui.dialogs)
        gui.dialogs->deletePopupMessages();
    m_modbus.reset();

    m_exiting = true;
    startSoftPLC(QLatin1String(HandlerExit), 0);

    // The job thread reads this object: it ends before the object goes.
    wakeJobThread();

    while (!modalPopups.isEmpty()) {
        KWidget *popup = modalPopups.takeLast();
        if (gui.dialogs)
            gui.dialogs->deleteModalPopup(popup);
    }
    if (gui.dialogs)
        gui.dialogs->clearPanelList();
    softPlcQueue.clear();

    // Again, while the link still runs: nothing reaches the board once the motion core stops.
    sendStoreRequest();
    savePositionData();
    stopSaveTimers();

    stopMotionCore();

    if (m_multidevTimer >= 0) {
        killTimer(m_multidevTimer);
        m_multidevTimer = -1;
    }
    m_units.clear();
    if (gui.views)
        gui.views->deleteWorkView3d();

    stopInterpreterThread();
    m_interpreter.reset();
    m_translator.reset();
    multidev_pid_tasks.clear();
    m_macroList.reset();
    m_report.reset();

    stopPendantThread();
    // Every thread that worked for this object has ended, and what did not end in time has
    // been written to the log. From here on the debug log drops every line.
    IsDebug.store(false);
    m_cutcharts.reset();
    m_toolManager.reset();
    m_configureStageTimer.reset();

    for (const QString &name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);

    if (zelpanel_cfg.port)
        zelpanel_cfg.port->close();
    if (zelcnc == this)
        zelcnc = nullptr;
    if (devdrive == m_devDrive.get())
        devdrive = nullptr;
    // The helpers made for this object go with it: a profile change makes new ones.
    if (PLC_Compiler == m_plcCompiler.get())
        PLC_Compiler = nullptr;
    if (PLCBuilder == m_plcBuilderHelper.get())
        PLCBuilder = nullptr;
    // With QCmdRec in view (its header): the records go back through their own operator delete.
    qDeleteAll(m_startHandlerRecords);
}

void ZelCNC::wakeJobThread()
{
    if (!KJob)
        return;
    KJob->exitRequested = true;
    {
        // The job thread tests the flag under this lock before it waits.
        QMutexLocker lock(&KJob->waitLock);
        KJob->wakeUp.wakeAll();
    }
    // Its loop returns on the flag; the thread's event loop then ends at once.
    KJob->thread.quit();
    if (!KJob->thread.wait(JobThreadWaitMs))
        qDebug() << "ZelCNC: the job thread did not end within" << JobThreadWaitMs << "ms";
}

void ZelCNC::stopMotionCore()
{
    if (!Moving)
        return;
    // The store request was queued just now: the writer sends what it holds before the stop,
    // which empties its queue.
    if (Moving->master && Moving->master->writer && Moving->master->writer->isRunning()) {
        QElapsedTimer clock;
        clock.start();
        while (!Moving->master->writer->queue.isEmpty() && clock.elapsed() < LinkDrainWaitMs)
            QThread::msleep(1);
    }
    // The coordinator stops the simulator, the compiler thread and the link; it waits for the
    // link writer with the bound of the other threads here and logs one that did not end.
    passToCoordinator(cmd2core_t::create(C_stop));
    delete Moving;
    Moving = nullptr;
}

void ZelCNC::stopInterpreterThread()
{
    if (!m_interpreter)
        return;
    m_interpreter->runTimer.stop();
    m_interpreter->shortTimer.stop();
    m_interpreter->stepTimer.stop();
    m_interpreter->pauseFlag = false;
    m_interpreter->stopFlag = true;
    if (m_interpreter->wait(InterpreterWaitMs))
        return;
    // Deleted while it runs, it would go on reading what is freed.
    qDebug() << "ZelCNC: the interpreter thread did not end within" << InterpreterWaitMs
             << "ms; terminated";
    m_interpreter->terminate();
    m_interpreter->wait();
}
