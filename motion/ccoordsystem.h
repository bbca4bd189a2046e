#pragma once

#include <QtGlobal>

// One work-offset set of the interpolator model: an offset in steps for each of the 8 axes X, Y,
// Z, A, B, C, U, V; zero when constructed. Set 0 of the model is the machine frame, sets 1 to 6
// G54 to G59, sets 7 to 9 G59.1 to G59.3.
class CCoordSystem
{
public:
    static constexpr int Axes = 8;

    // Offset i; for i above 7 the warning "invalid get index" and 0.
    int Get(unsigned char i) const;
    // Offset i := value; for i above 7 the warning "invalid set index" and nothing else.
    void Set(unsigned char i, int value);
    // Offset i := values[i] for every set bit i (0 to 7) of the mask.
    void Set(int mask, const int *values);

private:
    qint32 m_offset[Axes] = {0, 0, 0, 0, 0, 0, 0, 0};
};
