/*
 * Polls the power supply on a timer and spreads its latest replies over a page of labels. Showing
 * the page builds the widgets once, starts the timer and queues a set of first requests; hiding it
 * stops the timer. A timer tick leads to refresh(), which queues the periodic requests, moves
 * received frames to the log, decodes the reply strings kept by the link and then shows the link's
 * state. No method here waits for an answer, so a refresh shows what earlier requests have brought
 * in. Without a link nothing is requested or decoded.
 */
#include "ktabhyperthermdiagnose.h"

#include "supplylink.h"

#include <screen/kframe.h>
#include <screen/slabel.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimerEvent>
#include <QtDebug>

#include <functional>

namespace
{

// `text` as an integer in `low` to `high`.
bool readIndex(const QString &text, int low, int high, int &index)
{
    // `index` is written even on failure: 0 for text that is no number, the number itself when it
    // is out of range. Callers may use it only after a true result.
    bool ok = false;
    index = text.toInt(&ok);
    return ok && index >= low && index <= high;
}

// The first of `tags` that `part` starts with, or -1.
int leadingTag(const QString &part, const QStringList &tags)
{
    // List order decides when one tag is the beginning of another, so a longer tag would have to
    // stand before its shorter form. In the two lists used here no tag begins another.
    for (int i = 0; i < tags.size(); ++i)
        if (part.startsWith(tags.at(i)))
            return i;
    return -1;
}

} // namespace

// Makes no widgets. The control pointers stay null until the first show runs build(), which is why
// refresh() tests `built`.
KTabHyperthermDiagnose::KTabHyperthermDiagnose(QWidget *parent) : SWidget(parent) {}

const QStringList &KTabHyperthermDiagnose::stateNames()
{
    // The position in the list is the state code, so entries cannot be reordered or dropped: code
    // 3 reads "Preflow", code 15 "Test Preflow".
    static const QStringList names{
        "Idle",         "Purge",       "Idle2",         "Preflow",
        "Pilot Arc",    "Transfer",    "Ramp-Up",       "Steady State",
        "Ramp-Down",    "Final Ramp-Down", "Auto Off",  "Test Cutflow",
        "Shut Down",    "Reset",       "Maintenance",   "Test Preflow",
        "Manual Pump Cintrol", "Inlet Leak Check", "System Leak Check"};
    return names;
}

const QStringList &KTabHyperthermDiagnose::gasNames()
{
    // Indexed by the gas code for both inlets: the reply "1 5" reads Oxygen for plasma and Air for
    // shield.
    static const QStringList names{"No gas", "Oxygen", "Methane", "H35", "H5",
                                   "Air",    "Nitrogen", "CO2", "F5"};
    return names;
}

// Hands the new frame's grid back through `frameGrid`. build() passes the same variable each time,
// so the addValue() calls after a makeFrame() fill that frame until the next one is made.
KFrame *KTabHyperthermDiagnose::makeFrame(int width, const QString &title, QGridLayout *&frameGrid)
{
    auto *frame = new KFrame(page);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    frame->setFixedWidth(width);
    // The parent argument installs the grid as the frame's layout. addValue() depends on this,
    // since it finds the frame through the grid's parentWidget().
    frameGrid = new QGridLayout(frame);
    auto *heading = new SLabel(title, frame);
    QFont font = heading->font();
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    frameGrid->addWidget(heading, 0, 0, 1, 2);
    return frame;
}

SLabel *KTabHyperthermDiagnose::addValue(QGridLayout *frameGrid, const QString &caption)
{
    QWidget *frame = frameGrid->parentWidget();
    // The heading holds row 0, so the first value goes to row 1 and later ones below the last used
    // row.
    const int row = frameGrid->rowCount();
    frameGrid->addWidget(new SLabel(caption, frame), row, 0);
    auto *value = new SLabel(frame);
    // Reply text is put into these labels as received; plain text keeps Qt from interpreting it as
    // rich text.
    value->setTextFormat(Qt::PlainText);
    value->setFixedWidth(100);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    frameGrid->addWidget(value, row, 1);
    return value;
}

void KTabHyperthermDiagnose::build()
{
    QGridLayout *g = nullptr;
    statusFrame = makeFrame(335, tr("Power Supply Status"), g);
    lineVoltage = addValue(g, tr("Line Voltage"));
    currentSetpoint = addValue(g, tr("Current Setpoint"));
    cornerCurrent = addValue(g, tr("Corner Current"));
    chopperACurrent = addValue(g, tr("Chopper A"));
    chopperBCurrent = addValue(g, tr("Chopper B"));
    pwmA = addValue(g, tr("PWM A"));
    pwmB = addValue(g, tr("PWM B"));
    workLead = addValue(g, tr("WorkLead"));
    coolantFlow = addValue(g, tr("Coolant Flow"));
    stateCode = addValue(g, tr("PS State Code"));
    lastErrorCodes = addValue(g, tr("Last Error Codes"));
    // The list of codes can grow, so it wraps inside a fixed height and the frame keeps its size.
    lastErrorCodes->setWordWrap(true);
    lastErrorCodes->setFixedHeight(30);

    temperaturesFrame = makeFrame(305, tr("Temperatures"), g);
    chopperATemperature = addValue(g, tr("Chopper A"));
    chopperBTemperature = addValue(g, tr("Chopper B"));
    coolantTemperature = addValue(g, tr("Coolant"));
    transformerTemperature = addValue(g, tr("Transformer"));

    gasTypesFrame = makeFrame(365, tr("Gas Types"), g);
    plasmaInletGas = addValue(g, tr("Plasma Inlet Gas"));
    shieldInletGas = addValue(g, tr("Shield Inlet Gas"));

    revisionsFrame = makeFrame(305, tr("Software Revisions"), g);
    supplyRevision = addValue(g, tr("Power Supply Rev"));
    gasConsoleRevision = addValue(g, tr("Gas Console Rev"));

    pressuresFrame = makeFrame(365, tr("Gas Pressures (Manual)"), g);
    manualPlasmaCutflow = addValue(g, tr("Plasma Cutflow"));
    manualPlasmaPreflow = addValue(g, tr("Plasma Preflow"));
    manualShieldCutflow = addValue(g, tr("Shield Cutflow"));
    manualShieldPreflow = addValue(g, tr("Shield Preflow"));
    auto *autoTitle = new SLabel(tr("Gas Pressures (Auto)"), pressuresFrame);
    QFont bold = autoTitle->font();
    bold.setWeight(QFont::Bold);
    autoTitle->setFont(bold);
    // Row 5 is the first free one: the heading takes row 0 and the four manual values rows 1 to 4.
    // Another manual value above would need a higher number here, or the title would land on it.
    // The automatic values follow from row 6.
    g->addWidget(autoTitle, 5, 0, 1, 2);
    autoPlasmaCutflow = addValue(g, tr("Plasma Cutflow (Cut Gas #1)"));
    autoPlasmaPreflow = addValue(g, tr("Plasma Preflow (Cut Gas #2)"));
    autoShieldCutflow = addValue(g, tr("Shield Cutflow (Mixed Gas #1)"));
    autoShieldPreflow = addValue(g, tr("Shield Preflow (Mixed Gas #2)"));

    statisticsFrame = makeFrame(335, tr("Power Supply Statistics"), g);
    arcOnTime = addValue(g, tr("Arc On Time"));
    systemOnTime = addValue(g, tr("System On Time"));
    totalStarts = addValue(g, tr("Total Starts Counter"));
    totalStartErrors = addValue(g, tr("Total Start Errors"));
    totalRampErrors = addValue(g, tr("Total Ramp Errors"));

    grid->addWidget(statusFrame, 0, 0, 2, 1);
    grid->addWidget(temperaturesFrame, 0, 1);
    grid->addWidget(gasTypesFrame, 0, 2);
    grid->addWidget(revisionsFrame, 1, 1);
    grid->addWidget(pressuresFrame, 1, 2, 2, 1);
    grid->addWidget(statisticsFrame, 2, 0);

    cutflowOnButton = new QPushButton(tr("Test Cutflow ON"), page);
    cutflowOffButton = new QPushButton(tr("Test Cutflow OFF"), page);
    preflowOnButton = new QPushButton(tr("Test Preflow ON"), page);
    preflowOffButton = new QPushButton(tr("Test Preflow OFF"), page);
    grid->addWidget(cutflowOnButton, 3, 0);
    grid->addWidget(cutflowOffButton, 3, 1);
    grid->addWidget(preflowOnButton, 4, 0);
    grid->addWidget(preflowOffButton, 4, 1);
    // The link's state beside the test buttons, under the gas pressures.
    auto *stateBox = new QGridLayout;
    stateBox->addWidget(new SLabel(tr("Checksum Errors"), page), 0, 0);
    checksumErrors = new SLabel(page);
    checksumErrors->setFixedWidth(100);
    checksumErrors->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stateBox->addWidget(checksumErrors, 0, 1);
    linkState = new SLabel(page);
    stateBox->addWidget(linkState, 1, 0, 1, 2);
    grid->addLayout(stateBox, 3, 2, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(new SLabel(tr("Hypertherm Reply Log"), page), 5, 0, 1, 2);
    replyLog = new QTextBrowser(page);
    replyLog->setFixedHeight(300);
    grid->addWidget(replyLog, 6, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    // Spare height goes to the log's row and spare width to column 2, so the fixed-width frames do
    // not drift apart when the window grows.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);

    // The signal is pressed, so a gas test is requested as the button goes down, not on its
    // release.
    connect(cutflowOnButton, &QPushButton::pressed, this,
            &KTabHyperthermDiagnose::testCutflowGasesOn);
    connect(cutflowOffButton, &QPushButton::pressed, this,
            &KTabHyperthermDiagnose::testCutflowGasesOff);
    connect(preflowOnButton, &QPushButton::pressed, this,
            &KTabHyperthermDiagnose::testPreflowGasesOn);
    connect(preflowOffButton, &QPushButton::pressed, this,
            &KTabHyperthermDiagnose::testPreflowGasesOff);
}

// The four test slots only forward to the link. Without a link the press is dropped and is not
// made up for later.
void KTabHyperthermDiagnose::testCutflowGasesOn()
{
    if (KHyperthermCom *link = supplyLink())
        link->testCutflowGasesOn();
}

void KTabHyperthermDiagnose::testCutflowGasesOff()
{
    if (KHyperthermCom *link = supplyLink())
        link->testCutflowGasesOff();
}

void KTabHyperthermDiagnose::testPreflowGasesOn()
{
    if (KHyperthermCom *link = supplyLink())
        link->testPreflowGasesOn();
}

void KTabHyperthermDiagnose::testPreflowGasesOff()
{
    if (KHyperthermCom *link = supplyLink())
        link->testPreflowGasesOff();
}

void KTabHyperthermDiagnose::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    // The widgets are built on the first show only; later shows reuse them with the texts left in
    // them.
    if (!built) {
        built = true;
        build();
        init();
    }
    // A show event can come again without a hide in between. Testing the id keeps a second timer
    // from starting, whose id would replace the first and leave that timer running.
    if (!m_timer)
        m_timer = startTimer(RefreshMs);
    KHyperthermCom *link = supplyLink();
    if (!link)
        return;
    // The firmware version, corner current, inlet gases, gas pressures and status code are not
    // among the requests of queuePolls(), so this page asks for them again only when it is next
    // shown.
    link->getFirmwareVersion();
    link->getCornerCurrent();
    link->getControlData();
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->updateCutProcess();
    link->setSimpleCommand(KHyperthermCom::InletGases);
    link->getGasPressures();
    link->getStatusCode();
}

void KTabHyperthermDiagnose::hideEvent(QHideEvent *event)
{
    SWidget::hideEvent(event);
    // The zeroed id lets the next showEvent() start a new timer, and a late event of the old timer
    // fails the id test in timerEvent().
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void KTabHyperthermDiagnose::timerEvent(QTimerEvent *event)
{
    // Events of other timers go on to the base class, which would otherwise miss its own.
    if (event->timerId() != m_timer) {
        SWidget::timerEvent(event);
        return;
    }
    if (isVisible())
        refresh();
}

void KTabHyperthermDiagnose::refresh()
{
    KHyperthermCom *link = supplyLink();
    // The labels exist only after build(), so a call before the first show does nothing.
    if (!link || !built)
        return;
    // The requests queued here are answered later, so showReplies() below works on what earlier
    // requests brought in.
    queuePolls(link);
    takeSupplyReplyLog(link, replyLog);
    showReplies(link);
    showSupplyLinkState(link, linkState, checksumErrors,
                        {statusFrame, temperaturesFrame, gasTypesFrame, revisionsFrame,
                         pressuresFrame, statisticsFrame});
}

void KTabHyperthermDiagnose::queuePolls(KHyperthermCom *link)
{
    // A silent supply with the repeat on holds each command for 40 ticks, longer than a poll:
    // a request still waiting in the queue is not queued again, so the queue stays bounded.
    struct Poll {
        QString frame;
        std::function<void(KHyperthermCom *)> queue;
    };
    // Built once, on the first call. A non-empty `frame` must be the exact text, checksum
    // included, that its `queue` function puts into the link's queue. With any difference
    // contains() would not match, and the request would be added again at each refresh.
    static const Poll polls[] = {
        {KHyperthermCom::addCRC(QStringLiteral("0850")), [](KHyperthermCom *l) { l->wake(0); }},
        {KHyperthermCom::addCRC(QStringLiteral("072")),
         [](KHyperthermCom *l) { l->getControlVoltage(); }},
        {KHyperthermCom::addCRC(QStringLiteral("028")),
         [](KHyperthermCom *l) { l->readPlasmaAmps(); }},
        {QString(), [](KHyperthermCom *l) { l->getCoolantFlowRate(); }},
        {KHyperthermCom::addCRC(QStringLiteral("003")),
         [](KHyperthermCom *l) { l->getErrorCode(); }},
        {KHyperthermCom::addCRC(QStringLiteral("079")),
         [](KHyperthermCom *l) { l->setSimpleCommand(KHyperthermCom::PSInfo); }},
        {KHyperthermCom::addCRC(QStringLiteral("100")),
         [](KHyperthermCom *l) { l->setSimpleCommand(KHyperthermCom::ControlData); }},
    };
    // One snapshot of the queue serves the whole loop. The coolant entry has an empty frame and
    // skips the test, so getCoolantFlowRate() is called on every refresh.
    const QStringList queued = link->queuedTexts();
    for (const Poll &poll : polls)
        if (poll.frame.isEmpty() || !queued.contains(poll.frame))
            poll.queue(link);
}

// Decodes the stored strings at each refresh, whether or not they are new. Where two sources feed
// one label the later write wins: controlVoltageReply over the LVO field of the control data, and
// showPSInfo() over the setpoint, state and error codes set before it.
void KTabHyperthermDiagnose::showReplies(KHyperthermCom *link)
{
    const QChar blank(QLatin1Char(' '));
    cornerCurrent->setText(link->cornerCurrentReply);

    // An empty reply splits into one empty part, which the size test rejects, so the revisions
    // keep their last text.
    const QStringList versions = link->versionReply.split(blank);
    if (versions.size() >= 2) {
        supplyRevision->setText(versions.at(0));
        gasConsoleRevision->setText(versions.at(1));
    }

    int index = 0;
    // Only codes 0 to 18 have a name: the reply "7" shows "Steady State", while "19" or text that
    // is no number leaves the label alone.
    if (!link->statusReply.isEmpty() &&
        readIndex(link->statusReply, 0, stateNames().size() - 1, index))
        stateCode->setText(stateNames().at(index));

    if (!link->controlDataReply.isEmpty())
        showControlData(link->controlDataReply);

    if (!link->controlVoltageReply.isEmpty())
        lineVoltage->setText(link->controlVoltageReply);

    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        currentSetpoint->setText(QString::number(cnc->getIVariable(7481)));

    if (!link->inletGasesReply.isEmpty()) {
        const QStringList gases = link->inletGasesReply.split(blank);
        // Exactly two codes are expected, plasma first. They are checked one by one, so a bad code
        // leaves only its own label unchanged.
        if (gases.size() == 2) {
            SLabel *labels[] = {plasmaInletGas, shieldInletGas};
            for (int i = 0; i < 2; ++i)
                if (readIndex(gases.at(i), 0, gasNames().size() - 1, index))
                    labels[i]->setText(gasNames().at(index));
        }
    }

    if (!link->gasFlowsReply.isEmpty()) {
        const QStringList flows = link->gasFlowsReply.split(blank);
        // All six fields must be present although only the first four are shown. A reply with
        // another count is logged at each refresh for as long as it stays stored.
        if (flows.size() == 6) {
            autoPlasmaCutflow->setText(flows.at(0));
            autoPlasmaPreflow->setText(flows.at(1));
            autoShieldCutflow->setText(flows.at(2));
            autoShieldPreflow->setText(flows.at(3));
        } else {
            qDebug().noquote() << "Error in GET_GAS_FLOWS format:" << link->gasFlowsReply;
        }
    }

    // Each code gets a leading blank, so 12 and 44 read " 12 44". With no codes the text is empty,
    // which clears the label.
    QString codes;
    for (int code : link->errorCodes())
        codes += QStringLiteral(" %1").arg(code);
    lastErrorCodes->setText(codes);

    showPSInfo(link->psInfoReply);
}

void KTabHyperthermDiagnose::showControlData(const QString &reply)
{
    // `tags` and `labels` run in parallel: a tag's position picks its label, so both have to
    // change together. The part "CAT045" matches tag 0 and puts "045" into chopperATemperature.
    static const QStringList tags{"CAT", "CBT", "LVO", "CFL", "CTP", "TTP",
                                  "CAC", "CBC", "WLC", "PWMA", "PWMB"};
    SLabel *const labels[] = {chopperATemperature, chopperBTemperature, lineVoltage,
                              coolantFlow,         coolantTemperature,  transformerTemperature,
                              chopperACurrent,     chopperBCurrent,     workLead,
                              pwmA,                pwmB};
    // Parts without a known tag are skipped and the order of the fields is free. A missing field
    // keeps its label's last value.
    for (const QString &part : reply.split(QLatin1Char(' '))) {
        const int tag = leadingTag(part, tags);
        if (tag >= 0)
            labels[tag]->setText(QString(part).remove(tags.at(tag)));
    }
}

void KTabHyperthermDiagnose::showPSInfo(const QString &reply)
{
    // The enumerators are positions in `tags` and must keep its order, because leadingTag()
    // returns a position and the switch reads it as an enumerator.
    enum { PC, PP, CS, ER, ST, SC, SP, CG, MG };
    static const QStringList tags{"PC", "PP", "CS", "ER", "ST", "SC", "SP", "CG", "MG"};
    const QStringList parts = reply.split(QLatin1Char(' '));
    // The position is needed for CG and MG below. split() keeps empty parts, so a double blank
    // counts as a field and shifts the positions behind it.
    for (int position = 0; position < parts.size(); ++position) {
        const QString &part = parts.at(position);
        const int tag = leadingTag(part, tags);
        if (tag < 0)
            continue;
        const QString value = QString(part).remove(tags.at(tag));
        switch (tag) {
        case PC:
            manualPlasmaCutflow->setText(value);
            break;
        case PP:
            manualPlasmaPreflow->setText(value);
            break;
        case CS:
            currentSetpoint->setText(value);
            break;
        case ER: {
            bool ok = false;
            // toInt() gives 0 for text that is no number, so a zero and an unreadable value both
            // leave the codes from errorCodes() standing.
            if (value.toInt(&ok) != 0 && ok)
                lastErrorCodes->setText(value);
            break;
        }
        case ST:
            stateCode->setText(value);
            break;
        case SC:
            manualShieldCutflow->setText(value);
            break;
        case SP:
            manualShieldPreflow->setText(value);
            break;
        // The tag alone does not name the label: at position 4, the fifth part, CG is the cutflow
        // value, elsewhere the preflow value. MG is divided the same way for the shield.
        case CG:
            (position == 4 ? autoPlasmaCutflow : autoPlasmaPreflow)->setText(value);
            break;
        case MG:
            (position == 4 ? autoShieldCutflow : autoShieldPreflow)->setText(value);
            break;
        }
    }
}

QString KTabHyperthermDiagnose::replayFile()
{
    QString folder = qEnvironmentVariable(DevDirVariable);
#ifndef QT_NO_DEBUG
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/zelcnc-dev");
#endif
    // An empty folder has to be caught here: QDir would take it as the current directory and give
    // a relative path, not the empty result that callers test for.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("hpr-data/hpr-to.txt"));
}

void KTabHyperthermDiagnose::keyPressEvent(QKeyEvent *event)
{
    if (isHidden()) {
        SWidget::keyPressEvent(event);
        return;
    }
    // While the page is shown it accepts the keys that reach it, so they do not travel on to the
    // parent widget.
    event->accept();
    // Without a replay file (a release build without the developer folder) Space does nothing.
    if (event->key() == Qt::Key_Space && !replayFile().isEmpty()) {
        qDebug() << "KTabHeperthermDiagnose::keyPressEvent()::SPACE";
        test000();
    }
}

void KTabHyperthermDiagnose::test000()
{
    const QString path = replayFile();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        qDebug() << "HPR file not found, return.";
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Error Open file:" << path;
        return;
    }
    KHyperthermCom *link = supplyLink();
    while (!file.atEnd()) {
        // readLine() keeps the line end, and the handler gets a pointer into `line` that is valid
        // for this pass only. The whole file is handed over before the method returns, so no timer
        // refresh comes in between.
        QByteArray line = file.readLine();
        if (link)
            link->messageHandler(line.data());
    }
}
