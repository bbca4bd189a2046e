#include "renderrig.h"

#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <views/guiturnbudget.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{

constexpr double Deg = M_PI / 180;

QVector<float> colour(const float *c)
{
    return c ? QVector<float>{c[0], c[1], c[2], c[3]} : QVector<float>{};
}

// The block bounds of the render passes, from their debug lines.
QVector<QPair<int, int>> blockBounds(const LogCapture &log)
{
    static const QRegularExpression pass("for \\(LastRendered=(\\d+);LastRendered<(\\d+);");
    QVector<QPair<int, int>> out;
    for (const QString &l : log.lines()) {
        const QRegularExpressionMatch m = pass.match(l);
        if (m.hasMatch())
            out << qMakePair(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return out;
}

} // namespace

// The render of the job into vertex data (no GL context): blocks and timers, segments, the
// coordinate systems, strips and colours, the extent, the cursors, the time limit and the
// appearance record.
class TstModelWidgetRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }

    void rendersInBlocksOf20000()
    {
        RenderRig rig;
        std::vector<QCmdRec> recs;
        for (int i = 0; i < 45000; ++i)
            recs.push_back(line(QCmdRec::CodeLine, i, 0, i + 1, 0));
        rig.load(recs);
        LogCapture log;
        rig.preview.changeProgramL();
        QVERIFY(rig.preview.renderStartTimer.isActive());
        QCOMPARE(rig.preview.renderStartTimer.interval(), 200);
        rig.preview.renderPrgStart();
        QVERIFY(!rig.preview.renderStartTimer.isActive());
        QVERIFY(rig.preview.isRendering());
        // Each further block follows from a 0 ms timer.
        int passes = 1;
        while (rig.preview.renderBlockTimer.isActive()) {
            QCOMPARE(rig.preview.renderBlockTimer.interval(), 0);
            rig.preview.renderBlock();
            QVERIFY(++passes < 10);
        }
        QVERIFY(!rig.preview.isRendering());
        const QVector<QPair<int, int>> bounds = blockBounds(log);
        QVERIFY(bounds.size() >= 3);
        QCOMPARE(bounds.mid(0, 3),
                 (QVector<QPair<int, int>>{{0, 20000}, {20000, 40000}, {40000, 45000}}));
        // Each pass closes its strip, the next begins with its first record's start again.
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{20001, 20001, 5001}));
        QCOMPARE(rig.vertexCount(), 45003);
        QCOMPARE(rig.vertex(45002), (QVector<double>{45000, 0, 0}));
        QCOMPARE(rig.preview.extentMax[0], 45000.0);
    }

    void passesStopAtTheirTimeUnderTheTurnBudget()
    {
        // The widget's clock moves 1 ms at each reading, the turn's budget reads the same.
        qint64 now = 0;
        struct BudgetOn {
            explicit BudgetOn(qint64 &now)
            {
                GuiTurnBudget::setClock([&now] { return now; });
                GuiTurnBudget::setEnabled(true);
            }
            ~BudgetOn()
            {
                GuiTurnBudget::setEnabled(false);
                GuiTurnBudget::setClock(nullptr);
            }
        } budget(now);
        RenderRig rig;
        rig.preview.clock = [&now] { return ++now; };
        std::vector<QCmdRec> recs;
        for (int i = 0; i < 45000; ++i)
            recs.push_back(line(QCmdRec::CodeLine, i, 0, i + 1, 0));
        rig.load(recs);
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        int passes = 1;
        while (rig.preview.renderBlockTimer.isActive()) {
            QCOMPARE(rig.preview.renderBlockTimer.interval(), 0);
            // Each pass in a turn of its own.
            GuiTurnBudget::endTurn();
            rig.preview.renderBlock();
            QVERIFY(++passes < 1000);
        }
        QVERIFY(!rig.preview.isRendering());
        // More passes than the three of 20,000 records, each ending at its time...
        const QVector<int> strips = rig.preview.stripLengths;
        QVERIFY2(strips.size() > 3, qPrintable(QString::number(strips.size())));
        // ...and together every record once, in order: each strip begins with its first
        // record's start, so the strips hold the 45,000 ends and one start each.
        int ends = 0;
        for (int length : strips)
            ends += length - 1;
        QCOMPARE(ends, 45000);
        QCOMPARE(rig.vertexCount(), 45000 + strips.size());
        double x = -1;
        for (int v = 0; v < rig.vertexCount(); ++v) {
            const double vx = rig.vertex(v).at(0);
            QVERIFY(vx >= x);
            x = vx;
        }
        QCOMPARE(rig.vertex(rig.vertexCount() - 1), (QVector<double>{45000, 0, 0}));
        QCOMPARE(rig.preview.extentMax[0], 45000.0);
    }

    void recordListRendersOnePassOfTheJob()
    {
        RenderRig rig;
        std::vector<QCmdRec> recs;
        for (int i = 0; i < 30000; ++i)
            recs.push_back(line(QCmdRec::CodeLine, i, 0, i + 1, 0));
        rig.load(recs);
        // A whole render before: the next one still begins at record 0.
        rig.render();
        QCOMPARE(rig.preview.renderFirst, 30000);
        QVector<QCmdRec *> list = {new QCmdRec(&recs[0]), new QCmdRec(&recs[1])};
        rig.preview.changeProgram(&list);
        // The widget keeps its own copy; the render reads the job, one pass and no more.
        QCOMPARE(rig.preview.program->size(), 2);
        QVERIFY(rig.preview.program->at(0) != list.at(0));
        qDeleteAll(list);
        QVERIFY(!rig.preview.renderBlockTimer.isActive());
        QVERIFY(!rig.preview.isRendering());
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{20001}));
        QCOMPARE(rig.vertex(0), (QVector<double>{0, 0, 0}));
    }

    void oneRecordIsRetriedUntilASecondArrives()
    {
        RenderRig rig;
        // System 1 lies 100 to the right: only the start set-up takes it.
        rig.cnc().setVariable(5220, 1);
        rig.cnc().setVariable(5221, 100);
        rig.load({line(QCmdRec::CodeLine, 0, 0, 10, 0)});
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        QCOMPARE(rig.preview.renderStartTimer.interval(), 300);
        QVERIFY(rig.preview.renderStartTimer.isActive());
        // The record present is drawn, without the offset of the set-up.
        while (rig.preview.renderBlockTimer.isActive())
            rig.preview.renderBlock();
        QCOMPARE(rig.xs(), (QVector<double>{0, 10}));
        // The timer comes back every 300 ms while the job holds one record.
        rig.preview.renderPrgStart();
        QVERIFY(rig.preview.renderStartTimer.isActive());
        QCOMPARE(rig.preview.renderStartTimer.interval(), 300);

        rig.load({line(QCmdRec::CodeLine, 0, 0, 10, 0), line(QCmdRec::CodeLine, 10, 0, 10, 5)});
        rig.preview.renderPrgStart();
        QVERIFY(!rig.preview.renderStartTimer.isActive());
        while (rig.preview.renderBlockTimer.isActive())
            rig.preview.renderBlock();
        QCOMPARE(rig.xs(), (QVector<double>{100, 110, 110}));
    }

    void segments_data()
    {
        QTest::addColumn<QCmdRec>("move");
        QTest::addColumn<int>("segments");
        // 90 a turn; the 0.1 rule would allow 628.
        QTest::newRow("circle r10") << records::arc(0, 0, 10, 0, 360, 1) << 90;
        // min(round(22.5) = 23, round(15.7) = 16).
        QTest::newRow("quarter r1") << records::arc(0, 0, 1, 0, 90, 1) << 16;
        QTest::newRow("quarter r1 clockwise") << records::arc(0, 0, 1, 90, 0, -1) << 16;
        QCmdRec small = line(QCmdRec::CodeLine, 0, 0, 0, 0);
        small.end.a = 1 * Deg;
        QTest::newRow("A 1 degree") << small << 2;
        QCmdRec turn = line(QCmdRec::CodeLine, 0, 0, 10, 0);
        turn.end.a = 360 * Deg;
        QTest::newRow("A 360 degrees") << turn << 90;
        QCmdRec b = line(QCmdRec::CodeRapid, 0, 0, 0, 0);
        b.end.b = -180 * Deg;
        QTest::newRow("B -180 degrees, rapid") << b << 45;
    }

    void segments()
    {
        QFETCH(QCmdRec, move);
        QFETCH(int, segments);
        RenderRig rig;
        // A rapid to the move's start, on the other kind of strip.
        const int other = move.code == QCmdRec::CodeRapid ? QCmdRec::CodeLine : QCmdRec::CodeRapid;
        rig.load({line(other, 0, 0, move.start.x, move.start.y), move});
        rig.render();
        // The move's strip: its start, the inner points and its end.
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{2, segments + 1}));
        if (move.code == QCmdRec::CodeArc) {
            QCOMPARE(rig.preview.GetNVertexArc(move), segments);
            // Every point lies on the circle.
            const double r = move.getSRadius1();
            for (int i = 2; i < rig.vertexCount(); ++i) {
                const QVector<double> p = rig.vertex(i);
                QVERIFY(std::fabs(std::hypot(p[0], p[1]) - r) < 1e-5);
            }
        } else {
            QCOMPARE(rig.preview.GetNVertexRotation(move), segments);
        }
    }

    void arcPointsInInches()
    {
        FakeCoreBase core;
        ScopedCoreObject scope(&core);
        OpenModelWidget w;
        const QCmdRec quarter = records::arc(0, 0, 0.1, 0, 90, 1);
        // One point per 0.1 mm: min(23, round(1.57)) = 2; per 0.004 in: min(23, 39) = 23.
        QCOMPARE(w.GetNVertexArc(quarter), 2);
        core.inch = 1;
        QCOMPARE(w.GetNVertexArc(quarter), 23);
    }

    void coordinateSystems()
    {
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        cnc.workOffsetsReceived = true;
        cnc.setVariable(5220, 1);
        cnc.setVariable(5221, 10);          // system 1: X 10
        cnc.setVariable(5221 + 20 * 7, 80); // system 8: X 80
        rig.load({
            line(QCmdRec::CodeLine, 0, 0, 1, 0), // system 1: 10, 11
            setting(53),                         // machine coordinates for one move
            line(QCmdRec::CodeLine, 1, 0, 2, 0), // 2
            line(QCmdRec::CodeLine, 2, 0, 3, 0), // back in system 1: 13
            setting(592),                        // G59.2: system 8
            line(QCmdRec::CodeLine, 3, 0, 4, 0), // 84
            setting(10, 70, 1, 1, 0),            // G92 X0: system 8's entry is now 84
            line(QCmdRec::CodeLine, 4, 0, 5, 0), // the offset in force stays: 85
            setting(592),                        // the active system again: nothing
            line(QCmdRec::CodeLine, 5, 0, 6, 0), // 86
            setting(54),                         // system 1 with its own offset: 17
            line(QCmdRec::CodeLine, 6, 0, 7, 0), //
            setting(592),                        // system 8 with the new entry: 84 + 8
            line(QCmdRec::CodeLine, 7, 0, 8, 0), //
        });
        rig.render();
        QCOMPARE(rig.xs(), (QVector<double>{10, 11, 2, 13, 84, 85, 86, 17, 92}));
        QCOMPARE(rig.preview.workOffsets[8].x, 84.0);
        QCOMPARE(rig.preview.workOffsets[1].x, 10.0);
        QCOMPARE(int(rig.preview.renderSystem), 8);
    }

    void renderSystemSelection()
    {
        RenderRig rig;
        ModelWidget &w = rig.preview;
        w.workOffsets[3] = ZelXPoint(30, 3, 0);
        w.workOffsets[5] = ZelXPoint(50, 5, 0);
        w.renderSystem = 3;
        w.renderSystemEntry = w.workOffsets[3];
        w.renderOffset = ZelXPoint(30, 3, 0);
        LogCapture log;
        w.SetRenderCoordSystem(10);
        QVERIFY(log.contains("invalid render system index"));
        w.SetRenderCoordSystem(3);
        QCOMPARE(int(w.renderSystem), 3);
        QCOMPARE(w.renderOffset, ZelXPoint(30, 3, 0));
        w.SetRenderCoordSystem(5);
        QCOMPARE(w.renderOffset, ZelXPoint(50, 5, 0));
        QCOMPARE(int(w.pendingSystem), 5);
        // Machine coordinates keep the system to return to.
        w.SetRenderCoordSystem(0);
        QCOMPARE(w.renderOffset, ZelXPoint());
        QCOMPARE(int(w.pendingSystem), 5);
    }

    void g10Targets_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("system");
        QTest::newRow("P1: the system in force") << 1 << 2;
        QTest::newRow("P17: system 1") << 17 << 1;
        QTest::newRow("P25: system 9") << 25 << 9;
        QTest::newRow("P26: none") << 26 << -1;
        QTest::newRow("P2: none") << 2 << -1;
    }

    void g10Targets()
    {
        QFETCH(int, p);
        QFETCH(int, system);
        RenderRig rig;
        ModelWidget &w = rig.preview;
        w.renderSystem = 2;
        w.renderOffset = ZelXPoint(5, 6, 0);
        w.lastPoint = ZelXPoint(1, 2, 3);
        // X and Y given: entry = last point - value + offset in force.
        QCmdRec g10 = setting(10, 70, p, 0x3, 0.5);
        g10.center.y = 4;
        w.CmdG10(g10);
        for (int k = 0; k < 10; ++k) {
            const ZelXPoint expected = k == system ? ZelXPoint(5.5, 4, 0) : ZelXPoint();
            QCOMPARE(w.workOffsets[k], expected);
        }
        QCOMPARE(w.renderOffset, ZelXPoint(5, 6, 0));
        // P0 sets the last point's given axes; other L words are not handled.
        w.CmdG10(setting(10, 70, 0, 0x1, 7));
        QCOMPARE(w.lastPoint, ZelXPoint(7, 2, 3));
        w.CmdG10(setting(10, 2, 0, 0x1, 9));
        QCOMPARE(w.lastPoint.x, 7.0);
    }

    void macroMovesAreNotDrawnButG53StillReturns()
    {
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        cnc.workOffsetsReceived = true;
        cnc.setVariable(5220, 1);
        cnc.setVariable(5221, 10);
        QCmdRec hidden = line(QCmdRec::CodeLine, 1, 0, 50, 0);
        hidden.state.inMacro = 1;
        rig.load({line(QCmdRec::CodeLine, 0, 0, 1, 0), setting(53), hidden,
                  line(QCmdRec::CodeLine, 50, 0, 51, 0)});
        rig.render();
        QCOMPARE(rig.xs(), (QVector<double>{10, 11, 61}));
    }

    void stripColours()
    {
        RenderRig rig;
        rig.load({
            line(QCmdRec::CodeRapid, 0, 0, 1, 0, 1),
            line(QCmdRec::CodeLine, 1, 0, 2, 0, 1),
            line(QCmdRec::CodeLine, 2, 0, 3, 0, 2), // tool 2 without a rapid: same strip
            line(QCmdRec::CodeRapid, 3, 0, 4, 0, 2),
            line(QCmdRec::CodeLine, 4, 0, 5, 0, 2),
        });
        rig.render();
        const QVector<float *> &c = rig.preview.stripColors;
        QCOMPARE(c.size(), 4);
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{2, 3, 2, 2}));
        const QVector<float> rapid = colour(VisColorG0.tColor());
        const QVector<float> tool1 = colour(getColor3D(1));
        const QVector<float> tool2 = colour(getColor3D(2));
        QVERIFY(tool1 != tool2);
        QVERIFY(rapid != tool1 && rapid != tool2);
        QCOMPARE(colour(c[0]), rapid);
        QCOMPARE(colour(c[1]), tool1);
        QCOMPARE(colour(c[2]), rapid);
        QCOMPARE(colour(c[3]), tool2);
        QCOMPARE(tool1, (QVector<float>{0.1f, 0.9f, 0.1f, 1.0f}));
        QCOMPARE(tool2, (QVector<float>{0.95f, 0.55f, 0.05f, 1.0f}));
    }

    void latheToolWords_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("colour");
        QTest::newRow("lathe 0101") << 1 << 101 << 1;
        QTest::newRow("lathe 0202") << 1 << 202 << 2;
        QTest::newRow("lathe 20304") << 1 << 20304 << 2;
        QTest::newRow("lathe 2") << 1 << 2 << 2;
        QTest::newRow("mill 101 is above 100") << 0 << 101 << 1;
        QTest::newRow("mill 0") << 0 << 0 << 0;
    }

    void latheToolWords()
    {
        QFETCH(int, machine);
        QFETCH(int, tool);
        QFETCH(int, colour);
        RenderRig rig;
        rig.cnc().xml_cfg.profile_type = machine;
        QVERIFY(rig.preview.CheckAndSetColor(line(QCmdRec::CodeLine, 0, 0, 1, 0, tool)));
        QCOMPARE(rig.preview.stripColors.last(), getColor3D(colour));
    }

    void pathColourOfTheProfile()
    {
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        // Tool 0 has no colour of its own: it draws in the record's path colour.
        cnc.parseColorData(&cnc.view3dData, "color-g123", "0.1;0.2;0.3");
        QCOMPARE(colour(cnc.view3dData.path_color), (QVector<float>{0.1f, 0.9f, 0.1f, 1.0f}));
        cnc.parseColorData(&cnc.view3dData, "color-g123", "0.1;0.2;0.3;1");
        cnc.view3dData.path_tuning = 0.5f;
        rig.load({line(QCmdRec::CodeLine, 0, 0, 1, 0), line(QCmdRec::CodeLine, 1, 0, 2, 0)});
        rig.render();
        // The path tuning is the alpha at the render start; 1 in preview mode.
        QCOMPARE(colour(rig.preview.stripColors.value(0)),
                 (QVector<float>{0.1f, 0.2f, 0.3f, 0.5f}));
        rig.preview.setPreview();
        rig.render();
        QCOMPARE(colour(rig.preview.stripColors.value(0)), (QVector<float>{0.1f, 0.2f, 0.3f, 1}));
    }

    void appearanceRecord_data()
    {
        QTest::addColumn<QString>("subField");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("first");
        QTest::addColumn<QVector<float>>("places");
        const QVector<float> g123{0.1f, 0.9f, 0.1f, 1};
        QTest::newRow("three numbers") << "color-g123"
                                       << "0.1;0.2;0.3" << 8 << g123;
        QTest::newRow("five numbers") << "color-g123"
                                      << "1;1;1;1;1" << 8 << g123;
        QTest::newRow("four") << "color-g123"
                              << "0.1;0.2;0.3;1" << 8 << QVector<float>{0.1f, 0.2f, 0.3f, 1};
        QTest::newRow("unreadable gives 0") << "color-background"
                                            << "0.5;x;;1" << 0 << QVector<float>{0.5f, 0, 0, 1};
        QTest::newRow("dimension") << "color-dimension"
                                   << "0;0;1;0.5" << 12 << QVector<float>{0, 0, 1, 0.5f};
        QTest::newRow("tool cursor") << "color-current-pointer"
                                     << "1;0;0;1" << 16 << QVector<float>{1, 0, 0, 1};
        QTest::newRow("program cursor") << "color-program-pointer"
                                        << " 0.25 ;1;1;1" << 20 << QVector<float>{0.25f, 1, 1, 1};
        QTest::newRow("dimension width") << "width-dimension-line"
                                         << "3;4" << 24 << QVector<float>{3};
        QTest::newRow("rapid width") << "width-line-g0"
                                     << "2" << 25 << QVector<float>{2};
        QTest::newRow("cut width") << "width-line-g123"
                                   << "1.5" << 26 << QVector<float>{1.5f};
        QTest::newRow("font size") << "dimension-font-size"
                                   << "12" << 27 << QVector<float>{12};
        QTest::newRow("unreadable width") << "width-line-g0"
                                          << "x" << 25 << QVector<float>{0};
        // A colour or width that is not finite would reach the drawing as NaN or infinity.
        QTest::newRow("nan and inf give 0") << "color-current-pointer"
                                            << "nan;inf;0.5;-inf" << 16
                                            << QVector<float>{0, 0, 0.5f, 0};
        QTest::newRow("past the float range gives 0") << "width-line-g123"
                                                      << "1e39" << 26 << QVector<float>{0};
    }

    void appearanceRecord()
    {
        QFETCH(QString, subField);
        QFETCH(QString, value);
        QFETCH(int, first);
        QFETCH(QVector<float>, places);
        ViewFixture f;
        interface_3d_data_t record;
        const interface_3d_data_t before = record;
        LogCapture log;
        f.cnc->parseColorData(&record, subField, value);
        QVERIFY(!log.contains("Unknown sub-field"));
        const float *all = reinterpret_cast<const float *>(&record);
        const float *old = reinterpret_cast<const float *>(&before);
        for (int i = 0; i < 31; ++i) {
            if (i == 28 || i == 29)
                continue;
            const float expected =
                i >= first && i < first + places.size() ? places[i - first] : old[i];
            QVERIFY2(all[i] == expected, qPrintable(QString("place %1").arg(i)));
        }
    }

    void appearanceDefaultsAndUnknownFields()
    {
        ViewFixture f;
        interface_3d_data_t record;
        QCOMPARE(colour(record.background_color), (QVector<float>{0, 0.5f, 0.5f, 0}));
        QCOMPARE(colour(record.dimension_color), (QVector<float>{0.8f, 0.8f, 0, 1}));
        QCOMPARE(colour(record.current_pointer_color), (QVector<float>{0.8f, 0.1f, 0.1f, 1}));
        QCOMPARE(record.path_tuning, 1.0f);
        QCOMPARE(record.show_extent, 0);
        LogCapture log;
        f.cnc->parseColorData(&record, "color-g12", "1;1;1;1");
        QVERIFY(log.contains("Unknown sub-field: cnc-interface-3d-color- ????"));
        QCOMPARE(colour(record.path_color), (QVector<float>{0.1f, 0.9f, 0.1f, 1}));
    }

    void colourTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("served");
        QTest::newRow("101 is 1") << 101 << 1;
        QTest::newRow("65535 is 1") << 65535 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("0 unset") << 0 << -1;
        QTest::newRow("100 is 1") << 100 << 1;
    }

    void colourTable()
    {
        QFETCH(int, code);
        QFETCH(int, served);
        ViewFixture f;
        const float *expected = served < 0 ? f.cnc->view3dData.path_color : getColor3D(served);
        QCOMPARE(getColor3D(code), expected);
    }

    void rapidsDoNotWidenTheExtent()
    {
        RenderRig rig;
        rig.load({line(QCmdRec::CodeRapid, -300, -300, 500, 500),
                  line(QCmdRec::CodeLine, 500, 500, 510, 500),
                  line(QCmdRec::CodeRapid, 510, 500, 900, 900)});
        rig.render();
        // The first point is the origin (the line's position flags are clear).
        QCOMPARE(rig.preview.extentMin[0], 0.0);
        QCOMPARE(rig.preview.extentMin[1], 0.0);
        QCOMPARE(rig.preview.extentMax[0], 510.0);
        QCOMPARE(rig.preview.extentMax[1], 500.0);
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{2, 2, 2}));
        QCOMPARE(rig.vertex(0), (QVector<double>{-300, -300, 0}));
        QCOMPARE(rig.preview.dimTextX.text(), QString("510.000"));
    }

    void firstPointFromThePositionFlags()
    {
        RenderRig rig;
        QCmdRec first = line(QCmdRec::CodeLine, 200, 100, 210, 100);
        first.state.incremental = 1;
        rig.load({line(QCmdRec::CodeRapid, 0, 0, 200, 100), first});
        rig.render();
        QCOMPARE(rig.preview.extentMin[0], 200.0);
        QCOMPARE(rig.preview.extentMin[1], 100.0);
        QCOMPARE(rig.preview.extentMax[0], 210.0);
    }

    void splinePoints()
    {
        RenderRig rig;
        QCmdRec s(QCmdRec::CodeSpline);
        s.start = ZelXPoint(0, 0, 0);
        s.center = ZelXPoint(0, 30, 0); // first control point in x, y, z
        s.center.a = 90;                // the second in a, b, c
        s.center.b = 30;
        s.end = ZelXPoint(90, 0, 0);
        rig.load({line(QCmdRec::CodeRapid, 0, 0, 0, 0), s});
        rig.render();
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{2, 91}));
        // t = 1/2: (0 + 3 * 0 + 3 * 90 + 90) / 8 = 45, (3 * 30 + 3 * 30) / 8 = 22.5.
        const QVector<double> mid = rig.vertex(2 + 45);
        QVERIFY(std::fabs(mid[0] - 45) < 1e-4 && std::fabs(mid[1] - 22.5) < 1e-4);
    }

    void nonFiniteRecordsAreSkipped()
    {
        RenderRig rig;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QCmdRec badEnd = line(QCmdRec::CodeLine, 1, 0, nan, 0);
        QCmdRec badArc = records::arc(0, 0, 1, 0, 90, 1);
        badArc.center.x = inf;
        QCmdRec badTurn = line(QCmdRec::CodeLine, 1, 0, 1, 0);
        badTurn.end.a = inf;
        rig.load({line(QCmdRec::CodeRapid, 0, 0, 1, 0), badEnd, badArc, badTurn,
                  line(QCmdRec::CodeLine, 1, 0, 2, 0)});
        rig.render();
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{2, 2}));
        for (float v : rig.preview.vertices)
            QVERIFY(std::isfinite(v));
        QCOMPARE(rig.preview.extentMax[0], 2.0);
    }

    void timeLimitCutsThePreviewWithOneMessage()
    {
        RenderRig rig;
        rig.cnc().render_time_limit = 20;
        qint64 now = 0;
        rig.preview.renderStart.clock = [&now] { return now; };
        std::vector<QCmdRec> recs;
        for (int i = 0; i < 65000; ++i)
            recs.push_back(line(QCmdRec::CodeLine, i, 0, i + 1, 0));
        rig.load(recs);
        MessageCollector messages;
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        QVERIFY(rig.preview.renderBlockTimer.isActive());
        now = 19999;
        rig.preview.renderBlock();
        QVERIFY(rig.preview.renderBlockTimer.isActive());
        QVERIFY(messages.messages().isEmpty());
        now = 20000;
        rig.preview.renderBlock();
        // The third block ends at the limit: 60,000 of the 65,000 records are shown.
        QVERIFY(!rig.preview.renderBlockTimer.isActive());
        QCOMPARE(rig.vertexCount(), 60003);
        QVERIFY(!rig.preview.isRendering());
        const QList<MessageCollector::Message> got = messages.messages();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got.first().level, 0);
        QVERIFY2(got.first().text.contains("only part of the job"), qPrintable(got.first().text));
        QVERIFY(got.first().text.contains("20 s"));

        // A render within the limit says nothing.
        messages.clear();
        now = 0;
        rig.render();
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(rig.vertexCount(), 65004);
    }

    void timeLimitIsAtLeast20Seconds()
    {
        RenderRig rig;
        rig.cnc().render_time_limit = 5;
        qint64 now = 0;
        rig.preview.renderStart.clock = [&now] { return now; };
        std::vector<QCmdRec> recs;
        for (int i = 0; i < 25000; ++i)
            recs.push_back(line(QCmdRec::CodeLine, i, 0, i + 1, 0));
        rig.load(recs);
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        now = 19000;
        rig.preview.renderBlock();
        QVERIFY(rig.preview.renderBlockTimer.isActive());
    }

    void recordsAreDrawnWhileTheJobsThreadParses()
    {
        // Three moves, then a loop that makes no record and runs on for as long as the test
        // does: the job's thread parses it in slices and holds the job's mutex nearly all the
        // time, letting readers in between. The preview draws the three moves before the
        // parse ends, with the start set-up made (system 1 lies 100 to the right).
        RenderRig rig;
        rig.cnc().setVariable(5220, 1);
        rig.cnc().setVariable(5221, 100);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("loop.nc"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("G90 G1 X10 F1000\nX20\nX30\nN4 (loop)\nGOTO 4\n");
        file.close();
        rig.job.setParseBounds(std::numeric_limits<qint64>::max() / 4, CProgram::MaxRecords);
        rig.job.loadFile(path, false);
        QTRY_VERIFY(rig.job.parsingOnThread());
        rig.preview.changeProgramL();
        QTRY_COMPARE_WITH_TIMEOUT(rig.vertexCount(), 4, 10000);
        QVERIFY(!rig.job.jReady());
        QVERIFY(rig.job.parsingOnThread());
        QCOMPARE(rig.xs(), (QVector<double>{100, 110, 120, 130}));
        // The render waits for the records still to come.
        QVERIFY(rig.preview.isRendering());
    }

    void busyJobAtTheStartIsSetUpOnceFree()
    {
        // The job's mutex is held when the render starts: its set-up cannot be made, and the
        // render begins again, set up, once the job is free (system 1 lies 100 to the right).
        RenderRig rig;
        rig.cnc().setVariable(5220, 1);
        rig.cnc().setVariable(5221, 100);
        rig.load({line(QCmdRec::CodeLine, 0, 0, 10, 0), line(QCmdRec::CodeLine, 10, 0, 10, 5)});
        rig.preview.changeProgramL();
        rig.job.jobLock.lock();
        rig.preview.renderPrgStart();
        QVERIFY(rig.preview.renderStartTimer.isActive());
        QCOMPARE(rig.preview.renderStartTimer.interval(), 300);
        rig.job.jobLock.unlock();
        while (rig.preview.renderBlockTimer.isActive())
            rig.preview.renderBlock();
        QVERIFY(rig.preview.renderStartTimer.isActive());
        rig.preview.renderPrgStart();
        while (rig.preview.renderBlockTimer.isActive())
            rig.preview.renderBlock();
        QVERIFY(!rig.preview.renderStartTimer.isActive());
        QCOMPARE(rig.xs(), (QVector<double>{100, 110, 110}));
    }

    void jobCountWhileTheJobIsParsedAgain()
    {
        // "Zero X" parses the job again on the interpreter's thread while the preview starts
        // its renders: each count it reads is the job's as it stands under the job's lock
        // (-1 while the lock is busy), and the whole job's once the parses have ended.
        RenderRig rig;
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("G1 X%1 Y0").arg(i + 1);
        rig.job.loadStringList(lines);
        // Parsed to the end on the job's thread, as a file load leaves it.
        rig.job.reParseFile();
        QTRY_VERIFY_WITH_TIMEOUT(rig.job.parseComplete(), 60000);
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        const int whole = rig.preview.jobCount;
        QVERIFY(whole >= 300);

        std::atomic<bool> stop{false};
        std::atomic<int> parses{0};
        std::thread interpreter([&] {
            while (!stop.load()) {
                rig.job.reParseFile();
                rig.job.waitForParsed();
                ++parses;
            }
        });
        QVector<int> wrong;
        QDeadlineTimer deadline(60000);
        while (parses.load() < 20 && !deadline.hasExpired()) {
            rig.preview.changeProgramL();
            rig.preview.renderPrgStart();
            if (rig.preview.jobCount < -1 || rig.preview.jobCount > whole)
                wrong << rig.preview.jobCount;
        }
        stop = true;
        interpreter.join();
        QVERIFY(parses.load() >= 20);
        QCOMPARE(wrong, QVector<int>{});
        QTRY_VERIFY_WITH_TIMEOUT(rig.job.parseComplete(), 60000);
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        QCOMPARE(rig.preview.jobCount, whole);
    }

    void busyJobIsPolled()
    {
        RenderRig rig;
        rig.load({line(QCmdRec::CodeLine, 0, 0, 1, 0), line(QCmdRec::CodeLine, 1, 0, 2, 0)});
        rig.preview.changeProgramL();
        rig.job.jobLock.lock();
        rig.preview.renderPrgStart();
        // The job thread holds the job: the count cannot be had and the pass comes back later.
        QCOMPARE(rig.preview.jobCount, -1);
        QVERIFY(rig.preview.renderBlockTimer.isActive());
        QCOMPARE(rig.preview.renderBlockTimer.interval(), 100);
        QVERIFY(rig.preview.vertices.empty());
        rig.job.jobLock.unlock();
        while (rig.preview.renderBlockTimer.isActive())
            rig.preview.renderBlock();
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{3}));
    }

    void emptyJobEndsTheRender_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no lines") << QStringList();
        QTest::newRow("comments only") << QStringList{"(nothing to cut)"};
    }

    void emptyJobEndsTheRender()
    {
        // A job parsed to its end without records is drawn at once: nothing is re-armed.
        QFETCH(QStringList, lines);
        RenderRig rig;
        rig.job.loadStringList(lines);
        rig.render();
        QVERIFY(!rig.preview.isRendering());
        QVERIFY(!rig.preview.renderStartTimer.isActive());
        QVERIFY(!rig.preview.renderBlockTimer.isActive());
        QCOMPARE(rig.vertexCount(), 0);
    }

    void notReadyJobRearmsTheStart()
    {
        RenderRig rig;
        rig.load({line(QCmdRec::CodeLine, 0, 0, 1, 0), line(QCmdRec::CodeLine, 1, 0, 2, 0)});
        rig.job.holdReady(true);
        rig.preview.changeProgramL();
        rig.preview.renderPrgStart();
        QCOMPARE(rig.preview.renderStartTimer.interval(), 300);
        QVERIFY(rig.preview.renderStartTimer.isActive());
        QVERIFY(rig.preview.vertices.empty());
        rig.job.holdReady(false);
        rig.preview.renderPrgStart();
        QVERIFY(!rig.preview.renderStartTimer.isActive());
        QCOMPARE(rig.vertexCount(), 3);
    }

    void toolCursor_data()
    {
        QTest::addColumn<int>("axes");
        QTest::addColumn<ZelXPoint>("report");
        QTest::addColumn<ZelXPoint>("cursor");
        ZelXPoint in(1, 2, 3);
        in.a = 2;
        in.b = 1;
        in.c = 0.5;
        ZelXPoint eight(1, 2, 3);
        eight.a = 1.5; // A less the program's A offset 0.5
        ZelXPoint nine(1, 2, 3);
        nine.b = 0.75; // B less the program's B offset 0.25
        ZelXPoint five = in;
        ZelXPoint two(1, 2, 3);
        two.a = 2;
        QTest::newRow("8") << 8 << in << eight;
        QTest::newRow("9") << 9 << in << nine;
        QTest::newRow("5") << 5 << in << five;
        QTest::newRow("2") << 2 << in << two;
        QTest::newRow("0") << 0 << in << ZelXPoint(1, 2, 3);
        QTest::newRow("12") << 12 << in << ZelXPoint(1, 2, 3);
    }

    void toolCursor()
    {
        QFETCH(int, axes);
        QFETCH(ZelXPoint, report);
        QFETCH(ZelXPoint, cursor);
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        cnc.axesConfiguration = axes;
        cnc.setVariable(5220, 1);
        cnc.setVariable(5224, 0.5);  // system 1: A
        cnc.setVariable(5225, 0.25); // system 1: B
        rig.preview.SetPaintOffsets(true);
        rig.preview.setCurrentPoint(report);
        QCOMPARE(rig.preview.currentPoint, cursor);
    }

    void toolCursorIgnoresSmallMoves()
    {
        RenderRig rig;
        ModelWidget &w = rig.preview;
        w.setCurrentPoint(ZelXPoint(10, 20, 30));
        QCOMPARE(w.currentPoint, ZelXPoint(10, 20, 30));
        w.setCurrentPoint(ZelXPoint(10.05, 20, 30));
        QCOMPARE(w.currentPoint, ZelXPoint(10, 20, 30));
        w.setCurrentPoint(ZelXPoint(10, 20, 29.95));
        QCOMPARE(w.currentPoint, ZelXPoint(10, 20, 30));
        w.setCurrentPoint(ZelXPoint(10.2, 20, 30));
        QCOMPARE(w.currentPoint, ZelXPoint(10.2, 20, 30));
        // Any turn of a rotary axis above 1e-6 is taken.
        rig.cnc().axesConfiguration = 5;
        ZelXPoint turned(10.2, 20, 30);
        turned.c = 1e-5;
        w.setCurrentPoint(turned);
        QCOMPARE(w.currentPoint.c, 1e-5);
    }

    void programCursor_data()
    {
        QTest::addColumn<int>("axes");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<QVector<double>>("abc");
        QTest::newRow("0") << 0 << true << QVector<double>{0, 0, 0};
        QTest::newRow("1") << 1 << true << QVector<double>{0, 0, 90};
        QTest::newRow("3") << 3 << true << QVector<double>{180, 0, 0};
        QTest::newRow("8") << 8 << true << QVector<double>{180, 45, 90};
        QTest::newRow("10") << 10 << false << QVector<double>{0, 0, 0};
    }

    void programCursor()
    {
        QFETCH(int, axes);
        QFETCH(bool, moves);
        QFETCH(QVector<double>, abc);
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        cnc.axesConfiguration = axes;
        cnc.setVariable(5220, 2);
        cnc.setVariable(5241, 100); // system 2: X
        cnc.setVariable(5244, 90);  // system 2: A (degrees, as the point)
        ZelXPoint p(1, 2, 3);
        p.a = 90;
        p.b = 45;
        p.c = 90;
        rig.preview.setCurrentProgramPoint(p);
        const ZelXPoint &got = rig.preview.programPoint;
        if (!moves) {
            QCOMPARE(got, ZelXPoint());
            return;
        }
        QCOMPARE(got.x, 101.0);
        QCOMPARE(got.y, 2.0);
        QVERIFY(std::fabs(got.a - abc[0] * Deg) < 1e-12);
        QVERIFY(std::fabs(got.b - abc[1] * Deg) < 1e-12);
        QVERIFY(std::fabs(got.c - abc[2] * Deg) < 1e-12);
    }

    void cursorTransform_data()
    {
        QTest::addColumn<int>("axes");
        QTest::addColumn<QVector<double>>("unitX");
        // The point (1, 2, 3) with A, B and C of 90 degrees, cursor scale 2: where the
        // cursor's (1, 0, 0) goes.
        // Translate, turn by C about Z, scale.
        QTest::newRow("0") << 0 << QVector<double>{1, 4, 3};
        QTest::newRow("1") << 1 << QVector<double>{1, 4, 3};
        // Translate, turn by B about Y, by A about X, scale: (2, 0, 0) -> A: (2, 0, 0) ->
        // B: (0, 0, -2).
        QTest::newRow("4") << 4 << QVector<double>{1, 2, 1};
        // Translate to the point turned by the head, then turn by the head's matrix and by -C
        // about Z: -C takes (2, 0, 0) to (0, -2, 0). On 5 the head is Rz(B) Rx(A): it turns
        // (1, 2, 3) to (1, -3, 2), then (3, 1, 2), and (0, -2, 0) to (0, 0, -2), which Rz
        // leaves. On 7 it is Ry(B) Rx(A): (1, -3, 2) goes to (2, -3, -1), (0, 0, -2) to
        // (-2, 0, 0). On 9 it is Ry(B) alone: (1, 2, 3) goes to (3, 2, -1), (0, -2, 0) stays.
        QTest::newRow("5") << 5 << QVector<double>{3, 1, 0};
        QTest::newRow("7") << 7 << QVector<double>{0, -3, -1};
        QTest::newRow("9") << 9 << QVector<double>{3, 0, -1};
        // Other configurations: rotateXYZBC leaves the point as it is; then scaled.
        QTest::newRow("12") << 12 << QVector<double>{3, 2, 3};
    }

    void cursorTransform()
    {
        QFETCH(int, axes);
        QFETCH(QVector<double>, unitX);
        RenderRig rig;
        rig.cnc().axesConfiguration = axes;
        ModelWidget &w = rig.preview;
        w.cursorScale = 2;
        w.matrix.setToIdentity();
        ZelXPoint p(1, 2, 3);
        p.a = p.b = p.c = 90 * Deg;
        w.SetCursorScaleRotation(p);
        const QVector3D got = w.matrix.map(QVector3D(1, 0, 0));
        QVERIFY2(std::fabs(got.x() - unitX[0]) < 1e-5 && std::fabs(got.y() - unitX[1]) < 1e-5 &&
                     std::fabs(got.z() - unitX[2]) < 1e-5,
                 qPrintable(QString("%1 %2 %3").arg(got.x()).arg(got.y()).arg(got.z())));
    }

    void headCursorStandsOnThePath_data()
    {
        QTest::addColumn<QVector<double>>("abc");
        QTest::addColumn<QVector<double>>("point");
        QTest::addColumn<QVector<double>>("place");
        QTest::addColumn<QVector<double>>("axisZ");
        QTest::addColumn<QVector<double>>("axisX");
        // Configuration 7 (Ry(B) Rx(A)), work offset (100, 50, -20), tool offset Z 30. The
        // path's point is the program point turned by the head plus the work offset.
        // B alone: Ry(90) takes (10, 0, 0) to (0, 0, -10), the tool's Z axis to (1, 0, 0) and
        // its X axis to (0, 0, -1).
        QTest::newRow("B") << QVector<double>{0, 90, 0} << QVector<double>{10, 0, 0}
                           << QVector<double>{100, 50, -30} << QVector<double>{1, 0, 0}
                           << QVector<double>{0, 0, -1};
        // C alone: the head does not move the point; the cursor turns by -C about Z, X to
        // (0, -1, 0).
        QTest::newRow("C") << QVector<double>{0, 0, 90} << QVector<double>{10, 0, 0}
                           << QVector<double>{110, 50, -20} << QVector<double>{0, 0, 1}
                           << QVector<double>{0, -1, 0};
        // A and B: Rx(90) takes (10, 5, 0) to (10, 0, 5), Ry(90) on to (5, 0, -10); Z goes to
        // (0, -1, 0) and stays, X stays under Rx and goes to (0, 0, -1).
        QTest::newRow("A+B") << QVector<double>{90, 90, 0} << QVector<double>{10, 5, 0}
                             << QVector<double>{105, 50, -30} << QVector<double>{0, -1, 0}
                             << QVector<double>{0, 0, -1};
    }

    void headCursorStandsOnThePath()
    {
        QFETCH(QVector<double>, abc);
        QFETCH(QVector<double>, point);
        QFETCH(QVector<double>, place);
        QFETCH(QVector<double>, axisZ);
        QFETCH(QVector<double>, axisX);
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        ModelWidget &w = rig.preview;
        cnc.axesConfiguration = 7;
        cnc.setVariable(5220, 1);
        cnc.setVariable(5221, 100);
        cnc.setVariable(5222, 50);
        cnc.setVariable(5223, -20);
        QCmdRec move = line(QCmdRec::CodeLine, 0, 0, point[0], point[1]);
        move.end.a = abc[0] * Deg;
        move.end.b = abc[1] * Deg;
        move.end.c = abc[2] * Deg;
        rig.load({line(QCmdRec::CodeRapid, 0, 0, 0, 0), move});
        rig.render();
        const QVector<double> end = rig.vertex(rig.vertexCount() - 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::fabs(end[i] - place[i]) < 1e-4, qPrintable(QString::number(end[i])));

        // The program cursor at the program's point, the tool cursor at the machine position
        // of that point (work and tool offset added), with a tool of length 30 in the spindle.
        ZelXPoint program(point[0], point[1], 0);
        program.a = abc[0]; // degrees, as the program's stop point
        program.b = abc[1];
        program.c = abc[2];
        w.setCurrentProgramPoint(program);
        w.toolOffset = ZelXPoint(0, 0, 30);
        w.SetPaintOffsets(false);
        ZelXPoint machine(100 + point[0], 50 + point[1], 10);
        machine.a = abc[0] * Deg;
        machine.b = abc[1] * Deg;
        machine.c = abc[2] * Deg;
        w.setCurrentPoint(machine);
        w.cursorScale = 2;
        for (const ZelXPoint &cursor : {w.programPoint, w.currentPoint}) {
            w.matrix.setToIdentity();
            w.SetCursorScaleRotation(cursor);
            const QVector3D at = w.matrix.map(QVector3D(0, 0, 0));
            const QVector3D z = (w.matrix.map(QVector3D(0, 0, 1)) - at) / 2;
            const QVector3D x = (w.matrix.map(QVector3D(1, 0, 0)) - at) / 2;
            const auto text = [](const QVector3D &v) {
                return QString("%1 %2 %3").arg(v.x()).arg(v.y()).arg(v.z());
            };
            const QString got = "at " + text(at) + ", Z " + text(z) + ", X " + text(x);
            for (int i = 0; i < 3; ++i) {
                QVERIFY2(std::fabs(at[i] - end[i]) < 1e-4, qPrintable(got));
                QVERIFY2(std::fabs(z[i] - axisZ[i]) < 1e-5, qPrintable(got));
                QVERIFY2(std::fabs(x[i] - axisX[i]) < 1e-5, qPrintable(got));
            }
        }
    }

    void paintOffsetsAndZeros()
    {
        RenderRig rig;
        ViewCore &cnc = rig.cnc();
        ModelWidget &w = rig.preview;
        cnc.setVariable(5220, 1);
        w.SetPaintOffsets(true);
        QVERIFY(w.zerosCoincide);
        w.setCurrentPoint(ZelXPoint(50, 0, 0));
        cnc.setVariable(5221, 20);
        cnc.setVariable(5223, 0.0005);
        w.SetPaintOffsets(true);
        QVERIFY(!w.zerosCoincide);
        QCOMPARE(w.paintOffset.x, 20.0);
        // The cursor keeps its place relative to the program origin.
        QCOMPARE(w.currentPoint.x, 30.0);
    }

    void tubeDiameterLaysThePathOnTheSurface()
    {
        RenderRig rig;
        rig.cnc().setVariable(7453, 1);
        rig.cnc().setVariable(7450, 40);
        QCmdRec turn = line(QCmdRec::CodeLine, 0, 0, 10, 0);
        turn.start.z = 5;
        turn.end.z = 5;
        turn.end.a = 90 * Deg;
        rig.load({line(QCmdRec::CodeRapid, 0, 0, 0, 0), turn});
        rig.render();
        QCOMPARE(rig.preview.tubeDiameter, 40.0);
        // 23 points for a quarter turn; every inner point and the end at Z = 20.
        QCOMPARE(rig.preview.stripLengths, (QVector<int>{2, 24}));
        for (int i = 3; i < rig.vertexCount(); ++i)
            QCOMPARE(rig.vertex(i)[2], 20.0);
        QCOMPARE(rig.preview.lastPoint.z, 20.0);
    }

    void workOffsetChangeRendersAgain()
    {
        RenderRig rig;
        rig.load({line(QCmdRec::CodeLine, 0, 0, 1, 0), line(QCmdRec::CodeLine, 1, 0, 2, 0)});
        rig.preview.WorkOffsetChanged();
        // No program runs: a render 200 ms later.
        QVERIFY(rig.preview.renderStartTimer.isActive());
        QCOMPARE(rig.preview.renderStartTimer.interval(), 200);
    }

    void rotateXYZBCCopiesWithoutACoreObject()
    {
        double x = 0, y = 0, z = 0;
        rotateXYZBC(1, 2, 3, 0.5, 1, 1.5, x, y, z);
        QCOMPARE(x, 1.0);
        QCOMPARE(y, 2.0);
        QCOMPARE(z, 3.0);
    }
};

ZEL_TEST(TstModelWidgetRender)
#include "tst_modelwidget_render.moc"
