// The flip and rotate panel on a real core object and the machine tests' fixture profile, the
// main job KJob a 100 x 50 rectangle in a temporary folder: its start, the stored transform,
// the angles from two captured points, typed and listed, the jobs it writes and loads, the
// refusals, the jog pad and the relative moves, its sizes, and the flip dialog that holds it.
#include "../../machine/moveends.h"
#include "../../machine/scopedjob.h"
#include "rotationrig.h"

#include <cam/gui/flipwidget.h>
#include <cam/gui/sflipdialog.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <core/zelxpoint.h>
#include <machine/zelguineighbours.h>
#include <motion/devdrive.h>
#include <nc/zeljob.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

namespace
{

// Jogs recorded as "axis direction".
class FlipCore : public AlignCore
{
public:
    // Calls are kept as text in the order they come, so one list comparison covers axis, direction
    // and sequence at once. "1 -1" is axis 1 backwards; direction 0 is what a released button
    // sends, as in "0 0" and "1 0".
    void keyJog(int axis, int dir) override { jogs << QStringLiteral("%1 %2").arg(axis).arg(dir); }
    QStringList jogs;
};

// The number pad the core object opens, recorded with its message.
class NumpadDialogs : public QuietDialogs
{
public:
    // Stays false after openNumpad() too, since no real pad is ever shown; relativeMoves() relies
    // on being able to open two in a row.
    bool keypadOpen() const override { return false; }
    // The callback is left unnamed and is never called, so no number comes back: a test sees the
    // message and the command template, not a finished command.
    void openNumpad(const QString &message, std::function<void(const QString &)>) override
    {
        numpads << message;
    }
    QStringList numpads;
};

// The sides differ in length so that a quarter turn cannot be mistaken for the original. A turn by
// 90 degrees takes (x, y) to (-y, x), so the far corner (100, 50) must come out at (-50, 100), the
// point several tests look for.
const QByteArray Rectangle = "G90\nG0 X0 Y0\nG1 X100 Y0 F1000\nG1 X100 Y50\nG1 X0 Y50\n"
                             "G1 X0 Y0\nM30\n";
// Appended to the whole file name, extension included: part.nc gives part.nc__rotated__.nc. The
// first extension therefore stays in the middle of the name.
const QString Rotated = QStringLiteral("__rotated__.nc");

using FlipRig = ToolJobRig<FlipCore, NumpadDialogs, AlignViews>;

// The panel's controls built at once (its own timer then finds them built); the refresh still
// follows by its timer.
bool built(FlipWidget &panel)
{
    // angleList is null until the controls exist, so it serves as the sign that building has
    // happened. Tests that call this can reach the switches and labels without waiting for the
    // event loop.
    panel.init();
    return panel.angleList != nullptr;
}

// The refresh that follows the building has run.
bool refreshed(const FlipWidget &panel)
{
    // The label reads "Angle" from the moment it is built until the refresh or an entered angle
    // replaces it, so a changed text is the signal here. The pointer is tested first because the
    // label may not be built yet. Call this before angleChange(), which changes the text as well
    // and would make the wait end early.
    return QTest::qWaitFor(
        [&] { return panel.angleLabel && panel.angleLabel->text() != QLatin1String("Angle"); },
        5000);
}

// The ends of the moves of a G-code file as a second job parses them, four decimals.
QStringList moveEnds(const QString &file)
{
    // The number of decimals has to match the one in ends(), as the two lists are compared as
    // text.
    return parsedMoveEnds(file, 4);
}

QStringList ends(std::initializer_list<std::pair<double, double>> points)
{
    // Same text form as moveEnds(): the pair {-50, 100} becomes "-50.0000 100.0000". Rounding to
    // four decimals hides the tiny remainders that sines and cosines leave in turned coordinates.
    QStringList out;
    for (const auto &p : points)
        out << QStringLiteral("%1 %2").arg(p.first, 0, 'f', 4).arg(p.second, 0, 'f', 4);
    return out;
}

QByteArray firstLine(const QString &file)
{
    QFile f(file);
    // A file that cannot be opened gives a text no job starts with, so a failed comparison tells
    // an absent file from an empty one. readLine() keeps the line end, which is why the expected
    // line carries its "\r\n".
    return f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray("<missing>");
}

// The box of `content` now open, accepted.
bool acceptBox(KMessageBoxContent &content)
{
    // The content objects are shared by all tests and can keep their pointer after a box has
    // closed, so a hidden box counts as no box. The false result lets the caller's QVERIFY report
    // that the question was not asked.
    KMessageBox *box = content.currentBox;
    if (!box || box->isHidden())
        return false;
    box->accept();
    return true;
}

QString boxText(KMessageBoxContent &content)
{
    // Gives an empty text when no box has been made, so that a comparison fails cleanly instead of
    // following a null pointer.
    return content.currentBox && content.label ? content.label->text() : QString();
}

} // namespace

// Each test makes its rig before the panel or dialog. Locals are destroyed in reverse order, so
// the core object is still there while a panel shuts down; jogStopsWhenThePanelGoes() shows that a
// panel does call it that late.
class TstFlipWidget : public QObject
{
    Q_OBJECT

private slots:
    void startOrder();
    void storedTransform_data();
    void storedTransform();
    void twoPointAngles_data();
    void twoPointAngles();
    void pointBeforeFirstPosition();
    void positionLine();
    void angleList();
    void angleTexts_data();
    void angleTexts();
    void listedAngle();
    void typedAngle();
    void generateWritesAndLoads();
    void generateTakesTheNewJob();
    void refusals_data();
    void refusals();
    void emptyJob();
    void jogPad_data();
    void jogPad();
    void jogStopsWhenThePanelGoes();
    void relativeMoves();
    void sizes_data();
    void sizes();
    void flipDialogHoldsThePanel();
};

// Pins the three stages of the start: the constructor makes only the two previews, a timer builds
// the controls, and a later timer fills the previews. Code that touches a switch or pad button
// right after construction would meet a null pointer or an empty list.
void TstFlipWidget::startOrder()
{
    FlipRig rig;
    const QString file = rig.load(QStringLiteral("part.nc"), Rectangle);
    QVERIFY(!file.isEmpty());
    FlipWidget panel(nullptr);
    QVERIFY(panel.jobPreview && panel.transformedPreview);
    QVERIFY(!panel.mirrorXSwitch);
    QVERIFY(panel.padButtons.isEmpty());
    // Nothing calls init() here, unlike in built(), so this wait proves that the panel builds
    // itself once the event loop runs.
    QTRY_VERIFY(panel.angleList);
    // Built, not refreshed yet.
    QVERIFY(panel.jobPreview->shownProgramName().isEmpty());
    // Has to follow the wait directly: any further turn of the event loop could run the refresh
    // and fill the records.
    QVERIFY(panel.transformedRecords().isEmpty());
    QVERIFY(panel.jobPreview->isPreviewMode() && panel.transformedPreview->isPreviewMode());
    QTRY_COMPARE(panel.jobPreview->shownProgramName(), file);
    QTRY_VERIFY(!panel.transformedRecords().isEmpty());
    // The second preview is fed from a list of records and not from a file, so it carries this
    // fixed name instead of the job's path.
    QCOMPARE(panel.transformedPreview->shownProgramName(), QStringLiteral("imported-prglist"));
    QVERIFY(panel.transformedPreview->shownRecords() &&
            !panel.transformedPreview->shownRecords()->isEmpty());
}

void TstFlipWidget::storedTransform_data()
{
    // The items are profile text. "mirrored" is one expectation for all three switches, and
    // "angle" is the label text with one decimal, padded to five characters: 12.5 gives " 12.5".
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QString>("angle");
    // A profile that never stored a transform has no such items: nothing is mirrored.
    QTest::newRow("none stored") << QByteArray() << false << QStringLiteral("  0.0");
    // The Y value 0.6 is neither 0 nor 1 and must still switch the mirror on; reading it as a
    // whole number cut to 0 would fail this row.
    QTest::newRow("stored") << QByteArray("<value name=\"nc-transform-flip-x\">1</value>\n"
                                          "<value name=\"nc-transform-flip-y\">0.6</value>\n"
                                          "<value name=\"nc-transform-flip-xy\">1</value>\n"
                                          "<value name=\"nc-transform-angle\">12.5</value>\n"
                                          "<value name=\"nc-transform-angle-sheet\">3</value>\n")
                            << true << QStringLiteral(" 12.5");
}

void TstFlipWidget::storedTransform()
{
    QFETCH(QByteArray, items);
    QFETCH(bool, mirrored);
    QFETCH(QString, angle);
    // The items must be in the profile before the panel is made and refreshed, so they go in
    // through the rig's constructor.
    FlipRig rig(items);
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    // Called directly so that the stored values show at once; until a refresh the angle label
    // would still read "Angle".
    panel.refreshFlip();
    QCOMPARE(panel.mirrorXSwitch->isChecked(), mirrored);
    QCOMPARE(panel.mirrorYSwitch->isChecked(), mirrored);
    QCOMPARE(panel.swapSwitch->isChecked(), mirrored);
    QCOMPARE(panel.angleLabel->text(), angle);
    // Two angles are stored and they do not mix: 12.5 goes to the label, while 3 becomes the sheet
    // angle. The program angle stays 0 in both rows.
    QCOMPARE(panel.transform().angleSheet, mirrored ? 3.0 : 0.0);
    QCOMPARE(panel.transform().anglePrg, 0.0);
}

// The line through two points may run along either edge of the sheet and in either sense, so its
// direction is brought near 0 in steps of 90 degrees. -178.5 + 180, 91.5 - 90 and -88.5 + 90 all
// give 1.5. The diagonals fix the ties: 135 - 90 gives 45, whereas -135 + 90 gives -45.
void TstFlipWidget::twoPointAngles_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("angle");
    const double a = 1.5 * M_PI / 180.0;
    QTest::newRow("X edge, plus") << 500 * std::cos(a) << 500 * std::sin(a) << 1.5;
    QTest::newRow("X edge, minus (-178.5)") << -500 * std::cos(a) << -500 * std::sin(a) << 1.5;
    QTest::newRow("Y edge, plus (91.5)") << -300 * std::sin(a) << 300 * std::cos(a) << 1.5;
    QTest::newRow("Y edge, minus (-88.5)") << 300 * std::sin(a) << -300 * std::cos(a) << 1.5;
    // Two equal points have no direction of their own; the raw value is then 90, which reduces to
    // 0, so the job is not turned.
    QTest::newRow("equal points (90)") << 0.0 << 0.0 << 0.0;
    QTest::newRow("45") << 10.0 << 10.0 << 45.0;
    QTest::newRow("135") << -10.0 << 10.0 << 45.0;
    QTest::newRow("-135") << -10.0 << -10.0 << -45.0;
}

void TstFlipWidget::twoPointAngles()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, angle);
    FlipRig rig;
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    rig.setMachinePosition(100, 200);
    // Moving the machine does not reach the panel by itself. Its timer slot reads the position,
    // and changeAngle() captures what was read last, so the slot must run before each capture.
    panel.positionTimerTimeout();
    panel.changeAngle(0);
    QCOMPARE(panel.point1Label->text(), QStringLiteral("X= 100.0\nY= 200.0"));
    // No turn without the second point.
    panel.applyRotate();
    // The pointer may be null, or still point to a closed box from an earlier data row; both mean
    // that no question is open.
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox ||
            KMessageBox::Content_CancelOk.currentBox->isHidden());
    // The second point is the first plus the row's offset: 1.5 degrees over 500 gives about
    // (599.83, 213.09) from (100, 200).
    rig.setMachinePosition(100 + dx, 200 + dy);
    panel.positionTimerTimeout();
    panel.changeAngle(1);
    panel.applyRotate();
    // Compared with an absolute tolerance because one row expects 0, where the relative comparison
    // QCOMPARE uses for doubles would reject even a tiny remainder.
    QVERIFY(std::fabs(panel.twoPointAngle() - angle) < 1e-9);
    QVERIFY(boxText(KMessageBox::Content_CancelOk)
                .startsWith(QStringLiteral("NC-program will be rotated on Angle") +
                            QString::asprintf(": %7.2f\n", angle)));
    // applyRotate() only asks. The sheet angle, the core's last angle and the line below the pad
    // change once the question is accepted.
    QVERIFY(acceptBox(KMessageBox::Content_CancelOk));
    QVERIFY(std::fabs(panel.transform().angleSheet - angle) < 1e-9);
    QVERIFY(std::fabs(rig.core->rotateLastAngle - angle) < 1e-9);
    QCOMPARE(panel.sheetAngleLine->text(),
             QStringLiteral("Sheet Angle(degree)") + QString::asprintf(": %7.2f", angle));
    // The points are used up.
    QCOMPARE(panel.point1Label->text(), QStringLiteral("not defined"));
    // -1e100 in both coordinates marks a point not captured; 0 could not, being a real machine
    // position.
    QCOMPARE(panel.point(1), QPointF(-1e100, -1e100));
}

void TstFlipWidget::pointBeforeFirstPosition()
{
    FlipRig rig;
    rig.setMachinePosition(40, 50);
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    // The machine already stands at (40, 50), but the panel's position slot has not run, so the
    // capture gives the panel's starting value (0, 0).
    panel.changeAngle(0);
    QCOMPARE(panel.point(0), QPointF(0, 0));
}

// The line follows the machine once it moved more than the threshold (X and Y changes summed).
void TstFlipWidget::positionLine()
{
    FlipRig rig;
    FlipWidget panel(nullptr);
    QCOMPARE(panel.displayThreshold(), 0.05);
    QVERIFY(built(panel));
    // The text rounds to two decimals, 12.346 to 12.35, while lastShownPosition() keeps the
    // unrounded value; the threshold is measured from the latter.
    rig.setMachinePosition(12.346, -6.5);
    panel.show();
    QTRY_COMPARE(panel.positionLine->text(), QStringLiteral("(X,Y): ( 12.35,  -6.50)"));
    // 0.024 in X plus 0.02 in Y makes 0.044, below 0.05, so neither the text nor the remembered
    // position moves.
    rig.setMachinePosition(12.37, -6.48);
    panel.positionTimerTimeout();
    QCOMPARE(panel.lastShownPosition(), QPointF(12.346, -6.5));
    // Measured from the last shown (12.346, -6.5) the change is 0.054 + 0.02 = 0.074, so the line
    // updates. Measured from the last position read, X 12.37, it would be only 0.03: slow creeping
    // has to add up until it shows.
    rig.setMachinePosition(12.4, -6.48);
    panel.positionTimerTimeout();
    QCOMPARE(panel.positionLine->text(), QStringLiteral("(X,Y): ( 12.40,  -6.48)"));
}

void TstFlipWidget::angleList()
{
    FlipRig rig;
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    // One angle more than the list holds. The newest goes to the front and the oldest drops off
    // the end, leaving 11 down to 2.
    for (int n = 1; n <= 11; ++n)
        panel.addAngle(n);
    QStringList expected;
    for (int n = 11; n >= 2; --n)
        expected << QString::number(n);
    QCOMPARE(panel.previousAngles(), expected);
    QCOMPARE(panel.angleList->count(), 10);
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-interface-rotation-widget-cfg"));
    QVERIFY(item);
    // Each angle is followed by a semicolon, the last included: "11;10;...;2;". Reading must
    // therefore drop the empty piece at the end.
    QCOMPARE(item->attribute(QStringLiteral("angles")), expected.join(';') + QLatin1Char(';'));
    // A new panel reads them back in stored order.
    FlipWidget again(nullptr);
    QVERIFY(built(again));
    QCOMPARE(again.previousAngles(), expected);
}

void TstFlipWidget::angleTexts_data()
{
    // Angles are written with at most four decimals and without trailing zeros. 1e-7 rounds to
    // "0", not to an exponent form, and for -30 the cutting must stop at the decimal point or the
    // text would become "-3".
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("2") << 2.0 << "2";
    QTest::newRow("1.23456") << 1.23456 << "1.2346";
    QTest::newRow("1e-7") << 1e-7 << "0";
    QTest::newRow("-30") << -30.0 << "-30";
}

void TstFlipWidget::angleTexts()
{
    QFETCH(double, angle);
    QFETCH(QString, text);
    FlipRig rig;
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    panel.addAngle(angle);
    QCOMPARE(panel.previousAngles().value(0), text);
}

void TstFlipWidget::listedAngle()
{
    FlipRig rig("<value name=\"cnc-interface-rotation-widget-cfg\" angles=\"abc;7.5;;\">0</value>\n");
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    // The empty pieces of ";;" are dropped, while "abc" stays in the list although it is no
    // number; it counts only when it is applied.
    QCOMPARE(panel.previousAngles(), QStringList({"abc", "7.5"}));
    // A value that occurs nowhere else, to show at the end that turning by a listed angle leaves
    // the last confirmed angle alone.
    rig.core->rotateLastAngle = 4;
    // Nothing without a selected entry.
    panel.applyRotate_();
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox ||
            KMessageBox::Content_CancelOk.currentBox->isHidden());

    panel.angleList->setCurrentRow(0);
    // "abc" does not read as a number and is taken as 0, so the question names 0.000 and accepting
    // it sets the sheet angle to 0.
    panel.applyRotate_();
    QCOMPARE(boxText(KMessageBox::Content_CancelOk),
             QStringLiteral("NC-program will be rotated on Previous Angle: 0.000 .\nAre you sure?"));
    QVERIFY(acceptBox(KMessageBox::Content_CancelOk));
    QCOMPARE(panel.transform().angleSheet, 0.0);

    // Switches that are on are added to the question. Mirror Y stays off here and so must not
    // appear in the text.
    panel.mirrorXSwitch->setChecked(true);
    panel.swapSwitch->setChecked(true);
    panel.angleList->setCurrentRow(1);
    panel.applyRotate_();
    QCOMPARE(boxText(KMessageBox::Content_CancelOk),
             QStringLiteral("NC-program will be rotated on Previous Angle: 7.500  + Mirror X   +  "
                            "Mirror XY.\nAre you sure?"));
    QVERIFY(acceptBox(KMessageBox::Content_CancelOk));
    QCOMPARE(panel.transform().angleSheet, 7.5);
    QCOMPARE(panel.sheetAngleLine->text(), QStringLiteral("Sheet Angle(degree):    7.50"));
    // The list and the last confirmed angle stay.
    QCOMPARE(panel.previousAngles(), QStringList({"abc", "7.5"}));
    QCOMPARE(rig.core->rotateLastAngle, 4.0);
}

void TstFlipWidget::typedAngle()
{
    FlipRig rig;
    QVERIFY(!rig.load(QStringLiteral("part.nc"), Rectangle).isEmpty());
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    panel.angleChangePressed();
    QVERIFY(panel.keypadOpen());
    // A guarded pointer, since the dialog may be deleted while the test still holds it; it then
    // turns null and the last lines skip it.
    QPointer<KQwertyDialog> first = panel.keypad();
    // One at a time.
    panel.angleChangePressed();
    QCOMPARE(panel.keypad(), first.data());
    // The text is not a number even without its blanks. The keypad still counts as closed, but
    // list and label stay as they were.
    panel.angleChange(QStringLiteral(" 1x "));
    QVERIFY(!panel.keypadOpen());
    QVERIFY(panel.previousAngles().isEmpty());
    QCOMPARE(panel.angleLabel->text(), QStringLiteral("Angle"));

    // Blanks around a number are removed. The label then shows the text itself, "90", not the
    // padded form with one decimal that a refresh writes.
    panel.angleChange(QStringLiteral("  90 "));
    QCOMPARE(panel.angleLabel->text(), QStringLiteral("90"));
    QCOMPARE(panel.previousAngles(), QStringList{"90"});
    QCOMPARE(panel.transform().angleSheet, 90.0);
    QCOMPARE(rig.core->rotateLastAngle, 90.0);
    // Few segments: the preview turned at once.
    QCOMPARE(panel.transformedRecords().isEmpty(), false);
    bool turned = false;
    // Looks for the far corner (100, 50) at (-50, 100). Any record may hold it, so the check does
    // not depend on how many records come before the corner.
    for (QCmdRec *rec : panel.transformedRecords())
        turned = turned || (std::fabs(rec->end.x + 50) < 1e-9 && std::fabs(rec->end.y - 100) < 1e-9);
    QVERIFY(turned);
    if (first)
        first->reject();
}

void TstFlipWidget::generateWritesAndLoads()
{
    FlipRig rig;
    const QString file = rig.load(QStringLiteral("part.nc"), Rectangle);
    QVERIFY(!file.isEmpty());
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    panel.angleChange(QStringLiteral("90"));
    // A real click, so the connection of the button is covered too; the second turn below calls
    // generate() directly.
    QTest::mouseClick(panel.generateButton, Qt::LeftButton);
    const QString rotated = file + Rotated;
    QCOMPARE(firstLine(rotated), QByteArray("G0 G90 G91.1 G17\r\n"));
    // Each end (x, y) of the rectangle becomes (-y, x): (100, 0) goes to (0, 100) and (0, 50) to
    // (-50, 0).
    QCOMPARE(moveEnds(rotated), ends({{0, 0}, {0, 100}, {-50, 100}, {-50, 0}, {0, 0}}));
    QCOMPARE(rig.core->loads, QStringList{rotated + QStringLiteral(" 1 0 0")});
    QCOMPARE(rig.views.calls, QStringList{"showWork"});

    // The rotated job turned again into the same file.
    QVERIFY(FlipRig::waitForJob());
    // The rotated file has become the main job, so the next generate() has the same path as source
    // and target.
    QCOMPARE(rig.core->filenameOperate(), rotated);
    panel.angleChange(QStringLiteral("90"));
    panel.generate();
    // The second quarter turn starts from the file already turned, which makes half a turn in all:
    // (100, 50) ends at (-100, -50).
    QCOMPARE(moveEnds(rotated), ends({{0, 0}, {-100, 0}, {-100, -50}, {0, -50}, {0, 0}}));
    QCOMPARE(rig.core->loads, QStringList({rotated + " 1 0 0", rotated + " 1 0 0"}));
    // A job whose name already ends in the suffix is written over, so repeated turns do not pile
    // up files with ever longer names.
    QVERIFY(!QFileInfo::exists(rotated + Rotated));
}

// The preview of the job before is not what is written: the job loaded now is.
void TstFlipWidget::generateTakesTheNewJob()
{
    FlipRig rig;
    QVERIFY(!rig.load(QStringLiteral("part.nc"), Rectangle).isEmpty());
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    // The first job's preview must really have been made, otherwise there would be no old records
    // that generate() could wrongly write.
    QVERIFY(refreshed(panel));
    panel.angleChange(QStringLiteral("90"));
    QVERIFY(!panel.transformedRecords().isEmpty());
    const QString other =
        rig.load(QStringLiteral("other.nc"), "G90\nG0 X5 Y0\nG1 X5 Y20 F500\nM30\n");
    QVERIFY(!other.isEmpty());
    panel.generate();
    // The new job's ends (5, 0) and (5, 20) turn to (0, 5) and (-20, 5); the angle entered for the
    // first job still applies to the second.
    QCOMPARE(moveEnds(other + Rotated), ends({{0, 5}, {-20, 5}}));
    QCOMPARE(rig.core->loads, QStringList{other + Rotated + QStringLiteral(" 1 0 0")});
    QVERIFY(!QFileInfo::exists(rig.path(QStringLiteral("part.nc")) + Rotated));
}

void TstFlipWidget::refusals_data()
{
    // An empty message means that the row does not pin the message text: an oversized job is
    // reported in a box, and a failed write only has to leave some message.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("running") << "running"
                             << "NC program is running. Mirror/Rotation is locked.";
    QTest::newRow("too big") << "too big" << "";
    QTest::newRow("write fails") << "write fails" << "";
    QTest::newRow("still reading") << "still reading"
                                   << "The job is not read to its end. Mirror/Rotation is "
                                      "locked.";
}

// Nothing is loaded; nothing is written but by a failed writer.
void TstFlipWidget::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    FlipRig rig;
    QByteArray text = Rectangle;
    // Each comment line is 1000 bytes long: 997 letters, two brackets and the line end. The loop
    // thus stops at most 1000 bytes above MaxJobSize, and the added text holds no moves.
    if (kind == "too big") {
        const QByteArray comment = "(" + QByteArray(997, 'x') + ")\n";
        while (text.size() <= FlipWidget::MaxJobSize)
            text += comment;
    }
    const QString file = rig.load(QStringLiteral("part.nc"), text);
    QVERIFY(!file.isEmpty());
    const QString rotated = file + Rotated;
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    // The angle is entered before the obstacle is set up, so whatever is refused below is refused
    // by generate().
    panel.angleChange(QStringLiteral("30"));
    // In the "write fails" row a folder takes the target's name, so the file cannot be opened for
    // writing. The other two states are set on the core object and on the main job.
    if (kind == "running")
        rig.core->setWorkStatus(1);
    else if (kind == "write fails")
        QVERIFY(QDir().mkpath(rotated));
    else if (kind == "still reading")
        KJob->holdReady(true);
    // Drops messages left by loading and by the angle, so that the list compared below holds only
    // those of generate().
    rig.profile.messages.clear();
    panel.generate();
    // Both states are undone before the first check, because a failing QVERIFY leaves the function
    // at once and a main job still held would disturb the tests that follow.
    KJob->holdReady(false);
    rig.core->setWorkStatus(0);
    QVERIFY(rig.core->loads.isEmpty());
    QVERIFY(rig.views.calls.isEmpty());
    if (kind == "write fails") {
        QVERIFY(QFileInfo(rotated).isDir());
        QVERIFY(!rig.profile.messages.texts().isEmpty());
    } else {
        QVERIFY(!QFileInfo::exists(rotated));
    }
    if (!message.isEmpty()) {
        QCOMPARE(rig.profile.messages.texts(), QStringList{message});
        QCOMPARE(rig.profile.messages.messages().value(0).level, 1);
    }
    if (kind == "too big") {
        QCOMPARE(boxText(KMessageBox::Content_Ok),
                 QStringLiteral("Job file \"") + file +
                     QStringLiteral("\" is too big for Flip/Rotate transformations"));
        QVERIFY(acceptBox(KMessageBox::Content_Ok));
        // The refresh button refuses it the same way, the previews unchanged.
        const QString shown = panel.jobPreview->shownProgramName();
        // Needs a box of its own: the one from generate() was accepted above, so acceptBox()
        // succeeds only if reload() asks again.
        panel.reload();
        QVERIFY(acceptBox(KMessageBox::Content_Ok));
        QCOMPARE(panel.jobPreview->shownProgramName(), shown);
    }
}

void TstFlipWidget::emptyJob()
{
    FlipRig rig;
    const QString file = rig.load(QStringLiteral("empty.nc"), QByteArray());
    // The path is returned although the file has no content, so an empty job counts as loaded.
    // Neither refresh nor update makes records from it, and generate() then writes and loads
    // nothing.
    QVERIFY(!file.isEmpty());
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    panel.refreshFlip();
    panel.updateFlip();
    QVERIFY(panel.transformedRecords().isEmpty());
    panel.generate();
    QVERIFY(!QFileInfo::exists(file + Rotated));
    QVERIFY(rig.core->loads.isEmpty());
}

void TstFlipWidget::jogPad_data()
{
    QTest::addColumn<QString>("rotation");
    // An index into padButtons, which runs row by row and skips the blank centre: 3 is left and 4
    // is right. It is not the id that jogButtonPressed() takes, for which 5 has no jog.
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("jogs");
    QTest::newRow("0, up") << "0" << 1 << QStringList{"1 1"};
    QTest::newRow("0, up-left") << "0" << 0 << QStringList{"0 -1", "1 1"};
    // With the table at 90 the screen direction (x, y) becomes the machine direction (y, -x): up
    // (0, 1) jogs axis 0 forwards and left (-1, 0) jogs axis 1 forwards. At -90 it is (-y, x), so
    // down-right (1, -1) becomes both axes forwards.
    QTest::newRow("90, up") << "90" << 1 << QStringList{"0 1"};
    QTest::newRow("90, left") << "90" << 3 << QStringList{"1 1"};
    QTest::newRow("-90, up") << "-90" << 1 << QStringList{"0 -1"};
    QTest::newRow("-90, down-right") << "-90" << 7 << QStringList{"0 1", "1 1"};
    // A rotation that does not read as a number counts as 0.
    QTest::newRow("no number, down") << "x" << 6 << QStringList{"1 -1"};
}

void TstFlipWidget::jogPad()
{
    QFETCH(QString, rotation);
    QFETCH(int, position);
    QFETCH(QStringList, jogs);
    FlipRig rig;
    KXmlItem item;
    // Set before the panel gets the item. The item is declared ahead of the panel and so outlives
    // it.
    item.setAttribute(QStringLiteral("table-rotation"), rotation);
    FlipWidget panel(nullptr, &item);
    QVERIFY(built(panel));
    panel.show();
    KSvgButton *button = panel.padButtons.value(position);
    QVERIFY(button);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(rig.core->jogs, jogs);
    QTest::mouseRelease(button, Qt::LeftButton);
    // Release stops both axes whichever were moving, so a straight jog also sends the stop for the
    // axis that stood still.
    QCOMPARE(rig.core->jogs, jogs + QStringList({"0 0", "1 0"}));
    // The blank centre jogs nothing, nor an id outside the pad.
    rig.core->jogs.clear();
    QTest::mouseClick(panel.padCentre, Qt::LeftButton);
    LogCapture log;
    panel.jogButtonPressed(5);
    QVERIFY(log.contains("no jog for id 5"));
    QVERIFY(rig.core->jogs.isEmpty());
}

void TstFlipWidget::jogStopsWhenThePanelGoes()
{
    FlipRig rig;
    {
        FlipWidget panel(nullptr);
        QVERIFY(built(panel));
        panel.show();
        QTest::mousePress(panel.padButtons[4], Qt::LeftButton);
        QCOMPARE(rig.core->jogs, QStringList{"0 1"});
        // The mouse button is still down: hiding the panel must stop the machine itself, as no
        // release may reach a hidden button.
        panel.hide();
        QCOMPARE(rig.core->jogs, QStringList({"0 1", "0 0", "1 0"}));
        // Hidden without a held button: nothing more.
        panel.show();
        panel.hide();
        QCOMPARE(rig.core->jogs.size(), 3);
        // Starts a jog without any mouse button; clearing the record afterwards leaves only what
        // the destructor sends.
        panel.jogButtonPressed(8);
        rig.core->jogs.clear();
    }
    // Read after the panel is gone but while the rig lives: both stops came from the panel's
    // destruction.
    QCOMPARE(rig.core->jogs, QStringList({"0 0", "1 0"}));
}

void TstFlipWidget::relativeMoves()
{
    FlipRig rig;
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    QTest::mouseClick(panel.moveXButton, Qt::LeftButton);
    QCOMPARE(rig.dialogs.numpads, QStringList{"Move X to distance"});
    // The name and template handed to the core object. G91 makes the G0 move relative, and "%v" is
    // the place for the number from the pad.
    QCOMPARE(rig.core->confirmedDirectRun, QStringList({"direct-run", "G91G0X%v"}));
    panel.moveY();
    // Holds only the latest pair, whereas the messages in numpads pile up; that is why the second
    // message is looked up at index 1.
    QCOMPARE(rig.core->confirmedDirectRun, QStringList({"direct-run", "G91G0Y%v"}));
    QCOMPARE(rig.dialogs.numpads.value(1), QStringLiteral("Move Y to distance"));
}

void TstFlipWidget::sizes_data()
{
    QTest::addColumn<QByteArray>("items");
    // The index of the one table picture that shows; -1 equals no index, so all must be hidden. 3
    // lies outside the pictures offered and acts like an absent attribute.
    QTest::addColumn<int>("picture");
    QTest::newRow("table-image absent") << QByteArray() << -1;
    QTest::newRow("table-image 1")
        << QByteArray("<value name=\"cnc-interface-rotation-widget-cfg\" table-image=\"1\">0"
                      "</value>\n")
        << 1;
    QTest::newRow("table-image 3")
        << QByteArray("<value name=\"cnc-interface-rotation-widget-cfg\" table-image=\"3\">0"
                      "</value>\n")
        << -1;
}

void TstFlipWidget::sizes()
{
    QFETCH(QByteArray, items);
    QFETCH(int, picture);
    FlipRig rig(items);
    FlipWidget panel(nullptr);
    QVERIFY(built(panel));
    panel.resize(1200, 700);
    panel.show();
    // Lets the layout settle, since sizes read before that would still be the ones from before it
    // ran.
    QCoreApplication::processEvents();
    for (QWidget *w : std::initializer_list<QWidget *>{panel.mirrorXSwitch, panel.mirrorYSwitch,
                                                        panel.swapSwitch, panel.padCentre,
                                                        panel.generateButton})
        QCOMPARE(w->size(), QSize(80, 80));
    QCOMPARE(panel.padButtons.size(), 8);
    for (KSvgButton *button : panel.padButtons)
        QCOMPARE(button->size(), QSize(80, 80));
    QCOMPARE(panel.positionLine->width(), 300);
    QCOMPARE(panel.sheetAngleLine->width(), 300);
    QCOMPARE(panel.angleList->height(), 160);
    for (int i = 0; i < panel.tablePictures.size(); ++i)
        QCOMPARE(panel.tablePictures[i]->isVisible(), i == picture);
}

void TstFlipWidget::flipDialogHoldsThePanel()
{
    FlipRig rig;
    SFlipDialog dialog(nullptr);
    QVERIFY(dialog.flipWidget && dialog.acceptButton && dialog.cancelButton);
    // A fixed size puts the panel under pressure: its controls have to fit without overlapping.
    dialog.setFixedSize(750, 600);
    dialog.show();
    QTRY_VERIFY(dialog.flipWidget->angleList);
    QCoreApplication::processEvents();
    // The panel above the buttons, across the popup.
    const QRect panel = dialog.flipWidget->geometry();
    QVERIFY(panel.bottom() < dialog.acceptButton->geometry().top());
    QVERIFY(panel.width() > 700);
    // The popup holds every key and line of the panel side by side: none lies over another,
    // and none is squeezed below its own size.
    FlipWidget *flip = dialog.flipWidget;
    // The popup must not be narrower than its contents ask for; the wait gives a late layout time
    // to settle before positions are measured.
    QTRY_VERIFY(dialog.width() >= dialog.minimumSizeHint().width());
    QCoreApplication::processEvents();
    const QList<QWidget *> controls{flip->mirrorXSwitch,  flip->mirrorYSwitch,   flip->swapSwitch,
                                    flip->point1Label,    flip->point1Button,    flip->point2Label,
                                    flip->point2Button,   flip->pointsRotateButton,
                                    flip->positionLine,   flip->sheetAngleLine,  flip->moveXButton,
                                    flip->moveYButton,    flip->angleList,       flip->listRotateButton,
                                    flip->generateButton, flip->refreshButton};
    for (int i = 0; i < controls.size(); ++i) {
        QVERIFY(controls[i]);
        // A control with no minimum width of its own may be narrower than its hint.
        QVERIFY2(controls[i]->width() >= controls[i]->minimumSizeHint().width() ||
                     controls[i]->minimumWidth() == 0,
                 qPrintable(controls[i]->objectName()));
        // The controls may sit in different containers, so their positions are brought into the
        // panel's coordinates first. Starting j after i visits each pair once: 16 controls make
        // 120 pairs.
        const QRect a(controls[i]->mapTo(flip, QPoint()), controls[i]->size());
        for (int j = i + 1; j < controls.size(); ++j) {
            const QRect b(controls[j]->mapTo(flip, QPoint()), controls[j]->size());
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("controls %1 and %2 overlap")
                                                      .arg(i)
                                                      .arg(j)));
        }
    }
    QVERIFY(flip->geometry().right() <= dialog.width());
    QSignalSpy accepted(&dialog, &KWidget::acceptedFirst);
    QTest::mouseClick(dialog.acceptButton, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
}

// The class is declared in a source file, so the generated .moc file included after this line has
// to stay at the end, behind the class.
ZEL_TEST(TstFlipWidget)
#include "tst_flipwidget.moc"
