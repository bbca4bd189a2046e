#include "ktabhyperthermcom.h"

#include "supplylink.h"

#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimerEvent>

namespace
{

SLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

KTabHyperthermCom::KTabHyperthermCom(QWidget *parent) : SWidget(parent) {}

void KTabHyperthermCom::build()
{
    static constexpr int ValueWidth = 180;
    static constexpr int ButtonWidth = 130;
    QWidget *p = page;

    resendBox = new QCheckBox(p);
    grid->addWidget(caption(tr("Resend if no Reply"), p), 0, 0);
    grid->addWidget(resendBox, 0, 1);
    const QStringList valueCaptions{tr("HT Id String"), tr("HT Version"),
                                    tr("Actual Current, Amps")};
    SLabel **values[] = {&idValue, &versionValue, &currentValue};
    for (int i = 0; i < 3; ++i) {
        *values[i] = new SLabel(p);
        (*values[i])->setFixedWidth(ValueWidth);
        grid->addWidget(caption(valueCaptions.at(i), p), 1 + i, 0);
        grid->addWidget(*values[i], 1 + i, 1);
    }

    const auto button = [p](const QString &text, bool fixed) {
        auto *b = new QPushButton(text, p);
        if (fixed)
            b->setFixedWidth(ButtonWidth);
        return b;
    };
    remoteButton = button(tr("Remote"), true);
    helloButton = button(tr("Hello"), true);
    wakeButton = button(tr("Wake"), true);
    sleepButton = button(tr("Sleep"), true);
    preflowStartButton = button(tr("Test Preflow Start"), false);
    preflowStopButton = button(tr("Test Preflow Stop"), false);
    cutflowStartButton = button(tr("Test Cutflow Start"), false);
    cutflowStopButton = button(tr("Test Cutflow Stop"), false);
    customButton = button(tr("Custom"), true);
    wakeId = new QSpinBox(p);
    wakeId->setRange(0, 4);
    customText = new QLineEdit(p);
    grid->addWidget(remoteButton, 4, 0);
    grid->addWidget(helloButton, 5, 0);
    grid->addWidget(wakeButton, 6, 0);
    grid->addWidget(wakeId, 6, 1);
    grid->addWidget(sleepButton, 7, 0);
    grid->addWidget(preflowStartButton, 8, 0);
    grid->addWidget(preflowStopButton, 8, 1);
    grid->addWidget(cutflowStartButton, 9, 0);
    grid->addWidget(cutflowStopButton, 9, 1);
    grid->addWidget(customButton, 10, 0);
    grid->addWidget(customText, 10, 1);
    checksumErrors = new SLabel(p);
    checksumErrors->setFixedWidth(ValueWidth);
    // The link's state below the reply log.
    grid->addWidget(caption(tr("Checksum Errors"), p), 13, 0);
    grid->addWidget(checksumErrors, 13, 1);
    linkState = caption(QString(), p);
    grid->addWidget(linkState, 14, 0, 1, 2);

    grid->addWidget(caption(tr("Hypertherm Reply Log"), p), 0, 2);
    replyLog = new QTextBrowser(p);
    replyLog->setFixedSize(400, 400);
    grid->addWidget(replyLog, 1, 2, 12, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(2, 1);

    connect(resendBox, &QCheckBox::stateChanged, this, &KTabHyperthermCom::changeResend);
    onPressed(remoteButton, &KHyperthermCom::remote);
    onPressed(helloButton, &KHyperthermCom::hello);
    connect(wakeButton, &QPushButton::pressed, this, &KTabHyperthermCom::wake);
    onPressed(sleepButton, &KHyperthermCom::sleep);
    onPressed(preflowStartButton, &KHyperthermCom::testPreflowGasesOn);
    onPressed(preflowStopButton, &KHyperthermCom::testPreflowGasesOff);
    onPressed(cutflowStartButton, &KHyperthermCom::testCutflowGasesOn);
    onPressed(cutflowStopButton, &KHyperthermCom::testCutflowGasesOff);
    connect(customButton, &QPushButton::pressed, this, &KTabHyperthermCom::custom);
}

void KTabHyperthermCom::onPressed(QPushButton *button, void (KHyperthermCom::*operation)())
{
    connect(button, &QPushButton::pressed, this, [operation] {
        if (KHyperthermCom *link = supplyLink())
            (link->*operation)();
    });
}

void KTabHyperthermCom::changeResend(int state)
{
    if (KHyperthermCom *link = supplyLink())
        link->setResendIfNoReply(state != 0);
}

void KTabHyperthermCom::wake()
{
    if (KHyperthermCom *link = supplyLink())
        link->wake(wakeId ? wakeId->value() : 0);
}

void KTabHyperthermCom::custom()
{
    KHyperthermCom *link = supplyLink();
    if (!link || !customText || customText->text().simplified().isEmpty())
        return;
    // The typed frame goes to the supply as it stands and may start the gases: only with the
    // settings password.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc || !cnc->isPasswordAccepted()) {
        appendPlainParagraph(replyLog, tr(CustomLockedLine));
        return;
    }
    link->custom(customText->text());
}

void KTabHyperthermCom::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
        init();
    }
    KHyperthermCom *link = supplyLink();
    if (link)
        link->setLinkState(1);
    if (!m_timer)
        m_timer = startTimer(RefreshMs);
    if (!link)
        return;
    link->remote();
    link->wake(0);
    link->setPlasmaAmps();
    link->getErrorCode();
    link->getStatusCode();
    link->getFirmwareVersion();
    link->getCornerCurrent();
    link->getControlData();
    link->getControlVoltage();
    link->hello();
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->updateCutProcess();
}

void KTabHyperthermCom::hideEvent(QHideEvent *event)
{
    SWidget::hideEvent(event);
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void KTabHyperthermCom::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer) {
        SWidget::timerEvent(event);
        return;
    }
    if (isVisible())
        refresh();
}

void KTabHyperthermCom::refresh()
{
    KHyperthermCom *link = supplyLink();
    takeSupplyReplyLog(link, replyLog);
    if (built)
        showSupplyLinkState(link, linkState, checksumErrors,
                            {idValue, versionValue, currentValue});
}
