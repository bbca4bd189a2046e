// The import panel's layer label on a real X server: the colour it shows after one and two
// presses, and its text in the panel's label colour where that reads on the layer's colour,
// black where it does not.
#include <cam/gui/klayerlabel.h>
#include <core/gui/czelcolorcode.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QtTest>

class TstKLayerLabelScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void twoPressesShown();
};

void TstKLayerLabelScreenshot::twoPressesShown()
{
    // The panel's label text colour, white here: it reads on the red layer (contrast 7.4), not
    // on the green one (2.3), where the name turns black (9.1).
    EnumeratedColors.append({QStringLiteral("##f-label"), QStringLiteral("#ffffff")});
    QWidget window;
    makeWhiteWindow(window, QSize(140, 44));
    KLayerLabel label(&window, nullptr);
    label.setGeometry(10, 10, 120, 24);
    label.setFixedSize(120, 24);
    QFont font(QStringLiteral("Titillium Web"));
    font.setBold(true);
    label.setFont(font);
    label.setFCodeColor(QStringLiteral("##f-label"));
    label.setText(QStringLiteral("OUTLINE"));
    label.setAlignment(Qt::AlignCenter);
    WindowShot shown(window);
    QVERIFY(shown.show());
    const QRect text = label.fontMetrics()
                           .boundingRect(label.contentsRect(), int(label.alignment()), label.text())
                           .translated(label.pos());
    QVERIFY(!text.isEmpty());
    const QPoint edge = label.geometry().topLeft() + QPoint(3, 12);

    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(label.colorIndex, 1);
    QTRY_COMPARE(shown.take().pixelColor(edge), QColor("#b00000"));
    QVERIFY(anyPixel(shown.shot, text, [](const QColor &c) { return near(c, QColor("#ffffff"), 30); }));

    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(label.colorIndex, 2);
    QTRY_COMPARE(shown.take().pixelColor(edge), QColor("#00c600"));
    const QImage &shot = shown.shot;
    shot.save("tst_cam_klayerlabel_gui-label.png");
    QVERIFY(anyPixel(shot, text, [](const QColor &c) { return near(c, QColor("#000000"), 30); }));
    QVERIFY(!anyPixel(shot, text, [](const QColor &c) { return near(c, QColor("#ffffff"), 30); }));
    // The layer colour around the text, from its left end to the label's.
    QCOMPARE(shot.pixelColor(label.pos() + QPoint(1, 1)), QColor("#00c600"));
}

ZEL_TEST(TstKLayerLabelScreenshot)
#include "tst_klayerlabel_screenshot.moc"
