#include <machine/zelcnc.h>

#include <core/kmessage.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>

#include <QDebug>

void ZelCNC::addModal(KWidget *popup)
{
    modalPopups.append(popup);
}

void ZelCNC::removeModal(KWidget *popup)
{
    if (!Modal2Remove.contains(popup))
        Modal2Remove.append(popup);
}

KWidget *ZelCNC::takeModal(KWidget *popup)
{
    return modalPopups.removeOne(popup) ? popup : nullptr;
}

void ZelCNC::deleteModal(KWidget *popup)
{
    modalPopups.removeAll(popup);
}

void ZelCNC::takeModal2Remove(KWidget *popup)
{
    Modal2Remove.removeOne(popup);
}

void ZelCNC::kwidget_rejected(KWidget *popup)
{
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    while (modalPopups.removeOne(popup)) {
        takeModal2Remove(popup);
        if (dialogs)
            dialogs->deleteModalPopupLater(popup);
    }
}

void ZelCNC::kwidget_accepted()
{
    if (modalPopups.isEmpty())
        return;
    if (Modal2Remove.isEmpty()) {
        qDebug() << "Modal2Remove list is EMPTY ???";
        kmessage(tr("Modal Widget Error: modal2remove list is empty, cannot remove."), 1);
        return;
    }
    ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs;
    while (!Modal2Remove.isEmpty()) {
        KWidget *popup = Modal2Remove.takeFirst();
        if (dialogs)
            dialogs->deleteModalPopupLater(popup);
    }
}
