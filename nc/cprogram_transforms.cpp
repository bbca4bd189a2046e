/*
 * Applies a KFlipTransformation to finished moves. applyScale() changes the program's records in
 * place, while scaleXY() leaves its source alone and builds new display moves through flip2D() and
 * flipPoint2D(). A null transformation stands for a default one.
 */
#include <nc/cprogram.h>
#include <nc/show2dmove.h>

#include <core/kfliptransformation.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>

#include <cmath>

namespace
{

// Mirror, swap and rotation of one display point, computed in single precision as the views
// draw it; no scale and no C axis.
void flipPoint2D(double &x, double &y, const KFlipTransformation &t)
{
    float fx = float(x);
    float fy = float(y);
    if (t.mirrorX)
        fx = -fx;
    if (t.mirrorY)
        fy = -fy;
    // Swapping comes after mirroring: with mirrorX, (2, 3) becomes (-2, 3) and then (3, -2). The
    // other order would negate the other coordinate.
    if (t.swapXY)
        std::swap(fx, fy);
    const float r = std::sqrt(fx * fx + fy * fy);
    // Rotates about the origin by adding to the polar angle, in radians.
    const float a = float(CalcAngle(fx, fy)) + float(t.totalRotation());
    x = double(r * std::cos(a));
    y = double(r * std::sin(a));
}

} // namespace

// Works in place, so a second call transforms the moves again.
int CProgram::applyScale(QVector<QCmdRec *> *list, KFlipTransformation *t)
{
    if (!list)
        return -1;
    const KFlipTransformation none;
    const KFlipTransformation &tf = t ? *t : none;
    for (QCmdRec *r : qAsConst(*list)) {
        if (r->code == QCmdRec::CodeArc)
            r->arcDir *= tf.arcDirectionFactor();
        // Records of other codes, such as thread cycles, keep their centre as it is.
        if (r->code == QCmdRec::CodeArc || r->code == QCmdRec::CodeRapid ||
            r->code == QCmdRec::CodeLine)
            r->center.flip(&tf);
        r->start.flip(&tf);
        r->end.flip(&tf);
    }
    return 0;
}

int CProgram::scaleXY(QList<Show2DMove *> *src, QList<Show2DMove *> *dst, KFlipTransformation *t)
{
    if (!src || src->isEmpty() || !dst)
        return -1;
    // dst owns its moves, and they are deleted here, so it must not be the same list as src.
    qDeleteAll(*dst);
    dst->clear();
    for (Show2DMove *s : qAsConst(*src)) {
        Show2DMove *d = new Show2DMove;
        flip2D(s, d, t);
        dst->append(d);
    }
    return 0;
}

void CProgram::flip2D(Show2DMove *src, Show2DMove *dst, KFlipTransformation *t)
{
    if (!src || !dst)
        return;
    const KFlipTransformation none;
    const KFlipTransformation &tf = t ? *t : none;
    dst->code = src->code;
    dst->dir = src->dir;
    dst->tool = src->tool;
    if (src->code == QCmdRec::CodeArc)
        dst->dir = qint16(src->dir * tf.arcDirectionFactor());
    dst->startX = src->startX;
    dst->startY = src->startY;
    dst->endX = src->endX;
    dst->endY = src->endY;
    dst->centerX = src->centerX;
    dst->centerY = src->centerY;
    flipPoint2D(dst->startX, dst->startY, tf);
    flipPoint2D(dst->endX, dst->endY, tf);
    flipPoint2D(dst->centerX, dst->centerY, tf);
}
