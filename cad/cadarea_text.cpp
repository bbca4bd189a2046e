#include <cad/cadarea.h>

#include <cad/cadlogging.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/numeric.h>
#include <machine/cad_settings_t.h>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

// The text mode of the drawing area: a typed line of text previewed as outlines of the chosen
// font at the insertion point, rebuilt at every repaint, and added to the drawing on Return.

void CADArea::changeModeText()
{
    qCDebug(lcCad) << "CADArea::changeModeTEXT()";
    changeSelection();
    mode = 12;
}

void CADArea::updateTextLine()
{
    qCDebug(lcCad) << "CADArea::updateTextLine()";
    update();
}

void CADArea::clearCurrentText()
{
    text.clear();
}

void CADArea::mousePressTextHandler(double x, double y)
{
    textPos = KPoint(x, y);
    update();
}

void CADArea::freeTextPreview()
{
    for (KEntityPolyline *polyline : qAsConst(textPolylines)) {
        qDeleteAll(polyline->segments);
        delete polyline;
    }
    textPolylines.clear();
}

void CADArea::drawTextObject(QPainter &painter)
{
    freeTextPreview();
    QColor blue(QStringLiteral("blue"));
    blue.setAlpha(250);
    QPen pen(blue, 2, Qt::DotLine);
    painter.setPen(pen);
    const double px = (textPos.x + viewOffset.x) * scale;
    const double py = (textPos.y + viewOffset.y) * scale;
    const int H = height();
    const int x = iround(px);
    painter.drawLine(x, H - iround(py - 100), x, H - iround(py + 100));
    const int y = H - iround(py - 100) - 100;
    painter.drawLine(x - 100, y, x + 100, y);
    if (text.isEmpty())
        return;
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    const QString path = QStringLiteral("fonts/") + CADdata.font_name;
    if (!font.loadFont(path, CADdata.font_size, CADdata.font_space)) {
        qCDebug(lcCad).noquote() << "ERROR::CADFont::load_font" << path;
        return;
    }
    font.renderText(text, textPolylines, CADdata.font_mode);
    switch (CADdata.font_mode) {
    case 0:
        translateList(&textPolylines, textPos.x + (font.bboxMin.x - font.bboxMax.x) / 2,
                      textPos.y - font.ascent * font.scale / 2);
        break;
    case 1:
        font.arc1(CADdata.font_radius, CADdata.font_angle, CADdata.font_space);
        translateList(&textPolylines, textPos.x, textPos.y);
        break;
    case 2:
        font.arc2(CADdata.font_radius, CADdata.font_angle, CADdata.font_space);
        translateList(&textPolylines, textPos.x, textPos.y);
        break;
    default:
        break;
    }
    QPainterPath outline;
    for (KEntityPolyline *polyline : qAsConst(textPolylines))
        polyline2path(polyline, outline);
    painter.drawPath(outline);
}

void CADArea::addTextLine()
{
    KCadUndoRecord *record = addUndo(11);
    while (!textPolylines.isEmpty()) {
        KEntityPolyline *polyline = textPolylines.takeFirst();
        splitAllSegments(polyline, record, nullptr);
        delete polyline;
    }
    text.clear();
    update();
}
