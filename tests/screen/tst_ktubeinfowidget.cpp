/*
 * Checks the tube panel by writing the global records cad3d_settings and StepCfg, calling the
 * panel's refresh() or check(), and reading back label texts, picture frame and hidden state.
 * Nearly every test builds its own panel from an item and only then sets the profile, so what it
 * reads comes from the call and not from construction. The globals are shared by all tests here,
 * so init() resets them before each one and cleanup() resets them again afterwards.
 */
#include <core/kxmlitem.h>
#include <core/tubesettings.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/ksvgdisplay.h>
#include <screen/ktubeinfowidget.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The tube information panel drawn from the parametric profile and from a loaded model, its
// hiding for an empty profile, its layout attributes and its one-second check.
class TstKTubeInfoWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parametricProfiles_data();
    void parametricProfiles();
    void emptyProfileHides();
    void kindFiveKeepsKind();
    void pictureAttribute_data();
    void pictureAttribute();
    void loadedModelInInches();
    void checkRedrawsOnlyChanges();
};

namespace
{

// A core object in inches whose cut chart names every thickness it is asked for.
class TubeCore : public ZelCNC
{
public:
    int inchDisplay() const override { return 1; }
    QString getCutchartGauge(double thickness) override
    {
        // Keeps each request, so a test can check how often the chart was asked as well as the
        // value and its unit.
        asked << thickness;
        return QStringLiteral("GAUGE");
    }
    QList<double> asked;
};

// Callers hold the returned item in a local declared before the panel. The panel gets its address,
// and this order destroys the panel first.
KXmlItem tubeItemWith(const QStringList &attributes)
{
    KXmlItem item;
    setItemAttributes(item, attributes);
    item.parseAttributes();
    return item;
}

void setProfile(int kind, double size1, double size2)
{
    cad3d_settings.shape_type = kind;
    cad3d_settings.profile_size_a = size1;
    cad3d_settings.profile_size_b = size2;
}

} // namespace

// Qt Test runs this before every test function and every data row, so no row sees the profile of
// the one before.
void TstKTubeInfoWidget::init()
{
    cad3d_settings = cad3d_settings_t{};
    // Each shape gets a different thickness name, so a panel that read the wrong shape's field
    // would show the wrong word. The oval has no name here, which is why its row expects nothing
    // after "THICK: ".
    cad3d_settings.pipe_shape_cutchart_thickness = QStringLiteral("pipe-t");
    cad3d_settings.tube_shape_cutchart_thickness = QStringLiteral("tube-t");
    cad3d_settings.c_shape_cutchart_thickness = QStringLiteral("channel-t");
    cad3d_settings.a_shape_cutchart_thickness = QStringLiteral("angle-t");
    cad3d_settings.h_shape_cutchart_thickness = QStringLiteral("hbeam-t");
    StepCfg = step_cfg_t{};
}

void TstKTubeInfoWidget::cleanup()
{
    init();
}

void TstKTubeInfoWidget::parametricProfiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("size1");
    QTest::addColumn<double>("size2");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<int>("frame");
    // A pipe shows only its first size. The blank after the inch mark is part of the expected
    // text.
    QTest::newRow("pipe") << 0 << 2.5 << 0.0 << "PIPE" << "DIAMETER: 2.5\" "
                          << "THICK: pipe-t" << 0;
    QTest::newRow("tube") << 1 << 40.0 << 20.0 << "TUBE" << "SIZE: 40\" x 20\""
                          << "THICK: tube-t" << 1;
    QTest::newRow("oval") << 2 << 1.5 << 0.125 << "OVAL" << "SIZE: 1.5\" x 0.125\""
                          << "THICK: " << 2;
    // Sizes are printed with three significant digits, so 1250 turns into 1.25e+03 while 2.0
    // becomes plain 2.
    QTest::newRow("channel") << 3 << 1250.0 << 2.0 << "CHANNEL" << "SIZE: 1.25e+03\" x 2\""
                             << "THICK: channel-t" << 3;
    QTest::newRow("angle") << 4 << 3.0 << 3.0 << "ANGLE" << "SIZE: 3\" x 3\""
                           << "THICK: angle-t" << 4;
    QTest::newRow("h-beam") << 6 << 8.0 << 4.0 << "H-BEAM" << "SIZE: 8\" x 4\""
                            << "THICK: hbeam-t" << 6;
    // Beyond the pictures' range the display keeps its last frame, the H-beam.
    QTest::newRow("h-beam 7") << 7 << 8.0 << 4.0 << "H-BEAM" << "SIZE: 8\" x 4\""
                              << "THICK: hbeam-t" << 6;
}

void TstKTubeInfoWidget::parametricProfiles()
{
    QFETCH(int, kind);
    QFETCH(double, size1);
    QFETCH(double, size2);
    QFETCH(QString, words);
    QFETCH(QString, size);
    QFETCH(QString, thickness);
    QFETCH(int, frame);
    KXmlItem item = tubeItemWith({});
    KTubeInfoWidget panel(nullptr, &item);
    // Seven frames means indices 0 to 6, so kind 7 has no picture of its own.
    QCOMPARE(panel.picture->frameCount(), 7);
    setProfile(kind, size1, size2);
    panel.refresh();
    QCOMPARE(panel.kindLabel->text(), words);
    QCOMPARE(panel.sizeLabel->text(), size);
    QCOMPARE(panel.thicknessLabel->text(), thickness);
    QCOMPARE(panel.fileLabel->text(), QString());
    QCOMPARE(panel.picture->frameIndex(), frame);
    // The kind is remembered as it was set, not as limited for the picture: for kind 7 the frame
    // is 6 but shownKind is 7.
    QCOMPARE(panel.shownKind, kind);
}

void TstKTubeInfoWidget::emptyProfileHides()
{
    KXmlItem item = tubeItemWith({});
    KTubeInfoWidget panel(nullptr, &item);
    // A marker text: if refresh() rewrote the file line for an empty profile, it would be lost.
    panel.fileLabel->setText(QStringLiteral("FILE: kept"));
    setProfile(0, 0.0, 0.0);
    panel.refresh();
    // isHidden() is used because the panel itself is never shown here. isVisible() would be false
    // for its children in either case.
    for (QWidget *hidden : std::initializer_list<QWidget *>{panel.picture, panel.kindLabel,
                                                            panel.sizeLabel,
                                                            panel.thicknessLabel})
        QVERIFY(hidden->isHidden());
    QVERIFY(!panel.fileLabel->isHidden());
    QCOMPARE(panel.fileLabel->text(), QStringLiteral("FILE: kept"));
    // One size above zero is enough to bring the lines back, even one as small as 0.002 with the
    // second size still 0.
    setProfile(0, 0.002, 0.0);
    panel.refresh();
    for (QWidget *shown : std::initializer_list<QWidget *>{panel.picture, panel.kindLabel,
                                                           panel.sizeLabel,
                                                           panel.thicknessLabel})
        QVERIFY(!shown->isHidden());
    QCOMPARE(panel.sizeLabel->text(), QStringLiteral("DIAMETER: 0.002\" "));
}

void TstKTubeInfoWidget::kindFiveKeepsKind()
{
    KXmlItem item = tubeItemWith({});
    KTubeInfoWidget panel(nullptr, &item);
    // Draws an angle first, so that there is a word for kind 5 to leave standing. Size and
    // thickness do not carry over, and the picture still moves to frame 5.
    setProfile(4, 3.0, 3.0);
    panel.refresh();
    setProfile(5, 3.0, 3.0);
    panel.refresh();
    QCOMPARE(panel.kindLabel->text(), QStringLiteral("ANGLE"));
    QCOMPARE(panel.sizeLabel->text(), QString());
    QCOMPARE(panel.thicknessLabel->text(), QStringLiteral("THICK: "));
    QCOMPARE(panel.picture->frameIndex(), 5);
}

void TstKTubeInfoWidget::pictureAttribute_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("place");
    QTest::newRow("three parts") << "10;20;30" << QRect(0, 0, 70, 70);
    // Four fields, but one is empty: the whole attribute falls back to 0, 0, 70, 70, and the three
    // good numbers are not used.
    QTest::newRow("empty part") << "10;;30;40" << QRect(0, 0, 70, 70);
    QTest::newRow("four parts") << "10;20;30;40" << QRect(10, 20, 30, 40);
}

void TstKTubeInfoWidget::pictureAttribute()
{
    QFETCH(QString, picture);
    QFETCH(QRect, place);
    KXmlItem item = tubeItemWith({"picture=" + picture, "text=100;5;200;30"});
    KTubeInfoWidget panel(nullptr, &item);
    QRect pictureAt;
    QList<QRect> lines;
    // The picture is told apart by its pointer; the other records are kept in list order, so the
    // comparison below checks their order as well as their places.
    for (const FlexItem &record : panel.flexList()) {
        const QRect at(record.x, record.y, record.width, record.height);
        if (record.widget == panel.picture)
            pictureAt = at;
        else
            lines << at;
    }
    QCOMPARE(pictureAt, place);
    // One text line under the other: kind, file, size, thickness.
    QCOMPARE(lines, (QList<QRect>{{100, 5, 200, 30}, {100, 35, 200, 30}, {100, 65, 200, 30},
                                  {100, 95, 200, 30}}));
}

void TstKTubeInfoWidget::loadedModelInInches()
{
    // The panel is not handed this object, yet its chart request arrives here, so the object has
    // to be alive during refresh().
    TubeCore cnc;
    KXmlItem item = tubeItemWith({});
    KTubeInfoWidget panel(nullptr, &item);
    // A parametric pipe that differs from the model in every value, so the texts below show that
    // the loaded model takes precedence.
    setProfile(0, 2.5, 0.0);
    StepCfg.IsStep = 1;
    StepCfg.Shape = 1;
    StepCfg.SizeA = 4.0;
    StepCfg.SizeB = 2.0;
    StepCfg.Thickness = 0.25;
    StepCfg.StepName = QStringLiteral("frame.step");
    panel.refresh();
    QCOMPARE(cnc.asked.size(), 1);
    // The chart is asked in millimetres although the model's thickness is in inches: 0.25 x 25.4 =
    // 6.35.
    QCOMPARE(cnc.asked.first(), 6.35);
    QCOMPARE(panel.kindLabel->text(), QStringLiteral("TUBE"));
    QCOMPARE(panel.sizeLabel->text(), QStringLiteral("SIZE: 4\" x 2\""));
    QCOMPARE(panel.thicknessLabel->text(), QStringLiteral("THICK: GAUGE"));
    QCOMPARE(panel.fileLabel->text(), QStringLiteral("FILE: frame.step"));
    // Without a model the panel goes back to the pipe set above, and the file line is emptied.
    StepCfg.IsStep = 0;
    panel.refresh();
    QCOMPARE(panel.fileLabel->text(), QString());
    QCOMPARE(panel.thicknessLabel->text(), QStringLiteral("THICK: pipe-t"));
}

void TstKTubeInfoWidget::checkRedrawsOnlyChanges()
{
    KXmlItem item = tubeItemWith({});
    KTubeInfoWidget panel(nullptr, &item);
    setProfile(1, 40.0, 20.0);
    panel.refresh();
    // A redraw would overwrite this marker, so its survival shows that check() left an unchanged
    // profile alone.
    panel.sizeLabel->setText(QStringLiteral("marked"));
    panel.check();
    QCOMPARE(panel.sizeLabel->text(), QStringLiteral("marked"));
    cad3d_settings.profile_size_b = 30.0;
    panel.check();
    QCOMPARE(panel.sizeLabel->text(), QStringLiteral("SIZE: 40\" x 30\""));
    panel.sizeLabel->setText(QStringLiteral("marked"));
    // Only the thickness name changes here, with kind and sizes as before; check() has to notice
    // that too.
    cad3d_settings.tube_shape_cutchart_thickness = QStringLiteral("other");
    panel.check();
    QCOMPARE(panel.thicknessLabel->text(), QStringLiteral("THICK: other"));

    // The timer runs from a show to the next hide, and its tick runs the check.
    QCOMPARE(panel.timerId, 0);
    panel.show();
    QVERIFY(panel.timerId != 0);
    cad3d_settings.profile_size_a = 50.0;
    // A hand-made event with the panel's own timer id is delivered at once by sendEvent(), so the
    // test need not wait for a real tick.
    QTimerEvent tick(panel.timerId);
    QCoreApplication::sendEvent(&panel, &tick);
    QCOMPARE(panel.sizeLabel->text(), QStringLiteral("SIZE: 50\" x 30\""));
    panel.hide();
    QCOMPARE(panel.timerId, 0);
}

ZEL_TEST(TstKTubeInfoWidget)
#include "tst_ktubeinfowidget.moc"
