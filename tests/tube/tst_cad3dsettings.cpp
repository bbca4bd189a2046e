// The tube CAD settings page (offscreen): the record into its displays on show, an edit read
// back with each row's fallback and clamp, the tube refresh asked only for the values the tube
// depends on, and the four buttons.
#include <core/gui/czelcolorcode.h>
#include <core/tubesettings.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/cad3dsettings.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

// The record a cut chart would leave: values with decimals in the "%d" displays.
cad3d_settings_t chartRecord()
{
    // Fields not set here keep their defaults. Several rows of editReadsBack_data expect the
    // numbers given here for text that is no number, such as 1.0 for the lift height and 400 for
    // the corner speed, so a change here has to be carried over to them.
    cad3d_settings_t s;
    s.chartthickness = QStringLiteral("10GA");
    s.current = 45;
    s.cutspeed = 95.0;
    s.cutheight = 0.06;
    s.kerfoffset = 0.03;
    s.kerfoffset_out = 0.04;
    s.pierce_height = 0.15;
    s.pierce_time = 0.5;
    s.lift_height = 1.0;
    s.lead_size = 0.4;
    s.probing_offset = 0.02;
    s.extra_cut = 0.1;
    s.extra_cut_creep_speed = 30.0;
    s.h_web_angle = 40.0;
    s.h_web_ramp_up = 0.08;
    s.corner_speed = 400.0;
    return s;
}

// The operator's edit of one display: its text, then the display's signal.
void edit(CAD3DSettings &page, const char *key, const QString &text)
{
    // An unknown key gives a null pointer. QVERIFY then returns from this helper only: the test is
    // marked as failed, but the calling function runs on.
    KLabel *display = page.displays.value(QLatin1String(key));
    QVERIFY(display);
    display->setText(text);
    // The callers check the record and the signal count right after this returns, without waiting,
    // so the page has to do its work while the signal is being emitted.
    emit display->dataChanged(text);
}

} // namespace

// The page works on the global cad3d_settings, so every test function shares that record. A test
// that needs other values sets them before it builds its page.
class TstCad3dSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showPutsTheRecord();
    void editReadsBack_data();
    void editReadsBack();
    void untouchedDisplaysKeepTheirValues();
    void buttons();

private:
    // Holds the global colour table from init() to cleanup().
    QList<CZelcolorCode> m_savedColors;
};

void TstCad3dSettings::init()
{
    // Qt Test calls this before each test function and also before each data row, so no row sees
    // what the edit of another row stored.
    m_savedColors = EnumeratedColors;
    cad3d_settings = chartRecord();
}

void TstCad3dSettings::cleanup()
{
    // Runs after a failed test as well, so neither the chart values nor an edit outlives the test
    // that made them.
    cad3d_settings = cad3d_settings_t();
    EnumeratedColors = m_savedColors;
}

void TstCad3dSettings::showPutsTheRecord()
{
    cad3d_settings.h_web_angle = 50.0;
    // Orientation and chuck position count from 1 while their buttons count from 0: orientation 2
    // gives button value 1, chuck position 1 gives 0. AxisB is already 0 or 1 and is shown as it
    // is.
    cad3d_settings.tube_pipe_orientation = 2;
    cad3d_settings.tube_chuck_position = 1;
    cad3d_settings.AxisB = 1;
    CAD3DSettings page(nullptr);
    page.resize(300, 728);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // As many displays as chartRecord() fills fields; a row added to the page changes this count.
    QCOMPARE(page.displays.size(), 16);
    QCOMPARE(page.displays.value("chartthickness")->text(), QStringLiteral("10GA"));
    QCOMPARE(page.displays.value("current")->text(), QStringLiteral("45"));
    QCOMPARE(page.displays.value("cutspeed")->text(), QStringLiteral("95"));
    // This display has three decimals, so 0.04 reads "0.040", unlike the whole numbers above.
    QCOMPARE(page.displays.value("kerfoffset_out")->text(), QStringLiteral("0.040"));
    // The web angle is brought into 35 to 45 before it is shown.
    QCOMPARE(cad3d_settings.h_web_angle, 45.0);
    QCOMPARE(page.displays.value("h_web_angle")->text(), QStringLiteral("45"));
    QCOMPARE(page.pipeRotationButton->value, 1.0);
    QCOMPARE(page.chuckPositionButton->value, 0.0);
    QCOMPARE(page.axisBButton->value, 1.0);
    QCOMPARE(page.customModeButton->value, 0.0);

    // Editable displays and read-only labels, all at x 180 of the design.
    int x = 0, y = 0, w = 0, h = 0;
    QVERIFY(page.getFlexData(page.displays.value("corner_speed"), x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(180, 425, 100, 22));
    QVERIFY(page.getFlexData(page.pipeRotationButton, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(180, 585, 60, 21));
    QVERIFY(page.displays.value("current")->readOnly);
    QVERIFY(!page.displays.value("cutheight")->readOnly);
}

// Each row gives the display's key, the typed text, the value then expected in the record, the
// text then expected in the display, and the number of refreshTube signals.
void TstCad3dSettings::editReadsBack_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("refreshes");

    // A web angle out of range is corrected in the display too, 50 becoming "45". Text that is no
    // number stores the lower limit 35, not the previous 40, and stays as typed.
    QTest::newRow("web angle above 45") << QByteArray("h_web_angle") << "50" << 45.0 << "45" << 0;
    QTest::newRow("web angle no number") << QByteArray("h_web_angle") << "abc" << 35.0 << "abc"
                                         << 0;
    QTest::newRow("web angle below 35") << QByteArray("h_web_angle") << "20" << 35.0 << "35"
                                        << 0;
    // The lower limit applies to the record only; the display keeps the typed 0.0001. Text that is
    // no number has its own fallback, 0.0005, which is not the limit 0.0004.
    QTest::newRow("outside kerf at least 0.0004")
        << QByteArray("kerfoffset_out") << "0.0001" << 0.0004 << "0.0001" << 1;
    QTest::newRow("outside kerf no number")
        << QByteArray("kerfoffset_out") << "x" << 0.0005 << "x" << 1;
    QTest::newRow("cut speed alone") << QByteArray("cutspeed") << "120" << 120.0 << "120" << 0;
    QTest::newRow("cut height by 0.5") << QByteArray("cutheight") << "0.56" << 0.56 << "0.56"
                                       << 1;
    // The step from 0.06 to 0.06005 is only 0.00005: the new value is stored, but the tube is not
    // refreshed.
    QTest::newRow("cut height within 0.0001")
        << QByteArray("cutheight") << "0.06005" << 0.06005 << "0.06005" << 0;
    QTest::newRow("lead size no number") << QByteArray("lead_size") << "" << 0.4 << "" << 0;
    QTest::newRow("lift height no number") << QByteArray("lift_height") << "-" << 1.0 << "-"
                                           << 0;
    QTest::newRow("corner speed no number") << QByteArray("corner_speed") << "fast" << 400.0
                                            << "fast" << 0;
    // The record is capped at 100 while the display keeps "250", unlike the web angle, whose
    // display is rewritten.
    QTest::newRow("creep speed clamped") << QByteArray("extra_cut_creep_speed") << "250" << 100.0
                                         << "250" << 0;
    QTest::newRow("creep speed no number") << QByteArray("extra_cut_creep_speed") << "?" << 30.0
                                           << "?" << 0;
    QTest::newRow("ramp-up no number") << QByteArray("h_web_ramp_up") << "?" << 0.08 << "?" << 0;
    QTest::newRow("extra cut changed") << QByteArray("extra_cut") << "0.25" << 0.25 << "0.25" << 1;
    QTest::newRow("extra cut no number: 0, no refresh")
        << QByteArray("extra_cut") << "none" << 0.0 << "none" << 0;
    // Unlike the cut height, a change this small is dropped altogether: the record stays at 0.1
    // although the display reads 0.10005.
    QTest::newRow("extra cut within 0.0001 not stored")
        << QByteArray("extra_cut") << "0.10005" << 0.1 << "0.10005" << 0;
    // The text is not read as 0.5. The height becomes 0, and the step down from 0.06 is large
    // enough for a refresh.
    QTest::newRow("a decimal comma is no number")
        << QByteArray("cutheight") << "0,5" << 0.0 << "0,5" << 1;
}

void TstCad3dSettings::editReadsBack()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, text);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(int, refreshes);
    CAD3DSettings page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Created after the page is shown, so only signals caused by the edit are counted.
    QSignalSpy refresh(&page, &CAD3DSettings::refreshTube);
    LogCapture log;
    edit(page, key.constData(), text);

    // Maps each key to the address of its field in the global record, so one test body serves all
    // rows. A row with a new key needs an entry here.
    const QMap<QByteArray, double *> fields = {
        {"h_web_angle", &cad3d_settings.h_web_angle},
        {"kerfoffset_out", &cad3d_settings.kerfoffset_out},
        {"cutspeed", &cad3d_settings.cutspeed},
        {"cutheight", &cad3d_settings.cutheight},
        {"lead_size", &cad3d_settings.lead_size},
        {"lift_height", &cad3d_settings.lift_height},
        {"corner_speed", &cad3d_settings.corner_speed},
        {"extra_cut_creep_speed", &cad3d_settings.extra_cut_creep_speed},
        {"h_web_ramp_up", &cad3d_settings.h_web_ramp_up},
        {"extra_cut", &cad3d_settings.extra_cut},
    };
    // Without this check a missing key would yield a null pointer, which the next line
    // dereferences.
    QVERIFY(fields.contains(key));
    // QCOMPARE allows doubles a relative difference of about 1e-12, so 0.06005 is still told apart
    // from 0.06, and an expected 0.0 is met by zero alone.
    QCOMPARE(*fields.value(key), stored);
    QCOMPARE(page.displays.value(QLatin1String(key))->text(), shown);
    QCOMPARE(refresh.count(), refreshes);
    QVERIFY(log.contains(QStringLiteral("CAD3DSettings::settingsChanged()")));
}

void TstCad3dSettings::untouchedDisplaysKeepTheirValues()
{
    // The "%d" displays show 0.06, 0.5 and 0.4 rounded; an edit of the cut speed must not
    // write those roundings back.
    CAD3DSettings page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.displays.value("cutheight")->text(), QStringLiteral("0"));
    // The half is rounded up: 0.5 reads "1". Read back from its display, the pierce time would
    // double.
    QCOMPARE(page.displays.value("pierce_time")->text(), QStringLiteral("1"));
    QSignalSpy refresh(&page, &CAD3DSettings::refreshTube);
    edit(page, "cutspeed", QStringLiteral("110"));
    // A fresh chart record with only the cut speed changed is the reference for the fields below.
    cad3d_settings_t expected = chartRecord();
    expected.cutspeed = 110.0;
    QCOMPARE(cad3d_settings.cutheight, expected.cutheight);
    QCOMPARE(cad3d_settings.kerfoffset, expected.kerfoffset);
    QCOMPARE(cad3d_settings.kerfoffset_out, expected.kerfoffset_out);
    QCOMPARE(cad3d_settings.pierce_height, expected.pierce_height);
    QCOMPARE(cad3d_settings.pierce_time, expected.pierce_time);
    QCOMPARE(cad3d_settings.lead_size, expected.lead_size);
    QCOMPARE(cad3d_settings.probing_offset, expected.probing_offset);
    QCOMPARE(cad3d_settings.extra_cut, expected.extra_cut);
    QCOMPARE(cad3d_settings.h_web_ramp_up, expected.h_web_ramp_up);
    QCOMPARE(cad3d_settings.cutspeed, 110.0);
    // Backs up the comparisons above: a cut height read back as 0 would differ from 0.06 by enough
    // to ask for a refresh.
    QCOMPARE(refresh.count(), 0);
}

void TstCad3dSettings::buttons()
{
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 2;
    CAD3DSettings page(nullptr);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy refresh(&page, &CAD3DSettings::refreshTube);

    // Emitting the base class signal stands in for a press without any mouse event. The refresh
    // counts below are running totals over the whole test.
    emit static_cast<QAbstractButton *>(page.pipeRotationButton)->pressed();
    QCOMPARE(cad3d_settings.tube_pipe_orientation, 2);
    QCOMPARE(page.pipeRotationButton->value, 1.0);
    QCOMPARE(refresh.count(), 1);
    emit static_cast<QAbstractButton *>(page.pipeRotationButton)->pressed();
    QCOMPARE(cad3d_settings.tube_pipe_orientation, 1);
    QCOMPARE(page.pipeRotationButton->value, 0.0);
    QCOMPARE(refresh.count(), 2);
    // 0 is neither of the two orientations; the slot turns it into 1, so the next press toggles
    // between 1 and 2 again.
    cad3d_settings.tube_pipe_orientation = 0;
    page.slotPipeRotation();
    QCOMPARE(cad3d_settings.tube_pipe_orientation, 1);
    QCOMPARE(refresh.count(), 3);

    emit static_cast<QAbstractButton *>(page.chuckPositionButton)->pressed();
    QCOMPARE(cad3d_settings.tube_chuck_position, 1);
    QCOMPARE(page.chuckPositionButton->value, 0.0);
    QCOMPARE(refresh.count(), 4);

    // The switches invert without a refresh.
    emit static_cast<QAbstractButton *>(page.customModeButton)->pressed();
    // init() leaves custom_mode at its default, 0, so one press gives 1. AxisB is pressed twice
    // below to show that it returns to 0.
    QCOMPARE(cad3d_settings.custom_mode, 1);
    QCOMPARE(page.customModeButton->value, 1.0);
    emit static_cast<QAbstractButton *>(page.axisBButton)->pressed();
    emit static_cast<QAbstractButton *>(page.axisBButton)->pressed();
    QCOMPARE(cad3d_settings.AxisB, 0);
    QCOMPARE(page.axisBButton->value, 0.0);
    QCOMPARE(refresh.count(), 4);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
ZEL_TEST(TstCad3dSettings)
#include "tst_cad3dsettings.moc"
