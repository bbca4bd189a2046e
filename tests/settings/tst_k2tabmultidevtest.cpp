// The extra devices' "Test" tab on a real core object over a profile of its own, its units
// fake boards on 127.0.0.1: what stored rows show, what a save stores, a run reaching exactly
// the enabled units in the row's mask with the parameter read, bad commands told to the
// operator and sent nowhere, and a run that stores nothing.
#include "multidevicerig.h"

#include <screen/kscreenmessages.h>
#include <settings/k2tabmultidevtest.h>
#include <support/messagecollector.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace
{

// The ticked device boxes of command row `row` as a mask.
int tickedDevices(const K2TabMultidevTest &page, int row)
{
    int mask = 0;
    for (int d = 0; d < K2TabMultidevTest::Devices; ++d) {
        // Bit d stands for device d + 1, so devices 1 and 3 give 1 | 4 = 5 and device 8 alone
        // gives 128.
        if (page.device[size_t(row)][size_t(d)]->isChecked())
            mask |= 1 << d;
    }
    return mask;
}

// Takes device numbers from 1, not bit positions. Boxes absent from the list are cleared as well,
// so a mask loaded from the profile does not linger: a stored 0x3 followed by {8} leaves device 8
// alone.
void tick(K2TabMultidevTest &page, int row, const QList<int> &devices)
{
    for (int d = 0; d < K2TabMultidevTest::Devices; ++d)
        page.device[size_t(row)][size_t(d)]->setChecked(devices.contains(d + 1));
}

// Command 114 as a unit receives it: the parameter (32 bits, low byte first), two zero bytes
// and the procedure name padded with zeros to 16 bytes.
QByteArray procedureCall(quint32 parameter, const QByteArray &name)
{
    QByteArray bytes;
    // Low byte first whatever the byte order of the machine running the test: 16 becomes 10 00 00
    // 00, and -2, passed as 0xFFFFFFFE, becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes.append(char((parameter >> (8 * i)) & 0xFF));
    bytes.append(2, '\0');
    bytes.append(name.left(16));
    // qMin keeps the padding count from going negative for a name over 16 characters, which
    // left(16) has already cut. "mark" gets 12 zeros; the call is 22 bytes long in both cases.
    bytes.append(16 - qMin(16, name.size()), '\0');
    return bytes;
}

// The refused line follows the colon directly, without a blank. The tests use this text both to
// build the whole expected message and as a prefix to pick such messages out of others.
const QString WrongParameters = QStringLiteral("Error: multidev-plc-run: wrong parameters:");

} // namespace

class TstK2TabMultidevTest : public QObject
{
    Q_OBJECT

private slots:
    void storedRowsShow_data();
    void storedRowsShow();
    void acceptStoresTheRows_data();
    void acceptStoresTheRows();
    void runReachesEnabledUnitsInTheMask_data();
    void runReachesEnabledUnitsInTheMask();
    void badCommandIsToldAndSentNowhere_data();
    void badCommandIsToldAndSentNowhere();
};

void TstK2TabMultidevTest::storedRowsShow_data()
{
    QTest::addColumn<QString>("devmask");
    QTest::addColumn<QString>("cmdline");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("shown");
    // The mask is read in C notation, so "0x5" here and "5" in the next row tick the same two
    // boxes.
    QTest::newRow("devices 1 and 3") << "0x5"
                                     << "blink/1" << 5 << "blink/1";
    QTest::newRow("decimal mask") << "5"
                                  << "" << 5 << "";
    // 0x305 has bits 0, 2, 8 and 9 set. There are boxes for bits 0 to 7, so 5 is what remains. The
    // command shows each run of blanks, the tab included, as one blank.
    QTest::newRow("bits above 7") << "0x305"
                                  << "go  /\t 0x10 " << 5 << "go / 0x10";
    QTest::newRow("device 8") << "0x80"
                              << "  M07/0" << 128 << "M07/0";
    // An unreadable mask ticks nothing, but the command beside it is still shown.
    QTest::newRow("no number") << "abc"
                               << "x" << 0 << "x";
}

void TstK2TabMultidevTest::storedRowsShow()
{
    QFETCH(QString, devmask);
    QFETCH(QString, cmdline);
    QFETCH(int, ticked);
    QFETCH(QString, shown);
    // Item names count from 1 and the page's arrays from 0, so item 7 belongs to index 6. The
    // command is escaped because it is placed inside an XML attribute.
    MultiDeviceRig rig(QStringLiteral("<text-value name=\"cnc-multidev-test-device-7\" "
                                      "devmask=\"%1\" cmdline=\"%2\"></text-value>")
                           .arg(devmask, cmdline.toHtmlEscaped())
                           .toUtf8());
    const K2TabMultidevTest &page = *rig.group->test;
    QCOMPARE(tickedDevices(page, 6), ticked);
    QCOMPARE(page.command[6]->text(), shown);
    QCOMPARE(page.rowLabel[6]->text(), QStringLiteral("Cmd 07"));
    // Row 1 has no stored item, so a tick here would mean that the mask of row 7 had landed in the
    // wrong row.
    QCOMPARE(tickedDevices(page, 0), 0);
}

void TstK2TabMultidevTest::acceptStoresTheRows_data()
{
    QTest::addColumn<QList<int>>("devices");
    QTest::addColumn<QString>("devmask");
    QTest::newRow("devices 1 and 3") << QList<int>{1, 3} << "0x5";
    // With the stored mask at 0x3, this row shows that clearing the boxes writes a zero mask
    // instead of leaving the old one.
    QTest::newRow("none") << QList<int>{} << "0x0";
    QTest::newRow("device 8") << QList<int>{8} << "0x80";
    QTest::newRow("all") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << "0xff";
}

void TstK2TabMultidevTest::acceptStoresTheRows()
{
    QFETCH(QList<int>, devices);
    QFETCH(QString, devmask);
    // The row starts out with a mask and a command of its own, so the checks below cannot pass
    // unless the save replaces both.
    MultiDeviceRig rig("<text-value name=\"cnc-multidev-test-device-2\" devmask=\"0x3\" "
                       "cmdline=\"old/1\"></text-value>");
    K2TabMultidevTest &page = *rig.group->test;
    rig.group->setCurrentWidget(&page);
    tick(page, 1, devices);
    // The line is stored as typed, blanks included.
    page.command[1]->setText(QStringLiteral(" torch /  #7020"));
    rig.group->accept();
    const QString item = QStringLiteral("cnc-multidev-test-device-2");
    // The mask is stored as lower-case hexadecimal without leading zeros: eight ticked boxes give
    // 255, stored as "0xff".
    QCOMPARE(rig.itemAttribute(item, "devmask"), devmask);
    QCOMPARE(rig.itemAttribute(item, "cmdline"), QStringLiteral(" torch /  #7020"));
    // The rows not filled in are stored empty.
    QCOMPARE(rig.itemAttribute(QStringLiteral("cnc-multidev-test-device-10"), "devmask"),
             QStringLiteral("0x0"));
    QCOMPARE(rig.itemAttribute(QStringLiteral("cnc-multidev-test-device-10"), "cmdline"),
             QString());
    // The save adds no further attribute to the item and keeps these in this order.
    QCOMPARE(rig.attributeNames(item), (QStringList{"name", "devmask", "cmdline"}));
}

void TstK2TabMultidevTest::runReachesEnabledUnitsInTheMask_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("devices");
    QTest::addColumn<quint32>("parameter");
    QTest::addColumn<QList<int>>("reached"); // the boards (1-based) the call reaches
    // Unit 3 is switched off (G7103 0): ticking it sends it nothing.
    QTest::newRow("three ticked") << "blink/0x10" << QList<int>{1, 2, 3} << quint32(16)
                                  << QList<int>{1, 2};
    // The leading zero makes the parameter octal, so 010 is 8. A decimal reading would send 10.
    QTest::newRow("device 2 only, octal")
        << "  gas_on / 010 " << QList<int>{2} << quint32(8) << QList<int>{2};
    // The parameter is the value of G-variable 5123 at the time of the run, which the test sets to
    // 42 before pressing the button.
    QTest::newRow("G-variable") << "height/#5123" << QList<int>{1} << quint32(42) << QList<int>{1};
    QTest::newRow("negative") << "offset/-2" << QList<int>{1, 2} << quint32(0xFFFFFFFE)
                              << QList<int>{1, 2};
    // The name has 25 characters and the call has room for 16, so the unit receives
    // "a_procedure_name".
    QTest::newRow("long name") << "a_procedure_name_too_long/3" << QList<int>{1} << quint32(3)
                               << QList<int>{1};
    // Well formed with no device ticked: nothing sent, nothing told.
    QTest::newRow("none ticked") << "blink/1" << QList<int>{} << quint32(1) << QList<int>{};
    QTest::newRow("only the switched-off unit")
        << "blink/1" << QList<int>{3} << quint32(1) << QList<int>{};
}

void TstK2TabMultidevTest::runReachesEnabledUnitsInTheMask()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, devices);
    QFETCH(quint32, parameter);
    QFETCH(QList<int>, reached);
    // The first two units run and the third is switched off, which lets a mask of 7 reach boards 1
    // and 2 while board 3 stays silent.
    MultiDeviceRig rig(ThreeUnits);
    QVERIFY(rig.startUnits());
    rig.core->setGVariable(5123, 42);
    MessageCollector messages;
    K2TabMultidevTest &page = *rig.group->test;
    rig.group->setCurrentWidget(&page);
    page.command[3]->setText(line);
    tick(page, 3, devices);
    QTest::mouseClick(page.run[3], Qt::LeftButton);

    const QString simple = line.simplified();
    // The name is what stands before the slash once blanks are collapsed, and a blank right before
    // the slash stays part of it: "  gas_on / 010 " gives "gas_on " with its trailing blank, seven
    // characters.
    const QByteArray name = simple.left(simple.indexOf(QLatin1Char('/'))).toLatin1();
    for (int board = 1; board <= 3; ++board) {
        // Datagrams arrive some time after the click, hence the retrying compare. Comparing the
        // whole list also catches a call sent twice to the same board.
        if (reached.contains(board))
            QTRY_COMPARE(boardCommands(*rig.boards[size_t(board - 1)], 114),
                         QList<QByteArray>{procedureCall(parameter, name)});
    }
    // A second call to unit 1, sent after the first, marks when the first has arrived
    // everywhere it was going.
    rig.core->multidevPLC(1, QStringLiteral("mark/1"));
    // Mask 1 addresses unit 1. If the row had reached that unit, its board now holds the row's
    // call and the mark; otherwise it holds the mark alone.
    QTRY_COMPARE(boardCommands(*rig.boards[0], 114).size(), reached.contains(1) ? 2 : 1);
    for (int board = 2; board <= 3; ++board) {
        if (!reached.contains(board))
            QVERIFY(boardCommands(*rig.boards[size_t(board - 1)], 114).isEmpty());
    }
    QVERIFY(!messages.texts().join(QLatin1Char('\n')).contains(WrongParameters));
    // A run stores nothing.
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-multidev-test-device-4")));
}

void TstK2TabMultidevTest::badCommandIsToldAndSentNowhere_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("told"); // empty: no message
    QTest::newRow("no slash") << "abc" << WrongParameters + QStringLiteral("abc");
    QTest::newRow("two slashes") << "a/1/2" << WrongParameters + QStringLiteral("a/1/2");
    QTest::newRow("no parameter") << "blink/" << WrongParameters + QStringLiteral("blink/");
    QTest::newRow("parameter no number")
        << "blink/ten" << WrongParameters + QStringLiteral("blink/ten");
    // The message quotes the line with its blanks collapsed, not as it was typed.
    QTest::newRow("blanks collapsed") << "  go   on  " << WrongParameters + QStringLiteral("go on");
    QTest::newRow("G-variable no number")
        << "blink/#x" << WrongParameters + QStringLiteral("blink/#x");
    // A line of blanks counts as an unused row: it is skipped without a message, unlike a line
    // that has text but no slash.
    QTest::newRow("empty") << "   " << QString();
}

void TstK2TabMultidevTest::badCommandIsToldAndSentNowhere()
{
    QFETCH(QString, line);
    QFETCH(QString, told);
    MultiDeviceRig rig(ThreeUnits);
    QVERIFY(rig.startUnits());
    MessageQueueScope queue;
    K2TabMultidevTest &page = *rig.group->test;
    rig.group->setCurrentWidget(&page);
    page.command[0]->setText(line);
    tick(page, 0, {1, 2});
    QTest::mouseClick(page.run[0], Qt::LeftButton);
    QList<ZelMessage> shown;
    // The queue may hold messages on other matters, so those with the expected beginning are
    // counted and the rest ignored.
    for (const ZelMessage &m : MessageQueueScope::queue()) {
        if (m.text.startsWith(WrongParameters))
            shown << m;
    }
    // The count is compared before first() is called, because first() must not be called on an
    // empty list and a failed compare leaves the test here.
    QCOMPARE(shown.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty()) {
        QCOMPARE(shown.first().text, told);
        QCOMPARE(shown.first().level, 1);
        // Told on the page, where the operator pressed "Run".
        QTRY_COMPARE(page.messages->lines(), QStringList{QStringLiteral("09-05-07: ") + told});
    }
    // Mask 3 addresses the two units ticked above. A call wrongly sent for the bad line would have
    // gone out before this mark, so waiting for the mark gives such a call time to show up.
    rig.core->multidevPLC(3, QStringLiteral("mark/1"));
    QTRY_COMPARE(boardCommands(*rig.boards[0], 114).size(), 1);
    QTRY_COMPARE(boardCommands(*rig.boards[1], 114).size(), 1);
    // A count of 1 could also be met for a moment by a stray call, so the content is checked to be
    // the mark: parameter 1 and the name "mark".
    QCOMPARE(boardCommands(*rig.boards[0], 114).first(), procedureCall(1, "mark"));
    if (told.isEmpty())
        QVERIFY(page.messages->lines().isEmpty());
}

ZEL_TEST(TstK2TabMultidevTest)
#include "tst_k2tabmultidevtest.moc"
