// Fuzz target: a variables document (its tool items go to the tools document) through the lathe
// page and the tool limits page: each shown, accepted, and shown again as a new page. The
// lathe page shows rows only for tools of the tool table (0 to 99) and its combo boxes show
// entries they offer; after the limits page's accept every limit item names a record of the
// core object by its index, with attributes that read back as the record, and a new page reads
// back the same records.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/tool_limit_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tablathe.h>
#include <settings/k2tabtoollimits.h>
#include <settings/ksettingstext.h>
#include <settings/ktoolrowsgrid.h>

#include <QLineEdit>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>

namespace
{

// Board writes go nowhere: the target has no link.
class ToolPagesFuzzCore : public ZelCNC
{
public:
    ~ToolPagesFuzzCore() override { stopHelperThreads(); }
    void setZelSlaveVariables(int, int, unsigned, unsigned short *) override {}
};

void checkLathe(const K2TabLathe &page)
{
    for (int tool : page.rows->tools())
        if (tool < K2TabLathe::LowestTool || tool > K2TabLathe::HighestTool)
            zelFuzzFail("a lathe row for a tool past the tool table", QString::number(tool));
    for (const KomboBox *box : {page.infeed, page.g96Mode, page.toolFormat})
        if (box->currentIndex() < 0 || box->currentIndex() >= box->count())
            zelFuzzFail("a combo box without an entry it offers",
                        QString::number(box->currentIndex()));
}

QString limitRecords(const ZelCNC &cnc)
{
    QStringList out;
    for (const tool_limit_t &r : cnc.tool_limits) {
        if (!std::isfinite(r.limit_value))
            zelFuzzFail("a limit that is not finite");
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.limit_tool)
                   .arg(r.limit_axis)
                   .arg(r.limit_max)
                   .arg(r.limit_value, 0, 'g', 17);
    }
    return out.join(QLatin1Char(','));
}

void checkLimitItems(ZelCNC &cnc, const K2TabToolLimits &page)
{
    const QList<int> indexes = page.itemIndexes();
    if (indexes.size() != cnc.tool_limits.size())
        zelFuzzFail("limit items that are not one per record",
                    QString::number(indexes.size()));
    for (int j = 0; j < indexes.size(); ++j) {
        if (indexes[j] != j)
            zelFuzzFail("a limit item past the records", QString::number(indexes[j]));
        const KXmlItem *item = cnc.getItem(QStringLiteral("cnc-tools-limits-%1").arg(j));
        int tool = 0;
        if (!item || !KSettingsText::readInt(item->attribute(QStringLiteral("tool")), tool) ||
            tool != cnc.tool_limits[j].limit_tool)
            zelFuzzFail("a limit item naming another tool", QString::number(j));
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(toolpages)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    std::unique_ptr<ToolPagesFuzzCore> cnc(new ToolPagesFuzzCore);
    QXmlStreamReader reader(zelFuzzBytes(data, size));
    if (reader.readNextStartElement())
        cnc->parseSettings(reader, cnc->registry().variablesDocument(),
                           QStringLiteral("cnc-variables.xml"), &cnc->configItems);

    {
        K2TabLathe lathe;
        lathe.resize(1100, 900);
        lathe.show();
        checkLathe(lathe);
        lathe.accept();
        checkLathe(lathe);
        K2TabLathe again;
        again.resize(1100, 900);
        again.show();
        checkLathe(again);
        if (again.rows->tools() != lathe.rows->tools())
            zelFuzzFail("the stored tool list gives other rows");
    }

    K2TabToolLimits limits;
    limits.resize(1100, 900);
    limits.show();
    limits.accept();
    checkLimitItems(*cnc, limits);
    const QString written = limitRecords(*cnc);
    K2TabToolLimits again;
    again.resize(1100, 900);
    again.show();
    if (limitRecords(*cnc) != written)
        zelFuzzFail("the limit items written back give other records", limitRecords(*cnc));
    return 0;
}
