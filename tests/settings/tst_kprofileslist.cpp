#include <core/kglobal.h>
#include <settings/kprofileslist.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// The table of the available profiles: one row per profile folder, read again on resize, and
// the moves of the current row.
class TstKProfilesList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void foldersOnResize();
    void moves();

private:
    QStringList names(const KProfilesList &list) const;
    QScopedPointer<QTemporaryDir> m_root;
    kglobal_t m_saved;
};

void TstKProfilesList::init()
{
    m_saved = kglobal;
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    kglobal.profilesRoot = m_root->path();
}

void TstKProfilesList::cleanup()
{
    kglobal = m_saved;
}

QStringList TstKProfilesList::names(const KProfilesList &list) const
{
    QStringList found;
    for (int row = 0; row < list.rowCount(); ++row)
        found << list.item(row, 0)->text();
    return found;
}

void TstKProfilesList::foldersOnResize()
{
    for (const char *name : {"Router", "laser", "Plasma 2"})
        QVERIFY(QDir(m_root->path()).mkdir(name));
    // Not profiles: a hidden folder and a file.
    QVERIFY(QDir(m_root->path()).mkdir(".profiles-x"));
    QVERIFY(writeTestFile(m_root->filePath("notes.txt"), "x"));

    KProfilesList list;
    QCOMPARE(list.rowCount(), 0);
    list.resize(300, 200);
    list.show();
    QCOMPARE(names(list), QStringList({"laser", "Plasma 2", "Router"}));
    QCOMPARE(list.columnCount(), 2);

    // A new folder shows at the next resize; the selected profile stays selected.
    list.selectRow(2);
    QVERIFY(QDir(m_root->path()).mkdir("Alpha"));
    list.resize(320, 200);
    QCOMPARE(names(list), QStringList({"Alpha", "laser", "Plasma 2", "Router"}));
    QCOMPARE(list.selectedItems().first()->text(), QStringLiteral("Router"));
}

void TstKProfilesList::moves()
{
    KProfilesList list;
    // An empty table: nothing to move to.
    list.selectNext();
    list.selectPrev();
    QCOMPARE(list.currentRow(), -1);

    for (const char *name : {"a", "b", "c"})
        QVERIFY(QDir(m_root->path()).mkdir(name));
    list.fill();
    list.selectNext();
    QCOMPARE(list.currentRow(), 0);
    list.selectNext();
    list.selectNext();
    list.selectNext();
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.selectedItems().first()->text(), QStringLiteral("c"));
    list.selectPrev();
    QCOMPARE(list.currentRow(), 1);
    list.selectPrev();
    list.selectPrev();
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(list.selectedItems().size(), 2);
}

ZEL_TEST(TstKProfilesList)
#include "tst_kprofileslist.moc"
