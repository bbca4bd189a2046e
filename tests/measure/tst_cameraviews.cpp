#include "cameraflowcore.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <measure/camerareportwidget.h>
#include <measure/cameraview.h>
#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>
#include <measure/cvconfig.h>
#include <measure/cvview.h>
#include <measure/cvwidget.h>
#include <measure/patternpreview.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The camera's views on a real core object: the look and size attributes of the live view, the
// picture covering the view (centred, cropped) with its centre lines, circle and the marker
// cross, the plain panel view binding its channel, the camera page's jog keys, the pattern
// preview's save, restore and bad files, and the report of the measured markers. Controllers
// get their pictures through their own slots (a matcher without its thread where one is needed).
class TstCameraViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lookAttributes_data();
    void lookAttributes();
    void sizeAttributes_data();
    void sizeAttributes();
    void hiddenAttribute();
    void pictureCoversTheView();
    void centreLinesAndCircle();
    void markerCrossWhileMeasuring();
    void plainViewBindsItsChannel();
    void plainViewFitsThePicture();
    void jogStepCycle();
    void jogKeys_data();
    void jogKeys();
    void patternSaveAndRestore();
    void patternFileThatIsNoPicture();
    void patternFolderUnwritable();
    void reportListsTheMarkers();
};

namespace cameraviewstest
{

// Records the step moves the camera page asks for.
class JogCore : public CameraFlowCore
{
public:
    void cmdPendantMove(unsigned char axis, double move, bool fast, bool force) override
    {
        steps << QPair<int, double>(axis, move);
        Q_UNUSED(fast);
        Q_UNUSED(force);
    }
    QList<QPair<int, double>> steps;
};

std::unique_ptr<CameraFlowFactories> s_factories;
std::unique_ptr<JogCore> s_cnc;
std::unique_ptr<CVCapture> s_capture;
std::unique_ptr<QTemporaryDir> s_profiles;
kglobal_t s_savedGlobal;

// A grey picture of 640 × 480 with a black 40 × 40 marker centred on `centre`.
QImage markerPicture(QPoint centre, QColor ground = QColor(128, 128, 128))
{
    QImage image(640, 480, QImage::Format_RGB888);
    image.fill(ground);
    QPainter p(&image);
    p.fillRect(QRect(centre - QPoint(20, 20), QSize(40, 40)), Qt::black);
    return image;
}

// The picture handed over as the capture worker hands it (packed RGB lines) after the stream
// opened.
void feed(CVCapture &capture, const QImage &picture)
{
    QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray packed;
    for (int y = 0; y < rgb.height(); ++y)
        packed.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    capture.Connected(rgb.width(), rgb.height());
    capture.CadrRead(reinterpret_cast<uchar *>(packed.data()), rgb.width(), rgb.height());
}

QImage shownGrab(QWidget &view)
{
    view.show();
    return view.grab().toImage();
}

// A live view from layout attributes given as "name=value" texts.
std::unique_ptr<CameraView> layoutView(const QStringList &attributes)
{
    QXmlStreamAttributes read = attributesOf(attributes);
    return std::make_unique<CameraView>(s_capture.get(), nullptr, read);
}

QString patternPath()
{
    return PatternPreview::patternFile();
}

} // namespace cameraviewstest

using namespace cameraviewstest;

void TstCameraViews::init()
{
    s_savedGlobal = kglobal;
    s_profiles = std::make_unique<QTemporaryDir>();
    QVERIFY(s_profiles->isValid());
    kglobal.profilesRoot = s_profiles->path();
    kglobal.currentProfile = QStringLiteral("camera");
    QVERIFY(QDir(s_profiles->path()).mkdir(QStringLiteral("camera")));
    s_factories = std::make_unique<CameraFlowFactories>();
    s_cnc = std::make_unique<JogCore>();
    s_capture = std::make_unique<CVCapture>();
    cvcapture.append(s_capture.get());
}

void TstCameraViews::cleanup()
{
    cvcapture.removeAll(s_capture.get());
    s_capture.reset();
    s_cnc.reset();
    s_factories.reset();
    s_profiles.reset();
    kglobal = s_savedGlobal;
}

void TstCameraViews::lookAttributes_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("circle");
    QTest::addColumn<bool>("showLines");
    QTest::addColumn<QColor>("lineColor");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("showCircle");
    QTest::addColumn<QColor>("circleColor");
    QTest::addColumn<int>("circleWidth");
    QTest::addColumn<int>("circleSize");
    const QColor yellow(Qt::yellow);
    QTest::newRow("red lines, no circle")
        << "red;3" << "" << true << QColor(Qt::red) << 3 << false << yellow << 1 << 20;
    QTest::newRow("green circle") << "" << "#00ff00;2;40" << false << yellow << 1 << true
                                  << QColor(0, 255, 0) << 2 << 40;
    QTest::newRow("width not a number")
        << "" << "blue;x" << false << yellow << 1 << true << QColor(Qt::blue) << 1 << 20;
    QTest::newRow("size not a number")
        << "white" << "blue;4;y" << true << QColor(Qt::white) << 1 << true << QColor(Qt::blue)
        << 4 << 20;
}

void TstCameraViews::lookAttributes()
{
    QFETCH(QString, lines);
    QFETCH(QString, circle);
    QFETCH(bool, showLines);
    QFETCH(QColor, lineColor);
    QFETCH(int, lineWidth);
    QFETCH(bool, showCircle);
    QFETCH(QColor, circleColor);
    QFETCH(int, circleWidth);
    QFETCH(int, circleSize);
    auto view = layoutView({"center-lines=" + lines, "center-circle=" + circle});
    QCOMPARE(view->showLines, showLines);
    if (showLines) {
        QCOMPARE(view->lineColor, lineColor);
        QCOMPARE(view->lineWidth, lineWidth);
    }
    QCOMPARE(view->showCircle, showCircle);
    if (showCircle) {
        QCOMPARE(view->circleColor, circleColor);
        QCOMPARE(view->circleLineWidth, circleWidth);
        QCOMPARE(view->circleSize, circleSize);
    }
}

void TstCameraViews::sizeAttributes_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("minimumWidth");
    QTest::addColumn<int>("maximumWidth");
    QTest::addColumn<int>("minimumHeight");
    QTest::addColumn<int>("maximumHeight");
    QTest::newRow("not numbers") << "abc" << "" << 320 << QWIDGETSIZE_MAX << 240
                                 << QWIDGETSIZE_MAX;
    QTest::newRow("hexadecimal and octal") << "0x200" << "010" << 512 << 512 << 8 << 8;
    QTest::newRow("decimal") << "640" << "480" << 640 << 640 << 480 << 480;
}

void TstCameraViews::sizeAttributes()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, minimumWidth);
    QFETCH(int, maximumWidth);
    QFETCH(int, minimumHeight);
    QFETCH(int, maximumHeight);
    auto view = layoutView({"width=" + width, "height=" + height});
    QCOMPARE(view->minimumWidth(), minimumWidth);
    QCOMPARE(view->maximumWidth(), maximumWidth);
    QCOMPARE(view->minimumHeight(), minimumHeight);
    QCOMPARE(view->maximumHeight(), maximumHeight);
}

// "1" hides a view of a screen layout, not one of a profile item; "yes" hides both.
void TstCameraViews::hiddenAttribute()
{
    QWidget parent;
    QXmlStreamAttributes one = attributesOf({"hidden=1"});
    CameraView fromLayout(s_capture.get(), &parent, one);
    KXmlItem item;
    setItemAttributes(item, {"hidden=1"});
    CameraView fromItem(s_capture.get(), &parent, &item);
    KXmlItem yes;
    setItemAttributes(yes, {"hidden=yes"});
    CameraView fromYes(s_capture.get(), &parent, &yes);
    parent.show();
    QVERIFY(!fromLayout.isVisible());
    QVERIFY(fromItem.isVisible());
    QVERIFY(!fromYes.isVisible());
}

// 640 × 480 in 800 × 400: scaled by 1.25 to 800 × 600, the rows from 100 on shown. Picture rows
// above 80 are red, 80 to 399 blue, from 400 on green: only blue is seen.
void TstCameraViews::pictureCoversTheView()
{
    const CameraView::Placement at = CameraView::place(QSize(640, 480), 1.0, QSize(800, 400));
    QCOMPARE(at.scale, 1.25);
    QCOMPARE(at.scaled, QSize(800, 600));
    QCOMPARE(at.offset, QPoint(0, 100));

    QImage picture(640, 480, QImage::Format_RGB888);
    picture.fill(Qt::red);
    QPainter p(&picture);
    p.fillRect(0, 80, 640, 320, Qt::blue);
    p.fillRect(0, 400, 640, 80, Qt::green);
    p.end();
    auto view = layoutView({"center-lines=", "width=800", "height=400"});
    QImage shown = shownGrab(*view);
    QCOMPARE(shown.size(), QSize(800, 400));
    const QRgb background = shown.pixel(0, 0);
    feed(*s_capture, picture);
    shown = view->grab().toImage();
    for (const QPoint &at : {QPoint(0, 0), QPoint(799, 0), QPoint(400, 200), QPoint(0, 399),
                             QPoint(799, 399)})
        QCOMPARE(QColor(shown.pixel(at)), QColor(Qt::blue));
    QVERIFY(background != qRgb(0, 0, 255));
}

// Red lines of width 3 through the view's centre, a green ring of diameter 40 around it.
void TstCameraViews::centreLinesAndCircle()
{
    auto view = layoutView(
        {"center-lines=red;3", "center-circle=#00ff00;2;40", "width=640", "height=480"});
    feed(*s_capture, markerPicture(QPoint(320, 240), Qt::white));
    const QImage shown = shownGrab(*view);
    const QColor red(Qt::red), green(0, 255, 0);
    for (int y : {239, 240, 241})
        QCOMPARE(QColor(shown.pixel(100, y)), red);
    QCOMPARE(QColor(shown.pixel(100, 237)), QColor(Qt::white));
    for (int x : {319, 320, 321})
        QCOMPARE(QColor(shown.pixel(x, 100)), red);
    // On the ring at 45 degrees (radius 19.8), inside it the marker, outside the picture.
    QCOMPARE(QColor(shown.pixel(334, 254)), green);
    QCOMPARE(QColor(shown.pixel(306, 226)), green);
    QCOMPARE(QColor(shown.pixel(327, 247)), QColor(Qt::black));
    QCOMPARE(QColor(shown.pixel(345, 265)), QColor(Qt::white));
}

// While the board's camera event runs the marker last found gets a white cross and two rings.
void TstCameraViews::markerCrossWhileMeasuring()
{
    s_capture->matcher = new CProcessing;
    feed(*s_capture, markerPicture(QPoint(320, 240)));
    // The marker with a grey border: an all-black pattern has no normalised score.
    s_capture->matcher->savePattern(30, 30);
    feed(*s_capture, markerPicture(QPoint(400, 300)));
    QVERIFY(s_capture->matcher->matchNow());
    auto view = layoutView({"center-lines=", "width=640", "height=480"});
    QImage shown = shownGrab(*view);
    QCOMPARE(view->markerX, 400);
    QCOMPARE(view->markerY, 300);
    QCOMPARE(QColor(shown.pixel(422, 300)), QColor(128, 128, 128));
    s_cnc->camera()->cameraMeasure = true;
    shown = view->grab().toImage();
    const QColor white(Qt::white);
    QCOMPARE(QColor(shown.pixel(422, 300)), white);
    QCOMPARE(QColor(shown.pixel(400, 278)), white);
    QCOMPARE(QColor(shown.pixel(425, 300)), white);
    QCOMPARE(QColor(shown.pixel(400, 300 + 20)), white);
    QCOMPARE(QColor(shown.pixel(430, 330)), QColor(128, 128, 128));
}

// Channel 1 with one camera never binds; channel 0 paints nothing before the stream opens and
// the red picture after a stream error.
void TstCameraViews::plainViewBindsItsChannel()
{
    QXmlStreamAttributes second = attributesOf({"channel=1"});
    CVView unbound(nullptr, second);
    unbound.resize(200, 150);
    const QImage empty = shownGrab(unbound);
    QVERIFY(!unbound.capture);
    QXmlStreamAttributes first = attributesOf({"channel=0"});
    CVView view(nullptr, first);
    view.resize(200, 150);
    QCOMPARE(shownGrab(view), empty);
    QCOMPARE(view.capture, s_capture.get());
    QVERIFY(!view.connected);
    s_capture->Connected(640, 480);
    s_capture->ClearFrame();
    const QImage red = view.grab().toImage();
    QCOMPARE(QColor(red.pixel(10, 10)), QColor(Qt::red));
    QCOMPARE(unbound.grab().toImage(), empty);
    QVERIFY(!unbound.capture);
}

// The whole picture fits: 640 × 480 in 800 × 400 is drawn 533 × 400 at the top left. The
// panel holds the view in its box.
void TstCameraViews::plainViewFitsThePicture()
{
    QXmlStreamAttributes attributes =
        attributesOf({"channel=0", "orientation=horizontal", "width=800", "height=400"});
    CVWidget panel(nullptr, attributes);
    QCOMPARE(panel.size(), QSize(800, 400));
    QCOMPARE(panel.orientation, 1);
    QCOMPARE(panel.boxLayout->indexOf(panel.view), 0);
    QCOMPARE(panel.view->channel, 0);

    CVView view(nullptr, attributes);
    view.resize(800, 400);
    QImage blue(640, 480, QImage::Format_RGB888);
    blue.fill(Qt::blue);
    feed(*s_capture, blue);
    const QImage shown = shownGrab(view);
    QCOMPARE(view.frameWidth, 640);
    QCOMPARE(view.scaledHeight, 480);
    QCOMPARE(QColor(shown.pixel(0, 0)), QColor(Qt::blue));
    QCOMPARE(QColor(shown.pixel(530, 398)), QColor(Qt::blue));
    QVERIFY(shown.pixel(540, 200) != qRgb(0, 0, 255));
}

// Space five times from 1.0: 0.01, 0.05, 0.1, 0.5, 1.0.
void TstCameraViews::jogStepCycle()
{
    CVConfig page(nullptr);
    QCOMPARE(page.cameras.size(), 1);
    page.show();
    QList<double> seen;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&page, Qt::Key_Space);
        seen << page.jogStep;
    }
    QCOMPARE(seen, (QList<double>{0.01, 0.05, 0.1, 0.5, 1.0}));
    QCOMPARE(page.cameras.first().jogStep->text(), QStringLiteral("Step Jog: 1.00"));
    QTest::keyClick(&page, Qt::Key_Space);
    QCOMPARE(page.cameras.first().jogStep->text(), QStringLiteral("Step Jog: 0.01"));
}

void TstCameraViews::jogKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("axis");
    QTest::addColumn<double>("move");
    QTest::newRow("left") << int(Qt::Key_Left) << 1 << -0.05;
    QTest::newRow("right") << int(Qt::Key_Right) << 1 << 0.05;
    QTest::newRow("up") << int(Qt::Key_Up) << 2 << 0.05;
    QTest::newRow("down") << int(Qt::Key_Down) << 2 << -0.05;
}

// Control and an arrow: one step of the jog step on that axis; nothing while the page is hidden.
void TstCameraViews::jogKeys()
{
    QFETCH(int, key);
    QFETCH(int, axis);
    QFETCH(double, move);
    CVConfig page(nullptr);
    page.jogStep = 0.05;
    QTest::keyClick(&page, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(s_cnc->steps.isEmpty());
    page.show();
    QTest::keyClick(&page, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(s_cnc->steps, (QList<QPair<int, double>>{{axis, move}}));
}

// Two saves and a restore: the first pattern is back in the file and armed in the matcher.
void TstCameraViews::patternSaveAndRestore()
{
    s_capture->matcher = new CProcessing;
    s_capture->dotSize = 40;
    PatternPreview preview(nullptr, s_capture.get());
    QCOMPARE(preview.size(), QSize(80, 80));
    feed(*s_capture, markerPicture(QPoint(320, 240)));
    preview.savePattern();
    const QImage first = s_capture->getTemplate();
    QCOMPARE(first.size(), QSize(80, 80));
    QCOMPARE(QImage(patternPath()).convertToFormat(QImage::Format_RGB888), first);
    QImage white(640, 480, QImage::Format_RGB888);
    white.fill(Qt::white);
    feed(*s_capture, white);
    preview.savePattern();
    QVERIFY(s_capture->getTemplate() != first);
    QCOMPARE(s_cnc->camera_settings.pattern_image2, first);
    // The second pattern is matched away, so that the restore must arm the first.
    QVERIFY(s_capture->matcher->matchNow());
    QVERIFY(!s_capture->matcher->isArmed());
    preview.restorePattern();
    QCOMPARE(QImage(patternPath()).convertToFormat(QImage::Format_RGB888), first);
    QVERIFY(s_capture->matcher->isArmed());
    // Armed with the marker: found on a picture with the marker off centre.
    feed(*s_capture, markerPicture(QPoint(200, 150)));
    QVERIFY(s_capture->matcher->matchNow());
    MarkerPos pos;
    s_capture->matcher->GetMarkerPosition(&pos);
    QCOMPARE(QPoint(pos.x, pos.y), QPoint(200, 150));

    // A new preview reads the file: its side is the pattern's width.
    s_capture->dotSize = 60;
    s_cnc->camera_settings.pattern_image = QImage();
    PatternPreview again(nullptr, s_capture.get());
    QCOMPARE(again.previewSize, 80);
    QCOMPARE(s_cnc->camera_settings.pattern_image.convertToFormat(QImage::Format_RGB888), first);
}

// A pattern file that is no picture: no pattern, the preview 2 × dotSize and empty.
void TstCameraViews::patternFileThatIsNoPicture()
{
    QFile file(patternPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    s_capture->dotSize = 45;
    s_cnc->camera_settings.pattern_image = markerPicture(QPoint(0, 0));
    PatternPreview preview(nullptr, s_capture.get());
    QCOMPARE(preview.previewSize, 90);
    QCOMPARE(preview.size(), QSize(90, 90));
    QVERIFY(s_cnc->camera_settings.pattern_image.isNull());
}

// The profile folder is a regular file: nothing is written, nothing breaks, the pattern is
// still taken.
void TstCameraViews::patternFolderUnwritable()
{
    kglobal.currentProfile = QStringLiteral("plain-file");
    QFile blocker(s_profiles->filePath(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    s_capture->matcher = new CProcessing;
    PatternPreview preview(nullptr, s_capture.get());
    feed(*s_capture, markerPicture(QPoint(320, 240)));
    preview.savePattern();
    QCOMPARE(s_cnc->camera_settings.pattern_image, s_capture->getTemplate());
    QVERIFY(!QFileInfo(patternPath()).exists());
    QCOMPARE(blocker.size(), 0);
}

// One row per marker: the program position and the measured offset; a second open while one is
// on the modal stack opens nothing; OK accepts.
void TstCameraViews::reportListsTheMarkers()
{
    s_cnc->data()->appendData(10.0, -2.5, 0.25, -0.1);
    s_cnc->data()->appendData(100.0, 20.0, 1.0, 2.0);
    s_cnc->openCameraReport();
    QPointer<CameraReportWidget> report = s_cnc->camera()->cameraReport;
    QVERIFY(report);
    QCOMPARE(report->size(), QSize(650, 550));
    QStringList texts;
    for (const QLabel *label : report->findChildren<QLabel *>())
        texts << label->text();
    for (const char *text : {"Pattern expected", "Pattern found", "(  10.00,   -2.50)",
                             "(   0.25,   -0.10)", "( 100.00,   20.00)", "(   1.00,    2.00)"})
        QVERIFY2(texts.contains(QLatin1String(text)), text);
    s_cnc->openCameraReport();
    QCOMPARE(s_cnc->camera()->cameraReport, report);
    int reports = 0;
    for (const KWidget *popup : qAsConst(s_cnc->modalPopups))
        reports += popup->inherits("CameraReportWidget") ? 1 : 0;
    QCOMPARE(reports, 1);
    QTest::mouseClick(report->okButton, Qt::LeftButton);
    QCOMPARE(report->result(), 1);
    delete report.data();
}

ZEL_TEST(TstCameraViews)
#include "tst_cameraviews.moc"
