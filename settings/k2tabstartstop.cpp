/*
 * Shows the stored start and stop settings of a job in a form and writes the edited form back to
 * the stored items and to the running core object. The first show builds the widgets, and init
 * fills them from the items, passing some of the values on to the core; accept later goes the
 * other way. Axis choices travel in two forms, as letters behind a "+" in the items and as a bit
 * mask to the core, and axisString makes both from the same boxes. Between init and accept the
 * widgets alone hold the edits. Without a ZelCNC behind the global zelcnc neither method does
 * anything.
 */
#include <settings/k2tabstartstop.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

// The position of a letter is also its box offset and its mask bit: x is box 0 and bit 0, v is box
// 7 and bit 7. Reordering the letters would change the masks handed to the core, while stored
// texts, matched by letter, would still read the same. There must be at least AxisBoxes letters,
// since the loops index up to 7.
const char K2TabStartStop::AxisLetters[] = "xyzabcuv";

namespace
{

const QString SoftStopItem = QStringLiteral("cnc-soft-stop-time");
const QString LimitStopItem = QStringLiteral("cnc-limits-stop-time");
const QString SoftLimitsItem = QStringLiteral("cnc-check-soft-limits-4long");
const QString AfterStopItem = QStringLiteral("cnc-controller-after-stop-handler");
const QString CuttingOnItem = QStringLiteral("cnc-interface-cutting-on-M-list");
const QString CuttingOffItem = QStringLiteral("cnc-interface-cutting-off-M-list");
const QString BackToPathItem = QStringLiteral("cnc-controller-back-to-path-axes");
const QString GotoPathItem = QStringLiteral("cnc-controller-goto-path-axes");
// The number in this item name and LiftHeightVariable are the same G-variable, so the two must
// change together.
const QString StartStopLiftHeightItem = QStringLiteral("cnc-gvariable-7020");
const QString CurrentAsStartItem = QStringLiteral("cnc-controller-current-as-start");
constexpr int LiftHeightVariable = 7020;
constexpr double DefaultLiftHeight = 10;

// Gives null when the global is null or is some other kind of object, so the callers test the
// result before using it.
ZelCNC *startStopCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Six significant digits, without trailing zeros: 0.25 stays "0.25" and 2.0 becomes "2".
QString shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

// The stored code list as the operator reads it: every code followed by "; ", whether the
// list was typed with commas or semicolons.
QString codeListText(const QString &stored)
{
    // One separator is chosen for the whole list, and a comma wins if there is one. "3,4" and
    // "3;4" both come out as "3; 4; ".
    const QChar separator = stored.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char(';');
    QString shown;
    for (const QString &part : stored.split(separator)) {
        const QString code = part.simplified();
        // Blank parts are dropped, so text that this function made reads back unchanged: "3; 4; "
        // splits into "3", " 4" and " ", and the last one vanishes instead of adding an empty
        // code.
        if (!code.isEmpty())
            shown += code + QStringLiteral("; ");
    }
    return shown;
}

// With wide set, the label gets the fixed 400 width of the first column and wraps; otherwise the
// caller decides the width.
SLabel *startStopRowLabel(const QString &text, QWidget *parent, bool wide)
{
    auto *label = new SLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (wide) {
        label->setFixedWidth(400);
        label->setWordWrap(true);
    }
    return label;
}

SLabel *noteLabel(const QString &text, QWidget *parent)
{
    SLabel *note = startStopRowLabel(text, parent, false);
    QFont font = note->font();
    font.setItalic(true);
    note->setFont(font);
    note->setWordWrap(true);
    return note;
}

} // namespace

K2TabStartStop::K2TabStartStop(QWidget *parent) : SWidget(parent) {}

void K2TabStartStop::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    // The flag is set before init runs because init returns at once while it is false. Building
    // only once also keeps the edits in the other fields when the page is shown again.
    if (!built) {
        built = true;
        build();
        init();
    }
    fillLiftHeight();
}

void K2TabStartStop::build()
{
    // A width of 0 means no fixed width, which leaves the size of the field to the grid.
    const auto line = [this](int width) {
        auto *edit = new QLineEdit(page);
        if (width > 0)
            edit->setFixedWidth(width);
        return edit;
    };
    cuttingOn = line(300);
    cuttingOff = line(300);
    softStopTime = line(0);
    limitStopTime = line(0);
    liftHeight = line(0);
    grid->addWidget(startStopRowLabel(tr("Cutting ON commands"), page, true), 0, 0);
    grid->addWidget(cuttingOn, 0, 1, 1, 6);
    grid->addWidget(startStopRowLabel(tr("Cutting OFF commands"), page, true), 1, 0);
    grid->addWidget(cuttingOff, 1, 1, 1, 6);
    grid->addWidget(startStopRowLabel(tr("Soft stop time,s"), page, true), 2, 0);
    grid->addWidget(softStopTime, 2, 1, 1, 6);
    grid->addWidget(startStopRowLabel(tr("Limit stop time,s"), page, true), 3, 0);
    grid->addWidget(limitStopTime, 3, 1, 1, 4);
    SLabel *stopNote = noteLabel(tr("Deceleration time, if \"Stop\" pressed"), page);
    stopNote->setFixedWidth(400);
    grid->addWidget(stopNote, 4, 0, 1, 2, Qt::AlignRight);

    grid->addWidget(startStopRowLabel(tr("After Stop Handler"), page, true), 5, 0);
    afterStop = new KomboBox(page);
    afterStop->setFixedWidth(250);
    // The index of the chosen entry is what accept stores and init restores, so the order of the
    // entries is part of the stored format; new ones belong at the end.
    afterStop->insertItems(0, {tr("Not defined"), tr("MoveUp, stop spindle (Development)")});
    grid->addWidget(afterStop, 5, 1);

    auto *heading = startStopRowLabel(tr("On Start"), page, false);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setItalic(true);
    heading->setFont(bold);
    heading->setFixedWidth(400);
    grid->addWidget(heading, 6, 0);

    // All boxes must exist before the rows below are laid out, because axisRow and the single
    // options only pick them out of the array.
    for (int i = 0; i < Boxes; ++i)
        boxes[size_t(i)] = new QCheckBox(page);
    grid->addWidget(startStopRowLabel(tr("Check Soft Limits for the full toolpath"), page, true), 7,
                    0);
    grid->addWidget(boxes[SoftLimitsBox], 7, 1);

    // Lays out eight boxes starting at index first and labels them with the axis letters.
    // axisRow(GotoFirst, 10) puts boxes 8 to 15 in grid row 10, box 10 carrying the letter z.
    const auto axisRow = [this](int first, int row) {
        auto *axes = new QHBoxLayout;
        for (int i = 0; i < AxisBoxes; ++i) {
            QCheckBox *box = boxes[size_t(first + i)];
            box->setText(QString(QLatin1Char(AxisLetters[i])));
            axes->addWidget(box);
        }
        axes->addStretch(1);
        grid->addLayout(axes, row, 1, 1, 2);
    };
    grid->addWidget(startStopRowLabel(tr("Toolpath Position checking, axes"), page, true), 8, 0);
    axisRow(0, 8);
    SLabel *checkNote =
        noteLabel(tr("Current position & Toolpath position should be equal in given axes"), page);
    checkNote->setFixedWidth(400);
    grid->addWidget(checkNote, 9, 1);
    SLabel *gotoLabel = startStopRowLabel(tr("Goto Toolpath Position for axes"), page, false);
    gotoLabel->setFixedWidth(400);
    grid->addWidget(gotoLabel, 10, 0);
    axisRow(GotoFirst, 10);
    grid->addWidget(
        noteLabel(tr("Cutting/Spindle ON & tool moves to toolpath position on Start for given "
                     "axes"),
                  page),
        11, 1);
    // The entry order gives the move numbers 0, 1 and 2, which init and accept translate to
    // "direct", "top" and "lift" and which go to setGotoPath as they are.
    gotoMove = new KomboBox(page);
    gotoMove->setFixedWidth(150);
    gotoMove->insertItems(0,
                          {tr("Direct Move"), tr("Move On Top Height"), tr("Move On Lift Height")});
    grid->addWidget(gotoMove, 12, 1);

    grid->addWidget(startStopRowLabel(tr("Lift Height"), page, false), 13, 0);
    grid->addWidget(liftHeight, 13, 1);
    grid->addWidget(
        startStopRowLabel(tr("Current position as Start ((*)Disabled by default)"), page, false),
        14, 0);
    grid->addWidget(boxes[CurrentAsStartBox], 14, 1);
    grid->addWidget(
        startStopRowLabel(tr("Reset work Position on \"Reset-NC\", \"Tie\" pressed."), page, false),
        15, 0);
    grid->addWidget(boxes[ResetOnResetBox], 15, 1);

    for (int row : {4, 5, 6, 7, 8, 10, 11, 13, 14, 15})
        grid->setRowMinimumHeight(row, 30);
    // Row 16 is empty and takes the spare height, which keeps the settings together at the top.
    grid->setRowStretch(16, 1);
    grid->setColumnStretch(6, 1);
}

void K2TabStartStop::fillLiftHeight()
{
    ZelCNC *cnc = startStopCore();
    // The field is still null if this is called before build has run.
    if (!cnc || !liftHeight)
        return;
    const KXmlItem *item = ZelSettingsReader(*cnc).item(StartStopLiftHeightItem);
    liftHeight->setText(item ? shortNumber(item->Value) : shortNumber(DefaultLiftHeight));
}

void K2TabStartStop::init()
{
    ZelCNC *cnc = startStopCore();
    if (!cnc || !built)
        return;
    const ZelSettingsReader reader(*cnc);
    if (const KXmlItem *item = reader.item(SoftStopItem))
        softStopTime->setText(shortNumber(item->Value));
    if (const KXmlItem *item = reader.item(LimitStopItem))
        limitStopTime->setText(shortNumber(item->Value));
    // The item's value is rounded before the test, so it counts as a switch: 0 is off and any
    // other whole number is on. The core flag is set along with the box, so the two agree after
    // loading.
    if (const KXmlItem *item = reader.item(SoftLimitsItem)) {
        const bool check = iround(item->Value) != 0;
        boxes[SoftLimitsBox]->setChecked(check);
        cnc->check_soft_limits_4long = check;
    } else {
        // Without an item the machine checks (the core's default): the box shows it, so saving
        // another setting of the page does not switch the check off.
        boxes[SoftLimitsBox]->setChecked(cnc->check_soft_limits_4long);
    }
    if (const KXmlItem *item = reader.item(AfterStopItem))
        afterStop->setCurrentIndex(iround(item->Value));
    if (const KXmlItem *item = reader.item(CuttingOnItem))
        cuttingOn->setText(codeListText(item->TextValue));
    if (const KXmlItem *item = reader.item(CuttingOffItem))
        cuttingOff->setText(codeListText(item->TextValue));
    // Boxes are only ever checked from the stored letters, as the load reads them.
    const auto checkAxes = [this](const KXmlItem *item, int first) {
        // The letters may stand in any order and the leading "+" matches none of them. "+xz"
        // checks boxes first and first + 2; a letter that is absent leaves its box as it was.
        for (int i = 0; i < AxisBoxes; ++i)
            if (item->TextValue.contains(QLatin1Char(AxisLetters[i])))
                boxes[size_t(first + i)]->setChecked(true);
    };
    if (const KXmlItem *item = reader.item(BackToPathItem))
        checkAxes(item, 0);
    if (const KXmlItem *item = reader.item(GotoPathItem)) {
        checkAxes(item, GotoFirst);
        const QString move = item->attribute(QStringLiteral("move"));
        // An item without the attribute, or with an unknown word in it, counts as a direct move.
        gotoMove->setCurrentIndex(move == QLatin1String("top")    ? 1
                                  : move == QLatin1String("lift") ? 2
                                                                  : 0);
        // Only the move is taken from the widget here; the axis mask the core already holds is
        // passed back to it unchanged.
        cnc->setGotoPath(cnc->gotoPathAxes(), gotoMove->currentIndex());
    }
    fillLiftHeight();
    if (const KXmlItem *item = reader.item(CurrentAsStartItem)) {
        // The core receives the whole number as stored, while the box can only show zero or not
        // zero.
        const int asStart = iround(item->Value);
        boxes[CurrentAsStartBox]->setChecked(asStart != 0);
        cnc->current_as_start = asStart;
        const bool reset =
            item->attribute(QStringLiteral("reset-on-reset")) == QLatin1String("yes");
        boxes[ResetOnResetBox]->setChecked(reset);
        cnc->reset_on_reset = reset;
    }
}

// Builds the stored text and the core's mask in one pass, so they describe the same axes. With x
// and z checked the text is "+xz" and the mask is 1 + 4 = 5. The bits count from 0 for either
// group, whatever first is, and a null mask means that only the text is wanted.
QString K2TabStartStop::axisString(int first, int *mask) const
{
    // The plus sign is there even when no box is checked, so an empty choice is stored as "+" and
    // not as an empty text.
    QString text = QStringLiteral("+");
    int bits = 0;
    for (int i = 0; i < AxisBoxes; ++i) {
        if (boxes[size_t(first + i)]->isChecked()) {
            text += QLatin1Char(AxisLetters[i]);
            bits |= 1 << i;
        }
    }
    if (mask)
        *mask = bits;
    return text;
}

void K2TabStartStop::accept()
{
    ZelCNC *cnc = startStopCore();
    // A hidden page stores nothing, which also covers a page that was never opened and has no
    // widgets yet.
    if (!cnc || !built || !isVisible())
        return;
    // The soft time is stored here but handed to the core only after the limit time has been,
    // further down.
    double softTime = 0;
    const bool softRead = readFiniteNumber(softStopTime->text(), softTime);
    if (softRead)
        cnc->addItem(SoftStopItem, softTime);
    const bool check = boxes[SoftLimitsBox]->isChecked();
    cnc->addItem(SoftLimitsItem, check ? 1 : 0);
    cnc->check_soft_limits_4long = check;
    double limitTime = 0;
    const bool limitRead = readFiniteNumber(limitStopTime->text(), limitTime);
    if (limitRead) {
        cnc->addItem(LimitStopItem, limitTime);
        cnc->setLimitsStopTime(limitTime);
    }
    // The board takes both stop times in one transmission: it goes out once both are kept,
    // so a new limit time is the board's as soon as the profile holds it.
    if (softRead)
        cnc->setSoftStopTime(softTime);
    else if (limitRead)
        cnc->sendSoftStopTime();

    double lift = DefaultLiftHeight;
    // The default is assigned again on failure, so the result does not depend on what the failed
    // read left in lift.
    if (!readFiniteNumber(liftHeight->text(), lift))
        lift = DefaultLiftHeight;
    cnc->addItem(StartStopLiftHeightItem, lift);
    cnc->setGVariable(LiftHeightVariable, lift);

    cnc->addItem(AfterStopItem, afterStop->currentIndex());
    cnc->xml_cfg.after_stop_handler = afterStop->currentIndex();

    if (!cuttingOn->text().isEmpty()) {
        cnc->addItem(CuttingOnItem, cuttingOn->text());
        cnc->createCuttingOnMList(cuttingOn->text());
    }
    if (!cuttingOff->text().isEmpty()) {
        cnc->addItem(CuttingOffItem, cuttingOff->text());
        cnc->createCuttingOffMList(cuttingOff->text());
    }

    const int asStart = boxes[CurrentAsStartBox]->isChecked() ? 1 : 0;
    // The reset choice has no item of its own; it is an attribute of this one. If no item comes
    // back, the core's reset flag keeps its value too.
    KXmlItem *start = cnc->addItem(CurrentAsStartItem, asStart);
    cnc->current_as_start = asStart;
    if (start) {
        const bool reset = boxes[ResetOnResetBox]->isChecked();
        start->setAttribute(QStringLiteral("reset-on-reset"),
                            reset ? QStringLiteral("yes") : QStringLiteral("no"));
        cnc->reset_on_reset = reset;
    }

    int mask = 0;
    QString axes = axisString(0, &mask);
    cnc->setBackToPathAxes(mask);
    cnc->addItem(BackToPathItem, axes);
    axes = axisString(GotoFirst, &mask);
    // The axes take effect now with the move the core already has. The new move follows only once
    // there is an item to hold it, so without an item the old move remains.
    cnc->setGotoPath(mask, cnc->gotoPathMove());
    if (KXmlItem *go = cnc->addItem(GotoPathItem, axes)) {
        static const char *const moves[] = {"direct", "top", "lift"};
        const int move = gotoMove->currentIndex();
        // Each index other than 0 and 1 selects the last word, which keeps the array access within
        // its three entries.
        go->setAttribute(QStringLiteral("move"), QLatin1String(moves[move == 0   ? 0
                                                                     : move == 1 ? 1
                                                                                 : 2]));
        cnc->setGotoPath(mask, move);
    }
}
