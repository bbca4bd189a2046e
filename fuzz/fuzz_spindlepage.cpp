// Fuzz target: a variables document through the spindle page: shown, accepted, and shown again
// as a new page. Every combo box shows an entry it offers; the plot has its 100 points, none of
// them NaN; the Modbus item the accept writes holds eight register numbers of 0 to 65535 each
// followed by ";", a mask of 0 to 255, addresses of -1 to 255, "yes;" or "no;" per inverter and
// an output kind of "yes", "servo" or "no"; the core object's analogue settings are finite; and
// the new page shows the choices the accept wrote.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabspindle.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

// Board writes go nowhere: the target has no link.
class SpindleFuzzCore : public ZelCNC
{
public:
    ~SpindleFuzzCore() override { stopHelperThreads(); }
    void setZelSlaveVariables(int, int, unsigned, unsigned short *) override {}
};

void checkCombo(const KomboBox *box, const char *what)
{
    if (box->currentIndex() < 0 || box->currentIndex() >= box->count())
        zelFuzzFail(what, QString::number(box->currentIndex()));
}

// The choices the page keeps in attributes, which a new page must show again.
QString spindleChoices(const K2TabSpindle &page)
{
    for (const KomboBox *box : {page.encoderChannel, page.output, page.busSpeed, page.dataBits,
                                page.parity, page.stopBits})
        checkCombo(box, "a combo box without an entry it offers");
    QStringList parts;
    for (const QSpinBox *box : {page.minSpeed, page.speedStep, page.overspeedMin, page.overspeedMax,
                                page.overspeedStep, page.dacChannel})
        parts << QString::number(box->value());
    for (const KomboBox *box : {page.encoderChannel, page.output, page.busSpeed, page.dataBits,
                                page.parity, page.stopBits})
        parts << QString::number(box->currentIndex());
    for (int n = 0; n < K2TabSpindle::Inverters; ++n)
        parts << QString::number(page.addressBoxes[size_t(n)]->value())
              << QString::number(page.inverterBoxes[size_t(n)]->isChecked());
    for (int i = 0; i < K2TabSpindle::RegisterSlots; ++i)
        parts << QString::number(page.registerBoxes[size_t(i)]->value())
              << QString::number(page.slotBoxes[size_t(i)]->isChecked());
    parts << page.speedRatio->text();
    return parts.join(QLatin1Char(' '));
}

void checkPlot(const K2TabSpindle &page)
{
    if (page.xValues.size() != 100 || page.yValues.size() != 100)
        zelFuzzFail("a plot without its 100 points", QString::number(page.yValues.size()));
    for (double y : page.yValues)
        if (std::isnan(y))
            zelFuzzFail("a plot point that is no number");
}

void checkModbusItem(ZelCNC &cnc)
{
    const KXmlItem *item = cnc.getItem(QStringLiteral("spindle-modbus-config"));
    if (!item)
        zelFuzzFail("no Modbus item after accept");
    auto attribute = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    const QStringList registers = attribute("registers-address").split(QLatin1Char(';'));
    if (registers.size() != 9 || !registers.last().isEmpty())
        zelFuzzFail("register numbers that are not eight, each followed by \";\"",
                    attribute("registers-address"));
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        const int number = registers.at(i).toInt(&ok);
        if (!ok || number < 0 || number > 65535)
            zelFuzzFail("a register number out of its range", registers.at(i));
    }
    bool ok = false;
    const int mask = attribute("registers-mask").toInt(&ok);
    if (!ok || mask < 0 || mask > 255)
        zelFuzzFail("a register mask past the eight slots", attribute("registers-mask"));
    for (int n = 0; n < 4; ++n) {
        const QString text = item->attribute(QStringLiteral("address%1").arg(n));
        const int address = text.toInt(&ok);
        if (!ok || address < -1 || address > 255)
            zelFuzzFail("an inverter address out of its range", text);
    }
    static const QRegularExpression selection(QStringLiteral("^((yes|no);){4}$"));
    if (!selection.match(attribute("inverters-selected")).hasMatch())
        zelFuzzFail("an inverter selection of another form", attribute("inverters-selected"));
    const QString enabled = attribute("enabled");
    if (enabled != QLatin1String("yes") && enabled != QLatin1String("servo") &&
        enabled != QLatin1String("no"))
        zelFuzzFail("an output kind of another name", enabled);
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(spindlepage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<SpindleFuzzCore> cnc(new SpindleFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);

    K2TabSpindle page;
    page.resize(1100, 1000);
    page.show();
    checkPlot(page);
    page.accept();
    const QString written = spindleChoices(page);
    checkPlot(page);
    checkModbusItem(*cnc);
    if (!std::isfinite(cnc->spindle_speed_offset) || !std::isfinite(cnc->spindle_speed_ratio) ||
        !std::isfinite(cnc->inverter_speed_ratio))
        zelFuzzFail("an analogue setting that is not finite");

    K2TabSpindle again;
    again.resize(1100, 1000);
    again.show();
    if (spindleChoices(again) != written)
        zelFuzzFail("the items written back give other choices", spindleChoices(again));
    return 0;
}
