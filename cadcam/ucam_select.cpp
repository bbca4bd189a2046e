// The CAM page's select toolbar: the move, rotate and scale fields, the arrow, rotate, scale,
// mirror, copy, delete, undo and redo buttons, and their places in both orientations.
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>


namespace
{

// One control of the toolbar with its design rectangle in the panel, landscape and portrait.
struct SelectPlace {
    // The table copies the page's pointer, so it has to be built after the control has been
    // created.
    QWidget *widget;
    QRect landscape;
    QRect portrait;
};

// Builds the table afresh from the page's current pointers on each call. Filling and resizing both
// read it, so a control is moved or resized in this one place. Every control must exist before the
// call.
QVector<SelectPlace> selectPlaces(const UCAM &page)
{
    // A square key is given by its corner alone. key(83, 27) covers x from 83 up to 110, which
    // leaves 4 units before the next key at 114.
    const auto key = [](int x, int y) { return QRect(x, y, 27, 27); };
    // Portrait squeezes the same order into a narrower strip: fields shrink from 60 to 50 units
    // and gaps close up. The last key ends at 837 + 27 = 864 of 905 in landscape and at 710 + 27 =
    // 737 of 746 in portrait.
    return {
        {page.moveLengthDisplay, QRect(15, 29, 60, 22), QRect(15, 29, 50, 22)},
        {page.moveUpButton, key(83, 27), key(73, 27)},
        {page.moveDownButton, key(114, 27), key(104, 27)},
        {page.moveLeftButton, key(144, 27), key(134, 27)},
        {page.moveRightButton, key(175, 27), key(165, 27)},
        {page.rotateAngleDisplay, QRect(225, 29, 60, 22), QRect(205, 29, 50, 22)},
        {page.rotateLeftButton, key(301, 27), key(261, 27)},
        {page.rotateRightButton, key(331, 27), key(291, 27)},
        {page.scaleDisplay, QRect(375, 29, 60, 22), QRect(330, 29, 50, 22)},
        {page.scaleButton, QRect(452, 27, 60, 27), QRect(385, 27, 40, 27)},
        {page.mirrorVerticalButton, QRect(528, 27, 97, 27), QRect(430, 27, 80, 27)},
        {page.mirrorHorizontalButton, QRect(628, 27, 97, 27), QRect(515, 27, 97, 27)},
        {page.copyButton, key(741, 27), key(620, 27)},
        {page.deleteButton, key(773, 27), key(650, 27)},
        {page.undoButton, key(805, 27), key(680, 27)},
        {page.redoButton, key(837, 27), key(710, 27)},
    };
}

} // namespace

// Needs selectToolbar, because the controls are made on it, so buildShell() calls this after its
// strip loop. The controls get their landscape places here; resizeToolbarSelect() sets them again
// for the orientation in use.
void UCAM::fillToolbarSelect()
{
    const auto field = [this]() {
        return makeToolbarField(selectToolbar, QStringLiteral("%1.3f"));
    };
    // The pressed picture's name is derived from the normal one: "ucad/up" also needs
    // "ucad/up-active". A new key therefore takes a pair of pictures named this way.
    const auto button = [this](const char *image) {
        const QString normal = QLatin1String(image);
        auto *key = new KSvgButton(selectToolbar, QStringLiteral("transparent"), 27);
        key->setImages(normal, normal + QStringLiteral("-active"));
        return key;
    };
    moveLengthDisplay = field();
    moveUpButton = button("ucad/up");
    moveDownButton = button("ucad/down");
    moveLeftButton = button("ucad/left");
    moveRightButton = button("ucad/right");
    rotateAngleDisplay = field();
    // The rotate keys share the pictures of the move left and move right keys; only their slots
    // and places differ.
    rotateLeftButton = button("ucad/left");
    rotateRightButton = button("ucad/right");
    scaleDisplay = field();
    scaleButton = button("ucad/scale");
    mirrorVerticalButton = button("ucad/vertical");
    mirrorHorizontalButton = button("ucad/horizontal");
    copyButton = button("ucad/copy");
    deleteButton = button("ucad/delete");
    undoButton = button("ucad/undo");
    // The strip's skin names none of the three values; the keypad says which one is typed.
    moveLengthDisplay->setCaption(tr("Move step"));
    rotateAngleDisplay->setCaption(tr("Rotation angle"));
    scaleDisplay->setCaption(tr("Scale"));
    redoButton = button("ucad/redo");

    // Typing a step or an angle updates moveLength or rotateAngle at once. The scale field gets no
    // such connection here.
    connect(moveLengthDisplay, &KLabel::dataChanged, this, &UCAM::updateMoveLength);
    connect(rotateAngleDisplay, &KLabel::dataChanged, this, &UCAM::updateRotateAngle);
    // The keys act when pressed, not when released.
    connect(moveUpButton, &QAbstractButton::pressed, this, &UCAM::slotMoveUp);
    connect(moveDownButton, &QAbstractButton::pressed, this, &UCAM::slotMoveDown);
    connect(moveLeftButton, &QAbstractButton::pressed, this, &UCAM::slotMoveLeft);
    connect(moveRightButton, &QAbstractButton::pressed, this, &UCAM::slotMoveRight);
    connect(rotateLeftButton, &QAbstractButton::pressed, this, &UCAM::slotRotateLeft);
    connect(rotateRightButton, &QAbstractButton::pressed, this, &UCAM::slotRotateRight);
    connect(scaleButton, &QAbstractButton::pressed, this, &UCAM::slotScale);
    // The names cross over here: the vertical key runs the Y mirror and the horizontal key the X
    // mirror.
    connect(mirrorVerticalButton, &QAbstractButton::pressed, this, &UCAM::slotMirrorY);
    connect(mirrorHorizontalButton, &QAbstractButton::pressed, this, &UCAM::slotMirrorX);
    connect(copyButton, &QAbstractButton::pressed, this, &UCAM::slotCopyPart);
    connect(deleteButton, &QAbstractButton::pressed, this, &UCAM::deleteSelectedParts);
    connect(undoButton, &QAbstractButton::pressed, this, &UCAM::slotUndo);
    connect(redoButton, &QAbstractButton::pressed, this, &UCAM::slotRedo);

    // This must follow the last button assignment, since the table copies the pointers as they are
    // at this moment.
    for (const SelectPlace &place : selectPlaces(*this)) {
        const QRect &r = place.landscape;
        selectToolbar->putFlexWidget(place.widget, r.x(), r.y(), r.width(), r.height(), false);
    }
}

// Sets the strip's design size together with its place, then places the controls again from the
// column of the table that belongs to that size. The strip's own hidden state is passed on, so an
// open strip and a closed one take the same path.
void UCAM::resizeToolbarSelect()
{
    const bool wide = landscape();
    if (wide) {
        selectToolbar->setBgSkin(QStringLiteral("ucad/skin-select"));
        selectToolbar->baseWidth = 905;
        selectToolbar->baseHeight = 70;
        // The strip fills the room between the top bar's wide buttons and the layers bar: 413 +
        // 905 = 1318.
        putFlexWidget(selectToolbar, 413, 64, 905, 70, selectToolbar->isHidden());
    } else {
        selectToolbar->setBgSkin(QStringLiteral("ucad/skin-select-v"));
        selectToolbar->baseWidth = 746;
        selectToolbar->baseHeight = 70;
        putFlexWidget(selectToolbar, 20, 47, 746, 70, selectToolbar->isHidden());
        // Narrower pictures for the narrower keys; landscape keeps them.
        scaleButton->setImages(QStringLiteral("ucad/scale2"), QStringLiteral("ucad/scale2-active"));
        mirrorVerticalButton->setImages(QStringLiteral("ucad/vertical2"),
                                        QStringLiteral("ucad/vertical2-active"));
    }
    for (const SelectPlace &place : selectPlaces(*this)) {
        const QRect &r = wide ? place.landscape : place.portrait;
        selectToolbar->putFlexWidget(place.widget, r.x(), r.y(), r.width(), r.height(), false);
    }
}

// Writes value in both outcomes, so a caller may ignore the result: a null field or a text that is
// no number gives 0.0 and false. saveSettings() uses the result to correct the field's text.
bool UCAM::readField(const KLabel *field, double &value)
{
    // The null test comes first and guards the call to text(). simplified() strips blanks around
    // the text, so " 12.5 " is read as "12.5".
    if (field && ZelSettingsReader::real(field->text().simplified(), value))
        return true;
    value = 0.0;
    return false;
}
