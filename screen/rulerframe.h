#pragma once

class KRuler;
class QSize;
class QWidget;

// A view framed by a vertical ruler along its left edge and a horizontal one along its bottom
// edge, both `thickness` pixels thick, with the frame showing in the square between them. The
// vertical ruler leads and picks the tick step, the horizontal one follows it.

// The view, the rulers placed in a frame of `size`.
void placeRulerFrame(QWidget *view, KRuler *horizontal, KRuler *vertical, const QSize &size,
                     int thickness);
// A new scale: the vertical ruler's own step, taken by the horizontal one.
void followRulerScale(KRuler *horizontal, KRuler *vertical, double scale);
// A new scale and offsets (the vertical ruler's offset as the ruler counts it).
void followRulerView(KRuler *horizontal, KRuler *vertical, double scale, double x, double y);
// The pointer's marks.
void moveRulerMarks(KRuler *horizontal, KRuler *vertical, double x, double y);
