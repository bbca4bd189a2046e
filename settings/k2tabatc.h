#pragma once

#include <machine/ktoolmanager.h>
#include <settings/kscrolledpage.h>
#include <settings/pot_cfg_struct_t.h>

#include <QButtonGroup>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <array>

class QGridLayout;
class QLineEdit;
class QSpinBox;
class ZelCNC;

// K2TabATC: the settings page "ATC Pots", on which the operator sets up the automatic tool
// changer's pots: their number (at most KToolManager::MaxPots), the tip names and materials
// to choose from, and per pot the tool, position, maximum work time, tip, material, identifier
// and diameter. It shows each pot's broken flag, last length and work time (kept current while
// shown) and resets a pot, after asking, once a new tool is installed.
//
// The page works on the pots of the core object's KToolManager and writes "cnc-atc-config" and
// the pots' "cnc-gvariable-" items. The settings window makes it once, with the window as
// parent; the rows are made on the first show, and every show reloads the pots from the
// profile (discarding edits not accepted). GUI thread.
class K2TabATC : public KScrolledPage
{
    Q_OBJECT

public:
    // The grid row of the first pot.
    static constexpr int FirstPotRow = 4;

    explicit K2TabATC(QWidget *parent = nullptr);
    ~K2TabATC() override;

    // Rebuilds the pots from the profile and shows them.
    void init();
    // While the page is shown: the rows into the pots, their G-variables and the profile.
    void accept() override;

    // Made on the first show.
    QSpinBox *potCount = nullptr;
    QLineEdit *toolTips = nullptr;
    QLineEdit *materials = nullptr;
    // One row per pot shown, in pot order.
    QList<pot_cfg_struct_t> rows;

public slots:
    // Asks whether a new tool was installed in pot `t` (0-based).
    void resetTool(int t);
    void resetToolConfirmed();
    // The work times of the rows from their G-variables, where they changed.
    void refreshData();
    // The rows rebuilt for the number of pots (the argument is not read).
    void loadPots(int);
    // Missing pots made in the manager, then the rows filled from the pots.
    void loadPotsData();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void build();
    void addRow(int index);
    void deleteRows();
    KToolManager *manager() const;
    ZelCNC *core() const;

    QTimer m_refresh;
    QButtonGroup m_resets;
    int m_pendingReset = -1;
    QGridLayout *m_grid = nullptr;
    // What init read from "cnc-atc-config", one entry per pot: the pots the operator adds by
    // raising their number take these.
    QStringList m_tools;
    QList<bool> m_broken;
    QStringList m_tips;
    QStringList m_materials;
    QStringList m_ids;
    QStringList m_diameters;
    QList<int> m_maxTimes;
    // The choices of the rows' combo boxes.
    QStringList m_tipNames;
    QStringList m_materialNames;
    // The work time last shown per pot, s; below 0 before the first refresh.
    std::array<int, KToolManager::MaxPots> m_shownTimes;
};
