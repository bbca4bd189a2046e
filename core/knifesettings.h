#pragma once

// The tangential-knife settings of the profile, as the knife processor of a job reads them once
// per pass. A plain value; the defaults are those of a profile without the items.
struct KnifeSettings {
    // "cnc-tangent-knife-min-angle", radians: a turn larger than this lifts the knife.
    double liftAngle = 0.0;
    // Attribute "min2" of that item, radians (the lift angle when it is absent): a smaller turn
    // larger than this is made in place by a rapid turn of C.
    double inPlaceAngle = 0.0;
    // "cnc-tangent-knife-z-programming" non-zero: the lift height is added to the record's z.
    bool relativeLift = false;
    // Attribute "glass" of "cnc-tangent-knife-enable" is "1", or the item is absent.
    bool glass = true;
    // Attribute "knife-2d" of "cnc-interface-hpgl-import" is "1": lines lift and lower the
    // knife by technology commands instead of z moves.
    bool liftByCommands = false;
    // Attributes "M-knife-up" and "M-knife-down" of "cnc-controller-dxf-options": M numbers.
    int mKnifeUp = 8;
    int mKnifeDown = 7;
    // Feeds of the lift and lower moves of knife variants 10, 11 and 13, machine units per
    // minute; 0 where none is set (the moves then run as plain rapids).
    double liftFeed10 = 0.0;
    double liftFeed11 = 0.0;
    double liftFeed13 = 0.0;
};
