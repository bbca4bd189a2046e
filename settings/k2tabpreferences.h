#pragma once

#include <screen/nwidget.h>

#include <array>

class KomboBox;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class ZelCNC;

// K2TabPreferences: the settings page "Common" of the group "Preferences": the character
// encoding of NC files, the NC code folders with their network folders and mirror, the
// library folder, the NC file name extensions, the G04 dwell interval (s), the basic machine
// profile (the machine type), forced homing at the start and after an emergency stop, the
// reset and refresh options, the jogging safety options, the first block size of program
// reading with forced tool radius compensation, the SSD write optimisation and the
// auto-repeat delay and interval of the on-screen keys (ms).
//
// The widgets are built and loaded on the first show only, so edits survive a change of page.
// init loads them from the profile items (the variables document first, else the machine
// builder's "cnc-config.xml", as the start-up reader takes them) and applies several to the
// core object; accept (only while shown) writes the items and applies every value to the core
// object at once. An encoding or machine profile the lists lack is one more entry of its list
// and is kept by a save. The settings window calls init and accept by the page's type.
// Nothing goes to the board. GUI thread.
class K2TabPreferences : public NWidget
{
    Q_OBJECT

public:
    static constexpr int FolderFields = 6;
    static constexpr int ExtensionFields = 9;
    // The encodings offered, and the basic machine profiles in the order of machine types 0
    // to 4.
    static const char *const Encodings[];
    static const char *const MachineProfiles[];

    explicit K2TabPreferences(QWidget *parent = nullptr);

    void init();
    void accept() override;

    QScrollArea *scrollArea = nullptr;
    NWidget *page = nullptr;
    // The widgets, null until the first show.
    KomboBox *encoding = nullptr;
    std::array<QLineEdit *, FolderFields> folders{};
    QLineEdit *networkFolders = nullptr;
    QLineEdit *networkMirror = nullptr;
    QLineEdit *libFolder = nullptr;
    std::array<QLineEdit *, ExtensionFields> extensions{};
    QLineEdit *g04Interval = nullptr;
    QCheckBox *disableKeyboard = nullptr;
    KomboBox *machineProfile = nullptr;
    QCheckBox *forcedHoming = nullptr;
    QLineEdit *homingMacro = nullptr;
    QCheckBox *homingAfterEmergency = nullptr;
    QCheckBox *reloadOnReset = nullptr;
    QCheckBox *clearRotation = nullptr;
    QCheckBox *resetToolNumber = nullptr;
    QCheckBox *servoFaultBlocksJogging = nullptr;
    QSpinBox *firstBlockSize = nullptr;
    QCheckBox *forcedRadiusCompensation = nullptr;
    QCheckBox *stopStepJog = nullptr;
    QCheckBox *writeOptimisation = nullptr;
    QSpinBox *autoRepeatDelay = nullptr;
    QSpinBox *autoRepeatInterval = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void loadExtensions(const QString &filter);
    void loadFolders(ZelCNC &cnc);
    void storeFolders(ZelCNC &cnc);
    QString extensionFilter() const;
};
