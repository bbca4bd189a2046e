/*
 * Feeds small generated pictures to the image panel and checks the chain from a loaded file
 * through the threshold image to the one-segment polylines in the preview drawing. Image pixels
 * become drawing units at 0.05 a pixel, with Y turned upwards, and most expected numbers follow
 * from that. The tests also cover pictures that are refused, the preview's silence towards undo
 * and backup, and the way an accepted drawing and its switches leave the panel. The switches live
 * in the global CADdata and are set to 0 before each test, while the undo and redo lists are
 * shared by the whole process and are compared by growth.
 */
#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadimage.h>
#include <cad/cadimageview.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <support/fakecadscreen.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <opencv2/core/types.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Every debug line written while one of these lives.
struct LogCapture {
    // Static because Qt's message handler is a plain function without an object to reach. That
    // allows one capture at a time: a second would take over the pointer and set it to null when
    // it ends.
    static QStringList *lines;
    static QtMessageHandler previous;
    QStringList captured;
    LogCapture()
    {
        // The target is set before the handler is installed, and the destructor goes the other way
        // round, so the handler is not put in place ahead of its list.
        lines = &captured;
        previous = qInstallMessageHandler(handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        lines = nullptr;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (lines)
            lines->append(text);
        // Debug lines are kept and not printed, while warnings and worse are kept and also passed
        // on, so they still reach the test's output. The comparison with handler prevents an
        // endless call of itself.
        if (type != QtDebugMsg && previous && previous != handler)
            previous(type, context, text);
    }
    bool has(const QString &start) const
    {
        return std::any_of(captured.cbegin(), captured.cend(),
                           [&start](const QString &l) { return l.startsWith(start); });
    }
};
QStringList *LogCapture::lines = nullptr;
QtMessageHandler LogCapture::previous = nullptr;

// A segment as "(x1,y1)-(x2,y2)" with two decimals, for comparing drawings as sets.
QString key(const KEntitySegment *s)
{
    return QStringLiteral("(%1,%2)-(%3,%4)")
        .arg(s->start.x, 0, 'f', 2)
        .arg(s->start.y, 0, 'f', 2)
        .arg(s->end.x, 0, 'f', 2)
        .arg(s->end.y, 0, 'f', 2);
}

// Sorted, so two drawings compare equal whatever order their polylines were made in. Repeated
// segments stay in the list and count. A polyline with other than one segment becomes a line of
// text that matches no segment, so it makes the comparison fail instead of being passed over.
QStringList drawing(const CADArea *area)
{
    QStringList out;
    for (const KEntityPolyline *p : area->polylines) {
        if (p->segments.size() != 1)
            out << QStringLiteral("polyline of %1 segments").arg(p->segments.size());
        else
            out << key(p->segments.first());
    }
    std::sort(out.begin(), out.end());
    return out;
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// A black image of w x h with the pixels of `lit` white.
QImage blackWith(int w, int h, const QRect &lit)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // A null rectangle leaves the picture black, which is how the tests ask for one without a
    // contour.
    if (!lit.isNull())
        painter.fillRect(lit, Qt::white);
    return image;
}

} // namespace

class TstCADImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void contourTrace_data();
    void contourTrace();
    void edgeLinking();
    void edgeTraceIgnoresContourSwitch();
    void kernelSize_data();
    void kernelSize();
    void fullImageGivesRectInUnits();
    void traceBound_data();
    void traceBound();
    void refusedFilesClearThePanel_data();
    void refusedFilesClearThePanel();
    void previewRecordsNothing();
    void acceptingEmitsInOrder();
    void acceptingStoresSwitches();
    void fakeScreenImportsAndCloses();
    void keysWhileShownAndHidden();
    void importPressWhileDialogOpen();
    void dialogStartsInFirstJobFolder();
    void imageViewCoversAndCrops();
    void matToImage();
    void pointInVector();

private:
    QString save(const QImage &image, const QString &name);
    std::unique_ptr<CADImage> shownPanel(QWidget *parent = nullptr);
    QTemporaryDir m_dir;
};

void TstCADImage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The profile folder points into the temporary directory before the first panel is made, so a
    // backup written by a drawing would land there and can be looked for.
    kglobal.profilesRoot = m_dir.path();
    kglobal.currentProfile = QStringLiteral("p");
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/p")));
}

void TstCADImage::init()
{
    CADdata.image_sketch = 0;
    CADdata.image_inverse = 0;
    CADdata.image_contour = 0;
}

// The format follows from the suffix of the name. An empty path stands for a picture that could
// not be written.
QString TstCADImage::save(const QImage &image, const QString &name)
{
    const QString path = m_dir.filePath(name);
    if (!image.save(path))
        return QString();
    return path;
}

// Returns null when the window does not appear in time, so callers check the pointer before using
// it. The wait is on window(), because a panel with a parent has no window of its own.
std::unique_ptr<CADImage> TstCADImage::shownPanel(QWidget *parent)
{
    auto panel = std::make_unique<CADImage>(parent, nullptr);
    panel->resize(1366, 738);
    panel->show();
    if (!QTest::qWaitForWindowExposed(panel->window()))
        return nullptr;
    return panel;
}

void TstCADImage::contourTrace_data()
{
    QTest::addColumn<QRect>("lit");
    QTest::addColumn<int>("inverse");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("black image") << QRect() << 0 << QStringList();
    // The white rectangle covers pixels x 10..29, y 5..19 of 40 x 30: its contour's four
    // corners, bounding rectangle (10, 5, 20, 15): X = 0.05 x, Y = 0.05 (15 - y), so x 10 and
    // 29 give 0.50 and 1.45, y 5 and 19 give 0.50 and -0.20.
    const QStringList rectangle = {"(0.50,0.50)", "(0.50,-0.20)", "(1.45,-0.20)", "(1.45,0.50)"};
    QStringList sides;
    for (int i = 0; i < 4; ++i) {
        const QString a = rectangle[i];
        // The remainder closes the ring: the fourth side runs from corner 3 back to corner 0.
        const QString b = rectangle[(i + 1) % 4];
        sides << a + "-" + b;
    }
    QTest::newRow("white rectangle") << QRect(10, 5, 20, 15) << 0 << sides;
    // Inverted, the outer contour is the image's border: x 0 and 39 give 0.00 and 1.95, y 0
    // and 29 give 0.75 and -0.70 (still about the uninverted rectangle's height 15).
    const QStringList border = {"(0.00,0.75)", "(0.00,-0.70)", "(1.95,-0.70)", "(1.95,0.75)"};
    QStringList borderSides;
    for (int i = 0; i < 4; ++i)
        borderSides << border[i] + "-" + border[(i + 1) % 4];
    QTest::newRow("inverted rectangle") << QRect(10, 5, 20, 15) << 1 << borderSides;
}

void TstCADImage::contourTrace()
{
    QFETCH(QRect, lit);
    QFETCH(int, inverse);
    QFETCH(QStringList, expected);
    auto panel = shownPanel();
    QVERIFY(panel);
    CADdata.image_inverse = inverse;
    // The expected corners rest on this starting threshold, which has the white pixels at 255 on
    // one side and the black ones at 0 on the other.
    QCOMPARE(panel->threshold1, 200);
    const QString path = save(blackWith(40, 30, lit), QStringLiteral("contour.png"));
    QVERIFY(!path.isEmpty());
    panel->loadImage(path);
    CADArea *area = panel->previewArea->cadArea;
    // The orientation of the contour is OpenCV's; the sides are compared either way.
    QStringList got = drawing(area);
    QStringList either;
    for (const QString &side : expected) {
        const QStringList ends = side.split(QLatin1Char('-'));
        const QString reverse = ends.size() == 2 ? ends[1] + "-" + ends[0] : side;
        either << (got.contains(side) ? side : reverse);
    }
    QCOMPARE(got, sorted(either));
    // The threshold image keeps the size of the source, so pixel positions can be compared one to
    // one.
    QCOMPARE(panel->resultImage.size(), QSize(40, 30));
    if (expected.isEmpty())
        QVERIFY(area->polylines.isEmpty());
}

void TstCADImage::edgeLinking()
{
    auto panel = shownPanel();
    QVERIFY(panel);
    // Pixels 1, 2 and 3 of row 1 are lit. Each is linked to its lit right neighbour, which gives
    // the paths 1 to 2 and 2 to 3. Pixel 3 has no lit neighbour ahead of it and starts no path.
    QImage image = blackWith(5, 3, QRect(1, 1, 3, 1));
    const QVector<QVector<KPoint>> paths = panel->findMyContours(image);
    QCOMPARE(paths.size(), 2);
    QCOMPARE(paths[0].size(), 2);
    QCOMPARE(paths[1].size(), 2);
    QCOMPARE(paths[0][0].x, 1.0);
    QCOMPARE(paths[0][0].y, 1.0);
    QCOMPARE(paths[0][1].x, 2.0);
    QCOMPARE(paths[0][1].y, 1.0);
    QCOMPARE(paths[1][0].x, 2.0);
    QCOMPARE(paths[1][1].x, 3.0);
    QCOMPARE(paths[1][1].y, 1.0);

    // Below, then right-below, when the right neighbour is dark.
    QImage column = blackWith(3, 3, QRect(0, 0, 1, 2));
    // This pixel has only blue 90 and still counts as lit. From (0,0) the right neighbour is dark
    // and the one below is lit; from (0,1) right and below are both dark, so the link goes to
    // (1,2).
    column.setPixel(1, 2, qRgb(0, 0, 90));
    const QVector<QVector<KPoint>> down = panel->findMyContours(column);
    QCOMPARE(down.size(), 2);
    QCOMPARE(down[0][1].y, 1.0);
    QCOMPARE(down[1][0].y, 1.0);
    QCOMPARE(down[1][1].x, 1.0);
    QCOMPARE(down[1][1].y, 2.0);

    // Imported about a rectangle of height 3: each path a segment and the same segment back.
    QVector<QVector<KPoint>> copy = paths;
    CADArea *area = panel->previewArea->cadArea;
    area->importContours(&copy, cv::Rect(1, 1, 3, 1));
    // With X = 0.05 x and Y = 0.05 (height - y), the rectangle's height 1 and row 1 give Y = 0,
    // and columns 1, 2 and 3 give 0.05, 0.10 and 0.15. A path of two points is closed like any
    // contour, so it comes back along itself.
    QCOMPARE(drawing(area), sorted({"(0.05,0.00)-(0.10,0.00)", "(0.10,0.00)-(0.05,0.00)",
                                    "(0.10,0.00)-(0.15,0.00)", "(0.15,0.00)-(0.10,0.00)"}));
    // The rectangle is scaled alone, without turning Y: 1, 1, 3 and 1 pixels times 0.05.
    QCOMPARE(area->cadRect, QRectF(0.05, 0.05, 0.15, 0.05));
}

void TstCADImage::edgeTraceIgnoresContourSwitch()
{
    auto panel = shownPanel();
    QVERIFY(panel);
    CADdata.image_sketch = 1;
    const QString path = save(blackWith(40, 30, QRect(10, 5, 20, 15)), QStringLiteral("edge.png"));
    panel->loadImage(path);
    const QStringList first = drawing(panel->previewArea->cadArea);
    QVERIFY(!first.isEmpty());
    // The press flips the switch and may trace again, but with the sketch switch on the result has
    // to be the same set of segments. The check that the first drawing is not empty keeps two
    // empty ones from passing as equal.
    panel->buttonContour();
    QCOMPARE(CADdata.image_contour, 1);
    QCOMPARE(drawing(panel->previewArea->cadArea), first);
}

void TstCADImage::kernelSize_data()
{
    QTest::addColumn<int>("sigma");
    QTest::addColumn<int>("k");
    QTest::newRow("2") << 2 << 1;
    // 10 and 15 give the same size and every size here is odd, so the size grows in steps and not
    // evenly with sigma.
    QTest::newRow("10") << 10 << 3;
    QTest::newRow("15") << 15 << 3;
    QTest::newRow("150") << 150 << 45;
}

void TstCADImage::kernelSize()
{
    QFETCH(int, sigma);
    QFETCH(int, k);
    QCOMPARE(CADImage::kernelSize(sigma), k);
    auto panel = shownPanel();
    QVERIFY(panel);
    panel->loadImage(save(blackWith(40, 30, QRect(10, 5, 20, 15)), QStringLiteral("k.png")));
    LogCapture log;
    // A slider emits nothing when it is set to the value it already has. Moving to another value
    // first, 3 for the case of 2 and otherwise 2, makes sure the wanted value causes a trace and
    // its log line.
    panel->sigmaSlider->setValue(sigma == 2 ? 3 : 2);
    panel->sigmaSlider->setValue(sigma);
    QCOMPARE(panel->sigma, sigma);
    QVERIFY(log.captured.contains(QStringLiteral("ksize: %1").arg(k)));
}

void TstCADImage::fullImageGivesRectInUnits()
{
    auto panel = shownPanel();
    QVERIFY(panel);
    panel->loadImage(save(blackWith(200, 100, QRect(0, 0, 200, 100)), QStringLiteral("full.png")));
    const CADArea *area = panel->previewArea->cadArea;
    // 200 x 100 pixels times 0.05 are 10 x 5 units. The view is centred on half of that, and the
    // zoom of 0.95 is expected with it.
    QCOMPARE(area->cadRect, QRectF(0, 0, 10, 5));
    QCOMPARE(area->viewCenter.x, 5.0);
    QCOMPARE(area->viewCenter.y, 2.5);
    QCOMPARE(area->zoom, 0.95);
}

void TstCADImage::traceBound_data()
{
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("polylines");
    // The white rectangle traces to four segments. A bound of 4 still lets them through and 3 does
    // not, so the bound is inclusive. A trace over it is dropped whole and logged, not cut to the
    // first three.
    QTest::newRow("below the trace") << 3 << 0;
    QTest::newRow("at the trace") << 4 << 4;
}

void TstCADImage::traceBound()
{
    QFETCH(int, bound);
    QFETCH(int, polylines);
    auto panel = shownPanel();
    QVERIFY(panel);
    panel->maxTraceSegments = bound;
    LogCapture log;
    panel->loadImage(save(blackWith(40, 30, QRect(10, 5, 20, 15)), QStringLiteral("b.png")));
    QCOMPARE(panel->previewArea->cadArea->polylines.size(), polylines);
    QCOMPARE(log.has(QStringLiteral("CADImage::updateImage2(): trace of 4 segments")),
             polylines == 0);
}

void TstCADImage::refusedFilesClearThePanel_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    const QString file = QStringLiteral("file");
    const QString notAPicture =
        QStringLiteral("it is not a JPEG, PNG or BMP picture, or its header is damaged.");
    // A PNG signature and header chunk declaring 50,000 x 50,000 grey pixels, its CRC-32 at the
    // end, and nothing more.
    QTest::newRow("50000 x 50000 PNG")
        << QByteArray("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
                      "\xc3\x50\x00\x00\xc3\x50\x08\x00\x00\x00\x00\x6e\xc4\x62\x16",
                      33)
        << file << QStringLiteral("cannot be read: ") + notAPicture;
    // 8000 x 6000 = 48 megapixels, above the 40 allowed: a valid black picture the decoders
    // would read whole.
    QImage large(8000, 6000, QImage::Format_Grayscale8);
    large.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    QTest::newRow("48 megapixel PNG")
        << png << file << QStringLiteral("is not traced: it has more than 40 megapixels.");
    QTest::newRow("not an image") << QByteArray("G0 X10 Y10\n") << file
                                  << QStringLiteral("cannot be read: ") + notAPicture;
    QTest::newRow("empty") << QByteArray() << file
                           << QStringLiteral("cannot be read: ") + notAPicture;
    // A good 40 x 30 PNG cut after its header chunk.
    QByteArray good;
    QBuffer goodBuffer(&good);
    goodBuffer.open(QIODevice::WriteOnly);
    blackWith(40, 30, QRect(10, 5, 20, 15)).save(&goodBuffer, "PNG");
    // 40 bytes are the 33 of signature and header and 7 of the next chunk, so the size is still
    // there to be read while the pixels are not.
    QTest::newRow("cut after its header") << good.left(40) << file
                                          << QStringLiteral("cannot be read: ") + notAPicture;
    // Its pixels' data spoilt: the size reads, the pixels do not.
    QByteArray spoilt = good;
    // The loop starts behind the chunk's type name and stops 16 bytes before the end: 4 for this
    // chunk's checksum and 12 for the closing chunk. Only the compressed pixels change, and the
    // frame around them stays whole.
    const int data = spoilt.indexOf("IDAT") + 4;
    for (int i = data; i < spoilt.size() - 16; ++i)
        spoilt[i] = char(0xa5);
    QTest::newRow("pixels spoilt") << spoilt << file
                                   << QStringLiteral("cannot be read: it is damaged.");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("missing")
                             << QStringLiteral("cannot be read: it is not a file.");
    QTest::newRow("a directory") << QByteArray() << QStringLiteral("directory")
                                 << QStringLiteral("cannot be read: it is not a file.");
}

void TstCADImage::refusedFilesClearThePanel()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QString, why);
    auto panel = shownPanel();
    QVERIFY(panel);
    // A good picture is loaded first, so the checks after the refusal show that its drawing,
    // images and file name were cleared and not just never set.
    panel->loadImage(save(blackWith(40, 30, QRect(10, 5, 20, 15)), QStringLiteral("good.png")));
    QCOMPARE(drawing(panel->previewArea->cadArea).size(), 4);
    QVERIFY(!panel->sourceImage.isNull() && !panel->resultImage.isNull());

    const QString bad = m_dir.filePath(QStringLiteral("bad.png"));
    // The row before may have left a file or a directory at this path, so both kinds are removed.
    // For the missing row nothing is made afterwards.
    QFile::remove(bad);
    QDir(bad).removeRecursively();
    if (kind == QLatin1String("file")) {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes reach the disk at the latest when the file object closes at the end of this
        // block, before the panel reads the path.
        file.write(bytes);
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(bad));
    }
    MessageCollector messages;
    LogCapture log;
    panel->loadImage(bad);
    QDir(bad).removeRecursively();
    QVERIFY(!log.captured.filter(QStringLiteral("ImageEmpty()")).isEmpty());
    // Nothing of the good picture stays to be taken for the refused one.
    QVERIFY(drawing(panel->previewArea->cadArea).isEmpty());
    QVERIFY(panel->sourceImage.isNull());
    QVERIFY(panel->resultImage.isNull());
    // The views point at the panel's own images. After a refusal they must still do so, now seeing
    // null images, and not hold a pointer to something else.
    QCOMPARE(panel->sourceView->image, &panel->sourceImage);
    QCOMPARE(panel->resultView->image, &panel->resultImage);
    QVERIFY(panel->fileName.isEmpty());
    QCOMPARE(messages.texts(), QStringList(QStringLiteral("The picture %1 %2").arg(bad, why)));
    QCOMPARE(messages.messages().first().level, 1);
    // Shown again, the panel reads nothing and says nothing more.
    messages.clear();
    panel->hide();
    panel->show();
    // An explicit update on top of the show: with no file name there is nothing to trace, so the
    // refusal must not be reported a second time.
    panel->updateImage2();
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(drawing(panel->previewArea->cadArea).isEmpty());
}

void TstCADImage::previewRecordsNothing()
{
    const QString backup = m_dir.path() + QStringLiteral("/p/ucad-backup.dat");
    QFile::remove(backup);
    // The lists are global and may already hold records, so the test compares their sizes before
    // and after and does not expect them empty.
    const int undo = CadUndoList.size();
    const int redo = CadRedoList.size();
    auto panel = shownPanel();
    QVERIFY(panel);
    CADArea *area = panel->previewArea->cadArea;
    QVERIFY(area->previewMode);
    panel->loadImage(save(blackWith(40, 30, QRect(10, 5, 20, 15)), QStringLiteral("u.png")));
    // Ten different values, each one a new trace that replaces the drawing. None of them may
    // become an undo step or start a backup timer.
    for (int i = 0; i < 10; ++i)
        panel->threshold1Slider->setValue(150 + i);
    QCOMPARE(CadUndoList.size(), undo);
    QCOMPARE(CadRedoList.size(), redo);
    QVERIFY(!area->backupIdleTimer.isActive());
    QVERIFY(!area->backupMaxTimer.isActive());
    const QStringList traced = drawing(area);
    // The keys below would prove nothing on an empty drawing, so it is made sure first that there
    // are four sides to cut or delete.
    QCOMPARE(traced.size(), 4);

    for (const auto &k : {QKeySequence(Qt::Key_V), QKeySequence(Qt::Key_X),
                          QKeySequence(Qt::Key_Delete), QKeySequence(Qt::CTRL + Qt::Key_Z),
                          QKeySequence(Qt::CTRL + Qt::Key_X)})
        QTest::keySequence(area, k);
    QCOMPARE(drawing(area), traced);
    QCOMPARE(CadUndoList.size(), undo);

    // Hidden and shown again the preview writes and reads no backup.
    panel->hide();
    QVERIFY(!QFile::exists(backup));
    QFile seed(backup);
    QVERIFY(seed.open(QIODevice::WriteOnly));
    seed.write("{\"cad\":[]}");
    seed.close();
    // The drawing is emptied and the file name cleared, so the show has no picture to trace again
    // and the area must stay empty.
    area->freeDrawing();
    panel->fileName.clear();
    panel->show();
    QVERIFY(area->polylines.isEmpty());
    QFile::remove(backup);
}

void TstCADImage::acceptingEmitsInOrder()
{
    auto panel = shownPanel();
    QVERIFY(panel);
    QStringList order;
    connect(panel.get(), &CADImage::addImageToProject, [&order] { order << "add"; });
    connect(panel.get(), &CADImage::hideCADImage, [&order] { order << "hide"; });
    QTest::mouseClick(panel->acceptButton, Qt::LeftButton);
    // The drawing is offered before the panel asks to be hidden, so a receiver can still take it
    // from the preview of a panel on show.
    QCOMPARE(order, QStringList({"add", "hide"}));
}

// The core object with HOME in a temporary folder while the test runs.
struct CoreWithHome {
    QTemporaryDir home;
    // Read while the members are built, before the constructor's body replaces HOME, so it holds
    // the value to go back to.
    QByteArray previous = qgetenv("HOME");
    std::unique_ptr<ZelCNC> cnc;
    CoreWithHome()
    {
        // HOME has to be changed before the core is made, so the core already starts in the
        // temporary folder. The destructor removes the core first and only then restores HOME.
        qputenv("HOME", home.path().toLocal8Bit());
        cnc = std::make_unique<ZelCNC>();
    }
    ~CoreWithHome()
    {
        cnc.reset();
        qputenv("HOME", previous);
    }
};

void TstCADImage::acceptingStoresSwitches()
{
    CoreWithHome core;
    QVERIFY(!core.cnc->getItem(QStringLiteral("cnc-cad-settings1")));
    auto panel = shownPanel();
    QVERIFY(panel);
    panel->buttonSketch();
    // Pressed twice, the contour switch is back at 0, which shows that each press toggles it. The
    // other two are pressed once and end at 1.
    panel->buttonContour();
    panel->buttonContour();
    panel->buttonInverse();
    QCOMPARE(CADdata.image_sketch, 1);
    QCOMPARE(CADdata.image_contour, 0);
    QCOMPARE(CADdata.image_inverse, 1);
    panel->loadImageProject();
    // The item did not exist before, so accepting creates it. The pointer is kept to show below
    // that a second accept finds the same item again and changes its values.
    KXmlItem *settings = core.cnc->getItem(QStringLiteral("cnc-cad-settings1"));
    QVERIFY(settings);
    QCOMPARE(settings->attribute(QStringLiteral("image-sketch")), QStringLiteral("1"));
    QCOMPARE(settings->attribute(QStringLiteral("image-inverse")), QStringLiteral("1"));
    QCOMPARE(settings->attribute(QStringLiteral("image-contour")), QStringLiteral("0"));

    // Accepted again, the same item takes the new switches.
    panel->buttonSketch();
    panel->loadImageProject();
    QCOMPARE(core.cnc->getItem(QStringLiteral("cnc-cad-settings1")), settings);
    QCOMPARE(settings->attribute(QStringLiteral("image-sketch")), QStringLiteral("0"));
}

void TstCADImage::fakeScreenImportsAndCloses()
{
    FramedCADScreen editor;
    QVERIFY(editor.build());
    auto panel = shownPanel(&editor.screen);
    QVERIFY(panel);
    panel->loadImage(save(blackWith(40, 30, QRect(10, 5, 20, 15)), QStringLiteral("f.png")));
    const int before = CadUndoList.size();
    // Stands for the screen's part: the receiver reads the preview's polylines while the signal is
    // being handled.
    connect(panel.get(), &CADImage::addImageToProject, [&] {
        editor.area->importList(&panel->previewArea->cadArea->polylines);
    });
    panel->loadImageProject();
    // The four sides arrive as a single undo record in the editor's area, so one undo step covers
    // the whole picture. The preview still has its own drawing afterwards, as both are compared.
    QCOMPARE(CadUndoList.size(), before + 1);
    QCOMPARE(CadUndoList.last()->action, 11);
    QCOMPARE(CadUndoList.last()->area, editor.area);
    QCOMPARE(CadUndoList.last()->addList.size(), 4);
    QCOMPARE(drawing(editor.area), drawing(panel->previewArea->cadArea));

    QTest::mouseClick(panel->closeButton, Qt::LeftButton);
    QCOMPARE(editor.screen.calls, QStringList({"showUCAD"}));
    // The panel goes before the editor it is a child of. The records in the global undo list point
    // at the editor's area, so they are dropped while that area still exists.
    panel.reset();
    editor.area->dropUndoRecords();
}

void TstCADImage::keysWhileShownAndHidden()
{
    auto panel = shownPanel();
    QVERIFY(panel);
    QKeyEvent shown(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Events start out accepted. Ignoring this one first means it can only come back accepted
    // because the panel took it. The second event is left as it was made, so there the panel has
    // to let go of it.
    shown.ignore();
    QCoreApplication::sendEvent(panel.get(), &shown);
    QVERIFY(shown.isAccepted());
    panel->hide();
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(panel.get(), &hidden);
    QVERIFY(!hidden.isAccepted());
}

void TstCADImage::importPressWhileDialogOpen()
{
    auto panel = shownPanel();
    QVERIFY(panel);
    QVERIFY(!panel->fileDialog);
    // The class is named to emit the base class's signal. The call returns with the dialog open,
    // so the panel does not wait inside the press, and a second press can come while the dialog is
    // still there. That press must keep the same dialog and not add another.
    emit panel->importButton->QAbstractButton::pressed();
    QFileDialog *dialog = panel->fileDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->nameFilters(), QStringList({"Image files (*.jpg *.jpeg *.png *.bmp)"}));
    QCOMPARE(dialog->labelText(QFileDialog::FileName), QStringLiteral("Import Image File"));
    emit panel->importButton->QAbstractButton::pressed();
    QCOMPARE(panel->fileDialog, dialog);
    QCOMPARE(panel->findChildren<QFileDialog *>().size(), 1);
    dialog->reject();
    // Closing clears the pointer, which is what lets a later press open a new dialog.
    QVERIFY(!panel->fileDialog);
}

void TstCADImage::dialogStartsInFirstJobFolder()
{
    CoreWithHome core;
    QVERIFY(QDir().mkpath(core.home.path() + QStringLiteral("/jobs")));
    // The list is split at semicolons. The empty first entry is passed over and the tilde stands
    // for HOME, so the jobs folder in the temporary home wins over /tmp behind it.
    core.cnc->xml_cfg.dnc_folder = QStringLiteral(";~/jobs;/tmp");
    auto panel = shownPanel();
    QVERIFY(panel);
    panel->slotLoadImage();
    QVERIFY(panel->fileDialog);
    // Compared as canonical paths, because the temporary folder may be reached through a symbolic
    // link and then has two spellings.
    QCOMPARE(QDir(panel->fileDialog->directory()).canonicalPath(),
             QDir(core.home.path() + QStringLiteral("/jobs")).canonicalPath());
    panel->fileDialog->reject();
}

void TstCADImage::imageViewCoversAndCrops()
{
    // Rows y of 100 x 100 have red = 2 y: scaled by max(50 / 100, 100 / 100) = 1 and drawn
    // from (0, (100 - 50) / 2), the view's row r shows image row r + 25.
    QImage image(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(2 * y, 0, 0));
    QWidget holder;
    holder.resize(100, 50);
    auto *view = new CADImageView(&holder);
    view->setGeometry(0, 0, 100, 50);
    // The view is given a pointer to the image. The image is declared before the holder, so it is
    // destroyed after the view that draws it.
    view->setImage(&image);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    const QImage shot = view->grab().toImage();
    QCOMPARE(shot.size(), QSize(100, 50));
    // View row 0 shows image row 25 with red 50, row 49 shows row 74 with 148, and row 24 shows
    // row 49 with 98. The columns 50, 0 and 99 show that the picture fills the full width.
    QCOMPARE(qRed(shot.pixel(50, 0)), 50);
    QCOMPARE(qRed(shot.pixel(0, 49)), 148);
    QCOMPARE(qRed(shot.pixel(99, 24)), 98);
}

void TstCADImage::matToImage()
{
    // Through the trace: the threshold image is grey RGB32, opaque, 255 where lit.
    auto panel = shownPanel();
    QVERIFY(panel);
    panel->loadImage(save(blackWith(8, 6, QRect(2, 2, 3, 2)), QStringLiteral("m.png")));
    const QImage &result = panel->resultImage;
    QCOMPARE(result.format(), QImage::Format_RGB32);
    // The lit pixels are x 2 to 4 and y 2 to 3, so (3, 3) lies inside and (0, 0) outside.
    QCOMPARE(result.pixel(3, 3), qRgba(255, 255, 255, 255));
    QCOMPARE(result.pixel(0, 0), qRgba(0, 0, 0, 255));
}

void TstCADImage::pointInVector()
{
    QVector<ipoint2> points = {{1, 2}, {3, 4}};
    QVERIFY(isPointInVector(points, 3, 4));
    // Both coordinates have to match in the same point and in the right order: (4, 3) is a stored
    // point swapped, and (1, 4) takes x from the first point and y from the second.
    QVERIFY(!isPointInVector(points, 4, 3));
    QVERIFY(!isPointInVector(points, 1, 4));
}

ZEL_TEST(TstCADImage)
#include "tst_cadimage.moc"
