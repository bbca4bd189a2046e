#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/labelattributes.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>

// A caption coloured from its item's attributes, grabbed on a real X server and probed for
// the item's colours.
class TstLabelAttributesScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void colouredCaption();
};

void TstLabelAttributesScreenshot::colouredCaption()
{
    QWidget window;
    makeWhiteWindow(window, QSize(240, 80));
    KXmlItem item;
    setItemAttributes(item, {"name=caption", "labelBgColor=#204080", "labelFgColor=white",
                             "labelFontSize=28", "labelFontStyle=bold"});
    auto *caption = new KLabel(&window, nullptr);
    caption->setText(QStringLiteral("MW"));
    parseSLabelAttributes(caption, &item);
    caption->setGeometry(20, 20, 200, 40);

    WindowShot shown(window);
    QVERIFY(shown.show());
    const QRect area = caption->geometry();
    const QColor ground("#204080");
    QTRY_COMPARE(shown.take().pixelColor(area.topLeft() + QPoint(2, 2)), ground);
    const QImage &shot = shown.shot;
    // The ground fills the label's corners and ends at its edge.
    QCOMPARE(shot.pixelColor(area.bottomRight() - QPoint(2, 2)), ground);
    QCOMPARE(shot.pixelColor(area.topRight() + QPoint(-2, 2)), ground);
    QCOMPARE(shot.pixelColor(area.topLeft() - QPoint(2, 2)), QColor(Qt::white));
    // The centred text is white; its edges blend into the ground, nothing is darker.
    const QRect middle(area.center() - QPoint(30, 12), QSize(60, 24));
    QVERIFY(anyPixel(shot, middle, [](QColor c) { return near(c, Qt::white, 8); }));
    QVERIFY(!anyPixel(shot, area, [&ground](QColor c) {
        return c.red() < ground.red() - 4 || c.green() < ground.green() - 4 ||
               c.blue() < ground.blue() - 4;
    }));
    // The sides stay ground: the text is centred, not at the left.
    QVERIFY(!anyPixel(shot, QRect(area.left(), area.top(), 40, area.height()),
                      [&ground](QColor c) { return c != ground; }));
}

ZEL_TEST(TstLabelAttributesScreenshot)
#include "tst_labelattributes_screenshot.moc"
