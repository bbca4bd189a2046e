/*
 * Lays a parameter editor edge to edge, with zero spacing and margins; the layout makes the page
 * own and delete it.
 */
#include <settings/k2tabbasicconfig.h>

#include <settings/k1settings.h>
#include <settings/ksettings.h>

#include <QHBoxLayout>

K2TabBasicConfig::K2TabBasicConfig(QWidget *parent) : NWidget(parent)
{
    auto *box = new QHBoxLayout(this);
    box->setSpacing(0);
    box->setContentsMargins(0, 0, 0, 0);
    m_editor = new KSettings(this, K1Settings::MainVariablesDocument, true, 0);
    box->addWidget(m_editor);
}
