#pragma once

#include <cam/dxf/kdxfentity.h>

#include <vector>

// KDxfLeader: a LEADER entity: its dimension style, arrow and path settings, the text size,
// its normal and directions, and its vertices (10/20/30) in file order.
class KDxfLeader : public KDxfEntity
{
public:
    KDxfLeader() : KDxfEntity(Leader) {}

    bool parseCode(int code, dxfReader *reader);
    // A leader keeps its coordinates.
    void applyExtrusion() override;

    QString styleName;             // 3
    int arrowFlag = 1;             // 71
    int pathType = 0;              // 72
    int creationFlag = 3;          // 73
    int hookDirection = 0;         // 74
    int hookFlag = 0;              // 75
    double textHeight = 0;         // 40
    double textWidth = 0;          // 41
    int vertexCount = 0;           // 76, as the file gives it
    int colorUse = 0;              // 77
    KDxfCoord normal{0, 0, 1};     // 210/220/230
    KDxfCoord horizontalDirection; // 211/221/231
    KDxfCoord blockOffset;         // 212/222/232
    KDxfCoord textOffset;          // 213/223/233
    std::vector<KDxfCoord> vertices;

private:
    // The vertex begun last; -1 before the first.
    int m_current = -1;
};
