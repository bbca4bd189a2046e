#include "settingspagerig.h"

#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabplasma.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QtTest>

// The plasma page at 1000 x 700 on a real X server: its seven styled frames (the gas console's
// the last), the title row of the process current drawn on its light blue, the labels of the
// first column 300 pixels wide ("PWM ratio" keeps its own width), the process-current control
// kinds exclusive under the mouse, and the gas console's title, headers and a row.
class TstK2TabPlasmaScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
    void drawnConsole();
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

    // Six frames of the plasma settings and the gas console's.
    const QList<KFrame *> frames = page->page->findChildren<KFrame *>();
    QCOMPARE(frames.size(), 7);
    for (const KFrame *frame : frames) {
        QCOMPARE(frame->frameStyle(), 38);
        QCOMPARE(frame->lineWidth(), 2);
    }

    int labels = 0;
    for (QGridLayout *grid : page->page->findChildren<QGridLayout *>()) {
        // The console's labels have widths of their own (drawnConsole).
        if (grid == page->recordTable || grid == page->autogasFrame->layout())
            continue;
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

// The gas console at the page's bottom: its title on its light blue, the record table's
// headers on theirs, and a row under them.
void TstK2TabPlasmaScreenshot::drawnConsole()
{
    SettingsPageRig rig("<value name=\"cnc-autogas-cfg\" enabled=\"1\" control=\"0\" "
                        "var-address=\"3\">0</value>\n"
                        "<value name=\"autogas-pid-task-0-3-12\" gas=\"O2\">12.5</value>",
                        RigHome::Temporary);
    QWidget parent;
    parent.resize(1000, 700);
    auto *page = new K2TabPlasma(&parent);
    page->resize(1000, 700);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    page->finishScan();
    QCOMPARE(page->records.size(), 1);
    const pid_record_t &row = page->records.at(0);
    // The row is laid out once the page's layout request is handled.
    QTRY_VERIFY(row.gasBox->isVisible() &&
                row.gasBox->geometry().left() >
                    page->recordTable->itemAtPosition(0, 1)->geometry().right());

    // The console is the page's last frame, below all the others.
    int lowest = 0;
    for (const KFrame *frame : page->page->findChildren<KFrame *>()) {
        if (frame != page->autogasFrame)
            lowest = qMax(lowest, frame->geometry().bottom());
    }
    QVERIFY(page->autogasFrame->geometry().top() > lowest);
    page->scrollArea->ensureWidgetVisible(page->records.at(0).commentEdit);

    QCOMPARE(page->autogasTitle->text(), QStringLiteral("Auto Gas Console"));
    QCOMPARE(page->autogasTitle->width(), 300);
    QVERIFY(page->autogasTitle->font().bold());
    const QImage title = page->autogasTitle->grab().toImage();
    QCOMPARE(QColor(title.pixel(title.width() - 4, title.height() / 2)).name(),
             QStringLiteral("#c0d0e0"));

    const QStringList headers{"Mode", "PID#", "Gas", "Torch channel", "Flow Type", "Value",
                              "Time", "Min",  "Max", "Step",          "Comment"};
    for (int c = 0; c < headers.size(); ++c) {
        QLayoutItem *cell = page->recordTable->itemAtPosition(0, c);
        auto *header = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr;
        QVERIFY(header);
        QCOMPARE(header->text(), headers.at(c));
        QVERIFY(!header->font().bold());
        const QImage drawn = header->grab().toImage();
        QCOMPARE(QColor(drawn.pixel(0, 0)).name(), QStringLiteral("#d0d0e0"));
    }
    QCOMPARE(row.valueEdit->text(), QStringLiteral("12.500000"));
    QCOMPARE(row.valueEdit->width(), 70);
    QCOMPARE(row.commentEdit->width(), 250);
    QCOMPARE(row.removeButton->size(), QSize(20, 20));
    QCOMPARE(page->undoButton->size(), QSize(40, 40));
    QCOMPARE(page->addButton->size(), QSize(40, 40));
    QVERIFY(row.gasBox->geometry().top() >
            page->recordTable->itemAtPosition(0, 2)->geometry().bottom());
}

ZEL_TEST(TstK2TabPlasmaScreenshot)
#include "tst_k2tabplasma_screenshot.moc"
