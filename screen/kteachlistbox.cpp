/*
 * Lists the core object's taught points and polls for changes while shown. showEvent starts the
 * timer, each tick runs teachEvent, and that calls updateList when the flag is set.
 */
#include <screen/kteachlistbox.h>

#include <machine/zelcnc.h>

// How often a shown list looks at the taught points, ms.
static constexpr int TeachPollMs = 300;

KTeachListBox::KTeachListBox(QWidget *parent, KXmlItem *item) : KListBox(parent, item)
{
    timer.setInterval(TeachPollMs);
    connect(&timer, &QTimer::timeout, this, &KTeachListBox::teachEvent);
}

void KTeachListBox::showEvent(QShowEvent *event)
{
    KListBox::showEvent(event);
    timer.start(TeachPollMs);
}

void KTeachListBox::hideEvent(QHideEvent *event)
{
    timer.stop();
    KListBox::hideEvent(event);
}

void KTeachListBox::teachEvent()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || !cnc->taughtPointsChanged)
        return;
    // Cleared before the rebuild, so that a change flagged during updateList is picked up at the
    // next tick.
    cnc->taughtPointsChanged = false;
    updateList();
}

void KTeachListBox::updateList()
{
    // Emptied before the core object is checked, so without one no old points remain.
    clear();
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    QStringList lines;
    // Three significant digits: 12.345 is listed as 12.3.
    for (const ZelXPoint &point : cnc->taughtPoints)
        lines << QStringLiteral("(%1, %2)").arg(point.x, 0, 'g', 3).arg(point.y, 0, 'g', 3);
    addItems(lines);
    cnc->workviewUpdate();
}
