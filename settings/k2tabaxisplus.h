#pragma once

#include <screen/swidget.h>

#include <array>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class SLabel;
class ZelCNC;

// K2TabAxisPlus: the settings page "AxisPlus (H-Height, F-Focus)" of the two extra axes, the
// height axis H (extra axis 0, column 1) and the focus axis F (extra axis 1, column 2): per axis
// whether it is enabled, its pulses per unit and the inputs of its two hard limits (0 to 160),
// and the focus axis's travel as the laser head settings give it (mm). The grid lies on the page
// itself. Every show reads the core object's extra-axis records, so what the axes and motors page
// accepted shows at once and edits not accepted are dropped; accept (only while shown) writes the
// items "cnc-controller-axes-plus1-configuration" and "...plus0-configuration" (their other
// attributes kept) and the records, then sends the laser head configuration. The settings window
// owns the page. GUI thread.
class K2TabAxisPlus : public SWidget
{
    Q_OBJECT

public:
    static constexpr int ExtraAxes = 2;
    static constexpr int LastLimitInput = 160;

    explicit K2TabAxisPlus(QWidget *parent = nullptr);

    // The extra-axis records into the controls; nothing before the first show.
    void init() override;
    // The controls into the items and records, focus axis first, then to the board.
    void accept() override;

    // The controls, by extra axis (0 height, 1 focus).
    QGridLayout *axesGrid = nullptr;
    std::array<QCheckBox *, ExtraAxes> enabled{};
    std::array<QLineEdit *, ExtraAxes> pulses{};
    std::array<QSpinBox *, ExtraAxes> limitMin{};
    std::array<QSpinBox *, ExtraAxes> limitMax{};
    std::array<SLabel *, ExtraAxes> softLimits{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void acceptAxis(ZelCNC &cnc, int axis);

    // The hard-limit inputs the last show loaded, by axis and end (0 lower, 1 upper), and
    // whether the operator changed the box since: a record without an input (-1) shows as 0, and
    // keeps -1 unless the box is changed.
    std::array<std::array<int, 2>, ExtraAxes> m_loadedLimit{};
    std::array<std::array<bool, 2>, ExtraAxes> m_limitEdited{};
};
