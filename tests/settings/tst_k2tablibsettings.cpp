// The library folders page: its rows from the sub-folders of "lib" in the working directory and
// the folders of their own the profile names, enabled and described by the items
// "cnc-library-path-%03d"; add, remove and undo; a save that replaces every library item by the
// rows, numbered from 001, and what the shape library then reads.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <machine/k2libsettings_item_t.h>
#include <settings/k2tablibsettings.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace
{

QByteArray libraryItem(int number, const char *path, const char *description, const char *enabled)
{
    return QStringLiteral("<item name=\"cnc-library-path-%1\" path=\"%2\" description=\"%3\" "
                          "enabled=\"%4\"/>\n")
        .arg(number, 3, 10, QLatin1Char('0'))
        .arg(QLatin1String(path), QLatin1String(description), QLatin1String(enabled))
        .toUtf8();
}

// A working directory (and home) of its own with the sub-folders `folders` of "lib", the
// profile's variables holding `items`, and the page over it. The folder list is forgotten
// before and after.
struct LibPageRig {
    explicit LibPageRig(const QStringList &folders, const QByteArray &items = QByteArray())
        : scope(work.path(), work.path()), profile(items)
    {
        qDeleteAll(LibFolders);
        LibFolders.clear();
        for (const QString &folder : folders)
            QDir(work.path()).mkpath(QStringLiteral("lib/") + folder);
        page = std::make_unique<K2TabLibSettings>();
    }
    ~LibPageRig()
    {
        page.reset();
        qDeleteAll(LibFolders);
        LibFolders.clear();
    }
    void show()
    {
        page->resize(1000, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    // The row showing `path`, or null.
    k2libsettings_item_t *row(const QString &path) const
    {
        for (k2libsettings_item_t *entry : qAsConst(LibFolders))
            if (entry->pathEdit && entry->pathEdit->text() == path)
                return entry;
        return nullptr;
    }
    QStringList shownPaths() const
    {
        QStringList paths;
        for (const k2libsettings_item_t *entry : qAsConst(LibFolders))
            paths << (entry->pathEdit ? entry->pathEdit->text() : QStringLiteral("<no row>"));
        return paths;
    }
    // "path|description|enabled" of the item, "<no item>" without one.
    QString item(int number) const
    {
        KXmlItem *found = profile.core->getItem(
            QStringLiteral("cnc-library-path-%1").arg(number, 3, 10, QLatin1Char('0')));
        if (!found)
            return QStringLiteral("<no item>");
        return found->attribute(QStringLiteral("path")) + QLatin1Char('|') +
               found->attribute(QStringLiteral("description")) + QLatin1Char('|') +
               found->attribute(QStringLiteral("enabled"));
    }

    QTemporaryDir work;
    ScopedHomeAndWorkingDir scope;
    SettingsPageRig profile;
    std::unique_ptr<K2TabLibSettings> page;
};

} // namespace

class TstK2TabLibSettings : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromLibAndProfile();
    void removedRowNotWritten();
    void everyLibraryItemReplaced();
    void undoDropsAddedRows();
    void folderOfItsOwnKeptBySave_data();
    void folderOfItsOwnKeptBySave();
    void addedRowSavedAndShownAgain();
    void noLibFolder();
    void acceptWhileHiddenWritesNothing();
};

void TstK2TabLibSettings::rowsFromLibAndProfile()
{
    LibPageRig rig({"a", "b"},
                   libraryItem(1, "lib/b", "B", "yes") + libraryItem(2, "lib/x", "X", "yes"));
    rig.show();
    QCOMPARE(LibFolders.size(), 2);
    k2libsettings_item_t *a = rig.row(QStringLiteral("lib/a"));
    k2libsettings_item_t *b = rig.row(QStringLiteral("lib/b"));
    QVERIFY(a && b);
    QVERIFY(!a->enabledBox->isChecked());
    QCOMPARE(a->descriptionEdit->text(), QString());
    QVERIFY(b->enabledBox->isChecked());
    QCOMPARE(b->descriptionEdit->text(), QStringLiteral("B"));
    QVERIFY(!rig.row(QStringLiteral("lib/x")));
    // The shape library table reads the same list before any save: each entry names the folder
    // its row shows, enabled as shown.
    QCOMPARE(a->path, QStringLiteral("lib/a"));
    QCOMPARE(b->path, QStringLiteral("lib/b"));
    QVERIFY(!a->enabled);
    QVERIFY(b->enabled);
}

void TstK2TabLibSettings::removedRowNotWritten()
{
    LibPageRig rig({"a", "b", "c"}, libraryItem(1, "lib/a", "Plates", "yes") +
                                        libraryItem(2, "lib/b", "Flanges", "no") +
                                        libraryItem(3, "lib/c", "Brackets", "yes"));
    rig.show();
    QCOMPARE(LibFolders.size(), 3);
    const QString middle = rig.shownPaths().at(1);
    QPointer<KSvgButton> remove = LibFolders.at(1)->removeButton;
    QTest::mouseClick(remove.data(), Qt::LeftButton);
    QCOMPARE(LibFolders.size(), 2);
    QVERIFY(!rig.row(middle));
    // The pressed button goes once its press has been delivered.
    QVERIFY(remove);
    QVERIFY(remove->isHidden());
    QTRY_VERIFY(remove.isNull());
    const QStringList kept = rig.shownPaths();
    rig.page->accept();
    const auto expected = [&](const QString &path) {
        return path + (path == QLatin1String("lib/a")   ? "|Plates|yes"
                       : path == QLatin1String("lib/b") ? "|Flanges|no"
                                                        : "|Brackets|yes");
    };
    QCOMPARE(rig.item(1), expected(kept.at(0)));
    QCOMPARE(rig.item(2), expected(kept.at(1)));
    QCOMPARE(rig.item(3), QStringLiteral("<no item>"));
    QCOMPARE(rig.item(0), QStringLiteral("<no item>"));
}

// Items beyond the rows, numbered past 31 too or named in an older way, all go: a folder taken
// off a longer list does not come back.
void TstK2TabLibSettings::everyLibraryItemReplaced()
{
    LibPageRig rig({"plates"}, libraryItem(1, "lib/plates", "Plates", "yes") +
                                   libraryItem(2, "lib/gone", "Gone", "yes") +
                                   libraryItem(32, "lib/gone", "Gone", "yes") +
                                   libraryItem(40, "lib/gone", "Gone", "yes") +
                                   "<item name=\"old-cnc-library-path-7\" path=\"lib/gone\" "
                                   "enabled=\"yes\"/>\n");
    rig.show();
    QCOMPARE(rig.shownPaths(), QStringList{"lib/plates"});
    rig.page->accept();
    QCOMPARE(rig.item(1), QStringLiteral("lib/plates|Plates|yes"));
    for (int number : {2, 32, 40})
        QCOMPARE(rig.item(number), QStringLiteral("<no item>"));
    QVERIFY(!rig.profile.core->getItem(QStringLiteral("old-cnc-library-path-7")));
    // What the shape library reads afterwards.
    const QList<k2libsettings_item_t> folders = libraryFolderItems();
    QCOMPARE(folders.size(), 1);
    QCOMPARE(folders.first().path, QStringLiteral("lib/plates"));
}

void TstK2TabLibSettings::undoDropsAddedRows()
{
    LibPageRig rig({"plates"}, libraryItem(1, "lib/plates", "Plates", "yes"));
    rig.show();
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(LibFolders.size(), 3);
    k2libsettings_item_t *added = LibFolders.last();
    QVERIFY(!added->enabledBox->isChecked());
    QCOMPARE(added->pathEdit->text(), QString());
    // A typed change of the shown row is dropped as well.
    rig.row(QStringLiteral("lib/plates"))->descriptionEdit->setText(QStringLiteral("Typed"));
    rig.row(QStringLiteral("lib/plates"))->enabledBox->setChecked(false);
    QTest::mouseClick(rig.page->undoButton, Qt::LeftButton);
    QCOMPARE(rig.shownPaths(), QStringList{"lib/plates"});
    QCOMPARE(rig.row(QStringLiteral("lib/plates"))->descriptionEdit->text(),
             QStringLiteral("Plates"));
    QVERIFY(rig.row(QStringLiteral("lib/plates"))->enabledBox->isChecked());
}

// A folder outside "lib" that an item names (the factory profile's shapes in the user's zelCNC
// folder, named by the machine builder's file) is a row of its own, so a save keeps it listed.
void TstK2TabLibSettings::folderOfItsOwnKeptBySave_data()
{
    QTest::addColumn<bool>("builders");
    QTest::addColumn<QString>("path");
    QTest::newRow("home tree, builder's file") << true << "~/zelCNC/lib/shapes";
    QTest::newRow("absolute, variables") << false << "/srv/shapes/flanges";
}

void TstK2TabLibSettings::folderOfItsOwnKeptBySave()
{
    QFETCH(bool, builders);
    QFETCH(QString, path);
    const QByteArray item = libraryItem(1, path.toUtf8().constData(), "Shapes", "yes");
    LibPageRig rig({"plates"}, builders ? QByteArray() : item);
    if (builders) {
        KXmlItem builder;
        builder.Tag = QStringLiteral("value");
        builder.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-library-path-001"));
        builder.setAttribute(QStringLiteral("path"), path);
        builder.setAttribute(QStringLiteral("description"), QStringLiteral("Shapes"));
        builder.setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
        rig.profile.core->configItems.append(builder);
    }
    rig.show();
    QCOMPARE(rig.shownPaths(), (QStringList{"lib/plates", path}));
    k2libsettings_item_t *own = rig.row(path);
    QVERIFY(own->enabledBox->isChecked());
    QCOMPARE(own->descriptionEdit->text(), QStringLiteral("Shapes"));
    QCOMPARE(own->path, path);
    rig.row(QStringLiteral("lib/plates"))->enabledBox->setChecked(true);
    rig.page->accept();
    QCOMPARE(rig.item(1), QStringLiteral("lib/plates||yes"));
    QCOMPARE(rig.item(2), path + QStringLiteral("|Shapes|yes"));
    QStringList read;
    for (const k2libsettings_item_t &folder : libraryFolderItems())
        read << folder.path + (folder.enabled ? "+" : "-");
    QCOMPARE(read, (QStringList{"lib/plates+", path + "+"}));
}

// On a set-up without library folders: a row added, typed, saved, and shown by the next page.
void TstK2TabLibSettings::addedRowSavedAndShownAgain()
{
    LibPageRig rig({});
    rig.show();
    QCOMPARE(LibFolders.size(), 0);
    const QString path = rig.work.filePath(QStringLiteral("parts"));
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(LibFolders.size(), 1);
    LibFolders.first()->pathEdit->setText(path);
    LibFolders.first()->descriptionEdit->setText(QStringLiteral("Parts 3 mm"));
    LibFolders.first()->enabledBox->setChecked(true);
    rig.page->accept();
    QCOMPARE(LibFolders.first()->path, path);
    QVERIFY(LibFolders.first()->enabled);
    rig.page.reset();
    QCOMPARE(LibFolders.size(), 0);
    rig.profile.reload();
    QCOMPARE(rig.item(1), path + QStringLiteral("|Parts 3 mm|yes"));
    rig.page = std::make_unique<K2TabLibSettings>();
    rig.show();
    QCOMPARE(rig.shownPaths(), QStringList{path});
    QVERIFY(LibFolders.first()->enabledBox->isChecked());
    QCOMPARE(LibFolders.first()->descriptionEdit->text(), QStringLiteral("Parts 3 mm"));
}

void TstK2TabLibSettings::noLibFolder()
{
    LibPageRig rig({}, libraryItem(1, "lib/plates", "Plates", "yes"));
    rig.show();
    QCOMPARE(LibFolders.size(), 0);
    QVERIFY(rig.page->addButton && rig.page->undoButton);
    // Saving nothing removes the item of a folder that is not there.
    rig.page->accept();
    QCOMPARE(rig.item(1), QStringLiteral("<no item>"));
    // A row left empty is written like any other.
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    rig.page->accept();
    QCOMPARE(rig.item(1), QStringLiteral("||no"));
}

void TstK2TabLibSettings::acceptWhileHiddenWritesNothing()
{
    LibPageRig rig({"plates"}, libraryItem(1, "lib/gone", "Gone", "yes"));
    rig.page->accept();
    QCOMPARE(rig.item(1), QStringLiteral("lib/gone|Gone|yes"));
    rig.show();
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.item(1), QStringLiteral("lib/gone|Gone|yes"));
}

ZEL_TEST(TstK2TabLibSettings)
#include "tst_k2tablibsettings.moc"
