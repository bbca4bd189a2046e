#include <machine/zelmeasurementbase.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>

#include <core/kdiskmanager.h>
#include <core/kglobal.h>
#include <core/xmltext.h>
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/passworddigest.h>

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Loading of the profile files into the documents and item lists, with the fallback copies that
// saving leaves behind. Runs on the GUI thread; the configuration writer is held meanwhile.

QString forced_server_port;
QString forced_lan_address;
QString forced_lan_interface;

class ZelCNC::WriterHold
{
public:
    explicit WriterHold(ZelCNC *core) : m_core(core) { m_core->holdWriter(); }
    ~WriterHold() { m_core->releaseWriter(); }
    WriterHold(const WriterHold &) = delete;
    WriterHold &operator=(const WriterHold &) = delete;

private:
    ZelCNC *m_core;
};

void ZelCNC::holdWriter()
{
    if (m_writerHolds++ == 0 && m_diskManager)
        m_diskManager->holdWrites();
}

void ZelCNC::releaseWriter()
{
    if (m_writerHolds > 0 && --m_writerHolds == 0 && m_diskManager)
        m_diskManager->releaseWrites();
}

static QStringList withBackups(const QString &path, const QStringList &suffixes)
{
    QStringList candidates{path};
    for (const QString &suffix : suffixes)
        candidates << path + suffix;
    return candidates;
}

static void logXmlError(const QString &path, const QXmlStreamReader &reader)
{
    qDebug() << path << "::xml Error=" << reader.error() << reader.errorString()
             << "line:" << reader.lineNumber();
}

// Opens a candidate and checks that it holds one whole XML document: a root element and its
// closing tag, well-formed throughout. Its size does not matter: a small profile saves small
// files. A copy that is empty, cut short or damaged anywhere is passed over: a half-read copy
// must never become the document that the next save writes over the good copies.
static bool openWholeXml(QFile &file, const QString &path)
{
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "ZelCNC:Error opening file:" << path;
        return false;
    }
    QXmlStreamReader check(&file);
    if (check.readNextStartElement()) {
        while (!check.atEnd())
            check.readNext();
    }
    if (check.hasError() || !file.seek(0)) {
        logXmlError(path, check);
        qDebug() << "ZelCNC: skipped, not a whole XML document:" << path;
        file.close();
        return false;
    }
    return true;
}

static void reportMissing(const QString &path)
{
    kmessage(QObject::tr("Cannot read the profile file:") + QLatin1Char(' ') + path, 1);
}

ZelCNC::LoadResult ZelCNC::loadCandidates(const QStringList &candidates, KXmlConfig *doc,
                                          const QString &mainName, QList<KXmlItem> *list)
{
    QMutexLocker lock(m_registry.documentLock());
    bool anyOnDisk = false;
    // The item list points into the documents.
    itemList.clear();
    for (const QString &path : candidates) {
        doc->clear();
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        anyOnDisk = true;
        QFile file;
        if (!openWholeXml(file, path))
            continue;
        QXmlStreamReader reader(&file);
        reader.readNextStartElement();
        parseSettings(reader, doc, mainName, list);
        file.close();
        qDebug() << "ZelCNC: loaded" << path;
        return LoadResult::Loaded;
    }
    return anyOnDisk ? LoadResult::AllFailed : LoadResult::NoCandidate;
}

void ZelCNC::setDocumentBlocked(KXmlConfig *doc, bool blocked)
{
    QMutexLocker lock(m_registry.documentLock());
    m_blocked[doc] = blocked;
}

bool ZelCNC::documentBlocked(KXmlConfig *doc)
{
    QMutexLocker lock(m_registry.documentLock());
    return m_blocked.value(doc, false);
}

QString ZelCNC::profileDir() const
{
    const QString dir = kglobal.profileFolder(kglobal.currentProfile);
    if (QDir(dir).exists())
        return dir;
    qDebug() << "Profile:" << kglobal.currentProfile
             << " wasn't found in the profiles, trying resources;";
    return QStringLiteral(":/") + dir;
}

// The file itself, or its built-in copy when it does not exist.
static QString orResource(const QString &path)
{
    return QFile::exists(path) ? path : QStringLiteral(":/") + path;
}

void ZelCNC::loadXMLs()
{
    // A reload runs while the timers and the writer are active: no delayed save may fire and
    // no write may run while the documents are emptied and read again.
    stopSaveTimers();
    m_registry.plcPushTimer()->stop();
    WriterHold hold(this);
    QMutexLocker lock(m_registry.documentLock());
    // A reload starts from empty lists, as a new core object does.
    itemList.clear();
    configItems.clear();
    plcMessageItems.clear();
    includeList.clear();
    pendingWorkCoordinates.clear();
    m_registry.forgetIncludedFiles();

    readPinsH();
    m_registry.variablesDocument()->clear();
    const QString dir = profileDir();

    const QString configPath = orResource(dir + QStringLiteral("/cnc-config.xml"));
    {
        QFile file(configPath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QXmlStreamReader reader(&file);
            if (reader.readNextStartElement())
                parseConfig(reader, &configItems, false);
            else
                qDebug() << "xml Error=" << reader.error() << reader.errorString();
            file.close();
            secureConfigServerPassword(configPath);
        } else {
            qDebug() << "ZelCNC:Error opening file:" << configPath;
            reportMissing(configPath);
        }
    }

    const QString screenPath = orResource(dir + QStringLiteral("/cnc-screen.xml"));
    {
        QFile file(screenPath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QXmlStreamReader reader(xmlWithLatin1Fallback(file.readAll(), screenPath));
            if (reader.readNextStartElement())
                parseConfig(reader, &configItems, false);
        } else {
            reportMissing(screenPath);
        }
    }

    loadXmlRVariables(dir);
    m_registry.toolsDocument()->clear();
    loadXmlVariables(dir);
    loadXmlTools(dir);
    loadXmlMessages(dir);
    loadXmlPosition(dir);

    bool portOk = false;
    const int port = forced_server_port.toInt(&portOk);
    const bool portForced = !forced_server_port.isEmpty() && portOk;
    if (portForced) {
        serverListenPort = port;
        qDebug() << "Server Listen port forced to: " << port;
    }
    // A TCP port is 1 to 65535: another one asked for gives no server, and the operator hears
    // why (the profile's 0 or -1 means no server and says nothing).
    if ((portForced && port < 1) || serverListenPort > 65535) {
        kmessage(tr("Command server: port %1 is not a port from 1 to 65535; no server started.")
                     .arg(serverListenPort),
                 1);
        serverListenPort = 0;
    }
    if (!forced_lan_address.isEmpty())
        controllerAddress = forced_lan_address;
    if (forced_lan_interface == QLatin1String("U"))
        controllerProtocol = 2;
    else if (forced_lan_interface == QLatin1String("T"))
        controllerProtocol = 1;
    else if (forced_lan_interface == QLatin1String("s"))
        controllerProtocol = 0;

    const QString messagesPath = orResource(dir + QStringLiteral("/plc-messages.xml"));
    {
        QFile file(messagesPath);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QXmlStreamReader reader(&file);
            if (!reader.readNextStartElement()) {
                qDebug() << "xml Error=" << reader.error() << reader.errorString();
            } else if (reader.name() != QLatin1String("plc-messages") ||
                       reader.attributes().value(QStringLiteral("version")) !=
                           QLatin1String("1.0")) {
                reader.raiseError(QStringLiteral("The file is not a zelPLC-messages"));
            } else {
                parseConfig(reader, &plcMessageItems, false);
                for (KXmlItem &item : plcMessageItems) {
                    bool ok = false;
                    const int id =
                        attributeNumberToInt(item.attribute(QStringLiteral("number")), &ok);
                    item.Id = ok ? id : -1;
                }
            }
        } else {
            reportMissing(messagesPath);
        }
    }

    loadXmlPLC(dir);
    parseHotKeys();
    collectItemList();

    startZelServer(serverListenPort > 0 ? serverListenPort : 0);

    initCamera();
    if (multidevEnabled)
        initMultidev();
    for (const QString &name : QStringList(pendingWorkCoordinates))
        updateWorkCoordinate(name);

    QElapsedTimer elapsed;
    elapsed.start();
    runSettingsReaders();
    qDebug() << "(2)ParseTime::" << elapsed.elapsed();
    // After the settings readers: they set the pulses per unit, the axis mapping and the
    // angular unit that the step values are made of.
    computeStepsPerUnit();

    KXmlItem *item9800 = getItem(QStringLiteral("cnc-gvariable-9800"));
    qDebug() << "get--9800::" << item9800;
    if (!item9800) {
        setGVariable(9800, 1);
        addItem(QStringLiteral("cnc-gvariable-9800"), 1.0);
    }
    if (laserWorkEnabled())
        jsonCutchartLoad();
}

void ZelCNC::computeStepsPerUnit()
{
    for (int i = 0; i < 8; ++i) {
        double value = axisPulsesPerUnit[i];
        const int code = axis_mapping[i];
        if (rotaryAxisCode(code)) {
            if (angularUnit == 0)
                value *= 0.017453292519943295;
            else if (angularUnit == 2)
                value *= 0.015707963267948967;
            qDebug() << "setVariable(GVAR_STEP_PER_UNIT+i,a);" << i << value;
        }
        setVariable(5530 + i, value);
    }
}

void ZelCNC::loadXmlRVariables(QString dir)
{
    WriterHold hold(this);
    const QString path = dir + QStringLiteral("/cnc-variables-ro.xml");
    if (loadCandidates({path}, m_registry.readOnlyDocument(), path,
                       &configItems) == LoadResult::AllFailed)
        qDebug() << "ZelCNC::XML Read::Error opening file:" << path;
}

void ZelCNC::loadXmlVariables(QString dir)
{
    WriterHold hold(this);
    KXmlConfig *doc = m_registry.variablesDocument();
    const QString main = dir + QStringLiteral("/cnc-variables.xml");
    LoadResult result;
    {
        QMutexLocker lock(m_registry.documentLock());
        // Before anything can save it: the main file, even when a backup is read.
        doc->FileName = main;
        result = loadCandidates(withBackups(main, {".bk0", ".bk1", ".sync", ".reserved"}),
                                doc, main, &configItems);
        setDocumentBlocked(doc, result == LoadResult::AllFailed);
    }
    if (result == LoadResult::AllFailed) {
        kmessage(tr("No readable copy of the machine variables; they are not saved until a "
                    "good copy is loaded:") +
                     QLatin1Char(' ') + main,
                 1);
        return;
    }
    if (result == LoadResult::NoCandidate) {
        qDebug() << "ZelCNC: no variables file yet:" << main;
        return;
    }
    emit itemValueChanged(QString());
    addDefaultVariables();
}

void ZelCNC::addDefaultVariables()
{
    QMutexLocker lock(m_registry.documentLock());
    auto addDefault = [this](int number, double value) {
        const QString name = QStringLiteral("cnc-gvariable-") + QString::number(number);
        if (!getItem(name))
            addItem(name, value);
    };
    for (int n : {5785, 5786, 5787, 8339})
        addDefault(n, 0);
    for (int n = 8931; n <= 8936; ++n)
        addDefault(n, 1);
    for (int n = 8941; n <= 8946; ++n)
        addDefault(n, 1);
    for (int n = 0; n < 4; ++n) {
        const KXmlItem *macro =
            getItem(QStringLiteral("macro-config-homing-") + QString::number(n));
        if (!macro)
            continue;
        double length = 0;
        if (readProfileNumber(macro->attribute(QStringLiteral("move-length")), length))
            setVariable(8931 + n, length);
        setVariable(8941 + n,
                    macro->attribute(QStringLiteral("direction")) == QLatin1String("-") ? -1 : 1);
    }
    for (int n = 8180; n <= 8183; ++n)
        addDefault(n, 0);
}

void ZelCNC::loadXmlTools(QString dir)
{
    WriterHold hold(this);
    KXmlConfig *doc = m_registry.toolsDocument();
    const QString main = dir + QStringLiteral("/cnc-tools.xml");
    QMutexLocker lock(m_registry.documentLock());
    doc->FileName = main;
    const LoadResult result =
        loadCandidates(withBackups(main, {".bk0", ".bk1", ".sync", ".reserved"}), doc, main,
                       &configItems);
    setDocumentBlocked(doc, result == LoadResult::AllFailed);
    if (result == LoadResult::AllFailed)
        kmessage(tr("No readable copy of the tool table; it is not saved until a good copy is "
                    "loaded:") +
                     QLatin1Char(' ') + main,
                 1);
}

void ZelCNC::loadXmlMessages(QString dir)
{
    WriterHold hold(this);
    KXmlConfig temporary;
    QList<KXmlItem> temporaryList;
    const QString main = dir + QStringLiteral("/cnc-messages.xml");
    loadCandidates(withBackups(main, {".reserved"}), &temporary, main, &temporaryList);
}

void ZelCNC::loadXmlPosition(QString dir)
{
    WriterHold hold(this);
    KXmlConfig *doc = m_registry.positionDocument();
    const QString main = dir + QStringLiteral("/cnc-position.xml");
    if (loadCandidates(withBackups(main, {".bk0", ".bk1", ".bk2"}), doc, main, &configItems) !=
        LoadResult::Loaded)
        loadCandidates({QStringLiteral(":/") + main}, doc, main, &configItems);
    emit itemValueChanged(QString());
}

void ZelCNC::loadXmlPLC(QString dir)
{
    WriterHold hold(this);
    QMutexLocker lock(m_registry.documentLock());
    m_plcBuilder = true;
    const QString folderPath = dir + QStringLiteral("/plc/hard");
    KXmlConfig *doc = m_registry.plcDocument();
    itemList.clear();
    doc->clear();
    // No file until one is read: an empty document is never saved over the folder's files.
    doc->FileName.clear();
    qDebug() << "loadXmlPLC(" << dir << ")";

    QDir folder(folderPath);
    if (!folder.exists() || folder.entryList(QDir::Files).isEmpty()) {
        qDebug().noquote() << QStringLiteral("Folder with PLC-Configs \"") + folderPath +
                                  QStringLiteral("\" does not exists. Trying to load from "
                                                 "resources.");
        folder.setPath(QStringLiteral(":/") + folderPath);
    }
    folder.setNameFilters({"*.xml", "*.sync", "*.bk0", "*.reserved"});
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Name);
    qDebug() << "loadXmlPLC:" << folder.path();

    const QFileInfoList entries = folder.entryInfoList();
    bool loaded = false;
    for (int i = 0; i < entries.size() && !loaded; ++i) {
        const QString path = entries.at(i).filePath();
        qDebug() << "readXml:" << path;
        QString tried = path;
        for (const QString &suffix : {QString(), QStringLiteral(".sync"), QStringLiteral(".bk0"),
                                      QStringLiteral(".reserved")}) {
            if (!suffix.isEmpty())
                qDebug() << "ERROR==" << tried;
            tried = path + suffix;
            QXmlStreamReader reader;
            if (tryReadPlcXml(tried, reader, folder, i)) {
                loaded = true;
                qDebug() << "ZelCNC: loaded" << tried;
                break;
            }
        }
        if (!loaded)
            qDebug() << "Error load PLC configuration:: " << path;
    }
    if (!loaded)
        kmessage(tr("No readable PLC configuration in") + QLatin1Char(' ') + folderPath, 1);
    emit itemPlcValueChanged(QString());
}

bool ZelCNC::tryReadPlcXml(QString file, QXmlStreamReader &reader, QDir &folder, int index)
{
    qDebug() << "tryReadPlcXml(" << file << ")";
    const QFileInfo info(file);
    if (!info.exists() || info.size() == 0) {
        qDebug() << "ERROR::NO==FILE==" << file;
        return false;
    }
    const QFileInfoList entries = folder.entryInfoList();
    const QString entry =
        index >= 0 && index < entries.size() ? entries.at(index).filePath() : file;
    bool result = false;
    QFile source;
    if (openWholeXml(source, file)) {
        reader.setDevice(&source);
        if (!reader.readNextStartElement()) {
            qDebug() << "xml Error=" << reader.error() << reader.errorString();
        } else if (reader.name() != QLatin1String("plc-configuration") ||
                   reader.attributes().value(QStringLiteral("version")) != QLatin1String("1.0")) {
            reader.raiseError(QStringLiteral("The file is not an zelPLC version 1.0 file."));
        } else {
            QString name = entry;
            name.remove(QLatin1String(".bk0"));
            name.remove(QLatin1String(".sync"));
            name.remove(QLatin1String(".reserved"));
            parseSettings(reader, m_registry.plcDocument(), name, nullptr);
            result = true;
        }
        reader.clear();
        source.close();
    }
    qDebug() << "tryReadPlcXml==RESULT==" << (result ? "true" : "false");
    return result;
}

void ZelCNC::loadLibXML(const QString &name, KXmlConfig *doc)
{
    if (!doc)
        return;
    QMutexLocker lock(m_registry.documentLock());
    m_registry.setLibraryDocument(doc);
    // The library is read relative to the working directory; the save goes back to the file
    // read, wherever the working directory is then.
    const QString path = QFileInfo(name + QStringLiteral(".xml")).absoluteFilePath();
    QFile file(path);
    bool loaded = false;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QXmlStreamReader reader(&file);
        if (reader.readNextStartElement()) {
            parseSettings(reader, doc, path, nullptr);
            loaded = !reader.hasError();
        } else {
            qDebug() << "xml Error=" << reader.error() << reader.errorString();
        }
    } else {
        qDebug() << "loadLibXML : Error opening file:" << path;
    }
    // A library that did not read whole is not written back over its file.
    setDocumentBlocked(doc, !loaded);
}

void ZelCNC::setLibraryDocument(KXmlConfig *doc)
{
    QMutexLocker lock(m_registry.documentLock());
    m_registry.setLibraryDocument(doc);
}

void ZelCNC::forgetLibXML(KXmlConfig *doc)
{
    if (!doc)
        return;
    QMutexLocker lock(m_registry.documentLock());
    if (m_registry.libraryDocument() == doc)
        m_registry.setLibraryDocument(nullptr);
    // A later document made at the same address starts unblocked.
    m_blocked.remove(doc);
}

void ZelCNC::initCamera()
{
    m_visionTest = 0;
    if (m_measurement)
        m_measurement->initCamera();
}

namespace {
ZelCNC::ServerFactory &serverFactory()
{
    static ZelCNC::ServerFactory factory;
    return factory;
}
} // namespace

void ZelCNC::setServerFactory(ServerFactory factory)
{
    serverFactory() = std::move(factory);
}

namespace {

const char *const ServerTextItems[] = {"cnc-server-password", "cnc-server-listen-address"};

// A server item written as a number is not used: it is named to the operator.
void reportWrongKind(const KXmlItem &item, const QString &where)
{
    if (item.Tag == QLatin1String("text-value"))
        return;
    kmessage(QObject::tr("The item %1 in %2 is not a text item (text-value) and is not used.")
                 .arg(item.attribute(QStringLiteral("name")), where),
             1);
}

// Replaces the content of every text item `name` of the XML file `path` by `text`, keeping the
// rest of the file as it reads. The new file is written whole before it takes the old one's
// place, so a failure leaves the old file.
bool replaceItemText(const QString &path, const QString &name, const QString &text)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamReader reader(&source);
    QXmlStreamWriter writer(&target);
    int depth = 0; // inside the item being replaced
    bool replaced = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (depth > 0) {
            // The old content is dropped; the item's end writes the new one.
            if (reader.isStartElement()) {
                ++depth;
            } else if (reader.isEndElement() && --depth == 0) {
                writer.writeCharacters(text);
                writer.writeCurrentToken(reader);
                replaced = true;
            }
            continue;
        }
        writer.writeCurrentToken(reader);
        if (reader.isStartElement() && reader.name() == QLatin1String("text-value") &&
            reader.attributes().value(QStringLiteral("name")) == name)
            depth = 1;
    }
    if (reader.hasError() || !replaced || writer.hasError()) {
        target.cancelWriting();
        return false;
    }
    return target.commit();
}

} // namespace

KXmlItem *ZelCNC::serverItem(const QString &name)
{
    return ZelSettingsReader(*this).item(name);
}

void ZelCNC::secureServerPassword()
{
    for (const char *name : ServerTextItems) {
        if (const KXmlItem *item = m_registry.getItem(QLatin1String(name)))
            reportWrongKind(*item, m_registry.variablesDocument()->FileName);
    }
    KXmlItem *item = m_registry.getItem(QStringLiteral("cnc-server-password"));
    if (!item || item->Tag != QLatin1String("text-value") || item->TextValue.isEmpty() ||
        PasswordDigest::isDigest(item->TextValue))
        return;
    item->TextValue = PasswordDigest::make(item->TextValue);
    markItemChanged(item);
    qDebug() << "ZelServer: the server password is now kept as its digest";
    // The file gets the digest now, not at the next save: a run that ends without one would
    // leave the clear text in it.
    const QString path = m_registry.variablesDocument()->FileName;
    if (!path.isEmpty() && QFileInfo::exists(path))
        keepDigestInFile(path, item->TextValue);
}

void ZelCNC::keepDigestInFile(const QString &path, const QString &digest)
{
    // A built-in profile is not written; its items hold the digest from here on.
    if (path.startsWith(QLatin1String(":/")))
        return;
    if (replaceItemText(path, QStringLiteral("cnc-server-password"), digest))
        qDebug() << "ZelServer: the server password in" << path << "is now kept as its digest";
    else
        kmessage(tr("The server password in %1 is in clear text and could not be replaced by "
                    "its digest.")
                     .arg(path),
                 1);
}

void ZelCNC::secureConfigServerPassword(const QString &path)
{
    QMutexLocker lock(m_registry.documentLock());
    const QString passwordName = QStringLiteral("cnc-server-password");
    QString digest;
    for (KXmlItem &item : configItems) {
        const QString name = item.attribute(QStringLiteral("name"));
        bool server = false;
        for (const char *serverName : ServerTextItems)
            server = server || name == QLatin1String(serverName);
        if (!server)
            continue;
        reportWrongKind(item, path);
        if (name != passwordName || item.Tag != QLatin1String("text-value") ||
            item.TextValue.isEmpty() || PasswordDigest::isDigest(item.TextValue))
            continue;
        // One digest for every clear-text copy of the item in the file.
        if (digest.isEmpty())
            digest = PasswordDigest::make(item.TextValue);
        item.TextValue = digest;
    }
    if (digest.isEmpty())
        return;
    keepDigestInFile(path, digest);
}

void ZelCNC::startZelServer(int port)
{
    delete m_commandServer.data();
    m_commandServer = nullptr;
    secureServerPassword();
    m_zelServerPort = port;
    if (port <= 0)
        return;
    qDebug() << "ZelServer: listen port" << port;
    if (!serverFactory())
        return;
    m_commandServer = serverFactory()(this, quint16(port));
    if (!m_commandServer)
        m_zelServerPort = 0;
}
