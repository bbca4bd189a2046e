#include <tube/view3d.h>

View3D *View3d = nullptr;

View3D::View3D(QWidget *parent, KXmlItem *) : QWidget(parent) {}

View3D::~View3D()
{
    if (View3d == this)
        View3d = nullptr;
}

void View3D::addSelf()
{
    adjustSelf();
    show();
}

void View3D::adjustSelf()
{
    if (QWidget *owner = parentWidget())
        setGeometry(0, 0, owner->width(), owner->height());
}

void View3D::updatePosition(ZelXPoint p, uint32_t, int)
{
    position = p;
    ++positionReports;
}

void View3D::changeProgramL()
{
    ++programChanges;
}
