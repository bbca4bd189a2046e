// The connections page "Connections" over a profile of its own, on a core object that records
// what it sends to the board: what a first show loads from the "cnc-connection-item-" items
// into the rows (the kind by its exact word, other shapes as "Not Defined"), what accept writes
// back and that it replaces every connection item however it was numbered, that undo brings a
// deleted row back, that the core object's connections are rebuilt from the rows and act at
// once, and that accept on a page not on screen changes nothing.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <core/zelcnc_hw_t.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <settings/k2tabconnection_item_t.h>
#include <settings/ktabconnection.h>
#include <settings/zelconnectionitem.h>
#include <support/mailboxrecords.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>

namespace
{

QByteArray connectionElement(const QString &name, const QString &source, const QString &dest,
                             const QString &k = QString(), const QString &k0 = QString())
{
    return QStringLiteral("<value name=\"%1\" source=\"%2\" dest=\"%3\" K0=\"%4\" K=\"%5\">0"
                          "</value>\n")
        .arg(name, source.toHtmlEscaped(), dest.toHtmlEscaped(), k0, k)
        .toUtf8();
}

using ConnectionRig = ShownPageRigOf<KTabConnection, RecordingCore>;

// "kind|parameter|kind|parameter|K|K0" of every row, as shown.
QStringList shownConnections(const KTabConnection *page)
{
    QStringList out;
    for (const k2tabconnection_item_t *row : page->rows)
        out << QStringList{row->sourceKind->currentText(), row->sourceParameter->text(),
                           row->destinationKind->currentText(),
                           row->destinationParameter->text(), row->k->text(), row->k0->text()}
                   .join(QLatin1Char('|'));
    return out;
}

// "name source dest K0 K" of every connection item of the profile, in document order.
QStringList storedConnections(ZelCNC &core)
{
    QStringList out;
    for (KXmlItem *item : KRowList::allItems(core)) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (!name.startsWith(QLatin1String("cnc-connection-item-")))
            continue;
        QStringList line{name};
        for (const char *attribute : {"source", "dest", "K0", "K"})
            line << item->attribute(QLatin1String(attribute));
        out << line.join(QLatin1Char(' '));
    }
    return out;
}

void setConnectionRow(k2tabconnection_item_t *row, int sourceKind, const QString &source,
                      int destinationKind, const QString &dest, const QString &k = QString(),
                      const QString &k0 = QString())
{
    row->sourceKind->setCurrentIndex(sourceKind);
    row->sourceParameter->setText(source);
    row->destinationKind->setCurrentIndex(destinationKind);
    row->destinationParameter->setText(dest);
    row->k->setText(k);
    row->k0->setText(k0);
}

} // namespace

class TstKTabConnection : public QObject
{
    Q_OBJECT

private slots:
    void storedTextsShowAndComeBack_data();
    void storedTextsShowAndComeBack();
    void typedRowsAreWritten_data();
    void typedRowsAreWritten();
    void acceptReplacesEveryConnectionItem();
    void undoBringsADeletedRowBack();
    void acceptRebuildsTheCoreConnections();
    void notOnScreenAcceptChangesNothing();
};

void TstKTabConnection::storedTextsShowAndComeBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("written");
    QTest::newRow("item name") << "item:cnc-x" << "Item" << "cnc-x" << "item:cnc-x";
    QTest::newRow("external item") << "xitem:laser-unit;power" << "XItem" << "laser-unit;power"
                                   << "xitem:laser-unit;power";
    QTest::newRow("output pin") << "output-pin:12" << "Output Pin" << "12" << "output-pin:12";
    QTest::newRow("encoder") << "encoder:101" << "Encoder" << "101" << "encoder:101";
    QTest::newRow("global variable colon") << "cnc-gvariable:5000" << "Global Variable"
                                           << "5000" << "cnc-gvariable:5000";
    QTest::newRow("two colons") << "a:b:c" << "Not Defined" << "" << "";
    QTest::newRow("no colon") << "adc" << "Not Defined" << "" << "";
    QTest::newRow("empty") << "" << "Not Defined" << "" << "";
    // The word must match exactly, case included; the parameter stays.
    QTest::newRow("upper-case word") << "ADC:3" << "Not Defined" << "3" << "3";
    QTest::newRow("unknown word") << "analog:2" << "Not Defined" << "2" << "2";
    QTest::newRow("blanks around the number") << "adc: 3 " << "ADC" << " 3 " << "adc:3";
}

void TstKTabConnection::storedTextsShowAndComeBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, kind);
    QFETCH(QString, parameter);
    QFETCH(QString, written);
    ConnectionRig rig(connectionElement("cnc-connection-item-001", stored, stored, " 2.5", "-1 "));
    KTabConnection *page = rig.show();
    const QStringList shown{kind, parameter, kind, parameter, " 2.5", "-1 "};
    QCOMPARE(shownConnections(page), QStringList{shown.join('|')});
    page->accept();
    QCOMPARE(storedConnections(*rig.core),
             QStringList{"cnc-connection-item-001 " + written + ' ' + written + " -1   2.5"});
}

void TstKTabConnection::typedRowsAreWritten_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("ADC with blanks") << 1 << " 3 " << "adc:3";
    QTest::newRow("not defined") << 0 << "3" << "3";
    QTest::newRow("item name, inner blanks made one") << 10 << " spindle  speed " << "item:spindle speed";
    QTest::newRow("input pin") << 4 << "17" << "input-pin:17";
    QTest::newRow("PWM") << 3 << "1" << "pwm:1";
    QTest::newRow("global variable") << 9 << "5000" << "cnc-gvariable:5000";
    QTest::newRow("empty parameter") << 6 << "" << "output-pin:";
}

void TstKTabConnection::typedRowsAreWritten()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ConnectionRig rig;
    KTabConnection *page = rig.show();
    QVERIFY(page->rows.isEmpty());
    QTest::mouseClick(page->addButton, Qt::LeftButton);
    QCOMPARE(page->rows.size(), 1);
    // K and K0 keep their blanks as typed.
    setConnectionRow(page->rows.at(0), kind, typed, kind, typed, " 0.5 ", " 10");
    page->accept();
    QCOMPARE(storedConnections(*rig.core),
             QStringList{"cnc-connection-item-001 " + written + ' ' + written + "  10  0.5 "});
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-connection-item-001"));
    QStringList names;
    for (const QXmlStreamAttribute &a : qAsConst(item->Attributes))
        names << a.name().toString();
    QCOMPARE(names.mid(names.indexOf(QStringLiteral("source"))),
             (QStringList{"source", "dest", "K0", "K"}));
}

void TstKTabConnection::acceptReplacesEveryConnectionItem()
{
    // Numbers beyond 127, an item named without three digits and one of a higher number than
    // the rows: none survives beside the rows written.
    ConnectionRig rig(connectionElement("cnc-connection-item-050", "adc:1", "pwm:0") +
                      connectionElement("cnc-connection-item-200", "adc:2", "pwm:1") +
                      connectionElement("cnc-connection-item-7", "input-pin:3", "output-pin:4") +
                      "<value name=\"cnc-keep-me\" source=\"adc:9\">4</value>\n");
    KTabConnection *page = rig.show();
    QCOMPARE(page->rows.size(), 3);
    QTest::mouseClick(page->addButton, Qt::LeftButton);
    setConnectionRow(page->rows.at(3), 8, "0", 10, "jog-x", "0.01");
    page->accept();
    QCOMPARE(storedConnections(*rig.core),
             (QStringList{"cnc-connection-item-001 adc:1 pwm:0  ",
                          "cnc-connection-item-002 adc:2 pwm:1  ",
                          "cnc-connection-item-003 input-pin:3 output-pin:4  ",
                          "cnc-connection-item-004 encoder:0 item:jog-x  0.01"}));
    QCOMPARE(rig.value(QStringLiteral("cnc-keep-me")), 4.0);

    // Two rows deleted: the items 003 and 004 go as well.
    page->removeHItem(page->rows.at(0)->removeButton);
    page->removeHItem(page->rows.at(0)->removeButton);
    page->accept();
    QCOMPARE(storedConnections(*rig.core),
             (QStringList{"cnc-connection-item-001 input-pin:3 output-pin:4  ",
                          "cnc-connection-item-002 encoder:0 item:jog-x  0.01"}));

    // What was written is what the profile keeps.
    rig.reloadAndShow();
    QCOMPARE(shownConnections(rig.page),
             (QStringList{"Input Pin|3|Output Pin|4||", "Encoder|0|Item|jog-x|0.01|"}));
}

void TstKTabConnection::undoBringsADeletedRowBack()
{
    ConnectionRig rig(connectionElement("cnc-connection-item-001", "adc:0", "dac:1", "2", "5") +
                      connectionElement("cnc-connection-item-002", "input-pin:8", "output-pin:9"));
    KTabConnection *page = rig.show();
    const QStringList loaded = shownConnections(page);
    QCOMPARE(loaded, (QStringList{"ADC|0|DAC|1|2|5", "Input Pin|8|Output Pin|9||"}));
    QTest::mouseClick(page->rows.at(0)->removeButton, Qt::LeftButton);
    page->rows.at(0)->k->setText(QStringLiteral("7"));
    QTest::mouseClick(page->addButton, Qt::LeftButton);
    QCOMPARE(shownConnections(page),
             (QStringList{"Input Pin|8|Output Pin|9|7|", "Not Defined||Not Defined|||"}));
    QTest::mouseClick(page->undoButton, Qt::LeftButton);
    QCOMPARE(shownConnections(page), loaded);
    // Showing the page again does not load again.
    page->rows.at(1)->k->setText(QStringLiteral("3"));
    rig.parent->hide();
    rig.parent->show();
    QCOMPARE(page->rows.at(1)->k->text(), QStringLiteral("3"));
}

void TstKTabConnection::acceptRebuildsTheCoreConnections()
{
    ConnectionRig rig(connectionElement("cnc-connection-item-001", "adc:7", "pwm:0"));
    KXmlItem old;
    rig.core->connection_items.emplace_back(new ZelConnectionItem(&old, rig.core.get()));
    KTabConnection *page = rig.show();
    setConnectionRow(page->rows.at(0), 1, "2", 6, "3", "1");
    page->addHItem();
    setConnectionRow(page->rows.at(1), 4, "17", 2, "1", "100", "5");
    page->addHItem();
    setConnectionRow(page->rows.at(2), 8, "101", 10, "jog-x", "0.01");
    page->accept();

    QCOMPARE(rig.core->connection_items.size(), size_t(3));
    QStringList kinds;
    for (const auto &connection : rig.core->connection_items)
        kinds << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(connection->sourceKind())
                     .arg(connection->sourceNumber())
                     .arg(connection->destinationKind())
                     .arg(connection->destinationNumber())
                     .arg(connection->k());
    QCOMPARE(kinds, (QStringList{"1 2 6 3 1", "4 17 2 1 100", "8 101 100 0 0.01"}));

    // The ADC channel 2 reads 10, more than the ADC deviation of 4 from the start value 0:
    // output 3 is set (mask bit 3).
    zelcnc_hw_t status{};
    status.adc[2] = 10;
    rig.core->keepBoardStatus(status);
    rig.core->clear();
    // The recording core keeps its own pass as a call; the core object's pass runs here.
    rig.core->ZelCNC::checkADCItems();
    QCOMPARE(mailboxRecords(*rig.core), (QList<QVector<quint16>>{shortRecord(42, 8)}));
}

void TstKTabConnection::notOnScreenAcceptChangesNothing()
{
    const QByteArray stored = connectionElement("cnc-connection-item-050", "adc:1", "pwm:0");
    const QStringList before{"cnc-connection-item-050 adc:1 pwm:0  "};
    {
        ConnectionRig rig(stored);
        KTabConnection page(nullptr, rig.core.get());
        page.accept();
        QCOMPARE(storedConnections(*rig.core), before);
    }
    ConnectionRig rig(stored);
    KTabConnection *page = rig.show();
    setConnectionRow(page->rows.at(0), 1, "4", 3, "2");
    rig.parent->hide();
    page->accept();
    QCOMPARE(storedConnections(*rig.core), before);
    QVERIFY(rig.core->connection_items.empty());
}

ZEL_TEST(TstKTabConnection)
#include "tst_ktabconnection.moc"
