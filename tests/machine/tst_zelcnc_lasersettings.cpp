/*
 * Checks the readers that fill the laser settings from stored items: lasersettings_init for the 15
 * laser modes, tablaser_init for the controller and, with the die board on, for modes held in
 * G-variables, and tabrim2laser_init for the marker. A typical test puts an item with text
 * attributes, calls one reader and compares the members it filled. Many members get a value
 * beforehand, because the readers differ in what a missing or unreadable attribute does: some
 * fields keep the old value, others fall back to a default or to 0.
 */
#include "processreaderrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The readers of the laser presets, the laser controller with its die-board modes and the
// laser marker.
class TstZelCNCLaserSettings : public QObject
{
    Q_OBJECT

private slots:
    void presetItemsCreated();
    void stagePowerTruncatedOrRounded_data();
    void stagePowerTruncatedOrRounded();
    void stageFields();
    void cutItemFields();
    void cutItemWithoutAttributes();
    void modesCreatedWithNumber();
    void controller();
    void controllerDefaults();
    void controllerWithoutItem();
    void headGains_data();
    void headGains();
    void dieBoard();
    void dieBoardOff();
    void dieBoardParameters_data();
    void dieBoardParameters();
    void dieBoardOutside();
    void marker();
    void markerDefaults();
    void markerWithoutItem();
};

// Builds the item name of one stage of a preset: 7 and "cut" give "cnc-preset7-laser-cut".
static QString stageName(int preset, const char *stage)
{
    return QString("cnc-preset%1-laser-%2").arg(preset).arg(QLatin1String(stage));
}

void TstZelCNCLaserSettings::presetItemsCreated()
{
    auto cnc = ProcessReaderCore::make();
    // Preset 7 has three of its stage items; its second pierce stage has none.
    for (const char *stage : {"cut", "pierce1", "pierce3"})
        cnc->put(stageName(7, stage), 0)->setAttribute("height", "1.5");
    // A stage item with a value of its own is set back to 0.
    cnc->put(stageName(3, "pierce1"), 4);
    // Pierce 2 gets its values before the load because the item created for it has no attributes.
    // A stage field without an attribute must keep what it had, here 4 and 80.
    laser_cutting_mode_t *mode7 = cnc->getOrCreateLaserMode(7);
    mode7->pierce[2].height = 4;
    mode7->pierce[2].power = 80;
    // Clears the change mark left by the setup, so that changed() below answers for the reader
    // alone.
    cnc->markSaved();
    cnc->lasersettings_init();
    QVERIFY(cnc->changed());
    for (int preset = 0; preset < 15; ++preset) {
        for (const char *stage : {"cut", "pierce1", "pierce2", "pierce3"}) {
            const KXmlItem *item = cnc->getItem(stageName(preset, stage));
            QVERIFY2(item, qPrintable(stageName(preset, stage)));
            QCOMPARE(item->Value, 0.0);
        }
        QVERIFY(cnc->getLaserMode(preset));
    }
    // 15 is the first number past the range 0 to 14, so neither an item nor a mode may appear for
    // it.
    QVERIFY(!cnc->getItem(stageName(15, "cut")));
    QVERIFY(!cnc->getLaserMode(15));
    // The created item gives mode 7's stage nothing.
    QCOMPARE(mode7->pierce[2].height, 4.0);
    QCOMPARE(int(mode7->pierce[2].power), 80);
    QCOMPARE(mode7->pierce[1].height, 1.5);
    QCOMPARE(mode7->pierce[3].height, 1.5);
    QCOMPARE(mode7->cut.height, 1.5);
}

// The same text gives different numbers by stage: cut and pierce 1 drop the fraction, while pierce
// 2 and 3 round with halves away from zero. So 50.5 is read as 50 or 51, and -2.5 as -2 or -3.
// Treating all stages alike would change the numbers that stored presets load as.
void TstZelCNCLaserSettings::stagePowerTruncatedOrRounded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("powers"); // cut, pierce1, pierce2, pierce3
    QTest::newRow("50.7") << "50.7" << QList<int>{50, 50, 51, 51};
    QTest::newRow("50.5") << "50.5" << QList<int>{50, 50, 51, 51};
    QTest::newRow("-2.5") << "-2.5" << QList<int>{-2, -2, -3, -3};
}

void TstZelCNCLaserSettings::stagePowerTruncatedOrRounded()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, powers);
    auto cnc = ProcessReaderCore::make();
    for (const char *stage : {"cut", "pierce1", "pierce2", "pierce3"}) {
        KXmlItem *item = cnc->put(stageName(2, stage), 0);
        for (const char *name : {"power", "freq", "duty", "gas-type"})
            item->setAttribute(name, value);
    }
    cnc->lasersettings_init();
    const laser_cutting_mode_t *mode = cnc->getLaserMode(2);
    // The order has to match the columns of the powers list. The array index is the stage number,
    // so pierce[0] plays no part here.
    const laser_pierce_cfg *stages[] = {&mode->cut, &mode->pierce[1], &mode->pierce[2], &mode->pierce[3]};
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(int(stages[s]->power), powers.at(s));
        QCOMPARE(int(stages[s]->duty), powers.at(s));
        QCOMPARE(int(stages[s]->gas_type), powers.at(s));
        // The cast reads the low 16 bits as a signed number, so that -2 compares as -2 even where
        // the field holds 65534.
        QCOMPARE(int(qint16(stages[s]->freq)), powers.at(s));
    }
}

// Gives cut and pierce 1 the same nine attributes to show where they part: the cut stage ignores
// time and end-focus, while pierce 1 takes both.
void TstZelCNCLaserSettings::stageFields()
{
    auto cnc = ProcessReaderCore::make();
    const std::initializer_list<std::pair<const char *, const char *>> attributes = {
        {"height", "1.25"}, {"power", "900"},  {"freq", "5000"},
        {"duty", "60"},     {"gas-type", "2"}, {"gas-pressure", "0.8"},
        {"time", "0.4"},    {"focus", "-1.5"}, {"end-focus", "2.5"}};
    cnc->put(stageName(0, "cut"), 0, attributes);
    cnc->put(stageName(0, "pierce1"), 0, attributes);
    laser_cutting_mode_t *mode = cnc->getOrCreateLaserMode(0);
    // 9 and 8 differ from the 0.4 and 2.5 in the item, so an ignored attribute shows as an
    // unchanged field.
    mode->cut.time = 9;
    mode->cut.end_focus = 8;
    mode->pierce[1].duty = 33;
    // Replaces the 60 put in above with a text that is no number; the 33 set before has to survive
    // the load. For this reason duty is compared outside the loop that both stages share.
    cnc->getItem(stageName(0, "pierce1"))->setAttribute("duty", "x");
    cnc->lasersettings_init();
    for (const laser_pierce_cfg *stage : {&mode->cut, &mode->pierce[1]}) {
        QCOMPARE(stage->height, 1.25);
        QCOMPARE(int(stage->power), 900);
        QCOMPARE(int(stage->freq), 5000);
        QCOMPARE(int(stage->gas_type), 2);
        QCOMPARE(stage->gas_pressure, 0.8);
        QCOMPARE(stage->focus, -1.5);
    }
    QCOMPARE(int(mode->cut.duty), 60);
    // The cutting stage has no time and no end focus.
    QCOMPARE(mode->cut.time, 9.0);
    QCOMPARE(mode->cut.end_focus, 8.0);
    QCOMPARE(mode->pierce[1].time, 0.4);
    QCOMPARE(mode->pierce[1].end_focus, 2.5);
    // A number that does not parse leaves the field.
    QCOMPARE(int(mode->pierce[1].duty), 33);
}

// Covers the attributes that only the cut item carries. dyn-duty1 with 11.5 is rounded to 12,
// whereas the duty of the cut stage itself is truncated.
void TstZelCNCLaserSettings::cutItemFields()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put(stageName(4, "cut"), 0,
             {{"dyn-freq0", "100"}, {"dyn-duty0", "10"},      {"dyn-power0", "20"},
              {"dyn-speed0", "30"}, {"dyn-freq1", "101"},     {"dyn-duty1", "11.5"},
              {"dyn-power1", "21"}, {"dyn-speed1", "31"},     {"dyn-freq2", "102"},
              {"dyn-duty2", "12"},  {"dyn-power2", "22"},     {"dyn-speed2", "32"},
              {"dyn-power3", "99"}, {"dyn-speed3", "98"},     {"pierce-type", "2"},
              {"speed", "3000"},    {"speed-y", "2500"},      {"cut-heigth-y", "0.9"},
              {"ramp", "1"},        {"modename", "Steel 2mm"}});
    laser_cutting_mode_t *mode = cnc->getOrCreateLaserMode(4);
    // 7 and 8 would turn into the 99 and 98 of the item if the reader went on to ramp point 3.
    mode->ramp_power[3] = 7;
    mode->ramp_speed[3] = 8;
    cnc->lasersettings_init();
    QCOMPARE((QList<int>{mode->ramp_freq[0], mode->ramp_freq[1], mode->ramp_freq[2]}),
             (QList<int>{100, 101, 102}));
    QCOMPARE((QList<int>{mode->ramp_duty[0], mode->ramp_duty[1], mode->ramp_duty[2]}),
             (QList<int>{10, 12, 12}));
    QCOMPARE((QList<int>{mode->ramp_power[0], mode->ramp_power[1], mode->ramp_power[2]}),
             (QList<int>{20, 21, 22}));
    QCOMPARE((QList<int>{mode->ramp_speed[0], mode->ramp_speed[1], mode->ramp_speed[2]}),
             (QList<int>{30, 31, 32}));
    // Ramp point 3 is not read.
    QCOMPARE(mode->ramp_power[3], 7);
    QCOMPARE(mode->ramp_speed[3], 8);
    QCOMPARE(mode->pierce_type, 2);
    QCOMPARE(mode->speed, 3000.0);
    QCOMPARE(mode->speed_y, 2500.0);
    QCOMPARE(mode->cut_height_y, 0.9);
    QVERIFY(mode->ramp_enabled);
    QCOMPARE(mode->ModeName, QString("Steel 2mm"));
}

// The mode-wide attributes of the cut item follow another rule than the stage fields: a missing or
// unreadable one overwrites the field instead of leaving it. Both the absent speed and the speed-y
// of "fast" end as 0, so loading an item without them wipes what the mode held before.
void TstZelCNCLaserSettings::cutItemWithoutAttributes()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put(stageName(5, "cut"), 0, {{"speed-y", "fast"}});
    laser_cutting_mode_t *mode = cnc->getOrCreateLaserMode(5);
    mode->ModeName = "old";
    mode->speed = 1200;
    mode->speed_y = 1100;
    mode->ramp_enabled = true;
    mode->ramp_power[1] = 5;
    mode->pierce_type = 3;
    cnc->lasersettings_init();
    // Every attribute of the cut item is stored, also when it is missing or no number.
    QCOMPARE(mode->ModeName, QString());
    QCOMPARE(mode->speed, 0.0);
    QCOMPARE(mode->speed_y, 0.0);
    QVERIFY(!mode->ramp_enabled);
    QCOMPARE(mode->ramp_power[1], 0);
    QCOMPARE(mode->pierce_type, 0);
}

void TstZelCNCLaserSettings::modesCreatedWithNumber()
{
    auto cnc = ProcessReaderCore::make();
    // Made before the log capture starts, so mode 3 adds no message: 15 modes less this one give
    // the 14 counted below.
    cnc->getOrCreateLaserMode(3)->ModeName = "kept";
    LogCapture log;
    cnc->lasersettings_init();
    QCOMPARE(log.count("CREATE Laser Mode//"), 14);
    QVERIFY(log.contains("CREATE Laser Mode// 14"));
    QVERIFY(!log.contains("CREATE Laser Mode// 3"));
    QCOMPARE(cnc->getLaserMode(14)->ModeId, 14);
    QCOMPARE(cnc->getLaserMode(3)->ModeId, 3);
}

void TstZelCNCLaserSettings::controller()
{
    auto cnc = ProcessReaderCore::make();
    // Spaces around a number are accepted, as in " 120 ", and "yes" switches a flag on.
    cnc->put("cnc-laser-control-config", 0,
             {{"speed-min", " 120 "}, {"laser-cutting", "yes"},  {"speed-max", "6000"},
              {"pwm-min", "10"},      {"pwm-max", "90"},         {"enabled", "yes"},
              {"laser-on", "1"},      {"laser-beam", "2"},       {"laser-gas1", "3"},
              {"laser-gas2", "4"},    {"laser-air", "5"},        {"laser-o2", "6"},
              {"laser-n2", "7"},      {"channel-air", "1"},      {"channel-o2", "2"},
              {"channel-n2", "3"},    {"ratio-air", "0.5"},      {"ratio-o2", "0.25"},
              {"ratio-n2", "2"},      {"channel", "2"},          {"channel-dac", "3"},
              {"hc-channel", "1"},    {"initial-height", "1.5"}, {"initial-ref", "300"},
              {"max-position", "10"}, {"min-position", "-10"},   {"focus-speed", "800"},
              {"atime", "0.05"},      {"default-die-mode", "4"}});
    LogCapture log;
    cnc->tablaser_init();
    QCOMPARE(cnc->laser_speed_min, 120);
    QVERIFY(cnc->laser_cutting);
    // The command node encoder sees it through the seam.
    QVERIFY(static_cast<const ZelCNCBase &>(*cnc).laserCutting());
    QCOMPARE(cnc->laser_speed_max, 6000);
    QCOMPARE(cnc->laser_pwm_min, 10);
    QCOMPARE(cnc->laser_pwm_max, 90);
    QVERIFY(cnc->laser_enabled);
    QCOMPARE(
        (QList<int>{cnc->laser_out_on, cnc->laser_out_beam, cnc->laser_out_gas1,
                    cnc->laser_out_gas2, cnc->laser_out_air, cnc->laser_out_o2, cnc->laser_out_n2}),
        (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE((QList<int>{cnc->laser_channel_air, cnc->laser_channel_o2, cnc->laser_channel_n2}),
             (QList<int>{1, 2, 3}));
    QCOMPARE(cnc->laser_pwm_channel, 2);
    QCOMPARE(cnc->laser_dac_channel, 3);
    QCOMPARE(cnc->laser_hc_channel, 1);
    // The cast gives both sides of QCOMPARE the same type. 1.5 has an exact binary form, so the
    // conversion loses nothing.
    QCOMPARE(double(cnc->laser_initial_height), 1.5);
    QVERIFY(log.contains("###LaserCfg.InitialHeight= 1.5"));
    QCOMPARE(cnc->laser_initial_ref, 300.0);
    QCOMPARE(cnc->xml_cfg.laser_max_position, 10.0);
    QCOMPARE(cnc->xml_cfg.laser_min_position, -10.0);
    QCOMPARE(cnc->xml_cfg.laser_focus_speed, 800.0);
    QCOMPARE(cnc->xml_cfg.laser_atime, 0.05);
    // The default mode is taken over although no die-board attribute is given; what depends on the
    // die board is the filling of modes from variables.
    QCOMPARE(cnc->laser_mode, 4);
    // What the engines read of it.
    const ZelCNCBase &seam = *cnc;
    QCOMPARE(seam.airRatio(), 0.5);
    QCOMPARE(seam.oxygenRatio(), 0.25);
    QCOMPARE(seam.nitrogenRatio(), 2.0);
    QCOMPARE(seam.laserInitialHeight(), 1.5);
    QCOMPARE(seam.laserDieBoard(), 0);
}

// An item that exists but lacks an attribute, or holds one that does not parse, yields the
// default, and the earlier 5, true and 3 are replaced. "1 20" fails because of the space inside
// it, unlike the " 120 " in controller(), so the minimum speed becomes 0.
void TstZelCNCLaserSettings::controllerDefaults()
{
    auto cnc = ProcessReaderCore::make();
    cnc->laser_speed_min = 5;
    cnc->laser_cutting = true;
    cnc->laser_mode = 3;
    cnc->put("cnc-laser-control-config", 0,
             {{"speed-min", "1 20"}, {"ratio-o2", "x"}, {"focus-speed", "fast"}});
    cnc->tablaser_init();
    QCOMPARE(cnc->laser_speed_min, 0);
    QVERIFY(!cnc->laser_cutting);
    // Some outputs share a default number: both gas outputs get 29, and air, o2 and n2 all get 23.
    QCOMPARE(cnc->laser_out_on, 31);
    QCOMPARE(cnc->laser_out_beam, 30);
    QCOMPARE(cnc->laser_out_gas1, 29);
    QCOMPARE(cnc->laser_out_gas2, 29);
    QCOMPARE(cnc->laser_out_air, 23);
    QCOMPARE(cnc->laser_out_o2, 23);
    QCOMPARE(cnc->laser_out_n2, 23);
    QCOMPARE(double(cnc->laser_ratio_air), 1.0);
    QCOMPARE(double(cnc->laser_ratio_o2), 1.0);
    QCOMPARE(cnc->laser_pwm_channel, 4);
    QCOMPARE(cnc->laser_dac_channel, 8);
    QCOMPARE(cnc->xml_cfg.laser_focus_speed, 1000.0);
    QCOMPARE(cnc->xml_cfg.laser_atime, 0.02);
    QCOMPARE(cnc->laser_probing_speed, 500);
    QCOMPARE(cnc->laser_hc_kp_plus, 60);
    QCOMPARE(cnc->laser_hc_kp_minus, 60);
    QCOMPARE(cnc->laser_hc_ki_plus, 30);
    QCOMPARE(cnc->laser_hc_ki_minus, 30);
    QCOMPARE(cnc->laser_hc_speed, 2000);
    QCOMPARE(cnc->laser_hc_acceleration, 2000);
    QCOMPARE(cnc->laser_mode, 0);
    // calls records the copying of a mode into its variables, which must not happen without the
    // die board.
    QVERIFY(cnc->calls.isEmpty());
}

// A missing item is not the same as one without attributes: the reader then leaves the members
// alone. The output stays at 5 instead of the default 31, and the ratio at 3 instead of 1.
void TstZelCNCLaserSettings::controllerWithoutItem()
{
    auto cnc = ProcessReaderCore::make();
    cnc->laser_out_on = 5;
    cnc->laser_ratio_air = 3;
    cnc->tablaser_init();
    QCOMPARE(cnc->laser_out_on, 5);
    QCOMPARE(double(cnc->laser_ratio_air), 3.0);
    QVERIFY(cnc->calls.isEmpty());
}

// probing-speed is truncated, while the gains, the speed and the acceleration are rounded with
// halves away from zero: 499.9 gives 499, but 1500.5 gives 1501. The "x" of the last row falls
// back to the default 2000.
void TstZelCNCLaserSettings::headGains_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("probing 499.9") << "probing-speed"
                                   << "499.9" << 499;
    QTest::newRow("probing -7.9") << "probing-speed"
                                  << "-7.9" << -7;
    QTest::newRow("kp plus 59.5") << "hc-kp-plus"
                                  << "59.5" << 60;
    QTest::newRow("kp minus 10.4") << "hc-kp-minus"
                                   << "10.4" << 10;
    QTest::newRow("ki plus -2.5") << "hc-ki-plus"
                                  << "-2.5" << -3;
    QTest::newRow("ki minus") << "hc-ki-minus"
                              << "44" << 44;
    QTest::newRow("speed") << "hc-speed"
                           << "1500.5" << 1501;
    QTest::newRow("acceleration") << "hc-acceleration"
                                  << "x" << 2000;
}

void TstZelCNCLaserSettings::headGains()
{
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(int, expected);
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-laser-control-config", 0)->setAttribute(attribute, value);
    cnc->tablaser_init();
    // Has to be built after the read, since the hash holds copies of the numbers. An attribute
    // name missing from it would give 0, which no row expects.
    const QHash<QString, int> read{
        {"probing-speed", cnc->laser_probing_speed},    {"hc-kp-plus", cnc->laser_hc_kp_plus},
        {"hc-kp-minus", cnc->laser_hc_kp_minus},        {"hc-ki-plus", cnc->laser_hc_ki_plus},
        {"hc-ki-minus", cnc->laser_hc_ki_minus},        {"hc-speed", cnc->laser_hc_speed},
        {"hc-acceleration", cnc->laser_hc_acceleration}};
    QCOMPARE(read.value(attribute), expected);
}

// With the die board on, tablaser_init fills modes 0 to 19 from G-variables. A variable's number
// is 12000 + 20 * block + mode, with one block per field, so eight blocks of 20 give the 160
// numbers checked below. 12021 is block 1, mode 1: the speed of mode 1.
void TstZelCNCLaserSettings::dieBoard()
{
    auto cnc = ProcessReaderCore::make();
    // Mode 21 lies outside the 20 modes that the variables cover, so it exists afterwards only
    // because it was selected.
    cnc->put("cnc-laser-control-config", 0, {{"die-board", "1"}, {"default-die-mode", "21"}});
    cnc->setVariable(12021, 2.5);
    cnc->setVariable(12000, 700.9);
    cnc->setVariable(12019, 650);
    cnc->setVariable(12159, 0.75);
    // 12160 and 12161 come right after the last slot, 12159, and hold a 9 that no mode may pick
    // up.
    cnc->setVariable(12160, 9);
    cnc->setVariable(12161, 9);
    // The time of pierce 1 has no block among the variables, so this 3 has to outlast the read.
    cnc->getOrCreateLaserMode(0)->pierce[1].time = 3;
    LogCapture log;
    cnc->tablaser_init();
    QCOMPARE(cnc->laserDieBoard(), 1);
    // G-variables 12000 to 12159, in order.
    QCOMPARE(cnc->dieBoardNumbers.size(), 160);
    QCOMPARE(cnc->dieBoardNumbers.first(), 12000);
    QCOMPARE(cnc->dieBoardNumbers.last(), 12159);
    QCOMPARE(cnc->getLaserMode(1)->speed, 2.5);
    QCOMPARE(int(cnc->getLaserMode(0)->cut.power), 700);
    QCOMPARE(int(cnc->getLaserMode(19)->cut.power), 650);
    QCOMPARE(cnc->getLaserMode(19)->pierce[3].time, 0.75);
    QCOMPARE(cnc->getLaserMode(0)->pierce[1].time, 3.0);
    // Modes 0 to 19 are made, with their numbers; none beyond.
    for (int n = 0; n < 20; ++n)
        QCOMPARE(cnc->getLaserMode(n)->ModeId, n);
    QVERIFY(!cnc->getLaserMode(20));
    // The selected mode is copied into its variables last; it is made when missing.
    QCOMPARE(cnc->calls, QStringList{"cutprocessLaser2vars 21"});
    QVERIFY(log.contains("CREATE Laser Mode// 21"));
}

// Runs the reader twice on one core, first with the die board off and then on. The 2.5 in variable
// 12021 waits through the first run and reaches mode 1 in the second.
void TstZelCNCLaserSettings::dieBoardOff()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-laser-control-config", 0, {{"die-board", "0"}});
    cnc->setVariable(12021, 2.5);
    cnc->tablaser_init();
    // With the die board off tablaser_init makes no mode, so mode 1 would exist only if variable
    // 12021 had been taken.
    QVERIFY(!cnc->getLaserMode(1));
    QVERIFY(cnc->dieBoardNumbers.isEmpty());
    QVERIFY(cnc->calls.isEmpty());

    // Any value but 0 is die-board mode.
    cnc->getItem("cnc-laser-control-config")->setAttribute("die-board", "2");
    cnc->tablaser_init();
    QCOMPARE(cnc->getLaserMode(1)->speed, 2.5);
    QCOMPARE(cnc->calls, QStringList{"cutprocessLaser2vars 0"});
}

// Up to the duty row, each step goes one block and one mode further, which is 21 numbers: 12063 =
// 12000 + 3 * 20 + 3 is the cut height of mode 3. The last row is the end of the range, 12000 + 7
// * 20 + 19. Power, frequency and duty lose their fraction, as 55.5 becomes 55; the other fields
// keep it.
void TstZelCNCLaserSettings::dieBoardParameters_data()
{
    QTest::addColumn<int>("variable");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("expected");
    QTest::newRow("12000 power") << 12000 << 99.9 << 0 << "power" << 99.0;
    QTest::newRow("12021 speed") << 12021 << 2.5 << 1 << "speed" << 2.5;
    QTest::newRow("12042 Y speed") << 12042 << 1800.0 << 2 << "speed_y" << 1800.0;
    QTest::newRow("12063 height") << 12063 << 1.2 << 3 << "height" << 1.2;
    QTest::newRow("12084 Y height") << 12084 << 0.8 << 4 << "cut_height_y" << 0.8;
    QTest::newRow("12105 freq") << 12105 << 5000.7 << 5 << "freq" << 5000.0;
    QTest::newRow("12126 duty") << 12126 << 55.5 << 6 << "duty" << 55.0;
    QTest::newRow("12159 pierce3 time") << 12159 << 0.3 << 19 << "time" << 0.3;
}

void TstZelCNCLaserSettings::dieBoardParameters()
{
    QFETCH(int, variable);
    QFETCH(double, value);
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(double, expected);
    // A plain core without items is enough: setLaserDieBoardParameter finds the mode and the field
    // from the number and makes the mode when it is missing.
    ZelCNC cnc;
    cnc.setLaserDieBoardParameter(variable, value);
    const laser_cutting_mode_t *m = cnc.getLaserMode(mode);
    // Ends the test here if no mode was made, before the table below reads through the pointer.
    QVERIFY(m);
    const QHash<QString, double> read{
        {"power", double(m->cut.power)},   {"speed", m->speed},
        {"speed_y", m->speed_y},           {"height", m->cut.height},
        {"cut_height_y", m->cut_height_y}, {"freq", double(m->cut.freq)},
        {"duty", double(m->cut.duty)},     {"time", m->pierce[3].time}};
    QCOMPARE(read.value(field), expected);
}

// Both numbers lie one step outside the range 12000 to 12159. By the same arithmetic 12160 would
// be block 8, mode 0, so the range must be checked before a mode is made; modes 0 and 19 stay
// absent.
void TstZelCNCLaserSettings::dieBoardOutside()
{
    ZelCNC cnc;
    cnc.setLaserDieBoardParameter(12160, 1);
    cnc.setLaserDieBoardParameter(11999, 1);
    QVERIFY(!cnc.getLaserMode(0));
    QVERIFY(!cnc.getLaserMode(19));
}

// Numbers may have spaces around them, "yes" and "no" are stored as 1 and 0, and a fontSize that
// does not parse gives the default 20.
void TstZelCNCLaserSettings::marker()
{
    auto cnc = ProcessReaderCore::make();
    cnc->rim_laser_control.font12 = "Sans";
    cnc->put("cnc-rimlaser-config", 0,
             {{"speed", " 500 "},
              {"scan", " 0.05 "},
              {"repeat", "3"},
              {"power", "800"},
              {"frequency", "20000"},
              {"font11", "Mono"},
              {"font12", ""},
              {"font13", "Serif"},
              {"fontSize", "x"},
              {"direction", "1"},
              {"fill", "yes"},
              {"outline", "no"},
              {"test", "ABC 123"}});
    cnc->tabrim2laser_init();
    const rim_laser_control_t &rim = cnc->rim_laser_control;
    QCOMPARE(rim.speed, 500);
    QCOMPARE(rim.scan, 0.05);
    QCOMPARE(rim.repeat, 3);
    QCOMPARE(rim.power, 800);
    QCOMPARE(rim.frequency, 20000);
    QCOMPARE(rim.font11, QString("Mono"));
    // An empty font keeps the one before.
    QCOMPARE(rim.font12, QString("Sans"));
    QCOMPARE(rim.font13, QString("Serif"));
    QCOMPARE(rim.font_size, 20);
    QCOMPARE(rim.direction, 1);
    QCOMPARE(rim.fill, 1);
    QCOMPARE(rim.outline, 0);
    QCOMPARE(rim.test_text, QString("ABC 123"));
}

// What a missing or unreadable attribute does depends on the field. The missing speed becomes
// 1000, the unreadable scan drops from 4 to 0, the missing font keeps "Mono", and the missing test
// text clears the old one.
void TstZelCNCLaserSettings::markerDefaults()
{
    auto cnc = ProcessReaderCore::make();
    cnc->rim_laser_control.scan = 4;
    cnc->rim_laser_control.font11 = "Mono";
    cnc->rim_laser_control.test_text = "old";
    cnc->put("cnc-rimlaser-config", 0, {{"scan", "x"}});
    cnc->tabrim2laser_init();
    const rim_laser_control_t &rim = cnc->rim_laser_control;
    QCOMPARE(rim.speed, 1000);
    QCOMPARE(rim.scan, 0.0);
    QCOMPARE(rim.repeat, 1);
    QCOMPARE(rim.power, 1000);
    QCOMPARE(rim.frequency, 1000);
    QCOMPARE(rim.font11, QString("Mono"));
    QCOMPARE(rim.font_size, 20);
    QCOMPARE(rim.direction, 0);
    QCOMPARE(rim.fill, 0);
    QCOMPARE(rim.test_text, QString());
}

void TstZelCNCLaserSettings::markerWithoutItem()
{
    auto cnc = ProcessReaderCore::make();
    // 7 and 9 differ from the defaults 1000 and 1, so a reader that filled in defaults without an
    // item would be noticed.
    cnc->rim_laser_control.speed = 7;
    cnc->rim_laser_control.repeat = 9;
    cnc->tabrim2laser_init();
    QCOMPARE(cnc->rim_laser_control.speed, 7);
    QCOMPARE(cnc->rim_laser_control.repeat, 9);
}

// As the class is declared in this .cpp file, its moc output has to be included after it.
ZEL_TEST(TstZelCNCLaserSettings)
#include "tst_zelcnc_lasersettings.moc"
