/*
 * Builds the homing popup from the attributes of its profile item and turns a press of the homing
 * button, or Enter, into a direct run with the limits ignored. The constructor settles which
 * buttons show and whether the dialog is in homing mode; after a started run, doit() either arms
 * the accept timer or leaves the dialog open with OK and Cancel shown. The ignored limits are
 * state shared with the core object, so doit() also has to undo them when no run is left to end.
 */
#include <measure/wizards/forcedhomingdialog.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>

#include <QAbstractButton>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStringList>
#include <QVBoxLayout>

namespace
{

const char *const DirectRunPrefix = "direct-run:";
const char *const DefaultHomingAction = "M800";

} // namespace

ForcedHomingDialog::ForcedHomingDialog(QWidget *parent, KXmlItem *item)
    : KWidget(parent, true), m_item(item)
{
    setCentring(true);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(400, 300);
    auto *column = new QVBoxLayout(this);

    // The item may be null; each read of it here and in doit() then falls back to an empty text
    // and so to the defaults.
    const QString message = m_item ? m_item->message() : QString();
    if (!message.isEmpty()) {
        m_messageLabel = new SLabel(message, this);
        m_messageLabel->setAlignment(Qt::AlignCenter);
        m_messageLabel->setWordWrap(true);
        const QString style = m_item->attribute(QStringLiteral("fontStyle"));
        QFont font = m_messageLabel->font();
        if (style.contains(QLatin1String("bold")))
            font.setWeight(75);
        if (style.contains(QLatin1String("italic")))
            font.setItalic(true);
        m_messageLabel->setFont(font);
        column->addWidget(m_messageLabel, 1, Qt::AlignCenter);
    }

    const QString image = m_item ? m_item->attribute(QStringLiteral("image")) : QString();
    m_homingButton = new KSvgButton(this, nullptr);
    m_homingButton->setSkin(image.isEmpty() ? QStringLiteral("_ok") : image, false);
    m_homingButton->setFixedSize(100, 100);
    auto *homingRow = new QHBoxLayout;
    homingRow->addStretch();
    homingRow->addWidget(m_homingButton);
    homingRow->addStretch();
    column->addLayout(homingRow);
    connect(m_homingButton, &QAbstractButton::pressed, this, &ForcedHomingDialog::doit);

    column->addStretch();
    auto *bottomRow = new QHBoxLayout;
    m_cancelButton = new KSvgButton(this, nullptr);
    m_cancelButton->setSkin(QStringLiteral("_cancel"), false);
    m_cancelButton->setFixedSize(60, 60);
    m_okButton = new KSvgButton(this, nullptr);
    m_okButton->setSkin(QStringLiteral("_ok"), false);
    m_okButton->setFixedSize(60, 60);
    bottomRow->addWidget(m_cancelButton);
    bottomRow->addStretch();
    bottomRow->addWidget(m_okButton);
    column->addLayout(bottomRow);
    connect(m_cancelButton, &QAbstractButton::pressed, this, &KWidget::reject);
    connect(m_okButton, &QAbstractButton::pressed, this, &KWidget::reject);

    if (!m_item || m_item->attribute(QStringLiteral("skip")) != QLatin1String("possible"))
        m_okButton->hide();
    const QString buttons = m_item ? m_item->attribute(QStringLiteral("buttons")) : QString();
    if (buttons.isEmpty()) {
        m_okButton->hide();
    } else {
        if (buttons.contains(QLatin1String("ok")))
            m_okButton->show();
        if (buttons.contains(QLatin1String("cancel")))
            m_cancelButton->show();
        // Tested last so that homing wins over OK: "ok,homing" shows the OK button above and hides
        // it again here. The tests look for substrings, so the separator does not matter.
        if (buttons.contains(QLatin1String("homing"))) {
            homingRow->removeWidget(m_homingButton);
            bottomRow->addStretch();
            bottomRow->addWidget(m_homingButton);
            m_homingButton->setFixedSize(60, 60);
            m_okButton->hide();
            m_homingMode = true;
        }
    }

    m_acceptTimer.setSingleShot(true);
    m_acceptTimer.setInterval(HomingAcceptMs);
    connect(&m_acceptTimer, &QTimer::timeout, this, &ForcedHomingDialog::accept);
    // A dialog the operator closed is not accepted afterwards.
    connect(this, &KWidget::closed, &m_acceptTimer, &QTimer::stop);
}

void ForcedHomingDialog::doit()
{
    QString action = m_item ? m_item->attribute(QStringLiteral("action")) : QString();
    if (action.isEmpty())
        action = QLatin1String(DefaultHomingAction);
    // For example "direct-run:M800;;M801" loses its prefix and becomes the two lines M800 and
    // M801, the empty part being dropped.
    if (action.startsWith(QLatin1String(DirectRunPrefix)))
        action.remove(QLatin1String(DirectRunPrefix));
    QStringList lines = action.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!core)
        return;
    // A homing run of this dialog still under way keeps the limits off until it ends.
    const bool earlierRunHolds = core->limitsIgnoredForHoming() && core->workStatus() != 0;
    // The limits go off before the run so that its first move is already free of them. The flag is
    // what a second press reads above to recognise a homing run under way.
    core->setLimitsIgnore();
    core->setLimitsIgnoredForHoming(true);
    const bool started = core->directRun(&lines);
    // Off, the limits stay off only as long as a run the core object will see end.
    if (!earlierRunHolds && (!started || core->workStatus() == 0)) {
        // Reached when the start failed, or when the work status is already 0 after it, as no
        // later end would bring the limits back.
        core->setLimitsIgnoredForHoming(false);
        core->restoreLimits();
    }
    if (!started) {
        kmessage(tr("Homing did not start."), 1);
        return;
    }
    if (m_homingMode) {
        // The wait counts from the start of the run, not its end; another started run begins it
        // anew.
        m_acceptTimer.start();
    } else {
        m_okButton->show();
        m_cancelButton->show();
    }
}

void ForcedHomingDialog::accept()
{
    // Stopped first, so that an Enter during the wait is not followed by a second accept from the
    // timer. Deletion is deferred because the caller may be this object's own timer or key
    // handler.
    m_acceptTimer.stop();
    KWidget::accept();
    deleteLater();
}

void ForcedHomingDialog::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!m_okButton->isHidden()) {
            accept();
        } else {
            doit();
            // After this swap the next Enter takes the accept branch.
            m_homingButton->hide();
            m_okButton->show();
        }
        break;
    default:
        break;
    }
    // An unaccepted key would travel on to the parent widget.
    event->accept();
}
