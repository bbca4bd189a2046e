/*
 * Shows the height map's points as rows of labels in a scroll area. A timer that runs while the
 * widget is visible polls the map's refreshView flag, and a set flag makes refreshData throw away
 * the point rows and build them anew. A change made while the widget is hidden keeps its flag and
 * is picked up by the first tick after showing.
 */
#include <measure/kmapzdataview.h>

#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <nc/kheightmap.h>
#include <screen/slabel.h>

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLayoutItem>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace
{

// A C-notation integer ("0x" hexadecimal, a leading 0 octal) of a non-empty attribute.
bool readSize(const KXmlItem *item, const char *name, int &size)
{
    const QString text = item->attribute(QLatin1String(name));
    if (text.isEmpty())
        return false;
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    // A malformed number leaves the caller's size as it was, and the constructor then fixes no
    // size for that side.
    if (ok)
        size = value;
    return ok;
}

// Deletes the labels of a row layout taken out of the rows.
void deleteRow(QLayoutItem *row)
{
    if (QLayout *layout = row->layout()) {
        // A layout does not own the widgets it places. The labels are children of inner and would
        // stay on screen if only the layout items were deleted.
        while (QLayoutItem *cell = layout->takeAt(0)) {
            delete cell->widget();
            delete cell;
        }
    }
    delete row;
}

} // namespace

KMapZDataView::KMapZDataView(QWidget *parent, KXmlItem *viewItem) : NWidget(parent), item(viewItem)
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    inner = new NWidget;
    scrollArea->setWidget(inner);
    rowsLayout = new QVBoxLayout(inner);
    rowsLayout->setSpacing(0);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    if (item) {
        int size = 0;
        if (readSize(item, "width", size)) {
            setFixedWidth(size);
            columnWidth = size - 16;
        }
        if (readSize(item, "height", size))
            setFixedHeight(size);
    }
    // The header is sized after the item's width.
    rowsLayout->addLayout(makeRow(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")));
    rowsLayout->addStretch();
    setFocusPolicy(Qt::NoFocus);
}

QHBoxLayout *KMapZDataView::makeRow(const QString &x, const QString &y, const QString &z)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : {x, y, z}) {
        auto *label = new SLabel(text, inner);
        // Whole-number division: an item width of 316 gives a columnWidth of 300 and labels of 99,
        // so the three take 297 and fit the row.
        label->setFixedWidth(columnWidth / 3 - 1);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        row->addWidget(label);
    }
    return row;
}

void KMapZDataView::refreshData()
{
    KHeightMap *map = zelcnc ? zelcnc->heightMap() : nullptr;
    if (!map || !map->refreshView)
        return;
    map->refreshView = false;
    // The header sits at index 0 and the stretch at the end, so entries are taken at index 1 until
    // just those two remain.
    while (rowsLayout->count() > 2)
        deleteRow(rowsLayout->takeAt(1));
    for (const X3Point *point : qAsConst(map->points))
        rowsLayout->insertLayout(1, makeRow(QString::asprintf("%1.3f", point->x),
                                            QString::asprintf("%1.3f", point->y),
                                            QString::asprintf("%1.3f", point->z)));
}

void KMapZDataView::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // A second show event without a hide between them would otherwise start another timer and lose
    // the id needed to kill the first.
    if (!timerId)
        timerId = startTimer(RefreshMs, Qt::CoarseTimer);
}

void KMapZDataView::hideEvent(QHideEvent *event)
{
    if (timerId) {
        killTimer(timerId);
        timerId = 0;
    }
    NWidget::hideEvent(event);
}

void KMapZDataView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timerId)
        refreshData();
    else
        NWidget::timerEvent(event);
}

void KMapZDataView::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The scroll area is in no layout of this widget, so it has to follow the size by hand.
    scrollArea->setFixedSize(width(), height());
}
