#include <cam/camcore.h>
