#pragma once

#include <machine/rim_laser_control_t.h>

#include <QString>

class KXmlItem;

// RimLaserReader: how the item "cnc-rimlaser-config" becomes the laser marker's record, the
// one rule of the profile load and the "RimLaser" settings page.
//
// Numbers are read after white space is simplified; a missing one or one that is not an
// integer takes its default (speed, power and frequency 1000, repeat 1, font size 20,
// direction 0), kept without range clamping (the page's spin boxes clamp what they show). The
// scan is a decimal number, 0 when it is not one. Each font is taken only when its attribute
// is not empty; fill and outline only by exactly "yes"; the test text as stored. Static
// helpers; GUI thread.
class RimLaserReader
{
public:
    static constexpr int DefaultSpeed = 1000;
    static constexpr int DefaultPower = 1000;
    static constexpr int DefaultFrequency = 1000;
    static constexpr int DefaultRepeat = 1;
    static constexpr int DefaultFontSize = 20;
    static constexpr int DefaultDirection = 0;

    // Fills `record` from `item`; the fonts whose attributes are empty keep what it holds.
    static void read(const KXmlItem *item, rim_laser_control_t &record);
    // A scan text as the record's number: 0 when it is not a number (`isNumber` tells which).
    static double scan(const QString &text, bool *isNumber = nullptr);
    // A numeric attribute, simplified, or `fallback`.
    static int integer(const KXmlItem *item, const char *attribute, int fallback);
};
