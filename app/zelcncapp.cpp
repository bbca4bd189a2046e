#include <app/zelcncapp.h>

#include <QIcon>

ZelCNCApp::ZelCNCApp(const QString &iconPath, QWidget *parent) : QMainWindow(parent)
{
    if (!iconPath.isEmpty())
        setWindowIcon(QIcon(iconPath));
}

void ZelCNCApp::init() {}
