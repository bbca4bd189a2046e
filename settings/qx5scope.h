#pragma once

#include <settings/kscrolledpage.h>

#include <QStringList>

#include <array>

class KomboBox;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;

// QX5Scope: the drive scope of the analogue closed-loop page, placed below its motor table.
// For each of the eight motor channels the operator picks whether the board samples its
// position error and its speed-control signal, each trace in a colour of its own, at a rate of
// 1 to 30 samples per second; the zoom is the plot's value range.
//
// The profile item "cnc-qx5-scope-config" keeps "sampling-rate" (the rate as typed), "zoom"
// and "colors" (the sixteen colour names, each followed by ";": the position error traces of
// channels 0 to 7, then the speed traces); the trace boxes are not stored, so every scope
// starts sampling nothing. The constructor loads the item and, when there is one, tells the
// board to stop sampling; accept (only while shown) stores the item and sends the channel
// masks and the sampling period. GUI thread.
class QX5Scope : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Channels = 8;
    static constexpr int Traces = 2 * Channels;
    static constexpr int MinZoom = 10;
    static constexpr int MaxZoom = 10000;
    static constexpr int MaxRate = 30;
    static constexpr int DefaultRate = 10;
    static constexpr const char *ItemName = "cnc-qx5-scope-config";

    explicit QX5Scope(QWidget *parent = nullptr);

    // The colours a trace may take, in the selectors' order.
    static QStringList colorNames();

    // Loads the item and stops the board's sampling.
    void init();
    void accept();

    // Bit j: the position error (speed signal) of motor channel j is chosen.
    quint32 positionErrorMask() const;
    quint32 speedMask() const;

    QSlider *zoom = nullptr;
    QLineEdit *rate = nullptr;
    // Boxes 0 to 7 the position errors of channels 0 to 7, 8 to 15 their speed signals; the
    // colour selectors in the same order.
    std::array<QCheckBox *, Traces> traceBoxes{};
    std::array<KomboBox *, Traces> colors{};
    QButtonGroup *traceGroup = nullptr;

private:
    // The rate edit as samples per second, the edit corrected to what it names.
    int acceptedRate();
};
