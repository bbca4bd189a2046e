/*
 * Drives the toggle switch by calling its handler slots directly with different switchData texts.
 * The effects are read from items and variables of a core object, from the calls that SwitchCore
 * records, from collected messages or from a painted image. The switches are not handed the core
 * object here but act on it all the same, so init() must create it before a test builds a switch.
 * The same function sets the two global names that the skin lookup depends on, and cleanup()
 * clears them again.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/ksvgtoggleswitch.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QtTest>
#include <memory>

// The core object with a record of the jog steps and PLC starts the switches ask for.
class SwitchCore : public ZelCNC
{
public:
    // Records the request and does not call the base class, so no jog size is really set. The
    // number is written in its short form: 0.1 gives "jog 0.1" and 1.0 gives "jog 1".
    void setJogSize(double size) override { calls << QStringLiteral("jog %1").arg(size); }
    void multidevPLC(const QString &action) override { calls << "multidev " + action; }
    void directPLC(const QString &name, int parameter, bool wait) override
    {
        // The flag is written as 1 or 0, so "plc M7 0 1" means parameter 0 with waiting on.
        calls << QStringLiteral("plc %1 %2 %3").arg(name).arg(parameter).arg(wait);
    }
    // In order of arrival, so comparing the whole list also checks the sequence and finds extra
    // calls.
    QStringList calls;
};

// Ends in a slash, so the tests can append a theme folder or a file name directly.
static const QString NoTheme = QStringLiteral(":/art/buttons-no-theme/");
static const QString Skins = QStringLiteral(":/art/buttons-skin/");

// The switch painted over white.
static QImage paintedSwitch(KSvgToggleSwitch &button)
{
    // Takes the switch's current size, so a test has to resize the switch before painting it.
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Leaves out the window background, so whatever the switch itself does not paint stays white.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Counts nearly black pixels as a sign of caption text. The grey skin has the value 128 and stays
// well above the limit of 64.
static int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    return n;
}

// The toggle switch: its handler slots on a real core object, the skin and image lookup, the
// text attributes and the drawing of the three styles.
class TstKSvgToggleSwitch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void itemToggle();
    void gvarHandler_data();
    void gvarHandler();
    void cncVarHandler();
    void plcHandlers();
    void actionFlips();
    void setSkins_data();
    void setSkins();
    void skinKeptOrDefault();
    void textAttributes();
    void textSwitchDrawing();
    void tabLookFill();

private:
    std::unique_ptr<SwitchCore> m_cnc;
};

void TstKSvgToggleSwitch::init()
{
    // The previous object is already gone, because cleanup() resets the pointer; two core objects
    // do not exist side by side.
    m_cnc = std::make_unique<SwitchCore>();
    // With this theme the images come straight from the folder in NoTheme, without a theme
    // subfolder.
    HMITheme = "/";
    // The skin used when setSkins() gets an empty skin name.
    ButtonSkinBase = "rect";
}

void TstKSvgToggleSwitch::cleanup()
{
    m_cnc.reset();
    HMITheme.clear();
    ButtonSkinBase.clear();
}

void TstKSvgToggleSwitch::itemToggle()
{
    KXmlItem *lamp = m_cnc->addItem("lamp", 5.0);
    KSvgToggleSwitch button(nullptr, nullptr);
    // The form is item name, value for on, value for off.
    button.switchData = "lamp:1:0";
    button.itemToggle(true);
    QCOMPARE(lamp->Value, 1.0);
    button.itemToggle(false);
    QCOMPARE(lamp->Value, 0.0);

    // Neither the on value nor the off value, so any write would be noticed.
    lamp->Value = 5.0;
    // One value missing, one value too many, values that are not numbers, and an item that does
    // not exist. In each case both directions must leave the lamp alone.
    for (const char *data : {"lamp:1", "lamp:1:0:2", "lamp:x:y", "nothing:1:0"}) {
        button.switchData = data;
        button.itemToggle(true);
        button.itemToggle(false);
        QCOMPARE(lamp->Value, 5.0);
    }
}

void TstKSvgToggleSwitch::gvarHandler_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("on");
    QTest::addColumn<double>("off");
    QTest::addColumn<QString>("message");

    // A plain number follows the C prefixes: 0x1B58 is 7000, and 010 in the next row is 8. This
    // form writes 1 for on and 0 for off.
    QTest::newRow("hexadecimal") << "0x1B58" << 7000 << 1.0 << 0.0 << "";
    QTest::newRow("octal") << "010" << 8 << 1.0 << 0.0 << "";
    // Variable and value for on come first, then those for off, so each direction can have its own
    // value.
    QTest::newRow("vset") << "vset:7000/2.5:7000/0" << 7000 << 2.5 << 0.0 << "";
    QTest::newRow("vset, empty parts dropped") << "vset::7000/2.5::7000//0" << 7000 << 2.5 << 0.0
                                               << "";
    // With one part missing, neither direction writes and the variable keeps its 9.
    QTest::newRow("vset with one value") << "vset:7000/2.5" << 7000 << 9.0 << 9.0
                                         << "(*)Error parsing: ToggleSwitch::gvarHandler():"
                                            "vset:7000/2.5";
    // Just the broken half fails: on writes nothing, while off still writes its 0.
    QTest::newRow("vset without a value") << "vset:7000:7000/0" << 7000 << 9.0 << 0.0
                                          << "(*)Error parsing: ToggleSwitch::gvarHandler()/2/:"
                                             "vset:7000:7000/0";
    // Inside the vset form the variable number must be decimal, although the plain form accepts
    // hexadecimal.
    QTest::newRow("vset number not decimal") << "vset:0x1B58/2:7000/0" << 7000 << 9.0 << 0.0
                                             << "(*)Error parsing: ToggleSwitch::gvarHandler()"
                                                "/3/:vset:0x1B58/2:7000/0";
    QTest::newRow("no number") << "lamp" << 7000 << 9.0 << 9.0
                               << "(*)Error parsing: ToggleSwitch::gvarHandler():lamp";
}

void TstKSvgToggleSwitch::gvarHandler()
{
    QFETCH(QString, data);
    QFETCH(int, number);
    QFETCH(double, on);
    QFETCH(double, off);
    QFETCH(QString, message);

    MessageCollector messages;
    // 9 is not written by any row, so finding it later means that the handler left the variable
    // untouched.
    m_cnc->setVariable(number, 9.0);
    KSvgToggleSwitch button(nullptr, nullptr);
    button.switchData = data;
    button.gvarHandler(true);
    QCOMPARE(m_cnc->getFVariable(number), on);
    button.gvarHandler(false);
    QCOMPARE(m_cnc->getFVariable(number), off);
    if (message.isEmpty()) {
        QVERIFY(messages.texts().isEmpty());
    } else {
        // Asks for the message to be present, not for an exact list, because both calls may report
        // the same text.
        QVERIFY(messages.texts().contains(message));
        QCOMPARE(messages.messages().first().level, 1);
    }
}

void TstKSvgToggleSwitch::cncVarHandler()
{
    MessageCollector messages;
    KSvgToggleSwitch button(nullptr, nullptr);
    // The form is variable number, value for on, value for off; number 208 leads to the jog step.
    button.switchData = "208/0.1/1";
    button.cncVarHandler(true);
    button.cncVarHandler(false);
    QCOMPARE(m_cnc->calls, QStringList({"jog 0.1", "jog 1"}));
    QVERIFY(messages.texts().isEmpty());

    m_cnc->calls.clear();
    button.switchData = "208/0.1";
    // Two parts instead of three: nothing is set and the text is reported.
    button.cncVarHandler(true);
    // Three parts, but the first is not a number. This message differs from the one before by its
    // leading "(*)".
    button.switchData = "x208/0.1/1";
    button.cncVarHandler(true);
    // An empty text is ignored without a message, which is why the list below has just two
    // entries.
    button.switchData.clear();
    button.cncVarHandler(true);
    QVERIFY(m_cnc->calls.isEmpty());
    QCOMPARE(messages.texts(),
             QStringList({"Error parsing: ToggleSwitch::cncVarHandler():208/0.1",
                          "(*)Error parsing: ToggleSwitch::cncVarHandler():x208/0.1/1"}));
}

void TstKSvgToggleSwitch::plcHandlers()
{
    KSvgToggleSwitch button(nullptr, nullptr);
    // A single name is sent in both directions, with /1 added for on and /0 for off.
    button.switchData = "A";
    button.multidevPLC(true);
    button.multidevPLC(false);
    // With two names, on sends the second and off sends the first, without any suffix.
    button.switchData = "A:B";
    button.multidevPLC(true);
    button.multidevPLC(false);
    // Three names do not count as a pair; the whole text is sent as one name with its suffix.
    button.switchData = "A:B:C";
    button.multidevPLC(true);
    button.switchData = "M7";
    // The parameter is the reverse of the state: on passes 0 and off passes 1, both with waiting.
    button.directPLC(true);
    button.directPLC(false);
    QCOMPARE(m_cnc->calls, QStringList({"multidev A/1", "multidev A/0", "multidev B",
                                        "multidev A", "multidev A:B:C/1", "plc M7 0 1",
                                        "plc M7 1 1"}));
}

void TstKSvgToggleSwitch::actionFlips()
{
    KSvgToggleSwitch button(nullptr, nullptr);
    QVERIFY(button.isCheckable());
    QCOMPARE(button.kind, 1);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    // Must be connected before the first action, or that change would not be counted.
    QSignalSpy toggled(&button, &QAbstractButton::toggled);
    // Each call flips the state, and a null argument is accepted. From unchecked, two calls give
    // true and then false.
    button.action(nullptr);
    button.action(nullptr);
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

void TstKSvgToggleSwitch::setSkins_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("images");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("on");

    // The ending ## stands for a pair: the plain file when off and the one ending in -pressed when
    // on.
    QTest::newRow("pressed marker") << "/" << "ucad/folder-select##"
                                    << NoTheme + "ucad/folder-select.svg"
                                    << NoTheme + "ucad/folder-select-pressed.svg";
    QTest::newRow("one name serves both") << "/" << "player-play" << NoTheme + "player-play.svg"
                                          << NoTheme + "player-play.svg";
    // A semicolon separates the off image from the on image.
    QTest::newRow("off and on") << "/" << "player-play;ucad/folder-select"
                                << NoTheme + "player-play.svg"
                                << NoTheme + "ucad/folder-select.svg";
    QTest::newRow("theme") << "dark/" << "stop" << NoTheme + "dark/stop.svg"
                           << NoTheme + "dark/stop.svg";
    // This picture is not found under dark/, so the lookup goes on to the xp/ folder.
    QTest::newRow("theme falls back to xp") << "dark/" << "player-play"
                                            << NoTheme + "xp/player-play.svg"
                                            << NoTheme + "xp/player-play.svg";
}

void TstKSvgToggleSwitch::setSkins()
{
    QFETCH(QString, theme);
    QFETCH(QString, images);
    QFETCH(QString, off);
    QFETCH(QString, on);

    HMITheme = theme;
    KSvgToggleSwitch button(nullptr, nullptr);
    button.setSkins(images, "gray");
    QCOMPARE(button.offImageFile, off);
    QCOMPARE(button.onImageFile, on);
    // Checks that the chosen files really load; the name comparisons alone would accept a path to
    // nothing.
    QVERIFY(button.offImage()->isValid());
    QVERIFY(button.onImage()->isValid());
    QCOMPARE(button.offSkinFile, Skins + "gray/normal.svg");
    QCOMPARE(button.onSkinFile, Skins + "gray/pressed.svg");
    QCOMPARE(button.sizeHint(), QSize(40, 40));
}

void TstKSvgToggleSwitch::skinKeptOrDefault()
{
    KSvgToggleSwitch button(nullptr, nullptr);
    QVERIFY(!button.onSkin()->isValid());
    button.setSkins("player-play", "gray");
    // The skin name "empty" keeps the skin already loaded, while the images still change.
    button.setSkins("ucad/folder-select", "empty");
    QCOMPARE(button.offImageFile, NoTheme + "ucad/folder-select.svg");
    QCOMPARE(button.offSkinFile, Skins + "gray/normal.svg");
    // An empty skin name falls back to ButtonSkinBase, which init() sets to "rect".
    button.setSkins("player-play", "");
    QCOMPARE(button.offSkinFile, Skins + "rect/normal.svg");
    QCOMPARE(button.onSkinFile, Skins + "rect/pressed.svg");

    // An empty images text changes nothing.
    button.setSkins("", "gray");
    QCOMPARE(button.offSkinFile, Skins + "rect/normal.svg");
}

void TstKSvgToggleSwitch::textAttributes()
{
    QWidget parent;
    const QFont plain = parent.font();
    KSvgToggleSwitch one(nullptr, &parent, "Cap", "gray", false, true);
    // The text holds only a caption here, so the font stays the one taken from the parent.
    QCOMPARE(one.font(), plain);
    QCOMPARE(one.caption, QStringLiteral("Cap"));
    QCOMPARE(one.drawStyle, int(KSvgToggleSwitch::TextSwitch));
    // A text switch creates no image layer, so callers must expect a null pointer.
    QCOMPARE(one.offImage(), nullptr);
    QCOMPARE(one.offSkinFile, Skins + "gray/normal.svg");

    // The parts are caption, family, style and pixel size. Without a size the font gets 14 pixels,
    // and "bold" gives weight 75, which is QFont::Bold in Qt 5.
    KSvgToggleSwitch styled(nullptr, &parent, "Cap;Arial;bold", "gray", false, true);
    QCOMPARE(styled.font().family(), QStringLiteral("Arial"));
    QCOMPARE(styled.font().pixelSize(), 14);
    QCOMPARE(styled.font().weight(), 75);
    QVERIFY(!styled.font().italic());

    KSvgToggleSwitch sized(nullptr, &parent, "Cap;Arial;Bold italic;20", "gray", false, true);
    QCOMPARE(sized.font().pixelSize(), 20);
    // "Bold italic" turns on italic but does not give the bold weight, unlike the plain "bold"
    // above.
    QVERIFY(sized.font().weight() != 75);
    QVERIFY(sized.font().italic());
}

void TstKSvgToggleSwitch::textSwitchDrawing()
{
    // Wide letters, so that a drawn caption would leave plenty of dark pixels to count.
    KSvgToggleSwitch flat(nullptr, nullptr, "MMMM;Arial;bold", "gray", false, true);
    flat.resize(60, 40);
    // The grey skin over the whole switch, and no caption.
    const QImage image = paintedSwitch(flat);
    // Two opposite corners of a switch that is not square, which shows the skin stretched to the
    // full 60 x 40.
    QCOMPARE(image.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    QCOMPARE(image.pixel(59, 39), qRgb(0x80, 0x80, 0x80));
    QCOMPARE(darkPixels(image), 0);

    // Rotated, the caption is drawn (black when on).
    KSvgToggleSwitch turned(nullptr, nullptr, "MMMM;Arial;bold", "gray", true, true);
    turned.resize(60, 40);
    turned.setChecked(true);
    QVERIFY(darkPixels(paintedSwitch(turned)) > 0);
}

void TstKSvgToggleSwitch::tabLookFill()
{
    KSvgToggleSwitch tab(nullptr, nullptr, "Tab", "gray", false, true);
    // Set after construction, which turns a text switch into a tab; the constructor itself chose
    // the text style.
    tab.drawStyle = KSvgToggleSwitch::TabLook;
    tab.resize(80, 30);
    // Inside, clear of the caption and the outline.
    const QPoint probe(10, 26);
    // The fill when off; after checking, the same point must be black. No colours are set here, so
    // these are the defaults.
    QCOMPARE(paintedSwitch(tab).pixel(probe), qRgb(191, 191, 191));
    tab.setChecked(true);
    QCOMPARE(paintedSwitch(tab).pixel(probe), qRgb(0, 0, 0));
}

ZEL_TEST(TstKSvgToggleSwitch)
#include "tst_ksvgtoggleswitch.moc"
