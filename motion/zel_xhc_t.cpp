#include <motion/zel_xhc_t.h>

zel_xhc_t *xhc = nullptr;
