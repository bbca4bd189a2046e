#include <app/zelserver.h>

#include <app/clientsocket.h>
#include <core/kxmlitem.h>
#include <core/passworddigest.h>
#include <machine/zelcnc.h>

#include <QDebug>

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

// The argument text of a word matched at the line's beginning: the word removed wherever it
// occurs.
QString argumentOf(const QString &line, const QLatin1String word)
{
    QString rest = line;
    rest.remove(word, Qt::CaseSensitive);
    return rest;
}

// A decimal integer with blanks around it, or false.
bool readInteger(const QString &text, int &out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok, 10);
    return ok;
}

} // namespace

bool ZelServer::isKnownWord(const QString &line)
{
    static const char *const Whole[] = {"?",
                                        "SaveConfig",
                                        "ProgramBegin",
                                        "ProgramReset",
                                        "ShutDown",
                                        "ProgramPlay",
                                        "ProgramPlayBack",
                                        "ProgramPlayStep",
                                        "ProgramPlayStepBack",
                                        "ProgramPause",
                                        "ProgramStop",
                                        "ProgramBackToPath",
                                        "GetMachinePosition",
                                        "GetEstimateTime",
                                        "GetRunningTime",
                                        "GetScanData",
                                        "GetPausedLine",
                                        "GetLastMessage",
                                        "GetSensors",
                                        "GetMCC",
                                        "GetMotionControlCode",
                                        "GetMCPtr",
                                        "GetMotionControlPointers",
                                        "GetWorkState",
                                        "GetHW",
                                        "GetWorkPosition",
                                        "GetProcess",
                                        "GetZelCNCVersion",
                                        "GetFirmwareVersion",
                                        "GetJobName"};
    static const char *const Leading[] = {"ProgramAppend",
                                          "ProgramFileOpen",
                                          "GetHWADC",
                                          "GetEncoders",
                                          "GetEncoder",
                                          "GetHWPWM",
                                          "GetPWMs",
                                          "RunPLC",
                                          "SetHWDAC",
                                          "SetHWPWM",
                                          "SetHWOutputBit",
                                          "GetHWInput",
                                          "GetHWOutputs",
                                          "GetHWDAC",
                                          "GetSVariable",
                                          "GetFVariable",
                                          "SetGVariable",
                                          "SetConfigItem",
                                          "SetConfigAttribute",
                                          "EchoMode",
                                          "GetIVariable",
                                          "GetReady",
                                          "SetG92",
                                          "SinglePlay",
                                          "LineAppend",
                                          "SetPendant",
                                          "SetCNCVariable",
                                          "SetRotationAngle",
                                          "SetScale",
                                          "PendantWidget",
                                          "SetJog",
                                          "Login"};
    for (const char *word : Whole) {
        if (line == QLatin1String(word))
            return true;
    }
    for (const char *word : Leading) {
        if (line.startsWith(QLatin1String(word)))
            return true;
    }
    return false;
}

bool ZelServer::isQueryWord(const QString &line)
{
    // Every "Get" word, the help and the pendant's visibility only read state; "EchoMode"
    // sets the connection's own replies.
    return line == QLatin1String("?") || line.startsWith(QLatin1String("Get")) ||
           line == QLatin1String("PendantWidgetHidden") ||
           line.startsWith(QLatin1String("EchoMode"));
}

QString ZelServer::serverPassword() const
{
    KXmlItem *item = m_core ? m_core->getItem(QStringLiteral("cnc-server-password")) : nullptr;
    return item && PasswordDigest::isDigest(item->TextValue) ? item->TextValue : QString();
}

void ZelServer::login(const QString &password)
{
    const QString stored = serverPassword();
    if (!stored.isEmpty() && PasswordDigest::verify(password, stored)) {
        loggedIn = true;
        loginFailures = 0;
        qDebug().noquote() << "ZelCNC-Server: login accepted from" << peerText;
        replyOk();
        return;
    }
    ++loginFailures;
    qDebug().noquote() << "ZelCNC-Server: login failed from" << peerText << "failure" << loginFailures;
    reply("Error: Login failed.\r\n");
    if (loginFailures >= MaxLoginFailures) {
        dropClient("too many failed logins", true);
    }
}

void ZelServer::CheckCmdMode()
{
    const QString &line = lineText;
    if (line.startsWith(QLatin1String("Login"))) {
        login(argumentOf(line, QLatin1String("Login")).trimmed());
        return;
    }
    if (!loggedIn) {
        // This computer may query, and hear that a word is unknown; nothing else before a
        // login, and a peer from elsewhere nothing at all.
        const bool allowed = peerLoopback && (isQueryWord(line) || !isKnownWord(line));
        if (!allowed) {
            reply("Error: Not logged in.\r\n");
            return;
        }
    }
    if (line == QLatin1String("?")) {
        QByteArray text("?\r\n");
        for (const char *word : HelpWords)
            text += QByteArray(word) + "\r\n";
        reply(text);
    } else if (line == QLatin1String("ProgramBegin")) {
        programLines.clear();
        uploadBytes = 0;
        lineCount = 0;
        mode = 1;
        qDebug().noquote() << "ZelCNC-Server: program upload begun by" << peerText;
        replyOk();
    } else if (line.startsWith(QLatin1String("ProgramAppend"))) {
        const QString rest = argumentOf(line, QLatin1String("ProgramAppend"));
        if (!rest.isEmpty())
            collect(rest.split(QLatin1Char(';')));
        mode = 1;
        qDebug().noquote() << "ZelCNC-Server: program append begun by" << peerText;
        replyOk();
    } else if (line.startsWith(QLatin1String("EchoMode"))) {
        int value = 0;
        if (!readInteger(argumentOf(line, QLatin1String("EchoMode")), value))
            return;
        echoMode = value == 1 ? 1 : 0;
        reply(echoMode ? "EchoMode ON\r\n" : "EchoMode OFF\r\n");
    } else if (line.startsWith(QLatin1String("LineAppend"))) {
        const QString rest = argumentOf(line, QLatin1String("LineAppend")).toUpper();
        if (!collect(rest.split(QLatin1Char(';'))))
            return;
        if (m_core && !m_core->isLoadAllowed()) {
            reply(">>Aborted.\r\n");
            loadRefused();
            return;
        }
        loadCollected();
        replyOk();
    } else {
        qDebug() << "ZelServer: unknown cmd received:" << line;
        reply(">>Unknown Cmd:" + line.toLatin1() + "\r\n");
    }
}
