#pragma once

#include <settings/ktreesettings.h>

class KTreeSettingsItem;

// K2TabSettings: the settings window, a settings tree beside its pages. At the top level stand
// the machine's pages "ATC Pots", "Tools", "Work Offsets", "Parking Coordinates", "Motion",
// "Limits", "Network" and "Screen" (with "Colors" below it), the group "Preferences" ("Common",
// "Shape Library Settings", "Profile"), then the macro wizard groups "Macro Wizard", "Probing
// Wizard" and "Special Purpose" and the page "Macro List". Each page is made once, with the
// window as parent, by the factory registered with ZelViewFactories under its name (the axis
// homing pages "Homing X" to "Homing V" are titled with the translated "Homing" and the axis
// letter); a name nobody registered gets no entry, and "Preferences" is listed only when one
// of its pages is. A page joins the window by registering its factory under its name here;
// a page of a name not listed here is one addPage call in addTabs. Choosing an entry shows its
// page; a group leaves the page shown. GUI thread.
class K2TabSettings : public KTreeSettings
{
    Q_OBJECT

public:
    // The group names, and the name of the page that stands at the top.
    static constexpr const char *MacroWizardGroup = "Macro Wizard";
    static constexpr const char *ProbingWizardGroup = "Probing Wizard";
    static constexpr const char *SpecialPurposeGroup = "Special Purpose";
    static constexpr const char *MacroListPageName = "Macro List";
    // The factory name and title of the tool change page.
    static constexpr const char *ToolChangePageName = "Tool Change";
    // The factory names and titles of the machine's pages, and their group.
    static constexpr const char *AtcPotsPageName = "ATC Pots";
    static constexpr const char *ToolsPageName = "Tools";
    static constexpr const char *WorkOffsetsPageName = "Work Offsets";
    static constexpr const char *ParkingPageName = "Parking Coordinates";
    static constexpr const char *MotionPageName = "Motion";
    static constexpr const char *LimitsPageName = "Limits";
    static constexpr const char *NetworkPageName = "Network";
    static constexpr const char *ScreenPageName = "Screen";
    static constexpr const char *ColorsPageName = "Colors";
    static constexpr const char *PreferencesGroup = "Preferences";
    static constexpr const char *CommonPageName = "Common";
    static constexpr const char *ShapeLibraryPageName = "Shape Library Settings";
    static constexpr const char *ProfilePageName = "Profile";

    // The factory name of the homing page of axis 0 (X) to 7 (V).
    static QString homingPageName(int axis);

    explicit K2TabSettings(QWidget *parent = nullptr);

    // The page made by the factory of `name`; null when none was made.
    QWidget *page(const QString &name) const;
    // Chooses the entry of the page `name`; false when it has none.
    bool showPage(const QString &name);
    // The page shown; null until an entry with a page is chosen.
    QWidget *currentPage() const;

public slots:
    // While the window is visible: the page shown stores its controls (NWidget::accept, or
    // the invokable accept() of a page of another kind), and that page only; then the main
    // variables document (with a reserve copy) and the PLC hardware document are saved.
    void accept();

private:
    void addTabs();
    KTreeSettingsItem *addGroup(const char *name);
    // The page of the factory `name` made and listed under `title`; null when none was made.
    KTreeSettingsItem *addNamedPage(KTreeSettingsItem *parent, const QString &name,
                                    const QString &title);
    QWidget *makeNamedPage(const QString &name);

    // The empty page shown until a page is chosen.
    QWidget *m_none = nullptr;
};
