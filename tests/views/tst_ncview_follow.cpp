/*
 * Drives a NCView inside a WorkView and checks its fields, layer images, render count and paint
 * events. Each test gets a fresh core, work view and temporary HOME, and the view reads its
 * position clock from m_now, so the redraw limit is tested without waiting. Positions go in
 * through feed, which sets that clock, calls the work view's slot and processes events; the test
 * then compares the cursor, the timer and the paints. The message, marker, highlight, zoom and pan
 * tests work on the view without showing the window. Teardown goes from the work view to the core,
 * then HOME and its directory.
 */
#include "viewcore.h"

#include <app/workview.h>
#include <core/qcmdrec.h>
#include <screen/ncviewr.h>
#include <support/coremetatypes.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <memory>

namespace
{

// The core object whose current NC line the test sets.
class FollowCore : public ViewCore
{
public:
    int currentNCLine() const override { return line; }
    int line = 0;
};

// The paint events of a widget, counted while it lives.
struct Paints {
    // The filter needs no removal: Qt drops an event filter when the filter object is destroyed.
    // The widget has to be shown and its pending events processed first, or its first paints are
    // counted too.
    explicit Paints(QWidget *w) : counter(&paints) { w->installEventFilter(&counter); }
    // Declared ahead of counter, so it is already 0 when counter receives its address, and it
    // outlives counter on destruction.
    int paints = 0;
    PaintCounter counter;
};

// A clock far from the view's start, so that the first position is not held back.
constexpr qint64 T0 = 1000000;

// The rotary angle `a` is in radians and is set apart from the three coordinates; the third
// coordinate stays 0.
ZelXPoint at(double x, double y, double a = 0)
{
    ZelXPoint p(x, y, 0);
    p.a = a;
    return p;
}

// Stops at the first pixel with any alpha. A null image has no rows and so counts as transparent.
bool transparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

// The 2D view as the work screen drives it: positions through the work screen's slot at a
// limited redraw rate on a clock the test sets, the cursor's mappings, the trace, the scroll
// that follows the machine; the overlay messages; markers, highlight, zoom and pan.
class TstNCViewFollow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in the order of their declaration: initTestCase once, init and cleanup
    // around each test and, for a test with a _data slot, around each of its rows. No state of the
    // view therefore passes from row to row.
    void initTestCase();
    void init();
    void cleanup();
    void firstDrawnSecondKept();
    void laterPositionDrawnPendingDropped();
    void samePositionResetsClock();
    void clockBackNotHeldForEver();
    void cursorMapping_data();
    void cursorMapping();
    void traceFollowsLine();
    void scrollFollowsMachine();
    void sensorTexts_data();
    void sensorTexts();
    void unknownSensorCode_data();
    void unknownSensorCode();
    void messagesOncePerId();
    void noMessageLayer();
    void pins();
    void moveMarker_data();
    void moveMarker();
    void markerOutOfRange_data();
    void markerOutOfRange();
    void highlightEmptyClears();
    void highlightSorted();
    void findPierce_data();
    void findPierce();
    void wheelKeepsPoint_data();
    void wheelKeepsPoint();
    void wheelWithoutDelta();
    void setScale();
    void dragPans();

private:
    // The 2D view of the work screen; `w` x `h` pixels, shown.
    NCView *view();
    // `t` is the clock reading in ms at which the position arrives. It may lie before the previous
    // one, as clockBackNotHeldForEver needs.
    void feed(qint64 t, const ZelXPoint &p);
    // A 800 x 600 view fitted to a 100 x 100 program with nothing pending.
    NCView *fittedView();
    void addMessageLayer();
    // Dereferences the result of firstLayer, which is null once initEditview has replaced the
    // layers; from then on use firstLayer and check it.
    NCViewLayer &markerLayer() { return *m_view->firstLayer(NCViewLayer::Markers); }

    // Stands in for HOME during one test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The HOME of the test process, put back by cleanup.
    QByteArray m_home;
    std::unique_ptr<FollowCore> m_core;
    std::unique_ptr<WorkView> m_page;
    // Not owned here: the view belongs to the work view, and cleanup clears this pointer once that
    // is gone.
    NCView *m_view = nullptr;
    // Keeps its value from test to test, as init does not set it. A test that depends on the time
    // has to go through feed or assign it first.
    qint64 m_now = T0;
};

// The factory has to be registered before the first init, which asks the work view for its NC
// view.
void TstNCViewFollow::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    NCView::registerFactory();
}

// HOME is redirected before the core and the work view are built, so that a lookup under HOME
// during their construction meets an empty directory and not the user's settings.
void TstNCViewFollow::init()
{
    m_home = qgetenv("HOME");
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("HOME", m_dir->path().toLocal8Bit());
    m_core = std::make_unique<FollowCore>();
    m_page = std::make_unique<WorkView>();
    m_page->appendNCView(m_page.get(), nullptr);
    m_view = qobject_cast<NCView *>(m_page->ncViewWidget());
    QVERIFY(m_view);
    // The lambda reads m_now through `this`, so a later change of m_now is seen by the view at
    // once.
    m_view->setPositionClock([this] { return m_now; });
    // Puts the last position 1000 ms before T0, so a first feed at T0 is past the 200 ms limit and
    // is drawn.
    m_view->lastPositionTime = T0 - 1000;
}

// The work view goes before the core it was built after, and HOME is restored before the temporary
// directory it names is deleted.
void TstNCViewFollow::cleanup()
{
    m_page.reset();
    m_view = nullptr;
    m_core.reset();
    qputenv("HOME", m_home);
    m_dir.reset();
}

// Returns null when the window is not exposed within QtTest's time limit, hence the QVERIFY(v) in
// the callers. The events are processed before returning so that the paints of showing the window
// do not reach a counter installed afterwards.
NCView *TstNCViewFollow::view()
{
    m_view->resize(400, 300);
    m_page->resize(400, 300);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    QCoreApplication::processEvents();
    return m_view;
}

// The clock is set before the slot runs, because the view reads it while taking the position.
// update() merely queues a paint, so the events are processed here for the counters to see it.
void TstNCViewFollow::feed(qint64 t, const ZelXPoint &p)
{
    m_now = t;
    m_page->positionChanged(p, 0, 0);
    QCoreApplication::processEvents();
}

// The position at T0 is drawn. The one at T0 + 100 is under 200 ms later, so it is kept and the
// timer is started with 300 ms, which makes it due at T0 + 400.
void TstNCViewFollow::firstDrawnSecondKept()
{
    NCView *v = view();
    QVERIFY(v);
    Paints counter(v);
    feed(T0, at(1, 1));
    QCOMPARE(v->cursorPos, QPointF(1, 1));
    QVERIFY(counter.paints > 0);
    QVERIFY(!v->positionTimer.isActive());

    counter.paints = 0;
    feed(T0 + 100, at(2, 2));
    QCOMPARE(v->cursorPos, QPointF(1, 1));
    QCOMPARE(counter.paints, 0);
    QVERIFY(v->positionTimer.isActive());
    QCOMPARE(v->positionTimer.interval(), 300);

    m_now = T0 + 400;
    // Emits the timer's signal by hand instead of waiting 300 ms of real time. The timer itself is
    // still running at this moment, so the last check shows that the handler stops it.
    QMetaObject::invokeMethod(&v->positionTimer, "timeout");
    QCoreApplication::processEvents();
    QCOMPARE(v->cursorPos, QPointF(2, 2));
    QVERIFY(counter.paints > 0);
    QVERIFY(!v->positionTimer.isActive());
}

// The limit counts from the last drawn position, not from the kept one: T0 + 250 is 250 ms after
// the drawing but 150 ms after the position at T0 + 100, and it is drawn.
void TstNCViewFollow::laterPositionDrawnPendingDropped()
{
    NCView *v = view();
    QVERIFY(v);
    feed(T0, at(1, 1));
    feed(T0 + 100, at(2, 2));
    QVERIFY(v->positionTimer.isActive());
    Paints counter(v);
    // Past the 200 ms mark: drawn at once, and the kept one is not drawn after it.
    feed(T0 + 250, at(3, 3));
    QCOMPARE(v->cursorPos, QPointF(3, 3));
    QVERIFY(counter.paints > 0);
    QVERIFY(!v->positionTimer.isActive());
    QCOMPARE(v->lastPositionTime, T0 + 250);
}

// A repeated position is not painted but still counts as the last one for the limit. The next
// position at T0 + 400 is thus measured against T0 + 300 and kept.
void TstNCViewFollow::samePositionResetsClock()
{
    NCView *v = view();
    QVERIFY(v);
    feed(T0, at(1, 1));
    Paints counter(v);
    feed(T0 + 300, at(1, 1));
    QCOMPARE(counter.paints, 0);
    QCOMPARE(v->lastPositionTime, T0 + 300);
    // 100 ms after the repeated one: held back although 400 ms passed since the last drawing.
    feed(T0 + 400, at(2, 2));
    QCOMPARE(v->cursorPos, QPointF(1, 1));
    QVERIFY(v->positionTimer.isActive());
    QCOMPARE(counter.paints, 0);
}

// The elapsed time here is -60000 ms. A plain test for less than 200 would hold positions back
// until the clock had caught up a whole minute, so a negative difference has to count as due.
void TstNCViewFollow::clockBackNotHeldForEver()
{
    NCView *v = view();
    QVERIFY(v);
    feed(T0, at(1, 1));
    // The system time stepped back a minute: the next position is drawn.
    feed(T0 - 60000, at(2, 2));
    QCOMPARE(v->cursorPos, QPointF(2, 2));
    QVERIFY(!v->positionTimer.isActive());
}

// With rotate2d the point (x, y) lands on (-y, x), so (10, 20) gives (-20, 10). With lib_glview
// the angle replaces Y: 7 rad leaves 0.7168 after a full turn, times 10 is 7.168, and the 20 is
// not used. The remainder keeps its sign, so -7 rad gives -7.168.
void TstNCViewFollow::cursorMapping_data()
{
    QTest::addColumn<bool>("rotate");
    QTest::addColumn<bool>("unfold");
    QTest::addColumn<ZelXPoint>("position");
    QTest::addColumn<QPointF>("cursor");
    QTest::newRow("plain") << false << false << at(10, 20) << QPointF(10, 20);
    QTest::newRow("rotate2d") << true << false << at(10, 20) << QPointF(-20, 10);
    // A of 7 rad is 7 - 2 pi within the turn; G7540 = 10.
    QTest::newRow("lib-glview") << false << true << at(10, 20, 7)
                                << QPointF(10, (7 - 2 * M_PI) * 10);
    QTest::newRow("lib-glview negative")
        << false << true << at(10, 20, -7) << QPointF(10, (-7 + 2 * M_PI) * 10);
}

// The core's switches and variable 7540 are set before the first position, since the mapping is
// applied as a position arrives.
void TstNCViewFollow::cursorMapping()
{
    QFETCH(bool, rotate);
    QFETCH(bool, unfold);
    QFETCH(ZelXPoint, position);
    QFETCH(QPointF, cursor);
    m_core->rotate2d = rotate;
    m_core->lib_glview = unfold;
    m_core->setVariable(7540, 10);
    NCView *v = view();
    QVERIFY(v);
    feed(T0, position);
    QVERIFY(std::fabs(v->cursorPos.x() - cursor.x()) < 1e-9);
    QVERIFY(std::fabs(v->cursorPos.y() - cursor.y()) < 1e-9);
    QCOMPARE(v->lastLine, 0);
    // The same position again costs a comparison only, turned or not.
    Paints counter(v);
    // 500 ms is past the redraw limit, so the missing paint is due to the comparison of positions
    // and not to the limit.
    feed(T0 + 500, position);
    QCOMPARE(counter.paints, 0);
    QCOMPARE(v->lastPositionTime, T0 + 500);
}

void TstNCViewFollow::traceFollowsLine()
{
    NCView *v = view();
    QVERIFY(v);
    // With scale 1 and origin 0 one program unit is one pixel, so the probes below can be read off
    // the records' coordinates.
    v->scale = v->drawScale = v->fitScale = 1;
    v->zoom = 1;
    v->origin = QPointF(0, 0);
    for (NCViewLayer &layer : v->layers) {
        // Each layer gets a clear image of the view's size, so a pixel found with alpha later was
        // drawn by the trace.
        layer.image = QImage(v->size(), QImage::Format_ARGB32_Premultiplied);
        layer.image.fill(Qt::transparent);
    }
    // Lines 1 to 3 of NC numbers 1 to 3 along y = 100.
    QVector<QCmdRec *> program;
    for (int n = 0; n < 4; ++n) {
        // Record 0 is a rapid from x 0 to 50; record n after it runs from 100 n - 50 to 100 n +
        // 50. Each starts where the one before ends, and x = 100 n is its middle, which is the
        // pixel probed.
        auto *r = new QCmdRec(n == 0 ? QCmdRec::CodeRapid : QCmdRec::CodeLine);
        r->numNC = n;
        r->srcLine = n;
        r->start = ZelXPoint(n == 0 ? 0 : 100 * n - 50, 100, 0);
        r->end = ZelXPoint(100 * n + 50, 100, 0);
        program << r;
    }
    v->traceProgram = &program;
    // The trace follows the core's NC line, not the machine position, so the line is set before
    // the position is fed.
    m_core->line = 2;
    feed(T0, at(150, 100));
    QCOMPARE(v->traceLine, 2);
    QCOMPARE(v->traceIndex, 2);
    QVERIFY(!v->tracePaths.isEmpty());
    QCOMPARE(v->traceDrawn, v->tracePaths.size() - 1);
    // Record 2 runs from x 150 to 250 at y 100, pixel row H - 100.
    const QImage &trace = v->firstLayer(NCViewLayer::Trace)->image;
    // Program y points up and image rows count down: in a view 300 high, y 100 is row 200.
    const int row = v->height() - 100;
    QVERIFY(qAlpha(trace.pixel(200, row)) > 0);
    QCOMPARE(qAlpha(trace.pixel(200, row - 50)), 0);
    // Record 3 (x 250 to 350) lies beyond the current line.
    QCOMPARE(qAlpha(trace.pixel(300, row)), 0);
    // The same line again draws no more trace.
    const int paths = v->tracePaths.size();
    feed(T0 + 500, at(160, 100));
    QCOMPARE(v->tracePaths.size(), paths);
    QCOMPARE(v->traceIndex, 2);
    // The view holds a pointer to the local vector, so it is cleared before the records are
    // deleted and the vector goes out of scope.
    v->traceProgram = nullptr;
    qDeleteAll(program);
}

// The first position lies in the fitted 400 x 300 program and must leave centre and render count
// alone. The second lies far outside and must cost exactly one render, with the cursor then in the
// middle of the view to within a pixel.
void TstNCViewFollow::scrollFollowsMachine()
{
    NCView *v = view();
    QVERIFY(v);
    m_core->auto_scroll_2d = 1;
    v->fitPending = false;
    v->programRect = QRectF(0, 0, 400, 300);
    v->fitToView();
    const QPointF centre = v->centre;
    const int renders = v->renderCount;
    // Inside the sight nothing moves.
    feed(T0, at(100, 100));
    QCOMPARE(v->centre, centre);
    QCOMPARE(v->renderCount, renders);
    // Outside it the view centres on the machine, and the cursor is there at once.
    feed(T0 + 500, at(2000, 1000));
    QCOMPARE(v->centre, QPointF(2000, 1000));
    QCOMPARE(v->renderCount, renders + 1);
    QCOMPARE(v->cursorPos, QPointF(2000, 1000));
    const QPointF pixel = v->pixelOf(v->cursorPos);
    QVERIFY(std::fabs(pixel.x() - v->width() / 2.0) < 1 &&
            std::fabs(pixel.y() - v->height() / 2.0) < 1);
}

// Overlay messages.

void TstNCViewFollow::addMessageLayer()
{
    // messageLayer is an index into layers, so it is taken after the append. At -1 the view takes
    // no messages, which is the state noMessageLayer checks.
    m_view->layers << NCViewLayer(NCViewLayer::Messages);
    m_view->messageLayer = m_view->layers.size() - 1;
}

// Texts are compared exactly, so the rows also pin the spacing: "X2:" is followed directly by its
// text while "Y2:" has a blank.
void TstNCViewFollow::sensorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("soft limit -X") << 48 << "Soft Limit -X";
    QTest::newRow("soft limit +Z") << 53 << "Soft Limit +Z";
    QTest::newRow("end switch +X") << 0 << "End switch +X";
    QTest::newRow("end switch -C") << 30 << "End switch -C";
    QTest::newRow("end switch -H") << 46 << "End switch -H";
    QTest::newRow("X2 without blank") << 8 << "X2:Servodrive not ready.";
    QTest::newRow("Y2") << 24 << "Y2: Servodrive not ready.";
    QTest::newRow("X servo") << 7 << "X: Servodrive not ready.";
    QTest::newRow("plus axis") << 39 << "Plus Axis: Closed-Loop FError.";
    QTest::newRow("collision 2") << 47 << "Collision Alarm(2).";
    QTest::newRow("emergency") << 17 << "Emergency Button pressed.";
}

// Called with a code alone, appendSmessage looks up the text itself and uses the code as the
// message's id, which is what removeSmessage takes later.
void TstNCViewFollow::sensorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    addMessageLayer();
    NCViewLayer &layer = m_view->layers[m_view->messageLayer];
    m_view->appendSmessage(code);
    QCOMPARE(layer.messages.size(), 1);
    QCOMPARE(layer.messages.first().text, text);
    QCOMPARE(layer.messages.first().id, code);
    QCOMPARE(layer.messages.first().font, m_view->messageFont);
    QCOMPARE(layer.messages.first().date, QDate::currentDate());
    // The layer's image holds the message now.
    QVERIFY(!layer.image.isNull());
}

// 18, 20, 32, 40 and 44 are gaps among the known codes; -1 and 54 lie just outside the range 0 to
// 53 that sensorTexts samples.
void TstNCViewFollow::unknownSensorCode_data()
{
    QTest::addColumn<int>("code");
    for (int code : {18, 20, 32, 40, 44, -1, 54})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void TstNCViewFollow::unknownSensorCode()
{
    QFETCH(int, code);
    addMessageLayer();
    NCViewLayer &layer = m_view->layers[m_view->messageLayer];
    // Cleared first because the layer is marked as changed even when no message is added.
    layer.changed = false;
    // Has to come before the call. It also makes the test fail if the view does not log exactly
    // this text.
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QStringLiteral("Unknown sensor message: %1").arg(code)));
    m_view->appendSmessage(code);
    QVERIFY(layer.messages.isEmpty());
    QVERIFY(layer.changed);
}

// The first text for an id wins: 48 is added once out of three calls and 1001 once out of two,
// which leaves two messages. The layer's image shrinks with each removal and is null after the
// last one.
void TstNCViewFollow::messagesOncePerId()
{
    addMessageLayer();
    NCViewLayer &layer = m_view->layers[m_view->messageLayer];
    m_view->appendSmessage(48);
    m_view->appendSmessage(48);
    QCOMPARE(layer.messages.size(), 1);
    // A free text with an id present is not added; another id is.
    m_view->appendSmessage(48, QStringLiteral("other"));
    m_view->appendSmessage(1001, QStringLiteral("Check the torch"));
    m_view->appendSmessage(1001, QStringLiteral("Check the torch again"));
    QCOMPARE(layer.messages.size(), 2);
    QCOMPARE(layer.messages.last().text, QStringLiteral("Check the torch"));
    const int height = layer.image.height();
    // True means that there is a message layer, not that a message was removed: the second removal
    // of 48 also returns true, and without a message layer the result is false.
    QVERIFY(m_view->removeSmessage(48));
    QCOMPARE(layer.messages.size(), 1);
    QCOMPARE(layer.messages.first().id, 1001);
    QVERIFY(layer.image.height() < height);
    // An absent id changes nothing.
    QVERIFY(m_view->removeSmessage(48));
    QCOMPARE(layer.messages.size(), 1);
    QVERIFY(m_view->removeSmessage(1001));
    QVERIFY(layer.messages.isEmpty());
    QVERIFY(layer.image.isNull());
}

void TstNCViewFollow::noMessageLayer()
{
    // The work view has no message layer: alarms and texts are not shown on it.
    QCOMPARE(m_view->messageLayer, -1);
    const QList<NCViewLayer> before = m_view->layers;
    m_view->appendSmessage(48);
    m_view->appendSmessage(7, QStringLiteral("text"));
    QVERIFY(!m_view->removeSmessage(48));
    QCOMPARE(m_view->layers.size(), before.size());
    for (const NCViewLayer &layer : qAsConst(m_view->layers))
        QVERIFY(layer.messages.isEmpty());
}

// Markers.

void TstNCViewFollow::pins()
{
    // The work view already has one marker, so a single append makes two.
    m_view->appendMarker(1);
    NCViewLayer &layer = markerLayer();
    QCOMPARE(layer.markers.size(), 2);
    QSignalSpy changed(m_view, &NCView::sceneChanged);
    // A value other than 0, so that the reset by updateMarkersScene can be seen.
    layer.drawn = 3;
    for (int i = 0; i < m_view->layers.size(); ++i)
        if (m_view->layers[i].type == NCViewLayer::Markers)
            m_view->currentLayer = i;
    m_view->updateMarkersScene();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(layer.drawn, 0);
    const NCMarker_t &first = layer.markers[0];
    const NCMarker_t &second = layer.markers[1];
    // The offset is the pixel of the tip within the 16 x 16 image: (0, 14) at the lower left for
    // the first pin, (15, 14) at the lower right for the second.
    QCOMPARE(QPointF(first.dx, first.dy), QPointF(0, 14));
    QCOMPARE(QPointF(second.dx, second.dy), QPointF(15, 14));
    QCOMPARE(first.image.size(), QSize(16, 16));
    QCOMPARE(second.image.size(), QSize(16, 16));
    // Each pin's tip is where its offset says; the opposite corner is clear.
    QVERIFY(qAlpha(first.image.pixel(0, 14)) > 128);
    QCOMPARE(qAlpha(first.image.pixel(15, 14)), 0);
    QVERIFY(qAlpha(second.image.pixel(15, 14)) > 128);
    QCOMPARE(qAlpha(second.image.pixel(0, 14)), 0);
}

// The work offset is added before the mapping: (10 + 5, 20 + 7) = (15, 27), which rotate2d turns
// into (-27, 15). With lib_glview the Y offset is added to the unrolled angle, 7 + 7.168 = 14.168,
// and the point's own Y is dropped.
void TstNCViewFollow::moveMarker_data()
{
    QTest::addColumn<bool>("rotate");
    QTest::addColumn<bool>("unfold");
    QTest::addColumn<ZelXPoint>("point");
    QTest::addColumn<QPointF>("marker");
    // G54 offsets X 5, Y 7; G7540 = 10.
    QTest::newRow("plain") << false << false << at(10, 20) << QPointF(15, 27);
    QTest::newRow("rotate2d") << true << false << at(10, 20) << QPointF(-27, 15);
    QTest::newRow("lib-glview") << false << true << at(10, 20, 7)
                                << QPointF(15, 7 + (7 - 2 * M_PI) * 10);
}

void TstNCViewFollow::moveMarker()
{
    QFETCH(bool, rotate);
    QFETCH(bool, unfold);
    QFETCH(ZelXPoint, point);
    QFETCH(QPointF, marker);
    // 5220 selects the first work coordinate system, G54, and 5221 and 5222 are its X and Y
    // offsets. The check of currentWorkOffset makes sure that they are in force before the marker
    // is tested.
    m_core->setVariable(5220, 1);
    m_core->setVariable(5221, 5);
    m_core->setVariable(5222, 7);
    m_core->setVariable(7540, 10);
    m_core->rotate2d = rotate;
    m_core->lib_glview = unfold;
    QCOMPARE(m_core->currentWorkOffset(0), 5.0);
    m_page->moveMarker(0, point);
    const NCMarker_t &m = markerLayer().markers[0];
    QVERIFY(std::fabs(m.x - marker.x()) < 1e-9);
    QVERIFY(std::fabs(m.y - marker.y()) < 1e-9);
}

// The work view starts with one marker, so 0 is the one valid index.
void TstNCViewFollow::markerOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("at the count") << 1;
    QTest::newRow("beyond") << 5;
    QTest::newRow("negative") << -1;
}

void TstNCViewFollow::markerOutOfRange()
{
    QFETCH(int, index);
    const QList<NCMarker_t> before = markerLayer().markers;
    m_view->moveMarker(index, at(10, 20));
    QCOMPARE(markerLayer().markers, before);
    // A view without a marker layer changes nothing either.
    m_view->initEditview();
    m_view->moveMarker(0, at(10, 20));
    QVERIFY(!m_view->firstLayer(NCViewLayer::Markers));
}

// Highlight.

void TstNCViewFollow::highlightEmptyClears()
{
    // initEditview and addHighlight together leave two highlight layers, which share
    // highlightList.
    m_view->initEditview();
    m_view->addHighlight();
    m_view->highlightList->append(new Show2DCmd);
    for (NCViewLayer &layer : m_view->layers) {
        if (layer.type != NCViewLayer::Highlight)
            continue;
        // Both layers get numbers, a red image and a drawn count, so that each part of the
        // clearing shows.
        layer.numbers = {3, 4};
        layer.image = QImage(50, 40, QImage::Format_ARGB32_Premultiplied);
        layer.image.fill(Qt::red);
        layer.drawn = 2;
    }
    m_view->changeHighlight(QList<int>());
    int cleared = 0;
    for (const NCViewLayer &layer : qAsConst(m_view->layers)) {
        if (layer.type != NCViewLayer::Highlight)
            continue;
        ++cleared;
        QVERIFY(layer.numbers.isEmpty());
        QVERIFY(transparent(layer.image));
        QCOMPARE(layer.drawn, 0);
        QVERIFY(layer.changed);
        QCOMPARE(layer.displayList, m_view->highlightList);
    }
    // Guards the loop above, which would pass without checking anything if no highlight layer were
    // found.
    QCOMPARE(cleared, 2);
    QVERIFY(m_view->highlightList->isEmpty());
}

// A list is stored in ascending order whatever order it came in, and a single number replaces the
// earlier list instead of joining it.
void TstNCViewFollow::highlightSorted()
{
    m_view->changeHighlight(QList<int>{9, 2, 5});
    QCOMPARE(m_view->firstLayer(NCViewLayer::Highlight)->numbers, (QList<int>{2, 5, 9}));
    m_view->changeHighlight(7);
    QCOMPARE(m_view->firstLayer(NCViewLayer::Highlight)->numbers, QList<int>{7});
}

void TstNCViewFollow::findPierce_data()
{
    QTest::addColumn<QVector<int>>("codes");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QList<int>>("lines");
    // Two contours, each a cut start (M3, 2003) and two lines: lines 1 to 3 along y = 0,
    // lines 4 to 6 along y = 50; the second contour's end at line 7 (M5, 2005).
    QTest::newRow("first contour") << QVector<int>{2003} << QPointF(20, 1) << QList<int>{1, 2, 3};
    QTest::newRow("second contour")
        << QVector<int>{2003} << QPointF(60, 49) << QList<int>{4, 5, 6, 7};
    QTest::newRow("ends at the next start")
        << QVector<int>{2003, 2005} << QPointF(60, 49) << QList<int>{4, 5, 6};
    QTest::newRow("no cut start codes") << QVector<int>{} << QPointF(20, 1) << QList<int>{};
}

void TstNCViewFollow::findPierce()
{
    QFETCH(QVector<int>, codes);
    QFETCH(QPointF, point);
    QFETCH(QList<int>, lines);
    m_core->cut_start_codes = codes;
    // For a technology record `dir` carries the code that is looked up in cut_start_codes, such as
    // 2003; for the lines it is 0.
    const auto add = [this](int code, int line, double x0, double y0, double x1, double y1,
                            int dir) {
        auto *r = new Show2DCmd;
        r->code = qint16(code);
        r->line = line;
        r->x0 = x0;
        r->y0 = y0;
        r->x1 = x1;
        r->y1 = y1;
        r->dir = qint16(dir);
        m_view->showList->append(r);
    };
    add(QCmdRec::CodeTechnology, 1, 0, 0, 0, 0, 2003);
    add(QCmdRec::CodeLine, 2, 0, 0, 50, 0, 0);
    add(QCmdRec::CodeLine, 3, 50, 0, 100, 0, 0);
    add(QCmdRec::CodeTechnology, 4, 0, 50, 0, 50, 2003);
    add(QCmdRec::CodeLine, 5, 0, 50, 50, 50, 0);
    add(QCmdRec::CodeLine, 6, 50, 50, 100, 50, 0);
    add(QCmdRec::CodeTechnology, 7, 100, 50, 100, 50, 2005);
    m_view->findPierce(point.x(), point.y());
    QCOMPARE(m_view->firstLayer(NCViewLayer::Highlight)->numbers, lines);
}

// Zoom and pan.

NCView *TstNCViewFollow::fittedView()
{
    // 800 x 600 pixels over 100 x 100 units give a fit scale of min(8, 6) = 6, and with the zoom
    // of 0.95 a scale of 5.7. The closing render leaves the scene current, so the tests can count
    // renders from there.
    m_view->resize(800, 600);
    m_view->fitPending = false;
    m_view->fitOnShow = false;
    m_view->programRect = QRectF(0, 0, 100, 100);
    m_view->fitToView();
    m_view->renderScene();
    return m_view;
}

// One notch up multiplies the zoom by 1.25 and one down by 0.8, its inverse, so the two cancel
// out. The horizontal delta counts when the vertical one is 0.
void TstNCViewFollow::wheelKeepsPoint_data()
{
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<double>("factor");
    QTest::newRow("up") << QPoint(0, 120) << 1.25;
    QTest::newRow("down") << QPoint(0, -120) << 0.8;
    QTest::newRow("horizontal only") << QPoint(-120, 0) << 0.8;
    QTest::newRow("vertical first") << QPoint(-120, 120) << 1.25;
}

void TstNCViewFollow::wheelKeepsPoint()
{
    QFETCH(QPoint, delta);
    QFETCH(double, factor);
    NCView *v = fittedView();
    const double zoom = v->zoom;
    const QPoint mouse(200, 150);
    QMouseEvent move(QEvent::MouseMove, mouse, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &move);
    QCOMPARE(v->mousePixel, QPointF(mouse));
    // The program point under the pointer is taken before the zoom changes; afterwards it has to
    // map back to the same pixel, with one pixel allowed for rounding.
    const QPointF m = v->programPoint(mouse);
    const int renders = v->renderCount;
    QWheelEvent wheel(mouse, v->mapToGlobal(mouse), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &wheel);
    QVERIFY(wheel.isAccepted());
    QVERIFY(std::fabs(v->zoom - zoom * factor) < 1e-12);
    QCOMPARE(v->renderCount, renders + 1);
    const QPointF p = v->pixelOf(m);
    QVERIFY2(std::fabs(p.x() - mouse.x()) <= 1 && std::fabs(p.y() - mouse.y()) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
}

// An event with no delta in either direction is left unaccepted, so that a parent widget can still
// handle it.
void TstNCViewFollow::wheelWithoutDelta()
{
    NCView *v = fittedView();
    const double zoom = v->zoom;
    QWheelEvent wheel(QPointF(10, 10), v->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(v, &wheel);
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(v->zoom, zoom);
}

// The second argument chooses between an absolute zoom (false) and a factor on the current one
// (true).
void TstNCViewFollow::setScale()
{
    NCView *v = fittedView();
    QSignalSpy scaled(v, &NCView::scaleChanged);
    int renders = v->renderCount;
    v->setScale(2, false);
    QCOMPARE(v->zoom, 2.0);
    QCOMPARE(v->renderCount, ++renders);
    QVERIFY(std::fabs(v->scale - 2 * v->fitScale) < 1e-12);
    // The same absolute zoom again fits, without a render.
    v->centre = QPointF(-300, -300);
    v->setScale(2, false);
    QCOMPARE(v->zoom, 0.95);
    QCOMPARE(v->centre, QPointF(50, 50));
    QCOMPARE(v->renderCount, renders);
    QVERIFY(std::fabs(v->scale - 0.95 * v->fitScale) < 1e-12);
    // A relative change below 1e-6 is stored and not rendered.
    v->setScale(1 + 1e-7, true);
    // QCOMPARE on doubles allows a relative difference of about 1e-12, so a change of 1e-7 that
    // was lost would be noticed.
    QCOMPARE(v->zoom, 0.95 * (1 + 1e-7));
    QCOMPARE(v->renderCount, renders);
    v->setScale(1.05, true);
    QCOMPARE(v->zoom, 0.95 * (1 + 1e-7) * 1.05);
    QCOMPARE(v->renderCount, ++renders);
    QVERIFY(!v->fitOnShow);
    // The factor is at least 1e-10.
    v->setScale(0, false);
    QCOMPARE(v->zoom, 1e-10);
    QVERIFY(scaled.count() >= 3);
}

void TstNCViewFollow::dragPans()
{
    NCView *v = fittedView();
    QSignalSpy moved(v, &NCView::mouseChanged);
    const QPointF p(30, 40);
    const QPointF before = v->pixelOf(p);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A move event names no button of its own; the held one is passed in the buttons argument,
    // which is what marks this move as a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(110, 100), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(v, &drag);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(110, 100));
    const QPointF after = v->pixelOf(p);
    // The drawing follows the pointer: 10 pixels to the right and none vertically.
    QVERIFY(std::fabs(after.x() - before.x() - 10) < 1e-9);
    QVERIFY(std::fabs(after.y() - before.y()) < 1e-9);
    QCOMPARE(v->lastMouseX, 110);
    // The pointer's program point was told.
    QVERIFY(!moved.isEmpty());
    // The expected x uses the pixel of p before the drag, so the point told is that of the mapping
    // ahead of this pan. With scale 5.7 p lies at pixel 400 - 20 * 5.7 = 286, which gives 30 +
    // (110 - 286) / 5.7, about -0.88.
    QCOMPARE(moved.last().at(0).toDouble(), p.x() + (110 - before.x()) / v->scale);
}

ZEL_TEST(TstNCViewFollow)
#include "tst_ncview_follow.moc"
