#include <cam/nest/knest_config_t.h>

// Initialised statically with the defaults of knest_config_t.
knest_config_t NestConfig;
