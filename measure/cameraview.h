#pragma once

#include <QWidget>
#include <QXmlStreamAttributes>

class CVCapture;
class KXmlItem;

// CameraView: the live view of one camera capture, made from an item or from layout
// attributes. It shows nothing so far. GUI thread.
class CameraView : public QWidget
{
    Q_OBJECT

public:
    CameraView(CVCapture *capture, QWidget *parent, KXmlItem *item);
    CameraView(CVCapture *capture, QWidget *parent, QXmlStreamAttributes &attributes);

    CVCapture *capture = nullptr;
};
