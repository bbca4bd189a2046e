/*
 * Checks the LPC chip table and the functions that turn a chip row into sector layouts and RAM
 * addresses. A part id goes through lpcFindPart to a row number, and that number selects the chip
 * record, the flash or RAM layout, or the flasher's device index. Row 0 stands for an unknown chip
 * throughout, so a failed lookup still gives a usable index. Expected values are written out in
 * the data functions instead of being computed from the table, so a changed row shows up as a
 * failure.
 */
#include <devices/lpc/klpc.h>
#include <devices/lpc/lpccontext.h>
#include <devices/lpc/lpctypes.h>
#include <support/zeltestregistry.h>

#include <QTest>

namespace {

// Pairs a short name with a sector table, so that data rows can refer to a table by text. The
// sizes are a bare pointer without a length; code that walks them needs lpcSectorTableLength for
// the bound.
struct TypesSectorTable
{
    const char *name;
    const quint32 *sizes;
};

// Every sector table by the name the rows give it.
const TypesSectorTable typesSectorTables[] = {
    {"8xx", SectorTable_8xx},
    {"43xx", SectorTable_43xx},
    {"18xx", SectorTable_18xx},
    {"17xx", SectorTable_17xx},
    {"213x", SectorTable_213x},
    {"212x", SectorTable_212x},
    {"211x", SectorTable_211x},
    {"2109", SectorTable_2109},
    {"2103", SectorTable_2103},
    {"210x", SectorTable_210x},
};

// Searches linearly and compares the text exactly. An unlisted name gives nullptr, so callers
// verify the result before they dereference it.
const TypesSectorTable *typesTableNamed(const QString &name)
{
    for (const TypesSectorTable &table : typesSectorTables) {
        if (name == QLatin1String(table.name))
            return &table;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, so those two
// names must stay paired. rowsAfterRowZero has no data slot and runs once.
class TstLpcTypes : public QObject
{
    Q_OBJECT

private slots:
    void rowsAfterRowZero();
    void spotRows_data();
    void spotRows();
    void lookup_data();
    void lookup();
    void sectorTables_data();
    void sectorTables();
    void ramLayout_data();
    void ramLayout();
    void ramAddresses_data();
    void ramAddresses();
};

void TstLpcTypes::rowsAfterRowZero()
{
    // Row 0 is the placeholder, so real chips occupy rows 1 to 135. Adding a chip changes this
    // count and may also move the fixed row numbers in spotRows_data.
    QCOMPARE(LpcTypeRows - 1, 135);
    const LpcChipType &unknown = LPCtypes[0];
    QCOMPARE(unknown.partId, 0u);
    QCOMPARE(unknown.family, quint32(LpcFamilyNone));
    QVERIFY(unknown.productName == nullptr);
    QVERIFY(unknown.sectorSizes == nullptr);
    QCOMPARE(unknown.sectorCount, 0u);
    // An index outside the table, below or above, falls back to the placeholder row instead of
    // reading past the array.
    QCOMPARE(&lpcChipType(-1), &LPCtypes[0]);
    QCOMPARE(&lpcChipType(LpcTypeRows), &LPCtypes[0]);

    // Whatever a row says, the download may walk its sectors.
    for (int row = 1; row < LpcTypeRows; ++row) {
        const LpcChipType &chip = LPCtypes[row];
        // Labels a failure with row number and product name, since one loop covers all the chips.
        const QByteArray where = QByteArray::number(row) + " " + chip.productName;
        QVERIFY2(chip.family >= 1 && chip.family <= 7, where.constData());
        QVERIFY2(chip.copyLimit > 0, where.constData());
        const int length = lpcSectorTableLength(chip.sectorSizes);
        QVERIFY2(length > 0, where.constData());
        // The layout walks no sector past the table.
        const LpcSectorLayout layout = lpcFlashLayout(row);
        QVERIFY2(int(layout.sectorCount) <= length, where.constData());
        // The layout keeps the row's own count unless the table is shorter, and then it must end
        // exactly at the table's length. A count of 32 on a table of 30 gives 30; 29 would fail
        // here.
        QVERIFY2(layout.sectorCount == chip.sectorCount || int(layout.sectorCount) == length,
                 where.constData());
        // The second id word is to be checked for families 1 and 3 and for no other, in both
        // directions.
        QVERIFY2((chip.checkPartId2 == 1) == (chip.family == 1 || chip.family == 3),
                 where.constData());
    }
}

void TstLpcTypes::spotRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("partId");
    QTest::addColumn<quint32>("partId2");
    QTest::addColumn<quint32>("family");
    QTest::addColumn<quint32>("flashKiB");
    QTest::addColumn<quint32>("ramKiB");
    QTest::addColumn<quint32>("sectorCount");
    QTest::addColumn<quint32>("copyLimit");
    QTest::addColumn<QString>("sectors");
    QTest::addColumn<quint32>("layoutSectors");

    // Row numbers where the rows are first and last; the others are found by their part id.
    QTest::newRow("810 first") << 1 << "810M021FN8" << 0x8100u << 0u << 7u << 4u << 1u << 4u
                               << 256u << "8xx" << 4u;
    QTest::newRow("4357 last") << 135 << "4357" << 0xA001C830u << 0xEF60000u << 1u << 1024u
                               << 512u << 15u << 4096u << "43xx" << 15u;
    // A row of -1 makes spotRows look the chip up by both id words, so these entries survive a
    // reordering of the table.
    QTest::newRow("1768") << -1 << "1768" << 0x26013F37u << 0u << 4u << 512u << 64u << 30u
                          << 4096u << "17xx" << 30u;
    QTest::newRow("2478") << -1 << "2478" << 0x1701FF35u << 0u << 2u << 512u << 98u << 28u
                          << 4096u << "213x" << 28u;
    QTest::newRow("1102") << -1 << "1102" << 0x2500102Bu << 0u << 6u << 32u << 8u << 8u << 4096u
                          << "17xx" << 8u;
    QTest::newRow("1343") << -1 << "1343" << 0x3D00002Bu << 0u << 5u << 32u << 8u << 8u << 4096u
                          << "17xx" << 8u;
    QTest::newRow("1833") << -1 << "1833" << 0xF001DA30u << 0x44u << 3u << 512u << 32u << 11u
                          << 8192u << "18xx" << 11u;
    QTest::newRow("2103") << -1 << "2103" << 0x4FF11u << 0u << 2u << 32u << 8u << 8u << 4096u
                          << "2103" << 8u;
    QTest::newRow("2294") << -1 << "2294" << 0x501FF13u << 0u << 2u << 256u << 16u << 17u
                          << 8192u << "212x" << 17u;
    // 32 sectors of a table of 30: the layout ends with the table.
    QTest::newRow("1227") << -1 << "1227" << 0x367002Bu << 0u << 6u << 128u << 32u << 32u
                          << 4096u << "17xx" << 30u;
    QTest::newRow("1224.../121") << -1 << "1224.../121" << 0x364202Bu << 0u << 6u << 48u << 12u
                                 << 32u << 4096u << "17xx" << 30u;
}

void TstLpcTypes::spotRows()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(quint32, partId);
    QFETCH(quint32, partId2);
    if (row < 0)
        row = lpcFindPart(partId, partId2);
    // Zero would mean that the lookup found nothing, and the comparisons below would then run
    // against the placeholder.
    QVERIFY(row > 0);
    const LpcChipType &chip = LPCtypes[row];
    QCOMPARE(QString::fromLatin1(chip.productName), name);
    QCOMPARE(chip.partId, partId);
    QCOMPARE(chip.partId2, partId2);
    QTEST(chip.family, "family");
    QTEST(chip.flashKiB, "flashKiB");
    QTEST(chip.ramKiB, "ramKiB");
    QTEST(chip.sectorCount, "sectorCount");
    QTEST(chip.copyLimit, "copyLimit");
    QFETCH(QString, sectors);
    QVERIFY(typesTableNamed(sectors));
    // Compares addresses, not contents. 18xx and 43xx agree in length, total, first and last
    // sector, so only the pointer shows that a row uses the right one.
    QCOMPARE(chip.sectorSizes, typesTableNamed(sectors)->sizes);

    QFETCH(quint32, layoutSectors);
    const LpcSectorLayout layout = lpcFlashLayout(row);
    QCOMPARE(layout.sectorCount, layoutSectors);
    QCOMPARE(layout.copyLimit, chip.copyLimit);
    QCOMPARE(layout.sectorSize(0), chip.sectorSizes[0]);
    QCOMPARE(layout.sectorSize(layoutSectors - 1), chip.sectorSizes[layoutSectors - 1]);
    // One past the last sector reads as size 0. For 1227 that is index 30, although its row claims
    // 32 sectors.
    QCOMPARE(layout.sectorSize(layoutSectors), 0u);
}

void TstLpcTypes::lookup_data()
{
    QTest::addColumn<quint32>("partId");
    QTest::addColumn<bool>("secondWord");
    QTest::addColumn<quint32>("partId2");
    QTest::addColumn<QString>("name"); // empty: row 0
    QTest::addColumn<quint32>("rowPartId2");

    QTest::newRow("1769") << 0x26113F37u << false << 0u << "1769" << 0u;
    // 1769 is in family 4, where the second word plays no part: 0x44 is passed, yet the row found
    // holds 0.
    QTest::newRow("1769, a second word is not looked at")
        << 0x26113F37u << true << 0x44u << "1769" << 0u;
    QTest::newRow("4353") << 0xA001C830u << true << 0x44u << "4353" << 0x44u;
    QTest::newRow("4357, second word 0") << 0xA001C830u << true << 0u << "4357" << 0u;
    QTest::newRow("4357, the last row") << 0xA001C830u << true << 0xEF60000u << "4357"
                                        << 0xEF60000u;
    // Several rows share 0xA001C830. Without a second word the last of them wins, here row 135
    // with 0xEF60000.
    QTest::newRow("first word alone takes the last row")
        << 0xA001C830u << false << 0u << "4357" << 0xEF60000u;
    // For a family that checks the second word, a matching first word is not enough: 0x45 fits no
    // row, so the result is row 0.
    QTest::newRow("4357 family, other second word") << 0xA001C830u << true << 0x45u << "" << 0u;
    QTest::newRow("1810 flashless") << 0xF00B1B3Fu << true << 0u << "1810" << 0u;
    QTest::newRow("1837") << 0xF001DA30u << true << 0u << "1837" << 0u;
    QTest::newRow("1833") << 0xF001DA30u << true << 0x44u << "1833" << 0x44u;
    QTest::newRow("810") << 0x8100u << false << 0u << "810M021FN8" << 0u;
    QTest::newRow("unknown") << 0x12345u << false << 0u << "" << 0u;
    QTest::newRow("unknown with a second word") << 0x12345u << true << 0u << "" << 0u;
    QTest::newRow("zero") << 0u << true << 0u << "" << 0u;
}

void TstLpcTypes::lookup()
{
    QFETCH(quint32, partId);
    QFETCH(bool, secondWord);
    QFETCH(quint32, partId2);
    QFETCH(QString, name);
    const int row = secondWord ? lpcFindPart(partId, partId2) : lpcFindPart(partId);
    if (name.isEmpty()) {
        QCOMPARE(row, 0);
        return;
    }
    QVERIFY(row > 0);
    QCOMPARE(QString::fromLatin1(LPCtypes[row].productName), name);
    QCOMPARE(LPCtypes[row].partId, partId);
    // Tells apart rows that share both name and first word, such as the two 4357 entries with
    // second words 0 and 0xEF60000.
    QTEST(LPCtypes[row].partId2, "rowPartId2");
}

void TstLpcTypes::sectorTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("length");
    QTest::addColumn<quint32>("totalBytes");
    QTest::addColumn<quint32>("sector0");
    QTest::addColumn<quint32>("lastSector");

    QTest::newRow("8xx") << "8xx" << 16 << 16u * 1024u << 1024u << 1024u;
    QTest::newRow("43xx") << "43xx" << 15 << 512u * 1024u << 8192u << 65536u;
    QTest::newRow("18xx") << "18xx" << 15 << 512u * 1024u << 8192u << 65536u;
    QTest::newRow("17xx") << "17xx" << 30 << 512u * 1024u << 4096u << 32768u;
    // The total is that of the table, not of a chip's flash: the 28 sectors add up to 504 KiB,
    // while the 2478 row that uses them states 512 KiB.
    QTest::newRow("213x") << "213x" << 28 << 504u * 1024u << 4096u << 4096u;
    QTest::newRow("212x") << "212x" << 17 << 248u * 1024u << 8192u << 8192u;
    QTest::newRow("211x") << "211x" << 15 << 120u * 1024u << 8192u << 8192u;
    QTest::newRow("2109") << "2109" << 8 << 64u * 1024u << 8192u << 8192u;
    QTest::newRow("2103") << "2103" << 8 << 32u * 1024u << 4096u << 4096u;
    QTest::newRow("210x") << "210x" << 15 << 120u * 1024u << 8192u << 8192u;
}

void TstLpcTypes::sectorTables()
{
    QFETCH(QString, table);
    QFETCH(int, length);
    const TypesSectorTable *named = typesTableNamed(table);
    QVERIFY(named);
    // Must come before the sum: a mismatch leaves the function here, so the loop below runs only
    // with the expected length.
    QCOMPARE(lpcSectorTableLength(named->sizes), length);
    const quint32 *sizes = named->sizes;
    quint32 total = 0;
    for (int i = 0; i < length; ++i)
        total += sizes[i];
    QTEST(total, "totalBytes");
    QTEST(sizes[0], "sector0");
    QTEST(sizes[length - 1], "lastSector");
}

void TstLpcTypes::ramLayout_data()
{
    QTest::addColumn<quint32>("partId");
    QTest::addColumn<quint32>("sectorBytes"); // 0: no layout

    // RAM start + RAM size - write buffer.
    QTest::newRow("1768: 0x10000000 + 64 KiB - 0x10000200") << 0x26013F37u << 65024u;
    QTest::newRow("2148: 0x40000000 + 40 KiB - 0x40000200") << 0x402FF25u << 40448u;
    QTest::newRow("1343: 0x10000000 + 8 KiB - 0x10000300") << 0x3D00002Bu << 7424u;
    // 1 KiB is 1024 bytes and the buffer starts 0x270 = 624 bytes in, which leaves 400.
    QTest::newRow("810: 0x10000000 + 1 KiB - 0x10000270") << 0x8100u << 400u;
    QTest::newRow("4310: 0x10000000 + 168 KiB - 0x10000200") << 0xA00A8B3Fu << 171520u;
    QTest::newRow("unknown chip") << 0x12345u << 0u;
}

void TstLpcTypes::ramLayout()
{
    QFETCH(quint32, partId);
    QFETCH(quint32, sectorBytes);
    const int row = lpcFindPart(partId, 0);
    const LpcSectorLayout layout = lpcRamLayout(row);
    // An unknown chip arrives as row 0 and must give a layout without sectors, not a size worked
    // out from the placeholder.
    if (sectorBytes == 0) {
        QCOMPARE(layout.sectorCount, 0u);
        QCOMPARE(layout.sectorSize(0), 0u);
        return;
    }
    QCOMPARE(layout.sectorCount, 1u);
    QCOMPARE(layout.sectorSize(0), sectorBytes);
    QCOMPARE(layout.sectorSize(1), 0u);
    // The RAM area is one sector whose copy limit equals its whole size, unlike flash, where the
    // limit comes from the chip's row.
    QCOMPARE(layout.copyLimit, sectorBytes);
    // The chip's own layout stays as it was for the next download.
    QCOMPARE(lpcFlashLayout(row).sectorSizes, LPCtypes[row].sectorSizes);
    // Holds only for chips whose sector count fits their table. 1227 would give 30 against 32, so
    // it cannot be added to these rows as it stands.
    QCOMPARE(lpcFlashLayout(row).sectorCount, LPCtypes[row].sectorCount);
}

void TstLpcTypes::ramAddresses_data()
{
    QTest::addColumn<quint32>("partId");
    QTest::addColumn<quint32>("ramStart");
    QTest::addColumn<quint32>("ramBase");

    // The lookup passes 0 as second word, so this finds the 4357 row with second word 0, not the
    // last row. The rows cover families 1 to 7, one chip each.
    QTest::newRow("4357, family 1") << 0xA001C830u << 0x10000000u << 0x10000200u;
    QTest::newRow("2148, family 2") << 0x402FF25u << 0x40000000u << 0x40000200u;
    QTest::newRow("1857, family 3") << 0xF001D830u << 0x10000000u << 0x10000200u;
    QTest::newRow("1768, family 4") << 0x26013F37u << 0x10000000u << 0x10000200u;
    QTest::newRow("1343, family 5") << 0x3D00002Bu << 0x10000000u << 0x10000300u;
    QTest::newRow("1114, family 6") << 0x40070u << 0x10000000u << 0x10000300u;
    QTest::newRow("810, family 7") << 0x8100u << 0x10000000u << 0x10000270u;
    // All bits set is the result for a chip without a known family, and it also selects the branch
    // that expects error messages.
    QTest::newRow("unknown chip") << 0x12345u << 0xFFFFFFFFu << 0xFFFFFFFFu;
}

void TstLpcTypes::ramAddresses()
{
    QFETCH(quint32, partId);
    QFETCH(quint32, ramStart);
    QFETCH(quint32, ramBase);
    // A message handler is a plain function pointer, so the lambda cannot capture. It reaches the
    // local list through this static pointer, which is set anew for each data row.
    static QStringList *sink = nullptr;
    QStringList seen;
    sink = &seen;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &text) {
            // Keeps only messages of the LPC category, so unrelated Qt output cannot upset the
            // comparison of the list.
            if (qstrcmp(context.category, "zel.devices.lpc") == 0)
                sink->append(text);
        });
    KLPC flasher;
    flasher.lpcContext().deviceIndex = lpcFindPart(partId, 0);
    const quint32 start = flasher.returnValueLpcRamStart();
    const quint32 base = flasher.returnValueLpcRamBase();
    // Restored before the first comparison, because a failing QCOMPARE returns at once and would
    // leave a handler installed that writes to a destroyed list.
    qInstallMessageHandler(previous);
    QCOMPARE(start, ramStart);
    QCOMPARE(base, ramBase);
    if (ramStart == 0xFFFFFFFFu) {
        // Each call logs one message, in call order, so start must be asked for before base. A
        // known chip must log nothing.
        QCOMPARE(seen, (QStringList{"Error in ReturnValueLpcRamStart (0)\n",
                                    "Error in ReturnValueLpcRamBase (0)\n"}));
    } else {
        QVERIFY(seen.isEmpty());
    }
}

ZEL_TEST(TstLpcTypes)
#include "tst_lpctypes.moc"
