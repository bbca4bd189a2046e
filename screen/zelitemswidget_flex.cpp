// The flex layer of a panel: children placed in design units and scaled to the panel's size.
#include <screen/zelitemswidget.h>

#include <core/kdisplaybase.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QTimer>

// An empty layer is laid out this long after a show or resize, when its children are placed.
static constexpr int FlexDelayMs = 100;
// The main window applies its size again this long after the last placement.
static constexpr int ResizeDelayMs = 500;
// Set on a child the layer hid because the panel gave it no room, so that the layer that
// gives it room shows it again; a child hidden otherwise stays hidden.
static const char *const CollapsedProperty = "zelFlexCollapsed";

void (*ZelItemsWidget::restartResizeTimer)(int ms) = nullptr;

static void restartResize()
{
    if (ZelItemsWidget::restartResizeTimer)
        ZelItemsWidget::restartResizeTimer(ResizeDelayMs);
}

void ZelItemsWidget::initFlex()
{
    m_flexTimer = new QTimer(this);
    connect(m_flexTimer, &QTimer::timeout, this, &ZelItemsWidget::showFlex);
}

QList<FlexItem> &ZelItemsWidget::flexList()
{
    return m_flexList;
}

double ZelItemsWidget::scaleX() const
{
    return baseWidth != 0 ? double(width()) / baseWidth : 1.0;
}

double ZelItemsWidget::scaleY() const
{
    return baseHeight != 0 ? double(height()) / baseHeight : 1.0;
}

// A design size: "max" sets `max` and gives the parent's current size; else a decimal
// integer. False for anything else, an empty text included.
static bool readFlexSize(const QString &text, bool &max, int parentSize, int &size)
{
    if (text == QLatin1String("max")) {
        max = true;
        size = parentSize;
        return true;
    }
    return readDecimalInt(text, size);
}

bool ZelItemsWidget::putFlexWidget(QWidget *widget, KXmlItem *item)
{
    restartResize();
    if (!widget || !item)
        return false;
    const QString name = item->attribute(QStringLiteral("name"));
    const QString position = item->attribute(QStringLiteral("position"));
    if (position.isEmpty())
        return false;
    const QStringList parts = position.split(QLatin1Char(';'));
    FlexItem record;
    record.widget = widget;
    if (parts.size() != 2 || !readDecimalInt(parts.at(0), record.x) ||
        !readDecimalInt(parts.at(1), record.y)) {
        qDebug() << "Item->Name:" << name << ": wrong position given:" << position;
        return false;
    }
    QString widthText = item->attribute(QStringLiteral("width"));
    if (widthText.isEmpty())
        widthText = item->attribute(QStringLiteral("displayWidth"));
    QWidget *parent = widget->parentWidget();
    if (!readFlexSize(widthText, record.maxWidth, parent ? parent->width() : 0, record.width)) {
        qDebug() << "Item->Name:" << name << ": wrong width format:" << widthText;
        return false;
    }
    const QString heightText = item->attribute(QStringLiteral("height"));
    if (!readFlexSize(heightText, record.maxHeight, parent ? parent->height() : 0, record.height)) {
        qDebug() << "Item->Name:" << name << ": wrong height format:" << heightText;
        return false;
    }
    if (record.width != 0 && record.height != 0)
        widget->setFixedSize(record.maxWidth ? width() : iround(record.width * scaleX()),
                             record.maxHeight ? height() : iround(record.height * scaleY()));
    widget->move(iround(record.x * scaleX()), iround(record.y * scaleY()));
    // A hidden child is hidden explicitly, or it would show with its panel.
    const QString hidden = item->attribute(QStringLiteral("hidden"));
    widget->setVisible(hidden != QLatin1String("1") && hidden != QLatin1String("yes"));
    m_flexList.append(record);
    updateGeometry();
    return true;
}

bool ZelItemsWidget::putFlexWidget(QWidget *widget, int x, int y, int width_, int height_,
                                   bool hidden)
{
    restartResize();
    if (!widget)
        return false;
    if (auto *panel = qobject_cast<ZelItemsWidget *>(widget)) {
        panel->baseWidth = width_;
        panel->baseHeight = height_;
    }
    const QPoint at(iround(x * scaleX()), iround(y * scaleY()));
    for (FlexItem &record : m_flexList) {
        if (record.widget != widget)
            continue;
        record.x = x;
        record.y = y;
        record.width = width_;
        record.height = height_;
        record.maxWidth = false;
        record.maxHeight = false;
        widget->move(at);
        updateGeometry();
        return true;
    }
    if (width_ != 0 && height_ != 0)
        widget->setFixedSize(iround(width_ * scaleX()), iround(height_ * scaleY()));
    widget->move(at);
    widget->setVisible(!hidden);
    FlexItem record;
    record.x = x;
    record.y = y;
    record.width = width_;
    record.height = height_;
    record.widget = widget;
    m_flexList.append(record);
    updateGeometry();
    return true;
}

bool ZelItemsWidget::removeFlexWidget(QWidget *widget)
{
    for (int i = 0; i < m_flexList.size(); ++i) {
        if (m_flexList.at(i).widget == widget) {
            m_flexList.removeAt(i);
            return true;
        }
    }
    return false;
}

bool ZelItemsWidget::getFlexData(QWidget *widget, int &x, int &y, int &width_, int &height_)
{
    if (!widget)
        return false;
    for (const FlexItem &record : m_flexList) {
        if (record.widget == widget) {
            x = record.x;
            y = record.y;
            width_ = record.width;
            height_ = record.height;
            return true;
        }
    }
    return false;
}

void ZelItemsWidget::showFlex()
{
    m_flexTimer->stop();
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const double sx = scaleX();
    const double sy = scaleY();
    for (const FlexItem &record : qAsConst(m_flexList)) {
        const int w = record.maxWidth ? width() : iround(record.width * sx);
        const int h = record.maxHeight ? height() : iround(record.height * sy);
        int x = iround(record.x * sx);
        int y = iround(record.y * sy);
        if (record.x == -1)
            x = cnc ? (cnc->getWindowWidth() - w) / 2 : 0;
        if (record.y == -1)
            y = cnc ? (cnc->getWindowHeight() - h) / 2 : 0;
        if (!record.widget)
            continue;
        // A panel without a size yet (a hidden one, say) has no room for the child; it comes
        // back at the layout that gives it some.
        if (w <= 0 || h <= 0) {
            if (!record.widget->isHidden()) {
                record.widget->hide();
                record.widget->setProperty(CollapsedProperty, true);
            }
            continue;
        }
        record.widget->setFixedSize(w, h);
        record.widget->move(x, y);
        if (record.widget->property(CollapsedProperty).toBool()) {
            record.widget->setProperty(CollapsedProperty, QVariant());
            record.widget->show();
        }
        if (auto *panel = qobject_cast<ZelItemsWidget *>(record.widget))
            panel->showFlex();
    }
}

QSize ZelItemsWidget::sizeHint() const
{
    QSize hint = NWidget::sizeHint();
    for (const FlexItem &record : m_flexList) {
        // Centred children are placed in the main window, not in the panel.
        if (!record.widget || record.x < 0 || record.y < 0)
            continue;
        if (!record.maxWidth)
            hint.setWidth(qMax(hint.width(), record.x + record.width));
        if (!record.maxHeight)
            hint.setHeight(qMax(hint.height(), record.y + record.height));
    }
    return hint;
}

void ZelItemsWidget::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (indicatorButton)
        indicatorButton->setValue(1.0, true);
    emit visibilityChanged(true);
    for (ZelItemsWidget *panel : itemPanels(QStringLiteral("show-list")))
        panel->showX();
    layOutFlex();
}

void ZelItemsWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    layOutFlex();
}

void ZelItemsWidget::layOutFlex()
{
    if (!flexList().isEmpty())
        showFlex();
    else
        m_flexTimer->start(FlexDelayMs);
}
