#include "canvasrig.h"

#include <cadcam/klayersettings.h>
#include <cadcam/ucam.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/windowshot.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The CAM page in a 1366 x 768 parent on a real screen with the layer settings panel open on
// layer 3: the bar's nine buttons in one column from x 1322 to 1362 of the page, their pictures
// on the bar's colour, layer 3's lit and the others dark, and the panel at (1118, 66) 200 x 712
// showing its skin.
class TstUCAMLayersScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void barAndPanelProbes();

private:
    QScopedPointer<CanvasScope> m_scope;
};

void TstUCAMLayersScreenshot::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run -a)");
    // The built-in pictures: the skins and the buttons of the page.
    Q_INIT_RESOURCE(zelcnc);
    m_scope.reset(new CanvasScope);
    m_scope->reset();
}

void TstUCAMLayersScreenshot::cleanupTestCase()
{
    m_scope.reset();
}

void TstUCAMLayersScreenshot::barAndPanelProbes()
{
    QWidget parent;
    parent.resize(1366, 768);
    auto *page = new UCAM(&parent, nullptr);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTRY_COMPARE(page->size(), QSize(1366, 768));
    emit static_cast<QAbstractButton *>(page->layerSetupButton)->pressed();
    page->layerButtons.at(3)->click();
    KLayerSettings *panel = page->layerSettings;
    QVERIFY(panel->isVisible());
    QCOMPARE(page->currentLayer, 3);

    // The column: setup, layers 0 to 6, refresh, at x 1322 to 1362 of the page.
    QVector<QWidget *> buttons{page->layerSetupButton};
    for (KXButton *button : qAsConst(page->layerButtons))
        buttons << button;
    buttons << page->layerRefreshButton;
    for (int i = 0; i < buttons.size(); ++i) {
        const QRect r(buttons.at(i)->mapTo(page, QPoint(0, 0)), buttons.at(i)->size());
        const int top = i == 0 ? 70 : i == 8 ? 672 : 114 + 44 * (i - 1);
        QCOMPARE(r, QRect(1322, top, 40, 40));
    }
    QCOMPARE(panel->geometry(), QRect(1118, 66, 200, 712));
    QCOMPARE(panel->layerFeedDisplay->mapTo(page, QPoint(0, 0)), QPoint(1231, 166));

    QImage shot;
    QTRY_VERIFY((shot = page->grab().toImage()).size() == QSize(1366, 768));
    // The bar's colour beside and between the buttons.
    QVERIFY(near(shot.pixelColor(1319, 90), QColor("#323232"), 0));
    QVERIFY(near(shot.pixelColor(1340, 112), QColor("#323232"), 0));
    // Each layer button's face a little below its top edge: layer 3 lit, the others dark.
    for (int i = 0; i < 7; ++i) {
        const QColor face = shot.pixelColor(1330, 114 + 44 * i + 8);
        QVERIFY2(near(face, QColor(i == 3 ? "#1f4f5f" : "#464646"), 8),
                 qPrintable(QStringLiteral("layer %1: %2").arg(i).arg(face.name())));
    }
    // The setup and refresh buttons' faces.
    QVERIFY(near(shot.pixelColor(1326, 74), QColor("#464646"), 8));
    QVERIFY(near(shot.pixelColor(1326, 676), QColor("#464646"), 8));
    // The panel's skin below its fields.
    QVERIFY(near(shot.pixelColor(1218, 500), QColor("#2a2a2a"), 4));
}

ZEL_TEST(TstUCAMLayersScreenshot)
#include "tst_ucam_layers_screenshot.moc"
