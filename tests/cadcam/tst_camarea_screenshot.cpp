/*
 * Draws one square with a lead on a CAMArea in a real window, then compares single pixels of a
 * screenshot with expected colours. The canvas scope lives from the set-up slot to the clean-up
 * slot. The area is given plain pointers to the ruler and the part list, so both are declared
 * ahead of it and outlive it.
 */
#include "canvasrig.h"

#include <screen/windowshot.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The CAM canvas on a real screen: the layer-2 square with its lead and the sheet, 400 x 300,
// probed at the grid, the origin cross, the sheet's edge and the square's outline.
class TstCAMAreaScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void squareLeadAndSheet();

private:
    QScopedPointer<CanvasScope> m_scope;
};

void TstCAMAreaScreenshot::initTestCase()
{
    // Skipping here leaves the scope pointer null; resetting a null QScopedPointer in the clean-up
    // does nothing.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run -a)");
    m_scope.reset(new CanvasScope);
    m_scope->reset();
}

void TstCAMAreaScreenshot::cleanupTestCase()
{
    m_scope.reset();
}

void TstCAMAreaScreenshot::squareLeadAndSheet()
{
    CanvasParts parts;
    KImportPart *square = parts.add(canvasSquare(15, 15, 20, 2));
    square->leads << canvasLead({10, 25}, {15, 25}, {10, 20});
    KRuler ruler(nullptr, 0);
    ruler.stepIndex = 8;
    CAMArea area;
    area.hRuler = &ruler;
    area.showSheet = true;
    area.setFixedSize(400, 300);
    WindowShot window(area);
    QVERIFY(window.show());
    area.updateDxfView(&parts.list, QPointF(0, 0), QPointF(100, 50));
    area.update();
    // Painting may lag behind update(), so the macro repeats take() until the outline is green;
    // the later probes read window.shot without another take().
    QTRY_VERIFY(near(window.take().pixelColor(110, 114), QColor("#00c600"), 2));
    const QImage &shot = window.shot;
    QVERIFY(near(shot.pixelColor(21, 250), QColor("red"), 0));
    QVERIFY(near(shot.pixelColor(56, 204), QColor(170, 170, 170), 2));
    QVERIFY(near(shot.pixelColor(381, 100), QColor(255, 105, 105), 2));
    QVERIFY(near(shot.pixelColor(65, 150), QColor("#00c600"), 2));
    QVERIFY(near(shot.pixelColor(2, 2), QColor("white"), 0));
}

ZEL_TEST(TstCAMAreaScreenshot)
#include "tst_camarea_screenshot.moc"
