// The speed and acceleration rows of the motion page.
#include <settings/cspeeditem.h>
#include <settings/k2tabmotion.h>
#include <settings/undoaddline.h>

#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The integer of a row limit attribute, `fallback` when it is missing or not a number.
int rowLimit(const KXmlItem *item, const char *name, int fallback)
{
    bool ok = false;
    const int n = item->attribute(QLatin1String(name)).toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

void K2TabMotion::addHItem()
{
    if (!built)
        return;
    auto *row = new CSpeedItem;
    const auto spin = [this](int max) {
        auto *made = new QSpinBox(page);
        made->setRange(1, max);
        made->setFixedWidth(80);
        return made;
    };
    row->kind = new KomboBox(page);
    row->kind->setFixedWidth(200);
    row->kind->addItems({tr("Feed Speed"), tr("Rapid Speed"), tr("Jog Speed"), tr("Acceleration")});
    row->axes = new QLineEdit(page);
    row->axes->setFixedWidth(140);
    row->minimum = spin(10000);
    row->maximum = spin(500000);
    row->step = spin(10000);
    row->value = spin(1000000);
    row->remove = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->remove->setFixedSize(20, 20);
    row->layout = new QHBoxLayout;
    row->layout->setContentsMargins(0, 0, 0, 0);
    row->layout->setSpacing(5);
    QWidget *const order[] = {row->kind,    row->axes, row->value, row->minimum,
                              row->maximum, row->step, row->remove};
    for (QWidget *widget : order)
        row->layout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    row->layout->addStretch(1);
    removeButtons.addButton(row->remove);
    rows.append(row);
    // Just above the line of the undo and add buttons and the stretch below it.
    pageLayout->insertLayout(std::max(0, pageLayout->count() - 2), row->layout);
}

void K2TabMotion::addHItem(int kind, const QString &axes, KXmlItem *item)
{
    addHItem();
    if (rows.isEmpty() || !built)
        return;
    CSpeedItem *row = rows.last();
    row->kind->setCurrentIndex(kind);
    row->axes->setText(axes);
    if (!item)
        return;
    row->minimum->setValue(rowLimit(item, "min", 1));
    row->maximum->setValue(rowLimit(item, "max", 20000));
    row->step->setValue(rowLimit(item, "step", 100));
    row->value->setValue(iround(item->Value));
}

void K2TabMotion::removeHItem(QAbstractButton *b)
{
    for (int i = 0; i < rows.size(); ++i) {
        CSpeedItem *row = rows.at(i);
        if (row->remove != b)
            continue;
        rows.removeAt(i);
        pageLayout->removeItem(row->layout);
        removeButtons.removeButton(b);
        for (QWidget *widget :
             std::initializer_list<QWidget *>{row->kind, row->axes, row->value, row->minimum,
                                              row->maximum, row->step, row->remove})
            widget->hide();
        delete row;
        return;
    }
}

void K2TabMotion::loadRows()
{
    while (!rows.isEmpty())
        removeHItem(rows.first()->remove);
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(page, &undoButton, &addButton));
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this,
                QOverload<>::of(&K2TabMotion::addHItem));
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabMotion::init);
    }

    // The items are listed under the document lock; the rows are made after it.
    struct Found {
        int kind;
        QString axes;
        KXmlItem *item;
    };
    QVector<Found> found;
    {
        QMutexLocker lock(m_core->registry().documentLock());
        QVector<KXmlItem *> items;
        m_core->registry().variablesDocument()->Root->buildList(&items);
        const int order[] = {CSpeedItem::JogSpeed, CSpeedItem::RapidSpeed, CSpeedItem::FeedSpeed,
                             CSpeedItem::Acceleration};
        for (KXmlItem *item : qAsConst(items)) {
            const QString name = item->attribute(QStringLiteral("name"));
            for (int kind : order) {
                const QString prefix = CSpeedItem::prefix(kind);
                if (name.startsWith(prefix)) {
                    found.append({kind, QString(name).remove(prefix), item});
                    break;
                }
            }
        }
    }
    for (const Found &entry : qAsConst(found))
        addHItem(entry.kind, entry.axes, entry.item);
}

void K2TabMotion::writeRows()
{
    ZelCNC &cnc = *m_core;
    // Only the items of the rows are replaced: names that merely begin alike (the start-up
    // reader's "motion-feedspeed-xy", the cutting speeds of the screens' buttons) belong to
    // other settings and stay.
    QStringList replaced;
    {
        QMutexLocker lock(cnc.registry().documentLock());
        QVector<KXmlItem *> items;
        cnc.registry().variablesDocument()->Root->buildList(&items);
        for (KXmlItem *item : qAsConst(items)) {
            const QString name = item->attribute(QStringLiteral("name"));
            for (int kind = 0; kind < CSpeedItem::Kinds; ++kind)
                if (name.startsWith(CSpeedItem::prefix(kind))) {
                    replaced << name;
                    break;
                }
        }
    }
    for (const QString &name : qAsConst(replaced))
        cnc.removeItem(name);

    static const char AccelerationAxes[] = "xyzabc";
    for (const CSpeedItem *row : qAsConst(rows)) {
        const int kind = row->kind->currentIndex();
        const QString prefix = CSpeedItem::prefix(kind);
        if (prefix.isEmpty())
            continue;
        const QString axes = row->axes->text().simplified();
        const int value = row->value->value();
        if (kind == CSpeedItem::Acceleration) {
            for (int axis = 0; axis < 6; ++axis)
                if (axes.contains(QLatin1Char(AccelerationAxes[axis])))
                    cnc.setAcceleration(axis, value);
        } else {
            cnc.updateXmlSpeed(CSpeedItem::speedBase(kind), axes.size(), axes, value);
        }
        storeLimits(cnc.addItem(prefix + axes, value), row->minimum->value(), row->maximum->value(),
                    row->step->value());
    }
}
