#pragma once

#include <screen/cscopesource.h>
#include <screen/zelitemswidget.h>

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <functional>

class SPlotWidget;

// ZelScope: a screen panel that shows up to four live machine signals as scrolling traces of
// 1024 samples on a plot. A sampling timer runs while the panel is shown; every tick appends
// one sample to each trace and drops its oldest. A press into the left quarter doubles the Y
// range, into the right quarter halves it. While logging, the samples are buffered and
// appended in batches to a text file in the active profile's "log" folder. Owns its plot, its
// traces and its log file. GUI thread.
class ZelScope : public ZelItemsWidget
{
    Q_OBJECT

public:
    static constexpr int MaxTraces = 4;
    static constexpr int TraceLength = 1024;
    // The log buffer's rows per trace; a batch is written once more than LogBatchRows - 1 are
    // buffered.
    static constexpr int LogBufferRows = 512;
    static constexpr int LogBatchRows = 257;
    // The sampling timer never runs faster than this, ms.
    static constexpr int MinSamplingMs = 50;
    // The zoom doubles the Y limits up to this magnitude.
    static constexpr int MaxZoomLimit = 1000000000;
    static constexpr int GVariableCode = 1000000;

    // The source codes.
    enum Source {
        MultidevPwm = 1,
        MultidevAdc = 2,
        MultidevAdc0 = 3,
        Adc = 9,
        Adc0 = 10,
        Pwm0 = 16,
        DataCounter = 24,
        TimeCounter = 25,
        ThcControl = 26,
        ThcReference = 27,
        ThcSensor = 28,
        SpeedXyz = 29,
        SpeedAbc = 30,
        EcatScope0 = 31,
    };

    // The wall clock of the log names and the "time-counter" source; tests set their own.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);
    static QDateTime now();

    // An unnamed panel without attributes.
    explicit ZelScope(QWidget *parent);
    // A panel from the attributes of a layout element.
    ZelScope(QWidget *parent, QXmlStreamAttributes &attributes);
    // A panel from a configuration item (its attributes); null gives a panel without them.
    ZelScope(QWidget *parent, KXmlItem *item);
    ~ZelScope() override;

    // Reads the layout attributes (name, exclusive, yrange, Ky, source, K, sampling, bcolor,
    // position, height, width, basewidth, baseheight, background).
    void init(QXmlStreamAttributes &attributes);
    // The four trace colours.
    void init();
    // Graphs of the reserved traces on the plot, every trace 1024 zeros.
    void setupPlot();
    // Y range -a .. a.
    void changeZoom(int a);
    void changeZoom(int low, int high);
    // Starts logging into a new file named after `name` plus the date and time; an empty
    // name stops logging. Rows buffered so far are written first.
    void setLog(QString name);
    // Appends the buffered rows to the log file, opened for this batch only; rows that cannot
    // be written stay buffered.
    void logWrite();

    SPlotWidget *plotWidget() const { return plot; }
    int samplingTimerId() const { return timerId; }
    QString logFileName() const { return logFile.fileName(); }

    // Current Y limits the zoom works on; without "yrange" those of the plot.
    int top = 100;
    int bottom = -100;
    bool logging = false;
    int logRowCount = 0;
    QFile logFile;
    double logBuffer[MaxTraces][LogBufferRows] = {};
    QList<CScopeSource> sources;
    int traceCount = 0;
    int timerId = 0;
    QList<double> traces[MaxTraces];
    double Ky[MaxTraces] = {1.0, 1.0, 1.0, 1.0};
    double offset[MaxTraces] = {0.0, 0.0, 0.0, 0.0};
    SPlotWidget *plot = nullptr;
    QStringList colours;

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build(QXmlStreamAttributes *attributes);
    void setSources(const QString &names);
    // One sampling tick.
    void sample();
    void storeLogRow(int filled);

    bool m_rowsDropped = false;
};
