#pragma once

#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>

#include <QStringList>
#include <QVector>

namespace panels
{

// The recorded bindings of a skinned button as "signal>receiver.slot", the receiver named core,
// button, dispatcher (the newest hot dispatcher of the core), panel or "?" for another object.
inline QStringList describeBindings(const QVector<KSvgButton::ActionBinding> &record, ZelCNC *core,
                                    KSvgButton *button, QObject *panel)
{
    QStringList out;
    for (const KSvgButton::ActionBinding &b : record) {
        QString receiver = QStringLiteral("?");
        if (b.receiver == core)
            receiver = QStringLiteral("core");
        else if (b.receiver == button)
            receiver = QStringLiteral("button");
        else if (panel && b.receiver == panel)
            receiver = QStringLiteral("panel");
        else if (!core->hotDispatchers.isEmpty() && b.receiver == core->hotDispatchers.last())
            receiver = QStringLiteral("dispatcher");
        out << QString::fromLatin1(b.signal) + '>' + receiver + '.' + QString::fromLatin1(b.slot);
    }
    return out;
}

} // namespace panels
