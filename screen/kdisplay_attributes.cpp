/*
 * Turns the attributes of a profile item into a display's text format, option list, slider range,
 * LED frames, sizes and layout. The parsers fill inner widgets that already exist, except the
 * slider one, which creates its widget and so has to run before boxLayout can place it. They share
 * kind and formatKind: parseDisplayAttributes sets the format and, through parseOptionFormat, may
 * change the kind that later parsers test. boxLayout, parseOrientation and parseLedDisplay each
 * end in replaceLayout, so the last one run decides the arrangement.
 */
#include <screen/kdisplay.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/screenshared.h>
#include <screen/widgetattributes.h>

#include <core/getformat.h>
#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>

#include <QBoxLayout>
#include <QDebug>
#include <QFile>
#include <QProgressBar>
#include <QSlider>

// A caption placed at the top or bottom makes the arrangement vertical even when "orientation"
// says otherwise. parseLedDisplay decides differently: there a non-empty "orientation" wins.
static bool isVertical(const KXmlItem *item)
{
    const QString position = item->attribute(QStringLiteral("labelPosition"));
    return item->attribute(QStringLiteral("orientation")) == QLatin1String("vertical") ||
           position == QLatin1String("top") || position == QLatin1String("bottom");
}

// The caption alignment of a non-empty "labelAlignment".
static void applyLabelAlignment(QLabel *caption, const KXmlItem *item)
{
    const QString alignment = item->attribute(QStringLiteral("labelAlignment"));
    if (caption && !alignment.isEmpty())
        caption->setAlignment(alignmentFlags(alignment));
}

// The old layout has to go first, because QWidget::setLayout refuses a second one. Deleting a
// layout also deletes its nested layouts but not the widgets in it, so the buttons, labels and
// slider survive. Deleting a null layout is harmless on the first call.
void KDisplay::replaceLayout(QLayout *box)
{
    delete layout();
    setLayout(box);
}

void KDisplay::parseDisplayAttributes(QLabel *label, KXmlItem *source)
{
    if (!label || !source)
        return;
    ::parseDisplayAttributes(label, source);
    // Only the caption of a label display falls back on the caption's and the row's alignment.
    if (kind != KXmlItem::show_label) {
        const QString alignment = source->attribute(QStringLiteral("displayAlignment"));
        // Comes after the free function, so this alignment is the one that stays.
        label->setAlignment(alignment.isEmpty() ? Qt::AlignCenter : alignmentFlags(alignment));
    }
    if (valueLabel) {
        // The size is reset first, so an attribute that is missing, unreadable or not positive
        // leaves -1 instead of an earlier size.
        valueLabel->fontPixelSize = -1;
        bool ok = false;
        const int size = firstAttribute(source, {"fontSize", "displayFontSize"}).toInt(&ok, 10);
        if (ok && size > 0)
            valueLabel->fontPixelSize = size;
    }

    QString format = getFormat(source);
    if (format.isEmpty())
        format = QStringLiteral("%4.2f");
    // The last character alone picks the format kind, and the fallback above guarantees there is
    // one. "%5.3f" ends in f and is fixed, "%d" is an integer, while "Off;On" ends in n and is
    // taken as an option list.
    const QChar last = format.at(format.size() - 1);
    if (last == QLatin1Char('d') || last == QLatin1Char('l') || last == QLatin1Char('x')) {
        formatKind = format_integer;
    } else if (last == QLatin1Char('f')) {
        formatKind = format_fixed;
    } else if (last == QLatin1Char('s')) {
        formatKind = format_text;
    } else {
        // Only option lists have a variant per language: with the code "de" the attribute
        // "format_de" replaces the plain format if it isn't empty. Without the core object the
        // code is empty and the plain format remains the fallback.
        const QString language = zelcnc ? zelcnc->languageCode() : QString();
        const QString variant = source->attribute(QStringLiteral("format_") + language);
        parseOptionFormat(variant.isEmpty() ? format : variant);
    }
}

// Builds a list of texts whose position is the value they stand for. "Off;On;Error=5" gives Off at
// 0, On at 1, empty texts at 2 to 4 and Error at 5. Without a value label nothing changes, not
// even formatKind or kind.
void KDisplay::parseOptionFormat(const QString &format)
{
    if (!valueLabel)
        return;
    if (kind == KXmlItem::show_radio2display) {
        // This kind hands the whole format to the label and keeps its kind and formatKind.
        valueLabel->parseRadioData(format, QString());
        return;
    }
    formatKind = format_list;
    QStringList &texts = valueLabel->radioTexts;
    // The list belongs to the label and outlives this call, so parsing again without clearing it
    // would append a second set.
    texts.clear();
    for (const QString &part : format.split(QLatin1Char(';'))) {
        if (!part.contains(QLatin1Char('='))) {
            texts.append(part);
            continue;
        }
        const QStringList pieces = part.split(QLatin1Char('='));
        bool ok = false;
        const int n = pieces.at(1).toInt(&ok, 10);
        // A part whose text after "=" is no number is kept whole, "=" included, as an ordinary
        // option.
        if (!ok) {
            texts.append(part);
            continue;
        }
        // Pads with empty texts up to the wanted position. The list only grows, so explicit
        // numbers have to ascend; a number already passed pads nothing and its text takes the next
        // free position.
        while (texts.size() < n)
            texts.append(QString());
        texts.append(pieces.at(0));
    }
    // From here on the display counts as a radio display, whatever type its item names, and later
    // tests of kind see that.
    kind = KXmlItem::show_radiodisplay;
}

// Creates the slider and binds it to what a name starting with "$" refers to: a G-variable by
// number, or another item. Any other name leaves sliderTarget at 0 and sets no range here.
void KDisplay::parseSliderAttributes(KXmlItem *source)
{
    slider = new QSlider(Qt::Horizontal, this);
    QString name = source->attribute(QStringLiteral("name"));
    if (name.startsWith(QLatin1Char('$'))) {
        name.remove(QLatin1Char('$'));
        static const QString GVariable = QStringLiteral("cnc-gvariable-");
        if (name.startsWith(GVariable)) {
            bool ok = false;
            // "$cnc-gvariable-12" leaves "12" here, so sliderTarget becomes 1 and sliderGVariable
            // 12. If the rest is no number, the target stays 0.
            const int n = name.mid(GVariable.size()).toInt(&ok, 10);
            if (ok) {
                sliderTarget = 1;
                sliderGVariable = n;
            }
        } else if (KXmlItem *found = zelcnc ? zelcnc->getItem(name) : nullptr) {
            // QSlider holds integers only, so K scales the item's value to slider steps. With K
            // 100, limits of -1 and 2.5 give the range -100 to 250, and a value of 0.5 puts the
            // slider at 50. A missing, unreadable or zero K counts as 1.
            double k = 1;
            if (!readDouble(source->attribute(QStringLiteral("K")), k) || k == 0)
                k = 1;
            source->setISlot(found);
            double limit = 0;
            const int a = readDouble(found->attribute(QStringLiteral("min")), limit)
                              ? iround(limit * k)
                              : 2000;
            const int b = readDouble(found->attribute(QStringLiteral("max")), limit)
                              ? iround(limit * k)
                              : 200;
            // The limits are put in order because a negative K swaps them: -1 and 2.5 with K -100
            // come out as 100 and -250. The range has to precede setValue, which clamps to the
            // range in force.
            slider->setRange(qMin(a, b), qMax(a, b));
            slider->setValue(iround(found->Value * k));
        }
    }
    parseWidgetAttributes(slider, source);
    slider->setFocusPolicy(Qt::NoFocus);
    formatKind = format_slider;
    // Connected last, so that setting the range and the starting position above doesn't reach
    // valueChanged as if the operator had moved the slider.
    connect(slider, &QSlider::valueChanged, this, &KDisplay::valueChanged);
}

// Width and height are independent; one that is missing or unreadable leaves that dimension to the
// layout.
void KDisplay::barParseAttributes(QProgressBar *bar, KXmlItem *source)
{
    bool ok = false;
    const int width = source->attribute(QStringLiteral("width")).toInt(&ok, 10);
    if (ok)
        bar->setFixedWidth(width);
    const int height = source->attribute(QStringLiteral("height")).toInt(&ok, 10);
    if (ok)
        bar->setFixedHeight(height);
}

// Used for a slider or progress bar, the slider taking precedence if both exist. Only
// "orientation" counts here, not "labelPosition". With neither caption nor inner widget the
// present layout stays.
void KDisplay::boxLayout()
{
    QWidget *inner = slider ? static_cast<QWidget *>(slider) : progressBar;
    if (!caption && !inner)
        return;
    const bool vertical =
        item->attribute(QStringLiteral("orientation")) == QLatin1String("vertical");
    QBoxLayout *box = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (caption) {
        if (vertical)
            caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        else if (item->attribute(QStringLiteral("labelAlignment")).isEmpty())
            caption->setAlignment(Qt::AlignCenter);
        box->addWidget(caption);
    }
    // In a row the inner widget takes the spare width; in a column it gets no stretch.
    if (inner)
        box->addWidget(inner, vertical ? 0 : 1);
    replaceLayout(box);
    // Comes last so that an explicit "labelAlignment" overrides the defaults set above.
    applyLabelAlignment(caption, item);
}

// Skins and sizes the buttons, then lays out left button, value label and right button as one line
// with the caption around it. The sizes come first because the caption's width is computed from
// them.
void KDisplay::parseOrientation(KXmlItem *source)
{
    const QString rowText = source->attribute(QStringLiteral("alignment"));
    Qt::Alignment row = alignmentFlags(rowText, CenterWord::Ignored);
    if (row == Qt::Alignment())
        row = Qt::AlignCenter;

    if (leftButton || rightButton) {
        const bool numpad = kind == KXmlItem::show_combonumpad;
        const QString image = source->attribute(QStringLiteral("image"));
        bool defaults = image.isEmpty();
        // A numpad combo takes the whole text as the skin of its right button. Spin boxes need
        // exactly two names, as in "minus;plus", for left and right; any other count is logged and
        // gives the default skins.
        if (!image.isEmpty() && numpad) {
            rightButton->setSkin(image, false);
        } else if (!image.isEmpty()) {
            const QStringList parts = image.split(QLatin1Char(';'));
            if (parts.size() == 2) {
                if (parts.at(0).isEmpty() || parts.at(1).isEmpty())
                    qDebug() << "SpinBox Item: images format error:" << image;
                if (leftButton)
                    leftButton->setSkin(parts.at(0), false);
                rightButton->setSkin(parts.at(1), false);
            } else {
                qDebug() << "SpinBox Item: images format error:" << image;
                defaults = true;
            }
        }
        if (defaults) {
            if (leftButton)
                leftButton->setSkin(QStringLiteral("player-play-back"), false);
            rightButton->setSkin(numpad ? QStringLiteral("3dots") : QStringLiteral("player-play"),
                                 false);
        }
    }

    const QString heightText = source->attribute(QStringLiteral("height"));
    if (!heightText.isEmpty()) {
        const int h = heightText.toInt(nullptr, 10);
        // The buttons become squares as high as the value label.
        for (KSvgButton *button : {leftButton, rightButton})
            if (button)
                button->setFixedSize(h, h);
        if (valueLabel)
            valueLabel->setFixedHeight(h);
    }

    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const QString position = source->attribute(QStringLiteral("labelPosition"));
    if (isVertical(source)) {
        // Stretches at both ends keep a centred group together in the middle. The comparisons are
        // exact, so a combination of flags other than these gets no stretch.
        if (leftButton && (row == Qt::AlignCenter || row == Qt::AlignRight))
            line->addStretch(1);
        for (QWidget *w : {static_cast<QWidget *>(leftButton), static_cast<QWidget *>(valueLabel),
                           static_cast<QWidget *>(rightButton)})
            if (w)
                line->addWidget(w, 0, row);
        if (rightButton && (row == Qt::AlignCenter || row == Qt::AlignLeft))
            line->addStretch(1);
        if (!caption) {
            replaceLayout(line);
            return;
        }
        caption->setAlignment(Qt::AlignCenter);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (position == QLatin1String("bottom")) {
            column->addLayout(line);
            column->addWidget(caption);
        } else {
            column->addWidget(caption);
            column->addLayout(line);
        }
        replaceLayout(column);
        if ((leftButton || rightButton) &&
            source->attribute(QStringLiteral("labelWidth")).isEmpty()) {
            bool ok = false;
            const int l = firstAttribute(source, {"displayWidth", "width"}).toInt(&ok, 0);
            // Makes the caption as wide as the line under or over it: a display width of 80 with
            // two buttons 30 wide gives 140. An explicit "labelWidth" is left alone.
            if (ok && l > 0)
                caption->setFixedWidth(l + (leftButton ? leftButton->width() : 0) +
                                       (rightButton ? rightButton->width() : 0));
        }
        applyLabelAlignment(caption, source);
        return;
    }

    // When "labelAlignment" is given, the caption keeps the alignment it already has. Only the
    // position "right" puts it last; any other goes before the buttons.
    if (caption && source->attribute(QStringLiteral("labelAlignment")).isEmpty())
        caption->setAlignment(Qt::AlignVCenter);
    const bool captionLast = position == QLatin1String("right");
    if (caption && !captionLast)
        line->addWidget(caption);
    for (QWidget *w : {static_cast<QWidget *>(leftButton), static_cast<QWidget *>(valueLabel),
                       static_cast<QWidget *>(rightButton)})
        if (w)
            line->addWidget(w, 0, row);
    if (caption && captionLast)
        line->addWidget(caption);
    replaceLayout(line);
}

// The first of the LED frame's four places that exists; the last is taken as it is.
static QString ledFramePath(const QString &name)
{
    // The theme is joined to the name without a separator, so it has to bring its own trailing
    // slash: "dark/" and "lamp" give "dark/lamp.svg". A lone "/" means no theme.
    const QString theme = HMITheme == QLatin1String("/") ? QString() : HMITheme;
    const QStringList places = {
        QStringLiteral(":/art/buttons-no-theme/") + theme + name + QStringLiteral(".svg"),
        QStringLiteral("art/buttons-no-theme/") + theme + name + QStringLiteral(".svg"),
        QStringLiteral(":/art/buttons-no-theme/") + name + QStringLiteral(".svg"),
    };
    // One message per place, by the same index; a new place needs a new message.
    static const char *const Misses[] = {"(111): Led skin not found.", "(112): Led skin not found.",
                                         "(113): Last try."};
    for (int i = 0; i < places.size(); ++i) {
        if (QFile::exists(places.at(i)))
            return places.at(i);
        qDebug() << places.at(i) << Misses[i];
    }
    return QStringLiteral("art/buttons-no-theme/") + name + QStringLiteral(".svg");
}

// The grey and the coloured frame of a drawn LED.
static QStringList ledFrames(const KXmlItem *item)
{
    const QString colour = firstAttribute(item, {"ledColor", "color", "fgColor"});
    const bool round = item->attribute(QStringLiteral("shape")) == QLatin1String("round");
    const QString shape = round ? QStringLiteral("led_circle_") : QStringLiteral("led_square_");
    QStringList bases;
    if (HMITheme.isEmpty() || HMITheme == QLatin1String("/")) {
        bases << QStringLiteral(":/art/icons/") + shape << QStringLiteral("art/icons/") + shape;
    } else {
        bases << QStringLiteral(":/art/buttons-no-theme/") + HMITheme + QStringLiteral("icons/") +
                     shape
              << QStringLiteral("art/buttons-no-theme/") + HMITheme + QStringLiteral("icons/") +
                     shape;
    }
    QString base = QStringLiteral(":/art/icons/") + shape;
    for (const QString &b : bases) {
        // Only the grey file is looked for; the coloured one is expected beside it. If no folder
        // has it, the built-in icons are used.
        if (QFile::exists(b + QStringLiteral("gray.svg"))) {
            base = b;
            break;
        }
    }
    static const QStringList Colours = {"red",    "black",  "blue",  "green",
                                        "orange", "purple", "yellow"};
    // Names are compared exactly, so a missing or unlisted colour gives red.
    const QString file = Colours.contains(colour) ? colour : QStringLiteral("red");
    return {base + QStringLiteral("gray.svg"), base + file + QStringLiteral(".svg")};
}

// Loads the frames, sizes the image, places the caption and sets the comparison mode. An LED has
// the fixed range 0 to 1; other kinds take theirs from "min" and "max", where an unreadable limit
// counts as 0.
void KDisplay::parseLedDisplay(KXmlItem *source)
{
    if (!imageDisplay)
        return;
    if (kind == KXmlItem::show_led) {
        const QString inversion = source->attribute(QStringLiteral("inversion"));
        if (inversion == QLatin1String("yes") || inversion == QLatin1String("1"))
            imageDisplay->inverted = true;
        const QString images = source->attribute(QStringLiteral("images"));
        QStringList frames;
        if (!images.isEmpty()) {
            for (const QString &name : images.split(QLatin1Char(';')))
                frames << ledFramePath(name);
        } else {
            frames = ledFrames(source);
        }
        imageDisplay->setRange(0, 1, false);
        imageDisplay->load(frames);
    } else {
        imageDisplay->load(source->attribute(QStringLiteral("imagesfolder")),
                           source->attribute(QStringLiteral("images")));
        double low = 0;
        double high = 0;
        if (!readDouble(source->attribute(QStringLiteral("min")), low))
            low = 0;
        if (!readDouble(source->attribute(QStringLiteral("max")), high))
            high = 0;
        imageDisplay->setRange(low, high,
                               source->attribute(QStringLiteral("loop")) == QLatin1String("yes"));
    }

    bool ok = false;
    int w = firstAttribute(source, {"displayWidth", "width"}).toInt(&ok, 10);
    if (!ok)
        w = 0;
    const int h = firstAttribute(source, {"displayHeight", "height"}).toInt(&ok, 10);
    // A single given dimension makes a square: only a height of 30 gives 30 by 30, only a width of
    // 40 gives 40 by 40. With neither, no fixed size is set.
    if (ok && h > 0) {
        imageDisplay->setFixedHeight(h);
        imageDisplay->setFixedWidth(w > 0 ? w : h);
    } else if (w > 0) {
        imageDisplay->setFixedSize(w, w);
    }

    const QString orientation = source->attribute(QStringLiteral("orientation"));
    const QString position = source->attribute(QStringLiteral("labelPosition"));
    const bool column = orientation.isEmpty() ? position == QLatin1String("top") ||
                                                    position == QLatin1String("bottom")
                                              : orientation == QLatin1String("vertical");
    QBoxLayout *box = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(imageDisplay);
    if (caption) {
        // Has to come before the alignments below, which are meant to have the last word.
        parseLabelAttributes(caption, source);
        if (position == QLatin1String("right") || position == QLatin1String("bottom")) {
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            box->addWidget(caption, 1);
        } else {
            // In a row the caption takes the spare width and its text is aligned towards the
            // image: right when it stands before the image, left when after.
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            box->insertWidget(0, caption, 1);
        }
        applyLabelAlignment(caption, source);
    }
    replaceLayout(box);

    double r = 0;
    // "ref" takes precedence; "refx" is read only if "ref" is missing or no number. With neither,
    // reference and mode stay as they were.
    if (readDouble(source->attribute(QStringLiteral("ref")), r)) {
        imageDisplay->reference = r;
        imageDisplay->mode = KSvgDisplay::Equal;
    } else if (readDouble(source->attribute(QStringLiteral("refx")), r)) {
        imageDisplay->reference = r;
        imageDisplay->mode = KSvgDisplay::Greater;
    }
}
