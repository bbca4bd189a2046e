/*
 * Joins a toolpath view from a registered maker with two rulers. The maker must be registered
 * through setFactory before an NCViewR is constructed, since the view is made once, there.
 * Afterwards the view's signals drive the slots, which store scale and offsets and pass them to
 * the rulers.
 */
#include <screen/ncviewr.h>

#include <screen/kruler.h>
#include <screen/ncviewbase.h>
#include <screen/rulerframe.h>

#include <QResizeEvent>

namespace
{

NCViewBase::Factory &toolpathViewFactory()
{
    // A function-local static is constructed on first use, so a maker can be registered during
    // static initialization of another source file.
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
    // The maker returns a plain QWidget, whose static type lacks these signals, so they are
    // connected by name at run time.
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
    placeRulerFrame(view, horizontalRuler, verticalRuler, event->size(), RulerThickness);
}

void NCViewR::scaleChanged(double newScale)
{
    scale = newScale;
    followRulerScale(horizontalRuler, verticalRuler, newScale);
}

void NCViewR::viewportChanged(double x, double y, double newScale)
{
    scale = newScale;
    offsetX = x;
    offsetY = y;
    // The rulers get y with its sign turned, while offsetY keeps it as reported: 50 is stored as
    // 50 and passed as -50.
    followRulerView(horizontalRuler, verticalRuler, newScale, x, -y);
}

void NCViewR::mouseChanged(double x, double y)
{
    moveRulerMarks(horizontalRuler, verticalRuler, x, y);
}
