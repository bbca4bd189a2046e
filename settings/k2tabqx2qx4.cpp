#include <settings/k2tabqx2qx4.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelmotionevent.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>

static constexpr int QxHighVariable = 0x1c;
static constexpr int QxStandbyVariable = 0x1d;
static const QString QxMotionItem = QStringLiteral("event-manager-motion");

// The item of the older name when the profile has one, else the one of the current name; each
// as the profile loader finds it, the operator's copy before the machine builder's.
static KXmlItem *qxCurrentItem(const ZelSettingsReader &reader, int variable)
{
    const QString hex = QString::number(variable, 16);
    return reader.item(QStringLiteral("cnc-set-variable-0x") + hex,
                       QStringLiteral("cnc-variable-0x") + hex);
}

// The four motors' nibbles of a stored value into the selectors; bits above 15 are not read.
static void showQxNibbles(const KXmlItem *item, const std::array<KomboBox *, 4> &boxes)
{
    const double value = item->Value;
    const qint64 v = std::isfinite(value) && std::fabs(value) < 1e18 ? std::llround(value) : 0;
    for (size_t m = 0; m < boxes.size(); ++m)
        boxes[m]->setCurrentIndex(int((v >> (4 * m)) & 0xF));
}

static int packQxNibbles(const std::array<KomboBox *, 4> &boxes)
{
    int packed = 0;
    for (size_t m = 0; m < boxes.size(); ++m)
        packed |= (std::max(boxes[m]->currentIndex(), 0) & 0xF) << (4 * m);
    return packed;
}

QStringList K2TabQX2QX4::currentSteps()
{
    return QStringLiteral("6%;12.5%;19%;25%;31%;37.5%;44%;50%;56%;62.5%;69%;75%;81%;87.5%;94%;100%")
        .split(QLatin1Char(';'));
}

K2TabQX2QX4::K2TabQX2QX4(QWidget *parent, ZelCNC *core)
    : SWidget(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
}

void K2TabQX2QX4::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (built)
        return;
    built = true;
    auto caption = [this](const QString &text, int row) {
        auto *label = new SLabel(text, page);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    caption(tr("Switch to stand-by current"), 0);
    standbyBox = new QCheckBox(page);
    grid->addWidget(standbyBox, 0, 1);
    caption(tr("Stand-by current  delay,s"), 1);
    delayEdit = new QLineEdit(page);
    grid->addWidget(delayEdit, 1, 1, 1, 2);
    for (int m = 0; m < 4; ++m) {
        auto *motor = new SLabel(tr("Motor") + QString::number(m + 1), page);
        motor->setAlignment(Qt::AlignCenter);
        grid->addWidget(motor, 2, m + 1);
    }
    const QStringList steps = currentSteps();
    auto selectors = [this, &steps, &caption](const QString &text, int row,
                                              std::array<KomboBox *, 4> &boxes) {
        caption(text, row);
        for (int m = 0; m < 4; ++m) {
            auto *box = new KomboBox(page);
            box->addItems(steps);
            box->setFixedWidth(150);
            grid->addWidget(box, row, m + 1);
            boxes[size_t(m)] = box;
        }
    };
    selectors(tr("QX2/QX4 High current"), 3, highCurrent);
    selectors(tr("QX2/QX4 Stand by current"), 4, standbyCurrent);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(5, 1);
    init();
}

void K2TabQX2QX4::init()
{
    if (!m_core || !standbyBox)
        return;
    const ZelSettingsReader reader(*m_core);
    if (const KXmlItem *item = qxCurrentItem(reader, QxHighVariable))
        showQxNibbles(item, highCurrent);
    if (const KXmlItem *item = reader.item(QxMotionItem)) {
        QString code;
        QString delay;
        double seconds = 0;
        if (ZelMotionEvent::split(item->TextValue, code, delay) &&
            ZelSettingsReader::real(delay, seconds)) {
            standbyBox->setChecked(true);
            delayEdit->setText(delay);
        }
    }
    if (const KXmlItem *item = qxCurrentItem(reader, QxStandbyVariable))
        showQxNibbles(item, standbyCurrent);
}

void K2TabQX2QX4::accept()
{
    if (!isVisible() || !m_core || !standbyBox)
        return;
    m_core->removeItem(QStringLiteral("cnc-set-variable-0x1c"));
    m_core->removeItem(QStringLiteral("cnc-set-variable-0x1d"));
    const int high = packQxNibbles(highCurrent);
    const int standby = packQxNibbles(standbyCurrent);
    m_core->addItem(QStringLiteral("cnc-variable-0x1c"), high);
    m_core->addItem(QStringLiteral("cnc-variable-0x1d"), standby);
    unsigned short word = quint16(high);
    m_core->setZelSlaveVariables(2, QxHighVariable, 1, &word);
    word = quint16(standby);
    m_core->setZelSlaveVariables(2, QxStandbyVariable, 1, &word);
    qDebug().noquote() << "QX2-QX4 HI-LO" << QString::number(high, 16)
                       << QString::number(standby, 16);

    auto isMotionEvent = [](const zelcnc_event_t &e) {
        return e.kind == 0 && e.number == ZelMotionEvent::Code;
    };
    if (standbyBox->isChecked()) {
        double seconds = 0;
        if (!ZelSettingsReader::real(delayEdit->text().simplified(), seconds) || seconds < 0.1) {
            delayEdit->setText(QStringLiteral("1.0"));
            seconds = 1.0;
        } else if (seconds > ZelMotionEvent::MaxDelay) {
            seconds = ZelMotionEvent::MaxDelay;
            delayEdit->setText(QString::number(seconds, 'f', 0));
        }
        const quint32 ticks = quint32(ZelMotionEvent::ticks(seconds));
        {
            QMutexLocker lock(&m_core->plcEventsLock);
            bool found = false;
            for (zelcnc_event_t &event : m_core->plc_events) {
                if (!isMotionEvent(event))
                    continue;
                event.timing = ticks;
                found = true;
            }
            if (!found) {
                zelcnc_event_t event;
                event.kind = 0;
                event.number = ZelMotionEvent::Code;
                event.timing = ticks;
                m_core->plc_events.append(event);
            }
        }
        // Stored only now, so that the next load runs the delay that was sent.
        m_core->addItem(QxMotionItem, QStringLiteral("65;") + delayEdit->text().simplified());
    } else {
        m_core->removeItem(QxMotionItem);
        // The board stops switching now, not only after the next profile load.
        QMutexLocker lock(&m_core->plcEventsLock);
        m_core->plc_events.erase(
            std::remove_if(m_core->plc_events.begin(), m_core->plc_events.end(), isMotionEvent),
            m_core->plc_events.end());
    }
    m_core->sendPLCEvents(0);
}
