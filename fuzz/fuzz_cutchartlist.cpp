// Fuzz target: the cut chart database file under the cut chart list page. The input is the
// file's bytes; the page is shown on it with every filter list, then each filter list is
// narrowed to its first item, and every listed row is shown in the panes. The page leaves the
// connection closed, keeps one id a row, and each row ends in two blanks and its id.
#include "fuzzcutchartscore.h"
#include "fuzzwidgets.h"

#include <core/kmessage.h>
#include <machine/cutchartqueries.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/ktabcutchart.h>
#include <process/kcutcharts.h>
#include <screen/zellistbox.h>

#include <QFile>
#include <QListWidget>

namespace
{

void checkCutchartRows(const KTabCutchart &page)
{
    if (kdb.isOpen())
        zelFuzzFail("the page left the connection open");
    if (page.ids.size() != page.cutchartList->count())
        zelFuzzFail("the id list and the rows differ");
    for (int i = 0; i < page.ids.size(); ++i)
        if (!page.cutchartList->item(i)->text().endsWith(QStringLiteral("  ") +
                                                          QString::number(page.ids.at(i))))
            zelFuzzFail("a row does not end in its id", page.cutchartList->item(i)->text());
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(cutchartlist)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    ZelCNC *core = zelFuzzCutchartsCore();
    setKMessageSink([](const QString &, int, bool) {});
    const QString path = zelFuzzFolder() + QStringLiteral("/cutchartlist.sqlite");
    zelFuzzWriteDatabase(path, zelFuzzBytes(data, size));
    KCutchartsBase *store = core->cutcharts();
    store->setDatabasePath(path);
    cutcharts_cfg_t &cfg = store->config();
    cfg.filter_process = cfg.filter_material = cfg.filter_thickness = cfg.filter_current =
        cfg.filter_gases = cfg.filter_nozzle = true;

    KTabCutchart page;
    page.loadCutcharts();
    checkCutchartRows(page);
    for (ZelListBox *box : {page.processList.get(), page.materialList.get(),
                            page.thicknessList.get(), page.currentList.get(),
                            page.gasesList.get(), page.nozzleList.get()}) {
        QListWidget *list = box->list();
        if (list->count() < 2)
            continue;
        list->clearSelection();
        list->item(0)->setSelected(true);
        checkCutchartRows(page);
    }
    for (int row = 0; row < page.cutchartList->count() && row < 8; ++row) {
        page.cutchartList->setCurrentRow(row);
        if (kdb.isOpen())
            zelFuzzFail("showing a row left the connection open");
    }
    return 0;
}
