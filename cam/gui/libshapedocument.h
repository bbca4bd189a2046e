#pragma once

#include <QString>
#include <QtGlobal>

class CProgram;
class KXmlConfig;
class KXmlItem;

// The variable files of library shapes, as the shape library page and the CAM shape panel read
// them, and the bounds of their parsers. GUI thread.

// A new document read from `base` + ".xml" and made the core object's library document, then
// `old` taken off it and deleted: the disk writer copies the library document in one hold of
// the document lock, so it never copies a document that is gone. Without a core object the new
// document stays empty. Returns the new document, owned by the caller.
KXmlConfig *replaceLibDocument(const QString &base, KXmlConfig *old);

// The #-variable number of a "value" element: its "number" attribute read as an unsigned
// decimal (0 when it is missing or no number); one beyond the signed range is negative and so
// sets no variable.
qint32 libVariableNumber(const KXmlItem *item);

// A shape program is a few dozen lines: its parser stops one that runs past ShapeLineBound
// executed lines (plus CProgram::RunawayLinesPerLine a line of the program), an endless loop,
// within a fraction of a second on the GUI thread instead of the job parser's ten million
// lines; and one past ShapeRecordBound records.
constexpr qint64 ShapeLineBound = 100000;
constexpr int ShapeRecordBound = 200000;
void boundShapeParser(CProgram *parser);
