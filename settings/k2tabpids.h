#pragma once

#include <settings/kscrolledpage.h>

#include <array>

class QCheckBox;
class QGridLayout;
class QLineEdit;

// K2TabPIDs: the settings page "PWM PIDs": the six PID loops the board's PLC runs on PWM
// outputs, each with its enable, the gains K0, K (task gain), P, I and D, a dead zone, the
// control minimum and maximum and the sensor offset and ratio (1/1024). A loop is the profile
// item "autogas-pid-config-%d" (attributes as typed, "enabled" "yes"/"no") and the core
// object's PID channel record of the same number; the older layout of one item per parameter
// ("autogas-pid-config-%d-K0" ...) is taken over on load, where its values win, and removed on
// accept.
//
// The controls are built on the first show and loaded on every show, which also refreshes the
// run-time records without sending them; accept (only while shown) writes the items and sends
// every enabled PID channel to the board. GUI thread.
class K2TabPIDs : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *PageName = "PWM PIDs";
    static constexpr int Loops = 6;
    static constexpr int Fields = 10;
    // The profile attributes (and older item suffixes) of the line edits, in column order.
    static const char *const FieldNames[Fields];
    // A missing item's texts.
    static const char *const Defaults[Fields];

    explicit K2TabPIDs(QWidget *parent = nullptr);

    // Takes over the older one-item-per-parameter layout.
    void importOldStyle();
    // Copies the controls into the core object's PID channel records 0 to 5.
    void updateValues();
    void accept() override;

    QGridLayout *grid = nullptr;
    std::array<QCheckBox *, Loops> enabled{};
    // The line edits of loop i, field f: fields[i][f].
    std::array<std::array<QLineEdit *, Fields>, Loops> fields{};

public slots:
    void init();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
};
