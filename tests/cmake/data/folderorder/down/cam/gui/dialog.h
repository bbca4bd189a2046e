#pragma once

#include <cam/camcore.h>
