/*
 * Drives the settings page for the cut charts through its real widgets: showing it, typing and
 * ticking, accepting, and pressing the import buttons. PageRig builds a profile in a temporary
 * folder, puts recording versions of the store, core and dialogs in place and undoes all of it at
 * the end. Values travel from the attributes of the configuration items into the store's two
 * records and the widgets when the page is shown, and back into items and records on accept().
 * Tests must call show() before they reach for a widget, because the grid is built by the first
 * show.
 */
#include "cutchartrig.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelguineighbours.h>
#include <process/gui/k2tabcutcharts.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <tests/machine/quietdialogs.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

// The store with its database renames recorded.
class RecordingCutcharts : public KCutcharts
{
public:
    // Notes the path and then does the real work, so the store under test still moves to the new
    // database.
    void setDatabasePath(const QString &path) override
    {
        renames << path;
        KCutcharts::setDatabasePath(path);
    }
    QStringList renames;
};

// The core object with its cut chart list loads counted.
class PageCore : public CutchartsStoreCore
{
public:
    void loadPlasmaCutcharts() override
    {
        ++loads;
        CutchartsStoreCore::loadPlasmaCutcharts();
    }
    // The cast is unchecked. It holds because PageRig has its factory installed while the core
    // object is made, so the store is a RecordingCutcharts.
    RecordingCutcharts *recording() { return static_cast<RecordingCutcharts *>(cutcharts()); }
    int loads = 0;
};

// The progress box recorded with the text it opened with.
class TextProgressDialogs : public ProgressDialogs
{
public:
    // The base class records the call itself in `calls`; the text is kept here as well, since the
    // two imports differ in it.
    void openProgressBox(const QString &text) override
    {
        ProgressDialogs::openProgressBox(text);
        texts << text;
    }
    QStringList texts;
};

} // namespace

// The profile "P1" of a temporary profiles folder, whose "Cutcharts" folder holds "b.sqlite",
// "A.sqlite" (the store's database, one process of vendor "Acme", torch "T80", process
// "Mild", technology "Air") and a text file; the temporary folder is also the working folder.
// The core object's store records its renames, the core its list loads, the dialogs the box.
class PageRig
{
public:
    // The copy of `kglobal` is taken before the body changes the profile, and the destructor puts
    // it back for the tests that follow. The order in the body matters too: profile, folders,
    // core, database, dialogs.
    PageRig() : m_saved(kglobal)
    {
        kglobal.profilesRoot = dir.filePath(QStringLiteral("profiles"));
        kglobal.currentProfile = QStringLiteral("P1");
        // Home and working folder both point into the temporary folder, so a relative file name
        // such as "cc.xml" cannot reach a real file of the user.
        working = std::make_unique<ScopedHomeAndWorkingDir>(dir.path(), dir.path());
        writeTestFile(cutcharts("b.sqlite"), QByteArray());
        // A file without the database ending, which the page's list of databases must leave out.
        writeTestFile(cutcharts("notes.txt"), "text");
        ZelHelperFactories factories;
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new RecordingCutcharts; };
        // The factories are a global setting. They are swapped just for the making of the core
        // object and put back at once, so that no other core gets the recording store.
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        core = std::make_unique<PageCore>();
        setZelHelperFactories(previous);
        // A constructor cannot report a failed check by itself, so the error text is kept for the
        // tests to compare with an empty string.
        databaseError = core->useNewDatabase(
            cutcharts("A.sqlite"),
            QStringLiteral("INSERT INTO TableCutProcess (id, Vendor, TorchType, Process, "
                           "Technology) VALUES (1, 'Acme', 'T80', 'Mild', 'Air');"));
        // The record holds the name relative to the profile folder, unlike the full path the store
        // was opened with. No configuration item is made here, which lets a test choose whether
        // there is one.
        core->store()->uiConfig().db_filename = QStringLiteral("Cutcharts/A.sqlite");
        // Works on a copy of the present neighbours and replaces the dialogs alone; the others
        // stay in use.
        ZelGuiNeighbours neighbours = zelGuiNeighbours();
        neighbours.dialogs = &dialogs;
        m_previous = setZelGuiNeighbours(neighbours);
    }
    ~PageRig()
    {
        // The page goes first, while the core, the store and the dialogs it works with still
        // exist. The neighbours follow, as they point at the `dialogs` member of this rig. The
        // connection is closed before the core, and the old folders return before the temporary
        // one is deleted, which as the first member is destroyed last.
        page.reset();
        setZelGuiNeighbours(m_previous);
        kdb.close();
        core.reset();
        working.reset();
        kglobal = m_saved;
    }

    QString cutcharts(const char *name) const
    {
        return dir.filePath(QStringLiteral("profiles/P1/Cutcharts/") + QLatin1String(name));
    }
    // The value 0 is of no interest here; the page reads the attributes that a test sets on the
    // item.
    KXmlItem *item(const char *name) { return core->addItem(QLatin1String(name), 0); }
    QString attribute(const char *name, const char *attribute)
    {
        KXmlItem *found = core->getItem(QLatin1String(name));
        // An item that is missing gets a text of its own, so it cannot be mistaken for an item
        // with an empty attribute.
        return found ? found->attribute(QLatin1String(attribute)) : QStringLiteral("<no item>");
    }
    // The page made and shown; the renames and loads of the show forgotten.
    K2TabCutcharts *show()
    {
        // A page made earlier is destroyed by this assignment, and with it the widgets a test may
        // still point at.
        page = std::make_unique<K2TabCutcharts>();
        page->resize(1000, 700);
        page->show();
        // Forgetting what the show itself caused lets a test compare the exact renames and loads
        // of its own steps.
        core->recording()->renames.clear();
        core->loads = 0;
        return page.get();
    }
    QGridLayout *grid() const
    {
        // The frame appears with the first show, so before that the result is null.
        auto *frame = page->findChild<KFrame *>();
        return frame ? qobject_cast<QGridLayout *>(frame->layout()) : nullptr;
    }
    template <typename W> W *at(int row, int column) const
    {
        // Needs a page that has been shown, as the grid is used unchecked. An empty cell or a
        // widget of another class gives null, so a QVERIFY on the result checks the class as well.
        QLayoutItem *cell = grid()->itemAtPosition(row, column);
        return cell ? qobject_cast<W *>(cell->widget()) : nullptr;
    }
    static QStringList entries(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Declared first and so destroyed last, after whatever still has files open in the folder.
    QTemporaryDir dir;
    std::unique_ptr<ScopedHomeAndWorkingDir> working;
    std::unique_ptr<PageCore> core;
    QString databaseError;
    TextProgressDialogs dialogs;
    // Null until show() is called. The page must not outlive the core, which the destructor sees
    // to.
    std::unique_ptr<K2TabCutcharts> page;

private:
    kglobal_t m_saved;
    ZelGuiNeighbours m_previous;
};

// Each test has its own PageRig and with it a new profile, database and set of items. The widgets
// are addressed by row and column of the grid, so a change to the page's layout has to be followed
// here.
class TstK2TabCutcharts : public QObject
{
    Q_OBJECT

private slots:
    void building();
    void showRefills();
    void imageHeight_data();
    void imageHeight();
    void flagsAndBackground();
    void missingItems();
    void databaseFile_data();
    void databaseFile();
    void selection();
    void invisiblePageStoresNothing();
    void missingFolderAndDatabase();
    void imports_data();
    void imports();
    void importKeepsTheShownTab();
    void sizing_data();
    void sizing();
};

// A page that was only constructed has its scroll area but no frame and no settings; the first
// show builds them. The rest goes through the grid cell by cell and fixes texts, widths,
// alignments and the kind of widget.
void TstK2TabCutcharts::building()
{
    PageRig rig;
    QCOMPARE(rig.databaseError, QString());
    QVERIFY(!rig.page);
    K2TabCutcharts page;
    QVERIFY(!page.built);
    QVERIFY(!page.findChild<KFrame *>());
    auto *scroll = page.findChild<QScrollArea *>();
    QVERIFY(scroll);
    QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
    QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(scroll->widgetResizable());

    rig.show();
    QVERIFY(rig.page->built);
    auto *frame = rig.page->findChild<KFrame *>();
    QVERIFY(frame);
    QCOMPARE(frame->frameStyle(), int(QFrame::StyledPanel | QFrame::Raised));
    QCOMPARE(frame->lineWidth(), 2);
    QGridLayout *grid = rig.grid();
    QVERIFY(grid);
    QCOMPARE(grid->columnStretch(1), 1);
    QCOMPARE(grid->columnStretch(4), 1);

    const QStringList left = {"Show Cutcharts Tab Widget",
                              "Cutcharts Database Filename",
                              "Torch Image Height",
                              "Show Torch Image Load Button",
                              "Allow Delete Cut Process",
                              "Cutcharts Technology",
                              "Process",
                              "Cutcharts Vendor",
                              "Torch type"};
    // SLabel is asked for by class, so a plain label in the same cell would come back as null and
    // fail with the expected text as the message.
    for (int row = 0; row < left.size(); ++row) {
        auto *label = rig.at<SLabel>(row, 0);
        QVERIFY2(label, qPrintable(left[row]));
        QCOMPARE(label->text(), left[row]);
        QCOMPARE(label->minimumWidth(), 250);
        QCOMPARE(label->maximumWidth(), 250);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    const QStringList right = {
        "Filter Cutcharts by",    "Process", "Material", "Thickness", "Current", "Gases", "Nozzle",
        "Torch Widget Background"};
    for (int row = 0; row < right.size(); ++row) {
        auto *label = rig.at<SLabel>(row, 2);
        QVERIFY2(label, qPrintable(right[row]));
        QCOMPARE(label->text(), right[row]);
        QCOMPARE(label->maximumWidth(), 200);
        QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // The text is right-aligned inside all labels of this column, but the label itself sits at
        // the right of its cell only in rows 0 and 7. The filter names in rows 1 to 6 sit at the
        // left.
        const bool rightCell = row == 0 || row == 7;
        QCOMPARE(grid->itemAtPosition(row, 2)->alignment(),
                 (rightCell ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (row >= 1 && row <= 6)
            QVERIFY(rig.at<QCheckBox>(row, 3));
    }
    // Row 0 is the heading of the filters and has no check box of its own.
    QVERIFY(!grid->itemAtPosition(0, 3));

    auto *database = rig.at<KomboBox>(1, 1);
    QVERIFY(database);
    QCOMPARE(database->maximumWidth(), 350);
    QVERIFY(database->isEditable());
    QCOMPARE(database->insertPolicy(), QComboBox::InsertAlphabetically);
    // Technology, process, vendor and torch can be picked from their lists but not typed, unlike
    // the database name.
    for (int row = 5; row <= 8; ++row) {
        auto *box = rig.at<KomboBox>(row, 1);
        QVERIFY(box);
        QCOMPARE(box->maximumWidth(), 200);
        QVERIFY(!box->isEditable());
    }
    auto *height = rig.at<QSpinBox>(2, 1);
    QVERIFY(height);
    // These limits are what cuts an image height from the configuration down to the range in
    // imageHeight().
    QCOMPARE(height->minimum(), 100);
    QCOMPARE(height->maximum(), 500);
    for (int row : {0, 3, 4})
        QVERIFY(rig.at<QCheckBox>(row, 1));
    const QStringList buttons = {"Import XML cutcharts", "Import CSV cutcharts"};
    for (int i = 0; i < 2; ++i) {
        auto *button = rig.at<QPushButton>(9 + i, 0);
        QVERIFY(button);
        QCOMPARE(button->text(), buttons[i]);
        QCOMPARE(button->maximumWidth(), 250);
        auto *edit = rig.at<QLineEdit>(9 + i, 1);
        QVERIFY(edit);
        QCOMPARE(edit->maximumWidth(), 250);
    }
    auto *background = rig.at<KomboBox>(7, 3);
    QVERIFY(background);
    QCOMPARE(background->maximumWidth(), 120);
    QCOMPARE(PageRig::entries(background), (QStringList{"White", "Black"}));
    QCOMPARE(grid->itemAtPosition(9, 1)->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

// The first show fills the lists from the folder and the database. The second has to pick up
// changes in both without building the widgets again or losing what the user has typed.
void TstK2TabCutcharts::showRefills()
{
    PageRig rig;
    QCOMPARE(rig.databaseError, QString());
    rig.core->store()->config().vendor = QStringLiteral("Acme");
    // There is no "c.sqlite" in the folder. The configured name is listed all the same and comes
    // first, followed by the database files found.
    rig.core->store()->uiConfig().db_filename = QStringLiteral("Cutcharts/c.sqlite");
    rig.show();
    auto *database = rig.at<KomboBox>(1, 1);
    auto *vendor = rig.at<KomboBox>(7, 1);
    QCOMPARE(PageRig::entries(database), (QStringList{"c.sqlite", "A.sqlite", "b.sqlite"}));
    QCOMPARE(database->currentText(), QString("c.sqlite"));
    QCOMPARE(PageRig::entries(vendor), (QStringList{"*", "Acme"}));
    QCOMPARE(vendor->currentText(), QString("Acme"));
    QCOMPARE(PageRig::entries(rig.at<KomboBox>(8, 1)), (QStringList{"*", "T80"}));
    QCOMPARE(PageRig::entries(rig.at<KomboBox>(6, 1)), (QStringList{"*", "Mild"}));
    QCOMPARE(PageRig::entries(rig.at<KomboBox>(5, 1)), (QStringList{"*", "Air"}));

    // The second show builds nothing, refills the lists and keeps what was typed.
    const int children = rig.page->findChildren<QWidget *>().size();
    rig.at<QLineEdit>(9, 1)->setText("typed.xml");
    // The typed name must survive the refill, although the record still says "c.sqlite".
    database->setEditText("b.sqlite");
    // With no vendor in the record the selection has to go back to "*" and not stay on "Acme" from
    // the first show.
    rig.core->store()->config().vendor = QString();
    QCOMPARE(
        CutchartFixture::runSql(rig.cutcharts("A.sqlite"),
                                "INSERT INTO TableCutProcess (id, Vendor) VALUES (2, 'Best');"),
        QString());
    // A new file in the folder and, above, a new vendor in the database: both must turn up after
    // the next show.
    writeTestFile(rig.cutcharts("a2.sqlite"), QByteArray());
    rig.page->hide();
    rig.page->show();
    QCOMPARE(rig.page->findChildren<QWidget *>().size(), children);
    // The same pointer, together with the unchanged number of child widgets, shows that the page
    // was filled again and not rebuilt.
    QCOMPARE(rig.at<KomboBox>(7, 1), vendor);
    QCOMPARE(PageRig::entries(vendor), (QStringList{"*", "Acme", "Best"}));
    QCOMPARE(vendor->currentText(), QString("*"));
    QCOMPARE(PageRig::entries(database),
             (QStringList{"c.sqlite", "A.sqlite", "a2.sqlite", "b.sqlite"}));
    QCOMPARE(database->currentText(), QString("b.sqlite"));
    QCOMPARE(rig.at<QLineEdit>(9, 1)->text(), QString("typed.xml"));
}

// "read" is the value in the record after the show, "shown" the one in the spin box. They differ
// where the number lies outside the box's range of 100 to 500.
void TstK2TabCutcharts::imageHeight_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("shown");
    QTest::newRow("not a number") << "abc" << 150 << 150;
    // 0x96 is 9 * 16 + 6 = 150, the same as the fallback for unreadable text. The next row, 0x64 =
    // 100, tells a number that was really read from that fallback.
    QTest::newRow("hexadecimal 150") << "0x96" << 150 << 150;
    QTest::newRow("hexadecimal 100") << "0x64" << 100 << 100;
    // The leading zero makes it octal, so "010" is 8; the spin box lifts that to 100.
    QTest::newRow("octal") << "010" << 8 << 100;
    QTest::newRow("above the range") << "600" << 600 << 500;
}

void TstK2TabCutcharts::imageHeight()
{
    QFETCH(QString, attribute);
    QFETCH(int, read);
    QFETCH(int, shown);
    PageRig rig;
    rig.item("cnc-cutcharts-ui-cfg")->setAttribute("image_height", attribute);
    rig.show();
    QCOMPARE(rig.core->store()->uiConfig().image_height, read);
    QCOMPARE(rig.at<QSpinBox>(2, 1)->value(), shown);
    // The record keeps the number as read until the page is accepted. Then the spin box's value
    // replaces it in item and record, so 600 becomes 500 in both.
    rig.page->accept();
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "image_height"), QString::number(shown));
    QCOMPARE(rig.core->store()->uiConfig().image_height, shown);
}

// Covers the way in and the way back for the check boxes. A flag counts as set for the exact text
// "yes"; "Yes" and "YES" leave it off.
void TstK2TabCutcharts::flagsAndBackground()
{
    PageRig rig;
    // This setting is kept as the value of an item and not as an attribute. 0.6 is enough for the
    // box to be ticked, and accept() writes 0.0 once it is cleared.
    rig.core->addItem(QStringLiteral("cnc-interface-tab-cutcharts"), 0.6);
    KXmlItem *ui = rig.item("cnc-cutcharts-ui-cfg");
    ui->setAttribute("db_filename", "Cutcharts/A.sqlite");
    ui->setAttribute("torch_image_load", "Yes");
    ui->setAttribute("delete_cut_process", "yes");
    ui->setAttribute("torch_widget_bg", "7");
    ui->setAttribute("import_filename", "in.xml");
    KXmlItem *cfg = rig.item("cnc-cutcharts-cfg");
    cfg->setAttribute("filter-material", "yes");
    cfg->setAttribute("filter-nozzle", "YES");
    rig.show();
    // A reference to the store's record, so the checks after accept() see the new values without
    // fetching it again.
    const cutcharts_ui_cfg_t &record = rig.core->store()->uiConfig();
    QVERIFY(!record.torch_image_load);
    QVERIFY(record.delete_cut_process);
    QCOMPARE(record.torch_widget_bg, 7);
    QCOMPARE(record.csv_filename, QString("cc.csv"));
    QVERIFY(rig.at<QCheckBox>(0, 1)->isChecked());
    QVERIFY(!rig.at<QCheckBox>(3, 1)->isChecked());
    QVERIFY(rig.at<QCheckBox>(4, 1)->isChecked());
    QCOMPARE(rig.at<QLineEdit>(9, 1)->text(), QString("in.xml"));
    QCOMPARE(rig.at<QLineEdit>(10, 1)->text(), QString("cc.csv"));
    // The list has two entries, so 7 selects none of them. The record still holds 7 at this point;
    // accept() then stores the box's -1 in its place.
    QCOMPARE(rig.at<KomboBox>(7, 3)->currentIndex(), -1);
    // In the order of rows 1 to 6: process, material, thickness, current, gases, nozzle. The
    // material filter alone was given as "yes".
    const bool filters[] = {false, true, false, false, false, false};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rig.at<QCheckBox>(i + 1, 3)->isChecked(), filters[i]);
    QVERIFY(rig.core->store()->config().filter_material);
    QVERIFY(!rig.core->store()->config().filter_nozzle);

    rig.at<QCheckBox>(0, 1)->setChecked(false);
    rig.at<QCheckBox>(3, 1)->setChecked(true);
    rig.at<QCheckBox>(6, 3)->setChecked(true);
    rig.page->accept();
    QCOMPARE(rig.core->getItem("cnc-interface-tab-cutcharts")->Value, 0.0);
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "torch_widget_bg"), QString("-1"));
    QCOMPARE(record.torch_widget_bg, -1);
    // Written back in small letters, so the flag that was not recognised as "Yes" will be read as
    // set next time.
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "torch_image_load"), QString("yes"));
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "delete_cut_process"), QString("yes"));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "filter-material"), QString("yes"));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "filter-nozzle"), QString("yes"));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "filter-process"), QString("no"));
    QVERIFY(record.torch_image_load);
    QVERIFY(rig.core->store()->config().filter_nozzle);
}

// Without items the page must not overwrite the store's records with defaults. The widgets do not
// take over the records' values either: the height stands at its minimum of 100 although the
// record says 321.
void TstK2TabCutcharts::missingItems()
{
    PageRig rig;
    cutcharts_ui_cfg_t &ui = rig.core->store()->uiConfig();
    ui.image_height = 321;
    ui.torch_widget_bg = 1;
    ui.import_filename = QStringLiteral("kept.xml");
    rig.core->store()->config().filter_gases = true;
    rig.show();
    QCOMPARE(ui.image_height, 321);
    QCOMPARE(ui.torch_widget_bg, 1);
    QCOMPARE(ui.import_filename, QString("kept.xml"));
    QVERIFY(rig.core->store()->config().filter_gases);
    QCOMPARE(rig.at<QSpinBox>(2, 1)->value(), 100);
    QCOMPARE(rig.at<KomboBox>(7, 3)->currentText(), QString("White"));
    QVERIFY(rig.at<QLineEdit>(9, 1)->text().isEmpty());
    QVERIFY(!rig.at<QCheckBox>(0, 1)->isChecked());
    QVERIFY(!rig.at<QCheckBox>(5, 3)->isChecked());
    QCOMPARE(rig.core->recording()->renames, QStringList());

    // With the item, init hands the file to the store but loads no cut chart list.
    rig.item("cnc-cutcharts-ui-cfg")->setAttribute("db_filename", "Cutcharts/b.sqlite");
    // init() is called directly here, after the item was added, so the one rename expected comes
    // from this call. The relative name has been joined to the profile folder.
    rig.page->init();
    QCOMPARE(rig.core->recording()->renames, QStringList{rig.cutcharts("b.sqlite")});
    QCOMPARE(rig.core->loads, 0);
}

// "stored" is the name expected in the item and in the record; "reload" tells whether the store
// must move to another file and the core load its list again.
void TstK2TabCutcharts::databaseFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("reload");
    // An empty box does not store an empty name but the default file, which differs from
    // "A.sqlite" and so causes a reload.
    QTest::newRow("empty") << ""
                           << "Cutcharts/cutchart.sqlite" << true;
    QTest::newRow("unchanged") << "A.sqlite"
                               << "Cutcharts/A.sqlite" << false;
    QTest::newRow("another file") << "b.sqlite"
                                  << "Cutcharts/b.sqlite" << true;
    // The folder is put before the text just as it was typed, even when the text already begins
    // with it.
    QTest::newRow("typed with its folder") << "Cutcharts/x.sqlite"
                                           << "Cutcharts/Cutcharts/x.sqlite" << true;
}

void TstK2TabCutcharts::databaseFile()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(bool, reload);
    PageRig rig;
    rig.item("cnc-cutcharts-ui-cfg")->setAttribute("db_filename", "Cutcharts/A.sqlite");
    rig.show();
    QCOMPARE(rig.at<KomboBox>(1, 1)->currentText(), QString("A.sqlite"));
    rig.at<KomboBox>(1, 1)->setEditText(text);
    rig.page->accept();
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "db_filename"), stored);
    QCOMPARE(rig.core->store()->uiConfig().db_filename, stored);
    // The store gets the full path below the profile folder. An unchanged name must give an empty
    // list: no rename and, below, no load.
    const QStringList renames =
        reload ? QStringList{rig.dir.filePath("profiles/P1/" + stored)} : QStringList();
    QCOMPARE(rig.core->recording()->renames, renames);
    QCOMPARE(rig.core->loads, reload ? 1 : 0);
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "import_filename"), QString("cc.xml"));
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", "csv_filename"), QString("cc.csv"));

    // The list shows every configured name without its folder; the next accept of that entry
    // stores it under the folder once.
    rig.page->hide();
    rig.page->show();
    // Text in the box is kept by a refill, as showRefills() checks. It is cleared so that
    // fillDBNames() has to show the configured name.
    rig.at<KomboBox>(1, 1)->setEditText(QString());
    rig.page->fillDBNames();
    QString bare = stored;
    // remove() takes out each occurrence, so "Cutcharts/Cutcharts/x.sqlite" also comes down to
    // "x.sqlite".
    bare.remove("Cutcharts/");
    QCOMPARE(rig.at<KomboBox>(1, 1)->currentText(), bare);
}

// A stored choice that the list does not offer selects nothing and is stored as empty by accept().
// "Gone" is no vendor of the database, and "mild" fails because the case of "Mild" differs.
void TstK2TabCutcharts::selection()
{
    PageRig rig;
    KXmlItem *cfg = rig.item("cnc-cutcharts-cfg");
    cfg->setAttribute("vendor", "Gone");
    cfg->setAttribute("torch", "T80");
    cfg->setAttribute("process", "mild");
    // The page has no widget for the revision, so accept() must carry it over untouched. The
    // "type" attribute, by contrast, reads as empty afterwards.
    cfg->setAttribute("revision", "7");
    cfg->setAttribute("type", "old");
    rig.show();
    QCOMPARE(rig.at<KomboBox>(7, 1)->currentIndex(), -1);
    QCOMPARE(rig.at<KomboBox>(8, 1)->currentText(), QString("T80"));
    QCOMPARE(rig.at<KomboBox>(6, 1)->currentIndex(), -1);
    // No technology attribute was set, which selects the wildcard; that is not the same as an
    // unknown name, which selects nothing.
    QCOMPARE(rig.at<KomboBox>(5, 1)->currentText(), QString("*"));
    rig.page->accept();
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "vendor"), QString(""));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "torch"), QString("T80"));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "process"), QString(""));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "technology"), QString("*"));
    QCOMPARE(rig.attribute("cnc-cutcharts-cfg", "revision"), QString("7"));
    QCOMPARE(cfg->attribute("type"), QString());
    const cutcharts_cfg_t &record = rig.core->store()->config();
    QCOMPARE(record.vendor, QString());
    QCOMPARE(record.torch, QString("T80"));
    QCOMPARE(record.technology, QString("*"));
    QCOMPARE(record.revision, QString("7"));
}

// accept() depends on the page being visible. One page was never shown and has no widgets to read,
// the other was built and then hidden; neither may create any of the three items.
void TstK2TabCutcharts::invisiblePageStoresNothing()
{
    PageRig rig;
    K2TabCutcharts never;
    never.accept();
    QVERIFY(!rig.core->getItem("cnc-cutcharts-ui-cfg"));
    rig.show();
    rig.page->hide();
    rig.page->accept();
    QVERIFY(!rig.core->getItem("cnc-cutcharts-ui-cfg"));
    QVERIFY(!rig.core->getItem("cnc-cutcharts-cfg"));
    QVERIFY(!rig.core->getItem("cnc-interface-tab-cutcharts"));
}

void TstK2TabCutcharts::missingFolderAndDatabase()
{
    PageRig rig;
    rig.core->store()->config().vendor = QStringLiteral("Acme");
    // A database path under a regular file cannot be opened; the profile has no folder.
    rig.core->store()->setDatabasePath(rig.cutcharts("notes.txt") + "/cc.sqlite");
    // The profile changes after the rig was made, so the page looks for databases in a folder that
    // does not exist. The old value of `kglobal` returns with the rig.
    kglobal.currentProfile = QStringLiteral("P2");
    rig.show();
    QCOMPARE(PageRig::entries(rig.at<KomboBox>(1, 1)), QStringList{"A.sqlite"});
    // A database that cannot be opened leaves the wildcard as the single entry of the four lists.
    // The configured "Acme" is therefore not among them, and nothing is selected.
    for (int row = 5; row <= 8; ++row)
        QCOMPARE(PageRig::entries(rig.at<KomboBox>(row, 1)), QStringList{"*"});
    QCOMPARE(rig.at<KomboBox>(7, 1)->currentIndex(), -1);
}

// The row is that of the button in the grid. The attribute and file show that pressing it also
// stores the page, with the default file name where none was given.
void TstK2TabCutcharts::imports_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("file");
    QTest::newRow("xml") << 9 << "\nImport Cutcharts from XML process...\n"
                         << "import_filename"
                         << "cc.xml";
    QTest::newRow("csv") << 10 << "\nImport Cutcharts from CSV...\n"
                         << "csv_filename"
                         << "cc.csv";
}

// The import starts when the button goes down, not on release. It first stores the page and opens
// the box; the work itself runs later from the event loop, and its end closes the box and clears
// `progressBox`, which until then blocks a second start.
void TstK2TabCutcharts::imports()
{
    QFETCH(int, row);
    QFETCH(QString, message);
    QFETCH(QString, attribute);
    QFETCH(QString, file);
    PageRig rig;
    rig.show();
    KCutcharts *store = rig.core->store();
    auto *button = rig.at<QPushButton>(row, 0);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts, QStringList{message});
    QCOMPARE(rig.attribute("cnc-cutcharts-ui-cfg", attribute.toLatin1()), file);
    QVERIFY(store->progressBox);
    // No event loop has run since the press, so the box has to be open still. A "close" at this
    // point would mean that the import ran inside the press.
    QVERIFY(rig.dialogs.calls.indexOf("close") < 0);

    // A second press while the box is set opens nothing and starts no second import.
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts.size(), 1);
    // QTRY_VERIFY keeps events running while it waits, and that lets the delayed import go ahead.
    // Neither import file exists in the folder, so this is also the way a failed import ends.
    QTRY_VERIFY(rig.dialogs.calls.contains("close"));
    QVERIFY(!store->progressBox);
    // The counts prove that the second press had no delayed effect either: one box opened, one
    // closed.
    QCOMPARE(rig.dialogs.calls.count("open"), 1);
    QCOMPARE(rig.dialogs.calls.count("close"), 1);

    // Once the import ended, the button starts the next one.
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts.size(), 2);
    QTRY_COMPARE(rig.dialogs.calls.count("close"), 2);
}

void TstK2TabCutcharts::importKeepsTheShownTab()
{
    // The tab shown by "cutcharts" of the tab configuration alone, in the machine builder's
    // "cnc-config.xml": the box shows it, and an import keeps it for the next start.
    PageRig rig;
    KXmlItem tabs;
    tabs.Tag = QStringLiteral("value");
    tabs.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-interface-tab-cfg"));
    tabs.setAttribute(QStringLiteral("cutcharts"), QStringLiteral("yes"));
    tabs.Value = 1;
    rig.core->configItems.append(tabs);
    // Reads the appended item into `tabs_config`. It has to run before the page is shown, because
    // the check box takes its state from there when the item "cnc-interface-tab-cutcharts" does
    // not exist.
    rig.core->uisettings_init();
    QCOMPARE(rig.core->tabs_config.tab_cutcharts, 1);
    rig.show();
    QVERIFY(rig.at<QCheckBox>(0, 1)->isChecked());
    // The press stores the page before importing. That creates the missing item with the state of
    // the box, 1, so the tab stays on.
    QTest::mousePress(rig.at<QPushButton>(10, 0), Qt::LeftButton);
    QTRY_VERIFY(rig.dialogs.calls.contains("close"));
    QCOMPARE(rig.core->getItem("cnc-interface-tab-cutcharts")->Value, 1.0);
}

void TstK2TabCutcharts::sizing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("300x200") << QSize(300, 200);
}

// The scroll area follows the page by having its minimum and maximum both set to the page's size.
// The small size matters: at 300x200 the content is wider than the page and must not keep it from
// shrinking.
void TstK2TabCutcharts::sizing()
{
    QFETCH(QSize, size);
    PageRig rig;
    rig.show();
    rig.page->resize(size);
    QTRY_COMPARE(rig.page->size(), size);
    auto *scroll = rig.page->findChild<QScrollArea *>();
    QCOMPARE(scroll->minimumSize(), size);
    QCOMPARE(scroll->maximumSize(), size);
}

ZEL_TEST(TstK2TabCutcharts)
#include "tst_k2tabcutcharts.moc"
