#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class KFlipTransformation;
class QCmdRec;
class ZelJob;

// Writes a list of parsed program records back out as G-code text: the cylinder conversion,
// the job transforms, the short-file regeneration and the job's knife and vision outputs load
// what it writes as their job. It reads the records only and keeps no state between calls, so
// any thread may use it (the job's knife output runs it on the job's thread); the settings it
// needs are given to it as values.
//
// Points of the records are in machine units (mm, or inches on an inch machine), rotary axes
// in radians, feeds in machine units per minute.
class KGCodeWriter
{
public:
    struct Settings
    {
        // Axis mapping codes of axes x..v: 0..2 and 9 linear, 3..8 and 10 rotary, any other
        // code unknown (no word is written for that axis).
        int axisMapping[8] = {0, 1, 2, 3, 4, 5, 9, 9};
        // The machine works in inches.
        bool inchMachine = false;
        // 0 mill/router, 1 lathe, 2 cutting table, 3 3D cutting table, 4 laser cutting table.
        int machineType = 0;
    };

    explicit KGCodeWriter(const Settings &settings) : m_settings(settings) {}

    // The text of the records, every line ended with CR LF, in the local 8-bit encoding.
    // `transform` (may be null) only decides whether G41 and G42 change places; `job` (may be
    // null) gives the source lines of comment records and of macro records written as their
    // source text (`keepSourceText`). Records the writer does not know are logged and left
    // out. An empty list gives an empty text.
    QByteArray text(const QVector<QCmdRec *> &records, const KFlipTransformation *transform,
                    bool keepSourceText, ZelJob *job) const;

    // Writes text() as the file `fileName` ("~" stands for the home folder). The file is
    // replaced only once every line is written, or with `append` the text is added at its end.
    // An empty list writes an empty file and posts "Prg2GCode: Input Prg is Empty!". False,
    // with one operator message naming the file, when the file could not be written; a file
    // that was there then stays as it was.
    bool write(const QVector<QCmdRec *> *records, const QString &fileName, bool append,
               const KFlipTransformation *transform, bool keepSourceText, ZelJob *job) const;

    // The dots file of the records: for every rapid ("0 ") and line ("1 ") its end point X, Y
    // and Z, each number followed by three blanks; for every arc its G2 or G3 with the axis
    // words and I, J, K, no feed. Other records write nothing. CR LF line ends, the local 8-bit
    // encoding. writeDots writes it as write() does ("~", replace or append).
    QByteArray dotsText(const QVector<QCmdRec *> &records) const;
    bool writeDots(const QVector<QCmdRec *> *records, const QString &fileName, bool append) const;

    // The pierce-array program of the records: "G0 G90 G91.1 G17" (incremental: G91, after the
    // last record's distance mode), a rapid to the point of every record that switches the
    // cutting process on followed by "M07" (incremental: the differences between those points,
    // the first from the origin), and "M30"; CR LF, Latin-1. writePierceArray replaces the file
    // with it ("~" for the home folder); an empty list posts "generatePierceArray():: Input Prg
    // is Empty!" and writes nothing. False when nothing was written.
    QByteArray pierceArrayText(const QVector<QCmdRec *> &records) const;
    bool writePierceArray(const QVector<QCmdRec *> *records, const QString &fileName) const;

    // The records to the debug log, one entry each, with the breaks where a line or an arc
    // does not start at the end of the record before it.
    static void printProgram(const QVector<QCmdRec *> *records);

private:
    Settings m_settings;
};
