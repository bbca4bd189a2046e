// Fuzz target: a variables document through the multi-head, tool centre point and gear cutting
// pages: each shown, accepted, and shown again as a new page. After accept every unit item
// holds four fields, a tool "T01" to "T99" and three numbers, and only units up to the count
// have one; the tool table holds finite offsets; the sign mask is 0 to 7 with no older mask
// item left; the kinematics is one the page offers or the one in force before; the gear
// channel and filter are within their ranges, every stored ratio reads as a number and the
// core object's ratios are finite; and the new pages show what the accept wrote.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/ktool.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabgearcutting.h>
#include <settings/k2tabmultihead.h>
#include <settings/k2tabrtcp.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

// Board writes go nowhere: the target has no link.
class HeadPagesFuzzCore : public ZelCNC
{
public:
    ~HeadPagesFuzzCore() override { stopHelperThreads(); }
    void setZelSlaveVariables(int, int, unsigned, unsigned short *) override {}
};

bool isNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

QString headRows(const K2TabMultiHead &page)
{
    QStringList parts{QString::number(page.enabled->isChecked()), page.unitCount->currentText()};
    // The rows the accept writes: those of the units counted.
    for (int k = 0; k < K2TabMultiHead::Units; ++k)
        if (page.tools[size_t(k)]->isEnabled())
            parts << page.tools[size_t(k)]->currentText();
    return parts.join(QLatin1Char(' '));
}

void checkUnits(ZelCNC &cnc, const K2TabMultiHead &page)
{
    bool ok = false;
    int count = page.unitCount->currentText().toInt(&ok);
    if (!ok || !page.enabled->isChecked())
        count = 0;
    for (int k = 1; k <= K2TabMultiHead::Units; ++k) {
        const KXmlItem *item = cnc.getItem(QStringLiteral("cnc-multihead-unit-%1").arg(k));
        if (!item)
            continue;
        if (k > count)
            zelFuzzFail("a unit item past the count", QString::number(k));
        const QStringList fields = item->TextValue.split(QLatin1Char(';'));
        if (fields.size() != 4)
            zelFuzzFail("a unit item without four fields", item->TextValue);
        const int tool = fields.at(0).mid(1).toInt(&ok);
        if (!fields.at(0).startsWith(QLatin1Char('T')) || fields.at(0).size() != 3 || !ok ||
            tool < 1 || tool > 99)
            zelFuzzFail("a unit item's tool out of T01 to T99", fields.at(0));
        for (int i = 1; i < 4; ++i)
            if (!isNumber(fields.at(i)))
                zelFuzzFail("a unit item's field that is no number", fields.at(i));
    }
    for (int tool = 1; tool <= K2TabMultiHead::Tools; ++tool) {
        const KTool *entry = cnc.toolEntry(tool);
        if (!std::isfinite(double(entry->xOffset)) || !std::isfinite(double(entry->yOffset)))
            zelFuzzFail("a tool offset that is not finite", QString::number(tool));
    }
}

QString rtcpState(const K2TabRTCP &page)
{
    return QStringList{QString::number(page.enabled->isChecked()),
                       QString::number(page.kinematics->currentIndex()),
                       QString::number(page.signX->isChecked()),
                       QString::number(page.signY->isChecked()),
                       QString::number(page.signZ->isChecked()),
                       QString::number(page.debug->isChecked())}
        .join(QLatin1Char(' '));
}

void checkRtcp(ZelCNC &cnc, int kinematicsBefore)
{
    if (cnc.getItem(QStringLiteral("cnc-variable-0xd4000b")) ||
        cnc.getItem(QStringLiteral("cnc-set-variable-0xd4000b")))
        zelFuzzFail("an older mask item left after accept");
    if (cnc.rtcp_sign_mask < 0 || cnc.rtcp_sign_mask > 7)
        zelFuzzFail("a sign mask past the three axes", QString::number(cnc.rtcp_sign_mask));
    if ((cnc.rtcp_kinematics < 0 || cnc.rtcp_kinematics > 2) &&
        cnc.rtcp_kinematics != kinematicsBefore)
        zelFuzzFail("a kinematics the page does not offer", QString::number(cnc.rtcp_kinematics));
    if (!std::isfinite(double(cnc.rtcp_shoulder_length)))
        zelFuzzFail("an arm length that is not finite");
}

QString gearState(const K2TabGearCutting &page)
{
    // The ratios as numbers: the accept stores them with their blanks simplified.
    return QStringList{QString::number(page.encoder->value()),
                       QString::number(page.syncFilter->value()),
                       QString::number(page.linearRatio->text().toDouble()),
                       QString::number(page.rotationRatio->text().toDouble())}
        .join(QLatin1Char(' '));
}

void checkGear(ZelCNC &cnc)
{
    const KXmlItem *item = cnc.getItem(QLatin1String(K2TabGearCutting::ConfigItem));
    if (!item)
        zelFuzzFail("no gear item after accept");
    bool ok = false;
    const int encoder = item->attribute(QStringLiteral("encoder")).toInt(&ok);
    if (!ok || encoder < 0 || encoder > 7 || cnc.gear_encoder != encoder)
        zelFuzzFail("an encoder channel out of 0 to 7", item->attribute(QStringLiteral("encoder")));
    const int filter = item->attribute(QStringLiteral("sync-filter")).toInt(&ok);
    if (!ok || filter < 1 || filter > 512)
        zelFuzzFail("a filter out of 1 to 512", item->attribute(QStringLiteral("sync-filter")));
    for (const char *name : {"l-ratio", "r-ratio"}) {
        const QString text = item->attribute(QLatin1String(name));
        if (!text.isEmpty() && !isNumber(text))
            zelFuzzFail("a stored ratio that is no number", text);
    }
    if (!std::isfinite(cnc.gear_l_ratio) || !std::isfinite(cnc.gear_r_ratio))
        zelFuzzFail("a gear ratio that is not finite");
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(headpages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<HeadPagesFuzzCore> cnc(new HeadPagesFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);
    cnc->setNotConfigured(false);

    {
        K2TabMultiHead page;
        page.resize(1000, 700);
        page.show();
        page.accept();
        checkUnits(*cnc, page);
        const QString written = headRows(page);
        K2TabMultiHead again;
        again.resize(1000, 700);
        again.show();
        // A count the accept stored shows again; with no count chosen it stored 1.
        const QString shown = headRows(again);
        if (page.unitCount->currentIndex() >= 0 && shown != written)
            zelFuzzFail("the multi-head items written back show other rows", shown);
    }
    {
        const int kinematicsBefore = cnc->rtcp_kinematics;
        K2TabRTCP page;
        page.resize(1000, 800);
        page.show();
        page.accept();
        checkRtcp(*cnc, kinematicsBefore);
        K2TabRTCP again;
        again.resize(1000, 800);
        again.show();
        if (rtcpState(again) != rtcpState(page))
            zelFuzzFail("the tool centre point items written back show otherwise",
                        rtcpState(again));
    }
    {
        K2TabGearCutting page;
        page.resize(800, 600);
        page.show();
        page.accept();
        checkGear(*cnc);
        K2TabGearCutting again;
        again.resize(800, 600);
        again.show();
        if (gearState(again) != gearState(page))
            zelFuzzFail("the gear item written back shows otherwise", gearState(again));
    }
    return 0;
}
