/*
 * Drives a KTorchImageBrowser by clicks and direct calls, then compares its frames with the
 * TorchImages rows read back from the SQLite file. A test prepares the rig and its rows first and
 * creates the browser afterwards, because the stored frames are built from the table at
 * construction and again in updateFrames(). A picture travels from the file chooser into the
 * new-picture frame's view, and the add button writes that view's bytes under the key chosen in
 * the selectors. The last tests use KImageView alone and read the pixels it paints.
 */
#include "torchimagerig.h"

#include <machine/cutchartqueries.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>

using namespace CutchartFixture;

namespace
{

// Six list positions in the order of the selectors: torch type, material, specific material,
// lowest current, highest current, gases. With the lists checked below, 3 is "HPR", 23 is "130A",
// 25 is "200A" and gas 1 is "O2/Air".
const QList<int> HprKey{3, 0, 0, 23, 25, 1};

// What the view paints on a transparent image of its size.
QImage paintedView(KImageView &view)
{
    QImage shot(view.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first. Rendering with DrawChildren
    // alone leaves out the window background, and an untouched pixel keeps alpha 0, which the
    // tests use to tell painted from unpainted areas.
    shot.fill(Qt::transparent);
    view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

QList<KomboBox *> selectors(const torch_image_data_t &f)
{
    // Same order as the key columns of the table and the numbers in HprKey.
    return {f.torchType, f.materialType, f.specificMaterial, f.currentMin, f.currentMax, f.gases};
}

} // namespace

// The torch picture browser on a cut chart database without TorchImages, offscreen: adding,
// replacing, listing and deleting pictures, the failures that keep the database and the frames
// as they were, the sizing on the parent; the image view's painting.
class TstKTorchImageBrowser : public QObject
{
    Q_OBJECT

private slots:
    void vocabulariesInTheirStoredOrder();
    void firstAdditionCreatesTheTable();
    void additionForAStoredKeyReplacesItsPicture();
    void deleteRemovesEveryRowOfTheKey();
    void failedDeleteKeepsTheFrame_data();
    void failedDeleteKeepsTheFrame();
    void refusedLoadKeepsThePicture_data();
    void refusedLoadKeepsThePicture();
    void additionWithoutAPictureStoresNothing();
    void foreignDatabaseIsNeverWritten_data();
    void foreignDatabaseIsNeverWritten();
    void storedKeysOutsideTheListsShowEmptySelectors();
    void buttonIdsAreNeverReused();
    void relativeDatabaseNameFindsTheProfilesPictures();
    void closeButtonHidesTheBrowser();
    void showEventSizesOnTheParent_data();
    void showEventSizesOnTheParent();
    void imageViewWithoutAPictureShowsNoImage();
    void imageViewScalesToItsHeight_data();
    void imageViewScalesToItsHeight();
    void imageViewRefusesHugePictures();
};

void TstKTorchImageBrowser::vocabulariesInTheirStoredOrder()
{
    // Rows store positions in these lists, not the texts. Inserting or moving an entry would
    // change the meaning of pictures already stored, so the full order is compared.
    const QStringList torches = KTorchImageBrowser::torchTypeNames();
    QCOMPARE(torches,
             QStringList({"PAC186", "MAX100", "MAX200", "HPR", "HPR Bevel", "HPRXD", "TDC XT300",
                          "TDC XT301", "Powermax45", "Powermax65", "Powermax85", "Powermax105",
                          "Victor MT 200", "Victor MT 300", "FineCut", "Low Speed FineCut",
                          "APR150K/APR150KM", "APR200", "APR400"}));
    QCOMPARE(
        KTorchImageBrowser::materialNames(),
        QStringList({"Mild Steel", "Stainless Steel", "Aluminium", "Other", "Brass", "Copper"}));
    QCOMPARE(KTorchImageBrowser::specificMaterialNames(), QStringList({"None", "Accurate Hole"}));
    const QStringList currents = KTorchImageBrowser::currentTexts();
    QCOMPARE(currents, QStringList({"5A",   "7A",   "8A",   "9A",   "10A",  "15A",  "18A",  "20A",
                                    "22A",  "25A",  "30A",  "35A",  "40A",  "45A",  "50A",  "55A",
                                    "60A",  "65A",  "70A",  "85A",  "100A", "105A", "125A", "130A",
                                    "150A", "200A", "260A", "275A", "300A", "340A", "400A", "500A",
                                    "600A", "760A", "800A", "1000A"}));
    const QStringList gases = KTorchImageBrowser::gasNames();
    // With 27 entries the valid positions are 0 to 26; position 26 is checked below as the last
    // one, and 27 serves later as a key outside the list.
    QCOMPARE(gases.size(), 27);
    QCOMPARE(gases.at(0), QString("Air/Air"));
    QCOMPARE(gases.at(1), QString("O2/Air"));
    QCOMPARE(gases.at(15), QString("O2-N2/Air"));
    QCOMPARE(gases.at(22), QString("H35&N2/N2"));
    QCOMPARE(gases.at(26), QString("Ar/Air"));
}

void TstKTorchImageBrowser::firstAdditionCreatesTheTable()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    QCOMPARE(rig.rows("SELECT name FROM sqlite_master WHERE name='TorchImages';"), QStringList());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    // Building the browser on a database without the table is no error and gives an empty list.
    QVERIFY(rig.browser->storedFrames().isEmpty());

    const QString png = rig.writePng("a.png", 20, 10);
    // The key is set before the picture is added, because the add button stores whatever the
    // selectors show at that moment.
    rig.selectKey(HprKey);
    rig.add(png);
    QCOMPARE(rig.chooserCalls, 1);
    QCOMPARE(rig.chooserArguments, QStringList({"Open Torch Consumables Hint Image",
                                                QDir::homePath(), "Images (*.png *.xpm *.jpg)"}));
    // The home folder lies inside the rig's own directory, so the folder offered to the chooser
    // does not depend on the account running the test.
    QCOMPARE(QDir::homePath(), rig.path("home"));

    QCOMPARE(rig.rows("SELECT TorchType, MaterialType, SpecificMaterial, ProcessCurrentMin, "
                      "ProcessCurrentMax, PlasmaShieldGases FROM TorchImages;"),
             QStringList{"3|0|0|23|25|1"});
    // The table holds the file's bytes unchanged; a picture decoded and encoded again would not
    // compare equal.
    QCOMPARE(rig.storedImages(), QList<QByteArray>{readTestFile(png)});
    // kdb is a connection shared beyond the browser, so it has to be closed again once the
    // operation ends.
    QVERIFY(!kdb.isOpen());

    QCOMPARE(rig.browser->storedFrames().size(), 1);
    QCOMPARE(rig.texts(0), QStringList({"HPR", "Mild Steel", "None", "130A", "200A", "O2/Air"}));
    const torch_image_data_t &frame = rig.browser->storedFrames().at(0);
    // A stored picture's key is for display; changing a selector here would make the frame
    // disagree with its row.
    for (KomboBox *box : selectors(frame))
        QVERIFY(!box->isEnabled());
    QCOMPARE(frame.imageView->image().size(), QSize(20, 10));
    QVERIFY(frame.deleteButton);
    // Stored frames have null open and add buttons, so code that walks over the frames has to test
    // these pointers before using them.
    QVERIFY(!frame.openButton);
    QVERIFY(!frame.addButton);
    // The new-picture frame keeps its key and its picture.
    QCOMPARE(rig.browser->newPictureFrame().currentMax->currentText(), QString("200A"));
    QCOMPARE(rig.browser->newPictureFrame().imageView->bytes(), readTestFile(png));
}

void TstKTorchImageBrowser::additionForAStoredKeyReplacesItsPicture()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    rig.selectKey(HprKey);
    rig.add(rig.writePng("a.png", 20, 10));
    const QString second = rig.writePng("b.png", 30, 15);
    // The new-picture frame still shows HprKey after the first addition, so this second one meets
    // a key that is already stored.
    rig.add(second);

    // One row with id 1 is left: the second addition did not put a duplicate beside the first.
    QCOMPARE(rig.rows("SELECT id, TorchType, ProcessCurrentMin FROM TorchImages;"),
             QStringList{"1|3|23"});
    QCOMPARE(rig.storedImages(), QList<QByteArray>{readTestFile(second)});
    // The earlier frame stays until the frames are rebuilt.
    QCOMPARE(rig.browser->storedFrames().size(), 2);
    QCOMPARE(rig.browser->storedFrames().at(1).imageView->image().size(), QSize(30, 15));

    rig.browser->updateFrames();
    QCOMPARE(rig.browser->storedFrames().size(), 1);
    QCOMPARE(rig.browser->storedFrames().at(0).imageView->bytes(), readTestFile(second));
    QCOMPARE(rig.texts(0), QStringList({"HPR", "Mild Steel", "None", "130A", "200A", "O2/Air"}));
}

void TstKTorchImageBrowser::deleteRemovesEveryRowOfTheKey()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QByteArray png = readTestFile(rig.writePng("a.png", 20, 10));
    // Rows 1 and 3 share a key and row 2 differs in the gas alone, so a delete that matched on
    // fewer columns would also take row 2.
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 25, 1}, png), QString());
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 25, 2}, png), QString());
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 25, 1}, png), QString());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    QCOMPARE(rig.browser->storedFrames().size(), 3);

    MessageCollector messages;
    QTest::mouseClick(rig.browser->storedFrames().at(0).deleteButton, Qt::LeftButton);
    // The click on the first frame deletes by key: rows 1 and 3 go together, and row 2 with gas 2
    // remains.
    QCOMPARE(rig.rows("SELECT id, PlasmaShieldGases FROM TorchImages;"), QStringList{"2|2"});
    // Just the clicked frame disappears. The frame with button id 3 stays on screen although its
    // row went with row 1, until the frames are rebuilt.
    QCOMPARE(rig.browser->storedFrames().size(), 2);
    // The remaining frames move up in the list but keep their button ids, so a button id must not
    // be used as a position in storedFrames().
    QCOMPARE(rig.browser->storedFrames().at(0).buttonId, 2);
    QCOMPARE(rig.browser->storedFrames().at(1).buttonId, 3);
    QCOMPARE(rig.browser->buttonGroup()->buttons().size(), 2);
    QVERIFY(!kdb.isOpen());
    QCOMPARE(messages.texts(), QStringList());
    // An id no frame has changes nothing.
    rig.browser->removeRecord(1);
    // Id 1 belonged to the frame already removed and 99 was not handed out; the list and the table
    // stay as they are for both.
    rig.browser->removeRecord(99);
    QCOMPARE(rig.browser->storedFrames().size(), 2);
    QCOMPARE(rig.rows("SELECT id FROM TorchImages;"), QStringList{"2"});
}

void TstKTorchImageBrowser::failedDeleteKeepsTheFrame_data()
{
    QTest::addColumn<bool>("unopenable");
    QTest::addColumn<QString>("named");
    // Two ways to fail: the connection opens but the statement is aborted, or the connection does
    // not open at all. The second column is the piece of the cause that the message has to carry.
    QTest::newRow("DELETE aborted") << false << "no deleting";
    QTest::newRow("connection does not open") << true << "cannot open";
}

void TstKTorchImageBrowser::failedDeleteKeepsTheFrame()
{
    QFETCH(bool, unopenable);
    QFETCH(QString, named);
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QByteArray png = readTestFile(rig.writePng("a.png", 20, 10));
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 25, 1}, png), QString());
    // Starts as an error, so the comparison below also fails if the database cannot be opened and
    // the lambda does not run.
    QString triggerError = "cannot open";
    withDatabase(rig.databaseFile, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // The trigger aborts a DELETE while leaving reads alone, so the browser can still load its
        // frame.
        triggerError = query.exec("CREATE TRIGGER keep BEFORE DELETE ON TorchImages "
                                  "BEGIN SELECT RAISE(ABORT, 'no deleting'); END;")
                           ? QString()
                           : query.lastError().text();
    });
    QCOMPARE(triggerError, QString());
    // The browser is built while the database is still reachable; switching the path earlier would
    // leave no frame whose delete button could be clicked.
    rig.browser = std::make_unique<KTorchImageBrowser>();
    QCOMPARE(rig.browser->storedFrames().size(), 1);
    if (unopenable) {
        // A database path below a regular file cannot be opened, even as root.
        QVERIFY(writeTestFile(rig.path("plain"), "x"));
        rig.core->store()->setDatabasePath(rig.path("plain/torch.sqlite"));
    }

    MessageCollector messages;
    QTest::mouseClick(rig.browser->storedFrames().at(0).deleteButton, Qt::LeftButton);
    QCOMPARE(rig.browser->storedFrames().size(), 1);
    QCOMPARE(rig.browser->buttonGroup()->buttons().size(), 1);
    // The frame must also still have its parent: being in the list is not enough if it was taken
    // off the page before the delete failed.
    QVERIFY(rig.browser->storedFrames().at(0).frame->parentWidget());
    QCOMPARE(rig.rows("SELECT id FROM TorchImages;"), QStringList{"1"});
    const QList<MessageCollector::Message> posted = messages.messages();
    // One failure gives exactly one message, with a fixed beginning and the cause inside, for
    // example "no deleting" from the trigger.
    QCOMPARE(posted.size(), 1);
    QCOMPARE(posted.at(0).level, 1);
    QVERIFY2(posted.at(0).text.startsWith("Torch image not deleted"),
             qPrintable(posted.at(0).text));
    QVERIFY2(posted.at(0).text.contains(named), qPrintable(posted.at(0).text));
    QVERIFY(!kdb.isOpen());
}

void TstKTorchImageBrowser::refusedLoadKeepsThePicture_data()
{
    QTest::addColumn<QString>("file");
    // An empty name stands for a cancelled chooser.
    QTest::newRow("cancelled") << "";
    QTest::newRow("no picture") << "garbage.png";
    QTest::newRow("truncated PNG") << "truncated.png";
    QTest::newRow("missing file") << "missing.png";
    QTest::newRow("a folder") << "folder.png";
}

void TstKTorchImageBrowser::refusedLoadKeepsThePicture()
{
    QFETCH(QString, file);
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QString png = rig.writePng("a.png", 20, 10);
    const QByteArray bytes = readTestFile(png);
    QVERIFY(writeTestFile(rig.path("garbage.png"), "this is not a picture"));
    // Half of the file still begins with the PNG signature, so the format is recognised and the
    // failure comes later, in decoding. The garbage file has no such signature.
    QVERIFY(writeTestFile(rig.path("truncated.png"), bytes.left(bytes.size() / 2)));
    // A folder with a picture's name exists on disk but has no bytes to read as a file.
    QVERIFY(QDir().mkpath(rig.path("folder.png")));
    rig.browser = std::make_unique<KTorchImageBrowser>();
    rig.selectKey(HprKey);
    rig.add(png);
    QCOMPARE(rig.storedImages(), QList<QByteArray>{bytes});

    // The empty name is handed on as a null string; rig.path("") would name the rig's directory
    // instead of a cancelled choice.
    rig.chosen = file.isEmpty() ? QString() : rig.path(file);
    QTest::mouseClick(rig.browser->newPictureFrame().openButton, Qt::LeftButton);
    // One call came from rig.add() and one from this click, so the chooser did run and it was the
    // load that was refused.
    QCOMPARE(rig.chooserCalls, 2);
    const KImageView &view = *rig.browser->newPictureFrame().imageView;
    // Bytes and decoded image are checked separately, because replacing one without the other
    // would show one picture and store another.
    QCOMPARE(view.bytes(), bytes);
    QCOMPARE(view.image().size(), QSize(20, 10));

    // Adding after the refusal stores the kept picture again under its own key, so the table still
    // holds that single image.
    QTest::mouseClick(rig.browser->newPictureFrame().addButton, Qt::LeftButton);
    QCOMPARE(rig.storedImages(), QList<QByteArray>{bytes});
}

void TstKTorchImageBrowser::additionWithoutAPictureStoresNothing()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    QVERIFY(writeTestFile(rig.path("garbage.png"), "this is not a picture"));
    rig.selectKey(HprKey);
    // The first try chooses an unreadable file, the second chooses nothing. Either way the view
    // has no bytes when the add button is pressed.
    rig.add(rig.path("garbage.png"));
    rig.add(QString());
    // Not even the empty table is created, so the check for a picture has to come before any
    // change to the database.
    QCOMPARE(rig.rows("SELECT name FROM sqlite_master WHERE name='TorchImages';"), QStringList());
    QVERIFY(rig.browser->storedFrames().isEmpty());
    QVERIFY(rig.browser->newPictureFrame().imageView->bytes().isEmpty());
}

void TstKTorchImageBrowser::foreignDatabaseIsNeverWritten_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("another program's tables")
        << "CREATE TABLE Accounts (id integer primary key, Name text);";
    // The empty string and the null string are different cases: "" leaves a file without tables, a
    // null QString leaves no file at all.
    QTest::newRow("no tables") << "";
    QTest::newRow("no file") << QString();
}

void TstKTorchImageBrowser::foreignDatabaseIsNeverWritten()
{
    QFETCH(QString, sql);
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QString foreign = rig.path("foreign.sqlite");
    if (!sql.isNull())
        QCOMPARE(runSql(foreign, sql), QString());
    const QByteArray before = readTestFile(foreign);
    // The path is switched before the browser exists, so its loading at construction is covered as
    // well as the addition.
    rig.core->store()->setDatabasePath(foreign);
    rig.browser = std::make_unique<KTorchImageBrowser>();
    rig.selectKey(HprKey);
    // Key and picture are both valid here, so nothing but the database can be the reason for
    // storing nothing.
    rig.add(rig.writePng("a.png", 20, 10));
    // SQLite creates a missing file when it opens one for writing, so the "no file" case needs
    // this check besides the comparison of bytes.
    QCOMPARE(QFileInfo::exists(foreign), !sql.isNull());
    QCOMPARE(readTestFile(foreign), before);
    QVERIFY(rig.browser->storedFrames().isEmpty());
    QVERIFY(!kdb.isOpen());
}

void TstKTorchImageBrowser::storedKeysOutsideTheListsShowEmptySelectors()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // The currents end at position 35, so 40 leaves that selector empty while the five others
    // still show their texts.
    QCOMPARE(rig.insertRow({3, 0, 0, 40, 25, 1}, "not a picture"), QString());
    // Covers a text where a number belongs, 6 just past the materials (0 to 5), a negative
    // position, and gas 27 just past 26. The currents 0 and 35 are the two ends of their list and
    // must still show "5A" and "1000A".
    QCOMPARE(rig.insertRow({"HPR", 6, -1, 0, 35, 27}, QByteArray()), QString());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    QCOMPARE(rig.browser->storedFrames().size(), 2);
    QCOMPARE(rig.texts(0), QStringList({"HPR", "Mild Steel", "None", "", "200A", "O2/Air"}));
    QCOMPARE(rig.browser->storedFrames().at(0).currentMin->currentIndex(), -1);
    QCOMPARE(rig.texts(1), QStringList({"", "", "", "5A", "1000A", ""}));
    for (int n = 0; n < 2; ++n)
        QVERIFY(rig.browser->storedFrames().at(n).imageView->image().isNull());
    // Bytes that do not decode are still kept by the view, so bytes() can be filled while image()
    // is null.
    QCOMPARE(rig.browser->storedFrames().at(0).imageView->bytes(), QByteArray("not a picture"));
}

void TstKTorchImageBrowser::buttonIdsAreNeverReused()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QByteArray png = readTestFile(rig.writePng("a.png", 20, 10));
    // The three keys differ in the gas alone, positions 0 to 2.
    for (int gas = 0; gas < 3; ++gas)
        QCOMPARE(rig.insertRow({0, 0, 0, 0, 0, gas}, png), QString());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    // The frames' ids, as the button group maps their delete buttons (-1: not in the group).
    const auto ids = [&rig] {
        QList<int> out;
        for (const torch_image_data_t &f : rig.browser->storedFrames())
            out << (rig.browser->buttonGroup()->id(f.deleteButton) == f.buttonId ? f.buttonId : -1);
        return out;
    };
    QCOMPARE(ids(), QList<int>({1, 2, 3}));
    rig.browser->removeRecord(3);
    QCOMPARE(ids(), QList<int>({1, 2}));
    rig.selectKey({5, 1, 1, 2, 3, 4});
    rig.add(rig.writePng("b.png", 20, 10));
    // Id 3 is free again after the removal, yet the new frame gets 4, so a late call with an old
    // id cannot hit another frame.
    QCOMPARE(ids(), QList<int>({1, 2, 4}));
    rig.browser->updateFrames();
    // A rebuild creates new frames for the three rows and goes on counting at 5 instead of
    // starting again at 1.
    QCOMPARE(ids(), QList<int>({5, 6, 7}));
    QCOMPARE(rig.browser->buttonGroup()->buttons().size(), 3);
}

void TstKTorchImageBrowser::relativeDatabaseNameFindsTheProfilesPictures()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    const QString absolute = rig.path("profiles/P1/Cutcharts/torch.sqlite");
    QCOMPARE(rig.databaseFile, absolute);
    // The configuration holds a relative name while the working directory is somewhere else, so
    // resolving it against the working directory would miss the profile's file.
    QCOMPARE(rig.core->store()->uiConfig().db_filename, QString("Cutcharts/torch.sqlite"));
    QCOMPARE(QDir::currentPath(), rig.path("elsewhere"));
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 25, 1}, readTestFile(rig.writePng("a.png", 20, 10))),
             QString());

    rig.browser = std::make_unique<KTorchImageBrowser>();
    QCOMPARE(rig.browser->storedFrames().size(), 1);
    QCOMPARE(kdb.databaseName(), absolute);
    rig.selectKey({1, 1, 1, 1, 1, 1});
    rig.add(rig.writePng("b.png", 20, 10));
    // Button id 1 is the frame loaded at construction. Deleting it leaves the added row with torch
    // type 1, so load, add and delete all reached the same file.
    rig.browser->removeRecord(1);
    QCOMPARE(rig.rows("SELECT TorchType FROM TorchImages;"), QStringList{"1"});
    QCOMPARE(kdb.databaseName(), absolute);
    // Nothing was created below the working directory, which would be the trace of an operation
    // that used the relative name as it stands.
    QVERIFY(!QFileInfo::exists(rig.path("elsewhere/Cutcharts")));
}

void TstKTorchImageBrowser::closeButtonHidesTheBrowser()
{
    TorchImageRig rig;
    rig.browser = std::make_unique<KTorchImageBrowser>();
    // Without a parent the browser is a top-level window; showEventSizesOnTheParent covers the
    // case with one.
    QVERIFY(rig.browser->isWindow());
    QCOMPARE(rig.browser->minimumWidth(), 1000);
    rig.browser->show();
    QVERIFY(rig.browser->isVisible());
    QCOMPARE(rig.browser->closeButton()->size(), QSize(40, 40));
    QTest::mouseClick(rig.browser->closeButton(), Qt::LeftButton);
    QVERIFY(!rig.browser->isVisible());
}

void TstKTorchImageBrowser::showEventSizesOnTheParent_data()
{
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("geometry");
    // The expected height is the parent's less 40, with 20 above: 800 gives 760. Across, the
    // browser is centred: (1280 - 1100) / 2 = 90.
    QTest::newRow("narrower than the parent")
        << QSize(1280, 800) << 1100 << QRect(90, 20, 1100, 760);
    // Centring would give (900 - 1100) / 2 = -100, left of the parent, so the expected result is x
    // 0 and the parent's width. That 900 is below the minimum of 1000 that a browser without a
    // parent has.
    QTest::newRow("wider than the parent") << QSize(900, 800) << 1100 << QRect(0, 20, 900, 760);
    // The boundary case: (1099 - 1100) / 2 is 0 in integer division, not negative, so the width
    // stays at 1100 and one pixel sticks out.
    QTest::newRow("one pixel wider") << QSize(1099, 600) << 1100 << QRect(0, 20, 1100, 560);
}

void TstKTorchImageBrowser::showEventSizesOnTheParent()
{
    QFETCH(QSize, parentSize);
    QFETCH(int, width);
    QFETCH(QRect, geometry);
    TorchImageRig rig;
    QWidget parent;
    parent.resize(parentSize);
    rig.browser = std::make_unique<KTorchImageBrowser>(&parent);
    // The height of 300 is arbitrary and differs from the expected ones, so the check fails if
    // showing the browser does not resize it.
    rig.browser->resize(width, 300);
    rig.browser->show();
    QCOMPARE(rig.browser->height(), geometry.height());
    QCOMPARE(rig.browser->width(), geometry.width());
    QCOMPARE(rig.browser->pos(), geometry.topLeft());
    // `parent` is declared after the rig and is destroyed first, and a QWidget deletes its
    // children. Without this reset the rig's unique_ptr would delete the browser a second time.
    rig.browser.reset();
}

void TstKTorchImageBrowser::imageViewWithoutAPictureShowsNoImage()
{
    KImageView view;
    view.resize(200, 60);
    // The expected rectangle is measured with this font, so it has to match the one the view draws
    // with.
    QFont font("Arial", 10);
    font.setBold(true);
    const QRect bounds = QFontMetrics(font).boundingRect("No image");
    // boundingRect() is relative to the start of the baseline, with the text mostly above it at
    // negative y. Moving it down by (60 + height) / 2 puts the baseline where the text is centred
    // vertically.
    const QRect expected =
        bounds.translated((200 - bounds.width()) / 2, (60 + bounds.height()) / 2);
    // The second round repeats the checks on a view that has held a picture and been cleared,
    // which must look like a new one.
    for (int round = 0; round < 2; ++round) {
        const QImage shot = paintedView(view);
        // Grows to enclose the pixels that are more than half opaque; fainter ones from smoothed
        // glyph edges are not counted.
        QRect ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qAlpha(shot.pixel(x, y)) > 128)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(expected.adjusted(-1, -1, 1, 1).contains(ink), qPrintable(QString("%1,%2 %3x%4")
                                                                               .arg(ink.x())
                                                                               .arg(ink.y())
                                                                               .arg(ink.width())
                                                                               .arg(ink.height())));
        // Centred across within the text's own bearing.
        QVERIFY(qAbs(ink.center().x() - 100) <= qAbs(bounds.x()) + 2);
        // Two opposite corners stay transparent, so the view paints no background behind the text.
        QCOMPARE(qAlpha(shot.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(shot.pixel(199, 59)), 0);
        // A picture, then cleared: "No image" again.
        view.loadImage(TorchImageRig::columnPng(10, 10));
        // Scaled by 6 and placed at x 11 of the scaled coordinates: view pixel 100 shows column 5.
        QCOMPARE(paintedView(view).pixelColor(100, 30), QColor(5, 40, 200));
        view.clearImage();
        QVERIFY(view.bytes().isEmpty());
        QVERIFY(view.image().isNull());
    }
}

void TstKTorchImageBrowser::imageViewScalesToItsHeight_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("viewSize");
    // A QPoint serves as a pair here: x() is the view pixel to look at, y() the picture column
    // expected there.
    QTest::addColumn<QList<QPoint>>("probes"); // view pixel -> picture column (x), row unused
    // Twice the view's ratio: the central half at full height.
    QTest::newRow("200x50 in 100x50")
        << QSize(200, 50) << QSize(100, 50) << QList<QPoint>{{0, 50}, {99, 149}, {50, 100}};
    // Scaled by 1/2: columns 100 to 298 in steps of two (red wraps at 256).
    QTest::newRow("400x100 in 100x50")
        << QSize(400, 100) << QSize(100, 50) << QList<QPoint>{{0, 100}, {99, 298}};
    // Narrower than the view after scaling by 2: 40 columns centred, from view pixel 30.
    QTest::newRow("20x25 in 100x50")
        << QSize(20, 25) << QSize(100, 50) << QList<QPoint>{{30, 0}, {69, 19}, {50, 10}};
}

void TstKTorchImageBrowser::imageViewScalesToItsHeight()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, viewSize);
    QFETCH(QList<QPoint>, probes);
    // The picture encodes each column in its red value, with green 40 and blue 200 throughout, so
    // one painted pixel tells which column landed there.
    const QByteArray png = TorchImageRig::columnPng(picture.width(), picture.height());

    KImageView view;
    view.resize(viewSize);
    view.loadImage(png);
    QCOMPARE(view.bytes(), png);
    const QImage shot = paintedView(view);
    for (const QPoint &probe : probes) {
        // Probing the top, middle and bottom rows shows that the picture fills the full height of
        // the view.
        for (int y : {0, viewSize.height() / 2, viewSize.height() - 1}) {
            const QColor c = shot.pixelColor(probe.x(), y);
            // Red may be off by one because scaling can round. Column 298 is expected as 298 % 256
            // = 42.
            QVERIFY2(qAbs(c.red() - probe.y() % 256) <= 1 && c.green() == 40 && c.blue() == 200,
                     qPrintable(QString("view %1,%2: %3").arg(probe.x()).arg(y).arg(c.name())));
        }
    }
    // 20x25 doubled is 40x50 and starts at (100 - 40) / 2 = 30, so it covers view pixels 30 to 69.
    // The pixels on either side of that range must stay transparent.
    if (picture == QSize(20, 25)) {
        QCOMPARE(qAlpha(shot.pixel(29, 25)), 0);
        QCOMPARE(qAlpha(shot.pixel(70, 25)), 0);
    }
}

void TstKTorchImageBrowser::imageViewRefusesHugePictures()
{
    // An XPM header claiming 10000 x 10000 pixels (more than 64 Mi) is refused before any
    // decoding; one of 2 x 1 decodes.
    const auto xpm = [](const char *size, const char *rows) {
        return QByteArray("/* XPM */\nstatic const char *p[] = {\n\"") + size +
               "\",\n\"a c #FF0000\",\n" + rows + "};\n";
    };
    KImageView view;
    view.resize(40, 20);
    {
        // The collector lives in this block alone, so the log it checks belongs to the refused
        // load and not to the later one.
        DebugCollector log;
        // 10000 x 10000 is 100,000,000 pixels, above 64 Mi = 67,108,864. The data has a single
        // short row, so the size can come from nowhere but the header.
        view.loadImage(xpm("10000 10000 1 1", "\"aa\"\n"));
        QVERIFY(view.image().isNull());
        QVERIFY2(log.lines().join('\n').contains("10000 x 10000 pixels refused"),
                 qPrintable(log.lines().join('\n')));
    }
    // The refusal concerns the decoded image; the bytes stay in the view.
    QVERIFY(view.bytes().startsWith("/* XPM */"));
    // The same helper with a small header decodes, so the first refusal was due to the size and
    // not to the XPM format.
    view.loadImage(xpm("2 1 1 1", "\"aa\"\n"));
    QCOMPARE(view.image().size(), QSize(2, 1));
    QCOMPARE(view.image().pixelColor(1, 0), QColor(Qt::red));
}

ZEL_TEST(TstKTorchImageBrowser)
#include "tst_ktorchimagebrowser.moc"
