// The board's firmware key as the work screen hands it on (Shift+Y).
#include <machine/zelcnc.h>

#include <core/kmessage.h>

#include <QDebug>

