#pragma once

#include <QList>
#include <QObject>

class CVCapture;

// The camera capture objects of the profile; empty while no camera is configured.
extern QList<CVCapture *> cvcapture;

// CVCapture: one camera capture. It captures nothing so far. GUI thread.
class CVCapture : public QObject
{
    Q_OBJECT

public:
    explicit CVCapture(QObject *parent = nullptr);
};
