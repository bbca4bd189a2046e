/*
 * Keeps the marker pattern in the core object's camera settings, not in the widget, and loads,
 * replaces and paints it there. Saving and restoring both end in showPattern, which swaps the
 * reference image, writes it to the profile's file and asks for a repaint; paintEvent then reads
 * the same image back. Saving first puts the current template into pattern_image2, the picture
 * that restoring hands to the matcher.
 */
#include <measure/patternpreview.h>

#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>

#include <QDebug>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace
{

// Null while the global core object is no ZelCNC, so callers test the result before they touch an
// image.
camera_settings_t *cameraSettings()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    return cnc ? &cnc->camera_settings : nullptr;
}

// Writes the picture whole; a file that cannot be written keeps its old content.
void writePattern(const QImage &image)
{
    if (image.isNull())
        return;
    const QString path = PatternPreview::patternFile();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&file, QFileInfo(path).suffix().toLatin1());
    // Until commit() the bytes sit in a temporary file, so a failed write never reaches the real
    // name.
    if (writer.write(image))
        file.commit();
    else
        file.cancelWriting();
}

} // namespace

PatternPreview::PatternPreview(QWidget *parent, CVCapture *capture)
    : NWidget(parent), capture(capture)
{
    loadPattern();
}

QString PatternPreview::patternFile()
{
    return kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile +
           QStringLiteral("/camera-ref.png");
}

void PatternPreview::loadPattern()
{
    if (capture) {
        previewSize = 2 * capture->dotSize;
        setFixedSize(previewSize, previewSize);
    }
    const QString path = patternFile();
    const QFileInfo fi(path);
    if (!fi.exists())
        return;
    qDebug() << "(fi.exists())" << path;
    const QImage loaded(path);
    // Set before the null check: a file that exists but cannot be decoded clears the image, while
    // a missing file leaves it alone.
    if (camera_settings_t *settings = cameraSettings())
        settings->pattern_image = loaded;
    if (loaded.isNull())
        return;
    previewSize = loaded.width();
    setFixedSize(previewSize, previewSize);
}

void PatternPreview::savePattern()
{
    qDebug() << "PatternPreview::savePattern()";
    if (!capture)
        return;
    camera_settings_t *settings = cameraSettings();
    // Must come before the new cut, or the old template would be gone.
    if (settings)
        settings->pattern_image2 = capture->getTemplate().copy();
    capture->savePattern();
    showPattern(capture->getTemplate());
}

void PatternPreview::restorePattern()
{
    qDebug() << "PatternPreview::restorePattern()";
    if (!capture)
        return;
    camera_settings_t *settings = cameraSettings();
    const QImage previous = settings ? settings->pattern_image2.copy() : QImage();
    if (capture->matcher)
        capture->matcher->savePattern(previous);
    showPattern(previous);
}

// Reads dotSize unchecked; both callers return early without a capture.
void PatternPreview::showPattern(const QImage &pattern)
{
    previewSize = 2 * capture->dotSize;
    if (camera_settings_t *settings = cameraSettings()) {
        settings->pattern_image = pattern;
        writePattern(settings->pattern_image);
    }
    setFixedSize(previewSize, previewSize);
    update();
}

void PatternPreview::paintEvent(QPaintEvent *event)
{
    NWidget::paintEvent(event);
    QPainter painter(this);
    if (const camera_settings_t *settings = cameraSettings()) {
        if (!settings->pattern_image.isNull())
            painter.drawImage(QRect(0, 0, previewSize, previewSize), settings->pattern_image);
    }
    // Drawn last to lie over the picture. The halves are whole numbers: a width of 81 puts the
    // line at x = 40.
    painter.setPen(QPen(Qt::yellow, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(width() / 2, 0, width() / 2, height());
    painter.drawLine(0, height() / 2, width(), height() / 2);
}
