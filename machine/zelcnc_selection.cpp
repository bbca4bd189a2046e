// The process current and the cut process on the plasma power supply: the current set
// everywhere (the core object, the cut chart store's record, G-variable 7156 and its item, the
// units' Modbus register or the power-supply link) and the store's record queued on the link;
// loading a process by id through the store; the selection record filled from the cut chart
// list, the G59 process variables and the view's buttons; the gauge text of a thickness.
#include <machine/zelcnc.h>

#include <core/cutchart_tables.h>
#include <core/kxmlitem.h>
#include <core/material_thickness_array.h>
#include <core/numeric.h>
#include <machine/ccutprocessdata.h>
#include <machine/kcutchartsbase.h>
#include <machine/kcutchartviewbase.h>
#include <machine/khyperthermcombase.h>
#include <motion/markerdevice.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

// The plasma control kinds: the current over the units' Modbus, the power-supply link.
static const int PlasmaControlModbus = 2;
// With a plasma_control other than these two, setPlasmaProcessCurrent() stops after the local
// copies and updateCutProcess() returns at once.
static const int PlasmaControlLink = 3;
static const int GVarProcessCurrent = 7156;

// The local copies are written first and under every control kind, so the store's record, the
// G-variable and the item carry the new current even when no supply is reached.
void ZelCNC::setPlasmaProcessCurrent(int current)
{
    plasma_process_current = current;
    if (KCutchartsBase *store = cutcharts())
        store->currentRecord().processCurrent = QString::number(current);
    setVariable(GVarProcessCurrent, current);
    if (KXmlItem *item = setItem(QStringLiteral("cnc-gvariable-7156"), double(current)))
        updateDisplay(item);
    if (plasma_control == PlasmaControlModbus) {
        // Device 0 means there is nothing to send over Modbus; the local copies above are already
        // set by then.
        if (plasma_modbus_device == 0)
            return;
        // The register takes 16 bits, so the scaled and rounded current is cut to its low 16: a
        // current of 45 with a ratio of 10 sends 450.
        const unsigned short value =
            static_cast<unsigned short>(iround(plasma_modbus_ratio * current) & 0xFFFF);
        for (int i = 0; i < multidevCount(); ++i) {
            // Unit 0 is switched by the variable one past MultidevEnableVariable, unit 1 by the
            // next; a unit whose variable is 0 is skipped and the loop goes on.
            if (getIVariable(MultidevEnableVariable + 1 + i) == 0)
                continue;
            multidev(i)->setVariableX(static_cast<unsigned char>(plasma_modbus_address),
                                      plasma_modbus_register, value);
            qDebug().noquote() << "dev->setVariableX()"
                               << QString::number(plasma_modbus_address, 16)
                               << QString::number(plasma_modbus_register, 16) << value;
        }
    } else if (plasma_control == PlasmaControlLink) {
        // The call carries no value, so the current must be stored before it, as is done above.
        if (KHyperthermComBase *link = hyperthermCom())
            link->sendProcessCurrent();
    }
}

// Queues the store's current record as a whole, so changes to that record have to be made before
// this call. Without the link or the store nothing is sent.
void ZelCNC::updateCutProcess()
{
    if (plasma_control != PlasmaControlLink)
        return;
    KHyperthermComBase *link = hyperthermCom();
    KCutchartsBase *store = cutcharts();
    if (link && store)
        link->sendCutprocess(store->currentRecord());
}

void ZelCNC::loadCutchartProcess(int id, CCutprocessData *record)
{
    if (KCutchartsBase *store = cutcharts())
        store->loadCutchartProcess(id, record);
}

// Reads into a local record through readCutchartProcess() instead of the loading call of the
// overload above, and hands back just the cut speed. Without a store the result is a null string.
QString ZelCNC::loadCutchartProcess(int process)
{
    KCutchartsBase *store = cutcharts();
    if (!store)
        return QString();
    CCutprocessData record;
    store->readCutchartProcess(process, record);
    return record.cutSpeed;
}

bool ZelCNC::fillCutchartProcess(QString row, int id)
{
    const QStringList parts = row.split(QLatin1Char('-'));
    // The fields are taken only when the row splits into exactly six parts. A hyphen inside a
    // field makes seven, and then the six fields keep their earlier values while the search still
    // runs with the new id.
    if (parts.size() == 6) {
        cutProcess.technology = parts.at(0);
        cutProcess.vendor = parts.at(1);
        cutProcess.materialType = parts.at(2);
        cutProcess.processCurrent = parts.at(3);
        cutProcess.materialThickness = parts.at(4);
        cutProcess.plasmaShieldGases = parts.at(5);
    }
    cutProcess.id = id;
    bool found = false;
    if (KCutchartsBase *store = cutcharts())
        store->getCutchartProcess(&cutProcess, &found);
    return found;
}

// Loads the selection held in cutProcess, then makes the store's second load;
// cutchartLoadConfirmed() keeps the same order.
void ZelCNC::loadCutchartProcess()
{
    if (KCutchartsBase *store = cutcharts()) {
        store->loadCutchartProcess(&cutProcess);
        store->loadCutchartProcess2();
    }
}

int ZelCNC::addG59Var(int number, double value)
{
    QMutexLocker lock(&m_g59VarsLock);
    g59_var_t var;
    // Indexes start at 1 and go on from the last entry: after 1 and 2 comes 3, and after a clear 1
    // again. The lock covers both this read and the append, so two threads cannot be given the
    // same index.
    var.index = m_g59Vars.isEmpty() ? 1 : m_g59Vars.last().index + 1;
    var.number = static_cast<unsigned int>(number);
    var.value = value;
    m_g59Vars.append(var);
    return var.index;
}

// Returns a copy, so the caller keeps no reference into the list once the lock is released. An
// unknown index gives nullopt.
std::optional<g59_var_t> ZelCNC::getG59Var(int index) const
{
    QMutexLocker lock(&m_g59VarsLock);
    for (const g59_var_t &var : m_g59Vars)
        if (var.index == index)
            return var;
    return std::nullopt;
}

void ZelCNC::clearG59Vars()
{
    QMutexLocker lock(&m_g59VarsLock);
    m_g59Vars.clear();
}

// Changes one field of the selection and then loads the selection through the store. A value that
// is not finite or not in its table returns early, leaving the selection as it was and skipping
// the load.
void ZelCNC::g59updateProcess(int number, double value)
{
    if (!std::isfinite(value))
        return;
    const int n = iround(value);
    switch (number) {
    case 502:
        if (n < 0 || n >= TorchTypeCount)
            return;
        cutProcess.torchType = QLatin1String(TorchTypes[n]);
        qDebug() << "G59 V/F: Set torch type:" << cutProcess.torchType;
        break;
    case 503: {
        static const struct {
            int code;
            const char *material;
        } Materials[] = {{100, "Mild Steel"},
                         {197, "Mild Steel Fine Feature"},
                         {199, "Mild Steel True Hole"},
                         {200, "Stainless Steel"},
                         {300, "Aluminium"},
                         {400, "*"},
                         {500, "Brass"},
                         {600, "Copper"}};
        // The material code is the value times 100, rounded so that binary fractions do not
        // matter: 1.97 gives 197, the fine feature entry, and 2 gives 200, stainless steel.
        const int code = iround(100 * value);
        const char *material = nullptr;
        for (const auto &m : Materials)
            if (m.code == code)
                material = m.material;
        if (!material)
            return;
        cutProcess.materialType = QLatin1String(material);
        qDebug() << "G59 V/F: Set material type:" << cutProcess.materialType;
        break;
    }
    case 504:
        // The current is kept as whole-number text: 129.6 becomes "130".
        cutProcess.processCurrent = QString::number(n);
        qDebug() << "G59 V/F: Set Current:" << cutProcess.processCurrent;
        break;
    case 507:
        if (n < 0 || n >= PlasmaShieldGasesCount)
            return;
        cutProcess.plasmaShieldGases = QLatin1String(PlasmaShieldGasesArray[n]);
        qDebug() << "G59 V/F: Set plasma-shield gases:" << cutProcess.plasmaShieldGases;
        break;
    default:
        break;
    }
    // Numbers without a case also get here and load the unchanged selection.
    if (KCutchartsBase *store = cutcharts())
        store->loadCutchartProcess(&cutProcess);
}

void ZelCNC::cutchartLoad()
{
    confirmThen(tr("Load Cutchart Data. Are you sure?"), &ZelCNC::cutchartLoadConfirmed);
}

void ZelCNC::cutchartSave()
{
    confirmThen(tr("Save Currnet cutting mode to Cutcharts database for selected process. Are "
                   "you sure?"),
                &ZelCNC::cutchartSaveConfirmed);
}

void ZelCNC::cutchartDelete()
{
    // Tested before the question is asked, so the operator is not asked about a line that is not a
    // custom record.
    KCutchartViewBase *view = cutchartViewBase();
    if (!view || !view->isCustomRecord())
        return;
    confirmThen(tr("Delete current line from the Cutchart. Are you sure?"),
                &ZelCNC::cutchartDeleteConfirmed);
}

void ZelCNC::cutchartLoadConfirmed()
{
    // The id is read after the confirmation, so the value variable 7700 has at that moment counts,
    // not the one it had when the question was asked.
    const int id = iround(getFVariable(7700));
    qDebug() << "ZelCNC::cutchartLoad()" << id;
    if (KCutchartsBase *store = cutcharts()) {
        store->loadCutchartProcess(id, nullptr);
        store->loadCutchartProcess2();
    }
}

void ZelCNC::cutchartSaveConfirmed()
{
    if (KCutchartViewBase *view = cutchartViewBase())
        view->saveRecord();
}

void ZelCNC::cutchartDeleteConfirmed()
{
    // The view is looked up again instead of being kept from cutchartDelete(), as it may have gone
    // while the question was open.
    if (KCutchartViewBase *view = cutchartViewBase())
        view->deleteCustomRecord();
}

// Collects the thicknesses that both the chart list and the material table know, in table order,
// then picks the neighbour closest to the given one. The search relies on the table's thicknesses
// rising. Above the last entry the text is empty.
QString ZelCNC::getCutchartGauge(double thickness)
{
    if (!cutchartViewBase())
        return QString();
    const QStringList charts = getJsonListThickness(getSVariable(7684), getSVariable(7681));
    // Labels are compared without spaces and dots, so "10 GA." and "10GA" match.
    auto bare = [](QString text) { return text.remove(QLatin1Char(' ')).remove(QLatin1Char('.')); };
    struct Gauge {
        double value;
        QString text;
    };
    QStringList bareCharts;
    for (const QString &chart : charts)
        bareCharts << bare(chart);
    QVector<Gauge> gauges;
    for (const material_thickness_t &row : material_thickness_array) {
        const int match = bareCharts.indexOf(bare(QLatin1String(row.label)));
        if (match >= 0) {
            // bareCharts was filled in the order of charts, so the match index is valid for both.
            const QString &chart = charts.at(match);
            const QString metric = QLatin1String(row.thickness);
            double value = -1;
            // A thickness that cannot be read counts as -1: the search passes over it for any
            // thickness from 0 up, and the g > 0 test below keeps it from serving as the lower
            // neighbour.
            if (!readFiniteNumber(metric, value))
                value = -1;
            gauges.append({value, display_dimension_linear == 0 ? metric : chart});
        }
    }
    for (int i = 0; i < gauges.size(); ++i) {
        if (gauges.at(i).value < thickness)
            continue;
        if (i == 0)
            return gauges.at(i).text;
        const double g = gauges.at(i - 1).value;
        // Up to and including half way, the lower gauge wins. Between 3 and 4, 3.4 and 3.5 give
        // the text of 3, and 3.6 gives that of 4.
        if (g > 0 && (thickness - g) / (gauges.at(i).value - g) <= 0.5)
            return gauges.at(i - 1).text;
        return gauges.at(i).text;
    }
    return QString();
}
