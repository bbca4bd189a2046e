#pragma once

// The program the CAM screen writes around the cutting sequence, for the tests: the project's
// parts judged against the sheet.
#include <cam/kcamproject.h>
#include <cam/ksequencepart.h>

#include <QByteArray>
#include <QPointF>
#include <QStringList>

inline QByteArray plasmaProgram(const QList<KSequencePart *> &sequence, QPointF origin,
                                const QStringList &header = {}, const QStringList &footer = {})
{
    return writePlasmaProgram(sequence, origin, header, footer, KCamProject::Parts);
}
