/*
 * Collects raw scan points into lines by key and interpolates on the surface they span.
 * AddScanPoint fills the current line and hands it to m_lines when the key changes, with its
 * scaled key at the same index of m_positions. CalculatePolygon must run before CalcPoint, which
 * relies on the stations; LoadFile runs it itself, CreateTest does not. The last key's line
 * remains the current line until another key arrives.
 */
#include "cscanpolygon.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <limits>

namespace {

// A raw position or key as the integer it stands for (truncated), when it is a finite number
// an int holds: anything else would make the conversion undefined.
bool scanKeyFromWord(const QString &word, int &value)
{
    bool ok = false;
    const double number = word.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    // Truncation comes before the range test, so 2147483647.9 is still accepted as 2147483647.
    // Both int limits are exact as doubles.
    const double truncated = std::trunc(number);
    if (truncated < double(std::numeric_limits<int>::min())
        || truncated > double(std::numeric_limits<int>::max()))
        return false;
    value = int(truncated);
    return true;
}

} // namespace

CScanPolygon::CScanPolygon() : m_currentLine(new CScanLine)
{
    ClearLists();
}

CScanPolygon::~CScanPolygon()
{
    ClearLists();
    delete m_currentLine;
}

void CScanPolygon::ClearLists()
{
    while (!m_lines.isEmpty())
        delete m_lines.takeLast();
    // Cleared together with the lines, since the two lists are matched by index.
    m_positions.clear();
}

void CScanPolygon::AddScanPoint(int position, int key, double height)
{
    // The flag is needed because m_currentKey starts at 0, which would otherwise match a first key
    // of 0 and skip the opening step.
    if (m_keyOpened && key == m_currentKey) {
        m_currentLine->AddScanPoint(position * xScale, zScale * height);
        return;
    }
    if (m_currentLine->points().size() > 10) {
        // The grid takes over the line, so a fresh one must replace it or the next points would
        // land in a finished line. The position uses the old key, 10000 giving 100, and has to be
        // stored before m_currentKey changes.
        m_lines.append(m_currentLine);
        m_positions.append(m_currentKey * yScale);
        m_currentLine = new CScanLine;
    } else {
        m_currentLine->clearPoints();
    }
    m_currentKey = key;
    m_keyOpened = true;
}

void CScanPolygon::CalculatePolygon()
{
    for (CScanLine *line : qAsConst(m_lines))
        line->CalculateLine();
}

bool CScanPolygon::CalcPoint(double s, double y)
{
    for (int b = 1; b < m_lines.size(); ++b) {
        const int a = b - 1;
        const double ya = m_positions.at(a);
        const double yb = m_positions.at(b);
        // Accepts lines in rising or falling order of position. Two equal positions satisfy
        // neither half, which keeps yb - ya nonzero below.
        if (!((ya <= y && y < yb) || (ya >= y && y > yb)))
            continue;
        TScanData pa;
        TScanData pb;
        // The first strip that encloses y decides: when either of its lines does not cover s, no
        // later strip is tried.
        if (!m_lines.at(a)->CalcData(s, &pa) || !m_lines.at(b)->CalcData(s, &pb))
            return false;
        // Between positions 100 and 116, y = 104 gives t = 0.25, a quarter of the way from line a
        // to line b.
        const double t = (y - ya) / (yb - ya);
        const double x = pa.x + t * (pb.x - pa.x);
        const double z = pa.z + t * (pb.z - pa.z);
        const double c = pa.angle + t * (pb.angle - pa.angle);
        qWarning() << "x=" << x << "y=" << y << "z=" << z << "c=" << c;
        return true;
    }
    return false;
}

bool CScanPolygon::LoadFile(QString fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    int count = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++count;
        // Simplifying first turns tabs and repeated blanks into single spaces, so word indices
        // match columns. Words after the third are ignored.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        int position = 0;
        int key = 0;
        bool heightOk = false;
        const double height = words.size() >= 3 ? words.at(2).toDouble(&heightOk) : 0.0;
        if (words.size() >= 3 && scanKeyFromWord(words.at(0), position)
            && scanKeyFromWord(words.at(1), key) && heightOk && std::isfinite(height)) {
            qWarning() << "read from file" << words.at(0).toDouble() << words.at(1).toDouble()
                       << height;
            // Points join whatever the grid already holds; nothing is cleared beforehand.
            AddScanPoint(position, key, height);
        } else {
            qWarning() << "wrong scan string:" << line;
        }
    }
    qWarning() << "read" << count << "string from" << fileName;
    file.close();
    CalculatePolygon();
    return true;
}

bool CScanPolygon::WriteFile(QString fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    for (int i = 0; i < m_lines.size(); ++i) {
        const int position = int(m_positions.at(i));
        for (const TScanData *point : m_lines.at(i)->points()) {
            out << point->x << ' ' << position << ' ' << point->z << " ; " << point->station << ' '
                << point->angle << '\n';
        }
    }
    // A disk that fills up takes the buffered text at the flush: the file is then not whole,
    // and the caller must hear so.
    out.flush();
    // Read before closing, because a successful close resets the device's error; the second check
    // catches a failure of the close itself.
    const bool written = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

void CScanPolygon::CreateTest()
{
    ClearLists();
    // A partly filled current line would otherwise join the grid when the first test key arrives.
    delete m_currentLine;
    m_currentLine = new CScanLine;
    for (int key = 10000; key <= 78800; key += 1600) {
        for (int i = 45; i <= 135; ++i) {
            // Positions fall from 62000 to 45000 as i rises, so AddScanPoint prepends and the
            // lines end in rising x. The first point of each key only opens its line, leaving 90
            // of 91 stored.
            const int position = (1530000 - 17000 * (i - 45)) / 90 + 45000;
            AddScanPoint(position, key, 240416.0 * std::sin(i * M_PI / 180.0));
        }
    }
}
