#pragma once

#include <QString>

class KHeightMap;
class KXmlItem;

// HeightMapLogSettings: how the item "cnc-height-map" becomes the core object's height-map log
// record, the one rule of the profile load and the "Height Map" settings page.
//
// The texts are the operator's, and two of them reach the logger: the format goes to printf
// and the file name becomes the path the log is written to. So the record takes a format only
// when every conversion is a number conversion (see core/numberformatscan.h) and there are no
// more of them than the axes text has letters (at most six, the values the logger hands on),
// and a file name only when it is a base name (no folder separator, no ".."). A text refused
// reaches the record as "" with a debug line naming it, and the item keeps it as typed, so
// nothing the operator typed is lost. Static helpers; GUI thread.
class HeightMapLogSettings
{
public:
    // The four texts of the item, as the page shows them: "axes" and "filename" with white
    // space simplified, the format with the standard names resolved (getFormat), "header" as
    // stored.
    struct Texts {
        QString axes;
        QString fileName;
        QString format;
        QString header;
    };
    static Texts read(const KXmlItem *item);

    // The texts into the record, each through the checks above; empties the logged points and
    // sets the changed flag, so the height-map view refreshes.
    static void apply(const Texts &texts, KHeightMap &record);

    // The checks on their own.
    static bool safeFormat(const QString &format, const QString &axes);
    static bool safeFileName(const QString &fileName);

    // The most values the logger hands a format.
    static constexpr int MaxLoggedValues = 6;
};
