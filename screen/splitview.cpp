/*
 * Lays out children in one row from three parallel lists that share an index. putFlexWidget fills
 * the lists and connects panel children, so that visibility changes, like resizes, go through
 * reSplit to a delayed reSplitDelayed. That method makes two passes: one totals the weights and
 * the free width, the other sizes and places the children from left to right.
 */
#include <screen/splitview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <screen/widgetattributes.h>

#include <QDebug>
#include <QResizeEvent>
#include <QTimer>

SplitView::SplitView(QWidget *parent, QXmlStreamAttributes &attributes)
    : ZelItemsWidget(parent, attributes)
{
}

SplitView::SplitView(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item) {}

bool SplitView::putFlexWidget(QWidget *widget, KXmlItem *item)
{
    if (!widget)
        return false;
    qDebug() << "SplitView::putFlexWidget()"
             << (item ? item->attribute(QStringLiteral("name")) : QString());
    widgets.append(widget);
    weights.append(item ? intAttribute(item, "split", 1) : 1);
    baseWidths.append(item ? intAttribute(item, "basewidth", -1) : -1);
    const QString hidden = item ? item->attribute(QStringLiteral("hidden")) : QString();
    if (hidden == QLatin1String("1") || hidden == QLatin1String("yes"))
        widget->hide();
    else
        widget->show();
    // Only ZelItemsWidget children are connected; showing or hiding a plain widget schedules no
    // split by itself.
    if (auto *panel = qobject_cast<ZelItemsWidget *>(widget))
        connect(panel, &ZelItemsWidget::visibilityChanged, this, &SplitView::reSplit);
    return true;
}

void SplitView::reSplit(bool visible)
{
    qDebug() << "SplitView::reSplit()" << visible;
    QTimer::singleShot(100, this, &SplitView::reSplitDelayed);
}

void SplitView::reSplitDelayed()
{
    if (widgets.isEmpty())
        return;
    // For example, with base width 1000, panel width 1500, weights 1 and 3 and a third child of
    // weight -1 and base width 200, free becomes 800. The widths 200, 600 and 200 then scale by
    // 1.5 to 300, 900 and 300.
    int total = 0;
    int free = baseWidth > 0 ? baseWidth : width();
    const double scale = baseWidth > 0 ? static_cast<double>(width()) / baseWidth : 1.0;
    for (int i = 0; i < widgets.size(); ++i) {
        // isHidden, not isVisible: children count even while the panel itself is off screen. A
        // deleted child leaves a null entry, which keeps the three lists aligned.
        if (!widgets[i] || widgets[i]->isHidden())
            continue;
        if (weights[i] > 0)
            total += weights[i];
        else if (weights[i] < 0)
            free -= baseWidths[i];
    }
    if (total == 0)
        return;
    qDebug() << "SplitView::reSplitDelayed()" << height() << width() << "scalex:" << scale
             << "Widgets.count()" << widgets.size();
    int x = 0;
    for (int i = 0; i < widgets.size(); ++i) {
        QWidget *child = widgets[i];
        if (!child || child->isHidden())
            continue;
        int w;
        if (weights[i] <= 0)
            w = baseWidths[i] < 0 ? child->width() : baseWidths[i];
        else
            w = iround(static_cast<double>(weights[i]) * free / total);
        // At a scale of 0.73 or less the widths stay in base units.
        if (scale > 0.73)
            w = iround(w * scale);
        child->setFixedSize(w, height());
        child->move(x, 0);
        if (auto *panel = qobject_cast<ZelItemsWidget *>(child)) {
            panel->showFlex();
            panel->flexTimer()->start(300);
        }
        x += w;
    }
}

void SplitView::resizeEvent(QResizeEvent *event)
{
    qDebug() << "SplitView::resizeEvent()" << event->size().height() << event->size().width();
    for (QWidget *child : qAsConst(widgets)) {
        if (child && !child->isHidden()) {
            child->hide();
            child->show();
        }
    }
    reSplit(true);
}
