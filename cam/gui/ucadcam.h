#pragma once

#include <QString>
#include <QWidget>

class KXmlItem;

// UCADCAM: the CAD/CAM screen, made over the work screen or from an item. It is an empty page
// so far: generatePlasmaProject() writes no job. GUI thread.
class UCADCAM : public QWidget
{
    Q_OBJECT

public:
    UCADCAM(QWidget *parent, KXmlItem *item);

    // The project written as a job file, and its name; empty when nothing was written.
    QString generatePlasmaProject();
};
