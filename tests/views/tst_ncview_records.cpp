#include "viewcore.h"

#include <nc/kimport2d.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QImage>
#include <QPainter>
#include <QtTest>

// Program records and imported segments turned into display records and painter paths: arc
// extremes in the extents, arcs out of the XY plane, work-offset records, laser colour codes,
// preview paths, the unfold option, trace lines and imported segments.
class TstNCViewRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void arcExtremes_data();
    void arcExtremes();
    void rotatedExtremes();
    void xzArc();
    void workOffsets_data();
    void workOffsets();
    void laserColorCode_data();
    void laserColorCode();
    void cuttingOnStartsOrMoves();
    void previewPaths();
    void unfold_data();
    void unfold();
    void traceLines();
    void importedSegments();
    void nullAndEmpty();
    void arcsAsArcsOrPolylines_data();
    void arcsAsArcsOrPolylines();
    void arcAsLineSegments();
    void newRecordTool();

private:
    std::unique_ptr<ViewFixture> m_f;
    std::unique_ptr<NCView> m_view;
};

void TstNCViewRecords::init()
{
    m_f = std::make_unique<ViewFixture>();
    m_view = std::make_unique<NCView>(nullptr, QStringLiteral("nc-view"));
}

void TstNCViewRecords::cleanup()
{
    m_view.reset();
    m_f.reset();
}

void TstNCViewRecords::arcExtremes_data()
{
    // Centre (100, 100), radius 10: the extents start at 0, so only maxima can grow.
    QTest::addColumn<double>("a0");
    QTest::addColumn<double>("a1");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QList<double>>("extents");
    QTest::newRow("closed counter-clockwise") << 0.0 << 0.0 << 1 << QList<double>{0, 0, 110, 110};
    QTest::newRow("closed clockwise") << 90.0 << 90.0 << -1 << QList<double>{0, 0, 110, 110};
    QTest::newRow("10 to 80") << 10.0 << 80.0 << 1 << QList<double>{0, 0, 0, 0};
    QTest::newRow("80 to 100") << 80.0 << 100.0 << 1 << QList<double>{0, 0, 100, 110};
    // Clockwise from 100 to 80 crosses the same top point.
    QTest::newRow("100 to 80 clockwise") << 100.0 << 80.0 << -1 << QList<double>{0, 0, 100, 110};
    // Clockwise from 80 to 100 goes the long way: 0, 270 and 180.
    QTest::newRow("80 to 100 clockwise") << 80.0 << 100.0 << -1 << QList<double>{0, 0, 110, 100};
}

void TstNCViewRecords::arcExtremes()
{
    QFETCH(double, a0);
    QFETCH(double, a1);
    QFETCH(int, dir);
    QFETCH(QList<double>, extents);
    QCmdRec arc = records::arc(100, 100, 10, a0, a1, dir);
    m_view->Check2D_Arc_Rect(&arc);
    const QList<double> got{m_view->extents[0], m_view->extents[1], m_view->extents[2],
                            m_view->extents[3]};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(got.at(i) + 1, extents.at(i) + 1);

    // The display-record form gives the same.
    std::fill(std::begin(m_view->extents), std::end(m_view->extents), 0.0);
    Show2DCmd show;
    show.x0 = arc.start.x;
    show.y0 = arc.start.y;
    show.x1 = arc.end.x;
    show.y1 = arc.end.y;
    show.cx = 100;
    show.cy = 100;
    show.dir = qint16(dir);
    m_view->Check2D_Arc_Rect(&show);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m_view->extents[i] + 1, extents.at(i) + 1);
}

void TstNCViewRecords::rotatedExtremes()
{
    m_f->cnc->rotate2d = true;
    // 80 to 100 degrees around (100, 100): the top point (100, 110) is added as (-110, 100).
    QCmdRec arc = records::arc(100, 100, 10, 80, 100, 1);
    Show2DCmd *show = m_view->cmd2show(&arc);
    QCOMPARE(m_view->extents[0], -110.0);
    QCOMPARE(m_view->extents[3], 100.0);
    QCOMPARE(m_view->extents[2], 0.0);
    // Start, end and centre are turned too.
    QCOMPARE(show->cx, -100.0);
    QCOMPARE(show->cy, 100.0);
    delete show;
}

void TstNCViewRecords::xzArc()
{
    // A half circle in XZ from (0, 5, 0) to (20, 5, 0) around (10, 5, 0), sweeping up through
    // z = 10; the path arc is placed around the centre's X and Y.
    QCmdRec arc(QCmdRec::CodeArc);
    arc.start = ZelXPoint(0, 5, 0);
    arc.end = ZelXPoint(20, 5, 0);
    arc.center = ZelXPoint(10, 5, 0);
    arc.arcDir = -1;
    arc.state.plane = 1;
    arc.techCode = 3;
    Show2DCmd *show = m_view->cmd2show(&arc);
    QCOMPARE(int(show->code), int(QCmdRec::CodeLine));
    QCOMPARE(show->x0, 0.0);
    QCOMPARE(show->y0, 5.0);
    QCOMPARE(show->x1, 20.0);
    QCOMPARE(show->y1, 5.0);
    QCOMPARE(int(show->dir), 3);
    delete show;

    m_view->cmd2path(&arc);
    QCOMPARE(m_view->feedPaths.size(), 1);
    const QRectF bounds = m_view->feedPaths.first()->boundingRect();
    // Radius 10 around (10, 5): a half turn reaches 10 units off the centre's Y.
    QVERIFY2(qAbs(qAbs(bounds.top() - 5) - 10) < 0.01 || qAbs(qAbs(bounds.bottom() - 5) - 10) < 0.01,
             qPrintable(QStringLiteral("bounds %1 %2 %3 %4")
                            .arg(bounds.left())
                            .arg(bounds.top())
                            .arg(bounds.right())
                            .arg(bounds.bottom())));
    QVERIFY(qAbs(bounds.left() - 0) < 0.01 && qAbs(bounds.right() - 20) < 0.01);
}

void TstNCViewRecords::workOffsets_data()
{
    QTest::addColumn<int>("techCode");
    QTest::addColumn<bool>("sets");
    QTest::newRow("G54") << 54 << true;
    QTest::newRow("G59") << 59 << true;
    QTest::newRow("G59.2") << 592 << true;
    QTest::newRow("60") << 60 << false;
    QTest::newRow("594") << 594 << false;
}

void TstNCViewRecords::workOffsets()
{
    QFETCH(int, techCode);
    QFETCH(bool, sets);
    const QPointF expected = sets ? QPointF(12.5, -7) : QPointF(0, 0);
    QCmdRec rec = records::tech(QCmdRec::CodeGCode, techCode, 12.5, -7);

    m_view->viewWorkOffset = QPointF(0, 0);
    delete m_view->cmd2show(&rec);
    QCOMPARE(m_view->viewWorkOffset, expected);

    m_view->viewWorkOffset = QPointF(0, 0);
    m_view->cmd2path(&rec);
    QCOMPARE(m_view->viewWorkOffset, expected);

    m_view->cmd2cutpath(&rec);
    QCOMPARE(m_view->traceWorkOffset, expected);
}

void TstNCViewRecords::laserColorCode_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("laser");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("paths");
    QTest::newRow("laser 135") << 4 << 135 << 4 << 1;
    QTest::newRow("laser 132") << 4 << 132 << 1 << 1;
    QTest::newRow("laser 162") << 4 << 162 << 31 << 1;
    QTest::newRow("laser 170") << 4 << 170 << 170 << 1;
    // Laser code 0 keeps the current code: no new path.
    QTest::newRow("laser 0") << 4 << 0 << 0 << 0;
    // Elsewhere the tool number colours the record.
    QTest::newRow("router tool 3") << 0 << 135 << 3 << 1;
}

void TstNCViewRecords::laserColorCode()
{
    QFETCH(int, machine);
    QFETCH(int, laser);
    QFETCH(int, code);
    QFETCH(int, paths);
    m_f->cnc->xml_cfg.profile_type = machine;
    QCmdRec rec = records::tech(QCmdRec::CodeGCode, 131);
    rec.start = ZelXPoint(5, 6, 0);
    rec.state.processCode = quint16(laser);
    records::setTool(rec, 3);
    m_view->cmd2path(&rec);
    QCOMPARE(m_view->feedPaths.size(), paths);
    QCOMPARE(m_view->lastToolCode, code);
    if (paths) {
        QCOMPARE(m_view->feedPaths.first()->colorCode, code);
        QCOMPARE(m_view->feedPaths.first()->currentPosition(), QPointF(5, 6));
    }
    m_view->cmd2cutpath(&rec);
    QCOMPARE(m_view->traceToolCode, code);
    QCOMPARE(m_view->tracePaths.size(), paths);
}

void TstNCViewRecords::cuttingOnStartsOrMoves()
{
    m_f->cnc->cuttingOn = {2007};
    QCmdRec on = records::tech(QCmdRec::CodeGCode, 2007);
    on.start = ZelXPoint(1, 2, 0);
    // Tool 0 equals the start code: no new colour, so the cutting-on code starts the first path.
    m_view->cmd2path(&on);
    QCOMPARE(m_view->feedPaths.size(), 1);
    QCmdRec line = records::move(QCmdRec::CodeLine, 1, 2, 30, 2);
    m_view->cmd2path(&line);
    QCOMPARE(m_view->feedPaths.size(), 1);
    on.start = ZelXPoint(40, 2, 0);
    // The next cutting-on code only moves the current path.
    m_view->cmd2path(&on);
    QCOMPARE(m_view->feedPaths.size(), 1);
    QCOMPARE(m_view->feedPaths.first()->currentPosition(), QPointF(40, 2));
    // Past 49,999 elements it starts a new path.
    for (int i = 0; m_view->feedPaths.first()->elementCount() <= 49999; ++i)
        m_view->feedPaths.first()->lineTo(i, 0);
    m_view->cmd2path(&on);
    QCOMPARE(m_view->feedPaths.size(), 2);
    // A code that is not in the list does neither.
    QCmdRec other = records::tech(QCmdRec::CodeGCode, 2008);
    m_view->cmd2path(&other);
    QCOMPARE(m_view->feedPaths.size(), 2);
}

void TstNCViewRecords::previewPaths()
{
    m_view->previewMode = true;
    QCmdRec rapid = records::move(QCmdRec::CodeRapid, 0, 0, 10, 10);
    m_view->cmd2path(&rapid);
    QCOMPARE(m_view->rapidPaths.size(), 1);
    // The rapid path only moved: nothing to draw.
    QCOMPARE(m_view->rapidPaths.first()->boundingRect().size(), QSizeF(0, 0));
    QCOMPARE(m_view->rapidPaths.first()->elementCount(), 1);

    QCmdRec first = records::move(QCmdRec::CodeLine, 10, 10, 20, 10);
    records::setTool(first, 0);
    QCmdRec same = records::move(QCmdRec::CodeLine, 20, 10, 30, 10);
    records::setTool(same, 0);
    QCmdRec second = records::move(QCmdRec::CodeLine, 30, 10, 40, 10);
    records::setTool(second, 5);
    m_view->cmd2path(&first);
    m_view->cmd2path(&same);
    m_view->cmd2path(&second);
    QCOMPARE(m_view->feedPaths.size(), 2);
    QCOMPARE(m_view->feedPaths.at(0)->colorCode, 1);
    QCOMPARE(m_view->feedPaths.at(1)->colorCode, 5);
    QCOMPARE(m_view->feedPaths.at(0)->fillRule(), Qt::OddEvenFill);
    QCOMPARE(m_view->feedPaths.at(1)->elementAt(0).x, 30.0);
    // The extents grow by the feed ends.
    QCOMPARE(m_view->extents[2], 40.0);

    // A technology record draws nothing in a preview and needs no colour.
    QCmdRec tool = records::tech(QCmdRec::CodeGCode, 54, 3, 4);
    records::setTool(tool, 9);
    m_view->cmd2path(&tool);
    QCOMPARE(m_view->feedPaths.size(), 2);
    QCOMPARE(m_view->viewWorkOffset, QPointF(3, 4));
    // No trace in a preview.
    m_view->cmd2cutpath(&first);
    QVERIFY(m_view->tracePaths.isEmpty());
}

void TstNCViewRecords::unfold_data()
{
    QTest::addColumn<double>("startA");
    QTest::addColumn<double>("endA");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<QString>("log");
    QTest::newRow("3 pi") << 3 * M_PI << -3 * M_PI << 10 * M_PI << -10 * M_PI << QString();
    QTest::newRow("start 2e12") << 2e12 << 0.5 << 7.0 << 5.0 << "Start Angle is INF!!";
    QTest::newRow("end -2e12") << 0.5 << -2e12 << 5.0 << 9.0 << "End Angle is INF!!";
    QTest::newRow("start NaN") << std::nan("") << 0.0 << 7.0 << 0.0 << "Start Angle is INF!!";
}

void TstNCViewRecords::unfold()
{
    QFETCH(double, startA);
    QFETCH(double, endA);
    QFETCH(double, y0);
    QFETCH(double, y1);
    QFETCH(QString, log);
    m_f->cnc->lib_glview = true;
    m_f->cnc->setGVariable(7540, 10);
    QCmdRec rec = records::move(QCmdRec::CodeLine, 1, 7, 2, 9);
    rec.start.a = startA;
    rec.end.a = endA;
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QRegularExpression::escape(log) + ".*"));
    Show2DCmd *show = m_view->cmd2show(&rec);
    QCOMPARE(show->y0, y0);
    QCOMPARE(show->y1, y1);
    QCOMPARE(show->x0, 1.0);
    delete show;
}

void TstNCViewRecords::traceLines()
{
    QCmdRec a = records::move(QCmdRec::CodeLine, 0, 0, 10, 0);
    a.srcLine = 4;
    QCmdRec b = records::move(QCmdRec::CodeLine, 10, 0, 10, 10);
    b.srcLine = 5;
    // Three degrees of radius 200: a polyline of 8 lines without lines of their own.
    QCmdRec arc = records::arc(0, -190, 200, 87, 90, 1);
    arc.srcLine = 6;
    QCmdRec c = records::move(QCmdRec::CodeLine, 0, 10, 0, 0);
    c.srcLine = 7;
    m_view->cmd2cutpath(&a);
    m_view->cmd2cutpath(&b);
    m_view->cmd2cutpath(&arc);
    m_view->cmd2cutpath(&c);
    QCOMPARE(m_view->tracePaths.size(), 1);
    const ZelPainterPath *path = m_view->tracePaths.first();
    QCOMPARE(path->elementLines.size(), path->elementCount());
    QCOMPARE(path->elementLines.mid(0, 3), (QList<int>{4, 4, 5}));
    // The arc's elements carry the last line known before them, 5; the last line is 7.
    QCOMPARE(path->elementCount(), 3 + 8 + 1);
    for (int i = 3; i < path->elementCount() - 1; ++i)
        QCOMPARE(path->elementLines.at(i), 5);
    QCOMPARE(path->elementLines.last(), 7);

    // Every rapid ends a trace path.
    QCmdRec rapid = records::move(QCmdRec::CodeRapid, 0, 0, 50, 50);
    rapid.srcLine = 8;
    m_view->cmd2cutpath(&rapid);
    QCOMPARE(m_view->tracePaths.size(), 2);
    QCOMPARE(m_view->tracePaths.last()->elementLines, QList<int>{8});
    QCOMPARE(m_view->tracePaths.last()->currentPosition(), QPointF(50, 50));
}

void TstNCViewRecords::importedSegments()
{
    KImport2D line;
    line.action = KImport2D::Line;
    line.start = X3Point{-5, 2, 0};
    line.end = X3Point{30, 40, 0};
    Show2DCmd *l = m_view->dxf2show(&line);
    QCOMPARE(int(l->code), int(QCmdRec::CodeLine));
    QCOMPARE(m_view->extents[0], -5.0);
    QCOMPARE(m_view->extents[3], 40.0);
    delete l;

    KImport2D arc;
    arc.action = KImport2D::ArcClockwise;
    arc.start = X3Point{100, 110, 0};
    arc.end = X3Point{110, 100, 0};
    arc.center = X3Point{100, 100, 0};
    Show2DCmd *a = m_view->dxf2show(&arc);
    QCOMPARE(int(a->code), int(QCmdRec::CodeArc));
    QCOMPARE(int(a->dir), -1);
    // Clockwise from 90 to 0 crosses no boundary besides its ends.
    QCOMPARE(m_view->extents[2], 110.0);
    QCOMPARE(m_view->extents[3], 110.0);
    delete a;

    // Rapids and splines are not counted.
    KImport2D spline;
    spline.action = KImport2D::Spline;
    spline.end = X3Point{500, 500, 0};
    Show2DCmd *s = m_view->dxf2show(&spline);
    QVERIFY(s->code != QCmdRec::CodeLine && s->code != QCmdRec::CodeArc);
    delete s;
    KImport2D rapid;
    rapid.action = KImport2D::Rapid;
    rapid.end = X3Point{-500, 500, 0};
    Show2DCmd *r = m_view->dxf2show(&rapid);
    QCOMPARE(int(r->code), int(QCmdRec::CodeRapid));
    delete r;
    QCOMPARE(m_view->extents[0], -5.0);
    QCOMPARE(m_view->extents[2], 110.0);
}

void TstNCViewRecords::nullAndEmpty()
{
    m_view->cmd2path(nullptr);
    m_view->cmd2phantome_path(nullptr);
    m_view->cmd2cutpath(nullptr);
    QVERIFY(m_view->feedPaths.isEmpty() && m_view->phantomPaths.isEmpty() &&
            m_view->tracePaths.isEmpty());
    for (double e : m_view->extents)
        QCOMPARE(e, 0.0);
    // A phantom rapid on an empty list keeps nothing.
    QCmdRec rapid = records::move(QCmdRec::CodeRapid, 0, 0, 5, 5);
    m_view->cmd2phantome_path(&rapid);
    QVERIFY(m_view->phantomPaths.isEmpty());
    QCmdRec line = records::move(QCmdRec::CodeLine, 0, 0, 5, 6);
    m_view->cmd2phantome_path(&line);
    QCOMPARE(m_view->phantomPaths.size(), 1);
    QCOMPARE(m_view->extents[3], 6.0);
    // The tool of a display record comes from the record's program state.
    records::setTool(line, 12);
    Show2DCmd *show = m_view->cmd2show(&line);
    QCOMPARE(int(show->tool), 12);
    Show2DCmd copy(show);
    QCOMPARE(copy.x1, 5.0);
    QCOMPARE(int(copy.tool), 12);
    delete show;
}

void TstNCViewRecords::arcsAsArcsOrPolylines_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<double>("endRadius");
    QTest::addColumn<int>("elements");
    // A quarter of radius 10: a painter arc (a move and one cubic curve of three elements).
    QTest::newRow("painter arc") << 10.0 << 90.0 << 10.0 << -1;
    // Radius 150 (over 100) for a quarter: min(450, 90) x (pi / 2) / 2 pi = 22.5, so 23 lines.
    QTest::newRow("large radius") << 150.0 << 90.0 << 150.0 << 24;
    // 20 degrees (under 30) of radius 10: 30 x (1 / 18) = 1.67, at least 8 lines.
    QTest::newRow("narrow") << 10.0 << 20.0 << 10.0 << 9;
    // A spiral from radius 10 to 11: lines, m = 10.5, 31.5 x 1/4 = 7.9 -> 8.
    QTest::newRow("spiral") << 10.0 << 90.0 << 11.0 << 9;
}

void TstNCViewRecords::arcsAsArcsOrPolylines()
{
    QFETCH(double, radius);
    QFETCH(double, sweep);
    QFETCH(double, endRadius);
    QFETCH(int, elements);
    QCmdRec arc = records::arc(0, 0, radius, 0, sweep, 1);
    arc.end = ZelXPoint(endRadius * std::cos(sweep * M_PI / 180),
                        endRadius * std::sin(sweep * M_PI / 180), 0);
    ZelPainterPath path(QPointF(arc.start.x, arc.start.y), 1);
    m_view->arcToPath(&arc, &path);
    if (elements < 0) {
        QVERIFY(path.elementCount() <= 5);
        QCOMPARE(path.elementAt(path.elementCount() - 1).type, QPainterPath::CurveToDataElement);
    } else {
        QCOMPARE(path.elementCount(), elements);
        for (int i = 1; i < elements; ++i)
            QCOMPARE(path.elementAt(i).type, QPainterPath::LineToElement);
    }
    // Both end at the record's end point in program coordinates.
    QVERIFY2(qAbs(path.currentPosition().x() - arc.end.x) < 1e-6 &&
                 qAbs(path.currentPosition().y() - arc.end.y) < 1e-6,
             qPrintable(QStringLiteral("%1 %2")
                            .arg(path.currentPosition().x())
                            .arg(path.currentPosition().y())));
}

void TstNCViewRecords::arcAsLineSegments()
{
    // A counter-clockwise half circle of radius 40 around (50, 50) from (90, 50) to (10, 50),
    // painted without a transform: its middle lies at (50, 90).
    Show2DCmd half;
    half.x0 = 90;
    half.y0 = 50;
    half.x1 = 10;
    half.y1 = 50;
    half.cx = 50;
    half.cy = 50;
    half.dir = 1;
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter;
    // Nothing happens on a painter that is not active.
    m_view->drawArcX(painter, &half);
    painter.begin(&image);
    painter.setPen(QPen(Qt::black, 3));
    m_view->drawArcX(painter, &half);
    // The same in pixels at half the scale: centre (25, 25), radius 20.
    m_view->drawScale = 0.5;
    m_view->drawArc(painter, &half);
    painter.end();
    QCOMPARE(image.pixelColor(50, 90), QColor(Qt::black));
    QCOMPARE(image.pixelColor(50, 10), QColor(Qt::white));
    QCOMPARE(image.pixelColor(25, 45), QColor(Qt::black));
    QCOMPARE(image.pixelColor(50, 50), QColor(Qt::white));
}

void TstNCViewRecords::newRecordTool()
{
    // The current tool while the tool table is empty, else the table's first tool.
    m_f->cnc->setVariable(5400, 7);
    QCOMPARE(int(Show2DCmd().tool), 7);
    m_f->cnc->tools = {4, 9};
    QCOMPARE(int(Show2DCmd().tool), 4);
    m_view.reset();
    m_f->cnc.reset();
    QCOMPARE(int(Show2DCmd().tool), 0);
}

ZEL_TEST(TstNCViewRecords)
#include "tst_ncview_records.moc"
