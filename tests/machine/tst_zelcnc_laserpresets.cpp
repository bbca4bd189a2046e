/*
 * Checks how a laser mode travels to the preset edit items, back from them, and into the stored
 * preset items of the modes. Each test builds its own core, so no state passes from one to the
 * next. G-variable 8472 ties the parts together: it names the mode the edits belong to, so it is
 * set before the items are stored or switched. The edit items hold one mode at a time, while
 * lasersettings_save writes preset items for 15 modes.
 */
#include "laserrig.h"

#include <support/logcapture.h>

#include <QtTest>
#include <support/zeltestregistry.h>

#include <QJsonObject>

// The edited laser mode on the laser screens: the preset edit items, G-variable 8473 and
// string variable 8474 shown from a mode and taken back into it, the switch of the edited mode
// through G-variable 8472, and each mode's preset items.
class TstZelCNCLaserPresets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the _data slot first and then runs the slot of the same name once per row, so
    // the two names have to change together.
    void editItemsFromMode_data();
    void editItemsFromMode();
    void editItemsBackIntoMode();
    void rampTexts_data();
    void rampTexts();
    void missingEditItemKeepsField_data();
    void missingEditItemKeepsField();
    void reloadSameMode();
    void reloadAnotherMode();
    void writingTheVariableSwitches();
    void presetItemsOfModes();
};

namespace {

// Mode 2 of the edit tests: speed 70.5, ramp powers 10, 20, 30, 40.
laser_cutting_mode_t *presetMode(ZelCNC &cnc)
{
    // Fields not set here keep what a new mode starts with, and the tests rely on it: the power of
    // pierce 1 and the ramp frequency and duty are expected to read 0.
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(2);
    mode->ModeName = QStringLiteral("Steel 2");
    mode->speed = 70.5;
    mode->speed_y = 60;
    mode->cut.height = 1.5;
    mode->cut_height_y = 1.25;
    mode->cut.power = 900;
    mode->cut.gas_type = 2;
    mode->pierce[1].freq = 5000;
    mode->pierce[2].time = 0.75;
    mode->pierce[3].end_focus = -1.5;
    mode->pierce_type = 3;
    mode->ramp_enabled = false;
    const int powers[] = {10, 20, 30, 40};
    const int speeds[] = {25, 50, 75, 100};
    for (int j = 0; j < 4; ++j) {
        mode->ramp_power[j] = powers[j];
        mode->ramp_speed[j] = speeds[j];
    }
    return mode;
}

QString preset(const char *name)
{
    return QStringLiteral("preset-laser-") + QLatin1String(name);
}

} // namespace

void TstZelCNCLaserPresets::editItemsFromMode_data()
{
    QTest::addColumn<bool>("speedItem");
    QTest::newRow("with the cut speed item") << true;
    QTest::newRow("without it") << false;
}

void TstZelCNCLaserPresets::editItemsFromMode()
{
    QFETCH(bool, speedItem);
    LaserPresetCore cnc;
    // The items start at 7, a number that no checked field of the mode has, so a 7 read later
    // means that the item was not written.
    addLaserEditItems(cnc, 7.0);
    if (!speedItem)
        cnc.removeItem(preset("cut-speed"));
    cnc.removeItem(preset("pierce2-duty"));
    cnc.setVariable(8472, 2);
    // The ramp flag starts at 1 because the mode has its ramp off; the 0 expected below can then
    // only come from a write by saveLaserMode2Preset.
    cnc.setVariable(8473, 1);
    cnc.saveLaserMode2Preset(presetMode(cnc));

    // Written only where the item exists.
    QCOMPARE(laserItemValue(cnc, preset("cut-speed")), speedItem ? 70.5 : -999.0);
    QVERIFY(!cnc.getItem(preset("pierce2-duty")));
    // Made when missing.
    QCOMPARE(laserItemValue(cnc, preset("cut-speed-y")), 60.0);
    QCOMPARE(laserItemValue(cnc, preset("cut-height-y")), 1.25);
    QCOMPARE(laserItemText(cnc, preset("ramp-power")), QStringLiteral("10;20;30;40"));
    QCOMPARE(laserItemText(cnc, preset("ramp-speed")), QStringLiteral("25;50;75;100"));
    QCOMPARE(laserItemText(cnc, preset("ramp-freq")), QStringLiteral("0;0;0;0"));
    QCOMPARE(laserItemText(cnc, preset("ramp-duty")), QStringLiteral("0;0;0;0"));
    // The items that exist show the mode.
    QCOMPARE(laserItemValue(cnc, preset("cut-height")), 1.5);
    QCOMPARE(laserItemValue(cnc, preset("cut-power")), 900.0);
    QCOMPARE(laserItemValue(cnc, preset("cut-gas-type")), 2.0);
    QCOMPARE(laserItemValue(cnc, preset("pierce1-freq")), 5000.0);
    QCOMPARE(laserItemValue(cnc, preset("pierce2-time")), 0.75);
    QCOMPARE(laserItemValue(cnc, preset("pierce3-end-focus")), -1.5);
    QCOMPARE(laserItemValue(cnc, preset("cut-pierce-type")), 3.0);
    // The mode never set this field, so its 0 has to replace the starting 7: zero values are
    // written, not skipped.
    QCOMPARE(laserItemValue(cnc, preset("pierce1-power")), 0.0);
    QCOMPARE(laserItemText(cnc, preset("mode-name")), QStringLiteral("Steel 2"));
    // The ramp flag and the name follow the mode.
    QCOMPARE(cnc.getFVariable(8473), 0.0);
    QCOMPARE(cnc.getSVariable(8474), QStringLiteral("Steel 2"));
}

// Sends mode 2 through the items into a new mode 9, so what mode 9 holds can only have come by way
// of the items or G-variable 8473. Later steps overwrite single items to check the number
// conversion, and the last one calls writeLaserMode without an argument.
void TstZelCNCLaserPresets::editItemsBackIntoMode()
{
    LaserPresetCore cnc;
    addLaserEditItems(cnc);
    cnc.setVariable(8472, 2);
    cnc.saveLaserMode2Preset(presetMode(cnc));
    laser_cutting_mode_t *fresh = cnc.getOrCreateLaserMode(9);
    cnc.writeLaserMode(fresh);
    QCOMPARE(fresh->speed, 70.5);
    QCOMPARE(fresh->cut.height, 1.5);
    QCOMPARE(int(fresh->cut.power), 900);
    QCOMPARE(int(fresh->pierce[1].freq), 5000);
    QCOMPARE(fresh->pierce[2].time, 0.75);
    QCOMPARE(fresh->pierce[3].end_focus, -1.5);
    QCOMPARE(fresh->pierce_type, 3);
    for (int j = 0; j < 4; ++j)
        QCOMPARE(fresh->ramp_power[j], 10 * (j + 1));
    QCOMPARE(fresh->ramp_enabled, false);
    // The second speed and height and the name do not go back.
    QCOMPARE(fresh->speed_y, 0.0);
    QCOMPARE(fresh->cut_height_y, 0.0);
    QCOMPARE(fresh->ModeName, QString());

    // Whole fields truncated toward zero, kept in their widths; 8473 rounded.
    cnc.setItem(preset("cut-power"), 900.9);
    // Truncation drops the fraction on both sides of zero: 900.9 becomes 900 and -3.7 becomes -3,
    // where rounding would give 901 and -4.
    cnc.setItem(preset("pierce1-freq"), -3.7);
    cnc.setItem(preset("cut-gas-type"), 258.0);
    // A duty keeps 16 bits, so 70000 - 65536 = 4464; the gas code above keeps 8, so 258 - 256 = 2.
    cnc.setItem(preset("pierce3-duty"), 70000.0);
    cnc.setItem(preset("cut-pierce-type"), 2.6);
    cnc.setVariable(8473, 0.6);
    cnc.writeLaserMode(fresh);
    QCOMPARE(int(fresh->cut.power), 900);
    QCOMPARE(int(fresh->pierce[1].freq), -3);
    QCOMPARE(int(fresh->cut.gas_type), 2);
    QCOMPARE(int(fresh->pierce[3].duty), 4464);
    QCOMPARE(fresh->pierce_type, 2);
    QCOMPARE(fresh->ramp_enabled, true);

    // Without a mode the edited one (G-variable 8472) takes them.
    cnc.setItem(preset("cut-speed"), 12.0);
    cnc.writeLaserMode();
    QCOMPARE(cnc.getLaserMode(2)->speed, 12.0);
    QCOMPARE(fresh->speed, 70.5);
}

// The rows show two levels of failure. A text that does not split into exactly four parts is
// dropped whole, and the mode keeps 5, 6, 7, 8. With four parts each is read on its own, and one
// that gives no finite number becomes 100 without touching its neighbours.
void TstZelCNCLaserPresets::rampTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("values");
    const QVector<int> before{5, 6, 7, 8};
    QTest::newRow("four parts") << "10;20;30;40" << QVector<int>{10, 20, 30, 40};
    QTest::newRow("an empty part") << "10;20;;40" << QVector<int>{10, 20, 100, 40};
    QTest::newRow("three parts") << "1;2;3" << before;
    QTest::newRow("five parts") << "1;2;3;4;5" << before;
    QTest::newRow("empty text") << "" << before;
    QTest::newRow("no numbers") << "a;b;c;d" << QVector<int>{100, 100, 100, 100};
    // Ramp values are rounded, unlike the power, frequency and duty items, which writeLaserMode
    // truncates.
    QTest::newRow("rounded, halves away from zero")
        << "1.5;-2.5;2.4;7" << QVector<int>{2, -3, 2, 7};
    // 1e400 is beyond the range of a double, so it ends like inf and nan; the 3 beside them is
    // still taken.
    QTest::newRow("no finite numbers") << "inf;nan;1e400;3" << QVector<int>{100, 100, 100, 3};
}

void TstZelCNCLaserPresets::rampTexts()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, values);
    LaserPresetCore cnc;
    addLaserEditItems(cnc);
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(1);
    for (int j = 0; j < 4; ++j) {
        mode->ramp_freq[j] = 5 + j;
        mode->ramp_duty[j] = 5 + j;
    }
    cnc.addItem(preset("ramp-freq"), text);
    cnc.writeLaserMode(mode);
    QCOMPARE(QVector<int>(mode->ramp_freq, mode->ramp_freq + 4), values);
    // A missing ramp item leaves its values.
    QCOMPARE(QVector<int>(mode->ramp_duty, mode->ramp_duty + 4), (QVector<int>{5, 6, 7, 8}));
}

// Pairs an item with the JSON key of the field it fills. Swapping hyphens for underscores is not
// enough to get the key: cut-speed goes to speed and cut-pierce-type to pierce_type.
void TstZelCNCLaserPresets::missingEditItemKeepsField_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::newRow("cut power") << "cut-power" << "cut_power";
    QTest::newRow("pierce frequency") << "pierce2-freq" << "pierce2_freq";
    QTest::newRow("cut duty") << "cut-duty" << "cut_duty";
    QTest::newRow("gas code") << "pierce3-gas-type" << "pierce3_gas_type";
    QTest::newRow("pierce type") << "cut-pierce-type" << "pierce_type";
    QTest::newRow("cut speed") << "cut-speed" << "speed";
}

// The items start at 1 and the fields at 2, so after writeLaserMode a 2 marks a field left alone
// and a 1 marks a field taken from its item.
void TstZelCNCLaserPresets::missingEditItemKeepsField()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    LaserPresetCore cnc;
    addLaserEditItems(cnc, 1.0);
    const QString name = QStringLiteral("preset-laser-") + item;
    cnc.removeItem(name);
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(4);
    {
        // Every field the items carry at 2.
        QJsonObject twos;
        for (const QString &k : cnc.modeObject(4).keys())
            if (k != QLatin1String("ModeName") && k != QLatin1String("ramp_enabled"))
                twos.insert(k, 2);
        // Comes after the loop so that 4 wins over any 2 the loop has put under this key.
        twos.insert(QStringLiteral("ModeId"), 4);
        cnc.jsonModeLoad(twos, mode);
    }
    LogCapture log;
    cnc.writeLaserMode(mode);
    // Reading the result by JSON key lets one body serve all rows. cut_power is the field that
    // must change, and cut_freq takes its place in the row where the cut-power item is the missing
    // one.
    const QJsonObject after = cnc.modeObject(4);
    QCOMPARE(after.value(key).toDouble(), 2.0);
    QCOMPARE(log.count(name), 1);
    // The items that exist are taken.
    QCOMPARE(after.value(key == QLatin1String("cut_power") ? "cut_freq" : "cut_power").toDouble(),
             1.0);
    QCOMPARE(after.value("pierce1_height").toDouble(), 1.0);
}

// Reloading the mode that is already edited runs one way: from the items into the mode and on into
// its variables, with nothing shown on the items again.
void TstZelCNCLaserPresets::reloadSameMode()
{
    LaserPresetCore cnc;
    addLaserEditItems(cnc);
    cnc.setVariable(8472, 3);
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(3);
    mode->ModeName = QStringLiteral("Three");
    cnc.setItem(preset("cut-power"), 70.0);
    cnc.setItem(preset("cut-speed"), 33.0);
    cnc.reloadLaserPresetTab(3);
    // The edits are stored and the mode's variable slot refreshed.
    QCOMPARE(int(mode->cut.power), 70);
    QCOMPARE(mode->speed, 33.0);
    // A slot is 12000 + 20 * block + mode. Mode 3 has its cut power in block 0, at 12003, and its
    // speed in block 1, at 12023.
    QCOMPARE(cnc.getFVariable(12003), 70.0);
    QCOMPARE(cnc.getFVariable(12023), 33.0);
    // The items are not shown again: the second speed item is still missing.
    QVERIFY(!cnc.getItem(preset("cut-speed-y")));
    QCOMPARE(laserItemText(cnc, preset("mode-name")), QString());
    QCOMPARE(cnc.getFVariable(8472), 3.0);
}

// The order matters here: mode 3 has to take the edits before the items show mode 5. The other way
// round, the 70 would be overwritten by the 500 of mode 5 and lost.
void TstZelCNCLaserPresets::reloadAnotherMode()
{
    LaserPresetCore cnc;
    addLaserEditItems(cnc);
    cnc.setVariable(8472, 3);
    laser_cutting_mode_t *three = cnc.getOrCreateLaserMode(3);
    // The pointer to mode 3 is still used after this call, so making another mode must not move
    // the ones already made.
    laser_cutting_mode_t *five = cnc.getOrCreateLaserMode(5);
    five->ModeName = QStringLiteral("Five");
    five->speed = 12;
    five->speed_y = 11;
    five->cut.power = 500;
    five->ramp_enabled = true;
    cnc.setItem(preset("cut-power"), 70.0);
    cnc.gWritten.clear();
    cnc.reloadLaserPresetTab(5);
    // Mode 3 keeps its edits.
    QCOMPARE(int(three->cut.power), 70);
    QCOMPARE(cnc.getFVariable(12003), 70.0);
    // 8472 takes 5 without its own write.
    QCOMPARE(cnc.getFVariable(8472), 5.0);
    QVERIFY(!cnc.gWritten.contains(8472));
    // The items show mode 5.
    QCOMPARE(laserItemValue(cnc, preset("cut-power")), 500.0);
    QCOMPARE(laserItemValue(cnc, preset("cut-speed")), 12.0);
    QCOMPARE(laserItemValue(cnc, preset("cut-speed-y")), 11.0);
    QCOMPARE(laserItemText(cnc, preset("mode-name")), QStringLiteral("Five"));
    QCOMPARE(cnc.getSVariable(8474), QStringLiteral("Five"));
    QCOMPARE(cnc.getFVariable(8473), 1.0);
    QCOMPARE(five->ModeName, QStringLiteral("Five"));
    QCOMPARE(three->ModeName, QString());
}

// Here the switch comes from setGVariable alone, with no call to reloadLaserPresetTab in the test.
// The order is the same: mode 3 stores 2500, then the items show the 4000 of mode 6.
void TstZelCNCLaserPresets::writingTheVariableSwitches()
{
    LaserPresetCore cnc;
    addLaserEditItems(cnc);
    cnc.setVariable(8472, 3);
    cnc.getOrCreateLaserMode(6)->cut.freq = 4000;
    cnc.setItem(preset("cut-freq"), 2500.0);
    cnc.setGVariable(8472, 6);
    QCOMPARE(int(cnc.getLaserMode(3)->cut.freq), 2500);
    QCOMPARE(cnc.getFVariable(12103), 2500.0);
    QCOMPARE(cnc.getFVariable(8472), 6.0);
    QCOMPARE(laserItemValue(cnc, preset("cut-freq")), 4000.0);
}

void TstZelCNCLaserPresets::presetItemsOfModes()
{
    LaserPresetCore cnc;
    laser_cutting_mode_t *mode = cnc.getOrCreateLaserMode(3);
    mode->ModeName = QStringLiteral("Three");
    mode->speed = 70.5;
    mode->speed_y = 65.25;
    mode->cut_height_y = 1.25;
    mode->ramp_enabled = true;
    mode->pierce_type = 2;
    mode->cut.power = 850;
    mode->cut.gas_pressure = 0.8;
    mode->pierce[1].time = 0.5;
    mode->pierce[2].end_focus = -1.25;
    const int powers[] = {10, 20, 30, 40};
    for (int j = 0; j < 4; ++j)
        mode->ramp_power[j] = powers[j];
    // An item of a mode with a value of its own is set to 0.
    cnc.addItem(QStringLiteral("cnc-preset4-laser-cut"), 7.0);
    cnc.lasersettings_save();

    const KXmlItem *cut = cnc.getItem(QStringLiteral("cnc-preset3-laser-cut"));
    QVERIFY(cut);
    QCOMPARE(cut->Value, 0.0);
    QCOMPARE(cut->attribute("modename"), QStringLiteral("Three"));
    QCOMPARE(cut->attribute("speed"), QStringLiteral("70.5"));
    QCOMPARE(cut->attribute("speed-y"), QStringLiteral("65.25"));
    QCOMPARE(cut->attribute("ramp"), QStringLiteral("1"));
    QCOMPARE(cut->attribute("pierce-type"), QStringLiteral("2"));
    QCOMPARE(cut->attribute("power"), QStringLiteral("850"));
    QCOMPARE(cut->attribute("gas-pressure"), QStringLiteral("0.8"));
    QCOMPARE(cut->attribute("dyn-power0"), QStringLiteral("10"));
    QCOMPARE(cut->attribute("dyn-power1"), QStringLiteral("20"));
    QCOMPARE(cut->attribute("dyn-power2"), QStringLiteral("30"));
    // Three ramp points are saved. The fourth power, 40, gets no attribute, so a later load cannot
    // bring it back.
    QCOMPARE(cut->attribute("dyn-power3"), QString());
    QCOMPARE(cut->attribute("dyn-speed0"), QStringLiteral("0"));
    // This spelling is the stored key, and the load below needs the same one to bring 1.25 back.
    QCOMPARE(cut->attribute("cut-heigth-y"), QStringLiteral("1.25"));
    QCOMPARE(cut->attribute("time"), QString());
    const KXmlItem *pierce1 = cnc.getItem(QStringLiteral("cnc-preset3-laser-pierce1"));
    QVERIFY(pierce1);
    QCOMPARE(pierce1->attribute("time"), QStringLiteral("0.5"));
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-preset3-laser-pierce2"))->attribute("end-focus"),
             QStringLiteral("-1.25"));
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-preset3-laser-pierce3"))->attribute("height"),
             QStringLiteral("0"));
    // The test itself made a single mode, yet all 15 * 4 = 60 items have to exist after the save.
    for (int n = 0; n < 15; ++n)
        for (const char *group : {"cut", "pierce1", "pierce2", "pierce3"})
            QVERIFY(cnc.getItem(QStringLiteral("cnc-preset%1-laser-%2").arg(n).arg(group)));
    QVERIFY(!cnc.getItem(QStringLiteral("cnc-preset15-laser-cut")));
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-preset4-laser-cut"))->Value, 0.0);

    // The next profile load reads them back, the second cut height too.
    *mode = laser_cutting_mode_t();
    // The assignment above also reset the mode's number, so it is put back before the load. Wiping
    // the mode in place keeps the pointer usable, and the values found afterwards can only come
    // from the items.
    mode->ModeId = 3;
    cnc.lasersettings_init();
    QCOMPARE(mode->ModeName, QStringLiteral("Three"));
    QCOMPARE(mode->speed, 70.5);
    QCOMPARE(mode->cut_height_y, 1.25);
    QCOMPARE(mode->ramp_enabled, true);
    QCOMPARE(mode->pierce_type, 2);
    QCOMPARE(mode->ramp_power[2], 30);
    QCOMPARE(mode->pierce[1].time, 0.5);
}

// The moc include below is needed because a class with Q_OBJECT is declared in a .cpp file.
ZEL_TEST(TstZelCNCLaserPresets)
#include "tst_zelcnc_laserpresets.moc"
