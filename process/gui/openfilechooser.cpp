#include <process/gui/openfilechooser.h>

#include <QFileDialog>
#include <utility>

namespace
{
OpenFileChooser &installedChooser()
{
    static OpenFileChooser chooser;
    return chooser;
}
} // namespace

OpenFileChooser setOpenFileChooser(OpenFileChooser chooser)
{
    return std::exchange(installedChooser(), std::move(chooser));
}

QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                       const QString &filter)
{
    if (const OpenFileChooser &chooser = installedChooser())
        return chooser(parent, title, folder, filter);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}
