// The file browser on a real X server: with a tree font of three parts the 40 px scroll bar
// right of the tree, and the buttons at the profile's button size, each probed where the
// layout put it.
#include "browserrig.h"

#include "screen/windowshot.h"

#include <screen/ksvgbutton.h>
#include <support/zeltestregistry.h>

#include <QScrollBar>
#include <QtTest>

class TstDirViewDialogScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void barAndButtonsShown();
};

void TstDirViewDialogScreenshot::barAndButtonsShown()
{
    // The grab goes where the test was started; the scope moves the working directory.
    const QString here = QDir::currentPath();
    BrowserScope scope;
    scope.reset();
    scope.core->settings_tree_font = QStringLiteral("Sans;12;bold");
    scope.core->button_size_x = 72;
    scope.core->button_size_y = 56;
    for (int i = 0; i < 60; ++i)
        QVERIFY(writeTestFile(scope.path(QStringLiteral("jobs/job%1.nc").arg(i)), "G0\n"));
    DirViewDialog browser(0, nullptr, true);
    browser.foldersOnly = 0;
    browser.loadTreeStart();
    browser.makeView(QString());
    WindowShot shown(browser);
    QVERIFY(shown.show());

    QScrollBar *bar = browser.treeScrollBar();
    QVERIFY(bar);
    const QRect treeAt(browser.tree()->mapTo(&browser, QPoint(0, 0)), browser.tree()->size());
    const QRect barAt(bar->mapTo(&browser, QPoint(0, 0)), bar->size());
    QCOMPARE(barAt.width(), 40);
    QVERIFY(barAt.left() > treeAt.right());
    QCOMPARE(barAt.top(), treeAt.top());
    QCOMPARE(barAt.height(), treeAt.height());
    // Sixty entries do not fit: the bar can move the tree.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->maximum(), browser.tree()->verticalScrollBar()->maximum());

    // The tree's ground below its rows, and the bar's groove beside it.
    const QPoint inTree(treeAt.left() + 300, treeAt.bottom() - 4);
    const QImage &shot = shown.take();
    shot.save(here + QStringLiteral("/tst_camgui_gui-browser.png"));
    const QColor ground = shot.pixelColor(inTree);
    QVERIFY(anyPixel(shot, barAt.adjusted(2, 2, -2, -2),
                     [&](const QColor &c) { return !near(c, ground, 8); }));

    // Every button at 72 x 56 and drawn there: a pixel unlike the panel's ground beside the row.
    QVERIFY(!browser.upButton() && !browser.enterButton() && !browser.downButton());
    const QColor panel =
        shot.pixelColor(browser.acceptButton()->mapTo(&browser, QPoint(0, 0)) - QPoint(0, 3));
    for (KSvgButton *button :
         {browser.acceptButton(), browser.cancelButton(), browser.copyButton(),
          browser.removeButton(), browser.selectButton(), browser.newFolderButton()}) {
        const QRect at(button->mapTo(&browser, QPoint(0, 0)), button->size());
        QCOMPARE(at.size(), QSize(72, 56));
        QVERIFY(browser.rect().contains(at));
        QVERIFY2(anyPixel(shot, at, [&](const QColor &c) { return !near(c, panel, 8); }),
                 qPrintable(button->getSkin()));
    }
}

ZEL_TEST(TstDirViewDialogScreenshot)
#include "tst_dirviewdialog_screenshot.moc"
