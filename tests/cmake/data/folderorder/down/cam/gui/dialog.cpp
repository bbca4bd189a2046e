#include "dialog.h"

#include <cam/camcore.h>
