/*
 * Turns the texts of cut chart records into numbers for the shared cad3d_settings, and asks the
 * global core object for matching records and thickness names. Only useCutchart writes settings;
 * the two lookups return an empty result when zelcnc is not a ZelCNC.
 */
#include <tube/usecutchart.h>
#include <tube/tubeshared.h>

#include <core/numeric.h>
#include <core/tubesettings.h>
#include <machine/ccutprocessdata.h>
#include <machine/zelcnc.h>

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace
{

constexpr double ChangeTolerance = 0.001;
constexpr int CutProcessText = 7684;
constexpr int MaterialText = 7681;
constexpr int CurrentVariable = 7675;

bool changed(double before, double after)
{
    return std::fabs(after - before) > ChangeTolerance;
}

} // namespace

double cutchartNumber(const QString &text)
{
    double value = 0.0;
    readFiniteNumber(text, value);
    return value;
}

int cutchartCurrent(const QString &text)
{
    const double current = cutchartNumber(text);
    // The limit lies below the largest int, 2147483647, so the cast cannot overflow. "65.9" gives
    // 65 and "-3.7" gives -3.
    return std::fabs(current) < 2.0e9 ? int(std::trunc(current)) : 0;
}

bool useCutchart(const CCutprocessData *record)
{
    cad3d_settings_t &settings = cad3d_settings;
    if (!record || settings.custom_mode != 0)
        return false;
    settings.cutspeed = cutchartNumber(record->cutSpeed);
    const double height = cutchartNumber(record->cutHeight);
    // The old height must be compared before the next line overwrites it; the kerfs below follow
    // the same order.
    bool flag = changed(settings.cutheight, height);
    settings.cutheight = height;
    const double kerf = cutchartNumber(record->kerf);
    // A kerf of 0 is stored as 0.0004 outside, while kerfoffset itself stays 0.
    const double outside = std::max(kerf, LeastOutsideKerf);
    // Ending with flag keeps a height change found above. Speed, current and pierce values do not
    // affect the result.
    flag = changed(settings.kerfoffset_out, outside) || changed(settings.kerfoffset, kerf) || flag;
    settings.kerfoffset_out = outside;
    settings.kerfoffset = kerf;
    settings.current = cutchartCurrent(record->processCurrent);
    settings.pierce_height = cutchartNumber(record->pierceHeight);
    settings.pierce_time = cutchartNumber(record->pierceTime);
    return flag;
}

std::vector<CCutprocessData> tubeCutModes(const QString &thickness)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return {};
    QString current = cnc->getSVariable(CurrentText);
    if (current.isEmpty())
        current = QString::number(cnc->getIVariable(CurrentVariable));
    return cnc->getSelectedCutchartModes(thickness, cnc->getSVariable(CutProcessText),
                                         cnc->getSVariable(MaterialText), QStringList{current});
}

QString getCutchartGauge(double thickness)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    return cnc ? cnc->getCutchartGauge(thickness) : QString();
}
