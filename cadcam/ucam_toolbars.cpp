// The CAM page's tool strips: the switches that open one strip at a time and set the canvas's
// mode for its tool, the sequence toolbar with its number field, and the cut-order number.
#include <cam/ksequencepart.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>

#include <QDebug>
#include <QFont>

// The label reads its look from a KXmlItem, so the item's attributes are filled in before the
// KLabel is built from it. The item is also recorded in ownedItems, because the page, not this
// local pointer, has to keep track of it. The colours, font and alignment set on the label
// afterwards match those of the field in fillToolbarSequence.
KLabel *UCAM::makeToolbarField(ZelItemsWidget *strip, const QString &format)
{
    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    auto *item = new KXmlItem();
    ownedItems.append(item);
    item->setAttribute(QStringLiteral("type"), QStringLiteral("bdisplay"));
    item->setAttribute(QStringLiteral("displayBgColor"), QStringLiteral("green"));
    item->setAttribute(QStringLiteral("labelBgColor"), QStringLiteral("blue"));
    item->setAttribute(QStringLiteral("format"), format);
    item->setAttribute(QStringLiteral("displayAlignment"), QStringLiteral("_center"));
    auto *label = new KLabel(strip, item);
    label->setBCodeColor(QStringLiteral("transparent"));
    label->setFCodeColor(QStringLiteral("cyan"));
    label->setFont(bold);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    return label;
}

// Builds the number field first and the two step buttons after it, then wires all three to this
// page. The connections come last, so the initial setText cannot reach updateSequenceNumber while
// the strip is half built.
void UCAM::fillToolbarSequence()
{
    QFont bold = font();
    bold.setFamily(QStringLiteral("Titillium Web"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    sequenceNumberDisplay = new KLabel(sequenceToolbar, nullptr);
    sequenceNumberDisplay->setType(QStringLiteral("bdisplay"));
    sequenceNumberDisplay->setBCodeColor(QStringLiteral("transparent"));
    sequenceNumberDisplay->setFCodeColor(QStringLiteral("cyan"));
    sequenceNumberDisplay->setFont(bold);
    sequenceNumberDisplay->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The field counts from 1 while camArea->sequenceNext counts from 0, so "1" stands for index
    // 0.
    sequenceNumberDisplay->setText(QStringLiteral("1"));
    sequenceNumberDisplay->setCaption(tr("Sequence number"));
    sequenceToolbar->putFlexWidget(sequenceNumberDisplay, 8, 25, 80, 30, false);

    const auto button = [this](const char *image) {
        auto *key = new KSvgButton(sequenceToolbar, QStringLiteral("transparent"), 28);
        key->setImage(QLatin1String(image));
        return key;
    };
    sequencePreviousButton = button("ucad/lead-minus");
    sequenceToolbar->putFlexWidget(sequencePreviousButton, 82, 25, 28, 28, false);
    sequenceNextButton = button("ucad/lead-plus");
    sequenceToolbar->putFlexWidget(sequenceNextButton, 118, 25, 28, 28, false);

    connect(sequenceNumberDisplay, &KLabel::dataChanged, this, &UCAM::updateSequenceNumber);
    // Uses pressed, not clicked, so the number steps as the button goes down rather than on
    // release.
    connect(sequencePreviousButton, &QAbstractButton::pressed, this, &UCAM::decSequenceNumber);
    connect(sequenceNextButton, &QAbstractButton::pressed, this, &UCAM::incSequenceNumber);
}

// Unlike the lead and sequence strips, this one opens without the busy check and without touching
// SequenceList. The highlight is cleared in both directions, so nothing marked under the previous
// mode outlasts the switch.
void UCAM::toggleToolbarSelect()
{
    camArea->clearHighlight();
    // isHidden tells whether the strip itself was hidden, whatever the visibility of its parents,
    // so the toggle stays right even while the page is not on screen.
    if (selectToolbar->isHidden()) {
        camArea->setSelectionMode(CAMArea::CAM_SELECT_PART);
        selectToolbar->showX();
        refreshLead();
    } else {
        selectToolbar->hideX();
        camArea->setSelectionMode(CAMArea::CAM_SELECT_NONE);
        currentToolbar = nullptr;
    }
}

// The nesting strip has no picking mode of its own on the canvas: the mode is CAM_SELECT_NONE
// after opening as well as after closing, which ends a mode left by another strip.
void UCAM::toggleToolbarNesting()
{
    camArea->clearHighlight();
    if (nestingToolbar->isHidden()) {
        camArea->setSelectionMode(CAMArea::CAM_SELECT_NONE);
        nestingToolbar->showX();
        refreshNesting();
    } else {
        nestingToolbar->hideX();
        camArea->setSelectionMode(CAMArea::CAM_SELECT_NONE);
        currentToolbar = nullptr;
    }
}

// Shared first half of opening the lead and sequence strips. On false the highlight, the list and
// the mode are all untouched, so the caller must return without showing its strip. The busy check
// has to stay first, since the list must not be rebuilt while the worker is editing it.
bool UCAM::openSequenceStrip(int mode, const char *operation)
{
    // The opening may make the sequence anew from the parts.
    if (refusedWhileBusy(operation))
        return false;
    camArea->clearHighlight();
    // doUndo is one of the places that raise this flag. Rebuilding before the mode is set means
    // that picking starts on a list that matches the parts.
    if (ProjectChanged.load())
        generateSequenceList(&SequenceList);
    camArea->setSelectionMode(mode);
    return true;
}

// Only the opening half can be refused while the project is busy. Closing does not touch
// SequenceList, so it goes through at any time.
void UCAM::toggleToolbarLead()
{
    if (leadToolbar->isHidden()) {
        if (!openSequenceStrip(CAMArea::CAM_SELECT_LEAD, "UCAM::toggleToolbarLead()"))
            return;
        // The strip's contents are refreshed before showX, so it does not appear with old values.
        refreshLead();
        currentToolbar = leadToolbar;
        leadToolbar->showX();
        return;
    }
    camArea->clearHighlight();
    currentToolbar = nullptr;
    leadToolbar->hideX();
    camArea->setSelectionMode(CAMArea::CAM_SELECT_NONE);
}

void UCAM::toggleToolbarSequence()
{
    if (sequenceToolbar->isHidden()) {
        if (!openSequenceStrip(CAMArea::CAM_SELECT_SEQUENCE, "UCAM::toggleToolbarSequence()"))
            return;
        currentToolbar = sequenceToolbar;
        sequenceToolbar->showX();
        return;
    }
    camArea->clearHighlight();
    currentToolbar = nullptr;
    sequenceToolbar->hideX();
    camArea->setSelectionMode(CAMArea::CAM_SELECT_NONE);
}

// Opening leaves the canvas mode as it was, so the strip works with whatever mode is active;
// closing still resets it to CAM_SELECT_NONE.
void UCAM::toggleStripKeepingMode(ZelItemsWidget *strip)
{
    camArea->clearHighlight();
    if (strip->isHidden()) {
        strip->showX();
    } else {
        strip->hideX();
        camArea->setSelectionMode(CAMArea::CAM_SELECT_NONE);
        currentToolbar = nullptr;
    }
}

void UCAM::toggleToolbarBridge()
{
    toggleStripKeepingMode(bridgeToolbar);
}

void UCAM::toggleToolbarTab()
{
    toggleStripKeepingMode(tabsToolbar);
}


void UCAM::showSequenceNumber()
{
    // Lets callers run while there is no field yet.
    if (sequenceNumberDisplay)
        sequenceNumberDisplay->setText(QString::number(camArea->sequenceNext + 1));
}

void UCAM::incSequenceNumber()
{
    // Stops at the last entry. With 5 entries, index 3 steps to 4, but at 4 the test 5 >= 5
    // returns. An empty list returns at once, since 0 + 1 >= 0.
    if (camArea->sequenceNext + 1 >= SequenceList.size())
        return;
    ++camArea->sequenceNext;
    camArea->update();
    showSequenceNumber();
}

void UCAM::decSequenceNumber()
{
    // Index 0, shown as 1, is the lowest; below it the index would point before the list.
    if (camArea->sequenceNext - 1 < 0)
        return;
    --camArea->sequenceNext;
    camArea->update();
    showSequenceNumber();
}

// Takes a number typed into the field as the new position, the opposite direction to
// showSequenceNumber.
void UCAM::updateSequenceNumber()
{
    int number = 0;
    // Text that is not a number is replaced by the current position, so the field does not keep
    // unusable input.
    if (!ZelSettingsReader::decimal(sequenceNumberDisplay->text(), number)) {
        showSequenceNumber();
        return;
    }
    // Typed numbers run from 1 to the list's size. With 5 entries, 5 becomes index 4, while 0 and
    // 6 leave the position alone; an empty list accepts no number.
    if (number < 1 || number > SequenceList.size())
        return;
    camArea->sequenceNext = number - 1;
    camArea->update();
}

// Shows a zero-based index as a number from 1, so 4 appears as 5. It changes only the field, not
// camArea->sequenceNext.
void UCAM::slotSequenceChanged(int last)
{
    // A negative index names no entry, so the number already shown stays.
    if (last < 0)
        return;
    sequenceNumberDisplay->setText(QString::number(last + 1));
}
