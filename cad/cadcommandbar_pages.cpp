/*
 * Builds the face, tangent and text pages and ties their widgets to the shared CADdata. Buttons
 * store a mode and light one of their group, while typed fields store a number if it can be read.
 * Tangent and text changes are then announced by signal, whereas face settings are only stored.
 * The text page has two sets of rectangles, and each resize picks one by the shape of the parent
 * widget. Its widgets must all be built before the first layout.
 */
#include <cad/cadcommandbar.h>

#include <cad/cadlogging.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QAbstractButton>
#include <QDir>
#include <QRect>
#include <QResizeEvent>

namespace
{

// One widget of the text page and its rectangles in the page, landscape and portrait.
struct TextPlace {
    QWidget *widget;
    QRect landscape;
    QRect portrait;
};

} // namespace

// The button starts at 0, 0 with its 25 by 25 size, so the caller has to place it afterwards; for
// the text page layoutTextBar does that. The slot runs on press, not on release.
KSvgButton *CADCommandBar::addImageButton(ZelItemsWidget *page, const QString &picture,
                                          void (CADCommandBar::*slot)())
{
    auto *button = new KSvgButton(page, nullptr);
    button->setImage(picture);
    page->putFlexWidget(button, 0, 0, 25, 25, false);
    connect(button, &QAbstractButton::pressed, this, slot);
    return button;
}

// Each group is a 45 wide button with its caption and field starting where the button ends, as in
// 130 + 45 = 175, and the field directly under the caption at 15 + 21 = 36.
void CADCommandBar::buildFacePage()
{
    const QString clear = QStringLiteral("transparent");
    chamferButton =
        addButton(faceBar, 5, 15, 45, 45, QStringLiteral("ucad/cad-face1"),
                  QStringLiteral("ucad/cad-face1-active"), &CADCommandBar::buttonChamfer);
    addText(faceBar, QStringLiteral("Chamfer"), 50, 15, 60, 21, false);
    chamferSizeField = addField(faceBar, 50, 36, 60, 21, clear, nullptr);
    connect(chamferSizeField, &KLabel::dataChanged, this, &CADCommandBar::changeChamfer);
    filletButton =
        addButton(faceBar, 130, 15, 45, 45, QStringLiteral("ucad/cad-fillet"),
                  QStringLiteral("ucad/cad-fillet-active"), &CADCommandBar::buttonFillet);
    addText(faceBar, QStringLiteral("Radius"), 175, 15, 60, 21, false);
    // The numbering is shifted against the buttons: this field belongs to filletButton and stores
    // CADdata.fillet1, while filletRadius2Field stands beside fillet1Button and stores
    // CADdata.fillet2.
    filletRadius1Field = addField(faceBar, 175, 36, 60, 21, clear, nullptr);
    connect(filletRadius1Field, &KLabel::dataChanged, this, &CADCommandBar::changeFilletRadius1);
    fillet1Button =
        addButton(faceBar, 250, 15, 45, 45, QStringLiteral("ucad/cad-fillet1"),
                  QStringLiteral("ucad/cad-fillet1-active"), &CADCommandBar::buttonFillet1);
    addText(faceBar, QStringLiteral("Radius"), 295, 15, 60, 21, false);
    filletRadius2Field = addField(faceBar, 295, 36, 60, 21, clear, nullptr);
    connect(filletRadius2Field, &KLabel::dataChanged, this, &CADCommandBar::changeFilletRadius2);
}

// From left to right the buttons stand for tangent_mode 1, 2 and 3, counted from 1 unlike the face
// and text modes.
void CADCommandBar::buildTangentPage()
{
    tangent1Button = addButton(
        tangentBar, 5, 15, 45, 45, QStringLiteral("ucad/cad-circles-tangent"),
        QStringLiteral("ucad/cad-circles-tangent-active"), &CADCommandBar::buttonTangent1);
    tangent2Button = addButton(
        tangentBar, 55, 15, 45, 45, QStringLiteral("ucad/cad-circles-tangent2"),
        QStringLiteral("ucad/cad-circles-tangent2-active"), &CADCommandBar::buttonTangent2);
    tangent3Button = addButton(
        tangentBar, 105, 15, 45, 45, QStringLiteral("ucad/cad-dot-arc-tangent"),
        QStringLiteral("ucad/cad-dot-arc-tangent-active"), &CADCommandBar::buttonTangent3);
}

// Creates the widgets and their connections; apart from the font caption and list they are made at
// 0, 0 and get their real places from layoutTextBar.
void CADCommandBar::buildTextPage()
{
    const QString black = QStringLiteral("black");
    fontLabel = addText(textBar, QStringLiteral("Font:"), 5, 13, 40, 21, false);
    fontList = new KomboBox(textBar);
    fontList->setFont(barFont);
    textBar->putFlexWidget(fontList, 50, 12, 295, 21, false);
    // This also fires when code changes the current entry, so filling the list or setting its
    // index can reach slotFontChanged just as a user's choice does.
    connect(fontList, &QComboBox::currentTextChanged, this, &CADCommandBar::slotFontChanged);
    // The lit picture is found by name: ucad/text-line needs a partner called
    // ucad/text-line-active.
    auto place = [this](const QString &picture, void (CADCommandBar::*slot)()) {
        return addButton(textBar, 0, 0, 45, 45, picture, picture + QStringLiteral("-active"), slot);
    };
    textLineButton = place(QStringLiteral("ucad/text-line"), &CADCommandBar::buttonCadTextLine);
    textArc1Button = place(QStringLiteral("ucad/text-arc1"), &CADCommandBar::buttonCadTextArc1);
    textArc2Button = place(QStringLiteral("ucad/text-arc2"), &CADCommandBar::buttonCadTextArc2);
    const QString plus = QStringLiteral("ucad/lead-plus");
    const QString minus = QStringLiteral("ucad/lead-minus");
    fontAngleLabel = addText(textBar, QStringLiteral("Angle:"), 0, 0, 60, 21, false);
    fontAngleField = addField(textBar, 0, 0, 60, 21, black, nullptr);
    connect(fontAngleField, &KLabel::dataChanged, this, &CADCommandBar::changeFontAngle);
    fontAngleMinusButton = addImageButton(textBar, minus, &CADCommandBar::slotFontAngleMinus);
    fontAnglePlusButton = addImageButton(textBar, plus, &CADCommandBar::slotFontAnglePlus);
    fontRadiusLabel = addText(textBar, QStringLiteral("Radius:"), 0, 0, 60, 21, false);
    fontRadiusField = addField(textBar, 0, 0, 60, 21, black, nullptr);
    connect(fontRadiusField, &KLabel::dataChanged, this, &CADCommandBar::changeFontRadius);
    fontRadiusMinusButton = addImageButton(textBar, minus, &CADCommandBar::slotFontRadiusMinus);
    fontRadiusPlusButton = addImageButton(textBar, plus, &CADCommandBar::slotFontRadisuPlus);
    fontSpaceField = addField(textBar, 0, 0, 60, 21, black, nullptr);
    connect(fontSpaceField, &KLabel::dataChanged, this, &CADCommandBar::changeFontSpace);
    fontSpaceMinusButton = addImageButton(textBar, minus, &CADCommandBar::slotFontSpaceMinus);
    fontSpacePlusButton = addImageButton(textBar, plus, &CADCommandBar::slotFontSpacePlus);
    fontSizeField = addField(textBar, 0, 0, 60, 21, black, nullptr);
    connect(fontSizeField, &KLabel::dataChanged, this, &CADCommandBar::changeFontSize);
    fontSizeMinusButton = addImageButton(textBar, minus, &CADCommandBar::slotFoontSizeMinus);
    fontSizePlusButton = addImageButton(textBar, plus, &CADCommandBar::slotFontSizePlus);
    // Has to follow the creation of the last widget, because the table in layoutTextBar copies the
    // member pointers at the time of the call.
    layoutTextBar(true);
    // At construction the page lies at 110, 2 with its landscape widgets.
    putFlexWidget(textBar, 110, 2, 700, 60, false);
}

// Gives each text page widget its rectangle for one orientation. A widget added in buildTextPage
// needs a row here, or it keeps its creation place.
void CADCommandBar::layoutTextBar(bool landscape)
{
    // The table is rebuilt on each call so that it holds the current pointers. In landscape the
    // last column ends at 675 + 25 = 700, the full page width; in portrait it ends at 565 + 25 =
    // 590, gained by a shorter font list, narrower fields and mode buttons 40 wide instead of 45.
    const TextPlace places[] = {
        {fontLabel, {5, 13, 40, 21}, {5, 13, 40, 21}},
        {fontList, {50, 12, 295, 21}, {50, 12, 235, 21}},
        {fontSpaceField, {50, 37, 60, 21}, {50, 37, 50, 21}},
        {fontSpaceMinusButton, {110, 36, 25, 25}, {100, 36, 25, 25}},
        {fontSpacePlusButton, {140, 36, 25, 25}, {125, 36, 25, 25}},
        {fontSizeField, {230, 37, 60, 21}, {185, 37, 50, 21}},
        {fontSizeMinusButton, {290, 36, 25, 25}, {235, 36, 25, 25}},
        {fontSizePlusButton, {320, 36, 25, 25}, {260, 36, 25, 25}},
        {textLineButton, {360, 12, 45, 45}, {290, 12, 40, 45}},
        {textArc1Button, {410, 12, 45, 45}, {335, 12, 40, 45}},
        {textArc2Button, {460, 12, 45, 45}, {380, 12, 40, 45}},
        {fontAngleLabel, {520, 12, 60, 21}, {420, 12, 60, 21}},
        {fontAngleField, {580, 12, 60, 21}, {480, 12, 50, 21}},
        {fontAngleMinusButton, {645, 8, 25, 25}, {535, 8, 25, 25}},
        {fontAnglePlusButton, {675, 8, 25, 25}, {565, 8, 25, 25}},
        {fontRadiusLabel, {520, 37, 60, 21}, {420, 37, 60, 21}},
        {fontRadiusField, {580, 37, 60, 21}, {480, 37, 50, 21}},
        {fontRadiusMinusButton, {645, 37, 25, 25}, {535, 37, 25, 25}},
        {fontRadiusPlusButton, {675, 37, 25, 25}, {565, 37, 25, 25}},
    };
    for (const TextPlace &place : places) {
        const QRect &r = landscape ? place.landscape : place.portrait;
        textBar->putFlexWidget(place.widget, r.x(), r.y(), r.width(), r.height(), false);
    }
}

// Orientation comes from the parent's size, not from the bar's own, and without a parent only the
// base handler runs. With a parent, textBar and its widgets must already exist.
void CADCommandBar::resizeEvent(QResizeEvent *event)
{
    if (QWidget *screen = parentWidget()) {
        qCDebug(lcCad) << "CADCommandBar::resizeEvent(QResizeEvent* e)" << screen->size();
        // The test is strict, so a square parent of 800 by 800 gets the portrait layout.
        const bool landscape = screen->height() < screen->width();
        textBar->setBgSkin(landscape ? QStringLiteral("ucad/skin-bar-text")
                                     : QStringLiteral("ucad/skin-bar-text-v"));
        // Hands over the page's present hidden state instead of a fixed value, since a resize may
        // come while another page is open.
        putFlexWidget(textBar, landscape ? 150 : 110, 2, 700, 60, textBar->isHidden());
        layoutTextBar(landscape);
    }
    // The base class handles the event last, when the new rectangles are already in place.
    ZelItemsWidget::resizeEvent(event);
}

// A null first argument matches no button in the group and so turns the whole group off;
// updateFontList relies on this.
void CADCommandBar::lightOne(KXButton *lit, std::initializer_list<KXButton *> group)
{
    for (KXButton *button : group)
        button->setValue(button == lit ? 1 : 0, true);
}

// Stores, then lights, then emits, so that a receiver reading CADdata finds the new mode. Pressing
// the button that is already lit emits again.
void CADCommandBar::chooseOne(int &setting, int value, KXButton *button,
                              std::initializer_list<KXButton *> group,
                              void (CADCommandBar::*signal)())
{
    setting = value;
    lightOne(button, group);
    // A Qt signal is an ordinary member function and emit expands to nothing, which is why a
    // signal can be passed in and called through a member pointer.
    emit(this->*signal)();
}

// Shows the stored chamfer_type on the buttons without changing it. The face buttons call it after
// storing, and switchCommandMode calls it when the page opens.
void CADCommandBar::updateFaceState()
{
    const int kind = CADdata.chamfer_type;
    // The value is about to be used as an array index; one outside 0 to 2 leaves the lights as
    // they were.
    if (kind < 0 || kind > 2)
        return;
    // The order is the meaning of chamfer_type: 0 chamfer, 1 fillet, 2 fillet1. It has to agree
    // with the numbers stored by the three button slots below.
    KXButton *const kinds[] = {chamferButton, filletButton, fillet1Button};
    lightOne(kinds[kind], {chamferButton, filletButton, fillet1Button});
}

// Like the other two face slots, it stores the type and emits nothing, so users of the setting
// have to read CADdata themselves.
void CADCommandBar::buttonChamfer()
{
    CADdata.chamfer_type = 0;
    updateFaceState();
}

void CADCommandBar::buttonFillet()
{
    CADdata.chamfer_type = 1;
    updateFaceState();
}

void CADCommandBar::buttonFillet1()
{
    CADdata.chamfer_type = 2;
    updateFaceState();
}

// Parses into a local first, because readNumber overwrites its output even on failure. Unreadable
// text thus keeps the old size, and the same holds for both fillet radii.
void CADCommandBar::changeChamfer(QString text)
{
    double value = 0;
    if (readNumber(text, value))
        CADdata.chamfer_size = value;
}

void CADCommandBar::changeFilletRadius1(QString text)
{
    double value = 0;
    if (readNumber(text, value))
        CADdata.fillet1 = value;
}

void CADCommandBar::changeFilletRadius2(QString text)
{
    double value = 0;
    if (readNumber(text, value))
        CADdata.fillet2 = value;
}

// The group is listed in full, this button included, since lightOne sets only the buttons it is
// given.
void CADCommandBar::buttonTangent1()
{
    chooseOne(CADdata.tangent_mode, 1, tangent1Button,
              {tangent1Button, tangent2Button, tangent3Button}, &CADCommandBar::tangentChanged);
}

void CADCommandBar::buttonTangent2()
{
    chooseOne(CADdata.tangent_mode, 2, tangent2Button,
              {tangent1Button, tangent2Button, tangent3Button}, &CADCommandBar::tangentChanged);
}

void CADCommandBar::buttonTangent3()
{
    chooseOne(CADdata.tangent_mode, 3, tangent3Button,
              {tangent1Button, tangent2Button, tangent3Button}, &CADCommandBar::tangentChanged);
}

// Refills the list from the fonts folder under the process's working directory, so the result
// depends on where the program runs. Entries are bare file names with their extension, and a
// missing folder gives an empty list.
void CADCommandBar::updateFontList()
{
    const QDir folder(QDir::current().filePath(QStringLiteral("fonts")));
    // Qt matches name filters without regard to case here, so a file ending in .TTF is listed too.
    const QStringList names =
        folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    fontList->clear();
    fontList->insertItems(0, names);
    KXButton *lit = nullptr;
    // Guards the list access below; with a font_mode outside 0 to 2 the pointer stays null and no
    // button is lit.
    if (CADdata.font_mode >= 0 && CADdata.font_mode <= 2)
        lit = QList<KXButton *>({textLineButton, textArc1Button, textArc2Button})
                  .at(CADdata.font_mode);
    lightOne(lit, {textLineButton, textArc1Button, textArc2Button});
}

// Copies the stored numbers into the fields. For the font the list has the last word: font_name
// ends as the entry now selected, after an empty name has first moved the selection to the top.
void CADCommandBar::updateTextBar()
{
    fontSizeField->setValue(CADdata.font_size);
    fontSpaceField->setValue(CADdata.font_space);
    fontAngleField->setValue(CADdata.font_angle);
    fontRadiusField->setValue(CADdata.font_radius);
    if (CADdata.font_name.isEmpty() && fontList->count() > 0)
        fontList->setCurrentIndex(0);
    CADdata.font_name = fontList->currentText();
}

void CADCommandBar::slotFontChanged(QString name)
{
    CADdata.font_name = name;
    emit fontChanged();
}

// A readable number is stored and written back to the field through setValue. Unreadable text
// changes neither, yet fontChanged is emitted in both cases, unlike in storeTyped, which stays
// silent.
void CADCommandBar::typedFont(const char *trace, const QString &text, double &setting,
                              KLabel *field)
{
    qCDebug(lcCad) << trace << text;
    double value = 0;
    if (readNumber(text, value)) {
        setting = value;
        field->setValue(value);
    }
    emit fontChanged();
}

void CADCommandBar::changeFontSize(QString text)
{
    typedFont("changeFontSize(QString text)", text, CADdata.font_size, fontSizeField);
}

void CADCommandBar::changeFontSpace(QString text)
{
    typedFont("changeFontSpace(QString text)", text, CADdata.font_space, fontSpaceField);
}

void CADCommandBar::changeFontAngle(QString text)
{
    typedFont("changeFontAngle(QString text)", text, CADdata.font_angle, fontAngleField);
}

void CADCommandBar::changeFontRadius(QString text)
{
    typedFont("changeFontRadius(QString text)", text, CADdata.font_radius, fontRadiusField);
}

// Steps from the stored setting, not from the field's text, so unreadable text left in the field
// is replaced by the stepped number.
void CADCommandBar::stepFont(double &setting, double step, KLabel *field)
{
    setting += step;
    field->setValue(setting);
    emit fontChanged();
}

void CADCommandBar::slotFontSizePlus()
{
    stepFont(CADdata.font_size, 0.01, fontSizeField);
}

void CADCommandBar::slotFoontSizeMinus()
{
    stepFont(CADdata.font_size, -0.01, fontSizeField);
}

void CADCommandBar::slotFontSpacePlus()
{
    stepFont(CADdata.font_space, 0.01, fontSpaceField);
}

void CADCommandBar::slotFontSpaceMinus()
{
    stepFont(CADdata.font_space, -0.01, fontSpaceField);
}

void CADCommandBar::slotFontAnglePlus()
{
    // One press moves the angle by 5 in the unit the field is typed in, as typedFont stores the
    // number unconverted.
    stepFont(CADdata.font_angle, 5, fontAngleField);
}

void CADCommandBar::slotFontAngleMinus()
{
    stepFont(CADdata.font_angle, -5, fontAngleField);
}

void CADCommandBar::slotFontRadisuPlus()
{
    stepFont(CADdata.font_radius, 0.1, fontRadiusField);
}

void CADCommandBar::slotFontRadiusMinus()
{
    stepFont(CADdata.font_radius, -0.1, fontRadiusField);
}

// The three text modes are 0, 1 and 2, in the same order as the buttons in updateFontList, which
// uses the stored mode as an index.
void CADCommandBar::buttonCadTextLine()
{
    chooseOne(CADdata.font_mode, 0, textLineButton,
              {textLineButton, textArc1Button, textArc2Button}, &CADCommandBar::fontChanged);
}

void CADCommandBar::buttonCadTextArc1()
{
    chooseOne(CADdata.font_mode, 1, textArc1Button,
              {textLineButton, textArc1Button, textArc2Button}, &CADCommandBar::fontChanged);
}

void CADCommandBar::buttonCadTextArc2()
{
    chooseOne(CADdata.font_mode, 2, textArc2Button,
              {textLineButton, textArc1Button, textArc2Button}, &CADCommandBar::fontChanged);
}
