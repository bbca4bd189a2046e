#pragma once

#include <core/sharedvalue.h>
#include <core/ttimecmd.h>

#include <QList>
#include <QString>
#include <QStringList>

// xml_cfg_t: the core object's main settings record, filled from the profile's items when a
// profile loads and when an item changes. Held by value in ZelCNC; GUI thread. Lengths in
// machine units, times in seconds. The fields the engines read on their threads through the
// core object's seam are shared values, each read and written whole.
struct xml_cfg_t {
    int tabs_hide = 0;
    int reset_tool_nr_when_power_on = 0;
    int after_stop_handler = 0;
    // Mailbox setting code (plus 512) that breaks the pre-heating wait.
    int break_heating_var = 0;
    // 0 mill or router, 1 lathe, 2 cutting table, 3 3D or bevel cutting table, 4 laser table.
    SharedValue<int> profile_type = 2;
    // Time unit of the dwell word of the drilling and tapping cycles, seconds.
    SharedValue<double> g04_dwell_interval = 0.008;
    bool disable_keyboard = false;
    bool forced_homing_emergency = false;
    QString forced_homing_hotkey;
    bool reload_while_reset = false;
    bool clear_rotation_on_refresh = false;
    bool servo_fault_block_all_jogging = false;
    QString dnc_folder = QStringLiteral("dnc");
    QStringList network_folders;
    QString network_mirror;
    QString lib_folder;
    QString dnc_filter = QStringLiteral("*.nc;*.dnc;*.iso");
    bool screen_geometry_enabled = false;
    int screen_width = 1018;
    int screen_height = 592;
    int screen_x = 0;
    int screen_y = 0;
    bool screen_position_enabled = false;
    // M codes that switch the cutting process on, and off as timed controller commands.
    QList<int> cutting_on_m_list;
    QList<TTimeCmd> cutting_off_m_list;
    int sync_g0_overspeed = 0;
    bool qx7_overspeed_g0 = false;
    SharedValue<bool> overspeed_2x = false;
    SharedValue<double> thc_time_pre_off = 0.0;
    double cutting_time_pre_off = 0;
    QString interface_language;
    double laser_max_position = 0;
    double laser_min_position = 0;
    double laser_focus_speed = 0;
    double laser_atime = 0;
    // 1 while the board firmware version lies above 15.0545 and below 16.0.
    int firmware_range_flag = 0;
    int nc_view_mode = 0;
    // Read by the nesting threads (the core object's nestingSheetWidth and the others).
    SharedValue<double> nest_sheet_x = 0.0;
    SharedValue<double> nest_sheet_y = 0.0;
    SharedValue<double> nest_distance = 0.0;
    double cam_bridge_width = 0;
    double cam_tab_width = 0;
    double cam_joint_length = 0;
    // Read by the CAM's project worker (contourMinLength, contourMinArea).
    SharedValue<double> cam_contour_min_length = 0.0;
    SharedValue<double> cam_contour_min_area = 0.0;
    // A file below the profile's "Cutcharts/" folder.
    QString cutchart_file;
};
