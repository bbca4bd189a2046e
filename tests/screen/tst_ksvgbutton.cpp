/*
 * Checks a skinned button mostly through the file names its three pictures were told to load, so
 * the bulk of the tests compare resource and disk paths; painting() and keyLights() also look at
 * pixels. Small helpers build items, drawings and mouse events, and loaded() reads the outcome
 * back as one struct. The tests share process-wide settings such as HMITheme, res_debug and
 * EditXmlPopup, which init() and cleanup() set around each data row. HMITheme has to be set before
 * the button is built or given its skin, since the paths are worked out at that moment.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/keditxmlitem.h>
#include <screen/keylights.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// An item made of "name=value" attribute texts.
static std::unique_ptr<KXmlItem> makeItem(const QStringList &attributes)
{
    // The button is given a bare pointer to this item and hands the same one to the screen editor,
    // so the tests declare the item before the button and it is destroyed after it.
    auto item = std::make_unique<KXmlItem>();
    setItemAttributes(*item, QStringList{"name=button"} + attributes);
    return item;
}

// A button whose preferred image size a test can set, as a picture of known size would.
class SizedButton : public KSvgButton
{
public:
    using KSvgButton::KSvgButton;
    // Writes the protected member directly. No picture is loaded, so the size under test does not
    // depend on a drawing.
    void setPreferred(QSize size) { m_preferredSize = size; }
};

// What the three pictures load: for each state the image layer and the skin layer.
struct Loaded {
    // An empty name means that the picture has no file in that layer. Which layer a drawing lands
    // in depends on the call: setSkinX() uses both, while setImage() puts the normal drawing in
    // the skin layer.
    QString normal, pressed, hovered;
    QString normalSkin, pressedSkin, hoveredSkin;
};

// The braces fill Loaded by position: normal, pressed, hovered, then the same for the skins. The
// fields are all strings, so a changed order would still compile and swap the states without a
// word.
static Loaded loaded(const KSvgButton &button)
{
    return {button.normalPicture()->imageName(),  button.pressedPicture()->imageName(),
            button.hoveredPicture()->imageName(), button.normalPicture()->skinName(),
            button.pressedPicture()->skinName(),  button.hoveredPicture()->skinName()};
}

// Makes the folder first, since init() removes "art" before each row. The drawing is the smallest
// that will do; what counts for the path search is that the file exists.
static bool writeSvg(const QString &name)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    return file.open(QIODevice::WriteOnly) &&
           file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>") > 0;
}

// The local position is fixed at 5;5 and only the global one varies, so a drag in screenEditing()
// can be measured from the global position alone.
static QMouseEvent mouse(QEvent::Type type, Qt::MouseButton button, QPointF global)
{
    // Follows Qt's own rule for mouse events: a release no longer lists its button among those
    // held, and a move names no button but lists the one held down.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    return QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), global,
                       type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
}

// How much of a pixel the black title covers, over a known background grey level.
static double coverage(const QImage &image, int x, int y, int background)
{
    // 0 is bare background and 1 is full black; grey 25 over a background of 50 gives 0.5. This
    // makes a title on white comparable with the same title on the dark pressed face. The
    // background must not be 0.
    return 1.0 - double(qGray(image.pixel(x, y))) / background;
}

// The darkest grey in the picture, which is the title's strongest pixel on a lighter face. A
// purely white picture gives 255.
static int darkest(const QImage &image)
{
    int low = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            low = qMin(low, qGray(image.pixel(x, y)));
    return low;
}

// The skinned button offscreen, on a real core object, with the test drawings as the built-in
// resources and a temporary working folder holding "art/": sizes, auto-repeat, the pictures
// each state loads and their fallbacks, the title and its font, painting, the delayed press,
// the release of a held button, screen editing and the hotkey entry.
class TstKSvgButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void minimumSize_data();
    void minimumSize();
    void autoRepeat_data();
    void autoRepeat();
    void constructors();
    void tooltip_data();
    void tooltip();
    void itemImages_data();
    void itemImages();
    void fontFromItem_data();
    void fontFromItem();
    void buttonText();
    void titleScalesWithWidth_data();
    void titleScalesWithWidth();
    void painting();
    void zeroWidthPaintsNothing();
    void delayedPress();
    void heldButtonReleases_data();
    void heldButtonReleases();
    void screenEditing();
    void hotkeyPressesDisabledButton();
    void skinX_data();
    void skinX();
    void skinXTransparent();
    void captionOfAMissingPicture_data();
    void captionOfAMissingPicture();
    void skinOnDefaultSkin_data();
    void skinOnDefaultSkin();
    void skinOnNamedSkin_data();
    void skinOnNamedSkin();
    void titledButtonIgnoresSkin();
    void skinOnly_data();
    void skinOnly();
    void skinOnly2();
    void images_data();
    void images();
    void gatedWarnings_data();
    void gatedWarnings();
    void sizeHintAndRect_data();
    void sizeHintAndRect();
    void updateViewReappliesImage();
    void keyLights();

private:
    // Also the process's working folder during the tests, so the relative "art/" paths the button
    // tries on disk end up in here.
    QTemporaryDir m_dir;
    QString m_startDir;
    // The button reads the language and the repeat times from this core object. A test can reset
    // it to see the button manage without one.
    std::unique_ptr<ZelCNC> m_cnc;
};

void TstKSvgButton::initTestCase()
{
    // Makes sure the compiled-in drawings are registered, so that names beginning with ":/art/"
    // can be found.
    Q_INIT_RESOURCE(buttons);
    QVERIFY(m_dir.isValid());
    m_startDir = QDir::currentPath();
    // The disk fallbacks are relative paths such as "art/buttons-no-theme/lamp.svg"; without this
    // they would be looked up in the folder the tests were started from.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TstKSvgButton::init()
{
    m_cnc = std::make_unique<ZelCNC>();
    // "/" is how the tests say that there is no theme; rows that need one set it before they build
    // the button.
    HMITheme = "/";
    ButtonSkinBase = "rect";
    // A drawing written for one row would otherwise be found by the next and change which fallback
    // it reaches.
    QDir("art").removeRecursively();
}

void TstKSvgButton::cleanup()
{
    // Deleted while the core object still exists, and before the pointer is cleared. Deleting null
    // does nothing, so tests without an editor pass through here as well.
    delete EditXmlPopup;
    EditXmlPopup = nullptr;
    is_xml_editable = false;
    m_cnc.reset();
    HMITheme.clear();
    res_debug = 0;
}

void TstKSvgButton::minimumSize_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QSize>("size");

    // A side that is not given takes the value of the other, so one attribute makes a square
    // button.
    QTest::newRow("width alone") << QStringList{"width=64"} << QSize(64, 64);
    QTest::newRow("height alone") << QStringList{"height=40"} << QSize(40, 40);
    QTest::newRow("both") << QStringList{"width=64", "height=40"} << QSize(64, 40);
    QTest::newRow("hexadecimal") << QStringList{"width=0x20"} << QSize(32, 32);
    // A width that does not read as a number counts as not given, so the height of 30 serves for
    // both sides.
    QTest::newRow("unreadable width") << QStringList{"width=wide", "height=30"} << QSize(30, 30);
    QTest::newRow("none") << QStringList{} << QSize(0, 0);
}

void TstKSvgButton::minimumSize()
{
    QFETCH(QStringList, attributes);
    QFETCH(QSize, size);
    auto item = makeItem(attributes);
    KSvgButton button(nullptr, item.get());
    QCOMPARE(button.minimumSize(), size);
}

void TstKSvgButton::autoRepeat_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("core");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval");

    QTest::newRow("yes") << "yes" << true << true << 500 << 40;
    // The attribute is compared with its case, so "Yes" leaves auto-repeat off. The two times in
    // this row are not looked at.
    QTest::newRow("capital Yes") << "Yes" << true << false << 0 << 0;
    // With no core object to ask, the button keeps QAbstractButton's own times of 300 and 100
    // milliseconds.
    QTest::newRow("yes without core object") << "yes" << false << true << 300 << 100;
}

void TstKSvgButton::autoRepeat()
{
    QFETCH(QString, value);
    QFETCH(bool, core);
    QFETCH(bool, on);
    QFETCH(int, delay);
    QFETCH(int, interval);
    m_cnc->autorepeat_delay = 500;
    m_cnc->autorepeat_interval = 40;
    // Dropped before the button is made, because the constructor is what reads the times.
    if (!core)
        m_cnc.reset();
    auto item = makeItem({"autorepeat=" + value});
    KSvgButton button(nullptr, item.get());
    QCOMPARE(button.autoRepeat(), on);
    if (on) {
        QCOMPARE(button.autoRepeatDelay(), delay);
        QCOMPARE(button.autoRepeatInterval(), interval);
    }
}

void TstKSvgButton::constructors()
{
    LogCapture log;
    // An empty name and size 0 are both reported in the log, and the button still comes up usable:
    // no minimum size, no picture and a font of 8 pixels.
    KSvgButton bad(nullptr, QString(), 0);
    QVERIFY(log.contains("!!!SIZE="));
    QVERIFY(log.contains("KSvgButton:Constructor: empty skin given"));
    QCOMPARE(bad.minimumSize(), QSize(0, 0));
    QCOMPARE(bad.font().pixelSize(), 8);
    QVERIFY(bad.normalPicture()->imageName().isEmpty());

    KSvgButton sized(nullptr, "player-play", 48);
    QCOMPARE(sized.minimumSize(), QSize(48, 48));
    QCOMPARE(sized.normalPicture()->imageName(), QString(":/art/buttons-no-theme/player-play.svg"));
    // No skin was named, so the folder comes from ButtonSkinBase, which init() sets to "rect". The
    // next button names "gray" and gets that folder instead.
    QCOMPARE(sized.normalPicture()->skinName(), QString(":/art/buttons-skin/rect/normal.svg"));

    KSvgButton named(nullptr, "player-play", "gray", 30);
    QCOMPARE(named.minimumSize(), QSize(30, 30));
    QCOMPARE(named.pressedPicture()->skinName(), QString(":/art/buttons-skin/gray/pressed.svg"));
    QVERIFY(!named.testAttribute(Qt::WA_AcceptTouchEvents));

    KSvgButton engine(nullptr, nullptr);
    // Touch events are accepted by a button made through the item constructor, even with a null
    // item, while the constructors that take a picture name leave them off, as the check on the
    // button above shows.
    QVERIFY(engine.testAttribute(Qt::WA_AcceptTouchEvents));
    QVERIFY(engine.testAttribute(Qt::WA_Hover));
    QCOMPARE(engine.focusPolicy(), Qt::NoFocus);
}

void TstKSvgButton::tooltip_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("plain") << QStringList{"tooltip=Start"} << "Start";
    // The suffix is the core object's language name, "de" here. The variant wins over the plain
    // text, but only when it is not empty, as the next row shows.
    QTest::newRow("language variant")
        << QStringList{"tooltip=Start", "tooltip_de=Anfang"} << "Anfang";
    QTest::newRow("empty variant") << QStringList{"tooltip=Start", "tooltip_de="} << "Start";
    // A variant does not stand on its own: without the plain attribute there is no tooltip.
    QTest::newRow("variant alone") << QStringList{"tooltip_de=Anfang"} << "";
}

void TstKSvgButton::tooltip()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, tooltip);
    // Set before the button is built, since the tooltip is chosen in the constructor.
    m_cnc->language_name = "de";
    auto item = makeItem(attributes);
    KSvgButton button(nullptr, item.get());
    QCOMPARE(button.toolTip(), tooltip);
}

void TstKSvgButton::itemImages_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("diskFile");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("hovered");
    QTest::addColumn<QString>("pressed");

    // Prefix of the drawings compiled into the program. Expected names without it are files below
    // the working folder.
    const QString res = ":/art/buttons-no-theme/";
    QTest::newRow("image alone") << "/" << QStringList{"image=player-play"} << ""
                                 << res + "player-play.svg" << res + "player-play.svg"
                                 << res + "player-play.svg";
    // A missing state borrows from the one before it: hovered from normal, pressed from hovered.
    // With only "image-hovered=stop" given, the pressed picture is therefore "stop" as well and
    // not "player-play".
    QTest::newRow("hovered given, pressed follows")
        << "/" << QStringList{"image=player-play", "image-hovered=stop"} << ""
        << res + "player-play.svg" << res + "stop.svg" << res + "stop.svg";
    // "image-normal" wins over "image". The missing hovered picture follows the normal one that
    // was chosen, so "stop" appears nowhere.
    QTest::newRow("normal before image")
        << "/" << QStringList{"image=stop", "image-normal=player-play", "image-pressed=down"} << ""
        << res + "player-play.svg" << res + "player-play.svg" << res + "down.svg";
    QTest::newRow("png without svg")
        << "/" << QStringList{"image-normal=photo.png"} << "art/buttons-no-theme/photo.png"
        << "art/buttons-no-theme/photo.png"
        << "art/buttons-no-theme/photo.png"
        << "art/buttons-no-theme/photo.png";
    // "lamp" is not among the compiled-in drawings, so the file on disk is taken.
    QTest::newRow("on disk") << "/" << QStringList{"image=lamp"} << "art/buttons-no-theme/lamp.svg"
                             << "art/buttons-no-theme/lamp.svg"
                             << "art/buttons-no-theme/lamp.svg"
                             << "art/buttons-no-theme/lamp.svg";
    QTest::newRow("theme resource")
        << "dark/" << QStringList{"image=stop"} << "" << res + "dark/stop.svg"
        << res + "dark/stop.svg" << res + "dark/stop.svg";
    // The name already begins with the theme, which must not be put in front a second time as
    // "dark/dark/stop".
    QTest::newRow("theme already in the name")
        << "dark/" << QStringList{"image=dark/stop"} << "" << res + "dark/stop.svg"
        << res + "dark/stop.svg" << res + "dark/stop.svg";
    // A drawing on disk under the theme comes before the copy in the "xp" resource folder, which
    // exists for this name as the next row shows.
    QTest::newRow("theme on disk") << "dark/" << QStringList{"image=player-play"}
                                   << "art/buttons-no-theme/dark/player-play.svg"
                                   << "art/buttons-no-theme/dark/player-play.svg"
                                   << "art/buttons-no-theme/dark/player-play.svg"
                                   << "art/buttons-no-theme/dark/player-play.svg";
    // Neither the resource nor the disk has these names under "dark", so the "xp" copies are used.
    // Each state is searched for by itself.
    QTest::newRow("theme falls back to xp")
        << "dark/" << QStringList{"image=player-play", "image-pressed=stop"} << ""
        << res + "xp/player-play.svg" << res + "xp/player-play.svg" << res + "xp/stop.svg";
    // The last step of the search: the name is not under "dark" and not under "xp", so the drawing
    // without a theme is taken.
    QTest::newRow("theme falls back to the plain resource")
        << "dark/" << QStringList{"image=ucad/folder-select"} << ""
        << res + "ucad/folder-select.svg" << res + "ucad/folder-select.svg"
        << res + "ucad/folder-select.svg";
}

void TstKSvgButton::itemImages()
{
    QFETCH(QString, theme);
    QFETCH(QStringList, attributes);
    QFETCH(QString, diskFile);
    QFETCH(QString, normal);
    QFETCH(QString, hovered);
    QFETCH(QString, pressed);
    HMITheme = theme;
    // A png has to be a real picture written by QImage, because writeSvg() can only write drawing
    // text.
    if (diskFile.endsWith(".png")) {
        QDir().mkpath(QFileInfo(diskFile).path());
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(diskFile));
    } else if (!diskFile.isEmpty()) {
        QVERIFY(writeSvg(diskFile));
    }
    auto item = makeItem(attributes);
    KSvgButton button(nullptr, item.get());
    const Loaded got = loaded(button);
    QCOMPARE(got.normal, normal);
    QCOMPARE(got.hovered, hovered);
    QCOMPARE(got.pressed, pressed);
}

void TstKSvgButton::fontFromItem_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("pixelSize");

    // The application font may be set in points, in which case this is -1. Taking the value from
    // it keeps the rows independent of the machine's font settings.
    const int plain = QApplication::font().pixelSize();
    // The word is found among several in the attribute. 75 is QFont's bold weight and 50 its
    // normal one.
    QTest::newRow("normal bold") << QStringList{"title=Go", "fontStyle=normal bold"} << 75 << false
                                 << plain;
    // The style words are compared with their case, so "Bold" has no effect.
    QTest::newRow("capital Bold") << QStringList{"title=Go", "fontStyle=Bold"} << 50 << false
                                  << plain;
    QTest::newRow("italic") << QStringList{"title=Go", "fontStyle=italic"} << 50 << true << plain;
    QTest::newRow("size") << QStringList{"title=Go", "fontSize=12"} << 50 << false << 12;
    QTest::newRow("unreadable size")
        << QStringList{"title=Go", "fontSize=big"} << 50 << false << plain;
    // A pixel size must be above 0 for QFont, so zero is treated like a size that does not read.
    QTest::newRow("zero size") << QStringList{"title=Go", "fontSize=0"} << 50 << false << plain;
    // The font attributes are taken only together with a title; without one the button keeps the
    // application font.
    QTest::newRow("no title, no font")
        << QStringList{"fontStyle=bold", "fontSize=12"} << 50 << false << plain;
}

void TstKSvgButton::fontFromItem()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(int, pixelSize);
    auto item = makeItem(attributes);
    KSvgButton button(nullptr, item.get());
    QCOMPARE(button.font().weight(), weight);
    QCOMPARE(button.font().italic(), italic);
    QCOMPARE(button.font().pixelSize(), pixelSize);
    QCOMPARE(button.hasTitle(), item->attribute("title") == "Go");
    // The rectangle is measured with the button's final font, so it also shows that the title was
    // measured after the font had been set.
    if (button.hasTitle())
        QCOMPARE(button.titleRect(), QFontMetrics(button.font()).boundingRect("Go"));
}

void TstKSvgButton::buttonText()
{
    KSvgButton button(nullptr, nullptr);
    // The text carries title, family, weight and size, divided by semicolons. The second argument
    // names the skin.
    button.setButtonText("Start;DejaVu Serif;bold;14", "gray");
    QCOMPARE(button.title(), QString("Start"));
    QVERIFY(button.hasTitle());
    QCOMPARE(button.font().family(), QString("DejaVu Serif"));
    QCOMPARE(button.font().weight(), 75);
    QCOMPARE(button.font().pixelSize(), 14);
    // QFontInfo tells which font is really used, so this fails where DejaVu Serif is not installed
    // and another family steps in.
    QCOMPARE(QFontInfo(button.font()).family(), QString("DejaVu Serif"));
    QCOMPARE(button.titleRect(), QFontMetrics(button.font()).boundingRect("Start"));
    QCOMPARE(button.normalPicture()->skinName(), QString(":/art/buttons-skin/gray/normal.svg"));
    QCOMPARE(button.hoveredPicture()->skinName(), QString(":/art/buttons-skin/gray/hovered.svg"));

    // Parts that are missing or do not read leave the font as it was.
    button.setButtonText("Stop;DejaVu Sans;;x");
    // Only the title and the family change here. The empty third part keeps the weight of 75 and
    // the unreadable "x" keeps the 14 pixels, both left from the first call.
    QCOMPARE(button.title(), QString("Stop"));
    QCOMPARE(button.font().family(), QString("DejaVu Sans"));
    QCOMPARE(button.font().weight(), 75);
    QCOMPARE(button.font().pixelSize(), 14);
    // With no semicolon in it the text is just a title, and the font from the calls before stays.
    button.setButtonText("Halt");
    QCOMPARE(button.title(), QString("Halt"));
    QCOMPARE(button.font().family(), QString("DejaVu Sans"));
}

void TstKSvgButton::titleScalesWithWidth_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pixelSize");

    // The expected size is the item's font size times the new width over the item's width, cut to
    // a whole number, plus 1: 10 * 128 / 64 = 20 gives 21. At the item's own width 10 becomes 11,
    // and 9 * 96 / 64 = 13.5 gives 14.
    QTest::newRow("twice the width")
        << QStringList{"title=Go", "width=64", "fontSize=10"} << 128 << 21;
    QTest::newRow("item width") << QStringList{"title=Go", "width=64", "fontSize=10"} << 64 << 11;
    QTest::newRow("one and a half")
        << QStringList{"title=Go", "width=64", "fontSize=9"} << 96 << 14;
    // An item width of 0 gives no ratio to scale by, so the font keeps its 10 pixels.
    QTest::newRow("width 0") << QStringList{"title=Go", "width=0", "fontSize=10"} << 128 << 10;
    // -1 in the size column stands for "unchanged", which the test replaces by the size measured
    // before the resize.
    QTest::newRow("no font size") << QStringList{"title=Go", "width=64", "fontSize=ten"} << 128
                                  << -1;
}

void TstKSvgButton::titleScalesWithWidth()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, width);
    QFETCH(int, pixelSize);
    auto item = makeItem(attributes);
    KSvgButton button(nullptr, item.get());
    const int before = button.font().pixelSize();
    button.show();
    // The button has to be on screen first, because a hidden widget gets its resize event only
    // when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.resize(width, 40);
    QCOMPARE(button.width(), width);
    QCOMPARE(button.font().pixelSize(), pixelSize < 0 ? before : pixelSize);
    // The title rectangle must follow the new font; one left from the old size would put the title
    // in the wrong place.
    QCOMPARE(button.titleRect(), QFontMetrics(button.font()).boundingRect("Go"));
}

void TstKSvgButton::painting()
{
    auto item = makeItem({"title=M", "fontSize=24", "fontStyle=bold", "width=64", "height=40"});
    // A child of a window, as on a panel: the pointer enters it by moving over the window.
    QWidget window;
    window.resize(100, 60);
    KSvgButton button(&window, item.get());
    // A plain white face gives a known background, on which darkest() and coverage() depend.
    QPalette white = button.palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Button, Qt::white);
    button.setPalette(white);
    button.setAutoFillBackground(true);
    button.setGeometry(0, 0, 64, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Normal: the title in black at alpha 180 over white.
    QVERIFY(!button.underMouse());
    // Grabbed before the pointer comes near; the check above makes sure the hover state is not
    // already on.
    const QImage normal = button.grab().toImage();
    QCOMPARE(normal.pixelColor(1, 1), QColor(Qt::white));
    // Black at alpha 180 over white leaves 255 - 180 = 75. The 3 grey levels allow for rounding in
    // the blending.
    QVERIFY2(qAbs(darkest(normal) - 75) <= 3, qPrintable(QString::number(darkest(normal))));

    QTest::mouseMove(&window, QPoint(32, 20));
    QTRY_VERIFY(button.underMouse());
    const QImage hovered = button.grab().toImage();
    QCOMPARE(hovered.pixelColor(1, 1), QColor(Qt::white));
    // Under the pointer the title is fully opaque, so its strongest pixel is pure black instead of
    // 75.
    QCOMPARE(darkest(hovered), 0);

    // The pointer stays over the button, so the two grabs differ only by the pressed state.
    button.setDown(true);
    const QImage down = button.grab().toImage();
    // The pressed face is grey 0x32, which is 50, out to the opposite corner as well. This value
    // is the background handed to coverage() below.
    QCOMPARE(down.pixelColor(1, 1), QColor("#323232"));
    QCOMPARE(down.pixelColor(62, 38), QColor("#323232"));
    QCOMPARE(darkest(down), 0);

    // The title of the down state is the hovered one moved one pixel right and down.
    double shifted = 0;
    // The largest difference found when the two pictures are compared without the shift, as a
    // counter-check.
    double unshifted = 0;
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 63; ++x) {
            // The loops stop one row and one column short of the 64 by 40 pixels, because the
            // pressed picture is read at x + 1 and y + 1.
            const double hover = coverage(hovered, x, y, 255);
            shifted = qMax(shifted, qAbs(coverage(down, x + 1, y + 1, 0x32) - hover));
            unshifted = qMax(unshifted, qAbs(coverage(down, x, y, 0x32) - hover));
        }
    // Moved by one pixel the two titles agree almost everywhere. The second check demands a large
    // difference without the move, so the test cannot pass on a title that stays where it was.
    QVERIFY2(shifted < 0.15, qPrintable(QString::number(shifted)));
    QVERIFY2(unshifted > 0.5, qPrintable(QString::number(unshifted)));
}

void TstKSvgButton::zeroWidthPaintsNothing()
{
    KSvgButton button(nullptr, "player-play", 10);
    // The constructor made 10 the minimum size, which would stop the resize to a width of 0.
    button.setMinimumSize(0, 0);
    button.resize(0, 40);
    button.setDown(true);
    LogCapture log;
    // Sent by hand, because the paint system does not paint a widget without an area.
    QPaintEvent event(QRect(0, 0, 0, 40));
    QCoreApplication::sendEvent(&button, &event);
    // A painter opened on the widget outside the paint system would complain.
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
}

void TstKSvgButton::delayedPress()
{
    KSvgButton button(nullptr, nullptr);
    button.resize(40, 40);
    button.setDelayPressEvent(1000);
    QSignalSpy delayed(&button, &KSvgButton::delayedPressed);
    const QTimer &timer = button.delayTimer();

    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 1000);
    QVERIFY(timer.isSingleShot());
    // Fires the timer by name instead of waiting a second. The cast is needed because the button
    // hands its timer out as const.
    QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer *>(&timer), "timeout"));
    QCOMPARE(delayed.count(), 1);
    // Raising the signal by hand does not end the timer, so its standing still shows that the
    // button stopped it when it handled the timeout.
    QVERIFY(!timer.isActive());
    QTest::mouseRelease(&button, Qt::LeftButton);

    // Released before the delay: nothing.
    QTest::mousePress(&button, Qt::LeftButton);
    QVERIFY(timer.isActive());
    QTest::mouseRelease(&button, Qt::LeftButton);
    // Even a timeout that still comes through after the release must not count as a long press;
    // the total stays at the one from before.
    QVERIFY(QMetaObject::invokeMethod(const_cast<QTimer *>(&timer), "timeout"));
    QCOMPARE(delayed.count(), 1);
}

void TstKSvgButton::heldButtonReleases_data()
{
    // What happens to the button: "hide", "disable" and "delete" act on the button itself, while
    // "hide panel" hides only its parent.
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("releases");

    // A held button that can no longer get its mouse release must send released() itself, once, or
    // whatever the press started would go on. The last three rows show that a button that is up
    // sends nothing.
    QTest::newRow("hidden") << "hide" << true << 1;
    QTest::newRow("disabled") << "disable" << true << 1;
    QTest::newRow("deleted") << "delete" << true << 1;
    QTest::newRow("panel hidden") << "hide panel" << true << 1;
    QTest::newRow("up and hidden") << "hide" << false << 0;
    QTest::newRow("up and disabled") << "disable" << false << 0;
    QTest::newRow("up and deleted") << "delete" << false << 0;
}

void TstKSvgButton::heldButtonReleases()
{
    QFETCH(QString, what);
    QFETCH(bool, held);
    QFETCH(int, releases);
    QWidget panel;
    // A QPointer, because the "delete" row removes the button and the test then has to see that it
    // is gone.
    QPointer<KSvgButton> button = new KSvgButton(&panel, nullptr);
    button->setGeometry(0, 0, 40, 40);
    // Auto-repeat sends further released() signals once its delay has passed, so the counts below
    // hold because each row acts straight after the press.
    button->addAutoRepeat();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The spy also catches a signal sent from the button's destructor, which is what the "deleted"
    // row counts.
    QSignalSpy released(button.data(), &QAbstractButton::released);
    if (held)
        QTest::mousePress(button.data(), Qt::LeftButton);
    QCOMPARE(button->isDown(), held);
    if (what == "hide")
        button->hide();
    else if (what == "disable")
        button->setEnabled(false);
    else if (what == "delete")
        delete button.data();
    else
        panel.hide();
    QCOMPARE(released.count(), releases);
    // The deleted button has been counted; the checks that follow need a live one.
    if (!button)
        return;
    QVERIFY(!button->isDown());
    // The finger lifting later adds nothing.
    QTest::mouseRelease(button.data(), Qt::LeftButton);
    QCOMPARE(released.count(), releases);
}

void TstKSvgButton::screenEditing()
{
    auto item = makeItem({"image=player-play"});
    KSvgButton button(nullptr, item.get());
    button.resize(40, 40);
    QSignalSpy pressed(&button, &QAbstractButton::pressed);
    // Turns the right button into the way to the item editor. cleanup() switches it off again for
    // the other tests.
    is_xml_editable = true;

    QMouseEvent right = mouse(QEvent::MouseButtonPress, Qt::RightButton, QPointF(100, 100));
    QCoreApplication::sendEvent(&button, &right);
    // The cast gives null both when no popup was opened and when it is of another kind, so the
    // next check covers both.
    QPointer<KEditXmlItem> editor = qobject_cast<KEditXmlItem *>(EditXmlPopup);
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->widget(), &button);
    QCOMPARE(editor->item(), item.get());
    QCOMPARE(editor->mode(), 2);
    QVERIFY(!button.isDown());

    // Global positions are rounded to whole pixels before they are subtracted. From 100;100 to
    // 107.6;96.4, taken as 108;96, the drag is 8;-4; the next point, 106.5;97.5, is taken as
    // 107;98, which adds -1;2.
    QMouseEvent move1 = mouse(QEvent::MouseMove, Qt::RightButton, QPointF(107.6, 96.4));
    QCoreApplication::sendEvent(&button, &move1);
    QMouseEvent move2 = mouse(QEvent::MouseMove, Qt::RightButton, QPointF(106.5, 97.5));
    QCoreApplication::sendEvent(&button, &move2);
    // The item starts at 0;0: the first drag (8, -4) stops the y box at 0, the second (-1, 2)
    // goes on from there.
    QCOMPARE(editor->xBox->value(), 7);
    QCOMPARE(editor->yBox->value(), 2);
    // The drag reaches the item at once, without the editor having to be closed or confirmed.
    QCOMPARE(item->attribute("position"), QStringLiteral("7;2"));
    QMouseEvent up = mouse(QEvent::MouseButtonRelease, Qt::RightButton, QPointF(106.5, 97.5));
    QCoreApplication::sendEvent(&button, &up);

    // A second right press reuses the one editor; moves after a release are not drags.
    QCoreApplication::sendEvent(&button, &right);
    // Only one editor exists at a time, and EditXmlPopup holds it. The move sent after the release
    // below must leave its boxes at 7 and 2.
    QCOMPARE(EditXmlPopup, editor.data());
    QCoreApplication::sendEvent(&button, &up);
    QCoreApplication::sendEvent(&button, &move1);
    QCOMPARE(editor->xBox->value(), 7);
    QCOMPARE(editor->yBox->value(), 2);

    // The next left press only closes the editor; the one after presses the button.
    QMouseEvent left = mouse(QEvent::MouseButtonPress, Qt::LeftButton, QPointF(100, 100));
    // This press is used up by closing the editor, so an operator who leaves the editing does not
    // set off the button's action. The editor is gone as soon as the event returns, which is why
    // no waiting check is needed.
    QCoreApplication::sendEvent(&button, &left);
    QVERIFY(!editor);
    QVERIFY(!EditXmlPopup);
    QVERIFY(!button.isDown());
    QCOMPARE(pressed.count(), 0);
    // With no editor open a left press works as usual, even though screen editing is still
    // switched on.
    QCoreApplication::sendEvent(&button, &left);
    QCOMPARE(pressed.count(), 1);
    QMouseEvent leftUp = mouse(QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(100, 100));
    // Lets the button up again, so that the last press in this test starts from a raised button
    // and is counted.
    QCoreApplication::sendEvent(&button, &leftUp);
    QVERIFY(!button.isDown());

    // An editor the user closes is gone; the next left press presses the button.
    QCoreApplication::sendEvent(&button, &right);
    QVERIFY(EditXmlPopup);
    EditXmlPopup->close();
    // Closing by the user deletes the editor later in the event loop, unlike the left press above,
    // so this check waits.
    QTRY_VERIFY(!EditXmlPopup);
    QCoreApplication::sendEvent(&button, &left);
    QCOMPARE(pressed.count(), 2);
}

void TstKSvgButton::hotkeyPressesDisabledButton()
{
    KSvgButton button(nullptr, nullptr);
    QSignalSpy pressed(&button, &QAbstractButton::pressed);
    button.setEnabled(false);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // A disabled button ignores the mouse, but the hotkey entry still sends pressed().
    button.action(&key);
    QCOMPARE(pressed.count(), 1);
    // The same entry reached through the base class, and with a null event, which it must accept.
    static_cast<KButton &>(button).action(nullptr);
    QCOMPARE(pressed.count(), 2);
}

void TstKSvgButton::skinX_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("diskFile");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("skinFolder");
    // What getSkin() gives back afterwards: the name without the "##" mark, with the theme in
    // front where one is set.
    QTest::addColumn<QString>("stored");

    const QString res = ":/art/buttons-no-theme/";
    // The "##" at the end asks for a separate drawing for the pressed state, the same name with
    // "-pressed". Without the mark all three states share one drawing.
    QTest::newRow("pressed marker")
        << "/"
        << "ucad/folder-select##"
        << "gray"
        << "" << res + "ucad/folder-select.svg" << res + "ucad/folder-select-pressed.svg"
        << ":/art/buttons-skin/gray/"
        << "ucad/folder-select";
    QTest::newRow("on disk") << "/"
                             << "lamp"
                             << "gray"
                             << "art/buttons-no-theme/lamp.svg"
                             << "art/buttons-no-theme/lamp.svg"
                             << "art/buttons-no-theme/lamp.svg"
                             << ":/art/buttons-skin/gray/"
                             << "lamp";
    // "blue" is not a compiled-in skin, so the path falls to the disk. No such file is written for
    // this row: the last fallback is named without being looked for.
    QTest::newRow("skin on disk") << "/"
                                  << "player-play"
                                  << "blue"
                                  << "" << res + "player-play.svg" << res + "player-play.svg"
                                  << "art/buttons-skin/blue/"
                                  << "player-play";
    // With a theme the skin is looked for in a folder below the theme, and ends on disk when the
    // resource has none there.
    QTest::newRow("theme resource") << "dark/"
                                    << "stop"
                                    << "gray"
                                    << "" << res + "dark/stop.svg" << res + "dark/stop.svg"
                                    << "art/buttons-no-theme/dark/gray/"
                                    << "dark/stop";
    // The picture ends as a disk path without the theme, although the stored name keeps "dark/".
    // Unlike the pictures named by an item, this call does not go to the "xp" copy.
    QTest::newRow("theme missing everywhere") << "dark/"
                                              << "player-play"
                                              << "gray"
                                              << ""
                                              << "art/buttons-no-theme/player-play.svg"
                                              << "art/buttons-no-theme/player-play.svg"
                                              << "art/buttons-no-theme/dark/gray/"
                                              << "dark/player-play";
}

void TstKSvgButton::skinX()
{
    QFETCH(QString, theme);
    QFETCH(QString, image);
    QFETCH(QString, skin);
    QFETCH(QString, diskFile);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    QFETCH(QString, skinFolder);
    QFETCH(QString, stored);
    HMITheme = theme;
    if (!diskFile.isEmpty())
        QVERIFY(writeSvg(diskFile));
    // Built without an item, so what the pictures hold afterwards comes from setSkinX() alone.
    KSvgButton button(nullptr, nullptr);
    button.setSkinX(image, skin);
    const Loaded got = loaded(button);
    QCOMPARE(got.normal, normal);
    // No separate drawing exists for hovering on this way in, so the normal one is expected there
    // in every row.
    QCOMPARE(got.hovered, normal);
    QCOMPARE(got.pressed, pressed);
    QCOMPARE(got.normalSkin, skinFolder + "normal.svg");
    QCOMPARE(got.pressedSkin, skinFolder + "pressed.svg");
    QCOMPARE(got.hoveredSkin, skinFolder + "hovered.svg");
    QCOMPARE(button.getSkin(), stored);
}

void TstKSvgButton::skinXTransparent()
{
    KSvgButton button(nullptr, nullptr);
    button.setSkinX("player-play", "gray");
    // An empty picture name leaves everything as it is, the skin included, although another skin
    // is named here.
    button.setSkinX("", "rect");
    QCOMPARE(button.getSkin(), QString("player-play"));
    // "transparent" only clears the stored name. The pictures keep the drawing and the "gray" skin
    // from the first call, as the checks below show.
    button.setSkinX("transparent", "rect");
    QVERIFY(button.getSkin().isEmpty());
    QCOMPARE(button.normalPicture()->imageName(),
             QString(":/art/buttons-no-theme/player-play.svg"));
    QCOMPARE(button.normalPicture()->skinName(), QString(":/art/buttons-skin/gray/normal.svg"));
}

void TstKSvgButton::captionOfAMissingPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The caption is the last part of the path, with its dashes turned into blanks.
    QTest::newRow("folder and dashes") << "saw/saw-close" << "saw close";
    // The ending and the "##" are cut off before the underscore becomes a blank.
    QTest::newRow("file ending and pressed mark") << "torch_on##.svg" << "torch on";
    // "empty" asks for a plain button, as on the screens' items: no picture, so no caption.
    QTest::newRow("empty") << "empty" << "";
    QTest::newRow("empty in a theme") << "dark/empty" << "";
    // Only the whole word "empty" asks for a plain button; a longer name that begins with it keeps
    // its caption.
    QTest::newRow("a name beginning with empty") << "empty-bin" << "empty bin";
}

void TstKSvgButton::captionOfAMissingPicture()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(KSvgButton::pictureCaption(name), caption);
}

void TstKSvgButton::skinOnDefaultSkin_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("skinFolder");
    QTest::addColumn<QString>("stored");
    // Whether the log must hold the message that the picture was found neither under the theme nor
    // in the fallback folder.
    QTest::addColumn<bool>("message777");

    const QString res = ":/art/buttons-no-theme/";
    QTest::newRow("no theme") << "/"
                              << "player-play" << res + "player-play.svg" << res + "player-play.svg"
                              << ":/art/buttons-skin/rect/"
                              << "player-play" << false;
    QTest::newRow("pressed marker, no theme")
        << "/"
        << "ucad/folder-select##" << res + "ucad/folder-select.svg"
        << res + "ucad/folder-select-pressed.svg"
        << ":/art/buttons-skin/rect/"
        << "ucad/folder-select" << false;
    // The picture is found under "dark", but the skin folder "rect" is not, so the skin falls back
    // to the "xp" folder on its own.
    QTest::newRow("theme resource") << "dark/"
                                    << "stop" << res + "dark/stop.svg" << res + "dark/stop.svg"
                                    << ":/art/buttons-no-theme/xp/rect/"
                                    << "dark/stop" << false;
    // A theme name without its closing slash must give the same paths as one with it.
    QTest::newRow("theme without slash") << "dark"
                                         << "stop" << res + "dark/stop.svg" << res + "dark/stop.svg"
                                         << ":/art/buttons-no-theme/xp/rect/"
                                         << "dark/stop" << false;
    // The name is neither under "dark" nor under "xp", so the drawing without a theme is used, the
    // stored name carries no theme and the 777 message is written. The "-pressed" drawing is still
    // found.
    QTest::newRow("image nowhere under the theme")
        << "dark/"
        << "ucad/folder-select##" << res + "ucad/folder-select.svg"
        << res + "ucad/folder-select-pressed.svg"
        << ":/art/buttons-no-theme/xp/rect/"
        << "ucad/folder-select" << true;
    // The "xp" copy counts as found, so there is no 777 message, and the stored name changes to
    // the place where the picture was: "xp/player-play".
    QTest::newRow("fallback copy")
        << "dark/"
        << "player-play" << res + "xp/player-play.svg" << res + "xp/player-play.svg"
        << ":/art/buttons-no-theme/xp/rect/"
        << "xp/player-play" << false;
}

void TstKSvgButton::skinOnDefaultSkin()
{
    QFETCH(QString, theme);
    QFETCH(QString, image);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    QFETCH(QString, skinFolder);
    QFETCH(QString, stored);
    QFETCH(bool, message777);
    HMITheme = theme;
    KSvgButton button(nullptr, nullptr);
    // Opened after the button is built, so only lines written by setSkin() are counted.
    LogCapture log;
    button.setSkin(image);
    const Loaded got = loaded(button);
    QCOMPARE(got.normal, normal);
    QCOMPARE(got.hovered, normal);
    QCOMPARE(got.pressed, pressed);
    QCOMPARE(got.normalSkin, skinFolder + "normal.svg");
    QCOMPARE(got.hoveredSkin, skinFolder + "hovered.svg");
    QCOMPARE(button.getSkin(), stored);
    QCOMPARE(log.contains(": 777 No button's image in resource."), message777);
    // No skin folder "rect" under the theme nor in the fallback folder.
    QCOMPARE(log.contains("*****SKIN-ERROR****"), theme != "/");
}

void TstKSvgButton::skinOnNamedSkin_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("skinFolder");

    const QString res = ":/art/buttons-no-theme/";
    QTest::newRow("no theme") << "/"
                              << "ucad/folder-select##"
                              << "gray" << res + "ucad/folder-select.svg"
                              << res + "ucad/folder-select-pressed.svg"
                              << ":/art/buttons-skin/gray/";
    // With a skin named, "gray" comes from the folder without a theme even though the picture is
    // the themed one. setSkinX() with the same three values ends at a disk path below the theme
    // instead.
    QTest::newRow("theme folder") << "dark/"
                                  << "stop"
                                  << "gray" << res + "dark/stop.svg" << res + "dark/stop.svg"
                                  << ":/art/buttons-skin/gray/";
    // Neither part is in the resource, so both become disk paths below the theme. The "xp" copy of
    // the picture is not used on this way.
    QTest::newRow("image and skin on disk") << "dark/"
                                            << "player-play"
                                            << "blue"
                                            << "art/buttons-no-theme/dark/player-play.svg"
                                            << "art/buttons-no-theme/dark/player-play.svg"
                                            << "art/buttons-no-theme/dark/blue/";
    QTest::newRow("skin on disk, no theme")
        << "/"
        << "player-play"
        << "blue" << res + "player-play.svg" << res + "player-play.svg"
        << "art/buttons-skin/blue/";
}

void TstKSvgButton::skinOnNamedSkin()
{
    QFETCH(QString, theme);
    QFETCH(QString, image);
    QFETCH(QString, skin);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    QFETCH(QString, skinFolder);
    HMITheme = theme;
    KSvgButton button(nullptr, nullptr);
    button.setSkin(image, skin);
    const Loaded got = loaded(button);
    QCOMPARE(got.normal, normal);
    QCOMPARE(got.hovered, normal);
    QCOMPARE(got.pressed, pressed);
    QCOMPARE(got.normalSkin, skinFolder + "normal.svg");
    QCOMPARE(got.pressedSkin, skinFolder + "pressed.svg");
    // The stored name is the one given, without the mark and without the theme, whereas the call
    // without a skin name stores the folder as well.
    QCOMPARE(button.getSkin(), QString(image).remove("##"));
}

void TstKSvgButton::titledButtonIgnoresSkin()
{
    auto item = makeItem({"title=Go"});
    KSvgButton button(nullptr, item.get());
    // A button with a title takes no picture from the two usual calls: neither its pictures nor
    // its stored name change.
    button.setSkin("player-play");
    button.setSkin("player-play", "gray");
    QVERIFY(button.getSkin().isEmpty());
    QVERIFY(button.normalPicture()->imageName().isEmpty());
    QVERIFY(button.normalPicture()->skinName().isEmpty());
    // The flag forces the picture onto a titled button. The normal state then carries it in the
    // skin layer and the pressed state as its image, the same split as in images().
    button.setSkin("player-play", true);
    QCOMPARE(button.getSkin(), QString("player-play"));
    QCOMPARE(button.normalPicture()->skinName(), QString(":/art/buttons-no-theme/player-play.svg"));
    QCOMPARE(button.pressedPicture()->imageName(),
             QString(":/art/buttons-no-theme/player-play.svg"));
}

void TstKSvgButton::skinOnly_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");

    // An empty theme, which is how cleanup() leaves the setting, is treated like "/".
    QTest::newRow("no theme yet") << ""
                                  << ":/art/buttons-skin/rect/"
                                  << "key";
    // The skin is not found under the theme, and the path ends on disk without the theme's name in
    // it.
    QTest::newRow("theme missing") << "dark/"
                                   << "art/buttons-skin/rect/"
                                   << "key";
}

void TstKSvgButton::skinOnly()
{
    QFETCH(QString, theme);
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    HMITheme = theme;
    KSvgButton button(nullptr, nullptr);
    button.setSkinOnly("key");
    Loaded got = loaded(button);
    // The files are named after the skin and the state together, "key-normal.svg", where the other
    // calls take "normal.svg" from a folder.
    QCOMPARE(got.normalSkin, folder + "key-normal.svg");
    QCOMPARE(got.pressedSkin, folder + "key-pressed.svg");
    QCOMPARE(got.hoveredSkin, folder + "key-hovered.svg");
    QVERIFY(got.normal.isEmpty());
    QCOMPARE(button.getSkin(), stored);

    LogCapture log;
    // An empty name is reported and otherwise ignored: the skin layer and the stored name stay
    // from the call before.
    button.setSkinOnly("");
    QVERIFY(log.contains("KSvgButton::setSkinOnly(): skin is empty!"));
    QCOMPARE(loaded(button).normalSkin, folder + "key-normal.svg");
    QCOMPARE(button.getSkin(), stored);
}

void TstKSvgButton::skinOnly2()
{
    KSvgButton button(nullptr, nullptr);
    button.setSkinX("player-play", "rect");
    // Replaces the skin layer alone. The picture and the stored name from setSkinX() stay, so a
    // button can change its frame and keep its symbol.
    button.setSkinOnly2("gray");
    Loaded got = loaded(button);
    QCOMPARE(got.normalSkin, QString(":/art/buttons-skin/gray/normal.svg"));
    QCOMPARE(got.pressedSkin, QString(":/art/buttons-skin/gray/pressed.svg"));
    QCOMPARE(got.hoveredSkin, QString(":/art/buttons-skin/gray/hovered.svg"));
    QCOMPARE(got.normal, QString(":/art/buttons-no-theme/player-play.svg"));
    QCOMPARE(button.getSkin(), QString("player-play"));

    button.setSkinOnly2("blue");
    QCOMPARE(loaded(button).pressedSkin, QString("art/buttons-skin/blue/pressed.svg"));
    // An empty name changes nothing, so the disk path from "blue" is still there.
    button.setSkinOnly2("");
    QCOMPARE(loaded(button).pressedSkin, QString("art/buttons-skin/blue/pressed.svg"));
}

void TstKSvgButton::images_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("normalName");
    QTest::addColumn<QString>("pressedName");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("pressed");

    const QString res = ":/art/buttons-no-theme/";
    QTest::newRow("one image") << "/"
                               << "player-play"
                               << "" << res + "player-play.svg" << res + "player-play.svg";
    QTest::newRow("themed image") << "dark/"
                                  << "stop"
                                  << "" << res + "dark/stop.svg" << res + "dark/stop.svg";
    // Not under the theme, so the drawing without a theme is used directly. The "xp" copy, which
    // exists for this name, is not tried here.
    QTest::newRow("theme missing") << "dark/"
                                   << "player-play"
                                   << "" << res + "player-play.svg" << res + "player-play.svg";
    // Found nowhere, the name still becomes a disk path, and both states get the same one.
    QTest::newRow("nowhere") << "/"
                             << "lamp"
                             << ""
                             << "art/buttons-no-theme/lamp.svg"
                             << "art/buttons-no-theme/lamp.svg";
    QTest::newRow("two images") << "/"
                                << "player-play"
                                << "ucad/folder-select" << res + "player-play.svg"
                                << res + "ucad/folder-select.svg";
}

void TstKSvgButton::images()
{
    QFETCH(QString, theme);
    QFETCH(QString, normalName);
    QFETCH(QString, pressedName);
    QFETCH(QString, normal);
    QFETCH(QString, pressed);
    HMITheme = theme;
    SizedButton button(nullptr, nullptr);
    // Gives the button a size that the calls below have to replace; the hint checked at the end
    // would otherwise be 40 by 20.
    button.setPreferred(QSize(40, 20));
    if (pressedName.isEmpty())
        button.setImage(normalName);
    else
        button.setImages(normalName, pressedName);
    // One picture: the normal state draws it as its skin layer, the others as their image.
    const Loaded got = loaded(button);
    QCOMPARE(got.normalSkin, normal);
    QCOMPARE(got.pressed, pressed);
    QCOMPARE(got.hovered, normal);
    // The stored name is the plain one, without theme or path, also when the themed drawing was
    // taken.
    QCOMPARE(button.getSkin(), normalName);
    QCOMPARE(button.sizeHint(), QSize(100, 24));
}

void TstKSvgButton::gatedWarnings_data()
{
    QTest::addColumn<int>("debug");
    QTest::newRow("quiet") << 0;
    QTest::newRow("warnings on") << 1;
}

void TstKSvgButton::gatedWarnings()
{
    QFETCH(int, debug);
    // Only the messages from the steps on the way to a fallback depend on this value. cleanup()
    // sets it back to 0.
    res_debug = debug;
    HMITheme = "dark/";
    KSvgButton button(nullptr, nullptr);
    // One capture serves all the calls. That works because each expected line has its own text or
    // number, so an earlier call cannot stand in for a later one.
    LogCapture log;
    button.setSkinX("lamp", "blue");
    // "lamp" is in no resource folder, so the search passes through its failing steps and each has
    // something to say.
    QCOMPARE(log.contains(":/art/buttons-no-theme/dark/lamp.svg: No button's image in resource."),
             debug != 0);
    QCOMPARE(log.contains(": No button's skin in resource. Trying static files."), debug != 0);
    button.setSkinOnly2("");
    QCOMPARE(log.contains("KSvgButton::setSkinOnly2(): skin is empty!"), debug != 0);
    // The last fallbacks write whatever res_debug says.
    button.setSkin("lamp");
    QVERIFY(log.contains(":/art/buttons-no-theme/xp/lamp.svg: 777 No button's image in resource."));
    QVERIFY(log.contains("*****SKIN-ERROR****"));
    // Two missing names, so that the normal picture's message, marked (5), can be told from the
    // pressed one's, marked (7).
    button.setImages("lamp", "lamp2");
    QVERIFY(log.contains(":/art/buttons-no-theme/lamp.svg: (5)No image in resource."));
    QVERIFY(log.contains(":/art/buttons-no-theme/lamp2.svg: (7)No image in resource."));
    // The step that looks under the theme is reported only on request, while the last ones above
    // are written in both rows.
    QCOMPARE(log.contains(":/art/buttons-no-theme/dark/lamp.svg: (2)No image in resource."),
             debug != 0);
}

void TstKSvgButton::sizeHintAndRect_data()
{
    QTest::addColumn<QSize>("preferred");
    QTest::addColumn<QSize>("hint");
    QTest::addColumn<QRect>("rect");

    // The rectangle keeps the picture's proportions at the button's height of 30 and is centred in
    // the width of 100. Unset, the sides are equal, so it is 30 wide and starts at (100 - 30) / 2
    // = 35.
    QTest::newRow("unset") << QSize(-1, -1) << QSize(100, 24) << QRect(35, 0, 30, 30);
    // A width of 0 gives no proportions to keep, so the hint is the default and the picture gets
    // the full button.
    QTest::newRow("no width") << QSize(0, 50) << QSize(100, 24) << QRect(0, 0, 100, 30);
    // 40 by 20 at a height of 30 is 60 wide, which leaves 20 on either side.
    QTest::newRow("wide picture") << QSize(40, 20) << QSize(40, 20) << QRect(20, 0, 60, 30);
    // 10 by 40 at a height of 30 would be 7.5 wide and is cut to 7; the left edge, (100 - 7) / 2 =
    // 46.5, is cut to 46.
    QTest::newRow("tall picture") << QSize(10, 40) << QSize(10, 40) << QRect(46, 0, 7, 30);
}

void TstKSvgButton::sizeHintAndRect()
{
    QFETCH(QSize, preferred);
    QFETCH(QSize, hint);
    QFETCH(QRect, rect);
    SizedButton button(nullptr, nullptr);
    // The hint before a picture size is known, the same as for the unset row.
    QCOMPARE(button.sizeHint(), QSize(100, 24));
    button.setPreferred(preferred);
    button.resize(100, 30);
    QCOMPARE(button.sizeHint(), hint);
    QCOMPARE(button.buttonRect(), rect);
}

void TstKSvgButton::updateViewReappliesImage()
{
    auto item = makeItem({"image=player-play"});
    KSvgButton button(nullptr, item.get());
    // A picture named by the item comes without a skin layer, which is what makes the effect of
    // the update visible.
    QVERIFY(button.normalPicture()->skinName().isEmpty());
    // Called through the base class, as code that updates displays of several kinds would do. The
    // stored picture is applied again the way setSkin() does it, and that adds the default skin.
    static_cast<KDisplayBase &>(button).updateView();
    QCOMPARE(button.normalPicture()->skinName(), QString(":/art/buttons-skin/rect/normal.svg"));
    QCOMPARE(button.getSkin(), QString("player-play"));
}

// The panel's key lights on the core object's state: a step key while jogging steps by its
// size, Cont. while jogging is continuous, Pause while the board (state 22) holds a running
// job; a lit key paints its pressed look without being pressed; other actions are not watched.
void TstKSvgButton::keyLights()
{
    auto item = makeItem({"title=K", "width=64", "height=40"});
    // Declared after the item and before the lights: the window deletes its buttons while the item
    // they point to still exists.
    QWidget window;
    auto *small = new KSvgButton(&window, item.get());
    auto *large = new KSvgButton(&window, item.get());
    auto *continuous = new KSvgButton(&window, item.get());
    auto *pause = new KSvgButton(&window, item.get());
    auto *other = new KSvgButton(&window, item.get());
    KeyLights lights;
    // The part after the slash is the step size this key stands for; it is compared with the
    // variable named before it.
    QVERIFY(lights.watch(small, QStringLiteral("cnc-gvariable-vset-5522/0.01")));
    QVERIFY(lights.watch(large, QStringLiteral("cnc-gvariable-vset-5522/10")));
    QVERIFY(lights.watch(continuous, QStringLiteral("mode-jog-unlimited")));
    QVERIFY(lights.watch(pause, QStringLiteral("player-pause")));
    // watch() tells whether it took the key. An action without a light is refused, and so is a
    // step key whose value is not a number.
    QVERIFY(!lights.watch(other, QStringLiteral("player-play")));
    QVERIFY(!lights.watch(other, QStringLiteral("cnc-gvariable-vset-5522/x")));
    // Refreshes first and then gives one digit per key in the order small, large, continuous,
    // pause, so "0100" means that only the 10 mm key is lit.
    const auto litKeys = [&] {
        lights.refresh();
        QString seen;
        for (KSvgButton *b : {small, large, continuous, pause})
            seen += b->isLit() ? QLatin1Char('1') : QLatin1Char('0');
        return seen;
    };
    // Step mode by 10 mm, as the first start has it.
    m_cnc->setVariable(7070, 1);
    m_cnc->setVariable(5522, 10);
    // Exactly one step key is lit at a time: the one whose size equals the variable.
    QCOMPARE(litKeys(), QStringLiteral("0100"));
    m_cnc->setVariable(5522, 0.01);
    QCOMPARE(litKeys(), QStringLiteral("1000"));
    // Continuous: 88.88 and mode 0.
    m_cnc->setVariable(7070, 0);
    m_cnc->setVariable(5522, 88.88);
    QCOMPARE(litKeys(), QStringLiteral("0010"));
    // Paused only while a job runs.
    m_cnc->setVariable(6060, 22);
    // State 22 by itself lights nothing new, because no job is running yet. The continuous key
    // keeps its light, as the jog settings have not changed.
    QCOMPARE(litKeys(), QStringLiteral("0010"));
    // Now both conditions hold, and the pause key joins the continuous one: the lights do not shut
    // each other out.
    m_cnc->setWorkStatus(2);
    QCOMPARE(litKeys(), QStringLiteral("0011"));
    // The job still runs but the board has left state 22, so the pause light goes out again.
    m_cnc->setVariable(6060, 18);
    QCOMPARE(litKeys(), QStringLiteral("0010"));
    m_cnc->setWorkStatus(0);

    // The lit look is the pressed one.
    small->setGeometry(0, 0, 64, 40);
    window.resize(100, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Set by hand and grabbed without a refresh in between, since refresh() would set the light
    // from the core's state again. The button is not down, so the dark face comes from the light
    // alone.
    small->setLit(true);
    QCOMPARE(small->grab().toImage().pixelColor(1, 1), QColor("#323232"));
    small->setLit(false);
    QVERIFY(small->grab().toImage().pixelColor(1, 1) != QColor("#323232"));
    // A key that is gone is no longer watched.
    delete large;
    // The list still held the deleted key until now, so the refresh has to drop it without
    // touching it. Of the four keys taken three remain; the refused calls were not counted.
    lights.refresh();
    QCOMPARE(lights.watched(), 3);
}

// The moc include that follows must stay in this source file, because the Q_OBJECT class is
// declared here and not in a header.
ZEL_TEST(TstKSvgButton)
#include "tst_ksvgbutton.moc"
