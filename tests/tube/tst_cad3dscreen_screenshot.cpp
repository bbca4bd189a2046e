// The tube CAD screen on a real X server at its design size 1366 x 768: the 3D view in its
// rectangle, and the top bar's panel buttons drawn in their cells, the active one in the
// active colour, the gaps in the screen's background colour code; its error box seen above the
// 3D view's native window.
#include "support/cad3dscreenrig.h"

#include <core/gui/czelcolorcode.h>
#include <core/kmessage.h>
#include <process/gui/kcutchartview.h>
#include <screen/kscreenmessages.h>
#include <screen/kxbutton.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>
#include <tube/widget3d.h>

#include <QScreen>
#include <QtTest>

namespace
{

// The pictures' cell colours: plain grey, active teal.
const QColor PlainCell(0x46, 0x46, 0x46);
const QColor ActiveCell(0x1f, 0x4f, 0x5f);

bool nearCellColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

QString describeCellColour(const QColor &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

class TstCad3dScreenScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void viewAndTopBarAtTheirPlaces();
    void errorBoxShowsOverTheView();
};

void TstCad3dScreenScreenshot::viewAndTopBarAtTheirPlaces()
{
    Cad3dScreenRig rig;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QVERIFY(QTest::qWaitForWindowExposed(&cad));
    QCOMPARE(cad.size(), QSize(1366, 768));
    QVERIFY(cad.widget3d);
    QCOMPARE(cad.widget3d->geometry(), QRect(340, 40, 986, 688));
    cad.openCutchart();

    // The panel buttons' cells start at x 0, 320, 384, 448 and 512 of the top bar; a probe
    // 6 pixels in from the left at mid height lies on the cell's face.
    struct Probe {
        const char *button;
        int x;
        QColor colour;
    };
    const Probe probes[] = {{"properties", 0, PlainCell}, {"schedule", 320, PlainCell},
                            {"settings", 384, PlainCell}, {"cut chart", 448, ActiveCell},
                            {"nesting", 512, PlainCell}};
    QImage image;
    const QColor background(getCodeColor(QStringLiteral("##b-main")));
    QTRY_VERIFY2((image = cad.grab().toImage(), nearCellColour(image.pixelColor(6 + 448, 20), ActiveCell)),
                 qPrintable(describeCellColour(image.pixelColor(6 + 448, 20))));
    for (const Probe &probe : probes) {
        const QColor seen = image.pixelColor(probe.x + 6, 20);
        QVERIFY2(nearCellColour(seen, probe.colour),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(probe.button), describeCellColour(seen))));
    }
    // Between the panel buttons and the view buttons (576 to 1000) lies the screen's face.
    for (const int x : {600, 780, 990}) {
        const QColor seen = image.pixelColor(x, 20);
        QVERIFY2(nearCellColour(seen, background),
                 qPrintable(QStringLiteral("x %1: %2 for %3").arg(x).arg(describeCellColour(seen),
                                                                    background.name())));
    }
    // The view buttons at 1000 + 42 i, 40 wide: the plain face at their middle's left.
    for (int i = 0; i < 4; ++i) {
        const QColor seen = image.pixelColor(1000 + 42 * i + 4, 20);
        QVERIFY2(nearCellColour(seen, PlainCell), qPrintable(describeCellColour(seen)));
    }
}

// An error while the screen shows: its box lies over the 3D view, whose native window the X
// server draws over everything painted in the screen's own window; what the server shows
// there (not what Qt paints) is the box's dark red ground.
void TstCad3dScreenScreenshot::errorBoxShowsOverTheView()
{
    Cad3dScreenRig rig;
    MessageQueueScope queue;
    QVERIFY(rig.showScreen());
    CAD3D &cad = *rig.screen;
    QVERIFY(QTest::qWaitForWindowExposed(&cad));
    QVERIFY(cad.widget3d && cad.messages);
    kmessage(QStringLiteral("The STEP file \"x.step\" could not be read; there is no tube."), 1);
    QTRY_VERIFY(cad.messages->isVisible());
    const QRect box = cad.messages->geometry();
    // A point of the ground between the frame and the text, over the view.
    const QPoint probe(box.center().x(), box.top() + 5);
    QVERIFY(cad.widget3d->geometry().contains(probe));
    const QPoint global = cad.mapToGlobal(probe);
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QColor seen;
    const auto reddish = [&] {
        seen = screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
        return seen.red() > seen.green() + 40 && seen.red() > seen.blue() + 40;
    };
    QVERIFY2(QTest::qWaitFor(reddish, 5000), qPrintable(describeCellColour(seen)));
}

ZEL_TEST(TstCad3dScreenScreenshot)
#include "tst_cad3dscreen_screenshot.moc"
