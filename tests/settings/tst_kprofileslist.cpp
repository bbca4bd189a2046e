#include <core/kglobal.h>
#include <settings/kprofileslist.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// The profile chooser list: the user's profile folders, then the built-in ones of this test
// program's resources ("default" and "Laser" with a description, "tube" without, and
// "common"), each name once; the descriptions and their row heights; the reload on every
// resize and the arrow moves.
class TstKProfilesList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void foldersOnResize();
    void descriptions_data();
    void descriptions();
    void rowHeightFollowsTheTextWidth();
    void columnWidths();
    void moves();

private:
    QStringList names(const KProfilesList &list) const;
    void makeProfile(const QString &name, const QByteArray &description = QByteArray());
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

void TstKProfilesList::makeProfile(const QString &name, const QByteArray &description)
{
    QVERIFY(QDir(m_root->path()).mkpath(name));
    if (!description.isNull())
        QVERIFY(writeTestFile(m_root->filePath(name + "/description"), description));
}

void TstKProfilesList::foldersOnResize()
{
    for (const char *name : {"Router", "laser 2", "default", "common"})
        makeProfile(name);
    // Not profiles: a hidden folder and a file.
    makeProfile(".profiles-x");
    QVERIFY(writeTestFile(m_root->filePath("notes.txt"), "x"));

    KProfilesList list;
    QCOMPARE(list.rowCount(), 0);
    list.resize(300, 200);
    list.show();
    // The user's first; "default" once, at its place among them; no "common".
    QCOMPARE(names(list), QStringList({"default", "laser 2", "Router", "Laser", "tube"}));
    QCOMPARE(list.columnCount(), 2);
    QCOMPARE(list.currentRow(), 0);

    // A new folder shows at the next resize; the list is back at row 0 and the arrows go on
    // from where they were.
    list.selectNext();
    list.selectNext();
    QCOMPARE(list.currentRow(), 2);
    makeProfile("Alpha");
    list.resize(320, 200);
    QCOMPARE(names(list), QStringList({"Alpha", "default", "laser 2", "Router", "Laser", "tube"}));
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(list.selectedItems().first()->text(), QStringLiteral("Alpha"));
    QCOMPARE(list.arrowPosition(), 2);
    list.selectNext();
    QCOMPARE(list.currentRow(), 3);

    // Without a profiles folder only the built-in profiles.
    kglobal.profilesRoot = m_root->filePath("absent");
    list.resize(300, 200);
    QCOMPARE(names(list), QStringList({"default", "Laser", "tube"}));
}

void TstKProfilesList::descriptions_data()
{
    const QByteArray long1021 = QByteArray(1000, 'k') + "erf 1.5 mm, 45 A torch.";
    QCOMPARE(long1021.size(), 1023);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("Router 1200 x 800 mm") << "Router 1200 x 800 mm";
    QTest::newRow("1021 bytes") << long1021.left(1021) << QString::fromLatin1(long1021.left(1020));
    QTest::newRow("zero byte") << QByteArray("Plasma\0 hidden", 14) << "Plasma";
    QTest::newRow("UTF-8") << QByteArray("Fräse Ø 6 mm") << QString::fromUtf8("Fräse Ø 6 mm");
    // Each byte that is no UTF-8 shows as the replacement character.
    QTest::newRow("invalid bytes") << QByteArray("Kerf \xff\xfe mm")
                                   << QStringLiteral("Kerf \uFFFD\uFFFD mm");
}

void TstKProfilesList::descriptions()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    makeProfile("Router", bytes);
    // A user's folder of a built-in name without a description: the built-in one.
    makeProfile("default");
    // One whose description is a folder: column 1 stays empty.
    makeProfile("Broken");
    QVERIFY(QDir().mkpath(m_root->filePath("Broken/description")));
    KProfilesList list;
    list.resize(400, 300);
    list.show();
    QCOMPARE(names(list), QStringList({"Broken", "default", "Router", "Laser", "tube"}));
    QCOMPARE(list.item(2, 1)->text(), shown);
    QCOMPARE(list.item(1, 1)->text(),
             QStringLiteral("Plasma table 3000 x 1500 mm, one torch, built-in simulator.\n"));
    QCOMPARE(list.item(3, 1)->text(), QStringLiteral("Fibre laser 1500 x 1500 mm.\n"));
    QVERIFY(!list.item(0, 1));
    QVERIFY(!list.item(4, 1));
    QCOMPARE(list.item(2, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(list.item(2, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QVERIFY(list.wordWrap());
}

void TstKProfilesList::rowHeightFollowsTheTextWidth()
{
    const QString text = QStringLiteral("Plasma 3000 x 1500 mm, 2 torches, kerf 1.5 mm, 45 A");
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    const QRect bounds = metrics.boundingRect(text);
    makeProfile("Plasma", text.toUtf8());
    KProfilesList list;
    // Not the font the rule measures with.
    list.setFont(QFont(QStringLiteral("Arial"), 6));
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 1 a third of the text's width: two thirds of (width - 6).
    const int column1 = bounds.width() / 3;
    list.resize(6 + (3 * column1 + 1) / 2, 400);
    list.show();
    QCOMPARE(list.columnWidth(1), column1);
    QCOMPARE(bounds.width() / list.columnWidth(1), 3);
    // Four lines, twice the height each.
    QCOMPARE(list.rowHeight(0), 8 * bounds.height());
}

void TstKProfilesList::columnWidths()
{
    for (int n = 0; n < 40; ++n)
        makeProfile(QStringLiteral("machine %1").arg(n, 2, 10, QLatin1Char('0')));
    KProfilesList list;
    list.resize(606, 150);
    list.show();
    QTRY_VERIFY(list.verticalScrollBar()->isVisible());
    list.resize(607, 150);
    const int usable = 607 - 6 - list.verticalScrollBar()->width();
    QCOMPARE(list.columnWidth(0), usable / 3);
    QCOMPARE(list.columnWidth(1), 2 * usable / 3);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.resize(606, 151);
    QCOMPARE(list.columnWidth(0), 200);
    QCOMPARE(list.columnWidth(1), 400);
}

void TstKProfilesList::moves()
{
    kglobal.profilesRoot = m_root->filePath("absent");
    {
        // Not loaded yet, so no rows: nothing to move to.
        KProfilesList list;
        list.selectNext();
        QCOMPARE(list.arrowPosition(), -1);
        QCOMPARE(list.currentRow(), -1);
        list.selectPrev();
        QCOMPARE(list.arrowPosition(), -1);
        QCOMPARE(list.currentRow(), -1);
    }
    KProfilesList list;
    list.loadList();
    QCOMPARE(names(list), QStringList({"default", "Laser", "tube"}));
    list.selectPrev();
    QCOMPARE(list.currentRow(), 0);
    list.selectNext();
    QCOMPARE(list.currentRow(), 1);
    list.selectNext();
    list.selectNext();
    QCOMPARE(list.currentRow(), 2);
    QCOMPARE(list.arrowPosition(), 2);
    QCOMPARE(list.selectedItems().first()->text(), QStringLiteral("tube"));
    list.selectPrev();
    QCOMPARE(list.currentRow(), 1);
    list.selectPrev();
    list.selectPrev();
    QCOMPARE(list.currentRow(), 0);
    QCOMPARE(list.selectedItems().size(), 2);
}

ZEL_TEST(TstKProfilesList)
#include "tst_kprofileslist.moc"
