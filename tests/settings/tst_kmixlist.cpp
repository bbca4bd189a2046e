// The configuration file list: the factory copy of the current profile beside the working
// copy, one row per differing file, the ticks, and the copies either way that keep the old
// file when they fail.
#include <core/kglobal.h>
#include <core/kmessage.h>
#include <screen/slabel.h>
#include <settings/kmixlist.h>
#include <support/messagequeuescope.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test calls init before and cleanup after each test function and each data row, so a test may
// copy, delete or overwrite profile files without disturbing the next one. A test builds its
// KMixList itself, after the files are in place, and then reads the widgets through the list's
// members.
class TstKMixList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsOfDifferingFiles();
    void datesOfBothSides();
    void headerAndRowTicks();
    void saveCopiesTheTickedSide();
    void saveAllCopiesEveryTickedRow();
    void failedCopyKeepsTheTarget_data();
    void failedCopyKeepsTheTarget();
    void missingFactoryFolderGivesTheHeadersOnly();

private:
    QString factory(const QString &name) const { return m_work->filePath("profiles/plasma/" + name); }
    QString working(const QString &name) const { return m_home->filePath("profiles/plasma/" + name); }
    void put(const QString &path, const QByteArray &bytes);
    QString cellText(const KMixList &list, int row, int column) const;
    QScopedPointer<QTemporaryDir> m_home;
    QScopedPointer<QTemporaryDir> m_work;
    QScopedPointer<MessageQueueScope> m_queue;
    kglobal_t m_saved;
};

// Makes the parent folders first, so "plc/hard/M07.plc" can be written into an empty tree. A
// failed check returns from put alone; the test is still marked as failed.
void TstKMixList::put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(writeTestFile(path, bytes));
}

QString TstKMixList::cellText(const KMixList &list, int row, int column) const
{
    QLayoutItem *cell = list.grid->itemAtPosition(row, column);
    auto *label = cell ? qobject_cast<SLabel *>(cell->widget()) : nullptr;
    return label ? label->text() : QStringLiteral("<none>");
}

void TstKMixList::init()
{
    m_saved = kglobal;
    m_home.reset(new QTemporaryDir);
    m_work.reset(new QTemporaryDir);
    m_queue.reset(new MessageQueueScope);
    // The two sides get separate roots: the working copy lies under m_home, the factory copy under
    // m_work. Both are set before a KMixList exists, since its folders come from these values.
    kglobal.profilesRoot = m_home->filePath("profiles");
    kglobal.factoryProfilesFolder = m_work->filePath("profiles");
    kglobal.currentProfile = QStringLiteral("plasma");
    // The same bytes: no row. Only on the working side: no row.
    put(factory("cnc-config.xml"), "<config units=\"mm\"/>\n");
    put(working("cnc-config.xml"), "<config units=\"mm\"/>\n");
    put(working("notes.txt"), "kerf 1.5 mm\n");
    // Listed: other bytes, two empty files, a file missing on the working side.
    put(factory("cnc-screen.xml"), "<screen width=\"1280\"/>\n");
    put(working("cnc-screen.xml"), "<screen width=\"1024\"/>\n");
    put(factory("Empty.txt"), "");
    put(working("Empty.txt"), "");
    // Nothing here creates a "macros" folder on the working side, which saveCopiesTheTickedSide
    // uses to make a copy fail.
    put(factory("macros/home"), "G28 X0 Y0\n");
    put(factory("plc/hard/M07.plc"), "M07 on\n");
    put(working("plc/hard/M07.plc"), "M07 off\n");
}

void TstKMixList::cleanup()
{
    m_queue.reset();
    kglobal = m_saved;
}

void TstKMixList::rowsOfDifferingFiles()
{
    KMixList list;
    QCOMPARE(list.factoryFolder, m_work->filePath("profiles/plasma"));
    QCOMPARE(list.workingFolder, m_home->filePath("profiles/plasma"));
    QStringList names;
    for (const SLabel *name : qAsConst(list.names))
        names << name->text();
    // Files at the top come before those in subfolders, and case is ignored: by character code the
    // "E" of "Empty.txt" would sort ahead of the "c" of "cnc-screen.xml".
    QCOMPARE(names, QStringList({"cnc-screen.xml", "Empty.txt", "/macros/home",
                                 "/plc/hard/M07.plc"}));
    QCOMPARE(list.factoryTicks.size(), 4);
    QCOMPARE(list.workingTicks.size(), 4);
    // Grid rows 0 and 1 hold the headings and the header ticks, so list entry n stands in grid row
    // n + 2: "/macros/home", entry 2, is in row 4.
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(cellText(list, 2 + row, 2), names.at(row));
        QVERIFY(!list.factoryTicks.at(row)->isChecked());
        QVERIFY(!list.workingTicks.at(row)->isChecked());
        QCOMPARE(list.grid->itemAtPosition(2 + row, 0)->widget(), list.factoryTicks.at(row));
        QCOMPARE(list.grid->itemAtPosition(2 + row, 4)->widget(), list.workingTicks.at(row));
    }
    QCOMPARE(cellText(list, 0, 1), QStringLiteral("\"Factory Defaults\" configuration."));
    QCOMPARE(cellText(list, 0, 3), QStringLiteral("\"Working\" configuration."));
    QCOMPARE(cellText(list, 1, 1), QStringLiteral("Apply all."));
    QCOMPARE(cellText(list, 1, 3), QStringLiteral("Apply all."));
    QCOMPARE(list.grid->itemAtPosition(1, 0)->widget(), list.factoryHeaderTick);
    QCOMPARE(list.grid->itemAtPosition(1, 4)->widget(), list.workingHeaderTick);
    QVERIFY(!list.grid->itemAtPosition(6, 0));
}

void TstKMixList::datesOfBothSides()
{
    KMixList list;
    // The date and the time stand on two lines joined by a carriage return and a line feed, as in
    // "2024/05/31", then "14:07".
    const QRegularExpression date(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d\r\n\\d\\d:\\d\\d$"));
    for (int row = 2; row <= 5; ++row) {
        QVERIFY2(date.match(cellText(list, row, 1)).hasMatch(), qPrintable(cellText(list, row, 1)));
        if (row != 4)
            QVERIFY2(date.match(cellText(list, row, 3)).hasMatch(),
                     qPrintable(cellText(list, row, 3)));
    }
    // The file missing on the working side: no date there, and the factory side is the newer.
    QCOMPARE(cellText(list, 4, 3), QString());
    auto *factoryDate = qobject_cast<SLabel *>(list.grid->itemAtPosition(4, 1)->widget());
    QVERIFY(factoryDate->font().bold());
    QVERIFY(factoryDate->styleSheet().contains(QStringLiteral("darkred")));
    QVERIFY(factoryDate->alignment() & Qt::AlignLeft);
    auto *workingDate = qobject_cast<SLabel *>(list.grid->itemAtPosition(4, 3)->widget());
    QVERIFY(!workingDate->font().bold());
    QVERIFY(workingDate->alignment() & Qt::AlignRight);
}

// The header ticks act on the rows, and a side taken excludes the other; the order of the clicks
// matters, since each step starts from the state the last one left.
void TstKMixList::headerAndRowTicks()
{
    KMixList list;
    list.workingHeaderTick->setChecked(true);
    // Ticked while the working header is on, so this one call has to clear that header and move
    // four rows from the working to the factory side.
    list.factoryHeaderTick->setChecked(true);
    QVERIFY(!list.workingHeaderTick->isChecked());
    for (int row = 0; row < 4; ++row) {
        QVERIFY(list.factoryTicks.at(row)->isChecked());
        QVERIFY(!list.workingTicks.at(row)->isChecked());
    }
    // A row's other side: that row only, the header ticks stay.
    list.workingTicks.at(1)->click();
    QVERIFY(list.workingTicks.at(1)->isChecked());
    QVERIFY(!list.factoryTicks.at(1)->isChecked());
    QVERIFY(list.factoryTicks.at(0)->isChecked());
    QVERIFY(list.factoryHeaderTick->isChecked());
    list.factoryTicks.at(1)->click();
    QVERIFY(!list.workingTicks.at(1)->isChecked());
    // Unticking a header changes no row.
    list.factoryHeaderTick->setChecked(false);
    QVERIFY(list.factoryTicks.at(2)->isChecked());
    // Both sides may be unticked.
    list.factoryTicks.at(3)->click();
    // A click on the ticked box clears it without ticking its partner, so a row can return to
    // copying nothing.
    QVERIFY(!list.factoryTicks.at(3)->isChecked());
    QVERIFY(!list.workingTicks.at(3)->isChecked());
}

// Each press acts on the rows as the last reload left them, so row numbers shift: once
// "macros/home" is copied it no longer differs, and "/plc/hard/M07.plc" moves from index 3 to 2.
void TstKMixList::saveCopiesTheTickedSide()
{
    KMixList list;
    // Neither side ticked: nothing.
    list.savePressed(0);
    QCOMPARE(readTestFile(working("cnc-screen.xml")), QByteArray("<screen width=\"1024\"/>\n"));
    // A row index out of range is refused.
    list.savePressed(7);
    list.savePressed(-1);
    QCOMPARE(list.names.size(), 4);

    // The working folder lacks "macros": the copy fails, is told, and the row stays.
    list.factoryTicks.at(2)->click();
    list.savePressed(2);
    QVERIFY(kmessage_last().contains(QStringLiteral("could not be copied")));
    QCOMPARE(list.names.size(), 4);
    QVERIFY(list.factoryTicks.at(2)->isChecked());
    // The same press succeeds once the folder exists; the copy does not make the folder itself,
    // and the tick kept after the failure is what lets the retry work.
    QVERIFY(QDir().mkpath(working("macros")));
    list.savePressed(2);
    QCOMPARE(readTestFile(working("macros/home")), QByteArray("G28 X0 Y0\n"));
    QCOMPARE(list.names.size(), 3);
    QCOMPARE(list.names.at(2)->text(), QStringLiteral("/plc/hard/M07.plc"));
    // After the reload every row starts unticked.
    QVERIFY(!list.factoryTicks.at(0)->isChecked());

    // The working side wins through the row's button.
    list.workingTicks.at(2)->click();
    // The button id in saveGroup is the row index, so id 2 is the button of the third row.
    list.saveGroup->button(2)->click();
    QCOMPARE(readTestFile(factory("plc/hard/M07.plc")), QByteArray("M07 off\n"));
    QCOMPARE(list.names.size(), 2);
}

// One run copies in both directions: row 0 overwrites the factory file, row 3 the working file.
// Both pairs then hold equal bytes and drop out, which leaves the two unticked rows after the
// reload.
void TstKMixList::saveAllCopiesEveryTickedRow()
{
    KMixList list;
    list.workingTicks.at(0)->click();
    list.factoryTicks.at(3)->click();
    // Row 1 and 2 have no side ticked: skipped.
    list.saveAllPressed();
    QCOMPARE(readTestFile(factory("cnc-screen.xml")), QByteArray("<screen width=\"1024\"/>\n"));
    QCOMPARE(readTestFile(working("plc/hard/M07.plc")), QByteArray("M07 on\n"));
    QVERIFY(!QFile::exists(working("macros/home")));
    QStringList names;
    for (const SLabel *name : qAsConst(list.names))
        names << name->text();
    QCOMPARE(names, QStringList({"Empty.txt", "/macros/home"}));
}

void TstKMixList::failedCopyKeepsTheTarget_data()
{
    QTest::addColumn<bool>("factoryWins");
    QTest::newRow("a folder in place of the working copy") << true;
    QTest::newRow("a folder in place of the working source") << false;
}

// A folder named like the file blocks the copy from either end: with factoryWins it stands where
// the target should go, otherwise where the source is read.
void TstKMixList::failedCopyKeepsTheTarget()
{
    QFETCH(bool, factoryWins);
    // "cnc-screen.xml" of the working side is a folder.
    QVERIFY(QFile::remove(working("cnc-screen.xml")));
    QVERIFY(QDir().mkpath(working("cnc-screen.xml")));
    KMixList list;
    QCOMPARE(list.names.at(0)->text(), QStringLiteral("cnc-screen.xml"));
    (factoryWins ? list.factoryTicks : list.workingTicks).at(0)->click();
    // Row 1 could be copied, and its tick works as a marker: a reload would build the rows anew
    // and unticked, so the tick still being there later shows that none took place.
    list.factoryTicks.at(1)->click();
    list.saveAllPressed();
    QVERIFY(kmessage_last().contains(QStringLiteral("could not be copied")));
    QVERIFY(kmessage_last().contains(QStringLiteral("cnc-screen.xml")));
    // Both sides as they were, the run stopped before the next row, no reload.
    QCOMPARE(readTestFile(factory("cnc-screen.xml")), QByteArray("<screen width=\"1280\"/>\n"));
    QVERIFY(QFileInfo(working("cnc-screen.xml")).isDir());
    QCOMPARE(list.names.size(), 4);
    QVERIFY(list.factoryTicks.at(1)->isChecked());
    // No copy left behind on either side.
    QCOMPARE(QDir(m_work->filePath("profiles/plasma")).entryList(QDir::Files),
             QStringList({"cnc-config.xml", "cnc-screen.xml", "Empty.txt"}));
    QCOMPARE(QDir(m_home->filePath("profiles/plasma")).entryList(QDir::Files),
             QStringList({"cnc-config.xml", "Empty.txt", "notes.txt"}));
}

// No "router" folder exists on either side, so there is nothing to compare; the headings still
// appear, and saving all with no rows changes nothing.
void TstKMixList::missingFactoryFolderGivesTheHeadersOnly()
{
    kglobal.currentProfile = QStringLiteral("router");
    KMixList list;
    QVERIFY(list.names.isEmpty());
    QCOMPARE(cellText(list, 0, 1), QStringLiteral("\"Factory Defaults\" configuration."));
    list.saveAllPressed();
    QVERIFY(list.names.isEmpty());
}

ZEL_TEST(TstKMixList)
#include "tst_kmixlist.moc"
