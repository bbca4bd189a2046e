// The extra alarm inputs page over a profile of its own: rows from the items
// "cnc-xsensor-cfg-NNN" in document order, fields that do not read, add, remove and undo, a save
// that renumbers the rows from 001 and removes every other item of the list, a list longer than
// the add button makes, and the refusal once the list is full.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <settings/k2tabxsensors.h>
#include <settings/ktabxsensor_item_t.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

namespace
{

// The number is text, so its leading zeros reach the item's name as given. The attributes go in as
// raw XML: quotes and any escaping are up to the caller.
QByteArray xsensorItem(const QString &number, const QString &attributes)
{
    return QStringLiteral("<item name=\"cnc-xsensor-cfg-%1\" %2/>\n")
        .arg(number, attributes)
        .toUtf8();
}

// The profile, the page over it and the row texts "input|blocking|type|message|soft|hard".
struct XSensorsRig {
    explicit XSensorsRig(const QByteArray &items = QByteArray()) : profile(items) { make(); }
    // The page is shown at once because accept does nothing on a hidden page, which the last test
    // checks.
    void make()
    {
        page = std::make_unique<K2TabXSensors>();
        page->resize(1100, 700);
        page->show();
    }
    void reload()
    {
        // The page goes before the profile is read again, and a new one is made afterwards, so
        // what it shows can come only from the stored items.
        page.reset();
        profile.reload();
        make();
    }
    // Read from the live controls, so edits not yet accepted show here too. The two combo boxes
    // give their index, not their text.
    QStringList shownRows() const
    {
        QStringList out;
        for (const ktabxsensor_item_t *row : page->rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(row->input->value())
                       .arg(row->blocking->currentIndex())
                       .arg(row->type->currentIndex())
                       .arg(row->message->text(), row->softHandler->text(),
                            row->hardHandler->text());
        return out;
    }
    // The item's attributes as "name=value" in their order, "<no item>" without one.
    QStringList item(const char *number) const
    {
        KXmlItem *found =
            profile.core->getItem(QStringLiteral("cnc-xsensor-cfg-") + QLatin1String(number));
        // The answer for a missing item is a list of one text, so at(1) may be used only on an
        // item that exists.
        if (!found)
            return {QStringLiteral("<no item>")};
        // The item's own name comes first, which is why the tests find the address at index 1.
        QStringList out;
        for (const QXmlStreamAttribute &a : qAsConst(found->Attributes))
            out << a.name().toString() + QLatin1Char('=') + a.value().toString();
        return out;
    }
    // Counts by the name's prefix whatever the number, so items left over from a longer list are
    // counted as well.
    int listItems() const
    {
        return KRowList::itemsWithPrefix(*profile.core, QStringLiteral("cnc-xsensor-cfg-")).size();
    }

    // Declared before the page: members are destroyed in reverse order, so the page is gone before
    // its profile.
    SettingsPageRig profile;
    std::unique_ptr<K2TabXSensors> page;
};

} // namespace

class TstK2TabXSensors : public QObject
{
    Q_OBJECT

private slots:
    void loadsInDocumentOrderAndSavesFromOne();
    void fieldsThatDoNotRead_data();
    void fieldsThatDoNotRead();
    void removeAddAndUndo();
    void longListLoadsWholeAndSavesShorter();
    void addRefusedOnceFull();
    void acceptWhileHiddenWritesNothing();
};

// Document order alone decides the new numbers: 009 becomes 001, 001 becomes 002 and 005 becomes
// 003. The save therefore writes over a number it has also read.
void TstK2TabXSensors::loadsInDocumentOrderAndSavesFromOne()
{
    // Numbered with gaps and not in number order; a 000 item and a blank message and handlers.
    XSensorsRig rig(
        xsensorItem("009", "address=\"12\" blocking=\"4\" type=\"1\" message=\" Door open  \" "
                           "handler-soft=\"door\" handler-hard=\"hw_door\"") +
        xsensorItem("001", "address=\"3\" blocking=\"0\" type=\"0\" message=\"\" "
                           "handler-soft=\"\" handler-hard=\"\"") +
        xsensorItem("005", "address=\"150\" blocking=\"6\" type=\"0\" message=\"Coolant low\" "
                           "handler-soft=\"\" handler-hard=\"hw_cool\"") +
        xsensorItem("000", "address=\"7\""));
    // The blanks around " Door open  " are kept. The last item has only an address, and its other
    // fields show index 0 and empty texts.
    QCOMPARE(rig.shownRows(), QStringList({"12|4|1| Door open  |door|hw_door", "3|0|0|||",
                                           "150|6|0|Coolant low||hw_cool", "7|0|0|||"}));
    // The 000 row goes before the save: the save writes three rows, and 000 never.
    QTest::mouseClick(rig.page->rows.at(3)->removeButton, Qt::LeftButton);
    rig.page->accept();
    QCOMPARE(rig.item("001"),
             QStringList({"name=cnc-xsensor-cfg-001", "address=12", "blocking=4", "type=1",
                          "message= Door open  ", "handler-soft=door", "handler-hard=hw_door"}));
    QCOMPARE(rig.item("002"),
             QStringList({"name=cnc-xsensor-cfg-002", "address=3", "blocking=0", "type=0",
                          "message=", "handler-soft=", "handler-hard="}));
    QCOMPARE(rig.item("003").mid(1, 3), QStringList({"address=150", "blocking=6", "type=0"}));
    // 005 and 009 now live under other numbers, 000 was removed and 004 never existed. 001 is not
    // in this list because the save uses it again.
    for (const char *gone : {"000", "004", "005", "009"})
        QCOMPARE(rig.item(gone), QStringList({"<no item>"}));
    rig.reload();
    QCOMPARE(rig.shownRows(), QStringList({"12|4|1| Door open  |door|hw_door", "3|0|0|||",
                                           "150|6|0|Coolant low||hw_cool"}));
}

void TstK2TabXSensors::fieldsThatDoNotRead_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("row");
    // A field that is no number falls back to 0, and the row itself stays.
    QTest::newRow("letters") << "address=\"x5\" blocking=\"two\" type=\"nc\""
                             << "0|0|0|||";
    QTest::newRow("empty and missing") << "address=\"\""
                                       << "0|0|0|||";
    // "12.5" is not cut to 12 nor "1.0" to 1: both read as 0. The type beside them still reads 1,
    // so one bad field does not spoil the others.
    QTest::newRow("fraction") << "address=\"12.5\" blocking=\"1.0\" type=\"1\""
                              << "0|0|1|||";
    // Blanks before or after the digits do no harm.
    QTest::newRow("blanks around") << "address=\" 42\" blocking=\"3 \""
                                   << "42|3|0|||";
    // The first test loads a blocking of 6, while 7 lies past the end of its list. An index beyond
    // the list gives the first entry, not the last.
    QTest::newRow("entry beyond the list") << "address=\"64\" blocking=\"7\" type=\"2\""
                                           << "64|0|0|||";
    // A number too large for the spin box is held at its top, 160 becoming 159, whereas a negative
    // index goes to the first entry.
    QTest::newRow("input beyond the board") << "address=\"160\" type=\"-1\""
                                            << "159|0|0|||";
}

void TstK2TabXSensors::fieldsThatDoNotRead()
{
    QFETCH(QString, attributes);
    QFETCH(QString, row);
    XSensorsRig rig(xsensorItem("001", attributes));
    QCOMPARE(rig.shownRows(), QStringList({row}));
}

void TstK2TabXSensors::removeAddAndUndo()
{
    XSensorsRig rig(xsensorItem("001", "address=\"10\"") + xsensorItem("002", "address=\"20\"") +
                    xsensorItem("003", "address=\"30\""));
    QVERIFY(rig.page->addButton && rig.page->undoButton);
    // Index 1 is the row of item 002. Only the page loses it; the profile keeps the item until an
    // accept.
    QTest::mouseClick(rig.page->rows.at(1)->removeButton, Qt::LeftButton);
    QCOMPARE(rig.shownRows(), QStringList({"10|0|0|||", "30|0|0|||"}));
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    rig.page->rows.last()->input->setValue(99);
    rig.page->rows.last()->message->setText(QStringLiteral("Guard"));
    QCOMPARE(rig.shownRows(), QStringList({"10|0|0|||", "30|0|0|||", "99|0|0|Guard||"}));
    // Nothing was saved: undo brings the items back as they stand.
    QTest::mouseClick(rig.page->undoButton, Qt::LeftButton);
    // Undo drops the added "Guard" row and also brings back the removed 20 in its old place.
    QCOMPARE(rig.shownRows(), QStringList({"10|0|0|||", "20|0|0|||", "30|0|0|||"}));
    QTest::mouseClick(rig.page->rows.at(1)->removeButton, Qt::LeftButton);
    rig.page->accept();
    // The row with 30 moves up from 003 to 002, so the old 003 has to go, or the next load would
    // show it twice.
    QCOMPARE(rig.item("001").at(1), QStringLiteral("address=10"));
    QCOMPARE(rig.item("002").at(1), QStringLiteral("address=30"));
    QCOMPARE(rig.item("003"), QStringList({"<no item>"}));
    // The rows' widgets go with them: the page holds the two rows' widgets only.
    QTRY_COMPARE(rig.page->page->findChildren<QSpinBox *>().size(), 2);
}

void TstK2TabXSensors::longListLoadsWholeAndSavesShorter()
{
    // 300 items are more than the 255 rows the add button allows. The remainder keeps each address
    // within 0 to 159, so item 160 gets 0.
    QByteArray items;
    for (int n = 1; n <= 300; ++n)
        items += xsensorItem(QString::asprintf("%03d", n),
                             QStringLiteral("address=\"%1\"").arg(n % 160));
    XSensorsRig rig(items);
    QCOMPARE(rig.page->rows.size(), 300);
    QCOMPARE(rig.page->rows.at(299)->input->value(), 300 % 160);
    // Taking the front row each time leaves the last ten items. Each click must shrink the list
    // before the next check, or the loop would not end.
    while (rig.page->rows.size() > 10)
        QTest::mouseClick(rig.page->rows.at(0)->removeButton, Qt::LeftButton);
    rig.page->accept();
    // Counts the whole list, so any of the 290 surplus items still stored would show here.
    QCOMPARE(rig.listItems(), 10);
    rig.reload();
    QCOMPARE(rig.page->rows.size(), 10);
    // Rows 291 to 300 are left, now 001 to 010.
    QCOMPARE(rig.page->rows.at(0)->input->value(), 291 % 160);
    QCOMPARE(rig.item("010").at(1), QStringLiteral("address=%1").arg(300 % 160));
}

void TstK2TabXSensors::addRefusedOnceFull()
{
    XSensorsRig rig;
    // Made before the first add, so a message that came too early would be caught by the check
    // after the loop.
    MessageCollector messages;
    for (int n = 0; n < K2TabXSensors::MaxRows; ++n)
        rig.page->addHItem();
    // The plain number pins the limit itself; comparing with MaxRows would pass for any value.
    QCOMPARE(rig.page->rows.size(), 255);
    QVERIFY(messages.texts().isEmpty());
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 255);
    QCOMPARE(messages.texts().size(), 1);
    // The text has to tell the operator the limit.
    QVERIFY2(messages.texts().at(0).contains(QLatin1String("255")),
             qPrintable(messages.texts().at(0)));
    // A removed row makes room again.
    QTest::mouseClick(rig.page->rows.at(0)->removeButton, Qt::LeftButton);
    // From 254 rows the add succeeds again, and the message count staying at 1 shows that it was
    // not refused.
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 255);
    QCOMPARE(messages.texts().size(), 1);
}

void TstK2TabXSensors::acceptWhileHiddenWritesNothing()
{
    // The number 004 is the witness: a save would have moved this row to 001.
    XSensorsRig rig(xsensorItem("004", "address=\"8\""));
    rig.page->hide();
    rig.page->accept();
    QCOMPARE(rig.item("004").at(1), QStringLiteral("address=8"));
    QCOMPARE(rig.item("001"), QStringList({"<no item>"}));
}

ZEL_TEST(TstK2TabXSensors)
#include "tst_k2tabxsensors.moc"
