#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadimage.h>
#include <cad/cadimageview.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/zeltestregistry.h>

#include "../screen/windowshot.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

// The image tracing panel on screen at its design size with a traced rectangle: its
// background, the processed image and the source thumbnail in their views, and the traced
// rectangle's edges in the preview.
class TstCADImageGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tracedRectangle();

private:
    QTemporaryDir m_dir;
};

void TstCADImageGui::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_dir.isValid());
    kglobal.profilesRoot = m_dir.path();
    kglobal.currentProfile = QStringLiteral("p");
}

namespace
{

#define PROBE(image, x, y, expected)                                                               \
    QVERIFY2(near((image).pixelColor((x), (y)), (expected), 8),                             \
             qPrintable(QStringLiteral("at (%1, %2): %3")                                          \
                            .arg(x)                                                                \
                            .arg(y)                                                                \
                            .arg((image).pixelColor((x), (y)).name())))

} // namespace

void TstCADImageGui::tracedRectangle()
{
    CADdata = cad_settings_t();
    // 40 x 30 black with pixels x 0..19, y 0..14 white.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter(&picture).fillRect(QRect(0, 0, 20, 15), Qt::white);
    const QString path = m_dir.filePath(QStringLiteral("rectangle.png"));
    QVERIFY(picture.save(path));

    CADImage panel(nullptr, nullptr);
    panel.resize(1366, 738);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    CADArea *area = panel.previewArea->cadArea;
    // The preview frame 675 x 600 at (690, 80), its area right of the 22-pixel ruler.
    QTRY_COMPARE(panel.previewArea->geometry(), QRect(690, 80, 675, 600));
    QTRY_COMPARE(area->size(), QSize(653, 578));
    panel.loadImage(path);
    QCOMPARE(area->polylines.size(), 4);
    QImage image;
    QTRY_VERIFY((image = panel.grab().toImage()).size() == QSize(1366, 738));
    QCOMPARE(panel.resultView->geometry(), QRect(5, 80, 675, 600));

    const QColor background(0x32, 0x32, 0x32);
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    PROBE(image, 683, 300, background);
    PROBE(image, 300, 710, background);
    PROBE(image, 1000, 720, background);

    // The result view: 40 x 30 scaled by max(600 / 30, 675 / 40) = 20 to 800 x 600, drawn from
    // x 63: view x v shows picture x (v + 63) / 20; white up to picture x 19 (view 336), rows up
    // to 14 (view 299).
    PROBE(image, 5 + 200, 80 + 150, white);
    PROBE(image, 5 + 330, 80 + 290, white);
    PROBE(image, 5 + 345, 80 + 150, black);
    PROBE(image, 5 + 200, 80 + 310, black);
    PROBE(image, 5 + 600, 80 + 500, black);
    // The source thumbnail over the view's corner, 130 x 120: scaled by max(120 / 30, 130 / 40)
    // = 4 to 160 x 120, drawn from x 15: white up to view x 64 and row 59.
    PROBE(image, 5 + 30, 80 + 30, white);
    PROBE(image, 5 + 70, 80 + 30, black);
    PROBE(image, 5 + 30, 80 + 65, black);

    // The preview: cadRect (0, 0, 1, 0.75) in 653 x 578, fit min(578 / 0.75, 653 / 1) = 653,
    // times 0.95, centred on (0.5, 0.375). The corners X 0 and 0.95, Y 0.75 and 0.05 land at
    // area x 326.5 + (X - 0.5) s and y 289 - (Y - 0.375) s.
    const double s = 0.95 * 653;
    const int left = int(std::floor(326.5 - 0.5 * s));
    const int right = int(std::floor(326.5 + 0.45 * s));
    const int top = int(std::floor(289 - 0.375 * s));
    const int bottom = int(std::floor(289 + 0.325 * s));
    QCOMPARE(left, 16);
    QCOMPARE(right, 605);
    QCOMPARE(top, 56);
    QCOMPARE(bottom, 490);
    const int ax = 690 + 22;
    const int ay = 80;
    const int midX = ax + 300;
    const int midY = ay + 270;
    const QColor edge(5, 5, 5);
    for (int x : {ax + left, ax + right})
        PROBE(image, x, midY, edge);
    for (int y : {ay + top, ay + bottom})
        PROBE(image, midX, y, edge);
    QVERIFY(!near(image.pixelColor(midX, midY), edge, 60));
    QVERIFY(!near(image.pixelColor(ax + left + 5, midY), edge, 60));
}

ZEL_TEST(TstCADImageGui)

#undef PROBE

#include "tst_cadimage_gui.moc"
