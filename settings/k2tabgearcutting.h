#pragma once

#include <settings/kscrolledpage.h>

class QLineEdit;
class QSpinBox;

// K2TabGearCutting: the settings page "Gear Cutting", where the board synchronises the linear
// axis V and the rotation axis A with an encoder input: the encoder channel (0 to 7), the
// synchronisation filter (1 to 512) and the two axes' ratios, kept in "cnc-gear-cutter-cfg"
// and in the core object's gear settings.
//
// The controls are built and loaded once, on the first show. accept (only while shown) writes
// the item and the core object's settings and sends stage 13 of the board configuration,
// which carries the gear settings from firmware 17 on. A ratio that does not read as a number
// keeps its stored text and the value in force: a ratio of 0 would stop the synchronised
// axis. GUI thread.
class K2TabGearCutting : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *ConfigItem = "cnc-gear-cutter-cfg";

    explicit K2TabGearCutting(QWidget *parent = nullptr);

    void accept() override;

    // The controls, null until the first show.
    QSpinBox *encoder = nullptr;
    QSpinBox *syncFilter = nullptr;
    QLineEdit *linearRatio = nullptr;
    QLineEdit *rotationRatio = nullptr;

public slots:
    // Loads the item into the controls and the core object's gear settings.
    void init();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
