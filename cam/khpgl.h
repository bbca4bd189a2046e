#pragma once

#include <QString>
#include <QStringList>

class KImportLayer;
class KImportPart;

// KHpgl: reads an HPGL plotter file into ImportLayers (cam/importlayers.h). Every pen-down
// stroke becomes lines and arcs chained into parts; strokes that meet within 0.0001 mm form one
// part, every pen-up move or jump starts another. A pen selection ("SP") sends the following
// strokes to a layer named after the pen, strokes before any pen go to the layer "default".
// One plotter unit is 0.025 mm; angles are degrees. The reader only records geometry: joining
// and cleaning are done on the layers afterwards. Diagnostics go to the debug log.
//
// A plain class; keep one reader for a run of files: the path numbers of its parts go on
// from file to file.
class KHpgl
{
public:
    KHpgl() = default;
    ~KHpgl() = default;
    KHpgl(const KHpgl &) = delete;
    KHpgl &operator=(const KHpgl &) = delete;

    // Empties ImportLayers, then reads the file into them. False, with lastError() naming the
    // file, when the file is missing, not a regular readable file, larger than 1 GiB, or cannot
    // be read; the layers then stay empty. ImportProgress follows the bytes read while it runs.
    bool openHPGL(const QString &path);
    // Why the last openHPGL failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }
    // The commands of the last file that change the drawing's size or shape and that the
    // reader does not apply (scaling, polygons, rectangles, the window), in the order met;
    // openHPGL names them to the operator in one level-1 message.
    QStringList commandsNotRead() const { return m_notRead; }

    // Makes the layer called `name` current, appending it to ImportLayers when there is none;
    // `changed` is set when the current layer was another one (or none).
    KImportLayer *getLayer(const QString &name, bool &changed);

    // Execute the parsed `command` with its `params` (only openHPGL calls them).
    void AddCmd();
    void drawLine();
    void moveRapid();
    void drawArc();

    KImportLayer *currentLayer = nullptr; // not owned: the layers belong to ImportLayers
    int partCount = 0;                    // path number of the last part made; kept between files
    QString command;
    QString line;
    QStringList params;
    QString pen;
    double posX = 0;
    double posY = 0;
    double posZ = 0;
    int penDown = 0;
    bool relative = false;
    int paramCount = 0;
    int paramIndex = 0;

private:
    void runChunk(const QByteArray &bytes);
    void drawCircle();
    // The part that takes the next segment at the pen position.
    KImportPart *segmentPart();
    KImportPart *newPart();
    // The next parameter as a plotter length in millimetres; false when it is not a finite
    // number (or its length is not).
    bool nextLength(double &mm);
    // The next pair of parameters as a point in millimetres, absolute or relative to the pen
    // position; false, with the message and the offending text logged, when one is invalid.
    // Consumes the pair either way. Fewer than two parameters left: false, with "not enough
    // parameters for move", and none left.
    bool nextPoint(double &x, double &y, const char *invalidX, const char *invalidY);
    // Appends the segment to the part with its bounds, as it is (an arc is not split).
    static void appendSegment(KImportPart *part, class KImport2D *segment);

    QString m_lastError;
    QStringList m_notRead;
};
