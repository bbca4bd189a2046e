/*
 * Runs the page on which the tool changer's pots are set up. On each show the profile's
 * ";"-separated lists are read into members, rows of controls are built for the number of pots,
 * pots the tool manager lacks are appended from those lists, and the rows are filled from the
 * manager's pots. A timer then keeps the work times current until the page is hidden. Accepting
 * goes the other way, from rows to pots, G-variables and profile. Row i, pot i, reset button id i
 * and entry i of each list belong together, so rows are built and walked in rising order.
 */
#include <settings/k2tabatc.h>
#include <settings/settingsshared.h>

#include <core/kxmlitem.h>
#include <machine/tool_pot_t.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kmessagebox.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <cmath>

namespace
{

// The profile item whose attributes hold the page's settings: the number of pots, the two lists of
// choices, and seven lists with an entry per pot.
const char AtcItem[] = "cnc-atc-config";
constexpr int SecondsPerHour = 3600;
// A pot added on the page without a maximum time in the profile, s.
constexpr int DefaultMaxTime = 100;
const Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;

QString gText(double value)
{
    // Six significant digits, so 123.45678 shows as "123.457". The positions pass through this
    // text, and accept reads them back from it.
    return QString::number(value, 'g', 6);
}

QString potVariableItem(int n)
{
    // G-variable 6121, for instance, is kept in the item "cnc-gvariable-6121".
    return QStringLiteral("cnc-gvariable-%1").arg(n);
}

// One ";"-separated entry: a ";" typed into a text is written as "," so that it stays this
// pot's entry at the next read.
QString entryText(QString text)
{
    return text.replace(QLatin1Char(';'), QLatin1Char(','));
}

// Selects `text` in `box`; a text the choices do not hold joins them, so that the pot keeps
// it.
void selectKept(KomboBox *box, const QString &text)
{
    // Case counts, so "v90" is added beside an existing "V90". An empty text is looked up and
    // added like any other.
    int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0) {
        box->addItem(text);
        // The new entry went to the end, so its index is the new count less one.
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

// Entry `i`, or `fallback` when the profile's list is shorter than the number of pots. `i` must
// not be negative, since only the upper end is checked.
template <typename T> T entryOr(const QList<T> &list, int i, T fallback)
{
    return i < list.size() ? list.at(i) : fallback;
}

} // namespace

K2TabATC::K2TabATC(QWidget *parent) : KScrolledPage(parent)
{
    // No work time of 0 or more equals -1, so the first refresh treats even a pot at 0 s as
    // changed.
    m_shownTimes.fill(-1);
    // The work times change on the pot manager's tick; polling faster would show nothing new.
    m_refresh.setInterval(KToolManager::TickMs);
}

K2TabATC::~K2TabATC() = default;

ZelCNC *K2TabATC::core() const
{
    // Null when no core object exists or when it is of another type, so callers test the result
    // before using it.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

KToolManager *K2TabATC::manager() const
{
    // Null without a core object and also when its tool manager is not a KToolManager; either way
    // the page has no pots to work on.
    ZelCNC *cnc = core();
    return cnc ? dynamic_cast<KToolManager *>(cnc->toolManager()) : nullptr;
}

void K2TabATC::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // The controls are made once, on the first show, while init runs on every show.
    if (!built) {
        built = true;
        build();
    }
    init();
    m_refresh.start();
}

void K2TabATC::hideEvent(QHideEvent *event)
{
    // Polling is tied to visibility: showEvent starts the timer again after it has reloaded the
    // rows.
    m_refresh.stop();
    KScrolledPage::hideEvent(event);
}

// Makes the fixed part of the page: the three settings in grid rows 0 to 2 and the column captions
// in row 3. The pot rows from FirstPotRow on come and go in addRow and deleteRows.
void K2TabATC::build()
{
    m_grid = new QGridLayout(page);
    const auto header = [this](const QString &text, int width) {
        auto *label = new SLabel(text, page);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(width);
        return label;
    };
    // Caption and control share a box of their own across ten columns, so their widths do not push
    // the pot table's columns apart.
    const auto line = [this](int row, const QString &text, QWidget *control, int width) {
        auto *box = new QHBoxLayout;
        auto *label = new SLabel(text, page);
        label->setFixedWidth(150);
        control->setFixedWidth(width);
        box->addWidget(label);
        box->addWidget(control);
        box->addStretch(1);
        m_grid->addLayout(box, row, 0, 1, 10);
        m_grid->setRowMinimumHeight(row, 30);
    };

    potCount = new QSpinBox(page);
    // Pot i keeps its work time and position in G-variables 6120 + 10 * i to 6123 + 10 * i;
    // past the fortieth pot those numbers mean other things.
    potCount->setRange(0, KToolManager::MaxPots);
    line(0, tr("Number of Pots"), potCount, 100);
    toolTips = new QLineEdit(page);
    line(1, tr("Tool Tips"), toolTips, 400);
    materials = new QLineEdit(page);
    line(2, tr("Cut Material"), materials, 400);

    // The order must match the columns used in addRow. The entry without text holds the place of
    // the reset buttons in column 5, which puts "Max Time" in column 6, above its spin boxes.
    const std::pair<const char *, int> headers[] = {
        {"T#", 40},           {"Brk.", 40},          {"Last Length", 60},
        {"Work Time", 60},    {nullptr, 0},          {"Max Time, [hours]", 80},
        {"Pot X", 60},        {"Pot Y", 60},         {"Pot Z", 60},
        {"Tip profile", 100}, {"Cut Material", 100}, {"Tool ID", 100},
        {"Tool Diameter", 80}};
    // Column 0 holds the pot labels and has no caption.
    int column = 1;
    for (const auto &h : headers) {
        if (h.first)
            m_grid->addWidget(header(tr(h.first), h.second), 3, column, Centred);
        ++column;
    }
    // A column to the right of the last control takes the spare width, so the table stays packed
    // to the left.
    m_grid->setColumnStretch(15, 1);

    connect(potCount, QOverload<int>::of(&QSpinBox::valueChanged), this, &K2TabATC::loadPots);
    // One connection serves all rows: the group passes the id that addRow gave the button, which
    // is the pot's 0-based index.
    connect(&m_resets, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &K2TabATC::resetTool);
    connect(&m_refresh, &QTimer::timeout, this, &K2TabATC::refreshData);
}

// Reads the profile into the lists, then lets loadPots build rows and pots from them. It does
// nothing until build has made the controls it writes to.
void K2TabATC::init()
{
    ZelCNC *cnc = core();
    if (!cnc || !built)
        return;
    cnc->tabatc_init();
    // Emptied before the item is looked up, so a profile without it leaves no entries from an
    // earlier read, and new pots get the fallback values.
    m_tools.clear();
    m_broken.clear();
    m_tips.clear();
    m_materials.clear();
    m_ids.clear();
    m_diameters.clear();
    m_maxTimes.clear();
    if (const KXmlItem *item = cnc->getItem(QLatin1String(AtcItem))) {
        const auto attribute = [item](const char *name) {
            return item->attribute(QLatin1String(name));
        };
        int pots = 0;
        Reader::decimal(attribute("pots"), pots);
        // The rows are built once below, from the lists read here; a count above forty
        // stops at the box's top.
        {
            const QSignalBlocker quiet(potCount);
            potCount->setValue(pots);
        }
        const QString tips = attribute("tooltips").simplified();
        // The tip names serve twice: as choices in the rows' boxes and as the tool manager's
        // names.
        m_tipNames = Reader::keepEmptyList(tips);
        if (KToolManager *tools = manager())
            tools->setToolNames(m_tipNames);
        toolTips->setText(tips);
        const QString choices = attribute("materials").simplified();
        materials->setText(choices);
        m_materialNames = Reader::keepEmptyList(choices);
        m_tools = Reader::skipEmptyList(attribute("tools"));
        for (const QString &entry : Reader::skipEmptyList(attribute("broken")))
            m_broken << Reader::oneFlag(entry);
        // Empty entries are kept in the text lists. A pot without a tip must still hold its place,
        // or the tips of the pots after it would move up by one.
        m_tips = Reader::keepEmptyList(attribute("tool-tip"));
        m_materials = Reader::keepEmptyList(attribute("tool-material"));
        m_ids = Reader::keepEmptyList(attribute("tool-id"));
        m_diameters = Reader::keepEmptyList(attribute("tool-diameter"));
        for (const QString &entry : Reader::skipEmptyList(attribute("max_time"))) {
            int seconds = 0;
            Reader::decimal(entry, seconds);
            m_maxTimes << seconds;
        }
    }
    // Called directly because the blocked box sent no signal, and an unchanged number would not
    // have sent one either.
    loadPots(potCount->value());
}

// Deleting a widget also takes it out of the page and its grid. The list is cleared afterwards, so
// no row is left with pointers to deleted controls.
void K2TabATC::deleteRows()
{
    for (const pot_cfg_struct_t &row : qAsConst(rows)) {
        m_resets.removeButton(row.reset);
        for (QWidget *w : std::initializer_list<QWidget *>{
                 row.potX, row.potY, row.potZ, row.lastLength, row.reset, row.potLabel, row.tool,
                 row.broken, row.workTime, row.maxTime, row.tip, row.material, row.toolId,
                 row.diameter})
            delete w;
    }
    rows.clear();
}

// Makes the controls of one pot without its values, which loadPotsData fills in. `index` must
// equal the present number of rows, because the row is appended and later found by that index.
void K2TabATC::addRow(int index)
{
    const int at = FirstPotRow + index;
    const auto edit = [this](int width) {
        auto *made = new QLineEdit(page);
        made->setFixedWidth(width);
        return made;
    };
    const auto combo = [this](const QStringList &choices) {
        auto *made = new KomboBox(page);
        made->setFixedWidth(100);
        made->addItems(choices);
        return made;
    };
    pot_cfg_struct_t row;
    // Pots count from 0 in the code and from 1 for the operator: index 0 reads "Pot #1".
    row.potLabel = new SLabel(tr("Pot #%1").arg(index + 1), page);
    row.tool = edit(40);
    row.broken = new QCheckBox(page);
    // For display only. accept takes the flag from the pot, and a confirmed reset clears it.
    row.broken->setEnabled(false);
    row.lastLength = new SLabel(page);
    row.workTime = new SLabel(page);
    // The refresh picture alone, on no skin of its own.
    row.reset = new KSvgButton(page, QStringLiteral("transparent"), 32);
    row.reset->setImages(QStringLiteral("ucad/button-refresh"),
                         QStringLiteral("ucad/button-refresh"));
    row.reset->setFixedSize(32, 32);
    m_resets.addButton(row.reset, index);
    row.maxTime = new QSpinBox(page);
    // Hours, while the pot and the profile hold seconds. The top of 10000 h is 36,000,000 s, which
    // fits an int.
    row.maxTime->setRange(1, 10000);
    row.maxTime->setFixedWidth(80);
    row.potX = edit(60);
    row.potY = edit(60);
    row.potZ = edit(60);
    row.tip = combo(m_tipNames);
    row.material = combo(m_materialNames);
    row.toolId = edit(100);
    row.diameter = edit(80);

    m_grid->addWidget(row.potLabel, at, 0, CellAlignment);
    m_grid->addWidget(row.tool, at, 1, CellAlignment);
    m_grid->addWidget(row.broken, at, 2, Centred);
    m_grid->addWidget(row.lastLength, at, 3, Centred);
    m_grid->addWidget(row.workTime, at, 4, Centred);
    m_grid->addWidget(row.reset, at, 5, CellAlignment);
    m_grid->addWidget(row.maxTime, at, 6, CellAlignment);
    m_grid->addWidget(row.potX, at, 7, CellAlignment);
    m_grid->addWidget(row.potY, at, 8, CellAlignment);
    m_grid->addWidget(row.potZ, at, 9, CellAlignment);
    m_grid->addWidget(row.tip, at, 10, CellAlignment);
    m_grid->addWidget(row.material, at, 11, CellAlignment);
    m_grid->addWidget(row.toolId, at, 12, CellAlignment);
    m_grid->addWidget(row.diameter, at, 13, CellAlignment);
    rows.append(row);
}

// Runs on every change of the number of pots as well as from init. The rows are made anew and
// refilled from the manager's pots, so texts typed but not accepted are dropped. Lowering the
// number removes rows here, not pots from the manager.
void K2TabATC::loadPots(int)
{
    if (!built)
        return;
    deleteRows();
    // The spare height went to the row after the last pot.
    for (int r = FirstPotRow; r < m_grid->rowCount(); ++r)
        m_grid->setRowStretch(r, 0);
    for (int i = 0; i < potCount->value(); ++i)
        addRow(i);
    // The spare height goes below the last pot. With 3 pots that is row 7, which becomes the row
    // of Pot #4 when a fourth is added, hence the clearing of the old stretch above.
    m_grid->setRowStretch(FirstPotRow + rows.size(), 1);
    loadPotsData();
}

void K2TabATC::loadPotsData()
{
    KToolManager *tools = manager();
    ZelCNC *cnc = core();
    if (!tools || !cnc)
        return;
    for (int i = 0; i < potCount->value(); ++i) {
        // Pots can only be appended, so they are added in order until pot `i` exists. With two
        // pots present and `i` at 2, the new index is 2 and the base 6140: work time from 6140, X,
        // Y and Z from 6141 to 6143.
        while (!tools->pot(i)) {
            const int index = tools->ToolPotList().size();
            const int base = KToolManager::PotVariables + 10 * index;
            tool_pot_t pot;
            pot.index = index;
            pot.x = cnc->getFVariable(base + 1);
            pot.y = cnc->getFVariable(base + 2);
            pot.z = cnc->getFVariable(base + 3);
            // Tool 1 is set before the read, as the starting value for a pot without an entry in
            // the list.
            pot.tool = 1;
            Reader::decimal(m_tools.value(index), pot.tool);
            pot.broken = entryOr(m_broken, index, false);
            pot.tip = m_tips.value(index);
            pot.material = m_materials.value(index);
            pot.toolId = m_ids.value(index);
            pot.diameter = m_diameters.value(index);
            pot.workTime = cnc->getIVariable(base);
            pot.maxTime = entryOr(m_maxTimes, index, DefaultMaxTime);
            tools->appendPot(pot);
            // Ends the loop when the append gave no pot; otherwise it would try forever.
            if (!tools->pot(index))
                break;
            qDebug() << "LOAD==k2tabatc:::" << index << pot.tip << "TIME=" << pot.workTime;
        }
        const KToolPot *pot = tools->pot(i);
        // This is a public slot, so the box's number and the rows built need not agree at the time
        // of the call.
        if (!pot || i >= rows.size())
            continue;
        const pot_cfg_struct_t &row = rows.at(i);
        row.tool->setText(QString::number(pot->tool));
        row.potX->setText(gText(pot->x));
        row.potY->setText(gText(pot->y));
        row.potZ->setText(gText(pot->z));
        row.broken->setChecked(pot->broken);
        // The newest measured length is the last in the list; a pot never measured has none.
        row.lastLength->setText(pot->lengths.isEmpty() ? tr("N/A") : gText(pot->lengths.last()));
        row.workTime->setText(KToolManager::timeText(std::trunc(pot->workTime)));
        // Whole hours by integer division: 7200 s shows as 2. The box raises a result of 0 to its
        // lowest value, 1.
        row.maxTime->setValue(pot->maxTime / SecondsPerHour);
        selectKept(row.tip, pot->tip);
        selectKept(row.material, pot->material);
        row.toolId->setText(pot->toolId);
        row.diameter->setText(pot->diameter);
    }
}

// Walks all pots the variables have room for, not just those with a row, and touches a label only
// when its number of seconds differs from the last one seen.
void K2TabATC::refreshData()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    for (int i = 0; i < KToolManager::MaxPots; ++i) {
        const int seconds = cnc->getIVariable(KToolManager::PotVariables + 10 * i);
        if (seconds == m_shownTimes[i])
            continue;
        m_shownTimes[i] = seconds;
        if (i < rows.size())
            rows.at(i).workTime->setText(KToolManager::timeText(seconds));
    }
}

void K2TabATC::resetTool(int t)
{
    // The box is shown without waiting for the answer, so the pot is remembered here for
    // resetToolConfirmed.
    m_pendingReset = t;
    const QString text = tr("Install new tool to Pot #%1.\nReset tool work time.\n").arg(t + 1) +
                         tr("Are you sure?");
    auto *box = new KMessageBox(&text, 0, false);
    connect(box, &KMessageBox::acceptedFirst, this, &K2TabATC::resetToolConfirmed);
    box->show();
}

void K2TabATC::resetToolConfirmed()
{
    const int t = m_pendingReset;
    KToolManager *tools = manager();
    KToolPot *pot = tools ? tools->pot(t) : nullptr;
    // The number of pots may have gone down while the question was open, so the index is checked
    // again; -1 means no reset was asked for.
    if (t < 0 || t >= rows.size() || !pot)
        return;
    // The manager's pot changes at once, without waiting for accept. The cleared flag reaches the
    // "broken" attribute when the page is accepted.
    pot->broken = false;
    pot->lengths.clear();
    pot->clearWorkTime();
    const pot_cfg_struct_t &row = rows.at(t);
    row.broken->setChecked(false);
    row.lastLength->setText(tr("Not Measured"));
    row.workTime->setText(tr("new"));
    // "new" stands for the cleared time until the pot works again.
    if (t < KToolManager::MaxPots)
        m_shownTimes[t] = 0;
}

// Carries the rows into the pots, the G-variables and the profile in one pass. A page that is not
// visible is skipped, so its controls cannot overwrite anything.
void K2TabATC::accept()
{
    if (!isVisible() || !built)
        return;
    KToolManager *tools = manager();
    ZelCNC *cnc = core();
    if (!tools || !cnc)
        return;
    tools->saveTools();
    // The work times of all possible pots are stored, including those without a row. The position
    // variables follow below, for the rows shown.
    for (int i = 0; i < KToolManager::MaxPots; ++i) {
        const int n = KToolManager::PotVariables + 10 * i;
        cnc->addItem(potVariableItem(n), cnc->getFVariable(n));
    }

    QStringList toolEntries, maxTimes, broken, tips, materialEntries, ids, diameters;
    m_maxTimes.clear();
    for (int i = 0; i < rows.size(); ++i) {
        KToolPot *pot = tools->pot(i);
        if (!pot)
            continue;
        const pot_cfg_struct_t &row = rows.at(i);
        pot->tool = 1;
        Reader::decimal(row.tool->text().trimmed(), pot->tool);
        QLineEdit *const position[3] = {row.potX, row.potY, row.potZ};
        double *const field[3] = {&pot->x, &pot->y, &pot->z};
        for (int axis = 0; axis < 3; ++axis) {
            // Starts at 0 for each axis, so nothing carries over from the axis before.
            double value = 0;
            Reader::real(position[axis]->text().trimmed(), value);
            *field[axis] = value;
            // For the third pot (i = 2) and Y (axis = 1) this is 6120 + 20 + 1 + 1 = 6142, the
            // number loadPotsData reads Y from.
            const int n = KToolManager::PotVariables + 10 * i + 1 + axis;
            cnc->addItem(potVariableItem(n), value);
            // The item keeps the position in the profile; this sets the running variable to the
            // same value.
            cnc->setGVariable(n, value);
        }
        // Hours back to seconds: 2 becomes 7200.
        pot->maxTime = row.maxTime->value() * SecondsPerHour;
        pot->tip = row.tip->currentText();
        pot->material = row.material->currentText();
        pot->toolId = row.toolId->text().simplified();
        pot->diameter = row.diameter->text().simplified();
        toolEntries << QString::number(pot->tool);
        broken << QLatin1String(pot->broken ? "1" : "0");
        m_maxTimes << pot->maxTime;
        maxTimes << QString::number(pot->maxTime);
        tips << entryText(pot->tip);
        materialEntries << entryText(pot->material);
        ids << entryText(pot->toolId);
        diameters << entryText(pot->diameter);
    }

    // The item is made only when the profile has none. Without it there is nothing to hold the
    // attributes, so none are written.
    if (!cnc->getItem(QLatin1String(AtcItem)) && !cnc->addItem(QLatin1String(AtcItem), 0))
        return;
    const QChar separator(QLatin1Char(';'));
    const auto set = [cnc](const char *attribute, const QString &value) {
        cnc->setItemAttribute(QLatin1String(AtcItem), QLatin1String(attribute), value);
    };
    set("pots", QString::number(potCount->value()));
    set("tools", toolEntries.join(separator));
    set("max_time", maxTimes.join(separator));
    set("broken", broken.join(separator));
    set("tool-tip", tips.join(separator));
    set("tool-material", materialEntries.join(separator));
    set("tool-id", ids.join(separator));
    set("tool-diameter", diameters.join(separator));

    const QString tipText = toolTips->text().simplified();
    // The manager gets the new names now, but rows already built keep their old choices until they
    // are made again, by a show or a change of the number of pots.
    m_tipNames = Reader::keepEmptyList(tipText);
    tools->setToolNames(m_tipNames);
    set("tooltips", tipText);
    const QString materialText = materials->text().simplified();
    m_materialNames = Reader::keepEmptyList(materialText);
    set("materials", materialText);
}
