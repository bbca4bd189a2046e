#include <settings/keybindingcolumns.h>

#include <machine/zelcnc.h>
#include <screen/kombobox.h>

#include <QBoxLayout>
#include <QLineEdit>

void addBindingColumns(QHBoxLayout *line, KomboBox *action, KomboBox *action2, QLineEdit *parameter,
                       QLineEdit *parameter2)
{
    const Qt::Alignment at = Qt::AlignLeft | Qt::AlignTop;
    auto *actions = new QVBoxLayout;
    actions->addWidget(action, 0, at);
    actions->addWidget(action2, 0, at);
    auto *parameters = new QVBoxLayout;
    parameters->addWidget(parameter, 0, at);
    parameters->addWidget(parameter2, 0, at);
    line->addLayout(actions);
    line->addLayout(parameters);
    showSecondAction(false, action2, parameter2);
}

void showSecondAction(bool both, KomboBox *action2, QLineEdit *parameter2)
{
    action2->setVisible(both);
    parameter2->setVisible(both);
}

QString catalogueActionAt(const ZelCNC &core, const KomboBox *box)
{
    const int index = box->currentIndex();
    return index > 0 && index < core.hotkey_slot_keys.size() ? core.hotkey_slot_keys.at(index)
                                                             : QStringLiteral("fake");
}
