#pragma once

#include <machine/ktoolmanagerbase.h>
#include <machine/ktoolpot.h>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class ZelCNC;

// KToolManager: the model of the automatic tool changer and of tool life. It owns the pots
// (KToolPot), finds the pot of the tool in use, adds work time to it while the board reports a
// working state (G-variable 6060 18 or 19) and publishes the pots through G-variables and the
// string variables the core object asks for. The core object makes one through
// ZelHelperFactories and owns it; its tool changer reader (ZelCNC::tabatc_init) fills the pots,
// and the settings pages and the tool card work on them through the members below. Pot indexes
// are 0-based, pot numbers (setSelectedPot, nextTipName) 1-based. GUI thread, no locks.
//
// Pot i owns G-variables 6120 + 10 * i (work time, s) and 6121 + 10 * i to 6123 + 10 * i (X, Y,
// Z position); the numbers above that block have other meanings, so the model keeps at most
// MaxPots pots.
class KToolManager : public QObject, public KToolManagerBase
{
    Q_OBJECT

public:
    // A monotonic clock in milliseconds; only the differences between its readings count.
    using ElapsedClock = std::function<qint64()>;

    static constexpr int MaxPots = 40;
    // The work-time tick, ms.
    static constexpr int TickMs = 250;
    // G-variables of the model.
    static constexpr int PotVariables = 6120;
    static constexpr int ToolVariable = 5400;
    static constexpr int CurrentPotVariable = 5800;
    static constexpr int StateVariable = 6060;
    static constexpr int SelectedProgressVariable = 9635;
    static constexpr int SelectedNumberVariable = 9638;
    // "No pot selected".
    static constexpr int NoSelection = 10000;

    // `core` is the core object being built: it is not reached before the first call in.
    // Without a clock the manager reads a QElapsedTimer of its own. Starts the 250 ms tick.
    explicit KToolManager(ZelCNC *core, ElapsedClock clock = ElapsedClock(),
                          QObject *parent = nullptr);
    ~KToolManager() override;

    ZelCNC *core() const { return m_core; }

    // The pots, position = potIndex.
    const QList<KToolPot *> &ToolPotList() const { return m_pots; }
    // Pot `index`, null outside the list.
    KToolPot *pot(int index) const;
    // The tip names a pot's tip steps through.
    const QStringList &tipNames() const { return m_tipNames; }
    // The pot selected on a tool card (NoSelection before any), the pot of the tool in use
    // (-1 for none).
    int selectedPot() const { return m_selectedPot; }
    int currentPot() const { return m_currentPot; }

    // KToolManagerBase.
    void clearTools() override;
    void setToolNames(const QStringList &names) override;
    // A new pot at the end of the list; refused (with a debug line) once MaxPots are held.
    void appendPot(const tool_pot_t &pot) override;
    void toolChanged(int tool) override;
    void clearCurrentToolWorkTime() override;
    void clearSelectedToolWorkTime() override;
    QString getCurrentToolID() const override;
    QString getCurrentToolName() const override;
    QString getCurrentToolMaterial() const override;
    QString getCurrentToolDiamter() const override;
    QString getCurrentToolWorkTime() const override;
    QString getCurrentToolMaxTime() const override;
    QString selectedToolId() const override;
    QString selectedToolName() const override;
    QString selectedToolMaterial() const override;
    QString selectedToolDiameter() const override;
    QString selectedToolWorkTime() const override;
    QString selectedToolNumber() const override;
    // Percent of its maximum time that the current tool's pot has worked; 0 without one.
    double getCurrentToolProgress() const override;

    // The first unbroken pot holding `tool`, -1 when none.
    int getPot(int tool) const;
    // G-variable 6120 + 10 * currentPot rounded, s; 0 without a current pot.
    int getCurrentWorkingTime() const;
    // Percent of its maximum time that pot `index` has worked (over 100 once outworked; 0 for
    // a maximum of 0 and outside the list).
    int getToolProgress(int index) const;
    int selectedToolProgress() const;
    // Selects pot `number` (1-based): G-variables 9635 (its progress) and 9638 (the number).
    void setSelectedPot(int number);
    // Steps pot `number`'s tip to the tip name after `tip` (the first after the last or for a
    // name not listed), then saves pots and tools.
    void nextTipName(int number, const QString &tip);
    // The pots' positions into their G-variables and value items, the rest into the
    // attributes of "cnc-atc-config".
    void saveToolPots();
    // Length, radius and diameters of every configured tool into the tool table and the items
    // of the tools document, the items without "min" and "max".
    void saveTools();
    // Takes the bounds ("min" and "max") off the item `name`, so that a tool's value as measured
    // or typed is stored unclamped; nothing when there is no item.
    void unbindItem(const QString &name);
    // The pots are read live; there is nothing to refresh.
    void refreshTools() {}

    // One work-time tick: what the 250 ms timer runs.
    void tick();

    // Seconds as "%2d:%02d:%02d" (hours may pass 99).
    static QString timeText(double seconds);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // The pot of the current tool (G-variable 5400): pot t - 1 for tool t of 1 to 99 (the
    // tool table's pot index), null otherwise.
    KToolPot *currentToolPot() const;
    KToolPot *selected() const { return pot(m_selectedPot); }

    ZelCNC *m_core;
    QList<KToolPot *> m_pots;
    QStringList m_tipNames;
    int m_selectedPot = NoSelection;
    int m_currentPot = -1;
    QElapsedTimer m_elapsed;
    ElapsedClock m_clock;
    qint64 m_lastTick = 0;
    int m_timer = 0;
};
