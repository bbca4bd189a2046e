#include <screen/workviewbase.h>

#include <screen/ktabsheet.h>
#include <screen/ktabwidget.h>
#include <screen/narcuttab.h>
#include <screen/narcutwidget.h>

QWidget *WorkViewBase::appendKTabView(QWidget *parent, KXmlItem *item, int number)
{
    if (number == 1)
        return new KTabWidget(parent, item);
    if (number == 0)
        return new KTabSheet(parent, item);
    return nullptr;
}

QWidget *WorkViewBase::appendNarcutView(QWidget *parent, KXmlItem *item, int number)
{
    if (number == 1)
        return new NarcutTab(parent, item);
    if (number == 0)
        return new NarcutWidget(parent, item);
    return nullptr;
}
