/*
 * Holds a layer's properties, whose defaults here must agree with those in reset.
 */
#pragma once

#include <cam/dxf/kdxflineweight.h>
#include <cam/dxf/kdxftableentry.h>

// KDxfLayer: an entry of the LAYER table.
class KDxfLayer : public KDxfTableEntry
{
public:
    KDxfLayer();

    void parseCode(int code, dxfReader *reader);
    void reset();

    QString lineType;                         // 6
    int color = 7;                            // 62
    int color24 = -1;                         // 420
    bool plotFlag = true;                     // 290
    // Not a width: a file value of 100 is held as class 17, with bounds 94 and 102 around it.
    int lineWeight = KDxfLineWeight::Default; // 370, its class
    QString plotStyleHandle;                  // 390
    QString materialHandle;                   // 347
};
