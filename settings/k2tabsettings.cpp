/*
 * Builds the settings window over time and then serves it: the constructor starts a timer, and
 * each tick runs addTabs, which adds that step's pages to the stack and the tree. Page lookup goes
 * by object name over the stack, so showPage and buildAllHardPLC find only pages that the steps so
 * far have added. accept saves the page on view according to the save kind recorded when the page
 * was made, then flags the profile for writing. initTabs adds its pages under the "PLC" group,
 * which step 15 has to create first.
 */
#include <settings/k2tabsettings.h>
#include <settings/k2tabvisualisationcolors.h>
#include <settings/ktreesettingsitem.h>

#include <machine/zelcnc.h>
#include <motion/markerdevice.h>
#include <screen/nwidget.h>
#include <screen/zelviewfactories.h>

#include <QDebug>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamAttributes>

namespace
{

const char UpperAxisLetters[] = "XYZABCUV";

} // namespace

QString K2TabSettings::homingPageName(int axis)
{
    // The axis indexes the letters directly, so it must be 0 to 7; 3 gives "Homing A".
    return QStringLiteral("Homing ") + QLatin1Char(UpperAxisLetters[axis]);
}

K2TabSettings::K2TabSettings(QWidget *parent) : KTreeSettings(parent)
{
    // Made now, listed at its step: until then a hidden child of the window.
    m_visualisationColors = new K2TabVisualisationColors(this);
    m_visualisationColors->setObjectName(QLatin1String(VisualisationColorsPageName));
    m_visualisationColors->setWindowTitle(tr(VisualisationColorsPageName));
    // Qt shows a child together with its parent unless it was hidden explicitly; without this the
    // page would appear over the window before step 44.
    m_visualisationColors->hide();
    m_buildTimer = new QTimer(this);
    m_buildTimer->setInterval(StepPeriodMs);
    connect(m_buildTimer, &QTimer::timeout, this, &K2TabSettings::addTabs);
    m_buildTimer->start();
}

K2TabSettings::~K2TabSettings() = default;

QWidget *K2TabSettings::page(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    // Compares untranslated object names, so the lookup works in every language; of two pages with
    // one name, the first on the stack wins.
    for (int i = 0; i < m_stack->count(); ++i)
        if (m_stack->widget(i)->objectName() == name)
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
    return m_stack->currentWidget();
}

K2TabSettings::SaveKind K2TabSettings::saveKind(const QWidget *page) const
{
    return m_saveKinds.value(page, FactoryAccept);
}

QList<QWidget *> K2TabSettings::devicePlcPages() const
{
    QList<QWidget *> pages;
    for (const QPointer<QWidget> &page : m_devicePlcPages)
        if (page)
            pages << page.data();
    return pages;
}

void K2TabSettings::accept()
{
    if (!isVisible())
        return;
    QWidget *shown = currentPage();
    if (!shown)
        return;
    // Only NoSave changes anything here; the other three kinds take the same path, by the virtual
    // accept or, for a page that is no NWidget, by an invokable one.
    if (saveKind(shown) != NoSave) {
        if (auto *settingsPage = qobject_cast<NWidget *>(shown))
            settingsPage->accept();
        else if (shown->metaObject()->indexOfMethod("accept()") >= 0)
            QMetaObject::invokeMethod(shown, "accept", Qt::DirectConnection);
    }
    // Also for the pages that save through their own buttons: the profile is written.
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->saveXml(true);
}

void K2TabSettings::initTabs()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    for (int i = 0; i < cnc->multidevCount(); ++i) {
        // Only the units configured and enabled (their G-variable not 0) get a page.
        if (cnc->getIVariable(ZelCNC::MultidevEnableVariable + 1 + i) == 0)
            continue;
        const MarkerDevice *unit = cnc->multidev(i);
        const QString rom = unit ? unit->romFileName : QString();
        const QString title = tr(DevicePlcPageName) + QStringLiteral(" / ") + rom;
        QXmlStreamAttributes attributes;
        attributes.append(QLatin1String(RomfsAttribute), rom);
        QWidget *made = ZelViewFactories::make(QLatin1String(DevicePlcPageName), this,
                                               attributes, nullptr);
        if (!made)
            made = makePlaceholder(title, title);
        // The name keeps the untranslated prefix while the title is translated, and it replaces
        // the title that a placeholder was given as its name.
        made->setObjectName(QLatin1String(DevicePlcPageName) + QStringLiteral(" / ") + rom);
        m_saveKinds.insert(made, NoSave);
        m_devicePlcPages << made;
        addPage(made, title, m_plcGroup);
    }
}

void K2TabSettings::buildAllHardPLC()
{
    QWidget *hardPlc = page(QLatin1String(HardPlcPageName));
    if (!hardPlc || hardPlc->metaObject()->indexOfMethod("buildAllShadow()") < 0) {
        qDebug() << "ERROR::buildAllHardPLC():: NULLPTR";
        return;
    }
    qDebug() << "::buildAllHardPLC()::";
    QMetaObject::invokeMethod(hardPlc, "buildAllShadow", Qt::DirectConnection);
}
