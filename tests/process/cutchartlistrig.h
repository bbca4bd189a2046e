#pragma once

#include "loadingrig.h"

#include <process/gui/ktabcutchart.h>
#include <process/gui/ktorchview.h>
#include <screen/zellistbox.h>

#include <QListWidget>
#include <QTextBrowser>
#include <memory>

// The cut chart list page over tests/process/data/cutchartlist.sql on the loading core (the
// test chooses the units and the store's selection settings before it makes the page).
class CutchartListRig : public CutchartsProfileRig<LoadingCore>
{
public:
    CutchartListRig() : CutchartsProfileRig<LoadingCore>(LoadingCore::factories())
    {
        core->xml_cfg.profile_type = 2;
        fixtureError = databaseError;
        if (fixtureError.isEmpty())
            fixtureError = CutchartFixture::runSqlFile(
                database(), QStringLiteral(ZEL_TEST_DATA "/cutchartlist.sql"));
    }
    cutcharts_cfg_t &cfg() { return core->store()->config(); }
    // Every filter list shown.
    void showAllFilters()
    {
        cutcharts_cfg_t &c = cfg();
        c.filter_process = c.filter_material = c.filter_thickness = c.filter_current =
            c.filter_gases = c.filter_nozzle = true;
    }
    // The page, made and shown.
    KTabCutchart *showPage()
    {
        page = std::make_unique<KTabCutchart>();
        page->resize(1024, 768);
        page->show();
        return page.get();
    }

    static QStringList items(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // The non-empty lines of a text area (a carriage return or line feed ends a line).
    static QStringList lines(const QTextBrowser *browser)
    {
        QString text = browser->toPlainText();
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString fixtureError;
    std::unique_ptr<KTabCutchart> page;
};
