// The camera flow of the core object on its measurement helper: the centring moves and the
// board's answers, the marker score limit, the 3 × 3 search, the calibration walk and its
// result, the shot's time-outs, the controllers of a profile load and the sequence after a
// measuring run.
#include "cameraflowcore.h"

#include "../machine/scopedjob.h"
#include "../machine/quietdialogs.h"

#include <core/kxmlitem.h>
#include <machine/zelguineighbours.h>
#include <measure/capture/ccommon_cap.h>
#include <measure/capture/markerpos.h>
#include <measure/engine/zelcorrection.h>
#include <measure/engine/zelsurfacecorrection.h>
#include <nc/zeljob.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(camera_calibration_t)
Q_DECLARE_METATYPE(QList<camera_calibration_t>)

namespace
{

MarkerPos markerAt(int x, int y, double score = 0.01)
{
    MarkerPos p;
    p.x = x;
    p.y = y;
    p.minScore = score;
    p.maxScore = 0.9;
    return p;
}

QVector<quint16> answerOf(int shot, int status)
{
    return {quint16(shot + 512), quint16(status), 0};
}

// Each point within a micrometre of the expected one.
bool sameMoves(const QList<QPointF> &got, const QList<QPointF> &want)
{
    if (got.size() != want.size())
        return false;
    for (int i = 0; i < got.size(); ++i)
        if (std::fabs(got[i].x() - want[i].x()) > 1e-3 || std::fabs(got[i].y() - want[i].y()) > 1e-3)
            return false;
    return true;
}

} // namespace

class TstZelCNCCamera : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void centring_data();
    void centring();
    void scoreLimit_data();
    void scoreLimit();
    void search_data();
    void search();
    void calibrationResult_data();
    void calibrationResult();
    void calibrationWalk();
    void pendingShot();
    void noController();
    void secondLoadKeepsOneController();
    void finishedEventRestartsTheCorrectedJob();
    void correctionThatWroteNothingStartsNothing();
    void closedLoopCentresTheMarker();

private:
    std::unique_ptr<CameraFlowFactories> m_factories;
    std::unique_ptr<CameraFlowCore> m_cnc;
};

void TstZelCNCCamera::init()
{
    m_factories = std::make_unique<CameraFlowFactories>();
    m_cnc = std::make_unique<CameraFlowCore>();
    QVERIFY(m_cnc->camera());
    QVERIFY(m_cnc->data());
}

void TstZelCNCCamera::cleanup()
{
    m_cnc.reset();
    m_factories.reset();
}

// 0.1 mm a pixel in a 640 × 480 picture: a marker 10 pixels right of and below the centre is
// 1 mm right of and 1 mm below the camera.
void TstZelCNCCamera::centring_data()
{
    QTest::addColumn<QPoint>("marker");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("centred");
    QTest::newRow("off centre") << QPoint(330, 250) << QList<QPointF>{{1.0, -1.0}} << 9 << false;
    QTest::newRow("centred") << QPoint(320, 240) << QList<QPointF>{} << 0 << true;
    // 0.5 pixel of 0.1 mm is inside the 0.05 mm only when it is none: one pixel moves.
    QTest::newRow("one pixel") << QPoint(321, 240) << QList<QPointF>{{0.1, 0.0}} << 9 << false;
}

void TstZelCNCCamera::centring()
{
    QFETCH(QPoint, marker);
    QFETCH(QList<QPointF>, moves);
    QFETCH(int, status);
    QFETCH(bool, centred);
    ClockedMeasurement *camera = m_cnc->camera();
    m_cnc->data()->shotNumber = 7;
    QCOMPARE(camera->cameraMoveToCenter(markerAt(marker.x(), marker.y()), 9), centred);
    QVERIFY2(sameMoves(m_cnc->moves(), moves), qPrintable(QString::number(m_cnc->moves().size())));
    QCOMPARE(m_cnc->mailbox(), QList<QVector<quint16>>{answerOf(7, status)});
}

// Found means a score (best difference × 1000, rounded) of at most "min-ref": while measuring,
// a found marker is centred (answer 9), a lost one searched (answer 10).
void TstZelCNCCamera::scoreLimit_data()
{
    QTest::addColumn<double>("minScore");
    QTest::addColumn<int>("status");
    QTest::newRow("140 found") << 0.140 << 9;
    QTest::newRow("140.4 rounds to found") << 0.1404 << 9;
    QTest::newRow("141 not found") << 0.141 << 10;
}

void TstZelCNCCamera::scoreLimit()
{
    QFETCH(double, minScore);
    QFETCH(int, status);
    QCOMPARE(m_cnc->camera_min_ref, 140);
    ClockedMeasurement *camera = m_cnc->camera();
    camera->cameraMeasure = true;
    camera->cameraState = 0;
    m_cnc->setGVariable(7091, 8);
    m_cnc->setGVariable(7092, 6);
    camera->cameraMatchHandler(markerAt(330, 250, minScore));
    QCOMPARE(m_cnc->mailbox(), QList<QVector<quint16>>{answerOf(0, status)});
    QCOMPARE(m_cnc->camera_settings.plot_min.size(), 1);
    QCOMPARE(m_cnc->camera_settings.plot_min.first(), minScore * 1000);
}

// The search around the program position, 8 mm by 6 mm steps: each state's move, the travel
// so far and the next state; the last state and the centring state stop the run.
void TstZelCNCCamera::search_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<QPointF>>("moves");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("0") << 0 << QList<QPointF>{{0, -6}} << 10 << QString();
    QTest::newRow("10") << 10 << QList<QPointF>{{-8, 0}} << 11 << QString();
    QTest::newRow("11") << 11 << QList<QPointF>{{0, 6}} << 12 << QString();
    QTest::newRow("12") << 12 << QList<QPointF>{{0, 6}} << 13 << QString();
    QTest::newRow("13") << 13 << QList<QPointF>{{8, 0}} << 14 << QString();
    QTest::newRow("14") << 14 << QList<QPointF>{{8, 0}} << 15 << QString();
    QTest::newRow("15") << 15 << QList<QPointF>{{0, -6}} << 16 << QString();
    QTest::newRow("16") << 16 << QList<QPointF>{{0, -6}} << 17 << QString();
    QTest::newRow("17 searched out") << 17 << QList<QPointF>{} << -1
                                     << "Error: The pattern not found in the area";
    QTest::newRow("9 lost while centring") << 9 << QList<QPointF>{} << -1
                                           << "Error: The pattern not found after adjustment";
    QTest::newRow("5 unknown: answered 0") << 5 << QList<QPointF>{} << 0
                                           << "Error: The pattern not found after adjustment";
}

void TstZelCNCCamera::search()
{
    QFETCH(int, state);
    QFETCH(QList<QPointF>, moves);
    QFETCH(int, status);
    QFETCH(QString, message);
    MessageCollector messages;
    ClockedMeasurement *camera = m_cnc->camera();
    m_cnc->setGVariable(7091, 8);
    m_cnc->setGVariable(7092, 6);
    camera->cameraMeasure = true;
    camera->cameraState = state;
    camera->cameraMatchHandler(markerAt(330, 250, 0.5));
    QVERIFY(sameMoves(m_cnc->moves(), moves));
    if (!moves.isEmpty()) {
        QCOMPARE(camera->travelX, moves[0].x());
        QCOMPARE(camera->travelY, moves[0].y());
    }
    const QList<QVector<quint16>> answers =
        status < 0 ? QList<QVector<quint16>>{} : QList<QVector<quint16>>{answerOf(0, status)};
    QCOMPARE(m_cnc->mailbox(), answers);
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(m_cnc->stops, message.isEmpty() ? QList<int>{} : QList<int>{65});
}

// The ratio from the smallest and largest pixel position and where the head stood; the span in
// whole mm into 7091, 7092 and their items. Records without a pixel span keep the old scale.
void TstZelCNCCamera::calibrationResult_data()
{
    QTest::addColumn<QList<camera_calibration_t>>("records");
    QTest::addColumn<double>("ratioX");
    QTest::addColumn<int>("spanX");
    QTest::addColumn<bool>("kept");
    auto record = [](double px, double py, double mx, double my) {
        camera_calibration_t r;
        r.pixelX = px;
        r.pixelY = py;
        r.machineX = mx;
        r.machineY = my;
        return r;
    };
    QTest::newRow("8 mm over 400 pixels")
        << QList<camera_calibration_t>{record(100, 100, 4, -4), record(500, 300, -4, 4)} << 0.02
        << 8 << false;
    QTest::newRow("7.5 mm held as 8")
        << QList<camera_calibration_t>{record(100, 100, 3.75, -4), record(500, 300, -3.75, 4)}
        << 7.5 / 400 << 8 << false;
    QTest::newRow("one record") << QList<camera_calibration_t>{record(100, 100, 4, 4)} << 0.1
                                << 0 << true;
    QTest::newRow("no span in Y")
        << QList<camera_calibration_t>{record(100, 100, 4, 0), record(500, 100, -4, 0)} << 0.1
        << 0 << true;
    QTest::newRow("none") << QList<camera_calibration_t>{} << 0.1 << 0 << true;
}

void TstZelCNCCamera::calibrationResult()
{
    QFETCH(QList<camera_calibration_t>, records);
    QFETCH(double, ratioX);
    QFETCH(int, spanX);
    QFETCH(bool, kept);
    MessageCollector messages;
    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-camera-interface"), QStringLiteral("IP"));
    m_cnc->camera()->calibrationData = records;
    m_cnc->camera()->adjustCameraCalibration();
    QCOMPARE(m_cnc->camera_settings.pixel2len_x, ratioX);
    if (kept) {
        QCOMPARE(m_cnc->camera_settings.pixel2len_y, 0.1);
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().level, 1);
        QCOMPARE(m_cnc->stops.size(), 1);
        QVERIFY(item->attribute("pixel2len-x").isEmpty());
        QVERIFY(!m_cnc->getItem("cnc-gvariable-7091"));
        return;
    }
    QCOMPARE(m_cnc->camera_settings.pixel2len_y, 0.04);
    QCOMPARE(item->attribute("pixel2len-x"), QString::number(ratioX, 'g', 6));
    QCOMPARE(m_cnc->getFVariable(7091), double(spanX));
    QCOMPARE(m_cnc->getFVariable(7092), 8.0);
    QVERIFY(m_cnc->getItem("cnc-gvariable-7091"));
    QCOMPARE(m_cnc->getItem("cnc-gvariable-7091")->getText().toInt(), spanX);
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(m_cnc->stops.isEmpty());
}

// The calibration walk: "M395" 100 starts it; 2 mm steps while the marker is seen, the jump to
// -6 mm when it is lost, and in 104 the result and the centring of the marker. The pictures are
// those of a camera of 0.1 mm a pixel: the marker goes left as the head goes +X, down as it
// goes +Y.
void TstZelCNCCamera::calibrationWalk()
{
    ClockedMeasurement *camera = m_cnc->camera();
    camera->calibrationData = {camera_calibration_t{}};
    camera->cameraCalibrate();
    QCOMPARE(m_cnc->calls(), QStringList{"directPLC M395 100"});
    QVERIFY(camera->calibrationData.isEmpty());
    const MarkerPos lost = markerAt(0, 0, 0.9);
    struct Step {
        int state;
        MarkerPos p;
        QPointF move;
        int status;
    };
    const Step steps[] = {
        {100, markerAt(320, 240), {2, 0}, 100},  {100, markerAt(300, 240), {2, 0}, 100},
        {100, lost, {-10, 0}, 101},              {101, markerAt(380, 240), {-2, 0}, 101},
        {101, lost, {8, 6}, 102},                {102, markerAt(320, 300), {0, 2}, 102},
        {102, lost, {0, -14}, 103},              {103, markerAt(320, 180), {0, -2}, 103},
        {103, lost, {0, 8}, 104},
    };
    QList<QPointF> moves;
    QList<QVector<quint16>> answers;
    for (const Step &s : steps) {
        camera->cameraState = s.state;
        camera->cameraMatchHandler(s.p);
        moves << s.move;
        answers << answerOf(0, s.status);
        QVERIFY2(sameMoves(m_cnc->moves(), moves), qPrintable(QString::number(s.state)));
        QCOMPARE(m_cnc->mailbox(), answers);
    }
    QCOMPARE(camera->cameraState, 104);
    QCOMPARE(camera->calibrationX, 0.0);
    QCOMPARE(camera->calibrationY, 0.0);
    QCOMPARE(camera->calibrationData.size(), 5);
    // Lost in 104: nothing is moved or answered.
    camera->cameraMatchHandler(lost);
    QCOMPARE(m_cnc->mailbox(), answers);
    m_cnc->camera_settings.pixel2len_x = 1;
    m_cnc->camera_settings.pixel2len_y = 1;
    // Seen in 104: X from 300 pixels at +2 to 380 at -6, Y from 180 at -6 to 300 at +6; the
    // marker in the centre needs no move.
    camera->cameraMatchHandler(markerAt(320, 240));
    QCOMPARE(m_cnc->camera_settings.pixel2len_x, 8.0 / 80);
    QCOMPARE(m_cnc->camera_settings.pixel2len_y, 12.0 / 120);
    QCOMPARE(m_cnc->getFVariable(7091), 8.0);
    QCOMPARE(m_cnc->getFVariable(7092), 12.0);
    QCOMPARE(camera->cameraState, 105);
    answers << answerOf(0, 0);
    QCOMPARE(m_cnc->mailbox(), answers);
    QVERIFY(sameMoves(m_cnc->moves(), moves));
    camera->calibrationRequested = 1;
    camera->cameraMatchHandler(markerAt(320, 240));
    QCOMPARE(camera->cameraState, 0);
    QCOMPARE(camera->calibrationRequested, 0);
}

// A shot while one waits: nothing until it is 3000 ms old, then the time-out error. The match
// timer's end without any picture leaves it waiting.
void TstZelCNCCamera::pendingShot()
{
    MessageCollector messages;
    m_cnc->camera_settings.camera_kind = 2;
    m_cnc->camera_settings.frame_width = 0;
    m_cnc->camera_settings.frame_height = 0;
    m_cnc->initCamera();
    ClockedMeasurement *camera = m_cnc->camera();
    ZelCameraData *data = m_cnc->data();
    m_cnc->setVariable(5041, 12.5);
    m_cnc->setVariable(5042, -3);
    m_cnc->message(1090, 0, 21, 0, 0);
    QVERIFY(data->shotPending);
    QCOMPARE(data->shotNumber, 21);
    QVERIFY(data->shotTimer.isActive());
    QCOMPARE(camera->programX, 12.5);
    QCOMPARE(camera->programY, -3.0);
    camera->now = camera->now.addMSecs(1000);
    m_cnc->message(1090, 0, 22, 9, 0);
    QVERIFY(data->shotPending);
    QCOMPARE(data->shotNumber, 21);
    QVERIFY(m_cnc->stops.isEmpty());
    // The match timer's end with no picture size known changes nothing.
    m_cnc->cameraVideoMatchTimeout();
    QVERIFY(data->shotPending);
    camera->now = camera->now.addMSecs(2500);
    m_cnc->setGVariable(7094, 9);
    QCOMPARE(messages.texts(),
             QStringList{"Error:Video Detection Timeout. Program terminated."});
    QCOMPARE(m_cnc->stops, QList<int>{30});
    QVERIFY(!data->shotPending);
    QVERIFY(!data->shotTimer.isActive());
    QVERIFY(m_cnc->mailbox().isEmpty());
}

// Without a camera configured, a shot, a result and a time-out each stop the job (reason 31).
void TstZelCNCCamera::noController()
{
    MessageCollector messages;
    m_cnc->initCamera();
    QVERIFY(m_cnc->camera()->controllers().empty());
    m_cnc->message(1090, 0, 3, 0, 0);
    m_cnc->cameraMatchDataReady();
    m_cnc->cameraVideoMatchTimeout();
    const QString closed = "Error: CV Capture is Closed. Program terminated.";
    QCOMPARE(messages.texts(), (QStringList{closed, closed, closed}));
    QCOMPARE(m_cnc->stops, (QList<int>{31, 31, 31}));
    QVERIFY(!m_cnc->data()->shotPending);
}

// Each profile load makes the controllers anew: the one of an earlier load is gone.
void TstZelCNCCamera::secondLoadKeepsOneController()
{
    m_cnc->camera_settings.camera_kind = 2;
    m_cnc->camera_settings.init_line = "rtsp://127.0.0.1:8554/one";
    m_cnc->initCamera();
    QCOMPARE(cvcapture.size(), 1);
    QCOMPARE(cvcapture.first()->channel, 4);
    m_cnc->camera_settings.camera_kind = 1;
    m_cnc->camera_settings.usb_channel = 2;
    m_cnc->initCamera();
    QCOMPARE(cvcapture.size(), 1);
    QCOMPARE(m_cnc->camera()->controllers().size(), size_t(1));
    QCOMPARE(cvcapture.first(), m_cnc->camera()->controllers().front().get());
    QCOMPARE(cvcapture.first()->channel, 2);
    m_cnc.reset();
    QVERIFY(cvcapture.isEmpty());
}

namespace
{

// The main job over a file of the test, the test markers of the XY correction and the progress
// box recorded.
struct VisionRig {
    VisionRig() : previousDir(QDir::currentPath())
    {
        // The knife program of the restarted job is written to the working folder.
        QDir::setCurrent(dir.path());
        previousCorrection = surfaceCorrection();
        setSurfaceCorrection(&correction);
        previousNeighbours = setZelGuiNeighbours({nullptr, &dialogs, nullptr, nullptr});
    }
    ~VisionRig()
    {
        setZelGuiNeighbours(previousNeighbours);
        setSurfaceCorrection(previousCorrection);
        TriList.clear();
        QDir::setCurrent(previousDir);
    }
    QString previousDir;
    QTemporaryDir dir;
    ScopedJob job;
    ZelSurfaceCorrection correction;
    const KSurfaceCorrection *previousCorrection = nullptr;
    ProgressDialogs dialogs;
    ZelGuiNeighbours previousNeighbours;
};

} // namespace

// Message 1094 with a loaded job: the job stops, is corrected, replaced by its ".vision" and
// started again 300 ms after the last of the four steps; the box opens and closes once.
void TstZelCNCCamera::finishedEventRestartsTheCorrectedJob()
{
    VisionRig rig;
    const QString path = rig.dir.path() + "/part.nc";
    QVERIFY(writeTestFile(path, "G90 G0 X2.5 Y2.5\nG1 X20 Y20 F1000\nM397\nG0 X1 Y1\nM398\n"));
    rig.job.job.loadFileNow(path);
    m_cnc->setGVariable(9602, 99);
    m_cnc->message(1093);
    QVERIFY(m_cnc->camera()->cameraMeasure);
    m_cnc->message(1094);
    QVERIFY(!m_cnc->camera()->cameraMeasure);
    QCOMPARE(rig.dialogs.calls, QStringList{"open"});
    QTRY_COMPARE(m_cnc->jobCalls.size(), 3);
    QCOMPARE(m_cnc->jobCalls, (QStringList{"loadFileNow " + path + ".vision",
                                           "resetProgramState 0", "playerPlay"}));
    QCOMPARE(m_cnc->stops, QList<int>{111});
    QVERIFY(QFileInfo(path + ".vision").size() > 0);
    QCOMPARE(rig.dialogs.calls.first(), QString("open"));
    QCOMPARE(rig.dialogs.calls.last(), QString("close"));
    QVERIFY(rig.dialogs.calls.count("inc") >= 4);
    QCOMPARE(rig.dialogs.calls.count("close"), 1);
}

// A job the correction gave nothing for: the box closes after the correction, nothing is
// loaded or started, the operator is told.
void TstZelCNCCamera::correctionThatWroteNothingStartsNothing()
{
    VisionRig rig;
    MessageCollector messages;
    const QString path = rig.dir.path() + "/part.nc";
    QVERIFY(writeTestFile(path, "G90 G0 X2.5 Y2.5\nG1 X20 Y20 F1000\n"));
    // A ".vision" of an earlier run.
    QVERIFY(writeTestFile(path + ".vision", "G0 X100 Y100\n"));
    rig.job.job.loadFileNow(path);
    m_cnc->message(1093);
    m_cnc->message(1094);
    QTRY_COMPARE(rig.dialogs.calls.count("close"), 1);
    QVERIFY(m_cnc->jobCalls.isEmpty());
    QCOMPARE(m_cnc->stops, QList<int>{111});
    QVERIFY(messages.texts().contains("Vision: the job was not corrected; nothing is started."));
}

namespace
{

// Where the head and the marker stand on the table (mm); the camera looks down from the head.
struct CameraTable {
    mutable QMutex mutex;
    QPointF head;
    QPointF marker;
    int drawnSinceMove = 0;
    void moveHead(QPointF by)
    {
        QMutexLocker lock(&mutex);
        head += by;
        drawnSinceMove = 0;
    }
    // The marker's offset for the next picture.
    QPointF draw()
    {
        QMutexLocker lock(&mutex);
        ++drawnSinceMove;
        return marker - head;
    }
    int drawn() const
    {
        QMutexLocker lock(&mutex);
        return drawnSinceMove;
    }
};

// A camera of 640 × 480 pixels, 0.1 mm a pixel, over the table: each picture is white with the
// black 40 × 40 marker at the centre plus the marker's offset from the head (picture y down).
class CameraTableCap : public CCommon_Cap
{
public:
    explicit CameraTableCap(CameraTable *table) : m_table(table)
    {
        connect(
            this, &CCommon_Cap::NeedTimeout, this, [this] { DelayComplete(); },
            Qt::DirectConnection);
    }
    bool open() override
    {
        frameWidth = 640;
        frameHeight = 480;
        streamOpen = true;
        return true;
    }
    bool read() override
    {
        // A camera's frame rate, near enough.
        QThread::msleep(10);
        const QPointF offset = m_table->draw();
        const int cx = 320 + int(std::lround(offset.x() / 0.1));
        const int cy = 240 - int(std::lround(offset.y() / 0.1));
        QByteArray rgb(640 * 480 * 3, char(255));
        for (int y = qMax(0, cy - 20); y < qMin(480, cy + 20); ++y)
            for (int x = qMax(0, cx - 20); x < qMin(640, cx + 20); ++x)
                std::memset(rgb.data() + (y * 640 + x) * 3, 0, 3);
        publishFrame(reinterpret_cast<const uchar *>(rgb.constData()), 640, 480);
        emit NewCadr(reinterpret_cast<uchar *>(rgb.data()), 640, 480);
        return true;
    }
    void release() override { streamOpen = false; }

private:
    CameraTable *m_table;
};

class CameraTableCapture : public CVCapture
{
public:
    explicit CameraTableCapture(CameraTable *table) : m_table(table) {}

protected:
    CCommon_Cap *createCapture() override { return new CameraTableCap(m_table); }

private:
    CameraTable *m_table;
};

} // namespace

// The board's measuring run against the camera over the table: message 1093, a shot in state 0
// at the marker's program position, then each answer's head move applied and the next shot in
// the answered state until the answer is 0; the marker's correction point is the way the head
// went. The matcher works on the picture last taken when it is armed.
void TstZelCNCCamera::closedLoopCentresTheMarker()
{
    CameraTable table;
    // The core object goes first, also on a failed check: its controller's worker draws from
    // the table until the controller is deleted.
    struct CoreFirst {
        std::unique_ptr<CameraFlowCore> &core;
        ~CoreFirst() { core.reset(); }
    } coreFirst{m_cnc};
    table.head = QPointF(100, 50);
    table.marker = QPointF(101.3, 49.2);
    ClockedMeasurement *camera = m_cnc->camera();
    camera->realClock = true;
    camera->makeController = [&table] { return new CameraTableCapture(&table); };
    m_cnc->camera_settings.camera_kind = 2;
    m_cnc->camera_settings.frame_width = 0;
    m_cnc->camera_settings.frame_height = 0;
    QImage pattern(80, 80, QImage::Format_RGB888);
    pattern.fill(Qt::white);
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 60; ++x)
            pattern.setPixel(x, y, qRgb(0, 0, 0));
    m_cnc->camera_settings.pattern_image = pattern;
    m_cnc->initCamera();
    CVCapture *controller = camera->controllers().front().get();
    controller->start();
    QTRY_VERIFY_WITH_TIMEOUT(controller->connected && m_cnc->camera_settings.frame_width == 640,
                             10000);
    m_cnc->setGVariable(7091, 8);
    m_cnc->setGVariable(7092, 6);
    m_cnc->setVariable(5041, 100);
    m_cnc->setVariable(5042, 50);
    m_cnc->message(1093);
    int shot = 1;
    int state = 0;
    int movesApplied = 0;
    for (int round = 0; round < 6; ++round) {
        // The board shoots once the head stands: the matcher has taken a picture drawn since.
        QTRY_VERIFY_WITH_TIMEOUT(table.drawn() >= 3, 5000);
        const int answered = m_cnc->mailbox().size();
        m_cnc->message(1090, 0, quint16(shot), quint16(state), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_cnc->mailbox().size(), answered + 1, 5000);
        const QVector<quint16> answer = m_cnc->mailbox().last();
        QCOMPARE(answer[0], quint16(shot + 512));
        const QList<QPointF> moves = m_cnc->moves();
        for (; movesApplied < moves.size(); ++movesApplied)
            table.moveHead(moves[movesApplied]);
        state = answer[1];
        if (state == 0)
            break;
        QCOMPARE(state, 9);
        ++shot;
    }
    QCOMPARE(state, 0);
    QVERIFY(m_cnc->stops.isEmpty());
    // One move of 13 by -8 pixels, then the centred shot.
    QCOMPARE(shot, 2);
    QCOMPARE(m_cnc->data()->points.size(), 1);
    const ZelCorrectionData *point = m_cnc->data()->points.first();
    QCOMPARE(point->x, 100.0);
    QCOMPARE(point->y, 50.0);
    QVERIFY(std::fabs(point->dx - 1.3) < 1e-9);
    QVERIFY(std::fabs(point->dy + 0.8) < 1e-9);
    QVERIFY(std::fabs(point->xr - 101.3) < 1e-9);
}

ZEL_TEST(TstZelCNCCamera)
#include "tst_zelcnc_camera.moc"
