#include "kpoint.h"

#include <QString>
