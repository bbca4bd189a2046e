/*
 * Formats points for debug output.
 */
#include <nc/x3point.h>

#include <QDebug>

QDebug operator<<(QDebug stream, const X3Point &p)
{
    // Undoes nospace() on return, restoring the caller's spacing.
    QDebugStateSaver saver(stream);
    stream.nospace() << '(' << p.x << ',' << p.y << ',' << p.z << ')';
    return stream;
}
