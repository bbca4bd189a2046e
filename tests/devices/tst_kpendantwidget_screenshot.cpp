// The on-screen pendant popup in mode 1 with every flag of the profile's pendant view, under a
// real X server with the built-in pictures: the hand wheel laid out at 300 x 300 with its face
// drawn, the axis and step buttons at 60 x 60 with their pictures, and the two labels drawn
// with their first texts.
#include "pendantwidgetrig.h"

#include <devices/pendant/svgwheel.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QtTest>

class TstKPendantWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void popupWithEveryFlag();
};

void TstKPendantWidgetScreenshot::popupWithEveryFlag()
{
    // Sizes of "0" leave the popup its layout's size.
    PendantWidgetRig rig("<value name=\"cnc-interface-pendant-view\" inc-dec=\"1\" sizex=\"0\" "
                         "sizey=\"0\" axes=\"xyzabc\" jog=\"xyzab\" step=\"0123\">1</value>");
    QWidget window;
    makeWhiteWindow(window, QSize(1200, 900));
    auto *pendant = new KPendantWidget(&window, rig.core->pendant_view);
    pendant->move(0, 0);
    pendant->resize(pendant->sizeHint());
    WindowShot shown(window);
    QVERIFY(shown.show());
    QTRY_VERIFY(pendant->isVisible());
    const QImage &shot = shown.take();

    const auto within = [&](QWidget *child) {
        return QRect(child->mapTo(&window, QPoint(0, 0)), child->size());
    };
    // The face's fill (#abcde0) inside the wheel, not in its corner outside the circle.
    const QColor face(0xab, 0xcd, 0xe0);
    const QRect wheel = within(pendant->handWheel());
    QCOMPARE(wheel.size(), QSize(300, 300));
    QVERIFY(anyPixel(shot, wheel, [&](const QColor &c) { return near(c, face, 6); }));
    QVERIFY(!near(shot.pixelColor(wheel.topLeft() + QPoint(3, 3)), face, 6));

    // The pictures' strokes (#abcdef) on every axis and step button.
    const QColor stroke(0xab, 0xcd, 0xef);
    QList<KSvgButton *> buttons;
    for (int id = 0; id <= 6; ++id)
        buttons << pendant->axisButton(id);
    for (int id = 0; id <= 3; ++id)
        buttons << pendant->stepButton(id);
    buttons << pendant->jogButtons();
    for (KSvgButton *button : buttons) {
        QVERIFY(button);
        const QRect at = within(button);
        QCOMPARE(at.size(), QSize(60, 60));
        QVERIFY2(anyPixel(shot, at, [&](const QColor &c) { return near(c, stroke, 10); }),
                 qPrintable(button->objectName()));
    }

    // The labels: their texts, drawn in a colour other than the popup's ground.
    for (SLabel *label : {pendant->axisLabel(), pendant->multiplierLabel()}) {
        const QRect at = within(label);
        const QColor ground = shot.pixelColor(at.topLeft());
        QVERIFY2(anyPixel(shot, at, [&](const QColor &c) { return !near(c, ground, 40); }),
                 qPrintable(label->text()));
    }
    QCOMPARE(pendant->axisLabel()->text(), QStringLiteral("OFF"));
    QCOMPARE(pendant->multiplierLabel()->text(), QStringLiteral("x1"));
    // The axis label stands left of the multiplier label, both below the wheel.
    QVERIFY(within(pendant->axisLabel()).right() < within(pendant->multiplierLabel()).left());
    QVERIFY(within(pendant->axisLabel()).top() > wheel.bottom());
}

ZEL_TEST(TstKPendantWidgetScreenshot)
#include "tst_kpendantwidget_screenshot.moc"
