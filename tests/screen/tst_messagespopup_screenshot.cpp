#include "windowshot.h"

#include <core/kmessage.h>
#include <screen/messagespopup.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The message popup over a window of one colour on the X screen: the frame, its ground, the
// see-through margin and the level icon, probed against the colours they are drawn with.
class TstMessagesPopupScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void popupOverTheWorkScreen();
};

void TstMessagesPopupScreenshot::popupOverTheWorkScreen()
{
    Q_INIT_RESOURCE(zelcnc);
    MessageQueueScope queue;
    const QColor ground(200, 120, 40);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFixedSize(800, 600);
    MessagesPopup popup(&window);
    popup.move(40, 50);
    WindowShot shot(window);
    QVERIFY(shot.show());
    kmessage("Error: the torch touched the plate", 1);
    popup.updateMessages();
    QVERIFY(popup.isVisible());
    const int lineHeight = popup.lineHeight();
    QVERIFY(lineHeight > 8);
    const QRect at = popup.geometry();
    const int middle = at.top() + at.height() / 2;

    // Inside the frame, left of the icon: the fill, opaque black.
    QTRY_VERIFY(near(shot.take().pixelColor(at.left() + 4, middle), Qt::black, 1));
    // The frame line.
    QVERIFY(near(shot.shot.pixelColor(at.left() + 1, middle), Qt::white, 1));
    // Column 0 is the ground alone: black at alpha 120 over the window's colour.
    const QColor seen = shot.shot.pixelColor(at.left(), middle);
    const QColor blended(ground.red() * 135 / 255, ground.green() * 135 / 255,
                         ground.blue() * 135 / 255);
    QVERIFY2(near(seen, blended, 1), qPrintable(seen.name()));
    // The level-1 icon in the first line's square: its red disc left of the exclamation mark
    // (the drawing's circle of radius 22 about (24, 24) in a 48-unit square, the mark between
    // 20 and 28).
    const QRect square(at.left() + 10, at.top() + 10 + 4, lineHeight, lineHeight);
    const QColor disc = shot.shot.pixelColor(square.left() + lineHeight * 10 / 48,
                                             square.top() + lineHeight / 2);
    QVERIFY2(near(disc, QColor(0xd0, 0x28, 0x18), 24), qPrintable(disc.name()));
    // Nothing of the popup right of its frame.
    QVERIFY(near(shot.shot.pixelColor(at.right() + 2, middle), ground, 1));
}

ZEL_TEST(TstMessagesPopupScreenshot)
#include "tst_messagespopup_screenshot.moc"
