#pragma once

#include <settings/kscrolledpage.h>

#include <QStringList>
#include <array>

class KomboBox;
class QCheckBox;
class QSpinBox;

// K2TabMultidevPidCfg: the extra devices' "PID Config" tab: six named PID configurations
// ("multidev-pid-config-1" to "-6"), each enabled or not, a PID name and fourteen integer
// values. A device's PID channel takes the configuration whose name it names.
//
// The page reads the profile once, when it is made. accept, only while the tab is on view,
// writes all six items, copies the values of each enabled configuration into the core object's
// live configurations of the same number (not the name: a renamed configuration reaches the
// channels at the next profile load) and has every running unit send its attached
// configurations again. GUI thread.
class K2TabMultidevPidCfg : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int Configs = 6;
    static constexpr int Fields = 14;
    static constexpr int Highest = 4096;

    explicit K2TabMultidevPidCfg(QWidget *parent = nullptr);

    // The attributes of the fourteen values, in the order of the page's rows.
    static QStringList fieldAttributes();
    // The row of the value stored under `attribute`, -1 for none.
    static int field(const QString &attribute);

    void init();
    void accept() override;

    std::array<QCheckBox *, Configs> enabled{};
    std::array<KomboBox *, Configs> name{};
    std::array<std::array<QSpinBox *, Fields>, Configs> values{};

public slots:
    void checkEnabled();

private:
    void copyToLiveConfigs(int config);
};
