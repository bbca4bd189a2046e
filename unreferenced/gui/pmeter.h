#pragma once

#include <QImage>
#include <QImageReader>
#include <QString>
#include <QWidget>

class QPaintEvent;

// PMeter: a round meter drawn from a strip of exactly 61 square frames (value 0 to full scale
// in 60 steps), with a red tick on its rim for a second value that sweeps 250 degrees
// clockwise over the top, from 215 degrees (lower left) to -35 degrees (lower right). A strip
// that cannot be read or has another number of frames leaves the meter drawing nothing.
// Values are in the caller's units, 0 or more, up to the maximum. Nothing in the program
// builds one. GUI thread.
class PMeter : public QWidget
{
    Q_OBJECT

public:
    PMeter(QWidget *parent, const QString &file);
    ~PMeter() override;

    // Reads and checks the strip; one of 61 frames fixes the widget to the size of one frame.
    void load(const QString &file);
    void SetValue(float value);
    void SetValue2(float value);
    void SetValues(float value, float second);
    // The new full scale counts from the next set call on.
    void SetMaxValue(float value);

    // The side of one frame in pixels: 0 until a strip of 61 frames is read.
    int frameSize() const { return m_frameSize; }
    // Strip width / strip height of the last strip read (0 when none could be read).
    int frameCount() const { return m_frameCount; }
    // The frame shown, 0..60, and the tick's place, 0..120.
    int frameIndex() const { return m_frameIndex; }
    int tickPosition() const { return m_tickPosition; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_frameSize = 0;
    int m_frameCount = 0;
    QImageReader m_reader;
    QImage m_strip;
    float m_value = 0.0f;
    float m_secondValue = -1.0f;
    float m_maximum = 1.0f;
    int m_frameIndex = 0;
    int m_tickPosition = 0;
};
