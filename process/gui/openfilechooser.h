#pragma once

#include <QString>
#include <functional>

class QWidget;

// The file chooser of the cut chart screens: the file dialog (QFileDialog::getOpenFileName)
// unless another chooser is installed, as tests do. A cancelled choice gives "". GUI thread.
using OpenFileChooser = std::function<QString(QWidget *parent, const QString &title,
                                              const QString &folder, const QString &filter)>;

// Installs `chooser` (an empty one restores the file dialog); returns the one it replaces.
OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);
// The path of the file chosen in the installed chooser.
QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                       const QString &filter);
