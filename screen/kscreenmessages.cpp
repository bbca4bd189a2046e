/*
 * Puts an error box over its parent screen and feeds it from two sides: the notifier's signal
 * brings text in through takeMessage, and an event filter on the screen follows its hiding and
 * resizing. The stored lines are the state both sides share. takeMessage edits them, fills the
 * label from them and only then places the box, because the height comes from the label's wrapped
 * text. closeMessages clears them with the label and the remembered text, so an empty list stands
 * for a closed box.
 */
#include <screen/kscreenmessages.h>
#include <screen/screenshared.h>

#include <core/kmessage.h>
#include <core/kmessagenotifier.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

// An error box: white text on a dark red ground with a light frame, readable over the dark
// canvases of the covering screens.
static const QColor MessagesGround(0x5a, 0x14, 0x14, 235);
static const QColor Frame(0xf0, 0xf0, 0xf0);
static const int IconSize = 32;
// The box takes this share of the screen's width, but no less than MinWidth pixels.
static const double WidthShare = 0.6;
static const int MinWidth = 360;
static const QSize CloseButtonSize(100, 40);

KScreenMessages::KScreenMessages(QWidget *screen) : QWidget(screen), m_screen(screen)
{
    setObjectName(QStringLiteral("KScreenMessages"));
    setFocusPolicy(Qt::NoFocus);
    // Its own look, whatever the interface style sheet says of labels and buttons.
    setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: transparent; font-weight: bold; font-size: 16px; }"
        "QPushButton { color: white; background: #303030; border: 1px solid #f0f0f0;"
        " border-radius: 4px; }"
        "QPushButton:pressed { background: #606060; }"));
    QFont font = this->font();
    font.setWeight(QFont::Bold);
    font.setPixelSize(FontPixels);
    setFont(font);

    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    // Plain text keeps angle brackets in a message literal; takeMessage separates the lines with
    // "\n".
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(CloseButtonSize);
    connect(m_closeButton, &QPushButton::clicked, this, &KScreenMessages::closeMessages);

    auto *layout = new QHBoxLayout(this);
    // The wide left margin, 12 + 32 + 12 = 56 pixels, is the icon's column: paintEvent draws the
    // icon there, outside the layout.
    layout->setContentsMargins(Margin + IconSize + Margin, Margin, Margin, Margin);
    layout->setSpacing(Margin);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    m_icon.load(QLatin1String(WarningIcon));

    if (m_screen)
        m_screen->installEventFilter(this);
    connect(KMessageNotifier::instance(), &KMessageNotifier::queued, this,
            &KScreenMessages::takeMessage);
    // Shown only while there is something to read.
    hide();
}

void KScreenMessages::takeMessage(const QString &text, int level)
{
    // A message that comes while the screen is hidden is dropped, not kept for the next showing.
    if (level != ShownLevel || !m_screen || !m_screen->isVisible())
        return;
    const QString line = kmessageNow().toString(QStringLiteral("hh-mm-ss: ")) + text;
    // The bare text is compared, since the stored line begins with its time and would differ at
    // each repeat.
    if (!m_lines.isEmpty() && text == m_lastText)
        m_lines.last() = line;
    else
        m_lines.append(line);
    m_lastText = text;
    while (m_lines.size() > MaxLines)
        m_lines.removeFirst();
    m_text->setText(m_lines.join(QLatin1Char('\n')));
    place();
    show();
    // Above the pages, which the screen shows and hides beneath it.
    raise();
}

void KScreenMessages::closeMessages()
{
    m_lines.clear();
    m_lastText.clear();
    m_text->clear();
    hide();
}

void KScreenMessages::place()
{
    if (!m_screen)
        return;
    // On a screen 1000 wide the box gets 600; at 500 the share of 300 is raised to 360; at 300 the
    // screen's own width is the limit.
    const int width =
        std::min(m_screen->width(), std::max(MinWidth, int(m_screen->width() * WidthShare)));
    const int height =
        std::min(std::max(layout()->heightForWidth(width), layout()->minimumSize().height()),
                 m_screen->height());
    const int x = (m_screen->width() - width) / 2;
    const int y = std::max(0, m_screen->height() - BottomGap - height);
    setGeometry(x, y, width, height);
}

bool KScreenMessages::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen) {
        // Hiding empties the box, so old errors do not come back when the screen is shown again.
        if (event->type() == QEvent::Hide)
            closeMessages();
        else if (event->type() == QEvent::Resize && !m_lines.isEmpty())
            place();
    }
    return QWidget::eventFilter(watched, event);
}

void KScreenMessages::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Frame, 2));
    painter.setBrush(MessagesGround);
    // Drawn one pixel in, so the frame's 2-pixel pen is not cut at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    m_icon.render(&painter, QRectF(Margin, (height() - IconSize) / 2.0, IconSize, IconSize));
}
