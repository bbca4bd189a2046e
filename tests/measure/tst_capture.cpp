#include <measure/capture/cffmpeg_cap.h>
#include <measure/support/capturethread.h>
#include <support/logcapture.h>
#include <measure/support/recordedcap.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <algorithm>

// The capture loop on recorded pictures, and the FFmpeg reader on recorded clips (files and a
// stream served over TCP): pictures, channel order, reconnects, stalls and stops.
class TstCapture : public QObject
{
    Q_OBJECT

private slots:
    void picturesThenOneOpenPerWake();
    void emptySizeIsAnError();
    void stopEndsTheLoop_data();
    void stopEndsTheLoop();
    void clipPicturesAndChannelOrder_data();
    void clipPicturesAndChannelOrder();
    void clipEndReopensAfterTheWait_data();
    void clipEndReopensAfterTheWait();
    void sizeChangeMidStream();
    void codecWithoutSize();
    void oversizedPictureRefused();
    void stalledStream_data();
    void stalledStream();
    void noListener();
    void credentialsNeverLogged();
};

namespace {

QString clip(const char *name) { return QStringLiteral(ZEL_TEST_DATA "/") + QLatin1String(name); }

// Waits for the next NeedTimeout(delay) and answers it.
bool wakeAfter(QSignalSpy &timeouts, CCommon_Cap &cap, int delay)
{
    if (timeouts.isEmpty() && !timeouts.wait(5000))
        return false;
    const int got = timeouts.takeFirst().at(0).toInt();
    if (got != delay) {
        qWarning() << "NeedTimeout" << got << "where" << delay << "was due";
        return false;
    }
    cap.DelayComplete();
    return true;
}

RecordedCap::Picture solid(uchar r, uchar g, uchar b)
{
    QByteArray rgb;
    for (int i = 0; i < 640 * 480; ++i)
        rgb.append(char(r)).append(char(g)).append(char(b));
    return {QSize(640, 480), rgb};
}

// The three bytes of pixel x, y of a packed picture dx pixels wide.
QList<int> pixel(const QByteArray &picture, int dx, int x, int y)
{
    const int at = (y * dx + x) * 3;
    if (at + 3 > picture.size())
        return {};
    return {uchar(picture[at]), uchar(picture[at + 1]), uchar(picture[at + 2])};
}

// A worker on its thread with a spy on each of its signals. With `hold` the test answers the
// worker's waits itself; otherwise they pass at a hundredth of their length.
struct Session {
    Session(CCommon_Cap &worker, bool hold) : cap(worker), runner(&worker)
    {
        runner.hold = hold;
        runner.start();
    }
    bool wake(int delay) { return wakeAfter(timeouts, cap, delay); }
    // Both waits of one connection attempt answered: the worker has tried to open.
    bool attempt() { return wake(CCommon_Cap::WaitBeforeOpen) && wake(CCommon_Cap::WaitAfterOpen); }

    CCommon_Cap &cap;
    CaptureThread runner;
    QSignalSpy timeouts{&runner, &CaptureThread::needTimeout};
    QSignalSpy connected{&runner, &CaptureThread::connected};
    QSignalSpy pictures{&runner, &CaptureThread::picture};
    QSignalSpy errors{&runner, &CaptureThread::errorRead};
    QSignalSpy finished{&runner, &CaptureThread::finished};
};

// Serves a file's bytes to each client and then keeps the connection open without a word.
class StallingServer : public QTcpServer
{
public:
    explicit StallingServer(const QString &file)
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                s->write(bytes);
        });
        listen(QHostAddress::LocalHost, 0);
    }
    QByteArray bytes;
};

} // namespace

void TstCapture::picturesThenOneOpenPerWake()
{
    RecordedCap cap;
    cap.frames = {solid(255, 0, 0), solid(0, 0, 255)};
    Session s(cap, true);

    QVERIFY(s.attempt());
    QVERIFY(s.errors.wait(5000));
    QCOMPARE(s.connected.size(), 1);
    QCOMPARE(s.connected.at(0).at(0).toInt(), 640);
    QCOMPARE(s.connected.at(0).at(1).toInt(), 480);
    QCOMPARE(s.pictures.size(), 2);
    int dx = 0;
    int dy = 0;
    const QByteArray last = cap.latestFrame(&dx, &dy);
    QCOMPARE(QSize(dx, dy), QSize(640, 480));
    QCOMPARE(pixel(last, dx, 10, 10), QList<int>({0, 0, 255}));
    QCOMPARE(cap.releases.load(), 1);
    // After the failed read the loop sleeps: one open per wake, none in between.
    QTRY_COMPARE(s.timeouts.size(), 1);
    QCOMPARE(cap.opens.load(), 1);
    QVERIFY(s.wake(3200));
    QTRY_COMPARE(s.timeouts.size(), 1);
    QCOMPARE(s.timeouts.at(0).at(0).toInt(), 1800);
    QCOMPARE(cap.opens.load(), 2);
}

void TstCapture::emptySizeIsAnError()
{
    LogCapture log;
    RecordedCap cap;
    cap.openSize = QSize(0, 480);
    Session s(cap, true);
    QVERIFY(s.attempt());
    QVERIFY(s.errors.wait(5000));
    QVERIFY(log.contains(QStringLiteral("capture_dx/dy 0 480")));
    QVERIFY(log.contains(QStringLiteral("CVCap error: 3")));
    // The next attempt waits first, then opens once more.
    QVERIFY(s.attempt());
    QCOMPARE(cap.opens.load(), 2);
    QCOMPARE(s.connected.size(), 0);
}

void TstCapture::stopEndsTheLoop_data()
{
    QTest::addColumn<bool>("openFails");
    QTest::newRow("sleeping before a connection") << false;
    QTest::newRow("while opens fail") << true;
}

void TstCapture::stopEndsTheLoop()
{
    QFETCH(bool, openFails);
    LogCapture log;
    RecordedCap cap;
    cap.openFails = openFails;
    Session s(cap, true);
    QVERIFY(s.timeouts.wait(5000));
    QCOMPARE(s.timeouts.at(0).at(0).toInt(), 3200);
    if (openFails) {
        QVERIFY(s.wake(3200));
        QVERIFY(s.timeouts.wait(5000)); // the failed open is done, the worker sleeps
        QCOMPARE(s.timeouts.at(0).at(0).toInt(), 1800);
    }
    cap.Stop();
    QVERIFY(s.finished.wait(5000));
    QVERIFY(s.runner.join(5000));
    QVERIFY(log.contains(QStringLiteral("Exit CVCap thread!")));
    QCOMPARE(s.errors.size(), 0);
    QCOMPARE(cap.opens.load(), openFails ? 1 : 0);
}

void TstCapture::clipPicturesAndChannelOrder_data()
{
    QTest::addColumn<bool>("rgb");
    QTest::newRow("RGB") << true;
    QTest::newRow("BGR") << false;
}

void TstCapture::clipPicturesAndChannelOrder()
{
    QFETCH(bool, rgb);
    CFFMpeg_Cap cap;
    cap.initChannel(clip("red640.ts"));
    cap.SwapRGB(rgb);
    Session s(cap, false);
    QVERIFY(s.connected.wait(5000));
    QCOMPARE(s.connected.at(0).at(0).toInt(), 640);
    QCOMPARE(s.connected.at(0).at(1).toInt(), 480);
    QTRY_VERIFY(s.pictures.size() >= 1);
    QCOMPARE(s.pictures.at(0).at(0).toInt(), 640);
    QCOMPARE(s.pictures.at(0).at(1).toInt(), 480);
    int dx = 0;
    int dy = 0;
    const QByteArray picture = cap.latestFrame(&dx, &dy);
    QCOMPARE(QSize(dx, dy), QSize(640, 480));
    QCOMPARE(picture.size(), 640 * 480 * 3);
    // Red through the clip's colour space comes back near 255, 0, 0.
    const QList<int> p = pixel(picture, dx, 320, 240);
    const int red = rgb ? p[0] : p[2];
    const int blue = rgb ? p[2] : p[0];
    QVERIFY2(red > 200 && p[1] < 60 && blue < 60,
             qPrintable(QStringLiteral("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])));
}

void TstCapture::clipEndReopensAfterTheWait_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pictures");
    QTest::newRow("four pictures") << clip("red640.ts") << 4;
    // Packets before a key picture decode to nothing, and nothing is handed over for them.
    QTest::newRow("no key picture") << clip("keyless.ts") << 0;
}

void TstCapture::clipEndReopensAfterTheWait()
{
    QFETCH(QString, file);
    QFETCH(int, pictures);
    CFFMpeg_Cap cap;
    cap.initChannel(file);
    Session s(cap, true);
    QVERIFY(s.attempt());
    QVERIFY(s.errors.wait(5000));
    // The end of the clip is a failed read.
    QCOMPARE(s.pictures.size(), pictures);
    QCOMPARE(s.connected.size(), 1);
    // The loop sleeps before the next attempt: no open until it is woken.
    QTRY_COMPARE(s.timeouts.size(), 1);
    QCOMPARE(s.timeouts.at(0).at(0).toInt(), 3200);
    QVERIFY(s.attempt());
    QTRY_COMPARE(s.connected.size(), 2);
}

void TstCapture::sizeChangeMidStream()
{
    CFFMpeg_Cap cap;
    cap.initChannel(clip("sizechange.ts"));
    Session s(cap, false);
    QVERIFY(s.errors.wait(5000));
    QList<QSize> sizes;
    for (const auto &args : s.pictures)
        sizes << QSize(args.at(0).toInt(), args.at(1).toInt());
    QVERIFY(sizes.size() >= 2);
    QCOMPARE(sizes.first(), QSize(320, 240));
    QCOMPARE(sizes.last(), QSize(640, 480));
    int dx = 0;
    int dy = 0;
    const QByteArray last = cap.latestFrame(&dx, &dy);
    QCOMPARE(QSize(dx, dy), QSize(640, 480));
    QCOMPARE(last.size(), 640 * 480 * 3);
    // The last picture is green to its far corner.
    const QList<int> c = pixel(last, dx, 639, 479);
    QVERIFY2(c[1] > 80 && c[0] < 60 && c[2] < 60,
             qPrintable(QStringLiteral("%1 %2 %3").arg(c[0]).arg(c[1]).arg(c[2])));
}

void TstCapture::codecWithoutSize()
{
    LogCapture log;
    CFFMpeg_Cap cap;
    cap.initChannel(clip("nosize.ts"));
    Session s(cap, true);
    QVERIFY(s.attempt());
    QVERIFY(s.errors.wait(5000));
    QVERIFY(log.contains(QStringLiteral("capture_dx/dy 0 0")));
    QVERIFY(s.attempt());
    QTRY_COMPARE(s.errors.size(), 2);
    QCOMPARE(s.connected.size(), 0);
}

void TstCapture::oversizedPictureRefused()
{
    LogCapture log;
    CFFMpeg_Cap cap;
    cap.initChannel(clip("wide8208.ts"));
    Session s(cap, true);
    QVERIFY(s.attempt());
    QTRY_VERIFY(log.contains(QStringLiteral("Error picture size, width 8208")));
    // The open failed: the next attempt comes, nothing was connected or handed over.
    QVERIFY(s.attempt());
    QTRY_COMPARE(log.count(QStringLiteral("Error picture size")), 2);
    QCOMPARE(s.connected.size(), 0);
    QCOMPARE(s.pictures.size(), 0);
    QCOMPARE(s.errors.size(), 0);
}

void TstCapture::stalledStream_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Stop breaks the read off") << true;
    QTest::newRow("the read deadline passes") << false;
}

void TstCapture::stalledStream()
{
    QFETCH(bool, stop);
    LogCapture log;
    StallingServer server(clip("stream160.ts"));
    QVERIFY(server.isListening());
    CFFMpeg_Cap cap;
    if (!stop)
        cap.setReadDeadline(300);
    cap.initChannel(QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort()));
    Session s(cap, false);
    QVERIFY(s.connected.wait(5000));
    QTRY_VERIFY(s.pictures.size() >= 2);
    if (stop) {
        // The server has sent all it will: the worker hangs in its read until told to stop.
        cap.Stop();
        QVERIFY(s.finished.wait(5000));
        QVERIFY(s.runner.join(5000));
        QVERIFY(log.contains(QStringLiteral("Exit CVCap thread!")));
        QCOMPARE(s.errors.size(), 0);
    } else {
        QVERIFY(s.errors.wait(5000));
        QVERIFY(log.contains(QStringLiteral("CVCap error: 1")));
        QCOMPARE(s.finished.size(), 0);
    }
}

void TstCapture::noListener()
{
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    CFFMpeg_Cap cap;
    cap.initChannel(QStringLiteral("tcp://127.0.0.1:%1").arg(port));
    Session s(cap, false);
    // Three attempts: each one is a wait of 1800 ms after its open.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::count_if(s.timeouts.begin(), s.timeouts.end(),
                      [](const QList<QVariant> &a) { return a.at(0).toInt() == 1800; })
            >= 3,
        10000);
    QCOMPARE(s.connected.size(), 0);
}

void TstCapture::credentialsNeverLogged()
{
    LogCapture log;
    {
        CFFMpeg_Cap cap;
        cap.initChannel(QStringLiteral("rtsp://user:secret@127.0.0.1:1/x"));
        Session s(cap, false);
        QTRY_VERIFY_WITH_TIMEOUT(s.timeouts.size() >= 3, 10000); // one open done
    }
    QVERIFY(log.contains(QStringLiteral("initChannel")));
    QVERIFY(log.contains(QStringLiteral("user:****@127.0.0.1")));
    QCOMPARE(log.count(QStringLiteral("secret")), 0);
    QCOMPARE(CFFMpeg_Cap::maskedUrl(QStringLiteral("rtsp://127.0.0.1:554/x")),
             QStringLiteral("rtsp://127.0.0.1:554/x"));
}

ZEL_TEST(TstCapture)
#include "tst_capture.moc"
