#pragma once

#include <screen/kwidget.h>

#include <QString>

class KSvgButton;

// KImage2Laser: the raster image import for laser engraving, started at a job file, with the
// accept and cancel buttons (acceptedFirst(), closed()). The engraving writer is not built:
// generate() writes no job. Not modal; deletes itself once it ended. GUI thread.
class KImage2Laser : public KWidget
{
    Q_OBJECT

public:
    KImage2Laser(const QString &start, QWidget *parent);

    // The engraving job written and its name; `ok` false and an empty name when nothing was
    // written.
    QString generate(bool &ok);

    QString startFile;
    KSvgButton *acceptButton = nullptr;
    KSvgButton *cancelButton = nullptr;

protected:
    void closeHandler() override { deleteLater(); }
};
