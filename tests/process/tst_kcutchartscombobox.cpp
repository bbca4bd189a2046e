// The cut chart database chooser of the work screens on a temporary profile, offscreen: the
// files it lists and the name it selects, and a choice that waits for the divider update.
#include "cutchartprofilerig.h"

#include <core/kxmlitem.h>
#include <process/gui/kcutchartscombobox.h>
#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// Reads the entries in list order and keeps duplicates, so a comparison checks order and number as
// well as the names.
QStringList entries(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// The profile with its database outside the Cutcharts folder, so that only the test's files
// stand there.
class ChooserRig : public CutchartProfileRig
{
public:
    ChooserRig() : CutchartProfileRig(QStringLiteral("cc.sqlite")) {}
    QString cutchartsFolder() const { return path("profiles/P1/Cutcharts"); }
};

} // namespace

class TstKCutchartsComboBox : public QObject
{
    Q_OBJECT

private slots:
    void listsTheFolderWithTheNameInUse_data();
    void listsTheFolderWithTheNameInUse();
    void aChoiceWaitsForTheDividerUpdate();
};

void TstKCutchartsComboBox::listsTheFolderWithTheNameInUse_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("dbFilename");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("current");
    // The test creates a name that ends in a slash as a folder. The expected lists leave out x.txt
    // and sub.sqlite, so neither another suffix nor a folder may be offered. They put a.sqlite
    // before B.sqlite, an order that ignores case; plain character order would put B first.
    const QStringList ab{"a.sqlite", "B.sqlite", "x.txt", "sub.sqlite/"};
    QTest::newRow("name in use missing from the folder")
        << ab << "Cutcharts/c.sqlite" << QStringList({"c.sqlite", "a.sqlite", "B.sqlite"})
        << "c.sqlite";
    QTest::newRow("name in use in the folder")
        << ab << "Cutcharts/a.sqlite" << QStringList({"a.sqlite", "B.sqlite"}) << "a.sqlite";
    QTest::newRow("no name in use") << ab << "" << QStringList({"", "a.sqlite", "B.sqlite"})
                                    << "";
    // Only the sorting ignores case. b.sqlite is not the file B.sqlite, so it counts as missing
    // from the folder and goes in front as an entry of its own.
    QTest::newRow("compared with case")
        << ab << "Cutcharts/b.sqlite" << QStringList({"b.sqlite", "a.sqlite", "B.sqlite"})
        << "b.sqlite";
    QTest::newRow("every Cutcharts/ removed")
        << ab << "Cutcharts/Cutcharts/a.sqlite" << QStringList({"a.sqlite", "B.sqlite"})
        << "a.sqlite";
    // The empty file list makes the test remove the folder. The name in use is then still offered,
    // as the only entry.
    QTest::newRow("no folder") << QStringList() << "Cutcharts/a.sqlite"
                               << QStringList({"a.sqlite"}) << "a.sqlite";
}

void TstKCutchartsComboBox::listsTheFolderWithTheNameInUse()
{
    QFETCH(QStringList, files);
    QFETCH(QString, dbFilename);
    QFETCH(QString, current);
    ChooserRig rig;
    if (files.isEmpty())
        QVERIFY(QDir(rig.cutchartsFolder()).removeRecursively());
    for (const QString &file : files) {
        if (file.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(rig.cutchartsFolder() + "/" + file));
        else
            QVERIFY(writeTestFile(rig.cutchartsFolder() + "/" + file, "x"));
    }
    rig.core->store()->uiConfig().db_filename = dbFilename;
    // No row expects this value, so the comparison after the show proves that filling the box
    // writes the selected name, even when that name is empty.
    rig.core->selected_cutcharts_db = QStringLiteral("old");

    KCutchartsComboBox box(nullptr, nullptr);
    LogCapture log;
    box.show();
    QTEST(entries(box), "listed");
    QCOMPARE(box.currentText(), current);
    QCOMPARE(box.currentIndex(), 0 + entries(box).indexOf(current));
    QCOMPARE(rig.core->selected_cutcharts_db, current);
    QVERIFY(log.contains("fillDBNames() " + current));

    // Each show lists again.
    QVERIFY(writeTestFile(rig.cutchartsFolder() + "/0.sqlite", "x"));
    // A show call on a visible widget sends no show event, so the box is hidden first. The
    // selection must survive the refill.
    box.hide();
    box.show();
    QCOMPARE(entries(box).count("0.sqlite"), 1);
    QCOMPARE(box.currentText(), current);
}

void TstKCutchartsComboBox::aChoiceWaitsForTheDividerUpdate()
{
    ChooserRig rig;
    // These are real SQLite databases, not the one-letter files of the other test, because the
    // store switches to one of them below. runSql returns an error text, which is empty on
    // success.
    for (const char *file : {"a.sqlite", "B.sqlite"})
        QCOMPARE(CutchartFixture::runSql(rig.cutchartsFolder() + "/" + file,
                                         "CREATE TABLE t (id integer);"),
                 QString());
    KCutcharts *store = rig.core->store();
    store->uiConfig().db_filename = QStringLiteral("Cutcharts/a.sqlite");
    const QString inUse = store->databasePath();

    KCutchartsComboBox box(nullptr, nullptr);
    box.show();
    // The choice reaches the core's selected name alone. The store's path and setting stay on
    // a.sqlite until doUpdateDivider runs.
    box.setCurrentIndex(box.findText("B.sqlite"));
    QCOMPARE(rig.core->selected_cutcharts_db, QString("B.sqlite"));
    QCOMPARE(store->databasePath(), inUse);
    QCOMPARE(store->uiConfig().db_filename, QString("Cutcharts/a.sqlite"));

    rig.core->setGVariable(8053, 0.05);
    rig.core->doUpdateDivider();
    // The bare name gets its folder back: B.sqlite becomes Cutcharts/B.sqlite in the setting and
    // in the stored item, and a full path in the store.
    QCOMPARE(store->databasePath(), rig.cutchartsFolder() + "/B.sqlite");
    QCOMPARE(store->uiConfig().db_filename, QString("Cutcharts/B.sqlite"));
    KXmlItem *ui = rig.core->getItem(QStringLiteral("cnc-cutcharts-ui-cfg"));
    QVERIFY(ui);
    QCOMPARE(ui->attribute(QStringLiteral("db_filename")), QString("Cutcharts/B.sqlite"));
}

ZEL_TEST(TstKCutchartsComboBox)
#include "tst_kcutchartscombobox.moc"
