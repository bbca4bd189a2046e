/*
 * Releases a row's layout and widgets and maps its kind to a profile name prefix and a G-variable
 * group.
 */
#include <settings/cspeeditem.h>

#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>

CSpeedItem::~CSpeedItem()
{
    // A layout does not own the widgets it arranges, so they outlive this and are handed over one
    // by one below.
    delete layout;
    QWidget *const widgets[] = {kind, axes, minimum, maximum, step, value, remove};
    // Widgets that were never made are still null and are skipped.
    for (QWidget *widget : widgets)
        if (widget)
            widget->deleteLater();
}

QString CSpeedItem::prefix(int kind)
{
    switch (kind) {
    case FeedSpeed:
        return QStringLiteral("motion-feed-speed-");
    case RapidSpeed:
        return QStringLiteral("motion-rapid-speed-");
    case JogSpeed:
        return QStringLiteral("motion-jog-speed-");
    case Acceleration:
        return QStringLiteral("motion-acceleration-");
    default:
        return QString();
    }
}

int CSpeedItem::speedBase(int kind)
{
    switch (kind) {
    case FeedSpeed:
        return 7030;
    case RapidSpeed:
        return 7040;
    case JogSpeed:
        return 7050;
    // Acceleration lands here too, so callers must take 0 as "no group".
    default:
        return 0;
    }
}
