/*
 * Turns the tail of the shared message queue into a few painted lines. The tick and each paint
 * call updateMessages, which refills m_lines through linesToShow, measures them and shows, resizes
 * or hides the widget; paintEvent then draws from m_lines and m_lineHeight. MessageMutex is held
 * only while the queue itself is looked at, so showing, hiding and the resize signal happen with
 * the popup's lock released.
 */
#include <screen/messagespopup.h>
#include <screen/screenshared.h>

#include <core/kmessage.h>
#include <core/zelmessage.h>

#include <QFontMetrics>
#include <QMutexLocker>
#include <QPainter>
#include <QTimerEvent>

static const char InfoIcon[] = ":/art/buttons-no-theme/info/information_i.svg";
// The frame's ground and its lines.
static const QColor PopupGround(0, 0, 0, 120);
static const char Foreground[] = "white";
// The icon stands this far below the top of its line; the text this far right of the icon.
static const int IconDrop = 4;
static const int TextGap = 10;

MessagesPopup::MessagesPopup(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PopupGround);
    palette.setColor(QPalette::WindowText, QColor(QLatin1String(Foreground)));
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font = this->font();
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setPixelSize(FontPixels);
    setFont(font);
    m_infoIcon.load(QLatin1String(InfoIcon));
    m_warningIcon.load(QLatin1String(WarningIcon));
    m_tickTimer = startTimer(TickMs, Qt::CoarseTimer);
    // Shown only while there is something to show.
    hide();
}

QStringList MessagesPopup::shownLines() const
{
    QStringList lines;
    for (const Line &line : m_lines)
        lines << line.text;
    return lines;
}

bool MessagesPopup::parentHidden() const
{
    // Only the parent's own hidden state counts, not that of its ancestors; without a parent the
    // answer is false.
    const QWidget *parent = parentWidget();
    return parent && parent->isHidden();
}

QList<MessagesPopup::Line> MessagesPopup::linesToShow()
{
    QList<Line> lines;
    QMutexLocker lock(&MessageMutex);
    const QDateTime now = kmessageNow();
    const QDate today = now.date();
    const QTime time = now.time();
    // With 13 messages the loop starts at index 3. Older ones are not touched, so they keep their
    // unseen mark.
    for (int i = std::max(0, int(messages.size()) - ShownMessages); i < messages.size(); ++i) {
        ZelMessage &message = messages[i];
        if (message.unseen) {
            // Restarting the time here gives a message that waited behind a hidden parent its full
            // display time. The date stays as queued.
            message.unseen = false;
            message.time = time;
        }
        // Times of day compare correctly only within one date, hence the date test first. A
        // message stamped 10:00:00.000 with a displayTime of 5000 is dropped from 10:00:05.000 on.
        if (message.date != today || message.time.msecsTo(time) >= message.displayTime)
            continue;
        lines.append({message.time.toString(QStringLiteral("hh-mm-ss: ")) + message.text,
                      message.level});
    }
    return lines;
}

void MessagesPopup::updateMessages()
{
    if (parentHidden())
        return;
    m_lines = linesToShow();
    const QFontMetrics metrics(font());
    int width = 0;
    int height = 0;
    for (const Line &line : m_lines) {
        const QRect bounds = metrics.boundingRect(line.text);
        width = std::max(width, bounds.width());
        height += bounds.height();
        // Kept for paintEvent, where it is both the row step and the side of the square icon.
        m_lineHeight = bounds.height();
    }
    if (m_lines.isEmpty()) {
        if (isVisible())
            hide();
        return;
    }
    width += 1;
    height += 1;
    if (isHidden())
        show();
    // The icon is as wide as a line is high. A widest text of 200 and two lines of 20 give 201 +
    // 20 + 20 + 10 = 251 by 41 + 20 = 61.
    const QSize size(width + m_lineHeight + 2 * m_margin + TextGap, height + 2 * m_margin);
    // Comparing first keeps an unchanged popup from making its owner arrange it again on every
    // tick and paint.
    if (size != this->size()) {
        setFixedSize(size);
        emit arrangePopupMessages();
    }
}

void MessagesPopup::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_tickTimer) {
        QWidget::timerEvent(event);
        return;
    }
    bool queued = false;
    {
        // The inner scope releases the mutex before updateMessages, which locks it again in
        // linesToShow.
        QMutexLocker lock(&MessageMutex);
        queued = !messages.isEmpty();
    }
    if (queued && !parentHidden())
        updateMessages();
}

void MessagesPopup::paintEvent(QPaintEvent *)
{
    updateMessages();
    if (m_lineHeight == 0) {
        QTimerEvent tick(m_tickTimer);
        timerEvent(&tick);
    }
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setBrush(m_fill);
    // At width 100 the rectangle covers x 1 to 97 and its one-pixel outline runs at 1 and 98,
    // leaving one pixel free on both sides.
    painter.drawRect(QRect(QPoint(1, 1), QPoint(this->width() - 3, this->height() - 3)));
    painter.setFont(font());
    int y = m_margin;
    for (const Line &line : m_lines) {
        KSvgPixmapCache &icon = line.level == 0 ? m_infoIcon : m_warningIcon;
        icon.render(&painter, QRectF(m_margin, y + IconDrop, m_lineHeight, m_lineHeight));
        // The point given to drawText is the baseline, so it lies one line height below the top of
        // the row.
        painter.drawText(QPoint(m_lineHeight + m_margin + TextGap, y + m_lineHeight), line.text);
        y += m_lineHeight;
    }
}
