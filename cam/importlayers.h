#pragma once

#include <QPointF>
#include <QStringList>
#include <QVector>

#include <atomic>

class KImport2D;
class KImportLayer;
class KImportPart;

// The layers of the drawing last read and what the CAM, CAD and import screens and the pen,
// knife and router generators take from them: the layer names, lists of independent part
// copies, one flat move list, the bounds of chosen layers. Every reader empties ImportLayers
// and fills it; the part and move lists clean the layers in place first (empty parts dropped,
// open parts joined within the merge tolerance). Layer names are matched exactly.
//
// None of these touches a widget, so a worker thread may run them, but one at a time and
// never beside a reader: the globals have no lock. ImportProgress is the only value another
// thread may read meanwhile.

// The layers, in order of creation; the list owns them.
extern QVector<KImportLayer *> ImportLayers;
// The move list of the last cdrMoveList. It owns its segments: emptying it (the next
// createPartList or cdrMoveList) destroys them, so a caller keeps it only until then.
extern QVector<KImport2D *> PreviewList;
// The colours of the CAM layers 0 to 6, as the CAM canvas draws them.
constexpr int LayerColourCount = 7;
extern const char *const LayerColours[LayerColourCount];
// How far the running createPartList or cdrMoveList (later also a reader) has come, in per
// mille, never falling within one run; -1 while none runs.
extern std::atomic<int> ImportProgress;

// The import guard: one drawing read, with what is taken from ImportLayers after it (a part
// list, a move list), at a time, whichever screen and thread runs it. The holder takes it
// before its reader starts and gives it back once it has taken what it needs; any thread.
// True when the caller now holds it; false, changing nothing, while another holds it.
bool beginImportRead();
void endImportRead();
// Whether a read holds the guard now.
bool importReadRunning();

// A new empty layer appended to ImportLayers, named by its 1-based position ("1", "2", ...).
KImportLayer *addImportLayer();
// Appends the part to the list.
void appendContour(QVector<KImportPart *> *list, KImportPart *part);
// Destroys every layer of ImportLayers with its parts, front to back.
void clearImportLayers();
// The names of the layers, in list order.
QStringList cdrLayers();
// Widens the box by the end points of every part of the named layers (fillBound_old); the
// caller sets the starting box.
void fillLayerBound(QStringList *layers, QPointF *min, QPointF *max);
// Cleans every layer in place: parts without a segment that moves destroyed, open parts
// joined within mergeTolerance() (the argument is not used), then every part marked closed
// or open.
void sortPathesInLayers(double tolerance);
// Cleans the layers, then returns a new list of deep copies of the non-empty parts of the
// named layers in layer and reading order; the caller owns the list and its parts. Unless
// `keepOrder`, the copies are nested as holes of each other, oriented and ordered for
// cutting. The tolerance is not used. Empties PreviewList.
QVector<KImportPart *> *createPartList(QStringList *layers, double tolerance, bool keepOrder);
// Refills PreviewList with the segments of copies of the non-empty parts of the named layers,
// each path behind a rapid from (0, 0) to its start, holes before their outline. With path
// optimisation on (dxfPathOptimisation) and `keepOrder` clear, the layers are cleaned first
// and the copies nested, oriented and ordered. The tolerance is not used.
QVector<KImport2D *> *cdrMoveList(QStringList *layers, bool keepOrder, double tolerance);
