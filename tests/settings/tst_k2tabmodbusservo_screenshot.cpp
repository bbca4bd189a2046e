#include "settingspagerig.h"

#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>
#include <settings/k2tabmodbusservo.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

// The Modbus servo page on a real X server: the captions of its rows top to bottom, the bold
// first one, the move buttons 100 wide and "Stop" 200 in their rows, "Up" and "Down" at the
// right of the first column, and the clock 20 x 20 with its twelve frames.
class TstK2TabModbusServoScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabModbusServoScreenshot::drawnPage()
{
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(900, 600);
    auto *page = new K2TabModbusServo(&parent);
    page->resize(900, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    QStringList captions;
    int top = -1;
    for (const SLabel *label : page->captions) {
        QVERIFY(label->isVisible());
        QVERIFY(label->y() > top);
        top = label->y();
        captions << label->text();
    }
    QCOMPARE(captions, (QStringList{"RS485/Modbus speed", "Number of servo drives",
                                    "Motor torque", "Motor speed", "Length to move"}));
    const SLabel *first = nullptr;
    for (const SLabel *label : page->page->findChildren<SLabel *>())
        if (label->text() == QLatin1String("Enable modbus servos"))
            first = label;
    QVERIFY(first);
    QVERIFY(first->y() < page->captions.first()->y());
    QCOMPARE(first->font().weight(), 75);

    for (const QPushButton *button :
         {page->upButton, page->upToButton, page->downButton, page->downToButton})
        QCOMPARE(button->width(), 100);
    QCOMPARE(page->stopButton->width(), 200);
    QCOMPARE(page->upButton->text(), QStringLiteral("Up"));
    QCOMPARE(page->upToButton->text(), QStringLiteral("Up to"));
    QCOMPARE(page->stopButton->text(), QStringLiteral("Stop"));
    QCOMPARE(page->downButton->text(), QStringLiteral("Down"));
    QCOMPARE(page->downToButton->text(), QStringLiteral("Down to"));
    // Up and Down end at the right of the first column, Up to and Down to start beside them.
    QCOMPARE(page->upButton->geometry().right(), page->downButton->geometry().right());
    QCOMPARE(page->upToButton->x(), page->downToButton->x());
    QVERIFY(page->upButton->y() < page->stopButton->y());
    QVERIFY(page->stopButton->y() < page->downButton->y());
    QVERIFY(page->upToButton->x() > page->upButton->geometry().right());

    QCOMPARE(page->clock->size(), QSize(20, 20));
    QCOMPARE(page->clock->frameCount(), 12);
    QVERIFY(page->clock->isVisible());
}

ZEL_TEST(TstK2TabModbusServoScreenshot)
#include "tst_k2tabmodbusservo_screenshot.moc"
