/*
 * Builds a popup from the attributes of a configuration item, then runs it from a 200 ms timer.
 * The constructor lays out the lines and the button, settles the live variable and drops the item
 * pointer; afterwards the timer and the button work from members alone. A tick reprints the lines
 * when the live value has moved far enough, and counts the timeout down. Both the timeout and a
 * button without an action end the popup by writing 0 to its G-variable, so nothing here deletes
 * the widget.
 */
#include <screen/kpopupmessage.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelconnectionitembase.h>
#include <machine/zelglobals.h>
#include <machine/zelhelperfactories.h>
#include <screen/ksvgbutton.h>
#include <screen/numberformat.h>
#include <screen/s2label.h>

#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

static constexpr int TickMs = 200;
// A value that creeps by less than the deviation is still shown this often (in ticks).
static constexpr int RefreshTicks = 64;
static constexpr int PopupVariables = 9100;

// A null item reads like one without attributes, so a popup can be built on the defaults alone.
static QString attrOrEmpty(KXmlItem *item, const QString &name)
{
    return item ? item->attribute(name) : QString();
}

// The order matters: makeLine() takes its default width from width(), so the size is fixed first,
// and liveVariable() needs both m_link and m_item, so it runs before m_item is cleared.
KPopupMessage::KPopupMessage(int number, KXmlItem *item, QWidget *parent)
    : KWidget(parent, true), m_number(number), m_item(item)
{
    ZelCNC *cnc = zelCore();
    if (item && cnc && zelHelperFactories().connectionItem)
        m_link = zelHelperFactories().connectionItem(cnc, item);

    // The results of the two reads are ignored, so the defaults hold only as long as
    // readDecimalInt() leaves its target alone when it fails.
    int height = 500;
    int width = 300;
    readDecimalInt(attrOrEmpty(item, QStringLiteral("height")), height);
    readDecimalInt(attrOrEmpty(item, QStringLiteral("width")), width);
    setFixedSize(width, height);
    setCentring(true);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);

    m_header = makeLine(QStringLiteral("header"), QStringLiteral("headerFontSize"), m_headerText);
    const QString fontSize = attrOrEmpty(item, QStringLiteral("fontSize")).isEmpty()
                                 ? QStringLiteral("messageFontSize")
                                 : QStringLiteral("fontSize");
    m_message = makeLine(QStringLiteral("message"), fontSize, m_messageText);
    m_footer = makeLine(QStringLiteral("footer"), QStringLiteral("footerFontSize"), m_footerText);
    for (S2Label *line : {m_header, m_message, m_footer})
        layout->addWidget(line, 0, Qt::AlignCenter);

    // Seconds become milliseconds: "2.5" gives 2500. A missing or unreadable attribute gives -1;
    // tick() counts down only values above 0, so 0 and -1 both mean no timeout.
    bool ok = false;
    const double timeout = attrOrEmpty(item, QStringLiteral("timeout")).toDouble(&ok);
    m_timeLeft = ok ? int(std::lround(timeout * 1000)) : -1;

    const QString image = attrOrEmpty(item, QStringLiteral("buttonImage"));
    if (!image.isEmpty()) {
        int bw = 80;
        int bh = 80;
        readDecimalInt(attrOrEmpty(item, QStringLiteral("buttonWidth")), bw);
        readDecimalInt(attrOrEmpty(item, QStringLiteral("buttonHeight")), bh);
        m_button = new KSvgButton(this, image, std::min(bw, bh));
        m_button->setFixedSize(bw, bh);
        m_pressAction = attrOrEmpty(item, QStringLiteral("buttonAction")).simplified();
        connect(m_button, &QAbstractButton::pressed, this, &KPopupMessage::buttonPressed);
        layout->addWidget(m_button, 0, Qt::AlignCenter);
    }

    // Only two readable numbers, as in "40;60", place the popup; anything else leaves it centred.
    // Empty parts are skipped, so "40;60;" works too.
    const QStringList position =
        attrOrEmpty(item, QStringLiteral("position")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    int x = 0;
    int y = 0;
    if (position.size() == 2 && readDecimalInt(position[0], x) && readDecimalInt(position[1], y)) {
        move(x, y);
        fixedX = x;
        fixedY = y;
        setCentring(false);
    }

    // The lines show the value from the start, not their formats until the value first moves.
    m_liveVariable = liveVariable();
    // m_link needs no check here: liveVariable() returns -1 without one.
    if (m_liveVariable >= 0 && cnc)
        refreshLines(cnc->getFVariable(m_liveVariable) * m_link->k());
    // An open popup keeps what it was built with: its item may be rewritten or removed.
    m_item = nullptr;

    m_tickTimer = new QTimer(this);
    connect(m_tickTimer, &QTimer::timeout, this, &KPopupMessage::tick);
    m_tickTimer->start(TickMs);
}

KPopupMessage::~KPopupMessage()
{
    delete m_link;
    // A popup built anew for this number after this one was ended keeps its slot.
    if (m_number >= 0 && m_number < PopupMBoxSlots && PopupMBox[m_number] == this)
        PopupMBox[m_number] = nullptr;
}

// Makes one line from the attributes that begin with `part`, such as header, headerHeight and
// headerWidth. The text is also kept in `format`, because refreshLines() needs the pattern again
// after the label shows a printed value.
S2Label *KPopupMessage::makeLine(const QString &part, const QString &fontAttribute,
                                 QString &format)
{
    format = attrOrEmpty(m_item, part);
    auto *line = new S2Label(format, this);
    line->setWordWrap(true);
    line->setAlignment(Qt::AlignCenter);
    line->setVisible(!format.isEmpty());
    int size = 0;
    if (readDecimalInt(attrOrEmpty(m_item, fontAttribute), size) && size > 0) {
        QFont f = line->font();
        f.setPixelSize(size);
        line->setFont(f);
    }
    int fixed = 0;
    if (readDecimalInt(attrOrEmpty(m_item, part + QStringLiteral("Height")), fixed))
        line->setFixedHeight(fixed);
    // Without a width attribute the line is 20 pixels narrower than the popup: 280 for the default
    // 300.
    int lineWidth = width() - 20;
    readDecimalInt(attrOrEmpty(m_item, part + QStringLiteral("Width")), lineWidth);
    line->setFixedWidth(lineWidth);
    return line;
}

void KPopupMessage::refreshLines(double value)
{
    const std::pair<S2Label *, const QString *> lines[] = {
        {m_header, &m_headerText}, {m_message, &m_messageText}, {m_footer, &m_footerText}};
    for (const auto &[line, format] : lines) {
        // A line without a percent sign has nothing to print, so a text given by setMessage()
        // stays on it.
        if (!format->contains(QLatin1Char('%')))
            continue;
        // Only a format recognised as integer or double is given the value. Other texts are shown
        // as they are with the doubled sign reduced: "50%% done" reads "50% done".
        const NumberFormatKind kind = checkNumberFormat(*format);
        if (kind == NumberFormatKind::Integer || kind == NumberFormatKind::Double)
            line->setText(formatNumber(*format, kind, value));
        else
            line->setText(QString(*format).replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
}

int KPopupMessage::liveVariable() const
{
    // Without a link there is no factor or deviation to apply, so even a valid `source` counts as
    // none.
    if (!m_link)
        return -1;
    static const QString prefix = QStringLiteral("cnc-gvariable-");
    const QString source = attrOrEmpty(m_item, QStringLiteral("source"));
    int number = -1;
    // "cnc-gvariable-120" gives 120. A negative or unreadable number falls through to the link's
    // destination.
    if (source.startsWith(prefix) && readDecimalInt(source.mid(prefix.size()), number) &&
        number >= 0)
        return number;
    if (m_link->destinationKind() == ZelConnectionItemBase::DestinationGVariable &&
        m_link->destinationNumber() >= 0)
        return m_link->destinationNumber();
    return -1;
}

void KPopupMessage::tick()
{
    ++m_ticks;
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    const int variable = m_liveVariable;
    if (variable >= 0) {
        const double v = cnc->getFVariable(variable) * m_link->k();
        // A NaN would make the comparison below false on each tick and hold back the value until
        // the forced refresh, so it counts as 0.
        double last = m_link->lastValue();
        if (std::isnan(last))
            last = 0;
        // The value is compared with the last one shown, not the last one read, so slow drift adds
        // up until it passes the deviation. The forced refresh comes every 64 ticks, or 12.8
        // seconds.
        if (std::fabs(v - last) > m_link->deviation() || m_ticks % RefreshTicks == 0) {
            m_link->setLastValue(v);
            refreshLines(v);
        }
    }
    // A timeout of 500 goes 300, 100, -100 and ends on the third tick. It then stays at or below
    // 0, so the variable is written just once.
    if (m_timeLeft > 0) {
        m_timeLeft -= TickMs;
        if (m_timeLeft <= 0)
            close();
    }
}

// Hides QWidget::close() within this class: it only writes the variable, and does nothing without
// a core object.
void KPopupMessage::close()
{
    if (ZelCNC *cnc = zelCore())
        cnc->setGVariable(PopupVariables + m_number, 0);
}

void KPopupMessage::buttonPressed()
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // A configured action replaces the closing, so such a popup stays open unless the action
    // itself ends it.
    if (m_pressAction.isEmpty()) {
        close();
        return;
    }
    int action = 0;
    QString parameter;
    if (cnc->parseHotkeyAction(m_pressAction, action, parameter)) {
        const QStringList parts = m_pressAction.split(QLatin1Char(':'));
        if (parameter.isEmpty() && parts.size() > 1)
            parameter = parts[1].simplified();
        cnc->applyNAction(action, false, &parameter, false);
    } else {
        cnc->applyAction(m_pressAction, 0, nullptr, false);
    }
}

// m_messageText is left as it was: if it holds a percent sign, the next refresh prints over this
// text.
void KPopupMessage::setMessage(const QString &text)
{
    m_message->setText(text);
    if (text.isEmpty()) {
        m_message->hide();
        return;
    }
    if (m_message->isMinimized())
        m_message->showNormal();
    m_message->show();
}

void KPopupMessage::setFontSize(int points)
{
    QFont f = m_message->font();
    f.setPointSize(points);
    m_message->setFont(f);
}

void KPopupMessage::setFontFamily(const QString &family)
{
    QFont f = m_message->font();
    f.setFamily(family);
    m_message->setFont(f);
}

// Ignoring the event lets Qt offer the key to the parent widget.
void KPopupMessage::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}
