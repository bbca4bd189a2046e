#include <settings/k2asettings.h>
#include <settings/k2settings.h>
#include <settings/k2tabsettings.h>

#include <screen/hmistyle.h>
#include <screen/ksvgbutton.h>

#include <QBoxLayout>

namespace
{

constexpr int DialogWidth = 900;
constexpr int DialogHeight = 550;
constexpr int ButtonSide = 50;

} // namespace

void K2Settings::addButtonRow(QDialog *dialog, QBoxLayout *column, KSvgButton *&cancel,
                              KSvgButton *&ok)
{
    // The design's Save button would have no action here, so the row has none.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    cancel = new KSvgButton(dialog, QStringLiteral("_cancel"), ButtonSide);
    ok = new KSvgButton(dialog, QStringLiteral("_ok"), ButtonSide);
    for (KSvgButton *button : {cancel, ok}) {
        button->setFixedSize(ButtonSide, ButtonSide);
        row->addWidget(button);
    }
    column->addLayout(row);
    connect(cancel, &KSvgButton::released, dialog, &QDialog::reject);
}

K2Settings::K2Settings(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(HMIStyle);
    setFixedSize(DialogWidth, DialogHeight);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    // The same pages as the settings tab, behind the same settings password: the dialog is no
    // way round the tab's lock.
    m_gate = new K2ASettings(this, false);
    m_settings = m_gate->settings();
    column->addWidget(m_gate, 1);
    addButtonRow(this, column, m_cancel, m_ok);
    connect(m_ok, &KSvgButton::released, this, &K2Settings::save);
}

void K2Settings::save()
{
    m_gate->save();
    reject();
}
