#pragma once

#include <unreferenced/cscanline.h>

#include <QList>
#include <QString>

// A surface measured as a grid of scan lines, each a profile taken at one position across the
// lines. Raw scanner numbers come in point by point (`AddScanPoint`, or a scan text file by
// `LoadFile`); a line joins the grid when the next line's key arrives, and only when it holds
// more than 10 points. `CalculatePolygon` prepares every line for unrolling the surface, and
// `CalcPoint` maps a station and a cross position back to the surface between two lines. Owns
// its lines; one thread at a time.
//
// Raw positions and keys are hundredths of the unit, raw heights thousandths (the scales).
class CScanPolygon
{
public:
    CScanPolygon();
    virtual ~CScanPolygon();
    CScanPolygon(const CScanPolygon &) = delete;
    CScanPolygon &operator=(const CScanPolygon &) = delete;

    // Deletes every completed line; the current line and key stay.
    void ClearLists();
    // One raw scanner point. The point of a new key only opens the new line (it is not stored),
    // after the current line joined the grid (more than 10 points) or was emptied.
    void AddScanPoint(int position, int key, double height);
    // Calculates every completed line.
    void CalculatePolygon();
    // The surface point at station `s` and cross position `y`, written to the log as a warning
    // "x= .. y= .. z= .. c= .."; false, logging nothing, outside the grid or a line's stations.
    bool CalcPoint(double s, double y);
    // Adds the points of a scan text file (raw position, raw key, raw height a line) to the
    // grid and calculates it; false when the file cannot be opened. A line that is not three
    // numbers is logged as "wrong scan string:" and skipped.
    bool LoadFile(QString fileName);
    // Writes every point of the completed lines: x, the line's cross position (truncated), z,
    // " ; ", station and angle, in scaled units; false when the file cannot be written.
    bool WriteFile(QString fileName);
    // Fills the grid with a synthetic arched surface of 43 completed lines (not calculated).
    void CreateTest();

    const QList<CScanLine *> &lines() const { return m_lines; }
    const QList<double> &positions() const { return m_positions; }
    const CScanLine *currentLine() const { return m_currentLine; }

    const double xScale = 0.01;
    const double yScale = 0.01;
    const double zScale = 0.001;

private:
    QList<CScanLine *> m_lines;
    QList<double> m_positions;
    int m_currentKey = 0;
    // False until the first point: whatever key it has opens a line.
    bool m_keyOpened = false;
    CScanLine *m_currentLine = nullptr;
};
