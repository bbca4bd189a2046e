// Fuzz target: the 3D printer's settings texts. The input is read as a stored chart, as the
// chart editor's text and as an M-code list. Every point must be finite; a chart read from the
// editor and stored must read back from the stored text as the same points, and the text the
// page shows for a stored chart of one line must read from the editor as the same points; an
// M-code list shown by the page must read again as the same numbers.
#include "fuzzsupport.h"

#include <machine/printer3dtext.h>

#include <cmath>
#include <cstdlib>

static bool samePoints(const QVector<point_2d_t> &a, const QVector<point_2d_t> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    }
    return true;
}

static void checkChartFinite(const QVector<point_2d_t> &chart)
{
    for (const point_2d_t &p : chart) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            std::abort();
    }
}

ZEL_FUZZ_TARGET(printer3dtext)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString text = QString::fromUtf8(zelFuzzBytes(data, size));

    QString shown;
    const QVector<point_2d_t> stored = Printer3dText::chartFromAttribute(text, &shown);
    checkChartFinite(stored);
    // The editor splits at line breaks: a stored text holding one (never written by the page,
    // whose lines it joins by "#") shows across lines.
    QString unused;
    if (!text.contains(QLatin1Char('\n')) &&
        !samePoints(Printer3dText::chartFromEditor(shown, &unused), stored))
        std::abort();

    QString attribute;
    const QVector<point_2d_t> edited = Printer3dText::chartFromEditor(text, &attribute);
    checkChartFinite(edited);
    if (!samePoints(Printer3dText::chartFromAttribute(attribute), edited))
        std::abort();

    QString list;
    const QVector<int> codes = Printer3dText::mList(text, &list);
    if (Printer3dText::mList(list) != codes)
        std::abort();
    return 0;
}
