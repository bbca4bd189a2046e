#include "settingspagerig.h"

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ksettingsedit.h>
#include <support/zeltestregistry.h>

#include <QSlider>
#include <QtTest>

// The value popup of a slider item on a real X server: 500 x 300 pixels, centred on its
// owner, the caption left of the value above the slider, both drawn with their texts, the
// step keys at the right and OK at the bottom right.
class TstKSettingsEditScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void sliderPopupDrawsCaptionAndValue();
};

namespace
{

// Whether the rectangle of `image` holds more than one colour: something is drawn there.
bool drawnIn(const QImage &image, const QRect &area)
{
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

void TstKSettingsEditScreenshot::sliderPopupDrawsCaptionAndValue()
{
    SettingsPageRig rig("<value name=\"cnc-thc-gain\" type=\"slider\" min=\"0\" max=\"100\" "
                        "step=\"5\" suffix=\"%\">35</value><message>THC gain</message>");
    QWidget owner;
    owner.resize(900, 550);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    auto *popup = new KSettingsEdit(&owner, rig.core->getItem(QStringLiteral("cnc-thc-gain")));
    popup->show();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->size(), QSize(500, 300));
    QCOMPARE(popup->geometry().center(), owner.rect().center());
    QCOMPARE(popup->caption->text(), QStringLiteral("THC gain"));
    QCOMPARE(popup->valueLabel->text(), QStringLiteral("35 %"));
    QTRY_VERIFY(popup->caption->isVisible() && popup->valueLabel->isVisible());

    const QRect caption = popup->caption->geometry();
    const QRect value = popup->valueLabel->geometry();
    const QRect slider = popup->slider->geometry();
    QVERIFY(caption.right() < value.left());
    QVERIFY(slider.top() >= caption.bottom() && slider.top() >= value.bottom());
    QVERIFY(popup->plusButton->geometry().left() > value.right());
    QVERIFY(popup->okButton->geometry().bottom() <= popup->height());
    QVERIFY(popup->okButton->geometry().top() > slider.bottom());

    const QImage shot = popup->grab().toImage();
    QVERIFY(drawnIn(shot, caption));
    QVERIFY(drawnIn(shot, value));
    // Moving the slider redraws the value.
    popup->slider->setValue(62);
    QCOMPARE(popup->valueLabel->text(), QStringLiteral("60 %"));
    popup->reject();
}

ZEL_TEST(TstKSettingsEditScreenshot)
#include "tst_ksettingsedit_screenshot.moc"
