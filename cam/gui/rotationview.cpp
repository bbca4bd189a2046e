/*
 * Lays out a row of buttons, value labels, mirror switches and an angle display, and turns two
 * machine points or a typed number into a rotation of the job. Both constructors go through the
 * same set-up, which fixes the button size before the row is built with it. The handlers share a
 * set of state bits: taking P1 and then P2 yields the angle, a typed number yields it directly,
 * and the rotate button acts only once the angle is valid. The angle is kept in radians and turned
 * into degrees where it is shown or handed to the core object.
 */
#include <cam/gui/rotationview.h>

#include <core/kfliptransformation.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelxpoint.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <screen/k2display.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QFont>
#include <cmath>

namespace
{

// The mirror and swap switches keep this size whatever m_size is; the buttons, labels and angle
// display scale with the row.
constexpr int SwitchSize = 60;

QString attributeOf(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toString();
}

// The machine's work position X and Y; (0, 0) without a core object.
QPointF workXY()
{
    ZelCNC *cnc = zelCore();
    if (!cnc || !cnc->devDrive())
        return QPointF();
    const ZelXPoint p = cnc->devDrive()->workPosition();
    return QPointF(p.x, p.y);
}

// Two lines, X over Y, so that the numbers stand beside the two-line "X:" and "Y:" caption; (12.5,
// 3) gives 12.50 over 3.00.
QString pointText(const QPointF &p)
{
    return QString::asprintf("%8.2f\n%8.2f", p.x(), p.y());
}

} // namespace

RotationView::RotationView(QWidget *parent, int buttonWidth, KXmlItem *item)
    : ZelItemsWidget(parent, item), m_size(buttonWidth)
{
    setUpRow(item ? item->Attributes : QXmlStreamAttributes(), true);
}

RotationView::RotationView(QWidget *parent, int buttonWidth, QXmlStreamAttributes &attributes)
    : ZelItemsWidget(parent, attributes), m_size(buttonWidth)
{
    setUpRow(attributes, false);
}

void RotationView::setUpRow(const QXmlStreamAttributes &attributes, bool fromItem)
{
    // "bgColor" and "name" are the panel base's.
    int height = 0;
    // A missing, non-decimal or non-positive height leaves the caller's buttonWidth in force. A
    // height of 100 makes the buttons 100 x 100, the captions 50 wide and the angle display 150
    // wide.
    if (readDecimalInt(attributeOf(attributes, "height"), height) && height > 0)
        m_size = height;
    m_closeAllowed =
        fromItem && !attributeOf(attributes, "hide-buttons").contains(QLatin1String("close"));
    buildRow(m_closeAllowed);
}

RotationView::~RotationView() = default;

void RotationView::buildRow(bool closeButtonWanted)
{
    m_state = 0;
    QPalette labels = palette();
    labels.setColor(QPalette::Window, Qt::black);
    labels.setColor(QPalette::WindowText, Qt::white);
    const QFont font(QStringLiteral("Arial"), 12, QFont::Bold);
    const auto label = [&](const QString &text, int width, Qt::Alignment alignment) {
        auto *l = new SLabel(text, this);
        l->setPalette(labels);
        l->setFont(font);
        l->setAutoFillBackground(true);
        l->setAlignment(alignment);
        l->setFixedSize(width, m_size);
        return l;
    };
    const auto button = [this](const char *skin) {
        auto *b = new KSvgButton(this, QLatin1String(skin), m_size);
        b->setFixedSize(m_size, m_size);
        return b;
    };
    const auto mirror = [this](const char *skins) {
        auto *toggle = new KSvgToggleSwitch(nullptr, this);
        toggle->setSkins(QLatin1String(skins), QStringLiteral("empty"));
        toggle->setFixedSize(SwitchSize, SwitchSize);
        return toggle;
    };

    // A layout the base already made is reused, since a widget can hold only one; it is then set
    // to run left to right without gaps.
    QBoxLayout *row = boxLayout;
    if (!row)
        row = boxLayout = new QHBoxLayout(this);
    row->setDirection(QBoxLayout::LeftToRight);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    if (closeButtonWanted) {
        closeButton = button("rotation/close");
        row->addWidget(closeButton);
        connect(closeButton, &QAbstractButton::pressed, this, &RotationView::hidePressed);
    }
    mirrorXSwitch = mirror("mirror/mirror-x;mirror/mirror-x-checked");
    mirrorYSwitch = mirror("mirror/mirror-y;mirror/mirror-y-checked");
    swapSwitch = mirror("mirror/mirror-xy;mirror/mirror-xy-checked");
    for (QWidget *toggle : {mirrorXSwitch, mirrorYSwitch, swapSwitch})
        row->addWidget(toggle);
    p1Button = button("rotation/button-P1");
    row->addWidget(p1Button);
    row->addWidget(label(QStringLiteral("X:\nY:"), m_size / 2, Qt::AlignLeft | Qt::AlignVCenter));
    p1Value = label(QString(), m_size, Qt::AlignCenter);
    row->addWidget(p1Value);
    p2Button = button("rotation/button-P2");
    row->addWidget(p2Button);
    row->addWidget(label(QStringLiteral("X:\nY:"), m_size / 2, Qt::AlignLeft | Qt::AlignVCenter));
    p2Value = label(QString(), m_size, Qt::AlignCenter);
    row->addWidget(p2Value);
    angleDisplay = new K2Display(this, nullptr);
    angleDisplay->setFixedSize(m_size * 3 / 2, m_size);
    row->addWidget(angleDisplay);
    row->addStretch(1);
    rotateButton = button("rotation/rotate");
    row->addWidget(rotateButton);

    connect(p1Button, &QAbstractButton::pressed, this, &RotationView::p1Pressed);
    connect(p2Button, &QAbstractButton::pressed, this, &RotationView::p2Pressed);
    connect(rotateButton, &QAbstractButton::pressed, this, &RotationView::generate);
    connect(angleDisplay, &KLabel::dataChanged, this, &RotationView::angleChanged);
}

void RotationView::showAngle(double degrees)
{
    m_angleText = QString::asprintf("A=%8.2f", degrees);
    angleDisplay->setText(m_angleText);
}

// Starts a new measurement: the P2 bit and its label are dropped because that point belonged to
// the previous P1.
void RotationView::p1Pressed()
{
    m_point1 = workXY();
    p1Value->setText(pointText(m_point1));
    p2Value->clear();
    // A valid angle stays valid until P2 gives a new one.
    m_state = (m_state | Point1Taken) & ~Point2Taken;
}

void RotationView::p2Pressed()
{
    m_point2 = workXY();
    p2Value->setText(pointText(m_point2));
    m_state |= Point2Taken;
    // P2 alone gives no direction, so it is only shown; P1 pressed afterwards discards it, and P2
    // must be taken again.
    if (!(m_state & Point1Taken))
        return;
    // The direction runs from P1 to P2: P1 (10, 10) and P2 (110, 110) differ by 100 and 100, an
    // angle of 45 degrees, kept as about 0.785.
    m_angle = CalcAngle(m_point2.x() - m_point1.x(), m_point2.y() - m_point1.y());
    m_state |= AngleValid;
    showAngle(m_angle * 180.0 / M_PI);
}

void RotationView::angleChanged(const QString &text)
{
    bool ok = false;
    const double degrees = text.simplified().toDouble(&ok);
    if (!ok || !std::isfinite(degrees)) {
        // The display shows what it showed before the keypad.
        angleDisplay->setText(m_angleText);
        return;
    }
    m_angle = degrees * M_PI / 180.0;
    m_state |= AngleValid;
    showAngle(degrees);
}

void RotationView::generate()
{
    if (!(m_state & AngleValid))
        return;
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    KFlipTransformation transform;
    // Cleared first, so that the settings made below are the ones that stand.
    transform.clear();
    transform.mirrorX = mirrorXSwitch->isChecked();
    transform.mirrorY = mirrorYSwitch->isChecked();
    transform.swapXY = swapSwitch->isChecked();
    transform.setAngle(m_angle * 180.0 / M_PI);
    transform.scale = 1.0;
    // Refused without a word while a job runs.
    cnc->parseAndRotate(&transform);
}

void RotationView::hidePressed()
{
    // Without AngleValid generate() does nothing, so after this button a rotation needs a newly
    // measured or typed angle.
    m_state = 0;
    p1Value->clear();
    p2Value->clear();
    hideX();
}
