#include <screen/kcombobox.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>

KComboBox::KComboBox(QWidget *parent, KXmlItem *item) : QComboBox(parent), item(item)
{
    if (!item)
        return;
    addItems(item->List);
    setCurrentIndex(iround(item->Value));
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &KComboBox::choose);
}

void KComboBox::choose(int index)
{
    if (ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc))
        core->setItem(item, double(index));
}
