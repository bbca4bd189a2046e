/*
 * Feeds a scope widget with known values and compares its traces, zoom range and log files with
 * worked-out results. A test sets the core object's fields, builds a shown scope from attribute
 * texts, and sends timer events to it; each event takes one sample into the traces and, while
 * logging, one row into the log buffer. The core object, the profile folder and the clock are made
 * anew for every test and data row, so nothing carries over. Trace data is read from the newest
 * end, at index 1023.
 */
#include "scopecore.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <screen/splotwidget.h>
#include <screen/zelscope.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The board scope on a core object whose status record, G-variables and height-control
// fields the test sets: its layout attributes, the traces its sources reserve and fill, the
// mouse zoom, and the log written into the active profile's "log" folder. The sampling timer
// is fired by the test; a fixed clock names the log files.
class TstZelScope : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void yrange_data();
    void yrange();
    void sampling_data();
    void sampling();
    void reservedTraces_data();
    void reservedTraces();
    void oneTick_data();
    void oneTick();
    void factorsAndTimeCounter();
    void rangesBeyondTheIntRange_data();
    void rangesBeyondTheIntRange();
    void ecatScopeListIsDecimated();
    void externalUnitSources();
    void hiddenScopeSamplesNothing();
    void zoom_data();
    void zoom();
    void zoomDoublingStopsAtTheLimit();
    void logBatches();
    void logColumnsOfMissingTraces();
    void unopenableLogKeepsAtMost512Rows();

private:
    // A shown scope of `width` x 200 from layout attributes given as "name=value" texts.
    std::unique_ptr<ZelScope> makeScope(const QStringList &attributes, int width = 400);
    void tick(ZelScope &scope, int count = 1);
    QString logFolder() const { return m_dir->path() + "/profiles/demo/log"; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopeCore> m_cnc;
    // The scope's clock reads this member on each call, so changing it moves the scope's time, for
    // the square wave as well as for log file names.
    QDateTime m_now;
};

// The scope is shown because a hidden one has no sampling timer. The default width of 400 puts the
// zoom quarters at 100 and 300 pixels.
std::unique_ptr<ZelScope> TstZelScope::makeScope(const QStringList &attributes, int width)
{
    KXmlItem item;
    setItemAttributes(item, attributes);
    auto scope = std::make_unique<ZelScope>(nullptr, item.Attributes);
    scope->resize(width, 200);
    scope->show();
    return scope;
}

// sendEvent delivers within the call, so a count of 256 means 256 samples without any waiting. The
// timer id is read anew each round because hiding and showing the scope changes it.
void TstZelScope::tick(ZelScope &scope, int count)
{
    for (int i = 0; i < count; ++i) {
        QTimerEvent event(scope.samplingTimerId());
        QCoreApplication::sendEvent(&scope, &event);
    }
}

void TstZelScope::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    kglobal.profilesRoot = m_dir->path() + "/profiles";
    kglobal.currentProfile = "demo";
    // The even second matters: the time counter gives its low level on even seconds and its high
    // one on odd seconds.
    m_now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 8));
    ZelScope::setClock([this] { return m_now; });
    m_cnc = std::make_unique<ScopeCore>();
}

// The scopes are local to the tests and are gone by now, so the core object can go first. The
// clock is reset because its function captures this test object, and the folder is removed last.
void TstZelScope::cleanup()
{
    m_cnc.reset();
    ZelScope::setClock(nullptr);
    m_dir.reset();
}

void TstZelScope::yrange_data()
{
    QTest::addColumn<QString>("yrange");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");

    // A single part is not taken as a top value: the range falls back to 0 to 1000. Three parts do
    // the same.
    QTest::newRow("one part") << "500" << 0 << 1000;
    // Each part falls back separately, a bad second one to 1000 and a bad first one to 0, while
    // the good part is kept.
    QTest::newRow("second part not a number") << "-50;x" << -50 << 1000;
    QTest::newRow("colon") << "0:300" << 0 << 300;
    QTest::newRow("semicolon") << "-20;80" << -20 << 80;
    QTest::newRow("three parts") << "1;2;3" << 0 << 1000;
    QTest::newRow("first part not a number") << "x:300" << 0 << 300;
    // Without "yrange" the zoom starts from the plot's own range.
    QTest::newRow("none") << "" << -100 << 100;
}

void TstZelScope::yrange()
{
    QFETCH(QString, yrange);
    QFETCH(int, bottom);
    QFETCH(int, top);

    const auto scope = makeScope({"name=scope", "yrange=" + yrange});
    QCOMPARE(scope->bottom, bottom);
    QCOMPARE(scope->top, top);
    // The plot must follow the two integer fields, or the picture and the zoom steps would start
    // from different ranges.
    QCOMPARE(scope->plotWidget()->yRange, qMakePair(double(bottom), double(top)));
}

void TstZelScope::sampling_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("interval");

    // A number under 50 is raised in the stored period too, unlike the text that is not a number
    // below.
    QTest::newRow("below the floor") << QStringList{"sampling=20"} << 50 << 50;
    QTest::newRow("above") << QStringList{"sampling=60"} << 60 << 60;
    // The stored period keeps 0; the timer never runs faster than 50 ms.
    QTest::newRow("not a number") << QStringList{"sampling=x"} << 0 << 50;
    QTest::newRow("none") << QStringList{} << 50 << 50;
}

void TstZelScope::sampling()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, period);
    QFETCH(int, interval);

    const auto scope = makeScope(attributes);
    QCOMPARE(scope->sampling, period);
    // The event dispatcher is asked for the timer that really runs, since the stored period and
    // the interval may differ.
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(scope.get());
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().timerId, scope->samplingTimerId());
    QCOMPARE(timers.first().interval, interval);
    QCOMPARE(timers.first().timerType, Qt::CoarseTimer);
    ZelScope plain(nullptr);
    QCOMPARE(plain.sampling, 50);
    QVERIFY(plain.name.isEmpty());
}

void TstZelScope::reservedTraces_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("sources");
    QTest::addColumn<QStringList>("colours");

    // The source count is the number of accepted entries and the colours stand for the traces they
    // reserve. One entry may reserve several: "adc" takes four, "multidev-pwm" three.
    QTest::newRow("height control") << "thc-reference;thc-sensor;cnc-gvariable-8701" << 3
                                    << QStringList{"white", "cyan", "yellow"};
    QTest::newRow("adc") << "adc" << 1 << QStringList{"white", "cyan", "yellow", "green"};
    QTest::newRow("unit adc and sensor") << "multidev-adc0;thc-sensor" << 2
                                         << QStringList{"white", "cyan"};
    QTest::newRow("unit pwm") << "multidev-pwm" << 1 << QStringList{"white", "cyan", "yellow"};
    QTest::newRow("G-variable without number") << "cnc-gvariable-x" << 0 << QStringList{};
    // A number that is out of range still counts as a source and reserves a trace, while an entry
    // with no number at all is dropped.
    QTest::newRow("G-variable out of range") << "cnc-gvariable-40000" << 1
                                             << QStringList{"white"};
    // Names must match exactly, including case, and empty entries between semicolons are passed
    // over.
    QTest::newRow("unknown names") << "adc9;Adc0;pwm8;;speed" << 0 << QStringList{};
    // Four traces at most: the second "adc" and the fifth input are left out.
    QTest::newRow("adc twice") << "adc;adc" << 1 << QStringList{"white", "cyan", "yellow", "green"};
    QTest::newRow("five inputs") << "adc0;adc1;adc2;adc3;adc4" << 4
                                 << QStringList{"white", "cyan", "yellow", "green"};
    // The PWM entry reserves three traces and the counter the fourth, so "adc1" finds no room and
    // is not counted as a source.
    QTest::newRow("pwm then counter") << "multidev-pwm;data-counter;adc1" << 2
                                      << QStringList{"white", "cyan", "yellow", "green"};
}

void TstZelScope::reservedTraces()
{
    QFETCH(QString, source);
    QFETCH(int, sources);
    QFETCH(QStringList, colours);

    const auto scope = makeScope({"source=" + source});
    QCOMPARE(scope->sources.size(), sources);
    QCOMPARE(scope->traceCount, colours.size());
    const SPlotWidget *plot = scope->plotWidget();
    QCOMPARE(plot->graphs.size(), colours.size());
    for (int i = 0; i < colours.size(); ++i) {
        QCOMPARE(plot->graphs.at(i)->colour, QColor(colours.at(i)));
        // The graph points at the scope's own list, so a new sample reaches the plot without
        // copying. The lists must therefore stay in place as long as the graphs use them.
        QCOMPARE(plot->graphs.at(i)->values, &scope->traces[i]);
        QVERIFY(!plot->graphs.at(i)->xValues);
    }
    // All the lists have their full length from the start, also those no source has reserved.
    for (const QList<double> &trace : scope->traces)
        QCOMPARE(trace.size(), 1024);
    // One unit on the x axis is one sample. Without any trace the plot keeps its range of 0 to
    // 300.
    QCOMPARE(plot->xRange, colours.isEmpty() ? qMakePair(0.0, 300.0) : qMakePair(0.0, 1024.0));
}

void TstZelScope::oneTick_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<double>>("last");

    // The status record: ADC inputs 0 and 1 read 321 and 55, PWM output 3 4000; G-variable
    // 7229 (the reference) 100, 8701 7.5, 12 -2; the sensor is on channel 17 (ADC input 1).
    QTest::newRow("height control") << "thc-reference;thc-sensor;cnc-gvariable-8701"
                                    << QList<double>{100, 55, 7.5, 0};
    // Reserving and filling are separate: the PWM entry reserves three traces, but without units
    // it fills none, so "adc0" writes 321 into trace 0.
    QTest::newRow("unit pwm without units") << "multidev-pwm;adc0"
                                            << QList<double>{321, 0, 0, 0};
    QTest::newRow("adc") << "adc" << QList<double>{0, 0, 0, 0};
    QTest::newRow("unit adc and sensor") << "multidev-adc0;thc-sensor"
                                         << QList<double>{0, 55, 0, 0};
    // The variable that is out of range gives 0 and still uses up trace 0, which puts the -2 into
    // trace 1.
    QTest::newRow("G-variable out of range") << "cnc-gvariable-40000;cnc-gvariable-12"
                                             << QList<double>{0, -2, 0, 0};
    QTest::newRow("pwm3") << "pwm3" << QList<double>{4000, 0, 0, 0};
    QTest::newRow("counter without units") << "data-counter;adc1"
                                           << QList<double>{0, 55, 0, 0};
}

void TstZelScope::oneTick()
{
    QFETCH(QString, source);
    QFETCH(QList<double>, last);

    zelcnc_hw_t status{};
    status.adc[0] = 321;
    status.adc[1] = 55;
    status.pwm[3] = 4000;
    m_cnc->keepBoardStatus(status);
    m_cnc->setVariable(7229, 100);
    m_cnc->setVariable(8701, 7.5);
    m_cnc->setVariable(12, -2);
    // The sensor is sampled with type 0 here; another type would leave it out and shift the later
    // sources.
    m_cnc->thc_control[0] = 0;
    m_cnc->thc_feedback_source[0] = 17;

    const auto scope = makeScope({"source=" + source});
    tick(*scope);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(scope->traces[i].size(), 1024);
        QCOMPARE(scope->traces[i].last(), last.at(i));
        // The oldest value went; the others moved up by one.
        QCOMPARE(scope->traces[i].at(1022), 0.0);
    }
}

void TstZelScope::factorsAndTimeCounter()
{
    // The factor text "#VARC" is replaced by this field when the scope is built, so the field is
    // set first.
    m_cnc->thc_arc_voltage_kv = 0.5;
    m_cnc->setVariable(7229, 101);
    m_cnc->setVariable(5493, 10);
    m_cnc->setVariable(3, 4);
    const auto scope =
        makeScope({"yrange=0:1000", "Ky=#VARC:3:x", "K=2.5",
                   "source=thc-reference;thc-control;cnc-gvariable-3;time-counter"});
    QCOMPARE(scope->Ky[0], 0.5);
    QCOMPARE(scope->Ky[1], 3.0);
    // A factor that is not a number becomes 1, which leaves the third source unscaled by Ky.
    QCOMPARE(scope->Ky[2], 1.0);
    scope->offset[0] = 7;
    scope->offset[1] = 1;
    scope->offset[2] = 0.25;
    // Second 8 is even: the square wave's low level, a fifth of the range above the bottom.
    tick(*scope);
    // round(101 * 0.5) + 7; round(10 * 3 + 1) + mid 500; 4 * 2.5 + 0.25.
    QCOMPARE(scope->traces[0].last(), 58.0);
    QCOMPARE(scope->traces[1].last(), 531.0);
    QCOMPARE(scope->traces[2].last(), 10.25);
    // The range is 0 to 1000, so the low level is 200 and the high one 800.
    QCOMPARE(scope->traces[3].last(), 200.0);
    m_now = m_now.addSecs(1);
    tick(*scope);
    QCOMPARE(scope->traces[3].last(), 800.0);

    // A height-control type other than 0 leaves the sensor out: the next source takes its
    // trace.
    m_cnc->thc_control[0] = 1;
    const auto other = makeScope({"source=thc-sensor;cnc-gvariable-3"});
    tick(*other);
    QCOMPARE(other->traces[0].last(), 4.0);
    QCOMPARE(other->traces[1].last(), 0.0);
}

void TstZelScope::rangesBeyondTheIntRange_data()
{
    QTest::addColumn<QString>("yrange");
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("g5493");
    QTest::addColumn<double>("even");
    QTest::addColumn<double>("odd");

    // The span 4294967295 is five times 858993459: the low level lies 858993459 above the
    // bottom, the high one 3435973836.
    QTest::newRow("time counter over the whole int range")
        << "-2147483648;2147483647" << "time-counter" << 0.0 << -1288490189.0 << 1288490188.0;
    // A fifth of the span 2147483648 is 429496729.6 and four fifths are 1717986918.4, each cut to
    // a whole number before the bottom is added. Four times the cut fifth would give 1717986916
    // and miss the high level by two.
    QTest::newRow("time counter from the bottom to 0")
        << "-2147483648;0" << "time-counter" << 0.0 << -1717986919.0 << -429496730.0;
    // The middle of 2147483000 and 2147483647 is 2147483323; the control output rides on it.
    QTest::newRow("control output above the top")
        << "2147483000;2147483647" << "thc-control" << 1000.0 << 2147484323.0 << 2147484323.0;
    // The middle is -2147483324. The output of -1e12 is first held at the lowest int, -2147483648,
    // and the sum -4294966972 is then kept as a double without wrapping.
    QTest::newRow("control output below the bottom")
        << "-2147483648;-2147483000" << "thc-control" << -1e12 << -4294966972.0
        << -4294966972.0;
}

// The arithmetic must be wider than int, because the span of the first row and the sums of the
// last two do not fit into one. The rows for the control output expect the same value in both
// seconds, as it does not depend on the clock.
void TstZelScope::rangesBeyondTheIntRange()
{
    QFETCH(QString, yrange);
    QFETCH(QString, source);
    QFETCH(double, g5493);
    QFETCH(double, even);
    QFETCH(double, odd);
    m_cnc->setVariable(5493, g5493);
    const auto scope = makeScope({"yrange=" + yrange, "source=" + source});
    tick(*scope);
    QCOMPARE(scope->traces[0].last(), even);
    m_now = m_now.addSecs(1);
    tick(*scope);
    QCOMPARE(scope->traces[0].last(), odd);
}

void TstZelScope::ecatScopeListIsDecimated()
{
    const auto scope = makeScope({"source=ecatscope1;adc0"});
    // The list index is the number at the end of the source name, here 1.
    m_cnc->ecat_scope_channels[1] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    zelcnc_hw_t status{};
    status.adc[0] = 44;
    m_cnc->keepBoardStatus(status);
    tick(*scope);
    QCOMPARE(scope->traces[0].size(), 1024);
    // Every fourth value is kept, beginning with the first: of nine values 1, 5 and 9 remain.
    // Three samples enter the trace in one tick and its length stays 1024.
    QCOMPARE(scope->traces[0].mid(1021), (QList<double>{1, 5, 9}));
    // The tick empties the list it has read, otherwise the same values would be drawn again the
    // next time.
    QVERIFY(m_cnc->ecat_scope_channels[1].isEmpty());
    QCOMPARE(scope->traces[1].last(), 44.0);
    // An empty list adds nothing and still takes its trace.
    tick(*scope);
    // Trace 0 did not move while trace 1 gained a second 44, so traces fed by different sources
    // can advance at different speeds.
    QCOMPARE(scope->traces[0].mid(1021), (QList<double>{1, 5, 9}));
    QCOMPARE(scope->traces[1].mid(1022), (QList<double>{44, 44}));
}

void TstZelScope::externalUnitSources()
{
    // One external unit, not started: its status is the record the test queues.
    KXmlItem *unitItem = m_cnc->addItem(QStringLiteral("cnc-multidev-device-1"), QString());
    unitItem->setAttribute("ip-address", "127.0.0.1");
    unitItem->setAttribute("enabled", "no");
    m_cnc->addItem("cnc-multidev-count", 1.0);
    // The unit items and their count have to be in place before this call, which creates the units
    // from them. Items are numbered from 1, units from 0, so "device-1" is multidev(0).
    m_cnc->initMultidev();
    MarkerDevice *unit = m_cnc->multidev(0);
    QVERIFY(unit);
    unit->packetCount = 42;
    zelcnc_hw_t status{};
    status.adc[0] = 7;
    m_cnc->keepBoardStatus(status);

    // Without a queued record the unit's PWM outputs give nothing: the input takes trace 0.
    const auto pwm = makeScope({"source=multidev-pwm;adc0"});
    tick(*pwm);
    QCOMPARE(pwm->traces[0].last(), 7.0);
    QCOMPARE(pwm->traces[3].last(), 0.0);
    {
        // The record is made on the heap and handed to the unit's queue; the test does not delete
        // it afterwards.
        auto *record = new zelcnc_hw_t{};
        record->pwm[0] = 10;
        record->pwm[1] = 20;
        record->pwm[2] = 30;
        record->pwm[3] = 40;
        // The queue is changed under the shared mutex, and the inner block releases it before the
        // next tick.
        QMutexLocker lock(&MarkerMutex);
        unit->statusQueue << record;
    }
    tick(*pwm);
    QCOMPARE(pwm->traces[0].last(), 10.0);
    QCOMPARE(pwm->traces[1].last(), 20.0);
    QCOMPARE(pwm->traces[2].last(), 30.0);
    // Three PWM outputs are shown, so the fourth one, 40, appears nowhere and the input moves from
    // trace 0 to trace 3. The same source can thus change its trace from one tick to the next.
    QCOMPARE(pwm->traces[3].last(), 7.0);

    // The packet counters: the core object's, then the unit's.
    const auto counters = makeScope({"source=data-counter;adc0"});
    tick(*counters);
    QCOMPARE(counters->traces[0].last(), double(m_cnc->packetTick()));
    // With one unit the counter source fills two traces, which pushes the input to trace 2.
    QCOMPARE(counters->traces[1].last(), 42.0);
    QCOMPARE(counters->traces[2].last(), 7.0);
}

void TstZelScope::hiddenScopeSamplesNothing()
{
    m_cnc->setVariable(5, 9);
    const auto scope = makeScope({"source=cnc-gvariable-5"});
    scope->setLog("hidden");
    // The old id is kept so that an event already on its way when the scope is hidden can be
    // imitated below.
    const int shownTimer = scope->samplingTimerId();
    QVERIFY(shownTimer != 0);
    scope->hide();
    // An id of 0 means that no timer runs.
    QCOMPARE(scope->samplingTimerId(), 0);
    QTimerEvent event(shownTimer);
    QCoreApplication::sendEvent(scope.get(), &event);
    // The late event must add neither a sample nor a log row, although logging is still switched
    // on.
    QCOMPARE(scope->traces[0].last(), 0.0);
    QCOMPARE(scope->logRowCount, 0);

    scope->show();
    QVERIFY(scope->samplingTimerId() != 0);
    tick(*scope);
    QCOMPARE(scope->traces[0].last(), 9.0);
    // Logging went on through the hiding: the first tick after showing gives the first row without
    // another setLog call.
    QCOMPARE(scope->logRowCount, 1);
}

void TstZelScope::zoom_data()
{
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("newBottom");
    QTest::addColumn<int>("newTop");

    // A 400 pixel wide scope: the left quarter ends before 100, the right one starts after 300.
    QTest::newRow("right, top 20") << -20 << 20 << 350 << -20 << 20;
    QTest::newRow("right, top 21") << -21 << 21 << 350 << -10 << 10;
    // The borders belong to the middle: 301 and 99 still zoom, 300 and 100 do not.
    QTest::newRow("right edge") << -21 << 21 << 301 << -10 << 10;
    QTest::newRow("left") << -10 << 10 << 50 << -20 << 20;
    QTest::newRow("left edge") << -10 << 10 << 99 << -20 << 20;
    QTest::newRow("middle") << -10 << 10 << 100 << -10 << 10;
    QTest::newRow("middle right") << -10 << 10 << 300 << -10 << 10;
    // Both ends are halved separately and cut towards zero: -35 gives -17 and 301 gives 150.
    QTest::newRow("right, odd") << -35 << 301 << 350 << -17 << 150;
}

void TstZelScope::zoom()
{
    QFETCH(int, bottom);
    QFETCH(int, top);
    QFETCH(int, x);
    QFETCH(int, newBottom);
    QFETCH(int, newTop);

    const auto scope = makeScope({"source=adc0"});
    scope->changeZoom(bottom, top);
    QTest::mouseClick(scope.get(), Qt::LeftButton, {}, QPoint(x, 100));
    QCOMPARE(scope->bottom, newBottom);
    QCOMPARE(scope->top, newTop);
    QCOMPARE(scope->plotWidget()->yRange, qMakePair(double(newBottom), double(newTop)));
}

void TstZelScope::zoomDoublingStopsAtTheLimit()
{
    const auto scope = makeScope({"source=adc0"});
    // With a single argument the range is symmetric, here -21 to 21.
    scope->changeZoom(21);
    QCOMPARE(scope->bottom, -21);
    // Doubling 21 for 25 times gives 704643072, and the next step would pass the limit. Forty
    // clicks therefore reach it and also show that further clicks stay there without overflow.
    for (int i = 0; i < 40; ++i)
        QTest::mouseClick(scope.get(), Qt::LeftButton, {}, QPoint(10, 100));
    QCOMPARE(scope->top, 1000000000);
    QCOMPARE(scope->bottom, -1000000000);
    QCOMPARE(scope->plotWidget()->yRange, qMakePair(-1e9, 1e9));
    // Halving works from the limit down again.
    QTest::mouseClick(scope.get(), Qt::LeftButton, {}, QPoint(390, 100));
    QCOMPARE(scope->top, 500000000);
    QCOMPARE(scope->bottom, -500000000);
}

// Returns an empty list when the file cannot be opened and also when it is empty. A last line
// without its line end would still be counted.
static QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    QStringList lines = text.split("\r\n");
    // The text ends with a line end.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TstZelScope::logBatches()
{
    m_cnc->setVariable(1, 1);
    m_cnc->setVariable(2, 2.5);
    m_cnc->setVariable(3, -3);
    m_cnc->setVariable(4, 0);
    const auto scope =
        makeScope({"source=cnc-gvariable-1;cnc-gvariable-2;cnc-gvariable-3;cnc-gvariable-4"});
    // The log folder does not exist until logging is first switched on.
    QVERIFY(!QDir(logFolder()).exists());
    scope->setLog("scope");
    QVERIFY(scope->logging);
    const QString path = logFolder() + "/scope2026-03-04-05-06-08";
    QCOMPARE(scope->logFileName(), path);
    QVERIFY(QDir(logFolder()).exists());

    tick(*scope, 256);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(scope->logRowCount, 256);
    // The buffer holds 256 rows without touching the disk; row 257 triggers the write of all of
    // them and sets the count back to 0.
    tick(*scope);
    QCOMPARE(scope->logRowCount, 0);
    QStringList lines = logLines(path);
    QCOMPARE(lines.size(), 257);
    // The file is closed after each batch, so the rows can be read while logging goes on.
    QVERIFY(!scope->logFile.isOpen());

    tick(*scope, 10);
    QCOMPARE(logLines(path).size(), 257);
    // An empty name stops the logging and writes the 10 rows still in the buffer, 257 + 10 = 267.
    // The file name stays readable afterwards.
    scope->setLog(QString());
    QVERIFY(!scope->logging);
    lines = logLines(path);
    QCOMPARE(lines.size(), 267);
    QVERIFY(!scope->logFile.isOpen());
    QCOMPARE(scope->logFileName(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read as raw bytes to pin down the separators, a tab followed by a space, and the line end of
    // two characters.
    const QByteArray first = file.readLine();
    QCOMPARE(first, QByteArray("1.00\t 2.50\t -3.00\t 0.00\r\n"));

    // Stopped, ticks log nothing.
    tick(*scope, 300);
    QCOMPARE(logLines(path).size(), 267);
}

void TstZelScope::logColumnsOfMissingTraces()
{
    m_cnc->setVariable(1, 12.345);
    const auto scope = makeScope({"source=cnc-gvariable-1"});
    scope->setLog("one");
    // Three rows are far below a full batch, so they are still in memory when the name changes.
    tick(*scope, 3);
    // A new name writes the rows so far into the old file first.
    m_now = m_now.addSecs(60);
    scope->setLog("two");
    // A row has four columns even if fewer traces are in use, with 0.00 for the unused ones, and
    // values carry two decimals.
    QCOMPARE(logLines(logFolder() + "/one2026-03-04-05-06-08"),
             (QStringList{"12.35\t 0.00\t 0.00\t 0.00", "12.35\t 0.00\t 0.00\t 0.00",
                          "12.35\t 0.00\t 0.00\t 0.00"}));
    QCOMPARE(scope->logFileName(), logFolder() + "/two2026-03-04-05-07-08");
    QCOMPARE(scope->logRowCount, 0);
}

void TstZelScope::unopenableLogKeepsAtMost512Rows()
{
    m_cnc->setVariable(1, 1);
    const auto scope = makeScope({"source=cnc-gvariable-1"});
    scope->setLog("busy");
    const QString path = scope->logFileName();
    // A folder where the file should be: it cannot be opened.
    QVERIFY(QDir().mkpath(path));
    // From row 257 on each tick finds more than a batch but cannot write it. The rows are kept up
    // to 512 and the last 88 of the 600 are dropped.
    tick(*scope, 600);
    QCOMPARE(scope->logRowCount, 512);
    QVERIFY(QFileInfo(path).isDir());

    QVERIFY(QDir(path).removeRecursively());
    // The new value tells later rows from the old ones in the file.
    m_cnc->setVariable(1, 2);
    // This tick still finds the buffer full, so its own row is dropped, but the write now succeeds
    // and empties the buffer. That is why the last line reads 1.00 and not 2.00.
    tick(*scope);
    // The 512 rows kept, the newest ones dropped while the buffer was full.
    const QStringList lines = logLines(path);
    QCOMPARE(lines.size(), 512);
    QCOMPARE(lines.last(), QString("1.00\t 0.00\t 0.00\t 0.00"));
    QCOMPARE(scope->logRowCount, 0);
    // Logging recovers without a new setLog call: 257 fresh rows make a batch that is appended to
    // the 512, which gives 769.
    tick(*scope, 257);
    QCOMPARE(logLines(path).size(), 769);
    QCOMPARE(logLines(path).last(), QString("2.00\t 0.00\t 0.00\t 0.00"));
}

ZEL_TEST(TstZelScope)
#include "tst_zelscope.moc"
