/*
 * Shows machine state in a row of labels that is polled rather than notified. Both constructors
 * end in init, which builds the labels and starts the timer; each tick runs timerEvent and then
 * refresh. refresh reads the global core object and compares every reading with the one shown
 * before, kept in the last... members or, for the job name, in the label itself.
 */
#include <screen/statusbar.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <screen/slabel.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>
#include <QTimerEvent>

namespace {

// The G-variable shown in parentheses at the end of the line.
constexpr int ShownVariable = 5480;

} // namespace

StatusBar::StatusBar(QWidget *parent, QXmlStreamAttributes &attributes) : NWidget(parent)
{
    fixHeight(attributes.value(QStringLiteral("height")).toString());
    init();
}

StatusBar::StatusBar(QWidget *parent, KXmlItem *item) : NWidget(parent)
{
    if (item)
        fixHeight(item->attribute(QStringLiteral("height")));
    init();
}

StatusBar::~StatusBar() = default;

void StatusBar::fixHeight(const QString &height)
{
    // Without a height attribute the bar sets no fixed height and leaves it to the surrounding
    // layout.
    if (!height.isEmpty())
        setFixedHeight(height.toInt());
}

void StatusBar::init()
{
    QFont font = this->font();
    // The style is chosen once, here: a core object that appears later fills the labels but does
    // not change their look.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (cnc && cnc->hmiStyle() == 1) {
        setStyleSheet(QStringLiteral(
            "QWidget {color: rgb(224, 224, 0); background: rgb(0, 0, 0);} "));
        font.setWeight(75);
    }
    // Each label takes the font as it stands when the label is made, so the weight has to be set
    // before the first call.
    auto label = [this, &font](const QString &text) {
        auto *made = new SLabel(text, this);
        made->setFont(font);
        return made;
    };
    auto *box = new QHBoxLayout(this);
    jobLabel = label(QString());
    motionValue = label(QString());
    cValue = label(QString());
    plcValue = label(QString());
    runValue = label(QString());
    firstCounter = label(QString());
    secondCounter = label(QString());
    gvarValue = label(QString());
    box->addWidget(jobLabel);
    box->addStretch();
    box->addWidget(label(QStringLiteral("MCC:")));
    box->addWidget(motionValue);
    box->addStretch();
    box->addWidget(label(QStringLiteral("C:")));
    box->addWidget(cValue);
    box->addStretch();
    box->addWidget(label(QStringLiteral("PLC:")));
    box->addWidget(plcValue);
    box->addStretch();
    box->addWidget(label(QStringLiteral("I:")));
    box->addWidget(runValue);
    box->addStretch();
    box->addWidget(label(QStringLiteral("Cmd:")));
    box->addWidget(firstCounter);
    box->addWidget(label(QStringLiteral("/")));
    box->addWidget(secondCounter);
    box->addWidget(gvarValue);
    // A coarse timer may fire about 5% early or late, which does not matter for a display.
    startTimer(500, Qt::CoarseTimer);
}

// Several codes share a word, as 28 and 34 do. An unknown code gives an empty text, so refresh
// clears the label instead of leaving the previous state on show.
QString StatusBar::motionText(int code)
{
    switch (code) {
    case 3:
        return tr("Idle");
    case 18:
        return tr("Line");
    case 19:
        return tr("Arc");
    case 22:
        // The board holds the job paused.
        return tr("Paused");
    case 28:
    case 34:
        return tr("Rapid");
    case 40:
        return tr("Wheel");
    case 103:
    case 114:
    case 116:
        return tr("Tech");
    case 109:
        return tr("Jog");
    default:
        return QString();
    }
}

void StatusBar::refresh()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return;
    // The format must take exactly one int. The last values start at -1, so a first reading of 0
    // differs and is written; for the variable, which starts at -99, a reading of 7 appears as
    // "(7)".
    auto update = [](SLabel *label, int &last, int value, const char *format) {
        if (value == last)
            return;
        last = value;
        label->setText(QString::asprintf(format, value));
    };
    const QString job = cnc->filenameOperate();
    // An empty file name keeps the last job on show.
    if (!job.isEmpty() && job != jobLabel->text())
        jobLabel->setText(job);
    // Without a drive the counters and the motion word keep their last texts, while the other
    // values still update.
    if (DevDrive *drive = cnc->devDrive()) {
        update(firstCounter, lastFirst, drive->workCmdNumber(), "%d");
        update(secondCounter, lastSecond, drive->readCmdNumber(), "%d");
    }
    // The PLC word of the status record is its running PLC procedure.
    update(plcValue, lastPlc, cnc->lastBoardStatus().plc_proc, "%d");
    if (DevDrive *drive = cnc->devDrive()) {
        const int code = drive->code();
        if (code != lastMotion) {
            lastMotion = code;
            motionValue->setText(motionText(code));
        }
    }
    update(runValue, lastRun, cnc->workStatus(), "%d");
    update(gvarValue, lastGvar, cnc->getIVariable(ShownVariable), "(%d)");
}

void StatusBar::timerEvent(QTimerEvent *event)
{
    // The timer id is not checked, so any further timer started on this object would also trigger
    // a refresh.
    Q_UNUSED(event);
    refresh();
}

void StatusBar::paintEvent(QPaintEvent *event)
{
    NWidget::paintEvent(event);
}
