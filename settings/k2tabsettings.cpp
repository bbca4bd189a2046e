#include <settings/k2tabsettings.h>

#include <machine/zelcnc.h>
#include <screen/swidget.h>
#include <screen/zelviewfactories.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTreeWidget>

namespace
{

const char AxisLetters[] = "XYZABCUV";
// The item data role that holds the factory name of an entry's page.
constexpr int PageNameRole = Qt::UserRole;

} // namespace

QString K2TabSettings::homingPageName(int axis)
{
    return QStringLiteral("Homing ") + QLatin1Char(AxisLetters[axis]);
}

K2TabSettings::K2TabSettings(QWidget *parent) : NWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(260);
    m_tree->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tree);
    m_stack = new QStackedWidget(this);
    m_none = new QWidget(m_stack);
    m_stack->addWidget(m_none);
    layout->addWidget(m_stack, 1);
    addTabs();
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *entry) { choose(entry); });
}

void K2TabSettings::addTabs()
{
    const auto group = [this](const char *name) {
        auto *entry = new QTreeWidgetItem(m_tree, QStringList{tr(name)});
        entry->setExpanded(true);
        return entry;
    };
    QTreeWidgetItem *macroWizard = group(MacroWizardGroup);
    QTreeWidgetItem *probingWizard = group(ProbingWizardGroup);
    QTreeWidgetItem *specialPurpose = group(SpecialPurposeGroup);
    for (int axis = 0; axis < 8; ++axis)
        addPage(macroWizard, homingPageName(axis),
                tr("Homing") + QLatin1Char(' ') + QLatin1Char(AxisLetters[axis]));
    for (const char *name : {"Homing XY", "Gantry Alignment", "Back to Path", "Surface Measure",
                             "Tool Length Measure", ToolChangePageName})
        addPage(macroWizard, QLatin1String(name), tr(name));
    for (const char *name : {"Probing Config", "Probing Macro Wizard"})
        addPage(probingWizard, QLatin1String(name), tr(name));
    addPage(nullptr, QLatin1String(MacroListPageName), tr(MacroListPageName));
    addPage(specialPurpose, QStringLiteral("Flatbed Correction"), tr("Flatbed Correction"));
}

void K2TabSettings::addPage(QTreeWidgetItem *group, const QString &name, const QString &title)
{
    QXmlStreamAttributes none;
    QWidget *made = ZelViewFactories::make(name, m_stack, none, nullptr);
    if (!made)
        return;
    made->setObjectName(name);
    m_stack->addWidget(made);
    auto *entry = group ? new QTreeWidgetItem(group, QStringList{title})
                        : new QTreeWidgetItem(m_tree, QStringList{title});
    entry->setData(0, PageNameRole, name);
    entry->setExpanded(true);
}

QWidget *K2TabSettings::page(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (int i = 1; i < m_stack->count(); ++i)
        if (m_stack->widget(i)->objectName() == name)
            return m_stack->widget(i);
    return nullptr;
}

bool K2TabSettings::showPage(const QString &name)
{
    const QList<QTreeWidgetItem *> entries =
        m_tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem *entry : entries)
        if (entry->data(0, PageNameRole).toString() == name) {
            m_tree->setCurrentItem(entry);
            return true;
        }
    return false;
}

QWidget *K2TabSettings::currentPage() const
{
    QWidget *shown = m_stack->currentWidget();
    return shown == m_none ? nullptr : shown;
}

void K2TabSettings::choose(QTreeWidgetItem *entry)
{
    QWidget *chosen = entry ? page(entry->data(0, PageNameRole).toString()) : nullptr;
    m_stack->setCurrentWidget(chosen ? chosen : m_none);
}

void K2TabSettings::accept()
{
    if (!isVisible())
        return;
    QWidget *shown = currentPage();
    if (auto *settingsPage = qobject_cast<NWidget *>(shown))
        settingsPage->accept();
    else if (shown && shown->metaObject()->indexOfMethod("accept()") >= 0)
        QMetaObject::invokeMethod(shown, "accept", Qt::DirectConnection);
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->saveXml();
}
