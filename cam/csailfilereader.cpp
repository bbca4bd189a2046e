/*
 * Translates a plot file of one command per line into a G-code job. A line is split at its spaces,
 * the number of tokens picks the handler and the last token is the command word. Handlers append
 * to one byte buffer, which is written to disk only after the whole source was read without
 * failure and within the size limit. Pen state, feed and spline points carry over from line to
 * line: a pen command decides how later moves run, and a spline is gathered point by point until
 * its end command writes it.
 */
#include <cam/csailfilereader.h>

#include <cam/camlogging.h>
#include <core/fileutils.h>
#include <core/kmessage.h>
#include <core/numeric.h>

#include <QFile>
#include <QTextStream>

// The job name is built from the member, as the parameter has been moved from by then; sourcePath
// must therefore stay declared before jobFile. A source plot.txt gives plot.txt.nc.
CSailFileReader::CSailFileReader(QString path)
    : sourcePath(std::move(path)), jobFile(sourcePath + QStringLiteral(".nc")), motionWord("G0")
{
    // Pens count from 0 and tools from 1: pen 0 takes tool 1, pen 31 takes tool 32.
    for (int pen = 0; pen < 32; ++pen)
        penTools[pen] = pen + 1;
}

CSailFileReader::~CSailFileReader() = default;

// Returns 0 when the job is written, and -1 when the source cannot be opened or read, the job is
// too large or the writing fails.
int CSailFileReader::ucfileread()
{
    qCDebug(lcCam) << "::ucfileread()" << sourcePath;
    lineNumber = 0;
    sourceFile.reset(new QFile(sourcePath));
    if (!sourceFile->open(QIODevice::ReadOnly)) {
        qCDebug(lcCam) << "::ucfileread() cannot open" << sourcePath << sourceFile->errorString();
        Close();
        return -1;
    }
    qCDebug(lcCam) << "::ucfileread()::opened";
    sourceStream.reset(new QTextStream(sourceFile.get()));

    // Everything that carries over between lines is reset, so that a second call starts like the
    // first.
    jobBytes.clear();
    motionWord = "G0";
    feedWord.clear();
    currentPen = -1;
    requestedPen = -1;
    splinePoints.clear();
    // Absolute coordinates, arc centres relative to the start, millimetres, and no cutter
    // compensation.
    jobBytes += "G90 G91.1 G21 G40\n";

    bool tooLarge = false;
    while (GetLine()) {
        tokenCount = ParseString(&tokens);
        if (tokenCount == 0)
            continue;
        const QString &first = tokens.first();
        if (first.startsWith(QLatin1String("/*")) || first.startsWith(QLatin1Char('`')) ||
            first.startsWith(QLatin1Char('#')))
            continue;
        switch (tokenCount) {
        case 1:
            oneToken();
            break;
        case 2:
            twoTokens();
            break;
        case 3:
            threeTokens();
            break;
        case 6:
            sixTokens();
            break;
        default:
            errorLine(0);
            break;
        }
        // Checked after each command, which stops a huge source early; writeSpline checks for
        // itself, as one command can yield many lines there.
        if (jobTooLarge()) {
            tooLarge = true;
            break;
        }
    }
    // Added before the size is checked for the last time, so that the end of the program counts
    // too.
    jobBytes += "M30\n";
    // A read that fails midway ends the lines early: the job would lack the rest.
    const bool readFailed =
        sourceFile->error() != QFileDevice::NoError || sourceStream->status() != QTextStream::Ok;
    const QString readError = sourceFile->errorString();
    Close();

    int result = 0;
    if (readFailed) {
        qCDebug(lcCam) << "::ucfileread() cannot read" << sourcePath << "after line" << lineNumber
                       << readError;
        result = -1;
    } else if (tooLarge || jobTooLarge()) {
        qCDebug(lcCam) << "::ucfileread() job too large at line" << lineNumber;
        kmessage(QStringLiteral("The file %1 cannot be written: %2")
                     .arg(jobFile,
                          QStringLiteral("the job would be larger than %1 bytes").arg(jobLimit)),
                 1);
        result = -1;
    } else if (!writeBytes2file(jobBytes, jobFile, false)) {
        result = -1;
    } else {
        qCDebug(lcCam) << "::ucfileread()::written" << jobFile << lineNumber << "lines";
    }
    // The swap gives the buffer's memory back, so a large job is not held after the call.
    QByteArray().swap(jobBytes);
    return result;
}

bool CSailFileReader::GetLine()
{
    // A null line is the end of the source, or a read that failed (see ucfileread).
    const QString text = sourceStream->readLine(MaxLineChars);
    if (text.isNull())
        return false;
    if (text.size() >= MaxLineChars) {
        // No command is that long: the rest of the line goes, so that one line never holds
        // the memory of a whole file.
        QString rest;
        do {
            rest = sourceStream->readLine(MaxLineChars);
        } while (rest.size() >= MaxLineChars);
        qCDebug(lcCam) << "::ucfileread() line" << lineNumber + 1 << "cut at" << MaxLineChars
                       << "characters";
    }
    // Runs of white space become one space and the ends are trimmed, so the split yields no empty
    // tokens: "  10   20 acut " gives three.
    currentLine = text.simplified();
    ++lineNumber;
    return true;
}

int CSailFileReader::ParseString(QStringList *list)
{
    // Splitting an empty line would give one empty token; a blank line has to count as none to be
    // skipped.
    if (currentLine.isEmpty())
        list->clear();
    else
        *list = currentLine.split(QLatin1Char(' '));
    return list->size();
}

void CSailFileReader::Close()
{
    // The stream reads through the file object, so it goes first.
    sourceStream.reset();
    sourceFile.reset();
}

double CSailFileReader::number(const QString &token)
{
    double value = 0.0;
    readFiniteNumber(token, value);
    return value;
}

void CSailFileReader::putNumber(double value)
{
    // As a text stream writes a double by default: six significant digits, as printf's %g.
    jobBytes += QByteArray::number(value, 'g', 6);
}

// Callers have already opened a comment with a semicolon, so the source text never reaches the
// machine as a command.
void CSailFileReader::putLine()
{
    jobBytes += currentLine.toLocal8Bit();
    jobBytes += '\n';
}

// Writes no motion word and no line end: the caller puts the word in front, and may add a comment
// behind. With a unitScale of 25.4, the tokens 1 and 2 give x 25.4 y 50.8. Until a feed is set,
// feedWord is empty and adds nothing.
void CSailFileReader::putMove(const QString &x, const QString &y)
{
    jobBytes += " x ";
    putNumber(number(x) * unitScale);
    jobBytes += " y ";
    putNumber(number(y) * unitScale);
    jobBytes += ' ';
    jobBytes += feedWord;
}

// The command stays in the job as a comment and the translation goes on. The number is the token
// count of the line, or 0 for a count that has no handler.
void CSailFileReader::errorLine(int count)
{
    jobBytes += "; error";
    jobBytes += QByteArray::number(count);
    jobBytes += ' ';
    putLine();
}

void CSailFileReader::oneToken()
{
    const QString &word = tokens.at(0);
    if (word == QLatin1String("start_plot") || word == QLatin1String("flush_plot") ||
        word == QLatin1String("low_speeds"))
        return;
    if (word == QLatin1String("end_spline")) {
        writeSpline();
        return;
    }
    errorLine(1);
}

void CSailFileReader::writeSpline()
{
    // A curve the interpolator refuses (fewer than three points) is cut straight through its
    // points: it still ends where the file says.
    if (interpolator.buildSpline(splinePoints))
        splineSamples = interpolator.getSpline(SplineStep);
    else
        splineSamples = &splinePoints;
    // The points were scaled when they were read, so they are written as they stand. The curve is
    // cut with G1 whatever motionWord says.
    for (const X3Point &p : qAsConst(*splineSamples)) {
        jobBytes += "G1 X";
        putNumber(p.x);
        jobBytes += " Y";
        putNumber(p.y);
        jobBytes += ' ';
        jobBytes += feedWord;
        jobBytes += '\n';
        // Leaves only the loop: the closing comment and the clean-up still run, and ucfileread
        // then stops on the same test.
        if (jobTooLarge())
            break;
    }
    jobBytes += ";  ";
    putLine();
    interpolator.clear();
    splineSamples = nullptr;
}

void CSailFileReader::splineStart()
{
    splinePoints.clear();
    jobBytes += ";  ";
    putLine();
}

void CSailFileReader::twoTokens()
{
    const QString &word = tokens.at(1);
    if (word == QLatin1String("penup")) {
        motionWord = "G0";
    } else if (word == QLatin1String("pendown")) {
        motionWord = "G1";
        int pen = 0;
        readDecimalInt(tokens.at(0), pen);
        requestedPen = pen;
        // A tool change is written only when the pen differs from the last one: "3 pendown" gives
        // M6 T4 once, and again only after another pen. A pen outside 0 to 31 keeps the current
        // tool, but still switches to cutting.
        if (pen != currentPen && pen >= 0 && pen < 32) {
            jobBytes += " M6 T";
            jobBytes += QByteArray::number(penTools[pen]);
            jobBytes += '\n';
            currentPen = pen;
        }
    } else if (word == QLatin1String("set_feedrate")) {
        // Stored, not written: later moves carry it. The factor 60 turns a rate per second into
        // one per minute, so 10 with a unitScale of 1 becomes F600.
        feedWord = 'F' + QByteArray::number(iround(number(tokens.at(0)) * unitScale * 60.0));
    } else if (word == QLatin1String("Cutter_Select")) {
        // Nothing: the pen commands choose the tools.
    } else if (word == QLatin1String("start_spline")) {
        splineStart();
    } else {
        errorLine(2);
    }
}

void CSailFileReader::threeTokens()
{
    const QString &word = tokens.at(2);
    if (word == QLatin1String("acut")) {
        // The same command travels or cuts, depending on the last penup or pendown.
        jobBytes += motionWord;
        putMove(tokens.at(0), tokens.at(1));
        jobBytes += '\n';
    } else if (word == QLatin1String("spline_pt")) {
        // Only gathered here; nothing is cut until end_spline. Scaling now lets the interpolation
        // step work in the job's units.
        splinePoints.append(
            X3Point(number(tokens.at(0)) * unitScale, number(tokens.at(1)) * unitScale, 0.0));
    } else {
        errorLine(3);
    }
}

void CSailFileReader::sixTokens()
{
    // The tokens between the end point and the command word do not shape the move; they survive
    // only in the comment behind it.
    const QString &word = tokens.at(5);
    if (word == QLatin1String("arc")) {
        // Cut straight to the arc's end; the source line stays beside it.
        jobBytes += "G1";
        putMove(tokens.at(0), tokens.at(1));
        jobBytes += " ; ";
        putLine();
    } else if (word == QLatin1String("start_spline")) {
        splineStart();
    } else {
        errorLine(6);
    }
}
