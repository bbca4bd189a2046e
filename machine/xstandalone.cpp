#include <machine/xstandalone.h>

#include <machine/zelcnc.h>
#include <motion/zel_xhc_t.h>

#include <QDir>

XStandAlone::XStandAlone(ZelCNC *core, QObject *parent)
    : QObject(parent), menuEntries{QStringLiteral("Reset Program"), QStringLiteral("Lift:"),
                                   QStringLiteral("Power Off")},
      m_core(core)
{
}

void XStandAlone::leave()
{
    ::xhc.page.store(0);
    mode = 0;
    menuActive = 0;
    if (m_core)
        m_core->setVariable(DisplayModeVariable, 0);
}

void XStandAlone::setDisplayMode(int)
{
    leave();
}

void XStandAlone::startMenu()
{
    if (selectedMenuEntry >= 0 && selectedMenuEntry <= 2)
        leave();
}

void XStandAlone::run(const QStringList &lines)
{
    if (!m_core)
        return;
    QStringList program = lines;
    m_core->directRun(&program);
}

void XStandAlone::fillFiles()
{
    QString jobFolder;
    if (m_core) {
        const QStringList folders = m_core->xml_cfg.dnc_folder.split(QLatin1Char(';'));
        for (const QString &f : folders) {
            if (!f.isEmpty()) {
                jobFolder = f;
                break;
            }
        }
    }
    jobFolder.replace(QLatin1Char('~'), QDir::homePath());
    folder = jobFolder;
    QStringList listed;
    if (!jobFolder.isEmpty())
        listed = QDir(jobFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (listed != files)
        selectedFile = 0;
    files = listed;
}

bool XStandAlone::selectedFileListed() const
{
    return selectedFile >= 0 && selectedFile < files.size();
}

bool XStandAlone::stepFile(int step)
{
    const int next = selectedFile + step;
    if (step < 0 ? selectedFile <= 0 : selectedFile >= files.size() - 1)
        return false;
    selectedFile = next;
    return true;
}
