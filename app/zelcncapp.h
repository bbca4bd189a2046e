#pragma once

#include <QMainWindow>
#include <QString>
#include <QTimer>

// The main window's resize timer: the screen panels restart it at 500 ms whenever they place a
// flex child (through the hook the main window installs), so that a burst of placements ends
// in one pass. Made before main runs; GUI thread.
extern QTimer ResizeTimer;

// ZelCNCApp: the main window of the program. This least form is an empty window: init() does
// nothing yet, so no screen container and no core object are made. Made by main after the
// profile is settled and destroyed before the application object. GUI thread.
class ZelCNCApp : public QMainWindow
{
    Q_OBJECT

public:
    // `iconPath`: the window icon given on the command line (-i), or empty for none. Installs
    // the panels' restart of ResizeTimer.
    explicit ZelCNCApp(const QString &iconPath, QWidget *parent = nullptr);

    void init();
};
