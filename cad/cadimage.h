#pragma once

#include <cad/ipoint2.h>
#include <nc/kpoint.h>
#include <screen/zelitemswidget.h>

#include <QImage>
#include <QList>
#include <QString>
#include <QVector>

class CADAreaR;
class CADImageView;
class KLabel;
class KSvgButton;
class KXButton;
class KXmlItem;
class QFileDialog;
class QSlider;
namespace cv {
class Mat;
}

// CADImage: the image tracing panel "CAD-IMAGE" of the combined CAD/CAM screen. The operator
// picks a JPEG, PNG or BMP file; the panel reads it grey, blurs it and either thresholds it and
// finds its contours or finds its edges and links the edge pixels, shows the processed image
// with a thumbnail of the source beside the traced geometry in a preview drawing area of its
// own, and hands the preview's polylines on when accepted. Every slider tick and switch re-runs
// the trace. A file whose declared size is unknown or above 40 megapixels is not decoded, and
// a trace that would give more than `maxTraceSegments` segments leaves the preview empty. GUI
// thread.
class CADImage : public ZelItemsWidget
{
    Q_OBJECT

public:
    CADImage(QWidget *parent, KXmlItem *item);
    ~CADImage() override;

    // The trace of `fileName` with the current parameters and switches.
    void updateImage2();
    // Reloads sourceImage from fileName and shows it.
    void updateImage1();
    // One two-point path from every lit pixel (the largest of red, green and blue not 0),
    // scanned column by column, to its first lit neighbour right, below or right-below.
    QVector<QVector<KPoint>> findMyContours(QImage &image);
    // The blur kernel side for `sigma`: the integer part of sigma / 10, times 3, lowest bit set.
    static int kernelSize(int sigma);

    // The largest image decoded, in pixels.
    static constexpr qint64 maxImagePixels = 40000000;

    QString fileName;
    QList<KXmlItem *> buttonItems;
    ZelItemsWidget *topBar = nullptr;
    QSlider *sigmaSlider = nullptr;
    QSlider *threshold1Slider = nullptr;
    QSlider *threshold2Slider = nullptr;
    QFileDialog *fileDialog = nullptr;
    KXButton *inverseButton = nullptr;
    KXButton *contourButton = nullptr;
    KXButton *sketchButton = nullptr;
    KXButton *cadButton = nullptr;
    KSvgButton *importButton = nullptr;
    KSvgButton *acceptButton = nullptr;
    KSvgButton *closeButton = nullptr;
    CADImageView *resultView = nullptr;
    CADImageView *sourceView = nullptr;
    QImage sourceImage;
    QImage resultImage;
    KLabel *gridLabel = nullptr;
    CADAreaR *previewArea = nullptr;
    int threshold1 = 200;
    int threshold2 = 100;
    int sigma = 2;
    // A trace of more segments than this leaves the preview empty.
    int maxTraceSegments = 100000;

signals:
    void hideCADImage();
    void addImageToProject();

public slots:
    void slotLoadImage();
    void loadImage(QString name);
    void fileDialogRejected();
    void slotThresholdChanged(int);
    void slotSigmaChanged(int);
    void buttonSketch();
    void buttonInverse();
    void buttonContour();
    void loadImageProject();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    KXButton *makeSwitch(const QString &picture, int x, int y, void (CADImage::*slot)());
    // sourceImage from fileName when its declared size is known and allowed and it decodes;
    // otherwise the picture is refused (refusePicture) and false.
    bool readSourceImage();
    // A picture that is not read: the file name, both pictures and the preview's trace are
    // dropped, so that nothing of an earlier picture can be taken for it, and `why` goes to
    // the operator as a level-1 message.
    void refusePicture(const QString &why);
    void showSwitch(KXButton *button, int value);
    void closePanel();
};

// The 8-bit one-channel matrix as opaque grey RGB32; a null image for any other matrix.
QImage Mat2QImage(const cv::Mat &mat);
// True when `points` holds the point (x, y).
bool isPointInVector(QVector<ipoint2> &points, int x, int y);
