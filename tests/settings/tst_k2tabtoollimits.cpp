// The tool limits page "Machine Limits for Tools": the records it reads back from the tools
// document (every index present, bad ones skipped), the rows and the list it rebuilds, what
// accept stores and removes, the refresh button, the soft limits a show sends to the board,
// and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/tool_limit_t.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <settings/k2tabtoollimits.h>
#include <settings/ktoolrowsgrid.h>
#include <support/devicerig.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace
{

// The fields are text and go in unchecked and unescaped, so a test can write a record that does
// not parse, such as axis "x" or an empty limit.
QByteArray limitItem(int index, const QByteArray &limit, const QByteArray &tool,
                     const QByteArray &axis, const QByteArray &max)
{
    return "<value name=\"cnc-tools-limits-" + QByteArray::number(index) + "\" limit=\"" + limit +
           "\" tool=\"" + tool + "\" axis=\"" + axis + "\" max=\"" + max + "\">0</value>\n";
}

// Runs the page on a tools document made of one ordinary tool value followed by the given records,
// so the document has an item even when the test passes no records.
struct ToolLimitsRig : SettingsPageRigOf<RecordingCore> {
    explicit ToolLimitsRig(const QByteArray &tools)
        : SettingsPageRigOf<RecordingCore>(
              QByteArray("<value name=\"cnc-gvariable-5400\">0</value>"), RigHome::Temporary,
              RigDocuments{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-tools "
                           "version=\"1.0\">\n<value name=\"tool-diameter-1\">6</value>\n" +
                               tools + "</zelcnc-tools>\n",
                           QByteArray()})
    {
    }
    // Builds the page without showing it, which the hidden accept test needs. Assigning the new
    // parent destroys an earlier one together with its page, so page pointers from before the call
    // are invalid.
    K2TabToolLimits *make()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1100, 900);
        page = new K2TabToolLimits(parent.get());
        page->resize(1100, 900);
        return page;
    }
    K2TabToolLimits *show()
    {
        make();
        parent->show();
        return page;
    }
    // Showing a visible widget does nothing in Qt, so the page is hidden first to get a real
    // second show.
    void showAgain()
    {
        page->hide();
        page->show();
    }
    QString cell(int row, int column) const { return page->rows->cell(row, column)->text(); }
    // The records of the core object as "tool axis side limit".
    QStringList records() const
    {
        // Keeps the order of the core's list, so comparisons check the order of the records as
        // well as their values. A limit of -10.0 prints as "-10" and 250.5 as "250.5".
        QStringList out;
        for (const tool_limit_t &r : core->tool_limits)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.limit_tool)
                       .arg(r.limit_axis)
                       .arg(r.limit_max)
                       .arg(r.limit_value);
        return out;
    }
    // The soft-limit mailbox writes (board variables 130 to 132) as {code, low, high}.
    QList<QVector<quint16>> softLimitWrites() const
    {
        QList<QVector<quint16>> out;
        for (const VariableWrite &w : core->writes()) {
            // Only a write that starts exactly at 130 counts; one that starts lower and runs
            // across it would not be listed.
            if (w.slave == VariableWrite::MainBoard && w.first == 130)
                out << w.values;
        }
        return out;
    }
    // Owns the page through Qt's parent link. As a member of the derived struct it is destroyed
    // before the base, so the page goes while the core still exists.
    std::unique_ptr<QWidget> parent;
    K2TabToolLimits *page = nullptr;
};

QStringList limitAttributeNames(const KXmlItem *item)
{
    // The names stay in the order the item holds them, so the caller's comparison also fixes the
    // attribute order.
    QStringList names;
    for (const QXmlStreamAttribute &a : item->Attributes)
        names << a.name().toString();
    return names;
}

// The line edits of the page's content (a spin box's own edit is not one).
int limitsDirectEdits(const KScrolledPage *page)
{
    return page->page->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly).size();
}

} // namespace

class TstK2TabToolLimits : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsEveryRecord();
    void acceptStoresTheCells();
    void emptyToolLeavesTheList();
    void refreshRebuildsRowsOnly();
    void softLimitsAtShow_data();
    void softLimitsAtShow();
    void hiddenPageWritesNothing();
};

void TstK2TabToolLimits::loadReadsEveryRecord()
{
    // Indexes 2, 3 and 4 each have one bad field: an axis that is no number, a tool that is not
    // whole, and an empty limit. The other four records are good and must survive.
    ToolLimitsRig rig(limitItem(0, "-10", "3", "0", "0") + limitItem(1, "250.5", "3", "0", "1") +
                      limitItem(2, "5", "3", "x", "0") + limitItem(3, "5", "3.5", "1", "0") +
                      limitItem(4, "", "3", "1", "0") + limitItem(5, "-40", "12", "2", "0") +
                      limitItem(40, "600", "20", "1", "1"));
    // Tool 9 is only in the core's list and not in the document. It must be gone after the show,
    // which proves that loading replaces the list and does not add to it.
    rig.core->tool_limits.append({9, 0, 0, 1.0});
    K2TabToolLimits *page = rig.show();
    // The gap at 6 to 39 does not end the scan; unparsable items are skipped.
    QCOMPARE(rig.records(),
             (QStringList{"3 0 0 -10", "3 0 1 250.5", "12 2 0 -40", "20 1 1 600"}));
    // Tool 3 has two records but is listed once, and the tools stand in the order of their
    // records.
    QCOMPARE(page->rows->listEdit->text(), QStringLiteral("3;12;20"));
    QCOMPARE(page->rows->tools(), (QList<int>{3, 12, 20}));
    QCOMPARE(page->rows->label(0)->text(), QStringLiteral("Tool #3"));
    // A record's column is axis * 2 + side: tool 12 with axis 2, side 0 lands in column 4, and
    // tool 20 with axis 1, side 1 in column 3.
    const QStringList tool3{"-10", "250.5", "", "", "", ""};
    const QStringList tool12{"", "", "", "", "-40", ""};
    const QStringList tool20{"", "", "", "600", "", ""};
    for (int c = 0; c < K2TabToolLimits::Cells; ++c) {
        QCOMPARE(rig.cell(0, c), tool3[c]);
        QCOMPARE(rig.cell(1, c), tool12[c]);
        QCOMPARE(rig.cell(2, c), tool20[c]);
    }
    // Every show reads again: one set of rows.
    rig.showAgain();
    QCOMPARE(rig.records().size(), 4);
    // One list edit plus three rows of six cells gives 19; rows left over from the first show
    // would raise the count.
    QCOMPARE(limitsDirectEdits(page), 1 + 3 * K2TabToolLimits::Cells);
}

void TstK2TabToolLimits::acceptStoresTheCells()
{
    ToolLimitsRig rig(limitItem(0, "-5", "4", "0", "0") + limitItem(1, "50", "4", "0", "1") +
                      limitItem(40, "600", "20", "1", "1") + limitItem(40, "7", "20", "1", "1"));
    K2TabToolLimits *page = rig.show();
    page->rows->listEdit->setText(QStringLiteral("3"));
    // The refresh has to come before the cells are filled, because it replaces the rows: row 0 now
    // belongs to tool 3, and tools 4 and 20 have none.
    QTest::mouseClick(page->rows->refreshButton, Qt::LeftButton);
    page->rows->cell(0, 0)->setText(QStringLiteral("-10"));
    page->accept();
    QCOMPARE(rig.records(), QStringList{"3 0 0 -10"});
    KXmlItem *item = rig.core->getItem("cnc-tools-limits-0");
    QVERIFY(item);
    QCOMPARE(limitAttributeNames(item), (QStringList{"name", "limit", "tool", "axis", "max"}));
    QCOMPARE(item->attribute("limit"), QStringLiteral("-10"));
    QCOMPARE(item->attribute("tool"), QStringLiteral("3"));
    QCOMPARE(item->attribute("axis"), QStringLiteral("0"));
    QCOMPARE(item->attribute("max"), QStringLiteral("0"));
    // Every stale record is gone, the one past the first 32 too, and both items of an index
    // held twice.
    QVERIFY(!rig.core->getItem("cnc-tools-limits-1"));
    QVERIFY(!rig.core->getItem("cnc-tools-limits-40"));

    // A tool listed twice, unparsable and fractional cells: the records in row and column
    // order, the cells as typed.
    page->rows->listEdit->setText(QStringLiteral("7;7"));
    QTest::mouseClick(page->rows->refreshButton, Qt::LeftButton);
    // The cells are filled out of order on purpose. Row 0, column 5 must still be stored before
    // row 1, column 4, and the two rejected cells between them must use up no index.
    page->rows->cell(0, 5)->setText(QStringLiteral("120.25"));
    page->rows->cell(0, 2)->setText(QStringLiteral("abc"));
    // Too large for a double, so it counts as unparsable and gives no record.
    page->rows->cell(0, 3)->setText(QStringLiteral("1e999"));
    page->rows->cell(1, 4)->setText(QStringLiteral(" -80 "));
    page->accept();
    QCOMPARE(rig.records(), (QStringList{"7 2 1 120.25", "7 2 0 -80"}));
    // Accept leaves the rejected text in its cell and does not rebuild the row.
    QCOMPARE(rig.cell(0, 2), QStringLiteral("abc"));
    QCOMPARE(rig.attribute("cnc-tools-limits-0", "limit"), QStringLiteral("120.25"));
    QCOMPARE(rig.attribute("cnc-tools-limits-1", "max"), QStringLiteral("0"));
    QVERIFY(!rig.core->getItem("cnc-tools-limits-2"));

    // A restart reads them back.
    rig.parent.reset();
    // The old page is already destroyed, so rig.page must not be used until show() builds the next
    // one. Saving comes before loading so that the values read back are the accepted ones.
    rig.core->saveXmlTConfig_thread();
    rig.load();
    page = rig.show();
    QCOMPARE(page->rows->listEdit->text(), QStringLiteral("7"));
    // The two rows for tool 7 have become one: their records name the same tool, so both limits
    // now stand in row 0.
    QCOMPARE(rig.cell(0, 5), QStringLiteral("120.25"));
    QCOMPARE(rig.cell(0, 4), QStringLiteral("-80"));
}

void TstK2TabToolLimits::emptyToolLeavesTheList()
{
    ToolLimitsRig rig(limitItem(0, "-10", "3", "0", "0"));
    K2TabToolLimits *page = rig.show();
    page->rows->listEdit->setText(QStringLiteral("3;5"));
    QTest::mouseClick(page->rows->refreshButton, Qt::LeftButton);
    QCOMPARE(page->rows->tools(), (QList<int>{3, 5}));
    // Tool 5 has a row but no filled cell, so accept stores no record for it. The next show builds
    // the list from the records, and the tool drops out.
    page->accept();
    rig.showAgain();
    QCOMPARE(page->rows->listEdit->text(), QStringLiteral("3"));
    QCOMPARE(page->rows->tools(), QList<int>{3});
}

void TstK2TabToolLimits::refreshRebuildsRowsOnly()
{
    ToolLimitsRig rig(limitItem(0, "-10", "3", "0", "0"));
    K2TabToolLimits *page = rig.show();
    page->rows->cell(0, 1)->setText(QStringLiteral("99"));
    // The empty part and the "x" are dropped and the typed order is kept, so tool 9 gets row 0 and
    // tool 3 moves to row 1.
    page->rows->listEdit->setText(QStringLiteral("9;;3;x"));
    QTest::mouseClick(page->rows->refreshButton, Qt::LeftButton);
    QCOMPARE(page->rows->tools(), (QList<int>{9, 3}));
    // A new tool's cells are empty, a known tool's show its records; an edit not accepted is
    // gone, and nothing is stored.
    for (int c = 0; c < K2TabToolLimits::Cells; ++c)
        QCOMPARE(rig.cell(0, c), QString());
    QCOMPARE(rig.cell(1, 0), QStringLiteral("-10"));
    QCOMPARE(rig.cell(1, 1), QString());
    QCOMPARE(rig.records(), QStringList{"3 0 0 -10"});
    QVERIFY(!rig.core->getItem("cnc-tools-limits-1"));
    QCOMPARE(limitsDirectEdits(page), 1 + 2 * K2TabToolLimits::Cells);
}

// The expected steps are the lower limit times 800: -10 mm gives -8000 where the tool's own record
// applies, and -50 mm gives -40000 wherever the ordinary limit stays in force.
void TstK2TabToolLimits::softLimitsAtShow_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<qint32>("steps");
    // 800 steps per millimetre; the ordinary lower limit of X is -50 mm.
    QTest::newRow("the tool's record") << 3 << limitItem(0, "-10", "3", "0", "0")
                                       << qint32(-8000);
    QTest::newRow("another tool's record") << 4 << limitItem(0, "-10", "3", "0", "0")
                                           << qint32(-40000);
    QTest::newRow("the upper side only") << 3 << limitItem(0, "300", "3", "0", "1")
                                         << qint32(-40000);
    QTest::newRow("no records") << 3 << QByteArray() << qint32(-40000);
    QTest::newRow("tool 0's record is never used")
        << 0 << limitItem(0, "-10", "0", "0", "0") << qint32(-40000);
}

void TstK2TabToolLimits::softLimitsAtShow()
{
    QFETCH(int, tool);
    QFETCH(QByteArray, items);
    QFETCH(qint32, steps);
    ToolLimitsRig rig(items);
    rig.core->soft_limit_axes_mask = 0x1;
    rig.core->axisPulsesPerUnit[0] = 800.0;
    rig.core->setSoftLimit(0, 0, -50);
    rig.core->setVariable(6083, 1);
    rig.core->soft_limit_control = 1;
    // Variable 5400 selects the tool whose records apply at the show.
    rig.core->setVariable(5400, tool);
    // Comes after the setup and right before the show, so that the comparison below covers the
    // show's writes alone.
    rig.core->clear();
    rig.show();
    // The signed count goes out as two 16-bit words, low word first: -8000 is 0xFFFFE0C0, sent as
    // 0xE0C0 and then 0xFFFF. The whole list is compared, so a second write would fail the test
    // too.
    const quint32 bits = quint32(steps);
    QCOMPARE(rig.softLimitWrites(),
             (QList<QVector<quint16>>{{0, quint16(bits & 0xFFFF), quint16(bits >> 16)}}));
}

void TstK2TabToolLimits::hiddenPageWritesNothing()
{
    ToolLimitsRig rig(limitItem(0, "-10", "3", "0", "0"));
    K2TabToolLimits *page = rig.show();
    // The edit differs from the stored -10, so an accept that ran while hidden would show up in
    // both the item and the core's list.
    page->rows->cell(0, 0)->setText(QStringLiteral("-30"));
    page->hide();
    page->accept();
    QCOMPARE(rig.attribute("cnc-tools-limits-0", "limit"), QStringLiteral("-10"));
    QCOMPARE(rig.records(), QStringList{"3 0 0 -10"});

    // The second case is a page that was built but never shown; its accept must leave the stored
    // record alone as well.
    ToolLimitsRig unshown(limitItem(0, "-10", "3", "0", "0"));
    unshown.make()->accept();
    QCOMPARE(unshown.attribute("cnc-tools-limits-0", "limit"), QStringLiteral("-10"));
}

ZEL_TEST(TstK2TabToolLimits)
#include "tst_k2tabtoollimits.moc"
