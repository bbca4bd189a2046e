// The command words of the command server: the table that classes and dispatches them, the
// login gate in front of it, and the words of the help, the program text, files,
// configuration and job control.
#include <app/zelserver.h>

#include <app/clientsocket.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <core/passworddigest.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace
{

// The help list of "?", in its order.
const char *const HelpWords[] = {"EchoMode",
                                 "ProgramFileOpen",
                                 "ProgramBegin",
                                 "ProgramAppend",
                                 "ProgrmaEnd",
                                 "ProgramPlay",
                                 "ProgramPlayBack",
                                 "ProgramPlayStep",
                                 "ProgramPlayStepBack",
                                 "ProgramPause",
                                 "ProgramStop",
                                 "ProgramReset",
                                 "GetEstimateTime",
                                 "GetMachinePosition",
                                 "GetProcess",
                                 "GetWorkPosition",
                                 "GetZelCNCVersion",
                                 "GetEncoder",
                                 "GetEncoders",
                                 "GetFirmwareVersion",
                                 "GetJobName",
                                 "GetFVariable",
                                 "GetIVariable",
                                 "GetSVariable",
                                 "GetReady",
                                 "LineAppend",
                                 "GetScanData",
                                 "GetSensors",
                                 "GetMCC  /GetMotionControlCode/",
                                 "GetMCPtr /GetMotionControlPointers",
                                 "GetHW",
                                 "GetHWDAC",
                                 "GetHWADC",
                                 "GetHWInputBit",
                                 "GetHWInputs",
                                 "GetHWOutputs",
                                 "GetHWPWM",
                                 "GetPWMs",
                                 "GetPausedLine",
                                 "GetLastMessage",
                                 "GetWorkState",
                                 "PendantWidgetShow",
                                 "PendantWidgetHide",
                                 "PendantWidgetHidden",
                                 "RunPLC",
                                 "SaveConfig",
                                 "SetG92",
                                 "SetHWDAC",
                                 "SetHWOutputBit",
                                 "SetHWPWM",
                                 "SetPendant",
                                 "SetRotationAngle",
                                 "SetCNCVariable",
                                 "SetJog",
                                 "SetScale",
                                 "SetGVariable",
                                 "SinglePlay",
                                 "ShutDown"};

using W = ZelServer;
constexpr W::Match Whole = W::Match::Whole;
constexpr W::Match Leading = W::Match::Leading;
constexpr W::Access Query = W::Access::Query;
constexpr W::Access Change = W::Access::Change;

// The profile items that govern the server itself and the settings lock.
const char *const ProtectedItems[] = {"cnc-server-password", "cnc-server-listen-address",
                                      "cnc-server-listen-port",
                                      "cnc-interface-configuration-password"};

// Words split at single blanks, empty ones dropped.
QStringList wordsOf(const QString &rest)
{
    return ZelServer::cleaned(rest).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const ZelServer::CommandWord *ZelServer::commandWords(int *count)
{
    // Tried in this order. "GetHWInputs" comes before the bit form "GetHWInput", and the three
    // pendant words before the row that answers any other ending of "PendantWidget".
    static const CommandWord Words[] = {
        {"?", Whole, Query, &W::cmdHelp},
        {"SaveConfig", Whole, Change, &W::cmdSaveConfig},
        {"ProgramBegin", Whole, Change, &W::cmdProgramBegin},
        {"ProgramAppend", Leading, Change, &W::cmdProgramAppend},
        {"ProgramReset", Whole, Change, &W::cmdProgramReset},
        {"ProgramFileOpen", Leading, Change, &W::cmdProgramFileOpen},
        {"ShutDown", Whole, Change, &W::cmdShutDown},
        {"ProgramPlay", Whole, Change, &W::cmdProgramPlay},
        {"ProgramPlayBack", Whole, Change, &W::cmdProgramPlayBack},
        {"ProgramPlayStep", Whole, Change, &W::cmdProgramPlayStep},
        {"ProgramPlayStepBack", Whole, Change, &W::cmdProgramPlayStepBack},
        {"ProgramPause", Whole, Change, &W::cmdProgramPause},
        {"ProgramStop", Whole, Change, &W::cmdProgramStop},
        {"ProgramBackToPath", Whole, Change, &W::cmdProgramBackToPath},
        {"GetMachinePosition", Whole, Query, &W::cmdGetMachinePosition},
        {"GetEstimateTime", Whole, Query, &W::cmdGetEstimateTime},
        {"GetRunningTime", Whole, Query, &W::cmdGetRunningTime},
        {"GetScanData", Whole, Query, &W::cmdGetScanData},
        {"GetPausedLine", Whole, Query, &W::cmdGetPausedLine},
        {"GetLastMessage", Whole, Query, &W::cmdGetLastMessage},
        {"GetSensors", Whole, Query, &W::cmdGetSensors},
        {"GetMCC", Whole, Query, &W::cmdGetMCC},
        {"GetMotionControlCode", Whole, Query, &W::cmdGetMCC},
        {"GetMCPtr", Whole, Query, &W::cmdGetMCPtr},
        {"GetMotionControlPointers", Whole, Query, &W::cmdGetMCPtr},
        {"GetWorkState", Whole, Query, &W::cmdGetWorkState},
        {"GetHWADC", Leading, Query, &W::cmdGetHWADC},
        {"GetEncoders", Leading, Query, &W::cmdGetEncoders},
        {"GetEncoder", Leading, Query, &W::cmdGetEncoder},
        {"GetHWPWM", Leading, Query, &W::cmdGetHWPWM},
        {"GetPWMs", Leading, Query, &W::cmdGetPWMs},
        {"RunPLC", Leading, Change, &W::cmdRunPLC},
        {"SetHWDAC", Leading, Change, &W::cmdSetHWDAC},
        {"SetHWPWM", Leading, Change, &W::cmdSetHWPWM},
        {"SetHWOutputBit", Leading, Change, &W::cmdSetHWOutputBit},
        {"GetHWInputs", Leading, Query, &W::cmdGetHWInputs},
        {"GetHWInput", Leading, Query, &W::cmdGetHWInputBit},
        {"GetHWOutputs", Leading, Query, &W::cmdGetHWOutputs},
        {"GetHWDAC", Leading, Query, &W::cmdGetHWDAC},
        {"GetHW", Whole, Query, &W::cmdGetHW},
        {"GetWorkPosition", Whole, Query, &W::cmdGetWorkPosition},
        {"GetProcess", Whole, Query, &W::cmdGetProcess},
        {"GetZelCNCVersion", Whole, Query, &W::cmdGetZelCNCVersion},
        {"GetFirmwareVersion", Whole, Query, &W::cmdGetFirmwareVersion},
        {"GetJobName", Whole, Query, &W::cmdGetJobName},
        {"GetSVariable", Leading, Query, &W::cmdGetSVariable},
        {"GetFVariable", Leading, Query, &W::cmdGetFVariable},
        {"SetGVariable", Leading, Change, &W::cmdSetGVariable},
        {"SetConfigItem", Leading, Change, &W::cmdSetConfigItem},
        {"SetConfigAttribute", Leading, Change, &W::cmdSetConfigAttribute},
        {"EchoMode", Leading, Query, &W::cmdEchoMode},
        {"GetIVariable", Leading, Query, &W::cmdGetIVariable},
        {"GetReady", Leading, Query, &W::cmdGetReady},
        {"SetG92", Leading, Change, &W::cmdSetG92},
        {"SinglePlay", Leading, Change, &W::cmdSinglePlay},
        {"LineAppend", Leading, Change, &W::cmdLineAppend},
        {"SetPendant", Leading, Change, &W::cmdSetPendant},
        {"SetCNCVariable", Leading, Change, &W::cmdSetCNCVariable},
        {"SetRotationAngle", Leading, Change, &W::cmdSetRotationAngle},
        {"SetScale", Leading, Change, &W::cmdSetScale},
        {"PendantWidgetShow", Whole, Change, &W::cmdPendantWidgetShow},
        {"PendantWidgetHide", Whole, Change, &W::cmdPendantWidgetHide},
        {"PendantWidgetHidden", Whole, Query, &W::cmdPendantWidgetHidden},
        {"PendantWidget", Leading, Query, &W::cmdPendantWidget},
        {"SetJog", Leading, Change, &W::cmdSetJog},
    };
    if (count)
        *count = int(sizeof Words / sizeof Words[0]);
    return Words;
}

const ZelServer::CommandWord *ZelServer::findWord(const QString &line)
{
    int count = 0;
    const CommandWord *rows = commandWords(&count);
    for (int i = 0; i < count; ++i) {
        const QLatin1String word(rows[i].word);
        if (rows[i].match == Match::Whole ? line == word : line.startsWith(word))
            return &rows[i];
    }
    return nullptr;
}

bool ZelServer::isLoginLine(const QString &line)
{
    return line.startsWith(QLatin1String("Login")) &&
           (line.size() == 5 || line.at(5) == QLatin1Char(' '));
}

bool ZelServer::isKnownWord(const QString &line)
{
    return isLoginLine(line) || findWord(line);
}

bool ZelServer::isQueryWord(const QString &line)
{
    const CommandWord *row = findWord(line);
    return row && row->access == Access::Query;
}

QString ZelServer::cleaned(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == ' ' || (u >= '\t' && u <= '\r')) {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

bool ZelServer::readInteger(const QString &text, int &out, bool cNotation)
{
    const QString number = cleaned(text);
    if (number.isEmpty() || number.contains(QLatin1Char(' ')))
        return false;
    bool ok = false;
    const int value = number.toInt(&ok, cNotation ? 0 : 10);
    if (ok)
        out = value;
    return ok;
}

bool ZelServer::readReal(const QString &text, double &out)
{
    const QString number = cleaned(text);
    if (number.isEmpty() || number.contains(QLatin1Char(' ')))
        return false;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ZelServer::isProtectedItem(const QString &name)
{
    for (const char *item : ProtectedItems) {
        if (name == QLatin1String(item))
            return true;
    }
    return false;
}

QString ZelServer::serverPassword() const
{
    KXmlItem *item = m_core ? m_core->serverItem(QStringLiteral("cnc-server-password")) : nullptr;
    return item && PasswordDigest::isDigest(item->TextValue) ? item->TextValue : QString();
}

qint64 ZelServer::loginWaitAfter(int failures)
{
    if (failures < MaxLoginFailures)
        return 0;
    const int doublings = failures - MaxLoginFailures;
    // 1 s << 6 is past the 60 s cap already.
    return doublings >= 6 ? LoginWaitMaxMs : qMin(LoginWaitFirstMs << doublings, LoginWaitMaxMs);
}

QString ZelServer::peerKey() const
{
    // An IPv4 peer reads alike whether it came on an IPv4 or an IPv6 socket.
    QHostAddress address(peerText);
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

void ZelServer::login(const QString &password)
{
    // Checked once the address's wait has passed and no digest of it runs: a reconnect does
    // not shorten the wait.
    if (m_digestThread || now() < peerLogins.value(peerKey()).waitUntil) {
        qDebug().noquote() << "ZelCNC-Server: login from" << peerText
                           << "waits for the back-off of its address";
        m_loginHeld = true;
        m_heldPassword = password;
        return;
    }
    startDigest(password);
}

void ZelServer::startDigest(const QString &password)
{
    const QString stored = serverPassword();
    m_digestConnection = m_connection;
    m_digestPeer = peerKey();
    m_digestMatched = false;
    // The digest takes a fifth of a second and more: off the GUI thread, so that the screen and
    // its timers go on; the client waits for the answer.
    m_digestThread = QThread::create([this, password, stored] {
        m_digestMatched = !stored.isEmpty() && PasswordDigest::verify(password, stored);
    });
    connect(m_digestThread, &QThread::finished, this, &ZelServer::digestDone, Qt::QueuedConnection);
    m_digestThread->start();
}

void ZelServer::startHeldLogin()
{
    if (m_digestThread || now() < peerLogins.value(peerKey()).waitUntil)
        return;
    const QString password = m_heldPassword;
    m_loginHeld = false;
    m_heldPassword.clear();
    startDigest(password);
}

void ZelServer::digestDone()
{
    if (!m_digestThread)
        return;
    m_digestThread->wait();
    delete m_digestThread;
    m_digestThread = nullptr;
    const bool matched = m_digestMatched;
    const QString peer = m_digestPeer;
    if (peerLogins.size() > MaxPeerRecords) {
        // Addresses whose last failure is an hour old have waited out any back-off.
        for (auto it = peerLogins.begin(); it != peerLogins.end();)
            it = now() - it->lastFailure > 3600 * 1000 ? peerLogins.erase(it) : std::next(it);
    }
    PeerLogins &record = peerLogins[peer];
    if (matched) {
        peerLogins.remove(peer);
    } else {
        ++record.failures;
        record.lastFailure = now();
        record.waitUntil = record.lastFailure + loginWaitAfter(record.failures);
    }
    // The connection that asked may be gone; its address's count stays.
    const bool answered = m_digestConnection == m_connection && serving();
    if (matched) {
        if (answered) {
            loggedIn = true;
            loginFailures = 0;
            qDebug().noquote() << "ZelCNC-Server: login accepted from" << peerText;
            replyOk();
        }
    } else {
        if (answered)
            ++loginFailures;
        qDebug().noquote() << "ZelCNC-Server: login failed from" << peer << "failure"
                           << loginFailures << "of the connection," << record.failures
                           << "of the address";
        if (answered) {
            reply("Error: Login failed.\r\n");
            if (loginFailures >= MaxLoginFailures) {
                dropClient("too many failed logins", true);
                return;
            }
        }
    }
    if (!answered) {
        // The client that asked has gone: the one connected since is served at once, its
        // lines read and its held login checked now.
        if (serving()) {
            if (m_loginHeld)
                startHeldLogin();
            else
                readClient();
        }
        return;
    }
    lastLineAt = now();
    reply(mode == 0 ? "cmd>" : "prg>");
    // The lines that came meanwhile.
    readClient();
}

void ZelServer::CheckCmdMode()
{
    const QString &line = lineText;
    if (isLoginLine(line)) {
        login(line.mid(5).trimmed());
        return;
    }
    const CommandWord *row = findWord(line);
    if (!loggedIn) {
        // This computer may query, and hear that a word is unknown; nothing else before a
        // login, and a peer from elsewhere nothing at all.
        const bool allowed = peerLoopback && (!row || row->access == Access::Query);
        if (!allowed) {
            reply("Error: Not logged in.\r\n");
            return;
        }
    }
    if (!row) {
        // A mistyped login ("Loginsecret") may hold a password: its text stays out of the log.
        if (line.startsWith(QLatin1String("Login"), Qt::CaseInsensitive))
            qDebug() << "ZelServer: unknown cmd received: a word beginning with Login";
        else
            qDebug() << "ZelServer: unknown cmd received:" << line;
        reply(">>Unknown Cmd:" + line.toLatin1() + "\r\n");
        return;
    }
    // Only the leading word goes: a path that holds it elsewhere stays whole.
    const QString rest =
        row->match == Match::Leading ? line.mid(int(qstrlen(row->word))) : QString();
    // Without a core object there is nothing to read or drive but the server's own state.
    if (!m_core && row->run != &ZelServer::cmdHelp && row->run != &ZelServer::cmdEchoMode &&
        row->run != &ZelServer::cmdProgramBegin && row->run != &ZelServer::cmdProgramAppend) {
        reply(">>Aborted.\r\n");
        return;
    }
    (this->*(row->run))(rest);
}

void ZelServer::start(void (ZelCNC::*player)(), bool closePendant)
{
    if (closePendant)
        m_core->hidePendant();
    m_core->clearStartAccepted();
    (m_core->*player)();
    if (m_core->startDeferred()) {
        // Answered once the core object decides it; the client's further lines wait for that.
        m_startHeld = true;
        return;
    }
    replyStartResult();
}

void ZelServer::replyStartResult()
{
    if (m_core->startAccepted())
        replyOk();
    else
        reply(kmessage_last().toLatin1() + "\r\n");
}

void ZelServer::startDecided()
{
    if (!m_startHeld)
        return;
    m_startHeld = false;
    if (!serving())
        return;
    replyStartResult();
    reply(mode == 0 ? "cmd>" : "prg>");
    // The lines that came meanwhile, from the event loop: the core object is still emitting.
    QMetaObject::invokeMethod(this, &ZelServer::readClient, Qt::QueuedConnection);
}

void ZelServer::cmdHelp(const QString &)
{
    QByteArray text("?\r\n");
    for (const char *word : HelpWords)
        text += QByteArray(word) + "\r\n";
    reply(text);
}

void ZelServer::cmdEchoMode(const QString &rest)
{
    int value = 0;
    if (!readInteger(rest, value))
        return;
    echoMode = value == 1 ? 1 : 0;
    reply(echoMode ? "EchoMode ON\r\n" : "EchoMode OFF\r\n");
}

void ZelServer::cmdProgramBegin(const QString &)
{
    programLines.clear();
    uploadBytes = 0;
    lineCount = 0;
    mode = 1;
    qDebug().noquote() << "ZelCNC-Server: program upload begun by" << peerText;
    replyOk();
}

void ZelServer::cmdProgramAppend(const QString &rest)
{
    if (!rest.isEmpty())
        collect(rest.split(QLatin1Char(';')));
    mode = 1;
    qDebug().noquote() << "ZelCNC-Server: program append begun by" << peerText;
    replyOk();
}

void ZelServer::cmdLineAppend(const QString &rest)
{
    if (!collect(rest.toUpper().split(QLatin1Char(';'))))
        return;
    if (!m_core->isLoadAllowed()) {
        reply(">>Aborted.\r\n");
        loadRefused();
        return;
    }
    loadCollected();
    replyOk();
}

void ZelServer::cmdProgramFileOpen(const QString &rest)
{
    const QString name = cleaned(rest);
    if (name.isEmpty()) {
        reply("Failed: file name is empty\r\n");
        return;
    }
    const QByteArray failed =
        "Error: ProgramFileOpen: file not loaded: " + name.toLatin1() + "\r\n";
    if (!m_core->isLoadAllowed()) {
        loadRefused();
        reply(failed);
        return;
    }
    const QFileInfo file(name);
    if (!file.isFile() || !file.isReadable()) {
        qDebug().noquote() << "SERVER: no such job file:" << name;
        reply(failed);
        return;
    }
    programLines.clear();
    uploadBytes = 0;
    qDebug().noquote() << "SERVER:try to load:" << name;
    m_core->loadJobFile(name, true, false, false);
    m_core->resetProgramState(true);
    jobFileName = name;
    replyOk();
}

void ZelServer::cmdProgramReset(const QString &)
{
    if (!m_core->isLoadAllowed()) {
        loadRefused();
        reply("Error: NC program is running.");
        return;
    }
    m_core->playerNcReset();
    replyOk();
}

void ZelServer::cmdSaveConfig(const QString &)
{
    if (!m_core->isLoadAllowed()) {
        loadRefused();
        reply("Error Save configuration: NC program is running. Aborted");
        return;
    }
    m_core->saveXml(false);
    replyOk();
}

void ZelServer::cmdShutDown(const QString &)
{
    qDebug().noquote() << "ZelCNC-Server: shut down asked by" << peerText;
    // From the event loop: closing the main window ends the core object, this server and the
    // client's socket, whose read handler is still running here.
    QTimer::singleShot(0, m_core, [core = m_core] { core->shutDown(); });
}

void ZelServer::setItemAttributes(KXmlItem *item, const QStringList &words, const char *debugText)
{
    for (const QString &word : words) {
        const QStringList pair = word.split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (pair.size() != 2)
            continue;
        item->setAttribute(pair[0], pair[1]);
        qDebug().noquote() << debugText << item->attribute(QStringLiteral("name"))
                           << "attribute:" << pair;
    }
}

bool ZelServer::refuseProtected(const QString &name, const char *word)
{
    if (!isProtectedItem(name))
        return false;
    qDebug().noquote() << "ZelCNC-Server: item not settable over the server:" << name << "asked by"
                       << peerText;
    reply("Error: " + QByteArray(word) +
          ": item cannot be set over the server: " + name.toLatin1() + "\r\n");
    return true;
}

void ZelServer::cmdSetConfigItem(const QString &rest)
{
    const QStringList words = wordsOf(rest);
    if (words.size() < 2) {
        reply("SetConfigItem\r\n");
        return;
    }
    const QString &name = words[0];
    if (refuseProtected(name, "SetConfigItem"))
        return;
    double number = 0;
    KXmlItem *item = readReal(words[1], number) ? m_core->addItem(name, number)
                                                : m_core->addItem(name, words[1]);
    if (item)
        setItemAttributes(item, words.mid(2), ">>Item:");
    replyOk();
}

void ZelServer::cmdSetConfigAttribute(const QString &rest)
{
    const QStringList words = wordsOf(rest);
    if (words.size() < 2) {
        reply("SetConfigItem\r\n");
        return;
    }
    const QString &name = words[0];
    if (refuseProtected(name, "SetConfigAttribute"))
        return;
    if (KXmlItem *item = m_core->getItem(name))
        setItemAttributes(item, words.mid(1), "Item:");
    replyOk();
}

void ZelServer::cmdProgramPlay(const QString &)
{
    if (!m_core->isLoadAllowed()) {
        loadRefused();
        reply("Error: NC program is running.");
        return;
    }
    start(&ZelCNC::playerPlay, true);
}

void ZelServer::cmdProgramPlayBack(const QString &)
{
    start(&ZelCNC::playerPlayBack, true);
}

void ZelServer::cmdProgramPlayStep(const QString &)
{
    start(&ZelCNC::playerStep, true);
}

void ZelServer::cmdProgramPlayStepBack(const QString &)
{
    start(&ZelCNC::playerStepBack, false);
}

void ZelServer::cmdProgramBackToPath(const QString &)
{
    start(&ZelCNC::playerBackToPath, true);
}

void ZelServer::cmdProgramPause(const QString &)
{
    m_core->playerPause();
    replyOk();
}

void ZelServer::cmdProgramStop(const QString &)
{
    m_core->playerStop();
    replyOk();
}

void ZelServer::cmdSinglePlay(const QString &rest)
{
    QStringList pieces = rest.toUpper().split(QLatin1Char(';'));
    m_core->hidePendant();
    if (m_core->directRunTyped(&pieces)) {
        replyOk();
        return;
    }
    reply(">>Aborted.\r\n");
    loadRefused();
}

void ZelServer::cmdSetG92(const QString &rest)
{
    QStringList pieces = (QStringLiteral("G92 ") + rest.toUpper()).split(QLatin1Char(';'));
    m_core->hidePendant();
    if (m_core->directRun(&pieces))
        replyOk();
    else
        reply(">>Aborted.\r\n");
}
