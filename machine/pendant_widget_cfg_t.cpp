#include <machine/pendant_widget_cfg_t.h>

pendant_widget_cfg_t pendant_widget_cfg;
