// Direct runs of a few G-code lines, MDI lines and the macro the board asks for.
#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>
#include <motion/zelinterpreter.h>
#include <nc/zeljob.h>

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QPointer>
#include <QSaveFile>
#include <memory>

// The retry of a macro the busy machine refused, and the tries before it is dropped.
static const int MacroRetryMs = 300;
static const int MacroTries = 10;
// The keyboard layout modes of the MDI keyboard and the folder dialog's mode of a save.
static const int KeyboardFull = 0;
static const int KeyboardMdi = 2;
static const int FolderDialogSave = 2;

void ZelCNC::initMdiTimers()
{
    m_playMacroTimer.setSingleShot(true);
    connect(&m_playMacroTimer, &QTimer::timeout, this, &ZelCNC::playMacro);
}

void ZelCNC::copyParsedRecords(ZelJob &job, QVector<QCmdRec *> &out)
{
    QMutexLocker locker(&job.jobLock);
    const QVector<QCmdRec *> *parsed = job.processed();
    if (!parsed || parsed->isEmpty())
        parsed = job.records();
    if (!parsed)
        return;
    for (const QCmdRec *record : *parsed)
        out.append(new QCmdRec(*record));
}

bool ZelCNC::fillNumberTemplate(QString &code, const QString &text)
{
    const QString number = text.trimmed();
    double value = 0;
    if (!readFiniteNumber(number, value)) {
        kmessage(tr("Not a number:") + QLatin1Char(' ') + text, 1);
        return false;
    }
    code.replace(QLatin1String("%v"), number);
    return true;
}

bool ZelCNC::directRun(QStringList *lines)
{
    if (!lines)
        return false;
    // The run reaches the timers, the interpreter and the screens of the GUI thread: from
    // another thread it is posted there, in order, and is not handed over yet.
    const QStringList posted = *lines;
    if (offGuiThread(__FILE__, __LINE__, [this, posted] {
            QStringList copy = posted;
            directRun(&copy);
        }))
        return false;
    if (m_notConfigured)
        return false;
    for (const QString &line : qAsConst(*lines))
        appendDebug(line);
    appendDebug(QStringLiteral("::directRun()::end-list"));

    // The flag tells the parser that a direct run is parsed; it never outlives this call, or
    // the next parse of the job would be taken for one.
    m_shortRun = 1;
    struct ShortRunEnd {
        std::atomic<int> &flag;
        ~ShortRunEnd() { flag = 0; }
    } shortRunEnd{m_shortRun};

    if (!directRunJob) {
        directRunJob = new ZelJob(nullptr, true);
        directRunJob->keepAssignments = true;
    }
    directRunJob->initParser(true);
    directRunJob->noExtents = 1;
    directRunJob->parseStringList(*lines);

    std::unique_ptr<QVector<QCmdRec *>> records(new QVector<QCmdRec *>);
    const auto dropRecords = [&records] {
        qDeleteAll(*records);
        records->clear();
    };
    copyParsedRecords(*directRunJob, *records);
    // The variables the lines assigned, with their values.
    QVector<QPair<int, double>> assigned;
    {
        QMutexLocker locker(&directRunJob->jobLock);
        assigned = directRunJob->assignments;
    }
    // Lines that do not parse run nothing, not the records before the fault.
    if (directRunJob->parseError()) {
        const QString fault = directRunJob->parseErrorText();
        appendDebug(QStringLiteral("directRun::Error: ") + fault);
        // Nothing runs: the operator learns why.
        kmessage(tr("Cannot run the lines:") + QLatin1Char(' ') + fault, 1);
        dropRecords();
        assigned.clear();
    }

    bool ignoreArea = false;
    bool ignoreEndSwitch = false;
    const bool motion = isMotionProgram(records.get(), ignoreArea, ignoreEndSwitch);
    if (!isRunningAllowed(3, motion, ignoreArea, ignoreEndSwitch)) {
        appendDebug(QStringLiteral("directRun::Error: running not allowed. Motion:%1<< Limits/Ends "
                                   "ignore:%2/%3")
                        .arg(int(motion))
                        .arg(int(ignoreArea))
                        .arg(int(ignoreEndSwitch)));
        dropRecords();
        return false;
    }
    if (m_workStatus != 0) {
        dropRecords();
        return false;
    }
    // What typed lines assign is the machine's variable from now on, as a program's assignment
    // is for the lines after it: the next direct run and the next job read it, the screen shows
    // it. It is stored as the lines are handed over, ahead of their moves, as a program's parse
    // assigns ahead of the machine. The program's own lines (a macro's parameters) do not
    // reach the machine's variables.
    if (!m_directRunAssigns)
        assigned.clear();
    for (const QPair<int, double> &assignment : qAsConst(assigned))
        setGVariable(assignment.first, assignment.second);
    if (records->isEmpty()) {
        // Lines of assignments alone have run once their variables are stored.
        if (!assigned.isEmpty())
            return true;
        appendDebug(QStringLiteral("directRun::Error: list is empty!"));
        return false;
    }
    m_playerMode = 3;
    setWorkStatus(1);
    m_startTime = m_endTime = QDateTime::currentDateTime();
    m_devDrive->refreshStartTime();
    passToInterpreter(records.release(), m_shortRun);
    return true;
}

void ZelCNC::passToInterpreter(QVector<QCmdRec *> *records, int shortRun)
{
    if (m_interpreter) {
        m_interpreter->InterShortProgram(records, shortRun != 0);
        return;
    }
    qDeleteAll(*records);
    delete records;
}

bool ZelCNC::directRunTyped(QStringList *lines)
{
    if (!lines)
        return false;
    const QStringList posted = *lines;
    if (offGuiThread(__FILE__, __LINE__, [this, posted] {
            QStringList copy = posted;
            directRunTyped(&copy);
        }))
        return false;
    const bool outer = m_directRunAssigns;
    m_directRunAssigns = true;
    const bool ran = directRun(lines);
    m_directRunAssigns = outer;
    return ran;
}

void ZelCNC::directRunConfirmed()
{
    if (m_notConfigured || confirmedDirectRun.isEmpty())
        return;
    QStringList lines = confirmedDirectRun;
    directRun(&lines);
}

void ZelCNC::mdiPlay()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    QString line;
    if (dialogs && dialogs->hasMdiComboBox()) {
        line = dialogs->mdiComboText();
        dialogs->mdiComboSelectLast();
    } else if (dialogs) {
        const QStringList history = dialogs->mdiHistory();
        if (!history.isEmpty())
            line = history.last();
    }
    if (line.isEmpty()) {
        if (const KXmlItem *item = getItem(QStringLiteral("mdi-line")))
            line = item->TextValue;
    }
    qDebug() << "MDI=" << line;
    if (line.isEmpty())
        return;
    QStringList lines{line};
    directRunTyped(&lines);
}

void ZelCNC::mdiPlay2()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || dialogs->keyboardOpen())
        return;
    MdiKeyboardRequest request;
    request.mode = mdi_virtual_keyboard ? KeyboardFull : KeyboardMdi;
    request.width = mdi_width > 0 ? mdi_width : 0;
    request.height = mdi_height > 0 ? mdi_height : 0;
    request.closeOnEnter = mdi_close_on_enter;
    request.center = mdi_center;
    request.move = !mdi_center;
    request.x = mdi_pos_x;
    request.y = mdi_pos_y;
    QPointer<ZelCNC> self(this);
    dialogs->openMdiKeyboard(request, [self](const QString &typed) {
        if (!self)
            return;
        QStringList lines{typed};
        self->directRunTyped(&lines);
    });
}

void ZelCNC::mdiSaveList()
{
    qDebug() << "MDI-save list";
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs)
        return;
    QPointer<ZelCNC> self(this);
    m_mdiSaveDialog = true;
    dialogs->showFolderDialog(
        FolderDialogSave,
        [self] {
            if (self)
                self->mdiSaveListApply();
        },
        [self] {
            if (self)
                self->mdiSaveListCancel();
        });
}

void ZelCNC::mdiSaveListCancel()
{
    m_mdiSaveDialog = false;
}

void ZelCNC::mdiSaveListApply()
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    if (!dialogs || !m_mdiSaveDialog || !dialogs->hasMdiComboBox())
        return;
    qDebug() << "ZelCNC::mdiSaveListApply()";
    QString folder = dialogs->folderDialogPath();
    if (folder.isEmpty())
        folder = dialogs->folderDialogTreeItem();
    if (folder.isEmpty()) {
        folder = xml_cfg.dnc_folder;
        qDebug() << "mdiSaveListApply()>>Selected-Empty: " << folder;
    }
    const QString name = dialogs->folderDialogName();
    const auto closeDialog = [this, dialogs] {
        dialogs->closeFolderDialog();
        m_mdiSaveDialog = false;
    };
    if (name.isEmpty()) {
        qDebug() << "mdiSaveListApply(): no file name";
        kmessage(tr("File name not given. Saving MDI history failed."), 1);
        closeDialog();
        return;
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".nc");
    qDebug() << "MDI>>ncSaveAs():" << path;
    QByteArray text;
    for (const QString &entry : dialogs->mdiComboEntries())
        text += entry.trimmed().toLatin1() + "\r\n";
    // The lines reach the file whole or not at all: the old file stays on any failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qWarning() << "mdiSaveListApply():" << path << file.errorString();
        file.cancelWriting();
        kmessage(tr("Saving MDI history failed."), 1);
    }
    closeDialog();
}

void ZelCNC::playMacro()
{
    qDebug() << "??PLAY-MACRO:::" << requestedMacro << macroRetryCount;
    const bool configured = !m_notConfigured;
    const bool allowed = configured && isRunningAllowed(3, true, false, false) && m_workStatus == 0;
    qDebug() << "PLAY-MACRO:::" << configured << allowed;
    if (allowed) {
        QStringList lines{requestedMacro};
        directRun(&lines);
        requestedMacro.clear();
        macroRetryCount = 0;
        return;
    }
    if (++macroRetryCount < MacroTries) {
        m_playMacroTimer.start(MacroRetryMs);
        return;
    }
    requestedMacro.clear();
    macroRetryCount = 0;
}
