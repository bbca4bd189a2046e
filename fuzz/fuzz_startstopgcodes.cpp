// Fuzz target: a variables document through the start and stop page and the G-code options
// page: each shown over it, accepted, and shown again as a new page. The axis strings written
// are "+" and axis letters in the order x to v, their masks agree with them, a new page shows
// the same boxes and the same modes; the stop times kept are at least 1 ms; the distance mode
// variable is 90 or 91 and follows the list; every number the G-code page applied is finite and
// its stored circle distance reads as a number.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabgcodes.h>
#include <settings/k2tabstartstop.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

// Board writes go nowhere: the target has no link.
class StartStopFuzzCore : public ZelCNC
{
public:
    ~StartStopFuzzCore() override { stopHelperThreads(); }
    void setZelSlaveVariables(int, int, unsigned, unsigned short *) override {}
};

void checkAxes(ZelCNC &cnc, const char *name, int mask)
{
    const KXmlItem *item = cnc.getItem(QLatin1String(name));
    if (!item)
        zelFuzzFail("an axis item missing after accept", QLatin1String(name));
    QString expected = QStringLiteral("+");
    for (int i = 0; i < K2TabStartStop::AxisBoxes; ++i)
        if (mask & (1 << i))
            expected += QLatin1Char(K2TabStartStop::AxisLetters[i]);
    if (mask < 0 || mask > 255 || item->TextValue != expected)
        zelFuzzFail("an axis string that does not match its mask", item->TextValue);
}

QString boxes(const K2TabStartStop &page)
{
    QString on;
    for (const QCheckBox *box : page.boxes)
        on += box->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return on + QString::number(page.gotoMove->currentIndex());
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(startstopgcodes)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<ZelCNC> cnc(new StartStopFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);

    QString shown;
    {
        K2TabStartStop page;
        page.show();
        page.accept();
        shown = boxes(page);
    }
    checkAxes(*cnc, "cnc-controller-back-to-path-axes", cnc->backToPathAxes());
    checkAxes(*cnc, "cnc-controller-goto-path-axes", cnc->gotoPathAxes());
    if (!(cnc->soft_stop_time >= 0.001) || !(cnc->limit_switch_stop_time >= 0.001))
        zelFuzzFail("a stop time under 1 ms kept");
    zelFuzzCheckFinite(cnc->getFVariable(7020), "a lift height not finite");
    {
        K2TabStartStop again;
        again.show();
        if (boxes(again) != shown)
            zelFuzzFail("the accepted start and stop items give other boxes", boxes(again));
    }

    int distance = -1;
    {
        K2TabGCodes page;
        page.show();
        page.accept();
        distance = page.distanceMode->currentIndex();
    }
    const double mode = cnc->getFVariable(4003);
    if (mode != (distance == 0 ? 90.0 : 91.0))
        zelFuzzFail("the distance mode variable does not follow the list", QString::number(mode));
    const gcodes_option_t &o = cnc->gcodes_option;
    zelFuzzCheckFinite(o.g23_circle_distance, "a circle distance not finite");
    zelFuzzCheckFinite(o.g83_slow_down_length, "a slow-down length not finite");
    zelFuzzCheckFinite(o.camera_preprocessor_z, "a camera Z not finite");
    const KXmlItem *options = cnc->getItem(QStringLiteral("cnc-controller-g-codes-options"));
    double circle = 0;
    if (!options ||
        !readFiniteNumber(options->attribute(QStringLiteral("g23-circle-distance")), circle))
        zelFuzzFail("a stored circle distance that does not read");
    {
        K2TabGCodes again;
        again.show();
        if (again.distanceMode->currentIndex() != distance)
            zelFuzzFail("the accepted distance mode shows another entry");
    }
    return 0;
}
