#pragma once

#include <cad/kletter_t.h>
#include <nc/kpoint.h>

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

// KFont: the text tool's outline font. It keeps the whole font file, the size and spacing it
// was loaded with, the font's ascent and descent and, for the last rendered text, one record
// per character (owned here) with the box and advance of the last character. A plain class of
// the drawing area; GUI thread.
class KFont
{
public:
    KFont() = default;
    KFont(const KFont &) = delete;
    KFont &operator=(const KFont &) = delete;
    ~KFont() { qDeleteAll(letters); }

    // Box of the last character rendered, text coordinates (drawing units, y up).
    KPoint bboxMin;
    KPoint bboxMax;
    // Advance width of the last character rendered, font units.
    qint32 advanceWidth = 0;
    // Drawing units per font unit.
    double scale = 0.0;
    double size = 0.0;
    double spacing = 0.0;
    QVector<kletter_t *> letters;
    // Font units.
    qint32 ascent = 0;
    qint32 descent = 0;
    // A font file was read and accepted.
    bool loaded = false;
    QByteArray fontData;
};
