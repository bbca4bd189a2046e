#pragma once

#include <cad/kletter_t.h>
#include <nc/kpoint.h>

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QList>
#include <QString>
#include <QVector>
#include <QtGlobal>

class KEntityPolyline;
struct stbtt_fontinfo;

// The font reader's state, shared by the whole program: loadFont points it at the bytes of the
// font being loaded, so one font is active at a time.
extern stbtt_fontinfo TTFont;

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
    ~KFont();

    // Reads the TrueType file at `path` whole. A file that cannot be opened, whose tables do not
    // lie within its bytes (the table directory, the tables read, the cmap lookups of codes 0
    // to 255, the long metrics) or that the reader rejects leaves the font not loaded and gives
    // false; a failed load also disables a font loaded before. A file that is not a regular
    // file, is above MaxFontFileBytes or is damaged is refused with one level-1 message and
    // not read again until its size or modification time changes.
    bool loadFont(const QString &path, double size, double spacing);
    static constexpr qint64 MaxFontFileBytes = qint64(50) * 1024 * 1024;
    // Appends the text's closed outlines ("cad" polylines of lines, quadratic and cubic Bezier
    // segments) to `out`, which the caller owns. Layout 0 sets the characters along the
    // baseline, any other value every character at the origin for arc1 or arc2. Nothing while
    // no font is loaded or the size is 0 or below.
    void renderText(const QString &text, QList<KEntityPolyline *> &out, int layout);
    // The letters of the last renderText onto a circle of `radius` turned by `angle` degrees:
    // arc1 with the text above the centre, reading clockwise, arc2 below it, reading
    // counter-clockwise. A radius below 1e-9 moves nothing.
    void arc1(double radius, double angle, double spacing);
    void arc2(double radius, double angle, double spacing);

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

private:
    void placeOnArc(double radius, double angle, double spacing, int side);

    // Size and modification time (ms) of a refused file, by its absolute path.
    using FileStamp = QPair<qint64, qint64>;
    QHash<QString, FileStamp> refusedFiles;
};
