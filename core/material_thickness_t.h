#pragma once

#include <QtGlobal>

// One row of the cut charts' material-thickness table: an identifier of the thickness (not its
// position; the codes are not contiguous), the thickness in millimetres as text ("3.0",
// "None") and the matching sheet-metal gauge or inch label ("11 GA", "1/8in.", "None"). A
// blank row has code 0 and both texts empty.
struct material_thickness_t {
    qint32 code;
    const char *thickness;
    const char *label;
};
