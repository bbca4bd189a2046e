/*
 * Renders a skinned panel in a window and compares single pixels of the shot with the expected
 * colours. The skin is written to a temporary folder that is the current one while the panel is
 * built, then two coloured children are placed by attributes given in design coordinates. The
 * checks look at the corners just inside each child and at the pixels just outside, so an error of
 * one pixel in place or size shows.
 */
#include "panelcore.h"
#include "windowshot.h"

#include <screen/zelitemswidget.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The background is filled from the palette, because a plain child widget would otherwise let the
// panel's skin show through. The parent owns the child.
QWidget *flatChild(QWidget *parent, const QColor &colour)
{
    auto *child = new QWidget(parent);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, colour);
    child->setPalette(palette);
    child->setAutoFillBackground(true);
    return child;
}

} // namespace

// A panel designed for 1024 x 768 with a green background skin and a red and a blue flex
// child, shown at half that size on a real X server (xvfb-run -a) in a main view of 512 x 384.
class TstZelItemsWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void skinAndFlexChildren();
};

void TstZelItemsWidgetScreenshot::skinAndFlexChildren()
{
    PanelFixture f;
    f.screens->container.size = QSize(512, 384);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QVERIFY(QDir().mkpath("art/buttons-no-theme"));
    QFile skin("art/buttons-no-theme/ground.svg");
    QVERIFY(skin.open(QIODevice::WriteOnly));
    skin.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
               "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>");
    // Closing flushes the text to disk before the panel reads the skin.
    skin.close();

    QXmlStreamAttributes attributes;
    attributes.append("name", "ground");
    attributes.append("skin", "ground");
    ZelItemsWidget panel(nullptr, attributes);
    // The skin path is relative, so the folder is switched back only after the panel has been
    // constructed.
    QDir::setCurrent(previous);
    panel.setFixedSize(512, 384);
    KXmlItem placed = panels::itemWith({"position=100;50", "width=200", "height=40"});
    // The x of -1 asks for centring and is not scaled; y 300 and the size 100 x 100 are halved to
    // 150 and 50 x 50.
    KXmlItem centred = panels::itemWith({"position=-1;300", "width=100", "height=100"});
    QVERIFY(panel.putFlexWidget(flatChild(&panel, Qt::red), &placed));
    QVERIFY(panel.putFlexWidget(flatChild(&panel, Qt::blue), &centred));

    WindowShot window(panel);
    QVERIFY(window.show());
    const QColor green(0, 255, 0);
    // (100, 50) 200 x 40 at half scale; x -1 centred in the 512-wide main view: (512 - 50) / 2.
    const QRect red(50, 25, 100, 20);
    const QRect blue(231, 150, 50, 50);
    // Shots are taken again until the middle of the red child is painted, as the first ones may
    // come before the window is drawn. The checks below use the last shot taken.
    QTRY_VERIFY(near(window.take().pixelColor(red.center()), Qt::red));
    const QImage &shot = window.shot;
    for (const QPoint &p : {red.topLeft(), red.bottomRight(), blue.topLeft(), blue.bottomRight(),
                            blue.center()})
        QVERIFY2(near(shot.pixelColor(p), red.contains(p) ? QColor(Qt::red) : QColor(Qt::blue)),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // The last pixel of a QRect is its bottomRight, (149, 44) for red, so one step further must
    // already be green.
    for (const QPoint &p : {QPoint(5, 5), red.topLeft() - QPoint(1, 1),
                            red.bottomRight() + QPoint(1, 1), blue.topLeft() - QPoint(1, 1),
                            blue.bottomRight() + QPoint(1, 1), QPoint(0, 300), QPoint(510, 380)})
        QVERIFY2(near(shot.pixelColor(p), green),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

ZEL_TEST(TstZelItemsWidgetScreenshot)
#include "tst_zelitemswidget_screenshot.moc"
