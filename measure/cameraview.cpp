#include <measure/cameraview.h>

CameraView::CameraView(CVCapture *capture, QWidget *parent, KXmlItem *)
    : QWidget(parent), capture(capture)
{
}

CameraView::CameraView(CVCapture *capture, QWidget *parent, QXmlStreamAttributes &)
    : QWidget(parent), capture(capture)
{
}
