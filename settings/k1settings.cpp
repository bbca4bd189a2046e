#include <settings/k1settings.h>
#include <settings/k2settings.h>
#include <settings/ksettings.h>

#include <screen/hmistyle.h>
#include <screen/ksvgbutton.h>

#include <QBoxLayout>

K1Settings::K1Settings(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(HMIStyle);
    auto *column = new QVBoxLayout(this);
    // The settings password required, the tree form.
    m_editor = new KSettings(this, MainVariablesDocument, 1, 0);
    column->addWidget(m_editor, 1);
    // The editor saves with its own Save button.
    K2Settings::addButtonRow(this, column, m_cancel, m_ok);
    connect(m_ok, &KSvgButton::released, this, &K1Settings::save);
}

void K1Settings::save()
{
    reject();
}
