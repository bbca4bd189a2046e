/*
 * Edits the configured tool list, the tool table and the tool lift, keeping a live value in the
 * core and a stored one in the profile. Each show runs init, which takes the list and the lift
 * from their items and calls loadTools to rebuild the rows; loadToolData then fills them from the
 * live table. accept writes each row to both the table and the items. rowTools and the six widget
 * lists run in parallel, entry i of each belonging to row i, so they have to be changed together.
 */
#include <settings/k2tabtools.h>
#include <settings/settingsshared.h>

#include <core/kxmlitem.h>
#include <machine/ktool.h>
#include <machine/ktoolmanager.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace
{

const char ToolsItem[] = "cnc-tools-config";
const char ToolLiftItem[] = "cnc-gvariable-7020";
constexpr int ToolLiftVariable = 7020;

QString toolText(double value)
{
    // Six significant digits with no trailing zeros: 12.34567 is shown as 12.3457 and 5.0 as 5.
    return QString::number(value, 'g', 6);
}

// The edit's number; a text that is not one is set to "0" and counts 0.
double editValue(QLineEdit *edit)
{
    // The edit is rewritten so that the operator sees the value that is stored in place of the
    // text.
    double value = 0;
    if (!Reader::real(edit->text().trimmed(), value)) {
        edit->setText(QStringLiteral("0"));
        value = 0;
    }
    return value;
}

} // namespace

K2TabTools::K2TabTools(QWidget *parent) : KScrolledPage(parent) {}

K2TabTools::~K2TabTools() = default;

ZelCNC *K2TabTools::core() const
{
    // Null when there is no core object or it is of another type, so each caller tests the result.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QVector<int> K2TabTools::toolNumbers(const QString &text)
{
    // Parts that are not integers are dropped and duplicates are kept: "1;x;3;3" gives 1, 3, 3.
    // Tool 3 then has two rows, and accept writes the lower one last.
    QVector<int> numbers;
    for (const QString &part : Reader::keepEmptyList(text)) {
        int n = 0;
        if (Reader::decimal(part, n))
            numbers.append(n);
    }
    return numbers;
}

void K2TabTools::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // init and loadTools do nothing while built is false, as the edits they use are still null.
    if (!built) {
        built = true;
        build();
    }
    init();
}

void K2TabTools::build()
{
    auto *outer = new QHBoxLayout(page);
    m_grid = new QGridLayout;
    outer->addLayout(m_grid);
    outer->addStretch(1);
    const auto heading = [this](const QString &text, int row) {
        m_grid->addWidget(new SLabel(text, page), row, 0, CellAlignment);
    };

    heading(tr("Tool Lift"), 0);
    toolLift = new QLineEdit(page);
    m_grid->addWidget(toolLift, 0, 1);
    m_grid->setRowMinimumHeight(0, 30);

    heading(tr("Tool List"), 1);
    auto *listLine = new QHBoxLayout;
    toolListEdit = new QLineEdit(page);
    // The refresh picture alone, on no skin of its own.
    refreshButton = new KSvgButton(page, QStringLiteral("transparent"), 32);
    refreshButton->setImages(QStringLiteral("ucad/button-refresh"),
                             QStringLiteral("ucad/button-refresh"));
    refreshButton->setFixedSize(32, 32);
    listLine->addWidget(toolListEdit, 1);
    listLine->addWidget(refreshButton);
    // The list line spans the five value columns.
    m_grid->addLayout(listLine, 1, 1, 1, 5);
    m_grid->setRowMinimumHeight(1, 30);

    heading(tr("Tool #"), 2);
    int column = 1;
    // The order must match the list of edits in loadTools, since both just count columns up from
    // 1.
    for (const char *text :
         {"Tool Length Z", "Tool Diameter", "Tool Offset X", "Tool Offset Y", "Tool Offset C"}) {
        auto *label = new SLabel(tr(text), page);
        label->setWordWrap(true);
        label->setFixedWidth(100);
        m_grid->addWidget(label, 2, column++);
    }
    m_grid->setRowStretch(60, 1);
    m_grid->setColumnStretch(3, 1);

    connect(refreshButton, &QAbstractButton::pressed, this, &K2TabTools::loadTools);
}

void K2TabTools::init()
{
    ZelCNC *cnc = core();
    if (!cnc || !built)
        return;
    const KXmlItem *item = cnc->getItem(QLatin1String(ToolsItem));
    // With no item the list edit keeps its text, empty on the first show, and loadTools configures
    // the tools from that.
    cnc->setToolList({});
    if (item) {
        const QString list = item->attribute(QStringLiteral("tools"));
        toolListEdit->setText(list);
        cnc->setToolList(toolNumbers(list));
    }
    loadTools();
    if (const KXmlItem *lift = cnc->getItem(QLatin1String(ToolLiftItem)))
        toolLift->setText(toolText(lift->Value));
}

void K2TabTools::loadTools()
{
    ZelCNC *cnc = core();
    if (!cnc || !built)
        return;
    // Deleting a widget also takes it out of the grid, which frees the cells for the new rows.
    // rowTools still has the old length here and gives the count for all six lists, so it is
    // replaced only after they are cleared.
    for (int i = rowTools.size() - 1; i >= 0; --i) {
        delete rowLabels.at(i);
        delete lengths.at(i);
        delete diameters.at(i);
        delete xOffsets.at(i);
        delete yOffsets.at(i);
        delete cOffsets.at(i);
    }
    rowLabels.clear();
    lengths.clear();
    diameters.clear();
    xOffsets.clear();
    yOffsets.clear();
    cOffsets.clear();

    // The typed list is what programs may call from now on, accepted or not.
    rowTools = toolNumbers(toolListEdit->text());
    cnc->setToolList(rowTools);
    for (int i = 0; i < rowTools.size(); ++i) {
        const int row = FirstToolRow + i;
        auto *label = new SLabel(QStringLiteral("Tool #%1").arg(rowTools.at(i)), page);
        m_grid->addWidget(label, row, 0, CellAlignment);
        rowLabels << label;
        int column = 1;
        // One edit per column in header order, each added to its own list, so index i finds the
        // whole row again.
        for (QList<QLineEdit *> *edits : {&lengths, &diameters, &xOffsets, &yOffsets, &cOffsets}) {
            auto *edit = new QLineEdit(page);
            m_grid->addWidget(edit, row, column++);
            *edits << edit;
        }
    }
    loadToolData();
}

void K2TabTools::loadToolData()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    for (int i = 0; i < rowTools.size(); ++i) {
        const int n = rowTools.at(i);
        // The table's own length, whatever the length compensation state is.
        const KTool *entry = n >= 0 && n < ZelCNC::ToolTableSize ? cnc->toolEntry(n) : nullptr;
        lengths.at(i)->setText(toolText(entry ? double(entry->length) : 0.0));
        // The table holds a radius and the page shows a diameter: a radius of 3 is shown as 6, and
        // accept halves it again.
        diameters.at(i)->setText(toolText(2 * cnc->toolRadius(n)));
        // The second argument is the axis: 0 for X, 1 for Y and 5 for C.
        xOffsets.at(i)->setText(toolText(cnc->toolEntryOffset(n, 0)));
        yOffsets.at(i)->setText(toolText(cnc->toolEntryOffset(n, 1)));
        cOffsets.at(i)->setText(toolText(cnc->toolEntryOffset(n, 5)));
    }
}

void K2TabTools::accept()
{
    ZelCNC *cnc = core();
    if (!isVisible() || !built || !cnc)
        return;
    const QString list = toolListEdit->text().simplified();
    // The item is added only when missing; the list itself is in its "tools" attribute.
    if (cnc->getItem(QLatin1String(ToolsItem)) || cnc->addItem(QLatin1String(ToolsItem), 0))
        cnc->setItemAttribute(QLatin1String(ToolsItem), QStringLiteral("tools"), list);
    cnc->setToolList(toolNumbers(list));

    // Null for a tool manager of another type, in which case unbind does nothing.
    auto *tools = dynamic_cast<KToolManager *>(cnc->toolManager());
    // A value typed is stored as typed: the item's bounds come off before anything writes it.
    const auto unbind = [tools](const QString &name) {
        if (tools)
            tools->unbindItem(name);
    };
    // These are the rows of the last loadTools. A number typed since then is already in the tool
    // list set above, but has no row to store.
    for (int i = 0; i < rowTools.size(); ++i) {
        const int n = rowTools.at(i);
        const std::pair<QChar, QLineEdit *> axes[] = {{QLatin1Char('z'), lengths.at(i)},
                                                      {QLatin1Char('x'), xOffsets.at(i)},
                                                      {QLatin1Char('y'), yOffsets.at(i)},
                                                      {QLatin1Char('c'), cOffsets.at(i)}};
        // The letter picks the axis in the table and ends the item name: the length of tool 3 goes
        // to "tool-length-offset-3-z".
        for (const auto &axis : axes) {
            const double v = editValue(axis.second);
            const QString name = QStringLiteral("tool-length-offset-%1-%2").arg(n).arg(axis.first);
            unbind(name);
            cnc->setToolLength(n, axis.first, v);
            cnc->addItem(name, v);
        }
        // A typed 6 is stored as 6 in the item and as radius 3 in the table.
        const double d = editValue(diameters.at(i));
        const QString name = QStringLiteral("tool-diameter-%1").arg(n);
        unbind(name);
        cnc->setToolRadius(n, d / 2);
        cnc->addItem(name, d);
    }

    // Set again after a failed read, in case the read changed it. Unlike in the rows, the edit
    // keeps the bad text, and 10 is what gets stored.
    double lift = DefaultToolLift;
    if (!Reader::real(toolLift->text().trimmed(), lift))
        lift = DefaultToolLift;
    cnc->addItem(QLatin1String(ToolLiftItem), lift);
    cnc->setGVariable(ToolLiftVariable, lift);
}
