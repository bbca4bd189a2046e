#pragma once

#include <cam/nest/npart.h>

#include <QString>
#include <QVector>

// A no-fit polygon computed during one placement, kept in the placement's record list.
struct place_result_t
{
    // One character each whose code is the low 8 bits of the fixed (a) and the moving (b)
    // polygon's source.
    QString a_source;
    QString b_source;
    double a_rotation = 0;
    double b_rotation = 0;
    QVector<NPart> nfp;
};
