#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cad/kfont.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadview.h>
#include <support/fontfolder.h>
#include <support/zeltestregistry.h>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadview;
using namespace fontfolder;

// The text preview on screen: "AB" at a known insertion point and scale, the blue dotted cross
// along its arms and the outline's pixels inside the rectangle the font's box gives, none
// outside it.
class TstCADTextGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewOnScreen();

private:
    QTemporaryDir m_profiles;
};

void TstCADTextGui::initTestCase()
{
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADTextGui::previewOnScreen()
{
    Folder folder;
    QVERIFY(folder.ok);
    CADdata = cad_settings_t();
    CADdata.font_name = QStringLiteral("DejaVuSans.ttf");
    CADdata.font_size = 5;
    CADArea area(nullptr);
    QVERIFY(showView(area));
    area.changeModeText();
    // The insertion point (5, 5) is pixel (150, 150); 10 pixels a drawing unit.
    area.textPos = KPoint(5, 5);
    const QImage cross = area.grab().toImage();
    area.text = QStringLiteral("AB");
    QImage image;
    QTRY_VERIFY(!(image = area.grab().toImage()).isNull() && !area.textPolylines.isEmpty());

    // The cross: blue pixels (alpha 250 over the white area) along both arms, with gaps.
    int blueV = 0, gapsV = 0, blueH = 0, gapsH = 0;
    auto isBlue = [](const QColor &c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    for (int y = 52; y <= 248; ++y) {
        const bool blue = isBlue(cross.pixelColor(150, y)) || isBlue(cross.pixelColor(149, y));
        blueV += blue;
        gapsV += !blue;
    }
    for (int x = 52; x <= 248; ++x) {
        const bool blue = isBlue(cross.pixelColor(x, 150)) || isBlue(cross.pixelColor(x, 149));
        blueH += blue;
        gapsH += !blue;
    }
    QVERIFY2(blueV > 40 && gapsV > 20, qPrintable(QStringLiteral("%1 %2").arg(blueV).arg(gapsV)));
    QVERIFY2(blueH > 40 && gapsH > 20, qPrintable(QStringLiteral("%1 %2").arg(blueH).arg(gapsH)));

    // The outline's rectangle: the line layout moves the text by (5 + (bboxMin.x - bboxMax.x)
    // / 2, 5 - ascent * scale / 2), the box that of "B"; the font's 'head' box bounds every
    // glyph, from the pen of "A" (0) to the pen of "B" plus the box's right edge.
    const QByteArray bytes = fontBytes();
    const int head = tableOffset(bytes, "head");
    const int xMin = s16(bytes, head + 36), yMin = s16(bytes, head + 38);
    const int xMax = s16(bytes, head + 40), yMax = s16(bytes, head + 42);
    const Metrics m = readMetrics(bytes);
    KFont font;
    QVERIFY(font.loadFont(systemFont(), 5, 1));
    QList<KEntityPolyline *> out;
    font.renderText(QStringLiteral("AB"), out, 0);
    for (KEntityPolyline *p : qAsConst(out)) {
        qDeleteAll(p->segments);
        delete p;
    }
    const double s = double(24.0f / float(m.ascent - m.descent)) / 13.73 * 5;
    const double dx = 5 + (font.bboxMin.x - font.bboxMax.x) / 2;
    const double dy = 5 - m.ascent * s / 2;
    const double penB = font.letters[0]->advanceX;
    const double left = dx + xMin * s, right = dx + penB + xMax * s;
    const double bottom = dy + yMin * s, top = dy + yMax * s;
    // In pixels (x 100 + 10 u, y 200 - 10 v), two pixels for the pen.
    const QRectF rect(QPointF(100 + 10 * left - 2, 200 - 10 * top - 2),
                      QPointF(100 + 10 * right + 2, 200 - 10 * bottom + 2));
    int inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == cross.pixel(x, y))
                continue;
            QVERIFY2(rect.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ++inside;
        }
    }
    QVERIFY(inside > 100);
}

ZEL_TEST(TstCADTextGui)
#include "tst_cadtext_gui.moc"
