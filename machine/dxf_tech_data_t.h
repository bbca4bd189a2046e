#pragma once

#include <QString>

// dxf_tech_data_t: the drawing-import technology record. The technology tabs (KDxfTech) fill
// the values, the vibration settings and the header and footer texts from their pages; the
// profile fills the no-tool-lift flags and the knife M codes, which the tabs also write. The
// program generators of the pen/layer table read it. Held by value in ZelCNC; GUI thread.
struct dxf_tech_data_t {
    // Feeds (units a minute), heights and thicknesses (units) of the technology pages.
    double plasma_feed = 0;
    double marker_feed = 0;
    double laser_feed = 0;
    double knife45_thickness = 0;
    double knife45_height = 0;
    double knife_height = 0;
    double kissknife_height = 0;
    double sknife_height = 0;
    double hknife_height = 0;
    double creasing_height = 0;
    double knife_feed = 0;
    double kissknife_feed = 0;
    double sknife_feed = 0;
    double hknife_feed = 0;
    double knife45_feed = 0;
    double creasing_feed = 0;
    double knife_feed_z = 0;
    double kissknife_feed_z = 0;
    double sknife_feed_z = 0;
    double hknife_feed_z = 0;
    double knife45_feed_z = 0;
    double creasing_feed_z = 0;
    double router_s_feed = 0;
    double router_s_feed_z = 0;
    double router_s_height = 0;
    double router_s_spindle = 0;
    double router_v_feed = 0;
    double router_v_feed_z = 0;
    double router_v_height = 0;
    double router_v_spindle = 0;
    // The V-knife's angle (degrees).
    double knife45_angle = 0;
    // The two-axis tools lifted pneumatically rather than by Z, 0 or 1 ("knife-2d",
    // "router-2d", "pen-2d"): one flag for all knife pages, one for both routers, one for the pen.
    int knife_no_tool_lift = 0;
    int router_no_tool_lift = 0;
    int pen_no_tool_lift = 0;
    // The knife's vibration, 0 or 1, and the texts that switch it on and off.
    int knife_vibration = 0;
    QString knife_vibration_on;
    QString knife_vibration_off;
    double m3c_thickness = 0;
    double m3c_cut_depth = 0;
    double m3c_feed = 0;
    double eng_z = 0;
    double eng_feed = 0;
    double eng_feed_z = 0;
    double pen_feed = 0;
    double pen_z = 0;
    double pocket_tool_diameter = 0;
    double pocket_z = 0;
    double pocket_cut_depth = 0;
    double pocket_feed = 0;
    double laser_pointer_feed = 0;
    // The M codes that lift and lower a pneumatic knife (the drawing-import settings).
    int m_knife_up = 0;
    int m_knife_down = 0;
    // Knife corrections (units); the kiss-knife has no field for it, so it stays 0.
    double knife45_width = 0;
    double kissknife_width = 0;
    double sknife_width = 0;
    bool pocket_finishing = false;
    double pocket_finish_cut = 0;
    // The knife (also Knife-L180 and both routers), half-knife and kiss-knife lifts the next
    // tool-down of the drawing generator owes, 0 or 1: a layer's entry sets its family's flag
    // instead of lifting, the tool-down after the positioning lifts and clears it. Kept from
    // layer to layer and job to job.
    int knife_lift_pending = 0;
    int hknife_lift_pending = 0;
    int kissknife_lift_pending = 0;
    // G-code put before and after the programs of each tool, whitespace simplified.
    QString knife_header;
    QString knife_footer;
    QString pen_header;
    QString pen_footer;
    QString hknife_header;
    QString hknife_footer;
    QString sknife_header;
    QString sknife_footer;
    QString kissknife_header;
    QString kissknife_footer;
    QString router_s_header;
    QString router_s_footer;
    QString router_v_header;
    QString router_v_footer;
    QString knife45_header;
    QString knife45_footer;
    QString creasing_header;
    QString creasing_footer;
};
