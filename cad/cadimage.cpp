/*
 * Turns a picture file into traced contours for a preview drawing area. loadImage() keeps the file
 * name and shows the source; updateImage2() then decodes the file again as grey, blurs it, and
 * finds either edges or contours. The sliders keep their values in members and the switches in the
 * shared CADdata, and both end in updateImage2(). A picture that fails goes through
 * refusePicture(), which clears the file name, so later slider and switch changes trace nothing
 * until a file is chosen again.
 */
#include <cad/cadimage.h>

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadimageview.h>
#include <cad/cadlogging.h>
#include <core/gui/czelcolorcode.h>
#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/cad_settings_t.h>
#include <machine/zelcnc.h>
#include <screen/hmistyle.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QSlider>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {

// The caller owns the new item. The constructor and makeSwitch() put theirs in buttonItems, which
// the destructor frees.
KXmlItem *buttonItem(const QString &xattr, const QString &images, const QString &address)
{
    auto *item = new KXmlItem();
    item->setAttribute(QStringLiteral("xattr"), xattr);
    item->setAttribute(QStringLiteral("images"), images);
    if (!address.isEmpty())
        item->setAttribute(QStringLiteral("address"), address);
    return item;
}

// Why the panel does not read `file`, empty when it may: not a regular file, a size it does not
// declare (not a picture, or one too damaged to say), or one above the limit. The size is
// read without decoding, so nothing allocates the pixels of a refused picture.
QString refusal(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The picture %1 cannot be read: it is not a file.").arg(file);
    QImageReader reader(file);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return QStringLiteral("The picture %1 cannot be read: it is not a JPEG, PNG or BMP "
                              "picture, or its header is damaged.")
            .arg(file);
    // The width is widened before the product: 50000 by 50000 gives 2500000000, which a 32-bit int
    // cannot hold. A picture of exactly maxImagePixels passes.
    if (qint64(size.width()) * size.height() > CADImage::maxImagePixels)
        return QStringLiteral("The picture %1 is not traced: it has more than %2 megapixels.")
            .arg(file)
            .arg(CADImage::maxImagePixels / 1000000);
    return QString();
}

// For a file that passed refusal() on its header but whose pixels then failed to decode or
// process.
QString damaged(const QString &file)
{
    return QStringLiteral("The picture %1 cannot be read: it is damaged.").arg(file);
}

// Segments the traced contours would give: a contour of n > 1 points closed back to its first
// point gives n.
template <typename Contours>
qint64 traceSegments(const Contours &contours)
{
    // Contours of 4, 1 and 2 points give 4 + 0 + 2 = 6. A two-point path of findMyContours()
    // counts 2, so a bound of 100000 admits 50000 such paths.
    qint64 n = 0;
    for (const auto &contour : contours)
        if (contour.size() > 1)
            n += qint64(contour.size());
    return n;
}

// A trace beyond the bound is logged with its count and not shown.
bool overBound(qint64 segments, int bound)
{
    if (segments <= bound)
        return false;
    qCDebug(lcCad) << "CADImage::updateImage2(): trace of" << segments
                   << "segments not shown, the bound is" << bound;
    return true;
}

} // namespace

QImage Mat2QImage(const cv::Mat &mat)
{
    // The loop below reads one byte for each pixel, which fits only a two-dimensional matrix of
    // 8-bit single-channel values.
    if (mat.type() != CV_8UC1 || mat.dims != 2)
        return QImage();
    QImage image(mat.cols, mat.rows, QImage::Format_RGB32);
    for (int y = 0; y < mat.rows; ++y) {
        // Both row addresses are asked for anew in each turn, because the rows of a matrix or an
        // image need not follow each other without padding.
        const uchar *in = mat.ptr<uchar>(y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < mat.cols; ++x)
            out[x] = qRgba(in[x], in[x], in[x], 255);
    }
    return image;
}

bool isPointInVector(QVector<ipoint2> &points, int x, int y)
{
    return std::any_of(points.cbegin(), points.cend(),
                       [x, y](const ipoint2 &p) { return p.x == x && p.y == y; });
}

CADImage::CADImage(QWidget *parent, KXmlItem *item_)
    : ZelItemsWidget(parent, QStringLiteral("CAD-IMAGE"))
{
    item = item_;
    baseWidth = 1366;
    baseHeight = 738;
    QString background = QStringLiteral("#323232");
    // The item's colour code counts only when getCodeColor() makes a valid colour of it; otherwise
    // the dark grey above stays. The top bar gets the same colour.
    if (item_) {
        const QString code = item_->attribute(QStringLiteral("bgColor"));
        if (!code.isEmpty() && QColor(getCodeColor(code)).isValid())
            background = getCodeColor(code);
    }
    setBgColor(background);
    setStyleSheet(HMIStyle);

    topBar = new ZelItemsWidget(this, QStringLiteral("CAD-Image-TopBar"));
    topBar->baseWidth = 1366;
    topBar->baseHeight = 66;
    topBar->setBgColor(background);
    putFlexWidget(topBar, 0, 0, 1366, 66, false);

    KXmlItem *pageItem = buttonItem(QStringLiteral("0;0;96;66;led;red;round"),
                                    QStringLiteral("ucad/cad-image;ucad/cad-image-active"),
                                    QStringLiteral("widget"));
    // cadButton and importButton share this item. It is listed once, so that the destructor
    // deletes it once.
    buttonItems.append(pageItem);
    cadButton = new KXButton(topBar, pageItem);
    cadButton->initXButton(96, 66, QStringLiteral("ucad/cad"), QStringLiteral("ucad/cad-active"));
    topBar->putFlexWidget(cadButton, 0, 0, 96, 66, false);

    importButton = new KSvgButton(topBar, pageItem);
    importButton->setImages(QStringLiteral("ucad/image-import"),
                            QStringLiteral("ucad/image-import-active"));
    importButton->setMinimumSize(0, 0);
    topBar->putFlexWidget(importButton, 96, 0, 96, 66, false);
    connect(importButton, &QAbstractButton::pressed, this, &CADImage::slotLoadImage);

    inverseButton = makeSwitch(QStringLiteral("ucad/image-inversion"), 200, 2,
                               &CADImage::buttonInverse);
    sketchButton =
        makeSwitch(QStringLiteral("ucad/image-sketch"), 200, 34, &CADImage::buttonSketch);
    contourButton =
        makeSwitch(QStringLiteral("ucad/image-external"), 320, 2, &CADImage::buttonContour);

    auto slider = [this](int y, int low, int high, int value) {
        auto *s = new QSlider(Qt::Horizontal, topBar);
        s->setRange(low, high);
        s->setValue(value);
        s->setTracking(true);
        topBar->putFlexWidget(s, 500, y, 200, 18, false);
        return s;
    };
    // The sliders get their values before any is connected, so building the panel starts no trace.
    // The order matters also because slotThresholdChanged() reads both threshold sliders and would
    // meet a null pointer if the second did not exist yet.
    sigmaSlider = slider(2, 1, 150, sigma);
    threshold1Slider = slider(22, 1, 255, threshold1);
    threshold2Slider = slider(42, 1, 255, threshold2);
    connect(sigmaSlider, &QSlider::valueChanged, this, &CADImage::slotSigmaChanged);
    connect(threshold1Slider, &QSlider::valueChanged, this, &CADImage::slotThresholdChanged);
    connect(threshold2Slider, &QSlider::valueChanged, this, &CADImage::slotThresholdChanged);

    gridLabel = new KLabel(topBar, nullptr);
    QFont font = this->font();
    font.setFamily(QStringLiteral("Titillium Web"));
    font.setWeight(75);
    font.setPixelSize(16);
    gridLabel->setFont(font);
    gridLabel->setAlignment(Qt::AlignCenter);
    gridLabel->setStyleSheet(QStringLiteral("background-color: #666666; color: cyan;"));
    gridLabel->setRadioDisplay(QStringLiteral("Flex;0.0625\";0.125\";0.25\";0.5\";1\""),
                               QStringLiteral("0;0.0625;0.125;0.25;0.5;1.0"),
                               QStringLiteral("8752"));
    topBar->putFlexWidget(gridLabel, 1000, 20, 100, 20, false);

    acceptButton = new KSvgButton(topBar, static_cast<KXmlItem *>(nullptr));
    acceptButton->setImages(QStringLiteral("ucad/load"), QStringLiteral("ucad/load"));
    topBar->putFlexWidget(acceptButton, 1250, 8, 50, 50, false);
    connect(acceptButton, &QAbstractButton::released, this, &CADImage::loadImageProject);
    closeButton = new KSvgButton(topBar, static_cast<KXmlItem *>(nullptr));
    closeButton->setImages(QStringLiteral("ucad/close"), QStringLiteral("ucad/close"));
    topBar->putFlexWidget(closeButton, 1310, 8, 50, 50, false);
    connect(closeButton, &QAbstractButton::released, this, &CADImage::closePanel);

    resultView = new CADImageView(this);
    putFlexWidget(resultView, 5, 80, 675, 600, false);
    sourceView = new CADImageView(this);
    putFlexWidget(sourceView, 5, 80, 130, 120, false);
    previewArea = new CADAreaR(this, nullptr);
    putFlexWidget(previewArea, 690, 80, 675, 600, false);
    previewArea->cadArea->changeModePreview();

    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

CADImage::~CADImage()
{
    // The buttons read their items while they go.
    delete topBar;
    topBar = nullptr;
    qDeleteAll(buttonItems);
}

// Needs topBar, the parent of the button. The picture name serves both states: "ucad/image-sketch"
// gives the images "ucad/image-sketch;ucad/image-sketch-active". The item goes into buttonItems
// and so lives until the destructor has deleted the bar.
KXButton *CADImage::makeSwitch(const QString &picture, int x, int y, void (CADImage::*slot)())
{
    KXmlItem *switchItem = buttonItem(QStringLiteral("0;0;115;32;led;red;round"),
                                      picture + QLatin1Char(';') + picture +
                                          QStringLiteral("-active"),
                                      QString());
    buttonItems.append(switchItem);
    auto *button = new KXButton(topBar, switchItem);
    button->initXButton(115, 32, picture, picture + QStringLiteral("-active"));
    topBar->putFlexWidget(button, x, y, 115, 32, false);
    connect(button, &QAbstractButton::pressed, this, slot);
    return button;
}

void CADImage::slotLoadImage()
{
    // A pointer that is not null means a dialog is open, and a second press is ignored.
    // loadImage() and fileDialogRejected() must both reset it, or the import button would stop
    // working after the first use.
    if (fileDialog)
        return;
    fileDialog = new QFileDialog(this);
    fileDialog->setLabelText(QFileDialog::FileName, QStringLiteral("Import Image File"));
    fileDialog->setNameFilters({QStringLiteral("Image files (*.jpg *.jpeg *.png *.bmp)")});
    fileDialog->setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog->setStyleSheet(HMIStyle);
    if (const auto *cnc = dynamic_cast<const ZelCNC *>(zelcnc)) {
        const QStringList folders = cnc->jobFolders();
        if (!folders.isEmpty()) {
            QString folder = folders.first();
            // A leading tilde is not expanded by Qt, so it is replaced here: with the home folder
            // /home/cnc, "~/jobs" becomes "/home/cnc/jobs".
            if (folder.startsWith(QLatin1Char('~')))
                folder.replace(0, 1, QDir::homePath());
            fileDialog->setDirectory(folder);
        }
    }
    connect(fileDialog, &QFileDialog::fileSelected, this, &CADImage::loadImage);
    connect(fileDialog, &QFileDialog::rejected, this, &CADImage::fileDialogRejected);
    // show() returns at once; the choice arrives later through the two signals connected above.
    fileDialog->show();
}

void CADImage::fileDialogRejected()
{
    fileDialog = nullptr;
}

void CADImage::loadImage(QString name)
{
    fileDialog = nullptr;
    // Only logged here. readSourceImage() makes the same test through refusal() and tells the
    // operator.
    if (!QFileInfo(name).isFile())
        qCDebug(lcCad) << "ERROR: Cannot open image file";
    // Set before the read, because readSourceImage() and updateImage2() take no argument and work
    // on fileName.
    fileName = name;
    if (readSourceImage())
        updateImage2();
}

bool CADImage::readSourceImage()
{
    const QString why = refusal(fileName);
    if (!why.isEmpty()) {
        refusePicture(why);
        return false;
    }
    QImage image(fileName);
    if (image.isNull()) {
        refusePicture(damaged(fileName));
        return false;
    }
    sourceImage = image;
    // The view keeps the address of the member, not a copy, so sourceImage has to outlive its use
    // there. The call is repeated after each change of the image to get a repaint.
    sourceView->setImage(&sourceImage);
    return true;
}

void CADImage::refusePicture(const QString &why)
{
    qCDebug(lcCad) << "ImageEmpty()" << why;
    // With the name empty, updateImage2() and showEvent() return early, so one bad file is
    // reported once and not again at every slider tick.
    fileName.clear();
    sourceImage = QImage();
    resultImage = QImage();
    // The images are null by now, and the view paints nothing for an image of zero width.
    sourceView->setImage(&sourceImage);
    resultView->setImage(&resultImage);
    // The preview records nothing: its drawing goes at once.
    CADArea *area = previewArea->cadArea;
    if (area->previewMode)
        area->freeDrawing();
    else
        area->clearList();
    area->update();
    kmessage(why, 1);
}

void CADImage::updateImage1()
{
    readSourceImage();
}

// The file is read and traced again each time the panel is shown, which picks up a file changed on
// disk and switches changed in CADdata meanwhile.
void CADImage::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    if (fileName.isEmpty())
        return;
    if (readSourceImage())
        updateImage2();
}

// Serves both threshold sliders and reads both, whichever moved. The second value matters only for
// the edge detection; the plain threshold uses threshold1 alone.
void CADImage::slotThresholdChanged(int)
{
    threshold1 = threshold1Slider->value();
    threshold2 = threshold2Slider->value();
    updateImage2();
}

void CADImage::slotSigmaChanged(int)
{
    sigma = sigmaSlider->value();
    updateImage2();
}

// The caller has already flipped the value in CADdata, which updateImage2() reads; calling this
// first would trace with the old setting.
void CADImage::showSwitch(KXButton *button, int value)
{
    button->setValue(value, true);
    updateImage2();
}

void CADImage::buttonSketch()
{
    // Any value other than 0 counts as on and turns to 0.
    CADdata.image_sketch = CADdata.image_sketch == 0 ? 1 : 0;
    qCDebug(lcCad) << "CADImage::buttonSketch()" << CADdata.image_sketch;
    showSwitch(sketchButton, CADdata.image_sketch);
}

void CADImage::buttonInverse()
{
    CADdata.image_inverse = CADdata.image_inverse == 0 ? 1 : 0;
    qCDebug(lcCad) << "CADImage::buttonInverse()" << CADdata.image_inverse;
    showSwitch(inverseButton, CADdata.image_inverse);
}

void CADImage::buttonContour()
{
    CADdata.image_contour = CADdata.image_contour == 0 ? 1 : 0;
    qCDebug(lcCad) << "CADImage::buttonContour()" << CADdata.image_contour;
    showSwitch(contourButton, CADdata.image_contour);
}

int CADImage::kernelSize(int sigma)
{
    // GaussianBlur() takes only odd kernel sides, hence the lowest bit. Sigma 2 gives 0 * 3 | 1 =
    // 1, which does not blur; 25 gives 6 | 1 = 7; 30 gives 9; the slider's end of 150 gives 45.
    // The integer division makes all values within the same ten equal, so 20 to 29 trace alike.
    return ((sigma / 10) * 3) | 1;
}

void CADImage::updateImage2()
{
    if (fileName.isEmpty()) {
        qCDebug(lcCad) << "ImageEmpty()";
        return;
    }
    // The file may have changed since it was read.
    const QString why = refusal(fileName);
    if (!why.isEmpty()) {
        refusePicture(why);
        return;
    }
    CADArea *area = previewArea->cadArea;
    try {
        const cv::Mat grey = cv::imread(fileName.toLocal8Bit().toStdString(), cv::IMREAD_GRAYSCALE);
        // imread() reports an unreadable file by an empty matrix rather than an exception, so this
        // needs a test of its own beside the catch below.
        if (grey.empty()) {
            refusePicture(damaged(fileName));
            return;
        }
        const int k = kernelSize(sigma);
        qCDebug(lcCad) << "ksize:" << k;
        cv::Mat blurred;
        // Contours are found around lit pixels, so inverting makes dark shapes on a light ground
        // the traced ones: grey 30 becomes 225 and passes a threshold of 200.
        if (CADdata.image_inverse == 1) {
            cv::Mat inverted;
            cv::bitwise_not(grey, inverted);
            // With both deviations 0, OpenCV derives them from the kernel side, so the sigma
            // slider acts on the blur through k alone.
            cv::GaussianBlur(inverted, blurred, cv::Size(k, k), 0, 0, cv::BORDER_DEFAULT);
        } else {
            cv::GaussianBlur(grey, blurred, cv::Size(k, k), 0, 0, cv::BORDER_DEFAULT);
        }
        // Taken from the grey picture before inversion and blur, so for the same file the
        // rectangle stays the same whatever the sliders and switches say. Both import calls get
        // it.
        const cv::Rect rect = cv::boundingRect(grey);
        if (CADdata.image_sketch == 1) {
            cv::Mat edges;
            // Canny takes the smaller threshold for linking edges and the larger for starting
            // them, so the two sliders may stand in either order, as the defaults 200 and 100 do.
            cv::Canny(blurred, edges, threshold1, threshold2, 3, false);
            QImage traced = Mat2QImage(edges);
            QVector<QVector<KPoint>> paths = findMyContours(traced);
            resultImage = traced;
            // resultImage is set before this test, so the operator still sees the processed
            // picture when the trace is too large. The import runs with an empty list instead of
            // being skipped, so that no earlier trace stays in the preview.
            if (overBound(traceSegments(paths), maxTraceSegments))
                paths.clear();
            area->importContours(&paths, rect);
        } else {
            cv::Mat binary;
            // Only values above the threshold are lit: at 200, a pixel of 200 becomes 0 and one of
            // 201 becomes 255.
            cv::threshold(blurred, binary, threshold1, 255, cv::THRESH_BINARY);
            std::vector<std::vector<cv::Point>> contours;
            // RETR_LIST also returns the outlines of holes and of shapes inside them,
            // RETR_EXTERNAL just the outermost ones. CHAIN_APPROX_SIMPLE keeps the end points of
            // straight runs, so an upright filled rectangle gives 4 points.
            cv::findContours(binary, contours,
                             CADdata.image_contour == 1 ? cv::RETR_LIST : cv::RETR_EXTERNAL,
                             cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));
            resultImage = Mat2QImage(binary);
            if (overBound(traceSegments(contours), maxTraceSegments))
                contours.clear();
            area->importCVContours(&contours, rect);
        }
        resultView->setImage(&resultImage);
    } catch (const cv::Exception &e) {
        // An exception from any of the OpenCV steps above ends as a damaged picture for the
        // operator; its own text goes only to the log.
        qCDebug(lcCad) << "ImageEmpty()" << e.what();
        refusePicture(damaged(fileName));
    }
}

// With (0,0), (1,0) and (1,1) lit, the result is (0,0) to (1,0) and (1,0) to (1,1); the last pixel
// has no lit neighbour ahead and starts no path. A lone pixel gives nothing. The paths are not
// joined into longer ones.
QVector<QVector<KPoint>> CADImage::findMyContours(QImage &image)
{
    QVector<QVector<KPoint>> paths;
    const int w = image.width();
    const int h = image.height();
    auto lit = [&image, w, h](int x, int y) {
        // Neighbours of the last column and row lie outside the image. They count as unlit, which
        // spares the loops a border case.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        const QRgb c = image.pixel(x, y);
        return std::max({qRed(c), qGreen(c), qBlue(c)}) != 0;
    };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (!lit(x, y))
                continue;
            for (const QPoint step : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                if (lit(x + step.x(), y + step.y())) {
                    paths.append({KPoint(x, y), KPoint(x + step.x(), y + step.y())});
                    break;
                }
            }
        }
    }
    return paths;
}

void CADImage::loadImageProject()
{
    qCDebug(lcCad) << "CADImage::loadImageProject()";
    // Both signals go out before the CNC is looked up, so the geometry is handed on and the panel
    // hidden even when the settings cannot be stored.
    emit addImageToProject();
    emit hideCADImage();
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    {
        // The inner block frees the document lock before saveXml() runs. The attributes must be
        // set before that call to be part of what it saves.
        QMutexLocker lock(cnc->registry().documentLock());
        KXmlItem *settings = cnc->addItem(QStringLiteral("cnc-cad-settings1"), 0);
        if (settings) {
            // Only the three switches are stored; the thresholds and sigma stay members of the
            // panel.
            settings->setAttribute(QStringLiteral("image-sketch"), CADdata.image_sketch);
            settings->setAttribute(QStringLiteral("image-inverse"), CADdata.image_inverse);
            settings->setAttribute(QStringLiteral("image-contour"), CADdata.image_contour);
        }
    }
    cnc->saveXml(false);
}

void CADImage::closePanel()
{
    // Called by name, so the panel needs no knowledge of the parent's class. It works only while
    // the parent has showUCAD as a slot or invokable method; otherwise the call returns false and
    // nothing closes.
    if (QWidget *screen = parentWidget())
        QMetaObject::invokeMethod(screen, "showUCAD");
}

void CADImage::keyPressEvent(QKeyEvent *event)
{
    qCDebug(lcCad) << "CADImage::keyPressEvent(QKeyEvent* e)";
    // A visible panel accepts every key that reaches it here, which keeps the key from going on to
    // the parent widget; an ignored event does go on.
    if (isHidden() || !isVisible())
        event->ignore();
    else
        event->accept();
}
