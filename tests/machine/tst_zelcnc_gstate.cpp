/*
 * Checks how the core object turns its numbered variables into the modal state a parse starts
 * from: fillGstate() fills a KCmdState, and initGstate() refreshes the gstate_ members and returns
 * whether distances are absolute. The tests of that state call setModes() for a known base and
 * then change the variables they are about. The remaining tests run the parser on a short program,
 * record what the 3D preview is told about the viewpoint, and compare the bytes of a written
 * program.
 */
#include "readerrig.h"

#include <core/kcmdstate.h>
#include <core/qcmdrec.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// The 3D preview's viewpoint calls, recorded while it exists.
class ViewpointRecorder : public ZelViewsBase
{
public:
    // Only the views entry is replaced; the other neighbours are copied from the current set. The
    // set returned by the setter is kept, and the destructor puts it back, so later tests do not
    // call into a destroyed recorder.
    ViewpointRecorder()
    {
        ZelGuiNeighbours n = zelGuiNeighbours();
        n.views = this;
        m_previous = setZelGuiNeighbours(n);
    }
    ~ViewpointRecorder() override { setZelGuiNeighbours(m_previous); }

    QStringList calls;
    void updateDisplay(KXmlItem *) override {}
    void render3d() override {}
    void setLatheVisualisation(bool) override {}
    void loadSTEPChuck(const QString &) override {}
    void SetViewISO(double a, double b, double c) override
    {
        // arg() prints doubles in their short form, so 10 is recorded as "10" and -45.5 as
        // "-45.5".
        calls << QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c);
    }

private:
    ZelGuiNeighbours m_previous;
};

// A metric mill in G1 G17 G21 G90, feeds in units per minute.
void setModes(ZelCNC &cnc)
{
    cnc.setVariable(4001, 1);
    cnc.setVariable(4002, 17);
    cnc.setVariable(4003, 90);
    cnc.setVariable(4006, 21);
    cnc.setVariable(5220, 1);
    cnc.setVariable(7003, 0);
    cnc.axis_mapping[0] = 0;
}

} // namespace

// The modal state a parse starts from, and the 3D preview's default viewpoint.
class TstZelCNCGstate : public QObject
{
    Q_OBJECT

private slots:
    void motionMode_data();
    void motionMode();
    void unknownMotionModeKeepsTheBits();
    void unitsAndDistance_data();
    void unitsAndDistance();
    void programFeed_data();
    void programFeed();
    void defaultFeed();
    void furtherValues();
    void initGstate();
    void parseStartsIncremental();
    void defaultViewpoint();
    void programWriter();
};

void TstZelCNCGstate::motionMode_data()
{
    QTest::addColumn<int>("g4001");
    QTest::addColumn<int>("motion");
    // The stored motion is the G number plus one, which leaves 0 free for a mode that is not
    // known.
    QTest::newRow("G0") << 0 << 1;
    QTest::newRow("G1") << 1 << 2;
    QTest::newRow("G2") << 2 << 3;
    QTest::newRow("G3") << 3 << 4;
}

void TstZelCNCGstate::motionMode()
{
    QFETCH(int, g4001);
    QFETCH(int, motion);
    ReaderCore cnc;
    setModes(cnc);
    cnc.setVariable(4001, g4001);
    KCmdState state;
    cnc.fillGstate(&state);
    QCOMPARE(int(state.motion), motion);
    // The result tells whether G90 is in force and not whether the call succeeded; it is true here
    // because setModes() selects 90.
    QCOMPARE(cnc.initGstate(), true);
    QCOMPARE(cnc.gstate_motion.load(), motion);
}

void TstZelCNCGstate::unknownMotionModeKeepsTheBits()
{
    ReaderCore cnc;
    setModes(cnc);
    cnc.setVariable(4001, 7);
    LogCapture log;
    KCmdState state;
    // The two functions differ for an unknown mode: fillGstate() logs it and leaves the 3 in the
    // record, while initGstate() sets gstate_motion to 0.
    state.motion = 3;
    cnc.fillGstate(&state);
    QCOMPARE(int(state.motion), 3);
    QVERIFY(log.contains("UNKNOWN MODAL1 STATE: 7"));
    cnc.initGstate();
    QCOMPARE(cnc.gstate_motion.load(), 0);
}

void TstZelCNCGstate::unitsAndDistance_data()
{
    QTest::addColumn<int>("g4006");
    QTest::addColumn<int>("g4003");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("absolute");
    QTest::newRow("G20 G90") << 20 << 90 << 1 << 1;
    QTest::newRow("G21 G90") << 21 << 90 << 0 << 1;
    QTest::newRow("G21 G91") << 21 << 91 << 0 << 0;
    // The parser scales G70 and G71 programs as inches and millimetres.
    QTest::newRow("G70") << 70 << 90 << 1 << 1;
    QTest::newRow("G71") << 71 << 90 << 0 << 1;
}

void TstZelCNCGstate::unitsAndDistance()
{
    QFETCH(int, g4006);
    QFETCH(int, g4003);
    QFETCH(int, units);
    QFETCH(int, absolute);
    ReaderCore cnc;
    setModes(cnc);
    cnc.setVariable(4006, g4006);
    cnc.setVariable(4003, g4003);
    KCmdState state;
    // 2 is neither expected unit, and absolute starts as the opposite of the expected value, so
    // both fields must really be written.
    state.units = 2;
    state.absolute = absolute ? 0 : 1;
    cnc.fillGstate(&state);
    QCOMPARE(int(state.units), units);
    QCOMPARE(int(state.absolute), absolute);
    QCOMPARE(cnc.initGstate(), absolute != 0);
    QCOMPARE(cnc.gstate_units.load(), units);
}

void TstZelCNCGstate::programFeed_data()
{
    QTest::addColumn<bool>("programFeedState");
    QTest::addColumn<double>("g7440");
    QTest::addColumn<double>("feed");
    QTest::newRow("running line's feed") << true << 1200.0 << 1200.0;
    // A feed this small counts as none: the record gets 0 and feedSet goes off.
    QTest::newRow("feed below 0.001") << true << 0.0005 << 0.0;
    QTest::newRow("no program feed state") << false << 1200.0 << 0.0;
}

void TstZelCNCGstate::programFeed()
{
    QFETCH(bool, programFeedState);
    QFETCH(double, g7440);
    QFETCH(double, feed);
    ReaderCore cnc;
    setModes(cnc);
    cnc.setProgramFeedState(programFeedState);
    cnc.setVariable(7440, g7440);
    KCmdState state;
    // The stale 777 and the set flag must disappear in the rows that expect 0, so a reused record
    // cannot carry an old feed into a parse.
    state.feed = 777;
    state.feedSet = true;
    cnc.fillGstate(&state);
    QCOMPARE(state.feed, feed);
    QCOMPARE(state.feedSet, feed > 0);
}

void TstZelCNCGstate::defaultFeed()
{
    ReaderCore cnc;
    setModes(cnc);
    cnc.setVariable(7030, 1200);
    cnc.setVariable(7060, 0);
    KCmdState state;
    cnc.fillGstate(&state);
    // Makes sure the next comparison is not merely 0 against 0. With 7060 at 0, the feed falls
    // back to feedSpeed(0).
    QVERIFY(cnc.feedSpeed(0) > 0);
    QCOMPARE(cnc.gstate_feed.load(), cnc.feedSpeed(0));
    // 600 mm/min is 10 mm/s.
    cnc.setVariable(7060, 600);
    cnc.fillGstate(&state);
    QCOMPARE(cnc.gstate_feed.load(), 10.0);
    // gstate_feed still holds 10 from the step before, so this shows that initGstate() applies the
    // same fallback by itself.
    cnc.setVariable(7060, 0);
    cnc.initGstate();
    QCOMPARE(cnc.gstate_feed.load(), cnc.feedSpeed(0));
}

void TstZelCNCGstate::furtherValues()
{
    ReaderCore cnc;
    setModes(cnc);
    cnc.setVariable(7154, 1);
    cnc.default_arc_mode = 1;
    KCmdState state;
    cnc.fillGstate(&state);
    QCOMPARE(int(state.m23State), 1);
    QCOMPARE(int(state.arcCenterAbsolute), 1);
    QCOMPARE(state.spindleLimit, cnc.g96MaxSpeed());
    // The same record is filled again, so both fields have to be cleared and not only set.
    cnc.setVariable(7154, 0);
    cnc.default_arc_mode = 0;
    cnc.fillGstate(&state);
    QCOMPARE(int(state.m23State), 0);
    QCOMPARE(int(state.arcCenterAbsolute), 0);
}

void TstZelCNCGstate::initGstate()
{
    ReaderCore cnc;
    setModes(cnc);
    // The work offset is kept as a whole number, so 3.4 becomes 3.
    cnc.setVariable(5220, 3.4);
    cnc.setProgramFeedState(true);
    QVERIFY(cnc.initGstate());
    QCOMPARE(cnc.gstate_work_offset.load(), 3);
    // initGstate() switches the program feed state off, after which fillGstate() reports no feed
    // until it is switched on again.
    QVERIFY(!cnc.programFeedState());
    QVERIFY(cnc.gstate_absolute);
    cnc.setVariable(4003, 91);
    QVERIFY(!cnc.initGstate());
    QVERIFY(!cnc.gstate_absolute);
}

// The parser takes the distance mode from the core object when it starts.
void TstZelCNCGstate::parseStartsIncremental()
{
    ReaderCore cnc;
    setModes(cnc);
    // The core object is not handed to the parser, so it must exist and hold G91 before the parse
    // begins.
    cnc.setVariable(4003, 91);
    QVector<QCmdRec *> records;
    CProgram parser(nullptr);
    parser.cprog = &records;
    // Neither line names G90 or G91, so the distance mode can only come from variable 4003.
    const QStringList lines{"G1 X10 F600", "G1 X10"};
    NCList list;
    list.load(&lines);
    parser.loadSubList(&list);
    parser.MakeProgram(&list, true);
    QVector<QCmdRec *> moves;
    for (QCmdRec *r : records)
        if (r->code == QCmdRec::CodeLine)
            moves << r;
    QCOMPARE(moves.size(), 2);
    QCOMPARE(int(moves[0]->state.absolute), 0);
    QCOMPARE(moves[0]->end.x, 10.0);
    // The second X10 is added to the first, 10 + 10 = 20; in absolute mode both moves would end at
    // 10.
    QCOMPARE(moves[1]->end.x, 20.0);
    qDeleteAll(records);
}

void TstZelCNCGstate::defaultViewpoint()
{
    ReaderCore cnc;
    {
        // Without a 3D preview the angles are kept.
        cnc.setDefaultViewpoint(10, 20, 30);
    }
    ViewpointRecorder views;
    // Without arguments the stored angles are sent again. The first recorded call is therefore 10
    // 20 30, set before the recorder existed.
    cnc.setDefaultViewpoint();
    cnc.setDefaultViewpoint(-45.5, 35.25, 0);
    cnc.setDefaultViewpoint();
    QCOMPARE(views.calls, (QStringList{"10 20 30", "-45.5 35.25 0", "-45.5 35.25 0"}));
    QCOMPARE(cnc.default_viewpoint[0], -45.5f);
}

// The core object's entry writes with its own axis mappings and says whether it wrote.
void TstZelCNCGstate::programWriter()
{
    ReaderCore cnc;
    setModes(cnc);
    // This mapping keeps Y out of the output: the line ends at Y 5.5, yet the expected text has
    // only X10.
    cnc.axis_mapping[1] = 42;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCmdRec line(QCmdRec::CodeLine);
    line.end = ZelXPoint(10, 5.5, 0);
    line.state.absolute = 1;
    // The vector points to a local record, so nothing here may delete its elements.
    QVector<QCmdRec *> records{&line};
    const QString path = dir.filePath(QStringLiteral("out.nc"));
    QVERIFY(cnc.generateGCodes_FromPrg(&records, path, false, nullptr, true, nullptr));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the carriage returns stay visible and the line ends
    // are compared too.
    QCOMPARE(file.readAll(), QByteArray("G0 G90 G91.1 G17\r\nG1  X10\r\n"));
    // A directory already has the target name, so the file cannot be opened for writing and the
    // call has to return false.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.nc")));
    QVERIFY(!cnc.generateGCodes_FromPrg(&records, dir.filePath(QStringLiteral("taken.nc")), false,
                                        nullptr, true, nullptr));
}

ZEL_TEST(TstZelCNCGstate)
#include "tst_zelcnc_gstate.moc"
