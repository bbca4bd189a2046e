// The two closed-loop pages "Analogue Closed Loop" and "Pulse-Dir Closed Loop": what they load
// from the motors' items and put into the loop records, the enable clicks and DAC offsets that
// reach the board at once, the tuning gains, what accept writes and sends (the drive scope's
// settings first), and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <settings/k2tabpidanalogue.h>
#include <settings/k2tabpidpulsedir.h>
#include <settings/qx5scope.h>
#include <support/devicerig.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

using PidRecords = QList<QVector<quint16>>;

// Both pages over the rig's profile, each in a parent of its own, on a core object that
// records what it sends; the board reported `firmware` before the pages were shown.
struct PidLoopsRig : SettingsPageRigOf<RecordingCore> {
    // Each step depends on the one before. The board reports first because its firmware decides
    // which motors have a loop, the pages are built next, and showing the parents shows the pages,
    // which then load their items.
    explicit PidLoopsRig(const QByteArray &items = QByteArray(), int firmware = 17)
        : SettingsPageRigOf<RecordingCore>(items, RigHome::Temporary)
    {
        reportBoard(*core, "000QX005R01A", firmware, 5);
        analogueParent = std::make_unique<QWidget>();
        analogueParent->resize(1250, 700);
        // The parent widget owns the page, so the plain pointer must not be deleted. The parents
        // are members of this struct and go before the base part, so the pages are destroyed while
        // the core object still exists.
        analogue = new K2TabPidAnalogue(analogueParent.get());
        analogue->resize(1250, 700);
        pulseDirParent = std::make_unique<QWidget>();
        pulseDirParent->resize(1000, 500);
        pulseDir = new K2TabPidPulseDir(pulseDirParent.get());
        pulseDir->resize(1000, 500);
        analogueParent->show();
        pulseDirParent->show();
    }
    // The motor is an index from 0 to 7 and is not checked here.
    KPidRows::Row &row(int kind, int motor)
    {
        return (kind == KPidRows::Analogue ? analogue->rows : pulseDir->rows).rows[size_t(motor)];
    }
    // The loop record of the motor on that page.
    const servo_pid_cfg_t &record(int kind, int motor) const
    {
        // One array holds both kinds: analogue loops at 0 to 7, pulse-direction loops at 8 to 15.
        // Pulse-direction motor 3 is record 3 + 8 * 1 = 11.
        return core->servo_pids[size_t(motor + 8 * kind)];
    }
    // The item's attribute names in their order, its name first.
    QStringList attributeOrder(const QString &item) const
    {
        // The list stays empty for a missing item, so a comparison with expected names fails
        // instead of reading through a null pointer.
        QStringList order;
        if (KXmlItem *found = core->getItem(item)) {
            for (const QXmlStreamAttribute &attribute : found->Attributes)
                order << attribute.name().toString();
        }
        return order;
    }

    std::unique_ptr<QWidget> analogueParent;
    K2TabPidAnalogue *analogue = nullptr;
    std::unique_ptr<QWidget> pulseDirParent;
    K2TabPidPulseDir *pulseDir = nullptr;
};

// The name comes from the pages' own itemName, for example "cnc-motor-pid-02-0" for motor 2 on the
// analogue page. The attributes go in as written, so the caller does the quoting.
QByteArray pidLoopItem(int motor, int kind, const QByteArray &attributes)
{
    return "<text-value name=\"" + KPidRows::itemName(motor, KPidRows::Kind(kind)).toUtf8() +
           "\" " + attributes + ">+</text-value>\n";
}

// A row as text: enable ("1" checked), K, K0, Kp, Kd, Ki, integral limit, encoder, dead zone,
// DAC offset, FError, S.ON; "-" for what the page has not.
QStringList pidLoopRowTexts(const KPidRows::Row &row)
{
    // load() picks texts by position: 1 is K, 7 the encoder, 9 the DAC offset, 10 FError and 11
    // S.ON. A change of order here has to be made there and in the rows of load_data too. The
    // pulse-direction page has no K and no DAC offset, so those two pointers are tested first.
    return {row.enable->isChecked() ? "1" : "0",
            row.k ? row.k->text() : "-",
            row.k0->text(),
            row.kp->text(),
            row.kd->text(),
            row.ki->text(),
            row.summMax->text(),
            QString::number(row.encoder->value()),
            QString::number(row.deadZone->value()),
            row.dacOffset ? QString::number(row.dacOffset->value()) : "-",
            QString::number(row.ferror->value()),
            QString::number(row.servoOn->value())};
}

} // namespace


// Each test builds a PidLoopsRig, which loads both pages, then usually clears the recorded traffic
// so that only the action under test is left in the mailbox. Three places are compared: the
// profile items, the loop records in the core object, and the records sent to the board. They
// change at different moments, and much of what is tested here is which one follows when.
class TstK2TabPidLoops : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void loadingSendsNoDacOffset();
    void enableClickActsAtOnce_data();
    void enableClickActsAtOnce();
    void tuningGains();
    void scopeRate_data();
    void scopeRate();
    void analogueAccept();
    void pulseDirAccept();
    void hiddenAcceptWritesNothing();
};

// The shown texts and the record are listed separately because they can differ: a text that is no
// decimal integer stays in its edit but does not reach the record. Enabling needs exactly "yes";
// the row with "Yes" stays off.
void TstK2TabPidLoops::load_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("motor");
    QTest::addColumn<QStringList>("shown");
    // The record's enabled, k, kp, ferror, servoOn, deadZone, encChannel after the first show.
    QTest::addColumn<QVector<int>>("record");
    const int A = KPidRows::Analogue;
    const int P = KPidRows::PulseDir;
    // Attributes missing from an existing item fall back to 50 for FError, 0 for S.ON and the
    // encoder, and 2047 for the DAC offset. A motor with no item at all shows 2048 instead.
    QTest::newRow("analogue, no ferror, servo-on, dac-offset, enc-channel")
        << pidLoopItem(2, A, "enabled=\"yes\" pid-K=\"40\" pid-K0=\"3\" pid-Kp=\"120\" "
                             "pid-Kd=\"15\" pid-Ki=\"4\" pid-summ-max=\"20000\" dead-zone=\"2\"")
        << A << 2
        << QStringList{"1", "40", "3", "120", "15", "4", "20000", "0", "2", "2047", "50", "0"}
        << QVector<int>{1, 40, 120, 50, 0, 2, 0};
    QTest::newRow("pulse-dir, no ferror, servo-on")
        << pidLoopItem(5, P, "enabled=\"yes\" pid-Kp=\"90\" enc-channel=\"7\"") << P << 5
        << QStringList{"1", "-", "", "90", "", "", "", "7", "0", "-", "50", "0"}
        << QVector<int>{1, 0, 90, 50, 0, 0, 7};
    // The two pages have different limits for S.ON: the same 150 becomes 48 here and stays 150 on
    // the pulse-direction page in the next row.
    QTest::newRow("analogue servo-on 150 clamped")
        << pidLoopItem(1, A, "servo-on=\"150\" ferror=\"400\" dac-offset=\"1990\"") << A << 1
        << QStringList{"0", "", "", "", "", "", "", "0", "0", "1990", "400", "48"}
        << QVector<int>{0, 0, 0, 400, 48, 0, 0};
    QTest::newRow("pulse-dir servo-on 150 kept")
        << pidLoopItem(1, P, "servo-on=\"150\" ferror=\"400\"") << P << 1
        << QStringList{"0", "-", "", "", "", "", "", "0", "0", "-", "400", "150"}
        << QVector<int>{0, 0, 0, 400, 150, 0, 0};
    // A K that is no decimal integer is shown and kept as typed; the record keeps its k.
    QTest::newRow("K 1.5, Enabled Yes")
        << pidLoopItem(0, A, "enabled=\"Yes\" pid-K=\"1.5\" pid-Kp=\"2.5\" dac-offset=\"\"") << A
        << 0 << QStringList{"0", "1.5", "", "2.5", "", "", "", "0", "0", "2047", "50", "0"}
        << QVector<int>{0, 0, 0, 50, 0, 0, 0};
    // A text that is no number gives 0 for the dead zone and the encoder and 2047 would stand only
    // for a missing or empty offset; numbers out of range go to the nearest limit, 99999 to 5000
    // for FError and to 4095 for the DAC offset, and -5 to 0 for S.ON.
    QTest::newRow("bad spin-box texts")
        << pidLoopItem(3, A,
                       "dead-zone=\"x\" ferror=\"99999\" servo-on=\"-5\" enc-channel=\"x\" "
                       "dac-offset=\"99999\"")
        << A << 3 << QStringList{"0", "", "", "", "", "", "", "0", "0", "4095", "5000", "0"}
        << QVector<int>{0, 0, 0, 5000, 0, 0, 0};
    // The remaining limits: 99 for the dead zone, 11 for the encoder, and an FError of -5 ends at
    // 50.
    QTest::newRow("out of range, pulse-dir")
        << pidLoopItem(4, P, "dead-zone=\"99999\" ferror=\"-5\" enc-channel=\"30\"") << P << 4
        << QStringList{"0", "-", "", "", "", "", "", "11", "99", "-", "50", "0"}
        << QVector<int>{0, 0, 0, 50, 0, 99, 11};
    // The overlong K costs only itself: Kp from the same item still loads as 8.
    QTest::newRow("3000-character K reads empty")
        << pidLoopItem(6, A, "pid-K=\"" + QByteArray(3000, '7') + "\" pid-Kp=\"8\"") << A << 6
        << QStringList{"0", "", "", "8", "", "", "", "0", "0", "2047", "50", "0"}
        << QVector<int>{0, 0, 8, 50, 0, 0, 0};
    // A motor without an item keeps the controls it was built with; its DAC offset is the one
    // the core object holds (mid-scale from the start).
    QTest::newRow("analogue motor without item")
        << pidLoopItem(0, A, "pid-Kp=\"5\"") << A << 7
        << QStringList{"0", "", "", "", "", "", "", "0", "0", "2048", "50", "0"}
        << QVector<int>{0, 0, 0, 50, 0, 0, 0};
    QTest::newRow("pulse-dir motor without item")
        << QByteArray() << P << 7
        << QStringList{"0", "-", "", "", "", "", "", "0", "0", "-", "50", "0"}
        << QVector<int>{0, 0, 0, 50, 0, 0, 0};
}

void TstK2TabPidLoops::load()
{
    QFETCH(QByteArray, items);
    QFETCH(int, kind);
    QFETCH(int, motor);
    QFETCH(QStringList, shown);
    QFETCH(QVector<int>, record);
    PidLoopsRig rig(items);
    QCOMPARE(pidLoopRowTexts(rig.row(kind, motor)), shown);
    const servo_pid_cfg_t &r = rig.record(kind, motor);
    // The fields are gathered into one vector so that a single comparison covers the record, in
    // the order given above the record column.
    QCOMPARE((QVector<int>{r.pid_enabled, r.pid_k, r.pid_kp, r.pid_ferror, r.pid_servo_on,
                           r.pid_dead_zone, int(r.pid_enc_channel)}),
             record);
    // The output limit has no column in the table; it is 1023 for both kinds, with or without an
    // item.
    QCOMPARE(r.pid_out_max, 1023);
    QCOMPARE(r.pid_analogue, kind == KPidRows::Analogue ? 1 : 0);
    // The offset is kept in the core object's own array, one entry per motor, and not in the loop
    // record. The pulse-direction page has none to compare.
    if (kind == KPidRows::Analogue)
        QCOMPARE(QString::number(rig.core->dac_offset[size_t(motor)]), shown.at(9));

    // What was loaded is what accept writes.
    rig.core->clear();
    if (kind == KPidRows::Analogue)
        rig.analogue->accept();
    else
        rig.pulseDir->accept();
    // Accept writes an item even for a motor that had none, so the rows without an item are
    // checked here as well.
    const QString item = KPidRows::itemName(motor, KPidRows::Kind(kind));
    QCOMPARE(rig.attribute(item, "ferror"), shown.at(10));
    QCOMPARE(rig.attribute(item, "servo-on"), shown.at(11));
    QCOMPARE(rig.attribute(item, "enc-channel"), shown.at(7));
    // The pulse-direction page has no K edit and writes "0" in its place.
    QCOMPARE(rig.attribute(item, "pid-K"), kind == KPidRows::Analogue ? shown.at(1) : "0");
    if (kind == KPidRows::Analogue)
        QCOMPARE(rig.attribute(item, "dac-offset"), shown.at(9));
}

void TstK2TabPidLoops::loadingSendsNoDacOffset()
{
    QByteArray items;
    // Motors 0 to 5 get the offsets 1990, 2000 and so on up to 2040; motors 6 and 7 have no item.
    // Motor 2 therefore holds 1990 + 20 = 2010.
    for (int i = 0; i < 6; ++i)
        items += pidLoopItem(i, 0, "dac-offset=\"" + QByteArray::number(1990 + 10 * i) + "\"");
    PidLoopsRig rig(items);
    // Filling the spin boxes must not count as a change by the user, or each show would send the
    // offsets again.
    QCOMPARE(mailboxRecords(*rig.core, 50), PidRecords());
    QCOMPARE(rig.core->dac_offset[2], qint16(2010));
    QCOMPARE(rig.core->dac_offset[7], qint16(2048));

    rig.analogue->rows.rows[2].dacOffset->setValue(100);
    // The motor number sits above the twelve bits of the offset: 2 * 4096 + 100 = 8292. The
    // largest offset, 4095, just fits below it.
    QCOMPARE(mailboxRecords(*rig.core, 50), (PidRecords{{50, 2 * 4096 + 100, 0}}));
    QCOMPARE(rig.core->dac_offset[2], qint16(100));
    // The offsets reach the board only when changed; accept sends none.
    rig.core->clear();
    rig.analogue->accept();
    QCOMPARE(mailboxRecords(*rig.core, 50), PidRecords());
    QCOMPARE(rig.attribute("cnc-motor-pid-02-0", "dac-offset"), QStringLiteral("100"));
    // Accept also writes the offset of a motor without an item, here the 2048 it has held from the
    // start.
    QCOMPARE(rig.attribute("cnc-motor-pid-07-0", "dac-offset"), QStringLiteral("2048"));
}

// The expected variable is 768 + 32 * motor for an analogue loop and 784 + 32 * motor for a
// pulse-direction one: analogue 3 gives 864, pulse-direction 2 gives 848. Switching on sends 5 for
// analogue and 3 for pulse-direction; switching off sends 0 for either. An empty list marks a
// motor without a loop.
void TstK2TabPidLoops::enableClickActsAtOnce_data()
{
    QTest::addColumn<int>("firmware");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("motor");
    QTest::addColumn<bool>("wasOn");
    QTest::addColumn<PidRecords>("records");
    const int A = KPidRows::Analogue;
    const int P = KPidRows::PulseDir;
    QTest::newRow("17 analogue 3 on") << 17 << A << 3 << false << PidRecords{{864, 5, 0}};
    QTest::newRow("17 analogue 7 on") << 17 << A << 7 << false << PidRecords{{992, 5, 0}};
    QTest::newRow("17 pulse-dir 2 on") << 17 << P << 2 << false << PidRecords{{848, 3, 0}};
    QTest::newRow("17 pulse-dir 2 off") << 17 << P << 2 << true << PidRecords{{848, 0, 0}};
    QTest::newRow("17 pulse-dir 7 on") << 17 << P << 7 << false << PidRecords{{1008, 3, 0}};
    // Six loops of each kind: the pulse-direction loops follow the six analogue ones.
    QTest::newRow("16 pulse-dir 0 on") << 16 << P << 0 << false << PidRecords{{784, 3, 0}};
    QTest::newRow("16 pulse-dir 5 on") << 16 << P << 5 << false << PidRecords{{944, 3, 0}};
    QTest::newRow("16 analogue 5 off") << 16 << A << 5 << true << PidRecords{{928, 0, 0}};
    // No loop of its own: greyed, and a click that still arrives sends nothing.
    QTest::newRow("16 analogue 6 greyed") << 16 << A << 6 << false << PidRecords{};
    QTest::newRow("16 pulse-dir 6 greyed") << 16 << P << 6 << false << PidRecords{};
    // A stored "yes" is still shown as checked when the motor has no loop; the box is merely
    // greyed.
    QTest::newRow("16 pulse-dir 7 greyed") << 16 << P << 7 << true << PidRecords{};
}

void TstK2TabPidLoops::enableClickActsAtOnce()
{
    QFETCH(int, firmware);
    QFETCH(int, kind);
    QFETCH(int, motor);
    QFETCH(bool, wasOn);
    QFETCH(PidRecords, records);
    const QByteArray on = wasOn ? "enabled=\"yes\"" : "enabled=\"no\"";
    PidLoopsRig rig(pidLoopItem(motor, kind, on), firmware);
    KPidRows::Row &row = rig.row(kind, motor);
    QCOMPARE(row.enable->isChecked(), wasOn);
    const bool hasLoop = !records.isEmpty();
    QCOMPARE(row.enable->isEnabled(), hasLoop);
    // Loading the pages may have sent records of its own, and the comparison below takes the whole
    // mailbox.
    rig.core->clear();
    if (hasLoop) {
        row.enable->click();
    } else {
        // Qt ignores click() on a disabled button, so the box is switched in code and the handler
        // called directly. That reaches the handler's own test for a missing loop.
        row.enable->setChecked(!wasOn);
        if (kind == KPidRows::Analogue)
            rig.analogue->enableClicked(motor);
        else
            rig.pulseDir->enableClicked(motor);
    }
    QCOMPARE(rig.core->mailbox(), records);
    // The item and the record follow only at accept.
    const QString item = KPidRows::itemName(motor, KPidRows::Kind(kind));
    // The item still has the stored state although the box has changed, so a click that is never
    // accepted leaves the profile as it was.
    QCOMPARE(rig.attribute(item, "enabled"), QString::fromLatin1(wasOn ? "yes" : "no"));
    QCOMPARE(rig.record(kind, motor).pid_enabled, wasOn ? 1 : 0);
}

void TstK2TabPidLoops::tuningGains()
{
    // Motors 0 and 1 start with different K values, so a gain put into the wrong row would show.
    PidLoopsRig rig(pidLoopItem(0, 0, "pid-K=\"12\"") + pidLoopItem(1, 0, "pid-K=\"5\""));
    K2TabPidAnalogue *page = rig.analogue;
    QVERIFY(page->refresh->isActive());
    QCOMPARE(page->refresh->interval(), 2000);
    rig.core->pidReadings = {0, 37, 0, 0, 0, 0, 0, 0};
    // Called directly, so the test need not wait two seconds for the timer.
    page->updateTuning();
    QCOMPARE(page->rows.rows[1].tuning->text(), QStringLiteral("37"));
    for (int i : {0, 2, 7})
        QCOMPARE(page->rows.rows[size_t(i)].tuning->text(), QString());
    // A reading of 0 means that no gain has been reported. It leaves an empty label empty and does
    // not wipe the 37 already shown.
    rig.core->pidReadings[1] = 0;
    page->updateTuning();
    QCOMPARE(page->rows.rows[1].tuning->text(), QStringLiteral("37"));

    // The button copies the shown gain into the K edit of its own row.
    page->rows.rows[1].take->click();
    QCOMPARE(page->rows.rows[1].k->text(), QStringLiteral("37"));
    // No gain reported for motor 0: "<<" changes nothing.
    page->applyKp(0);
    // Despite its name, applyKp fills K. With an empty tuning text it returns the edit unchanged
    // at 12.
    QCOMPARE(page->rows.rows[0].k->text(), QStringLiteral("12"));
    // Taken into K, not yet into the record.
    QCOMPARE(rig.core->servo_pids[1].pid_k, 5);

    rig.analogueParent->hide();
    // The timer runs only while the page is visible, so a hidden page does not go on polling the
    // gains.
    QVERIFY(!page->refresh->isActive());
    rig.core->pidReadings[2] = -8;
    rig.analogueParent->show();
    QVERIFY(page->refresh->isActive());
    QCOMPARE(page->refresh->interval(), 2000);
    // The label is right straight after show, long before the first 2000 ms are over, so showing
    // the page updates it at once. A negative reading counts as a gain; only 0 does not.
    QCOMPARE(page->rows.rows[2].tuning->text(), QStringLiteral("-8"));
}

// The period is 1000 divided by the rate, cut to whole milliseconds: 1000 / 12 = 83 and 1000 / 30
// = 33. A text that is no number gives a rate of 10; numbers are held between 1 and 30, so 45
// becomes 30.
void TstK2TabPidLoops::scopeRate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("period");
    QTest::newRow("x") << "x" << "10" << 100;
    QTest::newRow("empty") << "" << "10" << 100;
    QTest::newRow("45") << "45" << "30" << 33;
    QTest::newRow("12") << "12" << "12" << 83;
    QTest::newRow("30") << "30" << "30" << 33;
    QTest::newRow("1") << "1" << "1" << 1000;
    // No period lies below one sample a second.
    QTest::newRow("0") << "0" << "1" << 1000;
    QTest::newRow("-5") << "-5" << "1" << 1000;
}

void TstK2TabPidLoops::scopeRate()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, period);
    PidLoopsRig rig;
    QX5Scope *scope = rig.analogue->scope;
    scope->rate->setText(typed);
    // Boxes on both sides of the split between the two trace masks are chosen. Box 1 is bit 1 of
    // the first mask, 0b10; boxes 8 and 11 are bits 0 and 3 of the second, 0b1001.
    scope->traceBoxes[1]->click();
    scope->traceBoxes[8]->click();
    scope->traceBoxes[11]->click();
    scope->zoom->setValue(2500);
    rig.core->clear();
    rig.analogue->accept();
    // The corrected rate goes back into the edit as well, so what is shown matches what is stored.
    QCOMPARE(scope->rate->text(), stored);
    const QString item = QStringLiteral("cnc-qx5-scope-config");
    QCOMPARE(rig.attribute(item, "sampling-rate"), stored);
    QCOMPARE(rig.attribute(item, "zoom"), QStringLiteral("2500"));
    // With no stored colours, all sixteen entries are written as white, each followed by its
    // semicolon.
    QCOMPARE(rig.attribute(item, "colors"), QString("white;").repeated(16));
    QCOMPARE(rig.core->qx5_scope[3], period);
    const PidRecords mailbox = rig.core->mailbox();
    // The size check shows that more follows the two scope records, which have to come first.
    QVERIFY(mailbox.size() > 2);
    QCOMPARE(mailbox.mid(0, 2), (PidRecords{{27, 0b10, quint16(period)}, {29, 0b1001, 0}}));
}

void TstK2TabPidLoops::analogueAccept()
{
    // The colour list is short and flawed on purpose: five parts for sixteen traces, some empty,
    // and "Blue" in the wrong case. Traces beyond the list get white, while a part that names no
    // colour leaves its box without a choice.
    PidLoopsRig rig(pidLoopItem(0, 0, "enabled=\"yes\" pid-K=\"40\" dac-offset=\"2000\"") +
                    "<value name=\"cnc-qx5-scope-config\" sampling-rate=\"20\" zoom=\"300\" "
                    "colors=\"red;green;;Blue;\">0</value>\n");
    QX5Scope *scope = rig.analogue->scope;
    // The stored scope settings are shown, and accept keeps them.
    QCOMPARE(scope->rate->text(), QStringLiteral("20"));
    QCOMPARE(scope->zoom->value(), 300);
    QCOMPARE(scope->colors[0]->currentText(), QStringLiteral("red"));
    // Colour names are matched with their case, so "Blue" selects nothing and the index is -1.
    QCOMPARE(scope->colors[3]->currentIndex(), -1);
    KPidRows::Row &row = rig.analogue->rows.rows[0];
    // Each edit and spin box gets a value of its own, so two swapped fields would show in the item
    // or in the records sent. K and the DAC offset stay as loaded.
    row.kp->setText("120");
    row.k0->setText("2");
    row.kd->setText("30");
    row.ki->setText("6");
    row.summMax->setText("15000");
    row.deadZone->setValue(3);
    row.ferror->setValue(800);
    row.servoOn->setValue(20);
    row.encoder->setValue(4);
    rig.core->clear();
    rig.analogue->accept();

    const QString item = QStringLiteral("cnc-motor-pid-00-0");
    QCOMPARE(rig.core->getItem(item)->TextValue, QStringLiteral("+"));
    // The profile gave enabled, pid-K and dac-offset in that order; after accept the attributes
    // stand in the order in which the page writes them.
    QCOMPARE(rig.attributeOrder(item),
             QStringList({"name", "enabled", "out", "pid-Kp", "pid-K0", "pid-Kd", "pid-Ki",
                          "pid-K", "dead-zone", "ferror", "servo-on", "pid-summ-max",
                          "enc-channel", "dac-offset"}));
    QStringList values;
    // The name is skipped and the rest read in the order checked above, so the expected values
    // line up: enabled "yes", out "1", Kp "120" and so on to the DAC offset "2000".
    for (const QString &name : rig.attributeOrder(item).mid(1))
        values << rig.attribute(item, name);
    QCOMPARE(values, QStringList({"yes", "1", "120", "2", "30", "6", "40", "3", "800", "20",
                                  "15000", "4", "2000"}));
    // Accept writes all eight motors, including the seven that had no item before.
    for (int i = 1; i < 8; ++i)
        QCOMPARE(rig.attribute(KPidRows::itemName(i, KPidRows::Analogue), "out"),
                 QStringLiteral("1"));
    // "red;green;;Blue;" is five parts: the empty ones and "Blue" name no colour.
    QCOMPARE(rig.attribute("cnc-qx5-scope-config", "colors"),
             QStringLiteral("red;green;;;;") + QString("white;").repeated(11));

    const PidRecords mailbox = rig.core->mailbox();
    // The scope's settings go first, then the loops.
    QCOMPARE(mailbox.value(0).value(0), quint16(27));
    QCOMPARE(mailbox.value(1).value(0), quint16(29));
    // Returns the first record with that code, or an empty vector if none was sent, so a missing
    // record fails the comparison instead of ending in a bad index.
    auto find = [&](int code) {
        for (const QVector<quint16> &r : mailbox) {
            if (r.value(0) == code)
                return r;
        }
        return QVector<quint16>();
    };
    // Loop 0 starts at variable 768, and each field has a fixed place after it: K0 at +1, K at +2,
    // Kp at +3, the output limit at +6 and the integral limit at +7.
    QCOMPARE(find(769), (QVector<quint16>{769, 2, 0}));
    QCOMPARE(find(770), (QVector<quint16>{770, 40, 0}));
    QCOMPARE(find(771), (QVector<quint16>{771, 120, 0}));
    QCOMPARE(find(774), (QVector<quint16>{774, 1023, 0}));
    QCOMPARE(find(775), (QVector<quint16>{775, 15000, 0}));
    // One word carries two fields: "out" in the upper byte and the encoder in the lower, here 1 *
    // 256 + 4 = 260.
    QCOMPARE(find(778), (QVector<quint16>{778, 1 * 256 + 4, 0}));
    // Pulse-direction loop 0 goes as the page last loaded it: "out" 0, k 0.
    QCOMPARE(find(786), (QVector<quint16>{786, 0, 0}));
    // The same place in pulse-direction loop 0, 784 + 10, with both "out" and the encoder at 0.
    // The analogue page's accept therefore sends the loops of the other kind too.
    QCOMPARE(find(794), (QVector<quint16>{794, 0, 0}));

    // Saved and loaded again, the page shows what was typed.
    rig.reload();
    // A second page is built so that the values come from the reloaded profile and not from edits
    // that still hold them. The parent deletes it at the end of the test.
    QWidget parent;
    auto *again = new K2TabPidAnalogue(&parent);
    parent.show();
    QCOMPARE(again->rows.rows[0].kp->text(), QStringLiteral("120"));
    QCOMPARE(again->rows.rows[0].ferror->value(), 800);
}

void TstK2TabPidLoops::pulseDirAccept()
{
    // "out" and pid-K hold values this page never writes, so the zeros checked below show that
    // accept replaces them. The dac-offset is foreign to the page; it stands last here, but first
    // after the name once the written attributes have been placed behind it.
    PidLoopsRig rig(pidLoopItem(3, 1, "enabled=\"yes\" out=\"1\" pid-K=\"77\" pid-Kp=\"60\" "
                                      "dac-offset=\"100\""));
    KPidRows::Row &row = rig.pulseDir->rows.rows[3];
    row.ki->setText("1.5");
    row.encoder->setValue(9);
    // The record gets a Ki that is neither 0 nor anything typed, so a record left alone can be
    // told from one reset to 0.
    rig.core->servo_pids[8 + 3].pid_ki = 11;
    rig.core->clear();
    rig.pulseDir->accept();
    const QString item = QStringLiteral("cnc-motor-pid-03-1");
    // An attribute the page does not write is kept where it stood.
    QCOMPARE(rig.attributeOrder(item),
             QStringList({"name", "dac-offset", "enabled", "out", "pid-Kp", "pid-K0", "pid-Kd",
                          "pid-Ki", "pid-K", "dead-zone", "ferror", "servo-on", "pid-summ-max",
                          "enc-channel"}));
    QCOMPARE(rig.attribute(item, "out"), QStringLiteral("0"));
    QCOMPARE(rig.attribute(item, "pid-K"), QStringLiteral("0"));
    // The item keeps "1.5" as typed, while the record, which takes whole numbers, stays at 11.
    QCOMPARE(rig.attribute(item, "pid-Ki"), QStringLiteral("1.5"));
    QCOMPARE(rig.attribute(item, "dac-offset"), QStringLiteral("100"));
    const servo_pid_cfg_t &r = rig.core->servo_pids[8 + 3];
    QCOMPARE(r.pid_k, 0);
    QCOMPARE(r.pid_kp, 60);
    QCOMPARE(r.pid_ki, 11);
    QCOMPARE(r.pid_enc_channel, quint8(9));
    // Pulse-direction loop 3: variables 784 + 96 on.
    QVERIFY(rig.core->mailbox().contains(QVector<quint16>{882, 0, 0}));
    QVERIFY(rig.core->mailbox().contains(QVector<quint16>{883, 60, 0}));
    // Place +10 again, 880 + 10 = 890: "out" is 0 here, so the word is just the encoder, 0 * 256 +
    // 9.
    QVERIFY(rig.core->mailbox().contains(QVector<quint16>{890, 9, 0}));
    // The pulse-direction page sends no scope settings.
    QCOMPARE(mailboxRecords(*rig.core, 27), PidRecords());
}

void TstK2TabPidLoops::hiddenAcceptWritesNothing()
{
    PidLoopsRig rig;
    // The pages were shown and loaded once before being hidden, so it is their being hidden at the
    // time of accept that counts, not a missing first show.
    rig.analogueParent->hide();
    rig.pulseDirParent->hide();
    rig.core->clear();
    rig.analogue->accept();
    rig.pulseDir->accept();
    QCOMPARE(rig.core->mailbox(), PidRecords());
    // None of the three kinds of item may appear: neither the scope's settings nor a loop item of
    // either page.
    QVERIFY(!rig.core->getItem("cnc-qx5-scope-config"));
    QVERIFY(!rig.core->getItem("cnc-motor-pid-00-0"));
    QVERIFY(!rig.core->getItem("cnc-motor-pid-00-1"));
}

ZEL_TEST(TstK2TabPidLoops)
#include "tst_k2tabpidloops.moc"
