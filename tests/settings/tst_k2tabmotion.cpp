/*
 * Runs the motion settings page on a core object that has loaded a profile written for the test,
 * and checks what the page shows, what its accept stores and what reaches the core object and the
 * board. The rig writes the variables file, loads it into the recording core object and then
 * builds and shows the page, in that order. Tests clear the recorded calls before the step they
 * check. Round trips save the document and load it into a new core object and page.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/speedlimits.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <settings/cspeeditem.h>
#include <settings/k2tabmotion.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{

// A core object that records the accelerations set and the board's mailbox records, and
// still does what the real one does with the accelerations.
class MotionPageCore : public ZelCNC
{
public:
    // The helper threads are stopped here, while the overrides and the two lists still exist; left
    // to the base destructor, a thread could still be running after the lists had been destroyed.
    ~MotionPageCore() override { stopHelperThreads(); }
    // Passes the call on after recording it, so that accelerationEntry() gives the value set. Axis
    // 0 with 500 is recorded as "0 500".
    void setAcceleration(int axis, double value) override
    {
        accelerationCalls << QStringLiteral("%1 %2").arg(axis).arg(value);
        ZelCNC::setAcceleration(axis, value);
    }
    // Keeps writes with mask 7 at register 212 of slave 2 and drops the rest; the base method is
    // not called. values[0] is the record's code, values[1] the low and values[2] the high half of
    // its 32-bit value: 0x0008 and 0x0300 give 0x03000008.
    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        if (slave == 2 && first == 212 && mask == 7)
            mailbox << qMakePair(int(values[0]), quint32(values[1]) | (quint32(values[2]) << 16));
    }
    // The values of the mailbox records of `code`.
    QList<quint32> records(int code) const
    {
        QList<quint32> out;
        for (const auto &record : mailbox)
            if (record.first == code)
                out << record.second;
        return out;
    }
    QStringList accelerationCalls;
    QList<QPair<int, quint32>> mailbox;
};

// A profile folder whose variables file holds `items`, a core object that loaded it and the
// motion page shown on it.
struct MotionPageRig {
    explicit MotionPageRig(const QByteArray &items = QByteArray())
    {
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        load();
    }
    void load()
    {
        // The page goes before the core object it works on, and the old core object goes before a
        // new one is made, so the rig never holds two at once. The profile is loaded before the
        // page is built, as the page fills its rows from it.
        page.reset();
        core.reset();
        core = std::make_unique<MotionPageCore>();
        core->loadXmlVariables(folder.path());
        page = std::make_unique<K2TabMotion>();
        page->show();
    }
    // Saves the variables document and loads it into a new core object and page.
    void reload()
    {
        // The save must be on disk before load() destroys this core object and reads the same
        // folder again.
        core->saveXmlXConfig_thread(false);
        load();
    }
    KXmlItem *item(const QString &name) const { return core->getItem(name); }
    QString rowText(int i) const
    {
        // Joins kind, axes, value, minimum, maximum and step; empty axes leave two slashes
        // together, as in "Rapid Speed//9000/100/12000/50". The index must be a valid row, so the
        // tests compare rows.size() first.
        const CSpeedItem *row = page->rows.at(i);
        return QStringList{row->kind->currentText(),
                           row->axes->text(),
                           QString::number(row->value->value()),
                           QString::number(row->minimum->value()),
                           QString::number(row->maximum->value()),
                           QString::number(row->step->value())}
            .join(QLatin1Char('/'));
    }

    // Declared first and so destroyed last: members go in reverse order, the page, the core
    // object, then the folder with the profile.
    QTemporaryDir folder;
    std::unique_ptr<MotionPageCore> core;
    std::unique_ptr<K2TabMotion> page;
};

// A board version report naming `board` (firmware 17.05), as the core object's drain hands
// it on.
void reportMotionBoard(ZelCNC &cnc, const QByteArray &board)
{
    // Builds a 23-byte report: 0x82, 'v', two zero bytes, the version as 5 and then 17, the name
    // in 12 bytes and five zero bytes.
    QByteArray p;
    p += char(0x82);
    p += 'v';
    p += QByteArray(2, 0);
    p += char(5);
    p += char(17);
    // The name takes exactly 12 bytes: a longer one is cut and a shorter one filled with zeros, so
    // "000QX015" gets four.
    p += board.left(12).leftJustified(12, '\0');
    p += QByteArray(5, 0);
    std::vector<unsigned char> data(size_t(p.size()) + 1);
    // The first byte gives the length of what follows, 23 here, and the report starts at the
    // second.
    data[0] = quint8(p.size());
    std::memcpy(data.data() + 1, p.constData(), size_t(p.size()));
    cnc.unknownData(data.data(), int(data.size()) + 4);
}

} // namespace

// The motion page on a real core object over a profile of its own: the speed and acceleration
// rows loaded, written and applied, the settings written with their defaults, the arc ratio,
// the break angle and the override ranges by board.
class TstK2TabMotion : public QObject
{
    Q_OBJECT

private slots:
    void rowsLoadAndApply_data();
    void rowsLoadAndApply();
    void acceptKeepsItemsOfOtherSettings();
    void addedRowAndUndo();
    void rowWithoutAxesSurvivesARestart();
    void defaultsOfToleranceAndSmoothing();
    void toleranceSurvivesARestart();
    void arcRatio_data();
    void arcRatio();
    void breakAngle_data();
    void breakAngle();
    void overrideRangesByBoard_data();
    void overrideRangesByBoard();
    void overridesWithoutItems();
};

// The speed variables come in three groups, from 7030 for feed, 7040 for rapid and 7050 for jog.
// The base number belongs to a row without axes; x, y and z add 1, 2 and 3, so feed xy sets 7031
// and 7032. Acceleration rows list no variables, which leaves their 0.0 in the speed column
// unused.
void TstK2TabMotion::rowsLoadAndApply_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("stored");       // name value min max step after the accept
    QTest::addColumn<QList<int>>("variables"); // the speed G-variables the accept sets
    QTest::addColumn<double>("speed");
    QTest::addColumn<QStringList>("accelerations");

    QTest::newRow("feed xy")
        << QByteArray(
               R"(<value name="motion-feed-speed-xy" min="1" max="1000" step="1">70</value>)")
        << "Feed Speed/xy/70/1/1000/1"
        << "motion-feed-speed-xy 70 1 1000 1" << QList<int>{7031, 7032} << 70.0 << QStringList();
    // Limits the item does not give are filled in as 1, 20000 and 100, shown in the row and stored
    // by the accept.
    QTest::newRow("rapid z without limits")
        << QByteArray(R"(<value name="motion-rapid-speed-z">3000</value>)")
        << "Rapid Speed/z/3000/1/20000/100"
        << "motion-rapid-speed-z 3000 1 20000 100" << QList<int>{7043} << 3000.0 << QStringList();
    // 0 lies below the row's minimum, so the row shows 1, and the accept stores and applies that.
    QTest::newRow("jog value 0 becomes 1")
        << QByteArray(R"(<value name="motion-jog-speed-x" min="1" max="6000" step="10">0</value>)")
        << "Jog Speed/x/1/1/6000/10"
        << "motion-jog-speed-x 1 1 6000 10" << QList<int>{7051} << 1.0 << QStringList();
    QTest::newRow("feed without axes")
        << QByteArray(R"(<value name="motion-feed-speed-" max="20000">12000</value>)")
        << "Feed Speed//12000/1/20000/100"
        << "motion-feed-speed- 12000 1 20000 100" << QList<int>{7030} << 12000.0 << QStringList();
    QTest::newRow("acceleration xy")
        << QByteArray(
               R"(<value name="motion-acceleration-xy" min="100" max="5000" step="50">500</value>)")
        << "Acceleration/xy/500/100/5000/50"
        << "motion-acceleration-xy 500 100 5000 50" << QList<int>{} << 0.0
        << QStringList{"0 500", "1 500"};
    // Upper-case axes are kept in the row and in the item's name, but no acceleration is set for
    // them.
    QTest::newRow("acceleration upper-case XY")
        << QByteArray(R"(<value name="motion-acceleration-XY">800</value>)")
        << "Acceleration/XY/800/1/20000/100"
        << "motion-acceleration-XY 800 1 20000 100" << QList<int>{} << 0.0 << QStringList();
    QTest::newRow("limits not numbers")
        << QByteArray(R"(<value name="motion-feed-speed-z" min="low" max="" step="x">2500</value>)")
        << "Feed Speed/z/2500/1/20000/100"
        << "motion-feed-speed-z 2500 1 20000 100" << QList<int>{7033} << 2500.0 << QStringList();
}

void TstK2TabMotion::rowsLoadAndApply()
{
    QFETCH(QByteArray, items);
    QFETCH(QString, row);
    QFETCH(QString, stored);
    QFETCH(QList<int>, variables);
    QFETCH(double, speed);
    QFETCH(QStringList, accelerations);

    MotionPageRig rig(items);
    QCOMPARE(rig.page->rows.size(), 1);
    QCOMPARE(rig.rowText(0), row);
    // Every speed G-variable of the three groups starts apart from the row's value.
    for (int base : {7030, 7040, 7050})
        for (int n = base; n <= base + 8; ++n)
            rig.core->setVariable(n, -1);
    // Drops whatever was recorded while the profile was loaded, so the calls compared below are
    // the accept's alone.
    rig.core->accelerationCalls.clear();
    rig.page->accept();
    // Variables outside the row's list must still hold -1, which shows that a row sets no axis but
    // its own.
    for (int base : {7030, 7040, 7050})
        for (int n = base; n <= base + 8; ++n)
            QCOMPARE(rig.core->getFVariable(n), variables.contains(n) ? speed : -1.0);
    QCOMPARE(rig.core->accelerationCalls, accelerations);
    // Splits "1 500" into axis 1 and 500 and looks the value up in the core object, so the call is
    // seen to have taken effect and not only to have been made.
    for (const QString &call : accelerations)
        QCOMPARE(rig.core->accelerationEntry(call.section(' ', 0, 0).toInt()),
                 call.section(' ', 1, 1).toDouble());
    const QStringList fields = stored.split(' ');
    KXmlItem *item = rig.item(fields.at(0));
    QVERIFY(item);
    QCOMPARE(item->Value, fields.at(1).toDouble());
    QCOMPARE(item->attribute("min"), fields.at(2));
    QCOMPARE(item->attribute("max"), fields.at(3));
    QCOMPARE(item->attribute("step"), fields.at(4));
    QCOMPARE(item->Maximum, fields.at(3).toDouble());
}

void TstK2TabMotion::acceptKeepsItemsOfOtherSettings()
{
    // Two of the five items have a name the page turns into a row; the other three only resemble
    // one, such as "motion-feedspeed-xy" without the second dash, and must come through the accept
    // untouched.
    MotionPageRig rig(
        R"(<value name="motion-feed-speed-xy" min="1" max="20000" step="10">8000</value>
<value name="motion-feedspeed-xy">7000</value>
<value name="motion-cutting-speed-xy">2400</value>
<value name="motion-rapid-speed-z" min="1" max="6000" step="100">3000</value>
<value name="motion-jogspeed">4000</value>)");
    QCOMPARE(rig.page->rows.size(), 2);
    QCOMPARE(rig.rowText(1), QString("Rapid Speed/z/3000/1/6000/100"));
    // A QPointer turns null when its object is destroyed, so the button's deletion can be watched.
    // The button must outlive its own click, since it is the sender of the signal being handled,
    // and is deleted later from the event loop.
    QPointer<KSvgButton> removed = rig.page->rows.at(1)->remove;
    QTest::mouseClick(removed.data(), Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 1);
    // The pressed button goes once its press has been delivered.
    QVERIFY(removed);
    QTRY_VERIFY(removed.isNull());
    rig.page->accept();
    QVERIFY(!rig.item("motion-rapid-speed-z"));
    QCOMPARE(rig.item("motion-feed-speed-xy")->Value, 8000.0);
    for (const auto &kept : {std::make_pair("motion-feedspeed-xy", 7000.0),
                             std::make_pair("motion-cutting-speed-xy", 2400.0),
                             std::make_pair("motion-jogspeed", 4000.0)}) {
        QVERIFY2(rig.item(kept.first), kept.first);
        QCOMPARE(rig.item(kept.first)->Value, kept.second);
    }
    // And so after a restart.
    rig.reload();
    QVERIFY(!rig.item("motion-rapid-speed-z"));
    QCOMPARE(rig.item("motion-cutting-speed-xy")->Value, 2400.0);
    QCOMPARE(rig.item("motion-feedspeed-xy")->Value, 7000.0);
    QCOMPARE(rig.page->rows.size(), 1);
}

void TstK2TabMotion::addedRowAndUndo()
{
    MotionPageRig rig(
        R"(<value name="motion-acceleration-z" min="10" max="2000" step="10">400</value>)");
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 2);
    QCOMPARE(rig.rowText(1), QString("Feed Speed//1/1/1/1"));
    // Undo drops the row not saved and shows the profile's again.
    rig.page->rows.at(0)->value->setValue(900);
    // The 900 just set has not been accepted, so undo brings back the profile's 400.
    QTest::mouseClick(rig.page->undoButton, Qt::LeftButton);
    QCOMPARE(rig.page->rows.size(), 1);
    QCOMPARE(rig.rowText(0), QString("Acceleration/z/400/10/2000/10"));

    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    CSpeedItem *added = rig.page->rows.last();
    // The blanks around the axis are trimmed: the row applies to z and comes back as "z".
    added->axes->setText(" z ");
    // The maximum goes in before the value: both limits of a new row are 1, and 2000 would lie
    // outside them.
    added->maximum->setValue(6000);
    added->step->setValue(50);
    added->value->setValue(2000);
    rig.core->setVariable(7033, 3000);
    rig.core->accelerationCalls.clear();
    rig.page->accept();
    QCOMPARE(rig.core->getFVariable(7033), 2000.0);
    // The accept applies the unchanged acceleration row as well; z is axis 2.
    QCOMPARE(rig.core->accelerationCalls, QStringList{"2 400"});
    rig.reload();
    QCOMPARE(rig.page->rows.size(), 2);
    QCOMPARE(rig.rowText(0), QString("Acceleration/z/400/10/2000/10"));
    QCOMPARE(rig.rowText(1), QString("Feed Speed/z/2000/1/6000/50"));
}

void TstK2TabMotion::rowWithoutAxesSurvivesARestart()
{
    // A row with no axes sets the general speed of its kind; the operator saved it, so it is
    // there again after a restart, next to a row with axes.
    MotionPageRig rig(
        R"(<value name="motion-rapid-speed-z" min="1" max="6000" step="100">3000</value>)");
    QTest::mouseClick(rig.page->addButton, Qt::LeftButton);
    CSpeedItem *added = rig.page->rows.last();
    added->kind->setCurrentIndex(CSpeedItem::RapidSpeed);
    added->minimum->setValue(100);
    added->maximum->setValue(12000);
    added->step->setValue(50);
    added->value->setValue(9000);
    rig.page->accept();
    QCOMPARE(rig.core->getFVariable(7040), 9000.0);
    rig.reload();
    // The restart applies the saved speed as the page did, and shows the row.
    QCOMPARE(rig.core->getFVariable(7040), 9000.0);
    // The general rapid speed of 9000 does not replace z's own 3000: 7040 and 7043 are set
    // separately.
    QCOMPARE(rig.core->getFVariable(7043), 3000.0);
    QCOMPARE(rig.page->rows.size(), 2);
    QCOMPARE(rig.rowText(0), QString("Rapid Speed/z/3000/1/6000/100"));
    QCOMPARE(rig.rowText(1), QString("Rapid Speed//9000/100/12000/50"));
    // Saved once more, it stays one row.
    rig.page->accept();
    rig.reload();
    QCOMPARE(rig.page->rows.size(), 2);
    QCOMPARE(rig.rowText(1), QString("Rapid Speed//9000/100/12000/50"));
}

void TstK2TabMotion::defaultsOfToleranceAndSmoothing()
{
    MotionPageRig rig;
    // Without items the smoothing shown is level 8 and the tolerance field stays empty; accepting
    // that empty field stores and applies 0.001.
    QCOMPARE(rig.page->smoothFilter->currentText(), QString("20ms (8)"));
    QVERIFY(rig.page->cvTolerance->text().isEmpty());
    rig.page->accept();
    QCOMPARE(rig.item("cnc-constant-velocity-tolerance")->Value, 0.001);
    QCOMPARE(rig.core->cv_tolerance, 0.001);
    QCOMPARE(rig.core->getFVariable(5711), 0.001);
    QCOMPARE(rig.item("cnc-motor-smooth")->TextValue, QString("8;8;8;8;8;8;8;8"));
    QList<quint32> motors;
    // One record for each motor, its number in the top byte and the level in the low bits: motor 3
    // at level 8 is 0x03000008. The order, motor 0 to 7, is compared too.
    for (int motor = 0; motor < 8; ++motor)
        motors << (quint32(motor) << 24 | 8);
    QCOMPARE(rig.core->records(187), motors);

    // A level typed below the least tolerance, and a level chosen while a job runs: stored,
    // nothing sent to the board.
    rig.page->cvTolerance->setText("0.0004");
    rig.page->smoothFilter->setCurrentIndex(2);
    rig.core->mailbox.clear();
    // With work status 2 the accept still stores the level and sets motor_smooth, but sends no
    // record 187. The status is put back to 0 right after it.
    rig.core->setWorkStatus(2);
    rig.page->accept();
    rig.core->setWorkStatus(0);
    // 0.0004 is below the least tolerance, so the value in force does not go under 0.001.
    QCOMPARE(rig.core->cv_tolerance, 0.001);
    QCOMPARE(rig.item("cnc-motor-smooth")->TextValue, QString("3;3;3;3;3;3;3;3"));
    QCOMPARE(rig.core->motor_smooth, 3);
    QVERIFY(rig.core->records(187).isEmpty());
}

void TstK2TabMotion::toleranceSurvivesARestart()
{
    MotionPageRig rig(R"(<value name="cnc-constant-velocity-tolerance">0.01</value>
<text-value name="cnc-motor-smooth">5;5;5;5;5;5;5;5</text-value>)");
    QCOMPARE(rig.page->cvTolerance->text(), QString("0.010000"));
    QCOMPARE(rig.page->smoothFilter->currentText(), QString("2.5ms (5)"));
    rig.page->cvTolerance->setText("0.002");
    rig.page->accept();
    rig.reload();
    QCOMPARE(rig.page->cvTolerance->text(), QString("0.002000"));
    QCOMPARE(rig.core->cv_tolerance, 0.002);
    QCOMPARE(rig.core->getFVariable(5711), 0.002);
}

// The attribute is a divisor held within 1 to 20, and the ratio is its reciprocal: 4 gives 1 / 4 =
// 0.25, 25 is held to 20 and gives 0.05, and text that is no number counts as 1.
void TstK2TabMotion::arcRatio_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<int>("shown");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("accepted"); // the ratio after an accept of the value shown
    QTest::newRow("0") << QByteArray("0") << 1 << 1.0 << 1.0;
    QTest::newRow("4") << QByteArray("4") << 4 << 0.25 << 0.25;
    QTest::newRow("25") << QByteArray("25") << 20 << 0.05 << 0.05;
    QTest::newRow("not a number") << QByteArray("fast") << 1 << 1.0 << 1.0;
}

void TstK2TabMotion::arcRatio()
{
    QFETCH(QByteArray, attribute);
    QFETCH(int, shown);
    QFETCH(double, ratio);
    QFETCH(double, accepted);
    MotionPageRig rig("<value name=\"motion-acc-override\" arc-override=\"" + attribute +
                      "\">40</value>");
    QCOMPARE(rig.page->arcsOverride->value(), shown);
    QCOMPARE(double(rig.core->arc_override_ratio), ratio);
    QCOMPARE(rig.page->accOverride->value(), 40);
    QCOMPARE(AccelerationOverrideRatio.load(), 40.0);
    // 0.5 is a ratio no row expects, so the comparison after the accept passes only if the accept
    // sets it anew from the value shown.
    rig.core->arc_override_ratio = 0.5;
    rig.page->accOverride->setValue(99);
    rig.page->accept();
    QCOMPARE(double(rig.core->arc_override_ratio), accepted);
    QCOMPARE(AccelerationOverrideRatio.load(), 99.0);
    QCOMPARE(rig.item("motion-acc-override")->attribute("arc-override"), QString::number(shown));
    // This ratio is not part of the rig and outlives it, so it is set back to 1.0 for the tests
    // that follow.
    AccelerationOverrideRatio.store(1.0);
}

void TstK2TabMotion::breakAngle_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("degrees");
    // A negative angle is taken as 0, while text that is no number leaves the stored 12 in place.
    QTest::newRow("negative") << "-10" << 0.0;
    QTest::newRow("45") << "45" << 45.0;
    QTest::newRow("not a number keeps 12") << "ten" << 12.0;
}

void TstK2TabMotion::breakAngle()
{
    QFETCH(QString, typed);
    QFETCH(double, degrees);
    MotionPageRig rig(R"(<value name="exact-angle-stop">12</value>)");
    QCOMPARE(rig.page->breakAngle->text(), QString("12.000000"));
    // The item is in degrees and the core object's angle in radians, 12 degrees being about
    // 0.2094. Setting it here lets the row that keeps 12 start with both in agreement.
    rig.core->exact_stop_angle = 12 * M_PI / 180;
    rig.page->breakAngle->setText(typed);
    rig.page->accept();
    QCOMPARE(rig.item("exact-angle-stop")->Value, degrees);
    QVERIFY(std::fabs(rig.core->exactStopAngle() - degrees * M_PI / 180) < 1e-12);
}

void TstK2TabMotion::overrideRangesByBoard_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<bool>("doubled");
    QTest::addColumn<QList<int>>("ranges"); // min spin box, max spin box, value: low and high
    QTest::newRow("QX015") << QByteArray("000QX015") << false
                           << QList<int>{5, 100, 100, 250, 0, 175};
    QTest::newRow("QX006 doubled")
        << QByteArray("000QX006R04A") << true << QList<int>{0, 100, 100, 220, 0, 220};
    QTest::newRow("QX007") << QByteArray("000QX007R000") << false
                           << QList<int>{0, 100, 100, 125, 0, 125};
    QTest::newRow("QX003") << QByteArray("000QX003") << false
                           << QList<int>{0, 100, 100, 125, 0, 175};
    // The board name is matched with case: "qx015" gets the same ranges as the QX012 row and not
    // those of QX015.
    QTest::newRow("qx015 lower-case")
        << QByteArray("000qx015") << false << QList<int>{0, 100, 50, 200, 0, 175};
    QTest::newRow("QX012") << QByteArray("000QX012AB") << false
                           << QList<int>{0, 100, 50, 200, 0, 175};
}

void TstK2TabMotion::overrideRangesByBoard()
{
    QFETCH(QByteArray, board);
    QFETCH(bool, doubled);
    QFETCH(QList<int>, ranges);
    MotionPageRig rig(R"(<value name="motion-overspeed" min="2" max="240" step="5">210</value>)");
    // The doubling flag and the board name must be in place before the page is shown again, since
    // a show chooses the ranges; the rig has already shown the page once, before the board was
    // reported.
    rig.core->xml_cfg.overspeed_2x = doubled;
    reportMotionBoard(*rig.core, board);
    QCOMPARE(rig.core->boardName(), QString::fromLatin1(board));
    rig.page->hide();
    rig.page->show();
    K2TabMotion &page = *rig.page;
    for (QSpinBox *box : {page.g0Min, page.g1Min})
        QCOMPARE((QList<int>{box->minimum(), box->maximum()}), ranges.mid(0, 2));
    for (QSpinBox *box : {page.g0Max, page.g1Max})
        QCOMPARE((QList<int>{box->minimum(), box->maximum()}), ranges.mid(2, 2));
    for (QSpinBox *box : {page.g0Value, page.g1Value})
        QCOMPARE((QList<int>{box->minimum(), box->maximum()}), ranges.mid(4, 2));
    // The jog row keeps its own ranges.
    QCOMPARE((QList<int>{page.jogMax->minimum(), page.jogMax->maximum()}), (QList<int>{50, 500}));
    // The profile's values come in clamped, and are stored so.
    page.accept();
    KXmlItem *item = rig.item("motion-overspeed");
    // The item asks for 2 and 240. QX015 allows 5 to 100 and 100 to 250, so 5 and 240 are stored;
    // QX007 allows 0 to 100 and 100 to 125, so 2 and 125 are.
    QCOMPARE(item->attribute("min"), QString::number(qBound(ranges[0], 2, ranges[1])));
    QCOMPARE(item->attribute("max"), QString::number(qBound(ranges[2], 240, ranges[3])));
    QCOMPARE(item->attribute("step"), QString("5"));
}

void TstK2TabMotion::overridesWithoutItems()
{
    // The first save of a profile without override items keeps the overrides in force
    // (100 % at start); the G0 override moves from its old item to "cnc-gvariable-7079".
    MotionPageRig rig(
        R"(<value name="motion-overspeed-g0" min="10" max="100" step="10">80</value>)");
    QCOMPARE(rig.page->g0Value->value(), 80);
    QCOMPARE(rig.page->jogValue->value(), 100);
    QCOMPARE(rig.page->g1Value->value(), 100);
    rig.page->accept();
    QVERIFY(!rig.item("motion-overspeed-g0"));
    KXmlItem *g0 = rig.item("cnc-gvariable-7079");
    QVERIFY(g0);
    QCOMPARE(g0->Value, 80.0);
    QCOMPARE(g0->attribute("max"), QString("100"));
    KXmlItem *jog = rig.item("jog-overspeed");
    QCOMPARE(jog->Value, 100.0);
    QCOMPARE(jog->attribute("max"), QString("500"));
    QCOMPARE(rig.item("motion-overspeed")->Value, 100.0);
    // A new jog override is stored, and takes effect at the page's next show.
    rig.page->jogValue->setValue(60);
    rig.page->accept();
    QCOMPARE(rig.item("jog-overspeed")->Value, 60.0);
    QCOMPARE(rig.core->getFVariable(7074), 100.0);
    // Hiding comes first because a page already visible would get no new show event.
    rig.page->hide();
    rig.page->show();
    QCOMPARE(rig.core->getFVariable(7074), 60.0);
}

// The class is declared in this source and not in a header, so the generated moc file has to be
// included after it.
ZEL_TEST(TstK2TabMotion)
#include "tst_k2tabmotion.moc"
