#include "cutchartlistrig.h"

#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

// The cut chart list page at 1024 x 768 on a real X server with every filter list shown: the
// six titled lists side by side in the order Process, Material, Thickness, Current, Gases,
// Nozzle above the panes, the rows of the database, and the 80 x 40 load button at the bottom
// right.
class TstKTabCutchartScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void pageLayout();
    void titlesAndPicturesAreSeen();
};

void TstKTabCutchartScreenshot::pageLayout()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.showAllFilters();
    KTabCutchart page;
    page.resize(1024, 768);
    WindowShot shown(page);
    QVERIFY(shown.show());
    QTRY_COMPARE(page.cutchartList->count(), 4);
    const QImage &shot = shown.take();
    // The filter row needs the three 40 px buttons of each list and its title's longest word:
    // with the test's default font a little more than 1024 px, which the page then takes.
    QCOMPARE(page.height(), 768);
    QVERIFY(page.width() >= 1024 && page.width() <= 1024 + 40);
    QCOMPARE(shot.size(), page.size());

    const QList<ZelListBox *> inRow{page.processList.get(),   page.materialList.get(),
                                    page.thicknessList.get(), page.currentList.get(),
                                    page.gasesList.get(),     page.nozzleList.get()};
    const QStringList titles{"Process",    "Material", "Thickness, mm",
                             "Current, A", "Gases",    "Nozzle"};
    int left = -1;
    for (int i = 0; i < inRow.size(); ++i) {
        const QRect list = inRow.at(i)->list()->geometry();
        const QRect caption = inRow.at(i)->caption()->geometry();
        QCOMPARE(inRow.at(i)->caption()->text(), titles.at(i));
        QVERIFY2(inRow.at(i)->list()->isVisible(), qPrintable(titles.at(i)));
        QVERIFY2(list.left() > left, qPrintable(titles.at(i)));
        // The title stands under its list, in the list's column.
        QVERIFY(caption.top() >= list.bottom());
        QVERIFY(caption.left() >= list.left() && caption.left() < list.right());
        // The filter row sits above the panes and the cut chart list.
        QVERIFY(list.bottom() < page.cutchartList->geometry().top());
        left = list.right();
    }
    // The panes below the torch view, the cut chart list at their right.
    QVERIFY(page.torchView->geometry().bottom() < page.firstPane->geometry().top());
    QVERIFY(page.firstPane->geometry().right() < page.secondPane->geometry().left());
    QVERIFY(page.secondPane->geometry().right() < page.thirdPane->geometry().left());
    QVERIFY(page.thirdPane->geometry().right() < page.cutchartList->geometry().left());
    QCOMPARE(page.cutchartList->item(0)->text(), QString("Plasma-V-Mild Steel-130-10-O2/Air  57"));

    const QRect button = page.loadButton->geometry();
    QCOMPARE(button.size(), QSize(80, 40));
    QVERIFY(page.loadButton->isVisible());
    // Bottom right, within the page's layout margins.
    QVERIFY2(button.right() > page.width() - 30 && button.bottom() > 768 - 30,
             qPrintable(QStringLiteral("%1 %2").arg(button.right()).arg(button.bottom())));
    QVERIFY(button.top() > page.cutchartList->geometry().bottom());
}

namespace
{

// A window that paints itself black, its palette left as it is.
class BlackWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
};

} // namespace

// The page on a black window, as the screen container shows it: each filter title's letters
// stand out from the ground around them, and the select-all and load buttons show their white
// pictures on the skin.
void TstKTabCutchartScreenshot::titlesAndPicturesAreSeen()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.showAllFilters();
    BlackWindow window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new KTabCutchart(&window);
    layout->addWidget(page);
    window.resize(1100, 768);
    WindowShot shown(window);
    QVERIFY(shown.show());
    QTRY_COMPARE(page->cutchartList->count(), 4);
    const QImage &shot = shown.take();
    auto inWindow = [&](const QWidget *widget) {
        return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    };
    const QColor text = page->palette().color(QPalette::WindowText);
    for (ZelListBox *box :
         {page->processList.get(), page->materialList.get(), page->thicknessList.get(),
          page->currentList.get(), page->gasesList.get(), page->nozzleList.get()}) {
        const QRect caption = inWindow(box->caption());
        const QString title = box->caption()->text();
        // The ground is the caption's top left pixel; some pixel of the letters is in the
        // page's text colour and far from it.
        const QColor ground = shot.pixelColor(caption.topLeft());
        QVERIFY2(!near(ground, text, 100), qPrintable(title));
        QVERIFY2(anyPixel(shot, caption, [&](const QColor &c) { return near(c, text, 40); }),
                 qPrintable(title));
        // The picture of "select all".
        const QRect all = inWindow(box->allButton());
        QVERIFY2(anyPixel(shot, all.adjusted(8, 8, -8, -8),
                          [](const QColor &c) { return near(c, Qt::white, 8); }),
                 qPrintable(title));
    }
    const QRect load = inWindow(page->loadButton);
    QVERIFY(anyPixel(shot, load.adjusted(20, 5, -20, -5),
                     [](const QColor &c) { return near(c, Qt::white, 8); }));
}

ZEL_TEST(TstKTabCutchartScreenshot)
#include "tst_ktabcutchart_screenshot.moc"
