#include <machine/khotdispatcher.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

KHotDispatcher::KHotDispatcher(KXmlItem *item_) : item(item_)
{
    if (item) {
        action = item->attribute(QStringLiteral("action"));
        action2 = item->attribute(QStringLiteral("action2"));
    }
}

KHotDispatcher::KHotDispatcher(const QString &action_, const QString &name_)
    : action(action_), name(name_)
{
}

void KHotDispatcher::dispatch()
{
    run(action, false);
}

void KHotDispatcher::dispatch2()
{
    run(action2, false);
}

void KHotDispatcher::dispatchToggle(bool on)
{
    run(action, on);
}

void KHotDispatcher::run(const QString &text, bool flag)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || text.isEmpty())
        return;
    cnc->applyAction(text, 0, item, flag);
}
