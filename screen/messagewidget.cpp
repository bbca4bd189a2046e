/*
 * Gathers message lines in m_pending and moves them into the list in batches. Lines from the
 * core's signal and the early lines both go through append, which restarts the batch timer;
 * appendList does the insert when the timer fires or the view is shown. The options of the
 * optional item are read last, so a view without one still logs.
 */
#include <screen/messagewidget.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/klistwidget.h>
#include <screen/zelitemswidget.h>

#include <QKeyEvent>

MessageWidget::MessageWidget(QWidget *parent, int margin, KXmlItem *item)
    : NWidget(parent), m_list(new KListWidget(this)), m_margin(margin)
{
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(BatchMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &MessageWidget::appendList);
    // When zelcnc is null or no ZelCNC the cast gives null, and the view then gets no lines from
    // the signal.
    if (ZelCNC *core = dynamic_cast<ZelCNC *>(zelcnc))
        connect(core, QOverload<QString>::of(&ZelCNC::messageEvent), this,
                &MessageWidget::append);
    // Each log view that the start or a profile change builds (the log screen's and the work
    // screen's alike) shows what the start and the profile load said before any view could.
    for (const QString &line : earlyMessageLines())
        append(line);
    if (!item)
        return;
    // Empty parts are skipped: "a;;b" gives two names.
    m_hideList = item->attribute(QStringLiteral("hide-list"))
                     .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_name = item->attribute(QStringLiteral("name"));
    if (m_name.isEmpty())
        m_name = item->attribute(QStringLiteral("widget-name"));
    m_exclusive = item->attribute(QStringLiteral("exclusive")) == QLatin1String("yes");
    bool ok = false;
    const int id = item->attribute(QStringLiteral("id")).toInt(&ok);
    m_id = ok ? id : -1;
}

void MessageWidget::append(QString s)
{
    m_pending.append(s);
    // Restarting a running timer postpones the insert: lines at 0, 200 and 400 ms go in together
    // at 700 ms. A steady stream with shorter gaps waits until it pauses or the view is shown.
    m_batchTimer.start();
}

void MessageWidget::appendList()
{
    if (m_pending.isEmpty())
        return;
    m_list->addItems(m_pending);
    m_pending.clear();
    m_list->setCurrentRow(m_list->count() - 1);
}

void MessageWidget::clearList()
{
    m_list->clear();
    m_list->setCurrentRow(0);
}

void MessageWidget::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        event->ignore();
        return;
    }
    // A row of -1 (none current) makes the back keys do nothing, while the forward keys go to row
    // 0 if the list has lines.
    const int row = m_list->currentRow();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (row > 0)
            m_list->setCurrentRow(row - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (row < m_list->count() - 1)
            m_list->setCurrentRow(row + 1);
        break;
    default:
        break;
    }
    event->accept();
}

void MessageWidget::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    m_list->setGeometry(m_margin, m_margin, width() - 2 * m_margin, height() - 2 * m_margin);
}

void MessageWidget::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // A batch timer still running after this finds nothing pending, and its appendList returns at
    // once.
    appendList();
    for (const QString &name : m_hideList) {
        if (ZelItemsWidget *panel = findZelWidgetByName(name))
            panel->hide();
    }
    activateWindow();
}

// Deliberately empty: the panels hidden by showEvent are not shown again from here.
void MessageWidget::hideEvent(QHideEvent *)
{
}
