/*
 * Turns sensor codes into lines of text and shows them in a scrolling panel over the parent.
 * Adding or removing an alarm touches just the records and restarts the timer; the labels follow
 * in timerHandler(), which deletes the outdated ones, makes the new ones, resizes the panel and
 * shows or hides it. A record with a null label is one that makeLabels() still has to serve.
 */
#include <screen/hmistyle.h>
#include <screen/kalarmlists.h>
#include <screen/kalarmwidget.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

static const int FirstPeriodMs = 500;
static const int AlarmsRefreshMs = 100;
static const int RowPadding = 6;
static const int EmptyRowHeight = 56;
static const int WidthMargin = 100;
static const int HeightMargin = 50;

KAlarmWidget::KAlarmWidget(QWidget *parent) : KWidget(parent, false)
{
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(HMIStyle.contains(QLatin1String("KAlarmWidget"))
                      ? HMIStyle
                      : QStringLiteral("KAlarmWidget {background: gray; }"));
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &KAlarmWidget::timerHandler);
    m_timer->start(FirstPeriodMs);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The panel's own background shows through the scroll area.
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new NWidget;
    m_layout = new QVBoxLayout(m_content);
    // The stretch stays the last layout entry and pushes the lines to the top.
    m_layout->addStretch(1);
    m_scroll->setWidget(m_content);
    // Must follow setWidget(), which switches the content's background filling on.
    m_content->setAutoFillBackground(false);
    setCentring(true);
    setFocusPolicy(Qt::NoFocus);
}

KAlarmWidget::~KAlarmWidget()
{
    // The QPointer in the registry still points here, because the base class destructors that
    // clear it run after this body, so the entry can be found by value.
    KAlarmLists::instance().unregisterList(this);
}

QString KAlarmWidget::alarmText(int code)
{
    static const char *const axes[] = {" +X", " -X", " +Y", " -Y", " +Z", " -Z"};
    static const char *const servoAxes[] = {"X: ", "X2: ", "Y: ", "Z: ", "A: ", "B: ", "C: "};
    static const char *const rotaryAxes[] = {" +A", " -A", " +B", " -B", " +C", " -C"};
    static const char *const loopAxes[] = {"X: ", "Y: ", "Z: ", "A: ", "B: ", "C: ",
                                           "Axis Plus: "};
    static const char *const softAxes[] = {" -X", " +X", " -Y", " +Y", " -Z", " +Z"};
    // Runs of consecutive codes index a table by their offset: 26 gives rotaryAxes[1], so "End
    // switch -A". The soft limits list minus before plus, the reverse of the end switches: 48 is
    // -X while 0 is +X. Codes without a text, such as 18 or 40 to 44, fall through to the empty
    // string, which appendAlarm() takes as unknown.
    const QString endSwitch = tr("End switch");
    if (code >= 0 && code <= 5)
        return endSwitch + QLatin1String(axes[code]);
    if (code >= 7 && code <= 13)
        return QLatin1String(servoAxes[code - 7]) + tr("Servodrive not ready.");
    if (code >= 25 && code <= 30)
        return endSwitch + QLatin1String(rotaryAxes[code - 25]);
    if (code >= 33 && code <= 39)
        return QLatin1String(loopAxes[code - 33]) + tr("Closed-Loop FError.");
    if (code >= 48 && code <= 53)
        return tr("Soft Limit") + QLatin1String(softAxes[code - 48]);
    switch (code) {
    case 6:
        return tr("Collision Alarm.");
    case 14:
        return tr("No coolant flow.");
    case 15:
        return tr("No air/gas pressure.");
    case 16:
        return tr("No oxygen pressure.");
    case 17:
        return tr("Emergency Button pressed.");
    case 19:
        return tr("No fuel gas pressure.");
    case 20:
        return tr("CNC control not connected!");
    case 21:
        return tr("Safety switch activated!");
    case 22:
        return tr("Motor short circuit detected!");
    case 23:
        return tr("Spindle driver not ready.");
    case 24:
        return QLatin1String("Y2: ") + tr("Servodrive not ready.");
    case 31:
        return tr("Servo driver(s) Alarm!");
    case 32:
        return tr("Head control not connected!");
    case 45:
        return endSwitch + QLatin1String(" +Z*");
    case 46:
        return endSwitch + QLatin1String(" -Z*");
    case 47:
        return tr("Collision Alarm(#2).");
    default:
        return QString();
    }
}

void KAlarmWidget::changed()
{
    // Starting a running timer restarts it, so a burst of changes ends in one refresh. It also
    // shortens the initial 500 ms wait.
    m_timer->start(AlarmsRefreshMs);
    m_changed = true;
}

void KAlarmWidget::appendAlarm(int code)
{
    if (code < 0)
        return;
    for (const alarm_message_t &alarm : qAsConst(m_alarms))
        if (alarm.code == code)
            return;
    const QString text = alarmText(code);
    if (text.isEmpty()) {
        qDebug() << "Unknown sensor message:" << code;
        return;
    }
    m_alarms.append({code, text, nullptr});
    changed();
}

void KAlarmWidget::removeAlarm(int code)
{
    // Walking backwards keeps the indices still to be visited valid after removeAt(). The label
    // stays on screen until the next timerHandler(); an alarm cleared before its refresh has no
    // label to queue.
    for (int i = m_alarms.size() - 1; i >= 0; --i) {
        if (m_alarms.at(i).code != code)
            continue;
        if (SLabel *label = m_alarms.at(i).label)
            m_labelsToDelete << label;
        m_alarms.removeAt(i);
        changed();
    }
}

void KAlarmWidget::makeLabels()
{
    for (alarm_message_t &alarm : m_alarms) {
        if (alarm.label)
            continue;
        auto *label = new SLabel(m_content);
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
        label->setText(alarm.text);
        label->setAlignment(Qt::AlignCenter);
        // Inserting before the stretch, at count() - 1, keeps the lines in the order raised.
        m_layout->insertWidget(m_layout->count() - 1, label);
        alarm.label = label;
    }
}

void KAlarmWidget::timerHandler()
{
    // m_changed starts out true, so the first timeout passes even without an alarm and hides the
    // empty panel. The timer repeats until it is stopped below.
    if (!m_changed)
        return;
    qDeleteAll(m_labelsToDelete);
    m_labelsToDelete.clear();
    makeLabels();
    m_timer->stop();
    m_changed = false;
    if (m_alarms.isEmpty()) {
        hide();
        return;
    }
    slotParentResized();
    show();
}

void KAlarmWidget::slotParentResized()
{
    makeLabels();
    // The first alarm's text sets the height for all rows, measured in the application font. With
    // a text height of 20, three alarms and a parent 800 wide, a row is 26 and the panel becomes
    // 700 by 128.
    const int row = m_alarms.isEmpty()
                        ? EmptyRowHeight
                        : QFontMetrics(QGuiApplication::font())
                                  .boundingRect(m_alarms.first().text)
                                  .height() +
                              RowPadding;
    const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
    setFixedSize(parentWidth - WidthMargin, row * m_alarms.size() + HeightMargin);
}

void KAlarmWidget::resizeEvent(QResizeEvent *event)
{
    KWidget::resizeEvent(event);
    // The scroll area is in no layout, so it has to follow the panel's size here. Centring comes
    // afterwards because it depends on the new size.
    m_scroll->setFixedSize(size());
    if (centring())
        move2center();
}
