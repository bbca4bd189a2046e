#include <app/zelcncapp.h>

#include <screen/zelitemswidget.h>

#include <QIcon>

QTimer ResizeTimer;

static void restartResizeTimer(int ms)
{
    ResizeTimer.start(ms);
}

ZelCNCApp::ZelCNCApp(const QString &iconPath, QWidget *parent) : QMainWindow(parent)
{
    ZelItemsWidget::restartResizeTimer = restartResizeTimer;
    if (!iconPath.isEmpty())
        setWindowIcon(QIcon(iconPath));
}

void ZelCNCApp::init() {}
