// The I/O mapping page over a profile of its own, on a core object that records the board's
// settings mailbox: rows and table entries from the items "cnc-iomapping-cfg-NN", a save that
// renumbers them from 00, refills the table and sends it, undo that puts the table back without
// a send, the 32-row bound; and its LED grid of the board's inputs 0 to 159.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <core/zelcnc_hw_t.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <settings/k2tabiomapping.h>
#include <settings/k2tabiomapping_item_t.h>
#include <settings/kioleds.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace
{

// A settings core that keeps the words of every write to the board's mailbox (variables 212
// on of the main board), one list per write.
class MappingMailboxCore : public SettingsPageCore
{
public:
    // Only writes to slave 2 that start at variable 212 are kept. Nothing is passed on to the base
    // class, so other writes vanish here without a trace.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        if (slave != 2 || first != 212)
            return;
        QList<int> words;
        // Bit k of the mask selects values[k], and the selected words close up: a mask of 0x17
        // keeps words 0, 1, 2 and 4 as a list of four. A list therefore does not tell which
        // position was left out, and words past the fifth are not looked at.
        for (int k = 0; k < 5; ++k)
            if (mask & (1u << k))
                words << values[k];
        // One list is added per call, even an empty one, so the number of lists equals the number
        // of mailbox writes.
        writes << words;
    }
    QList<QList<int>> writes;
};

// The number is padded to two digits, so 3 gives "cnc-iomapping-cfg-03". The attributes go into
// the XML as they are, so the caller supplies quotes and any escaping.
QByteArray mappingItem(int number, const QString &attributes)
{
    return QStringLiteral("<value name=\"cnc-iomapping-cfg-%1\" %2>0</value>\n")
        .arg(number, 2, 10, QLatin1Char('0'))
        .arg(attributes)
        .toUtf8();
}

// Device comes before type here, the other way round from shownRows(): a row shown as "2 1 10 20"
// has the entry "1 2 10 20".
QString mappingEntry(const iomapping_entry &e)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(e.io_device)
        .arg(e.io_type)
        .arg(e.io_source)
        .arg(e.io_dest);
}

// A profile folder, the recording core that loaded it and the page over it.
struct MappingRig {
    // The profile file has to be written before the core loads the folder. With no items the file
    // is still a well-formed document, just without mapping rows.
    explicit MappingRig(const QByteArray &items = QByteArray())
    {
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        // The page is not handed the core, so the core is made and loaded before the page is
        // constructed.
        core = std::make_unique<MappingMailboxCore>();
        core->loadXmlVariables(folder.path());
        page = std::make_unique<K2TabIOMapping>();
        page->resize(1000, 800);
    }
    // The page goes while the core still exists; the order of the members below would end in the
    // same way.
    ~MappingRig() { page.reset(); }
    void show()
    {
        page->show();
        // Whatever showing the page sent is dropped, so `writes` holds only what the test does
        // afterwards.
        core->writes.clear();
    }
    // "type device source dest" of each row.
    QStringList shownRows() const
    {
        // Read from the widgets, not from the core's table, so the two can be compared when they
        // differ. The type is the index in the box, which is 0 for a stored type the box does not
        // list.
        QStringList out;
        for (const k2tabiomapping_item_t *row : page->rows)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(row->type->currentIndex())
                       .arg(row->device->value())
                       .arg(row->source->value())
                       .arg(row->dest->value());
        return out;
    }
    QString entry(int i) const { return mappingEntry(core->iomapping[size_t(i)]); }
    void setRow(int r, int type, int device, int source, int dest)
    {
        // The row must already exist, because at() does not create one. Tests click the add
        // button, or load an item, before they come here.
        k2tabiomapping_item_t *row = page->rows.at(r);
        row->type->setCurrentIndex(type);
        row->device->setValue(device);
        row->source->setValue(source);
        row->dest->setValue(dest);
    }
    // "source dest device io-type" of item `number`, "<no item>" without one.
    QString item(int number) const
    {
        // The same two-digit form as in mappingItem(), so both helpers address the same item.
        KXmlItem *found = core->getItem(QString::asprintf("cnc-iomapping-cfg-%02d", number));
        if (!found)
            return QStringLiteral("<no item>");
        QStringList out;
        // The attributes come out in their stored order, so the expected texts also fix the order
        // in which a save adds them. qAsConst keeps the loop from detaching the shared list.
        for (const QXmlStreamAttribute &a : qAsConst(found->Attributes))
            if (a.name() != QLatin1String("name"))
                out << a.name().toString() + QLatin1Char('=') + a.value().toString();
        return out.join(QLatin1Char(' '));
    }

    // Members are destroyed from the last to the first: the page, then the core, then the folder
    // with the profile file.
    QTemporaryDir folder;
    std::unique_ptr<MappingMailboxCore> core;
    std::unique_ptr<K2TabIOMapping> page;
};

// The LED grid on a core object whose last board status the test sets.
struct LedRig {
    LedRig()
    {
        // As in MappingRig, the core exists before the widget that reads it, and outlives it
        // through the order of the members.
        core = std::make_unique<SettingsPageCore>();
        leds = std::make_unique<KIOLeds>();
    }
    // Expects an input from 0 to 159 and turns on that one alone, since the status starts from
    // zero each time. Input 77 lies in the 64-bit word, so it becomes bit 77 - 64 = 13 of
    // inputs_hi.
    void setInputs(int input)
    {
        zelcnc_hw_t status{};
        if (input >= 0 && input < 32)
            status.inputs[0] = 1u << input;
        else if (input < 64)
            status.inputs[1] = 1u << (input - 32);
        else if (input < 128)
            status.inputs_hi = quint64(1) << (input - 64);
        else if (input < 160)
            status.inputs_top = 1u << (input - 128);
        // This only stores the status. The LEDs change when the grid next runs timerHandler(), by
        // its timer or by a direct call.
        core->keepBoardStatus(status);
    }
    // The LEDs of line `r` of the panel, in their order on screen.
    QList<KSvgDisplay *> line(int r) const
    {
        QList<KSvgDisplay *> out;
        // `r` must be a line the outer layout has. If the outer layout is not a vertical box, or
        // its item `r` is not itself a layout, the result is an empty list.
        auto *outer = qobject_cast<QVBoxLayout *>(leds->layout());
        QLayout *row = outer ? outer->itemAt(r)->layout() : nullptr;
        for (int k = 0; row && k < row->count(); ++k)
            if (auto *led = qobject_cast<KSvgDisplay *>(row->itemAt(k)->widget()))
                out << led;
        return out;
    }
    // "row:led" of every lit LED of the input block.
    QStringList lit() const
    {
        QStringList out;
        // Ten lines of 16 LEDs cover the 160 inputs, and frame 1 is the lit picture. Input n is
        // expected at line n / 16, LED n % 16: input 77 gives "4:13".
        for (int r = 0; r < 10; ++r) {
            const QList<KSvgDisplay *> row = line(r);
            for (int i = 0; i < row.size(); ++i)
                if (row.at(i)->frameIndex() == 1)
                    out << QStringLiteral("%1:%2").arg(r).arg(i);
        }
        return out;
    }

    std::unique_ptr<SettingsPageCore> core;
    std::unique_ptr<KIOLeds> leds;
};

} // namespace

// Each test builds a rig of its own, so no rows, table entries or LED states carry over from one
// test to the next.
class TstK2TabIOMapping : public QObject
{
    Q_OBJECT

private slots:
    void rowsAndTableFromNumberedItems();
    void sendsTheTableInRowOrder();
    void undoPutsTableBackWithoutSending();
    void attributesThatDoNotRead();
    void addRefusedAt32();
    void acceptWhileHiddenWritesNothing();
    void ledOfEachInput_data();
    void ledOfEachInput();
    void hiddenGridKeepsItsLeds();
    void secondBlockStaysOff();
};

void TstK2TabIOMapping::rowsAndTableFromNumberedItems()
{
    // The gaps in the numbers matter. On load an item's number is its place in the table, while
    // the rows simply follow one another; after the save the places are 0, 1 and 2.
    MappingRig rig(mappingItem(0, "source=\"10\" dest=\"20\" device=\"1\" io-type=\"2\"") +
                   mappingItem(3, "source=\"11\" dest=\"21\" device=\"3\" io-type=\"4\"") +
                   mappingItem(7, "source=\"12\" dest=\"22\" device=\"7\" io-type=\"10\""));
    // An entry no item stands for is cleared by the page's load.
    rig.core->iomapping[5] = {9, 1, 9, 9, 0};
    rig.show();
    QCOMPARE(rig.shownRows(), QStringList({"2 1 10 20", "4 3 11 21", "10 7 12 22"}));
    QCOMPARE(rig.entry(0), QStringLiteral("1 2 10 20"));
    QCOMPARE(rig.entry(3), QStringLiteral("3 4 11 21"));
    QCOMPARE(rig.entry(7), QStringLiteral("7 10 12 22"));
    QCOMPARE(rig.entry(5), QStringLiteral("0 0 0 0"));
    QTRY_VERIFY(rig.page->leds->isVisible());

    // Accept moves the items 3 and 7 to 1 and 2. The old items and the old table entries must both
    // go, or the next load would show these mappings twice.
    rig.page->accept();
    QCOMPARE(rig.item(0), QStringLiteral("source=10 dest=20 device=1 io-type=2"));
    QCOMPARE(rig.item(1), QStringLiteral("source=11 dest=21 device=3 io-type=4"));
    QCOMPARE(rig.item(2), QStringLiteral("source=12 dest=22 device=7 io-type=10"));
    QCOMPARE(rig.item(3), QStringLiteral("<no item>"));
    QCOMPARE(rig.item(7), QStringLiteral("<no item>"));
    QCOMPARE(rig.entry(0), QStringLiteral("1 2 10 20"));
    QCOMPARE(rig.entry(1), QStringLiteral("3 4 11 21"));
    QCOMPARE(rig.entry(2), QStringLiteral("7 10 12 22"));
    QCOMPARE(rig.entry(3), QStringLiteral("0 0 0 0"));
    QCOMPARE(rig.entry(7), QStringLiteral("0 0 0 0"));
}

void TstK2TabIOMapping::sendsTheTableInRowOrder()
{
    MappingRig rig;
    rig.show();
    // Five rows are made first, because setRow() can only fill rows that exist.
    for (int r = 0; r < 5; ++r)
        QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    rig.setRow(0, 9, 5, 100, 200);
    rig.setRow(1, 0, 4, 1, 2);
    rig.setRow(2, 6, 1, 3, 4);
    rig.setRow(3, 7, 2, 5, 6);
    rig.setRow(4, 1, 2, 3, 4);
    rig.page->accept();
    // The opening setting 80; the type 9 row as kind 8, size code 2 in the device word
    // (5 + 2 * 512); types 0, 6 and 7 send nothing; the type 1 row of position 4 as 256 + 4.
    const QList<QList<int>> expected{{80, 0, 0}, {81, 2048, 1029, 100, 200}, {81, 260, 2, 3, 4}};
    // The second word is 256 times the kind plus the table position: 2048 is kind 8 at position 0,
    // and 260 is kind 1 at position 4. The rows that send nothing still take up their positions.
    QCOMPARE(rig.core->writes, expected);
    // Types that are not sent are still kept in the table and saved as items, so they are there
    // again at the next load.
    QCOMPARE(rig.entry(2), QStringLiteral("1 6 3 4"));
    QCOMPARE(rig.entry(3), QStringLiteral("2 7 5 6"));
    QCOMPARE(rig.item(1), QStringLiteral("source=1 dest=2 device=4 io-type=0"));
}

void TstK2TabIOMapping::undoPutsTableBackWithoutSending()
{
    MappingRig rig(mappingItem(0, "source=\"100\" dest=\"200\" device=\"5\" io-type=\"9\""));
    rig.show();
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    rig.setRow(1, 3, 8, 30, 40);
    rig.setRow(0, 1, 1, 1, 1);
    // The table is changed by hand as well as the rows, so undo has to restore both from the
    // profile. Row 1 has no item behind it: undo must remove the row and clear its entry.
    rig.core->iomapping[0] = {1, 1, 1, 1, 0};
    rig.core->iomapping[1] = {8, 3, 30, 40, 0};
    QTest::mouseClick(rig.page->undoButton, Qt::LeftButton);
    QCOMPARE(rig.shownRows(), QStringList({"9 5 100 200"}));
    QCOMPARE(rig.entry(0), QStringLiteral("5 9 100 200"));
    QCOMPARE(rig.entry(1), QStringLiteral("0 0 0 0"));
    // show() emptied the list, so any send by the add button or by undo would appear here.
    QCOMPARE(rig.core->writes, QList<QList<int>>());
}

void TstK2TabIOMapping::attributesThatDoNotRead()
{
    // A field that does not read keeps the row's default and the entry's old value.
    MappingRig rig(mappingItem(0, "source=\"abc\" dest=\"7\" device=\"\" io-type=\"x\"") +
                   mappingItem(1, "source=\"4\" dest=\"5\" device=\"6\" io-type=\"13\""));
    // An old entry whose four fields differ shows which of them the load touches. Only dest="7"
    // reads, so the entry goes from "3 2 1 9" to "3 2 1 7", while the row starts from zeros and
    // shows "0 0 0 7".
    rig.core->iomapping[0] = {3, 2, 1, 9, 0};
    rig.show();
    QCOMPARE(rig.shownRows(), QStringList({"0 0 0 7", "0 6 4 5"}));
    QCOMPARE(rig.entry(0), QStringLiteral("3 2 1 7"));
    // A type the box does not list reaches the table, and the send reports it.
    QCOMPARE(rig.entry(1), QStringLiteral("6 13 4 5"));
}

void TstK2TabIOMapping::addRefusedAt32()
{
    MappingRig rig;
    rig.show();
    MessageQueueScope queue;
    for (int r = 0; r < 32; ++r)
        QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 32);
    // The 32nd row is still accepted silently; the message belongs to the click after it.
    QVERIFY(rig.page->messages->lines().isEmpty());
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 32);
    // The refusal shows on the page itself.
    QTRY_VERIFY(rig.page->messages->isVisible());
    QCOMPARE(rig.page->messages->lines().size(), 1);
    QVERIFY2(rig.page->messages->lines().at(0).contains(QLatin1String("32 mapping rows")),
             qPrintable(rig.page->messages->lines().at(0)));
    rig.setRow(31, 1, 1, 2, 3);
    rig.page->accept();
    QCOMPARE(rig.item(31), QStringLiteral("source=2 dest=3 device=1 io-type=1"));
    // Row 31 is the last valid position, so its second word is 256 + 31 = 287. The other 31 rows
    // keep type 0 and send nothing, which makes this the last write.
    QCOMPARE(rig.core->writes.last(), QList<int>({81, 256 + 31, 1, 2, 3}));
    // The rows stand above the buttons and the LED grid.
    QTest::mouseClick(rig.page->rows.at(0)->removeButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 31);
    QTRY_VERIFY(rig.page->rows.last()->removeButton->isVisible());
    // geometry() is relative to the parent widget, so the comparison relies on these controls
    // sharing one parent. The macro retries because a layout settles only once its events have
    // run.
    QTRY_VERIFY(rig.page->rows.last()->removeButton->geometry().bottom() <
                rig.page->addButton->geometry().top());
    QTRY_VERIFY2(rig.page->addButton->geometry().bottom() < rig.page->leds->geometry().top(),
                 qPrintable(QStringLiteral("%1 %2")
                                .arg(rig.page->addButton->geometry().bottom())
                                .arg(rig.page->leds->geometry().top())));
}

void TstK2TabIOMapping::acceptWhileHiddenWritesNothing()
{
    MappingRig rig(mappingItem(4, "source=\"1\" dest=\"2\" device=\"3\" io-type=\"1\""));
    // The first accept comes before any show, the second after a hide. Anything the first one sent
    // would be cleared by show(), so for that call the item is the evidence: a save would have
    // renumbered it from 04 to 00.
    rig.page->accept();
    rig.show();
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.item(4), QStringLiteral("source=1 dest=2 device=3 io-type=1"));
    QCOMPARE(rig.core->writes, QList<QList<int>>());
}

void TstK2TabIOMapping::ledOfEachInput_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("led");
    // The inputs sit at the edges of the four status fields (0, 31, 32, 127, 128, 159), where a
    // wrong shift or a wrong field would show, plus 77 in the middle of the 64-bit one.
    QTest::newRow("0") << 0 << "0:0";
    QTest::newRow("31") << 31 << "1:15";
    QTest::newRow("32") << 32 << "2:0";
    QTest::newRow("77") << 77 << "4:13";
    QTest::newRow("127") << 127 << "7:15";
    QTest::newRow("128") << 128 << "8:0";
    QTest::newRow("159") << 159 << "9:15";
}

void TstK2TabIOMapping::ledOfEachInput()
{
    QFETCH(int, input);
    QFETCH(QString, led);
    LedRig rig;
    rig.setInputs(input);
    // The handler is called directly, so the grid need not be shown and there is no wait for a
    // tick. Comparing the whole list also proves that no other LED is lit.
    rig.leds->timerHandler();
    QCOMPARE(rig.lit(), QStringList({led}));
}

void TstK2TabIOMapping::hiddenGridKeepsItsLeds()
{
    LedRig rig;
    rig.leds->show();
    QVERIFY(rig.leds->timer->isActive());
    QCOMPARE(rig.leds->timer->interval(), 100);
    rig.setInputs(32);
    QTRY_COMPARE(rig.lit(), QStringList({"2:0"}));
    rig.leds->hide();
    QVERIFY(!rig.leds->timer->isActive());
    rig.setInputs(159);
    // With the timer stopped the new status must not reach the LEDs, so input 32 stays lit until
    // the grid is shown again. The next tick then also has to turn that LED off.
    QCoreApplication::processEvents();
    QCOMPARE(rig.lit(), QStringList({"2:0"}));
    rig.leds->show();
    QTRY_COMPARE(rig.lit(), QStringList({"9:15"}));
}

void TstK2TabIOMapping::secondBlockStaysOff()
{
    LedRig rig;
    zelcnc_hw_t status{};
    status.inputs[0] = status.inputs[1] = status.inputs_top = 0xFFFFFFFFu;
    // The cast comes before the complement so that all 64 bits are set.
    status.inputs_hi = ~quint64(0);
    status.outputs[0] = status.outputs[1] = 0xFFFFFFFFu;
    rig.core->keepBoardStatus(status);
    rig.leds->show();
    // Waiting for all 160 LEDs proves that the grid has taken over this status. Without the wait,
    // the lines below could pass merely because nothing had been drawn yet.
    QTRY_COMPARE(rig.lit().size(), 160);
    for (int r = 10; r < 14; ++r) {
        const QList<KSvgDisplay *> line = rig.line(r);
        QCOMPARE(line.size(), 16);
        for (const KSvgDisplay *led : line)
            QCOMPARE(led->frameIndex(), 0);
    }
}

ZEL_TEST(TstK2TabIOMapping)
#include "tst_k2tabiomapping.moc"
