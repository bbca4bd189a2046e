/*
 * Builds the controls of a settings page, moves their values to and from one profile item, and
 * turns them into the text of a homing macro for X and Y. The first show creates the controls and
 * loads the item; until then init, accept, generate and macroText return early, because the
 * control pointers are still null. Loading and storing need the machine object, while the macro
 * text can be built without it. Generating only fills the preview, so writing a macro file takes
 * the separate save button, which is wired to the base class.
 */
#include <measure/wizards/k2tabhomingxy.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <measure/wizards/macropagefields.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace
{

const char XYHomingItem[] = "macro-config-xy-homing";

ZelCNC *xyHomingCore()
{
    // Gives null when the global object is absent or is not a ZelCNC, so each caller tests the
    // result before using it.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

const MacroNameList &xyHomingNames()
{
    // Built once, on the first call, and shared by init and accept, so names are decoded and
    // encoded by the same rules.
    static const MacroNameList names(
        {QStringLiteral("M131"), QStringLiteral("M132"), QStringLiteral("M133"),
         QStringLiteral("M134"), QStringLiteral("M135"), QStringLiteral("M136")},
        MacroNameList::TypedNameKept, MacroNameList::EntriesUpperCased);
    return names;
}

// A number of the macro: fixed-point with six decimals.
QString xyNumber(double value)
{
    // QString::number ignores the user's locale, so the decimal separator is a point whatever the
    // system language; 5 becomes "5.000000".
    return QString::number(value, 'f', 6);
}

} // namespace

K2TabHomingXY::K2TabHomingXY(QWidget *parent) : SWidget(parent) {}

void K2TabHomingXY::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (built)
        return;
    // Must be set before init, which returns at once while it is false and would leave the new
    // controls unloaded.
    built = true;
    buildLayout();
    init();
}

void K2TabHomingXY::buildLayout()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto label = [this, left](const QString &text) {
        auto *made = new SLabel(text, page);
        made->setAlignment(left);
        made->setWordWrap(true);
        made->setMinimumWidth(160);
        return made;
    };
    const auto directionBox = [this]() {
        auto *box = new KomboBox(page);
        box->addItems({QStringLiteral("-"), QStringLiteral("+")});
        return box;
    };
    const auto inputBox = [this]() {
        auto *box = new QSpinBox(page);
        // The upper bound keeps an input number within one byte, which macroText relies on when it
        // packs both inputs into one P word.
        box->setRange(0, 159);
        return box;
    };
    // Puts several controls into one grid cell; the trailing stretch keeps them together at the
    // left.
    const auto side = [this, left](int row, std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        for (QWidget *widget : widgets)
            line->addWidget(widget);
        line->addStretch(1);
        grid->addLayout(line, row, 1, left);
    };

    grid->setColumnMinimumWidth(0, 100);
    grid->addWidget(label(tr("Move Direction X , Y")), 0, 0, left);
    directionX = directionBox();
    directionY = directionBox();
    side(0, {directionX, directionY});
    grid->addWidget(label(tr("Sensors number X, Y")), 1, 0, left);
    inputX = inputBox();
    inputY = inputBox();
    sensorType = new KomboBox(page);
    sensorType->addItems({tr("Both normally opened"), tr("Both normally closed")});
    sensorType->setFixedWidth(140);
    side(1, {inputX, inputY, sensorType});
    grid->addWidget(label(tr("Ignore Limits while align")), 2, 0, left);
    ignoreLimits = new QCheckBox(page);
    grid->addWidget(ignoreLimits, 2, 1, left);
    grid->setRowMinimumHeight(2, 30);
    grid->addWidget(label(tr("Move distance")), 3, 0, left);
    moveLength = new QLineEdit(page);
    moveLength->setMinimumWidth(140);
    grid->addWidget(moveLength, 3, 1, left);
    grid->setRowMinimumHeight(3, 30);
    grid->addWidget(label(tr("Gap")), 4, 0, left);
    gap = new QLineEdit(page);
    grid->addWidget(gap, 4, 1, left);
    grid->addWidget(label(tr("Speed")), 5, 0, left);
    speed = new QLineEdit(page);
    grid->addWidget(speed, 5, 1, left);
    // The row spans columns 0 and 1, so the text field gets more room than a single cell; the new
    // field is returned for the caller to keep.
    const auto textRow = [this, &label](int row, const QString &text) {
        auto *line = new QHBoxLayout;
        line->addWidget(label(text));
        auto *field = new QLineEdit(page);
        line->addWidget(field, 1);
        grid->addLayout(line, row, 0, 1, 2);
        return field;
    };
    header = textRow(6, tr("Macro header"));
    footer = textRow(7, tr("Macro footer"));
    grid->addWidget(label(tr("Macro filename")), 8, 0, left);
    macroName = new KomboBox(page);
    macroName->setEditable(true);
    macroName->setMinimumWidth(140);
    grid->addWidget(macroName, 8, 1, left);
    generateButton = new QPushButton(tr("Generate Macro"), page);
    generateButton->setFixedSize(180, 32);
    grid->addWidget(generateButton, 9, 0, Qt::AlignLeft);
    saveButton = new QPushButton(tr("Save macro"), page);
    saveButton->setFixedSize(180, 32);
    grid->addWidget(saveButton, 9, 1, Qt::AlignRight);
    grid->setRowMinimumHeight(9, 30);

    SLabel *previewLabel = label(tr("Macro preview"));
    previewLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(previewLabel, 0, 3);
    preview = makePreview(page);
    preview->setMinimumWidth(300);
    // Spans rows 1 to 9, beside all settings below the first row; row 10 is empty and takes the
    // spare height.
    grid->addWidget(preview, 1, 3, 9, 1);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(3, 1);

    connect(generateButton, &QPushButton::pressed, this, &K2TabHomingXY::generate);
    connect(saveButton, &QPushButton::pressed, this, &SWidget::saveMacro1);
}

void K2TabHomingXY::init()
{
    ZelCNC *cnc = xyHomingCore();
    if (!built || !cnc)
        return;
    KXmlItem *item = cnc->getItem(QLatin1String(XYHomingItem));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the default
        // macro names, so that Save has a file to write; the other controls keep their content.
        if (macroName->count() == 0) {
            macroName->addItems(xyHomingNames().defaults());
            macroName->setCurrentIndex(0);
        }
        return;
    }
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    header->setText(text("header"));
    footer->setText(text("footer"));
    // Only a stored "+" selects entry 1; any other text, an empty one included, selects "-".
    directionX->setCurrentIndex(text("direction-x") == QLatin1String("+") ? 1 : 0);
    directionY->setCurrentIndex(text("direction-y") == QLatin1String("+") ? 1 : 0);
    MacroPageFields::loadInput(inputX, text("input-x"));
    MacroPageFields::loadInput(inputY, text("input-y"));
    sensorType->setCurrentIndex(text("pins") == QLatin1String("closed") ? 1 : 0);
    ignoreLimits->setChecked(text("ignore-limits") == QLatin1String("yes"));
    MacroPageFields::loadNumber(moveLength, text("move-length"));
    MacroPageFields::loadNumber(gap, text("gap"));
    MacroPageFields::loadNumber(speed, text("speed"));
    // The page loads once, at its first show, into an empty list.
    macroName->clear();
    macroName->addItems(xyHomingNames().names(text("macros")));
    // The item's own value is the index of the chosen name. An index past the end of the list
    // selects nothing: with six names, a stored 6 becomes -1.
    const int chosen = iround(item->Value);
    macroName->setCurrentIndex(chosen < macroName->count() ? chosen : -1);
}

void K2TabHomingXY::accept()
{
    ZelCNC *cnc = xyHomingCore();
    // Before the first show there are no controls to read, and a hidden page must not overwrite
    // the stored settings.
    if (!built || !isVisible() || !cnc)
        return;
    // The gantry alignment page proposes the same macro names; storing this page retires its
    // settings.
    for (const char letter : {'x', 'y', 'z', 'a', 'b', 'c'})
        cnc->removeItem(QStringLiteral("macro-config-gantry-align-") + QLatin1Char(letter));
    // The chosen index becomes the item's value, which init reads back; all other settings are
    // attributes of the same item.
    KXmlItem *item = cnc->addItem(QLatin1String(XYHomingItem), macroName->currentIndex());
    if (!item)
        return;
    const auto set = [item](const char *name, const QString &value) {
        item->setAttribute(QLatin1String(name), value);
    };
    const auto setNumber = [item](const char *name, const QLineEdit *field) {
        MacroPageFields::storeNumber(item, name, field);
    };
    const auto sign = [](const KomboBox *box) {
        return box->currentText() == QLatin1String("+") ? QStringLiteral("+") : QStringLiteral("-");
    };
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    set("direction-x", sign(directionX));
    set("direction-y", sign(directionY));
    set("input-x", QString::number(inputX->value()));
    set("input-y", QString::number(inputY->value()));
    set("pins", MacroPageFields::openedClosed(sensorType));
    set("ignore-limits", MacroPageFields::yesNo(ignoreLimits));
    setNumber("move-length", moveLength);
    setNumber("gap", gap);
    setNumber("speed", speed);
    set("macros",
        xyHomingNames().encode(MacroPageFields::entries(macroName), macroName->currentText()));
}

void K2TabHomingXY::generate()
{
    if (!built)
        return;
    // With no name entered the first entry is taken, so a following save has a name to use; a
    // typed name stays.
    if (macroName->currentText().isEmpty())
        macroName->setCurrentIndex(0);
    preview->setPlainText(macroText());
}

// Besides building the text, this can change the page: a gap that does not read as a number is
// replaced by 0 in its field.
QString K2TabHomingXY::macroText()
{
    if (!built)
        return QString();
    ZelCNC *cnc = xyHomingCore();
    // The direction becomes a factor of 1 or -1, so one distance serves both ways and the gap move
    // only has to negate it.
    const double dx = directionX->currentText() == QLatin1String("+") ? 1 : -1;
    const double dy = directionY->currentText() == QLatin1String("+") ? 1 : -1;
    const double s = MacroPageFields::numberOr(moveLength, 1000);
    // Without a machine object there is no rapid speed to ask for, so a small positive value
    // stands in.
    const double rapid = cnc ? cnc->rapidSpeed4F(0) : 0.001;
    const double v = MacroPageFields::numberOr(speed, rapid, xyNumber(rapid));
    const int a = inputX->value();
    const int b = inputY->value();
    // Any selection other than the second entry, even none, counts as normally opened.
    const int t = sensorType->currentIndex() == 1 ? 1 : 0;
    double q = 0;
    const bool hasGap = MacroText::readsAsNumber(gap->text(), &q);
    if (!hasGap)
        gap->setText(QStringLiteral("0"));

    QStringList lines = MacroText::splitLines(header->text());
    // Adds lines only when the box is ticked, so the calls with 1 and 0 either both add lines or
    // both add none. The first must come before the first move and the second after the last.
    const auto limits = [this, &lines](int on) {
        if (ignoreLimits->isChecked())
            lines << MacroPageFields::ignoreLimitsLines(on);
    };
    const QString feed = QStringLiteral(" F") + xyNumber(v);
    limits(1);
    // Both inputs share the P word, X in the low byte and Y in the high byte. With X input 3, Y
    // input 4 and closed sensors this gives "M90 L257 P1027".
    lines << QString::asprintf("M90 L%d P%d", 256 + t, b * 256 + a);
    // The move is relative, and the distance is how far the axes may travel. With distance 1000, X
    // "-" and Y "+", the line starts "G91 G0 X-1000.000000 Y1000.000000".
    lines << QStringLiteral("G91 G0 X") + xyNumber(dx * s) + QStringLiteral(" Y") +
                 xyNumber(dy * s) + feed;
    lines << QStringLiteral("G04 P0.1");
    // Names the X input alone for the X move that follows; the same pair of lines is then written
    // for Y.
    lines << QString::asprintf("M88 L%d P%d", t, a);
    lines << QStringLiteral("G91 G0 X") + xyNumber(dx * s) + feed;
    lines << QStringLiteral("G04 P0.1");
    lines << QString::asprintf("M88 L%d P%d", t, b);
    lines << QStringLiteral("G91 G0 Y") + xyNumber(dy * s) + feed;
    lines << QStringLiteral("G04 P0.1");
    // Moves away from the sensors, opposite to the homing direction: X "-" with gap 5 gives
    // X5.000000. A zero, negative or tiny gap of up to 0.001 writes no move.
    if (hasGap && q > 0.001)
        lines << QStringLiteral("G91 G0 X") + xyNumber(-dx * q) + QStringLiteral(" Y") +
                     xyNumber(-dy * q) + feed;
    // Comes after the gap move, so that move still runs with limits ignored, and before the
    // footer, whose lines run after the setting is switched back.
    limits(0);
    lines << MacroText::splitLines(footer->text());
    return MacroPageFields::crLfText(lines);
}
