#pragma once

#include <QLoggingCategory>

// The CAD editor's debug lines ("zel.cad"): on by default like the rest of the developer log;
// QT_LOGGING_RULES="zel.cad.debug=false" turns them off.
Q_DECLARE_LOGGING_CATEGORY(lcCad)
