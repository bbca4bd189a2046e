/*
 * Turns the time of day into label text and redraws it from a timer. Both constructors read font,
 * colours and height as text attributes, pass them through init and then setClockHeight, and start
 * a one-second timer. Each tick goes from timerEvent to showTime, which asks the replaceable clock
 * function for the time and formats it with timeText.
 */
#include <screen/timewidget.h>

#include <core/kxmlitem.h>

#include <QFontMetrics>
#include <QPalette>
#include <QTimerEvent>

TimeWidget::TimeWidget(QWidget *parent, QXmlStreamAttributes &attributes)
    : KLabel(parent, nullptr)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    auto value = [&attributes](const char *name) {
        return attributes.value(QLatin1String(name)).toString();
    };
    const QString size = value("fontSize");
    init(value("fcolor"), value("bcolor"), value("fontFamily"), value("fontStyle"),
         size.isEmpty() ? 12 : size.toInt());
    // Must follow init: without a "height" the minimum is measured in the font that init has just
    // set.
    setClockHeight(value("height"));
    // A coarse timer may tick a little early or late; as each tick reads the clock afresh, the
    // error does not add up. The first text appears with the first tick, not at construction.
    startTimer(1000, Qt::CoarseTimer);
}

TimeWidget::TimeWidget(QWidget *parent, KXmlItem *item) : KLabel(parent, item)
{
    // Started before the null check, so a label without an item still runs as a clock, in 24-hour
    // form and with the base label's look.
    startTimer(1000, Qt::CoarseTimer);
    if (!item)
        return;
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    twelveHour = item->attribute(QStringLiteral("format")) == QLatin1String("12h");
    auto value = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    const QString size = value("fontSize");
    init(value("fcolor"), value("bcolor"), value("fontFamily"), value("fontStyle"),
         size.isEmpty() ? 12 : size.toInt());
    setClockHeight(value("height"));
}

TimeWidget::~TimeWidget() = default;

void TimeWidget::setClockHeight(const QString &height)
{
    if (!height.isEmpty()) {
        setMinimumHeight(height.toInt());
        return;
    }
    setMinimumHeight(QFontMetrics(font()).boundingRect(QStringLiteral("88:88:88")).height() + 10);
}

void TimeWidget::init(const QString &textColour, const QString &backgroundColour,
                      const QString &family, const QString &style, int pointSize)
{
    this->textColour = textColour;
    this->backgroundColour = backgroundColour;
    QFont font = this->font();
    if (!family.isEmpty())
        font.setFamily(family);
    // The style is searched for words, so "bold italic" sets both; 75 is Qt's bold weight.
    if (style.contains(QLatin1String("bold")))
        font.setWeight(75);
    if (style.contains(QLatin1String("italic")))
        font.setItalic(true);
    font.setPointSize(pointSize);
    setFont(font);
    QPalette palette;
    if (!backgroundColour.isEmpty()) {
        setAutoFillBackground(true);
        palette.setColor(QPalette::All, backgroundRole(), QColor(backgroundColour));
    }
    palette.setColor(QPalette::All, foregroundRole(), QColor(textColour));
    setPalette(palette);
}

QString TimeWidget::timeText(const QTime &time, bool twelveHour)
{
    const int h = time.hour();
    const int m = time.minute();
    const int s = time.second();
    if (!twelveHour)
        return QString::asprintf("%02d:%02d:%02d", h, m, s);
    if (h < 12)
        return QString::asprintf("%02d:%02d:%02d AM", h, m, s);
    // Noon keeps its 12 and later hours lose 12: 12:05:09 gives "12:05:09 PM", 15:04:05 gives
    // "03:04:05 PM".
    return QString::asprintf("%02d:%02d:%02d PM", h == 12 ? 12 : h - 12, m, s);
}

void TimeWidget::showTime()
{
    setText(timeText(clock(), twelveHour));
}

void TimeWidget::timerEvent(QTimerEvent *event)
{
    Q_UNUSED(event);
    showTime();
}
