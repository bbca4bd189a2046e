// The camera settings page "Camera": the interface entry it selects (by the exact text) and the
// camera kind the profile load gives, the plot's ranges from the core object's match scores
// and their reset, what it loads into its controls and the core object, what accept writes
// (the older layout's items removed, the attributes in order) and keeps when a text does not
// read, the camera shift from G-variables 7091 and 7092, and accept while hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>
#include <settings/k2tabcamera.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace
{

using CameraRig = ShownPageRigOf<K2TabCamera, SettingsPageCore>;

// The text and attributes are joined in without escaping, so both must already be valid XML,
// attribute values with their quotes. With no attributes a blank is left before the closing
// bracket, which XML allows. The result is a fragment, so a test can append further items with a
// plus sign.
QByteArray cameraItem(const QByteArray &text, const QByteArray &attributes = QByteArray())
{
    return "<text-value name=\"cnc-camera-interface\" " + attributes + ">" + text +
           "</text-value>";
}

// Joins both ends into one string, so that a data row can give a range as "0 200" and a failed
// compare prints the whole range. Doubles go through arg() in its default format, which writes
// 200.0 as "200".
QString cameraRange(const QPair<double, double> &range)
{
    return QStringLiteral("%1 %2").arg(range.first).arg(range.second);
}

// Returns the names in the order the item holds them, which is what the test of the written order
// needs.
QStringList cameraAttributeNames(const KXmlItem *item)
{
    QStringList names;
    // The walk has no count to go by: it ends at the first number that gives an empty name.
    for (int i = 0; !item->attributeNameByNumber(i).isEmpty(); ++i)
        names << item->attributeNameByNumber(i);
    return names;
}

} // namespace

class TstK2TabCamera : public QObject
{
    Q_OBJECT

private slots:
    void interfaceEntry_data();
    // Covers two lookups of the same text: the kind the core object takes at load and the list
    // entry the page picks at show.
    void interfaceEntry();
    void plotRanges_data();
    void plotRanges();
    void resetEmptiesTheScores();
    void loadsControlsAndCore();
    void missingItemShowsDefaultsAndAcceptMakesIt();
    void acceptWritesInOrderAndDropsTheOldLayout();
    void sensorCorrection_data();
    void sensorCorrection();
    void numberEdits_data();
    void numberEdits();
    void shiftFromGVariables();
    void hiddenAcceptWritesNothing();
};

// The kinds expected here are 0 for the "No Camera" text in either case and 2 for the other texts,
// so a text that is neither entry still loads as a camera.
void TstK2TabCamera::interfaceEntry_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("again");
    QTest::addColumn<int>("kind");
    // entry: the entry the first show selects; again: the one the next show leaves after the
    // operator picked "IP Camera" (a text without its entry leaves the selection).
    QTest::newRow("IP Camera") << QByteArray("IP Camera") << 1 << 1 << 2;
    // The page matches the text exactly, the profile load without regard to case.
    QTest::newRow("ip camera") << QByteArray("ip camera") << 0 << 1 << 2;
    // The only row besides "IP Camera" whose text is an entry letter for letter, so the second
    // show brings the selection back from 1 to 0.
    QTest::newRow("No Camera") << QByteArray("No Camera") << 0 << 0 << 0;
    // Differs from the row above in case alone. The load still gives kind 0, but the page finds no
    // entry: the first show stays at 0 and the second leaves the operator's 1.
    QTest::newRow("NO CAMERA") << QByteArray("NO CAMERA") << 0 << 1 << 0;
    QTest::newRow("another text") << QByteArray("rtsp://10.0.0.7/stream") << 0 << 1 << 2;
}

void TstK2TabCamera::interfaceEntry()
{
    QFETCH(QByteArray, text);
    QFETCH(int, entry);
    QFETCH(int, again);
    QFETCH(int, kind);
    // The kind is compared before the page exists, so it can come from the profile load alone.
    CameraRig rig(cameraItem(text));
    QCOMPARE(rig.core->camera_settings.camera_kind, kind);
    K2TabCamera *page = rig.show();
    QCOMPARE(page->interfaceList->currentIndex(), entry);
    page->hide();
    // The selection is moved while the page is hidden, so the next show has something to correct.
    // Without this step an entry found again could not be told from one left alone.
    page->interfaceList->setCurrentIndex(1);
    page->show();
    QCOMPARE(page->interfaceList->currentIndex(), again);
}

// The x range ends two past the number of scores: none gives 2, three give 5, four give 6. The y
// range ends at the next full hundred above the highest rounded score, and at 100 when there are
// no scores.
void TstK2TabCamera::plotRanges_data()
{
    QTest::addColumn<QList<double>>("scores");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("none") << QList<double>() << "0 2" << "0 100";
    // 180.6 rounds to 181, so the top is 200; the later 99 is lower.
    QTest::newRow("37.4 180.6 99") << QList<double>{37.4, 180.6, 99} << "0 5" << "0 200";
    // A score of exactly 100 already moves the top to 200, so the highest score does not lie on
    // the upper edge.
    QTest::newRow("a single 100") << QList<double>{100} << "0 3" << "0 200";
    // This row and the next hold the rounding in place: 99.6 becomes 100 and gives a top of 200,
    // while 99.4 becomes 99 and keeps 100.
    QTest::newRow("99.6 rounds to 100") << QList<double>{99.6} << "0 3" << "0 200";
    QTest::newRow("99.4 stays below") << QList<double>{99.4} << "0 3" << "0 100";
    // The highest score stands last, so a top taken from the first score would fail. 312.5 lies
    // between 300 and 400 and gives 400; four scores give an x end of 6.
    QTest::newRow("scores of a worn pattern")
        << QList<double>{142.8, 251.3, 87.0, 312.5} << "0 6" << "0 400";
}

void TstK2TabCamera::plotRanges()
{
    QFETCH(QList<double>, scores);
    QFETCH(QString, x);
    QFETCH(QString, y);
    CameraRig rig(cameraItem("IP Camera"));
    // The scores go into the core object before the show, because the ranges are worked out when
    // the page is shown.
    rig.core->camera_settings.plot_min = scores;
    K2TabCamera *page = rig.show();
    QCOMPARE(cameraRange(page->plot->xRange), x);
    QCOMPARE(cameraRange(page->plot->yRange), y);
    QCOMPARE(page->plot->graphs.size(), 1);
    // Two pointers are compared here, not two lists: a curve over a copy with equal scores would
    // fail.
    QCOMPARE(page->plot->graphs.first()->values, &rig.core->camera_settings.plot_min);
    QCOMPARE(page->plot->graphs.first()->colour, QColor(QStringLiteral("green")));
    QCOMPARE(page->plot->lineWidth, 3);
    // Every show plots the scores collected since: still one curve.
    rig.core->camera_settings.plot_min << 450.2;
    // Showing a widget that is already visible does nothing in Qt, so the page must be hidden
    // first for the show to run again.
    page->hide();
    page->show();
    QCOMPARE(page->plot->graphs.size(), 1);
    // The 450.2 added above rounds to 450, so the top rises to 500.
    QCOMPARE(page->plot->yRange.second, 500.0);
}

// Both score lists must be emptied, though the plot's curve reads plot_min alone, and the ranges
// must fall back to those of an empty list.
void TstK2TabCamera::resetEmptiesTheScores()
{
    CameraRig rig(cameraItem("IP Camera"));
    rig.core->camera_settings.plot_min = {37.4, 180.6, 99};
    rig.core->camera_settings.plot_max = {60.1, 220.4, 130};
    K2TabCamera *page = rig.show();
    // A press without a release is sent, so the reset has to act when the button goes down. Acting
    // on a full click would leave the lists filled here.
    QTest::mousePress(page->reset, Qt::LeftButton);
    QVERIFY(rig.core->camera_settings.plot_min.isEmpty());
    QVERIFY(rig.core->camera_settings.plot_max.isEmpty());
    QCOMPARE(cameraRange(page->plot->xRange), QStringLiteral("0 2"));
    QCOMPARE(cameraRange(page->plot->yRange), QStringLiteral("0 100"));
    // The reset keeps the single curve; it neither removes it nor adds a second one.
    QCOMPARE(page->plot->graphs.size(), 1);
    // The curve reads the list in place: a later match shows without a new curve.
    rig.core->camera_settings.plot_min << 75;
    QCOMPARE(page->plot->graphs.first()->values->size(), 1);
}

// Follows values in both directions: from the profile item into the controls and the core object,
// and from the core object's measured frame size into a label.
void TstK2TabCamera::loadsControlsAndCore()
{
    CameraRig rig(cameraItem("IP Camera",
                             "pixel2len-x=\"0.0523\" pixel2len-y=\"0.05187\" min-ref=\"160\" "
                             "offset-x=\"-35.5\" offset-y=\"120\" length-z=\"42.75\" "
                             "dot-size=\"48\" tool=\"12\" cverrors-ignore=\"1\"") +
                  "<text-value name=\"cnc-camera-init-line\">rtsp://192.168.1.64:554/main"
                  "</text-value>");
    // The frame size is not part of the profile. It is set on the core object after the load and
    // before the show, which is when the label takes it.
    rig.core->camera_settings.frame_width = 1280;
    rig.core->camera_settings.frame_height = 720;
    K2TabCamera *page = rig.show();
    // The label pads to five decimals, so 0.0523 reads "0.05230". The offsets and the tool length
    // further down show as the profile wrote them.
    QCOMPARE(page->coefficients->text(), QStringLiteral("0.05230 * 0.05187"));
    QCOMPARE(page->pictureSize->text(), QStringLiteral("1280 * 720"));
    QCOMPARE(page->matchLevel->value(), 160);
    QCOMPARE(rig.core->camera_min_ref, 160);
    QCOMPARE(page->offsetX->text(), QStringLiteral("-35.5"));
    QCOMPARE(page->offsetY->text(), QStringLiteral("120"));
    QCOMPARE(page->toolLength->text(), QStringLiteral("42.75"));
    QCOMPARE(page->patternSize->value(), 48);
    QCOMPARE(page->tool->value(), 12);
    QVERIFY(page->ignoreErrors->isChecked());
    QCOMPARE(page->initLine->text(), QStringLiteral("rtsp://192.168.1.64:554/main"));
    QCOMPARE(rig.core->camera_settings.pixel2len_x, 0.0523);
    QCOMPARE(rig.core->camera_settings.pixel2len_y, 0.05187);

    // The measured values are read again at every show.
    rig.core->camera_settings.frame_width = 640;
    rig.core->camera_settings.frame_height = 480;
    page->hide();
    page->show();
    QCOMPARE(page->pictureSize->text(), QStringLiteral("640 * 480"));
}

// The profile holds no camera item here, so what the controls show comes from the core object's
// values and the page's defaults, and accept has to make the items itself.
void TstK2TabCamera::missingItemShowsDefaultsAndAcceptMakesIt()
{
    CameraRig rig;
    // A dot size set by hand shows that the pattern box takes the value from the core object and
    // not a fixed default.
    rig.core->camera_settings.dot_size = 64;
    K2TabCamera *page = rig.show();
    QCOMPARE(page->interfaceList->currentText(), QStringLiteral("No Camera"));
    QVERIFY(page->initLine->text().isEmpty());
    QVERIFY(page->toolLength->text().isEmpty());
    QVERIFY(page->offsetX->text().isEmpty());
    QVERIFY(!page->sensorCorrection->isChecked());
    QVERIFY(!page->ignoreErrors->isChecked());
    // The boxes show the values in force, so the first save keeps tool 99 as the camera's.
    QCOMPARE(page->patternSize->value(), 64);
    QCOMPARE(page->tool->value(), 99);
    QCOMPARE(page->matchLevel->value(), 140);
    // The test sets no frame size and no pixel scale, and both labels then stay empty instead of
    // showing zeros.
    QVERIFY(page->pictureSize->text().isEmpty());
    QVERIFY(page->coefficients->text().isEmpty());
    page->accept();
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-camera-interface"));
    QVERIFY(item);
    QCOMPARE(item->TextValue, QStringLiteral("No Camera"));
    QCOMPARE(item->attribute(QStringLiteral("tool")), QStringLiteral("99"));
    QCOMPARE(item->attribute(QStringLiteral("min-ref")), QStringLiteral("140"));
    QCOMPARE(int(rig.core->camera_settings.camera_tool), 99);
    QCOMPARE(rig.core->camera_min_ref, 140);
    // The item for the line is made even though its text is empty.
    QVERIFY(rig.core->getItem(QStringLiteral("cnc-camera-init-line")));
}

void TstK2TabCamera::acceptWritesInOrderAndDropsTheOldLayout()
{
    // The three attributes have no control that the test edits. They must come through accept
    // unchanged, beside those the page writes.
    QByteArray items = cameraItem("No Camera", "gauss=\"7\" usb-channel=\"1\" "
                                               "pixel2len-x=\"0.05\"");
    // One item for each name of the older layout. The same array drives three loops: making the
    // items, looking for them in the core object after accept, and looking for them in the saved
    // file.
    const char *old[] = {"cnc-camera-roi-x",         "cnc-camera-roi-y",
                         "cnc-camera-dot-size",      "cnc-camera-gaussian-size",
                         "cnc-camera-offset-x",      "cnc-camera-offset-y",
                         "cnc-camera-length-z",      "cnc-camera-usb-channel",
                         "cnc-camera-tool-number"};
    for (const char *name : old)
        items += "<value name=\"" + QByteArray(name) + "\">3</value>";
    CameraRig rig(items);
    K2TabCamera *page = rig.show();
    page->interfaceList->setCurrentIndex(1);
    page->initLine->setText(QStringLiteral("rtsp://192.168.1.64:554/main"));
    page->matchLevel->setValue(180);
    page->patternSize->setValue(56);
    page->tool->setValue(98);
    page->toolLength->setText(QStringLiteral("61.2"));
    page->ignoreErrors->setChecked(true);
    // Accept runs twice, so a second save that made a second item or a second set of attributes
    // would show in the checks below.
    page->accept();
    page->accept();
    for (const char *name : old)
        QVERIFY2(!rig.core->getItem(QLatin1String(name)), name);
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-camera-interface"));
    QCOMPARE(item->TextValue, QStringLiteral("IP Camera"));
    // The attributes the page does not edit stay; its own follow in their order.
    const QStringList names = cameraAttributeNames(item);
    // The order is part of what is tested. Only the last six names are compared, so the attributes
    // kept from the load may stand in front of them.
    const QStringList written{"min-ref", "sensor-correction", "cverrors-ignore", "length-z",
                              "dot-size", "tool"};
    QCOMPARE(names.mid(names.size() - written.size()), written);
    QCOMPARE(item->attribute(QStringLiteral("gauss")), QStringLiteral("7"));
    QCOMPARE(item->attribute(QStringLiteral("usb-channel")), QStringLiteral("1"));
    QCOMPARE(item->attribute(QStringLiteral("pixel2len-x")), QStringLiteral("0.05"));
    QCOMPARE(item->attribute(QStringLiteral("min-ref")), QStringLiteral("180"));
    QCOMPARE(item->attribute(QStringLiteral("cverrors-ignore")), QStringLiteral("1"));
    QCOMPARE(item->attribute(QStringLiteral("length-z")), QStringLiteral("61.2"));
    QCOMPARE(item->attribute(QStringLiteral("dot-size")), QStringLiteral("56"));
    QCOMPARE(item->attribute(QStringLiteral("tool")), QStringLiteral("98"));
    QCOMPARE(rig.core->camera_min_ref, 180);
    QCOMPARE(rig.core->camera_settings.dot_size, 56);
    QCOMPARE(int(rig.core->camera_settings.camera_tool), 98);
    QCOMPARE(rig.core->camera_settings.camera_length_z, 61.2);

    // Saved, the profile holds one item of each and none of the older layout; loaded, the
    // interface and the line reach the core object.
    rig.reload();
    const QByteArray saved = readTestFile(rig.folder.filePath(QStringLiteral("cnc-variables.xml")));
    // The count is taken in the file's text, since a lookup by name returns one item even if two
    // were stored.
    QCOMPARE(saved.count("name=\"cnc-camera-interface\""), 1);
    QCOMPARE(saved.count("name=\"cnc-camera-init-line\""), 1);
    // The name is searched with its quotes, so that a longer name containing it does not count as
    // a match.
    for (const char *name : old)
        QVERIFY2(!saved.contains("\"" + QByteArray(name) + "\""), name);
    // The profile started as "No Camera", which loads as kind 0, so a 2 here can only come from
    // the text that accept stored.
    QCOMPARE(rig.core->camera_settings.camera_kind, 2);
    QCOMPARE(rig.core->camera_settings.init_line, QStringLiteral("rtsp://192.168.1.64:554/main"));
    QCOMPARE(rig.core->camera_settings.camera_length_z, 61.2);
    QCOMPARE(int(rig.core->camera_settings.camera_tool), 98);
}

void TstK2TabCamera::sensorCorrection_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes") << QByteArray("sensor-correction=\"yes\"") << true << 1.33333333
                         << "yes";
    // Unlike the interface text at load, this value is compared with its case: "Yes" counts as
    // off, the factor becomes 1, and accept rewrites the attribute as "no".
    QTest::newRow("Yes") << QByteArray("sensor-correction=\"Yes\"") << false << 1.0 << "no";
    QTest::newRow("missing") << QByteArray() << false << 1.0 << "no";
}

void TstK2TabCamera::sensorCorrection()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, checked);
    QFETCH(double, factor);
    QFETCH(QString, stored);
    CameraRig rig(cameraItem("IP Camera", attributes));
    // 2.0 is neither of the two expected factors, so the compare after the show passes only if the
    // show set the factor. It is set once more before accept for the same reason.
    rig.core->camera_settings.sensor_correction = 2.0;
    K2TabCamera *page = rig.show();
    QCOMPARE(page->sensorCorrection->isChecked(), checked);
    QCOMPARE(rig.core->camera_settings.sensor_correction, factor);
    rig.core->camera_settings.sensor_correction = 2.0;
    page->accept();
    QCOMPARE(rig.attribute(QStringLiteral("cnc-camera-interface"),
                           QStringLiteral("sensor-correction")),
             stored);
    QCOMPARE(rig.core->camera_settings.sensor_correction, factor);
}

// The first column is typed into three edits at once, the others are what must be stored. A text
// that does not read leaves the loaded value, 42.75 for the length and -35.5 for the offsets.
void TstK2TabCamera::numberEdits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("length");
    QTest::addColumn<double>("coreLength");
    QTest::addColumn<QString>("offset");
    QTest::newRow("numbers") << "7.25" << "7.25" << 7.25 << "7.25";
    QTest::newRow("not a number") << "abc" << "42.75" << 42.75 << "-35.5";
    QTest::newRow("empty") << "" << "42.75" << 42.75 << "-35.5";
}

void TstK2TabCamera::numberEdits()
{
    QFETCH(QString, typed);
    QFETCH(QString, length);
    QFETCH(double, coreLength);
    QFETCH(QString, offset);
    // Both offsets start at the same value, so one expected column serves the two of them.
    CameraRig rig(cameraItem("IP Camera", "length-z=\"42.75\" offset-x=\"-35.5\" "
                                          "offset-y=\"-35.5\""));
    QCOMPARE(rig.core->camera_settings.camera_length_z, 42.75);
    K2TabCamera *page = rig.show();
    page->toolLength->setText(typed);
    page->offsetX->setText(typed);
    page->offsetY->setText(typed);
    page->accept();
    const QString item = QStringLiteral("cnc-camera-interface");
    QCOMPARE(rig.attribute(item, QStringLiteral("length-z")), length);
    QCOMPARE(rig.core->camera_settings.camera_length_z, coreLength);
    QCOMPARE(rig.attribute(item, QStringLiteral("offset-x")), offset);
    QCOMPARE(rig.attribute(item, QStringLiteral("offset-y")), offset);
}

void TstK2TabCamera::shiftFromGVariables()
{
    CameraRig rig(cameraItem("IP Camera"));
    // The label shows whole numbers: 2.6 becomes 3 and -1.5 becomes -2. The second show turns 12.4
    // into 12, so the variables are read again and rounded rather than rounded up.
    rig.core->setGVariable(7091, 2.6);
    rig.core->setGVariable(7092, -1.5);
    K2TabCamera *page = rig.show();
    QCOMPARE(page->shift->text(), QStringLiteral("3 * -2"));
    rig.core->setGVariable(7091, 12.4);
    page->hide();
    page->show();
    QCOMPARE(page->shift->text(), QStringLiteral("12 * -2"));
}

void TstK2TabCamera::hiddenAcceptWritesNothing()
{
    // An item of the older layout is included, because a hidden accept must leave the removal of
    // old items undone as well as the writing of new ones.
    CameraRig rig(cameraItem("No Camera", "min-ref=\"140\"") +
                  "<value name=\"cnc-camera-roi-x\">3</value>");
    K2TabCamera *page = rig.show();
    // The edit differs from both the stored and the active 140, so an accept that ran while hidden
    // would be seen in the attribute and in the core object.
    page->matchLevel->setValue(300);
    page->hide();
    page->accept();
    QVERIFY(rig.core->getItem(QStringLiteral("cnc-camera-roi-x")));
    QCOMPARE(rig.attribute(QStringLiteral("cnc-camera-interface"), QStringLiteral("min-ref")),
             QStringLiteral("140"));
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-camera-init-line")));
    QCOMPARE(rig.core->camera_min_ref, 140);
}

ZEL_TEST(TstK2TabCamera)
#include "tst_k2tabcamera.moc"
