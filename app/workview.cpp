#include <app/workview.h>

WorkView::WorkView(QWidget *parent) : QWidget(parent)
{
    // The profile's style sheet gives the page its background.
    setAttribute(Qt::WA_StyledBackground);
}

QWidget *WorkView::appendView(const QString &name, QXmlStreamAttributes &)
{
    // The 2D view in its ruler frame; the other views come with the work screen.
    if (name == QLatin1String("ncview"))
        return appendNCView(this, nullptr);
    return nullptr;
}

void WorkView::setCentralName(const QString &) {}

void WorkView::appendMessagesView() {}

void WorkView::slotProgramStopped() {}

void WorkView::positionChanged(ZelXPoint, uint32_t, int) {}
