// The work offsets page: the edits filled from the profile items on every show, and accept
// writing the G-variables and sending the changed work coordinate systems to the controller as
// one G10 L2 batch (axes in steps of 100 per mm), with the stored value for an edit that holds
// no number.
#include "settingspagerig.h"

#include <screen/koffsetsview.h>
#include <settings/k2taboffsets.h>
#include <support/compilerrecords.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QtTest>

namespace
{

// The G-variable of axis k (0 X ... 7 V) of work coordinate system n (1 G54 ... 9 G59.3).
int workOffsetVariable(int n, int k)
{
    return 5221 + 20 * (n - 1) + k;
}

// A core with 100 steps per mm on every axis, so the G10 L2 records read in hundredths.
void setHundredStepsPerMm(ZelCNC &core)
{
    for (int axis = 0; axis < 8; ++axis)
        core.axisPulsesPerUnit[size_t(axis)] = 100.0;
}

} // namespace

class TstK2TabOffsets : public QObject
{
    Q_OBJECT

private slots:
    void init() { ToCompiler.clear(); }
    void rowsAndHeads();
    void shownValues_data();
    void shownValues();
    void sentSystems_data();
    void sentSystems();
    void editWithoutNumberSendsStoredValue_data();
    void editWithoutNumberSendsStoredValue();
};

void TstK2TabOffsets::rowsAndHeads()
{
    SettingsPageRig rig;
    K2TabOffsets page;
    page.show();
    QCOMPARE(page.rows.size(), 11);
    QCOMPARE(page.rows.at(0)->title->text(), QStringLiteral("G54   Offset"));
    QCOMPARE(page.rows.at(5)->title->text(), QStringLiteral("G59   Offset"));
    QCOMPARE(page.rows.at(6)->title->text(), QStringLiteral("G59.1 Offset"));
    QCOMPARE(page.rows.at(8)->title->text(), QStringLiteral("G59.3 Offset"));
    QCOMPARE(page.rows.at(9)->title->text(), QStringLiteral("G28 Home Position"));
    QCOMPARE(page.rows.at(10)->title->text(), QStringLiteral("G30 Home Position"));
    QCOMPARE(page.rows.at(2)->gvarBase, 5261);
    QCOMPARE(page.rows.at(9)->gvarBase, 5161);
    QCOMPARE(page.rows.at(10)->gvarBase, 5181);
    // A second show builds nothing more.
    page.hide();
    page.show();
    QCOMPARE(page.findChildren<QLineEdit *>().size(), 11 * 8);
}

void TstK2TabOffsets::shownValues_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("shown");
    QTest::newRow("G54 X 12.5") << "work-coordinates-1-x" << "12.5" << 0 << 0 << "12.5";
    QTest::newRow("G54 X 3, no point") << "work-coordinates-1-x" << "3" << 0 << 0 << "3";
    QTest::newRow("G54 X 0.000004") << "work-coordinates-1-x" << "0.000004" << 0 << 0 << "0";
    QTest::newRow("G55 Z -152.375") << "work-coordinates-2-z" << "-152.375" << 1 << 2 << "-152.375";
    QTest::newRow("G59.3 V 250.00001")
        << "work-coordinates-9-v" << "250.00001" << 8 << 7 << "250.00001";
    QTest::newRow("G28 Y 400.25") << "g28-home-position-y" << "400.25" << 9 << 1 << "400.25";
    QTest::newRow("G30 A 90") << "g30-home-position-a" << "90" << 10 << 3 << "90";
}

void TstK2TabOffsets::shownValues()
{
    QFETCH(QString, item);
    QFETCH(QString, stored);
    QFETCH(int, row);
    QFETCH(int, axis);
    QFETCH(QString, shown);
    SettingsPageRig rig(("<value name=\"" + item + "\">" + stored + "</value>").toUtf8());
    K2TabOffsets page;
    page.show();
    QCOMPARE(page.rows.at(row)->cells[size_t(axis)]->text(), shown);
    // An edit without an item keeps its text over a new show; one with an item shows it again.
    QLineEdit *other = page.rows.at(row == 0 ? 1 : 0)->cells[0];
    other->setText(QStringLiteral("7.5"));
    page.rows.at(row)->cells[size_t(axis)]->setText(QStringLiteral("1"));
    page.hide();
    page.show();
    QCOMPARE(other->text(), QStringLiteral("7.5"));
    QCOMPARE(page.rows.at(row)->cells[size_t(axis)]->text(), shown);
}

void TstK2TabOffsets::sentSystems_data()
{
    // Edits as "row axis text"; G54 X holds 10 and G57 Y 20 before.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("G54 and G57")
        << QStringList{"0 0 12.5", "3 1 -35.25"}
        << QStringList{"start", "10 1250 0 0 0 0 0 2 1", "10 0 -3525 0 0 0 0 2 4", "888", "end"};
    QTest::newRow("G55 Y alone") << QStringList{"1 1 0.0001"}
                                 << QStringList{"start", "10 0 0 0 0 0 0 2 2", "888", "end"};
    QTest::newRow("G59.3 C") << QStringList{"8 5 45"}
                             << QStringList{"start", "10 0 0 0 0 0 4500 2 9", "888", "end"};
    QTest::newRow("only G28") << QStringList{"9 0 300"} << QStringList{};
    QTest::newRow("only G30") << QStringList{"10 2 -50"} << QStringList{};
    QTest::newRow("G54 X by 0.000005") << QStringList{"0 0 10.000005"} << QStringList{};
    QTest::newRow("nothing changed") << QStringList{} << QStringList{};
}

void TstK2TabOffsets::sentSystems()
{
    QFETCH(QStringList, edits);
    QFETCH(QStringList, records);
    SettingsPageRig rig("<value name=\"work-coordinates-1-x\">10</value>\n"
                        "<value name=\"work-coordinates-4-y\">20</value>");
    setHundredStepsPerMm(*rig.core);
    rig.core->setVariable(workOffsetVariable(1, 0), 10.0);
    rig.core->setVariable(workOffsetVariable(4, 1), 20.0);
    QVERIFY(rig.core->interpreter());
    K2TabOffsets page;
    page.show();
    // Every edit holds a number, as after a first start.
    for (offset_display_t *row : qAsConst(page.rows))
        for (QLineEdit *cell : row->cells)
            if (cell->text().isEmpty())
                cell->setText(QStringLiteral("0"));
    for (const QString &edit : qAsConst(edits)) {
        const QStringList parts = edit.split(QLatin1Char(' '));
        page.rows.at(parts[0].toInt())->cells[size_t(parts[1].toInt())]->setText(parts[2]);
    }
    ToCompiler.clear();
    page.accept();
    QCOMPARE(takeCompilerRecords(), records);
    // Every edit is stored, sent or not, in its G-variable and its item.
    for (const QString &edit : qAsConst(edits)) {
        const QStringList parts = edit.split(QLatin1Char(' '));
        const offset_display_t *row = page.rows.at(parts[0].toInt());
        const int axis = parts[1].toInt();
        QCOMPARE(rig.core->getFVariable(row->gvarBase + axis), parts[2].toDouble());
        KXmlItem *item = rig.core->getItem(row->itemPrefix + QLatin1Char("xyzabcuv"[axis]));
        QVERIFY(item);
        QCOMPARE(item->Value, parts[2].toDouble());
    }
    // A second accept finds nothing changed.
    page.accept();
    QCOMPARE(takeCompilerRecords(), QStringList());
}

void TstK2TabOffsets::editWithoutNumberSendsStoredValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    QTest::newRow("comma decimal") << "45,5";
}

void TstK2TabOffsets::editWithoutNumberSendsStoredValue()
{
    QFETCH(QString, text);
    // G56 holds X 100, Y 50.5 and C 45 (and W 2.5) in the PC.
    SettingsPageRig rig("<value name=\"work-coordinates-3-x\">100</value>\n"
                        "<value name=\"work-coordinates-3-y\">50.5</value>\n"
                        "<value name=\"work-coordinates-3-c\">45</value>");
    setHundredStepsPerMm(*rig.core);
    rig.core->setVariable(workOffsetVariable(3, 0), 100.0);
    rig.core->setVariable(workOffsetVariable(3, 1), 50.5);
    rig.core->setVariable(workOffsetVariable(3, 5), 45.0);
    rig.core->setVariable(workOffsetVariable(3, 8), 2.5);
    QVERIFY(rig.core->interpreter());
    K2TabOffsets page;
    page.show();
    offset_display_t *g56 = page.rows.at(2);
    QCOMPARE(g56->cells[5]->text(), QStringLiteral("45"));
    g56->cells[5]->setText(text);
    g56->cells[0]->setText(QStringLiteral("110"));
    ToCompiler.clear();
    page.accept();
    // C goes as the PC keeps it, not as 0; Z, A and B are 0 in the PC and on the controller.
    QCOMPARE(takeCompilerRecords(),
             (QStringList{"start", "10 11000 5050 0 0 0 4500 2 3", "888", "end"}));
    QCOMPARE(rig.core->getFVariable(workOffsetVariable(3, 5)), 45.0);
    QCOMPARE(rig.core->getItem(QStringLiteral("work-coordinates-3-c"))->Value, 45.0);
    QCOMPARE(rig.core->getFVariable(workOffsetVariable(3, 8)), 2.5);
    QCOMPARE(rig.core->getFVariable(workOffsetVariable(3, 0)), 110.0);
}

ZEL_TEST(TstK2TabOffsets)
#include "tst_k2taboffsets.moc"
