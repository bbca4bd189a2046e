/*
 * Loads a triangle model from an STL file, text or binary, centres it on the origin and returns
 * what GetTrace makes of it. STLRead opens the file and chooses the reader by the first line; both
 * readers fill the shared `facet`, append a copy to `facets` and widen the running box, then end
 * in Close. STLMove and STLRotate change the facets only, so SetNewExtents has to follow them
 * before the box is used again.
 */
#include <unreferenced/cstlreader.h>

#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>
#include <unreferenced/cprgline.h>

#include <QDebug>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace
{

// The box starts inverted, minimum above maximum, so the first ordinary vertex replaces both
// bounds on each axis.
constexpr double StlBoxMinimumStart = 1e31;
constexpr double StlBoxMaximumStart = -1e31;
constexpr int StlHeaderBytes = 80;
// Twelve 4-byte floats, the normal and then three corners, take 48 bytes; the last 2 bytes of a
// record are not used here.
constexpr int StlRecordBytes = 50;

// A word of an ASCII line as a number: one that is none (or is not finite) reads as 0, as a
// missing word does.
double stlWordNumber(const QStringList &words, int index)
{
    double value = 0.0;
    if (index < words.size() && readFiniteNumber(words.at(index), value))
        return value;
    return 0.0;
}

// Float number `index` of a binary record, widened; a value that is not finite reads as 0, as
// an ASCII word that is no number does.
double stlRecordNumber(const unsigned char *record, int index)
{
    // Assembling the bits as an integer and copying them into the float makes the result
    // independent of the machine's byte order and of the record's alignment.
    const quint32 bits = qFromLittleEndian<quint32>(record + 4 * index);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? double(value) : 0.0;
}

} // namespace

CSTLReader::CSTLReader() = default;

CSTLReader::~CSTLReader()
{
    if (file)
        Close();
    qDeleteAll(traceList);
    qDeleteAll(sortedList);
    if (output) {
        qDeleteAll(*output);
        delete output;
    }
}

QVector<KImport2D *> *CSTLReader::STLRead(QString name)
{
    sliceAxis = 0;
    traceAxis = 1;
    heightAxis = 2;
    boxMin = X3Point(StlBoxMinimumStart, StlBoxMinimumStart, StlBoxMinimumStart);
    boxMax = X3Point(StlBoxMaximumStart, StlBoxMaximumStart, StlBoxMaximumStart);
    if (name.isEmpty())
        return nullptr;

    file = new QFile(name);
    if (!file->open(QIODevice::ReadOnly)) {
        qDebug() << "no file" << name;
        delete file;
        file = nullptr;
        return nullptr;
    }
    facets.clear();
    stream = new QTextStream(file);
    const QString encoding = zelcnc ? zelcnc->characterEncoding() : QString();
    if (!encoding.isEmpty() && encoding != QLatin1String("utf8")) {
        // An encoding name that Qt does not know leaves the stream with its default codec.
        if (QTextCodec *codec = QTextCodec::codecForName(encoding.toLatin1()))
            stream->setCodec(codec);
    }

    if (GetLine(&currentLine) < 0) {
        Close();
        return nullptr;
    }
    if (currentLine.startsWith(QLatin1String("solid"))) {
        ReadASCII();
    } else {
        // The binary reader works on the file itself. The pointer is cleared so that Close does
        // not delete the stream a second time.
        delete stream;
        stream = nullptr;
        ReadBinary();
    }

    // Halves summed, so that a box near the ends of the double range has a finite centre.
    STLMove(X3Point(boxMin.x / 2.0 + boxMax.x / 2.0, boxMin.y / 2.0 + boxMax.y / 2.0,
                    boxMin.z / 2.0 + boxMax.z / 2.0));
    // The move shifted the vertices but not the box. A model spanning x from 10 to 30 is moved by
    // its centre, 20, and now measures -10 to 10. Without facets the inverted bounds give centre 0
    // and stay inverted.
    SetNewExtents();
    return GetTrace(0.2, 0.5, 0.0, 0.0, 0.0);
}

// Subtracts p, so the point p becomes the origin. Normals are directions and stay as they are.
void CSTLReader::STLMove(X3Point p)
{
    for (T_STLfaset &f : facets) {
        for (int v = 0; v < 3; ++v) {
            f.vertex[3 * v] -= p.x;
            f.vertex[3 * v + 1] -= p.y;
            f.vertex[3 * v + 2] -= p.z;
        }
    }
}

void CSTLReader::STLRotate(double a, double b, double c)
{
    rotation.Set(a, b, c);
    // The outputs start as the inputs: a configuration the rotation does not know writes
    // nothing, and the point must then stay as it was.
    const auto turn = [this](double *p) {
        double x = p[0], y = p[1], z = p[2];
        rotation.Rotate(p[0], p[1], p[2], x, y, z);
        p[0] = x;
        p[1] = y;
        p[2] = z;
    };
    for (T_STLfaset &f : facets) {
        for (int v = 0; v < 3; ++v)
            turn(f.vertex + 3 * v);
        // The normal goes through the same rotation as the corners, to keep matching its facet.
        turn(f.normal);
    }
}

void CSTLReader::SetNewExtents()
{
    boxMin = X3Point(StlBoxMinimumStart, StlBoxMinimumStart, StlBoxMinimumStart);
    boxMax = X3Point(StlBoxMaximumStart, StlBoxMaximumStart, StlBoxMaximumStart);
    for (const T_STLfaset &f : facets)
        widenBox(f);
}

void CSTLReader::ReCalcExtent()
{
    widenBox(facet);
}

void CSTLReader::widenBox(const T_STLfaset &f)
{
    for (int v = 0; v < 3; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            // Corners lie one after another as x, y, z: corner 2 on axis 1 is element 7.
            const double value = f.vertex[3 * v + axis];
            if (value < coordinate(boxMin, axis))
                coordinate(boxMin, axis) = value;
            if (value > coordinate(boxMax, axis))
                coordinate(boxMax, axis) = value;
        }
    }
}

int CSTLReader::GetLine(QString *line)
{
    // A blank line still returns 0, so only the end of the text, or a missing stream, stops the
    // reading loop.
    if (!stream || stream->atEnd())
        return -1;
    *line = stream->readLine().simplified();
    return 0;
}

void CSTLReader::CheckCurrentLine()
{
    const QStringList words = currentLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString &first = words.first();
    if (first == QLatin1String("vertex")) {
        // The counter restarts at each "facet" line, so a fourth vertex is logged and dropped
        // instead of being written past the nine coordinates.
        if (vertexCounter > 2) {
            qDebug() << "??? currentvetrex=" << vertexCounter;
            return;
        }
        for (int axis = 0; axis < 3; ++axis)
            facet.vertex[3 * vertexCounter + axis] = stlWordNumber(words, 1 + axis);
        ++vertexCounter;
    } else if (first == QLatin1String("facet")) {
        vertexCounter = 0;
        // The numbers start at word 2, because "facet" is followed by the word "normal"; on a
        // vertex line they start at word 1.
        for (int axis = 0; axis < 3; ++axis)
            facet.normal[axis] = stlWordNumber(words, 2 + axis);
    } else if (first == QLatin1String("endfacet")) {
        // The facet is stored only when its closing line arrives; one cut off by the end of the
        // file is not added.
        facets.append(facet);
        ReCalcExtent();
    }
}

void CSTLReader::ReadASCII()
{
    while (GetLine(&currentLine) == 0)
        CheckCurrentLine();
    Close();
}

void CSTLReader::ReadBinary()
{
    // The text stream read ahead: the records are counted from the start of the file.
    file->seek(0);
    char header[StlHeaderBytes];
    unsigned char count[4];
    if (file->read(header, StlHeaderBytes) != StlHeaderBytes ||
        file->read(reinterpret_cast<char *>(count), 4) != 4) {
        Close();
        return;
    }
    const qint32 claimed = qFromLittleEndian<qint32>(count);
    // A count beyond what the file holds reserves no more than the records present.
    const qint64 present = (file->size() - StlHeaderBytes - 4) / StlRecordBytes;
    // For a file of 184 bytes, present is (184 - 84) / 50 = 2, so a claimed count of a million
    // reserves room for 2. The guard keeps a negative count from reaching reserve; the loop then
    // does not run either.
    if (claimed > 0)
        facets.reserve(int(std::min<qint64>(claimed, present)));
    for (qint32 i = 0; i < claimed; ++i) {
        // A short read ends the loop, and the facets completed before it are kept.
        if (file->read(reinterpret_cast<char *>(record), StlRecordBytes) != StlRecordBytes) {
            qDebug() << "error read facet";
            break;
        }
        for (int k = 0; k < 3; ++k)
            facet.normal[k] = stlRecordNumber(record, k);
        for (int k = 0; k < 9; ++k)
            facet.vertex[k] = stlRecordNumber(record, 3 + k);
        facets.append(facet);
        ReCalcExtent();
    }
    Close();
}

void CSTLReader::Close()
{
    // The stream goes first because it refers to the file. Both pointers end as null, so calling
    // this again does nothing and the destructor can tell whether a file is still open.
    delete stream;
    stream = nullptr;
    if (file) {
        file->close();
        delete file;
        file = nullptr;
    }
}

// Returns a reference so that widenBox can assign through it. An axis other than 0 or 1 means z.
double &CSTLReader::coordinate(X3Point &p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

double CSTLReader::coordinate(const X3Point &p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}
