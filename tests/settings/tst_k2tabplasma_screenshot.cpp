#include "settingspagerig.h"

#include <screen/kframe.h>
#include <screen/slabel.h>
#include <settings/k2tabplasma.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QtTest>

// The plasma page at 1000 x 700 on a real X server: its six styled frames, the title row of the process current drawn
// on its light blue, the labels of the first column 300 pixels wide ("PWM ratio" keeps its own
// width), and the process-current control kinds exclusive under the mouse.
class TstK2TabPlasmaScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabPlasmaScreenshot::drawnPage()
{
    SettingsPageRig rig("<value name=\"cnc-plasma-cutting-cfg\" control=\"0\">0</value>",
                        RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 700);
    auto *page = new K2TabPlasma(&parent);
    page->resize(1000, 700);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(page->scrollArea->size(), QSize(1000, 700));

    // The right end of the 300-pixel title lies past its text: only the background is there.
    SLabel *title = page->processCurrentTitle;
    QCOMPARE(title->width(), 300);
    const QImage drawn = title->grab().toImage();
    QCOMPARE(QColor(drawn.pixel(drawn.width() - 4, drawn.height() / 2)).name(),
             QStringLiteral("#c0d0e0"));

    const QList<KFrame *> frames = page->page->findChildren<KFrame *>();
    QCOMPARE(frames.size(), 6);
    for (const KFrame *frame : frames) {
        QCOMPARE(frame->frameStyle(), 38);
        QCOMPARE(frame->lineWidth(), 2);
    }

    int labels = 0;
    for (QGridLayout *grid : page->page->findChildren<QGridLayout *>()) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem *cell = grid->itemAtPosition(row, 0);
            auto *label = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr;
            if (!label)
                continue;
            ++labels;
            if (label->text() == QLatin1String("PWM ratio"))
                QCOMPARE(label->minimumWidth() == 300 && label->maximumWidth() == 300, false);
            else
                QVERIFY2(label->width() == 300, qPrintable(label->text()));
        }
    }
    QCOMPARE(labels, 19);

    QVERIFY(page->dacControl->isChecked());
    QTest::mouseClick(page->pwmControl, Qt::LeftButton, {},
                      QPoint(8, page->pwmControl->height() / 2));
    QVERIFY(page->pwmControl->isChecked());
    QVERIFY(!page->dacControl->isChecked());
}

ZEL_TEST(TstK2TabPlasmaScreenshot)
#include "tst_k2tabplasma_screenshot.moc"
