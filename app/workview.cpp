#include <app/workview.h>

WorkView::WorkView(QWidget *parent) : QWidget(parent)
{
    // The profile's style sheet gives the page its background.
    setAttribute(Qt::WA_StyledBackground);
}

QWidget *WorkView::appendView(const QString &, QXmlStreamAttributes &)
{
    return nullptr;
}

void WorkView::setCentralName(const QString &) {}

void WorkView::appendMessagesView() {}

void WorkView::slotProgramStopped() {}

void WorkView::positionChanged(ZelXPoint, uint32_t, int) {}
