#pragma once

#include <cam/gui/fileopendialog.h>

// DXFImportDialog: the drawing chooser, a job-file chooser of drawings ("*.dxf") with the same
// forms, buttons and signals; its file field names the current entry, which is not previewed.
// The drawing import is not built: generateImport() writes no job and gives an empty name. GUI
// thread.
class DXFImportDialog : public FileOpenDialog
{
    Q_OBJECT

public:
    DXFImportDialog(const QString &start, QWidget *parent, bool dialog);

    // The chosen drawing converted into a job file, and that file's name; empty when nothing
    // was written.
    QString generateImport();

public slots:
    // The current entry's path into the file field; nothing is converted or drawn.
    void updateView() override;
};
