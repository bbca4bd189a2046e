#pragma once

#include <QString>
#include <cam/gui/dialog.h>
