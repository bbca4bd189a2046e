#include <settings/ksettings.h>

#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <settings/kxmlsettingsitem.h>
#include <settings/kxmlsettingsview.h>

#include <QBoxLayout>
#include <QDebug>
#include <QKeyEvent>
#include <QMutexLocker>
#include <QVector>

namespace
{

constexpr int ButtonSize = 64;

} // namespace

KSettings::KSettings(QWidget *parent, int id, int flag, int itemView)
    : NWidget(parent), m_id(id), m_flag(flag)
{
    mainLayout = new QVBoxLayout(this);
    if (itemView) {
        this->itemView = new KXmlSettingsView(this);
        mainLayout->addWidget(this->itemView, 1);
        connect(this->itemView, &KXmlSettingsView::settingsUpdated, this,
                &KSettings::updateValuesX);
    }
    buttonRow = new QHBoxLayout;
    cancelButton = new KSvgButton(this, QStringLiteral("_cancel"), ButtonSize);
    lockButton = new KSvgButton(this, QStringLiteral("lock/lock"), ButtonSize);
    openButton = new KSvgButton(this, QStringLiteral("_open"), ButtonSize);
    saveButton = new KSvgButton(this, QStringLiteral("_save"), ButtonSize);
    okButton = new KSvgButton(this, QStringLiteral("_ok"), ButtonSize);
    okButton->hide();
    for (KSvgButton *button : {cancelButton, lockButton, openButton, saveButton, okButton})
        buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    if (itemView) {
        runButton = new KSvgButton(this, QStringLiteral("lib-run"), ButtonSize);
        buttonRow->addWidget(runButton);
    }
    mainLayout->addLayout(buttonRow);
    connect(cancelButton, &QAbstractButton::pressed, this, [] {
        if (auto *core = dynamic_cast<ZelCNC *>(zelcnc))
            core->slotShowWork();
    });
    connect(saveButton, &QAbstractButton::pressed, this, &KSettings::save);
}

KSettings::~KSettings() = default;

void KSettings::fillXConfig(KXmlConfig *document, bool clear)
{
    m_document = document;
    if (!itemView)
        return;
    if (clear)
        itemView->clr();
    if (document && document->Root) {
        QVector<KXmlItem *> all;
        {
            auto *core = dynamic_cast<ZelCNC *>(zelcnc);
            QMutexLocker lock(core ? core->registry().documentLock() : nullptr);
            document->Root->buildList(&all);
        }
        for (KXmlItem *item : qAsConst(all)) {
            if (item->Tag == QLatin1String("value"))
                addItem(item);
        }
    }
    itemView->showItems();
}

void KSettings::addItem(KXmlItem *item)
{
    if (!itemView || !item)
        return;
    auto *entry = new KXmlSettingsItem;
    entry->item = item;
    entry->text = item->message();
    itemView->items.append(entry);
}

void KSettings::save()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (m_id != LibraryWidget || !m_document || !core)
        return;
    QMutexLocker lock(core->registry().documentLock());
    core->setLibraryDocument(m_document);
    core->saveXmlLConfig();
}

void KSettings::updateValuesX()
{
    switch (m_id) {
    case LibraryWidget:
        if (itemView)
            emit updateLibVariables(&itemView->variables);
        break;
    case PlcHardwareWidget:
    case VariablesWidget:
        break;
    default:
        qDebug() << "KSettings::updateValue(): unknown widget ID";
    }
}

void KSettings::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        selectUp();
        event->accept();
        return;
    case Qt::Key_Down:
        selectDown();
        event->accept();
        return;
    default:
        NWidget::keyPressEvent(event);
    }
}
