#pragma once

#include "plasmachartsrig.h"

#include <core/kxmlitem.h>
#include <process/gui/kcutchartview.h>
#include <process/gui/ktorchview.h>
#include <screen/zelviewfactories.h>
#include <support/itemattributes.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QWidget>
#include <QtTest>
#include <memory>

// The loaded records of the cut chart view's tests, all of process "Plasma" (but 10) and with
// the thickness text `thick` ("10" or "10.0") where not said otherwise:
//   7  Mild Steel       thick 130 A, speed 2500, cut height 3.5, nozzle 220180, electrode 220181
//   8  Mild Steel       thick 200 A, speed 3000, cut height 4.5
//   9  Mild Steel       6.0   130 A, speed "fast", cut height 2.5
//   10 "Fine" Stainless Steel 10.0 45 A
//   11 Stainless Steel  thick 130 A, speed 2100, cut height 3.0
//   12 custom Mild Steel thick 130 A, speed 1800 (one above the largest database id)
inline QString viewRecordsSql(const QString &thick)
{
    return processSql(7, "Plasma", "Mild Steel", "130", thick, "2500") +
           processSql(8, "Plasma", "Mild Steel", "200", thick, "3000") +
           processSql(9, "Plasma", "Mild Steel", "130", "6.0", "fast") +
           processSql(10, "Fine", "Stainless Steel", "45", "10.0", "900") +
           processSql(11, "Plasma", "Stainless Steel", "130", thick, "2100") +
           QStringLiteral("UPDATE CutCharts SET CutHeight='3.5' WHERE id=7;\n"
                          "UPDATE CutCharts SET CutHeight='4.5' WHERE id=8;\n"
                          "UPDATE CutCharts SET CutHeight='2.5' WHERE id=9;\n"
                          "UPDATE CutCharts SET CutHeight='3.0' WHERE id=11;\n"
                          "INSERT INTO TableConsumables (id, Nozzle, Electrode, ShieldCap, Tip) "
                          "VALUES (7, '220180', '220181', '220182', '220183');\n");
}

// A parent with the tube screen's load slot, counting its calls.
class LoadingParent : public QWidget
{
    Q_OBJECT

public:
    int loads = 0;

public slots:
    void slotLoadCutchart() { ++loads; }
};

// The profile rig with the view's records loaded, the four selection items in the main
// document and the machine's selection Plasma / Mild Steel / thick / 130; the torch view
// registered for "torchview" items while the rig lives.
class CutchartViewRig
{
public:
    explicit CutchartViewRig(const QString &thick = QStringLiteral("10.0")) : thickness(thick)
    {
        ZelViewFactories::setFactory(
            QStringLiteral("torchview"),
            [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *item) -> QWidget * {
                return new KTorchView(parent, item);
            });
        sqlError = rig.sql(viewRecordsSql(thick));
        QDir().mkpath(QFileInfo(rig.customFile()).path());
        QFile custom(rig.customFile());
        if (custom.open(QIODevice::WriteOnly))
            custom.write(QStringLiteral(R"({"cutchart_modes": [{"Process": "Plasma",
                "MaterialName": "Mild Steel", "MaterialThickness": "%1",
                "ProcessCurrent": "130", "CutSpeed": "1800"}]})")
                             .arg(thick)
                             .toUtf8());
        custom.close();
        for (const char *name :
             {"cnc-plasma-cutchart-process", "cnc-plasma-cutchart-material-type",
              "cnc-plasma-cutchart-material-thickness", "cnc-plasma-cutchart-process-current"})
            core().addItem(QLatin1String(name), 0);
        core().loadPlasmaCutcharts();
        choose("Plasma", "Mild Steel", thick, "130");
    }
    ~CutchartViewRig()
    {
        view.reset();
        ZelViewFactories::setFactory(QStringLiteral("torchview"), ZelViewFactories::Factory());
    }
    CutchartViewRig(const CutchartViewRig &) = delete;
    CutchartViewRig &operator=(const CutchartViewRig &) = delete;

    PlasmaChartsCore &core() { return *rig.core; }

    // The machine's selection (string variables 7684, 7681, 7602, 7675).
    void choose(const QString &process, const QString &material, const QString &thick,
                const QString &current)
    {
        core().setSVariable(7684, process);
        core().setSVariable(7681, material);
        core().setSVariable(7602, thick);
        core().setSVariable(7675, current);
    }

    // A screen item of the core object's list, attributes as "name=value".
    void addItem(const QStringList &attributes)
    {
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        setItemAttributes(item, attributes);
        item.parseAttributes();
        core().configItems.append(item);
    }

    // The work screen's panel "ccv": process, material and thickness boxes of record-list mode,
    // the current list, the mode list, a value display of G-variable 7705 and a torch view;
    // filled at once, not shown.
    KCutchartView &workPanel(const QString &json = QStringLiteral("yes"))
    {
        const QString yes = QStringLiteral("json=") + json;
        addItem({"type=kcombobox", "widget-name=ccv", "name=cnc-plasma-cutchart-process", yes,
                 "position=10;10", "width=200", "height=24"});
        addItem({"type=kcombobox", "widget-name=ccv", "name=cnc-plasma-cutchart-material-type",
                 "list=Mild Steel;Stainless Steel;Aluminum", yes, "position=10;40", "width=200",
                 "height=24"});
        addItem({"type=kcombobox", "widget-name=ccv", "name=cnc-plasma-cutchart-material-thickness",
                 yes, "position=10;70", "width=200", "height=24"});
        addItem({"type=klistbox", "widget-name=ccv", "name=cnc-plasma-cutchart-process-current",
                 "position=10;100", "width=200", "height=80"});
        addItem({"type=klistbox", "widget-name=ccv", "name=cnc-plasma-cutchart-mode-list",
                 "position=10;190", "width=200", "height=120"});
        addItem({"type=kdisplay", "widget-name=ccv", "name=display-cnc-gvariable-7705",
                 "position=220;10", "width=100", "height=24"});
        addItem({"type=torchview", "widget-name=ccv", "name=ccv-torch", "position=220;40",
                 "width=200", "height=100"});
        viewItem = std::make_unique<KXmlItem>();
        setItemAttributes(*viewItem,
                          {"type=cutchartview", "name=ccv", "basewidth=500", "baseheight=400"});
        viewItem->parseAttributes();
        view = std::make_unique<KCutchartView>(nullptr, viewItem.get());
        view->fillTimer()->stop();
        view->fill();
        return *view;
    }

    // The panel "dbv" with a combo box of database mode (`json` "no") for each (item name,
    // `list`) pair, in that order, the mode list, a value display and a torch view; filled at
    // once, not shown.
    KCutchartView &databasePanel(const QList<QPair<QString, QString>> &boxes)
    {
        int y = 10;
        for (const auto &box : boxes) {
            addItem({"type=kcombobox", "widget-name=dbv", "name=" + box.first, "list=" + box.second,
                     "json=no", QStringLiteral("position=10;%1").arg(y), "width=200", "height=24"});
            y += 30;
        }
        addItem({"type=klistbox", "widget-name=dbv", "name=cnc-plasma-cutchart-mode-list",
                 "position=10;190", "width=200", "height=120"});
        addItem({"type=kdisplay", "widget-name=dbv", "name=display-cnc-gvariable-7705",
                 "position=220;10", "width=100", "height=24"});
        addItem({"type=torchview", "widget-name=dbv", "name=dbv-torch", "position=220;40",
                 "width=200", "height=100"});
        viewItem = std::make_unique<KXmlItem>();
        setItemAttributes(*viewItem,
                          {"type=cutchartview", "name=dbv", "basewidth=500", "baseheight=400"});
        viewItem->parseAttributes();
        view = std::make_unique<KCutchartView>(nullptr, viewItem.get());
        view->fillTimer()->stop();
        view->fill();
        return *view;
    }

    // The tube screen's view on `parent`, after init300.
    KCutchartView &tubeView(QWidget *parent)
    {
        tube = new KCutchartView(parent, nullptr);
        tube->init300();
        return *tube;
    }

    // Shows the view and waits until its deferred refresh has settled.
    static void showSettled(KCutchartView &shown)
    {
        shown.show();
        QTRY_VERIFY(!shown.refreshTimer.isActive() && shown.modeList &&
                    shown.modeList->count() > 0);
        // The real poll timer stays out of the test: ticks are sent by hand.
        shown.killTimer(shown.pollTimerId);
    }

    // One poll tick, as the view's timer would deliver it.
    static void tick(KCutchartView &shown)
    {
        QTimerEvent event(shown.pollTimerId);
        QCoreApplication::sendEvent(&shown, &event);
    }

    static QStringList rows(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; list && i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    QString thickness;
    QString sqlError;
    PlasmaChartsRig rig;
    std::unique_ptr<KXmlItem> viewItem;
    std::unique_ptr<KCutchartView> view;
    // Owned by its parent.
    KCutchartView *tube = nullptr;
};
