/*
 * Drives a display through load, range or compare settings and then a value, and reads back the
 * frame index, the repaints or the painted pixels. A value turns into a frame only when it is set
 * or when the display is shown, so the tests configure first and call setValue or show last. Frame
 * choice is checked by index, as the test frames share one picture; painting is checked by pixel
 * colour. The machine object and the global theme are set up afresh around the tests.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/ksvgdisplay.h>
#include <screen/ksvgpixmapcache.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

static const QString Grey = QStringLiteral(":/art/buttons-skin/gray/normal.svg");

// `n` frames of the grey test skin.
static QStringList greyFrames(int n)
{
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << Grey;
    return names;
}

// The display painted over white.
static QImage paintedDisplay(KSvgDisplay &display)
{
    // Needs a display with a size, since the image takes its dimensions from the widget.
    QImage image(display.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawChildren alone leaves out DrawWindowBackground, which render would otherwise include by
    // default. The widget's background would cover the white fill, and a display that draws
    // nothing could not be told from one that does.
    display.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A parent that counts the presses it receives. Qt passes a mouse press on to the parent when the
// child ignores it, so the count shows whether the display let one through.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// The picture-sequence display: the frame a value chooses in the three modes, the repaints it
// asks for, the two loads with their folder lookup, painting and the source item.
class TstKSvgDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rangeFrame_data();
    void rangeFrame();
    void compareFrame_data();
    void compareFrame();
    void smallChangeChoosesNothing();
    void folderFramesSortedAndFiltered();
    void folderFoundNowhereKeepsFrames();
    void framesOutsideTheListDrawNothing_data();
    void framesOutsideTheListDrawNothing();
    void pressStaysOnTheDisplay();
    void showTakesTheSourceItem();

private:
    // Lives from init to cleanup, so items added to it by one test do not reach the next.
    std::unique_ptr<ZelCNC> m_cnc;
};

// Qt Test calls this before each test function and, for the data-driven ones, before each row.
void TstKSvgDisplay::init()
{
    m_cnc = std::make_unique<ZelCNC>();
    HMITheme = "/";
}

void TstKSvgDisplay::cleanup()
{
    // Released here and not left to the next init: assigning a new object there would construct it
    // before the old one is destroyed, and two would exist for a moment.
    m_cnc.reset();
    HMITheme.clear();
}

void TstKSvgDisplay::rangeFrame_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("frame");

    // The rows without wrapping fit round((value - minimum) * (frames - 1) / (maximum - minimum)),
    // held to the list. For 11 frames over 10..20, 15 gives 5 * 10 / 10 = 5. Inversion counts from
    // the other end, so 0 over five frames gives 4.
    QTest::newRow("8 over 0..7: 3") << 8 << 0.0 << 7.0 << false << false << 3.0 << 3;
    QTest::newRow("8 over 0..7: above clamps") << 8 << 0.0 << 7.0 << false << false << 10.0 << 7;
    QTest::newRow("8 over 0..7: below clamps") << 8 << 0.0 << 7.0 << false << false << -2.0 << 0;
    // The wrapping rows fit the same scaling followed by a remainder by the frame count, not a
    // wrap of the value itself. 400 gives 400 * 7 / 360 = 7.78, rounds to 8, and 8 % 8 is 0. The
    // sign survives the remainder: -45 gives -0.875, rounds to -1 and stays -1, which is no frame,
    // instead of wrapping to 7.
    QTest::newRow("wrap 0..360: 45") << 8 << 0.0 << 360.0 << true << false << 45.0 << 1;
    QTest::newRow("wrap 0..360: 360") << 8 << 0.0 << 360.0 << true << false << 360.0 << 7;
    QTest::newRow("wrap 0..360: 400") << 8 << 0.0 << 360.0 << true << false << 400.0 << 0;
    QTest::newRow("wrap 0..360: -45 negative") << 8 << 0.0 << 360.0 << true << false << -45.0 << -1;
    QTest::newRow("12 wrap 0..330: 330") << 12 << 0.0 << 330.0 << true << false << 330.0 << 11;
    QTest::newRow("12 wrap 0..330: 360") << 12 << 0.0 << 330.0 << true << false << 360.0 << 0;
    QTest::newRow("12 wrap 0..330: -30") << 12 << 0.0 << 330.0 << true << false << -30.0 << -1;
    QTest::newRow("wrapping ignores inversion") << 8 << 0.0 << 7.0 << true << true << 3.0 << 3;
    QTest::newRow("5 inverted over 0..4: 0") << 5 << 0.0 << 4.0 << false << true << 0.0 << 4;
    QTest::newRow("LED 0.4") << 2 << 0.0 << 1.0 << false << false << 0.4 << 0;
    QTest::newRow("LED 0.5 half away from zero") << 2 << 0.0 << 1.0 << false << false << 0.5 << 1;
    QTest::newRow("11 over 10..20: 15") << 11 << 10.0 << 20.0 << false << false << 15.0 << 5;
    // With equal ends there is no span to scale by; the index is -1 with wrapping or without.
    QTest::newRow("equal ends choose none") << 8 << 3.0 << 3.0 << false << false << 3.0 << -1;
    QTest::newRow("equal ends wrapping") << 8 << 3.0 << 3.0 << true << false << 5.0 << -1;
}

void TstKSvgDisplay::rangeFrame()
{
    QFETCH(int, frames);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, wrapping);
    QFETCH(bool, inverted);
    QFETCH(double, value);
    QFETCH(int, frame);

    KSvgDisplay display(nullptr, nullptr);
    QCOMPARE(display.lastValue, 0.0);
    display.load(greyFrames(frames));
    display.setRange(minimum, maximum, wrapping);
    display.inverted = inverted;
    // A value close to the last one chooses nothing, and the last value starts at 0.0. Moving it
    // far away makes sure that rows with a value of 0.0 do choose a frame.
    display.lastValue = 1e9;
    display.setValue(value);
    QCOMPARE(display.frameIndex(), frame);
}

void TstKSvgDisplay::compareFrame_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("frame");

    // The values are compared with a reference of 5. Equality has a tolerance: 5.0009 is off by
    // 0.0009 and still equal, 5.002 is not. Frame 1 stands for a comparison that holds, frame 0
    // for one that does not, and inversion swaps them.
    QTest::newRow("equal: just below") << 1 << false << 4.9995 << 1;
    QTest::newRow("equal: just above") << 1 << false << 5.0009 << 1;
    QTest::newRow("equal: off by 0.002") << 1 << false << 5.002 << 0;
    QTest::newRow("equal inverted: equal") << 1 << true << 4.9995 << 0;
    QTest::newRow("equal inverted: not equal") << 1 << true << 5.002 << 1;
    QTest::newRow("greater: equal is not") << 2 << false << 5.0 << 0;
    QTest::newRow("greater: above") << 2 << false << 5.1 << 1;
    QTest::newRow("greater inverted") << 2 << true << 5.1 << 0;
    QTest::newRow("any other mode compares greater") << 7 << false << 5.1 << 1;
}

void TstKSvgDisplay::compareFrame()
{
    QFETCH(int, mode);
    QFETCH(bool, inverted);
    QFETCH(double, value);
    QFETCH(int, frame);

    KSvgDisplay display(nullptr, nullptr);
    display.load(greyFrames(2));
    display.mode = mode;
    display.reference = 5;
    display.inverted = inverted;
    display.setValue(value);
    QCOMPARE(display.frameIndex(), frame);
    // The compare modes choose on every call, the same value included.
    display.inverted = !inverted;
    display.setValue(value);
    // With two frames, flipping the inversion must give the other one, 1 - frame. Had the repeated
    // value been skipped, the old index would remain.
    QCOMPARE(display.frameIndex(), 1 - frame);
}

void TstKSvgDisplay::smallChangeChoosesNothing()
{
    QWidget window;
    window.resize(40, 40);
    auto *display = new KSvgDisplay(&window, nullptr);
    display->resize(40, 40);
    display->load(greyFrames(8));
    display->setRange(0, 7, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int paints = 0;
    // The counter writes through this pointer, so the variable is declared first and outlives it.
    PaintCounter counter(&paints);
    display->installEventFilter(&counter);

    display->setValue(3.0005);
    QTRY_VERIFY(paints > 0);
    QCOMPARE(display->frameIndex(), 3);

    // 3.0 is within 0.001 of the value that chose: no choice, no repaint request.
    paints = 0;
    display->setValue(3.0);
    QCOMPARE(display->lastValue, 3.0005);
    // A requested repaint arrives later through the event loop. Running the loop first gives a
    // wrongly requested one the chance to be counted.
    QCoreApplication::processEvents();
    QCOMPARE(paints, 0);

    // A new range waits for a value that changes.
    display->setRange(0, 14, false);
    QCOMPARE(display->frameIndex(), 3);

    display->setValue(3.002);
    QCOMPARE(display->lastValue, 3.002);
    // 3.002 is 0.0015 away from 3.0005, enough to choose again, and now under the new range: 3.002
    // * 7 / 14 = 1.501 rounds to 2.
    QCOMPARE(display->frameIndex(), 2);
    QTRY_VERIFY(paints > 0);
}

void TstKSvgDisplay::folderFramesSortedAndFiltered()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    // The display looks the folder up relative to the current directory, so the process moves into
    // the temporary one until the load is done.
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString folder = QStringLiteral("art/buttons-no-theme/seq");
    QVERIFY(QDir().mkpath(folder + "/d.svg"));  // a folder, not a picture
    // The files stay empty, as only their names are checked. They are created out of order, and
    // the capital B tells a sort that ignores case (a, B, c) from one by character code, which
    // would put B first. The text file matches neither pattern.
    for (const char *name : {"c.png", "B.svg", "a.svg", "e.txt"}) {
        QFile file(folder + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    KSvgDisplay display(nullptr, nullptr);
    display.setValue(0.5);
    display.load(QStringLiteral("seq"), QStringLiteral("*.svg;*.png"));
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // later tests in the temporary directory.
    QDir::setCurrent(previous);

    QStringList names;
    for (const KSvgPixmapCache *frame : display.framePictures())
        names << frame->skinName();
    QCOMPARE(names, QStringList({folder + "/a.svg", folder + "/B.svg", folder + "/c.png"}));
    // Loading neither chooses nor forgets the value.
    QCOMPARE(display.lastValue, 0.5);
}

void TstKSvgDisplay::folderFoundNowhereKeepsFrames()
{
    KSvgDisplay display(nullptr, nullptr);
    display.load(greyFrames(3));
    const QList<KSvgPixmapCache *> before = display.framePictures();
    LogCapture log;
    display.load(QStringLiteral("no-such-sequence"), QStringLiteral("*.svg"));
    // Compares pointers, so the same frame objects must still be there, not equal ones loaded
    // again.
    QCOMPARE(display.framePictures(), before);
    QVERIFY(log.contains(":/art/buttons-no-theme/no-such-sequence"));
    QVERIFY(log.contains(": SvgDisplay skin wasn't found in the art. Loading failed."));

    // An empty name keeps its place as an empty frame.
    display.load(QStringList{Grey, QString(), Grey});
    QCOMPARE(display.frameCount(), 3);
    QVERIFY(log.contains("   ----- there is empty item:"));
    QVERIFY(display.framePictures().at(1)->skinName().isEmpty());
    QCOMPARE(display.framePictures().at(2)->skinName(), Grey);
}

void TstKSvgDisplay::framesOutsideTheListDrawNothing_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("drawn");

    // The row that does draw shows that the white expected in the others comes from the chosen
    // index and not from pictures that fail to paint.
    QTest::newRow("in range") << 0.0 << 360.0 << true << 45.0 << true;
    QTest::newRow("wrapping below the minimum") << 0.0 << 360.0 << true << -45.0 << false;
    QTest::newRow("equal ends") << 2.0 << 2.0 << false << 2.0 << false;
}

void TstKSvgDisplay::framesOutsideTheListDrawNothing()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, wrapping);
    QFETCH(double, value);
    QFETCH(bool, drawn);

    KSvgDisplay display(nullptr, nullptr);
    display.resize(30, 20);
    // Without any frames loaded, painting must leave the white untouched.
    QCOMPARE(paintedDisplay(display).pixel(15, 10), qRgb(255, 255, 255));
    display.load(greyFrames(8));
    display.setRange(minimum, maximum, wrapping);
    display.setValue(value);
    const QImage image = paintedDisplay(display);
    const QRgb expected = drawn ? qRgb(0x80, 0x80, 0x80) : qRgb(255, 255, 255);
    // Opposite corners are sampled to show that the picture fills the whole 30 x 20 widget.
    QCOMPARE(image.pixel(0, 0), expected);
    QCOMPARE(image.pixel(29, 19), expected);
}

void TstKSvgDisplay::pressStaysOnTheDisplay()
{
    PressCounter parent;
    parent.resize(100, 100);
    auto *display = new KSvgDisplay(&parent, nullptr);
    display->setGeometry(10, 10, 40, 40);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(display, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(parent.presses, 0);
    // This point lies outside the display, which covers 10 to 49 in both directions. It proves
    // that the counter works, so the zero above means the display kept its press.
    QTest::mousePress(&parent, Qt::LeftButton, {}, QPoint(80, 80));
    QCOMPARE(parent.presses, 1);
}

void TstKSvgDisplay::showTakesTheSourceItem()
{
    KXmlItem *source = m_cnc->addItem("spindle-on", 1.0);
    KXmlItem item;
    // The source is the item whose name follows the "display-" prefix, here "spindle-on". The
    // display is given no value by hand: frame 1 comes from the item's 1.0 when it is shown.
    setItemAttributes(item, {"name=display-spindle-on"});
    KSvgDisplay display(nullptr, &item);
    display.load(greyFrames(2));
    display.show();
    QCOMPARE(display.sourceItem(), source);
    QCOMPARE(display.frameIndex(), 1);

    // Found once, kept: the value is read again on the next show.
    display.hide();
    m_cnc->setItem(source, 0.0);
    display.show();
    QCOMPARE(display.frameIndex(), 0);

    KXmlItem plain;
    // An item called "spindle-on" does exist, so the null source below is due to the missing
    // prefix and not to a failed lookup.
    setItemAttributes(plain, {"name=spindle-on"});
    KSvgDisplay other(nullptr, &plain);
    other.show();
    QCOMPARE(other.sourceItem(), nullptr);
}

ZEL_TEST(TstKSvgDisplay)
#include "tst_ksvgdisplay.moc"
