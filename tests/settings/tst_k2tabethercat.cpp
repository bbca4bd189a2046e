// The EtherCAT page on the real core object over a profile of its own, the master's packets
// handed to the core object's packet reader: the saved station list and its check, the table
// heights, the scope mode with its one configuration command and the scope view, the drive
// table's units and signs, and the settings read on the first show.
#include "ecatpagerig.h"

#include <settings/k2tabethercat.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Checks how the page and the core object share the EtherCAT settings and the master's reports.
// Station reports and master packets enter the core object through the rig; the page picks them up
// when shown and then from its refresh timer, so tests wait with QTRY_COMPARE for what a packet
// changes. In the other direction the save button writes the station list to SlavesItem, and
// accept() writes the settings to ConfigItem and sends a command when the scope mode has changed.
// The page makes its controls at the first show, so tests call show() before they touch a box.
static const QString ConfigItem = QStringLiteral("cnc-ethercat-cfg");
static const QString SlavesItem = QStringLiteral("cnc-ethercat-slaves");

// The master's drive positions: drive 0 at `position` and deviation `deviation`, the rest 0.
static QByteArray ecatPagePositions(qint32 position, qint32 deviation)
{
    // Eight positions of 4 bytes, eight deviations of 4 bytes, then 12 zero bytes, 76 in all; the
    // deviation therefore starts at byte 32.
    return le32(position) + QByteArray(28, 0) + le32(deviation) + QByteArray(28 + 12, 0);
}

// The master's status packet: drive 0's status word and error code, the rest 0.
static QByteArray ecatPageStatus(quint16 word, quint16 error)
{
    // Two tables of eight 16-bit words, low byte first, the status words from byte 0 and the error
    // codes from byte 16: the word 0x1237 is stored as 37 12.
    QByteArray p(58, 0);
    p[0] = char(word & 0xFF);
    p[1] = char(word >> 8);
    p[16] = char(error & 0xFF);
    p[17] = char(error >> 8);
    return p;
}

static QString ecatPageCell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *cell = table->item(row, column);
    return cell ? cell->text() : QStringLiteral("<none>");
}

// The tests pass as `extra` 4 for the station table and 20 for the drive table. The section sizes
// come from the widget itself, as they vary with style and font.
static int ecatPageTableHeight(const QTableWidget *table, int rows, int extra)
{
    return table->horizontalHeader()->height() +
           rows * table->verticalHeader()->defaultSectionSize() + extra;
}

class TstK2TabEtherCAT : public QObject
{
    Q_OBJECT

private slots:
    void savedListChecksOnTheNextReport();
    void topBitIdReadsBackAsTheSameStation();
    void slaveTableRows_data();
    void slaveTableRows();
    void scopeModeSendsOneCommand();
    void scopeTransitions_data();
    void scopeTransitions();
    void otherSettingsSendNothing();
    void driveTable_data();
    void driveTable();
    void firstShowReadsTheSettings();
    void acceptBeforeShowWritesNothing();
};

// The report comes before a list is saved, so the check fails. Saving stores the list but leaves
// the result alone; the check runs again when the next report ends.
void TstK2TabEtherCAT::savedListChecksOnTheNextReport()
{
    EcatPageRig rig;
    rig.station(0, 0x2, 0x6010, "EL7211");
    rig.endOfStations();
    K2TabEtherCAT page;
    page.show();
    QCOMPARE(page.checkupLabel->text(), QStringLiteral("FAILED"));
    QCOMPARE(page.slaveTable->rowCount(), 1);
    QCOMPARE(ecatPageCell(page.slaveTable, 0, 0), QStringLiteral("0"));
    QCOMPARE(ecatPageCell(page.slaveTable, 0, 1), QStringLiteral("EL7211"));
    QCOMPARE(ecatPageCell(page.slaveTable, 0, 2), QStringLiteral("0x2"));
    QCOMPARE(ecatPageCell(page.slaveTable, 0, 3), QStringLiteral("0x6010"));

    page.saveButton->click();
    QCOMPARE(rig.attribute(SlavesItem, QStringLiteral("vendor_id")), QStringLiteral("0x2;"));
    QCOMPARE(rig.attribute(SlavesItem, QStringLiteral("product_code")), QStringLiteral("0x6010;"));
    // The page does not check again: FAILED stays over the refreshes that follow.
    rig.master(31, ecatPageStatus(0x237, 0));
    // Waiting for the new status word proves that a refresh has run since the click; without it
    // the FAILED below could just mean that the label was not updated yet.
    QTRY_COMPARE(ecatPageCell(page.driveTable, 0, 1), QStringLiteral("0x237"));
    QCOMPARE(page.checkupLabel->text(), QStringLiteral("FAILED"));
    QCOMPARE(page.checkupLabel->palette().color(page.backgroundRole()), QColor(Qt::red));

    rig.station(0, 0x2, 0x6010, "EL7211");
    rig.endOfStations();
    QTRY_COMPARE(page.checkupLabel->text(), QStringLiteral("OK"));
    // The colour name "green" is #008000, not the brighter Qt::green, #00ff00.
    QCOMPARE(page.checkupLabel->palette().color(page.backgroundRole()),
             QColor(QStringLiteral("green")));
    QCOMPARE(page.checkupLabel->palette().color(page.foregroundRole()), QColor(Qt::white));
}

// The list is stored as signed 32-bit numbers, while the table shows them unsigned. 0x80000001 is
// -2147483647 when signed and is written as -0x7fffffff; reading it must lead back to the same 32
// bits, or a saved station with such an id would fail its check.
void TstK2TabEtherCAT::topBitIdReadsBackAsTheSameStation()
{
    EcatPageRig rig;
    rig.station(0, 0x2, 0x6010, "first");
    rig.station(1, 0x539, 0x80000001u, "second");
    rig.endOfStations();
    K2TabEtherCAT page;
    page.show();
    QCOMPARE(ecatPageCell(page.slaveTable, 1, 3), QStringLiteral("0x80000001"));
    page.saveButton->click();
    QCOMPARE(rig.attribute(SlavesItem, QStringLiteral("vendor_id")), QStringLiteral("0x2;0x539;"));
    QCOMPARE(rig.attribute(SlavesItem, QStringLiteral("product_code")),
             QStringLiteral("0x6010;-0x7fffffff;"));
    rig.core->checkECATSlavesCfg();
    QVERIFY(rig.core->ecat_slaves_ok);
}

// `vendors` is left empty for seventy stations because the saved lists are compared for up to
// three.
void TstK2TabEtherCAT::slaveTableRows_data()
{
    QTest::addColumn<int>("stations");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("vendors");
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("one") << 1 << 1 << "0x10;";
    QTest::newRow("three") << 3 << 3 << "0x10;0x11;0x12;";
    // A master that reports more than the check reads is listed as far as the check reads.
    QTest::newRow("seventy") << 70 << 64 << "";
}

void TstK2TabEtherCAT::slaveTableRows()
{
    QFETCH(int, stations);
    QFETCH(int, rows);
    QFETCH(QString, vendors);
    EcatPageRig rig;
    rig.core->ECATSlaveInfo.clear();
    for (int i = 0; i < stations; ++i)
        rig.station(i, quint32(0x10 + i), 0x6010, "drive");
    rig.endOfStations();
    // The core object keeps the full report of 70; the limit of 64 shows in the page's table.
    QCOMPARE(rig.core->ECATSlaveInfo.size(), stations);
    K2TabEtherCAT page;
    page.show();
    QCOMPARE(page.slaveTable->rowCount(), rows);
    QCOMPARE(page.slaveTable->height(), ecatPageTableHeight(page.slaveTable, rows, 4));
    page.saveButton->click();
    if (stations <= 3) {
        QCOMPARE(rig.attribute(SlavesItem, QStringLiteral("vendor_id")), vendors);
        QCOMPARE(rig.attribute(SlavesItem, QStringLiteral("product_code")),
                 QStringLiteral("0x6010;").repeated(stations));
    }
}

void TstK2TabEtherCAT::scopeModeSendsOneCommand()
{
    EcatPageRig rig;
    K2TabEtherCAT page;
    page.show();
    // Cleared after show() and before the boxes are touched, so a command sent by ticking a box
    // would be counted as well.
    rig.core->sent.clear();
    page.enableBox->setChecked(true);
    page.toolpathScopeBox->setChecked(true);
    page.deviationScopeBox->setChecked(true);
    page.accept();
    QCOMPARE(rig.core->ecat_scope, 5);
    QCOMPARE(rig.core->sent.size(), 1);
    const EcatSentCommand &c = rig.core->sent.first();
    QCOMPARE(c.device, 2);
    QCOMPARE(c.command, 97);
    QCOMPARE(c.payload.size(), 75);
    // The third byte is the new mode: with boxes 1 and 5 both ticked, the higher one wins.
    QCOMPARE(c.payload.left(3), QByteArray("\x47\x01\x05", 3));
    QCOMPARE(rig.views.commands, QList<int>{int(ZelViewCommand::ShowECATScope)});
    // The mode itself is not stored: the item gets scope 0 while the core object runs in mode 5.
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("scope")), QStringLiteral("0"));
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("enabled")), QStringLiteral("1"));
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("ecat_head")), QStringLiteral("0"));
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("slaves")), QStringLiteral("0"));
    QCOMPARE(rig.core->ecat_enabled, 1);
    QCOMPARE(rig.core->ecat_head_valid, 1);

    page.accept();
    QCOMPARE(rig.core->sent.size(), 1);
    QCOMPARE(rig.views.commands.size(), 1);
}

// The highest ticked box decides: 10, then 5, then 1, and 0 when none is ticked. The scope view
// belongs to mode 5 alone, so a view command goes out on entering or leaving 5, while 10 to 1
// changes the mode without one.
void TstK2TabEtherCAT::scopeTransitions_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("box1");
    QTest::addColumn<bool>("box5");
    QTest::addColumn<bool>("box10");
    QTest::addColumn<int>("after");
    QTest::addColumn<QList<int>>("view");
    const QList<int> none;
    const QList<int> show{int(ZelViewCommand::ShowECATScope)};
    const QList<int> hide{int(ZelViewCommand::HideECATScope)};
    QTest::newRow("10 over 5 over 1") << 0 << true << true << true << 10 << none;
    QTest::newRow("5 over 1") << 0 << true << true << false << 5 << show;
    QTest::newRow("1 alone") << 0 << true << false << false << 1 << none;
    QTest::newRow("5 to 1 hides") << 5 << true << false << false << 1 << hide;
    QTest::newRow("1 to 5 shows") << 1 << false << true << false << 5 << show;
    QTest::newRow("5 to 10 hides") << 5 << false << false << true << 10 << hide;
    QTest::newRow("5 to off hides") << 5 << false << false << false << 0 << hide;
    QTest::newRow("10 to 1") << 10 << true << false << false << 1 << none;
}

void TstK2TabEtherCAT::scopeTransitions()
{
    QFETCH(int, before);
    QFETCH(bool, box1);
    QFETCH(bool, box5);
    QFETCH(bool, box10);
    QFETCH(int, after);
    QFETCH(QList<int>, view);
    // The starting mode comes in through the profile, so the first show has to set both ecat_scope
    // and the boxes from it.
    EcatPageRig rig(QStringLiteral("<value name=\"cnc-ethercat-cfg\" enabled=\"1\" scope=\"%1\" "
                                   "ecat_head=\"0\">0</value>")
                        .arg(before)
                        .toUtf8());
    K2TabEtherCAT page;
    page.show();
    QCOMPARE(rig.core->ecat_scope, before);
    QCOMPARE(page.toolpathScopeBox->isChecked(), before == 1);
    QCOMPARE(page.deviationScopeBox->isChecked(), before == 5);
    QCOMPARE(page.toolpathScope10Box->isChecked(), before == 10);
    page.toolpathScopeBox->setChecked(box1);
    page.deviationScopeBox->setChecked(box5);
    page.toolpathScope10Box->setChecked(box10);
    rig.core->sent.clear();
    page.accept();
    QCOMPARE(rig.core->ecat_scope, after);
    QCOMPARE(rig.core->sent.size(), after == before ? 0 : 1);
    if (after != before)
        QCOMPARE(quint8(rig.core->sent.first().payload.at(2)), quint8(after));
    // These commands are not cleared after show(), so the rows that start in mode 5 also prove
    // that loading this mode sends no view command of its own.
    QCOMPARE(rig.views.commands, view);
}

// Scope 1 is already running and its box stays ticked, so the other two settings are stored
// without a configuration command.
void TstK2TabEtherCAT::otherSettingsSendNothing()
{
    EcatPageRig rig("<value name=\"cnc-ethercat-cfg\" enabled=\"0\" scope=\"1\" "
                    "ecat_head=\"0\">0</value>");
    K2TabEtherCAT page;
    page.show();
    rig.core->sent.clear();
    page.enableBox->setChecked(true);
    page.laserHeadBox->setChecked(true);
    page.accept();
    QVERIFY(rig.core->sent.isEmpty());
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("enabled")), QStringLiteral("1"));
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("ecat_head")), QStringLiteral("1"));
    QCOMPARE(rig.attribute(ConfigItem, QStringLiteral("scope")), QStringLiteral("0"));
    QCOMPARE(rig.core->ecat_head, 1);
    QCOMPARE(rig.core->ecat_scope, 1);
}

// The low four bits of the code choose the axis and 0x10 reverses the sign. 12345 counts at 1000
// per mm, reversed, give -12.345, and a deviation of -20 gives 0.020; 1000000 at 800 gives
// 1250.000. Code 12 has no scale, so its counts are shown undivided.
void TstK2TabEtherCAT::driveTable_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("pulses");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("deviation");
    QTest::addColumn<QString>("shownPosition");
    QTest::addColumn<QString>("shownDeviation");
    QTest::newRow("x-, 1000 per mm") << (0 | 0x10) << 1000.0 << 12345 << -20 << "-12.345"
                                     << "0.020";
    QTest::newRow("y, 800 per mm") << 1 << 800.0 << 1000000 << 4 << "1250.000"
                                   << "0.005";
    QTest::newRow("axis code 12: raw counts") << 12 << 1000.0 << 12345 << -7 << "12345.000"
                                              << "-7.000";
    QTest::newRow("reversed code 12") << (12 | 0x10) << 1000.0 << 12345 << 0 << "-12345.000"
                                      << "0.000";
}

void TstK2TabEtherCAT::driveTable()
{
    QFETCH(int, code);
    QFETCH(double, pulses);
    QFETCH(int, position);
    QFETCH(int, deviation);
    QFETCH(QString, shownPosition);
    QFETCH(QString, shownDeviation);
    EcatPageRig rig;
    rig.core->motor_matrix[0] = quint8(code);
    // The remainder keeps the index below 8. For code 12 it sets entry 4, so a page that wrapped
    // the code in the same way would divide by 1000 and show 12.345 in place of 12345.000.
    rig.core->axisPulsesPerUnit[size_t(code & 0x0F) % 8] = pulses;
    K2TabEtherCAT page;
    page.show();
    QCOMPARE(page.driveTable->rowCount(), 8);
    QCOMPARE(ecatPageCell(page.driveTable, 7, 0), QStringLiteral("M7"));
    QCOMPARE(page.driveTable->height(), ecatPageTableHeight(page.driveTable, 8, 20));
    rig.master(1, ecatPagePositions(position, deviation));
    rig.master(31, ecatPageStatus(0x1237, 0xff10));
    // Both packets are in before the wait begins, so the refresh that shows the position fills the
    // other columns too.
    QTRY_COMPARE(ecatPageCell(page.driveTable, 0, 2), shownPosition);
    QCOMPARE(ecatPageCell(page.driveTable, 0, 3), shownDeviation);
    QCOMPARE(ecatPageCell(page.driveTable, 0, 1), QStringLiteral("0x1237"));
    QCOMPARE(ecatPageCell(page.driveTable, 0, 4), QStringLiteral("0xff10"));
    QCOMPARE(page.driveTable->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    // Hidden, the page stops its refresh.
    page.hide();
    QVERIFY(!page.refreshTimer.isActive());
}

// The values put into the core object beforehand differ from the expected ones, so a setting the
// page did not apply would be noticed. "fast" is no number and gives mode 0. Both overspeed flags
// end up off although the file says "yes" for them, and the interpolation period becomes 0.00025.
void TstK2TabEtherCAT::firstShowReadsTheSettings()
{
    EcatPageRig rig("<value name=\"cnc-ethercat-cfg\" enabled=\"1\" scope=\"fast\" "
                    "ecat_head=\"1\">0</value>\n"
                    "<value name=\"cnc-qxxx-cfg\" qx7-overspeed-g0=\"yes\" "
                    "overspeed-2x=\"yes\">0</value>");
    rig.core->ecat_enabled = 0;
    rig.core->ecat_scope = 5;
    rig.core->xml_cfg.overspeed_2x = true;
    rig.core->xml_cfg.qx7_overspeed_g0 = true;
    rig.core->interpolation_period = 0.000081;
    K2TabEtherCAT page;
    page.show();
    QVERIFY(page.enableBox->isChecked());
    QVERIFY(page.laserHeadBox->isChecked());
    QVERIFY(!page.toolpathScopeBox->isChecked());
    QVERIFY(!page.deviationScopeBox->isChecked());
    QCOMPARE(rig.core->ecat_enabled, 1);
    QCOMPARE(rig.core->ecat_scope, 0);
    QCOMPARE(rig.core->ecat_head, 1);
    QVERIFY(!rig.core->xml_cfg.overspeed_2x);
    QVERIFY(!rig.core->xml_cfg.qx7_overspeed_g0);
    QCOMPARE(double(rig.core->interpolation_period), 0.00025);
    QVERIFY(page.refreshTimer.isActive());
    QCOMPARE(page.refreshTimer.interval(), 100);
    // Later shows only restart the refresh: the boxes keep the operator's edits.
    page.enableBox->setChecked(false);
    page.hide();
    page.show();
    QVERIFY(!page.enableBox->isChecked());
    QVERIFY(page.refreshTimer.isActive());
}

// The controls do not exist until the first show, hence the null enableBox. Both accept calls must
// return without using them and without creating the two items, or a page that was not opened
// could overwrite settings.
void TstK2TabEtherCAT::acceptBeforeShowWritesNothing()
{
    EcatPageRig rig;
    K2TabEtherCAT page;
    QVERIFY(!page.enableBox);
    page.accept();
    page.acceptECAT();
    QCOMPARE(rig.core->getItem(ConfigItem), nullptr);
    QCOMPARE(rig.core->getItem(SlavesItem), nullptr);
    QVERIFY(rig.core->sent.isEmpty());
}

ZEL_TEST(TstK2TabEtherCAT)
#include "tst_k2tabethercat.moc"
