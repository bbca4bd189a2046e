#pragma once

#include <core/qcmdrec.h>
#include <core/zelxpoint.h>

#include <QMetaType>

// The metatypes of the core value types that test data tables carry, declared in one place: the
// files of a test program compile together in batches, where a second declaration is an error.
Q_DECLARE_METATYPE(ZelXPoint)
Q_DECLARE_METATYPE(QCmdRec)
