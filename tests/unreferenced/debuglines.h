#pragma once

#include <support/debugcollector.h>

#include <QStringList>

// The lines the live DebugCollector has collected that begin with `prefix`.
inline QStringList debugLinesStartingWith(const QString &prefix)
{
    QStringList found;
    for (const QString &line : DebugCollector::lines()) {
        if (line.startsWith(prefix))
            found.append(line);
    }
    return found;
}
