// The change of the whole profile between millimetres and inches on a real core object: a
// metric machine profile and its inch twin, with the profiles folder and the working directory
// in temporary folders.
#include "quietdialogs.h"
#include "quietviews.h"
#include "documentwritescore.h"
#include "scopedscreens.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/k2libsettings_item_t.h>
#include <machine/zelcnc.h>
#include <support/corethreads.h>
#include <support/debugcollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the real dialogs: a question is written down instead of shown, and its answer
// waits in `pending` until a test calls it.
class UnitQuestionDialogs : public QuietDialogs
{
public:
    // The four arguments go into one string, so that a single comparison checks them together:
    // style 0, width 600 and height 300 give "0 600x300 " followed by the text.
    void askConfirmation(const QString &text, int style, int width, int height,
                         std::function<void()> accepted) override
    {
        asked << QStringLiteral("%1 %2x%3 %4").arg(style).arg(width).arg(height).arg(text);
        // Keeping the callback instead of running it lets a test look at the core object between
        // the question and the answer. A second question would replace the callback of the first.
        pending = accepted;
    }
    QStringList asked;
    std::function<void()> pending;
};

using UnitScreens = ScopedScreens<UnitQuestionDialogs, QuietViews>;

// The profiles folder and the working directory of one test, put back afterwards.
struct UnitFolders {
    // The previous values are saved in the initialiser list, before the body below overwrites
    // them. The temporary folders are declared first among the members, so their paths exist by
    // then.
    UnitFolders() : previousRoot(kglobal.profilesRoot), previousDir(QDir::currentPath())
    {
        kglobal.profilesRoot = profiles.path();
        QDir::setCurrent(work.path());
    }
    ~UnitFolders()
    {
        // The destructor's body runs before the members are destroyed, so the process has left the
        // temporary working directory by the time QTemporaryDir removes it.
        kglobal.profilesRoot = previousRoot;
        QDir::setCurrent(previousDir);
        // `LibFolders` is a global list of owned pointers. Without this clearing, the entries of
        // one test would be counted in the next one, where the sizes 2 and 4 are expected exactly.
        qDeleteAll(LibFolders);
        LibFolders.clear();
    }
    QTemporaryDir profiles;
    QTemporaryDir work;
    QString previousRoot;
    QString previousDir;
};

// A 1220 x 2440 mm plasma table, or its inch twin (4 x 8 ft).
void makeUnitProfile(ZelCNC &cnc, bool inches, bool withPlcItems = true)
{
    // 0 means millimetres and 1 inches. The field and its item are set together, so the profile
    // starts with both in agreement.
    cnc.display_dimension_linear = inches ? 1 : 0;
    cnc.addItem(QStringLiteral("cnc-display-dimension-linear"), inches ? 1 : 0);
    cnc.addItem(QStringLiteral("cnc-g-codes-interpreter-default-linear-unit"), inches ? 1 : 0);
    cnc.addItem(QStringLiteral("motion-feed-speed-xy"), inches ? 40.0 : 1000.0);
    // These two are no converted pair: 40000 / 25 is 1600, which lies above the inch maximum of
    // 1200. clampedItemsAndUnclampedRunTime relies on that.
    cnc.addItem(QStringLiteral("motion-jog-speed-xy"), inches ? 400.0 : 40000.0);
    cnc.addItem(QStringLiteral("motion-acceleration-xy"), inches ? 120.0 : 3000.0);
    // The run-time accelerations are held apart from the item and are filled here separately,
    // which lets a test give the two different values.
    cnc.accelerations[0] = inches ? 120.0 : 3000.0;
    cnc.accelerations[1] = inches ? 120.0 : 3000.0;
    // A count of steps per unit goes the other way from a length: 89.0945 per mm * 25.4 =
    // 2263.0003 per inch, and 2263 / 25.4 = 89.09449, which rounds to 89.0945.
    cnc.addItem(QStringLiteral("cnc-pulses-per-unit-0"), inches ? 2263.0 : 89.0945);
    // Lengths of the table use the exact factor: -0.5 * 25.4 = -12.7, 48 * 25.4 = 1219.2 and 96 *
    // 25.4 = 2438.4.
    cnc.addItem(QStringLiteral("working-area-min-x"), inches ? -0.5 : -12.7);
    cnc.addItem(QStringLiteral("working-area-max-x"), inches ? 48.0 : 1219.2);
    cnc.addItem(QStringLiteral("working-area-max-y"), inches ? 96.0 : 2438.4);
    cnc.setGVariable(9791, inches ? 12.345 : 308.63);
    // questionAndCancel turns this off, because it has to see no write of the PLC-variable
    // document before the question is answered.
    if (withPlcItems)
        cnc.addPItem(QStringLiteral("plc-var-lift-height"), inches ? 0.4 : 10.0);
}

} // namespace

// Each test builds its screens, its folders and then its core object. Destruction runs backwards,
// so the core object goes first, while the screens and folders it works with still exist.
class TstZelCNCUnitConversion : public QObject
{
    Q_OBJECT

private slots:
    void metricToInches();
    void inchesToMetric();
    void roundTrip();
    void clampedItemsAndUnclampedRunTime();
    void builderItemsAreConverted();
    void jogPanelFollowsTheUnit_data();
    void jogPanelFollowsTheUnit();
    void jogPanelWithoutOemFolder();
    void profileWithoutListedItems();
    void libraryFoldersWithoutLib();
    void libraryFoldersFromLib();
    void questionAndCancel_data();
    void questionAndCancel();
};

// Checks the three places a setting lives in: the item, the run-time field and the numbered
// variable. A change that updates one of them and forgets another would leave the machine running
// in mixed units.
void TstZelCNCUnitConversion::metricToInches()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    makeUnitProfile(cnc, false);
    cnc.doGUIUnitToggle();

    QCOMPARE(cnc.display_dimension_linear, 1);
    QCOMPARE(cnc.getItemValue("cnc-display-dimension-linear"), 1.0);
    QCOMPARE(cnc.getItemValue("cnc-g-codes-interpreter-default-linear-unit"), 1.0);
    // This variable runs opposite to `display_dimension_linear`: it is 0 after the change to
    // inches and 1 after the change to millimetres. Variable 4006 is 20 for inches and 21 for
    // millimetres.
    QCOMPARE(cnc.getFVariable(8591), 0.0);
    QCOMPARE(cnc.getFVariable(4006), 20.0);
    // Speeds by 25, to tenths; the per-axis feed variables of X and Y follow.
    QCOMPARE(cnc.getItemValue("motion-feed-speed-xy"), 40.0);
    QCOMPARE(cnc.getFVariable(7031), 40.0);
    QCOMPARE(cnc.getFVariable(7032), 40.0);
    // Accelerations by 25, with the inch range on the item.
    KXmlItem *acceleration = cnc.getItem("motion-acceleration-xy");
    // 3000 / 25 = 120, which lies inside the new range of 1 to 200, so the value is not clamped
    // here.
    QCOMPARE(acceleration->Value, 120.0);
    QCOMPARE(acceleration->attribute("min"), QStringLiteral("1"));
    QCOMPARE(acceleration->attribute("max"), QStringLiteral("200"));
    QCOMPARE(acceleration->attribute("step"), QStringLiteral("5"));
    // The elements are read with load() so that QCOMPARE gets a plain double on both sides, as its
    // two arguments must have the same type.
    QCOMPARE(cnc.accelerations[0].load(), 120.0);
    QCOMPARE(cnc.accelerations[1].load(), 120.0);
    // Steps per millimetre to steps per inch, four decimals.
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 2263.0003);
    // The working area by 25.4 to hundredths, with the soft limits.
    QCOMPARE(cnc.getItemValue("working-area-max-x"), 48.0);
    QCOMPARE(cnc.getItemValue("working-area-max-y"), 96.0);
    QCOMPARE(cnc.getItemValue("working-area-min-x"), -0.5);
    // The soft limits repeat the working area: 5431 and 5432 are the upper ends of X and Y, 5421
    // the lower end of X. They have to be in the same unit as the items.
    QCOMPARE(cnc.getFVariable(5431), 48.0);
    QCOMPARE(cnc.getFVariable(5432), 96.0);
    QCOMPARE(cnc.getFVariable(5421), -0.5);
    // G-variable 9791 to hundredths of an inch: 308.63 / 25 = 12.3452.
    QCOMPARE(cnc.getFVariable(9791), 12.35);
    // The lift height gets the inch maximum, then its value by 25.
    KXmlItem *lift = cnc.getPItem("plc-var-lift-height");
    QCOMPARE(lift->attribute("max"), QStringLiteral("4000"));
    QCOMPARE(lift->Value, 0.4);
}

// The way back multiplies by the same two factors, 25 for speeds and accelerations and 25.4 for
// lengths, while steps per unit are divided by 25.4.
void TstZelCNCUnitConversion::inchesToMetric()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    makeUnitProfile(cnc, true);
    cnc.doGUIUnitToggle();

    QCOMPARE(cnc.display_dimension_linear, 0);
    QCOMPARE(cnc.getItemValue("cnc-display-dimension-linear"), 0.0);
    QCOMPARE(cnc.getFVariable(8591), 1.0);
    QCOMPARE(cnc.getFVariable(4006), 21.0);
    // 40 * 25 = 1000, and the acceleration in the next line is 120 * 25 = 3000. Its maximum must
    // have become 5000, since 3000 would not fit under the inch maximum of 200.
    QCOMPARE(cnc.getItemValue("motion-feed-speed-xy"), 1000.0);
    QCOMPARE(cnc.getItemValue("motion-acceleration-xy"), 3000.0);
    QCOMPARE(cnc.getItem("motion-acceleration-xy")->attribute("max"), QStringLiteral("5000"));
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 89.0945);
    QCOMPARE(cnc.getItemValue("working-area-max-x"), 1219.2);
    QCOMPARE(cnc.getItemValue("working-area-min-x"), -12.7);
    QCOMPARE(cnc.getFVariable(5431), 1219.2);
    // 12.345 in * 25 = 308.625, to tenths of a millimetre.
    QCOMPARE(cnc.getFVariable(9791), 308.6);
    KXmlItem *lift = cnc.getPItem("plc-var-lift-height");
    // The maximum for millimetres is different from the 4000 used for inches. The value then
    // becomes 0.4 * 25 = 10.
    QCOMPARE(lift->attribute("max"), QStringLiteral("200000"));
    QCOMPARE(lift->Value, 10.0);
}

// The values compared here are ones whose rounding cancels out. Variable 9791 does not belong to
// them: 308.63 becomes 12.35, and 12.35 * 25 is 308.75. The jog item does not either, as it is cut
// to 1200 and 1200 * 25 is 30000.
void TstZelCNCUnitConversion::roundTrip()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    makeUnitProfile(cnc, false);
    cnc.doGUIUnitToggle();
    cnc.doGUIUnitToggle();
    QCOMPARE(cnc.display_dimension_linear, 0);
    QCOMPARE(cnc.getItemValue("motion-feed-speed-xy"), 1000.0);
    QCOMPARE(cnc.getFVariable(7031), 1000.0);
    // 2263.0003 steps per inch come back as 89.0945 per millimetre.
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 89.0945);
    QCOMPARE(cnc.getItemValue("working-area-max-x"), 1219.2);
}

void TstZelCNCUnitConversion::clampedItemsAndUnclampedRunTime()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    makeUnitProfile(cnc, false);
    // Only the first axis is changed, while the item and the second axis stay at 3000. An item
    // converted from its own value would give 120, so the expected 200 shows that the first axis'
    // run-time value is the source, and the 240 of the second axis shows that it follows the
    // first.
    cnc.accelerations[0] = 6000.0;
    cnc.doGUIUnitToggle();
    // 6000 / 25 = 240: the item stops at its maximum 200, the axes run at 240.
    QCOMPARE(cnc.getItemValue("motion-acceleration-xy"), 200.0);
    QCOMPARE(cnc.accelerations[0].load(), 240.0);
    QCOMPARE(cnc.accelerations[1].load(), 240.0);
    // 40000 / 25 = 1600: the jog item stops at 1200, the jog speeds of X and Y get 1600.
    QCOMPARE(cnc.getItemValue("motion-jog-speed-xy"), 1200.0);
    QCOMPARE(cnc.getItem("motion-jog-speed-xy")->attribute("min"), QStringLiteral("10"));
    // The limit belongs to the item alone. The variables take the quotient before it is cut, as
    // the accelerations do above.
    QCOMPARE(cnc.getFVariable(7051), 1600.0);
    QCOMPARE(cnc.getFVariable(7052), 1600.0);
}

// A factory profile keeps most settings in the machine builder's "cnc-config.xml" only: they
// are converted too, into the variables document, which the readers take first.
void TstZelCNCUnitConversion::builderItemsAreConverted()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    // Puts a value straight into the list of builder's items, so the test needs no
    // "cnc-config.xml" on disk. The title is there to see whether other attributes survive the
    // conversion.
    const auto builderValue = [&cnc](const char *name, double value) {
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        item.setAttribute(QStringLiteral("name"), QLatin1String(name));
        item.setAttribute(QStringLiteral("title"), QStringLiteral("builder's title"));
        item.Value = value;
        cnc.registry().configItems.append(item);
    };
    // makeUnitProfile is not called, because its items would land in the variables document and
    // hide the builder's. A new core object starts in millimetres, so the change below goes to
    // inches.
    builderValue("motion-feed-speed-xy", 15000);
    // The factory profiles' form without axes: 15000 mm/min rapid is 600 in/min, and the
    // default rapid speed and its axes follow.
    builderValue("motion-rapid-speed", 15000);
    builderValue("cnc-pulses-per-unit-0", 200);
    builderValue("working-area-max-y", 3048);
    cnc.doGUIUnitToggle();
    KXmlItem *feed = cnc.getItem("motion-feed-speed-xy");
    // The item was not in the variables document before the change. The test has to stop here if
    // it was not created, as the next lines dereference the pointer.
    QVERIFY(feed);
    QCOMPARE(feed->Value, 600.0);
    // The new item carries the builder's title along with the converted value, while the range is
    // the one for inches.
    QCOMPARE(feed->attribute("title"), QStringLiteral("builder's title"));
    QCOMPARE(feed->attribute("max"), QStringLiteral("1200"));
    QCOMPARE(cnc.getFVariable(7031), 600.0);
    QCOMPARE(cnc.getItemValue("motion-rapid-speed"), 600.0);
    // The range depends on the item: the rapid speed may go to 2000 in/min, the feed speed above
    // to 1200.
    QCOMPARE(cnc.getItem("motion-rapid-speed")->attribute("max"), QStringLiteral("2000"));
    QCOMPARE(cnc.getFVariable(7040), 600.0);
    QCOMPARE(cnc.getFVariable(7041), 600.0);
    // 200 steps per millimetre are 5080 per inch; a 3048 mm table is 120 in long.
    QCOMPARE(cnc.getItemValue("cnc-pulses-per-unit-0"), 5080.0);
    QCOMPARE(cnc.getItemValue("working-area-max-y"), 120.0);
    QCOMPARE(cnc.getFVariable(5432), 120.0);
    // The builder's file stays as it was delivered.
    QCOMPARE(cnc.getConfigItem("motion-feed-speed-xy")->Value, 15000.0);
}

void TstZelCNCUnitConversion::jogPanelFollowsTheUnit_data()
{
    // The column is the unit before the change, so `false` goes with the inch panel and `true`
    // with the millimetre panel.
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("resource");
    QTest::newRow("to inches") << false << ":/vestrum/VESTRUM/vst-jog.xml-in";
    QTest::newRow("to millimetres") << true << ":/vestrum/VESTRUM/vst-jog.xml-mm";
}

void TstZelCNCUnitConversion::jogPanelFollowsTheUnit()
{
    QFETCH(bool, inches);
    QFETCH(QString, resource);
    UnitScreens screens;
    UnitFolders folders;
    const QString panel = folders.profiles.filePath("VESTRUM/vst-jog.xml");
    // The panel exists beforehand with other content, so the test proves that it is replaced and
    // not merely copied to an empty place.
    QVERIFY(writeTestFile(panel, "the panel of the other unit"));
    ZelCNC cnc;
    makeUnitProfile(cnc, inches);
    cnc.doGUIUnitToggle();
    QFile expected(resource);
    // Checked before the comparison: a resource that cannot be opened would read as an empty
    // array, and that could equal an empty panel.
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(readTestFile(panel), expected.readAll());
    // A copy of a read-only resource is its owner's to change and no one else's.
    QCOMPARE(QFile::permissions(panel),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                 QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void TstZelCNCUnitConversion::jogPanelWithoutOemFolder()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    makeUnitProfile(cnc, false);
    // The collector has to exist before the change, as the expected line is written during it.
    DebugCollector log;
    cnc.doGUIUnitToggle();
    const QString line = QStringLiteral("Error::copyFile:: Probably destination is wrong::%1 "
                                        "source:::/vestrum/VESTRUM/vst-jog.xml-in false")
                             .arg(folders.profiles.filePath("VESTRUM/vst-jog.xml"));
    QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('\n')));
    // The change does not create the missing folder; it reports the failed copy and leaves the
    // disk as it was.
    QVERIFY(!QFileInfo::exists(folders.profiles.filePath("VESTRUM")));
    // The conversion went on to its end.
    QCOMPARE(cnc.getItemValue("motion-feed-speed-xy"), 40.0);
    QCOMPARE(cnc.getFVariable(4006), 20.0);
}

void TstZelCNCUnitConversion::profileWithoutListedItems()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    // Read before the change, so that the test does not depend on the particular start value of
    // the soft limit.
    const double softMax = cnc.getFVariable(5431);
    cnc.doGUIUnitToggle();
    QCOMPARE(cnc.display_dimension_linear, 1);
    // The one item the change creates.
    QCOMPARE(cnc.getItemValue("cnc-display-dimension-linear"), 1.0);
    // Items that neither document holds are not created by the conversion. They would otherwise
    // appear with a value made from the -1 of a missing item.
    QVERIFY(!cnc.getItem("motion-feed-speed-xy"));
    QVERIFY(!cnc.getItem("working-area-max-x"));
    QVERIFY(!cnc.getItem("cnc-g-codes-interpreter-default-linear-unit"));
    // No working area: the soft limit is not set from the -1 a missing item reads.
    QCOMPARE(cnc.getFVariable(5431), softMax);
    QCOMPARE(cnc.getFVariable(8591), 0.0);
    QCOMPARE(cnc.getFVariable(4006), 20.0);
}

// The working directory is a new temporary folder without "lib", so the two built-in folders are
// the whole result. The unit is still millimetres, which turns "lib/ucad-mm" on and
// "lib/ucad-imperial" off.
void TstZelCNCUnitConversion::libraryFoldersWithoutLib()
{
    UnitScreens screens;
    UnitFolders folders;
    ZelCNC cnc;
    // Number 33 and number 5 are treated differently: the fifth item is removed when the list is
    // stored again, the thirty-third stays.
    KXmlItem *kept = cnc.addItem("cnc-library-path-033", QString(), "item");
    kept->setAttribute("path", "lib/hand-made");
    cnc.addItem("cnc-library-path-005", QString(), "item")->setAttribute("path", "lib/ucad-mm");
    cnc.fixLibraryUnit();
    QCOMPARE(LibFolders.size(), 2);
    QCOMPARE(LibFolders.at(0)->path, QStringLiteral("lib/ucad-mm"));
    QVERIFY(LibFolders.at(0)->enabled);
    QCOMPARE(LibFolders.at(1)->path, QStringLiteral("lib/ucad-imperial"));
    QVERIFY(!LibFolders.at(1)->enabled);
    // The list is stored from 001 without gaps, in the order of `LibFolders`. "lib/ucad-mm", which
    // stood at 005, is therefore expected at 001.
    const struct {
        const char *name;
        const char *path;
        const char *enabled;
    } stored[] = {{"cnc-library-path-001", "lib/ucad-mm", "yes"},
                  {"cnc-library-path-002", "lib/ucad-imperial", "no"}};
    for (const auto &row : stored) {
        KXmlItem *item = cnc.getItem(row.name);
        QVERIFY2(item, row.name);
        QCOMPARE(item->Tag, QStringLiteral("item"));
        QCOMPARE(item->TextValue, QString());
        QCOMPARE(item->attribute("path"), QLatin1String(row.path));
        // The built-in folders are stored with a single space as description, not with an empty
        // text.
        QCOMPARE(item->attribute("description"), QStringLiteral(" "));
        QCOMPARE(item->attribute("enabled"), QLatin1String(row.enabled));
    }
    QVERIFY(!cnc.getItem("cnc-library-path-005"));
    QVERIFY(!cnc.getItem("cnc-library-path-003"));
    // Compares pointers, so the item must be the same object and not a new one with equal
    // attributes.
    QCOMPARE(cnc.getItem("cnc-library-path-033"), kept);
}

void TstZelCNCUnitConversion::libraryFoldersFromLib()
{
    UnitScreens screens;
    UnitFolders folders;
    QVERIFY(QDir(folders.work.path()).mkpath("lib/a"));
    QVERIFY(QDir(folders.work.path()).mkpath("lib/b"));
    // A plain file beside the two folders must not be listed. The expected size is two found
    // folders plus the two built-in ones.
    QVERIFY(writeTestFile(folders.work.filePath("lib/not-a-folder.dxf"), "0\nEOF\n"));
    ZelCNC cnc;
    // The field alone is enough for this test: with 1 in it, the imperial folder is the built-in
    // one to be turned on.
    cnc.display_dimension_linear = 1;
    // The stored item turns "lib/b" on.
    KXmlItem *b = cnc.addItem("cnc-library-path-001", QString(), "item");
    b->setAttribute("path", "lib/b");
    b->setAttribute("enabled", "yes");
    cnc.fixLibraryUnit();
    QCOMPARE(LibFolders.size(), 4);
    // The order in which the two folders are found is left open, so they are compared as a set.
    // The built-in ones must follow at positions 2 and 3.
    const QSet<QString> listed{LibFolders.at(0)->path, LibFolders.at(1)->path};
    QCOMPARE(listed, (QSet<QString>{"lib/a", "lib/b"}));
    QCOMPARE(LibFolders.at(2)->path, QStringLiteral("lib/ucad-mm"));
    QCOMPARE(LibFolders.at(3)->path, QStringLiteral("lib/ucad-imperial"));
    for (int i = 0; i < 4; ++i) {
        const k2libsettings_item_t *folder = LibFolders.at(i);
        // "lib/b" keeps its stored "yes" whether it comes first or second, and "lib/a", which had
        // no item, stays off.
        QCOMPARE(folder->enabled, folder->path == "lib/b" || folder->path == "lib/ucad-imperial");
        // Positions count from 0 and items from 1: position 0 is stored as "cnc-library-path-001",
        // position 3 as "cnc-library-path-004".
        KXmlItem *item = cnc.getItem(QString::asprintf("cnc-library-path-%03d", i + 1));
        QVERIFY(item);
        QCOMPARE(item->attribute("path"), folder->path);
        QCOMPARE(item->attribute("enabled"), QString(folder->enabled ? "yes" : "no"));
    }
}

void TstZelCNCUnitConversion::questionAndCancel_data()
{
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("first");
    QTest::newRow("metric") << false << "Change GUI dimension from Millimeters to Inches.";
    QTest::newRow("inch") << true << "Change GUI dimension from Inches to Millimeters.";
}

void TstZelCNCUnitConversion::questionAndCancel()
{
    QFETCH(bool, inches);
    QFETCH(QString, first);
    UnitScreens screens;
    UnitFolders folders;
    // This core object counts its document writes, which the last two checks depend on.
    DocumentWritesCore cnc;
    // Without PLC items only the change's own save request writes the PLC-variable document.
    makeUnitProfile(cnc, inches, false);
    const double feed = cnc.getItemValue("motion-feed-speed-xy");
    cnc.askGUIDimensionToggle();
    // Comparing the whole list also proves that the question was asked exactly once.
    QCOMPARE(screens.dialogs.asked,
             QStringList{"0 600x300 " + first +
                         "\n\nYou may lose all the settings and will need to set up  the machine "
                         "again.\n\nAre you sure?\n\nPlease restart the software to apply new "
                         "Units."});
    // Asked, not yet answered (a cancelled box never runs its answer): nothing changed.
    QCOMPARE(cnc.display_dimension_linear, inches ? 1 : 0);
    QCOMPARE(cnc.getItemValue("motion-feed-speed-xy"), feed);
    QCOMPARE(cnc.plcWrites.load(), 0);
    // Filling the profile may already have written the main document, so its counter is remembered
    // here and only growth after the answer counts.
    const int mainWrites = cnc.mainWrites.load();
    // Plays the user's acceptance. The conversion is finished when the call returns, since the
    // next lines compare without waiting.
    screens.dialogs.pending();
    QCOMPARE(cnc.display_dimension_linear, inches ? 0 : 1);
    QCOMPARE(cnc.getItemValue("motion-feed-speed-xy"), inches ? 1000.0 : 40.0);
    // Both documents go to the writer.
    QTRY_VERIFY(cnc.plcWrites.load() > 0);
    QTRY_VERIFY(cnc.mainWrites.load() > mainWrites);
}

// The generated meta-object code is included below because the class with Q_OBJECT is declared in
// a source file and not in a header.
ZEL_TEST(TstZelCNCUnitConversion)
#include "tst_zelcnc_unitconversion.moc"
