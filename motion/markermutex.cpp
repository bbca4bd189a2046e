#include <motion/markermutex.h>

QMutex MarkerMutex;
