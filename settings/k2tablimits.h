#pragma once

#include <screen/nwidget.h>

#include <array>

class KomboBox;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;

// K2TabLimits: the settings page "Limits": for the axes X to V the soft limits (work area
// minimum and maximum in the axis's units, mm on a metric machine, and which axes are
// soft-limited), the hard limit switches of both directions (enable, input 0 to 159, normally
// opened or closed), and the jog slow-down zone near the soft limits for X to C (distance in
// the axis's units, speed in percent). Row V keeps its items under the letter "w". The widgets
// are built on the first show; every show reloads them from the profile items and sends the
// enabled switches to the board again. accept (only while shown) writes the items, sets the
// core object's soft-limit, hard-limit and slow-down state and pushes the soft limits 3000 ms
// later. The settings window calls init and accept by the page's type. GUI thread.
class K2TabLimits : public NWidget
{
    Q_OBJECT

public:
    static constexpr int Rows = 8;
    // The slow-down zone covers X to C; U and V jog at full speed near their limits.
    static constexpr int ZoneAxes = 6;

    explicit K2TabLimits(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    QButtonGroup *negativeGroup = nullptr;
    QButtonGroup *positiveGroup = nullptr;
    // The widgets, null until the first show.
    QCheckBox *softLimitsEnabled = nullptr;
    std::array<QCheckBox *, Rows> axisEnabled{};
    std::array<QLineEdit *, Rows> minimum{};
    std::array<QLineEdit *, Rows> maximum{};
    std::array<QCheckBox *, Rows> negativeEnabled{};
    std::array<QSpinBox *, Rows> negativeInput{};
    std::array<KomboBox *, Rows> negativeLevel{};
    std::array<QCheckBox *, Rows> positiveEnabled{};
    std::array<QSpinBox *, Rows> positiveInput{};
    std::array<KomboBox *, Rows> positiveLevel{};
    QCheckBox *jogSlowDown = nullptr;
    std::array<QSpinBox *, ZoneAxes> slowDownValue{};
    std::array<QLineEdit *, ZoneAxes> slowDownDistance{};

public slots:
    void changeSoftLimits();
    void changeSlowDown();
    void changeLimitEnabled(unsigned k);
    void changeMin(int k);
    void changeMax(int k);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void loadSwitch(int side, int k);
    void storeSwitch(int side, int k);
};
