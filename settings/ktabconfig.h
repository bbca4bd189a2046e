#pragma once

#include <QTabWidget>

class KSvgButton;
class MessageWidget;

// KTabConfig: the settings page of the screen container. So far it holds its log tab, a
// MessageWidget, and the settings pages that this folder and later ones register with
// ZelViewFactories, each made once on a tab of its name, in this order: "Cutcharts" (of the
// group "Technology", after "Gas/Oxyfuel"), "Hypertherm Communication", "Hypertherm
// Diagnostics", then "Jog through ADC inputs", the PLC pages "Hardware PLC", "Hardware PLC
// Templates" (made after the page it loads into) and "Software PLC", and the panel pages
// "Operator Panel" and "Gamepad", then the settings window behind the settings password,
// "Macro Wizard" (K2ASettings holding K2TabSettings, made always), then "DXF import settings".
// A Save button in the tab bar's corner has the page shown write itself back (the settings
// window's shown page through K2ASettings::save, once). selectPlc shows the hard-PLC builder
// page; selectCnc has no tab of its own yet and shows the first tab. GUI thread.
class KTabConfig : public QTabWidget
{
    Q_OBJECT

public:
    // The factory name of the cut chart settings page, also its tab's title.
    static constexpr const char *CutchartsPageName = "Cutcharts";
    // The factory names and tab titles of the power-supply pages.
    static constexpr const char *HyperthermComPageName = "Hypertherm Communication";
    static constexpr const char *HyperthermDiagnosePageName = "Hypertherm Diagnostics";
    // The factory names and tab titles of the jog, PLC and panel pages.
    static constexpr const char *AdcJogPageName = "Jog through ADC inputs";
    static constexpr const char *HardPlcPageName = "Hardware PLC";
    static constexpr const char *HardPlcTemplatesPageName = "Hardware PLC Templates";
    static constexpr const char *SoftPlcPageName = "Software PLC";
    static constexpr const char *KeyPanelPageName = "Operator Panel";
    static constexpr const char *GamepadPageName = "Gamepad";
    // The tab title (and object name) of the settings window.
    static constexpr const char *MacroWizardPageName = "Macro Wizard";
    // The factory name and tab title of the drawing-import settings page.
    static constexpr const char *DxfImportSettingsPageName = "DXF import settings";
    // The factory name and tab title of the camera page (made only while a camera exists).
    static constexpr const char *CameraPageName = "Camera";

    // The log tab, then a tab for each registered settings page; the Save button in the
    // corner of the tab bar.
    explicit KTabConfig(QWidget *parent = nullptr);

    MessageWidget *logView() const { return m_log; }
    // The Save button ("save-cfg", as high as the tab bar, at most the core object's tab icon
    // size). A settings window that takes the tab over takes this button with it.
    KSvgButton *saveButton() const { return m_save; }

public slots:
    void selectCnc();
    void selectPlc();
    void selectLog();
    // The page shown writes itself back (NWidget::accept; a page of another kind has nothing
    // to write), then the profile documents are flagged for saving. The Save button's release.
    void save();

protected:
    // A key press of the settings tab goes to the profile's hot keys first; one they take
    // goes no further.
    void keyPressEvent(QKeyEvent *event) override;

private:
    MessageWidget *m_log = nullptr;
    // The hard-PLC builder page, when one was made.
    QWidget *m_plcPage = nullptr;
    KSvgButton *m_save = nullptr;
};
