#pragma once

#include <QString>

// tabs_config_t: which tabs the screen container shows (flags 0 or 1) and their colours.
// Held by value in ZelCNC; GUI thread.
struct tabs_config_t {
    int tab_library = 0;
    int tab_flip = 0;
    int tab_settings = 0;
    int tab_diagnose = 0;
    int tab_editor = 0;
    int tab_cutcharts = 0;
    int tab_tools = 0;
    int tab_vars = 0;
    int tab_log = 0;
    int tab_support = 0;
    int lefttab_stat = 0;
    int lefttab_log = 0;
    int lefttab_support = 0;
    QString report_bg_color;
    QString log_bg_color;
    QString tab_bg_color;
};
