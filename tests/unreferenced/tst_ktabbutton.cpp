#include <support/zeltestregistry.h>
#include <unreferenced/gui/ktabbutton.h>

#include <QImage>
#include <QtTest>

// The tab button rendered offscreen onto white, probed for its face, its outline, its rounded
// corners and its centred label, off and on.
class TstKTabButton : public QObject
{
    Q_OBJECT

private slots:
    void isTheSwitchItWasBuiltAs();
    void paintsATab_data();
    void paintsATab();
};

namespace {

QImage renderTabOnWhite(KTabButton &button)
{
    QImage shot(button.size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    button.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

bool tabColourNear(const QColor &seen, const QColor &expected, int tolerance)
{
    return qAbs(seen.red() - expected.red()) <= tolerance
        && qAbs(seen.green() - expected.green()) <= tolerance
        && qAbs(seen.blue() - expected.blue()) <= tolerance;
}

QString tabColourText(const QColor &colour)
{
    return QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The lightest gray level inside the rectangle.
int tabLightestIn(const QImage &shot, const QRect &area)
{
    int lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            lightest = qMax(lightest, qGray(shot.pixel(x, y)));
    return lightest;
}

} // namespace

void TstKTabButton::isTheSwitchItWasBuiltAs()
{
    KTabButton text(nullptr, nullptr, QStringLiteral("Plasma;Arial"), QStringLiteral("empty"),
                    false, true);
    QCOMPARE(text.caption, QStringLiteral("Plasma"));
    QCOMPARE(text.drawStyle, int(KSvgToggleSwitch::TextSwitch));
    QVERIFY(text.isCheckable());
    QVERIFY(!text.isChecked());
    text.click();
    QVERIFY(text.isChecked());
    KTabButton images(nullptr, nullptr, QStringLiteral("torch;torch-on"), QStringLiteral("empty"),
                      false, false);
    QVERIFY(images.caption.isEmpty());
    QCOMPARE(images.drawStyle, int(KSvgToggleSwitch::ImageSwitch));
}

void TstKTabButton::paintsATab_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    // Off: gray 128 at alpha 128 over white is 128 x 128/255 + 255 x 127/255 = 191; the pen,
    // white at alpha 150 over that face, 191 + 64 x 150/255 = 229. On: black, opaque white.
    QTest::newRow("off") << false << QColor(191, 191, 191) << QColor(229, 229, 229);
    QTest::newRow("on") << true << QColor(0, 0, 0) << QColor(255, 255, 255);
}

void TstKTabButton::paintsATab()
{
    QFETCH(bool, checked);
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);
    KTabButton button(nullptr, nullptr, QStringLiteral("Tab"), QStringLiteral("empty"), false,
                      true);
    button.resize(120, 40);
    button.setChecked(checked);
    const QImage shot = renderTabOnWhite(button);
    shot.save(QStringLiteral("tst_unreferenced_gui-tab-%1.png").arg(checked ? "on" : "off"));

    // The face, away from the label and the outline, on both sides.
    for (const QPoint at : {QPoint(15, 30), QPoint(105, 30), QPoint(60, 38)})
        QVERIFY2(tabColourNear(shot.pixelColor(at), fill, 2),
                 qPrintable(tabColourText(shot.pixelColor(at))));
    // The top line, lighter than the face.
    const QColor top = shot.pixelColor(60, 1);
    QVERIFY2(tabColourNear(top, outline, 2), qPrintable(tabColourText(top)));
    QVERIFY(qGray(top.rgb()) > qGray(fill.rgb()));
    // Both sides run down to the bottom.
    QVERIFY(qGray(shot.pixel(1, 39)) > qGray(fill.rgb()) + 20);
    QVERIFY(qGray(shot.pixel(119, 39)) > qGray(fill.rgb()) + 20);
    // Rounded corners: the outermost corner pixels carry the face.
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0)})
        QVERIFY2(tabColourNear(shot.pixelColor(corner), fill, 2),
                 qPrintable(tabColourText(shot.pixelColor(corner))));
    // The label lighter than the face in the middle, nothing of it near the sides.
    QVERIFY(tabLightestIn(shot, QRect(40, 8, 40, 26)) > qGray(fill.rgb()) + 20);
    QVERIFY(tabLightestIn(shot, QRect(8, 8, 24, 26)) <= qGray(fill.rgb()) + 2);
    QVERIFY(tabLightestIn(shot, QRect(88, 8, 24, 26)) <= qGray(fill.rgb()) + 2);
}

ZEL_TEST(TstKTabButton)
#include "tst_ktabbutton.moc"
