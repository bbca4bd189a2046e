// The resume-position popup on a real core object and the machine tests' fixture profile: the
// nearest line or arc to the work position, in X, Y and Z or in X and Y, the earliest of equal
// ones; the batches and their progress; OK and Cancel; the kept popup across a new job.
#include "rotationrig.h"

#include <cam/gui/searchpositiondialog.h>
#include <core/qcmdrec.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <support/zeltestregistry.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// Two lines start 10 from the reference (5, 0); a rapid starts at it.
const QByteArray TwoAtOneDistance = "G90\nG0 X5 Y0\nG0 X5 Y10\nG1 X5 Y-10 F100\nG1 X30 Y-10\n"
                                    "M30\n";
// Reference (10, 0, 0): line 3 starts straight above it (Z 20), line 5 two off in X.
const QByteArray AboveAndBeside = "G90\nG0 X10 Y0 Z20\nG1 X30 Z20 F100\nG1 X12 Y0 Z0\n"
                                  "G1 X40\nM30\n";

bool searchEnded(SearchPositionDialog &popup)
{
    return QTest::qWaitFor([&] { return !popup.searching(); }, 10000);
}

// The job AboveAndBeside searched in X, Y and Z from (10, 0, 0), the popup shown.
bool searchedBeside(AlignRig &rig, SearchPositionDialog &popup)
{
    if (rig.load(QStringLiteral("z.nc"), AboveAndBeside).isEmpty())
        return false;
    rig.setWork(10, 0, 0);
    popup.show();
    popup.findPositionStart();
    return searchEnded(popup);
}

QStringList foundTexts(SearchPositionDialog &popup)
{
    return {popup.lineDisplay->text(), popup.foundLabels[0]->text(),
            popup.foundLabels[1]->text(), popup.foundLabels[2]->text(),
            popup.distanceXY->text(), popup.distanceXYZ->text()};
}

} // namespace

class TstSearchPositionDialog : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void earliestOfEqualDistances();
    void planarAndSpatial_data();
    void planarAndSpatial();
    void okMovesTheJob();
    void cancelLeavesTheJob();
    void batches();
    void incrementalOffset();
    void noJob();
    void keptAcrossJobs();
};

void TstSearchPositionDialog::layout()
{
    AlignRig rig;
    QWidget parent;
    parent.resize(1000, 800);
    auto *popup = new SearchPositionDialog(&parent);
    QVERIFY(!popup->isModalPopup());
    QVERIFY(popup->centring());
    QCOMPARE(popup->size(), QSize(660, 400));
    QCOMPARE(popup->progressBar->minimum(), 0);
    QCOMPARE(popup->progressBar->maximum(), 1000);
    rig.setWork(1.5, -2.25, 3);
    parent.show();
    popup->show();
    QCOMPARE(popup->pos(), QPoint(170, 200));
    QCOMPARE(popup->referenceDisplays[0]->text(), QStringLiteral("    1.500"));
    QCOMPARE(popup->referenceDisplays[1]->text(), QStringLiteral("   -2.250"));
    QCOMPARE(popup->referenceDisplays[2]->text(), QStringLiteral("    3.000"));
    QVERIFY(popup->progressBar->isHidden());
    QCOMPARE(popup->okButton->size(), QSize(rig.core->button_size_x, rig.core->button_size_y));
    QVERIFY(popup->searchXYButton->y() < popup->searchXYZButton->y());
    QVERIFY(popup->cancelButton->y() < popup->okButton->y());
}

void TstSearchPositionDialog::earliestOfEqualDistances()
{
    AlignRig rig;
    QVERIFY(!rig.load(QStringLiteral("two.nc"), TwoAtOneDistance).isEmpty());
    SearchPositionDialog popup(nullptr);
    rig.setWork(5, 0, 0);
    popup.show();
    popup.findPositionStart();
    QVERIFY(searchEnded(popup));
    // The rapid at the reference never counts.
    QCOMPARE(foundTexts(popup), QStringList({"4", "   5.000", "  10.000", "   0.000",
                                             "  10.000", "  10.000"}));
    QVERIFY(popup.progressBar->isHidden());
}

void TstSearchPositionDialog::planarAndSpatial_data()
{
    QTest::addColumn<bool>("planar");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("XYZ") << false
                         << QStringList({"5", "  12.000", "   0.000", "   0.000", "   2.000",
                                         "   2.000"});
    // Straight below: XY distance 0, the XYZ label with the Z distance.
    QTest::newRow("XY") << true
                        << QStringList({"3", "  10.000", "   0.000", "  20.000", "   0.000",
                                        "  20.000"});
}

void TstSearchPositionDialog::planarAndSpatial()
{
    QFETCH(bool, planar);
    QFETCH(QStringList, found);
    AlignRig rig;
    QVERIFY(!rig.load(QStringLiteral("z.nc"), AboveAndBeside).isEmpty());
    SearchPositionDialog popup(nullptr);
    rig.setWork(10, 0, 0);
    popup.show();
    QTest::mousePress(planar ? popup.searchXYButton : popup.searchXYZButton, Qt::LeftButton);
    QVERIFY(searchEnded(popup));
    QCOMPARE(popup.xyOnly, planar ? 1 : 0);
    QCOMPARE(foundTexts(popup), found);
    // A G90 job is searched without an offset.
    QCOMPARE(popup.searchOffset.x, 0.0);
    QCOMPARE(popup.searchOffset.y, 0.0);
}

void TstSearchPositionDialog::okMovesTheJob()
{
    AlignRig rig;
    SearchPositionDialog popup(nullptr);
    QVERIFY(searchedBeside(rig, popup));
    QCOMPARE(popup.lineDisplay->text(), QStringLiteral("5"));
    QSignalSpy lines(rig.core.get(), &ZelCNC::newNCline);
    QSignalSpy accepted(&popup, &KWidget::accepted);
    QTest::mousePress(popup.okButton, Qt::LeftButton);
    QVERIFY(popup.isHidden());
    QCOMPARE(popup.result(), 1);
    QCOMPARE(accepted.count(), 0);
    // The source line counted from 0.
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.at(0).at(0).toInt(), 4);
    // OK with no number in the line display changes nothing.
    popup.show();
    popup.lineDisplay->setText(QStringLiteral("x"));
    popup.accept();
    QCOMPARE(lines.count(), 1);
    // A typed "line/total" takes the line.
    popup.show();
    popup.lineDisplay->setText(QStringLiteral("3/5"));
    popup.accept();
    QCOMPARE(lines.count(), 2);
    QCOMPARE(lines.at(1).at(0).toInt(), 2);
}

void TstSearchPositionDialog::cancelLeavesTheJob()
{
    AlignRig rig;
    QPointer<SearchPositionDialog> popup = new SearchPositionDialog(nullptr);
    QVERIFY(searchedBeside(rig, *popup));
    QSignalSpy lines(rig.core.get(), &ZelCNC::newNCline);
    QSignalSpy closed(popup.data(), &KWidget::closed);
    QSignalSpy rejected(popup.data(), &KWidget::rejected);
    QTest::mousePress(popup->cancelButton, Qt::LeftButton);
    QCOMPARE(popup->result(), -1);
    QVERIFY(popup->isHidden());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(rejected.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Kept, only hidden.
    QVERIFY(popup);
    QCOMPARE(lines.count(), 0);
    delete popup.data();
}

void TstSearchPositionDialog::batches()
{
    AlignRig rig;
    QByteArray text = "G90 G1 X1 Y0 F100\n";
    for (int n = 2; n <= 5000; ++n)
        text += "G1 X" + QByteArray::number(n) + " Y0\n";
    QVERIFY(!rig.load(QStringLiteral("long.nc"), text).isEmpty());
    SearchPositionDialog popup(nullptr);
    rig.setWork(2500.2, 0, 0);
    popup.show();
    QSignalSpy progress(popup.progressBar, &QProgressBar::valueChanged);
    popup.findPositionStart();
    // The first batch at once, the others 2 ms apart.
    QCOMPARE(popup.nextRecord, 1000);
    QVERIFY(popup.searching());
    QVERIFY(popup.progressBar->isVisible());
    QVERIFY(searchEnded(popup));
    QVERIFY(popup.progressBar->isHidden());
    QList<int> values;
    for (const QList<QVariant> &change : progress)
        values << change.at(0).toInt();
    QCOMPARE(values, QList<int>({200, 400, 600, 800, 1000}));
    // The line starting at X 2500 (line 2500) ends there, the next one starts there.
    QCOMPARE(popup.lineDisplay->text(), QStringLiteral("2501"));
}

// The offset is the first move's start less record 0's; the found point stays the record's.
void TstSearchPositionDialog::incrementalOffset()
{
    AlignRig rig;
    QVERIFY(!rig.load(QStringLiteral("inc.nc"),
                      "G91\nM3\nG1 X10 Y0 F100\nG1 X10 Y5\nM30\n")
                 .isEmpty());
    QCmdRec first;
    QCmdRec move;
    ZelXPoint start;
    int number = -1;
    QVERIFY(KJob->getCmd(&first, 0, number));
    QVERIFY(!first.state.absolute);
    QVERIFY(KJob->findStartProgramPoint(&move, start));
    SearchPositionDialog popup(nullptr);
    rig.setWork(10, 0, 0);
    popup.show();
    popup.findPositionStart2D();
    QVERIFY(searchEnded(popup));
    QCOMPARE(popup.searchOffset.x, move.start.x - first.start.x);
    QCOMPARE(popup.searchOffset.y, move.start.y - first.start.y);
    QVERIFY(!popup.lineDisplay->text().isEmpty());
}

void TstSearchPositionDialog::noJob()
{
    AlignRig rig;
    QVERIFY(!rig.load(QStringLiteral("empty.nc"), QByteArray()).isEmpty());
    SearchPositionDialog popup(nullptr);
    popup.show();
    popup.findPositionStart();
    QVERIFY(!popup.searching());
    QVERIFY(popup.progressBar->isHidden());
    QVERIFY(popup.lineDisplay->text().isEmpty());
    // A job without lines or arcs finds nothing either.
    QVERIFY(!rig.load(QStringLiteral("rapids.nc"), "G90\nG0 X5\nG0 X9\nM30\n").isEmpty());
    popup.findPositionStart2D();
    QVERIFY(searchEnded(popup));
    QVERIFY(popup.lineDisplay->text().isEmpty());
}

void TstSearchPositionDialog::keptAcrossJobs()
{
    AlignRig rig;
    SearchPositionDialog popup(nullptr);
    QVERIFY(searchedBeside(rig, popup));
    popup.reject();
    // Shown again on the same job: the result stays.
    popup.show();
    QCOMPARE(popup.lineDisplay->text(), QStringLiteral("5"));
    popup.reject();
    QVERIFY(!rig.load(QStringLiteral("two.nc"), TwoAtOneDistance).isEmpty());
    popup.show();
    QCOMPARE(foundTexts(popup), QStringList({"", "", "", "", "", ""}));
    QSignalSpy lines(rig.core.get(), &ZelCNC::newNCline);
    popup.accept();
    QCOMPARE(lines.count(), 0);
}

ZEL_TEST(TstSearchPositionDialog)
#include "tst_searchpositiondialog.moc"
