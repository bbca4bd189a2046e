/*
 * Lays out the back-to-path page, moves its settings between the controls and the profile item,
 * and composes the macro in the preview. The controls exist only after the first showEvent, so
 * init(), accept() and generate() test `built` before they touch one. generate() works from the
 * controls and not from the item, so edits not yet stored already show in the macro. The axis
 * boxes, the stored letters and the variables from #5461 on share one index, X = 0 to V = 7, and
 * must keep the same order.
 */
#include <measure/wizards/k2tabbacktopath.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace back_to_path
{

const char ItemName[] = "macro-config-back-to-path";
// The axis letters in the order of the boxes; the stored paths are their lower case.
const char Axes[] = "XYZABCUVW";

ZelCNC *backToPathCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The one name table that init() decodes the stored list with and accept() encodes it with, built
// on the first call.
const MacroNameList &backToPathNames()
{
    static const MacroNameList names({QLatin1String(K2TabBackToPath::DefaultMacroName)},
                                     MacroNameList::TypedNameKept);
    return names;
}

// The lower-case letters of the checked boxes.
QString checkedAxes(QCheckBox *const (&boxes)[8])
{
    // The letters follow the order of the boxes, not the order of checking: X, Z and A give "xza".
    QString letters;
    for (int axis = 0; axis < 8; ++axis)
        if (boxes[axis]->isChecked())
            letters += QChar(QLatin1Char(Axes[axis])).toLower();
    return letters;
}

// "G90 G0 " and a term for each checked axis; empty when none is checked.
QString returnMove(QCheckBox *const (&boxes)[8])
{
    // The variable number is 5461 plus the box index, so X and Z checked give "G90 G0 X [#5461] Z
    // [#5463] ".
    QString line;
    for (int axis = 0; axis < 8; ++axis)
        if (boxes[axis]->isChecked())
            line += QString::asprintf("%c [#%d] ", Axes[axis], 5461 + axis);
    return line.isEmpty() ? line : QStringLiteral("G90 G0 ") + line;
}

} // namespace back_to_path

K2TabBackToPath::K2TabBackToPath(QWidget *parent) : SWidget(parent) {}

void K2TabBackToPath::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (built)
        return;
    // Set before the two calls, because init() returns at once while it is false.
    built = true;
    buildLayout();
    init();
}

void K2TabBackToPath::buildLayout()
{
    const auto label = [this](const QString &text) {
        auto *made = new SLabel(text, page);
        made->setFixedWidth(200);
        made->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        made->setWordWrap(true);
        return made;
    };
    const auto lineEdit = [this](int width) {
        auto *field = new QLineEdit(page);
        field->setFixedWidth(width);
        return field;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    liftGroup = new QButtonGroup(this);
    liftGroup->setExclusive(true);
    // QT_TR_NOOP only marks the texts for the translation tools; the tr() in the loop looks them
    // up at run time.
    const std::pair<int, const char *> lifts[] = {
        {LiftToTop, QT_TR_NOOP("Lift To The Top")},
        {LiftIncremental, QT_TR_NOOP("Lift Incremental")},
        {LiftAbsolute, QT_TR_NOOP("Lift Absolute")},
        {NoLift, QT_TR_NOOP("No Lift")},
    };
    for (const auto &lift : lifts) {
        // The group id also sets the grid row: LiftToTop = 1 lands in row 0 and NoLift = 4 in row
        // 3. Renumbering the ids would move the rows, and the lift height has row 4.
        const int row = lift.first - 1;
        grid->addWidget(label(tr(lift.second)), row, 0, left);
        auto *box = new QCheckBox(page);
        liftGroup->addButton(box, lift.first);
        grid->addWidget(box, row, 1, left);
    }
    grid->addWidget(label(tr("Lift Height")), 4, 0, left);
    liftHeight = lineEdit(150);
    grid->addWidget(liftHeight, 4, 1, left);
    const auto axisRow = [&](int row, QCheckBox *(&boxes)[8]) {
        // Row 5 is labelled #1 and row 6 is labelled #2.
        grid->addWidget(label(tr("Back to path move") + QStringLiteral(" #%1").arg(row - 4)), row,
                        0, left);
        auto *line = new QHBoxLayout;
        for (int axis = 0; axis < 8; ++axis) {
            boxes[axis] = new QCheckBox(QString(QLatin1Char(back_to_path::Axes[axis])), page);
            line->addWidget(boxes[axis]);
        }
        line->addStretch(1);
        grid->addLayout(line, row, 1, 1, 2);
    };
    axisRow(5, move1);
    axisRow(6, move2);
    grid->addWidget(label(tr("Move down")), 7, 0, left);
    moveDown = new QCheckBox(page);
    grid->addWidget(moveDown, 7, 1, left);
    grid->addWidget(label(tr("Move down gap")), 8, 0, left);
    moveDownGap = lineEdit(150);
    grid->addWidget(moveDownGap, 8, 1, left);
    grid->addWidget(label(tr("Move down speed")), 9, 0, left);
    moveDownSpeed = lineEdit(150);
    grid->addWidget(moveDownSpeed, 9, 1, left);
    const auto textRow = [&](int row, const QString &text) {
        // Label and field share one layout across both columns, so the wide field does not stretch
        // the column of check boxes.
        auto *line = new QHBoxLayout;
        line->addWidget(label(text));
        QLineEdit *field = lineEdit(250);
        line->addWidget(field);
        line->addStretch(1);
        grid->addLayout(line, row, 0, 1, 2);
        return field;
    };
    header = textRow(10, tr("Macro header"));
    footer = textRow(11, tr("Macro footer"));
    grid->addWidget(label(tr("Macro filename")), 12, 0, left);
    // The name box, the two buttons and the preview are fields inherited from the base, which this
    // function fills for the page.
    macroName = new KomboBox(page);
    macroName->setEditable(true);
    macroName->setFixedWidth(200);
    grid->addWidget(macroName, 12, 1, left);
    auto *defaultLabel = new SLabel(
        tr("(*)default is") + QStringLiteral(": ") + QLatin1String(DefaultMacroName), page);
    defaultLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(defaultLabel, 13, 1, 1, 2);
    generateButton = new QPushButton(tr("Generate Macro"), page);
    generateButton->setFixedSize(180, 32);
    grid->addWidget(generateButton, 14, 0, left);
    saveButton = new QPushButton(tr("Save macro"), page);
    saveButton->setFixedSize(180, 32);
    grid->addWidget(saveButton, 14, 1, 1, 2, Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(new SLabel(tr("Macro preview"), page), 0, 3);
    preview = makePreview(page);
    // The preview spans rows 1 to 15. Row 15 holds no other control and takes the spare height,
    // which keeps the rows on the left together at the top.
    grid->addWidget(preview, 1, 3, 15, 1);
    grid->setRowStretch(15, 1);
    grid->setColumnStretch(3, 1);

    // Connected before init() loads the item, so a lift choice checked there already passes
    // through changeLift().
    connect(liftGroup, &QButtonGroup::idToggled, this, &K2TabBackToPath::changeLift);
    connect(moveDown, &QCheckBox::stateChanged, this, &K2TabBackToPath::changedMoveDown);
    connect(generateButton, &QPushButton::pressed, this, &K2TabBackToPath::generate);
    connect(saveButton, &QPushButton::pressed, this, &SWidget::saveMacro1);
}

void K2TabBackToPath::changeLift()
{
    // The group signals the box switched off as well as the one switched on, so the choice is read
    // from the group and not from the signal.
    const int lift = liftGroup->checkedId();
    liftHeight->setEnabled(lift != LiftToTop && lift != NoLift);
}

void K2TabBackToPath::changedMoveDown()
{
    // Only editing is locked. The texts stay in the fields and accept() still stores them, while
    // generate() skips them when the box is unchecked.
    moveDownGap->setEnabled(moveDown->isChecked());
    moveDownSpeed->setEnabled(moveDown->isChecked());
}

void K2TabBackToPath::init()
{
    ZelCNC *cnc = back_to_path::backToPathCore();
    if (!built || !cnc)
        return;
    KXmlItem *item = cnc->getItem(QLatin1String(back_to_path::ItemName));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the default
        // macro name, so that Generate and Save have a file to write.
        if (macroName->count() == 0) {
            // Guarded by the count, so a repeated call does not add the names twice.
            macroName->addItems(back_to_path::backToPathNames().names(QString()));
            macroName->setCurrentIndex(0);
        }
        return;
    }
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    // These words must match the ones accept() writes; "safe" is the stored word for the
    // incremental lift. An unknown word leaves the group as it was.
    const std::pair<const char *, int> lifts[] = {
        {"top", LiftToTop}, {"safe", LiftIncremental}, {"absolute", LiftAbsolute}, {"no", NoLift}};
    for (const auto &lift : lifts)
        if (text("move-up") == QLatin1String(lift.first))
            liftGroup->button(lift.second)->setChecked(true);
    liftHeight->setText(text("move-up-length"));
    moveDown->setChecked(text("move-down") == QLatin1String("yes"));
    moveDownGap->setText(text("move-down-gap"));
    moveDownSpeed->setText(text("move-down-speed"));
    header->setText(text("header"));
    footer->setText(text("footer"));
    // Only checks boxes and never clears one, which relies on them starting unchecked. Case and
    // order of the letters do not matter: "ZX" and "xz" both check X and Z.
    const auto checkAxes = [](const QString &path, QCheckBox *(&boxes)[8]) {
        const QString letters = path.toLower();
        for (int axis = 0; axis < 8; ++axis)
            if (letters.contains(QChar(QLatin1Char(back_to_path::Axes[axis])).toLower()))
                boxes[axis]->setChecked(true);
    };
    checkAxes(text("path1"), move1);
    checkAxes(text("path2"), move2);
    macroName->addItems(back_to_path::backToPathNames().names(text("macros")));
    // The index refers to the filled list, so the names have to be added first. With three names,
    // "1" selects the second and "7" selects none; a negative or unreadable value falls back to
    // finding the default name.
    bool ok = false;
    const int chosen = text("macro").toInt(&ok);
    macroName->setCurrentIndex(ok && chosen >= 0
                                   ? (chosen < macroName->count() ? chosen : -1)
                                   : macroName->findText(QLatin1String(DefaultMacroName)));
}

void K2TabBackToPath::accept()
{
    ZelCNC *cnc = back_to_path::backToPathCore();
    if (!built || !isVisible() || !cnc)
        return;
    KXmlItem *item = cnc->addItem(QLatin1String(back_to_path::ItemName), QStringLiteral("-"));
    if (!item)
        return;
    // Values are stored as text under the names init() reads, so a name changed here has to change
    // there too. Header and footer are simplified when stored: line breaks and runs of blanks
    // become single blanks.
    const auto set = [item](const char *name, const QString &value) {
        item->setAttribute(QLatin1String(name), value);
    };
    const int lift = liftGroup->checkedId();
    set("move-up", lift == LiftToTop         ? QStringLiteral("top")
                   : lift == LiftIncremental ? QStringLiteral("safe")
                   : lift == LiftAbsolute    ? QStringLiteral("absolute")
                                             : QStringLiteral("no"));
    set("move-up-length", liftHeight->text());
    set("move-down-gap", moveDownGap->text());
    set("move-down-speed", moveDownSpeed->text());
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    set("move-down", moveDown->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"));
    set("path1", back_to_path::checkedAxes(move1));
    set("path2", back_to_path::checkedAxes(move2));
    // The whole list is stored along with the selection, because "macro" holds an index and not a
    // name.
    QStringList entries;
    for (int i = 0; i < macroName->count(); ++i)
        entries << macroName->itemText(i);
    set("macros", back_to_path::backToPathNames().encode(entries, macroName->currentText()));
    set("macro", QString::number(macroName->currentIndex()));
}

void K2TabBackToPath::generate()
{
    if (!built)
        return;
    // The name does not enter the macro text; filling it in here gives a later save a name to use.
    if (macroName->currentText().isEmpty())
        macroName->setCurrentIndex(0);
    // Unlike init() and accept(), this goes on without a core object, and then selects G21.
    ZelCNC *cnc = back_to_path::backToPathCore();
    QStringList lines = MacroText::splitLines(header->text());
    // The unit mode goes into register 899 before G20 or G21 changes it, and the closing G[#899]
    // line brings it back. Saving it after the switch would restore the wrong mode. The typed
    // heights, gap and speed are thus read in the display's units.
    lines << QStringLiteral("(Move back to toolpath)")
          << QStringLiteral("(5461...5466)-Destination point)")
          << QStringLiteral("(5421...5428)-Work area min point)")
          << QStringLiteral("(5431...5438)-Work area max point)")
          << QStringLiteral("G10 L81 P899 Q4006 (Store Currrent Unit in register 899)")
          << (cnc && cnc->inchDisplay() ? QStringLiteral("G20") : QStringLiteral("G21"));
    const int lift = liftGroup->checkedId();
    // An incremental or absolute height that is no number yields no lift line at all, rather than
    // a broken one.
    const bool heightIsNumber = MacroText::readsAsNumber(liftHeight->text());
    // The top is approached in machine coordinates (G53) and stops 0.5 short of the Z maximum, in
    // the units selected above: with #5433 at 100 the target is 99.5.
    if (lift == LiftToTop)
        lines << QStringLiteral("(Lift tool up to The Machine Top Position)")
              << QStringLiteral("N01 G90 G53 G0 Z[#5433 - 0.5]");
    else if (lift == LiftIncremental && heightIsNumber)
        lines << QStringLiteral("(Lift tool up to safe position:incremental)")
              << QStringLiteral("N01 G91 G0 Z ") + liftHeight->text();
    else if (lift != LiftIncremental && lift != NoLift && heightIsNumber)
        lines << QStringLiteral("(Lift tool up to safe position:absolute)")
              << QStringLiteral("N01 G90 G0 Z ") + liftHeight->text();
    lines << QStringLiteral("(Move to toolpath position)");
    // Two separate lines, so the axes of the first move arrive before those of the second set off.
    // A move without a checked axis writes no line.
    for (const QString &move : {back_to_path::returnMove(move1), back_to_path::returnMove(move2)})
        if (!move.isEmpty())
            lines << move;
    if (moveDown->isChecked()) {
        // A gap of "5" gives "Z [ #5463 + 5 ]"; an empty, unreadable, zero or negative gap goes
        // down to the stop point itself. The typed text is inserted, not the parsed number.
        double gap = 0;
        QString line = MacroText::readsAsNumber(moveDownGap->text(), &gap) && gap > 0
                           ? QStringLiteral("G90 G0 Z [ #5463 + %1 ]").arg(moveDownGap->text())
                           : QStringLiteral("G90 G0 Z [ #5463 ]");
        // Without a readable speed the line carries no F word.
        if (MacroText::readsAsNumber(moveDownSpeed->text()))
            line += QStringLiteral(" F") + moveDownSpeed->text();
        lines << line;
    }
    lines << MacroText::splitLines(footer->text());
    // The footer's lines come before this, so they still run in the selected units. M02 ends the
    // program and has to stay last, as a line after it would not run.
    lines << QStringLiteral("G[#899] (Restore Units)") << QStringLiteral("M02");
    QString text;
    for (const QString &line : qAsConst(lines))
        text += line + QStringLiteral("\r\n");
    // Replaces the whole preview, so nothing of an earlier macro remains.
    preview->setPlainText(text);
}
