#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

// KImageView: holds one picture, as the bytes of its file and decoded, and paints it scaled to
// the widget's height and centred across (cut off equally on both sides when wider than the
// widget); without a picture it paints "No image" centred. GUI thread.
class KImageView : public QWidget
{
    Q_OBJECT

public:
    // Files larger than this are refused by loadImage(path): a memory bound far above a photo.
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
    // Pictures whose file declares more pixels than this are not decoded (256 MiB decoded), so
    // that a small file claiming a huge size cannot take the memory.
    static constexpr qint64 MaxPixels = qint64(64) * 1024 * 1024;

    // The picture of `bytes` (format recognised from the data); null when they are no picture
    // or declare more than MaxPixels.
    static QImage decode(const QByteArray &bytes);

    explicit KImageView(QWidget *parent = nullptr);

    // Keeps a copy of `bytes` and decodes them; the picture is null when they are no picture.
    // Repaints.
    void loadImage(const QByteArray &bytes);
    // Reads the file `path` whole and takes its bytes and picture when they decode. A file that
    // is missing, unreadable, larger than MaxFileSize or no picture is refused with a debug
    // line and leaves the bytes and the picture as they were. True when the picture was taken.
    bool loadImage(const QString &path);
    // Empties the bytes and the picture; repaints.
    void clearImage();

    const QByteArray &bytes() const { return m_bytes; }
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QByteArray m_bytes;
    QImage m_image;
};
