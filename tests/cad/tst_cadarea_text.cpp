#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cad/kfont.h>
#include <cam/kentitysegment.h>
#include <machine/cad_settings_t.h>
#include <support/cadview.h>
#include <support/fontfolder.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/paintcounter.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace cadview;
using namespace fontfolder;

// The text mode of the drawing area: the cross at the insertion point, the preview of the
// typed text and its placement, the text added to the drawing as one step, the keys and
// presses of the mode and a font that cannot be read.
class TstCADAreaText : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void crossOnly();
    void placement_data();
    void placement();
    void typedTextAdded();
    void keysAndPresses();
    void failures_data();
    void failures();
};

namespace
{

// The outline of `text` as the font renders it, unmoved: the segments' end points in order,
// and the box of the last character.
struct Reference {
    QVector<KPoint> points;
    KPoint bboxMin, bboxMax;
    double halfAscent = 0;
};

Reference reference(const QString &text, double size, int layout)
{
    Reference r;
    KFont font;
    if (!font.loadFont(systemFont(), size, 1))
        return r;
    QList<KEntityPolyline *> out;
    font.renderText(text, out, layout);
    for (KEntityPolyline *p : qAsConst(out)) {
        for (KEntitySegment *s : qAsConst(p->segments))
            r.points << s->start << s->end;
        qDeleteAll(p->segments);
        delete p;
    }
    r.bboxMin = font.bboxMin;
    r.bboxMax = font.bboxMax;
    r.halfAscent = font.ascent * font.scale / 2;
    return r;
}

QVector<KPoint> previewPoints(const CADArea &area)
{
    QVector<KPoint> points;
    for (const KEntityPolyline *p : area.textPolylines)
        for (const KEntitySegment *s : p->segments)
            points << s->start << s->end;
    return points;
}

void paintPreview(CADArea &area)
{
    QImage image(area.size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    area.drawTextObject(painter);
}

} // namespace

void TstCADAreaText::init()
{
    CADdata = cad_settings_t();
    CADdata.font_name = QStringLiteral("DejaVuSans.ttf");
    CADdata.font_size = 2;
}

void TstCADAreaText::cleanup()
{
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
    CADdata = cad_settings_t();
}

// An empty text draws the blue dotted cross alone: the area painted with it differs from the
// area without the text layer only on the two 200-pixel arms.
void TstCADAreaText::crossOnly()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.textPos = KPoint(5, 5);
    // px = (5 + 10) * 10 = 150, py = 150, H = 300: the vertical arm at x 150 from y 50 to 250,
    // the horizontal one at y 300 - 50 - 100 = 150 from x 50 to 250.
    area.mode = 0;
    const QImage without = area.grab().toImage();
    area.changeModeText();
    QCOMPARE(area.mode, 12);
    const QImage with = area.grab().toImage();
    int vertical = 0, horizontal = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            const bool onVertical = std::abs(x - 150) <= 1 && y >= 49 && y <= 251;
            const bool onHorizontal = std::abs(y - 150) <= 1 && x >= 49 && x <= 251;
            QVERIFY2(onVertical || onHorizontal, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            vertical += onVertical;
            horizontal += onHorizontal;
            const QColor c = with.pixelColor(x, y);
            QVERIFY(c.blue() > c.red() && c.blue() > c.green());
        }
    }
    // Dotted: neither arm drawn whole, both reaching their ends.
    QVERIFY(vertical > 50 && vertical < 3 * 201);
    QVERIFY(horizontal > 50 && horizontal < 3 * 201);
    QVERIFY(with.pixel(150, 51) != without.pixel(150, 51) ||
            with.pixel(150, 50) != without.pixel(150, 50));
    QVERIFY(area.textPolylines.isEmpty());
}

void TstCADAreaText::placement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("moved");
    QTest::newRow("one character, centred") << QStringLiteral("A") << 0 << true << true;
    QTest::newRow("two characters, centred on the last") << QStringLiteral("AB") << 0 << true << true;
    QTest::newRow("ending in a space, from the point") << QStringLiteral("A ") << 0 << false << true;
    QTest::newRow("layout 3, at the origin") << QStringLiteral("AB") << 3 << false << false;
}

// The line layout moves the outline by (x + (bboxMin.x - bboxMax.x) / 2, y - ascent * scale /
// 2), the box that of the last character; a layout other than 0, 1 and 2 moves nothing.
void TstCADAreaText::placement()
{
    QFETCH(QString, text);
    QFETCH(int, layout);
    QFETCH(bool, centred);
    QFETCH(bool, moved);
    Folder folder;
    QVERIFY(folder.ok);
    CADArea area(nullptr);
    area.resize(400, 300);
    area.mode = 12;
    area.text = text;
    area.textPos = KPoint(7, -3);
    CADdata.font_mode = layout;
    CADdata.font_space = 4; // no part in these layouts
    const Reference ref = reference(text, 2, layout);
    QVERIFY(!ref.points.isEmpty());
    if (centred) {
        QVERIFY(ref.bboxMax.x > 0);
        QVERIFY(ref.bboxMin.x <= 0);
    }
    paintPreview(area);
    const QVector<KPoint> points = previewPoints(area);
    QCOMPARE(points.size(), ref.points.size());
    const double dx = moved ? 7 + (ref.bboxMin.x - ref.bboxMax.x) / 2 : 0;
    const double dy = moved ? -3 - ref.halfAscent : 0;
    if (!centred && moved)
        QCOMPARE(dx, 7.0);
    for (int i = 0; i < points.size(); ++i) {
        QVERIFY(nearValue(points[i].x, ref.points[i].x + dx));
        QVERIFY(nearValue(points[i].y, ref.points[i].y + dy));
    }
    if (text == QStringLiteral("A")) {
        // Its outline starts right of its origin, so its span runs from 0 to the right-most
        // end: after the move 0 and that end lie equally far either side of x 7.
        double low = 0, high = 0;
        for (const KPoint &p : ref.points) {
            low = qMin(low, p.x);
            high = qMax(high, p.x);
        }
        QCOMPARE(low, 0.0);
        QVERIFY(nearValue((0 + dx) + (high + dx), 2 * 7.0));
    }
    // A second repaint rebuilds the same preview, the first one freed.
    paintPreview(area);
    QCOMPARE(previewPoints(area).size(), points.size());
}

// Typed "AB", a repaint awaited, then Return: one new-entity step holding one polyline per
// segment of the last preview, the text emptied, the insertion point kept.
void TstCADAreaText::typedTextAdded()
{
    Folder folder;
    QVERIFY(folder.ok);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeText();
    area.textPos = KPoint(2, 1);
    int paints = 0;
    PaintCounter counter(&paints);
    area.installEventFilter(&counter);
    QVERIFY(key(area, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier));
    QVERIFY(key(area, Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier));
    QCOMPARE(area.text, QStringLiteral("AB"));
    const int before = paints;
    QTRY_VERIFY(paints > before);
    QTRY_VERIFY(!area.textPolylines.isEmpty());
    QVector<KEntitySegment *> segments;
    for (const KEntityPolyline *p : qAsConst(area.textPolylines))
        for (KEntitySegment *s : p->segments)
            segments << s;
    const Reference ref = reference(QStringLiteral("AB"), 2, 0);
    QCOMPARE(segments.size() * 2, ref.points.size());
    const int records = CadUndoList.size();
    const int drawing = area.polylines.size();
    QVERIFY(key(area, Qt::Key_Return, QStringLiteral("\r")));
    QCOMPARE(CadUndoList.size(), records + 1);
    const KCadUndoRecord *step = CadUndoList.last();
    QCOMPARE(step->action, 11);
    QCOMPARE(step->addList.size(), segments.size());
    QCOMPARE(area.polylines.size(), drawing + segments.size());
    for (int i = 0; i < segments.size(); ++i) {
        const KEntityPolyline *p = step->addList[i];
        QCOMPARE(p->segments, QList<KEntitySegment *>({segments[i]}));
        QCOMPARE(p->name, area.entityName);
        QVERIFY(area.polylines.contains(const_cast<KEntityPolyline *>(p)));
    }
    // Placed by the line layout's rule at (2, 1).
    const double dx = 2 + (ref.bboxMin.x - ref.bboxMax.x) / 2;
    QVERIFY(nearValue(segments[0]->start.x, ref.points[0].x + dx));
    QVERIFY(nearValue(segments[0]->start.y, ref.points[0].y + 1 - ref.halfAscent));
    QVERIFY(area.text.isEmpty());
    QVERIFY(area.textPolylines.isEmpty());
    QCOMPARE(area.textPos.x, 2.0);
    QCOMPARE(area.textPos.y, 1.0);
    // Return with an empty text records an empty step.
    QVERIFY(key(area, Qt::Key_Return, QStringLiteral("\r")));
    QCOMPARE(CadUndoList.size(), records + 2);
    QCOMPARE(CadUndoList.last()->action, 11);
    QVERIFY(CadUndoList.last()->addList.isEmpty());
    QCOMPARE(area.polylines.size(), drawing + segments.size());
}

void TstCADAreaText::keysAndPresses()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeText();
    // A left press sets the insertion point; "xv" types, with no guide line and no cut.
    press(area, pixelOf(3, 4));
    QCOMPARE(area.textPos.x, 3.0);
    QCOMPARE(area.textPos.y, 4.0);
    key(area, Qt::Key_X, QStringLiteral("x"));
    key(area, Qt::Key_V, QStringLiteral("v"));
    QCOMPARE(area.text, QStringLiteral("xv"));
    QVERIFY(area.xlineList.isEmpty());
    QVERIFY(CadUndoList.isEmpty());
    // A right press clears the text and keeps the point.
    press(area, pixelOf(8, 8), Qt::RightButton);
    QVERIFY(area.text.isEmpty());
    QCOMPARE(area.textPos.x, 3.0);
    QCOMPARE(area.textPos.y, 4.0);
    // Backspace on an empty text changes nothing.
    key(area, Qt::Key_Backspace, QStringLiteral("\b"));
    QVERIFY(area.text.isEmpty());
    QVERIFY(CadUndoList.isEmpty());
    area.mousePressTextHandler(-1, 2.5);
    QCOMPARE(area.textPos.x, -1.0);
    area.text = QStringLiteral("Z");
    area.clearCurrentText();
    QVERIFY(area.text.isEmpty());
    // The text and the point survive leaving the mode.
    area.text = QStringLiteral("Q");
    area.changeModeRectangle();
    area.changeModeText();
    QCOMPARE(area.textPos.x, -1.0);
}

void TstCADAreaText::failures_data()
{
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("logged");
    // Operator messages over two repaints: a refused file is named once.
    QTest::addColumn<int>("messages");
    QTest::newRow("missing font") << QStringLiteral("missing.ttf") << 2.0 << true << 0;
    QTest::newRow("a folder for the font") << QStringLiteral("folder.ttf") << 2.0 << true << 1;
    QTest::newRow("not a font") << QStringLiteral("text.ttf") << 2.0 << true << 1;
    QTest::newRow("size 0") << QStringLiteral("DejaVuSans.ttf") << 0.0 << false << 0;
    QTest::newRow("negative size") << QStringLiteral("DejaVuSans.ttf") << -0.01 << false << 0;
}

// Nothing but the cross, and Return adds an empty step.
void TstCADAreaText::failures()
{
    QFETCH(QString, fontName);
    QFETCH(double, size);
    QFETCH(bool, logged);
    QFETCH(int, messages);
    Folder folder;
    QVERIFY(folder.ok);
    QVERIFY(QDir(folder.dir.path()).mkpath(QStringLiteral("fonts/folder.ttf")));
    folder.write(QStringLiteral("text.ttf"), QByteArray("not a font at all, just text\n"));
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeText();
    area.textPos = KPoint(5, 5);
    const QImage cross = area.grab().toImage();
    // A font loaded before is disabled by the failed load.
    QVERIFY(area.font.loadFont(folder.font(), 2, 1));
    CADdata.font_name = fontName;
    CADdata.font_size = size;
    area.text = QStringLiteral("AB");
    LogCapture log;
    MessageCollector posted;
    const QImage image = area.grab().toImage();
    area.grab();
    QCOMPARE(posted.texts().size(), messages);
    for (const MessageCollector::Message &m : posted.messages())
        QCOMPARE(m.level, 1);
    QCOMPARE(log.contains(QStringLiteral("ERROR::CADFont::load_font fonts/") + fontName), logged);
    if (logged)
        QVERIFY(!area.font.loaded);
    QVERIFY(area.textPolylines.isEmpty());
    QCOMPARE(image, cross);
    QVERIFY(key(area, Qt::Key_Return, QStringLiteral("\r")));
    QCOMPARE(CadUndoList.size(), 1);
    QVERIFY(CadUndoList.last()->addList.isEmpty());
    QVERIFY(area.polylines.isEmpty());
}

ZEL_TEST(TstCADAreaText)
#include "tst_cadarea_text.moc"
