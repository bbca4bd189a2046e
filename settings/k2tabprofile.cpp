#include <settings/k2tabprofile.h>

#include <screen/zelviewfactories.h>

#include <QXmlStreamAttributes>

K2TabProfile::K2TabProfile(QWidget *parent) : QTabWidget(parent)
{
    QXmlStreamAttributes none;
    m_editor = ZelViewFactories::make(QLatin1String(XmlEditorName), this, none, nullptr);
    if (m_editor)
        addTab(m_editor, tr("XML Configuration"));
}
