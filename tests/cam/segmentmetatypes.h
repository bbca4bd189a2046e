#pragma once

#include <cam/kentitysegment.h>
#include <nc/kpoint.h>

#include <QMetaType>

// The editor segment and the point as values of Qt Test's data tables.
Q_DECLARE_METATYPE(KEntitySegment)
Q_DECLARE_METATYPE(KPoint)
