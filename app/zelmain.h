#pragma once

#include <QString>
#include <QStringList>

// The program's start, as main runs it step by step on the GUI thread. The steps are separate
// functions so that the start-up tests can run them in the test's own application.

// The letters of the command line: those that take a value and the flags.
extern const char ValueLetters[];
extern const char FlagLetters[];

// What the options decide beyond the globals that applyOptions sets.
struct zel_start_options_t {
    // -v was applied: the version is printed and main returns 0.
    bool versionPrinted = false;
    // -C
    bool factoryDefaults = false;
    // -G: the display mode.
    QString displayMode;
    // -p: the profile to load, whether or not its folder exists.
    bool profileGiven = false;
    QString profileName;
    // -i: the main window's icon.
    QString windowIcon;
};

// Step 1: the start-up globals to their first values (no log filter or time stamps, file mode
// 0, the log on standard error, no forced texts, link mode -1, no current profile, no core
// object).
void clearStartGlobals();
// Step 2: the arguments to parse: argv without "-platform" and the argument after it, which
// belong to Qt's platform choice.
QStringList optionArguments(int argc, char **argv);
// Step 4: applies CmdLineOptions in command-line order. Option v prints the version and stops
// there: later options are not applied.
zel_start_options_t applyOptions();
// Step 8: the screen-parameter record gp for the display mode: "Z" no window and no tray icon,
// "T" the tray icon only, "1" both, anything else the window only.
void setDisplayMode(const QString &mode);
// Step 7: the profiles folder (testProfilesFolder), with the factory profiles built in.
void checkProfilesFolder(bool factoryDefaults);
// Step 9: kglobal.currentProfile from the current-profile file when it names a profile folder
// other than "common", replaced by the profile of option p when it was given and its folder
// exists. A profile of option p without a folder leaves no current profile, so that the
// operator chooses one: the level-1 message that names it is queued and its text returned
// (empty otherwise).
QString chooseCurrentProfile(const zel_start_options_t &options);
// Step 10: the built-in resource bundles.
void registerResources();
// Step 11: ProfileChooseDialog in a local event loop until the operator chooses a profile
// (kglobal.currentProfile, true) or closes the window (false, nothing written). OK with no
// choice shows the dialog again. A `notice` (why the operator is asked) is shown above the list.
bool askCurrentProfile(const QString &notice = QString());
// The makers of the file dialogs that the lower folders open by name ("FileOpenDialog" and
// "DirViewDialog", their arguments as attributes), registered and removed again.
void registerFileDialogs();
void unregisterFileDialogs();

// The views of the later folders that the screen panels build from items by name (the tool
// table of "toolsview" items, the laser ramp editor of "laserrampview" items) and the settings
// pages of KTabConfig (the cut chart page "Cutcharts"), registered with ZelViewFactories, or
// with `installed` false removed again.
void setPanelViewFactories(bool installed);

// What main does in its application object once the options are applied: the message queue,
// the screen engine and the helper factories installed, steps 7 to 11, the main window and the
// event loop, and the save after a quit. Returns the loop's exit code.
int zelStart(const zel_start_options_t &options);
// The whole start: the steps above, the main window, the event loop and the save at its end.
// Returns the process exit code.
int zelMain(int argc, char **argv);
