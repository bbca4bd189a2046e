#include <screen/zelscreenengine.h>

#include <screen/cncviewbase.h>
#include <screen/klabel.h>
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

// The core object keeps the pages too, for the calls of its own that reach them.
static ZelCNC *core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

void ZelScreenEngine::setWorkView(WorkViewBase *page)
{
    m_work = page;
    if (ZelCNC *cnc = core())
        cnc->workview = page;
}

void ZelScreenEngine::setDiagnoseView(WorkViewBase *page)
{
    m_diagnose = page;
    if (ZelCNC *cnc = core())
        cnc->diagview = page;
}

void ZelScreenEngine::setEditor(NCEditorBase *page)
{
    m_editor = page;
    if (ZelCNC *cnc = core())
        cnc->nceditor = page;
}

void ZelScreenEngine::setContainer(CNCViewBase *container)
{
    m_container = container;
    if (ZelCNC *cnc = core())
        cnc->cncview = container;
}

int ZelScreenEngine::windowWidth() const
{
    return m_container ? m_container->containerSize().width() : 0;
}

int ZelScreenEngine::windowHeight() const
{
    return m_container ? m_container->containerSize().height() : 0;
}

void ZelScreenEngine::clearPanelList()
{
    ZelItemsWidget::zelwidgets.clear();
}

void ZelScreenEngine::clearDisplayList()
{
    KDisplayList.clear();
}

void ZelScreenEngine::editThis(const QString &name)
{
    for (KLabel *label : KDisplayList) {
        KXmlItem *item = label->item;
        if (item && item->attribute(QStringLiteral("name")) == name &&
            item->attribute(QStringLiteral("type")) == QLatin1String("kdisplay")) {
            label->editThis();
            return;
        }
    }
}
