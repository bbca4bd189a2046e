// A screenshot of a small panel of value displays from a screen fixture: a number, an LED, a
// bar, a spin box and an option display, showing the values of their source items, probed for the
// sizes their items give, the LED's on colour, the bar's fill for its value and the texts. Runs on
// a real X server.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/kdisplay.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/zelscreenengine.h>
#include <support/xmlfixture.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TstKDisplayScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void panel();
};

// Whether a pixel of `rect` passes `test`; how many do.
template <typename Test> static int countPixels(const QImage &shot, const QRect &rect, Test test)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += test(shot.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The rectangle of a child in the window's coordinates.
static QRect inWindow(QWidget *w, QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

void TstKDisplayScreenshot::panel()
{
    Q_INIT_RESOURCE(zelcnc);
    QTemporaryDir scratch;
    ZelCNC cnc;
    ZelScreenEngine screens;
    ZelGuiNeighbours gui;
    gui.dialogs = &screens;
    gui.views = &screens;
    gui.screens = &screens;
    const ZelGuiNeighbours previous = setZelGuiNeighbours(gui);
    QVERIFY(parseXmlFile(QStringLiteral(ZEL_TEST_DATA "/panel.xml"),
                         [&](QXmlStreamReader &reader, const QString &) {
                             cnc.parseSettings(reader, cnc.registry().variablesDocument(),
                                               scratch.filePath("panel.xml"), &cnc.configItems);
                         }));

    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.setFixedSize(320, 260);

    auto make = [&](const char *name, int y, int height) {
        auto *d = new KDisplay(&window, cnc.getItem(QLatin1String(name)));
        d->setGeometry(10, y, 300, height);
        return d;
    };
    KDisplay *feed = make("display-feed", 10, 30);
    KDisplay *lamp = make("display-lamp", 50, 30);
    KDisplay *load = make("display-load", 90, 30);
    KDisplay *count = make("display-count", 130, 40);
    KDisplay *state = make("display-state", 180, 30);
    QPalette green = load->progressBar->palette();
    green.setColor(QPalette::Highlight, QColor("#00c000"));
    load->progressBar->setPalette(green);

    // Shown, each display pulls its value from the item its name gives.
    WindowShot shown(window);
    QVERIFY(shown.show());

    // Sizes from the attributes.
    QCOMPARE(feed->valueLabel->size(), QSize(160, 30));
    QCOMPARE(lamp->imageDisplay->size(), QSize(24, 24));
    QCOMPARE(load->progressBar->size(), QSize(200, 20));
    QCOMPARE(count->leftButton->size(), QSize(32, 32));
    QCOMPARE(count->rightButton->size(), QSize(32, 32));
    QCOMPARE(count->valueLabel->size(), QSize(80, 32));
    QCOMPARE(state->valueLabel->size(), QSize(120, 30));
    // The texts.
    QCOMPARE(feed->valueLabel->text(), QStringLiteral("125 mm"));
    QCOMPARE(count->valueLabel->text(), QStringLiteral("7"));
    QCOMPARE(state->valueLabel->text(), QStringLiteral("On"));
    QCOMPARE(feed->caption->text(), QStringLiteral("Feed"));

    const QRect lampRect = inWindow(lamp->imageDisplay, &window);
    const auto ledRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    QTRY_VERIFY(countPixels(shown.take(), lampRect, ledRed) >
                lampRect.width() * lampRect.height() / 2);
    const QImage &shot = shown.shot;
    shot.save("tst_screen_gui-displays.png");

    // The bar filled to half its width.
    const QRect barRect = inWindow(load->progressBar, &window);
    int filled = 0;
    for (int x = barRect.left(); x <= barRect.right(); ++x)
        filled += countPixels(shot, QRect(x, barRect.top(), 1, barRect.height()),
                              [](QColor c) { return c.green() > 120 && c.red() < 100; }) > 0;
    QVERIFY2(filled > barRect.width() * 4 / 10 && filled < barRect.width() * 6 / 10,
             qPrintable(QString::number(filled)));

    // The backgrounds and the text ink in their colours.
    const QRect feedRect = inWindow(feed->valueLabel, &window);
    QCOMPARE(shot.pixelColor(feedRect.right() - 2, feedRect.top() + 2), QColor("#ffff00"));
    QVERIFY(countPixels(shot, feedRect, [](QColor c) {
                return c.red() < 80 && c.green() < 80 && c.blue() < 80;
            }) > 0);
    QVERIFY(countPixels(shot, inWindow(state->valueLabel, &window), [](QColor c) {
                return c.red() > 150 && c.green() < 80 && c.blue() < 80;
            }) > 0);
    QVERIFY(countPixels(shot, inWindow(count->valueLabel, &window), [](QColor c) {
                return c.blue() > 150 && c.red() < 80 && c.green() < 80;
            }) > 0);
    // Spin buttons beside the value.
    QVERIFY(count->leftButton->geometry().right() < count->valueLabel->geometry().left());
    QVERIFY(count->valueLabel->geometry().right() < count->rightButton->geometry().left());

    setZelGuiNeighbours(previous);
}

ZEL_TEST(TstKDisplayScreenshot)
#include "tst_kdisplay_screenshot.moc"
