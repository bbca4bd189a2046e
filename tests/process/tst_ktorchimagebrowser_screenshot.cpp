#include "torchimagerig.h"

#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QScrollArea>
#include <QtTest>

// The torch picture browser with two stored pictures on a real X server: the frames' geometry
// (450-pixel image views, 40 x 40 buttons), the selectors' texts, and each stored picture drawn
// in its view at the view's height, centred.
class TstKTorchImageBrowserScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void twoStoredFrames();
};

void TstKTorchImageBrowserScreenshot::twoStoredFrames()
{
    TorchImageRig rig;
    QCOMPARE(rig.fixtureError, QString());
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 25, 1}, TorchImageRig::columnPng(40, 20)), QString());
    QCOMPARE(rig.insertRow({8, 1, 1, 0, 35, 26}, TorchImageRig::columnPng(60, 20)), QString());
    rig.browser = std::make_unique<KTorchImageBrowser>();
    // WindowShot places the window at (100, 100) of the 1280 x 1024 screen.
    rig.browser->resize(1150, 900);
    WindowShot shown(*rig.browser);
    QVERIFY(shown.show());

    QCOMPARE(rig.browser->storedFrames().size(), 2);
    QCOMPARE(rig.texts(0), QStringList({"HPR", "Mild Steel", "None", "130A", "200A", "O2/Air"}));
    QCOMPARE(rig.texts(1), QStringList({"Powermax45", "Stainless Steel", "Accurate Hole", "5A",
                                        "1000A", "Ar/Air"}));
    const torch_image_data_t &first = rig.browser->newPictureFrame();
    for (KSvgButton *button : {first.openButton, first.addButton, rig.browser->closeButton()})
        QCOMPARE(button->size(), QSize(40, 40));
    QVERIFY(first.imageView->width() >= 450);

    const int columns[] = {40, 60};
    for (int n = 0; n < 2; ++n) {
        const torch_image_data_t &f = rig.browser->storedFrames().at(n);
        QCOMPARE(f.deleteButton->size(), QSize(40, 40));
        QVERIFY(f.deleteButton->isVisible());
        const KImageView &view = *f.imageView;
        QVERIFY2(view.width() >= 450, qPrintable(QString::number(view.width())));
        // The frame lies wholly inside the scroll area's viewport.
        const QWidget *viewport = rig.browser->scrollArea()->viewport();
        const QRect inViewport(f.frame->mapTo(viewport, QPoint()), f.frame->size());
        QVERIFY(viewport->rect().contains(inViewport));

        // The middle of the view shows the picture's middle column (red = column), and its
        // picture reaches the view's top and bottom rows.
        const QPoint centre = view.mapTo(rig.browser.get(), view.rect().center());
        const QPoint top = view.mapTo(rig.browser.get(), QPoint(view.width() / 2, 0));
        const QPoint bottom =
            view.mapTo(rig.browser.get(), QPoint(view.width() / 2, view.height() - 1));
        const int middle = columns[n] / 2;
        const auto isPicture = [](const QColor &c, int column) {
            return qAbs(c.red() - column) <= 1 && c.green() == 40 && c.blue() == 200;
        };
        QTRY_VERIFY2(isPicture(shown.take().pixelColor(centre), middle),
                     qPrintable(shown.shot.pixelColor(centre).name()));
        QVERIFY(isPicture(shown.shot.pixelColor(top), middle));
        QVERIFY2(isPicture(shown.shot.pixelColor(bottom), middle),
                 qPrintable(QString("%1 at %2 of %3")
                                .arg(shown.shot.pixelColor(bottom).name())
                                .arg(bottom.y())
                                .arg(view.height())));
        // The view is wider than the scaled picture: its left edge shows no picture.
        const QPoint left = view.mapTo(rig.browser.get(), QPoint(0, view.height() / 2));
        QVERIFY(!isPicture(shown.shot.pixelColor(left), 0));
    }
}

ZEL_TEST(TstKTorchImageBrowserScreenshot)
#include "tst_ktorchimagebrowser_screenshot.moc"
