#include "viewcore.h"

#include <screen/kruler.h>
#include <screen/kvisualisationcolor.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>
#include <views/zelpainterpath.h>

#include <QtTest>

namespace
{

// The rectangle program 100 x 50 of tool 0 drawn in a view of 400 x 300: fitScale = min(300 /
// 50, 400 / 100) = 4, zoom 0.95, scale 3.8 around the centre (50, 25); pixel x = (x + 200 / 3.8
// - 50) 3.8 = 3.8 x + 10, pixel y = 300 - (y + 150 / 3.8 - 25) 3.8 = 245 - 3.8 y. Its corners
// are at (10, 245) and (390, 55).
const QStringList PaintingRectangleJob = {
    QStringLiteral("G0 X0 Y0"), QStringLiteral("G1 X100 F1000"), QStringLiteral("G1 Y50")};
const QColor Background(51, 51, 51);
const QColor Feed(0, 255, 0);
const QColor DarkGray(169, 169, 169);

// Whether `color` is at `p` or at one of its eight neighbours (a one-pixel line may fall on
// either side of a pixel border).
bool colorNear(const QImage &image, QPoint p, const QColor &color)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(p + QPoint(dx, dy)).rgb() == color.rgb())
                return true;
    return false;
}

// Whether a pixel at `p` or one of its eight neighbours differs from `color`.
bool differsNear(const QImage &image, QPoint p, const QColor &color)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(p + QPoint(dx, dy)).rgb() != color.rgb())
                return true;
    return false;
}

int countColor(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == color.rgb();
    return n;
}

} // namespace

// The render into the layer images and their composition: the canvas with the background, the
// program and work areas and the dimensions, the paths, the preview mode and the empty render.
class TstNCViewPainting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void canvasAndPaths_data();
    void canvasAndPaths();
    void workAreaMovedByOffset();
    void dimensions_data();
    void dimensions();
    void previewDrawsNoOverlays_data();
    void previewDrawsNoOverlays();
    void emptyRenderArmsListTimer();
    void largeProgramRendersInSlices();
    void longPathsGoOnInPieces();
    void gridAtTheRulerStep_data();
    void gridAtTheRulerStep();

private:
    // A shown view of 400 x 300 with the rectangle job loaded through its own job.
    void loadRectangle(NCView &view, const QStringList &lines = PaintingRectangleJob);
    std::unique_ptr<ViewFixture> m_f;
};

void TstNCViewPainting::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstNCViewPainting::init()
{
    m_f = std::make_unique<ViewFixture>();
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-color-background"),
                      QStringLiteral("0.2;0.2;0.2;1"));
    m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-color-g123"), QStringLiteral("0;1;0;1"));
}

void TstNCViewPainting::cleanup()
{
    m_f.reset();
}

void TstNCViewPainting::loadRectangle(NCView &view, const QStringList &lines)
{
    const QString path = m_f->dir.filePath(QStringLiteral("rectangle.nc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toLatin1() + "\n");
    file.close();
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.changeProgramFile(path);
    QTRY_VERIFY(view.programComplete);
}

void TstNCViewPainting::canvasAndPaths_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<bool>("filled");
    QTest::newRow("router") << 0 << false;
    QTest::newRow("cutting table") << 2 << true;
    QTest::newRow("laser cutting table") << 4 << true;
}

void TstNCViewPainting::canvasAndPaths()
{
    QFETCH(int, machineType);
    QFETCH(bool, filled);
    m_f->cnc->xml_cfg.profile_type = machineType;
    NCView view(nullptr, QStringLiteral("nc-view"));
    loadRectangle(view);
    QCOMPARE(view.scale, 3.8);
    const QImage shot = view.takeShot().toImage();
    QCOMPARE(shot.size(), QSize(400, 300));
    // Outside the program: the view's background; inside: the program area, on a cutting
    // table under the kerf fill (its alpha over the area).
    QCOMPARE(shot.pixelColor(5, 5), Background);
    QCOMPARE(shot.pixelColor(395, 295), Background);
    QColor inside = VisColorBgHighlight;
    if (filled) {
        const double a = VisColorFill.alphaF();
        const auto blend = [a](int over, int under) {
            return int(std::lround(over * a + under * (1 - a)));
        };
        inside = QColor(blend(VisColorFill.red(), inside.red()),
                        blend(VisColorFill.green(), inside.green()),
                        blend(VisColorFill.blue(), inside.blue()));
    }
    const QColor seen = shot.pixelColor(200, 150);
    QVERIFY2(std::abs(seen.red() - inside.red()) <= 1 &&
                 std::abs(seen.green() - inside.green()) <= 1 &&
                 std::abs(seen.blue() - inside.blue()) <= 1,
             qPrintable(seen.name() + QStringLiteral(" for ") + inside.name()));
    // The two feed moves in the feed colour, though the program names no tool.
    QVERIFY(colorNear(shot, QPoint(200, 245), Feed));
    QVERIFY(colorNear(shot, QPoint(390, 150), Feed));
    // The left and top edges are not moves of the program.
    QVERIFY(!colorNear(shot, QPoint(10, 150), Feed));
    QVERIFY(!colorNear(shot, QPoint(200, 55), Feed));
    // The paint event shows the same composition.
    QCOMPARE(view.grab().toImage().pixelColor(5, 5), Background);
    QVERIFY(colorNear(view.grab().toImage(), QPoint(200, 245), Feed));
}

void TstNCViewPainting::workAreaMovedByOffset()
{
    m_f->cnc->xml_cfg.profile_type = 0;
    // Soft limits X -50 to 150, Y -20 to 80; the work offset of G54 (10, 5).
    ViewCore &cnc = *m_f->cnc;
    cnc.setVariable(5421, -50);
    cnc.setVariable(5431, 150);
    cnc.setVariable(5422, -20);
    cnc.setVariable(5432, 80);
    cnc.setVariable(5220, 1);
    cnc.setVariable(5221, 10);
    cnc.setVariable(5222, 5);
    NCView view(nullptr, QStringLiteral("nc-view"));
    loadRectangle(view);
    view.toggleWorkArea();
    QCOMPARE(view.showWorkArea, 1);
    // The area: X -60 to 140, Y -25 to 75, fitted: fitScale = min(300 / 100, 400 / 200) = 2,
    // scale 1.9 around (40, 25); pixel x = 1.9 x + 124, pixel y = 197.5 - 1.9 y: the area spans
    // columns 10 to 390 and rows 55 to 245.
    QCOMPARE(view.areaRect, QRectF(QPointF(-60, -25), QPointF(140, 75)));
    QCOMPARE(view.scale, 1.9);
    const QImage shot = view.takeShot().toImage();
    QCOMPARE(shot.pixelColor(5, 150), DarkGray);
    QCOMPARE(shot.pixelColor(200, 30), DarkGray);
    QCOMPARE(shot.pixelColor(200, 270), DarkGray);
    QCOMPARE(shot.pixelColor(395, 150), DarkGray);
    QCOMPARE(shot.pixelColor(20, 65), Background);
    QCOMPARE(shot.pixelColor(380, 235), Background);
    // The program inside it: its bottom edge at y 0 on row 197.5, from column 124 to 314.
    QVERIFY(colorNear(shot, QPoint(200, 197), Feed));
}

void TstNCViewPainting::dimensions_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::newRow("mm") << PaintingRectangleJob << 0 << QStringLiteral(" 100.0 mm")
                        << QStringLiteral("  50.0 mm");
    // An inch machine reads a program in inches after G20 and in millimetres without it.
    QTest::newRow("inch display")
        << (QStringList{QStringLiteral("G20")} + PaintingRectangleJob) << 1
        << QStringLiteral("100.00 in") << QStringLiteral(" 50.00 in");
    QTest::newRow("millimetre job, inch display")
        << PaintingRectangleJob << 1 << QStringLiteral("  3.94 in") << QStringLiteral("  1.97 in");
    QTest::newRow("0.001 wide") << QStringList{QStringLiteral("G0 X0 Y0"),
                                               QStringLiteral("G1 X0.001 Y50 F1000")}
                                << 0 << QString() << QStringLiteral("  50.0 mm");
}

void TstNCViewPainting::dimensions()
{
    QFETCH(QStringList, lines);
    QFETCH(int, unit);
    QFETCH(QString, width);
    QFETCH(QString, height);
    ViewCore &cnc = *m_f->cnc;
    cnc.display_dimension_linear = unit;
    const float red[4] = {1, 0, 0, 1};
    std::copy(std::begin(red), std::end(red), cnc.view2dData.dimension_color);
    NCView view(nullptr, QStringLiteral("nc-view"));
    loadRectangle(view, lines);
    view.showDimension();
    QCOMPARE(view.widthLabel, width);
    QCOMPARE(view.heightLabel, height);
    const QImage shot = view.takeShot().toImage();
    // The height's line f = 15 pixels right of the program's right edge, between its rows.
    const int right = int(view.origin.x() * view.scale + view.programRect.right() * view.scale);
    QVERIFY(colorNear(shot, QPoint(right + 15, 150), Qt::red));
    // The width's line f above the top edge, only for a program wider than 0.001.
    const int top = int(300 - (view.programRect.bottom() + view.origin.y()) * view.scale);
    const int centre = int((view.programRect.center().x() + view.origin.x()) * view.scale);
    QCOMPARE(colorNear(shot, QPoint(centre, top - 15), Qt::red), !width.isEmpty());
}

void TstNCViewPainting::previewDrawsNoOverlays_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("work view") << false;
    QTest::newRow("preview") << true;
}

void TstNCViewPainting::previewDrawsNoOverlays()
{
    QFETCH(bool, preview);
    const float red[4] = {1, 0, 0, 1};
    std::copy(std::begin(red), std::end(red), m_f->cnc->view2dData.dimension_color);
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.previewMode = preview;
    // A marker at (50, 25), pixel (200, 150), and the cursor at (25, 25), pixel (105, 150).
    QImage pin(8, 8, QImage::Format_ARGB32);
    pin.fill(Qt::magenta);
    QPixmap cursor(10, 10);
    cursor.fill(Qt::cyan);
    for (NCViewLayer &layer : view.layers) {
        if (layer.type == NCViewLayer::Markers) {
            layer.markers.first().image = pin;
            layer.markers.first().x = 50;
            layer.markers.first().y = 25;
        }
        if (layer.type == NCViewLayer::Cursor)
            layer.pixmap = cursor;
    }
    view.cursorPos = QPointF(25, 25);
    loadRectangle(view);
    view.showDimension();
    // Renders give the markers their pins: the test's picture goes in after them.
    for (NCViewLayer &layer : view.layers) {
        if (layer.type == NCViewLayer::Markers)
            layer.markers.first().image = pin;
    }
    const QImage shot = view.takeShot().toImage();
    QCOMPARE(countColor(shot, Qt::magenta) > 0, !preview);
    QCOMPARE(countColor(shot, Qt::cyan) > 0, !preview);
    QCOMPARE(countColor(shot, Qt::red) > 0, !preview);
    QCOMPARE(view.widthLabel.isEmpty(), preview);
}

void TstNCViewPainting::emptyRenderArmsListTimer()
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(200, 100);
    QVERIFY(view.rapidPaths.isEmpty() && view.feedPaths.isEmpty());
    view.showListTimer.stop();
    view.renderScene();
    QVERIFY(view.showListTimer.isActive());
    QCOMPARE(view.showListTimer.interval(), 200);
    // An empty render while it runs does not put it off.
    view.showListTimer.start(0);
    view.invalidateLayers();
    view.renderScene();
    QCOMPARE(view.showListTimer.interval(), 0);
    // With paths the render leaves the conversion's timer as it is: running, it goes on.
    view.feedPaths << new ZelPainterPath(QPointF(0, 0), 1);
    view.feedPaths.last()->lineTo(10, 10);
    view.invalidateLayers();
    view.renderScene();
    QVERIFY(view.showListTimer.isActive());
    view.showListTimer.stop();
    view.invalidateLayers();
    view.renderScene();
    QVERIFY(!view.showListTimer.isActive());
}

void TstNCViewPainting::largeProgramRendersInSlices()
{
    NCView view(nullptr, QStringLiteral("nc-view"));
    loadRectangle(view);
    QVERIFY(colorNear(view.takeShot().toImage(), QPoint(200, 245), Feed));
    // From one path element on, in steps that draw one path each: the first step draws the
    // rapids, the feeds follow from the event loop. Meanwhile the layer shows its last whole
    // picture, and the program does not count as drawn.
    view.setSlicedRender(1, 0);
    view.invalidateLayers();
    view.renderScene();
    QVERIFY(view.renderingInSlices());
    QVERIFY(view.sliceTimer.isActive());
    QVERIFY(!view.programDrawn());
    QVERIFY(!colorNear(view.layers[0].image, QPoint(200, 245), Feed));
    QVERIFY(colorNear(view.takeShot().toImage(), QPoint(200, 245), Feed));
    // A render asked meanwhile begins the drawing again and keeps the picture shown.
    view.invalidateLayers();
    view.renderScene();
    QVERIFY(view.renderingInSlices());
    QVERIFY(colorNear(view.takeShot().toImage(), QPoint(200, 245), Feed));
    QTRY_VERIFY(!view.renderingInSlices());
    QVERIFY(view.programDrawn());
    QVERIFY(view.layers[0].front.isNull());
    const QImage shot = view.takeShot().toImage();
    QVERIFY(colorNear(shot, QPoint(200, 245), Feed));
    QVERIFY(colorNear(shot, QPoint(390, 150), Feed));
    QCOMPARE(shot.pixelColor(5, 5), Background);
    // A new conversion ends the drawing of the paths it deletes.
    view.invalidateLayers();
    view.renderScene();
    QVERIFY(view.renderingInSlices());
    view.clearConversion();
    QVERIFY(!view.renderingInSlices());
    QVERIFY(!view.sliceTimer.isActive());
    QVERIFY(view.layers[0].front.isNull());
}

void TstNCViewPainting::longPathsGoOnInPieces()
{
    // 65,546 moves (i, 0) to (i + 1, 0): the first path takes its start and 65,535 lines, 65,536
    // elements; the other 11 lines go on in a second path from (65,535, 0). Both are pieces.
    NCView view(nullptr, QStringLiteral("nc-view"));
    for (int i = 0; i < ZelPainterPath::PieceElements + 10; ++i) {
        QCmdRec rec = records::move(QCmdRec::CodeLine, i, 0, i + 1, 0);
        view.cmd2path(&rec);
    }
    QCOMPARE(view.feedPaths.size(), 2);
    const ZelPainterPath *first = view.feedPaths.first();
    const ZelPainterPath *second = view.feedPaths.last();
    QCOMPARE(first->elementCount(), 65536);
    QCOMPARE(first->currentPosition(), QPointF(65535, 0));
    QCOMPARE(second->elementCount(), 12);
    QVERIFY(second->elementAt(0).isMoveTo());
    QCOMPARE(QPointF(second->elementAt(0)), QPointF(65535, 0));
    QCOMPARE(second->currentPosition(), QPointF(65546, 0));
    QVERIFY(first->piece && second->piece);
    QCOMPARE(second->colorCode, first->colorCode);
}

void TstNCViewPainting::gridAtTheRulerStep_data()
{
    QTest::addColumn<bool>("rulers");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("rulers handed over") << true << false;
    QTest::newRow("hide-grid") << true << true;
    QTest::newRow("no rulers") << false << false;
}

// With the rulers handed over, the canvas draws the grid at the vertical ruler's step (index 9
// of the millimetre table: 10 mm): on the rectangle job's 3.8 pixels per mm the line X 20 at
// pixel x = 3.8 x 20 + 10 = 86, the line Y 20 at pixel y = 245 - 3.8 x 20 = 169, while the point
// X 15, Y 25 (pixel 67, 150) lies between lines.
void TstNCViewPainting::gridAtTheRulerStep()
{
    QFETCH(bool, rulers);
    QFETCH(bool, hidden);
    if (hidden) {
        KXmlItem *cfg = m_f->cnc->addItem(QStringLiteral("cnc-interface-2d-cfg"), QString());
        QVERIFY(cfg);
        cfg->setAttribute(QStringLiteral("hide-grid"), QStringLiteral("1"));
    }
    NCView view(nullptr, QStringLiteral("nc-view"));
    KRuler horizontal(nullptr, 0);
    KRuler vertical(nullptr, 1);
    vertical.stepIndex = 9;
    if (rulers)
        view.setRulers(&horizontal, &vertical);
    QCOMPARE(view.getRulerStep(), rulers ? 10.0 : -1.0);
    view.show();
    loadRectangle(view);
    const QImage canvas = view.layers[0].image;
    const QColor between = canvas.pixelColor(67, 150);
    const bool grid = rulers && !hidden;
    QCOMPARE(differsNear(canvas, QPoint(86, 150), between), grid);
    QCOMPARE(differsNear(canvas, QPoint(67, 169), between), grid);
    // Between the lines the area keeps its own colour.
    QCOMPARE(canvas.pixelColor(60, 150), between);
}

ZEL_TEST(TstNCViewPainting)
#include "tst_ncview_painting.moc"
