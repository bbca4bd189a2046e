#pragma once

// The DXF drawing of the CAM benchmarks, made in memory once and written where a benchmark
// reads it from.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstring>

// A DXF drawing of 100,000 entities, text and binary at once: LINEs, ARCs, CIRCLEs and
// LWPOLYLINEs by turns, each layer of 10 a continuous chain of 10,000 entities (a circle a
// closed part beside it).
struct DxfDrawingFiles {
    QByteArray text;
    QByteArray binary = QByteArray("AutoCAD Binary DXF\r\n\x1a", 22);

    void code(int c)
    {
        text += QByteArray::number(c) + '\n';
        binary += char(c & 0xff);
        binary += char(c >> 8);
    }
    void str(int c, const QByteArray &v)
    {
        code(c);
        text += v + '\n';
        binary += v;
        binary += '\0';
    }
    void dbl(int c, double v)
    {
        code(c);
        text += QByteArray::number(v, 'g', 17) + '\n';
        char bytes[8];
        std::memcpy(bytes, &v, 8);
        binary.append(bytes, 8);
    }
    void i16(int c, int v)
    {
        code(c);
        text += QByteArray::number(v) + '\n';
        binary += char(v & 0xff);
        binary += char((v >> 8) & 0xff);
    }
    void i32(int c, int v)
    {
        code(c);
        text += QByteArray::number(v) + '\n';
        for (int i = 0; i < 4; ++i)
            binary += char((v >> (8 * i)) & 0xff);
    }
};

constexpr int WalkerEntities = 100000;

inline const DxfDrawingFiles &walkerDrawing()
{
    static const DxfDrawingFiles drawing = [] {
        DxfDrawingFiles d;
        d.str(0, "SECTION");
        d.str(2, "ENTITIES");
        double x = 0, y = 0;
        for (int i = 0; i < WalkerEntities; ++i) {
            const QByteArray layer = "L" + QByteArray::number(i / (WalkerEntities / 10));
            if (i % (WalkerEntities / 10) == 0) {
                x = 0;
                y = 1000.0 * (i / (WalkerEntities / 10));
            }
            switch (i % 4) {
            case 0:
                d.str(0, "LINE");
                d.str(8, layer);
                d.dbl(10, x);
                d.dbl(20, y);
                d.dbl(11, x + 1);
                d.dbl(21, y);
                x += 1;
                break;
            case 1: // a quarter from the bottom of its circle to its right
                d.str(0, "ARC");
                d.str(8, layer);
                d.dbl(10, x);
                d.dbl(20, y + 1);
                d.dbl(40, 1);
                d.dbl(50, 270);
                d.dbl(51, 360);
                x += 1;
                y += 1;
                break;
            case 2:
                d.str(0, "CIRCLE");
                d.str(8, layer);
                d.dbl(10, x);
                d.dbl(20, y - 500);
                d.dbl(40, 0.4);
                break;
            default:
                d.str(0, "LWPOLYLINE");
                d.str(8, layer);
                d.i32(90, 3);
                d.i16(70, 0);
                d.dbl(10, x);
                d.dbl(20, y);
                d.dbl(42, 0.3);
                d.dbl(10, x + 1);
                d.dbl(20, y);
                d.dbl(10, x + 2);
                d.dbl(20, y - 1);
                x += 2;
                y -= 1;
                break;
            }
        }
        d.str(0, "ENDSEC");
        d.str(0, "EOF");
        return d;
    }();
    return drawing;
}

// The drawing written into a temporary file; the path, or empty when it cannot be written.
inline QString writeWalkerDrawing(QTemporaryDir &dir, bool binary)
{
    const QString path = dir.filePath(binary ? QStringLiteral("d.dxfb") : QStringLiteral("d.dxf"));
    QFile file(path);
    const QByteArray &bytes = binary ? walkerDrawing().binary : walkerDrawing().text;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}
