#pragma once

#include <cam/csplineinterpolation.h>
#include <nc/x3point.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QTextStream;

// CSailFileReader: converts a cutter command file (".uc") into a G-code job beside it, named
// like the file followed by ".nc". The file is text of postfix commands, the numbers of a
// command first and its word last; coordinates and feeds are in thousandths of an inch. The
// job is metric and absolute, its lines end with a line feed. Spline points are interpolated
// (CSplineInterpolation) and written as short straight moves about 5 mm apart.
//
// The source is read line by line; the job is built in memory and replaces the old one only
// once it is whole (writeBytes2file), so a failed conversion leaves the old job as it was.
// The source is read in the local 8-bit encoding; the comments that carry its lines are
// written in the same.
// Unknown words and unsupported token counts become "; errorN" comment lines and the
// conversion goes on. A reader converts one file once, on the caller's thread (the GUI
// thread), which it blocks until the job is written.
class CSailFileReader
{
public:
    // The largest job a conversion writes: 1 GiB. A source that would give more (a spline
    // sampled again by every "end_spline" line after it, say) is refused.
    static constexpr qint64 MaxJobBytes = qint64(1) << 30;
    // Source lines longer than this many characters are read to this length; the rest of the
    // line is skipped.
    static constexpr int MaxLineChars = 1 << 20;
    // The step of the spline samples, mm.
    static constexpr double SplineStep = 5.0;

    // The reader of the source file `path`; nothing is opened yet.
    explicit CSailFileReader(QString path);
    ~CSailFileReader();
    CSailFileReader(const CSailFileReader &) = delete;
    CSailFileReader &operator=(const CSailFileReader &) = delete;

    // Converts the whole file into `jobFile`: 0 when the job was written. −1, with no file
    // touched, when the source cannot be opened or read to its end, or the job would be larger
    // than `jobLimit` (told to the operator at level 1); −1 with the old job kept when the job
    // cannot be written (the writer tells the operator).
    int ucfileread();
    // The number of source lines read so far.
    int getLineNumber() const { return lineNumber; }
    // The current source line, white space simplified.
    QString line() const { return currentLine; }

    QString currentLine;
    double unitScale = 0.0254; // source unit to mm
    QString sourcePath;
    QStringList tokens;
    QString jobFile;       // the job's path: sourcePath followed by ".nc"
    QByteArray jobBytes;   // the job while it is built
    QByteArray motionWord; // "G0" after a pen-up and at the start, "G1" after a pen-down
    QByteArray feedWord;   // "F" and the feed in mm/min after a feed command; empty at first
    int currentPen = -1;   // pen whose tool was selected last; -1 none
    int requestedPen = -1; // pen number of the last pen-down command
    int tokenCount = 0;
    CSplineInterpolation interpolator;
    QList<X3Point> splinePoints; // since the last spline start, mm, z 0
    // The moves of the spline being written, not owned: the interpolator's samples, or
    // splinePoints for a curve it refused.
    QList<X3Point> *splineSamples = nullptr;
    int penTools[32];                  // pen n uses tool n + 1
    std::unique_ptr<QFile> sourceFile; // owned while converting
    std::unique_ptr<QTextStream> sourceStream;
    int lineNumber = 0;
    qint64 jobLimit = MaxJobBytes; // bytes; a larger job is refused

private:
    // The next source line into currentLine, simplified; false at the end of the source.
    bool GetLine();
    // currentLine split at blanks into `tokens`; returns their number.
    int ParseString(QStringList *tokens);
    // Releases the source.
    void Close();

    // The lines of one, two, three and six tokens.
    void oneToken();
    void twoTokens();
    void threeTokens();
    void sixTokens();
    void writeSpline();
    void splineStart();
    void errorLine(int count);
    // Append to jobBytes: a number as a text stream writes a double; currentLine and a line
    // feed; " x ", X, " y ", Y, a blank and feedWord, X and Y the tokens in mm.
    void putNumber(double value);
    void putLine();
    void putMove(const QString &x, const QString &y);
    // The token read as a number in source units; 0 when it is not a finite number.
    static double number(const QString &token);
    bool jobTooLarge() const { return jobBytes.size() > jobLimit; }
};
