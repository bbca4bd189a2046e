#pragma once

#include <cam/nest/nest_position_t.h>

#include <QVector>
#include <QtGlobal>

// The parts placed on one sheet, in placing order.
struct sheet_placements_t
{
    qint32 sheet_source = 0;
    qint32 sheet_id = 0;
    QVector<nest_position_t> positions;
};
