#include "settingspagerig.h"

#include <screen/kframe.h>
#include <settings/k2tabvisualisationcolors.h>
#include <settings/kcolorlabel.h>
#include <settings/visualisationcolorline.h>
#include <support/colortablescope.h>
#include <support/zeltestregistry.h>

#include <QGridLayout>
#include <QtTest>

// The toolpath colours page from a profile without colour items on a real X server: its two
// frames 800 wide, and the fixed rows' colour swatches drawn in their colours, probed in the
// page's grab at each swatch's centre.
class TstK2TabVisualisationColorsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void drawnPage();
};

void TstK2TabVisualisationColorsScreenshot::drawnPage()
{
    ColorTableScope scope;
    SettingsPageRig rig(QByteArray(), RigHome::Temporary);
    QWidget parent;
    parent.resize(1200, 800);
    auto *page = new K2TabVisualisationColors(&parent);
    page->resize(1200, 800);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    for (int row : {0, 1}) {
        auto *frame = qobject_cast<KFrame *>(page->grid->itemAtPosition(row, 0)->widget());
        QVERIFY(frame);
        QCOMPARE(frame->width(), 800);
    }
    const char *const swatches[] = {"#008080", "#808080", "#a0a0a0", "#a0a0a0", "#a0a0a0",
                                    "#008080"};
    const QImage shot = page->grab().toImage();
    for (int n = 0; n < 6; ++n) {
        const KColorLabel *label = page->rows.at(n)->color;
        QCOMPARE(label->width(), 100);
        const QPoint centre = label->mapTo(page, label->rect().center());
        // Beside the name the swatch shows its colour: probe left of the text.
        const QPoint probe = label->mapTo(page, QPoint(2, label->height() / 2));
        QVERIFY(shot.rect().contains(centre));
        QCOMPARE(shot.pixelColor(probe).name(), QString::fromLatin1(swatches[n]));
    }
}

ZEL_TEST(TstK2TabVisualisationColorsScreenshot)
#include "tst_k2tabvisualisationcolors_screenshot.moc"
