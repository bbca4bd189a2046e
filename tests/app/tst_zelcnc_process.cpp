// The program as a user starts it: `zelcnc -s -p default -P <port>` as a child process with a
// fresh HOME and working folder under the offscreen platform, driven by a TCP client on
// 127.0.0.1, stopped with the server's "ShutDown" and started again.
#include "serverclient.h"

#include <support/zeltestregistry.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace
{

const QByteArray Password = "s3cret";
// A square with a rounded corner: the arc from (35, 25) to (25, 35) around (25, 25).
const QByteArray RoundedSquare = "G0 X5 Y5\nG1 X35 Y5 F1500\nG1 X35 Y25\nG3 X25 Y35 I-10 J0\n"
                                 "G1 X5 Y35\nG1 X5 Y5\nM30\n";

// A port nobody listens on now: the program is handed a number on its command line, so the
// test binds port 0 itself, reads the port the system picked and closes it again.
quint16 freeTcpPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

struct Point {
    double x = 0, y = 0, z = 0;
};

// "WorkPosition:   5.000;   5.000;   0.000;..." (or "MachinePosition:") as its first three
// numbers.
bool parsePosition(const QByteArray &reply, Point &p)
{
    static const QRegularExpression pattern(QStringLiteral(
        "(?:Work|Machine)Position:\\s*(-?[0-9.]+);\\s*(-?[0-9.]+);\\s*(-?[0-9.]+);"));
    const QRegularExpressionMatch m = pattern.match(QString::fromLatin1(reply));
    if (!m.hasMatch())
        return false;
    p.x = m.captured(1).toDouble();
    p.y = m.captured(2).toDouble();
    p.z = m.captured(3).toDouble();
    return true;
}

// One home and working folder for every start of the program in a test, and its port.
class Program
{
public:
    Program() : port(freeTcpPort()) {}
    ~Program() { stop(); }

    bool valid() const { return home.isValid() && work.isValid() && port != 0; }
    QString profile(const QString &file) const
    {
        return home.path() + QStringLiteral("/zelCNC/profiles/default/") + file;
    }
    QString workFile(const QString &file) const { return work.filePath(file); }

    // Starts the program and connects a client once it listens.
    bool start()
    {
        process.reset(new QProcess);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(work.path());
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(work.filePath(QStringLiteral("program.log")),
                                       QIODevice::Append);
        process->start(QStringLiteral(ZEL_PROGRAM),
                       {"-s", "-p", "default", "-P", QString::number(port)});
        if (!process->waitForStarted(30000))
            return false;
        // Connects as soon as the server listens; each attempt is a new socket.
        return QTest::qWaitFor(
            [this] {
                if (process->state() != QProcess::Running)
                    return true;
                client.reset(new Client(port));
                return client->socket.waitForConnected(1000);
            },
            120000) &&
               process->state() == QProcess::Running &&
               client->socket.state() == QAbstractSocket::ConnectedState;
    }
    QByteArray send(const QByteArray &line) { return client->send(line + "\n"); }
    // Logs in with the echo of successes on.
    bool login()
    {
        return send("EchoMode 1").contains("EchoMode ON") &&
               send("Login " + Password).startsWith("OK");
    }
    // "ShutDown", then the program's own end: empty when it exited with code 0, else what
    // went wrong.
    QByteArray shutDown()
    {
        // No prompt follows: the program ends.
        client->socket.write("ShutDown\n");
        client->socket.flush();
        // It may have ended while the client waited for an answer.
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(60000))
            return "still running";
        if (process->exitStatus() != QProcess::NormalExit)
            return "crashed";
        if (process->exitCode() != 0)
            return "exit code " + QByteArray::number(process->exitCode());
        return QByteArray();
    }
    void stop()
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(30000);
        }
    }
    QByteArray log() const
    {
        QFile file(work.filePath(QStringLiteral("program.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home;
    QTemporaryDir work;
    const quint16 port;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<Client> client;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

class TstZelCNCProcess : public QObject
{
    Q_OBJECT

private slots:
    void jobFromTheServerRunsAndSettingsSurviveRestarts();
    void twoProgramsEachRunTheirOwnMachine();
    void restartKeepsTheMachineWhereItWas();
    void variablesPasswordIsADigestAfterSigterm();
};

// Writes the password into the profile the first start copied, then: login, the job of the
// rounded square opened and played to its end over the arc, the password a digest in the file,
// settings changed over the server found after the next two starts.
void TstZelCNCProcess::jobFromTheServerRunsAndSettingsSurviveRestarts()
{
    Program program;
    QVERIFY(program.valid());

    // The first start copies the factory profile into the fresh HOME.
    QVERIFY2(program.start(), program.log().right(3000).constData());
    QVERIFY(QFileInfo::exists(program.profile("cnc-config.xml")));
    program.stop();
    QByteArray config = readFile(program.profile("cnc-config.xml"));
    QVERIFY(config.contains("</zelcnc-config>"));
    config.replace("</zelcnc-config>",
                   "    <text-value name=\"cnc-server-password\">" + Password +
                       "</text-value>\n</zelcnc-config>");
    QVERIFY(writeFile(program.profile("cnc-config.xml"), config));
    QVERIFY(writeFile(program.workFile("job.nc"), RoundedSquare));

    QVERIFY2(program.start(), program.log().right(3000).constData());
    QVERIFY(program.login());
    // The clear text is gone from the file at load.
    const QByteArray secured = readFile(program.profile("cnc-config.xml"));
    QVERIFY(!secured.contains(Password));
    QVERIFY(secured.contains("pbkdf2-sha256:"));

    QCOMPARE(program.send("ProgramFileOpen " + program.workFile("job.nc").toUtf8()),
             QByteArray("OK\r\ncmd>"));
    // The job is loaded once the server names it.
    QTRY_VERIFY_WITH_TIMEOUT(program.send("GetJobName").contains("job.nc"), 30000);
    const QByteArray play = program.send("ProgramPlay");
    QVERIFY2(play.startsWith("OK"), play.constData());

    // Positions while it runs, until the machine stands again at the end.
    QVector<Point> samples;
    bool running = true;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            Point p;
            if (parsePosition(program.send("GetWorkPosition"), p))
                samples.append(p);
            running = !program.send("GetWorkState").contains("CoreState: 0x0\r\n");
            return !running && samples.size() > 1;
        }(),
        120000);
    Point end;
    QVERIFY(parsePosition(program.send("GetWorkPosition"), end));
    QVERIFY2(std::fabs(end.x - 5) <= 0.01 && std::fabs(end.y - 5) <= 0.01 &&
                 std::fabs(end.z) <= 0.01,
             qPrintable(QStringLiteral("%1 %2 %3").arg(end.x).arg(end.y).arg(end.z)));
    // Samples in the arc's quarter lie on the arc.
    int onArc = 0;
    for (const Point &p : qAsConst(samples)) {
        if (p.x > 25.5 && p.y > 25.5) {
            const double r = std::hypot(p.x - 25, p.y - 25);
            QVERIFY2(std::fabs(r - 10) <= 0.05, qPrintable(QString::number(r)));
            ++onArc;
        }
    }
    QVERIFY2(onArc > 0, qPrintable(QString::number(samples.size())));

    // Settings an integrator changes over the server, read back after two more starts.
    QVERIFY(program.send("SetConfigItem zel-process-number 12.5").startsWith("OK"));
    QVERIFY(program.send("SetConfigItem zel-process-text hello").startsWith("OK"));
    QCOMPARE(program.shutDown(), QByteArray());
    for (int start = 0; start < 2; ++start) {
        QVERIFY2(program.start(), program.log().right(3000).constData());
        QVERIFY(program.login());
        const QByteArray variables = readFile(program.profile("cnc-variables.xml"));
        QVERIFY(variables.contains("zel-process-number"));
        QVERIFY(variables.contains(">hello<"));
        QCOMPARE(program.shutDown(), QByteArray());
        QVERIFY(!program.log().contains("skipped, not a whole XML document"));
    }
}

// Two programs with the built-in simulator on one computer each run a job to its end.
void TstZelCNCProcess::twoProgramsEachRunTheirOwnMachine()
{
    Program first;
    Program second;
    QVERIFY(first.valid() && second.valid());
    for (Program *program : {&first, &second}) {
        QVERIFY2(program->start(), program->log().right(3000).constData());
        program->stop();
        QByteArray config = readFile(program->profile("cnc-config.xml"));
        config.replace("</zelcnc-config>",
                       "    <text-value name=\"cnc-server-password\">" + Password +
                           "</text-value>\n</zelcnc-config>");
        QVERIFY(writeFile(program->profile("cnc-config.xml"), config));
    }
    // Different jobs, so that a machine that answered the other program's link would show.
    QVERIFY(writeFile(first.workFile("job.nc"), "G0 X10 Y20\nG1 X40 Y20 F3000\nM30\n"));
    QVERIFY(writeFile(second.workFile("job.nc"), "G0 X70 Y15\nG1 X70 Y60 F3000\nM30\n"));
    for (Program *program : {&first, &second}) {
        QVERIFY2(program->start(), program->log().right(3000).constData());
        QVERIFY(program->login());
    }
    for (Program *program : {&first, &second}) {
        QCOMPARE(program->send("ProgramFileOpen " + program->workFile("job.nc").toUtf8()),
                 QByteArray("OK\r\ncmd>"));
        QTRY_VERIFY_WITH_TIMEOUT(program->send("GetJobName").contains("job.nc"), 30000);
    }
    for (Program *program : {&first, &second}) {
        const QByteArray play = program->send("ProgramPlay");
        QVERIFY2(play.startsWith("OK"), play.constData());
    }
    const Point ends[] = {{40, 20, 0}, {70, 60, 0}};
    Program *programs[] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        Program &program = *programs[i];
        Point p;
        QTRY_VERIFY_WITH_TIMEOUT(parsePosition(program.send("GetWorkPosition"), p) &&
                                     std::fabs(p.x - ends[i].x) <= 0.01 &&
                                     std::fabs(p.y - ends[i].y) <= 0.01 &&
                                     program.send("GetWorkState").contains("CoreState: 0x0\r\n"),
                                 60000);
        QVERIFY(!program.log().contains("cannot bind port"));
    }
    for (Program *program : {&first, &second})
        QCOMPARE(program->shutDown(), QByteArray());
}

// Machine X 50 with work X 20 (G54's X offset 30) before the program's own exit; after the next
// start on the built-in simulator both are as they were, and a move goes on from there.
void TstZelCNCProcess::restartKeepsTheMachineWhereItWas()
{
    Program program;
    QVERIFY(program.valid());
    QVERIFY2(program.start(), program.log().right(3000).constData());
    program.stop();
    QByteArray config = readFile(program.profile("cnc-config.xml"));
    config.replace("</zelcnc-config>",
                   "    <text-value name=\"cnc-server-password\">" + Password +
                       "</text-value>\n</zelcnc-config>");
    QVERIFY(writeFile(program.profile("cnc-config.xml"), config));

    const auto near = [](const Point &p, double x, double y) {
        return std::fabs(p.x - x) <= 0.01 && std::fabs(p.y - y) <= 0.01;
    };
    const auto at = [&](const QByteArray &query, double x, double y) {
        Point p;
        return parsePosition(program.send(query), p) && near(p, x, y);
    };
    QVERIFY2(program.start(), program.log().right(3000).constData());
    QVERIFY(program.login());
    // Refused while the program's start runs.
    bool ran = false;
    QTRY_VERIFY_WITH_TIMEOUT(ran = ran || program.send("SinglePlay G90 G0 X50 Y40").startsWith("OK"),
                             60000);
    QTRY_VERIFY_WITH_TIMEOUT(at("GetMachinePosition", 50, 40) &&
                                 program.send("GetWorkState").contains("CoreState: 0x0\r\n"),
                             60000);
    // The work zero set where the machine stands: G54 X 30, Y 10.
    QVERIFY(program.send("SinglePlay G10 L70 P#5220 X20 Y30").startsWith("OK"));
    QTRY_VERIFY_WITH_TIMEOUT(at("GetWorkPosition", 20, 30), 30000);
    QCOMPARE(program.shutDown(), QByteArray());

    QVERIFY2(program.start(), program.log().right(3000).constData());
    QVERIFY(program.login());
    // The first reports of the simulator have come once the state answers.
    QTRY_VERIFY_WITH_TIMEOUT(program.send("GetWorkState").contains("CoreState: 0x0\r\n"), 30000);
    Point machine;
    Point work;
    QVERIFY(parsePosition(program.send("GetMachinePosition"), machine));
    QVERIFY(parsePosition(program.send("GetWorkPosition"), work));
    QVERIFY2(near(machine, 50, 40) && near(work, 20, 30),
             qPrintable(QStringLiteral("machine %1 %2, work %3 %4")
                            .arg(machine.x)
                            .arg(machine.y)
                            .arg(work.x)
                            .arg(work.y)));
    ran = false;
    QTRY_VERIFY_WITH_TIMEOUT(ran = ran || program.send("SinglePlay G91 G0 X5").startsWith("OK"),
                             60000);
    QTRY_VERIFY_WITH_TIMEOUT(at("GetMachinePosition", 55, 40), 60000);
    QVERIFY(at("GetWorkPosition", 25, 30));
    QCOMPARE(program.shutDown(), QByteArray());
}

// A clear-text password in "cnc-variables.xml" is its digest in the file once the program has
// started, though the run ends with SIGTERM and no exit save.
void TstZelCNCProcess::variablesPasswordIsADigestAfterSigterm()
{
    Program program;
    QVERIFY(program.valid());
    QVERIFY2(program.start(), program.log().right(3000).constData());
    // The server may listen before the profile's variable file stands in the home folder.
    QByteArray variables;
    const auto readVariables = [&] {
        variables = readFile(program.profile("cnc-variables.xml"));
        if (variables.isEmpty())
            variables = readFile(program.profile("cnc-variables.xml.reserved"));
        return variables.lastIndexOf("</") > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readVariables(), 60000);
    program.stop();
    QVERIFY(readVariables());
    const int end = variables.lastIndexOf("</");
    variables.insert(end, "<text-value name=\"cnc-server-password\">" + Password +
                              "</text-value>\n");
    QVERIFY(writeFile(program.profile("cnc-variables.xml"), variables));

    QVERIFY2(program.start(), program.log().right(3000).constData());
    QVERIFY(program.login());
    program.process->terminate();
    QVERIFY(program.process->waitForFinished(60000));
    const QByteArray after = readFile(program.profile("cnc-variables.xml"));
    QVERIFY(!after.contains(Password));
    QVERIFY(after.contains("pbkdf2-sha256:"));
}

ZEL_TEST(TstZelCNCProcess)
#include "tst_zelcnc_process.moc"
