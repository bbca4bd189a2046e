#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/kdiskmanager.h>
#include <motion/devdrive.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>

// Saving of the profile documents. The requests run on the GUI thread and mark documents for
// the configuration writer; the writes run on the writer's thread. A write refreshes and copies
// its document under the registry's document lock and writes the copy outside it, so the GUI
// thread waits for the copy at most, never for the disk, and the writer never sees a document
// half-changed. The texts the copy writes have storage of their own, and it holds no pointer
// into the live tree. Whatever changes an item through its pointer while the writer may run (a
// G-variable's effect, say) takes the lock as well: an attribute rewritten during the copy
// would leave the copy holding freed data.

// `text` in storage of its own; a null text stays null.
static QString ownText(const QString &text)
{
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

// Gives the texts that the writer writes of `item` (element name, attributes, contents) storage
// of their own and drops the links to the screens and to the live tree: nothing done to the
// live tree after the copy reaches what the writer writes.
static void makeItemIndependent(KXmlItem *item)
{
    item->Widget = nullptr;
    item->Display = nullptr;
    item->Tag = ownText(item->Tag);
    item->Text = ownText(item->Text);
    item->TextValue = ownText(item->TextValue);
    item->setAttributes(item->Attributes);
}

// The same for every item of the subtree.
static void makeIndependent(KXmlItem *top)
{
    top->findFirst([](KXmlItem *item, int) {
        makeItemIndependent(item);
        return false;
    });
}

// A copy of `doc` to write: the items, the file and root names and the reserve request.
static std::unique_ptr<KXmlConfig> snapshotOf(KXmlConfig *doc, bool reserve)
{
    std::unique_ptr<KXmlConfig> copy(new KXmlConfig);
    delete copy->Root;
    copy->Root = new KXmlItem(*doc->Root);
    copy->Root->Parent = nullptr;
    makeIndependent(copy->Root);
    copy->Tail = copy->Root;
    copy->FileName = ownText(doc->FileName);
    copy->RootName = ownText(doc->RootName);
    copy->Reserve = reserve;
    return copy;
}

// Why `doc` may not be written now, or an empty text.
static QString unwritable(KXmlConfig *doc, bool blocked)
{
    if (doc->FileName.isEmpty())
        return QStringLiteral("no file loaded");
    // A relative name would land in whatever the working directory is.
    if (QFileInfo(doc->FileName).isRelative())
        return QStringLiteral("no profile path");
    if (blocked)
        return QStringLiteral("no good copy was loaded");
    return QString();
}

std::unique_ptr<KXmlConfig> ZelCNC::documentSnapshot(KXmlConfig *doc, bool reserve)
{
    QMutexLocker lock(m_registry.documentLock());
    const QString reason = unwritable(doc, documentBlocked(doc));
    if (!reason.isEmpty()) {
        qDebug() << "ZelCNC: not saved," << reason << ":" << doc->RootName << doc->FileName;
        return nullptr;
    }
    return snapshotOf(doc, reserve);
}

void ZelCNC::writeSnapshot(KXmlConfig *doc, KXmlConfig *copy)
{
    const QString name = copy->FileName;
    copy->saveXml();
    if (copy->FileName != name) {
        // The save chose the file (the PLC builder's configuration): the document follows.
        QMutexLocker lock(m_registry.documentLock());
        if (doc->FileName == name)
            doc->FileName = copy->FileName;
    }
}

void ZelCNC::saveDocument(KXmlConfig *doc, bool reserve)
{
    if (const std::unique_ptr<KXmlConfig> copy = documentSnapshot(doc, reserve))
        writeSnapshot(doc, copy.get());
}

void ZelCNC::saveVariablesDocument(bool reserve, bool refresh)
{
    KXmlConfig *doc = m_registry.variablesDocument();
    std::unique_ptr<KXmlConfig> copy;
    {
        // The copy is the refreshed state: nothing changes the document between the two.
        QMutexLocker lock(m_registry.documentLock());
        bool write = true;
        if (refresh) {
            refreshVariablesDocument();
            write = m_registry.variablesChanged();
            if (!write)
                qDebug() << "Skip writing CNC-Variables ????";
            m_registry.setVariablesChanged(false);
        }
        if (write)
            copy = documentSnapshot(doc, reserve);
    }
    if (copy)
        writeSnapshot(doc, copy.get());
}

void ZelCNC::refreshVariablesDocument()
{
    QMutexLocker lock(m_registry.documentLock());
    removeItem(QStringLiteral("merge-lines-tolerance"));
    // Stored afresh with every save, which marks the document changed: a requested save always
    // writes. Updated in place, since mirrors and displays keep pointers to the items.
    addItem(QStringLiteral("cnc-gvariable-5522"), getFVariable(5522));
    addItem(QStringLiteral("cnc-gvariable-7070"), getFVariable(7070));
    m_registry.setVariablesChanged(true);
    addItem(QStringLiteral("cnc-config-save-counter"), double(m_configSaveCounter.load()));

    QList<text_variable_t> strings;
    KFlipTransformation flip;
    QString operate, editor, library;
    {
        QMutexLocker state(&m_stateLock);
        strings = m_stringVariables;
        flip = m_jobFlip;
        operate = m_filenameOperate;
        editor = m_filenameEditor;
        library = m_filenameLibrary;
    }
    for (const text_variable_t &variable : strings)
        addItem(QStringLiteral("cnc-svariable-") + QString::number(variable.number), variable.text);

    for (int n = 0; n < int(m_storeMarks.size()); ++n) {
        if (!m_storeMarks[n].exchange(false))
            continue;
        const QString name = GVariablePrefix + QString::number(n);
        if (KXmlItem *item = getItem(name)) {
            item->Value = getFVariable(n);
        } else {
            item = addItem(name, getFVariable(n));
            item->setAttribute(QStringLiteral("hint"), QStringLiteral("Added from Software PLC"));
        }
    }

    const ZelXPoint position = m_devDrive->machinePosition();
    for (int i = 0; i < 8; ++i) {
        const QString stop = QStringLiteral("current-state-stop-position-") + QString::number(i);
        if (KXmlItem *item = getItem(stop))
            item->setValue(getFVariable(5461 + i));
        else
            addItem(stop, getFVariable(5461 + i));
        addItem(QStringLiteral("current-state-current-position-") + QString::number(i),
                position.get(i));
    }
    addItem(QStringLiteral("current-state-line-number-stop"), double(m_currentLine.load()));
    addItem(QStringLiteral("current-state-line-number-2stop"), double(m_currentNCLine.load()));

    ZelXPoint start;
    if (jobStartPoint(start)) {
        KXmlItem *item = addItem(QStringLiteral("current-state-program-start-position"), 0.0);
        static const char *const axes[] = {"x", "y", "z", "a", "b", "c", "u", "v"};
        // With its decimals: a start point cut to whole units would resume elsewhere.
        for (int i = 0; i < 8; ++i)
            item->setAttributeD(QLatin1String(axes[i]), start.get(i));
    }

    addItem(QStringLiteral("nc-transform-angle-sheet"), flip.angleSheet);
    addItem(QStringLiteral("nc-transform-angle"), flip.angle);
    addItem(QStringLiteral("nc-transform-flip-x"), flip.mirrorX ? 1.0 : 0.0);
    addItem(QStringLiteral("nc-transform-flip-y"), flip.mirrorY ? 1.0 : 0.0);
    addItem(QStringLiteral("nc-transform-flip-xy"), flip.swapXY ? 1.0 : 0.0);

    addItem(QStringLiteral("filename-nc-operate"), operate);
    addItem(QStringLiteral("filename-nc-editor"), editor);
    addItem(QStringLiteral("filename-nc-library"), library);

    QVector<KXmlItem *> all;
    m_registry.variablesDocument()->Root->buildList(&all);
    for (KXmlItem *item : all) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (!name.startsWith(GVariablePrefix))
            continue;
        bool ok = false;
        const double number = name.mid(GVariablePrefix.size()).toDouble(&ok);
        if (ok)
            item->setValue(getFVariable(int(number)));
    }
}

// Requests.

void ZelCNC::requestWrite(void (KDiskManager::*request)())
{
    if (m_diskManager)
        (m_diskManager.get()->*request)();
}

void ZelCNC::saveXml(bool reserv)
{
    if (!m_diskManager)
        return;
    if (reserv)
        m_diskManager->reservedCopy = true;
    requestWrite(&KDiskManager::setWriteXmlXConfig);
    requestWrite(&KDiskManager::setWriteXmlFConfig);
}

void ZelCNC::saveXmlXConfig()
{
    requestWrite(&KDiskManager::setWriteXmlXConfig);
}

void ZelCNC::saveXmlFConfig()
{
    requestWrite(&KDiskManager::setWriteXmlFConfig);
}

void ZelCNC::saveXmlSConfig()
{
    requestWrite(&KDiskManager::setWriteXmlSConfig);
}

void ZelCNC::saveXmlLConfig()
{
    requestWrite(&KDiskManager::setWriteXmlLConfig);
}

void ZelCNC::saveXmlTConfig()
{
    m_registry.toolsSaveTimer()->stop();
    requestWrite(&KDiskManager::setWriteXmlTConfig);
}

void ZelCNC::saveXmlPConfig()
{
    requestWrite(&KDiskManager::setWritePXml);
}

void ZelCNC::clearReservedCopy()
{
    if (m_diskManager)
        m_diskManager->reservedCopy = false;
}

void ZelCNC::incConfigSaveCounter()
{
    ++m_configSaveCounter;
}

// Writes.

void ZelCNC::saveXmlPConfig_thread() {}

void ZelCNC::saveXmlXConfig_thread(bool reserve)
{
    saveVariablesDocument(reserve, true);
    emit itemValueChanged(QString());
    emit itemPlcValueChanged(QString());
}

void ZelCNC::saveXmlFConfig_thread()
{
    saveDocument(m_registry.plcDocument(), false);
    emit itemValueChanged(QString());
    emit itemPlcValueChanged(QString());
}

void ZelCNC::saveXmlTConfig_thread()
{
    saveDocument(m_registry.toolsDocument(), false);
}

void ZelCNC::saveXmlSConfig_thread()
{
    saveDocument(m_registry.screenDocument(), false);
}

void ZelCNC::saveXmlLConfig_thread()
{
    // The pointer read and the copy made in one hold of the lock: the shape panel deletes a
    // document only after taking it off, under the same lock. Nothing of the document is
    // touched after the copy.
    std::unique_ptr<KXmlConfig> copy;
    {
        QMutexLocker lock(m_registry.documentLock());
        if (KXmlConfig *library = m_registry.libraryDocument())
            copy = documentSnapshot(library, false);
    }
    if (copy)
        copy->saveXml();
}

void ZelCNC::saveAllXML()
{
    saveDocument(m_registry.plcDocument(), false);
    saveVariablesDocument(false, false);
}

// Delayed saves.

void ZelCNC::savePositionAndClear()
{
    sendStoreRequest();
    savePositionData();
    setGVariable(5900, 1);
}

void ZelCNC::saveXmlVConfigDelayed(int delay)
{
    if (delay != 0) {
        // With the SSD setting the last request counts, otherwise the first deadline holds.
        if (ssdOptimization || !m_variablesSaveTimer.isActive())
            m_variablesSaveTimer.start(delay);
        return;
    }
    if (ssdOptimization && m_workStatus != 0) {
        m_variablesSaveTimer.start(2000);
        return;
    }
    m_variablesSaveTimer.stop();
    saveXmlXConfig();
    savePositionData();
    setGVariable(5900, 1);
}

void ZelCNC::saveXmlPConfigDelayed(int delay)
{
    setGVariable(5900, 0);
    if (delay != 0 || (ssdOptimization && m_workStatus != 0)) {
        m_positionSaveTimer.start(2000);
        return;
    }
    m_positionSaveTimer.stop();
    saveXmlPConfig();
    savePositionAndClear();
}

void ZelCNC::saveXml2ConfigDelayed(int delay)
{
    setGVariable(5900, 0);
    if (delay != 0) {
        m_progressSaveTimer.start(delay);
        return;
    }
    if (ssdOptimization && m_workStatus != 0) {
        m_progressSaveTimer.start(15000);
        return;
    }
    m_progressSaveTimer.stop();
    saveXmlPConfig();
    if (m_workStatus != 0) {
        m_progressSaveTimer.start(5000);
        return;
    }
    savePositionAndClear();
}

void ZelCNC::checkXmlDuplicates()
{
    QElapsedTimer elapsed;
    elapsed.start();
    QMutexLocker lock(m_registry.documentLock());
    QVector<KXmlItem *> all;
    m_registry.variablesDocument()->Root->buildList(&all);
    QStringList names;
    names.reserve(all.size());
    for (const KXmlItem *item : all)
        names << item->attribute(QStringLiteral("name"));
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty())
            continue;
        for (int j = 0; j < names.size(); ++j) {
            if (j != i && names.at(j) == names.at(i))
                qDebug() << tr("Error: Duplicated XmlItem") + QLatin1Char(':') << names.at(i);
        }
    }
    qDebug().noquote() << "CheckDuplicates:" << elapsed.elapsed();
}

// Machine state that the variables save stores.

void ZelCNC::markGVariableStore(int n)
{
    if (n >= 0 && n < int(m_storeMarks.size()))
        m_storeMarks[n] = true;
}

void ZelCNC::setCurrentProgress(int record, int line)
{
    m_currentLine = record;
    m_currentNCLine = line;
    setGVariable(6063, line);
}

void ZelCNC::setFilenameEditor(const QString &name)
{
    QMutexLocker lock(&m_stateLock);
    m_filenameEditor = name;
}

void ZelCNC::setFilenameLibrary(const QString &name)
{
    QMutexLocker lock(&m_stateLock);
    m_filenameLibrary = name;
}

void ZelCNC::setJobFlip(const KFlipTransformation &flip)
{
    QMutexLocker lock(&m_stateLock);
    m_jobFlip = flip;
}

bool ZelCNC::jobStartPoint(ZelXPoint &point)
{
    Q_UNUSED(point);
    return false;
}

