#pragma once

#include <settings/kscrolledpage.h>

#include <QList>
#include <QStringList>

#include <array>

class KSvgButton;
class KomboBox;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;
class SPlotWidget;

// QX5Scope: the drive scope of the analogue closed-loop page, placed below its motor table.
// For each of the eight motor channels the operator picks whether the board samples its
// position error and its speed-control signal, each trace in a colour of its own, at a rate of
// 1 to 30 samples per second; the zoom is the plot's value range. Beside the plot, jog buttons
// for X to C (U and V are shown but jog nothing) and servo on and off, so an axis can be moved
// and its response watched while the loop is tuned.
//
// The profile item "cnc-qx5-scope-config" keeps "sampling-rate" (the rate as typed), "zoom"
// and "colors" (the sixteen colour names, each followed by ";": the position error traces of
// channels 0 to 7, then the speed traces); the trace boxes are not stored, so every scope
// starts sampling nothing. The constructor loads the item and, when there is one, tells the
// board to stop sampling; every change of the boxes or colours sends the masks and the period;
// accept (only while shown) stores the item and sends them again.
//
// One scope at a time: `qx5scope` points at it from construction to destruction, and the
// sample packets reach it through addScopeData. Owned by its host page. GUI thread.
class QX5Scope : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Channels = 8;
    static constexpr int Traces = 2 * Channels;
    // Samples each trace keeps; the oldest goes when a new one comes.
    static constexpr int Samples = 500;
    static constexpr int MinZoom = 10;
    static constexpr int MaxZoom = 10000;
    // Samples per second the board takes at most and at least.
    static constexpr int MaxRate = 30;
    static constexpr int MinRate = 1;
    static constexpr int DefaultRate = 10;
    // Milliseconds between samples when the rate edit holds no number.
    static constexpr int DefaultPeriod = 100;
    static constexpr int ButtonSide = 60;
    static constexpr const char *ItemName = "cnc-qx5-scope-config";

    explicit QX5Scope(QWidget *parent = nullptr);
    ~QX5Scope() override;

    // The colours a trace may take, in the selectors' order.
    static QStringList colorNames();

    // Loads the item and stops the board's sampling.
    void init();
    void accept();

    // Bit j: the position error (speed signal) of motor channel j is chosen.
    quint32 positionErrorMask() const;
    quint32 speedMask() const;

    // One packet's samples: `length` bytes of signed 32-bit little-endian values, one per
    // chosen trace in buffer order. A packet holding fewer samples than traces are chosen is
    // dropped whole (with a debug line); bytes beyond them are ignored.
    void addSamples(const unsigned char *data, int length);

    QSlider *zoom = nullptr;
    QLineEdit *rate = nullptr;
    // Boxes 0 to 7 the position errors of channels 0 to 7, 8 to 15 their speed signals; the
    // colour selectors in the same order.
    std::array<QCheckBox *, Traces> traceBoxes{};
    std::array<KomboBox *, Traces> colors{};
    QButtonGroup *traceGroup = nullptr;
    SPlotWidget *plot = nullptr;
    // Buffer n holds the n-th chosen trace: the chosen position errors by channel, then the
    // chosen speed signals by channel; values in board units, oldest first.
    std::array<QList<double>, Traces> samples;
    // Plus buttons X to V have the jog ids 0 to 7, minus buttons 8 to 15.
    std::array<KSvgButton *, Channels> plusButtons{};
    std::array<KSvgButton *, Channels> minusButtons{};
    QButtonGroup *jogGroup = nullptr;
    KSvgButton *servoOn = nullptr;
    KSvgButton *servoOff = nullptr;

public slots:
    void setupPlot();
    void changeZoom(int z);
    void jbuttonPressed(int button);
    void jbuttonReleased(int button);

protected:
    // Shows a packet's samples at once: repaints the plot.
    virtual void repaintPlot();

private:
    // The rate edit as samples per second for accept: no number counts as the default, one
    // out of range as its nearer limit, the edit corrected to what it names.
    int acceptedRate();
    // The period for a rate edit that is not limited above: milliseconds between samples,
    // the default when the edit holds no number; a rate below 1 counts as 1.
    int unlimitedPeriod();
    // The masks and the reserved words of the scope, and the same four of the core object.
    quint32 m_positionErrorMask = 0;
    quint32 m_speedMask = 0;
    std::array<quint32, 2> m_reserved{};
};

// The scope on view, or null.
extern QX5Scope *qx5scope;

// The core object's receiver of the sample packets (machine/scopedatasink.h): hands them to
// the scope while it exists and is visible, otherwise drops them.
void addScopeData(const unsigned char *data, int length);
