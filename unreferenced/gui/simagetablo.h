#pragma once

#include <screen/nwidget.h>

#include <QImage>
#include <QList>
#include <QString>

class QPaintEvent;
class QResizeEvent;

// SImageTablo: shows a value of 0..1 as one square frame of an image strip (frames side by side,
// each as wide as the strip is high), centred in the widget, with an optional overlay strip
// drawn over it by a value of its own. Both frame indices are scaled by the number of base
// frames, so an overlay strip holds at least as many frames as the base strip. A strip that
// cannot be read adds no frames; with no base frame nothing is drawn. Nothing in the program
// builds one. GUI thread.
class SImageTablo : public NWidget
{
    Q_OBJECT

public:
    explicit SImageTablo(QWidget *parent = nullptr);
    ~SImageTablo() override;

    // Slices the strip file into frames and appends them to the base list (layer 0) or the
    // overlay list (any other layer); the widget's minimum size becomes one frame.
    void load(const QString &file, int layer);
    // The value, limited to 0..1, picks the frame of that layer.
    void setValue(double value, int layer);

    const QList<QImage> &baseFrames() const { return m_baseFrames; }
    const QList<QImage> &overlayFrames() const { return m_overlayFrames; }
    int baseIndex() const { return m_baseIndex; }
    int overlayIndex() const { return m_overlayIndex; }
    // Where the frames are drawn: the top-left corner, set at resize.
    QPoint offset() const { return QPoint(m_offsetX, m_offsetY); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    QList<QImage> m_baseFrames;
    QList<QImage> m_overlayFrames;
    int m_baseIndex = 0;
    int m_overlayIndex = 0;
    double m_baseValue = 0.0;
    double m_overlayValue = 0.0;
};
