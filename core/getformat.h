#pragma once

#include <QString>

class KXmlItem;

// The printf-style number format of an item: its attribute "format", where the standard
// precision names "%%standard_p0" to "%%standard_p4" stand for a fixed format of the metric
// or the inch display (the core object's inch mode; metric without a core object). Any other
// text, "%%standard" alone too, is returned as it stands.
QString getFormat(const KXmlItem *item);
// The same for a given display mode.
QString getFormat(const KXmlItem *item, bool inch);
