#pragma once

#include <QString>

// cutcharts_cfg_t: the cut-chart store's settings that the cut-chart reader of the profile
// writes, in the store's order, and the texts of its current process.
struct cutcharts_cfg_t {
    QString database_file;
    QString xml_import_file;
    QString csv_import_file;
    bool load_torch_images = false;
    bool delete_process_allowed = false;
    int torch_image_height = 0;
    int torch_background = 0;
    QString vendor;
    QString torch;
    QString revision;
    QString technology;
    QString process;
    bool filter_process = false;
    bool filter_material = false;
    bool filter_thickness = false;
    bool filter_current = false;
    bool filter_gases = false;
    bool filter_nozzle = false;
    // The current process's texts of G-variables 7660 to 7663, and its database file.
    QString process_texts[4];
    QString current_database;
};
