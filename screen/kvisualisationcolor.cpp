#include <screen/kvisualisationcolor.h>

QColor VisColorBg(40, 40, 40);

void KVisualisationColor::tColor(float *rgba) const
{
    rgba[0] = float(color.redF());
    rgba[1] = float(color.greenF());
    rgba[2] = float(color.blueF());
    rgba[3] = float(color.alphaF());
}
