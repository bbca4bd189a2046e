#pragma once

#include <QList>

class KContour;
class KImportPart;
class KLead;

// KSelectedPart: one selected CAM part as the CAM canvas and the undo records hold it: the part
// (a top-level part or a hole), the contours drawn as selected (after every selection change the
// cut paths of the part and of its direct holes), the lead being edited (or null) and the index
// of that lead or cut path in the part. A plain record; it owns nothing.
class KSelectedPart
{
public:
    KImportPart *part = nullptr;
    QList<KContour *> SelectedContours;
    KLead *lead = nullptr;
    int index = 0;
};
