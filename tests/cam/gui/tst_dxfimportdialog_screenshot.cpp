// The drawing import dialog without a parent on the 1280 x 1024 screen of a real X server: at
// most 960 px wide, its side list drawn right of the preview.
#include "browserrig.h"

#include "screen/windowshot.h"

#include <cam/gui/dxfimportdialog.h>
#include <cam/gui/k45sideselection.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

class TstDXFImportDialogScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void widthOnAWideScreen();
};

void TstDXFImportDialogScreenshot::widthOnAWideScreen()
{
    BrowserScope scope;
    scope.reset();
    scope.core->dxf_knife45 = true;
    QVERIFY(QGuiApplication::primaryScreen()->size().width() >= 1280);
    DXFImportDialog dialog(QString(), nullptr, true);
    WindowShot shown(dialog);
    QVERIFY(shown.show());
    QCOMPARE(dialog.width(), 960);
    QVERIFY(dialog.sideSelection && dialog.sideSelection->isVisible());
    QCOMPARE(dialog.sideSelection->width(), 100);
    QVERIFY(dialog.sideSelection->mapTo(&dialog, QPoint(0, 0)).x() >
            dialog.preview->mapTo(&dialog, QPoint(dialog.preview->width() - 1, 0)).x());
    const QImage shot = shown.take();
    QCOMPARE(shot.width(), 960);
}

ZEL_TEST(TstDXFImportDialogScreenshot)
#include "tst_dxfimportdialog_screenshot.moc"
