/*
 * Feeds XML items to a core's profile readers and checks the codes, speeds, masks and change marks
 * they leave behind. Most tests load items straight into a ReaderCore and run parseXMLs, which can
 * be run again on the same core to see what a repeat keeps, clears or moves. The speed group tests
 * call updateXmlSpeed directly and follow the masks that carry over from one write to the next.
 * The last tests run the whole load over the profile files of a ProfileRig, so the rig has to be
 * built, and its variables file rewritten, before loadXMLs.
 */
#include "profilerig.h"
#include "readerrig.h"

#include <support/logcapture.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <array>
#include <cmath>

// The kinematics reader, the speed groups and the order of the group readers in a load.
class TstZelCNCKinematics : public QObject
{
    Q_OBJECT

private slots:
    void kinematicsCodes();
    // Qt Test runs a slot ending in _data first and then calls the test of the same name once for
    // each row it added, so the two names must stay paired.
    void axesMapping_data();
    void axesMapping();
    void forcedHomingOption();
    void keyItemsLeaveTheMainList();
    void derivedAccelerations();
    void presentAccelerationsStay();
    void speedGroups();
    void speedGroupNames_data();
    void speedGroupNames();
    void readersRunInOrder();
    void fixtureLoadRunsEveryReaderAndChangesNothing();
    void fixtureLoadMarksWhatReadersWrite_data();
    void fixtureLoadMarksWhatReadersWrite();
    void loadedStepsPerUnit();
};

void TstZelCNCKinematics::kinematicsCodes()
{
    ReaderCore cnc;
    // A code other than 0 is set beforehand, so that keeping it can be told apart from resetting
    // it.
    cnc.axis_kinematics[7] = 4;
    cnc.loadItems("<value name=\"cnc-kinematics-a\">2</value>"
                  "<value name=\"cnc-kinematics-4\">5</value>"
                  "<value name=\"cnc-kinematics-b\">7</value>"
                  "<value name=\"cnc-kinematics-c\">-2.5</value>"
                  "<value name=\"cnc-kinematics-6\">2.5</value>"
                  "<value name=\"cnc-kinematics-0\">9</value>"
                  "<value name=\"cnc-kinematics-8\">9</value>");
    cnc.parseXMLs();
    // The lettered item stands in for a missing numbered one, never for a present one.
    QCOMPARE(int(cnc.axis_kinematics[3]), 2);
    QCOMPARE(int(cnc.axis_kinematics[4]), 5);
    // Halves round away from zero: -2.5 becomes -3 here and 2.5 becomes 3 below, where truncation
    // would give -2 and 2.
    QCOMPARE(int(cnc.axis_kinematics[5]), -3);
    QCOMPARE(int(cnc.axis_kinematics[6]), 3);
    // No item for 7: it keeps its code. 0 to 2 and 8 are not read.
    QCOMPARE(int(cnc.axis_kinematics[7]), 4);
    QCOMPARE(int(cnc.axis_kinematics[0]), 0);
    QCOMPARE(int(cnc.axis_kinematics[8]), 0);
    QCOMPARE(cnc.kinematicsKind(6), 3);
}

void TstZelCNCKinematics::axesMapping_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<QList<int>>("mapping");
    // The entries stand for x, y, z, a, b, c, u and v in that order. Without the item the reader
    // writes a default mapping, with the linear code 9 for both u and v.
    QTest::newRow("no item") << QString() << QList<int>{0, 1, 2, 3, 4, 5, 9, 9};
    // The texts x1, y1 and c1 give 0, 1 and 5, a2 to c2 give 6 to 8, linear gives 9 and rotational
    // 10. The w attribute has no entry in the result.
    QTest::newRow("every code")
        << "<value name=\"cnc-controller-axes-mapping\" x=\"y1\" y=\"x1\" z=\"c1\" a=\"a2\" "
           "b=\"b2\" c=\"c2\" u=\"linear\" v=\"rotational\" w=\"z1\">0</value>"
        << QList<int>{1, 0, 5, 6, 7, 8, 9, 10};
    // Once the item exists the defaults no longer apply: an absent attribute gives 0, the same
    // code as x1, so only a, with b1, differs.
    QTest::newRow("no attributes map to 0")
        << "<value name=\"cnc-controller-axes-mapping\" a=\"b1\">0</value>"
        << QList<int>{0, 0, 0, 4, 0, 0, 0, 0};
    QTest::newRow("upper case is unknown")
        << "<value name=\"cnc-controller-axes-mapping\" x=\"X1\" y=\"y1\" z=\"Linear\">0</value>"
        << QList<int>{0, 1, 0, 0, 0, 0, 0, 0};
}

void TstZelCNCKinematics::axesMapping()
{
    QFETCH(QString, items);
    QFETCH(QList<int>, mapping);
    ReaderCore cnc;
    // 7 is in none of the expected defaults, so the row without an item proves that they are
    // written and not just left over.
    cnc.axes_mapping.fill(7);
    cnc.loadItems(items);
    cnc.parseXMLs();
    QCOMPARE(QList<int>(cnc.axes_mapping.begin(), cnc.axes_mapping.end()), mapping);
}

void TstZelCNCKinematics::forcedHomingOption()
{
    ReaderCore cnc;
    // Set to true first, because a missing item must leave the option as it was, while an item
    // that is present decides it either way. Only the exact lower-case "yes" turns it on; "Yes"
    // turns it off.
    cnc.xml_cfg.forced_homing_emergency = true;
    cnc.parseXMLs();
    QVERIFY(cnc.xml_cfg.forced_homing_emergency);
    cnc.loadItems("<value name=\"forced-homing-dialog\" emergency=\"Yes\">0</value>");
    cnc.parseXMLs();
    QVERIFY(!cnc.xml_cfg.forced_homing_emergency);
    cnc.getItem("forced-homing-dialog")->setAttribute("emergency", QStringLiteral("yes"));
    cnc.parseXMLs();
    QVERIFY(cnc.xml_cfg.forced_homing_emergency);
}

void TstZelCNCKinematics::keyItemsLeaveTheMainList()
{
    ReaderCore cnc;
    cnc.loadConfigItems("<item name=\"k1\" type=\"key\" address=\"inputs\" number=\"3\"/>"
                        "<item name=\"out\" type=\"key\" address=\"outputs\" number=\"4\"/>"
                        "<item name=\"led\" type=\"led\" address=\"inputs\" number=\"5\"/>"
                        "<item name=\"k2\" type=\"key\" address=\"inputs\" number=\"6\"/>");
    const int before = cnc.configItems.size();
    // A leftover entry from before the run: the size of 2 below holds only if the reader empties
    // the list before filling it.
    cnc.key_items.append(KXmlItem());
    cnc.parseXMLs();
    QCOMPARE(cnc.key_items.size(), 2);
    // The keys come out in the reverse of their order in the main list. Both the key type and the
    // inputs address are needed, so "out" and "led" stay behind.
    QCOMPARE(cnc.key_items.at(0).attribute("name"), QString("k2"));
    QCOMPARE(cnc.key_items.at(1).attribute("name"), QString("k1"));
    QCOMPARE(cnc.configItems.size(), before - 2);
    QStringList left;
    for (const KXmlItem &item : cnc.configItems)
        left << item.attribute("name");
    QVERIFY(left.contains("out"));
    QVERIFY(left.contains("led"));
    QVERIFY(!left.contains("k1"));
    // A second run finds no key item left in the main list.
    cnc.parseXMLs();
    // The list is emptied again and the first run has already moved k1 and k2 out, so they are now
    // in neither list. Keys needed after another run have to be loaded into the main list again.
    QVERIFY(cnc.key_items.isEmpty());
}

void TstZelCNCKinematics::derivedAccelerations()
{
    ReaderCore cnc;
    cnc.loadItems("<value name=\"motion-acceleration-xy\">250</value>"
                  "<value name=\"motion-acceleration-z\">80</value>");
    // The capture has to exist before the readers run, as the messages counted below are logged
    // during parseXMLs.
    LogCapture log;
    cnc.parseXMLs();
    // Adding the missing items marks the variables as changed; when nothing has to be derived the
    // mark stays off, as the next test shows.
    QVERIFY(cnc.registry().variablesChanged());
    for (const char *name : {"jog-acceleration-xy", "rapid-acceleration-xy"}) {
        QVERIFY2(cnc.getItem(name), name);
        QCOMPARE(cnc.getItem(name)->Value, 250.0);
    }
    for (const char *name : {"jog-acceleration-z", "rapid-acceleration-z"}) {
        QVERIFY2(cnc.getItem(name), name);
        QCOMPARE(cnc.getItem(name)->Value, 80.0);
    }
    QCOMPARE(log.count("addItem(jog-acceleration-xy,it1->value());"), 1);
    QVERIFY(log.contains("250"));
}

void TstZelCNCKinematics::presentAccelerationsStay()
{
    ReaderCore cnc;
    // The z group has a jog value but no motion value. Only the motion item serves as a source, so
    // the 10 must not spread to the rapid item.
    cnc.loadItems("<value name=\"motion-acceleration-xy\">250</value>"
                  "<value name=\"jog-acceleration-xy\">100</value>"
                  "<value name=\"rapid-acceleration-xy\">300</value>"
                  "<value name=\"jog-acceleration-z\">10</value>");
    cnc.parseXMLs();
    QVERIFY(!cnc.registry().variablesChanged());
    QCOMPARE(cnc.getItem("jog-acceleration-xy")->Value, 100.0);
    QCOMPARE(cnc.getItem("rapid-acceleration-xy")->Value, 300.0);
    // Without the motion item nothing is derived.
    QVERIFY(!cnc.getItem("rapid-acceleration-z"));
}

// Axes set explicitly keep their values against later group-wide writes.
void TstZelCNCKinematics::speedGroups()
{
    ReaderCore cnc;
    // -1 is never written by the calls below, so a variable still holding it was not touched.
    for (int n = 7030; n <= 7038; ++n)
        cnc.setVariable(n, -1);
    cnc.updateXmlSpeed(7030, 8, "xz", 100);
    // Bit 0 is x and bit 2 is z, so "xz" gives 1 + 4 = 5. The variable of an axis is the base + 1
    // + its bit number: 7031 and 7033.
    QCOMPARE(cnc.speed_masks.at(0).mask, 5);
    QCOMPARE(cnc.getFVariable(7031), 100.0);
    QCOMPARE(cnc.getFVariable(7033), 100.0);
    for (int n : {7030, 7032, 7034, 7035, 7036, 7037, 7038})
        QCOMPARE(cnc.getFVariable(n), -1.0);

    cnc.updateXmlSpeed(7030, 8, "", 200);
    QCOMPARE(cnc.getFVariable(7031), 100.0);
    QCOMPARE(cnc.getFVariable(7033), 100.0);
    // The group-wide write also reaches the base 7030 itself, which the write for named axes left
    // alone.
    for (int n : {7030, 7032, 7034, 7035, 7036, 7037, 7038})
        QCOMPARE(cnc.getFVariable(n), 200.0);
    // A group-wide write adds no bits, so the axes it filled stay open to the next one.
    QCOMPARE(cnc.speed_masks.at(0).mask, 5);

    // No recognised character: nothing is written and no bit is set.
    cnc.updateXmlSpeed(7030, 8, "6", 300);
    // A text with no known axis must not be mistaken for a group-wide write, which would put 300
    // in the axes whose bits are clear.
    for (int n = 7030; n <= 7038; ++n)
        QVERIFY(cnc.getFVariable(n) != 300.0);
    QCOMPARE(cnc.speed_masks.at(0).mask, 5);

    // The other groups keep their own masks; a count limits the group-wide write.
    cnc.setVariable(7044, -1);
    // With a count of 3 the last variable written is 7040 + 3 = 7043, and 7044 keeps its marker.
    cnc.updateXmlSpeed(7040, 3, "", 50);
    QCOMPARE(cnc.getFVariable(7043), 50.0);
    QCOMPARE(cnc.getFVariable(7044), -1.0);
    QCOMPARE(cnc.speed_masks.at(1).mask, 0);
    // A base without a group is written all the same.
    cnc.updateXmlSpeed(7060, 8, "y", 7);
    QCOMPARE(cnc.getFVariable(7062), 7.0);
    // There is no mask here to remember that y was set explicitly, so the group-wide write
    // replaces 7 with 8. A count of 2 just reaches 7062.
    cnc.updateXmlSpeed(7060, 2, "", 8);
    QCOMPARE(cnc.getFVariable(7062), 8.0);
}

void TstZelCNCKinematics::speedGroupNames_data()
{
    QTest::addColumn<QString>("axes");
    QTest::addColumn<int>("mask");
    QTest::newRow("letters") << "abc" << (8 | 16 | 32);
    // Digits 0 to 5 are bits 0 to 5, the same bits as x, y, z, a, b and c: 1 + 2 + 4 + 8 + 16 + 32
    // = 63.
    QTest::newRow("digits 0 to 5") << "012345" << 63;
    // The digits skip 6, so 7 is bit 6 and 8 is bit 7, one lower than the digit.
    QTest::newRow("7 and 8") << "78" << (64 | 128);
    QTest::newRow("6 and 9 are none") << "69" << 0;
    QTest::newRow("u and v are none") << "uvw" << 0;
    QTest::newRow("upper case is none") << "XYZ" << 0;
    // The text is searched character by character; of "speed of y" only the y names an axis, which
    // gives bit 1.
    QTest::newRow("anywhere in the text") << "speed of y" << 2;
}

void TstZelCNCKinematics::speedGroupNames()
{
    QFETCH(QString, axes);
    QFETCH(int, mask);
    ReaderCore cnc;
    for (int n = 7051; n <= 7058; ++n)
        cnc.setVariable(n, -1);
    cnc.updateXmlSpeed(7050, 8, axes, 5);
    QCOMPARE(cnc.speed_masks.at(2).mask, mask);
    // Variable 7051 + i belongs to bit i: for "78" only 7057 and 7058 get 5, and a mask of 0
    // leaves all eight at -1.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(cnc.getFVariable(7051 + i), (mask & (1 << i)) ? 5.0 : -1.0);
}

// The loader's readers, written out by hand from the order of the profile load.
static const QStringList LoadOrder = {
    "parseXMLs",
    "vestrum_init",
    "nesting_init",
    "customsensors_init",
    "lasersettings_init",
    "tabhardpendant_init",
    "tabpids_init",
    "tabqx5_init",
    "tabplasma_init",
    "tabgascutting_init",
    "tabcutcharts_init",
    "tab3dvisualisation_init",
    "tabmotion_init",
    "tabxhc_init",
    "tabscreen_init",
    "tabsurfacemeasure_init",
    "dxfsettings_init",
    "tabdrivescfg_init",
    "tablimits_init",
    "tabmpgnputs_init",
    "tabiomapping_init",
    "tabadcmapping_init",
    "tabnetwork_init",
    "tabgcodes_init",
    "tabprobingcfg_init",
    "tabpreferences_init",
    "tabstartstop_init",
    "tabthc_init",
    "tabspindle_init",
    "tabtools_init",
    "tablathe_init",
    "tablaser_init",
    "tabknife_init",
    "tabcamera_init",
    "tabflatbedcorrection_init",
    "tabheightmap_init",
    "tab3dprinter_init",
    "tabrim2laser_init",
    "tabexhaustcontrol_init",
    "tabhotkey_init",
    "tabqx5_init",
    "tabhardwarecommon_init",
    "tabpidanalogue_init",
    "tabpulsedir_init",
    "tabxmodbus_init",
    "dxf_options_init",
    "updateWheels",
    "tabiomapping_init",
    "tabtoollengthmeasure_init",
    "tab3dvisualisation_init",
    "tabatc_init",
    "tabgearcutting_init",
    "tabhardkey_init",
    "tabkeypanel_init",
    "uisettings_init",
};

void TstZelCNCKinematics::readersRunInOrder()
{
    // Three readers, tabqx5_init, tabiomapping_init and tab3dvisualisation_init, run twice in one
    // load, so the 55 entries hold 52 different names and must not be reduced to a set.
    QCOMPARE(LoadOrder.size(), 55);
    ReaderCore cnc;
    cnc.runReaders();
    QCOMPARE(cnc.readers, LoadOrder);
    // A second run repeats them.
    cnc.runReaders();
    // The recorded names add up over the runs: 2 × 55 = 110.
    QCOMPARE(cnc.readers.size(), 110);
}

void TstZelCNCKinematics::fixtureLoadRunsEveryReaderAndChangesNothing()
{
    ProfileRig rig;
    ReaderCore cnc;
    cnc.loadXMLs();
    QCOMPARE(cnc.readers, LoadOrder);
    // This flag covers only what the readers change; the registry's mark below also covers the
    // loader's own additions, so the two can differ.
    QVERIFY(!cnc.changedByReaders);
    // The loader still saves the items it adds itself.
    QVERIFY(cnc.registry().variablesChanged());
}

// Items added to the fixture's variables file, and whether the readers must mark the document.
void TstZelCNCKinematics::fixtureLoadMarksWhatReadersWrite_data()
{
    // The speed of v is left out here so that each row can add its own, a number or a text.
    const QString speeds =
        " max-speed-x=\"1\" max-speed-y=\"2\" max-speed-z=\"3\" max-speed-a=\"4\""
        " max-speed-b=\"5\" max-speed-c=\"6\" max-speed-u=\"7\"";
    QTest::addColumn<QString>("items");
    QTest::addColumn<bool>("changed");
    QTest::newRow("items only read")
        << "<value name=\"cnc-controller-axes-mapping\" x=\"x1\">0</value>"
           "<value name=\"cnc-kinematics-3\">1</value>"
           "<value name=\"cnc-pulses-per-unit-0\">800</value>"
           "<value name=\"motion-overspeed\">120</value>"
           "<value name=\"working-area-max-x\">1000</value>"
           "<text-value name=\"cnc-controller-axes-configuration\"" +
               speeds + " max-speed-v=\"8\">xyz</text-value>"
        << false;
    // "fast" is no number, so the reader writes that speed anew and the document counts as
    // changed; the row above, with 8 in its place, leaves it unchanged.
    QTest::newRow("a speed rewritten") << "<text-value name=\"cnc-controller-axes-configuration\"" +
                                              speeds + " max-speed-v=\"fast\">xyz</text-value>"
                                       << true;
    // The jog and rapid items for z are missing and get created from this 80, which is a change.
    QTest::newRow("an acceleration derived")
        << "<value name=\"motion-acceleration-z\">80</value>" << true;
}

void TstZelCNCKinematics::fixtureLoadMarksWhatReadersWrite()
{
    QFETCH(QString, items);
    ProfileRig rig;
    QByteArray bytes = ProfileRig::variables("main");
    // The items go in just before the closing tag, which keeps them inside the root element and
    // the file well formed.
    bytes.replace("</zelcnc-variables>", items.toUtf8() + "</zelcnc-variables>");
    writeTestFile(rig.path("cnc-variables.xml"), bytes);
    ReaderCore cnc;
    cnc.loadXMLs();
    QCOMPARE(cnc.readers, LoadOrder);
    QTEST(cnc.changedByReaders, "changed");
}

// The steps per unit the load leaves are those of the drives reader, rotary axes in the
// interpreter's angular unit.
void TstZelCNCKinematics::loadedStepsPerUnit()
{
    ProfileRig rig;
    QByteArray bytes = ProfileRig::variables("main");
    bytes.replace("</zelcnc-variables>", "<value name=\"cnc-pulses-per-unit-0\">800</value>"
                                         "<value name=\"cnc-dimension-angular-step\">0.01</value>"
                                         "<value name=\"cnc-dimension-e-gears-ratio-3\">2</value>"
                                         "</zelcnc-variables>");
    writeTestFile(rig.path("cnc-variables.xml"), bytes);
    ReaderCore cnc;
    cnc.loadXMLs();
    QCOMPARE(double(cnc.axisPulsesPerUnit[0]), 800.0);
    QCOMPARE(cnc.getFVariable(5530), 800.0);
    // An angular step of 0.01 degrees makes 1 / 0.01 = 100 steps per degree, and the ratio of 2 on
    // axis 3 halves that to 50. Per radian this is 50 × 180 / π, about 2864.79.
    QCOMPARE(double(cnc.axisPulsesPerUnit[3]), 50 * 180 / M_PI);
    // The variables from 5530 on keep rotary axes in steps per degree, unlike axisPulsesPerUnit.
    // Axis 4 has no ratio item and stays at the full 100.
    QCOMPARE(cnc.getFVariable(5533), 50.0);
    QCOMPARE(cnc.getFVariable(5534), 100.0);
}

ZEL_TEST(TstZelCNCKinematics)
#include "tst_zelcnc_kinematics.moc"
