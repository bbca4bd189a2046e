#include <cam/gui/kimage2laser.h>

#include <cam/gui/popupbuttons.h>

#include <QDebug>

KImage2Laser::KImage2Laser(const QString &start, QWidget *parent)
    : KWidget(parent, false), startFile(start)
{
    layOutAcceptCancel(this, acceptButton, cancelButton);
}

QString KImage2Laser::generate(bool &ok)
{
    qDebug() << "KImage2Laser::generate(): the engraving writer is not built";
    ok = false;
    return QString();
}
