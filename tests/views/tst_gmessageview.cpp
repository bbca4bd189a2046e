#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>
#include <views/gmessageview.h>
#include <views/mdiview.h>

#include <QTableWidget>
#include <QtTest>
#include <limits>

// The program message view on message lines of its own and G-variables of a fake core
// object: the rows a line number adds, the "#" replacement, a step back, the close button;
// and the MDI view's arrows.
class TstGMessageView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void variableInMessage_data();
    void variableInMessage();
    void equalMessagesOnce();
    void stepBackLooksAgain();
    void negativeLineDoesNothing();
    void farLineNumber();
    void closeKeepsRows();
    void noLines();
    void fontFromAttributes();
    void mdiArrows();

private:
    // Rows of the view, "" for an empty or missing item.
    static QStringList rows(const GMessageView &view);
    void add(int line, const QString &text);

    std::unique_ptr<FakeCoreBase> m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    QList<nc_line_t> m_lines;
    QXmlStreamAttributes m_none;
};

void TstGMessageView::init()
{
    m_core.reset(new FakeCoreBase);
    m_scope.reset(new ScopedCoreObject(m_core.get()));
    m_lines.clear();
}

void TstGMessageView::cleanup()
{
    m_scope.reset();
    m_core.reset();
}

QStringList TstGMessageView::rows(const GMessageView &view)
{
    QStringList texts;
    for (int row = 0; row < view.table->rowCount(); ++row) {
        QTableWidgetItem *item = view.table->item(row, 0);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

void TstGMessageView::add(int line, const QString &text)
{
    nc_line_t entry;
    entry.index = line;
    entry.text = text;
    m_lines.append(entry);
}

void TstGMessageView::variableInMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    // "%8.3f": eight characters, three decimals, right-aligned.
    QTest::newRow("fraction") << "Check #100" << 2.5 << "Check \"   2.500\"";
    QTest::newRow("integral") << "Check #100" << 7.0 << "Check \"7\"";
    QTest::newRow("within 0.001 of integral") << "Check #100" << 7.0005 << "Check \"7\"";
    QTest::newRow("negative fraction") << "Check #100" << -2.5 << "Check \"  -2.500\"";
    QTest::newRow("negative integral") << "Check #100" << -3.0 << "Check \"-3\"";
    QTest::newRow("wide") << "#100 mm" << 12345.678 << "\"12345.678\" mm";
    QTest::newRow("two references") << "#100/#100" << 1.0 << "\"1\"/\"1\"";
    QTest::newRow("hash alone reads variable 0") << "at #" << 4.0 << "at \"0\"";
}

void TstGMessageView::variableInMessage()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, shown);
    m_core->setVariable(100, value);
    add(3, text);
    GMessageView view(nullptr, &m_lines, m_none);
    view.line(5);
    // One row pair: the first row stays empty, the message below it.
    QCOMPARE(rows(view), (QStringList{QString(), shown}));
    QCOMPARE(view.shownUpTo, 6);
    QCOMPARE(view.table->currentRow(), 1);
    QVERIFY(view.isVisible());
}

void TstGMessageView::equalMessagesOnce()
{
    add(2, "Load sheet");
    add(2, "Load sheet");
    add(4, "Load sheet");
    add(4, "Torch on");
    GMessageView view(nullptr, &m_lines, m_none);
    view.line(3);
    QCOMPARE(rows(view), (QStringList{QString(), "Load sheet"}));
    // The equal message of a later line is not repeated either; the next one is.
    view.line(4);
    QCOMPARE(rows(view), (QStringList{QString(), "Load sheet", QString(), "Torch on"}));
}

void TstGMessageView::stepBackLooksAgain()
{
    add(1, "first");
    add(4, "second");
    GMessageView view(nullptr, &m_lines, m_none);
    view.line(5);
    QCOMPARE(rows(view), (QStringList{QString(), "first", QString(), "second"}));
    // Back to line 2: lines 0 to 2 are examined again, "first" differs from the last row.
    view.line(2);
    QCOMPARE(rows(view),
             (QStringList{QString(), "first", QString(), "second", QString(), "first"}));
    QCOMPARE(view.shownUpTo, 3);
    // Forward without passing new lines adds nothing.
    view.line(3);
    QCOMPARE(view.table->rowCount(), 6);
}

void TstGMessageView::negativeLineDoesNothing()
{
    add(-1, "unnumbered");
    GMessageView view(nullptr, &m_lines, m_none);
    view.line(-1);
    QCOMPARE(view.table->rowCount(), 0);
    QVERIFY(!view.isVisible());
    QCOMPARE(view.shownUpTo, -1);
    // Line 0 looks at -1 and 0, and shows the view even without a message of line 0.
    view.line(0);
    QCOMPARE(rows(view), (QStringList{QString(), "unnumbered"}));
    QVERIFY(view.isVisible());
}

void TstGMessageView::farLineNumber()
{
    // A program can write any line number into 5527: the far one costs no count through the
    // numbers between, and the lines come in line order whatever the list's order.
    add(1500000000, "far");
    add(7, "near");
    GMessageView view(nullptr, &m_lines, m_none);
    view.line(std::numeric_limits<int>::max());
    QCOMPARE(rows(view), (QStringList{QString(), "near", QString(), "far"}));
    QCOMPARE(view.shownUpTo, std::numeric_limits<int>::max());
    view.line(std::numeric_limits<int>::max());
    QCOMPARE(view.table->rowCount(), 4);
}

void TstGMessageView::closeKeepsRows()
{
    add(1, "one");
    add(3, "one");
    GMessageView view(nullptr, &m_lines, m_none);
    view.line(1);
    QTest::mouseClick(view.closeButton, Qt::LeftButton);
    QVERIFY(!view.isVisible());
    QCOMPARE(rows(view), (QStringList{QString(), QString()}));
    // The emptied last row does not hide an equal message; it goes below the empty rows.
    view.line(3);
    QVERIFY(view.isVisible());
    QCOMPARE(rows(view), (QStringList{QString(), QString(), QString(), "one"}));
}

void TstGMessageView::noLines()
{
    GMessageView view(nullptr, nullptr, m_none);
    view.line(10);
    QCOMPARE(view.table->rowCount(), 0);
    QVERIFY(view.isVisible());
}

void TstGMessageView::fontFromAttributes()
{
    QXmlStreamAttributes attributes;
    attributes.append("font", "Courier");
    attributes.append("fontSize", "14");
    attributes.append("fontStyle", "bold italic");
    GMessageView styled(nullptr, &m_lines, attributes);
    QCOMPARE(styled.font.family(), QStringLiteral("Courier"));
    QCOMPARE(styled.font.pointSize(), 14);
    QCOMPARE(styled.font.weight(), int(QFont::Bold));
    QVERIFY(styled.font.italic());
    GMessageView plain(nullptr, &m_lines, m_none);
    QCOMPARE(plain.font.family(), QStringLiteral("Arial"));
    QCOMPARE(plain.font.pointSize(), 10);
    QCOMPARE(plain.font.weight(), int(QFont::Normal));
    QVERIFY(!plain.font.italic());
    QCOMPARE(plain.itemTemplate.background().color(), QColor(10, 10, 100));
    QCOMPARE(plain.itemTemplate.foreground().color(), QColor(200, 200, 200));
    QCOMPARE(plain.itemTemplate.textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(plain.closeButton->size(), QSize(64, 64));
}

void TstGMessageView::mdiArrows()
{
    MDIView view(nullptr);
    QCOMPARE(view.upButton->size(), QSize(80, 80));
    QCOMPARE(view.downButton->size(), QSize(80, 80));
    QVERIFY(view.upButton->autoRepeat());
    view.combo->addItems({"G0 X0", "G1 X10", "M3"});
    view.combo->setCurrentIndex(1);
    QAbstractButton *up = view.upButton;
    QAbstractButton *down = view.downButton;
    down->pressed();
    QCOMPARE(view.combo->currentIndex(), 2);
    down->pressed();
    QCOMPARE(view.combo->currentIndex(), 2);
    up->pressed();
    up->pressed();
    up->pressed();
    QCOMPARE(view.combo->currentIndex(), 0);
}

ZEL_TEST(TstGMessageView)
#include "tst_gmessageview.moc"
