#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <settings/k2tabhardwarecommon.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QtTest>

// The common hardware page at the work screen's size of 1018 x 592 on a real X server: the five
// bit rows with their range buttons at both ends and their boxes between, the filter edits
// beside the pulse-width table, and the page scrolling to its last row. Probed by the widgets'
// places and texts.
class TstK2TabHardwareCommonScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void bitRowsBetweenTheirRangeButtons();
};

// A widget's rectangle in the coordinates of `page`.
static QRect hardwareShotRect(const QWidget *widget, const QWidget *page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

void TstK2TabHardwareCommonScreenshot::bitRowsBetweenTheirRangeButtons()
{
    SettingsPageRig rig;
    K2TabHardwareCommon page;
    page.resize(1018, 592);
    page.move(50, 50);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.scrollArea->size(), QSize(1018, 592));
    QWidget *inner = page.scrollArea->widget();

    // Each row: its left button, its 32 boxes left to right, its right button, all on one line.
    struct Row {
        QPushButton *left;
        int firstBox;
        QPushButton *right;
        const char *leftText;
        const char *rightText;
    };
    const int in = K2TabHardwareCommon::FirstInputBox;
    const Row rows[] = {
        {page.outputRanges[0], 0, page.outputRanges[1], "0-15", "16-31"},
        {page.outputRanges[2], 32, page.outputRanges[3], "32-47", "48-63"},
        {page.inputRanges[0], in, page.inputRanges[1], "0-15", "16-31"},
        {page.inputRanges[2], in + 32, page.inputRanges[3], "32-47", "48-63"},
        {page.inputRanges[4], in + 64, page.inputRanges[5], "64-71", "72-95"},
    };
    int above = -1;
    for (const Row &row : rows) {
        QCOMPARE(row.left->text(), QLatin1String(row.leftText));
        QCOMPARE(row.right->text(), QLatin1String(row.rightText));
        QVERIFY(row.left->isVisible() && row.right->isVisible());
        QCOMPARE(row.left->size(), QSize(40, 32));
        const QRect left = hardwareShotRect(row.left, inner);
        const QRect right = hardwareShotRect(row.right, inner);
        QVERIFY2(left.top() > above, row.leftText);
        int x = left.right();
        for (int i = 0; i < 32; ++i) {
            const QRect box = hardwareShotRect(page.bits[row.firstBox + i], inner);
            QVERIFY(page.bits[row.firstBox + i]->isVisible());
            QVERIFY2(box.left() > x, qPrintable(QString::number(row.firstBox + i)));
            QVERIFY(box.top() >= left.top() - 10 && box.bottom() <= left.bottom() + 10);
            x = box.right();
        }
        QVERIFY(right.left() > x);
        // The whole row fits the page's width.
        QVERIFY2(right.right() < page.width(), qPrintable(QString::number(right.right())));
        above = left.bottom();
    }

    // The filter edits stand left of the pulse-width table, which sits below the bit rows.
    const QRect table = hardwareShotRect(page.pulseTable, inner);
    QCOMPARE(table.size(), QSize(562, 122));
    QVERIFY(table.top() > above);
    for (const QLineEdit *edit : {page.inputFilter, page.keypadFilter}) {
        QCOMPARE(edit->width(), 100);
        QVERIFY(hardwareShotRect(edit, inner).right() < table.left());
    }
    QVERIFY(table.right() < page.width());

    // The last row is reached by scrolling.
    page.scrollArea->ensureWidgetVisible(page.overspeed2x);
    const QRect last = QRect(page.overspeed2x->mapTo(&page, QPoint(0, 0)), page.overspeed2x->size());
    QVERIFY(QRect(QPoint(0, 0), page.size()).contains(last));
}

ZEL_TEST(TstK2TabHardwareCommonScreenshot)
#include "tst_k2tabhardwarecommon_screenshot.moc"
