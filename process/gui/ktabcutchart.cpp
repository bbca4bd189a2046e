#include <process/gui/ktabcutchart.h>
#include <process/gui/ktorchview.h>
#include <process/gui/loadcutchartmessagebox.h>
#include <process/gui/plainparagraph.h>

#include <core/kmessage.h>
#include <machine/ccutprocessdata.h>
#include <process/kcutcharts.h>
#include <machine/cutchartqueries.h>
#include <machine/kcutchartsbase.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/zellistbox.h>

#include <QBoxLayout>
#include <QDebug>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextBrowser>
#include <QVariant>

namespace
{

bool inches() { return zelcnc && zelcnc->inchDisplay() != 0; }

// `values` without repeats, in the order of their first appearance.
QStringList unique(QStringList values)
{
    values.removeDuplicates();
    return values;
}

// A list refilled with `values`, all selected, without a selection signal on the way.
void refill(ZelListBox *box, const QStringList &values)
{
    QListWidget *list = box->list();
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(values);
    list->selectAll();
}

// The conditions and their bound values of one statement.
struct Conditions {
    QStringList terms;
    QVariantList values;

    // `column` equals one of `texts`.
    void addIn(const QString &column, const QVariantList &texts)
    {
        QStringList marks;
        for (int i = 0; i < texts.size(); ++i)
            marks << QStringLiteral("?");
        terms << column + QStringLiteral(" IN (") + marks.join(QLatin1Char(',')) +
                     QLatin1Char(')');
        values << texts;
    }
    QString where() const
    {
        return terms.isEmpty() ? QString()
                               : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
    void bind(QSqlQuery &query) const
    {
        for (const QVariant &value : values)
            query.addBindValue(value);
    }
};

// The fixed settings' conditions: vendor, process, technology, torch; an empty or "*" text
// restricts nothing.
void addFixedFilters(Conditions &conditions, const cutcharts_cfg_t &cfg)
{
    const std::pair<const QString *, const char *> fixed[] = {{&cfg.vendor, "Vendor"},
                                                              {&cfg.process, "Process"},
                                                              {&cfg.technology, "Technology"},
                                                              {&cfg.torch, "TorchType"}};
    for (const auto &entry : fixed) {
        const QString &value = *entry.first;
        if (value.isEmpty() || value == QLatin1String("*"))
            continue;
        conditions.terms << QLatin1String(entry.second) + QStringLiteral(" = ?");
        conditions.values << value;
    }
}

// The selected texts of a list that restricts: shown by its setting, some but not all of its
// items selected. Empty for a list that restricts nothing.
QVariantList restricting(ZelListBox *box, bool shown)
{
    QVariantList texts;
    QListWidget *list = box->list();
    if (!shown)
        return texts;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty() || selected.size() == list->count())
        return texts;
    for (const QListWidgetItem *item : selected)
        texts << item->text();
    return texts;
}

// Opens `kdb` when it is closed; whether it is open.
bool openDatabase() { return kdb.isOpen() || kdb.open(); }

// One line of a pane: a label and its field, for every record, plasma records or oxy-fuel ones.
enum class Shown { All, Plasma, OxyFuel };
struct PaneLine {
    const char *label;
    QString CCutprocessData::*field;
    Shown shown;
};

const PaneLine SecondPane[] = {
    {"Cut Speed: ", &CCutprocessData::cutSpeed, Shown::All},
    {"Hole Speed: ", &CCutprocessData::cutSpeedLow, Shown::All},
    {"Ignition Height: ", &CCutprocessData::transferHeight, Shown::All},
    {"Pierce Height: ", &CCutprocessData::pierceHeight, Shown::All},
    {"Pierce Delay: ", &CCutprocessData::pierceTime, Shown::All},
    {"Cutting Height: ", &CCutprocessData::cutHeight, Shown::All},
    {"THC Control Delay: ", &CCutprocessData::cutHeightDelay, Shown::All},
    {"Kerf: ", &CCutprocessData::kerf, Shown::All},
    {"Set Arc Voltage: ", &CCutprocessData::setArcVoltage, Shown::All},
    {"Set Arc Current: ", &CCutprocessData::setArcCurrent, Shown::All},
    {"Corner Reduction: ", &CCutprocessData::cornerReduction, Shown::All},
};

const PaneLine ThirdPane[] = {
    {"Time Preheat: ", &CCutprocessData::timePreheat, Shown::All},
    {"Soft Oxygene Start: ", &CCutprocessData::timeSoftOxyStart, Shown::All},
    {"Oxy-Fuel: Ignition/Fuel: ", &CCutprocessData::agcIgnitionFuel, Shown::All},
    {"Oxy-Fuel: Ignition/Oxy-Heat: ", &CCutprocessData::agcIgnitionOxyHeat, Shown::All},
    {"Oxy-Fuel: Preheat/Fuel: ", &CCutprocessData::agcPreheatFuel, Shown::All},
    {"Oxy-Fuel: Preheat/Oxy-Heat: ", &CCutprocessData::agcPreheatOxyHeat, Shown::All},
    {"Oxy-Fuel: Pierce/Fuel: ", &CCutprocessData::agcPierceFuel, Shown::All},
    {"Oxy-Fuel: Pierce/Oxy-Heat: ", &CCutprocessData::agcPierceOxyHeat, Shown::All},
    {"Oxy-Fuel: Pierce/Oxy-Cut: ", &CCutprocessData::agcPierceOxyCut, Shown::All},
    {"Oxy-Fuel: Cutting/Fuel: ", &CCutprocessData::agcCuttingFuel, Shown::All},
    {"Oxy-Fuel: Cutting/Oxy-Heat: ", &CCutprocessData::agcCuttingOxyHeat, Shown::All},
    {"Oxy-Fuel: Cutting/Oxy-Cut: ", &CCutprocessData::agcCuttingOxyCut, Shown::All},
    {"Creep Speed: ", &CCutprocessData::creepSpeed, Shown::All},
    {"Creep Time: ", &CCutprocessData::creepTime, Shown::All},
    {"Manual Gas: Plasma Preflow: ", &CCutprocessData::manualPreflowPlasma, Shown::Plasma},
    {"Manual Gas: Plasma Cutflow: ", &CCutprocessData::manualCutflowPlasma, Shown::Plasma},
    {"Manual Gas: Shield Preflow: ", &CCutprocessData::manualPreflowShield, Shown::Plasma},
    {"Manual Gas: Shield Cutflow: ", &CCutprocessData::manualCutflowShield, Shown::Plasma},
    {"Auto Gas: Plasma Preflow: ", &CCutprocessData::autoPreflowPlasma, Shown::Plasma},
    {"Auto Gas: Plasma Cutflow: ", &CCutprocessData::autoCutflowPlasma, Shown::Plasma},
    {"Auto Gas: Shield Preflow: ", &CCutprocessData::autoPreflowShield, Shown::Plasma},
    {"Auto Gas: Shield Cutflow: ", &CCutprocessData::autoCutflowShield, Shown::Plasma},
    {"Manual Gas: Fuel Pressure: ", &CCutprocessData::mgcFuelPressure, Shown::OxyFuel},
    {"Manual Gas: Fuel Flowrate: ", &CCutprocessData::mgcFuelFlowrate, Shown::OxyFuel},
    {"Manual Gas: OxyHeat Pressure: ", &CCutprocessData::mgcOxyHeatPressure, Shown::OxyFuel},
    {"Manual Gas: OxyHeat Flowrate: ", &CCutprocessData::mgcOxyHeatFlowrate, Shown::OxyFuel},
    {"Manual Gas: OxyCut Pressure: ", &CCutprocessData::mgcOxyCutPressure, Shown::OxyFuel},
};

// The first pane after the thickness line; an oxy-fuel record keeps its nozzles in four of the
// plasma consumable columns.
const PaneLine FirstPaneHead[] = {
    {"Technology: ", &CCutprocessData::technology, Shown::All},
    {"Process: ", &CCutprocessData::process, Shown::All},
    {"Vendor: ", &CCutprocessData::vendor, Shown::All},
    {"Revision: ", &CCutprocessData::revision, Shown::All},
    {"Material: ", &CCutprocessData::materialType, Shown::All},
    {"SpecificMaterial: ", &CCutprocessData::specificMaterial, Shown::All},
};
const PaneLine FirstPaneTail[] = {
    {"Torch Type: ", &CCutprocessData::torchType, Shown::All},
    {"Process Current,A: ", &CCutprocessData::processCurrent, Shown::All},
    {"Set Plasma Current,A: ", &CCutprocessData::setArcCurrent, Shown::All},
    {"Gases: ", &CCutprocessData::plasmaShieldGases, Shown::All},
    {"\r\nShield Retaining Cap: ", &CCutprocessData::shieldRetainingCap, Shown::All},
    {"Shield: ", &CCutprocessData::shield, Shown::All},
    {"Nozzle Retaining Cap: ", &CCutprocessData::nozzleRetainingCap, Shown::All},
    {"Shield Retainer: ", &CCutprocessData::shieldRetainer, Shown::All},
    {"Shield Cup: ", &CCutprocessData::shieldCup, Shown::All},
    {"Shield Cap: ", &CCutprocessData::shieldCap, Shown::All},
    {"Tip: ", &CCutprocessData::tip, Shown::All},
    {"Plasma Gas Distributor: ", &CCutprocessData::plasmaGasDistributor, Shown::All},
    {"Shield Gas Distributor: ", &CCutprocessData::shieldGasDistributor, Shown::All},
    {"Electrode: ", &CCutprocessData::electrode, Shown::Plasma},
    {"Nozzle: ", &CCutprocessData::nozzle, Shown::Plasma},
    {"Swirl Ring: ", &CCutprocessData::swirlRing, Shown::Plasma},
    {"Water Tube: ", &CCutprocessData::waterTube, Shown::Plasma},
    {"Cutting Nozzle: ", &CCutprocessData::electrode, Shown::OxyFuel},
    {"Cutting Nozzle Size: ", &CCutprocessData::swirlRing, Shown::OxyFuel},
    {"Heating Nozzle: ", &CCutprocessData::nozzle, Shown::OxyFuel},
    {"Heating Nozzle Size: ", &CCutprocessData::waterTube, Shown::OxyFuel},
    {"Cartridge: ", &CCutprocessData::cartridge, Shown::All},
};

void appendLine(QTextBrowser *pane, const QString &label, const QString &value)
{
    if (!value.isEmpty())
        appendPlainParagraph(pane, label + value);
}

template <size_t N>
void appendLines(QTextBrowser *pane, const CCutprocessData &record, bool oxyFuel,
                 const PaneLine (&lines)[N])
{
    for (const PaneLine &line : lines) {
        if ((line.shown == Shown::Plasma && oxyFuel) || (line.shown == Shown::OxyFuel && !oxyFuel))
            continue;
        appendLine(pane, QLatin1String(line.label), record.*line.field);
    }
}

} // namespace

KTabCutchart::KTabCutchart(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    // The filter titles stand on the page itself, in its text colour: the page paints its own
    // background, so they never depend on what the window behind it shows.
    setAutoFillBackground(true);
    torchView = new KTorchView(this, nullptr);
    auto *page = boxLayout ? boxLayout : new QVBoxLayout(this);

    auto *filters = new QHBoxLayout;
    page->addLayout(filters, 1);
    // Made in the order they stand in the row.
    processList = std::make_unique<ZelListBox>(tr("Process"), this, filters);
    materialList = std::make_unique<ZelListBox>(tr("Material"), this, filters);
    thicknessList = std::make_unique<ZelListBox>(
        inches() ? tr("Thickness") : tr("Thickness, mm"), this, filters);
    currentList = std::make_unique<ZelListBox>(tr("Current, A"), this, filters);
    gasesList = std::make_unique<ZelListBox>(tr("Gases"), this, filters);
    nozzleList = std::make_unique<ZelListBox>(tr("Nozzle"), this, filters);

    auto *middle = new QHBoxLayout;
    page->addLayout(middle, 2);
    auto *column = new QVBoxLayout;
    middle->addLayout(column, 2);
    column->addWidget(torchView, 1);
    auto *panes = new QHBoxLayout;
    column->addLayout(panes, 1);
    firstPane = new QTextBrowser(this);
    secondPane = new QTextBrowser(this);
    thirdPane = new QTextBrowser(this);
    for (QTextBrowser *pane : {firstPane, secondPane, thirdPane})
        panes->addWidget(pane, 1);
    cutchartList = new QListWidget(this);
    middle->addWidget(cutchartList, 1);

    auto *bottom = new QHBoxLayout;
    page->addLayout(bottom, 0);
    bottom->addStretch();
    loadButton = new KSvgButton(this, nullptr);
    loadButton->setSkin(QStringLiteral("cutcharts/button-load"), false);
    loadButton->setFixedSize(80, 40);
    bottom->addWidget(loadButton);

    for (ZelListBox *box : {materialList.get(), processList.get(), thicknessList.get(),
                            gasesList.get(), nozzleList.get(), currentList.get()})
        connect(box->list(), &QListWidget::itemSelectionChanged, this,
                &KTabCutchart::showCutcharts);
    connect(cutchartList, &QListWidget::currentTextChanged, this, &KTabCutchart::updateTorch);
    connect(loadButton, &QAbstractButton::pressed, this, &KTabCutchart::confirmCutchart);
}

KTabCutchart::~KTabCutchart()
{
    // The list's rows go before the filter lists, whose selection changes rebuild it.
    delete cutchartList;
    cutchartList = nullptr;
    ids.clear();
    for (ZelListBox *box : {materialList.get(), processList.get(), thicknessList.get(),
                            gasesList.get(), nozzleList.get(), currentList.get()})
        if (box->list())
            disconnect(box->list(), nullptr, this, nullptr);
}

cutcharts_cfg_t KTabCutchart::settings() const
{
    if (ZelCNC *cnc = zelCore())
        if (KCutchartsBase *store = cnc->cutcharts())
            return store->config();
    return cutcharts_cfg_t();
}

void KTabCutchart::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    // Rows an import adds while the page shows are listed at once, as a new show lists them.
    if (ZelCNC *cnc = zelCore())
        if (auto *store = dynamic_cast<KCutcharts *>(cnc->cutcharts()))
            connect(store, &KCutcharts::importEnded, this, &KTabCutchart::reloadShown,
                    Qt::UniqueConnection);
    const cutcharts_cfg_t cfg = settings();
    processList->setHidden(!cfg.filter_process);
    materialList->setHidden(!cfg.filter_material);
    thicknessList->setHidden(!cfg.filter_thickness);
    currentList->setHidden(!cfg.filter_current);
    gasesList->setHidden(!cfg.filter_gases);
    nozzleList->setHidden(!cfg.filter_nozzle);
    loadCutcharts();
}

void KTabCutchart::reloadShown()
{
    if (isVisible())
        loadCutcharts();
}

void KTabCutchart::loadCutcharts()
{
    // Every load: the database may have been named since, or its folder made. A file that
    // cannot be prepared has had its message.
    if (ZelCNC *cnc = zelCore())
        if (KCutchartsBase *store = cnc->cutcharts()) {
            dbPrepared = store->prepareDatabase();
            if (!dbPrepared)
                return;
        }
    if (openDatabase()) {
        {
            QSqlQuery query(kdb);
            if (query.exec(QStringLiteral("SELECT Nozzle FROM TableConsumables"))) {
                QStringList nozzles;
                while (query.next())
                    nozzles << query.value(0).toString();
                if (nozzles.isEmpty())
                    qDebug().noquote() << "KTabCutchart::loadCutcharts: no nozzle in the database";
                refill(nozzleList.get(), unique(nozzles));
            } else {
                qDebug().noquote() << "KTabCutchart::loadCutcharts: nozzles:"
                                   << query.lastError().text();
            }
        }
        kdb.close();
    }
    if (!openDatabase()) {
        kmessage(QStringLiteral("(1)") + tr("Error Open Cutcharts database:") + kdb.databaseName() +
                     QStringLiteral(" (") + kdb.lastError().text() + QLatin1Char(')'),
                 1);
        return;
    }
    {
        Conditions conditions;
        addFixedFilters(conditions, settings());
        QSqlQuery query(kdb);
        query.prepare(QStringLiteral("SELECT MaterialType, ProcessCurrent, MaterialThickness, "
                                     "PlasmaShieldGases, Process FROM TableCutProcess") +
                      conditions.where());
        conditions.bind(query);
        if (query.exec()) {
            QStringList columns[5];
            while (query.next())
                for (int i = 0; i < 5; ++i)
                    columns[i] << query.value(i).toString();
            refill(materialList.get(), unique(columns[0]));
            refill(thicknessList.get(), unique(columns[2]));
            refill(currentList.get(), unique(columns[1]));
            refill(gasesList.get(), unique(columns[3]));
            refill(processList.get(), unique(columns[4]));
        } else {
            qDebug().noquote() << "KTabCutchart::loadCutcharts: filter values:"
                               << query.lastError().text();
        }
    }
    kdb.close();
    showCutcharts();
}

void KTabCutchart::showCutcharts()
{
    ++rebuilds;
    for (QTextBrowser *pane : {firstPane, secondPane, thirdPane})
        pane->clear();
    const cutcharts_cfg_t cfg = settings();
    Conditions conditions;
    addFixedFilters(conditions, cfg);
    const std::tuple<ZelListBox *, bool, const char *> filters[] = {
        {materialList.get(), cfg.filter_material, "MaterialType"},
        {processList.get(), cfg.filter_process, "Process"},
        {thicknessList.get(), cfg.filter_thickness, "MaterialThickness"},
        {gasesList.get(), cfg.filter_gases, "PlasmaShieldGases"},
        {currentList.get(), cfg.filter_current, "ProcessCurrent"}};
    for (const auto &filter : filters) {
        const QVariantList texts = restricting(std::get<0>(filter), std::get<1>(filter));
        if (!texts.isEmpty())
            conditions.addIn(QLatin1String(std::get<2>(filter)), texts);
    }
    bool none = false;
    const QVariantList nozzles = restricting(nozzleList.get(), cfg.filter_nozzle);
    if (!nozzles.isEmpty()) {
        QVariantList nozzleIds;
        if (openDatabase()) {
            {
                Conditions byNozzle;
                byNozzle.addIn(QStringLiteral("Nozzle"), nozzles);
                QSqlQuery query(kdb);
                query.prepare(QStringLiteral("SELECT id FROM TableConsumables") +
                              byNozzle.where());
                byNozzle.bind(query);
                if (query.exec()) {
                    while (query.next())
                        nozzleIds << query.value(0);
                } else {
                    qDebug().noquote() << "KTabCutchart::showCutcharts: nozzle ids:"
                                       << query.lastError().text();
                }
            }
            kdb.close();
        }
        if (nozzleIds.isEmpty())
            none = true;
        else
            conditions.addIn(QStringLiteral("id"), nozzleIds);
    }

    cutchartList->clear();
    ids.clear();
    if (!none && openDatabase()) {
        {
            QSqlQuery query(kdb);
            query.prepare(QStringLiteral("SELECT Technology, Vendor, MaterialType, ProcessCurrent, "
                                         "MaterialThickness, PlasmaShieldGases, id FROM "
                                         "TableCutProcess") +
                          conditions.where());
            conditions.bind(query);
            if (query.exec()) {
                while (query.next()) {
                    bool ok = false;
                    const int id = query.value(6).toString().toInt(&ok, 10);
                    if (!ok)
                        continue;
                    QStringList values;
                    for (int i = 0; i < 6; ++i)
                        values << query.value(i).toString();
                    ids << id;
                    cutchartList->addItem(values.join(QLatin1Char('-')) + QStringLiteral("  ") +
                                          QString::number(id));
                }
            } else {
                qDebug().noquote() << "KTabCutchart::showCutcharts: list:"
                                   << query.lastError().text();
            }
        }
        kdb.close();
    }
    if (cutchartList->count() > 0)
        cutchartList->setCurrentRow(0);
    else
        updateTorch(QString());
}

void KTabCutchart::updateTorch(QString text)
{
    for (QTextBrowser *pane : {firstPane, secondPane, thirdPane})
        pane->clear();
    const QStringList parts = text.split(QLatin1Char(' '));
    bool ok = false;
    const int id = parts.size() < 2 ? -1 : parts.last().toInt(&ok, 10);
    if (!ok || id < 0) {
        torchView->clearParts();
        torchView->refreshView();
        return;
    }
    if (!openDatabase()) {
        torchView->refreshView();
        return;
    }
    CCutprocessData record;
    record.loadRecord(id, &kdb);
    torchView->setParts(record);

    const bool oxyFuel = record.technology.contains(QLatin1String("Oxy-Fuel"));
    appendLines(secondPane, record, oxyFuel, SecondPane);
    appendLines(thirdPane, record, oxyFuel, ThirdPane);
    appendLines(firstPane, record, oxyFuel, FirstPaneHead);
    appendLine(firstPane, inches() ? QStringLiteral("Thickness: ") : QStringLiteral("Thickness,mm: "),
               record.materialThickness);
    appendLines(firstPane, record, oxyFuel, FirstPaneTail);
    kdb.close();
    torchView->refreshView();
}

void KTabCutchart::confirmCutchart()
{
    const int row = cutchartList->currentRow();
    if (row < 0 || row >= ids.size())
        return;
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->fillCutchartProcess(cutchartList->item(row)->text(), ids.at(row)))
        return;
    auto *box = new LoadCutchartMessageBox(cnc->cutProcess);
    connect(box, &KMessageBox::acceptedFirst, this, &KTabCutchart::loadCutchart);
    box->show();
}

void KTabCutchart::loadCutchart()
{
    if (ZelCNC *cnc = zelCore())
        cnc->loadCutchartProcess();
}
