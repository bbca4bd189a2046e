#pragma once

#include <QString>

// cutcharts_ui_cfg_t: the cut chart store's screen settings, from the attributes of the
// profile item "cnc-cutcharts-ui-cfg" (the settings application fills them, the cut chart
// settings page rewrites them; the store only keeps them). GUI thread.
struct cutcharts_ui_cfg_t {
    // The database file as configured: relative names are taken in the profile's folder.
    QString db_filename;
    // The XML and the CSV import files.
    QString import_filename;
    QString csv_filename;
    // Whether the cut chart editor shows its torch picture button and its delete buttons.
    bool torch_image_load = false;
    bool delete_cut_process = false;
    // The torch picture's height (pixels) and background code.
    int image_height = 50;
    int torch_widget_bg = 0;
};
