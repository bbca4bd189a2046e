#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ZelCNC;
struct xhc_data_t;

// XStandAlone: the wireless pendant's stand-alone menus, pages drawn on the PHB04B's four-line
// display (XHCLines: 11 characters on line 1, 16 on lines 2 to 4) and driven by its keys and
// wheel, so that the operator at the machine can load a job from the first job folder, start
// it, home, reset work offsets, probe the surface and lift the spindle. The core object makes
// one without parent, handing itself as `core`, and keeps it for its lifetime; its pendant
// glue (ZelCNC::checkXHC) hands the keys and wheel turns to the handlers, and the pendant
// driver draws with displayHandler while the menus are active. Nothing in the program opens
// the menus yet: whatever sets `menuActive` and a mode from 1 to 21 calls fillFiles first.
// GUI thread.
class XStandAlone : public QObject
{
    Q_OBJECT

public:
    // Fills the menu entries; everything else 0 or empty. Without a core object the handlers
    // still draw and change pages, but run, load and write nothing.
    explicit XStandAlone(ZelCNC *core, QObject *parent = nullptr);

    // Draws the current mode into XHCLines.
    void displayHandler();
    // A pendant key while the menus take the keys (modes other than 0, 7 and 8); true when it
    // was consumed. False while not active.
    bool keyPressHandler(int key);
    // A pendant key on the main display, offered before the pendant's key bindings (`event`
    // is the pendant's event, may be null); true when it was consumed. Acts only while active
    // and for the pendant model 0xEB91.
    bool keyPressHandler0(int key, const xhc_data_t *event);
    // A wheel turn from `lastCount` to `count` offered while active; true when it was taken.
    bool wheelHandler(int lastCount, int count);
    // Leaves the menus; `mode` is not used. Writing G-variable 8160 calls it.
    void setDisplayMode(int mode);
    // Leaves the menus when the selected menu entry is 0, 1 or 2.
    void startMenu();
    // The file list read again from the first job folder ("cnc-dnc-folder"; "~" the home
    // folder): its plain files by name, ignoring case. A changed list selects its first file.
    void fillFiles();

    // The files of `folder` and the selected one (an index into `files`).
    QStringList files;
    QString folder;
    int selectedFile = 0;
    // Non-zero while the menus own the display and the keys; the pendant settings reader
    // sets it to 0.
    int menuActive = 0;
    // Non-zero: the main page shows machine coordinates, else work coordinates.
    int machineCoordinates = 0;
    // The page shown, 0 to 21.
    int mode = 0;
    // "Reset Program", "Lift:" and "Power Off", and the selected one.
    QStringList menuEntries;
    int selectedMenuEntry = 0;

private:
    // The pendant driver's page, the mode and the active flag back to 0, and G-variable 8160
    // to 0 without its side effect.
    void leave();
    // The lines run as a short program.
    void run(const QStringList &lines);
    // The selected file loaded as the job, then the menus left; nothing when it is not listed.
    void loadSelectedFile();
    bool selectedFileListed() const;
    // The selected file one place back (`step` -1) or on (+1); false at the end of the list.
    bool stepFile(int step);
    void changeLift(double delta);
    void drawMain();
    void drawFiles();
    void drawMenu();
    // The Shift jog modifier's mark: "*" or a blank.
    QString mark() const;

    // G-variables: the display mode and the lift height (units).
    static constexpr int DisplayModeVariable = 8160;
    static constexpr int LiftHeightVariable = 7020;
    // The menu entry that shows the lift height.
    static constexpr int LiftEntry = 1;

    ZelCNC *m_core;
};
