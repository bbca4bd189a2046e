// The buttons of a panel item: one skinned button per action, laid out with the item's caption
// in a box of the panel's layout or placed in its flex layer, each bound to its action.
#include <screen/zelitemswidget.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/keylights.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>

namespace
{

// Button side when the item gives none.
constexpr int DefaultButtonSide = 16;

// A decimal attribute; text that is not a number counts as 0.
int sideOf(const QString &text)
{
    int value = 0;
    return readDecimalInt(text, value) ? value : 0;
}

// The size of a button in a box: `width` x `height`, one of them alone as a square, else
// 16 x 16.
QSize buttonSize(const KXmlItem *item)
{
    const QString width = item->attribute(QStringLiteral("width"));
    const QString height = item->attribute(QStringLiteral("height"));
    if (!width.isEmpty() && !height.isEmpty())
        return QSize(sideOf(width), sideOf(height));
    if (!height.isEmpty())
        return QSize(sideOf(height), sideOf(height));
    if (!width.isEmpty())
        return QSize(sideOf(width), sideOf(width));
    return QSize(DefaultButtonSide, DefaultButtonSide);
}

// A box of the item's orientation with zero margins, added to `layout` with stretch 0; a
// vertical one centred there.
QBoxLayout *addBox(QBoxLayout *layout, const KXmlItem *item)
{
    const bool vertical =
        item->attribute(QStringLiteral("orientation")) == QLatin1String("vertical");
    QBoxLayout *box = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout)
                               : static_cast<QBoxLayout *>(new QHBoxLayout);
    box->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(box, 0);
    if (vertical)
        layout->setAlignment(box, Qt::AlignCenter);
    return box;
}

} // namespace

void ZelItemsWidget::addButtonsGroup(QBoxLayout *layout, KXmlItem *buttonItem, bool group)
{
    if (!buttonItem)
        return;
    const QString itemName = buttonItem->attribute(QStringLiteral("name"));
    const QString action = buttonItem->attribute(QStringLiteral("action"));
    const QString image = buttonItem->attribute(QStringLiteral("image"));
    const bool flexible = !buttonItem->attribute(QStringLiteral("position")).isEmpty();

    // Where the buttons go: the group's box, the single button's caption box, the panel's
    // layout itself, or none (a flexible single button, or a panel without a layout).
    QBoxLayout *box = nullptr;
    QStringList actions;
    QStringList pictures;
    if (group) {
        actions = action.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        pictures = image.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (layout) {
            box = addBox(layout, buttonItem);
            box->addStretch(1);
            if (QLabel *caption = addLabel(buttonItem))
                box->addWidget(caption, 1);
        }
    } else {
        actions << action;
        pictures << image;
        if (!flexible && layout) {
            if (buttonItem->message().isEmpty()) {
                box = layout;
            } else {
                box = addBox(layout, buttonItem);
                box->setSpacing(0);
                box->addWidget(addLabel(buttonItem), 1);
            }
        }
    }

    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    const bool imageButton = buttonItem->ShowType == KXmlItem::show_xbutton;
    const QSize size = buttonSize(buttonItem);
    for (int i = 0; i < actions.size(); ++i) {
        KSvgButton *button = nullptr;
        if (imageButton) {
            // The image button is the display the item's value reaches.
            auto *xbutton = new KXButton(this, buttonItem);
            buttonItem->Display = xbutton;
            QString displayName = itemName;
            if (cnc)
                cnc->parseDisplayItemID(displayName, buttonItem);
            button = xbutton;
        } else {
            button = new KSvgButton(this, buttonItem);
            if (!buttonItem->attribute(QStringLiteral("hotkey")).isEmpty())
                buttonItem->Widget = button;
        }
        const QString picture = pictures.isEmpty()    ? QString()
                                : i < pictures.size() ? pictures.at(i)
                                                      : pictures.first();
        if (!parseAction(button, buttonItem, actions.at(i), picture, box)) {
            if (imageButton)
                qWarning() << "XBUTTON:::  ACTION ERROR" << itemName
                           << static_cast<KDisplayBase *>(button)->itype();
            // The item keeps no pointer to a button that is gone.
            if (buttonItem->Widget == button)
                buttonItem->Widget = nullptr;
            delete button;
            continue;
        }
        if (!m_keyLights)
            m_keyLights = new KeyLights(this);
        m_keyLights->watch(button, actions.at(i));
        if (flexible) {
            if (cnc)
                cnc->checkHotDesign(button, itemName);
            putFlexWidget(button, buttonItem);
        } else {
            button->setFixedSize(size);
            if (box)
                box->addWidget(button, 1);
        }
        if (imageButton)
            parseDisplayName(static_cast<KXButton *>(button), buttonItem);
    }
    if (group && box)
        box->addStretch(1);
}
