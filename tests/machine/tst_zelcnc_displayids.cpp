/*
 * Feeds names and attributes of profile items to the core object's parser and compares the display
 * identifiers that come back, mostly a base number per kind plus an index. A table of rows drives
 * the plain cases through idOf, which uses a fresh item for every call. Symbolic numbers take a
 * second path: readPinsH fills pinsTable from the profile folder named in kglobal, and
 * attributeNumberToInt then looks names up in it. The profile therefore has to be set before
 * readPinsH is called, and the table read before a pin name can be resolved.
 */
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The display identifier of a profile item from its name and attributes, the "number"
// attribute's symbolic forms and the pins table they read.
class TstZelCNCDisplayIds : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test does not run a slot ending in _data as a test. It calls it to build the rows for the
    // slot of the same name, which then runs once for each row.
    void identifiers_data();
    void identifiers();
    void outputBit();
    void keptWhenRebound();
    void numberAttribute_data();
    void numberAttribute();
    void pinsFile();
    void pinsFileUnreadable();
};

namespace
{

// The identifier, 0 for none (an item starts without one at -1).
qint32 idOf(ZelCNC &cnc, const QString &name, const QStringList &attributes = {})
{
    // A new item every time, because an item that already has an identifier keeps it, as
    // keptWhenRebound checks.
    KXmlItem item;
    setItemAttributes(item, attributes);
    // The parser takes the name by reference and may change it, so it is given a copy.
    QString working = name;
    cnc.parseDisplayItemID(working, &item);
    return qMax(item.DisplayID, 0);
}

// A profile folder of its own for the pins file; the globals come back at the end.
class PinsProfile
{
public:
    // The globals are copied in the initializer list, before the body points them to the temporary
    // folder. An object of this class has to exist before readPinsH is called.
    PinsProfile() : m_saved(kglobal)
    {
        kglobal.profilesRoot = m_root.path();
        kglobal.currentProfile = QStringLiteral("pins");
    }
    ~PinsProfile() { kglobal = m_saved; }
    // The place where readPinsH looks: the profile's own folder under the profiles root, then
    // plc/hard.
    QString pinsPath() const { return m_root.filePath("pins/plc/hard/pins.h"); }

private:
    // Removes the folder and its files when destroyed, which happens after the destructor body has
    // put the globals back.
    QTemporaryDir m_root;
    kglobal_t m_saved;
};

} // namespace

void TstZelCNCDisplayIds::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("expected");
    const QStringList none;
    // G-variables start at 20000, and the number may be written as in C: 0x10 is 16 and gives
    // 20016, while 010 below is octal 8 and gives 20008.
    QTest::newRow("g-variable hexadecimal") << "cnc-gvariable-0x10" << none << 20016;
    QTest::newRow("g-variable colon") << "cnc-gvariable:16" << none << 20016;
    QTest::newRow("g-variable octal") << "cnc-gvariable-010" << none << 20008;
    QTest::newRow("g-variable display prefix") << "display-cnc-gvariable-5" << none << 20005;
    // The highest number accepted: 20000 + 19999 = 39999. The next one, 20000, gives no
    // identifier.
    QTest::newRow("g-variable bare") << "gvariable-19999" << none << 39999;
    QTest::newRow("g-variable past the register") << "cnc-gvariable-20000" << none << 0;
    QTest::newRow("g-variable negative") << "cnc-gvariable--1" << none << 0;
    QTest::newRow("g-variable not a number") << "cnc-gvariable-x" << none << 0;
    QTest::newRow("board variable") << "cnc-variable-12" << none << 0;
    // Positions are numbered in blocks of work from 40000, machine from 40050 and mixed from
    // 40100, each plus the axis number. Capitals in the name make no difference.
    QTest::newRow("work position capitals") << "WORK-POS-AXIS-3" << none << 40003;
    QTest::newRow("work position 8") << "work-pos-axis-8" << none << 0;
    QTest::newRow("machine position") << "machine-pos-axis-0" << none << 40050;
    QTest::newRow("mixed position") << "mixed-pos-axis-7" << none << 40107;
    // The plain motion speed has no identifier for u or 6, whereas the rapid speed below accepts u
    // and 7. The sets of axes differ from kind to kind, so a row for one kind says nothing about
    // another.
    QTest::newRow("speed u") << "motion-speed-u" << none << 0;
    QTest::newRow("speed 6") << "motion-speed-6" << none << 0;
    QTest::newRow("speed digit") << "motion-speed-2" << none << 40152;
    QTest::newRow("speed per turn") << "motion-speed-per-turn-xyz" << none << 40160;
    QTest::newRow("rapid xyz") << "motion-rapid-speed-xyz" << none << 40757;
    QTest::newRow("rapid per turn") << "motion-rapid-speed-per-turn-xyz" << none << 40760;
    QTest::newRow("rapid u") << "motion-rapid-speed-u" << none << 40765;
    QTest::newRow("rapid 7") << "motion-rapid-speed-7" << none << 40766;
    QTest::newRow("jog per turn") << "motion-jog-speed-per-turn-xyz" << none << 40777;
    QTest::newRow("jog xyzabc") << "motion-jog-speed-xyzabc" << none << 40780;
    QTest::newRow("jog 6") << "motion-jog-speed-6" << none << 40781;
    QTest::newRow("jog u") << "motion-jog-speed-u" << none << 0;
    QTest::newRow("feed v") << "motion-feed-speed-v" << none << 40797;
    QTest::newRow("feed abc") << "motion-feed-speed-abc" << none << 40794;
    QTest::newRow("feed unknown") << "motion-feed-speed-xz" << none << 0;
    QTest::newRow("feed override") << "motion-overspeed" << none << 40761;
    // This name has to match as a whole, while the estimate and job file rows below are recognised
    // by their beginning and accept any ending used here.
    QTest::newRow("feed override longer") << "motion-overspeed-2" << none << 0;
    QTest::newRow("jog override") << "jog-overspeed" << none << 40762;
    QTest::newRow("spindle") << "spindle-default-speed" << none << 40763;
    QTest::newRow("estimate") << "estimate-anything" << none << 40162;
    QTest::newRow("job file") << "job-filename-long" << none << 40700;
    QTest::newRow("elapsed") << "job-time-elapsed" << none << 40701;
    QTest::newRow("extended elapsed") << "job-time-x-elapsed" << none << 40703;
    QTest::newRow("estimated") << "job-time-estimated" << none << 40702;
    QTest::newRow("started") << "job-time-started" << none << 40704;
    QTest::newRow("finished") << "job-time-finished" << none << 40705;
    QTest::newRow("operating file") << "nc-filename" << none << 40764;
    QTest::newRow("file without folders") << "nc-2filename" << none << 40767;
    // String variables start at 100000: 12 gives 100012, and 0x20, which is 32, gives 100032.
    QTest::newRow("string variable") << "cnc-svariable-12" << none << 100012;
    QTest::newRow("string variable bare") << "svariable-0x20" << none << 100032;
    // Encoders start at 10000, and 63 is the highest number accepted.
    QTest::newRow("encoder 63") << "qx5-encoder-63" << none << 10063;
    QTest::newRow("encoder 64") << "qx5-encoder-64" << none << 0;
    QTest::newRow("adc 7") << "hw-adc-7" << none << 40827;
    // Analogue inputs start at 40820. Channel 10 would come to 40830, which already belongs to PWM
    // 0, so it is refused.
    QTest::newRow("adc 10") << "hw-adc-10" << none << 0;
    QTest::newRow("pwm 0") << "hw-pwm-0" << none << 40830;
    QTest::newRow("dac 1") << "hw-dac-1" << none << 40811;
    QTest::newRow("tool x 98") << "tool-length-offset-x-98" << none << 40398;
    // Offsets in x start at 40300, so 98 gives 40398; 100 is out of range and gives none.
    QTest::newRow("tool x 100") << "tool-length-offset-x-100" << none << 0;
    QTest::newRow("tool z plus") << "tool-length-offsetplus-z-3" << none << 41503;
    QTest::newRow("tool length z") << "tool-length-z-4" << none << 40604;
    QTest::newRow("tool length z 200") << "tool-length-z-200" << none << 0;
    QTest::newRow("extra device 15") << "multidev-plcproc-15" << none << 40215;
    // Extra devices start at 40200. Number 100 would reach 40300, where the x offsets start.
    QTest::newRow("extra device 100") << "multidev-plcproc-100" << none << 0;
    // The name says nothing here, so the address picks the kind and the number the channel: 40820
    // + 3, the same identifier as that of hw-adc-3.
    QTest::newRow("adc by address")
        << "arc-voltage" << QStringList{"address=adc-inputs", "number=3"} << 40823;
    QTest::newRow("dac by address")
        << "laser-power" << QStringList{"address=dac-outputs", "number=1"} << 40811;
    QTest::newRow("adc by address past the channels")
        << "arc-voltage" << QStringList{"address=adc-inputs", "number=9"} << 0;
    // The leading 3 is not used: the attribute has to be a number as a whole.
    QTest::newRow("address number not a number")
        << "arc-voltage" << QStringList{"address=adc-inputs", "number=3a"} << 0;
    QTest::newRow("unknown name") << "arc-voltage" << none << 0;
}

void TstZelCNCDisplayIds::identifiers()
{
    // The names and types have to match the columns added in identifiers_data, or Qt Test stops
    // the run.
    QFETCH(QString, name);
    QFETCH(QStringList, attributes);
    QFETCH(int, expected);
    ZelCNC cnc;
    QCOMPARE(idOf(cnc, name, attributes), expected);
}

void TstZelCNCDisplayIds::outputBit()
{
    ZelCNC cnc;
    LogCapture log;
    KXmlItem item;
    setItemAttributes(item, {"name=display-cnc-hw-output-5"});
    // Given in capitals to show that the case is ignored for outputs too.
    QString name = QStringLiteral("CNC-HW-OUTPUT-5");
    cnc.parseDisplayItemID(name, &item);
    QCOMPARE(item.DisplayID, 40800);
    QCOMPARE(item.plcType, int(KXmlItem::plc_outputs));
    // The output number is kept in the item and not added to the identifier, which stays 40800 for
    // output 5.
    QCOMPARE(item.Number, 5);
    QVERIFY(log.contains("cnc-hw-output---------"));
    // Without a number the item still becomes an output, without identifier.
    KXmlItem bare;
    name = QStringLiteral("cnc-hw-output-x");
    cnc.parseDisplayItemID(name, &bare);
    QVERIFY(bare.DisplayID <= 0);
    QCOMPARE(bare.plcType, int(KXmlItem::plc_outputs));
}

void TstZelCNCDisplayIds::keptWhenRebound()
{
    ZelCNC cnc;
    KXmlItem item;
    QString name = QStringLiteral("work-pos-axis-1");
    cnc.parseDisplayItemID(name, &item);
    QCOMPARE(item.DisplayID, 40001);
    // On a fresh item this name would give 40052, so an unchanged 40001 shows that the second call
    // did nothing.
    name = QStringLiteral("machine-pos-axis-2");
    cnc.parseDisplayItemID(name, &item);
    QCOMPARE(item.DisplayID, 40001);
    // The name is left as it was: the identifier is not worked out again.
    QCOMPARE(name, QStringLiteral("machine-pos-axis-2"));
}

void TstZelCNCDisplayIds::numberAttribute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("ok");
    QTest::newRow("decimal") << "12" << 0 << 12 << true;
    QTest::newRow("letters after the number") << "12abc" << 0 << 0 << false;
    QTest::newRow("hexadecimal is no decimal") << "0x10" << 0 << 0 << false;
    QTest::newRow("unknown pin") << "#PIN_W" << 0 << 0 << false;
    // The result is the source configured for the channel less 16. Sources 16 to 32 therefore give
    // 0 to 16, and 15 and 33 on either side are refused.
    QTest::newRow("feedback lowest") << "#FEEDBACK_THC1" << 16 << 0 << true;
    QTest::newRow("feedback highest") << "#FEEDBACK_THC1" << 32 << 16 << true;
    QTest::newRow("feedback below") << "#FEEDBACK_THC1" << 15 << 0 << false;
    QTest::newRow("feedback above") << "#FEEDBACK_THC1" << 33 << 0 << false;
    // The channel may be hexadecimal, unlike a plain number attribute: 0x1 is channel 1, and its
    // source 20 gives 4.
    QTest::newRow("feedback hexadecimal channel") << "#FEEDBACK_THC0x1" << 20 << 4 << true;
    QTest::newRow("feedback no channel") << "#FEEDBACK_THC" << 20 << 0 << false;
    QTest::newRow("feedback channel past the table") << "#FEEDBACK_THC4" << 20 << 0 << false;
}

void TstZelCNCDisplayIds::numberAttribute()
{
    QFETCH(QString, text);
    QFETCH(int, source);
    QFETCH(int, expected);
    QFETCH(bool, ok);
    ZelCNC cnc;
    // Only channel 1 is set, so the source column matters just for the rows that name this
    // channel.
    cnc.thc_feedback_source[1] = source;
    // Starts as the opposite of the expected result, so that a call that leaves the flag untouched
    // fails the test.
    bool read = !ok;
    QCOMPARE(cnc.attributeNumberToInt(text, &read), expected);
    QCOMPARE(read, ok);
}

void TstZelCNCDisplayIds::pinsFile()
{
    PinsProfile profile;
    // ZEL_TEST_DATA is a string literal joined to the path at compile time. The fixture is copied
    // into the temporary profile, so removing the file later does not touch the original.
    QFile fixture(QStringLiteral(ZEL_TEST_DATA "/pins/pins.h"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QVERIFY(writeTestFile(profile.pinsPath(), fixture.readAll()));
    ZelCNC cnc;
    cnc.readPinsH();
    bool ok = false;
    // A name defined twice keeps its first value.
    QCOMPARE(cnc.attributeNumberToInt("#PIN_X", &ok), 12);
    QVERIFY(ok);
    // Values are decimal: a leading zero is no octal, and a hexadecimal value names nothing.
    QCOMPARE(cnc.attributeNumberToInt("#PIN_Z", &ok), 10);
    QCOMPARE(cnc.attributeNumberToInt("#PIN_INDENTED", &ok), 7);
    // Tabs between the words are blanks.
    QCOMPARE(cnc.attributeNumberToInt("#OUTPUT_ENABLE_SERVO", &ok), 10);
    QVERIFY(ok);
    // A failed lookup returns 0, which is also a valid number. Only the flag tells the two apart.
    QCOMPARE(cnc.attributeNumberToInt("#PIN_Y", &ok), 0);
    QVERIFY(!ok);
    // Lines whose value is no number, a commented-out define and the include guard name
    // nothing.
    QCOMPARE(cnc.pinsTable.size(), 4);
    QCOMPARE(cnc.attributeNumberToInt("#PIN_BAD", &ok), 0);
    QVERIFY(!ok);
    // The keys include the leading #, so the attribute text is looked up as it is written.
    QVERIFY(!cnc.pinsTable.contains("#PIN_COMMENTED"));
    // A pin name gives an item on an analogue input its identifier.
    QCOMPARE(idOf(cnc, "arc", {"address=adc-inputs", "number=#PIN_INDENTED"}), 40827);

    // The table is read afresh: a file gone leaves it empty.
    QVERIFY(QFile::remove(profile.pinsPath()));
    cnc.readPinsH();
    QVERIFY(cnc.pinsTable.isEmpty());
}

void TstZelCNCDisplayIds::pinsFileUnreadable()
{
    PinsProfile profile;
    // Creates a folder where the file should be: the path exists, but cannot be opened and read as
    // a file.
    QVERIFY(QDir().mkpath(profile.pinsPath()));
    ZelCNC cnc;
    // An entry from before the call shows that the table is emptied even when nothing can be read,
    // and that no old pin names survive.
    cnc.pinsTable.insert("#OLD", 1);
    cnc.readPinsH();
    QVERIFY(cnc.pinsTable.isEmpty());
}

ZEL_TEST(TstZelCNCDisplayIds)
#include "tst_zelcnc_displayids.moc"
