// The automatic saw-cutting panel on a real core object and the fixture profile: the totals
// with the cut material of G-variable 7550, the program stepping along X from the work
// position, the job written into the library folder and loaded, the lists stored as the items
// "saw-auto-job-0" to "-3" and loaded back, rows added and removed.
#include "sawrig.h"

#include <cam/gui/ksawcuttingauto.h>
#include <core/kxmlitem.h>
#include <core/zelxpoint.h>
#include <motion/devdrive.h>
#include <screen/ksvgbutton.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

QByteArray jobItem(int list, const QByteArray &attributes)
{
    return "<value name=\"saw-auto-job-" + QByteArray::number(list) + "\" " + attributes +
           ">0</value>\n";
}

const QStringList Start = {"#10=#5041 (Start X Position)",
                           "#11=#5041+#7553-#7550",
                           "#20=#7551-#7560/2-10 (Start Position - Saw diameter/2 - 10mm gap )",
                           "#21=#7552-#7560/2+10 (End Position  - Saw Diameter/2 + 10mm gap)",
                           "G90 G0 Z[#7557] (Safe Z)",
                           "M3 S#5524",
                           "G90 G0 X[#10]\t(Move to X)"};
const QStringList CutBlock = {
    "N1000 G90 G1 Z[#7557] (Safe Z)", "G90 G0 Y[#20] (Start Position)",
    "G90 G1 Z[#7558] (Up To Work Z)", "G90 G1 Y[#21] F#7030",
    "G90 G1 Z[#7557] (Safe Z)",       "G90 G0 Y[#20] (Back to Start Position)"};
const QStringList End = {"G90 G0 Z[#7557] (Safe Z)", "G90 G0 Y[0] (Parking Y)", "M5", "M2"};

QStringList moveTo(const char *x)
{
    return QStringList{QStringLiteral("G90 G0 X%1\t(Move to X - width)").arg(QLatin1String(x))} +
           CutBlock;
}

// The rows of a list as "width x quantity".
QStringList rows(const sawjob_t &job)
{
    QStringList out;
    for (const sawitem_t *row : job.rows)
        out << QStringLiteral("%1 x %2").arg(row->width->text()).arg(row->quantity->value());
    return out;
}

void setWorkX(SawRig &rig, double x)
{
    ZelXPoint position;
    position.x = x;
    position.y = 33;
    rig.core->devDrive()->setWorkPosition(position);
}

} // namespace

class TstKSawCuttingAuto : public QObject
{
    Q_OBJECT

private slots:
    void firstTotal();
    void programWrittenAndLoaded();
    void programFromWorkPosition();
    void listsRoundTrip();
    void storedListsRead();
    void emptyListStoresOnly();
    void noLibraryFolder();
    void jobWriteFails();
    void rowRemoved();
};

void TstKSawCuttingAuto::firstTotal()
{
    SawRig rig;
    KSawCuttingAuto panel(nullptr);
    for (const sawjob_t &job : panel.jobs) {
        QCOMPARE(job.total->text(), QString("Total: 1005.4"));
        QVERIFY(job.rows.isEmpty());
    }
}

void TstKSawCuttingAuto::programWrittenAndLoaded()
{
    SawRig rig(jobItem(0, "first=\"yes\" qty=\"2;3\" width=\"100;\""));
    rig.core->setGVariable(7550, 4);
    setWorkX(rig, 0);
    QVERIFY(QDir().mkpath(SawRig::home() + QStringLiteral("/lib")));
    rig.core->xml_cfg.lib_folder = QStringLiteral("~/lib");
    KSawCuttingAuto panel(nullptr);
    panel.show();
    QCOMPARE(rows(panel.jobs[0]), QStringList({"100 x 2", " x 3"}));
    panel.updateTotal(0);
    // 4 for the first cut, 2 x (4 + 100); the empty width adds nothing.
    QCOMPARE(panel.jobs[0].total->text(), QString("Total: 212.00"));

    panel.generate(0);
    const QString job = SawRig::home() + QStringLiteral("/lib/saw-auto-job.nc");
    QCOMPARE(SawRig::fileBytes(job),
             SawRig::crlf(Start + CutBlock + moveTo(" 104.00") + moveTo(" 208.00") + End));
    QCOMPARE(rig.core->loads, QStringList{job + QStringLiteral(" 1 0 0")});
}

// Without a first cut the pieces start from the work X; widths that are no numbers make no cut.
void TstKSawCuttingAuto::programFromWorkPosition()
{
    SawRig rig(jobItem(2, "first=\"no\" qty=\"1;2;1\" width=\"10.5;x;-20\""));
    rig.core->setGVariable(7550, 1.5);
    setWorkX(rig, 50);
    rig.core->xml_cfg.lib_folder = SawRig::home();
    KSawCuttingAuto panel(nullptr);
    panel.show();
    panel.updateTotal();
    QCOMPARE(panel.jobs[2].total->text(), QString("Total: -6.50"));
    panel.generate(2);
    QCOMPARE(SawRig::fileBytes(SawRig::home() + QStringLiteral("/saw-auto-job.nc")),
             SawRig::crlf(Start + moveTo("  62.00") + moveTo("  43.50") + End));
}

// What the panel stores it reads back; the items are made anew on every store.
void TstKSawCuttingAuto::listsRoundTrip()
{
    SawRig rig(jobItem(1, "first=\"yes\" qty=\"7\" width=\"1\" extra=\"old\""));
    {
        KSawCuttingAuto panel(nullptr);
        panel.show();
        QCOMPARE(rows(panel.jobs[1]), QStringList{"1 x 7"});
        panel.jobs[1].firstCut->setChecked(false);
        panel.addSItem(0);
        panel.addSItem(0);
        panel.jobs[0].rows[0]->width->setText("100");
        panel.jobs[0].rows[0]->quantity->setValue(2);
        panel.jobs[0].rows[1]->width->setText("abc");
        panel.addSItem(3);
        panel.jobs[3].rows[0]->width->setText("25.5");
        panel.jobs[3].firstCut->setChecked(true);
        QCOMPARE(panel.jobs[0].rows[1]->number->text(), QString("2"));
        const int writes = rig.core->xWrites.load();
        panel.accept();
        QTRY_VERIFY(rig.core->xWrites.load() > writes);
    }
    const QStringList expected[] = {
        {"no", "2;1", "100;abc"}, {"no", "7", "1"}, {"no", "", ""}, {"yes", "1", "25.5"}};
    for (int n = 0; n < 4; ++n) {
        KXmlItem *item = rig.core->getItem(QStringLiteral("saw-auto-job-%1").arg(n));
        QVERIFY(item);
        QCOMPARE(QStringList(
                     {item->attribute("first"), item->attribute("qty"), item->attribute("width")}),
                 expected[n]);
        QCOMPARE(item->attribute("extra"), QString());
    }
    KSawCuttingAuto again(nullptr);
    QCOMPARE(rows(again.jobs[0]), QStringList({"100 x 2", "abc x 1"}));
    QCOMPARE(rows(again.jobs[1]), QStringList{"1 x 7"});
    QVERIFY(again.jobs[2].rows.isEmpty());
    QCOMPARE(rows(again.jobs[3]), QStringList{"25.5 x 1"});
    QVERIFY(again.jobs[3].firstCut->isChecked());
    QVERIFY(!again.jobs[0].firstCut->isChecked());
}

// Quantities are held within 1 to 99, an unreadable one leaves its row empty, only as many
// rows as the shorter part list are made, and names without a list number 0 to 3 are ignored.
void TstKSawCuttingAuto::storedListsRead()
{
    SawRig rig(jobItem(0, "first=\"yes\" qty=\"150;0;x;4\" width=\"10;20;30\"") +
               jobItem(4, "qty=\"1\" width=\"5\"") + jobItem(-1, "qty=\"1\" width=\"5\"") +
               "<value name=\"saw-auto-job-x\" qty=\"1\" width=\"5\">0</value>\n"
               "<value name=\"saw-auto-job-\" qty=\"1\" width=\"5\">0</value>\n" +
               jobItem(1, "qty=\"3;;5\" width=\"8\""));
    KSawCuttingAuto panel(nullptr);
    QCOMPARE(rows(panel.jobs[0]), QStringList({"10 x 99", "20 x 1", " x 1"}));
    QCOMPARE(rows(panel.jobs[1]), QStringList{"8 x 3"});
    QVERIFY(panel.jobs[2].rows.isEmpty());
    QVERIFY(panel.jobs[3].rows.isEmpty());
    QVERIFY(panel.jobs[0].firstCut->isChecked());
    QVERIFY(!panel.jobs[1].firstCut->isChecked());

    // undo drops unsaved rows.
    panel.addSItem(2);
    panel.init();
    QVERIFY(panel.jobs[2].rows.isEmpty());
    QCOMPARE(panel.jobs[0].rows.size(), 3);
}

void TstKSawCuttingAuto::emptyListStoresOnly()
{
    SawRig rig(jobItem(0, "first=\"no\" qty=\"1\" width=\"10\""));
    rig.core->xml_cfg.lib_folder = SawRig::home();
    KSawCuttingAuto panel(nullptr);
    panel.show();
    panel.generate(1);
    QVERIFY(!QFile::exists(SawRig::home() + QStringLiteral("/saw-auto-job.nc")));
    QVERIFY(rig.core->loads.isEmpty());
    for (int n = 0; n < 4; ++n)
        QVERIFY(rig.core->getItem(QStringLiteral("saw-auto-job-%1").arg(n)));
    QCOMPARE(rig.core->getItem("saw-auto-job-0")->attribute("width"), QString("10"));

    // A hidden panel stores nothing.
    rig.core->removeItem(QStringLiteral("saw-auto-job-3"));
    panel.hide();
    panel.generate(0);
    QVERIFY(!rig.core->getItem(QStringLiteral("saw-auto-job-3")));
}

void TstKSawCuttingAuto::noLibraryFolder()
{
    SawRig rig(jobItem(0, "qty=\"1\" width=\"10\""));
    rig.core->xml_cfg.lib_folder.clear();
    MessageCollector messages;
    KSawCuttingAuto panel(nullptr);
    panel.generate(0);
    QVERIFY(rig.core->loads.isEmpty());
    QCOMPARE(messages.texts(),
             QStringList{"No library folder is set: the saw job is not written."});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstKSawCuttingAuto::jobWriteFails()
{
    SawRig rig(jobItem(0, "qty=\"1\" width=\"10\""));
    const QString job = SawRig::home() + QStringLiteral("/saw-auto-job.nc");
    QVERIFY(QDir().mkpath(job));
    rig.core->xml_cfg.lib_folder = SawRig::home();
    MessageCollector messages;
    KSawCuttingAuto panel(nullptr);
    panel.generate(0);
    QVERIFY(rig.core->loads.isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().contains(job));
}

// A press on a row's remove button takes that row out and recomputes its list; the numbers of
// the other rows stay.
void TstKSawCuttingAuto::rowRemoved()
{
    SawRig rig(jobItem(0, "first=\"no\" qty=\"1;2;3\" width=\"10;20;30\""));
    rig.core->setGVariable(7550, 0);
    KSawCuttingAuto panel(nullptr);
    panel.resize(900, 400);
    panel.show();
    QCOMPARE(panel.scrollArea->size(), QSize(900, 400));
    QPointer<KSvgButton> middle = panel.jobs[0].rows[1]->remove;
    QTest::mousePress(middle, Qt::LeftButton);
    QTest::mouseRelease(middle, Qt::LeftButton);
    QCOMPARE(rows(panel.jobs[0]), QStringList({"10 x 1", "30 x 3"}));
    QCOMPARE(panel.jobs[0].rows[1]->number->text(), QString("3"));
    QCOMPARE(panel.jobs[0].total->text(), QString("Total: 100.00"));
    QTRY_VERIFY(!middle);

    // The add button appends a row numbered after the list's count.
    QTest::mouseClick(panel.jobs[0].add, Qt::LeftButton);
    QCOMPARE(panel.jobs[0].rows.size(), 3);
    QCOMPARE(panel.jobs[0].rows[2]->number->text(), QString("3"));
}

ZEL_TEST(TstKSawCuttingAuto)
#include "tst_ksawcuttingauto.moc"
