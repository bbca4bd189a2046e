/*
 * Shows a bare page and answers project requests with a null name.
 */
#include <cam/gui/ucadcam.h>

#include <QDebug>

UCADCAM::UCADCAM(QWidget *parent, KXmlItem *) : QWidget(parent)
{
    // Without this, a QWidget subclass ignores a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
}

QString UCADCAM::generatePlasmaProject()
{
    qDebug() << "UCADCAM::generatePlasmaProject(): the CAM project writer is not built";
    return QString();
}
