// The common hardware page over a profile of its own on a real core object whose board records
// are kept in the order they leave: the widgets loaded by the profile's rules, the items written
// in their stored forms, the pulse record, the masks and filters on the board's mailbox, the
// order of one accept in the settings window, and a saved profile read back by the core
// object's readers.
#include "settingspagerig.h"

#include <core/kdiskmanager.h>
#include <motion/cmd2core_t.h>
#include <screen/kombobox.h>
#include <settings/k2tabhardwarecommon.h>
#include <settings/k2tabsettings.h>
#include <settings/ktreesettingsitem.h>
#include <support/variablewrite.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace
{

// The core object with the board layer recorded: every device command that leaves it, and the
// writer's requests of the variables document, one line each in the order they happen. The
// document is still written.
class HardwarePageCore : public SettingsPageCore
{
public:
    // The group readers the profile load runs after the items.
    using ZelCNC::runSettingsReaders;
    // Returns a copy taken under the lock, so a test can poll it with QTRY_COMPARE while lines may
    // still be added from another thread.
    QStringList journal() const
    {
        QMutexLocker lock(&m_mutex);
        return m_journal;
    }
    void clearJournal()
    {
        QMutexLocker lock(&m_mutex);
        m_journal.clear();
    }
    // The mailbox settings sent, as "code low high".
    QStringList settings() const
    {
        // Keeps just the mailbox lines and cuts the eight characters of "setting ", so "setting 82
        // 33 0" becomes "82 33 0". Variable, command and save lines are left out, which lets tests
        // address a setting by its position among the settings alone.
        QStringList out;
        for (const QString &line : journal())
            if (line.startsWith(QLatin1String("setting ")))
                out << line.mid(8);
        return out;
    }
    // The request is noted before the base class starts to write, so its line stands where the
    // save was asked for, however long the writing takes.
    void saveXmlXConfig_thread(bool reserve) override
    {
        note(reserve ? QStringLiteral("save reserve") : QStringLiteral("save"));
        SettingsPageCore::saveXmlXConfig_thread(reserve);
    }

protected:
    // Takes ownership of the command and does not hand it on to the base class, so nothing goes
    // further than the journal. Commands that are not device commands of the core record type
    // leave no line.
    void passToCoordinator(cmd2core_t *cmd) override
    {
        // The unique_ptr frees the command on every way out, the early returns included.
        const std::unique_ptr<cmd2core_t> record(cmd);
        // The length test comes before any byte is read. It also keeps the payload size below from
        // going negative, which QByteArray would take as a request to measure a zero-terminated
        // string.
        if (record->type != RecordCore || record->num != C_device_cmd || record->length < 7)
            return;
        // Seven bytes of the record are not payload: three before it, the last of them the command
        // number, and four after it. A record of exactly seven bytes gives an empty payload.
        const QByteArray payload(reinterpret_cast<const char *>(record->data + 3),
                                 record->length - 7);
        const int command = record->data[2];
        if (command == DeviceWriteVariables) {
            const VariableWrite w = VariableWrite::decode(payload);
            QStringList values;
            for (quint16 v : w.values)
                values << QString::number(v);
            // A mailbox setting is itself a variable write. It counts as one only if board, first
            // variable and mask all match; any other write is noted with its board and number, as
            // in "variable 2 170 = 1".
            if (w.slave == VariableWrite::MainBoard && w.first == VariableWrite::MailboxFirst &&
                w.mask == VariableWrite::MailboxMask)
                note(QStringLiteral("setting ") + values.join(QLatin1Char(' ')));
            else
                note(QStringLiteral("variable %1 %2 = %3")
                         .arg(w.slave)
                         .arg(w.first)
                         .arg(values.join(QLatin1Char(' '))));
            return;
        }
        // The cast to quint8 matters where char is signed: a byte of 0x80 or more would otherwise
        // be printed as a negative number.
        QStringList bytes;
        for (char b : payload)
            bytes << QString::number(quint8(b));
        note(QStringLiteral("command %1: %2").arg(command).arg(bytes.join(QLatin1Char(' '))));
    }

private:
    // The one place where lines are added. The lock is held just for the append, so callers must
    // not hold it already: the mutex is not recursive.
    void note(const QString &line)
    {
        QMutexLocker lock(&m_mutex);
        m_journal << line;
    }

    // Mutable because journal() is const and still has to lock.
    mutable QMutex m_mutex;
    QStringList m_journal;
};

// The profile of a machine whose builder set every item of the page.
const QByteArray HardwareProfile =
    "<value name=\"cnc-variable-0xaa\">3</value>\n"
    "<value name=\"cnc-controller-cmd-fifo-size\">8192</value>\n"
    "<value name=\"controller-pulse-width\">107</value>\n"
    "<text-value name=\"controller-pulse-format\">cw-ccw</text-value>\n"
    "<text-value name=\"controller-outputs-xor-mask\" hi64=\"0x80000000\">0x5</text-value>\n"
    "<text-value name=\"controller-inputs-xor-mask\" hi64=\"0x100\" hi96=\"0x8000\" "
    "ifilter=\"2.5\" kfilter=\"12\">0x21</text-value>\n"
    "<text-value name=\"controller-adc-inversion-mask\">0x103</text-value>\n"
    "<value name=\"cnc-qxxx-cfg\" qx7-overspeed-g0=\"yes\" overspeed-2x=\"no\">0</value>\n";

// A profile folder with `items`, the recording core object that loaded it, and the page shown
// in a parent.
struct HardwareRig {
    // With an empty `items` the document is still well formed but holds no item, which is how
    // tests get a profile without any settings. The file has to be in the folder before load()
    // reads it.
    explicit HardwareRig(const QByteArray &items = HardwareProfile)
    {
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        load();
    }
    // The profile loaded as the program loads it (the items, then the settings readers), and
    // the page shown unless `withPage` is false.
    void load(bool withPage = true)
    {
        // The page goes first, while the core object it worked with still exists; the parent
        // deletes it, so the pointer is cleared as well. The old core object is destroyed before
        // the next is made, so two of them never exist at once in the rig.
        parent.reset();
        page = nullptr;
        core.reset();
        core = std::make_unique<HardwarePageCore>();
        core->loadXmlVariables(folder.path());
        core->runSettingsReaders();
        // Whatever loading sent is dropped, so the journal starts with what the test itself
        // causes.
        core->clearJournal();
        if (withPage)
            showPage();
    }
    void showPage()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1100, 700);
        // The page is a child of the parent, which owns it and shows it along with itself. Showing
        // is what makes the page read the profile into its widgets, so the journal is cleared
        // again afterwards.
        page = new K2TabHardwareCommon(parent.get());
        page->resize(1100, 700);
        parent->show();
        core->clearJournal();
    }
    // Saves the variables document and loads it into a new core object, without a page.
    void reload()
    {
        // load() replaces the core object, so the values found afterwards can only have come
        // through the saved document in the folder.
        core->saveXmlXConfig_thread(false);
        load(false);
    }
    QString text(const char *item) const
    {
        // The marker tells a missing item from one whose text is empty. Tests also compare against
        // it to prove that no item was created.
        KXmlItem *found = core->getItem(QLatin1String(item));
        return found ? found->TextValue : QStringLiteral("<no item>");
    }
    QString attribute(const char *item, const char *name) const
    {
        // "<no item>" stands for a missing item only; it does not report an attribute missing from
        // an item that exists.
        KXmlItem *found = core->getItem(QLatin1String(item));
        return found ? found->attribute(QLatin1String(name)) : QStringLiteral("<no item>");
    }
    double value(const char *item) const
    {
        KXmlItem *found = core->getItem(QLatin1String(item));
        // A number that no test expects, so a missing item fails a comparison instead of passing
        // as zero.
        return found ? found->Value : -12345.0;
    }
    // The numbers of the checked boxes of one kind.
    QList<int> checked(int first, int count) const
    {
        // Numbers are counted from `first`, not from the start of `bits`: a tick on
        // bits[FirstInputBox + 5] is returned as 5. The list is ascending, so expected lists must
        // be too.
        QList<int> out;
        for (int i = 0; i < count; ++i)
            if (page->bits[first + i]->isChecked())
                out << i;
        return out;
    }
    QList<int> outputs() const { return checked(0, K2TabHardwareCommon::Outputs); }
    QList<int> inputs() const
    {
        return checked(K2TabHardwareCommon::FirstInputBox, K2TabHardwareCommon::Inputs);
    }
    QList<int> adc() const
    {
        return checked(K2TabHardwareCommon::FirstAdcBox, K2TabHardwareCommon::AdcInputs);
    }
    QCheckBox *input(int n) const { return page->bits[K2TabHardwareCommon::FirstInputBox + n]; }

    // Members are destroyed in reverse order: the parent with its page, then the core object, then
    // the folder. Keep this order, so that the page does not outlive the core object and the core
    // object does not outlive its files.
    QTemporaryDir folder;
    std::unique_ptr<HardwarePageCore> core;
    std::unique_ptr<QWidget> parent;
    K2TabHardwareCommon *page = nullptr;
};

} // namespace

// Qt Test runs the private slots, and a slot with a matching _data function runs once per row.
// Each test builds its own rig, so no profile, core object or page is carried from one test to the
// next.
class TstK2TabHardwareCommon : public QObject
{
    Q_OBJECT

private slots:
    void loadsAndWritesTheProfile();
    void missingOrUnreadableItems_data();
    void missingOrUnreadableItems();
    void uartUse_data();
    void uartUse();
    void commandBuffer_data();
    void commandBuffer();
    void pulseRecord();
    void inputBoxesToTheMailbox();
    void inputFilter_data();
    void inputFilter();
    void keypadFilter_data();
    void keypadFilter();
    void rangeButtons_data();
    void rangeButtons();
    void etherCatKeepsTheOverspeedItem();
    void oneAcceptInTheWindow_data();
    void oneAcceptInTheWindow();
    void acceptWhileHiddenDoesNothing();
    void savedProfileReadsBack();
    void pulseTable();
};

void TstK2TabHardwareCommon::loadsAndWritesTheProfile()
{
    HardwareRig rig;
    K2TabHardwareCommon &page = *rig.page;
    QCOMPARE(page.uart2->currentIndex(), 3);
    QCOMPARE(page.uart2->currentText(), QStringLiteral("Hypertherm Interface"));
    QCOMPARE(page.commandBuffer->currentIndex(), 0);
    // The width 107 is three groups of three bits, lowest first: 107 = 3 + 5 * 8 + 1 * 64, hence
    // the indexes 3, 5 and 1.
    QCOMPARE(page.pulseWidth[0]->currentIndex(), 3);
    QCOMPARE(page.pulseWidth[1]->currentIndex(), 5);
    QCOMPARE(page.pulseWidth[2]->currentIndex(), 1);
    QCOMPARE(page.pulseFormat->currentText(), QStringLiteral("CW/CCW"));
    // The low word 0x5 has bits 0 and 2. The high word 0x80000000 has bit 31, which is output 32 +
    // 31 = 63.
    QCOMPARE(rig.outputs(), (QList<int>{0, 2, 63}));
    // Three words of 32 inputs: 0x21 gives 0 and 5, hi64 0x100 has bit 8 and gives 32 + 8 = 40,
    // hi96 0x8000 has bit 15 and gives 64 + 15 = 79.
    QCOMPARE(rig.inputs(), (QList<int>{0, 5, 40, 79}));
    // ADC bits 0 to 7 are shown; the core object takes the whole word.
    QCOMPARE(rig.adc(), (QList<int>{0, 1}));
    QCOMPARE(rig.core->adc_inversion_mask, 0x103u);
    QCOMPARE(page.inputFilter->text(), QStringLiteral("2.5"));
    QCOMPARE(page.keypadFilter->text(), QStringLiteral("12"));
    QVERIFY(page.overspeedBugfix->isChecked());
    QVERIFY(!page.overspeed2x->isChecked());
    QVERIFY(rig.core->xml_cfg.qx7_overspeed_g0);
    QCOMPARE(rig.core->outputsXorMasks[1], 0x80000000u);
    QCOMPARE(rig.core->inputs_xor_mask_hi96, 0x8000u);
    QCOMPARE(rig.core->ifilter, 2.5);
    QCOMPARE(rig.core->kfilter, 12.0);

    // Unchanged, every item is written in its stored form.
    page.overspeed2x->setChecked(true);
    page.accept();
    QCOMPARE(rig.value("cnc-variable-0xaa"), 3.0);
    QCOMPARE(rig.value("cnc-controller-cmd-fifo-size"), 8192.0);
    QCOMPARE(rig.value("controller-pulse-width"), 107.0);
    QCOMPARE(rig.text("controller-pulse-format"), QStringLiteral("cw-ccw"));
    QCOMPARE(rig.text("controller-inputs-xor-mask"), QStringLiteral("0x21"));
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "hi64"), QStringLiteral("0x100"));
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "hi96"), QStringLiteral("0x8000"));
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "ifilter"), QStringLiteral("2.5"));
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "kfilter"), QStringLiteral("12"));
    // Bit 8 of the stored 0x103 has no box, so accept() writes just bits 0 and 1, and the core
    // object's word shrinks with it.
    QCOMPARE(rig.text("controller-adc-inversion-mask"), QStringLiteral("0x3"));
    QCOMPARE(rig.core->adc_inversion_mask, 0x3u);
    QCOMPARE(rig.text("controller-outputs-xor-mask"), QStringLiteral("0x5"));
    QCOMPARE(rig.attribute("controller-outputs-xor-mask", "hi64"), QStringLiteral("0x80000000"));
    // Both overspeed choices live in attributes; the item's own value stays 0.
    QCOMPARE(rig.value("cnc-qxxx-cfg"), 0.0);
    QCOMPARE(rig.attribute("cnc-qxxx-cfg", "qx7-overspeed-g0"), QStringLiteral("yes"));
    QCOMPARE(rig.attribute("cnc-qxxx-cfg", "overspeed-2x"), QStringLiteral("yes"));
    QVERIFY(bool(rig.core->xml_cfg.overspeed_2x));
}

void TstK2TabHardwareCommon::missingOrUnreadableItems_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QList<int>>("outputs");
    QTest::addColumn<QList<int>>("inputs");
    QTest::addColumn<QString>("inputFilter");
    QTest::addColumn<QString>("keypadFilter");
    // 9 means the page left the core object's output words alone; any other value means loading
    // the page replaced them.
    QTest::addColumn<quint32>("coreOutputsHigh");
    // The boxes start clear; the core object holds outputs 0x7 and 0x9 before the page loads.
    QTest::newRow("no items") << QByteArray() << QList<int>{} << QList<int>{} << QString()
                              << QString() << 9u;
    // Without hi64 the whole item is passed over, so even the readable low word 0xff ticks no box.
    QTest::newRow("outputs without hi64 stay as they were")
        << QByteArray("<text-value name=\"controller-outputs-xor-mask\">0xff</text-value>")
        << QList<int>{} << QList<int>{} << QString() << QString() << 9u;
    // The unreadable low word counts as 0, while hi64 0x3 is used and gives outputs 32 and 33.
    // Both words are then stored in the core object.
    QTest::newRow("outputs low unreadable, hi64 read")
        << QByteArray("<text-value name=\"controller-outputs-xor-mask\" hi64=\"0x3\">zz"
                      "</text-value>")
        << QList<int>{32, 33} << QList<int>{} << QString() << QString() << 3u;
    // "ff" lacks the 0x prefix and the hi64 value does not fit 32 bits, so both count as 0. Filter
    // attributes that are present but not numbers show the defaults 0.1 and 5, whereas with no
    // item the boxes stay empty.
    QTest::newRow("inputs unreadable, filters not numbers")
        << QByteArray("<text-value name=\"controller-inputs-xor-mask\" hi64=\"0x1ffffffff\" "
                      "ifilter=\"abc\" kfilter=\"\">ff</text-value>")
        << QList<int>{} << QList<int>{} << "0.1" << "5" << 9u;
    // A leading zero means octal: "010" is 8, bit 3, input 32 + 3 = 35. The decimal 3 in hi96
    // gives 64 and 65. Loading neither trims nor limits the filter texts; that is left to
    // accept().
    QTest::newRow("inputs octal and decimal, filters as stored")
        << QByteArray("<text-value name=\"controller-inputs-xor-mask\" hi64=\"010\" "
                      "hi96=\"3\" ifilter=\" 7 \" kfilter=\"-3\">0</text-value>")
        << QList<int>{} << QList<int>{35, 64, 65} << " 7 " << "-3" << 9u;
}

void TstK2TabHardwareCommon::missingOrUnreadableItems()
{
    QFETCH(QByteArray, items);
    QFETCH(QList<int>, outputs);
    QFETCH(QList<int>, inputs);
    QFETCH(QString, inputFilter);
    QFETCH(QString, keypadFilter);
    QFETCH(quint32, coreOutputsHigh);
    HardwareRig rig(items);
    // The rig has already shown the page once, so the words are planted now and the page is hidden
    // and shown again to make it load a second time over them.
    rig.core->outputsXorMasks[0] = 7;
    rig.core->outputsXorMasks[1] = 9;
    rig.parent->hide();
    rig.parent->show();
    QCOMPARE(rig.outputs(), outputs);
    QCOMPARE(rig.inputs(), inputs);
    QCOMPARE(rig.page->inputFilter->text(), inputFilter);
    QCOMPARE(rig.page->keypadFilter->text(), keypadFilter);
    QCOMPARE(rig.core->outputsXorMasks[1], coreOutputsHigh);
    // The two words change together or not at all: either 7 and 9 are both still there, or the low
    // word is 0 beside the high word 3.
    QCOMPARE(rig.core->outputsXorMasks[0], coreOutputsHigh == 9u ? 7u : 0u);
    QCOMPARE(rig.page->pulseFormat->currentIndex(), 0);
    QCOMPARE(rig.page->uart2->currentIndex(), 0);

    // The next accept writes both output words from the boxes.
    const QString high = outputs.isEmpty() ? QStringLiteral("0x0") : QStringLiteral("0x3");
    rig.page->accept();
    QCOMPARE(rig.text("controller-outputs-xor-mask"), QStringLiteral("0x0"));
    QCOMPARE(rig.attribute("controller-outputs-xor-mask", "hi64"), high);
    QCOMPARE(rig.text("controller-pulse-format"), QStringLiteral("pulse-dir"));
    // The first six settings of an accept belong to the inputs, the ADC mask and the filters; the
    // output words follow as 34 and 35. Each is sent as a low and a high 16-bit half, so 0x3
    // becomes "3 0".
    QCOMPARE(rig.core->settings().mid(6),
             (QStringList{"34 0 0", outputs.isEmpty() ? "35 0 0" : "35 3 0"}));
}

// The item's value is used directly as the list index, after rounding to a whole number.
void TstK2TabHardwareCommon::uartUse_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("4: capacitive height sensor") << QByteArray("4") << 4;
    QTest::newRow("1.4 rounds to 1") << QByteArray("1.4") << 1;
    // Uses the list does not hold leave the box on its first entry.
    QTest::newRow("7") << QByteArray("7") << 0;
    QTest::newRow("-1") << QByteArray("-1") << 0;
}

void TstK2TabHardwareCommon::uartUse()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, shown);
    HardwareRig rig("<value name=\"cnc-variable-0xaa\">" + stored + "</value>");
    QCOMPARE(rig.page->uart2->currentIndex(), shown);
    rig.page->accept();
    QCOMPARE(rig.value("cnc-variable-0xaa"), double(shown));
    // The item number 0xaa is 170. The check applies only if the core object holds that variable;
    // if it does not, the loop passes without comparing anything.
    for (const cnc_var_t &v : rig.core->cncVariables)
        if (v.slave == 2 && v.number == 170)
            QCOMPARE(v.value, shown);
    // 65535 is -1 in 16 bits, the index of a combo box with nothing selected. That must not reach
    // the board when the stored use is not in the list.
    for (const QString &line : rig.core->journal())
        QVERIFY2(!line.startsWith(QLatin1String("variable 2 170 = 65535")), qPrintable(line));
}

// Only 8192 selects the first entry. Any other size tried here shows the 16k entry, and accepting
// the page then replaces the stored 2048 or 32768 with 16384.
void TstK2TabHardwareCommon::commandBuffer_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("written");
    QTest::newRow("8192") << 8192 << 0 << 8192;
    QTest::newRow("16384") << 16384 << 1 << 16384;
    QTest::newRow("2048") << 2048 << 1 << 16384;
    QTest::newRow("32768") << 32768 << 1 << 16384;
}

void TstK2TabHardwareCommon::commandBuffer()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, written);
    HardwareRig rig(QByteArray("<value name=\"cnc-controller-cmd-fifo-size\">") +
                    QByteArray::number(stored) + "</value>");
    QCOMPARE(rig.page->commandBuffer->currentIndex(), shown);
    QCOMPARE(rig.page->commandBuffer->currentText(),
             shown ? QStringLiteral("16k (QX6,QX7,QX10,QX15)")
                   : QStringLiteral("8k  (OLD firmware)"));
    rig.page->accept();
    QCOMPARE(rig.value("cnc-controller-cmd-fifo-size"), double(written));
}

void TstK2TabHardwareCommon::pulseRecord()
{
    HardwareRig rig(QByteArray("<value name=\"controller-pulse-width\">0</value>"));
    // More than one byte on purpose: of 0x10B only the low byte 0x0B, decimal 11, may appear at
    // the end of the pulse command.
    rig.core->pulse_parameter3 = 0x10B;
    rig.page->pulseWidth[0]->setCurrentIndex(3);
    rig.page->pulseWidth[1]->setCurrentIndex(5);
    rig.page->pulseWidth[2]->setCurrentIndex(1);
    rig.page->pulseFormat->setCurrentIndex(0);
    rig.page->accept();
    QCOMPARE(rig.value("controller-pulse-width"), 107.0);
    QCOMPARE(rig.text("controller-pulse-format"), QStringLiteral("pulse-dir"));
    QCOMPARE(rig.core->pulse_width, 107);
    // The format's number in the core object is not the list index: index 0 is held as 3, index 1
    // as 1.
    QCOMPARE(rig.core->pulse_format, 3);
    // 107 & 0x3F, then 3 | ((107 >> 3) & 0x38), then the low byte of the next setting.
    QVERIFY(rig.core->journal().contains(QStringLiteral("command 88: 1 43 11 11")));

    rig.core->clearJournal();
    // The width is now 3 + 40 + 448 = 491, which needs nine bits. The command carries the low six,
    // 43, in one byte and the top three in bits 3 to 5 of the next, above the format: 1 | ((491 >>
    // 3) & 0x38) = 1 | 56 = 57.
    rig.page->pulseWidth[2]->setCurrentIndex(7);
    rig.page->pulseFormat->setCurrentIndex(1);
    rig.page->accept();
    QCOMPARE(rig.value("controller-pulse-width"), double(3 | 5 << 3 | 7 << 6));
    QCOMPARE(rig.text("controller-pulse-format"), QStringLiteral("cw-ccw"));
    QVERIFY(rig.core->journal().contains(QStringLiteral("command 88: 1 43 57 11")));
}

void TstK2TabHardwareCommon::inputBoxesToTheMailbox()
{
    HardwareRig rig{QByteArray()};
    rig.input(0)->setChecked(true);
    rig.input(5)->setChecked(true);
    rig.input(95)->setChecked(true);
    rig.page->bits[K2TabHardwareCommon::FirstAdcBox + 7]->setChecked(true);
    rig.page->accept();
    QCOMPARE(rig.text("controller-inputs-xor-mask"), QStringLiteral("0x21"));
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "hi64"), QStringLiteral("0x0"));
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "hi96"), QStringLiteral("0x80000000"));
    QCOMPARE(rig.text("controller-adc-inversion-mask"), QStringLiteral("0x80"));
    const QStringList settings = rig.core->settings();
    // Settings carry the low half first. Inputs 0 and 5 make 0x21, sent as 33 0. Input 95 is bit
    // 31 of the third word, 0x80000000, sent as 0 32768. ADC box 7 makes 0x80, sent as 128 0.
    QCOMPARE(settings.mid(0, 4),
             (QStringList{"82 33 0", "83 0 0", "322 0 32768", "326 128 0"}));
}

// Text that is no number and numbers that are too small both end as 0.1 ms, and the upper limit is
// 10000 ms. The count sent is the time divided by the cycle, rounded and limited on its own: 5 /
// 0.081 = 61.7 gives 62, and 5 / 0.162 = 30.9 gives 31.
void TstK2TabHardwareCommon::inputFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("doubled");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sent");
    // The board counts cycles of 0.000081 s (0.000162 s with "Overspeed 2X").
    QTest::newRow("5") << "5" << false << "5" << "5" << 62;
    QTest::newRow("5, overspeed 2X") << "5" << true << "5" << "5" << 31;
    QTest::newRow("abc") << "abc" << false << "0.1" << "0.1" << 1;
    // The literal is split before the 1 because a hex escape takes in every hex digit that
    // follows; joined, the 1 would become part of the last escape. The typographic minus is not
    // accepted as a sign, so the text is no number.
    QTest::newRow("minus sign") << QString::fromUtf8("\xe2\x88\x92" "1") << false << "0.1"
                                << "0.1" << 1;
    QTest::newRow("-1") << "-1" << false << "0.1" << "0.1" << 1;
    QTest::newRow("20000") << "20000" << false << "10000" << "10000" << 10000;
    // The blanks are dropped from what is stored, but the box keeps the text as typed since its
    // value needed no correction.
    QTest::newRow("blanks around") << " 5 " << false << "5" << " 5 " << 62;
    // 1000 ms is over 12000 cycles: the board takes at most 10000.
    QTest::newRow("1000") << "1000" << false << "1000" << "1000" << 10000;
    QTest::newRow("empty") << "" << false << "0.1" << "0.1" << 1;
}

void TstK2TabHardwareCommon::inputFilter()
{
    QFETCH(QString, typed);
    QFETCH(bool, doubled);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, sent);
    // The doubled cycle comes from the profile, so the core object already runs with it when the
    // page is accepted.
    HardwareRig rig(doubled ? QByteArray("<value name=\"cnc-qxxx-cfg\" overspeed-2x=\"yes\">0"
                                         "</value>")
                            : QByteArray());
    QCOMPARE(rig.page->overspeed2x->isChecked(), doubled);
    rig.page->inputFilter->setText(typed);
    rig.page->accept();
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "ifilter"), stored);
    QCOMPARE(rig.page->inputFilter->text(), shown);
    // The core object keeps milliseconds; cycles appear only in the setting that is sent.
    QCOMPARE(rig.core->ifilter, stored.toDouble());
    // The filter is the fifth setting of an accept. value() gives an empty string if fewer were
    // sent, so the test then fails on the comparison instead of reading past the list.
    QCOMPARE(rig.core->settings().value(4), QStringLiteral("341 %1 0").arg(sent));
}

// Unlike the input filter, this one is sent as the plain number, rounded and kept within 1 to 250.
// A number below zero is stored as 1, but text that is no number is stored as 5.
void TstK2TabHardwareCommon::keypadFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("sent");
    QTest::newRow("12") << "12" << "12" << 12;
    QTest::newRow("0 kept, sent as 1") << "0" << "0" << 1;
    QTest::newRow("-3") << "-3" << "1" << 1;
    QTest::newRow("300") << "300" << "250" << 250;
    QTest::newRow("abc") << "abc" << "5" << 5;
    // Rounding concerns the setting only: the fraction stays in the item, in the box and in the
    // core object.
    QTest::newRow("2.6") << "2.6" << "2.6" << 3;
}

void TstK2TabHardwareCommon::keypadFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, sent);
    HardwareRig rig{QByteArray()};
    rig.page->keypadFilter->setText(typed);
    rig.page->accept();
    QCOMPARE(rig.attribute("controller-inputs-xor-mask", "kfilter"), stored);
    QCOMPARE(rig.page->keypadFilter->text(), stored);
    QCOMPARE(rig.core->kfilter, stored.toDouble());
    QCOMPARE(rig.core->settings().value(5), QStringLiteral("342 %1 0").arg(sent));
}

void TstK2TabHardwareCommon::rangeButtons_data()
{
    QTest::addColumn<bool>("output");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("first");
    QTest::newRow("outputs 0-15") << true << 0 << 0;
    QTest::newRow("outputs 16-31") << true << 1 << 16;
    QTest::newRow("outputs 32-47") << true << 2 << 32;
    QTest::newRow("outputs 48-63") << true << 3 << 48;
    QTest::newRow("inputs 0-15") << false << 0 << 0;
    QTest::newRow("inputs 16-31") << false << 1 << 16;
    QTest::newRow("inputs 32-47") << false << 2 << 32;
    QTest::newRow("inputs 48-63") << false << 3 << 48;
    QTest::newRow("inputs 64-71 turns 64 to 79") << false << 4 << 64;
    QTest::newRow("inputs 72-95 turns 80 to 95") << false << 5 << 80;
}

void TstK2TabHardwareCommon::rangeButtons()
{
    QFETCH(bool, output);
    QFETCH(int, button);
    QFETCH(int, first);
    HardwareRig rig{QByteArray()};
    const int base = output ? 0 : K2TabHardwareCommon::FirstInputBox;
    // A mixed group: its first box and one beyond the group ticked beforehand.
    rig.page->bits[base + first]->setChecked(true);
    // The neighbour is the box just after the group or, for the last group, the one just before
    // it: 47 for outputs 48 to 63 and 79 for inputs 80 to 95.
    const int beyond = first + 16 < (output ? 64 : 96) ? first + 16 : first - 1;
    rig.page->bits[base + beyond]->setChecked(true);
    QPushButton *pressed = output ? rig.page->outputRanges[button] : rig.page->inputRanges[button];
    QTest::mouseClick(pressed, Qt::LeftButton);
    // A button inverts its boxes one by one. The first was ticked and must end clear while the
    // other fifteen become ticked; a button that simply ticked the group would leave the first one
    // on.
    QList<int> expected;
    for (int i = first + 1; i < first + 16; ++i)
        expected << i;
    expected << beyond;
    // For the last groups the neighbour lies before the range, but checked() returns ascending
    // numbers, so the expected list is sorted to match.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(output ? rig.outputs() : rig.inputs(), expected);
    // Input and output boxes share one array, so a wrong base index would show up as ticks of
    // another kind.
    QVERIFY((output ? rig.inputs() : rig.outputs()).isEmpty());
    QVERIFY(rig.adc().isEmpty());
}

void TstK2TabHardwareCommon::etherCatKeepsTheOverspeedItem()
{
    // Both overspeed attributes say yes, so the clear boxes and the cleared flags below come from
    // EtherCAT being enabled, not from missing data.
    HardwareRig rig("<value name=\"cnc-ethercat-cfg\" enabled=\"1\">0</value>\n"
                    "<value name=\"cnc-qxxx-cfg\" qx7-overspeed-g0=\"yes\" overspeed-2x=\"yes\">0"
                    "</value>\n"
                    "<text-value name=\"controller-inputs-xor-mask\" ifilter=\"5\">0</text-value>");
    QVERIFY(rig.core->ecat_enabled);
    // The boxes keep what they showed (clear on the first show); the core runs without both.
    QVERIFY(!rig.page->overspeedBugfix->isChecked());
    QVERIFY(!rig.page->overspeed2x->isChecked());
    QVERIFY(!rig.core->xml_cfg.qx7_overspeed_g0);
    QVERIFY(!bool(rig.core->xml_cfg.overspeed_2x));
    QCOMPARE(double(rig.core->interpolation_period), 0.00025);

    rig.page->overspeedBugfix->setChecked(true);
    rig.page->overspeed2x->setChecked(true);
    // A wrong cycle is planted so that the accept has to set 0.00025 again, and has to do so
    // before it works out the filter: with 0.000081 the count would be 62 instead of 20.
    rig.core->interpolation_period = 0.000081;
    rig.page->accept();
    // Stored choice and running state part here: the item holds yes for both attributes while the
    // core object keeps both flags off.
    QCOMPARE(rig.attribute("cnc-qxxx-cfg", "qx7-overspeed-g0"), QStringLiteral("yes"));
    QCOMPARE(rig.attribute("cnc-qxxx-cfg", "overspeed-2x"), QStringLiteral("yes"));
    QVERIFY(!rig.core->xml_cfg.qx7_overspeed_g0);
    QVERIFY(!bool(rig.core->xml_cfg.overspeed_2x));
    QCOMPARE(double(rig.core->interpolation_period), 0.00025);
    // 5 ms at the EtherCAT cycle of 0.25 ms.
    QCOMPARE(rig.core->settings().value(4), QStringLiteral("341 20 0"));
}

// The variable is sent at once only if the core object already holds it and its value changes. In
// the last row nothing is sent, yet the value must still be added to the core object's list.
void TstK2TabHardwareCommon::oneAcceptInTheWindow_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("uart");
    QTest::addColumn<QStringList>("variable");
    QTest::newRow("carried and changed")
        << QByteArray("<value name=\"cnc-variable-0xaa\">3</value>") << 1
        << QStringList{"variable 2 170 = 1"};
    QTest::newRow("carried, unchanged")
        << QByteArray("<value name=\"cnc-variable-0xaa\">3</value>") << 3 << QStringList{};
    QTest::newRow("not carried yet") << QByteArray() << 2 << QStringList{};
}

void TstK2TabHardwareCommon::oneAcceptInTheWindow()
{
    QFETCH(QByteArray, items);
    QFETCH(int, uart);
    QFETCH(QStringList, variable);
    HardwareRig rig(items);
    // Removes the rig's own page, so that the page in the window is the only one acting on the
    // core object. rig.page must not be used from here on.
    rig.parent.reset();
    // The last expected line is a save request, so the test does not go on before the disk manager
    // is serving.
    QTRY_VERIFY(rig.core->diskManager()->isServing());
    K2TabSettings window;
    auto *page = new K2TabHardwareCommon;
    KTreeSettingsItem *entry =
        window.addPage(page, QLatin1String(K2TabHardwareCommon::PageName));
    window.resize(1280, 800);
    window.show();
    // Selecting the tree entry brings the page to the front. It has to be visible, since a hidden
    // page ignores accept().
    window.tree()->setCurrentItem(entry->treeItem);
    QCOMPARE(window.currentPage(), page);
    QVERIFY(page->isVisible());
    page->uart2->setCurrentIndex(uart);
    page->inputFilter->setText(QStringLiteral("5"));
    page->keypadFilter->setText(QStringLiteral("300"));
    page->bits[K2TabHardwareCommon::FirstInputBox + 5]->setChecked(true);
    page->bits[1]->setChecked(true);
    rig.core->clearJournal();

    window.accept();
    // The complete sequence, so an extra or misplaced line fails as well. A changed variable comes
    // first, then the pulse command, input words, ADC mask, filters and output words; the save
    // comes last, after the items have their new values. Input 5 gives 32, output 1 gives 2, and
    // the keypad filter of 300 is cut to 250. The tests that pick settings by position rely on
    // this order.
    const QStringList expected =
        variable + QStringList{"command 88: 1 0 3 0", "setting 82 32 0", "setting 83 0 0",
                               "setting 322 0 0",     "setting 326 0 0", "setting 341 62 0",
                               "setting 342 250 0",   "setting 34 2 0",  "setting 35 0 0",
                               "save reserve"};
    // Polls because the save request may arrive after accept() has returned.
    QTRY_COMPARE(rig.core->journal(), expected);
    QCOMPARE(rig.value("cnc-variable-0xaa"), double(uart));
    // The core object keeps the value for the next configuration push.
    bool carried = false;
    for (const cnc_var_t &v : rig.core->cncVariables)
        carried |= v.slave == 2 && v.number == 170 && v.value == uart;
    QVERIFY(carried);
}

void TstK2TabHardwareCommon::acceptWhileHiddenDoesNothing()
{
    HardwareRig rig{QByteArray()};
    rig.input(3)->setChecked(true);
    rig.parent->hide();
    rig.page->accept();
    // The items are not even created, so the tick made before hiding stays on the page alone.
    QCOMPARE(rig.text("controller-inputs-xor-mask"), QStringLiteral("<no item>"));
    QCOMPARE(rig.text("cnc-qxxx-cfg"), QStringLiteral("<no item>"));
    QVERIFY(rig.core->journal().isEmpty());

    // Never shown: nothing built, nothing written.
    K2TabHardwareCommon unshown;
    unshown.accept();
    // The widgets are built when the page is first shown, so accept() must not touch them on a
    // page that never was.
    QVERIFY(!unshown.built);
    QVERIFY(rig.core->journal().isEmpty());
}

void TstK2TabHardwareCommon::savedProfileReadsBack()
{
    HardwareRig rig{QByteArray()};
    K2TabHardwareCommon *page = rig.page;
    // Boxes are picked from each 32-bit word of the outputs and the inputs, so that a word lost or
    // swapped on the way through the file is noticed.
    page->bits[3]->setChecked(true);
    page->bits[40]->setChecked(true);
    rig.input(5)->setChecked(true);
    rig.input(33)->setChecked(true);
    rig.input(70)->setChecked(true);
    page->bits[K2TabHardwareCommon::FirstAdcBox + 2]->setChecked(true);
    page->inputFilter->setText(QStringLiteral("1.5"));
    page->keypadFilter->setText(QStringLiteral("20"));
    page->pulseWidth[0]->setCurrentIndex(2);
    page->pulseWidth[2]->setCurrentIndex(4);
    page->pulseFormat->setCurrentIndex(1);
    page->uart2->setCurrentIndex(4);
    page->commandBuffer->setCurrentIndex(1);
    page->overspeed2x->setChecked(true);
    page->accept();

    // The core object's readers take what the page showed, before any page loads it.
    rig.reload();
    // With no page alive, the values below can only have been set by the core object's own
    // readers.
    QVERIFY(!rig.page);
    ZelCNC &core = *rig.core;
    QCOMPARE(core.outputsXorMasks[0], 1u << 3);
    // Output 40 is bit 40 - 32 = 8 of the high word. In the same way input 33 is bit 1 of the
    // second input word and input 70 is bit 6 of the third.
    QCOMPARE(core.outputsXorMasks[1], 1u << 8);
    QCOMPARE(core.inputs_xor_mask, 1u << 5);
    QCOMPARE(core.inputs_xor_mask_hi64, 1u << 1);
    QCOMPARE(core.inputs_xor_mask_hi96, 1u << 6);
    QCOMPARE(core.adc_inversion_mask, 1u << 2);
    QCOMPARE(core.ifilter, 1.5);
    QCOMPARE(core.kfilter, 20.0);
    // The middle box was left at 0, so the width is 2 + 4 * 64 = 258.
    QCOMPARE(core.pulse_width, 2 | 4 << 6);
    QCOMPARE(core.pulse_format, 1);
    QCOMPARE(core.cmd_fifo_size, 16384u);
    // A box left clear has to come back as off too, not just the ticked one as on.
    QVERIFY(!core.xml_cfg.qx7_overspeed_g0);
    QVERIFY(bool(core.xml_cfg.overspeed_2x));
    bool carried = false;
    for (const cnc_var_t &v : core.cncVariables)
        carried |= v.slave == 2 && v.number == 170 && v.value == 4;
    QVERIFY(carried);
    // And the page on the reloaded profile shows what was saved.
    rig.showPage();
    QCOMPARE(rig.outputs(), (QList<int>{3, 40}));
    QCOMPARE(rig.inputs(), (QList<int>{5, 33, 70}));
    QCOMPARE(rig.adc(), QList<int>{2});
    QCOMPARE(rig.page->inputFilter->text(), QStringLiteral("1.5"));
    QCOMPARE(rig.page->keypadFilter->text(), QStringLiteral("20"));
    QCOMPARE(rig.page->pulseWidth[0]->currentIndex(), 2);
    QCOMPARE(rig.page->pulseWidth[1]->currentIndex(), 0);
    QCOMPARE(rig.page->pulseWidth[2]->currentIndex(), 4);
    QCOMPARE(rig.page->pulseFormat->currentIndex(), 1);
    QCOMPARE(rig.page->uart2->currentIndex(), 4);
    QCOMPARE(rig.page->commandBuffer->currentIndex(), 1);
    QVERIFY(rig.page->overspeed2x->isChecked());
    QVERIFY(!rig.page->overspeedBugfix->isChecked());
}

void TstK2TabHardwareCommon::pulseTable()
{
    HardwareRig rig{QByteArray()};
    QTableWidget *table = rig.page->pulseTable;
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->columnCount(), 9);
    QCOMPARE(table->size(), QSize(562, 122));
    // Row 0 heads the columns and column 0 names the boards, so their shared corner has no item at
    // all, and calling text() on it would use a null pointer.
    QVERIFY(!table->item(0, 0));
    QCOMPARE(table->item(0, 8)->text(), QStringLiteral("7"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("QX1"));
    QCOMPARE(table->item(1, 8)->text(), QStringLiteral("5.0  us"));
    QCOMPARE(table->item(3, 0)->text(), QStringLiteral("QX6, QX7, QX8"));
    QCOMPARE(table->item(3, 4)->text(), QStringLiteral("1.0 us"));
    QCOMPARE(table->item(4, 8)->text(), QStringLiteral("10 us"));
    QCOMPARE(table->item(4, 8)->textAlignment(), int(Qt::AlignCenter));
    // A cell that has an item keeps it and its alignment.
    QTableWidgetItem *cell = table->item(2, 5);
    // Comparing the pointers shows that the text was set on the existing item. QTableWidget
    // deletes an item that is replaced by setItem(), and its alignment would go with it.
    tableSetText(table, QStringLiteral("x"), 2, 5);
    QCOMPARE(table->item(2, 5), cell);
    QCOMPARE(cell->text(), QStringLiteral("x"));
}

// The .moc file is included below because the Q_OBJECT class is declared in a source file, so its
// meta-object code has to be compiled along with it.
ZEL_TEST(TstK2TabHardwareCommon)
#include "tst_k2tabhardwarecommon.moc"
