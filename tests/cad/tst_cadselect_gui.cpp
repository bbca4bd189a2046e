#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// The selection on screen: a selected line and arc with their dotted red paths, arrowheads
// and vertex marks, a highlighted third segment in cyan and the grey extent of the two; the
// preview of a move being placed.
class TstCADSelectGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selectionAndHighlight();
    void movePreview();
    void smoothingPreview();

private:
    QTemporaryDir m_profiles;
};

namespace
{

// Red at alpha 250 over white or black, also under the grey extent that is painted over the
// selection (70 of green and blue there).
bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 90 && c.blue() < 90;
}

bool isCyan(const QColor &c)
{
    return c.red() < 30 && c.green() > 230 && c.blue() > 230;
}

// Some pixel of the 3 x 3 square about p red.
bool redNear(const QImage &image, QPointF p)
{
    const QPoint c = p.toPoint();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (isRed(image.pixelColor(c.x() + dx, c.y() + dy)))
                return true;
    return false;
}

// "#0080ff" at alpha 250 or 255 over white.
bool isBlue(const QColor &c)
{
    return c.red() < 40 && c.green() > 100 && c.green() < 160 && c.blue() > 230;
}

bool blueNear(const QImage &image, QPoint p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (isBlue(image.pixelColor(p.x() + dx, p.y() + dy)))
                return true;
    return false;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The tip of a 15-pixel stroke from `from` along `angle` (degrees, drawing orientation).
QPointF along(QPointF from, double angle)
{
    const double a = angle * M_PI / 180;
    return from + QPointF(15 * std::cos(a), -15 * std::sin(a));
}

} // namespace

void TstCADSelectGui::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADSelectGui::selectionAndHighlight()
{
    CADdata = cad_settings_t();
    CADdata.select_mode = 1;
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // Drawing (x, y) at pixel (100 + 10 x, 200 - 10 y).
    KEntitySegment *l = line(2, 2, 12, 2);
    // From (2, 8) to (10, 8) with bulge -0.2: clockwise over the top, radius 4 / sin(2 atan
    // 0.2) = 10.4, the centre 10.4 cos(2 atan 0.2) = 9.6 below the chord's middle: (6, -1.6).
    KEntitySegment *a = line(2, 8, 10, 8);
    a->adjustBulge(-0.2);
    QVERIFY(std::fabs(a->center.x - 6) < 1e-9 && std::fabs(a->center.y + 1.6) < 1e-9);
    KEntitySegment *h = line(2, 12, 12, 12);
    addPolyline(area, {l});
    addPolyline(area, {a});
    addPolyline(area, {h});
    area.selectSegment(l);
    area.selectSegment(a);
    area.highlightedSegment = h;
    const QImage image = area.grab().toImage();

    // The highlighted segment in cyan, alpha 250.
    for (int x : {130, 170, 210})
        QVERIFY2(isCyan(image.pixelColor(x, 80)), qPrintable(describe(image.pixelColor(x, 80))));

    // The selected line dotted red over its black drawing: red and gaps along it.
    int red = 0, gaps = 0;
    for (int x = 130; x < 200; ++x)
        (isRed(image.pixelColor(x, 180)) ? red : gaps) += 1;
    QVERIFY2(red >= 10 && gaps >= 10, qPrintable(QStringLiteral("%1 red, %2 not").arg(red).arg(gaps)));
    // The selected arc dotted red along its top, (6, 8.8) at pixel (160, 112).
    red = 0;
    for (int x = 150; x < 171; ++x)
        for (int y = 110; y <= 114; ++y)
            red += isRed(image.pixelColor(x, y)) ? 1 : 0;
    QVERIFY(red >= 5);

    // The line's arrowhead at its end (220, 180): 180 +- 18 degrees.
    QVERIFY(redNear(image, along(QPointF(220, 180), 162)));
    QVERIFY(redNear(image, along(QPointF(220, 180), 198)));
    // Between the strokes, on neither: no red off the line.
    QVERIFY(!isRed(image.pixelColor(along(QPointF(220, 180), 230).toPoint())));
    // The arc's arrowhead at its end (200, 120): the direction from the centre to the end,
    // atan2(9.6, 4) = 67.38 degrees, turned by +90 for the negative bulge, +- 18.
    QVERIFY(redNear(image, along(QPointF(200, 120), 157.38 + 18)));
    QVERIFY(redNear(image, along(QPointF(200, 120), 157.38 - 18)));

    // The red vertex marks: 4-pixel squares about each end.
    for (const QPointF &p : {QPointF(120, 180), QPointF(220, 180), QPointF(120, 120),
                             QPointF(200, 120)})
        QVERIFY2(redNear(image, p + QPointF(-2, -2)),
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));

    // The grey extent (2, 2)-(12, 8.. the arc's ends) over white: "#aaaaaa" at alpha 100
    // gives 170 * 100 / 255 + 255 * 155 / 255 = 221.7.
    const QColor grey = image.pixelColor(150, 150);
    QVERIFY2(std::abs(grey.red() - 222) <= 1 && std::abs(grey.green() - 222) <= 1 &&
                 std::abs(grey.blue() - 222) <= 1,
             qPrintable(describe(grey)));
    QCOMPARE(image.pixelColor(60, 150), QColor(Qt::white));
}

void TstCADSelectGui::movePreview()
{
    CADdata = cad_settings_t();
    CADdata.select_mode = 1;
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    KEntitySegment *l = line(2, 2, 12, 2);
    addPolyline(area, {l});
    area.selectSegment(l);
    CADdata.select_mode = 2;
    area.checkSelectionMode();
    QSignalSpy shown(&area, &CADArea::selectionTranslateChanged);
    // The first press at the line's start (pixel (120, 180)), the pointer at (4, 6), pixel
    // (140, 140): the copy is shown moved by (2, 4).
    press(area, pixelOf(2, 2));
    QVERIFY(area.selectedVertexFound);
    move(area, pixelOf(4, 6), Qt::LeftButton);
    const QImage image = area.grab().toImage();
    QVERIFY(shown.count() > 0);
    QCOMPARE(CADdata.select_translate_x, 2.0);
    QCOMPARE(CADdata.select_translate_y, 4.0);
    // The dotted blue copy along (4, 6)-(14, 6), pixels y 140, x 140 to 240 (the segment
    // panel covers x from 200).
    int blue = 0, gaps = 0;
    for (int x = 150; x < 198; ++x)
        (isBlue(image.pixelColor(x, 140)) ? blue : gaps) += 1;
    QVERIFY2(blue >= 10 && gaps >= 10,
             qPrintable(QStringLiteral("%1 blue, %2 not").arg(blue).arg(gaps)));
    // Nothing blue where the copy would be without the offset, between the line's marks.
    QVERIFY(!isBlue(image.pixelColor(170, 176)));
    // The 10 x 10 circles at moveStart and moveCurrent, the 20 x 20 base-point circle.
    QVERIFY(blueNear(image, QPoint(140, 135)));
    QVERIFY(blueNear(image, QPoint(145, 140)));
    QVERIFY(blueNear(image, QPoint(120, 170)));
    QVERIFY(blueNear(image, QPoint(110, 180)));
    QVERIFY(blueNear(image, QPoint(125, 180)));
    // Just outside the base-point circle's ring (radius 10, 6 pixels wide): white.
    QCOMPARE(image.pixelColor(120, 195), QColor(Qt::white));
}

void TstCADSelectGui::smoothingPreview()
{
    CADdata = cad_settings_t();
    CADdata.select_mode = 13;
    CADdata.smooth_segment = 1;
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.mode = 1;
    // A zig-zag (0, 2)-(3, 12)-(6, 2)-(9, 12), left of the segment panel (pixels x from 200):
    // lines of length 10.4 give 10 inner points each, 35 points in all, 34 preview segments.
    const QList<QPointF> corners{{0, 2}, {3, 12}, {6, 2}, {9, 12}};
    QList<KEntitySegment *> chain;
    for (int i = 0; i + 1 < corners.size(); ++i) {
        chain.append(line(corners[i].x(), corners[i].y(), corners[i + 1].x(), corners[i + 1].y()));
        addPolyline(area, {chain.last()});
    }
    area.selectedList = chain;
    area.buttonSmooth(100);
    const QList<KEntitySegment *> preview = area.selectedList;
    QCOMPARE(preview.size(), 34);
    QVERIFY(area.smoothBackup == chain);
    const QImage image = area.grab().toImage();

    // The red dotted selection walked along the smoothed polyline, a pixel at a time: red
    // within a pixel nearly everywhere.
    int samples = 0, nearRed = 0;
    for (const KEntitySegment *s : preview) {
        const QPointF from = pixelOf(s->start.x, s->start.y);
        const QPointF to = pixelOf(s->end.x, s->end.y);
        const int steps = int(QLineF(from, to).length());
        for (int k = 0; k < steps; ++k) {
            const QPointF p = from + (to - from) * (double(k) / steps);
            ++samples;
            nearRed += redNear(image, p) ? 1 : 0;
        }
    }
    QVERIFY2(samples > 200 && nearRed >= samples * 9 / 10,
             qPrintable(QStringLiteral("%1 samples, %2 red near").arg(samples).arg(nearRed)));

    // Where the curve leaves the chain, at its top corner (3, 12), pixel (130, 80): the chain
    // still drawn black, (5, 5, 5), and no red there since the curve passes more than one and
    // a half units below.
    const QPointF probe(3, 12);
    double nearest = 1e9;
    for (const KEntitySegment *s : preview)
        nearest = std::min(nearest, QLineF(s->end.x, s->end.y, probe.x(), probe.y()).length());
    QVERIFY2(nearest > 1.5, qPrintable(QString::number(nearest)));
    bool black = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            black |= image.pixelColor(130 + dx, 81 + dy) == QColor(5, 5, 5);
    QVERIFY2(black, qPrintable(describe(image.pixelColor(130, 81))));
    QVERIFY(!redNear(image, pixelOf(probe.x(), probe.y())));
}

ZEL_TEST(TstCADSelectGui)
#include "tst_cadselect_gui.moc"
