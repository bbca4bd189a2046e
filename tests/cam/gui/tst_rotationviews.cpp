// The two alignment panels of the work screen on a real core object and the machine tests'
// fixture profile, the main job a 100 x 50 rectangle: the one-row panel's points, typed angle,
// rotation through the core object and its two constructors; the three-point panel's angles,
// shows, poll, and the job it writes between the import header and footer.
#include "../../machine/moveends.h"
#include "rotationrig.h"

#include <cam/gui/rotation3view.h>
#include <cam/gui/rotationview.h>
#include <core/kxmlitem.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <machine/kgcodewriter.h>
#include <screen/k2display.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <views/ncview.h>
#include <support/zeltestregistry.h>

#include <QLabel>
#include <QtTest>
#include <cmath>

namespace
{

// The program has five moves that end at a corner, the start corner first and last.
// turnedRectangle() lists the same five in the same order, so change both together.
const QByteArray AlignRectangle = "G90\nG0 X0 Y0\nG1 X100 Y0 F1000\nG1 X100 Y50\nG1 X0 Y50\n"
                                  "G1 X0 Y0\nM30\n";
// Appended to the whole source path: part.nc gives part.nc__rotated__.nc in the same folder. Both
// panels write under this name.
const QString RotatedTail = QStringLiteral("__rotated__.nc");

// A file that cannot be opened gives "<missing>", so a comparison can tell it from a file that
// exists but is empty.
QByteArray alignFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The move ends of `file` are the rectangle's turned by `degrees` about the origin, within the
// writer's three decimals.
bool turnedRectangle(const QString &file, double degrees)
{
    // Each entry is one move end as "x y", in program order.
    const QStringList ends = parsedMoveEnds(file, 4);
    const double a = degrees * M_PI / 180.0;
    const std::pair<double, double> corners[] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
    // The count is checked before the loop indexes `ends`, and a missing or additional move counts
    // as a mismatch.
    if (ends.size() != 5)
        return false;
    for (int i = 0; i < 5; ++i) {
        const QStringList xy = ends[i].split(QLatin1Char(' '));
        // Turned counterclockwise for positive degrees: at 2.5 degrees the corner (100, 0) goes to
        // (99.905, 4.362).
        const double x = corners[i].first * std::cos(a) - corners[i].second * std::sin(a);
        const double y = corners[i].first * std::sin(a) + corners[i].second * std::cos(a);
        // Rounding to three decimals moves a value by up to 5e-4; the limit of 6e-4 leaves a
        // little room for floating point noise.
        if (std::fabs(xy.value(0).toDouble() - x) > 6e-4 ||
            std::fabs(xy.value(1).toDouble() - y) > 6e-4)
            return false;
    }
    return true;
}

// An empty argument leaves its attribute out of the item altogether, so the panel has to fall back
// on its own default instead of reading an empty value.
KXmlItem rotationItem(const QString &hideButtons, const QString &height)
{
    KXmlItem item;
    item.setAttribute(QStringLiteral("type"), QStringLiteral("rotationview"));
    if (!hideButtons.isEmpty())
        item.setAttribute(QStringLiteral("hide-buttons"), hideButtons);
    if (!height.isEmpty())
        item.setAttribute(QStringLiteral("height"), height);
    return item;
}

// The panel's controls made and its preview set up, the refresh waited for.
bool rotation3Ready(Rotation3View &panel)
{
    // The display reads "Angle" until the set-up has run, so the change of text serves as the
    // signal. qWaitFor keeps the event loop running, which the delayed refresh needs, and gives
    // false after 5 seconds.
    return QTest::qWaitFor([&] { return panel.angleDisplay->text() != QLatin1String("Angle"); },
                           5000);
}

} // namespace

// Each test makes its own rig before its panel. Locals are destroyed in reverse order, so the
// panel goes while the core object and the profile still exist; keep that order in new tests.
class TstRotationViews : public QObject
{
    Q_OBJECT

private slots:
    void rowAngles_data();
    void rowAngles();
    void rowTypedAngleRotates();
    void rowPointsAndRefusals();
    void rowConstructors_data();
    void rowConstructors();
    void threePointAngles_data();
    void threePointAngles();
    void threePointShowAndOrigin();
    void threePointHiddenLeavesTheJob();
    void threePointPoll();
    void threePointWrite_data();
    void threePointWrite();
};

void TstRotationViews::rowAngles_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("text");
    // atan(1.745 / 100) is 0.9997 degrees, shown as 1.00 in a field eight characters wide after
    // "A=".
    QTest::newRow("plus X edge") << 100.0 << 1.745 << "A=    1.00";
    // Unfolded: the points were taken against the edge's direction.
    QTest::newRow("minus X edge") << -100.0 << -1.745 << "A= -179.00";
}

void TstRotationViews::rowAngles()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text);
    AlignRig rig;
    KXmlItem item = rotationItem(QString(), QString());
    RotationView panel(nullptr, 80, &item);
    // With P1 at the origin the second point is itself the direction that is measured.
    rig.setWork(0, 0);
    panel.p1Pressed();
    QCOMPARE(panel.p1Value->text(), QStringLiteral("    0.00\n    0.00"));
    rig.setWork(x, y);
    panel.p2Pressed();
    QCOMPARE(panel.p2Value->text(), QString::asprintf("%8.2f\n%8.2f", x, y));
    QCOMPARE(panel.angleDisplay->text(), text);
    // 7 has the three lowest bits set: after both presses the two points are taken and the angle
    // is valid.
    QCOMPARE(panel.stateBits(), 7);
}

void TstRotationViews::rowTypedAngleRotates()
{
    AlignRig rig;
    const QString file = rig.load(QStringLiteral("part.nc"), AlignRectangle);
    QVERIFY(!file.isEmpty());
    // The panel has one constructor for an item and one for attributes; the typed null pointer
    // selects the item one and stands for a panel without an item.
    RotationView panel(nullptr, 80, static_cast<KXmlItem *>(nullptr));
    // Rotate before an angle: nothing.
    panel.generate();
    QVERIFY(rig.core->loads.isEmpty());
    // Typed on the display's keypad: the display shows the entry, then the panel's text.
    panel.angleDisplay->qwertyAccepted(QStringLiteral("2.5"));
    QCOMPARE(panel.angleDisplay->text(), QStringLiteral("A=    2.50"));
    // The display shows degrees, but angle() is in radians: 2.5 degrees is about 0.0436.
    QVERIFY(std::fabs(panel.angle() - 2.5 * M_PI / 180.0) < 1e-12);
    // Text that is no number changes nothing.
    panel.angleDisplay->qwertyAccepted(QStringLiteral("abc"));
    QCOMPARE(panel.angleDisplay->text(), QStringLiteral("A=    2.50"));
    QVERIFY(std::fabs(panel.angle() - 2.5 * M_PI / 180.0) < 1e-12);

    // The press alone starts the rotation; no release is sent.
    QTest::mousePress(panel.rotateButton, Qt::LeftButton);
    const QString rotated = file + RotatedTail;
    // The load follows later from the event loop, so it is waited for. The record is the file name
    // followed by the load's three flags.
    QTRY_COMPARE(rig.core->loads, QStringList{rotated + QStringLiteral(" 1 0 0")});
    QVERIFY(turnedRectangle(rotated, 2.5));
}

void TstRotationViews::rowPointsAndRefusals()
{
    AlignRig rig;
    const QString file = rig.load(QStringLiteral("part.nc"), AlignRectangle);
    QVERIFY(!file.isEmpty());
    RotationView panel(nullptr, 80, static_cast<KXmlItem *>(nullptr));
    // P2 before P1: shown, no angle.
    rig.setWork(3, 4);
    panel.p2Pressed();
    // The flag for P2 is set on its own, but a direction needs both points, so the angle display
    // stays empty.
    QCOMPARE(panel.stateBits(), int(RotationView::Point2Taken));
    QVERIFY(panel.angleDisplay->text().isEmpty());
    rig.setWork(0, 0);
    panel.p1Pressed();
    rig.setWork(100, 1.745);
    // From (0, 0) to (100, 1.745) gives the 1.00 degrees that has to outlive the next press of P1.
    panel.p2Pressed();
    // P1 again clears P2, the angle stays.
    rig.setWork(10, 10);
    panel.p1Pressed();
    QVERIFY(panel.p2Value->text().isEmpty());
    // The bit of P2 goes with its text, while the valid angle keeps its bit and can still be
    // applied.
    QCOMPARE(panel.stateBits(), RotationView::Point1Taken | RotationView::AngleValid);
    QCOMPARE(panel.angleDisplay->text(), QStringLiteral("A=    1.00"));
    // While a job runs nothing is applied and nothing said.
    rig.core->setWorkStatus(1);
    // Cleared just before the call, so that whatever is found afterwards comes from generate().
    rig.profile.messages.clear();
    panel.generate();
    rig.core->setWorkStatus(0);
    // The status is back at 0 before this wait, so the refusal has to be decided inside generate()
    // and not in a later step. The wait is needed because a rotation's load arrives through the
    // event loop.
    QVERIFY(!QTest::qWaitFor([&] { return !rig.core->loads.isEmpty(); }, 300));
    QVERIFY(!QFileInfo::exists(file + RotatedTail));
    QVERIFY(rig.profile.messages.texts().isEmpty());
    // Closing forgets the points, the display keeps its text.
    panel.show();
    // The panel is shown first, otherwise isHidden() would hold without the close having done
    // anything.
    panel.hidePressed();
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.stateBits(), 0);
    QVERIFY(panel.p1Value->text().isEmpty());
    QCOMPARE(panel.angleDisplay->text(), QStringLiteral("A=    1.00"));
    // The display still reads 1.00, but the valid bit is gone: generate() goes by the state and
    // not by the text.
    panel.generate();
    QVERIFY(rig.core->loads.isEmpty());
}

void TstRotationViews::rowConstructors_data()
{
    QTest::addColumn<bool>("fromItem");
    QTest::addColumn<QString>("hideButtons");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("closeButton");
    QTest::addColumn<int>("size");
    QTest::newRow("item") << true << "" << "" << true << 80;
    // The list in hide-buttons is separated by semicolons, and "close" is found although it is not
    // the first entry.
    QTest::newRow("item, close hidden") << true << "mirror;close" << "64" << false << 64;
    // "6x" is not a number, so the size passed to the constructor, 80, stays.
    QTest::newRow("item, height no number") << true << "" << "6x" << true << 80;
    // Built from attributes the panel has no close button, even when nothing asks for it to be
    // hidden.
    QTest::newRow("attributes") << false << "" << "" << false << 80;
    QTest::newRow("attributes, height") << false << "" << "50" << false << 50;
}

void TstRotationViews::rowConstructors()
{
    QFETCH(bool, fromItem);
    QFETCH(QString, hideButtons);
    QFETCH(QString, height);
    QFETCH(bool, closeButton);
    QFETCH(int, size);
    AlignRig rig;
    KXmlItem item = rotationItem(hideButtons, height);
    // The attributes are copied from the same item, so both constructors are tested on identical
    // input.
    QXmlStreamAttributes attributes = item.Attributes;
    std::unique_ptr<RotationView> panel(fromItem ? new RotationView(nullptr, 80, &item)
                                                 : new RotationView(nullptr, 80, attributes));
    QCOMPARE(panel->closeButton != nullptr, closeButton);
    QCOMPARE(panel->buttonSize(), size);
    QCOMPARE(panel->rotateButton->size(), QSize(size, size));
    // The mirror switch keeps 60 x 60 whatever the button size, unlike the rotate button and the
    // angle display.
    QCOMPARE(panel->mirrorXSwitch->size(), QSize(60, 60));
    // One and a half times the button size in whole numbers: 80 gives 120, 64 gives 96 and 50
    // gives 75.
    QCOMPARE(panel->angleDisplay->size(), QSize(size * 3 / 2, size));
    // Left to right: the close button first, the rotate button last.
    panel->resize(1200, size);
    panel->show();
    // The positions below are read after the show and its pending events, when the layout has
    // placed the controls.
    QCoreApplication::processEvents();
    QVERIFY(panel->mirrorXSwitch->x() < panel->p1Button->x());
    QVERIFY(panel->p2Value->x() < panel->angleDisplay->x());
    QVERIFY(panel->angleDisplay->x() < panel->rotateButton->x());
    // QRect::right() is left + width - 1, so 1199 means the button touches the right edge of a
    // panel 1200 wide.
    QCOMPARE(panel->rotateButton->geometry().right(), 1199);
    if (closeButton)
        QCOMPARE(panel->closeButton->x(), 0);
    else
        QCOMPARE(panel->mirrorXSwitch->x(), 0);
}

// The row names count the points from P1, the code from 0: "P2" is point(1), taken by slotP1(),
// and "P3" is point(2), taken by slotP2().
void TstRotationViews::threePointAngles_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("text");
    // P2 is measured from the Y axis: (-1.745, 100) lies one degree counterclockwise of straight
    // up. P3 is measured from the X axis, so both edges of one turned sheet give the same angle.
    QTest::newRow("P2 on the Y edge") << 1 << -1.745 << 100.0 << "1.00";
    QTest::newRow("P3 on the X edge") << 2 << 100.0 << 1.745 << "1.00";
    QTest::newRow("P2 straight above") << 1 << 0.0 << 50.0 << "0.00";
    QTest::newRow("P3 straight right") << 2 << 50.0 << 0.0 << "0.00";
    // Points that coincide have no direction. These two rows hold the results the panel then
    // gives, which differ for P2 and P3 and are not 0.
    QTest::newRow("P2 = P1") << 1 << 0.0 << 0.0 << "-90.00";
    QTest::newRow("P3 = P1") << 2 << 0.0 << 0.0 << "90.00";
    QTest::newRow("P3 at 1.2345 degrees")
        << 2 << 100 * std::cos(1.2345 * M_PI / 180) << 100 * std::sin(1.2345 * M_PI / 180)
        << "1.23";
}

void TstRotationViews::threePointAngles()
{
    QFETCH(int, point);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text);
    AlignRig rig;
    Rotation3View panel(nullptr, nullptr);
    // After a show the points are 0: P1 need not be taken.
    panel.show();
    rig.setMachinePosition(x, y);
    // Read after the show, because the show makes an update of its own; taking the point must then
    // add exactly one.
    const int updates = panel.updateCount();
    point == 1 ? panel.slotP1() : panel.slotP2();
    QCOMPARE(panel.point(point), QPointF(x, y));
    QCOMPARE(panel.angleDisplay->text(), text);
    QCOMPARE(QString::asprintf("%1.2f", panel.transform().angle), text);
    QCOMPARE(panel.updateCount(), updates + 1);
}

void TstRotationViews::threePointShowAndOrigin()
{
    AlignRig rig;
    Rotation3View panel(nullptr, nullptr);
    // Before the first show the points hold this far-off value, which a show replaces with 0.
    QCOMPARE(panel.point(0), QPointF(-1e100, -1e100));
    QCOMPARE(panel.buttonSize(), 80);
    QCOMPARE(panel.okButton->size(), QSize(80, 80));
    rig.setMachinePosition(12, 34);
    panel.slotP0();
    QCOMPARE(panel.point(0), QPointF(12, 34));
    // Taking the first point sends two lines to the machine, in this order. The show further down
    // sends just the second of them, hence the clear in between.
    QCOMPARE(rig.core->directLines, QStringList({"G90 G10L70 P#5220 X0Y0", "M6T6"}));
    rig.core->directLines.clear();
    // Seen from (12, 34) this point is at (-2, 100), about 1.15 degrees off the Y axis. The angle
    // must differ from 0 here, or the reset by the show would prove nothing.
    rig.setMachinePosition(10, 134);
    panel.slotP1();
    QVERIFY(panel.transform().angle != 0.0);
    // Sized before the show, since the rectangles below are worked out for 800 x 500: the preview
    // takes the left half less a margin of 10, so 400 - 20 = 380 by 500 - 20 = 480.
    panel.resize(800, 500);
    panel.show();
    QCOMPARE(panel.transform().angle, 0.0);
    QCOMPARE(panel.angleDisplay->text(), QStringLiteral("0.0"));
    for (int n = 0; n < 3; ++n)
        QCOMPARE(panel.point(n), QPointF(0, 0));
    QCOMPARE(rig.core->directLines, QStringList{"M6T6"});
    QVERIFY(panel.polling());
    // The sheet corner in the right half.
    QCOMPARE(panel.preview->geometry(), QRect(10, 10, 380, 480));
    QCOMPARE(panel.p1Button->pos(), QPoint(410, 410));
    QCOMPARE(panel.p2Button->pos(), QPoint(410, 330));
    QCOMPARE(panel.p3Button->pos(), QPoint(570, 410));
    QCOMPARE(panel.angleDisplay->geometry(), QRect(570, 350, 80, 40));
    // 800 - 80 - 10 = 710 puts the button in the upper right corner with the same margin.
    QCOMPARE(panel.okButton->pos(), QPoint(710, 10));
    QCOMPARE(panel.p1Label->pos(), QPoint(440, 400));
    panel.hide();
    QVERIFY(!panel.polling());
}

// Hidden on the work screen until its key shows it, the panel does not transform the job the
// refresh after its start finds; the show does.
void TstRotationViews::threePointHiddenLeavesTheJob()
{
    AlignRig rig;
    QVERIFY(!rig.load(QStringLiteral("part.nc"), AlignRectangle).isEmpty());
    Rotation3View panel(nullptr, nullptr);
    QVERIFY(rotation3Ready(panel));
    // The panel is ready by now, so a further second without an update shows that the refresh is
    // not merely late.
    QVERIFY(!QTest::qWaitFor([&] { return panel.updateCount() != 0; }, 1000));
    QVERIFY(panel.transformedRecords().isEmpty());
    panel.show();
    QCOMPARE(panel.updateCount(), 1);
    QVERIFY(!panel.transformedRecords().isEmpty());
}

void TstRotationViews::threePointPoll()
{
    AlignRig rig;
    QVERIFY(!rig.load(QStringLiteral("part.nc"), AlignRectangle).isEmpty());
    Rotation3View panel(nullptr, nullptr);
    QVERIFY(rotation3Ready(panel));
    panel.show();
    int updates = panel.updateCount();
    // setText() does not go through the keypad, so the new angle can reach the transform by the
    // poll alone.
    panel.angleDisplay->setText(QStringLiteral("2.5"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.transform().angle, 2.5, 1500);
    QVERIFY(panel.updateCount() > updates);
    bool turned = false;
    const double a = 2.5 * M_PI / 180;
    // The end (100, 0) has to turn up at (99.905, 4.362). The records are compared in memory,
    // before any rounding to decimals, so the limit can be as small as 1e-9.
    for (QCmdRec *rec : panel.transformedRecords())
        turned = turned || (std::fabs(rec->end.x - 100 * std::cos(a)) < 1e-9 &&
                            std::fabs(rec->end.y - 100 * std::sin(a)) < 1e-9);
    QVERIFY(turned);
    // Text that is no number is left alone.
    updates = panel.updateCount();
    panel.angleDisplay->setText(QStringLiteral("x1"));
    // Runs the check directly instead of waiting for the timer.
    panel.testAngle();
    QCOMPARE(panel.updateCount(), updates);
    // Hidden, the poll stands.
    panel.hide();
    panel.angleDisplay->setText(QStringLiteral("7"));
    QVERIFY(!QTest::qWaitFor([&] { return panel.updateCount() != updates; }, 1500));
    // The 7 typed while hidden was not taken; the angle is still the last one applied.
    QCOMPARE(panel.transform().angle, 2.5);
    panel.show();
    QCOMPARE(panel.transform().angle, 0.0);
    QCOMPARE(panel.angleDisplay->text(), QStringLiteral("0.0"));
    // The show has put angle and text back to 0, so this change also proves that the poll runs
    // again, and that a negative angle is read.
    panel.angleDisplay->setText(QStringLiteral("-4"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.transform().angle, -4.0, 1500);
}

void TstRotationViews::threePointWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    // The semicolons separate lines, and the empty field between G90 and M65 writes no line.
    QTest::newRow("header and footer") << "write" << "G90;;M65" << "M30";
    QTest::newRow("none") << "write" << "" << "";
    QTest::newRow("target a directory") << "directory" << "G90" << "M30";
    QTest::newRow("job running") << "running" << "G90" << "M30";
    QTest::newRow("job still read") << "reading" << "G90" << "M30";
}

void TstRotationViews::threePointWrite()
{
    QFETCH(QString, kind);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    AlignRig rig;
    const QString file = rig.load(QStringLiteral("part.nc"), AlignRectangle);
    QVERIFY(!file.isEmpty());
    const QString rotated = file + RotatedTail;
    rig.core->dxf_header = header;
    rig.core->dxf_footer = footer;
    QWidget holder;
    auto *panel = new Rotation3View(&holder, nullptr);
    QVERIFY(rotation3Ready(*panel));
    // Showing the holder shows the panel too, which sets its points to 0; slotP2() alone then
    // gives an angle of about 1.00.
    holder.show();
    rig.setMachinePosition(100, 1.745);
    panel->slotP2();
    // A directory under the target name makes the file impossible to open for writing.
    if (kind == "directory")
        QVERIFY(QDir().mkpath(rotated));
    if (kind == "running")
        rig.core->setWorkStatus(1);
    // Held back only now, after the panel has become ready on a job that was read to its end.
    if (kind == "reading")
        KJob->holdReady(true);
    rig.profile.messages.clear();
    QTest::mousePress(panel->okButton, Qt::LeftButton);
    // Both locks are lifted before the checks, so a failing check does not leave the job or the
    // core object locked.
    rig.core->setWorkStatus(0);
    KJob->holdReady(false);
    if (kind != "write") {
        // A refusal leaves the job and the screen as they are and reports itself with exactly one
        // message.
        QVERIFY(rig.core->loads.isEmpty());
        QVERIFY(rig.views.calls.isEmpty());
        QCOMPARE(rig.profile.messages.texts().size(), 1);
        QCOMPARE(rig.profile.messages.messages().value(0).level, 1);
        if (kind == "running" || kind == "reading") {
            QCOMPARE(rig.profile.messages.texts(),
                     QStringList{kind == "running"
                                     ? "NC program is running. Mirror/Rotation is locked."
                                     : "The job is not read to its end. Mirror/Rotation is "
                                       "locked."});
            QVERIFY(!QFileInfo::exists(rotated));
        } else {
            QVERIFY(rig.profile.messages.texts().value(0).contains(rotated));
            QVERIFY(QFileInfo(rotated).isDir());
        }
        return;
    }
    // The header lines, the records as the core object's writer gives them, the footer lines.
    const QByteArray records = KGCodeWriter(rig.core->gcodeWriterSettings())
                                   .text(panel->transformedRecords(), &panel->transform(), true,
                                         KJob);
    // The expected text comes from the same writer, so this fixed first line makes sure the
    // comparison is not between two empty texts.
    QVERIFY(records.startsWith("G0 G90 G91.1 G17\r\n"));
    // Header and footer lines end in CR LF, and an empty setting adds nothing, not even a blank
    // line.
    QCOMPARE(alignFileBytes(rotated), (header.isEmpty() ? QByteArray() : "G90\r\nM65\r\n") +
                                          records +
                                          (footer.isEmpty() ? QByteArray() : "M30\r\n"));
    // The rectangle turned by the measured angle.
    QVERIFY(turnedRectangle(rotated, CalcAngle(100, 1.745) * 180 / M_PI));
    QCOMPARE(rig.core->loads, QStringList{rotated + QStringLiteral(" 1 0 0")});
    QCOMPARE(rig.views.calls, QStringList{"showWork"});
    // OK closes the window that holds the panel, not just the panel.
    QVERIFY(holder.isHidden());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition.
ZEL_TEST(TstRotationViews)
#include "tst_rotationviews.moc"
