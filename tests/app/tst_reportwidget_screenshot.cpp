/*
 * Writes one past session to a file, lets the rig make the current one, and compares the table's
 * texts and then the pixels of a window picture. The view loads by itself, so the run time of the
 * current session has to be set before the event loop runs. The pixel check retries with a new
 * picture each time, since painting may come later than the data.
 */
#include "reportrig.h"

#include <screen/reportwidget.h>
#include <screen/windowshot.h>
#include <support/zeltestregistry.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

// The statistics view on the X screen: two sessions in their rows, the current one drawn in the
// style's selection colour.
class TstReportWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useUtc(); }
    void twoSessions();
};

void TstReportWidgetScreenshot::twoSessions()
{
    ReportRig rig(ReportRig::at(2024, 3, 6, 7, 30));
    // Start 1709625600 is 2024-03-05 08:00:00 UTC, and 3723999 ms shows as 1:02:03. The last two
    // fields change places in the table: 12.35 comes last there.
    QVERIFY(writeTestFile(rig.sessionsFile("2024-03-05"),
                          "2024.03.05;1709625600;3723999;60000;3;    12.35;    20.00\r\n"));
    ZelReport *report = rig.make();
    report->sessions.last().runTime = 90000000;
    ReportWidget view;
    view.resize(900, 500);
    WindowShot shot(view);
    QVERIFY(shot.show());
    QTRY_COMPARE(view.sessionTable->rowCount(), 2);

    QTableWidget *table = view.sessionTable;
    const QStringList first = {
        "2024-03-05  08:00:00", "1:02:03", "0:01:00", "3", "    20.00", "    12.35"};
    const QStringList second = {
        "2024-03-06  07:30:00", "25:00:00", "0:00:00", "0", "     0.00", "     0.00"};
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(table->item(0, column)->text(), first.at(column));
        QCOMPARE(table->item(1, column)->text(), second.at(column));
    }
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Machine LogOn:"));
    QVERIFY(table->item(1, 0)->isSelected());
    QVERIFY(!table->item(0, 0)->isSelected());

    // A point of each row left of its centred text: the current session in the selection
    // colour, the other one not.
    const QPalette::ColorGroup group =
        table->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    // The highlight colour can differ between an active and an inactive window, so it is read for
    // the group in use.
    const QColor selection = table->palette().color(group, QPalette::Highlight);
    const auto probe = [&](int row) {
        // The rectangle is in viewport coordinates while the picture is of the whole view, hence
        // the mapping.
        const QRect cell = table->visualItemRect(table->item(row, 3));
        const QPoint at =
            table->viewport()->mapTo(&view, QPoint(cell.left() + 3, cell.center().y()));
        return shot.shot.pixelColor(at);
    };
    QTRY_VERIFY(!shot.take().isNull() && near(probe(1), selection, 8));
    QVERIFY(!near(probe(0), selection, 8));
}

ZEL_TEST(TstReportWidgetScreenshot)
#include "tst_reportwidget_screenshot.moc"
