// The content builders of a panel: the widgets made from one item each.
#include <screen/zelitemswidget.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/gvarsview.h>
#include <screen/kcombobox.h>
#include <screen/koffsetsview.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/kteachlistbox.h>
#include <screen/timewidget.h>
#include <screen/widgetattributes.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>

// Builds one widget from one panel item, as a child of the panel, with size, font and colours read
// from the item's attributes. Some builders create their class directly, while others ask
// ZelViewFactories for a view by name and may return null. Styling usually goes through
// parseWidgetAttributes, but addCombobox and addListMaterial apply their own rules. Except for the
// input line, a builder only returns its widget, and placing it is a separate step, such as
// addWidget, which uses boxLayout.
static QString attr(const KXmlItem *item, const char *name)
{
    return item->attribute(QLatin1String(name));
}

// A decimal attribute, 0 when it is not set or not a number.
static int intAttr(const KXmlItem *item, const char *name)
{
    int value = 0;
    return readDecimalInt(attr(item, name), value) ? value : 0;
}

// `fgColor` on the foreground role and `bgColor` on the background role (filled), colour codes
// resolved, in every colour group.
static void applyItemColors(QWidget *widget, const KXmlItem *item)
{
    const QString fg = attr(item, "fgColor");
    // The background code is resolved before the emptiness test, so one that resolves to an empty
    // string leaves the background alone. The foreground is tested as written and resolved only
    // when used.
    const QString bg = getCodeColor(attr(item, "bgColor"));
    if (fg.isEmpty() && bg.isEmpty())
        return;
    QPalette palette = widget->palette();
    if (!fg.isEmpty())
        palette.setBrush(widget->foregroundRole(), QBrush(QColor(getCodeColor(fg))));
    if (!bg.isEmpty()) {
        palette.setBrush(widget->backgroundRole(), QBrush(QColor(bg)));
        // A plain child widget such as a label does not paint its own background by default, so
        // the brush alone would not show.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// Does nothing when either pointer is null, so builders can pass a factory result or a missing
// item without checking first.
void ZelItemsWidget::parseWidgetAttributes(QWidget *widget, KXmlItem *item)
{
    if (!widget || !item)
        return;
    int size = 0;
    // Any readable number is applied, so a height of 0 fixes the widget at 0, whereas addCombobox
    // treats 0 as not set.
    if (readDecimalInt(attr(item, "height"), size))
        widget->setFixedHeight(size);
    if (readDecimalInt(attr(item, "width"), size))
        widget->setFixedWidth(size);

    // Starting from the widget's current font keeps its size and family when the item gives none.
    QFont font = widget->font();
    if (readDecimalInt(attr(item, "fontSize"), size) && size > 0)
        font.setPixelSize(size);
    const QString style = attr(item, "fontStyle");
    // Weight and italic are set every time: "bold italic" gives weight 75 and italic, while a
    // missing fontStyle resets the font to weight 50 and upright.
    font.setWeight(style.contains(QLatin1String("bold")) ? 75 : 50);
    font.setItalic(style.contains(QLatin1String("italic")));
    const QString family = attr(item, "fontFamily");
    if (!family.isEmpty())
        font.setFamily(family);
    widget->setFont(font);
    applyItemColors(widget, item);
}

// Returns null for a type other than "combobox" or "inputline". The input line is already in the
// layout when this returns; the combo box is not.
QWidget *ZelItemsWidget::addCombobox(QBoxLayout *layout, KXmlItem *item)
{
    if (!item)
        return nullptr;
    const int height_ = intAttr(item, "height");
    const int width_ = intAttr(item, "width");
    const QString type = attr(item, "type");
    QWidget *widget = nullptr;
    if (type == QLatin1String("combobox")) {
        auto *box = new KomboBox(this);
        box->addItem(QStringLiteral(" "));
        // The box with this name is also handed to the screen engine. The cast gives null when the
        // dialogs neighbour is unset or of another class, and the box is then built without being
        // registered.
        if (attr(item, "name") == QLatin1String("mdi-nc-line")) {
            if (auto *engine = dynamic_cast<ZelScreenEngine *>(zelGuiNeighbours().dialogs))
                engine->setMdiComboBox(box);
        }
        widget = box;
    } else if (type == QLatin1String("inputline")) {
        widget = new QLineEdit(this);
        if (layout)
            layout->addWidget(widget, 1);
    } else {
        return nullptr;
    }
    if (width_ != 0)
        widget->setFixedWidth(width_);
    if (height_ != 0)
        widget->setFixedHeight(height_);
    // Neither Tab nor a click gives these widgets the keyboard focus.
    widget->setFocusPolicy(Qt::NoFocus);

    QFont font = widget->font();
    int size = 0;
    if (readDecimalInt(attr(item, "fontSize"), size) && size > 0)
        font.setPixelSize(size);
    const QString style = attr(item, "fontStyle");
    // The whole text is compared here, so "bold italic" matches neither branch and leaves the
    // weight and slant unchanged.
    if (style == QLatin1String("bold"))
        font.setWeight(75);
    else if (style == QLatin1String("italic"))
        font.setItalic(true);
    const QString family = attr(item, "fontFamily");
    if (!family.isEmpty())
        font.setFamily(family);
    widget->setFont(font);
    applyItemColors(widget, item);
    return widget;
}

QWidget *ZelItemsWidget::addListMaterial(QBoxLayout *, KXmlItem *item)
{
    if (!item || attr(item, "type") != QLatin1String("listmaterial"))
        return nullptr;
    // The factory may have nothing to make under this name; the null goes back to the caller
    // before any size is applied.
    QWidget *view =
        ZelViewFactories::make(QStringLiteral("listmaterial"), this, item->Attributes, item);
    if (!view)
        return nullptr;
    const int height_ = intAttr(item, "height");
    const int width_ = intAttr(item, "width");
    if (width_ != 0)
        view->setFixedWidth(width_);
    if (height_ != 0)
        view->setFixedHeight(height_);
    return view;
}

// A null item is accepted: its name counts as empty, which selects the plain list box, and no
// styling follows.
KListBox *ZelItemsWidget::addListbox(QBoxLayout *, KXmlItem *item)
{
    const QString itemName = item ? attr(item, "name") : QString();
    qDebug() << "addListBox" << itemName;
    KListBox *box = itemName == QLatin1String("teach-list") ? new KTeachListBox(this, item)
                                                            : new KListBox(this, item);
    parseWidgetAttributes(box, item);
    return box;
}

QLabel *ZelItemsWidget::addLabel(KXmlItem *item)
{
    if (!item)
        return nullptr;
    const QString text = item->message();
    // An item without text gets no label. addButtonsGroup relies on this: it tests the result for
    // a group, and checks the message itself before adding a single button's caption.
    if (text.isEmpty())
        return nullptr;
    auto *label = new QLabel(text, this);
    parseLabelAttributes(label, item);
    return label;
}

void ZelItemsWidget::setButtonSkin(KSvgButton *button, const QString &skin, KXmlItem *item)
{
    // An empty skin name or the word "empty" leaves the button's present skin as it is.
    if (!button || skin.isEmpty() || skin == QLatin1String("empty"))
        return;
    const QString skinbase = item ? attr(item, "skinbase") : QString();
    if (!skinbase.isEmpty())
        button->setSkinX(skin, skinbase);
    else
        button->setSkin(skin, false);
}

void ZelItemsWidget::addWidget(QWidget *widget, int stretch)
{
    // Without a boxLayout the widget is not placed, but it keeps its parent.
    if (widget && boxLayout)
        boxLayout->addWidget(widget, stretch);
}

QWidget *ZelItemsWidget::registeredView(const QString &viewName, KXmlItem *viewItem)
{
    // Empty attributes stand in when there is no item, so a view can still be requested by name
    // alone.
    QXmlStreamAttributes none;
    QWidget *view =
        ZelViewFactories::make(viewName, this, viewItem ? viewItem->Attributes : none, viewItem);
    // Runs after construction, so sizes and colours given by the item override those the view set
    // in its constructor. A null view passes through untouched.
    parseWidgetAttributes(view, viewItem);
    return view;
}

KComboBox *ZelItemsWidget::addKombobox(QBoxLayout *, KXmlItem *item)
{
    auto *box = new KComboBox(this, item);
    parseWidgetAttributes(box, item);
    return box;
}

QWidget *ZelItemsWidget::addTorchview(QBoxLayout *, KXmlItem *item)
{
    return registeredView(QStringLiteral("torchview"), item);
}

QWidget *ZelItemsWidget::addMapZdataview(QBoxLayout *, KXmlItem *item)
{
    return registeredView(QStringLiteral("mapz-data-view"), item);
}

QWidget *ZelItemsWidget::addMapZView(QBoxLayout *, KXmlItem *item)
{
    return registeredView(QStringLiteral("mapzview"), item);
}

QWidget *ZelItemsWidget::addToolsview(QBoxLayout *, KXmlItem *item)
{
    return registeredView(QStringLiteral("toolsview"), item);
}

QWidget *ZelItemsWidget::addTool1View(QBoxLayout *, KXmlItem *item)
{
    return registeredView(QStringLiteral("tool1view"), item);
}

// The clock is not part of this build.
QWidget *ZelItemsWidget::addTimeView(QBoxLayout *, KXmlItem *item)
{
    auto *view = new TimeWidget(this, item);
    parseWidgetAttributes(view, item);
    return view;
}

QWidget *ZelItemsWidget::addVarsview(QBoxLayout *, KXmlItem *item)
{
    // Constructed directly rather than through the factory, so the caller gets a view even when
    // the item is null, provided the constructor accepts that.
    auto *view = new GVarsView(this, item);
    parseWidgetAttributes(view, item);
    return view;
}

QWidget *ZelItemsWidget::addOffsetsview(QBoxLayout *, KXmlItem *item)
{
    auto *view = new KOffsetsView(this, item);
    parseWidgetAttributes(view, item);
    return view;
}

QWidget *ZelItemsWidget::addLaserSettingsview(QBoxLayout *, KXmlItem *item)
{
    // The name is the lookup key in the factories, so it must match the registered one exactly;
    // otherwise the caller may receive null.
    return registeredView(QStringLiteral("lasersettingsview"), item);
}

QWidget *ZelItemsWidget::addLaserRampview(QBoxLayout *, KXmlItem *item)
{
    return registeredView(QStringLiteral("laserrampview"), item);
}
