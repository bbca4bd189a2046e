#include <cad/kentitypolyline.h>
#include <cad/kfont.h>
#include <cam/kentitysegment.h>
#include <support/fontfolder.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDateTime>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>

#include <stb/stb_truetype.h>

#include <cmath>

using namespace fontfolder;

// The outline font of the text tool: loading and the checks of a font's tables against its
// bytes, the scale, the outlines of the line layout and the two arc layouts.
class TstKFont : public QObject
{
    Q_OBJECT

private slots:
    void scale_data();
    void scale();
    void letterOutline();
    void lineAdvance();
    void characterCodes();
    void arcs_data();
    void arcs();
    void arcSpacingAndRadius();
    void sizeNotPositive_data();
    void sizeNotPositive();
    void failedLoad();
    void damagedFonts_data();
    void damagedFonts();
    void damagedComposite();
    void refusedOnceUntilChanged_data();
    void refusedOnceUntilChanged();
    void twoFonts();
};

namespace
{

using Outline = QList<KEntityPolyline *>;

struct OwnedOutline {
    Outline list;
    ~OwnedOutline()
    {
        for (KEntityPolyline *p : qAsConst(list)) {
            qDeleteAll(p->segments);
            delete p;
        }
    }
};

QVector<KPoint> ends(const QVector<KEntityPolyline *> &polylines)
{
    QVector<KPoint> points;
    for (const KEntityPolyline *p : polylines)
        for (const KEntitySegment *s : p->segments)
            points << s->start << s->end;
    return points;
}

bool samePoint(const KPoint &a, const KPoint &b, double tolerance = 1e-9)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// The cmap subtable of the record (platform, encoding) of the cmap at `cmap`, -1 when none.
int cmapSubtable(const QByteArray &b, int cmap, int platform, int encoding)
{
    int map = -1;
    for (int i = 0; i < u16(b, cmap + 2); ++i) {
        const int r = cmap + 4 + 8 * i;
        if (u16(b, r) == platform && u16(b, r + 2) == encoding)
            map = cmap + int(u32(b, r + 4));
    }
    return map;
}

double expectedScale(const Metrics &m, double size)
{
    return double(24.0f / float(m.ascent - m.descent)) / 13.73 * size;
}

} // namespace

void TstKFont::scale_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("2") << 2.0;
    QTest::newRow("5") << 5.0;
}

void TstKFont::scale()
{
    QFETCH(double, size);
    const Metrics m = readMetrics(fontBytes());
    QVERIFY(m.ascent - m.descent > 0);
    KFont font;
    QVERIFY(font.loadFont(systemFont(), size, 1));
    OwnedOutline out;
    font.renderText(QStringLiteral("A"), out.list, 0);
    QCOMPARE(font.ascent, m.ascent);
    QCOMPARE(font.descent, m.descent);
    QCOMPARE(font.scale, expectedScale(m, size));
    QCOMPARE(font.letters.size(), 1);
    QCOMPARE(font.letters[0]->height, m.ascent * font.scale);
}

void TstKFont::letterOutline()
{
    KFont font;
    QVERIFY(font.loadFont(systemFont(), 2, 1));
    OwnedOutline out;
    font.renderText(QStringLiteral("A"), out.list, 0);
    // "A" has an outer and an inner contour.
    QCOMPARE(out.list.size(), 2);
    QCOMPARE(font.letters[0]->polylines, out.list.toVector());
    stbtt_vertex *vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&TTFont, stbtt_FindGlyphIndex(&TTFont, 'A'), &vertices);
    QVERIFY(count > 0);
    QCOMPARE(int(vertices[0].type), int(STBTT_vmove));
    const KPoint firstMove(vertices[0].x * font.scale, vertices[0].y * font.scale);
    stbtt_FreeShape(&TTFont, vertices);
    QVERIFY(samePoint(out.list[0]->segments.first()->start, firstMove));
    KPoint low, high;
    for (const KEntityPolyline *p : qAsConst(out.list)) {
        QCOMPARE(p->name, QStringLiteral("cad"));
        QVERIFY(p->segments.size() >= 3);
        for (int i = 0; i < p->segments.size(); ++i) {
            const KEntitySegment *s = p->segments[i];
            QVERIFY(s->type == KEntitySegment::Line || s->type == KEntitySegment::QuadraticBezier);
            if (i > 0)
                QVERIFY(samePoint(p->segments[i - 1]->end, s->start));
            low = KPoint(qMin(low.x, s->end.x), qMin(low.y, s->end.y));
            high = KPoint(qMax(high.x, s->end.x), qMax(high.y, s->end.y));
        }
        QVERIFY(samePoint(p->segments.last()->end, p->segments.first()->start));
    }
    // The box of the last character takes in the end points and (0, 0).
    QVERIFY(samePoint(font.bboxMin, low));
    QVERIFY(samePoint(font.bboxMax, high));
    QCOMPARE(font.letters[0]->width, high.x);
}

void TstKFont::lineAdvance()
{
    const Metrics m = readMetrics(fontBytes());
    const QString text = QStringLiteral("Wa y");
    for (double spacing : {0.0, 1.0, 3.5}) {
        KFont font;
        QVERIFY(font.loadFont(systemFont(), 5, spacing));
        OwnedOutline out;
        font.renderText(text, out.list, 0);
        QCOMPARE(font.letters.size(), text.size());
        double pen = 0;
        for (int i = 0; i < text.size(); ++i) {
            const int glyph = stbtt_FindGlyphIndex(&TTFont, text[i].unicode());
            pen += m.advance(glyph) * font.scale;
            QVERIFY2(std::fabs(font.letters[i]->advanceX - pen) < 1e-9, qPrintable(text.mid(i, 1)));
        }
        // The space has no outline: its width is its advance.
        QVERIFY(font.letters[2]->polylines.isEmpty());
        QCOMPARE(font.letters[2]->width,
                 m.advance(stbtt_FindGlyphIndex(&TTFont, ' ')) * font.scale);
        QCOMPARE(font.advanceWidth, m.advance(stbtt_FindGlyphIndex(&TTFont, 'y')));
        // Spacing plays no part in the line layout.
        QCOMPARE(font.letters.last()->advanceX,
                 (m.advance(stbtt_FindGlyphIndex(&TTFont, 'W')) +
                  m.advance(stbtt_FindGlyphIndex(&TTFont, 'a')) +
                  m.advance(stbtt_FindGlyphIndex(&TTFont, ' ')) +
                  m.advance(stbtt_FindGlyphIndex(&TTFont, 'y'))) *
                     font.scale);
    }
}

void TstKFont::characterCodes()
{
    KFont font;
    QVERIFY(font.loadFont(systemFont(), 2, 1));
    auto outline = [&](const QString &text) {
        OwnedOutline out;
        font.renderText(text, out.list, 0);
        return ends(out.list.toVector());
    };
    const QVector<KPoint> eAcute = outline(QString(QChar(233)));
    const QVector<KPoint> e = outline(QStringLiteral("e"));
    const QVector<KPoint> code0 = outline(QString(QChar(0)));
    const QVector<KPoint> code256 = outline(QString(QChar(0x100)));
    // é is a glyph of its own (a composite of e and the accent): more than the e.
    QVERIFY(eAcute.size() > e.size());
    QVERIFY(!code0.isEmpty());
    QCOMPARE(code256.size(), code0.size());
    for (int i = 0; i < code0.size(); ++i)
        QVERIFY(samePoint(code256[i], code0[i]));
}

void TstKFont::arcs_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("text above the centre") << 1;
    QTest::newRow("text below the centre") << 2;
}

// Three equal letters, radius 10, angle 0: the middle one stands upright, its box (its width
// by the ascent) centred on the origin; the first lies turned about the circle's centre, 10
// below the origin for the text above it, 10 above for the text below.
void TstKFont::arcs()
{
    QFETCH(int, layout);
    KFont font;
    QVERIFY(font.loadFont(systemFont(), 2, 1));
    OwnedOutline flat;
    font.renderText(QStringLiteral("H"), flat.list, 3);
    const QVector<KPoint> original = ends(flat.list.toVector());
    OwnedOutline out;
    font.renderText(QStringLiteral("HHH"), out.list, 3);
    const double w = font.letters[0]->width;
    const double h = font.letters[0]->height;
    QCOMPARE(font.letters[1]->width, w);
    const double R = 10;
    if (layout == 1)
        font.arc1(R, 0, 1);
    else
        font.arc2(R, 0, 1);
    const QVector<KPoint> middle = ends(font.letters[1]->polylines);
    QCOMPARE(middle.size(), original.size());
    for (int i = 0; i < original.size(); ++i)
        QVERIFY(samePoint(middle[i], KPoint(original[i].x - w / 2, original[i].y - h / 2)));
    // The first letter: theta = pi/2 + w/R above, -pi/2 - w/R below; turned by theta -+ pi/2
    // about its box centre, which lands on the circle.
    const double theta = layout == 1 ? M_PI / 2 + w / R : -M_PI / 2 - w / R;
    const double turn = layout == 1 ? theta - M_PI / 2 : theta + M_PI / 2;
    const KPoint centre(0, layout == 1 ? -R : R);
    const KPoint boxCentre(centre.x + R * std::cos(theta), centre.y + R * std::sin(theta));
    const QVector<KPoint> first = ends(font.letters[0]->polylines);
    for (int i = 0; i < original.size(); ++i) {
        const double x = original[i].x - w / 2, y = original[i].y - h / 2;
        const KPoint expected(boxCentre.x + x * std::cos(turn) - y * std::sin(turn),
                              boxCentre.y + x * std::sin(turn) + y * std::cos(turn));
        QVERIFY(samePoint(first[i], expected));
    }
    // Above the centre the text reads clockwise: the first letter left of the middle.
    if (layout == 1)
        QVERIFY(boxCentre.x < 0);
    else
        QVERIFY(boxCentre.x < 0 && boxCentre.y > 0 - 1e-9);
}

void TstKFont::arcSpacingAndRadius()
{
    KFont font;
    QVERIFY(font.loadFont(systemFont(), 2, 1));
    {
        // Spacing 0: every letter at one angle, the three outlines on one another.
        OwnedOutline out;
        font.renderText(QStringLiteral("HHH"), out.list, 1);
        font.arc1(10, 30, 0);
        const QVector<KPoint> a = ends(font.letters[0]->polylines);
        const QVector<KPoint> c = ends(font.letters[2]->polylines);
        QCOMPARE(a.size(), c.size());
        for (int i = 0; i < a.size(); ++i)
            QVERIFY(samePoint(a[i], c[i]));
        font.renderText(QStringLiteral("HHH"), out.list, 2);
        font.arc2(10, 30, 0);
        const QVector<KPoint> b = ends(font.letters[0]->polylines);
        const QVector<KPoint> d = ends(font.letters[2]->polylines);
        for (int i = 0; i < b.size(); ++i)
            QVERIFY(samePoint(b[i], d[i]));
    }
    // A radius below 1e-9 moves nothing: the letters stay where the rendering put them.
    for (double radius : {0.0, 1e-12, -5.0}) {
        OwnedOutline flat;
        font.renderText(QStringLiteral("HA"), flat.list, 1);
        const QVector<KPoint> before = ends(flat.list.toVector());
        font.arc1(radius, 0, 1);
        font.arc2(radius, 0, 1);
        const QVector<KPoint> after = ends(flat.list.toVector());
        for (int i = 0; i < before.size(); ++i)
            QVERIFY(samePoint(before[i], after[i], 0) && std::isfinite(after[i].x));
    }
}

void TstKFont::sizeNotPositive_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("0") << 0.0;
    QTest::newRow("negative") << -0.01;
}

void TstKFont::sizeNotPositive()
{
    QFETCH(double, size);
    KFont font;
    QVERIFY(font.loadFont(systemFont(), size, 1));
    OwnedOutline out;
    font.renderText(QStringLiteral("AB"), out.list, 0);
    QVERIFY(out.list.isEmpty());
}

void TstKFont::failedLoad()
{
    KFont font;
    QVERIFY(font.loadFont(systemFont(), 2, 1));
    QVERIFY(font.loaded);
    QVERIFY(!font.loadFont(QStringLiteral("/nonexistent/none.ttf"), 2, 1));
    QVERIFY(!font.loaded);
    OwnedOutline out;
    font.renderText(QStringLiteral("A"), out.list, 0);
    QVERIFY(out.list.isEmpty());
    // A folder in place of the file.
    QTemporaryDir dir;
    QVERIFY(!font.loadFont(dir.path(), 2, 1));
}

void TstKFont::damagedFonts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = fontBytes();
    QVERIFY(good.size() > 100000);
    // Cut inside the header, the directory, the first tables, half-way and one byte short of
    // the end of the last table that is read.
    int last = 0;
    for (const char *tag : {"head", "maxp", "hhea", "hmtx", "cmap", "loca", "glyf"})
        last = qMax(last, tableOffset(good, tag) + tableLength(good, tag));
    for (int cut : {0, 11, 12 + 16 * 5, 4096, good.size() / 2, last - 1})
        QTest::addRow("cut at %d", cut) << good.left(cut);
    {
        QByteArray b = good;
        put32(b, tableEntry(b, "glyf") + 8, quint32(b.size()) - 16);
        QTest::newRow("glyf past the end") << b;
    }
    {
        QByteArray b = good;
        put32(b, tableEntry(b, "loca") + 8, 0);
        QTest::newRow("loca at offset 0") << b;
    }
    {
        // The loca offsets must rise: glyph 1 starting after glyph 2.
        QByteArray b = good;
        const int loca = tableOffset(b, "loca");
        const bool longOffsets = s16(b, tableOffset(b, "head") + 50) == 1;
        if (longOffsets)
            put32(b, loca + 4, u32(b, loca + 8) + 1000000);
        else
            put16(b, loca + 2, 0xffff);
        QTest::newRow("loca offsets falling") << b;
    }
    {
        QByteArray b = good;
        const int hhea = tableOffset(b, "hhea");
        put16(b, hhea + 34, quint16(tableLength(b, "hmtx") / 4 + 1));
        QTest::newRow("long metrics past hmtx") << b;
    }
    {
        QByteArray b = good;
        put16(b, tableOffset(b, "hhea") + 34, 0);
        QTest::newRow("no long metrics") << b;
    }
    {
        // The last Unicode map (Windows, full repertoire) is the one read: a format-12 group
        // count past its subtable.
        QByteArray b = good;
        const int map = cmapSubtable(b, tableOffset(b, "cmap"), 3, 10);
        QVERIFY(map > 0 && u16(b, map) == 12);
        put32(b, map + 12, 0x40000000);
        QTest::newRow("format-12 groups past the subtable") << b;
    }
    {
        // The format-4 map made the one read (the full-repertoire records hidden), its cmap
        // moved to the end of the file, and an idRangeOffset of a segment below 256 reaching
        // past the file.
        QByteArray b = good;
        const int cmapEntry = tableEntry(b, "cmap");
        const int cmapLength = tableLength(b, "cmap");
        const QByteArray cmapBytes = b.mid(tableOffset(b, "cmap"), cmapLength);
        const int moved = b.size();
        b.append(cmapBytes);
        put32(b, cmapEntry + 8, quint32(moved));
        for (int i = 0; i < u16(b, moved + 2); ++i) {
            const int r = moved + 4 + 8 * i;
            if (u16(b, r + 2) == 4 || u16(b, r + 2) == 10)
                put16(b, r, 1); // a Macintosh record the reader passes over
        }
        const int map = cmapSubtable(b, moved, 3, 1);
        QVERIFY(map > 0 && u16(b, map) == 4);
        const int segments = u16(b, map + 6) / 2;
        const int rangeOffsets = map + 14 + 6 * segments + 2;
        // The first segment starts at or below 'A'.
        QVERIFY(u16(b, map + 14 + 2 * segments + 2) <= 'A');
        put16(b, rangeOffsets, 0xfffe);
        QTest::newRow("format-4 idRangeOffset past the file") << b;
    }
    {
        QByteArray b = good;
        put16(b, tableOffset(b, "head") + 50, 2);
        QTest::newRow("unknown loca format") << b;
    }
    {
        QByteArray b = good;
        const int hhea = tableOffset(b, "hhea");
        put16(b, hhea + 4, 0);
        put16(b, hhea + 6, 0);
        QTest::newRow("ascent equal to descent") << b;
    }
}

void TstKFont::damagedFonts()
{
    QFETCH(QByteArray, bytes);
    Folder folder;
    QVERIFY(folder.ok);
    const QString path = folder.write(QStringLiteral("damaged.ttf"), bytes);
    KFont font;
    QVERIFY(font.loadFont(folder.font(), 2, 1));
    QVERIFY(!font.loadFont(path, 2, 1));
    QVERIFY(!font.loaded);
    OwnedOutline out;
    font.renderText(QStringLiteral("AéB"), out.list, 0);
    QVERIFY(out.list.isEmpty());
}

// A damaged font, one above 50 MB and a FIFO in "fonts": each refused with one level-1 message,
// then refused without being read while it stays as it was (a good font written over the
// damaged one with its size and time kept still is refused), and read again once it changes.
void TstKFont::refusedOnceUntilChanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("damaged") << QStringLiteral("damaged")
                             << QStringLiteral("is damaged and is not used.");
    QTest::newRow("above 50 MB") << QStringLiteral("huge")
                                 << QStringLiteral("is larger than 50 MB and is not read.");
    QTest::newRow("a FIFO") << QStringLiteral("fifo")
                            << QStringLiteral("is not a regular file and is not read.");
}

void TstKFont::refusedOnceUntilChanged()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    Folder folder;
    QVERIFY(folder.ok);
    const QByteArray good = fontBytes();
    const QString path = folder.dir.path() + QStringLiteral("/fonts/bad.ttf");
    if (kind == QLatin1String("damaged")) {
        // The same size as the good font: 'glyf' placed past the end.
        QByteArray b = good;
        put32(b, tableEntry(b, "glyf") + 8, quint32(b.size()) - 16);
        folder.write(QStringLiteral("bad.ttf"), b);
    } else if (kind == QLatin1String("huge")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(good);
        QVERIFY(file.resize(KFont::MaxFontFileBytes + 1)); // sparse past the font
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QDateTime written = QFileInfo(path).lastModified();
    MessageCollector messages;
    KFont font;
    QVERIFY(font.loadFont(folder.font(), 2, 1));
    for (int repaint = 0; repaint < 3; ++repaint) {
        QVERIFY(!font.loadFont(QStringLiteral("fonts/bad.ttf"), 2, 1));
        QVERIFY(!font.loaded);
    }
    QCOMPARE(messages.texts(), QStringList(QStringLiteral("The font file %1 %2").arg(path, why)));
    QCOMPARE(messages.messages().first().level, 1);
    messages.clear();
    if (kind == QLatin1String("damaged")) {
        // Good bytes of the same size with the old time: not read, so still refused.
        folder.write(QStringLiteral("bad.ttf"), good);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!font.loadFont(QStringLiteral("fonts/bad.ttf"), 2, 1));
        // A new time: read again, and good now.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written.addSecs(5), QFileDevice::FileModificationTime));
        file.close();
    } else {
        QVERIFY(QFile::remove(path));
        folder.write(QStringLiteral("bad.ttf"), good);
    }
    QVERIFY(font.loadFont(QStringLiteral("fonts/bad.ttf"), 2, 1));
    QVERIFY(font.loaded);
    OwnedOutline out;
    font.renderText(QStringLiteral("A"), out.list, 0);
    QCOMPARE(out.list.size(), 2);
    QVERIFY(messages.texts().isEmpty());
}

// A composite glyph naming itself gives no outline; the font and its other glyphs stay.
void TstKFont::damagedComposite()
{
    QByteArray b = fontBytes();
    KFont probe;
    QVERIFY(probe.loadFont(systemFont(), 2, 1));
    const int glyph = stbtt_FindGlyphIndex(&TTFont, 233);
    const int loca = tableOffset(b, "loca");
    const bool longOffsets = s16(b, tableOffset(b, "head") + 50) == 1;
    const int start = longOffsets ? int(u32(b, loca + 4 * glyph)) : 2 * u16(b, loca + 2 * glyph);
    const int at = tableOffset(b, "glyf") + start;
    QVERIFY(s16(b, at) < 0);
    put16(b, at + 10 + 2, quint16(glyph));
    Folder folder;
    QVERIFY(folder.ok);
    const QString path = folder.write(QStringLiteral("self.ttf"), b);
    KFont font;
    QVERIFY(font.loadFont(path, 2, 1));
    OwnedOutline out;
    font.renderText(QString(QChar(233)), out.list, 0);
    QVERIFY(out.list.isEmpty());
    QVERIFY(font.letters[0]->width > 0);
    font.renderText(QStringLiteral("e"), out.list, 0);
    QCOMPARE(out.list.size(), 2);
}

// The reader's state is one for the program: a font renders its own glyphs even after another
// font was loaded, and the letters of a text drawn at size 0 are gone.
void TstKFont::twoFonts()
{
    KFont reference;
    QVERIFY(reference.loadFont(systemFont(), 2, 1));
    OwnedOutline expected;
    reference.renderText(QStringLiteral("A"), expected.list, 0);
    KFont sans;
    QVERIFY(sans.loadFont(systemFont(), 2, 1));
    {
        KFont serif;
        QVERIFY(serif.loadFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"),
                               2, 1));
        OwnedOutline other;
        serif.renderText(QStringLiteral("A"), other.list, 0);
        QVERIFY(ends(other.list.toVector()).size() != ends(expected.list.toVector()).size() ||
                !samePoint(ends(other.list.toVector())[0], ends(expected.list.toVector())[0]));
    }
    OwnedOutline out;
    sans.renderText(QStringLiteral("A"), out.list, 0);
    const QVector<KPoint> a = ends(out.list.toVector()), b = ends(expected.list.toVector());
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        QVERIFY(samePoint(a[i], b[i]));
    // Size 0 after a text: no letters left for the arcs to move.
    sans.size = 0;
    sans.renderText(QStringLiteral("HH"), out.list, 1);
    QVERIFY(sans.letters.isEmpty());
    sans.arc1(10, 0, 1);
}

ZEL_TEST(TstKFont)
#include "tst_kfont.moc"
