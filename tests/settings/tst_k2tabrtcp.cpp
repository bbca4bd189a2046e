// The tool centre point page "5 axes RTCP": the sign mask read from older items and written
// to its own, the arm length shown again, the head geometry accept sends (and does not send
// during the configuration push), the on/off and debug save buttons, and the greyed controls.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <settings/k2tabrtcp.h>
#include <support/devicerig.h>
#include <support/logcapture.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace
{

// Reads the page's sign boxes and what the recording core kept, as plain values a test can
// compare. The inherited constructor takes the item text; signs() dereferences page, so show() has
// to come first.
struct RtcpRig : ShownPageRigOf<K2TabRTCP, RecordingCore> {
    using ShownPageRigOf::ShownPageRigOf;
    // One digit per box in the order X, Y, Z. X is bit 0 of the mask, so the string runs opposite
    // to the usual binary notation: mask 6 (bits 1 and 2) reads "011", mask 1 reads "100".
    QString signs() const
    {
        return QString::number(int(page->signX->isChecked())) +
               QString::number(int(page->signY->isChecked())) +
               QString::number(int(page->signZ->isChecked()));
    }
    // The bound board variables of the head geometry (0xd40000 + code) by code.
    QMap<int, int> geometry() const
    {
        // Keyed by the low 16 bits, so 0xD40004 of slave 2 lands under 4. If two entries share a
        // code, the later one in the core's list wins.
        QMap<int, int> out;
        for (const cnc_var_t &v : core->cncVariables) {
            if (v.slave == 2 && (v.number & 0xFFFF0000) == 0xD40000)
                out[v.number & 0xFFFF] = v.value;
        }
        return out;
    }
    // The writes of board variables 128 and 129 (tool centre point on/off) of the main board.
    QList<QVector<quint16>> switches() const
    {
        // A list rather than a map: order and repeats stay visible, so comparing with a
        // one-element list also proves that the switch was written once. Writes are matched by
        // their first variable, so the values come out as {128, 129}.
        QList<QVector<quint16>> out;
        for (const VariableWrite &w : core->writes()) {
            if (w.slave == VariableWrite::MainBoard && w.first == 128)
                out << w.values;
        }
        return out;
    }
};

// Name, value and attributes go in unescaped, and attributes must already be in the form
// name="text". The trailing newline lets several items be joined with +.
QByteArray rtcpValue(const QByteArray &name, const QByteArray &value,
                     const QByteArray &attributes = QByteArray())
{
    return "<value name=\"" + name + "\" " + attributes + ">" + value + "</value>\n";
}

} // namespace

class TstK2TabRTCP : public QObject
{
    Q_OBJECT

private slots:
    void signMask_data();
    void signMask();
    void clearBitsKeepTheirBoxes();
    void armLength_data();
    void armLength();
    void loadAndAccept();
    void kinematicsNotOfferedIsKept();
    void acceptSendsTheGeometry();
    void configPushSendsTheGeometry();
    void buttons();
    void debugSave();
    void debugSaveOverADirectory();
    void switchGreysTheGeometry();
    void hiddenAcceptWritesNothing();
};

// The column "shown" is in the digit order of RtcpRig::signs(), "mask" is the number expected in
// the item and in the core after accept.
void TstK2TabRTCP::signMask_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("mask");
    // 5 is 1 + 4, bits 0 and 2, hence X and Z ticked and Y clear.
    QTest::newRow("older variable item")
        << rtcpValue("cnc-variable-0xd4000b", "5") << "101" << 5;
    // The two items disagree on purpose: 2 must win over 4, so the older set-variable item is read
    // in preference to the page's own one.
    QTest::newRow("older set-variable item first")
        << rtcpValue("cnc-set-variable-0xd4000b", "2") + rtcpValue("cnc-rtcp-sign-mask", "4")
        << "010" << 2;
    QTest::newRow("own item") << rtcpValue("cnc-rtcp-sign-mask", "6") << "011" << 6;
    QTest::newRow("no item") << QByteArray() << "000" << 0;
}

// Loads the mask from whichever item the row supplies, accepts the page untouched, and loads once
// more from what was stored.
void TstK2TabRTCP::signMask()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, shown);
    QFETCH(int, mask);
    RtcpRig rig(items);
    K2TabRTCP *page = rig.show();
    QCOMPARE(rig.signs(), shown);
    page->accept();
    QCOMPARE(rig.value("cnc-rtcp-sign-mask"), double(mask));
    QCOMPARE(rig.core->rtcp_sign_mask, mask);
    // The older items have to go once the mask is under its own name. As the set-variable item
    // wins on loading, one left behind would override the saved mask on the next load.
    QVERIFY(!rig.core->getItem("cnc-variable-0xd4000b"));
    QVERIFY(!rig.core->getItem("cnc-set-variable-0xd4000b"));
    // After the reload the page is reached through the rig and no longer through the local
    // pointer.
    rig.reloadAndShow();
    QCOMPARE(rig.signs(), shown);
    QCOMPARE(rig.core->rtcp_sign_mask, mask);
}

// Loading ticks the boxes of set bits but does not untick those of clear bits. Stored mask 1 ticks
// X, Y is ticked by hand, and a second show leaves both: "110" instead of "100".
void TstK2TabRTCP::clearBitsKeepTheirBoxes()
{
    RtcpRig rig(rtcpValue("cnc-rtcp-sign-mask", "1"));
    K2TabRTCP *page = rig.show();
    page->signY->setChecked(true);
    // Hiding and showing again loads the page without an accept in between, so the stored mask is
    // still 1 at that point.
    page->hide();
    page->show();
    QCOMPARE(rig.signs(), QStringLiteral("110"));
}

// An empty "typed" leaves the field as loaded. "shown" is the field's text after saving and
// reloading, not straight after typing.
void TstK2TabRTCP::armLength_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("length");
    QTest::newRow("typed 150.5") << QByteArray() << "150.5" << "150.5" << 150.5;
    QTest::newRow("stored 200") << rtcpValue("cnc-rtcp-shoulder-length", "200") << ""
                                << "200" << 200.0;
    QTest::newRow("typed with blanks") << rtcpValue("cnc-rtcp-shoulder-length", "200")
                                       << " 87.25 " << "87.25" << 87.25;
    // Text that does not read as a number must neither clear the length nor turn it into 0; the
    // stored 200 stays in force and is shown again.
    QTest::newRow("abc keeps the stored length")
        << rtcpValue("cnc-rtcp-shoulder-length", "200") << "abc" << "200" << 200.0;
}

void TstK2TabRTCP::armLength()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, length);
    RtcpRig rig(items);
    K2TabRTCP *page = rig.show();
    if (!typed.isEmpty())
        page->armLength->setText(typed);
    // One accept has to bring the length to three places that must agree: the core's field,
    // variable 7215 and the stored item.
    page->accept();
    QCOMPARE(double(rig.core->rtcp_shoulder_length), length);
    QCOMPARE(rig.core->getFVariable(7215), length);
    QCOMPARE(rig.value("cnc-rtcp-shoulder-length"), length);
    rig.reloadAndShow();
    QCOMPARE(rig.page->armLength->text(), shown);
    QCOMPARE(double(rig.core->rtcp_shoulder_length), length);
}

// Takes the switch, the debug flag and the kinematics through load, change, accept and reload. The
// debug flag has no item of its own: it is the attribute "debug" of cnc-rtcp-enabled, written as
// yes or no.
void TstK2TabRTCP::loadAndAccept()
{
    RtcpRig rig(rtcpValue("cnc-rtcp-enabled", "1", "debug=\"yes\"") +
                rtcpValue("cnc-rtcp-kinematics", "2", "min=\"0\" max=\"2\""));
    K2TabRTCP *page = rig.show();
    QVERIFY(page->enabled->isChecked());
    QVERIFY(page->debug->isChecked());
    QCOMPARE(page->kinematics->currentText(), QStringLiteral("2"));
    page->enabled->setChecked(false);
    page->debug->setChecked(false);
    // Index and formula number coincide in this list, so index 1 is stored as 1.
    page->kinematics->setCurrentIndex(1);
    page->accept();
    QCOMPARE(rig.value("cnc-rtcp-enabled"), 0.0);
    QCOMPARE(rig.attribute("cnc-rtcp-enabled", "debug"), QStringLiteral("no"));
    QCOMPARE(rig.value("cnc-rtcp-kinematics"), 1.0);
    // Accept changes the value within the existing item; its range attributes have to survive.
    QCOMPARE(rig.attribute("cnc-rtcp-kinematics", "max"), QStringLiteral("2"));
    QCOMPARE(rig.core->rtcp_enabled, 0);
    QCOMPARE(rig.core->rtcp_debug, 0);
    QCOMPARE(rig.core->rtcp_kinematics, 1);
    rig.reloadAndShow();
    QVERIFY(!rig.page->enabled->isChecked());
    QVERIFY(!rig.page->debug->isChecked());
    QCOMPARE(rig.page->kinematics->currentText(), QStringLiteral("1"));
    QCOMPARE(rig.core->rtcp_kinematics, 1);
}

// Formula 3 is not in the list, so the choice shows nothing (index -1). An accept must then keep 3
// instead of storing -1.
void TstK2TabRTCP::kinematicsNotOfferedIsKept()
{
    RtcpRig rig(rtcpValue("cnc-rtcp-enabled", "1") + rtcpValue("cnc-rtcp-kinematics", "3"));
    K2TabRTCP *page = rig.show();
    QCOMPARE(page->kinematics->currentIndex(), -1);
    page->accept();
    QCOMPARE(rig.value("cnc-rtcp-kinematics"), 3.0);
    QCOMPARE(rig.core->rtcp_kinematics, 3);
    // Drops what showing and accepting recorded, so that the next check sees just the button's own
    // write.
    rig.core->clear();
    QTest::mouseClick(page->rtcpOn, Qt::LeftButton);
    // The kept number is also what goes to the board: 3 in variable 128, 0 in 129.
    QCOMPARE(rig.switches(), (QList<QVector<quint16>>{{3, 0}}));
    // A choice made is stored.
    page->kinematics->setCurrentIndex(1);
    page->accept();
    QCOMPARE(rig.value("cnc-rtcp-kinematics"), 1.0);
    QCOMPARE(rig.core->rtcp_kinematics, 1);
}

void TstK2TabRTCP::acceptSendsTheGeometry()
{
    RtcpRig rig;
    // With the flag cleared accept sends to the board; configPushSendsTheGeometry() shows the
    // opposite case.
    rig.core->setNotConfigured(false);
    // Axis 0 scales the arm length, axes 3 to 5 the rotary factors. The pulses must be set before
    // accept, which computes the geometry from them.
    rig.core->axisPulsesPerUnit[0] = 200;
    for (int r = 3; r < 6; ++r)
        rig.core->axisPulsesPerUnit[size_t(r)] = 100;
    K2TabRTCP *page = rig.show();
    page->enabled->setChecked(true);
    page->armLength->setText(QStringLiteral("150.5"));
    page->signX->setChecked(true);
    page->signZ->setChecked(true);
    page->debug->setChecked(true);
    rig.core->clear();
    page->accept();
    const QMap<int, int> geometry = rig.geometry();
    // 150.5 x 200 steps; 2^25 / (100 pi) = 106807.07 lies below 2^17, so the shift is 22 - 17.
    QCOMPARE(geometry.value(0), 30100);
    // Codes 4 to 6 hold the factors and 8 to 10 their shifts. With shift 5 the factor is 106807.07
    // x 32, about 3417826.4, sent as the whole number 3417826.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(geometry.value(4 + i), 3417826);
        QCOMPARE(geometry.value(8 + i), 5);
    }
    // Keeps records 11 (sign mask) and 36 (debug flag) in the order sent, because the order is
    // checked too.
    QList<QVector<quint16>> settings;
    for (const QVector<quint16> &r : mailboxRecords(*rig.core)) {
        if (r.value(0) == 11 || r.value(0) == 36)
            settings << r;
    }
    QVERIFY(!settings.isEmpty());
    // The last two count: mask 5 for X and Z, then debug 1. Earlier records of these kinds are
    // tolerated.
    QCOMPARE(settings.mid(settings.size() - 2),
             (QList<QVector<quint16>>{shortRecord(11, 5), shortRecord(36, 1)}));

    // An arm length that does not read still sends the geometry of the length in force.
    page->armLength->setText(QStringLiteral("abc"));
    // Without Z the mask falls from 5 to 1, which shows that the unreadable length does not hold
    // back the rest of the accept.
    page->signZ->setChecked(false);
    rig.core->clear();
    page->accept();
    QCOMPARE(rig.geometry().value(0), 30100);
    QCOMPARE(mailboxRecords(*rig.core, 11).value(0), shortRecord(11, 1));
}

// While the core is marked as not configured, accept takes the length and the mask (Y alone, so 2)
// into the core but sends neither geometry nor mailbox records.
void TstK2TabRTCP::configPushSendsTheGeometry()
{
    RtcpRig rig;
    rig.core->setNotConfigured(true);
    rig.core->axisPulsesPerUnit[0] = 200;
    K2TabRTCP *page = rig.show();
    page->armLength->setText(QStringLiteral("150.5"));
    page->signY->setChecked(true);
    rig.core->clear();
    page->accept();
    QVERIFY(rig.geometry().isEmpty());
    QVERIFY(mailboxRecords(*rig.core).isEmpty());
    QCOMPARE(double(rig.core->rtcp_shoulder_length), 150.5);
    QCOMPARE(rig.core->rtcp_sign_mask, 2);
}

// Switching on writes the kinematics number to variable 128, switching off writes 0; variable 129
// gets 0 both times.
void TstK2TabRTCP::buttons()
{
    RtcpRig rig(rtcpValue("cnc-rtcp-enabled", "1") + rtcpValue("cnc-rtcp-kinematics", "2"));
    K2TabRTCP *page = rig.show();
    page->accept();
    rig.core->clear();
    QTest::mouseClick(page->rtcpOn, Qt::LeftButton);
    QCOMPARE(rig.switches(), (QList<QVector<quint16>>{{2, 0}}));
    rig.core->clear();
    QTest::mouseClick(page->rtcpOff, Qt::LeftButton);
    QCOMPARE(rig.switches(), (QList<QVector<quint16>>{{0, 0}}));

    // Switched off and accepted: the board is not switched on, whoever presses.
    page->enabled->click();
    QVERIFY(!page->rtcpOn->isEnabled());
    page->accept();
    QCOMPARE(rig.core->rtcp_enabled, 0);
    rig.core->clear();
    // A disabled button ignores the mouse, so the signal is emitted by hand. This reaches the slot
    // itself, which has to check the switch and not rely on the button being grey.
    emit page->rtcpOn->pressed();
    QVERIFY(rig.switches().isEmpty());
}

void TstK2TabRTCP::debugSave()
{
    RtcpRig rig;
    // The trace is in the core before the page is shown, and RTCP is not switched on: saving does
    // not depend on the switch.
    rig.core->rtcpTraces << rtcp_debug_t{10, -5.5, 2, 0, 0};
    K2TabRTCP *page = rig.show();
    QVERIFY(page->debugSave->isEnabled());
    QTest::mouseClick(page->debugSave, Qt::LeftButton);
    QFile moves(QDir(rig.workingDir.path()).filePath(QStringLiteral("rtcp-debug.nc")));
    QVERIFY(moves.open(QIODevice::ReadOnly));
    // Coordinates are padded to eight characters with three decimals, and the line ends in CR LF:
    // -5.5 becomes two blanks and "-5.500".
    QCOMPARE(moves.readAll(), QByteArray("G90 G1 X  10.000  Y  -5.500  Z   2.000\r\n"));
    QVERIFY(QFile::exists(QDir(rig.workingDir.path()).filePath(QStringLiteral("rtcp-debug.txt"))));
    // Saving empties the trace list, so a later save does not write the same points again.
    QVERIFY(rig.core->rtcpTraces.isEmpty());
}

void TstK2TabRTCP::debugSaveOverADirectory()
{
    RtcpRig rig;
    // A directory of the same name makes opening the file for writing fail whatever rights the
    // test runs with.
    QVERIFY(QDir(rig.workingDir.path()).mkdir(QStringLiteral("rtcp-debug.nc")));
    rig.core->rtcpTraces << rtcp_debug_t{10, -5.5, 2, 0, 0};
    K2TabRTCP *page = rig.show();
    // Has to exist before the click, or the message would be missed.
    LogCapture log;
    QTest::mouseClick(page->debugSave, Qt::LeftButton);
    QVERIFY(!log.lines().filter(QStringLiteral("cannot write")).isEmpty());
    QVERIFY(QFileInfo(QDir(rig.workingDir.path()).filePath(QStringLiteral("rtcp-debug.nc")))
                .isDir());
    // One file failing must not stop the other from being written.
    QVERIFY(QFile::exists(QDir(rig.workingDir.path()).filePath(QStringLiteral("rtcp-debug.txt"))));
}

void TstK2TabRTCP::switchGreysTheGeometry()
{
    RtcpRig rig(rtcpValue("cnc-rtcp-enabled", "1"));
    K2TabRTCP *page = rig.show();
    // The controls that follow the switch. The debug box and its save button are left out because
    // they stay usable while RTCP is off.
    const QList<QWidget *> followers{page->kinematics, page->armLength, page->signX,
                                     page->signY,      page->signZ,     page->rtcpOn,
                                     page->rtcpOff};
    for (QWidget *w : followers)
        QVERIFY(w->isEnabled());
    QCOMPARE(page->labels.size(), 7);
    QCOMPARE(page->labels.last()->text(), QStringLiteral("RTCP debug"));
    // click() toggles the box as an operator would; the second click further down must bring the
    // controls back.
    page->enabled->click();
    for (QWidget *w : followers)
        QVERIFY(!w->isEnabled());
    for (const SLabel *label : qAsConst(page->labels))
        QVERIFY(!label->isEnabled());
    QVERIFY(page->debug->isEnabled());
    QVERIFY(page->debugSave->isEnabled());
    page->enabled->click();
    for (QWidget *w : followers)
        QVERIFY(w->isEnabled());
}

void TstK2TabRTCP::hiddenAcceptWritesNothing()
{
    RtcpRig rig(rtcpValue("cnc-variable-0xd4000b", "5"));
    // Configured, so a visible page would send here; the empty list of writes below is then due to
    // the page being hidden.
    rig.core->setNotConfigured(false);
    K2TabRTCP *page = rig.show();
    page->enabled->setChecked(true);
    page->armLength->setText(QStringLiteral("150.5"));
    page->hide();
    rig.core->clear();
    page->accept();
    // The older item is still there, so a hidden accept does not move the mask to its new name
    // either.
    QVERIFY(rig.core->getItem("cnc-variable-0xd4000b"));
    QVERIFY(!rig.core->getItem("cnc-rtcp-enabled"));
    QVERIFY(!rig.core->getItem("cnc-rtcp-shoulder-length"));
    QCOMPARE(rig.core->rtcp_enabled, 0);
    QVERIFY(rig.core->writes().isEmpty());
}

ZEL_TEST(TstK2TabRTCP)
#include "tst_k2tabrtcp.moc"
