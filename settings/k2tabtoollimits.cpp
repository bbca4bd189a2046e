/*
 * Moves tool limits between the items of the tools document, the core's tool_limits table and a
 * grid of six cells per tool. Reading runs from itemIndexes through init, which fills the table
 * and takes the tool list from it, to loadLimits and fillLine, which draw the cells. loadTools
 * redraws for a typed list and leaves the table alone. accept goes the other way, cells to table
 * and table to items numbered from 0. A non-null rows is the sign that build has run, and the
 * attributes are read and written under the document lock.
 */
#include <settings/k2tabtoollimits.h>

#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/tool_limit_t.h>
#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <settings/ksettingstext.h>
#include <settings/ktoolrowsgrid.h>
#include <settings/settingsshared.h>

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QShowEvent>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace
{

constexpr int ToolLimitsHeaderWidth = 100;
constexpr int ListRowHeight = 30;

// The axis and side of each cell column, in screen order.
struct LimitCell {
    int axis;
    int max;
};
// Entry c describes cell column c and must keep the order of the titles in build: entry 3 is {1,
// 1}, the upper limit of axis 1, shown under "Max Y". loadLimits and accept both index it by
// column, so a cell goes back to the same axis and side it was filled from.
constexpr LimitCell LimitCells[K2TabToolLimits::Cells] = {{0, 0}, {0, 1}, {1, 0},
                                                          {1, 1}, {2, 0}, {2, 1}};

QString limitItemName(int index)
{
    return QLatin1String(K2TabToolLimits::ItemPrefix) + QString::number(index);
}

} // namespace

K2TabToolLimits::K2TabToolLimits(QWidget *parent) : KScrolledPage(parent) {}

// The widgets are children of the content page; the lists only point at them.
K2TabToolLimits::~K2TabToolLimits() = default;

void K2TabToolLimits::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // rows is null until the first show, and init returns at once while it is, so build has to
    // come first.
    if (!rows) {
        build();
        init();
        // Row 60 takes the spare height, which keeps the tool rows, starting at row 2, packed at
        // the top.
        grid->setRowStretch(60, 1);
        grid->setColumnStretch(3, 1);
        connect(rows, &KToolRowsGrid::refresh, this, &K2TabToolLimits::loadTools);
        return;
    }
    init();
}

void K2TabToolLimits::build()
{
    auto *box = new QHBoxLayout(page);
    grid = new QGridLayout;
    box->addLayout(grid, 1);
    box->addStretch(1);
    rows = new KToolRowsGrid(page, grid, 0, FirstToolRow, Cells);
    grid->setRowMinimumHeight(0, ListRowHeight);
    auto *toolHeader = new SLabel(tr("Tool #"), page);
    toolHeader->setWordWrap(true);
    grid->addWidget(toolHeader, 1, 0, CellAlignment);
    const QStringList titles{tr("Min X"), tr("Max X"), tr("Min Y"),
                             tr("Max Y"), tr("Min Z"), tr("Max Z")};
    for (int c = 0; c < Cells; ++c) {
        auto *header = new SLabel(titles[c], page);
        header->setWordWrap(true);
        header->setFixedWidth(ToolLimitsHeaderWidth);
        grid->addWidget(header, 1, c + 1, CellAlignment);
        headers << header;
    }
}

QList<int> K2TabToolLimits::itemIndexes(bool repeats) const
{
    ZelCNC *cnc = zelCore();
    QList<int> indexes;
    if (!cnc)
        return indexes;
    // Every index present, not a fixed range: a record past any bound is read back and its
    // item removed like the others.
    const QString prefix = QLatin1String(ItemPrefix);
    // Held until the return, because items collects bare pointers into the document.
    QMutexLocker lock(cnc->registry().documentLock());
    KXmlConfig *tools = cnc->registry().toolsDocument();
    if (!tools || !tools->Root)
        return indexes;
    QVector<KXmlItem *> items;
    tools->Root->buildList(&items);
    for (const KXmlItem *item : items) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (!name.startsWith(prefix))
            continue;
        const QString digits = name.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok);
        // The number must print back as the same digits: "07" reads as 7 but is passed over, since
        // limitItemName(7) would name a different item.
        if (ok && index >= 0 && QString::number(index) == digits &&
            (repeats || !indexes.contains(index)))
            indexes.append(index);
    }
    // Numeric order, so index 2 comes before 10 whatever the order in the document; init's records
    // and tool list follow it.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void K2TabToolLimits::init()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !rows)
        return;
    // The table and the list are emptied first, so limits typed and not accepted are lost here.
    cnc->tool_limits.clear();
    rows->listEdit->clear();
    m_tools.clear();
    for (int index : itemIndexes()) {
        const KXmlItem *item = cnc->getItem(limitItemName(index));
        if (!item)
            continue;
        tool_limit_t record;
        QMutexLocker lock(cnc->registry().documentLock());
        // All four attributes must parse, or the item gives no record. It stays in the document
        // until accept, which removes it by its index like the rest.
        if (!T::readReal(item->attribute(QStringLiteral("limit")), record.limit_value) ||
            !T::readInt(item->attribute(QStringLiteral("tool")), record.limit_tool) ||
            !T::readInt(item->attribute(QStringLiteral("axis")), record.limit_axis) ||
            !T::readInt(item->attribute(QStringLiteral("max")), record.limit_max)) {
            qDebug() << "K2TabToolLimits: skipped" << limitItemName(index);
            continue;
        }
        cnc->tool_limits.append(record);
        // Tools are listed in the order they first appear: records for tools 5, 5 and 2 give the
        // list "5;2".
        if (!m_tools.contains(record.limit_tool))
            m_tools.append(record.limit_tool);
    }
    QStringList list;
    for (int tool : m_tools)
        list << QString::number(tool);
    rows->listEdit->setText(list.join(QLatin1Char(';')));
    loadLimits();
    // Comes last, when the table holds every record that could be read.
    cnc->configureToolSoftLimits();
}

void K2TabToolLimits::loadTools()
{
    if (!rows)
        return;
    // The full int range is passed, so no tool number is refused for its size.
    m_tools = KToolRowsGrid::parseList(rows->listEdit->text(), INT_MIN, INT_MAX);
    loadLimits();
}

void K2TabToolLimits::loadLimits()
{
    if (!rows)
        return;
    rows->setRows(m_tools);
    for (int i = 0; i < m_tools.size(); ++i) {
        for (int c = 0; c < Cells; ++c)
            fillLine(rows->cell(i, c), m_tools[i], LimitCells[c].axis, LimitCells[c].max);
    }
}

void K2TabToolLimits::fillLine(QLineEdit *edit, int tool, int axis, int max)
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !edit)
        return;
    // The first match wins. A later record for the same tool, axis and side is not shown, and the
    // next accept drops it, as the table is then remade from the cells.
    for (const tool_limit_t &record : cnc->tool_limits) {
        if (record.limit_tool == tool && record.limit_axis == axis && record.limit_max == max) {
            edit->setText(T::general(record.limit_value));
            return;
        }
    }
}

void K2TabToolLimits::accept()
{
    ZelCNC *cnc = zelCore();
    // The cells of a hidden page may be older than the table, so nothing is saved from them.
    if (!cnc || !rows || !isVisible())
        return;
    // An index the profile holds twice is removed twice: no stale copy outlives the save.
    for (int index : itemIndexes(true))
        cnc->removeItem(limitItemName(index));
    cnc->tool_limits.clear();
    const QList<int> shown = rows->tools();
    for (int i = 0; i < shown.size(); ++i) {
        for (int c = 0; c < Cells; ++c) {
            tool_limit_t record{shown[i], LimitCells[c].axis, LimitCells[c].max, 0.0};
            // A cell that holds no number makes no record, so clearing a cell removes that limit,
            // while a typed 0 is a limit at 0.
            if (T::readReal(rows->cell(i, c)->text(), record.limit_value))
                cnc->tool_limits.append(record);
        }
    }
    // Items are numbered by position in the table, without gaps: if the old ones were 0, 4 and 9,
    // three records are now stored as 0, 1 and 2. A record whose item cannot be added still stays
    // in the table.
    for (int j = 0; j < cnc->tool_limits.size(); ++j) {
        const tool_limit_t &record = cnc->tool_limits[j];
        const QString name = limitItemName(j);
        KXmlItem *item = cnc->addItem(name, 0.0);
        qDebug() << j << "add-item===" << name;
        if (!item)
            continue;
        QMutexLocker lock(cnc->registry().documentLock());
        // The item's own value stays 0; the record is in these four attributes, the same ones init
        // needs.
        item->setAttributeD(QStringLiteral("limit"), record.limit_value);
        item->setAttribute(QStringLiteral("tool"), record.limit_tool);
        item->setAttribute(QStringLiteral("axis"), record.limit_axis);
        item->setAttribute(QStringLiteral("max"), record.limit_max);
    }
}
