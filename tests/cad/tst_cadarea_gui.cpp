#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadcommandbar.h>
#include <cad/cadleftbar.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <screen/builtinfonts.h>
#include <screen/klabel.h>
#include <screen/kruler.h>
#include <screen/kxbutton.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/fakecadscreen.h>
#include <support/zeltestregistry.h>

#include "../screen/windowshot.h"

#include <QPainter>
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
    void gridGuideLinesAndRuler();
    void leftBarAndFirstRectangle();
    void commandBarOnRectanglePage();
    void commandBarTextPage_data();
    void commandBarTextPage();
    void commandBarTextFits_data();
    void commandBarTextFits();

private:
    QTemporaryDir m_profiles;
};

void TstCADAreaGui::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    // The bar's font comes with the program, regular and bold.
    QCOMPARE(installBuiltInFonts(), 2);
    // The backup of the drawing hidden with its frame goes into a folder of the test's own.
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

namespace
{

QString describe(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

#define PROBE_WITHIN(image, x, y, expected, tolerance)                                             \
    QVERIFY2(near((image).pixelColor((x), (y)), (expected), (tolerance)),                   \
             qPrintable(QStringLiteral("at (%1, %2): %3")                                          \
                            .arg(x)                                                                \
                            .arg(y)                                                                \
                            .arg(describe((image).pixelColor((x), (y))))))
#define PROBE(image, x, y, expected) PROBE_WITHIN(image, x, y, expected, 2)

} // namespace

void TstCADAreaGui::fittedRectangle()
{
    CADdata = cad_settings_t();
    RulerBgColor = QColor(32, 32, 48);
    RulerColor = QColor(224, 224, 160);
    CADAreaR frame(nullptr, nullptr);
    frame.resize(500, 400);
    CADArea *area = frame.cadArea;
    // A grid of 1000 units keeps only its lines through the origin, under the left and bottom
    // edges, so that white is the background of every probe.
    area->gridStep = 1000;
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

void TstCADAreaGui::gridGuideLinesAndRuler()
{
    CADdata = cad_settings_t();
    CADAreaR frame(nullptr, nullptr);
    frame.resize(500, 400);
    CADArea *area = frame.cadArea;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_COMPARE(area->size(), QSize(478, 378));
    // 10 pixels a unit, the drawing's origin at area pixel (100, 278): cadRect 47.8 x 37.8
    // fits at 10, the centre (13.9, 8.9) gives the offset (23.9 - 13.9, 18.9 - 8.9).
    area->cadRect = QRectF(0, 0, 47.8, 37.8);
    area->zoom = 1;
    area->viewCenter = KPoint(13.9, 8.9);
    area->applyScale();
    QCOMPARE(area->scale, 10.0);
    QVERIFY(std::fabs(area->viewOffset.x - 10) < 1e-9 && std::fabs(area->viewOffset.y - 10) < 1e-9);
    // The rulers' step is at most 20, so a grid step of 1 stays 1: nodes every 10 pixels at
    // area columns 10, 20, ... and rows 378 - 10 j.
    QVERIFY(KRuler::stepAt(area->horizontalRuler->stepIndex) <= 20);
    area->gridStep = 1;
    // A black line along y = -3 (row 308) from x = -8 to 24 (columns 20 to 340).
    addPolyline(*area, {line(-8, -3, 24, -3)});
    // Guide lines at x = 22.55 (pixel 325.5, drawn at 325 across columns 324 and 325) and at
    // y = 15.45 (pixel 123.5, drawn at row 123 across rows 122 and 123).
    area->xlineList = {cad_guideline_t{{22.55, 0}, {22.55, 1}},
                       cad_guideline_t{{0, 15.45}, {1, 15.45}}};
    // The measuring ruler held from area pixel (50, 200) to E = (150, 200).
    area->mode = 15;
    area->rulerAnchored = 1;
    area->rulerStart = KPoint(-5, 7.8);
    area->rulerEnd = KPoint(5, 7.8);
    area->update();

    const QColor guide(0x00, 0x30, 0xA0);
    QImage image;
    // Area pixel (x, y) is frame pixel (22 + x, y).
    QTRY_VERIFY(near((image = frame.grab().toImage()).pixelColor(22 + 230, 200), guide, 2));

    // The grid: a node under both fine lines, the fine lines between nodes, white between
    // them.
    const QColor node(170, 170, 170), fine(241, 241, 241);
    for (const QPoint &p : {QPoint(100, 278), QPoint(60, 238), QPoint(400, 48)})
        PROBE(image, 22 + p.x(), p.y(), node);
    PROBE(image, 22 + 105, 278, fine);
    PROBE(image, 22 + 100, 273, fine);
    PROBE(image, 22 + 105, 273, QColor(Qt::white));
    // The drawing over the grid: a node under the black line is black at alpha 250.
    PROBE(image, 22 + 50, 308, QColor(5, 5, 5));

    // The vertical guide line, half a pixel on each of columns 324 and 325, on the first
    // pixels of every dash (dash-dot repeats every 9 pixels), off the grid's rows and the
    // values box's rows (its text may run past the box in a fallback font).
    const QColor halfGuide(128, 152, 208);
    int probed = 0;
    for (int y = 1; y < 378; y += 9) {
        if ((378 - y) % 10 == 0 || (y >= 120 && y <= 126) || (y >= 195 && y <= 295) ||
            (y >= 306 && y <= 310))
            continue;
        PROBE_WITHIN(image, 22 + 324, y, halfGuide, 3);
        PROBE_WITHIN(image, 22 + 325, y, halfGuide, 3);
        ++probed;
    }
    QVERIFY(probed >= 20);
    // Over the drawing: half the guide's colour over black.
    PROBE_WITHIN(image, 22 + 324, 308, QColor(3, 27, 83), 3);
    // The horizontal one likewise on rows 122 and 123, off the grid's columns.
    for (int x = 1; x < 300; x += 9) {
        if (x % 10 == 0)
            continue;
        PROBE_WITHIN(image, 22 + x, 122, halfGuide, 3);
        PROBE_WITHIN(image, 22 + x, 123, halfGuide, 3);
    }

    // The values box: its frame, 3 pixels of the guide colour, from E + (15, 0) to
    // E + (160, 90), white beside it.
    PROBE(image, 22 + 230, 200, guide);
    PROBE(image, 22 + 230, 290, guide);
    PROBE(image, 22 + 165, 245, guide);
    PROBE(image, 22 + 310, 245, guide);
    PROBE(image, 22 + 314, 245, QColor(Qt::white));
    // The measured line from S to E, along row 200.
    PROBE(image, 22 + 100, 200, guide);
}

void TstCADAreaGui::leftBarAndFirstRectangle()
{
    CADdata = cad_settings_t();
    FramedCADScreen s;
    QVERIFY(s.build());
    CADArea *area = s.area;
    CADLeftBar *bar = s.bar;
    QTest::mouseClick(bar->rectangleButton, Qt::LeftButton);
    QCOMPARE(area->mode, 2);
    for (const QPointF &p : {QPointF(100, 578), QPointF(200, 528)}) {
        cadview::move(*area, p);
        cadview::press(*area, p);
        cadview::release(*area, p);
    }
    QCOMPARE(area->polylines.size(), 4);

    QImage image;
    // Screen pixel of area pixel (x, y): (50 + 22 + x, y).
    QTRY_VERIFY(near((image = s.screen.grab().toImage()).pixelColor(72 + 150, 578),
                            QColor(5, 5, 5), 2));
    const QColor edge(5, 5, 5);
    PROBE(image, 72 + 150, 528, edge);
    PROBE(image, 72 + 100, 553, edge);
    PROBE(image, 72 + 200, 553, edge);

    // The bar at its design size, 44 x 590: the buttons 40 x 40 at (2, 2 + 42 k), their
    // pictures' grounds near the lower-left corner, the rectangle button (k = 3) lit; the bar's
    // ground around and between them.
    const QColor ground(0x32, 0x32, 0x32), unlit(0x46, 0x46, 0x46), lit(0x1f, 0x6f, 0xb2);
    for (int k = 0; k < 14; ++k) {
        const int top = 2 + 42 * k;
        PROBE(image, 2 + 4, top + 36, k == 3 ? lit : unlit);
        PROBE(image, 2 + 34, top + 36, k == 3 ? lit : unlit);
        PROBE(image, 20, top + 40, ground);
        PROBE(image, 20, top + 41, ground);
        PROBE(image, 0, top + 20, ground);
        PROBE(image, 43, top + 20, ground);
    }
    PROBE(image, 20, 1, ground);
}

namespace
{

// A command bar filling the test screen at its design size of 1316 x 66, shown.
CADCommandBar *showBarAtDesignSize(FakeCADScreen &screen)
{
    screen.resize(1316, 66);
    auto *bar = new CADCommandBar(&screen, nullptr, false);
    bar->setGeometry(0, 0, 1316, 66);
    screen.show();
    return QTest::qWaitForWindowExposed(&screen) ? bar : nullptr;
}

} // namespace

void TstCADAreaGui::commandBarOnRectanglePage()
{
    CADdata = cad_settings_t();
    FakeCADScreen screen;
    CADCommandBar *bar = showBarAtDesignSize(screen);
    QVERIFY(bar);
    bar->switchCommandMode(2);
    bar->mouseChanged(12.3456, -7.5);

    // At its design size of 1316 x 66 the bar's pixels are design units. The page skins: a
    // ground of #22303c inside a border 2 wide.
    const QColor ground(0x11, 0x11, 0x11), skin(0x22, 0x30, 0x3c);
    QImage image;
    QTRY_VERIFY(near((image = bar->grab().toImage()).pixelColor(450, 32), skin, 2));
    QCOMPARE(image.size(), QSize(1316, 66));
    // The rectangle page at (150, 2, 500, 60), its empty right half probed.
    PROBE(image, 148, 32, ground);
    PROBE(image, 153, 32, skin);
    PROBE(image, 645, 32, skin);
    PROBE(image, 652, 32, ground);
    PROBE(image, 400, 5, skin);
    PROBE(image, 400, 59, skin);
    PROBE(image, 400, 64, ground);
    // Between the pointer display and the page, and right of the snap page.
    PROBE(image, 130, 32, ground);
    PROBE(image, 1310, 32, ground);
    // The snap page at (1106, 2, 200, 60), its buttons from x = 1111.
    PROBE(image, 1104, 32, ground);
    PROBE(image, 1109, 32, skin);
    PROBE(image, 1206, 10, skin);
    // The pointer's X in cyan inside mouseXField's rectangle (40, 15, 70, 22).
    int cyan = 0;
    for (int y = 15; y < 37; ++y)
        for (int x = 40; x < 110; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 100 && c.green() > 200 && c.blue() > 200)
                ++cyan;
        }
    QVERIFY2(cyan > 0, "no cyan text in the pointer display");
}

void TstCADAreaGui::commandBarTextPage_data()
{
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("landscape 1366 x 768") << QSize(1366, 768) << true;
    QTest::newRow("portrait 718 x 1000") << QSize(718, 1000) << false;
}

void TstCADAreaGui::commandBarTextPage()
{
    QFETCH(QSize, parent);
    QFETCH(bool, landscape);
    CADdata = cad_settings_t();
    QWidget screen;
    screen.resize(parent);
    auto *bar = new CADCommandBar(&screen, nullptr, false);
    // The bar at its design size, 1316 x 66 on a landscape screen and 718 x 66 on a portrait
    // one (where the text page runs past its right edge): its pixels are design units.
    const int width = landscape ? 1316 : 718;
    bar->baseWidth = width;
    bar->setGeometry(0, 0, width, 66);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    bar->switchCommandMode(10);
    const int left = landscape ? 150 : 110;
    QTRY_COMPARE(bar->textBar->geometry(), QRect(left, 2, 700, 60));
    QImage image;
    const QColor ground(0x11, 0x11, 0x11), skin(0x22, 0x30, 0x3c), black(0, 0, 0);
    // Screen pixel of page point (x, y): (x, y + 2) plus the page's left edge.
    QTRY_VERIFY(
        near((image = screen.grab().toImage()).pixelColor(left + 200, 2 + 4), skin, 2));
    // The skin's rectangle.
    PROBE(image, left - 2, 32, ground);
    PROBE(image, left + 4, 32, skin);
    // The portrait skin's dark box from page x 600, between the angle and radius rows.
    PROBE(image, left + 605, 2 + 34, landscape ? skin : QColor(0x1a, 0x25, 0x2f));
    if (landscape)
        PROBE(image, left + 702, 32, ground);
    // The four black value fields at their rectangles: space, size, angle and radius.
    const QList<QRect> fields =
        landscape ? QList<QRect>{{50, 37, 60, 21},
                                 {230, 37, 60, 21},
                                 {580, 12, 60, 21},
                                 {580, 37, 60, 21}}
                  : QList<QRect>{
                        {50, 37, 50, 21}, {185, 37, 50, 21}, {480, 12, 50, 21}, {480, 37, 50, 21}};
    for (const QRect &f : fields) {
        PROBE(image, left + f.left() + 2, 2 + f.top() + 2, black);
        PROBE(image, left + f.right() - 2, 2 + f.bottom() - 2, black);
        PROBE(image, left + f.left() - 2, 2 + f.top() + 10, skin);
    }
    // The font list's rectangle: its frame differs from the skin inside, the skin beside it.
    const QRect list = landscape ? QRect(50, 12, 295, 21) : QRect(50, 12, 235, 21);
    QVERIFY(
        !near(image.pixelColor(left + list.center().x(), 2 + list.center().y()), skin, 2));
    PROBE(image, left + list.right() + 3, 2 + list.center().y(), skin);
}

namespace
{

// The columns `text` covers drawn alone in `font`, white on black, as the bar's labels draw it.
int inkWidth(const QFont &font, const QString &text)
{
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 400, 40), Qt::AlignCenter, text);
    }
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) > 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// Every text of a page against its own rectangle, at the bar's design size (pixels are design
// units): the white labels and the cyan value fields, these showing "100.0000" and then
// "131.4858". A text that is cut loses columns: its ink must be as wide as the same text drawn
// alone in the same font (a column of antialiasing either way).
void TstCADAreaGui::commandBarTextFits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("tool");
    QTest::newRow("rectangle") << 2 << QString();
    QTest::newRow("polyline") << 3 << QString();
    QTest::newRow("circle") << 4 << QString();
    QTest::newRow("arc") << 5 << QString();
    QTest::newRow("split") << 9 << QString();
    QTest::newRow("spline") << 12 << QString();
    QTest::newRow("guide line") << 14 << QString();
    QTest::newRow("move") << 1 << QStringLiteral("buttonTranslate");
    QTest::newRow("rotate") << 1 << QStringLiteral("buttonRotate");
    QTest::newRow("scale") << 1 << QStringLiteral("buttonScale");
    QTest::newRow("lengthen") << 1 << QStringLiteral("buttonCadLengthen");
    QTest::newRow("offset") << 1 << QStringLiteral("buttonCadOffset");
}

void TstCADAreaGui::commandBarTextFits()
{
    QFETCH(int, mode);
    QFETCH(QString, tool);
    CADdata = cad_settings_t();
    FakeCADScreen screen;
    CADCommandBar *bar = showBarAtDesignSize(screen);
    QVERIFY(bar);
    bar->switchCommandMode(mode);
    if (!tool.isEmpty())
        QVERIFY(QMetaObject::invokeMethod(bar, tool.toLatin1().constData()));
    QCOMPARE(QFontInfo(bar->barFont).family(), QStringLiteral("Titillium Web"));

    QList<KLabel *> shown;
    for (KLabel *label : bar->findChildren<KLabel *>())
        if (label->isVisibleTo(bar) && label->width() > 0)
            shown.append(label);
    QVERIFY(shown.size() >= 3);
    for (const QString &value : {QStringLiteral("100.0000"), QStringLiteral("131.4858")}) {
        for (KLabel *label : qAsConst(shown))
            if (!bar->textLabels.contains(label))
                label->setKText(value);
        QImage image;
        QTRY_VERIFY(!(image = bar->grab().toImage()).isNull());
        for (KLabel *label : qAsConst(shown)) {
            const bool field = !bar->textLabels.contains(label);
            const QRect r(label->mapTo(bar, QPoint(0, 0)), label->size());
            // Cyan ink for a field, white for a label; the grounds are dark.
            auto ink = [field](const QColor &c) {
                return field ? c.green() > 110 && c.blue() > 110 && c.red() < c.green() - 60
                             : c.red() > 110 && c.green() > 110 && c.blue() > 110;
            };
            int first = -1, last = -1;
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if (ink(image.pixelColor(x, y))) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
            const QString text = label->text();
            const int wanted = inkWidth(label->font(), text);
            const QString where =
                QStringLiteral("\"%1\" in (%2, %3, %4 wide): ink %5 to %6, %7 wanted")
                    .arg(text)
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(first)
                    .arg(last)
                    .arg(wanted);
            QVERIFY2(first >= r.left() && last <= r.right(), qPrintable(where));
            QVERIFY2(last - first + 1 >= wanted - 1, qPrintable(where));
        }
    }
}

ZEL_TEST(TstCADAreaGui)

#undef PROBE
#undef PROBE_WITHIN

#include "tst_cadarea_gui.moc"
