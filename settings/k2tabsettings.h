#pragma once

#include <settings/ktreesettings.h>

#include <QHash>
#include <QList>
#include <QPointer>

class KTreeSettingsItem;
class QTimer;

// K2TabSettings: the settings window, a settings tree beside its pages. It makes every
// settings page of the system itself, a step at a time so that opening it never blocks the
// screen: a repeating 20 ms timer runs one step of the build table (k2tabsettings_steps.cpp)
// per tick, steps 1 to 93, after which the timer stops. The table gives each step's pages
// and groups with their place in the tree, their title and how the page is made:
//   - the pages of settings/ by their constructors;
//   - the pages of the folders above settings/ (PLC, process, measure, drawing import) and
//     the general pages built apart ("Network", "Screen", "Colors", "Common", "Shape Library
//     Settings", "Profile") by the factory app/ registers with ZelViewFactories under the
//     page's name (the axis homing pages "Homing X" to "Homing V" under homingPageName);
//   - a page whose class is not built yet is a placeholder NWidget of that name, whose
//     accept does nothing. A named page nobody registered is such a placeholder too.
// The "Visualisation Colors" page is made by the constructor and enters the tree at step 44.
// One second after step 47, initTabs adds one PLC page ("Device PLC / " and the unit's ROM
// name, factory "Device PLC" with the attribute "romfs") per extra unit whose enable
// G-variable 7101 + i is not 0, under "PLC" after "Software PLC".
//
// Every page is a child of the page stack and dies with the window; the build timer is a
// child of the window and the pending initTabs has the window as context, so destroying the
// window mid-build ends both. The "Operator Panel" page hands the core object a copy of its
// key rows (ZelCNC::registerKeyPanel), so the core object never points at the page. Choosing
// an entry shows its page, choosing a group keeps the page on view; until the operator
// chooses, the first page added ("Axes/Motors") is on view. GUI thread.
class K2TabSettings : public KTreeSettings
{
    Q_OBJECT

public:
    // How the window saves a page when it is on view: an SWidget page through its virtual
    // accept, a page of NWidget through its own, a page made by a factory through
    // NWidget::accept (or its invokable accept), and the pages that save through their own
    // buttons not at all.
    enum SaveKind { VirtualAccept, OwnAccept, FactoryAccept, NoSave };

    // The build: one step per StepPeriodMs, LastStep stops the timer; initTabs runs
    // DevicePagesDelayMs after step DevicePagesStep.
    static constexpr int StepPeriodMs = 20;
    static constexpr int LastStep = 93;
    static constexpr int DevicePagesStep = 47;
    static constexpr int DevicePagesDelayMs = 1000;

    // The group names, and the names (factory names and source titles) of the pages the
    // window makes by name.
    static constexpr const char *MacroWizardGroup = "Macro Wizard";
    static constexpr const char *ProbingWizardGroup = "Probing Wizard";
    static constexpr const char *SpecialPurposeGroup = "Special Purpose";
    static constexpr const char *PreferencesGroup = "Preferences";
    static constexpr const char *PlcGroup = "PLC";
    static constexpr const char *MacroListPageName = "Macro List";
    static constexpr const char *ToolChangePageName = "Tool Change";
    static constexpr const char *AtcPotsPageName = "ATC Pots";
    static constexpr const char *ToolsPageName = "Tools";
    static constexpr const char *WorkOffsetsPageName = "Work Offsets";
    static constexpr const char *ParkingPageName = "Parking Coordinates";
    static constexpr const char *MotionPageName = "Motion";
    static constexpr const char *LimitsPageName = "Limits";
    static constexpr const char *NetworkPageName = "Network";
    static constexpr const char *ScreenPageName = "Screen";
    static constexpr const char *ColorsPageName = "Colors";
    static constexpr const char *CommonPageName = "Common";
    static constexpr const char *ShapeLibraryPageName = "Shape Library Settings";
    static constexpr const char *ProfilePageName = "Profile";
    static constexpr const char *AdcJogPageName = "Jog through ADC inputs";
    static constexpr const char *HardPlcPageName = "Hardware PLC";
    static constexpr const char *HardPlcTemplatesPageName = "Hardware PLC Templates";
    static constexpr const char *HardPlcXmlPageName = "Hardware PLC: XML configs";
    static constexpr const char *SoftPlcPageName = "Software PLC";
    static constexpr const char *KeyPanelPageName = "Operator Panel";
    static constexpr const char *GamepadPageName = "Gamepad";
    static constexpr const char *CutchartsPageName = "Cutcharts";
    static constexpr const char *HyperthermComPageName = "Hypertherm Communication";
    static constexpr const char *HyperthermDiagnosePageName = "Hypertherm Diagnostics";
    static constexpr const char *DxfImportSettingsPageName = "DXF import settings";
    static constexpr const char *VisualisationColorsPageName = "Visualisation Colors";
    // The factory of an extra unit's PLC page; the attribute "romfs" carries the unit's ROM
    // name, the page's source set.
    static constexpr const char *DevicePlcPageName = "Device PLC";
    static constexpr const char *RomfsAttribute = "romfs";

    // The factory name of the homing page of axis 0 (X) to 7 (V).
    static QString homingPageName(int axis);

    // One entry of the build table (k2tabsettings_steps.cpp).
    struct Step;

    // Makes the "Visualisation Colors" page and starts the build timer; no page is in the
    // tree yet.
    explicit K2TabSettings(QWidget *parent = nullptr);
    ~K2TabSettings() override;

    // The page of that name (its factory name, or its source title, "Device PLC / a.rom" for
    // a unit's page); null when none was made yet.
    QWidget *page(const QString &name) const;
    // Chooses the entry of the page `name`; false when it has none.
    bool showPage(const QString &name);
    // The page on view; null before the first step.
    QWidget *currentPage() const;
    // How `page` is saved when it is on view (FactoryAccept for a page the table did not
    // make).
    SaveKind saveKind(const QWidget *page) const;

    // The number of the last build step carried out, 0 at construction, and the build timer.
    int buildStep() const { return m_step; }
    QTimer *buildTimer() const { return m_buildTimer; }
    // The extra units' PLC pages, in the order made; not owned.
    QList<QWidget *> devicePlcPages() const;

    // Nothing: the pages fill themselves on their first show.
    void init() {}

public slots:
    // While the window is visible and a page is on view: that page stores its controls
    // (unless it saves through its own buttons), then the main variables document (with a
    // reserve copy) and the PLC hardware document are flagged for the disk writer.
    void accept();
    // One build step: the step number increased and the table's entries of that step made.
    void addTabs();
    // The extra units' PLC pages; nothing without a core object or units.
    void initTabs();
    // The "Hardware PLC" page compiles, saves and flashes all hardware PLC sources; a debug
    // line without that page. Nothing in the system connects it.
    void buildAllHardPLC();

private:
    void addStepEntry(const Step &entry);
    QWidget *makePage(const Step &entry, const QString &name, const QString &title);
    QWidget *makeNamedPage(const QString &name, const QString &title);
    QWidget *makePlaceholder(const QString &name, const QString &title);

    QTimer *m_buildTimer = nullptr;
    int m_step = 0;
    // The current group and sub-group, and the "PLC" group, of the steps so far.
    KTreeSettingsItem *m_group = nullptr;
    KTreeSettingsItem *m_subGroup = nullptr;
    KTreeSettingsItem *m_plcGroup = nullptr;
    // Made by the constructor, a child of the window until step 44 puts it on the stack.
    QPointer<QWidget> m_visualisationColors;
    QList<QPointer<QWidget>> m_devicePlcPages;
    QHash<const QWidget *, SaveKind> m_saveKinds;
};
