#include <settings/kxmlsettingsview.h>

#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>

#include <QHeaderView>
#include <QMutexLocker>
#include <QVector>

namespace
{

QRecursiveMutex *documentLockOfCore()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    return core ? core->registry().documentLock() : nullptr;
}

QString valueText(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

KXmlSettingsView::KXmlSettingsView(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(2);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(this, &QTableWidget::itemChanged, this, &KXmlSettingsView::cellEdited);
}

void KXmlSettingsView::fill(KXmlConfig *document)
{
    m_filling = true;
    clearContents();
    setRowCount(0);
    m_items.clear();
    if (document && document->Root) {
        QMutexLocker lock(documentLockOfCore());
        QVector<KXmlItem *> all;
        document->Root->buildList(&all);
        for (KXmlItem *item : qAsConst(all)) {
            if (item->Tag == QLatin1String("value"))
                m_items.append(item);
        }
        setRowCount(m_items.size());
        for (int row = 0; row < m_items.size(); ++row) {
            KXmlItem *item = m_items.at(row);
            QString caption = item->message();
            if (caption.isEmpty())
                caption = item->attribute(QStringLiteral("name"));
            auto *name = new QTableWidgetItem(caption);
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(row, 0, name);
            setItem(row, 1, new QTableWidgetItem(valueText(item->Value)));
        }
    }
    m_filling = false;
}

void KXmlSettingsView::cellEdited(QTableWidgetItem *cell)
{
    if (m_filling || !cell || cell->column() != 1 || cell->row() >= m_items.size())
        return;
    KXmlItem *item = m_items.at(cell->row());
    bool ok = false;
    const double typed = cell->text().simplified().toDouble(&ok);
    double stored = 0;
    {
        QMutexLocker lock(documentLockOfCore());
        if (ok)
            item->setValue(typed);
        stored = item->Value;
    }
    m_filling = true;
    cell->setText(valueText(stored));
    m_filling = false;
    if (ok)
        emit itemValueChanged(item);
}
