#include "torchviewrig.h"

#include <support/debugcollector.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>
#include <QPaintEvent>
#include <QtTest>

// The torch view offscreen: which pictures its part numbers pick from the core object's list,
// where it finds them, how it sizes them and which background it paints.
class TstKTorchView : public QObject
{
    Q_OBJECT

public slots:
    void openUrl(const QUrl &url) { opened << url; }

private slots:
    void made();
    void matching_data();
    void matching();
    void elevenMatchesShowTen();
    void workingFolderAndMissingFile();
    void slotsReusedAndFreed();
    void sizes();
    void unequalHeightsFillTheGroupBox();
    void background_data();
    void background();
    void emptyViewPaintsNothing();
    void pressTaken();

private:
    QList<QUrl> opened;
};

void TstKTorchView::made()
{
    TorchViewRig rig;
    const KTorchView &v = *rig.view;
    QCOMPARE(v.totalWidth, 1);
    QCOMPARE(v.maxHeight, 1);
    QCOMPARE(v.link, QString());
    for (int i = 0; i < KTorchView::Slots; ++i) {
        QVERIFY(!v.pictures[i]);
        QCOMPARE(v.captions[i], QString());
    }
    QCOMPARE(v.Nozzle, QString());
    QCOMPARE(v.Cartridge, QString());
}

// parts of the only record, the view's Nozzle, Shield; the captions of the slots in use.
void TstKTorchView::matching_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("nozzle");
    QTest::addColumn<QString>("shield");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("one of two part numbers")
        << QStringList{"220180", "220354"} << "220180" << "" << QStringList{"220180"};
    QTest::newRow("exact text only") << QStringList{"220180"} << "220180a" << "" << QStringList{};
    QTest::newRow("an empty part number matches nothing")
        << QStringList{"220180"} << "" << "" << QStringList{};
    QTest::newRow("no parts in the record") << QStringList{} << "220180" << "" << QStringList{};
    // One picture matched by two part numbers keeps both captions, in two slots.
    QTest::newRow("two part numbers, one picture")
        << QStringList{"220354", "220180"} << "220180" << "220354"
        << QStringList{"220354", "220180"};
    // The same (picture, caption) twice keeps the first.
    QTest::newRow("a repeat dropped")
        << QStringList{"220180", "220180"} << "220180" << "" << QStringList{"220180"};
    // A part number written into two fields is one caption under one picture.
    QTest::newRow("same number in two fields")
        << QStringList{"220180"} << "220180" << "220180" << QStringList{"220180"};
}

void TstKTorchView::matching()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, nozzle);
    QFETCH(QString, shield);
    QFETCH(QStringList, captions);
    TorchViewRig rig;
    rig.core->cutchart_images = {{parts, "red-100x50.png"}};
    rig.view->Nozzle = nozzle;
    rig.view->Shield = shield;
    rig.view->refreshView();
    QStringList shown;
    for (int i = 0; i < KTorchView::Slots; ++i) {
        QCOMPARE(bool(rig.view->pictures[i]), i < captions.size());
        if (rig.view->pictures[i]) {
            QCOMPARE(rig.view->pictures[i]->size(), QSize(100, 50));
            shown << rig.view->captions[i];
        } else {
            QCOMPARE(rig.view->captions[i], QString());
        }
    }
    QCOMPARE(shown, captions);
    QCOMPARE(rig.view->totalWidth, 100 * captions.size());
    QCOMPARE(rig.view->maxHeight, captions.isEmpty() ? 0 : 50);
}

// Pictures in the order of the records, then of their parts, then of the view's fixed
// order of fields (ShieldCup first, WaterTube last); the eleventh is not shown.
void TstKTorchView::elevenMatchesShowTen()
{
    TorchViewRig rig;
    KTorchView &v = *rig.view;
    v.WaterTube = "W";
    v.ShieldCup = "A";
    v.Electrode = "B";
    v.Tip = "C";
    v.Nozzle = "D";
    v.Shield = "E";
    v.Cartridge = "F";
    v.ShieldCap = "G";
    v.SwirlRing = "H";
    v.NozzleRetainingCap = "I";
    v.ShieldRetainingCap = "J";
    // One record matching the view's fields in its own order, then the blue one.
    rig.core->cutchart_images = {{{"W", "A", "B", "C", "D", "E", "F", "G", "H", "I"}, "red-100x50.png"},
                                 {{"J"}, "blue-60x50.png"}};
    v.refreshView();
    const QStringList expected{"W", "A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (int i = 0; i < KTorchView::Slots; ++i) {
        QCOMPARE(v.captions[i], expected.at(i));
        QVERIFY(v.pictures[i]);
    }
    QCOMPARE(v.totalWidth, 1000);

    // Within one record's part number the fields go in the fixed order.
    rig.core->cutchart_images = {{{"X"}, "red-100x50.png"}};
    v.clearParts();
    v.WaterTube = "X";
    v.Tip = "X";
    v.ShieldCup = "X";
    v.refreshView();
    // Three equal (picture, caption) pairs: one slot.
    QCOMPARE(v.captions[0], QString("X"));
    QVERIFY(!v.pictures[1]);
}

void TstKTorchView::workingFolderAndMissingFile()
{
    TorchViewRig rig;
    QVERIFY(rig.putLocal("blue-60x50.png", "local.png"));
    rig.core->cutchart_images = {{{"1"}, "local.png"}, {{"2"}, "gone.png"}, {{"3"}, "red-100x50.png"}};
    KTorchView &v = *rig.view;
    v.Nozzle = "1";
    v.Electrode = "2";
    v.Shield = "3";
    DebugCollector log;
    v.refreshView();
    const QStringList lines = DebugCollector::lines();
    QVERIFY2(lines.contains("Not Resource: art/torches/local.png true"), qPrintable(lines.join('|')));
    QVERIFY(lines.contains("Not Resource: art/torches/gone.png false"));
    QVERIFY(lines.contains("Error: Torch Image File is absent: art/torches/gone.png"));
    // The built-in picture is no "Not Resource: " case.
    QVERIFY(!lines.join('|').contains("red-100x50"));

    QCOMPARE(v.pictures[0]->size(), QSize(60, 50));
    QVERIFY(v.pictures[1]);
    QVERIFY(v.pictures[1]->isNull());
    QCOMPARE(v.captions[1], QString("2"));
    QCOMPARE(v.pictures[2]->size(), QSize(100, 50));
    QCOMPARE(v.totalWidth, 160);
    QCOMPARE(v.maxHeight, 50);

    // Every picture missing: no pixels, so only the background is painted.
    rig.core->cutchart_images = {{{"2"}, "gone.png"}};
    v.refreshView();
    QCOMPARE(v.totalWidth, 0);
    QCOMPARE(v.maxHeight, 0);
    v.resize(100, 40);
    const QImage shot = rig.paint();
    for (const QPoint p : {QPoint(0, 0), QPoint(50, 20), QPoint(99, 39), QPoint(50, 5)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::white));
}

void TstKTorchView::slotsReusedAndFreed()
{
    TorchViewRig rig;
    rig.twoPictures(QSize(400, 100));
    KTorchView &v = *rig.view;
    QImage *first = v.pictures[0];
    QImage *second = v.pictures[1];
    QVERIFY(first && second);
    v.refreshView();
    QCOMPARE(v.pictures[0], first);
    QCOMPARE(v.pictures[1], second);
    QCOMPARE(v.totalWidth, 160);

    v.Nozzle.clear();
    v.refreshView();
    QCOMPARE(v.pictures[0], first);
    QCOMPARE(v.pictures[0]->size(), QSize(60, 50));
    QCOMPARE(v.captions[0], QString("220181"));
    QVERIFY(!v.pictures[1]);
    QCOMPARE(v.captions[1], QString());
    QCOMPARE(v.totalWidth, 60);

    rig.core->cutchart_images.clear();
    v.refreshView();
    QVERIFY(!v.pictures[0]);
    QCOMPARE(v.captions[0], QString());
}

// 160 x 50 in 400 x 100: s = 1 / max(0.4, 0.5) = 2, the group 320 x 100 at (40, 0); red drawn
// 200 x 100 at (40, 0), blue 120 x 100 at (240, 0). Probed at mid-height, below the top
// caption and above the bottom one.
void TstKTorchView::sizes()
{
    TorchViewRig rig;
    rig.twoPictures(QSize(400, 100));
    QCOMPARE(rig.view->totalWidth, 160);
    QCOMPARE(rig.view->maxHeight, 50);
    const QImage shot = rig.paint();
    const QColor white(Qt::white), red(Qt::red), blue(Qt::blue);
    const QList<std::pair<int, QColor>> row{{0, white},   {39, white}, {40, red},    {150, red},
                                            {239, red},   {240, blue}, {359, blue},  {360, white},
                                            {399, white}};
    for (const auto &[x, colour] : row)
        QVERIFY2(shot.pixelColor(x, 50) == colour, qPrintable(QString::number(x)));
    QCOMPARE(shot.pixelColor(100, 30), red);
    QCOMPARE(shot.pixelColor(300, 30), blue);
}

// 100 x 50 and 100 x 100 in 150 x 100: s = 1 / max(200 / 150, 1) = 0.75, the group 150 x 75
// at (0, 12); red scaled into the box is 150 x 75 at (0, 12), green 75 x 75 at (75, 12) over
// the red one's right half.
void TstKTorchView::unequalHeightsFillTheGroupBox()
{
    TorchViewRig rig;
    rig.twoPictures(QSize(150, 100), QStringLiteral("green-100x100.png"));
    QCOMPARE(rig.view->totalWidth, 200);
    QCOMPARE(rig.view->maxHeight, 100);
    const QImage shot = rig.paint();
    const QColor white(Qt::white), red(Qt::red), green(Qt::green);
    QCOMPARE(shot.pixelColor(0, 50), red);
    QCOMPARE(shot.pixelColor(74, 50), red);
    QCOMPARE(shot.pixelColor(75, 50), green);
    QCOMPARE(shot.pixelColor(149, 50), green);
    // The edges probed beside the captions (the first centred over x 0 to 75 at the top, the
    // second over 75 to 150 at the bottom).
    QCOMPARE(shot.pixelColor(1, 11), white);
    QCOMPARE(shot.pixelColor(1, 12), red);
    QCOMPARE(shot.pixelColor(1, 86), red);
    QCOMPARE(shot.pixelColor(1, 87), white);
    QCOMPARE(shot.pixelColor(76, 86), green);
    QCOMPARE(shot.pixelColor(76, 87), white);
    QCOMPARE(shot.pixelColor(110, 20), green);
    QCOMPARE(shot.pixelColor(110, 11), white);
}

void TstKTorchView::background_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("name");
    QTest::newRow("0 white") << 0 << "white";
    QTest::newRow("1 black") << 1 << "black";
    QTest::newRow("-1 black") << -1 << "black";
}

void TstKTorchView::background()
{
    QFETCH(int, setting);
    QFETCH(QString, name);
    TorchViewRig rig;
    rig.setBackground(setting);
    rig.view->resize(120, 60);
    rig.view->bgColor = QStringLiteral("blue");
    const QImage shot = rig.paint();
    QCOMPARE(rig.view->bgColor, name);
    for (const QPoint p : {QPoint(0, 0), QPoint(60, 30), QPoint(119, 59)})
        QCOMPARE(shot.pixelColor(p), QColor(name));

    // With pictures, the sides beside the group keep the background.
    rig.twoPictures(QSize(400, 100));
    const QImage pictured = rig.paint();
    QCOMPARE(pictured.pixelColor(10, 50), QColor(name));
    QCOMPARE(pictured.pixelColor(140, 50), QColor(Qt::red));
}

void TstKTorchView::emptyViewPaintsNothing()
{
    for (const QSize size : {QSize(0, 100), QSize(100, 0)}) {
        TorchViewRig rig;
        rig.setBackground(1);
        rig.twoPictures(size);
        rig.view->bgColor = QStringLiteral("blue");
        QPaintEvent event(QRect(0, 0, 100, 100));
        QCoreApplication::sendEvent(rig.view.get(), &event);
        QCOMPARE(rig.view->bgColor, QString("blue"));
    }
}

namespace {
// A parent that records the presses that reach it.
class PressParent : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};
} // namespace

void TstKTorchView::pressTaken()
{
    TorchViewRig rig;
    PressParent parent;
    parent.resize(200, 100);
    KXmlItem item;
    setItemAttributes(item, {"type=torchview", "link=http://example.invalid/torch.html"});
    item.parseAttributes();
    // Any URL handed to the desktop would arrive here.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    for (KXmlItem *from : {static_cast<KXmlItem *>(nullptr), &item}) {
        auto *view = new KTorchView(&parent, from);
        view->setGeometry(0, 0, 100, 100);
        QCOMPARE(view->link, from ? QString("http://example.invalid/torch.html") : QString());
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(parent.presses, 0);
        delete view;
    }
    // The parent does get a press of its own.
    QTest::mouseClick(&parent, Qt::LeftButton, {}, QPoint(150, 50));
    QCOMPARE(parent.presses, 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opened, QList<QUrl>());
}

ZEL_TEST(TstKTorchView)
#include "tst_ktorchview.moc"
