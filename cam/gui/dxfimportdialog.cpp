#include <cam/gui/dxfimportdialog.h>

#include <QDebug>

DXFImportDialog::DXFImportDialog(const QString &start, QWidget *parent, bool dialog)
    : FileOpenDialog(start, parent, dialog)
{
    fileFilter = QStringLiteral("*.dxf");
    suffix = QStringLiteral("dxf");
}

QString DXFImportDialog::generateImport()
{
    qDebug() << "DXFImportDialog::generateImport(): the drawing import is not built;"
             << chosenFile() << "gives no job";
    return QString();
}

void DXFImportDialog::updateView()
{
    updateTimer()->stop();
    setFileName(currentPath());
}
