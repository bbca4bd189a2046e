/*
 * Draws a push button from three pictures (normal, hovered, pressed) with an optional title, or
 * with a caption where the picture is missing. The constructors make the picture holders before
 * anything loads into them, take a skin if one is given, and end in init, which reads the XML item
 * and may replace size, font, title and pictures. paintEvent picks the picture by state. The
 * title's rectangle is measured ahead and shared by the drawing code, so a change of title or font
 * has to be followed by measureTitle. A separate timer turns a press that is held long enough into
 * delayedPressed.
 */
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>

#include <core/kxmlitem.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>

#include <QDebug>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>
#include <QTextOption>
#include <cmath>
#include <limits>

static const QColor DownFill(0x32, 0x32, 0x32);
// Alpha of the title in the normal state, of 255.
static constexpr int TranslucentTitle = 180;

// An integer attribute in C notation; false when it is missing or does not read.
static bool cIntAttribute(const KXmlItem *item, const char *name, int &value)
{
    bool ok = false;
    // Base 0 reads "32", "0x20" and "040" as the same number, 32. Text such as "32px" fails, and
    // value is then 0.
    value = item->attribute(QLatin1String(name)).toInt(&ok, 0);
    return ok;
}

KSvgButton::KSvgButton(QWidget *parent, const QString &skin, int size, KXmlItem *item)
    : KButton(parent, item), KButtonHandler(item)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSquare(size);
    QFont f = font();
    // Set before init, so a font size given by the item replaces it.
    f.setPixelSize(8);
    setFont(f);
    makePictures();
    if (!skin.isEmpty())
        setSkin(skin, false);
    else
        qWarning() << "KSvgButton:Constructor: empty skin given";
    init();
}

KSvgButton::KSvgButton(QWidget *parent, const QString &image, const QString &skin, int size,
                       KXmlItem *item)
    : KButton(parent, item), KButtonHandler(item)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSquare(size);
    makePictures();
    if (!image.isEmpty())
        setSkin(image, skin);
    else
        qWarning() << "KSvgButton:Constructor: empty skin given";
    switchState = 0;
    init();
}

KSvgButton::KSvgButton(QWidget *parent, KXmlItem *item)
    : KButton(parent, item), KButtonHandler(item)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    makePictures();
    switchState = 0;
    init();
}

KSvgButton::~KSvgButton()
{
    // Here, not only in the base: a slot of this button connected to released() still exists.
    releaseHeld();
    delete m_normal;
    delete m_hovered;
    delete m_pressed;
}

void KSvgButton::makePictures()
{
    // Single-shot: one press gives at most one delayed press.
    m_delayTimer.setSingleShot(true);
    m_normal = new KSvgPixmapCache();
    m_hovered = new KSvgPixmapCache();
    m_pressed = new KSvgPixmapCache();
}

void KSvgButton::setMinimumSquare(int size)
{
    if (size > 0)
        setMinimumSize(size, size);
    else
        qWarning() << "!!!SIZE=" << size;
}

// Applies the item's attributes, each of them optional; without an item the button stays as its
// constructor made it.
void KSvgButton::init()
{
    const KXmlItem *own = buttonItem();
    if (!own)
        return;
    if (own->attribute(QStringLiteral("autorepeat")) == QLatin1String("yes"))
        addAutoRepeat();

    int w = 0;
    int h = 0;
    const bool hasWidth = cIntAttribute(own, "width", w);
    const bool hasHeight = cIntAttribute(own, "height", h);
    // A single given side makes a square: width 60 alone gives 60 x 60, and 60 with height 40
    // gives 60 x 40.
    if (hasWidth && hasHeight)
        setMinimumSize(w, h);
    else if (hasWidth)
        setMinimumSize(w, w);
    else if (hasHeight)
        setMinimumSize(h, h);

    // Each state falls back to the one before it: normal to "image", hovered to normal, pressed to
    // hovered. An item with only "image" and "image-hovered" therefore shows the hovered picture
    // when pressed too.
    QString normal = own->attribute(QStringLiteral("image-normal"));
    if (normal.isEmpty())
        normal = own->attribute(QStringLiteral("image"));
    QString hovered = own->attribute(QStringLiteral("image-hovered"));
    if (hovered.isEmpty())
        hovered = normal;
    QString pressed = own->attribute(QStringLiteral("image-pressed"));
    if (pressed.isEmpty())
        pressed = hovered;

    const QString title = own->attribute(QStringLiteral("title"));
    if (!title.isEmpty()) {
        m_title = title;
        m_hasTitle = true;
        QFont f = font();
        const QString family = own->attribute(QStringLiteral("fontFamily"));
        if (!family.isEmpty())
            f.setFamily(family);
        const QString style = own->attribute(QStringLiteral("fontStyle"));
        // "normal" is applied first, so bold or italic in the same attribute still take effect. A
        // style naming none of the three keeps the font's present weight and slant.
        if (style.contains(QLatin1String("normal"))) {
            f.setWeight(QFont::Normal);
            f.setItalic(false);
        }
        if (style.contains(QLatin1String("bold")))
            f.setWeight(QFont::Bold);
        if (style.contains(QLatin1String("italic")))
            f.setItalic(true);
        int pixels = 0;
        if (cIntAttribute(own, "fontSize", pixels) && pixels > 0)
            f.setPixelSize(pixels);
        setFont(f);
        measureTitle();
    }

    if (!normal.isEmpty()) {
        // The item's own names stay for the last two fallbacks.
        const QString itemNames[3] = {normal, pressed, hovered};
        QString names[3] = {normal, pressed, hovered};
        // With the theme "dark/" the name "start" becomes "dark/start"; a name that already begins
        // with the theme is not prefixed twice. An empty theme or "/" leaves the names alone.
        const bool themed = !HMITheme.isEmpty() && HMITheme != QLatin1String("/");
        if (themed)
            for (QString &name : names)
                if (!name.startsWith(HMITheme))
                    name.prepend(HMITheme);
        auto file = [](const QString &name) {
            return name.endsWith(QLatin1String(".png")) ? name : name + QLatin1String(".svg");
        };
        QString paths[3];
        for (int i = 0; i < 3; ++i)
            paths[i] = QStringLiteral(":/art/buttons-no-theme/") + file(names[i]);
        // Only the normal picture is looked for, and its place then serves all three states, so
        // they are not mixed from different folders. The search goes from the resources to the
        // static files, then to the "xp" resources and the plain ones, both by the item's unthemed
        // names.
        if (!QFileInfo::exists(paths[0])) {
            if (!themed)
                qDebug().noquote()
                    << paths[0] +
                           QStringLiteral(": No button's image in resource. Trying static files.");
            for (int i = 0; i < 3; ++i)
                paths[i] = QStringLiteral("art/buttons-no-theme/") + file(names[i]);
        }
        if (!QFileInfo::exists(paths[0]))
            for (int i = 0; i < 3; ++i)
                paths[i] = QStringLiteral(":/art/buttons-no-theme/xp/") + itemNames[i] + ".svg";
        if (!QFileInfo::exists(paths[0]))
            for (int i = 0; i < 3; ++i)
                paths[i] = QStringLiteral(":/art/buttons-no-theme/") + itemNames[i] + ".svg";
        m_preferredSize = QSize(-1, -1);
        // The arrays run normal, pressed, hovered, so index 1 is the pressed picture and 2 the
        // hovered one.
        m_normal->load(paths[0], KSvgPixmapCache::Normal);
        m_pressed->load(paths[1], KSvgPixmapCache::Pressed);
        m_hovered->load(paths[2], KSvgPixmapCache::Hovered);
    }
    updateGeometry();
    update();
    switchState = 0;
}

void KSvgButton::setButtonText(QString text, QString skin)
{
    // The text may carry its font as "title;family;style;pixels": "Start;Sans;bold;14" shows
    // "Start" in bold 14-pixel Sans. Later fields may be left out, and a size that is not a
    // positive number is ignored. split returns at least one part, so parts[0] exists even for an
    // empty text.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() >= 2) {
        QFont f = font();
        f.setFamily(parts[1]);
        if (parts.size() >= 3) {
            if (parts[2].contains(QLatin1String("bold")))
                f.setWeight(QFont::Bold);
            if (parts[2].contains(QLatin1String("italic")))
                f.setItalic(true);
        }
        if (parts.size() >= 4) {
            bool ok = false;
            const int pixels = parts[3].toInt(&ok, 10);
            if (ok && pixels > 0)
                f.setPixelSize(pixels);
        }
        setFont(f);
    }
    m_title = parts[0];
    m_hasTitle = true;
    // Measured after setFont, since the rectangle depends on the font.
    measureTitle();
    if (!skin.isEmpty())
        setSkinOnly2(skin);
    update();
}

void KSvgButton::setDelayPressEvent(int ms)
{
    // The unique connections let this be called repeatedly without a slot running twice for one
    // press. A delay of 0 leaves them in place and turns the delay off, as both handlers test
    // m_pressDelay.
    if (m_pressDelay == 0 && ms > 0)
        connect(&m_delayTimer, &QTimer::timeout, this, &KSvgButton::delayPressHandler,
                Qt::UniqueConnection);
    m_pressDelay = ms;
    connect(this, &QAbstractButton::pressed, this, &KSvgButton::pressHandler, Qt::UniqueConnection);
}

void KSvgButton::updateView()
{
    const KXmlItem *own = buttonItem();
    if (!own)
        return;
    // Reads the picture name from the item again, so a change made there shows; an item without
    // "image" keeps the present picture.
    const QString image = own->attribute(QStringLiteral("image"));
    if (!image.isEmpty())
        setSkin(image, false);
}

void KSvgButton::action(QKeyEvent *e)
{
    Q_UNUSED(e);
    // Emits the signal alone: the button's down state is not changed, and no release follows.
    emit QAbstractButton::pressed();
}

void KSvgButton::pressHandler()
{
    if (m_pressDelay > 0)
        m_delayTimer.start(m_pressDelay);
}

void KSvgButton::delayPressHandler()
{
    // Releasing does not stop the timer, so the state is tested when it fires: with a delay of 500
    // ms and a release after 300, the button is up by then and nothing is emitted.
    if (m_pressDelay > 0 && isDown()) {
        emit delayedPressed();
        m_delayTimer.stop();
    }
}

void KSvgButton::measureTitle()
{
    m_titleRect = QFontMetrics(font()).boundingRect(m_title);
}

void KSvgButton::drawTitle(QPainter &painter, bool translucent)
{
    QColor pen(Qt::black);
    if (translucent)
        pen.setAlpha(TranslucentTitle);
    painter.setPen(pen);
    painter.setFont(font());
    const int tw = m_titleRect.width();
    const int th = m_titleRect.height();
    // The drawing box is 6 wider and 2 higher than the title and stays centred: on a button 100
    // wide a title of 40 gets x = 27 and width 46, which leaves 27 pixels on both sides.
    const int x = (width() - tw - 4) / 2 - 1;
    const int y = (height() - th) / 2 - 1;
    painter.drawText(QRectF(x, y, tw + 6, th + 2), m_title, QTextOption());
}

void KSvgButton::setLit(bool lit)
{
    // A lit button is painted like a pressed one without being down; an unchanged value causes no
    // repaint.
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

QString KSvgButton::pictureCaption(QString name)
{
    // The picture's own name, as the operator would read it: "saw/saw-close" is "saw close".
    name.remove(QLatin1String("##"));
    // The ending goes first and the folders next, so "saw/empty.svg" also comes down to "empty"
    // and stays blank. "saw/tool_change-2.png" becomes "tool change 2".
    if (name.endsWith(QLatin1String(".svg")) || name.endsWith(QLatin1String(".png")))
        name.chop(4);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    // "empty" asks for a plain button (a spacer, a hidden toggle), as it does on the screens'
    // items: it names no picture, so there is no name to show in its place.
    if (name == QLatin1String("empty"))
        return QString();
    name.replace(QLatin1Char('-'), QLatin1Char(' ')).replace(QLatin1Char('_'), QLatin1Char(' '));
    return name.simplified();
}

QString KSvgButton::keyText(const QString &pictureName) const
{
    // The button's own text wins, then the name passed in, then the name of its skin.
    if (!text().isEmpty())
        return text();
    return pictureCaption(pictureName.isEmpty() ? m_skinName : pictureName);
}

void KSvgButton::drawPlainKey(QPainter &painter, const QRect &area, bool face, bool down,
                              const QString &caption)
{
    // The colours come from the widget being painted on; a painter on something else, such as a
    // pixmap, gets the default palette.
    const QWidget *widget = dynamic_cast<QWidget *>(painter.device());
    const QPalette palette = widget ? widget->palette() : QPalette();
    if (face) {
        painter.fillRect(area, down ? palette.dark() : palette.button());
        painter.setPen(palette.color(QPalette::ButtonText));
        // One pixel smaller, because drawRect with a one-pixel pen reaches one pixel beyond the
        // rectangle's width and height.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }
    if (caption.isEmpty())
        return;
    QFont f = painter.font();
    // A quarter of the height, held between 9 and 16 pixels: 20 high gives 9, 48 gives 12, 100
    // gives 16.
    f.setPixelSize(qBound(9, area.height() / 4, 16));
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(down && face ? palette.color(QPalette::BrightText) : QColor(Qt::black));
    const QRect room = area.adjusted(3, 2, -3, -2).translated(down ? 1 : 0, down ? 1 : 0);
    painter.drawText(room, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

// A button whose picture is missing shows its text on a plain face: the skin's face where the
// skin is there, else one of the palette's, framed; never a blank or bare key.
void KSvgButton::drawKeyText(QPainter &painter, KSvgPixmapCache *state, bool down,
                             const QString &pictureName)
{
    // A button that names no picture and has no text is a spacer (a keyboard row's indent):
    // it stays blank.
    const QString caption = keyText(pictureName);
    if (caption.isEmpty())
        return;
    painter.setFont(font());
    // The palette's face is drawn only where the skin gave this state no valid picture; otherwise
    // the caption goes on top of the skin.
    drawPlainKey(painter, rect(), !state->isValid(), down, caption);
}

void KSvgButton::paintEvent(QPaintEvent *e)
{
    const QRect whole(0, 0, width(), height());
    // Nothing can be drawn on an empty area, so the event is accepted before a painter is opened.
    if (whole.width() == 0 || whole.height() == 0) {
        e->accept();
        return;
    }
    QPainter painter(this);
    // The picture the button was given is looked at in its normal state: a missing one leaves
    // the other states without theirs too.
    const bool showsText = !m_hasTitle && !m_normal->showsPicture();
    // Down or lit comes before hover, since the mouse is usually still over a button being
    // pressed.
    if (isDown() || m_lit) {
        painter.fillRect(whole, DownFill);
        m_pressed->render(&painter, whole);
        if (m_hasTitle) {
            // The title moves one pixel right and down with the press; the picture is already
            // drawn and does not move.
            painter.translate(1, 1);
            drawTitle(painter, false);
        } else if (showsText) {
            drawKeyText(painter, m_pressed, true);
        }
    } else if (underMouse()) {
        m_hovered->render(&painter, whole);
        if (m_hasTitle)
            drawTitle(painter, false);
        else if (showsText)
            drawKeyText(painter, m_hovered, false);
    } else {
        m_normal->render(&painter, whole);
        if (m_hasTitle)
            drawTitle(painter, true);
        else if (showsText)
            drawKeyText(painter, m_normal, false);
    }
    e->accept();
}

void KSvgButton::resizeEvent(QResizeEvent *e)
{
    KButton::resizeEvent(e);
    const KXmlItem *own = buttonItem();
    int itemWidth = 0;
    int fontSize = 0;
    if (!own || width() < 1 || !m_hasTitle || !cIntAttribute(own, "width", itemWidth))
        return;
    if (itemWidth == 0 || !cIntAttribute(own, "fontSize", fontSize) || fontSize <= 0)
        return;
    // Scaled from the item's own width and font size, not from the current font, so repeated
    // resizes do not add up. An item of width 60 and size 12 shown 90 wide gives 90 / 60 x 12 =
    // 18, plus 1 = 19.
    const double scaled = std::trunc(double(width()) / itemWidth * fontSize) + 1;
    // Checked before the conversion to int: a negative item width gives a result of 0 or less, and
    // a huge font size could exceed the int range. The font then stays as it is.
    if (!(scaled > 0) || scaled > std::numeric_limits<int>::max())
        return;
    QFont f = font();
    f.setPixelSize(int(scaled));
    setFont(f);
    measureTitle();
}
