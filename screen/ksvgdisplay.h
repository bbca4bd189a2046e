#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class KSvgPixmapCache;
class KXmlItem;

// KSvgDisplay: a value shown as one picture out of an ordered list of frames (an LED off or
// on, a meter needle over a range, a cyclic picture sequence), the frame drawn scaled over the
// whole widget. Mode 0 (range) maps the value over minimum..maximum onto the frames, clamped
// or, when wrapping, repeating; mode 1 (equal) and 2 (greater) compare it with the reference
// value and show frame 0 or 1. The owner writes mode, reference value and inversion directly.
// Owns its frames; owned by its parent widget. GUI thread.
class KSvgDisplay : public QWidget
{
    Q_OBJECT

public:
    enum Mode { Range = 0, Equal = 1, Greater = 2 };

    KSvgDisplay(QWidget *parent, KXmlItem *item);
    ~KSvgDisplay() override;

    // The frame is chosen again only at the next setValue that changes the value.
    void setRange(double minimum, double maximum, bool wrapping);
    // Chooses the frame and requests a repaint; in range mode a change of 0.001 or less
    // does neither.
    void setValue(double value);
    // The pictures of the first folder that lists a file matching `patterns` (";"-separated
    // name patterns), tried under the theme, on disk, under "xp" and without theme; sorted by
    // name without regard to case. Nothing found: the frames stay.
    void load(const QString &folder, const QString &patterns);
    // One frame per picture path, in order.
    void load(const QStringList &names);

    // One picture per path, owned by the caller; a path whose name (the listed entry) is
    // empty, "." or ".." gives an empty picture with a warning, so that the numbers of the
    // others stay as listed.
    static QList<KSvgPixmapCache *> loadPictures(const QStringList &paths,
                                                 const QStringList &names);

    int frameIndex() const { return frame; }
    int frameCount() const { return frames.size(); }
    const QList<KSvgPixmapCache *> &framePictures() const { return frames; }
    KXmlItem *sourceItem() const { return source; }

    KXmlItem *item = nullptr;
    KXmlItem *source = nullptr;
    int mode = Range;
    double reference = 0;
    bool inverted = false;
    // The value that last chose a frame in range mode; the owner may change it so that the
    // next setValue chooses again.
    double lastValue = -1.0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void replaceFrames(const QStringList &paths, const QStringList &names);

    QList<KSvgPixmapCache *> frames;
    int frame = 0;
    double minimum = 0;
    double maximum = 1.0;
    bool wrapping = false;
};
