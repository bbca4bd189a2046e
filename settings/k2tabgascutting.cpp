/*
 * Ties one check box and one list to the machine's technology variable, its stored item and the
 * variable that breaks off preheating. The first show builds the controls and loads them through
 * init; accept writes them back. The live G-variable and the item are written separately, because
 * init reads the item while the running core uses the variable.
 */
#include <settings/k2tabgascutting.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>

// Gives null when the global object is missing or is not a ZelCNC; init and accept test for that
// before touching anything.
static ZelCNC *gasCuttingCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

static const QString GasCuttingItem = QStringLiteral("cnc-gas-cutting-cfg");
static const QString TechnologyItem = QStringLiteral("cnc-gvariable-5701");

K2TabGasCutting::K2TabGasCutting(QWidget *parent) : KScrolledPage(parent) {}

void K2TabGasCutting::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    // Set before init is called below, as init returns early while it is false.
    built = true;
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid, 1);
    outer->addStretch(1);
    const Qt::Alignment leftCentred = Qt::AlignLeft | Qt::AlignVCenter;

    auto *title = new SLabel(tr("Gas Cutting Enabled"), page);
    QFont bold = title->font();
    bold.setWeight(75);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, leftCentred);
    enabled = new QCheckBox(page);
    grid->addWidget(enabled, 0, 1, leftCentred);

    grid->addWidget(new SLabel(tr("Break heating Var number"), page), 1, 0, leftCentred);
    breakVariable = new KomboBox(page);
    breakVariable->setFixedWidth(150);
    // Entries are added in number order, so the list index is the variable number itself: "var07"
    // has index 7. init and accept rely on this.
    for (int i = 0; i < BreakVariables; ++i)
        breakVariable->addItem(QString::asprintf("var%02d", i));
    grid->addWidget(breakVariable, 1, 1, leftCentred);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);

    init();
    connect(enabled, &QCheckBox::clicked, this, &K2TabGasCutting::checkEnabled);
}

void K2TabGasCutting::init()
{
    ZelCNC *cnc = gasCuttingCore();
    if (!cnc || !built)
        return;
    const KXmlItem *technology = cnc->getItem(TechnologyItem);
    // Without the item the box is unchecked. The stored value is a floating-point number, so it is
    // rounded before the comparison.
    enabled->setChecked(technology && iround(technology->Value) == GasCutting);
    if (const KXmlItem *item = cnc->getItem(GasCuttingItem)) {
        // A number outside the combo's range would select nothing and, at the next program
        // start, break off preheating through a variable nobody chose.
        const int variable = ZelSettingsReader::decimalAttributeIn(
            item, "var-break-heating", 0, BreakVariables - 1, BreakVariables - 1);
        breakVariable->setCurrentIndex(variable);
        cnc->xml_cfg.break_heating_var = variable;
    } else {
        // Without an item the list shows "var15", and the core's own setting is not touched until
        // accept.
        breakVariable->setCurrentIndex(BreakVariables - 1);
    }
}

void K2TabGasCutting::checkEnabled()
{
}

void K2TabGasCutting::accept()
{
    ZelCNC *cnc = gasCuttingCore();
    if (!cnc || !built || !isVisible())
        return;
    // The variable is reset to 0 just when it holds the gas cutting code. If another technology is
    // active, an unchecked box must leave its code alone.
    if (enabled->isChecked()) {
        cnc->setGVariable(TechnologyVariable, GasCutting);
        cnc->addItem(TechnologyItem, GasCutting);
    } else if (cnc->getIVariable(TechnologyVariable) == GasCutting) {
        // Leaving gas cutting; the item keeps its code until another technology's page
        // writes its own.
        cnc->setGVariable(TechnologyVariable, 0);
    }
    const int variable = breakVariable->currentIndex();
    if (KXmlItem *item = cnc->addItem(GasCuttingItem, 0))
        item->setAttribute(QStringLiteral("var-break-heating"), variable);
    cnc->xml_cfg.break_heating_var = variable;
    static const char *const hints[] = {"Low Preheat Auto", "High Preheat Auto", "Pierce Auto",
                                        "High Preheat Enabled"};
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("cnc-gvariable-%1").arg(7510 + i);
        // An existing item is kept with its value, so accepting again does not overwrite a setting
        // made elsewhere. A missing one is created with value 1 and its hint, for example 7512
        // with "Pierce Auto".
        if (cnc->getItem(name))
            continue;
        if (KXmlItem *item = cnc->addItem(name, 1))
            item->setAttribute(QStringLiteral("hint"), QLatin1String(hints[i]));
        // As a profile load applies the new item: a save writes every G-variable item from
        // its G-variable, and would otherwise store 0.
        cnc->setVariable(7510 + i, 1);
    }
}
