#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <screen/kruler.h>
#include <support/cadsegments.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;

// The framed drawing area on screen: a fitted rectangle drawn black in its place on the
// white area, the frame's green corner between the rulers and the rulers' own rectangles.
class TstCADAreaGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fittedRectangle();

private:
    QTemporaryDir m_profiles;
};

void TstCADAreaGui::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    // The backup of the drawing hidden with its frame goes into a folder of the test's own.
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

namespace
{

// Within 2 of the expected value on every channel.
bool close(const QColor &actual, const QColor &expected)
{
    return std::abs(actual.red() - expected.red()) <= 2 &&
           std::abs(actual.green() - expected.green()) <= 2 &&
           std::abs(actual.blue() - expected.blue()) <= 2;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

#define PROBE(image, x, y, expected)                                                               \
    QVERIFY2(close((image).pixelColor((x), (y)), (expected)),                                      \
             qPrintable(QStringLiteral("at (%1, %2): %3")                                          \
                            .arg(x)                                                                \
                            .arg(y)                                                                \
                            .arg(describe((image).pixelColor((x), (y))))))

} // namespace

void TstCADAreaGui::fittedRectangle()
{
    CADdata = cad_settings_t();
    RulerBgColor = QColor(32, 32, 48);
    RulerColor = QColor(224, 224, 160);
    CADAreaR frame(nullptr, nullptr);
    frame.resize(500, 400);
    CADArea *area = frame.cadArea;
    addPolyline(*area, {line(0, 0, 10, 0)});
    addPolyline(*area, {line(10, 0, 10, 5)});
    addPolyline(*area, {line(10, 5, 0, 5)});
    addPolyline(*area, {line(0, 5, 0, 0)});
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_COMPARE(area->size(), QSize(478, 378));
    area->fillCADRect();
    area->fitToView();
    area->update();

    // (0, 0, 15, 5) in 478 x 378: min(378 / 5, 478 / 15) = 478 / 15, times 0.95; centred on
    // (7.5, 2.5), so x = 0 sits at 239 - 7.5 s, x = 10 at 239 + 2.5 s, y = 0 at 189 + 2.5 s
    // and y = 5 at 189 - 2.5 s (area pixels; the frame adds 22 across).
    const double s = 0.95 * 478 / 15;
    const int left = int(std::floor(239 - 7.5 * s));
    const int right = int(std::floor(239 + 2.5 * s));
    const int bottom = int(std::floor(189 + 2.5 * s));
    const int top = int(std::floor(189 - 2.5 * s));
    QCOMPARE(left, 11);
    QCOMPARE(right, 314);
    QCOMPARE(bottom, 264);
    QCOMPARE(top, 113);

    QImage image;
    QTRY_VERIFY((image = frame.grab().toImage()).pixelColor(22 + left, 189) != Qt::white);
    // Black at alpha 250 over white.
    const QColor edge(5, 5, 5);
    const QColor white(Qt::white);
    const int midY = 189;
    const int midX = 22 + 160;
    // The two columns that straddle each vertical edge's centre line (width 3, no
    // antialiasing) are black, three pixels off both sides white.
    for (int x : {22 + left, 22 + right}) {
        PROBE(image, x, midY, edge);
        PROBE(image, x - 3, midY, white);
        PROBE(image, x + 3, midY, white);
    }
    for (int y : {top, bottom}) {
        PROBE(image, midX, y, edge);
        PROBE(image, midX, y - 3, white);
        PROBE(image, midX, y + 3, white);
    }
    // Inside the rectangle and outside it, the white area.
    PROBE(image, midX, midY, white);
    PROBE(image, 22 + 400, 50, white);
    PROBE(image, 22 + 5, 350, white);

    // The frame's green in the lower-left square between the rulers.
    const QColor green(0x32, 0xa2, 0x32);
    PROBE(image, 0, 378, green);
    PROBE(image, 11, 389, green);
    PROBE(image, 21, 399, green);
    // The vertical ruler along the left edge: its ground, its right border at x 20 and 21,
    // and nothing of it right of 21.
    PROBE(image, 2, 100, RulerBgColor);
    PROBE(image, 21, 100, RulerColor);
    PROBE(image, 20, 100, RulerColor);
    // The horizontal ruler along the bottom edge: its top border on row 378 and its ground
    // on row 379 between two ticks (every 2 units, 60.5 pixels apart from x = 0).
    PROBE(image, 22 + left + 30, 378, RulerColor);
    PROBE(image, 22 + left + 30, 379, RulerBgColor);
    PROBE(image, 22 + left + 30, 377, white);
}

ZEL_TEST(TstCADAreaGui)
#include "tst_cadarea_gui.moc"
