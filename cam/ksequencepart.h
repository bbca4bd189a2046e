#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

class KContour;
class KImportPart;
class KLead;

// The cutting data of one path: the feed, the slow-down feed and the distance before the end of
// the cut where it starts, and the process kind (0 a cut with its lead and the torch's codes,
// 3 a drill that only pierces, any other value a cut without lead with the second tool's codes).
struct part_process_t {
    double feed = 0.0;
    double slowFeed = 0.0;
    double slowDistance = 0.0;
    int process = 0;
};

// KSequencePart: one entry of the CAM project's cutting sequence, a cut path of a part with the
// lead printed with it. A plain record; SequenceList owns its entries, the part owns the path
// and the lead.
class KSequencePart
{
public:
    KSequencePart() = default;

    // Whether the point lies inside the entry's path; false without one.
    bool isPointInside(double x, double y);
    // Appends the entry's program lines: the layer line when the layer changes (even when the
    // entry then prints nothing), then the path with the layer's cutting data, X and Y relative
    // to `origin`. An entry without a part, without a path, with an empty path, or whose path or
    // lead its part no longer holds, writes nothing.
    void printPlasmaCodes(QStringList *list, QPointF origin);

    int path_type = 0; // 1 cut path of a part without islands, 2 with islands, 3 island path
    int path_id = -1;  // index in the part's OutContours (types 1, 2) or OutIslands (type 3)
    KImportPart *part = nullptr;
    bool print = true; // whether the last printing wrote the path
    int layer = 0;     // the part's layer when the entry was made
    KContour *path = nullptr;
    KLead *lead = nullptr;
    bool external = true; // kept in project files
    bool ignore = false;  // kept in project files

    // The layer of the last layer line written; the program writer sets -1 before the first
    // entry.
    static int CurrentLayer;
};

// The cutting sequence, in cutting order; it owns its entries. Read and written on one thread
// at a time.
extern QList<KSequencePart *> SequenceList;

// Deletes every entry of SequenceList.
void clearSequence();
// Deletes every entry, then appends the entries of each part in order.
void makeSequence(QVector<KImportPart *> *parts);
// Detaches every entry of SequenceList from `part` (its path and lead too), so that entries of
// a destroyed part write nothing. The part's destructor calls it.
void forgetSequencePart(KImportPart *part);
// Places the external leads of the sequence's entries on parts of depth 0 anew (after the
// parts moved).
void remakeExtLeads();

// The program text of one path with its lead and cutting data.
void printContourForPlasma(KContour *path, KLead *lead, QStringList *list, QPointF origin,
                           const part_process_t &process);
void printLeadIn(QStringList *list, KLead *lead, QPointF origin, double feed, bool secondTool);
void printLeadOut(QStringList *list, KLead *lead, QPointF origin, double feed, bool secondTool);
// Tool on and off: "M72"/"M73" for the second tool, "G131 P1"/"G131P0" on a laser cutting
// table, "M71"/"M74" otherwise.
void printCuttingOn(QStringList *list, bool secondTool);
void printCuttingOff(QStringList *list, bool secondTool);
void printCuttingOnProcess1(QStringList *list);
// " F" and the feed above 0.001, else " F[#7605]" (the cutting feed variable).
QString printFeed(double feed);
