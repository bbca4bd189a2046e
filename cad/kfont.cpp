#include <cad/kfont.h>

#include <cad/cadlogging.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kmessage.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <stb/stb_truetype.h>

#include <cmath>

stbtt_fontinfo TTFont;

namespace
{

// The font reader checks no range: these checks run on the bytes before it sees them, so that
// every read it makes for the operations used here lies within the file.
class FontBytes
{
public:
    explicit FontBytes(const QByteArray &bytes)
        : data(reinterpret_cast<const quint8 *>(bytes.constData())), size(quint64(bytes.size()))
    {
    }

    bool has(quint64 offset, quint64 length) const
    {
        return offset <= size && length <= size - offset;
    }
    quint16 u16(quint64 at) const { return quint16((data[at] << 8) | data[at + 1]); }
    qint16 s16(quint64 at) const { return qint16(u16(at)); }
    quint32 u32(quint64 at) const { return (quint32(u16(at)) << 16) | u16(at + 2); }

    const quint8 *data;
    quint64 size;
};

struct FontTable {
    quint64 offset = 0;
    quint64 length = 0;
    bool found = false;
};

// The first directory entry of `tag`, as the reader finds it.
FontTable findTable(const FontBytes &f, const char *tag)
{
    FontTable table;
    const int count = f.u16(4);
    for (int i = 0; i < count; ++i) {
        const quint64 entry = 12 + 16 * quint64(i);
        if (std::equal(tag, tag + 4, f.data + entry)) {
            table.offset = f.u32(entry + 8);
            table.length = f.u32(entry + 12);
            table.found = true;
            return table;
        }
    }
    return table;
}

// The cmap lookup of one code as the reader makes it, every read checked against the subtable
// (`end` its end) or, for the glyph ids an idRangeOffset reaches, against the file.
bool lookupFits(const FontBytes &f, quint64 map, quint64 end, quint32 code)
{
    const quint16 format = f.u16(map);
    if (format == 0 || format == 6 || format == 12 || format == 13)
        return true; // their arrays were measured against the subtable whole
    // Format 4.
    const quint32 segcount = f.u16(map + 6) >> 1;
    quint32 searchRange = f.u16(map + 8) >> 1;
    quint32 entrySelector = f.u16(map + 10);
    const quint32 rangeShift = f.u16(map + 12) >> 1;
    const quint64 endCount = map + 14;
    auto within = [&](quint64 at) { return at >= map && at + 2 <= end; };
    quint64 search = endCount;
    if (!within(search + rangeShift * 2))
        return false;
    if (code >= f.u16(search + rangeShift * 2))
        search += rangeShift * 2;
    search -= 2;
    if (entrySelector > 16)
        return false;
    while (entrySelector) {
        searchRange = quint16(searchRange) >> 1;
        if (!within(search + searchRange * 2))
            return false;
        if (code > f.u16(search + searchRange * 2))
            search += searchRange * 2;
        --entrySelector;
    }
    search += 2;
    const quint32 item = quint16((search - endCount) >> 1);
    if (item >= segcount)
        return false;
    const quint16 start = f.u16(map + 14 + segcount * 2 + 2 + 2 * item);
    const quint16 last = f.u16(endCount + 2 * item);
    if (code < start || code > last)
        return true;
    const quint64 rangeAt = map + 14 + segcount * 6 + 2 + 2 * item;
    const quint16 offset = f.u16(rangeAt);
    if (offset == 0)
        return true;
    return f.has(offset + (code - start) * 2 + rangeAt, 2);
}

// The cmap subtable the reader would use (the last Unicode one of the list) lies within its
// table, its arrays within its own length, and the lookups of codes 0 to 255 within the file.
bool cmapFits(const FontBytes &f, const FontTable &cmap)
{
    if (cmap.length < 4)
        return false;
    const quint64 records = f.u16(cmap.offset + 2);
    if (4 + 8 * records > cmap.length)
        return false;
    quint64 map = 0;
    for (quint64 i = 0; i < records; ++i) {
        const quint64 record = cmap.offset + 4 + 8 * i;
        const quint16 platform = f.u16(record);
        const quint16 encoding = f.u16(record + 2);
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
            map = f.u32(record + 4);
    }
    if (map == 0 || map + 8 > cmap.length)
        return false;
    const quint64 at = cmap.offset + map;
    const quint16 format = f.u16(at);
    quint64 length = 0;
    if (format == 0 || format == 4 || format == 6) {
        length = f.u16(at + 2);
    } else if (format == 12 || format == 13) {
        if (map + 16 > cmap.length)
            return false;
        length = f.u32(at + 4);
    } else {
        return false; // a format the reader cannot look up
    }
    if (length > cmap.length - map)
        return false;
    const quint64 end = at + length;
    switch (format) {
    case 0:
        if (length < 6)
            return false;
        break;
    case 6:
        if (length < 10 || 10 + 2 * quint64(f.u16(at + 8)) > length)
            return false;
        break;
    case 4:
        if (length < 14 || 16 + 8 * quint64(f.u16(at + 6) >> 1) > length)
            return false;
        break;
    default:
        if (length < 16 || 16 + 12 * quint64(f.u32(at + 12)) > length)
            return false;
        break;
    }
    if (format == 4) {
        for (quint32 code = 0; code < 256; ++code) {
            if (!lookupFits(f, at, end, code))
                return false;
        }
    }
    return true;
}

// The checks loadFont makes before the reader sees the file.
bool fontFits(const FontBytes &f)
{
    if (!f.has(0, 12) || !f.has(12, 16 * quint64(f.u16(4))))
        return false;
    const FontTable head = findTable(f, "head");
    const FontTable maxp = findTable(f, "maxp");
    const FontTable hhea = findTable(f, "hhea");
    const FontTable hmtx = findTable(f, "hmtx");
    const FontTable cmap = findTable(f, "cmap");
    const FontTable loca = findTable(f, "loca");
    const FontTable glyf = findTable(f, "glyf");
    for (const FontTable *t : {&head, &maxp, &hhea, &hmtx, &cmap, &loca, &glyf}) {
        if (!t->found || t->offset == 0 || !f.has(t->offset, t->length))
            return false;
    }
    if (head.length < 54 || maxp.length < 6 || hhea.length < 36)
        return false;
    // The scale divides by ascent minus descent.
    if (f.s16(hhea.offset + 4) - f.s16(hhea.offset + 6) <= 0)
        return false;
    const quint64 metrics = f.u16(hhea.offset + 34);
    if (metrics == 0 || 4 * metrics > hmtx.length)
        return false;
    const quint16 locFormat = f.u16(head.offset + 50);
    if (locFormat > 1)
        return false;
    const quint64 glyphs = f.u16(maxp.offset + 4);
    const quint64 entry = locFormat == 0 ? 2 : 4;
    if ((glyphs + 1) * entry > loca.length)
        return false;
    quint64 previous = 0;
    for (quint64 g = 0; g <= glyphs; ++g) {
        const quint64 at = loca.offset + g * entry;
        const quint64 offset = locFormat == 0 ? 2 * quint64(f.u16(at)) : f.u32(at);
        if (offset < previous || offset > glyf.length)
            return false;
        previous = offset;
    }
    return cmapFits(f, cmap);
}

constexpr int MaxCompositeDepth = 8;
constexpr int MaxGlyphsPerShape = 1024;

// Whether the reader's walk of a glyph's shape stays within the glyph's 'loca' range: a simple
// glyph's contours, instructions, flags and coordinates, a composite's component records,
// each naming a glyph below the glyph count and not one of its own parents, to a bounded depth
// and number of glyphs.
bool glyphFits(const FontBytes &f, const stbtt_fontinfo &info, int glyph, int depth,
               QVector<int> &chain, int &visited)
{
    if (glyph < 0 || glyph >= info.numGlyphs || depth > MaxCompositeDepth || chain.contains(glyph) ||
        ++visited > MaxGlyphsPerShape)
        return false;
    const quint64 loca = quint64(info.loca);
    quint64 g1, g2;
    if (info.indexToLocFormat == 0) {
        g1 = 2 * quint64(f.u16(loca + 2 * quint64(glyph)));
        g2 = 2 * quint64(f.u16(loca + 2 * quint64(glyph) + 2));
    } else {
        g1 = f.u32(loca + 4 * quint64(glyph));
        g2 = f.u32(loca + 4 * quint64(glyph) + 4);
    }
    if (g1 == g2)
        return true; // no outline
    const quint64 at = quint64(info.glyf) + g1;
    const quint64 end = quint64(info.glyf) + g2;
    if (g2 < g1 || !f.has(at, g2 - g1) || g2 - g1 < 10)
        return false;
    const int contours = f.s16(at);
    if (contours > 0) {
        quint64 p = at + 10;
        if (p + 2 * quint64(contours) + 2 > end)
            return false;
        int previousEnd = -1;
        QVector<int> ends;
        for (int c = 0; c < contours; ++c) {
            const int last = f.u16(p + 2 * quint64(c));
            if (last <= previousEnd)
                return false;
            ends.append(last);
            previousEnd = last;
        }
        p += 2 * quint64(contours);
        p += 2 + quint64(f.u16(p));
        const int points = previousEnd + 1;
        QVector<quint8> flags(points);
        quint8 flag = 0;
        int repeat = 0;
        for (int i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p + 1 > end)
                    return false;
                flag = f.data[p++];
                if (flag & 8) {
                    if (p + 1 > end)
                        return false;
                    repeat = f.data[p++];
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        for (int axis = 0; axis < 2; ++axis) {
            const quint8 shortBit = axis == 0 ? 2 : 4;
            const quint8 sameBit = axis == 0 ? 16 : 32;
            for (int i = 0; i < points; ++i) {
                if (flags[i] & shortBit)
                    p += 1;
                else if (!(flags[i] & sameBit))
                    p += 2;
                if (p > end)
                    return false;
            }
        }
        // A contour of one point off the curve makes the reader look at the point after it.
        int first = 0;
        for (int last : ends) {
            if (last == first && !(flags[first] & 1))
                return false;
            first = last + 1;
        }
        return true;
    }
    if (contours == 0)
        return true;
    chain.append(glyph);
    quint64 p = at + 10;
    bool more = true;
    while (more) {
        if (p + 4 > end)
            return false;
        const quint16 flags = f.u16(p);
        const int component = f.u16(p + 2);
        p += 4;
        if (!(flags & 2))
            return false; // matched points: the reader stops on them
        p += (flags & 1) ? 4 : 2;
        if (flags & (1 << 3))
            p += 2;
        else if (flags & (1 << 6))
            p += 4;
        else if (flags & (1 << 7))
            p += 8;
        if (p > end || !glyphFits(f, info, component, depth + 1, chain, visited))
            return false;
        more = flags & (1 << 5);
    }
    chain.removeLast();
    return true;
}

// A new segment of `type` from (px, py) to `end`, appended to `contour`.
KEntitySegment *appendSegment(KEntityPolyline *contour, int type, const KPoint &start,
                              const KPoint &end)
{
    auto *segment = new KEntitySegment;
    segment->type = type;
    segment->start = start;
    segment->end = end;
    contour->segments.append(segment);
    return segment;
}

} // namespace

KFont::~KFont()
{
    qDeleteAll(letters);
}

bool KFont::loadFont(const QString &path, double newSize, double newSpacing)
{
    loaded = false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QString key = info.absoluteFilePath();
    const FileStamp stamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
    // A file refused before is not read again while it stays as it was.
    const auto known = refusedFiles.constFind(key);
    if (known != refusedFiles.constEnd() && known.value() == stamp)
        return false;
    refusedFiles.remove(key);
    auto refuse = [this, &key, &stamp](const QString &why) {
        qCDebug(lcCad) << "KFont::loadFont:" << why;
        refusedFiles.insert(key, stamp);
        fontData.clear();
        kmessage(why, 1);
        return false;
    };
    // A pipe or a device would block or never end.
    if (!info.isFile())
        return refuse(QStringLiteral("The font file %1 is not a regular file and is not read.")
                          .arg(key));
    if (info.size() > MaxFontFileBytes)
        return refuse(QStringLiteral("The font file %1 is larger than %2 MB and is not read.")
                          .arg(key)
                          .arg(MaxFontFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    fontData = file.read(MaxFontFileBytes + 1);
    const QString damaged = QStringLiteral("The font file %1 is damaged and is not used.").arg(key);
    if (fontData.size() > MaxFontFileBytes || !fontFits(FontBytes(fontData))) {
        qCDebug(lcCad) << "KFont::loadFont: the tables do not lie within the file" << path;
        return refuse(damaged);
    }
    if (!stbtt_InitFont(&TTFont, reinterpret_cast<const unsigned char *>(fontData.constData()),
                        0))
        return refuse(damaged);
    size = newSize;
    spacing = newSpacing;
    loaded = true;
    return true;
}

void KFont::renderText(const QString &text, QList<KEntityPolyline *> &out, int layout)
{
    if (!loaded)
        return;
    // The letters of the last text go even when nothing is drawn, so that arc1 and arc2 never
    // move outlines the caller has freed since.
    qDeleteAll(letters);
    letters.clear();
    if (!(size > 0))
        return;
    // The reader's state is shared: another font loaded since points it elsewhere.
    const auto *bytesStart = reinterpret_cast<const unsigned char *>(fontData.constData());
    if (TTFont.data != bytesStart && !stbtt_InitFont(&TTFont, bytesStart, 0))
        return;
    int fontAscent = 0, fontDescent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&TTFont, &fontAscent, &fontDescent, &lineGap);
    ascent = fontAscent;
    descent = fontDescent;
    scale = double(stbtt_ScaleForPixelHeight(&TTFont, 24.0f)) / 13.73 * size;
    const FontBytes bytes(fontData);
    double X = 0.0;
    for (const QChar ch : text) {
        const int code = ch.unicode() < 256 ? ch.unicode() : 0;
        bboxMin = KPoint();
        bboxMax = KPoint();
        auto *letter = new kletter_t;
        letters.append(letter);
        int glyph = stbtt_FindGlyphIndex(&TTFont, code);
        // A damaged map may name a glyph the font does not have: the missing glyph stands in.
        if (glyph < 0 || glyph >= TTFont.numGlyphs)
            glyph = 0;
        QVector<int> chain;
        int visited = 0;
        stbtt_vertex *vertices = nullptr;
        const int count = glyphFits(bytes, TTFont, glyph, 0, chain, visited)
                              ? stbtt_GetGlyphShape(&TTFont, glyph, &vertices)
                              : 0;
        KEntityPolyline *contour = nullptr;
        KPoint previous;
        for (int i = 0; i < count; ++i) {
            const stbtt_vertex &v = vertices[i];
            const KPoint point(v.x * scale + X, v.y * scale);
            KEntitySegment *segment = nullptr;
            switch (v.type) {
            case STBTT_vmove:
                contour = new KEntityPolyline(QStringLiteral("cad"));
                out.append(contour);
                letter->polylines.append(contour);
                break;
            case STBTT_vline:
                if (contour)
                    segment = appendSegment(contour, KEntitySegment::Line, previous, point);
                break;
            case STBTT_vcurve:
                if (contour) {
                    segment = appendSegment(contour, KEntitySegment::QuadraticBezier, previous,
                                            point);
                    segment->center = KPoint(v.cx * scale + X, v.cy * scale);
                }
                break;
            case STBTT_vcubic:
                if (contour) {
                    segment =
                        appendSegment(contour, KEntitySegment::CubicBezier, previous, point);
                    segment->center = KPoint(v.cx * scale + X, v.cy * scale);
                    segment->knot2 = KPoint(v.cx1 * scale + X, v.cy1 * scale);
                }
                break;
            default:
                break;
            }
            previous = point;
            if (segment) {
                bboxMin.x = std::min(bboxMin.x, segment->end.x);
                bboxMin.y = std::min(bboxMin.y, segment->end.y);
                bboxMax.x = std::max(bboxMax.x, segment->end.x);
                bboxMax.y = std::max(bboxMax.y, segment->end.y);
            }
        }
        int advance = 0;
        stbtt_GetGlyphHMetrics(&TTFont, glyph, &advance, nullptr);
        advanceWidth = advance;
        letter->width = bboxMax.x == 0.0 ? advanceWidth * scale : bboxMax.x;
        letter->height = ascent * scale;
        if (layout == 0)
            X += advanceWidth * scale;
        letter->advanceX = X;
        stbtt_FreeShape(&TTFont, vertices);
    }
}

// The letters of the last rendering onto the circle of `radius` whose centre lies `side` × radius
// from the origin (-1 below for the text above it, +1 above for the text below): letter i,
// its middle c along the arc, at theta = theta0 + side × c / radius, moved by its half box,
// turned by theta - side × pi/2 and moved onto the circle.
void KFont::placeOnArc(double radius, double angle, double letterSpacing, int side)
{
    if (!(radius >= 1e-9) || letters.isEmpty())
        return;
    const double a = angle * M_PI / 180.0;
    double W = 0.0;
    for (const kletter_t *letter : letters)
        W += letter->width;
    const double theta0 = -side * (M_PI / 2 + a + W * letterSpacing / (2 * radius));
    double before = 0.0;
    for (kletter_t *letter : letters) {
        const double w = letter->width;
        const double c = letterSpacing * before + letterSpacing * w / 2;
        const double theta = theta0 + side * c / radius;
        translatePolylineList(&letter->polylines, -w / 2, -letter->height / 2);
        rotatePolylineList(&letter->polylines, 0, 0, theta + side * M_PI / 2);
        translatePolylineList(&letter->polylines, radius * std::cos(theta),
                              radius * std::sin(theta) + side * radius);
        before += w;
    }
}

void KFont::arc1(double radius, double angle, double letterSpacing)
{
    placeOnArc(radius, angle, letterSpacing, -1);
}

void KFont::arc2(double radius, double angle, double letterSpacing)
{
    placeOnArc(radius, angle, letterSpacing, 1);
}
