/*
 * Plots up to four live traces of machine values and can log them to a file. Attributes are parsed
 * into a list of sources that reserve traces, after which setupPlot() fills the traces with zeros
 * and hands the plot pointers to them. While the widget is shown, a timer calls sample(), which
 * walks the sources in order, shifts new values into the traces, buffers a log row and repaints. A
 * running trace index picks the trace, factor and offset, so the order of the sources matters.
 * Mouse presses near the left and right edges change the vertical range.
 */
#include <screen/screenshared.h>
#include <screen/zelscope.h>

#include <core/gui/czelcolorcode.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <screen/splotwidget.h>

#include <QBoxLayout>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QSvgRenderer>
#include <QTimerEvent>
#include <cmath>

namespace {

// Ties a name from the `source` attribute to the code that sample() switches on and to the number
// of traces setSources() reserves. Each entry reserves at least one, because setSources() takes 0
// to mean that the name was not found.
struct SourceName {
    const char *name;
    int code;
    int traces;
};

// The named sources, the traces each reserves when the plot is set up.
const SourceName SourceNames[] = {
    {"multidev-pwm", ZelScope::MultidevPwm, 3},
    {"multidev-adc", ZelScope::MultidevAdc, 4},
    {"multidev-adc0", 3, 1},
    {"multidev-adc1", 4, 1},
    {"multidev-adc2", 5, 1},
    {"multidev-adc3", 6, 1},
    {"multidev-adc4", 7, 1},
    {"adc", ZelScope::Adc, 4},
    {"adc0", 10, 1},
    {"adc1", 11, 1},
    {"adc2", 12, 1},
    {"adc3", 13, 1},
    {"adc4", 14, 1},
    {"pwm0", 16, 1},
    {"pwm1", 17, 1},
    {"pwm2", 18, 1},
    {"pwm3", 19, 1},
    {"pwm4", 20, 1},
    {"pwm5", 21, 1},
    {"pwm6", 22, 1},
    {"pwm7", 23, 1},
    {"data-counter", ZelScope::DataCounter, 2},
    {"time-counter", ZelScope::TimeCounter, 1},
    {"thc-control", ZelScope::ThcControl, 1},
    {"thc-reference", ZelScope::ThcReference, 1},
    {"thc-sensor", ZelScope::ThcSensor, 1},
    {"speed-xyz", ZelScope::SpeedXyz, 1},
    {"speed-abc", ZelScope::SpeedAbc, 1},
    {"ecatscope0", 31, 1},
    {"ecatscope1", 32, 1},
    {"ecatscope2", 33, 1},
    {"ecatscope3", 34, 1},
};

// G-variables of the height control: its output value and its reference.
constexpr int ThcOutputVariable = 5493;
constexpr int ThcReferenceVariable = 7229;
// sample() does not read a G-variable with a higher number; such a source still takes up its
// trace.
constexpr int MaxSampledGVariable = 31999;
// The height-control input channels 16 and up are ADC inputs 0 and up.
constexpr int ThcFirstAdcChannel = 16;

// A local static is built on first use, so the clock can be set or read at any point of start-up.
// It starts empty, and now() then falls back to the system time.
ZelScope::Clock &clockFunction()
{
    static ZelScope::Clock clock;
    return clock;
}

QString attributeOf(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// Parts separated by ";", or by ":" when the text holds no ";".
QStringList parts(const QString &text)
{
    // "0:500" gives "0" and "500", while "1:2;3" gives "1:2" and "3". An empty text gives one
    // empty part, which readFactor() rejects.
    return text.split(text.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(':'));
}

// "#VARC" the core object's arc-voltage divider, else a number; false for other text.
bool readFactor(const QString &text, double &value)
{
    // On false `value` is left as it was, so callers keep their earlier factor or set their own
    // default.
    if (text == QLatin1String("#VARC")) {
        ZelCNC *cnc = zelCore();
        if (!cnc)
            return false;
        value = cnc->thc_arc_voltage_kv;
        return true;
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    value = number;
    return true;
}

// A whole number in decimal, or with "0x" or "0" in hexadecimal or octal.
bool readTrimmedCInt(const QString &text, int &value)
{
    bool ok = false;
    // Base 0 lets the prefix choose the base: "0x400" is 1024 and "010" is 8. A failed read leaves
    // `value` alone, which is how the base sizes keep their defaults.
    const int number = text.trimmed().toInt(&ok, 0);
    if (ok)
        value = number;
    return ok;
}

} // namespace

void ZelScope::setClock(Clock clock)
{
    clockFunction() = std::move(clock);
}

QDateTime ZelScope::now()
{
    const Clock &clock = clockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

ZelScope::ZelScope(QWidget *parent) : ZelItemsWidget(parent, QString())
{
    build(nullptr);
}

ZelScope::ZelScope(QWidget *parent, QXmlStreamAttributes &attributes)
    : ZelItemsWidget(parent, attributes)
{
    build(&attributes);
}

ZelScope::ZelScope(QWidget *parent, KXmlItem *item_) : ZelItemsWidget(parent, item_)
{
    // The scope reads the item's own attributes; a null item gives a scope without sources, as the
    // plain constructor does.
    build(item_ ? &item_->Attributes : nullptr);
}

ZelScope::~ZelScope()
{
    if (logFile.isOpen())
        logFile.close();
}

void ZelScope::build(QXmlStreamAttributes *attributes)
{
    // The order matters: the default period is set before the attributes may replace it, and the
    // plot must exist before init() reads them, since the zoom and the height are passed on to it.
    sampling = MinSamplingMs;
    plot = new SPlotWidget(this);
    if (attributes)
        init(*attributes);
    orientation = 1;
    // A layout that the base class has already made is kept, and the plot is added to it.
    if (!boxLayout) {
        boxLayout = new QHBoxLayout(this);
        boxLayout->setSpacing(0);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSizeConstraint(QLayout::SetMinimumSize);
    }
    boxLayout->addWidget(plot, 1);
    // The colours must be filled in before setupPlot(), which takes one for each trace.
    init();
    setupPlot();
}

void ZelScope::init()
{
    colours << QStringLiteral("white") << QStringLiteral("cyan") << QStringLiteral("yellow")
            << QStringLiteral("green");
}

void ZelScope::init(QXmlStreamAttributes &attributes)
{
    delete bgRenderer;
    bgRenderer = nullptr;
    const QString background = attributeOf(attributes, "background");
    if (!background.isEmpty()) {
        QString path = QStringLiteral(":/art/buttons-no-theme/") + background +
                       QStringLiteral(".svg");
        // The built-in resource is tried first, then a file of the same name relative to the
        // working directory.
        if (!QFile::exists(path)) {
            qDebug() << path << ": Button image wasn't found in resource. Trying static files.";
            path = QStringLiteral("art/buttons-no-theme/") + background + QStringLiteral(".svg");
        }
        bgRenderer = new QSvgRenderer(path);
        // An unusable image is dropped, so a renderer that is not null holds a valid picture.
        if (!bgRenderer->isValid()) {
            delete bgRenderer;
            bgRenderer = nullptr;
        }
    }
    setFocusPolicy(Qt::NoFocus);

    name = attributeOf(attributes, "name");
    if (name.isEmpty())
        name = attributeOf(attributes, "widget-name");
    exclusive = false;
    if (attributeOf(attributes, "exclusive") == QLatin1String("yes")) {
        exclusive = true;
        bgroup = attributeOf(attributes, "bgroup");
    }

    const QString yrange = attributeOf(attributes, "yrange");
    if (!yrange.isEmpty()) {
        const QStringList limits = parts(yrange);
        // These limits stand unless there are exactly two parts: "0:500" gives 0 to 500, "500"
        // gives 0 to 1000, and "x:500" gives 0 to 500, as each bad number falls back by itself.
        bottom = 0;
        top = 1000;
        if (limits.size() == 2) {
            bool ok = false;
            const int low = limits.at(0).toInt(&ok);
            bottom = ok ? low : 0;
            const int high = limits.at(1).toInt(&ok);
            top = ok ? high : 1000;
        }
        changeZoom(bottom, top);
    }

    const QStringList factors = parts(attributeOf(attributes, "Ky"));
    // Factors beyond the fourth are ignored, and one that does not parse leaves that trace's
    // factor unchanged.
    for (int i = 0; i < qMin(int(MaxTraces), factors.size()); ++i)
        readFactor(factors.at(i), Ky[i]);

    // The sources must be in place before `K` is applied, because setSources() rebuilds the list
    // and with it each source's factor.
    setSources(attributeOf(attributes, "source"));
    double factor = 1.0;
    if (!readFactor(attributeOf(attributes, "K"), factor))
        factor = 1.0;
    for (CScopeSource &source : sources) {
        // `K` scales just the G-variable sources; among the named ones, those of the height
        // control use the factor of their trace from `Ky`.
        if (source.code >= GVariableCode)
            source.factor = factor;
    }

    const QString period = attributeOf(attributes, "sampling");
    if (!period.isEmpty()) {
        bool ok = false;
        const int ms = period.toInt(&ok);
        // A period that is not a number is stored as 0, which showEvent() raises to the minimum
        // when it starts the timer.
        sampling = ok ? qMax(ms, int(MinSamplingMs)) : 0;
    }

    const QString colour = attributeOf(attributes, "bcolor");
    if (!colour.isEmpty()) {
        QPalette palette_ = palette();
        palette_.setBrush(QPalette::All, backgroundRole(), QColor(getCodeColor(colour)));
        setPalette(palette_);
        setAutoFillBackground(true);
    }

    // An item with a position takes no fixed size from its attributes here.
    if (attributeOf(attributes, "position").isEmpty()) {
        int size = 0;
        if (readDecimalInt(attributeOf(attributes, "height"), size)) {
            setFixedHeight(size);
            plot->setFixedHeight(size);
        }
        if (readDecimalInt(attributeOf(attributes, "width"), size))
            setFixedWidth(size);
    }
    baseWidth = 1024;
    baseHeight = 768;
    readTrimmedCInt(attributeOf(attributes, "basewidth"), baseWidth);
    readTrimmedCInt(attributeOf(attributes, "baseheight"), baseHeight);
}

void ZelScope::setSources(const QString &names)
{
    sources.clear();
    traceCount = 0;
    bool skipped = false;
    for (const QString &sourceName : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        CScopeSource source;
        int reserved = 0;
        if (sourceName.startsWith(GVariablePrefix)) {
            int number = 0;
            if (!readDecimalInt(sourceName.mid(GVariablePrefix.size()), number))
                continue;
            // The number is folded into the code, and sample() subtracts GVariableCode to get it
            // back. Codes from GVariableCode upwards therefore mean G-variables.
            source.code = GVariableCode + number;
            reserved = 1;
        } else {
            for (const SourceName &known : SourceNames) {
                if (sourceName == QLatin1String(known.name)) {
                    source.code = known.code;
                    reserved = known.traces;
                    break;
                }
            }
            if (reserved == 0)
                continue;
        }
        // Four trace lists, colours and log columns: a source beyond them is left out.
        if (traceCount + reserved > MaxTraces) {
            if (!skipped)
                qDebug() << "ZelScope: more than four traces, skipped from" << sourceName;
            skipped = true;
            // Going on instead of stopping lets a smaller source still fit: in
            // "multidev-pwm;adc;adc0" the first takes 3 traces, "adc" would need 4 more and is
            // left out, and "adc0" takes the fourth.
            continue;
        }
        sources.append(source);
        traceCount += reserved;
    }
}

void ZelScope::setupPlot()
{
    // The list holds plain pointers, so the old graphs are deleted before it is cleared; otherwise
    // a repeated setup would leak them.
    qDeleteAll(plot->graphs);
    plot->graphs.clear();
    for (QList<double> &trace : traces) {
        trace.clear();
        trace.reserve(TraceLength + 1);
        // Starting with a full row of zeros gives the trace its final length at once, and sample()
        // then drops one old value for each new one.
        for (int i = 0; i < TraceLength; ++i)
            trace.append(0.0);
    }
    if (traceCount == 0)
        return;
    for (int i = 0; i < traceCount && i < MaxTraces; ++i) {
        auto *graph = new SGraph;
        // The graph points at the member list and holds no copy, so values added by sample() show
        // at the next repaint. The list must outlive the graph's use of it.
        graph->values = &traces[i];
        graph->colour = QColor(colours.value(i, QStringLiteral("white")));
        plot->graphs.append(graph);
    }
    plot->xRange = qMakePair(0.0, double(TraceLength));
}

void ZelScope::changeZoom(int a)
{
    // One number gives a range symmetric about zero: 50 becomes -50 to 50.
    changeZoom(-a, a);
}

void ZelScope::changeZoom(int low, int high)
{
    // The whole-number limits are kept beside the plot's own range because a mouse press doubles
    // or halves them.
    bottom = low;
    top = high;
    plot->yRange = qMakePair(double(low), double(high));
    plot->updateRange();
}

void ZelScope::setLog(QString logName)
{
    // Rows still in the buffer belong to the present file, so they are written before the count is
    // reset and the name changes.
    if (logging)
        logWrite();
    logRowCount = 0;
    if (logName.isEmpty()) {
        logging = false;
        return;
    }
    const QString folder = kglobal.profileFolder(kglobal.currentProfile) + QStringLiteral("/log");
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    if (logFile.isOpen())
        logFile.close();
    // The time is appended directly to the given name. The file is not opened here; logWrite()
    // does that when it has rows to write.
    logFile.setFileName(folder + QLatin1Char('/') + logName +
                        now().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    logging = true;
}

void ZelScope::logWrite()
{
    if (!logging) {
        logRowCount = 0;
        if (logFile.isOpen())
            logFile.close();
        return;
    }
    // On failure the row count stays as it is, so the same rows are tried again at the next call.
    if (!logFile.isOpen() && !logFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray text;
    for (int r = 0; r < logRowCount; ++r) {
        text += QString::asprintf("%1.2f\t %1.2f\t %1.2f\t %1.2f\r\n", logBuffer[0][r],
                                  logBuffer[1][r], logBuffer[2][r], logBuffer[3][r])
                    .toLatin1();
    }
    logFile.write(text);
    logRowCount = 0;
    // A successful write allows the warning about dropped rows to appear again for a later
    // failure.
    m_rowsDropped = false;
    // Closing after each batch flushes the rows to the file; the next batch opens it again in
    // append mode and continues at the end.
    logFile.close();
}

void ZelScope::storeLogRow(int filled)
{
    if (logRowCount >= LogBufferRows) {
        // The file has not opened for a while: the buffer keeps its oldest rows.
        if (!m_rowsDropped)
            qDebug() << "ZelScope: log file" << logFile.fileName()
                     << "cannot be opened; further rows are dropped";
        m_rowsDropped = true;
    } else {
        // Traces from `filled` on are written as 0, so each row has the four columns that
        // logWrite() prints.
        for (int k = 0; k < MaxTraces; ++k) {
            logBuffer[k][logRowCount] =
                k < filled && !traces[k].isEmpty() ? traces[k].last() : 0.0;
        }
        ++logRowCount;
    }
    // The test is "at least", not "equal": when the file could not be opened the count stays above
    // the batch size, and each further row tries again.
    if (logRowCount >= LogBatchRows)
        logWrite();
}

void ZelScope::sample()
{
    if (sources.isEmpty())
        return;
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // The limits are ints (read as ints, whatever the plot holds); their span, and a trace
    // shifted by their middle, may pass the int range.
    const qint64 yTop = iround(plot->yRange.second);
    const qint64 yBottom = iround(plot->yRange.first);
    const qint64 range = yTop - yBottom;
    const qint64 mid = (yTop + yBottom) / 2;

    int t = 0;
    bool sampled = false;
    // Shifts one value into the current trace and moves on to the next. Dropping the oldest value
    // first keeps the trace at its length, and values past the fourth trace are ignored.
    const auto push = [&](double value) {
        if (t >= MaxTraces)
            return;
        QList<double> &trace = traces[t];
        if (!trace.isEmpty())
            trace.removeFirst();
        trace.append(value);
        sampled = true;
        ++t;
    };
    // The status is copied once, so the board's ADC and PWM values in this pass come from one
    // record.
    const zelcnc_hw_t status = cnc->lastBoardStatus();
    const auto adc = [&](int n) -> double {
        // The bounds test matters for the height-control sensor, whose input number is computed
        // and can be negative; it then reads as 0.
        return n >= 0 && n < int(sizeof status.adc / sizeof status.adc[0]) ? status.adc[n] : 0;
    };

    for (const CScopeSource &source : qAsConst(sources)) {
        const int code = source.code;
        // The index can already be past the last trace, so neutral values are used there instead
        // of reading beyond the arrays.
        const double ky = t < MaxTraces ? Ky[t] : 1.0;
        const double off = t < MaxTraces ? offset[t] : 0.0;
        if (code >= GVariableCode) {
            const int n = code - GVariableCode;
            if (n >= 0 && n <= MaxSampledGVariable)
                push(cnc->getFVariable(n) * source.factor + off);
            else
                ++t;
            continue;
        }
        switch (code) {
        case MultidevPwm: {
            bool have = false;
            quint16 pwm[3] = {};
            if (cnc->multidevCount() > 0) {
                MarkerDevice *unit = cnc->multidev(0);
                // The queue and its record are read under the mutex; the values are copied out so
                // that the lock is released before they are pushed.
                QMutexLocker lock(&MarkerMutex);
                if (unit && !unit->statusQueue.isEmpty()) {
                    const zelcnc_hw_t *record = unit->statusQueue.first();
                    for (int i = 0; i < 3; ++i)
                        pwm[i] = record->pwm[i];
                    have = true;
                }
            }
            if (have) {
                for (quint16 value : pwm)
                    push(value);
            }
            break;
        }
        case MultidevAdc:
        case Adc:
            ++t;
            break;
        case DataCounter:
            // The first trace shows the core's packet tick, the second the packet count of the
            // first unit, or 0 if its pointer is null.
            push(cnc->packetTick());
            if (cnc->multidevCount() > 0) {
                MarkerDevice *unit = cnc->multidev(0);
                push(unit ? unit->packetCount : 0);
            }
            break;
        case TimeCounter: {
            // Draws a square wave that flips each second: with limits 0 and 1000 it is at 200 in
            // even seconds and at 800 in odd ones.
            const bool even = now().time().second() % 2 == 0;
            push(double(yBottom + (even ? range / 5 : (4 * range) / 5)));
            break;
        }
        case ThcControl:
            // The output is drawn around the middle of the range: with limits 0 and 1000, factor 1
            // and offset 0, an output of 30 appears at 530.
            push(double(iround(cnc->getFVariable(ThcOutputVariable) * ky + off) + mid));
            break;
        case ThcReference:
            push(iround(cnc->getFVariable(ThcReferenceVariable) * ky) + off);
            break;
        case ThcSensor:
            // The sensor is sampled while thc_control[0] is 0. Channel 18 reads ADC input 2, and a
            // channel below 16 gives a negative input, which counts as 0.
            if (cnc->thc_control[0] == 0)
                push(iround(adc(cnc->thc_feedback_source[0] - ThcFirstAdcChannel) * ky) + off);
            break;
        case SpeedXyz:
        case SpeedAbc: {
            DevDrive *drive = cnc->devDrive();
            push(!drive ? 0.0 : code == SpeedXyz ? drive->pathSpeed() : drive->rotarySpeed());
            break;
        }
        default:
            if (code >= MultidevAdc0 && code <= MultidevAdc0 + 4) {
                ++t;
            } else if (code >= Adc0 && code <= Adc0 + 4) {
                push(adc(code - Adc0));
            } else if (code >= Pwm0 && code <= Pwm0 + 7) {
                push(status.pwm[code - Pwm0]);
            } else if (code >= EcatScope0 && code <= EcatScope0 + 3) {
                QVector<qint32> &samples = cnc->ecat_scope_channels[size_t(code - EcatScope0)];
                if (t < MaxTraces) {
                    QList<double> &trace = traces[t];
                    const bool wasEmpty = trace.isEmpty();
                    int added = 0;
                    // Every fourth sample is kept: 10 waiting samples add those at 0, 4 and 8, and
                    // the loop below then removes the 3 oldest values, so the length holds.
                    for (int i = 0; i < samples.size(); i += 4, ++added)
                        trace.append(samples.at(i));
                    for (int i = 0; i < added && !trace.isEmpty(); ++i)
                        trace.removeFirst();
                    if (wasEmpty)
                        trace.clear();
                }
                // The buffer belongs to the core object and is emptied here, so the next pass
                // finds just the samples that arrived since.
                samples.clear();
                sampled = true;
                ++t;
            }
            break;
        }
    }
    // With nothing sampled, neither a log row nor a repaint is due.
    if (!sampled)
        return;
    if (logging)
        storeLogRow(t);
    plot->repaint();
}

void ZelScope::timerEvent(QTimerEvent *event)
{
    // Timers other than the sampling one belong to the base class.
    if (timerId == 0 || event->timerId() != timerId) {
        ZelItemsWidget::timerEvent(event);
        return;
    }
    sample();
}

void ZelScope::mousePressEvent(QMouseEvent *event)
{
    const int x = iround(event->localPos().x());
    const int w = width();
    // At a width of 400, a press left of 100 doubles the limits, one right of 300 halves them, and
    // one between does nothing.
    if (x < w / 4) {
        qDebug() << "ZelScope::mousePressEvent(QMouseEvent* e)  DOWN";
        // Doubling stops at the limit: beyond it the int limits would overflow.
        const auto doubled = [](int value) {
            return int(qBound(qint64(-MaxZoomLimit), 2 * qint64(value), qint64(MaxZoomLimit)));
        };
        changeZoom(doubled(bottom), doubled(top));
    } else if (x > (3 * w) / 4) {
        qDebug() << "ZelScope::mousePressEvent(QMouseEvent* e)  UP";
        // Halving stops here so that the range does not shrink to nothing: a top of 40 becomes 20,
        // and the next press leaves it.
        if (top <= 20)
            return;
        changeZoom(bottom / 2, top / 2);
    }
}

void ZelScope::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    plot->setFixedHeight(height());
}

void ZelScope::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Ending a timer that is still running keeps a second show event from leaving two of them
    // sampling.
    if (timerId != 0)
        killTimer(timerId);
    timerId = startTimer(qMax(sampling, int(MinSamplingMs)), Qt::CoarseTimer);
}

void ZelScope::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (timerId != 0)
        killTimer(timerId);
    // Zero marks that no timer runs, so sampling rests while the widget is hidden and showEvent()
    // has nothing to kill.
    timerId = 0;
}
