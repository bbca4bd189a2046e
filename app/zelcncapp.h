#pragma once

#include <QMainWindow>
#include <QString>

// ZelCNCApp: the main window of the program. This least form is an empty window: init() does
// nothing yet, so no screen container and no core object are made. Made by main after the
// profile is settled and destroyed before the application object. GUI thread.
class ZelCNCApp : public QMainWindow
{
    Q_OBJECT

public:
    // `iconPath`: the window icon given on the command line (-i), or empty for none.
    explicit ZelCNCApp(const QString &iconPath, QWidget *parent = nullptr);

    void init();
};
