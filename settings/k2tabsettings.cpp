#include <settings/k2tabsettings.h>
#include <settings/ktreesettingsitem.h>

#include <machine/zelcnc.h>
#include <screen/nwidget.h>
#include <screen/zelviewfactories.h>

#include <QStackedWidget>
#include <QTreeWidget>

namespace
{

const char AxisLetters[] = "XYZABCUV";

} // namespace

QString K2TabSettings::homingPageName(int axis)
{
    return QStringLiteral("Homing ") + QLatin1Char(AxisLetters[axis]);
}

K2TabSettings::K2TabSettings(QWidget *parent) : KTreeSettings(parent)
{
    m_none = new QWidget(m_stack);
    m_stack->addWidget(m_none);
    addTabs();
}

void K2TabSettings::addTabs()
{
    const auto named = [this](KTreeSettingsItem *parent, const char *name) {
        return addNamedPage(parent, QLatin1String(name), tr(name));
    };
    for (const char *name : {AtcPotsPageName, ToolsPageName, WorkOffsetsPageName, ParkingPageName,
                             MotionPageName, LimitsPageName, NetworkPageName})
        named(nullptr, name);
    // Without a screen page the colours stand at the top level.
    named(named(nullptr, ScreenPageName), ColorsPageName);
    KTreeSettingsItem *preferences = nullptr;
    for (const char *name : {CommonPageName, ShapeLibraryPageName, ProfilePageName}) {
        QWidget *made = makeNamedPage(QLatin1String(name));
        if (!made)
            continue;
        if (!preferences)
            preferences = addGroup(PreferencesGroup);
        addPage(made, tr(name), preferences);
    }

    KTreeSettingsItem *macroWizard = addGroup(MacroWizardGroup);
    KTreeSettingsItem *probingWizard = addGroup(ProbingWizardGroup);
    KTreeSettingsItem *specialPurpose = addGroup(SpecialPurposeGroup);
    for (int axis = 0; axis < 8; ++axis)
        addNamedPage(macroWizard, homingPageName(axis),
                     tr("Homing") + QLatin1Char(' ') + QLatin1Char(AxisLetters[axis]));
    for (const char *name : {"Homing XY", "Gantry Alignment", "Back to Path", "Surface Measure",
                             "Tool Length Measure", ToolChangePageName})
        named(macroWizard, name);
    for (const char *name : {"Probing Config", "Probing Macro Wizard"})
        named(probingWizard, name);
    named(nullptr, MacroListPageName);
    named(specialPurpose, "Flatbed Correction");
}

KTreeSettingsItem *K2TabSettings::addGroup(const char *name)
{
    KTreeSettingsItem *group = addTab(nullptr, tr(name), nullptr);
    group->treeItem->setExpanded(true);
    return group;
}

QWidget *K2TabSettings::makeNamedPage(const QString &name)
{
    QXmlStreamAttributes none;
    QWidget *made = ZelViewFactories::make(name, this, none, nullptr);
    if (made)
        made->setObjectName(name);
    return made;
}

KTreeSettingsItem *K2TabSettings::addNamedPage(KTreeSettingsItem *parent, const QString &name,
                                               const QString &title)
{
    QWidget *made = makeNamedPage(name);
    return made ? addPage(made, title, parent) : nullptr;
}

QWidget *K2TabSettings::page(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (int i = 0; i < m_stack->count(); ++i)
        if (m_stack->widget(i) != m_none && m_stack->widget(i)->objectName() == name)
            return m_stack->widget(i);
    return nullptr;
}

bool K2TabSettings::showPage(const QString &name)
{
    QWidget *wanted = page(name);
    if (!wanted)
        return false;
    for (const KTreeSettingsItem *entry : entries())
        if (entry->page == wanted) {
            tree()->setCurrentItem(entry->treeItem);
            return true;
        }
    return false;
}

QWidget *K2TabSettings::currentPage() const
{
    QWidget *shown = m_stack->currentWidget();
    return shown == m_none ? nullptr : shown;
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
        cnc->saveXml(true);
}
