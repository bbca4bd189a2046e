/*
 * Looks panels up in the shared zelwidgets list and shows or hides them together with the panels
 * they name. showX(), hideX() and toggleShow() change the panel itself and then its listed
 * companions, while hideEvent() also covers hiding by other routes, such as the auto-hide timer or
 * a hidden parent. The indicator button and visibilityChanged follow these changes. The rest
 * forwards keys to the parent, refreshes displays, sets the background and selects the panel's
 * tab.
 */
#include <screen/zelitemswidget.h>

#include <core/gui/czelcolorcode.h>
#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <screen/backnardialog.h>
#include <screen/kdisplay.h>
#include <screen/narcuttab.h>

#include <QDebug>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

// An auto-hiding panel hides itself this long after the last press inside it.
static constexpr int AutoHideMs = 1500;

// If two panels share a name, the first in the list wins; an unknown name gives null.
ZelItemsWidget *findZelWidgetByName(const QString &name)
{
    for (ZelItemsWidget *panel : qAsConst(ZelItemsWidget::zelwidgets)) {
        if (panel->name == name)
            return panel;
    }
    return nullptr;
}

ZelItemsWidget *ZelItemsWidget::findByID(int number)
{
    // Zero and negative numbers mean no id, so panels holding such an id are not found.
    if (number <= 0)
        return nullptr;
    for (ZelItemsWidget *panel : qAsConst(zelwidgets)) {
        if (panel->id == number)
            return panel;
    }
    return nullptr;
}

// Uses setVisible() and not showX() or hideX(), so the chain and hide lists of the named panels
// are not followed and two panels may name each other. Unknown names are skipped.
static void setPanelsVisible(const QStringList &names, bool visible)
{
    for (const QString &name : names) {
        if (ZelItemsWidget *panel = findZelWidgetByName(name))
            panel->setVisible(visible);
    }
}

void ZelItemsWidget::initAutoHide()
{
    m_autoHideTimer = new QTimer(this);
    m_autoHideTimer->setSingleShot(true);
    connect(m_autoHideTimer, &QTimer::timeout, this, &ZelItemsWidget::autoHide);
}

void ZelItemsWidget::showX()
{
    if (indicatorButton)
        indicatorButton->setValue(1.0, true);
    setVisible(true);
    // Hiding comes before showing, so a panel named in both lists ends up visible.
    setPanelsVisible(hideList, false);
    setPanelsVisible(chainList, true);
    activateWindow();
}

void ZelItemsWidget::hideX()
{
    qDebug() << "void ZelItemsWidget::hideX()" << chainList;
    if (indicatorButton)
        indicatorButton->setValue(0.0, true);
    setPanelsVisible(chainList, false);
    if (isVisible()) {
        setVisible(false);
        hide();
        emit visibilityChanged(false);
    }
}

void ZelItemsWidget::toggleShow()
{
    if (isVisible()) {
        setVisible(false);
        hide();
        if (indicatorButton)
            indicatorButton->setValue(0.0, true);
        emit visibilityChanged(false);
        return;
    }
    if (indicatorButton)
        indicatorButton->setValue(1.0, true);
    setVisible(true);
    show();
    // Both panels must be exclusive: showing one hides an exclusive panel of the same bgroup,
    // while a non-exclusive one there stays.
    if (exclusive && !bgroup.isEmpty()) {
        for (ZelItemsWidget *other : qAsConst(zelwidgets)) {
            if (other != this && other->exclusive && other->bgroup == bgroup)
                other->setVisible(false);
        }
    }
    emit visibilityChanged(true);
    setPanelsVisible(hideList, false);
}

void ZelItemsWidget::testAutoHide()
{
    // Starting a running timer restarts it: calls at 0 and 1000 ms hide the panel at 2500 ms.
    if (autohide)
        m_autoHideTimer->start(AutoHideMs);
}

void ZelItemsWidget::autoHide()
{
    m_autoHideTimer->stop();
    hide();
}

void ZelItemsWidget::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    if (!zelcnc)
        return;
    emit visibilityChanged(false);
    if (indicatorButton)
        indicatorButton->setValue(0.0, true);
    for (ZelItemsWidget *panel : itemPanels(QStringLiteral("train-list")))
        panel->hide();
}

QList<ZelItemsWidget *> ZelItemsWidget::itemPanels(const QString &attributeName) const
{
    QList<ZelItemsWidget *> panels;
    if (!item)
        return panels;
    const QStringList names =
        item->attribute(attributeName).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &panelName : names) {
        if (ZelItemsWidget *panel = findZelWidgetByName(panelName))
            panels << panel;
    }
    return panels;
}

void ZelItemsWidget::keyPressEvent(QKeyEvent *event)
{
    // A panel that was explicitly hidden drops the key here instead of forwarding it.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        event->ignore();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
        event->ignore();
    if (QWidget *owner = parentWidget())
        QCoreApplication::sendEvent(owner, event);
}

void ZelItemsWidget::refreshView()
{
    for (const FlexItem &entry : flexList()) {
        // The exact class is compared, which leaves out subclasses with their own meta-object.
        // Displays inside a row container or in the box layout are not reached.
        if (entry.widget && entry.widget->metaObject() == &KDisplay::staticMetaObject)
            static_cast<KDisplay *>(entry.widget)->updateValue();
    }
}

QString ZelItemsWidget::attribute(const QString &attributeName) const
{
    // Without an item the answer is the text "NULL", not an empty string.
    return item ? item->attribute(attributeName) : QStringLiteral("NULL");
}

void ZelItemsWidget::setExclusiveList(const QString &list)
{
    hideList = list.split(QLatin1Char(';'));
}

void ZelItemsWidget::setBgColor(const QString &colour)
{
    applyBgColor(colour, QString());
}

void ZelItemsWidget::applyBgColor(const QString &colour, const QString &alphaText)
{
    if (colour.isEmpty())
        return;
    bgColor = getCodeColor(colour);
    QColor fill(bgColor);
    int alpha = 0;
    // Only 0 to 255 is applied: 300 is logged and the colour keeps its own alpha, as it does with
    // the empty text from setBgColor().
    if (readDecimalInt(alphaText, alpha)) {
        qDebug() << "setALPHA=" << alpha;
        if (alpha >= 0 && alpha <= 255)
            fill.setAlpha(alpha);
    }
    QPalette fresh;
    fresh.setBrush(QPalette::All, backgroundRole(), QBrush(fill));
    setPalette(fresh);
    // Without this, Qt would not paint the palette's background for a child widget.
    setAutoFillBackground(true);
}

void ZelItemsWidget::showTab(int number)
{
    auto *tabs = qobject_cast<NarcutTab *>(parentWidget());
    if (!tabs)
        return;
    // Reached only when the direct parent is a NarcutTab; otherwise backNarDialog keeps its value
    // too.
    tabs->setCurrentWidget(this);
    backNarDialog = number;
}
