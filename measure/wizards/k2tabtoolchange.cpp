/*
 * Turns the fields of a settings page into tool change macro text and keeps them in the profile.
 * The first show sets built, makes the controls and lets init fill them; accept writes them back
 * under the same attribute names, so the two must change together. generate checks the speeds,
 * frames the body for the chosen changer with the header and footer lines and puts the result into
 * the preview. The body comes from a ToolChangeMacro that macro() fills from the controls, not
 * from the profile, so unsaved edits count.
 */
#include <measure/wizards/k2tabtoolchange.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/macrogen/macronamelist.h>
#include <measure/macrogen/macrotext.h>
#include <measure/macrogen/toolchangemacro.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace
{

const char ItemName[] = "macro-config-atc-toolchange";
const char DefaultName[] = "M6";
// The length from which an attribute's text reads back empty.
constexpr int LongestAttribute = 2048;

// Gives null when the global is unset or is not a ZelCNC; init and accept then return early, while
// macro() still works.
ZelCNC *toolChangeCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Built on the first call and shared by init and accept, so that the names are decoded and encoded
// by one list with the same default and the same mode.
const MacroNameList &toolChangeNames()
{
    static const MacroNameList names({QLatin1String(DefaultName)}, MacroNameList::TypedNameKept);
    return names;
}

} // namespace

K2TabToolchange::K2TabToolchange(QWidget *parent) : SWidget(parent) {}

void K2TabToolchange::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (built)
        return;
    // Must be set before init runs, because init returns at once while built is false. It also
    // keeps a later show from making a second set of controls.
    built = true;
    buildLayout();
    init();
}

void K2TabToolchange::buildLayout()
{
    // A wrapped label may break a long translated text over several lines but keeps a width of at
    // least 200; the ATC type label opts out of both.
    const auto label = [this](const QString &text, bool wrapped = true) {
        auto *made = new SLabel(text, page);
        made->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (wrapped) {
            made->setWordWrap(true);
            made->setMinimumWidth(200);
        }
        return made;
    };
    const auto axisLabel = [this](const char *text) {
        auto *made = new SLabel(QLatin1String(text), page);
        made->setFixedWidth(30);
        return made;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto row = [this, &label, left](int at, const QString &text, QWidget *control) {
        grid->addWidget(label(text), at, 0, left);
        grid->addWidget(control, at, 1, 1, 2, left);
    };

    grid->addWidget(label(tr("ATC type"), false), 0, 0, left);
    atcType = new KomboBox(page);
    atcType->addItems(
        {tr("Linear ATC"), tr("Rotary ATC (DC motor)"), tr("Rotary ATC (Stepper/Servo motor)")});
    grid->addWidget(atcType, 0, 1, 1, 2, left);
    toolCount = new QSpinBox(page);
    toolCount->setRange(1, 64);
    row(1, tr("Number of tools in ATC"), toolCount);
    manualChange = new QCheckBox(page);
    row(2, tr("Manual toolchange for rest of tools"), manualChange);
    unitsHandler = new QCheckBox(page);
    row(3, tr("G20/G21 Handler(Experimental)"), unitsHandler);

    // These rows are made by hand rather than through row, because their labels must also go into
    // m_rotaryWidgets to be hidden together with the fields.
    SLabel *rotationLabel = label(tr("Rotation Speed"));
    grid->addWidget(rotationLabel, 4, 0, left);
    rotationSpeed = new QLineEdit(page);
    grid->addWidget(rotationSpeed, 4, 1, 1, 2, left);
    SLabel *genevaLabel = label(tr("Geneva mechanism"));
    grid->addWidget(genevaLabel, 5, 0, left);
    geneva = new QCheckBox(page);
    grid->addWidget(geneva, 5, 1, 1, 2, left);
    SLabel *holderLabel = label(tr("Tool Holder position"));
    grid->addWidget(holderLabel, 7, 0, left);
    m_rotaryWidgets << rotationLabel << rotationSpeed << genevaLabel << geneva << holderLabel;
    // Takes the addresses of the members, since the controls do not exist yet, and fills them in.
    // A null box means the axis has no tick box, as for Z, whose text macro() passes on without a
    // flag.
    const auto holderRow = [&](int at, const char *axis, QCheckBox **box, QLineEdit **field) {
        auto *line = new QHBoxLayout;
        SLabel *name = axisLabel(axis);
        line->addWidget(name);
        m_rotaryWidgets << name;
        if (box) {
            *box = new QCheckBox(page);
            line->addWidget(*box);
            m_rotaryWidgets << *box;
        }
        *field = new QLineEdit(page);
        line->addWidget(*field);
        m_rotaryWidgets << *field;
        grid->addLayout(line, at, 1, 1, 2, left);
    };
    holderRow(7, "X:", &holderXBox, &holderX);
    holderRow(8, "Y:", &holderYBox, &holderY);
    holderRow(9, "Z:", nullptr, &holderZ);

    grid->addWidget(label(tr("Unload offset")), 10, 0, left);
    const auto offsetRow = [&](int at, const char *axis) {
        auto *line = new QHBoxLayout;
        line->addWidget(axisLabel(axis));
        auto *field = new QLineEdit(page);
        line->addWidget(field);
        grid->addLayout(line, at, 1, 1, 2, left);
        return field;
    };
    unloadX = offsetRow(10, "X:");
    unloadY = offsetRow(11, "Y:");
    unloadZ = offsetRow(12, "Z:");
    const auto speedRow = [&](int at, const QString &text, QLineEdit **fast, QLineEdit **slow) {
        grid->addWidget(label(text), at, 0, left);
        auto *line = new QHBoxLayout;
        *fast = new QLineEdit(page);
        *slow = new QLineEdit(page);
        line->addWidget(*fast);
        line->addWidget(*slow);
        grid->addLayout(line, at, 1, left);
    };
    speedRow(13, tr("Speed XY / slow"), &speedXY, &speedXYSlow);
    speedRow(14, tr("Speed Z / slow"), &speedZ, &speedZSlow);
    grid->addWidget(label(tr("Release Tool command sequence")), 15, 0, left);
    releaseSequence = new QLineEdit(page);
    grid->addWidget(releaseSequence, 15, 1, 1, 2);
    grid->addWidget(label(tr("Clamp Tool command sequence")), 16, 0, left);
    clampSequence = new QLineEdit(page);
    grid->addWidget(clampSequence, 16, 1, 1, 2);
    const auto textRow = [&](int at, const QString &text) {
        auto *line = new QHBoxLayout;
        line->addWidget(label(text));
        auto *field = new QLineEdit(page);
        line->addWidget(field, 1);
        grid->addLayout(line, at, 0, 1, 3);
        return field;
    };
    header = textRow(17, tr("Macro header"));
    footer = textRow(18, tr("Macro footer"));

    grid->addWidget(label(tr("Macro filename")), 19, 0, left);
    macroName = new KomboBox(page);
    macroName->setEditable(true);
    macroName->setMinimumWidth(100);
    grid->addWidget(macroName, 19, 1, 1, 2, left);
    SLabel *defaultLabel =
        label(tr("(*)default is") + QStringLiteral(": ") + QLatin1String(DefaultName));
    QFont italic = defaultLabel->font();
    italic.setItalic(true);
    defaultLabel->setFont(italic);
    grid->addWidget(defaultLabel, 20, 1, 1, 2, left);
    generateButton = new QPushButton(tr("Generate Macro"), page);
    generateButton->setFixedSize(180, 32);
    grid->addWidget(generateButton, 21, 0, Qt::AlignLeft);
    saveButton = new QPushButton(tr("Save macro"), page);
    saveButton->setFixedSize(180, 32);
    grid->addWidget(saveButton, 21, 1, Qt::AlignRight);

    SLabel *previewLabel = label(tr("Macro preview"));
    previewLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(previewLabel, 0, 3);
    preview = makePreview(page);
    grid->addWidget(preview, 1, 3, 22, 1);
    grid->setRowStretch(23, 1);
    grid->setColumnStretch(3, 1);

    // Filling atcType selected its first entry before the signal was connected, so the slot is
    // called by hand to hide the rotary fields. When init selects another type later, the
    // connection reaches the slot.
    atc_type_changed(0);
    connect(atcType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &K2TabToolchange::atc_type_changed);
    connect(generateButton, &QPushButton::pressed, this, &K2TabToolchange::generate);
    connect(saveButton, &QPushButton::pressed, this, &SWidget::saveMacro1);
}

// An index outside 0 to 2, such as the -1 of a box without a selection, leaves the visibility as
// it was. Types 1 and 2 show the same fields here, though speedsAreNumbers treats them
// differently.
void K2TabToolchange::atc_type_changed(int index)
{
    if (index < 0 || index > 2)
        return;
    for (QWidget *widget : qAsConst(m_rotaryWidgets))
        widget->setVisible(index != 0);
}

// Can only fill controls that exist, hence the test of built. The unload offsets come from their
// own items and are loaded even if the page's main item is absent.
void K2TabToolchange::init()
{
    ZelCNC *cnc = toolChangeCore();
    if (!built || !cnc)
        return;
    QLineEdit *offsets[] = {unloadX, unloadY, unloadZ};
    // Axis 0, 1 and 2 read the items for #5601, #5602 and #5603; a missing item leaves its field
    // unchanged.
    for (int axis = 0; axis < 3; ++axis)
        if (KXmlItem *item = cnc->getItem(QStringLiteral("cnc-gvariable-%1").arg(5601 + axis)))
            offsets[axis]->setText(MacroText::shortNumber(item->Value));
    KXmlItem *item = cnc->getItem(QLatin1String(ItemName));
    if (!item) {
        // A profile that never stored this page (the factory profile) still offers the default
        // macro name, so that Generate has a file to write; the other controls keep their
        // content.
        if (macroName->count() == 0) {
            macroName->addItems(toolChangeNames().names(QString()));
            macroName->setCurrentIndex(macroName->findText(QLatin1String(DefaultName)));
        }
        return;
    }
    const auto text = [item](const char *name) { return item->attribute(QLatin1String(name)); };
    const auto flag = [&text](const char *name) { return text(name) == QLatin1String("yes"); };
    bool ok = false;
    // A type that is not a number keeps the current choice instead of falling to 0, which toInt
    // returns on failure.
    const int type = text("atc-type").toInt(&ok);
    if (ok)
        atcType->setCurrentIndex(type);
    manualChange->setChecked(flag("manual-change"));
    unitsHandler->setChecked(flag("g20g21-handler"));
    header->setText(text("header"));
    footer->setText(text("footer"));
    speedXY->setText(text("speed-xy"));
    speedZ->setText(text("speed-z"));
    speedXYSlow->setText(text("speed-xy-slow"));
    speedZSlow->setText(text("speed-z-slow"));
    rotationSpeed->setText(text("speed-c"));
    geneva->setChecked(flag("geneva"));
    holderX->setText(text("th-position-x"));
    holderY->setText(text("th-position-y"));
    holderZ->setText(text("th-position-z"));
    // accept writes the ticked axes after a plus sign: "+x" ticks X and clears Y, "+" clears both.
    holderXBox->setChecked(text("th-position-axes").contains(QLatin1Char('x')));
    holderYBox->setChecked(text("th-position-axes").contains(QLatin1Char('y')));
    clampSequence->setText(text("tool-clamp"));
    releaseSequence->setText(text("tool-release"));
    const int tools = text("number-of-tools").toInt(&ok);
    if (ok)
        toolCount->setValue(tools);
    macroName->addItems(toolChangeNames().names(text("macros")));
    // With three names a stored 1 selects the second, a stored 3 or more selects nothing, and a
    // negative or unreadable index falls back to the default name. generate later replaces an
    // empty name with the first entry.
    const int chosen = text("macro").toInt(&ok);
    if (ok && chosen >= 0)
        macroName->setCurrentIndex(chosen < macroName->count() ? chosen : -1);
    else
        macroName->setCurrentIndex(macroName->findText(QLatin1String(DefaultName)));
}

// Writes in three parts: the current tool, the offsets and the page's attributes. If the main item
// cannot be had, the first two have already been stored.
void K2TabToolchange::accept()
{
    ZelCNC *cnc = toolChangeCore();
    if (!built || !isVisible() || !cnc)
        return;
    cnc->addItem(QStringLiteral("cnc-gvariable-5400"), cnc->getIVariable(5400));
    QLineEdit *offsets[] = {unloadX, unloadY, unloadZ};
    for (int axis = 0; axis < 3; ++axis) {
        double value = 0;
        // An empty or unreadable offset is skipped, so both the variable and its item keep their
        // former value; clearing the field does not set 0.
        if (!MacroText::readsAsNumber(offsets[axis]->text(), &value))
            continue;
        cnc->setGVariable(5601 + axis, value);
        cnc->addItem(QStringLiteral("cnc-gvariable-%1").arg(5601 + axis), value);
    }
    KXmlItem *item = cnc->addItem(QLatin1String(ItemName), atcType->currentIndex());
    if (!item)
        return;
    QStringList tooLong;
    // Overlong values are still handed to the item in full; their names are collected so that one
    // message at the end can list them. 2047 characters pass, 2048 are reported.
    const auto set = [item, &tooLong](const char *name, const QString &value) {
        if (value.size() >= LongestAttribute)
            tooLong << QLatin1String(name);
        item->setAttribute(QLatin1String(name), value);
    };
    const auto yesNo = [](const QCheckBox *box) {
        return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    };
    set("atc-type", QString::number(atcType->currentIndex()));
    set("manual-change", yesNo(manualChange));
    set("g20g21-handler", yesNo(unitsHandler));
    set("header", header->text().simplified());
    set("footer", footer->text().simplified());
    set("speed-xy", speedXY->text().simplified());
    set("speed-z", speedZ->text().simplified());
    set("speed-xy-slow", speedXYSlow->text().simplified());
    set("speed-z-slow", speedZSlow->text().simplified());
    set("speed-c", rotationSpeed->text().simplified());
    set("geneva", yesNo(geneva));
    set("th-position-x", holderX->text());
    set("th-position-y", holderY->text());
    set("th-position-z", holderZ->text());
    set("th-position-axes", QStringLiteral("+") +
                                (holderXBox->isChecked() ? QStringLiteral("x") : QString()) +
                                (holderYBox->isChecked() ? QStringLiteral("y") : QString()));
    set("tool-clamp", clampSequence->text().simplified());
    set("tool-release", releaseSequence->text().simplified());
    set("number-of-tools", QString::number(toolCount->value()));
    // The typed text goes to encode beside the entries, because an editable box can show a name
    // that is not among its items.
    QStringList entries;
    for (int i = 0; i < macroName->count(); ++i)
        entries << macroName->itemText(i);
    set("macros", toolChangeNames().encode(entries, macroName->currentText()));
    set("macro", QString::number(macroName->currentIndex()));
    if (!tooLong.isEmpty())
        kmessage(tr("Tool Change: %1 has 2048 characters or more and reads back empty at the "
                    "next start.")
                     .arg(tooLong.join(QStringLiteral(", "))),
                 1);
}

// Takes a snapshot of the controls as they stand, with texts untrimmed and unchecked; generate
// runs speedsAreNumbers before it. The unload offsets are not copied, as they are kept in #5601 to
// #5603, which accept sets.
ToolChangeMacro K2TabToolchange::macro() const
{
    ToolChangeMacro made;
    made.speedXY = speedXY->text();
    made.speedXYSlow = speedXYSlow->text();
    made.speedZ = speedZ->text();
    made.speedZSlow = speedZSlow->text();
    made.speedC = rotationSpeed->text();
    made.tools = toolCount->value();
    made.manualChange = manualChange->isChecked();
    made.unitsHandler = unitsHandler->isChecked();
    ZelCNC *cnc = toolChangeCore();
    // Without a core this is false, so a macro can still be generated.
    made.inch = cnc && cnc->inchDisplay() != 0;
    made.geneva = geneva->isChecked();
    made.holderX = holderXBox->isChecked();
    made.holderY = holderYBox->isChecked();
    made.holderXText = holderX->text();
    made.holderYText = holderY->text();
    made.holderZText = holderZ->text();
    made.release = releaseSequence->text();
    made.clamp = clampSequence->text();
    return made;
}

void K2TabToolchange::generateHeader(QString &text)
{
    macro().appendHeader(text);
}

void K2TabToolchange::generate4linear(QString &text)
{
    macro().appendLinear(text);
}

void K2TabToolchange::generate4rotary_dc(QString &text)
{
    qDebug() << "generate4rotary_dc: not implementer yet:" << text;
}

void K2TabToolchange::generate4rotary_stepper(QString &text)
{
    macro().appendRotaryStepper(text);
}

// Stops at the first bad field and names it, so several bad fields take several attempts. Type 1
// and an empty selection pass untested, as no speed goes into their text.
bool K2TabToolchange::speedsAreNumbers()
{
    const int type = atcType->currentIndex();
    if (type != 0 && type != 2)
        return true;
    // QT_TR_NOOP only marks the names for translation; tr() looks them up when the message is
    // built.
    const std::pair<QLineEdit *, const char *> fields[] = {
        {speedXY, QT_TR_NOOP("XY speed")},
        {speedXYSlow, QT_TR_NOOP("XY slow speed")},
        {speedZ, QT_TR_NOOP("Z speed")},
        {speedZSlow, QT_TR_NOOP("Z slow speed")},
        {rotationSpeed, QT_TR_NOOP("Rotation Speed")},
    };
    for (const auto &field : fields) {
        // The rotation field is hidden for the linear type, so it must not block generation there.
        if (field.first == rotationSpeed && type != 2)
            continue;
        if (!MacroText::readsAsNumber(field.first->text())) {
            // Both texts are filled in by one arg call, so a percent sign and digit typed into the
            // field are not taken for a placeholder.
            kmessage(tr("Tool Change: the %1 \"%2\" is not a number; no macro was generated.")
                         .arg(tr(field.second), field.first->text()),
                     1);
            return false;
        }
    }
    return true;
}

void K2TabToolchange::generate()
{
    if (!built)
        return;
    if (macroName->currentText().isEmpty())
        macroName->setCurrentIndex(0);
    if (!speedsAreNumbers())
        return;
    QString text;
    for (const QString &line : MacroText::splitLines(header->text()))
        text += line + QStringLiteral("\r\n");
    switch (atcType->currentIndex()) {
    case 0:
        generate4linear(text);
        break;
    case 1:
        generate4rotary_dc(text);
        break;
    case 2:
        generate4rotary_stepper(text);
        break;
    // Reached when no type is selected, index -1: the preview then gets the header and footer
    // lines without a body.
    default:
        qDebug() << "K2TabToolChange::generate():Unknown ATC type:" << atcType->currentIndex();
    }
    for (const QString &line : MacroText::splitLines(footer->text()))
        text += line + QStringLiteral("\r\n");
    preview->setPlainText(text);
}
