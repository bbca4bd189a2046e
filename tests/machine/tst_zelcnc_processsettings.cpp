/*
 * Checks how items of the profile become machine settings. Apart from the interpolation test,
 * which calls a static lookup, each test makes its own ProcessReaderCore, puts items with
 * attributes into it, runs a reader and compares the members the reader filled. Members are often
 * preset to unusual values first, so that a kept value, a reset to a default and a parsed value
 * can be told apart. Several tests then change the items and run the reader again on the same
 * object, so their second half depends on what the first half left behind. A const ZelCNCBase
 * reference reads some of the same settings through the base class accessors.
 */
#include "processreaderrig.h"

#include <core/getformat.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The readers of the tangential knife, camera, height map, gear cutter, lathe, flatbed
// correction and 3D printer, and what the NC parser reads of them.
class TstZelCNCProcessSettings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
    // fills the rows for the slot of the same name without the suffix, so the two must be renamed
    // together.
    void knife();
    void knifeWithoutItems();
    void knifeGlass_data();
    void knifeGlass();
    void camera();
    void cameraSensorCorrection_data();
    void cameraSensorCorrection();
    void heightMap();
    void heightMapFormat_data();
    void heightMapFormat();
    void heightMapUnsafeTexts_data();
    void heightMapUnsafeTexts();
    void gearCutter();
    void gearCutterWithoutItem();
    void lathe();
    void latheTools_data();
    void latheTools();
    void latheThreadAcceleration_data();
    void latheThreadAcceleration();
    void flatbedPoints();
    void flatbedWithoutItems();
    void printer();
    void printerWithoutItem();
    void interpolation_data();
    void interpolation();
};

void TstZelCNCProcessSettings::knife()
{
    // The angles are given in degrees and kept in radians, 30 becoming pi/6 and 45 becoming pi/4,
    // while the home angle stays in degrees as the item holds it. The Z programming value 0.6 must
    // arrive as 1, so a plain cut to a whole number would fail here.
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-tangent-knife-enable", 1,
             {{"glass", "1"}, {"gcode-support", "yes"}, {"gcode-forced", "yes"}});
    cnc->put("cnc-tangent-knife-min-angle", 30)->setAttribute("min2", "45");
    cnc->put("cnc-gvariable-5456", 90);
    cnc->put("cnc-tangent-knife-z-programming", 0.6);
    cnc->tabknife_init();
    QVERIFY(cnc->knife_enabled);
    QCOMPARE(cnc->getFVariable(7005), 1.0);
    QCOMPARE(cnc->knife_glass, 1);
    QCOMPARE(cnc->knife_min_angle, M_PI / 6);
    QCOMPARE(cnc->knife_min_angle2, M_PI / 4);
    QCOMPARE(cnc->knife_home_angle, 90.0);
    QCOMPARE(cnc->knife_z_programming, 1);
    // The reference sees the same object, so a later run of the reader shows through it without
    // fetching it again.
    const ZelCNCBase &seam = *cnc;
    QVERIFY(seam.knifeGcodeSupport());
    QVERIFY(seam.knifeGcodeForced());

    // Without G-code support the forced flag forces nothing; min2 empty: both angles alike.
    KXmlItem *enable = cnc->getItem("cnc-tangent-knife-enable");
    // The item is changed in place, and nothing reaches the members until tabknife_init() runs
    // again.
    enable->Value = 0;
    enable->setAttribute("gcode-support", "no");
    cnc->getItem("cnc-tangent-knife-min-angle")->setAttribute("min2", "");
    cnc->tabknife_init();
    QVERIFY(!cnc->knife_enabled);
    QCOMPARE(cnc->getFVariable(7005), 0.0);
    QVERIFY(!seam.knifeGcodeSupport());
    // The stored flag keeps what the attribute says. It is the accessor that combines it with the
    // G-code support, hence true here and false on the next line.
    QVERIFY(bool(cnc->knife_gcode_forced));
    QVERIFY(!seam.knifeGcodeForced());
    QCOMPARE(cnc->knife_min_angle, M_PI / 6);
    QCOMPARE(cnc->knife_min_angle2, M_PI / 6);
}

void TstZelCNCProcessSettings::knifeWithoutItems()
{
    auto cnc = ProcessReaderCore::make();
    // With no items in the document the reader must leave the switch, the minimum angle and the
    // home angle as they were.
    cnc->knife_enabled = true;
    cnc->knife_min_angle = 0.1;
    cnc->knife_home_angle = 45;
    cnc->tabknife_init();
    // 7005 still receives the knife switch.
    QCOMPARE(cnc->getFVariable(7005), 1.0);
    QCOMPARE(cnc->knife_min_angle, 0.1);
    QCOMPARE(cnc->knife_home_angle, 45.0);
}

void TstZelCNCProcessSettings::knifeGlass_data()
{
    QTest::addColumn<QString>("glass");
    QTest::addColumn<int>("variant");
    // Of these texts just "1" selects variant 1; "yes", which switches on other attributes of the
    // same item, counts as 0 here.
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("yes") << "yes" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TstZelCNCProcessSettings::knifeGlass()
{
    QFETCH(QString, glass);
    QFETCH(int, variant);
    auto cnc = ProcessReaderCore::make();
    // 7 is no expected result in the table, so a reader that left the member alone for "yes" or an
    // empty text would be noticed.
    cnc->knife_glass = 7;
    cnc->put("cnc-tangent-knife-enable", 1)->setAttribute("glass", glass);
    cnc->tabknife_init();
    QCOMPARE(cnc->knife_glass, variant);
}

void TstZelCNCProcessSettings::camera()
{
    auto cnc = ProcessReaderCore::make();
    // The first run finds no camera item and must not touch the settings, so the correction stays
    // 3 instead of falling to the 1.0 that an item without the attribute gives.
    cnc->camera_settings.pixel2len_y = 0.7;
    cnc->camera_min_ref = 40;
    cnc->camera_settings.sensor_correction = 3;
    cnc->tabcamera_init();
    QCOMPARE(cnc->camera_settings.sensor_correction, 3.0);

    // Each attribute is judged by itself: 0.05 is taken, "x" leaves 0.7 in place, and "12.5" is
    // not a whole number, so the reference minimum stays 40 instead of becoming 12.
    cnc->put("cnc-camera-interface", 0,
             {{"pixel2len-x", "0.05"}, {"pixel2len-y", "x"}, {"min-ref", "12.5"}});
    cnc->tabcamera_init();
    QCOMPARE(cnc->camera_settings.pixel2len_x, 0.05);
    QCOMPARE(cnc->camera_settings.pixel2len_y, 0.7);
    QCOMPARE(cnc->camera_min_ref, 40);
    cnc->getItem("cnc-camera-interface")->setAttribute("min-ref", "60");
    cnc->tabcamera_init();
    QCOMPARE(cnc->camera_min_ref, 60);
}

void TstZelCNCProcessSettings::cameraSensorCorrection_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("correction");
    // 4/3 is larger than this decimal by about 3.3e-9, which the exact comparison in the test
    // tells apart.
    QTest::newRow("yes") << "yes" << 1.33333333;
    QTest::newRow("no") << "no" << 1.0;
    QTest::newRow("missing") << "" << 1.0;
}

void TstZelCNCProcessSettings::cameraSensorCorrection()
{
    QFETCH(QString, attribute);
    QFETCH(double, correction);
    auto cnc = ProcessReaderCore::make();
    KXmlItem *item = cnc->put("cnc-camera-interface", 0);
    // The row with an empty text stands for an item that lacks the attribute altogether, so
    // nothing is set for it.
    if (!attribute.isEmpty())
        item->setAttribute("sensor-correction", attribute);
    cnc->tabcamera_init();
    // The decimal value itself, not 4/3.
    QVERIFY(cnc->camera_settings.sensor_correction == correction);
}

void TstZelCNCProcessSettings::heightMap()
{
    auto cnc = ProcessReaderCore::make();
    // The point and the old axes text must survive a run without an item; the same point must be
    // gone once an item has been read.
    cnc->heightMap()->points.append(new X3Point(1, 2, 3));
    cnc->heightMap()->axes = "old";
    cnc->tabheightmap_init();
    QCOMPARE(cnc->heightMap()->axes, QString("old"));
    QCOMPARE(cnc->heightMap()->points.size(), 1);
    QVERIFY(!cnc->heightMap()->refreshView);

    // Blanks are treated differently per attribute: the axes lose the outer ones and have inner
    // runs reduced to one, the file name loses the outer ones, and the header keeps them all.
    cnc->put("cnc-height-map", 0,
             {{"axes", "  x  y "},
              {"filename", " zmap.dat "},
              {"format", "%8.3f"},
              {"header", " (map) "}});
    cnc->tabheightmap_init();
    QCOMPARE(cnc->heightMap()->axes, QString("x y"));
    QCOMPARE(cnc->heightMap()->fileName, QString("zmap.dat"));
    QCOMPARE(cnc->heightMap()->numberFormat, QString("%8.3f"));
    QCOMPARE(cnc->heightMap()->header, QString(" (map) "));
    QVERIFY(cnc->heightMap()->points.isEmpty());
    QVERIFY(cnc->heightMap()->refreshView);
    // The gear cutter is read with it.
    QCOMPARE(cnc->gear_encoder, 7);
    QCOMPARE(cnc->gear_sync_filter, 32.0);
}

void TstZelCNCProcessSettings::heightMapFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("inch");
    // The placeholder's digit is the number of decimals in metric units. Inch formats have more,
    // but not by a fixed step: p1 and p2 both give three decimals.
    QTest::newRow("p0") << "%%standard_p0"
                        << "%d"
                        << "%1.1f";
    QTest::newRow("p1") << "%%standard_p1"
                        << "%1.1f"
                        << "%1.3f";
    QTest::newRow("p2") << "%%standard_p2"
                        << "%1.2f"
                        << "%1.3f";
    QTest::newRow("p3") << "%%standard_p3"
                        << "%1.3f"
                        << "%1.4f";
    QTest::newRow("p4") << "%%standard_p4"
                        << "%1.4f"
                        << "%1.5f";
    // Without a _p suffix the text is no placeholder and passes through unchanged. To printf its
    // "%%" is a literal percent sign, so it holds no conversion to be counted against the axes.
    QTest::newRow("standard alone") << "%%standard"
                                    << "%%standard"
                                    << "%%standard";
    QTest::newRow("own") << "%5.1f"
                         << "%5.1f"
                         << "%5.1f";
}

void TstZelCNCProcessSettings::heightMapFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, metric);
    QFETCH(QString, inch);
    auto cnc = ProcessReaderCore::make();
    // Three axes logged: room for the formats' conversions.
    KXmlItem *item = cnc->put("cnc-height-map", 0, {{"axes", "xyz"}});
    // The item keeps the placeholder, so getFormat() can resolve it again for either unit; its
    // second argument selects inch. The reader itself stores the metric form.
    item->setAttribute("format", format);
    cnc->tabheightmap_init();
    QCOMPARE(cnc->heightMap()->numberFormat, metric);
    QCOMPARE(getFormat(item, false), metric);
    QCOMPARE(getFormat(item, true), inch);
}

void TstZelCNCProcessSettings::heightMapUnsafeTexts_data()
{
    // No row has both texts refused, so the rows also show that refusing the format leaves the
    // file name in use, and the other way round.
    QTest::addColumn<QString>("axes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fileName");
    // What the logger is handed; "" for a text refused.
    QTest::addColumn<QString>("recordFormat");
    QTest::addColumn<QString>("recordFileName");
    QTest::newRow("one conversion per axis")
        << "xyz" << "X%8.3f Y%8.3f Z%8.3f" << "plate-1200x600" << "X%8.3f Y%8.3f Z%8.3f"
        << "plate-1200x600";
    QTest::newRow("fewer conversions than axes") << "xyz" << "%1.3f;%1.3f" << "zmap"
                                                 << "%1.3f;%1.3f" << "zmap";
    QTest::newRow("whole numbers and a percent sign")
        << "xy" << "%5d %+05i 100%%" << "zmap" << "%5d %+05i 100%%" << "zmap";
    QTest::newRow("no conversion, no axes") << "" << "probed" << "zmap" << "probed" << "zmap";
    // Two conversions for one axis would make a printf-style call read an argument that was not
    // passed, whereas fewer conversions than axes, as in the row above, merely leave values
    // unprinted.
    QTest::newRow("more conversions than axes") << "x" << "%1.3f %1.3f" << "zmap" << ""
                                                << "zmap";
    // The format has as many conversions as there are axis letters, so it is the upper limit of
    // six that refuses it; the next row, with six of each, is accepted.
    QTest::newRow("seven conversions")
        << "xyzabcx" << "%f %f %f %f %f %f %f" << "zmap" << "" << "zmap";
    QTest::newRow("six conversions")
        << "xyzabc" << "%f %f %f %f %f %f" << "zmap" << "%f %f %f %f %f %f" << "zmap";
    QTest::newRow("string") << "xyz" << "%s" << "zmap" << "" << "zmap";
    // In printf %n stores a count through a pointer argument instead of printing a number, so it
    // is refused although the %1.3f before it is fine.
    QTest::newRow("writes back") << "xyz" << "%1.3f%n" << "zmap" << "" << "zmap";
    QTest::newRow("length modifier") << "xyz" << "%1.3lf" << "zmap" << "" << "zmap";
    QTest::newRow("wide field") << "xyz" << "%300.3f" << "zmap" << "" << "zmap";
    QTest::newRow("trailing percent") << "xyz" << "%1.3f %" << "zmap" << "" << "zmap";
    QTest::newRow("parent folder") << "xyz" << "%1.3f" << "../zmap" << "%1.3f" << "";
    QTest::newRow("absolute path") << "xyz" << "%1.3f" << "/tmp/zmap" << "%1.3f" << "";
    QTest::newRow("backslash") << "xyz" << "%1.3f" << "logs\\zmap" << "%1.3f" << "";
    // Two dots in a row are refused even without a folder separator, while a single dot, as in the
    // next row, is kept.
    QTest::newRow("dots inside") << "xyz" << "%1.3f" << "zmap..1" << "%1.3f" << "";
    QTest::newRow("one dot") << "xyz" << "%1.3f" << "zmap.1" << "%1.3f" << "zmap.1";
}

void TstZelCNCProcessSettings::heightMapUnsafeTexts()
{
    QFETCH(QString, axes);
    QFETCH(QString, format);
    QFETCH(QString, fileName);
    QFETCH(QString, recordFormat);
    QFETCH(QString, recordFileName);
    auto cnc = ProcessReaderCore::make();
    KXmlItem *item = cnc->put("cnc-height-map", 0);
    item->setAttribute("axes", axes);
    item->setAttribute("format", format);
    item->setAttribute("filename", fileName);
    // The capture has to exist before the reader runs, because the counts below expect exactly one
    // message for a refused text and none for an accepted one.
    LogCapture log;
    cnc->tabheightmap_init();
    QCOMPARE(cnc->heightMap()->numberFormat, recordFormat);
    QCOMPARE(cnc->heightMap()->fileName, recordFileName);
    QCOMPARE(log.count(QStringLiteral("the format is not used")), recordFormat.isEmpty() ? 1 : 0);
    QCOMPARE(log.count(QStringLiteral("the file name is not used")),
             recordFileName.isEmpty() ? 1 : 0);
    // The item keeps what the operator typed.
    QCOMPARE(item->attribute("format"), format);
    QCOMPARE(item->attribute("filename"), fileName);
}

void TstZelCNCProcessSettings::gearCutter()
{
    auto cnc = ProcessReaderCore::make();
    // The filter is compared as a double but its text must be a whole number: "16" gives 16, while
    // "16.5" further down gives the default 32. An empty ratio counts as 1.
    cnc->put("cnc-gear-cutter-cfg", 0,
             {{"sync-filter", "16"}, {"encoder", "3"}, {"l-ratio", ""}, {"r-ratio", "0.25"}});
    cnc->tabgearcutting_init();
    QCOMPARE(cnc->gear_sync_filter, 16.0);
    QCOMPARE(cnc->gear_encoder, 3);
    QCOMPARE(cnc->gear_l_ratio, 1.0);
    QCOMPARE(cnc->gear_r_ratio, 0.25);

    // This run goes through the height map reader, which also reads the gear cutter. Unreadable
    // texts replace the earlier 16, 3 and 0.25 with the defaults 32, 7 and 1 instead of keeping
    // them.
    cnc->put("cnc-gear-cutter-cfg", 0,
             {{"sync-filter", "16.5"}, {"encoder", "x"}, {"l-ratio", "2"}, {"r-ratio", "y"}});
    cnc->tabheightmap_init();
    QCOMPARE(cnc->gear_sync_filter, 32.0);
    QCOMPARE(cnc->gear_encoder, 7);
    QCOMPARE(cnc->gear_l_ratio, 2.0);
    QCOMPARE(cnc->gear_r_ratio, 1.0);
}

void TstZelCNCProcessSettings::gearCutterWithoutItem()
{
    auto cnc = ProcessReaderCore::make();
    // Unlike the knife and camera readers, this one resets its members when the item is missing.
    // The ratios then become 0, not the 1 that an unreadable text gives, while encoder and filter
    // get the same defaults in both cases.
    cnc->gear_encoder = 2;
    cnc->gear_l_ratio = 5;
    cnc->gear_r_ratio = 6;
    cnc->gear_sync_filter = 8;
    cnc->tabgearcutting_init();
    QCOMPARE(cnc->gear_l_ratio, 0.0);
    QCOMPARE(cnc->gear_r_ratio, 0.0);
    QCOMPARE(cnc->gear_encoder, 7);
    QCOMPARE(cnc->gear_sync_filter, 32.0);
}

void TstZelCNCProcessSettings::lathe()
{
    auto cnc = ProcessReaderCore::make();
    cnc->put("cnc-gvariable-5716", 0.5);
    cnc->put("cnc-lathe-config", 0,
             {{"thread-acc-multiplier", "3"},
              {"g96-max-speed", "2500"},
              {"g96-mode", "1"},
              {"x-diameter", "yes"},
              {"infeed", "2"},
              {"t-format", "4"}});
    // Clears the changed state left by filling the document. The multiplier "3" is already a valid
    // whole number, so the reader has nothing to write back and changed() must stay false.
    cnc->markSaved();
    cnc->tablathe_init();
    QCOMPARE(cnc->spindle_speed_factor, 0.5);
    QCOMPARE(double(cnc->lathe_thread_acc_multiplier), 3.0);
    QCOMPARE(cnc->lathe_t_format, 4);
    QVERIFY(!cnc->changed());
    const ZelCNCBase &seam = *cnc;
    QVERIFY(seam.latheXDiameter());
    QCOMPARE(seam.g96MaxSpeed(), 2500.0);
    QCOMPARE(seam.latheInfeed(), 2);
    QCOMPARE(seam.g96Mode(), 1);
    QCOMPARE(seam.threadAccMultiplier(), 3.0);

    // Numbers that do not parse: the speed, mode and format stay, the infeed is 0.
    cnc->put("cnc-lathe-config", 0,
             {{"thread-acc-multiplier", "3"},
              {"g96-max-speed", "2500.5"},
              {"g96-mode", "x"},
              {"x-diameter", "Yes"},
              {"infeed", "x"},
              {"t-format", ""}});
    cnc->tablathe_init();
    // The match is exact: "Yes" with a capital switches the diameter mode off, although it was on
    // after the first run.
    QVERIFY(!seam.latheXDiameter());
    QCOMPARE(seam.g96MaxSpeed(), 2500.0);
    QCOMPARE(seam.g96Mode(), 1);
    QCOMPARE(seam.latheInfeed(), 0);
    QCOMPARE(cnc->lathe_t_format, 4);
}

void TstZelCNCProcessSettings::latheTools_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QVector<int>>("tools");
    // The profile name is matched without regard to case. For any other name, or none, the preset
    // list {7, 8} stays.
    QTest::newRow("Lathe") << "Lathe" << QVector<int>{1, 2, 5};
    QTest::newRow("LATHE") << "LATHE" << QVector<int>{1, 2, 5};
    QTest::newRow("Mill") << "Mill" << QVector<int>{7, 8};
    QTest::newRow("no profile") << "" << QVector<int>{7, 8};
}

void TstZelCNCProcessSettings::latheTools()
{
    QFETCH(QString, profile);
    QFETCH(QVector<int>, tools);
    auto cnc = ProcessReaderCore::make();
    cnc->tools_config_list = {7, 8};
    // The empty part and "x" are skipped rather than read as 0, which leaves 1, 2 and 5.
    cnc->put("cnc-lathe-config", 0)->setAttribute("tools", "1;2;;x;5");
    if (!profile.isEmpty())
        cnc->addItem(QString("cnc-profile"), profile);
    cnc->tablathe_init();
    QCOMPARE(cnc->tools_config_list, tools);
}

void TstZelCNCProcessSettings::latheThreadAcceleration_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<QString>("written");
    QTest::newRow("2") << "2" << 2.0 << "2";
    // A multiplier that is not a whole number is not rounded: 2.5 gives 1, and the reader writes
    // that 1 back into the item.
    QTest::newRow("2.5") << "2.5" << 1.0 << "1";
    QTest::newRow("empty") << "" << 1.0 << "1";
}

void TstZelCNCProcessSettings::latheThreadAcceleration()
{
    QFETCH(QString, attribute);
    QFETCH(double, multiplier);
    QFETCH(QString, written);
    auto cnc = ProcessReaderCore::make();
    cnc->lathe_thread_acc_multiplier = 7;
    KXmlItem *item = cnc->put("cnc-lathe-config", 0);
    item->setAttribute("thread-acc-multiplier", attribute);
    // Must come after the attribute is set and before the reader runs, so that changed() reports
    // just what the reader wrote.
    cnc->markSaved();
    cnc->tablathe_init();
    QCOMPARE(double(cnc->lathe_thread_acc_multiplier), multiplier);
    QCOMPARE(item->attribute("thread-acc-multiplier"), written);
    // A rewritten attribute is saved with the profile.
    QCOMPARE(cnc->changed(), written != attribute);
}

void TstZelCNCProcessSettings::flatbedPoints()
{
    auto cnc = ProcessReaderCore::make();
    // This old point must not appear in the result, since the reader rebuilds the list instead of
    // adding to it.
    cnc->flatbed().points = {X3Point(9, 9, 9)};
    cnc->put("cnc-flatbed-correction-enabled", 1, {{"ref-z", " 2.5 "}});
    // Gaps in the numbering are allowed, and 299 is the last number read, so point 300 is left out
    // and four points remain.
    cnc->put("cnc-flatbed-correction-point-00", 0, {{"x", "10"}, {"y", "20"}, {"z", "1"}});
    cnc->put("cnc-flatbed-correction-point-01", 0, {{"x", "30"}, {"z", "2"}});
    cnc->put("cnc-flatbed-correction-point-05", 0, {{"x", " 40 "}, {"y", "b"}, {"z", "3"}});
    cnc->put("cnc-flatbed-correction-point-299", 0, {{"x", "50"}});
    cnc->put("cnc-flatbed-correction-point-300", 0, {{"x", "60"}});
    cnc->tabflatbedcorrection_init();
    const flatbed_correction_cfg_t &cfg = cnc->flatbed();
    QVERIFY(cfg.enabled);
    QCOMPARE(cfg.reference_z, 2.5);
    QCOMPARE(cfg.points.size(), 4);
    // A coordinate that is missing or unreadable is carried over from the point before: point 01
    // has no y and takes 20, point 05 has "b" and takes 20 as well, and point 299 takes both y 20
    // and z 3.
    const QList<QList<double>> expected{{10, 20, 1}, {30, 20, 2}, {40, 20, 3}, {50, 20, 3}};
    for (int i = 0; i < 4; ++i) {
        const X3Point &p = cfg.points.at(i);
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into more macro arguments.
        QCOMPARE((QList<double>{p.x, p.y, p.z}), expected.at(i));
    }
}

void TstZelCNCProcessSettings::flatbedWithoutItems()
{
    auto cnc = ProcessReaderCore::make();
    // Without items the switch and the reference height are kept, but the points are emptied all
    // the same.
    cnc->flatbed().enabled = true;
    cnc->flatbed().reference_z = 4;
    cnc->flatbed().points = {X3Point(9, 9, 9)};
    cnc->tabflatbedcorrection_init();
    QVERIFY(cnc->flatbed().enabled);
    QCOMPARE(cnc->flatbed().reference_z, 4.0);
    QVERIFY(cnc->flatbed().points.isEmpty());

    // Once the item exists, an unreadable reference height becomes 0; the earlier 4 is not kept.
    cnc->put("cnc-flatbed-correction-enabled", 0, {{"ref-z", "z"}});
    cnc->tabflatbedcorrection_init();
    QVERIFY(!cnc->flatbed().enabled);
    QCOMPARE(cnc->flatbed().reference_z, 0.0);
}

void TstZelCNCProcessSettings::printer()
{
    auto cnc = ProcessReaderCore::make();
    // This preset pair must be replaced by the table read from the item, not joined by it.
    cnc->printer3d_cfg.ntc2_table = {point_2d_t{1, 1}};
    cnc->put("cnc-3dprint-cfg", 0,
             {{"enabled", "yes"},
              {"NTC1", "25;1000#50;500#bad"},
              {"NTC2", "1;2;3#;#4;x#10;20"},
              {"Mlist1", " M3;M5;7;M8x "},
              {"Mlist2", "M104;MM109;;M"}});
    cnc->tab3dprinter_init();
    const _3dprinter_cfg_t &cfg = cnc->printer3d_cfg;
    QVERIFY(bool(cfg.printer_enabled));
    // Pairs are separated by '#' and x from y by ';', so "bad" is dropped and two remain. The
    // lookup at 37.5 below lies halfway between 25 and 50, which gives (1000 + 500) / 2 = 750.
    QCOMPARE(cfg.ntc1_table.size(), 2);
    QCOMPARE(cfg.ntc1_table.at(0).x, 25.0);
    QCOMPARE(cfg.ntc1_table.at(0).y, 1000.0);
    QCOMPARE(cfg.ntc1_table.at(1).x, 50.0);
    QCOMPARE(cfg.ntc1_table.at(1).y, 500.0);
    // Three numbers, empty halves and a half that is no number each drop their own pair, leaving
    // just 10;20.
    QCOMPARE(cfg.ntc2_table.size(), 1);
    QCOMPARE(cfg.ntc2_table.at(0).x, 10.0);
    const ZelCNCBase &seam = *cnc;
    QVERIFY(seam.printer3dEnabled());
    // An entry needs an M followed by a whole number: "7" and "M8x" are skipped. In the second
    // list "MM109" still counts as 109, while the empty entry and the lone "M" are skipped.
    QCOMPARE(seam.printer3dMList(1), (QVector<int>{3, 5}));
    QCOMPARE(seam.printer3dMList(2), (QVector<int>{104, 109}));
    QVERIFY(seam.printer3dMList(3).isEmpty());
    // The charts through the parser's lookup.
    QCOMPARE(seam.getInterpolation(1, 37.5), 750.0);
    // The table has the single point (10, 20), and an x below the first point gives that point's
    // y. There is no third table, so the next lookup gives 0.
    QCOMPARE(seam.getInterpolation(2, 5), 20.0);
    QCOMPARE(seam.getInterpolation(3, 5), 0.0);

    cnc->getItem("cnc-3dprint-cfg")->setAttribute("enabled", "Yes");
    cnc->tab3dprinter_init();
    QVERIFY(!seam.printer3dEnabled());
}

void TstZelCNCProcessSettings::printerWithoutItem()
{
    auto cnc = ProcessReaderCore::make();
    // A missing item leaves the printer settings alone, including the switch, whereas an item
    // whose "enabled" is not exactly "yes" turns it off.
    cnc->printer3d_cfg.printer_enabled = true;
    cnc->printer3d_cfg.mlist1 = {3};
    cnc->tab3dprinter_init();
    QVERIFY(bool(cnc->printer3d_cfg.printer_enabled));
    QCOMPARE(cnc->printer3d_cfg.mlist1, QVector<int>{3});
}

void TstZelCNCProcessSettings::interpolation_data()
{
    QTest::addColumn<bool>("step");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("5") << false << 5.0 << 50.0;
    // This 0 is the y of the first point, while the 0 for x = 11 means that x lies past the table:
    // there the last y, 100, is not held.
    QTest::newRow("-1: the first point") << false << -1.0 << 0.0;
    QTest::newRow("10") << false << 10.0 << 100.0;
    QTest::newRow("11: beyond the last") << false << 11.0 << 0.0;
    // x lies between the two points of the step. Plain interpolation would give about 400, the
    // middle of 100 and 700.
    QTest::newRow("inside a step") << true << 10.00000000005 << 700.0;
    // The line runs from (10.0000000001, 700) to (20, 800), so the exact result is about 5e-10
    // below 750. QCOMPARE accepts that because it compares doubles with a small relative
    // tolerance.
    QTest::newRow("after a step") << true << 15.0 << 750.0;
}

void TstZelCNCProcessSettings::interpolation()
{
    QFETCH(bool, step);
    QFETCH(double, x);
    QFETCH(double, y);
    const QVector<point_2d_t> line{{0, 0}, {10, 100}};
    // Points closer than 1e-9 in x make a step: the later one is taken as it stands.
    const QVector<point_2d_t> steps{{0, 0}, {10, 100}, {10.0000000001, 700}, {20, 800}};
    QCOMPARE(ZelCNC::getInterpolation(step ? &steps : &line, x), y);
    // A null table and an empty one both give 0 for every x of the rows, so a caller without a
    // chart needs no check of its own.
    QCOMPARE(ZelCNC::getInterpolation(nullptr, x), 0.0);
    const QVector<point_2d_t> empty;
    QCOMPARE(ZelCNC::getInterpolation(&empty, x), 0.0);
}

// The moc include below has to stay in this source file because the class with Q_OBJECT is defined
// here and not in a header; without it the class's meta-object code would be missing at link time.
ZEL_TEST(TstZelCNCProcessSettings)
#include "tst_zelcnc_processsettings.moc"
