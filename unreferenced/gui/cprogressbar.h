#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QString>

#include <memory>

class QPaintEvent;
class QResizeEvent;

// CProgressBar: a framed bar that maps a value range onto a number of steps (at least one),
// shows a second value as a marker picture on a light-gray strip at the top, and keeps an
// indicator text formatted in one of six ways. The bar and the text are drawn into off-screen
// images of (width + 16) x (height + 16) pixels made at every resize; only the bar image
// reaches the screen. The marker picture is the file "icons/reper_blue.png" of the working
// folder, read once when the bar is made; without it no marker is drawn. Nothing in the
// program builds one. GUI thread.
class CProgressBar : public QFrame
{
    Q_OBJECT

public:
    // All defaults: range 0..1 in one step of 1, integer indicator, teal bar, no fixed height.
    explicit CProgressBar(QWidget *parent = nullptr);
    // Indicator type, bar colour (components as given, so one above 255 makes the colour
    // invalid), decimals of the number texts (negative: automatic), the text after the number
    // and the fixed height in pixels. A yes/no indicator (type 5) takes 0.999999 as its step, so
    // that a value of 1 reaches its one step.
    CProgressBar(QWidget *parent, int type, int red, int green, int blue, int precision,
                 const QString &suffix, int height);
    CProgressBar(QWidget *parent, int type, int red, int green, int blue, int precision,
                 int height);
    ~CProgressBar() override;

    // The current step, 0..totalSteps().
    int progress() const { return m_progress; }
    // The second value in steps: where the marker stands.
    int secondValue() const { return m_secondValue; }
    // 0 integer, 1 real, 2 percent, 3 time, 4 number with suffix, 5 yes/no.
    int indicatorType() const { return m_indicatorType; }
    const QString &indicatorText() const { return m_indicatorText; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double step() const { return m_step; }
    // The bar colour the paint uses.
    QColor barColour() const { return QColor(m_red, m_green, m_blue); }
    // Non-zero: the light-gray strip with the marker on top of the bar.
    void setMarkerStyle(int style) { m_markerStyle = style; }
    // Pixels of the bar drawn for the current step at the widget's width: never more than
    // width - 2, the inside of the frame.
    int barWidth() const;
    // The off-screen images: null before the first resize.
    const QImage *barImage() const { return m_barImage.get(); }
    const QImage *textImage() const { return m_textImage.get(); }

public slots:
    // Range in the caller's units with `delta` per step; turns an integer, percent or time
    // indicator into a real one. A delta below 1e-10 leaves one step. No repaint.
    void setTotalSteps(double min, double max, double delta);
    // Integer range: the indicator becomes an integer one; a delta of 0 or less leaves one step.
    void setTotalSteps(int min, int max, int delta);
    void setTotalSteps(int s);
    // Seconds 0..t, shown as "hh:mm:ss / hh:mm:ss".
    void setTotalTime(int t);
    // The step nearest to `val` in the range (halves away from zero), within 0..totalSteps().
    void setProgress(double val);
    // `val` taken as a step, within 0..totalSteps().
    void setProgress(int val);
    // Integer and real indicators: `val` in the caller's units; the others: `val` as a step.
    void setIntProgress(int val);
    // The text follows at the next progress change.
    void setTypeProgress(int t);
    int totalSteps() const { return m_totalSteps; }
    // Each component masked to its low 8 bits; shown at the next paint.
    void setColour(int r, int g, int b);
    void SetValue(double v);
    // The marker at `v` in the caller's units (from 0, not from the minimum); not clamped.
    void SetValue2(double v);
    void SetValues(double value, double second);
    // 200 steps from 0 to `v`.
    void SetMaxValue(double v);
    // Also callable as a slot (with no event): remakes the two off-screen images.
    void resizeEvent(QResizeEvent *event) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setIndicator();
    void clampProgress();
    void paintBar(int width, int height);
    void paintText(int width, int height);

    std::unique_ptr<QImage> m_barImage;
    std::unique_ptr<QImage> m_textImage;
    int m_markerStyle = 1;
    char m_numberFormat = 'f';
    int m_precision = 0;
    QString m_suffix;
    int m_red = 0;
    int m_green = 128;
    int m_blue = 128;
    QImage m_markerImage;
    QString m_indicatorText;
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_step = 1.0;
    int m_indicatorType = 0;
    int m_progress = 0;
    int m_secondValue = 0;
    int m_totalSteps = 1;
};
