#include <screen/ncviewr.h>

#include <screen/kruler.h>
#include <screen/ncviewbase.h>

#include <QResizeEvent>

namespace
{

NCViewBase::Factory &toolpathViewFactory()
{
    static NCViewBase::Factory factory;
    return factory;
}

} // namespace

void NCViewBase::setFactory(Factory factory)
{
    toolpathViewFactory() = std::move(factory);
}

QWidget *NCViewBase::make(QWidget *parent, const QString &name)
{
    const Factory &factory = toolpathViewFactory();
    return factory ? factory(parent, name) : nullptr;
}

NCViewR::NCViewR(QWidget *parent, const QString &name) : ZelItemsWidget(parent, name)
{
    view = NCViewBase::make(this, name);
    horizontalRuler = new KRuler(this, 0);
    verticalRuler = new KRuler(this, 1);
    if (!view)
        return;
    connect(view, SIGNAL(scaleChanged(double)), this, SLOT(scaleChanged(double)));
    connect(view, SIGNAL(mouseChanged(double, double)), this, SLOT(mouseChanged(double, double)));
    connect(view, SIGNAL(viewportChanged(double, double, double)), this,
            SLOT(viewportChanged(double, double, double)));
    ncView = dynamic_cast<NCViewBase *>(view);
    if (ncView)
        ncView->setRulers(horizontalRuler, verticalRuler);
}

void NCViewR::resizeEvent(QResizeEvent *event)
{
    const int W = event->size().width();
    const int H = event->size().height();
    const int t = RulerThickness;
    if (view)
        view->setGeometry(t, 0, W - t, H - t);
    horizontalRuler->setGeometry(t, H - t, W - t, t);
    verticalRuler->setGeometry(0, 0, t, H - t);
}

void NCViewR::scaleChanged(double newScale)
{
    scale = newScale;
    verticalRuler->setScaleRuler(newScale);
    horizontalRuler->setScaleRulerSlave(newScale, verticalRuler->stepIndex);
}

void NCViewR::viewportChanged(double x, double y, double newScale)
{
    scale = newScale;
    offsetX = x;
    offsetY = y;
    verticalRuler->setScaleOffset(newScale, -y);
    horizontalRuler->setScaleOffsetSlave(newScale, x, verticalRuler->stepIndex);
}

void NCViewR::mouseChanged(double x, double y)
{
    verticalRuler->moveRef(y);
    horizontalRuler->moveRef(x);
}
