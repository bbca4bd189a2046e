/*
 * Paints a two-state button from one skin and one image renderer per state, and turns its toggles
 * into commands for the controller. The constructors share setUp; setSkins or setTextSkins then
 * fills the renderers through loadSkins and kload, and paintEvent picks among them by isChecked().
 * Each handler parses switchData anew when it is called and expects its own format, so the text
 * must suit the slot that is connected.
 */
#include <screen/hmistyle.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/screenshared.h>

#include <core/kmessage.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>

#include <QDebug>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgRenderer>

// Both folders are written without ":/", so that the same text serves as a path on disk and, with
// the prefix added, as a resource path.
static const QString NoThemeArt = QStringLiteral("art/buttons-no-theme/");
static const QString SkinArt = QStringLiteral("art/buttons-skin/");

KSvgToggleSwitch::KSvgToggleSwitch(KXmlItem *item, QWidget *parent) : KButton(parent, item)
{
    setUp();
    m_offImage = new QSvgRenderer(this);
    m_onImage = new QSvgRenderer(this);
}

KSvgToggleSwitch::KSvgToggleSwitch(KXmlItem *item, QWidget *parent, const QString &spec,
                                   const QString &skin, bool rotated, bool textMode)
    : KButton(parent, item)
{
    setUp();
    this->rotated = rotated;
    // Only an image switch gets image renderers. In text mode both pointers stay null, which
    // kload, setSkins and paintEvent have to allow for.
    if (!textMode) {
        m_offImage = new QSvgRenderer(this);
        m_onImage = new QSvgRenderer(this);
        setSkins(spec, skin);
        return;
    }
    drawStyle = TextSwitch;
    // "Start;Sans;bold italic;18" gives the caption Start in 18 pixel Sans, bold and italic. A
    // missing or unreadable size means 14, and a caption alone leaves the widget's font as it is.
    // Splitting always yields at least one part, so at(0) below is valid even for an empty spec.
    const QStringList parts = spec.split(QLatin1Char(';'));
    if (parts.size() >= 2) {
        int pixels = 14;
        if (parts.size() >= 4) {
            bool ok = false;
            const int read = parts.at(3).toInt(&ok, 10);
            if (ok)
                pixels = read;
        }
        setTextAttributes(parts.at(1), parts.size() >= 3 ? parts.at(2) : QString(), pixels);
    }
    setTextSkins(parts.at(0), skin);
    caption = parts.at(0);
}

// What both constructors share: the style, the kind code, the skins, no focus, checkable.
void KSvgToggleSwitch::setUp()
{
    setStyleSheet(HMIStyle);
    kind = 1;
    m_offSkin = new QSvgRenderer(this);
    m_onSkin = new QSvgRenderer(this);
    setFocusPolicy(Qt::NoFocus);
    // Without this toggle() would have no effect, and neither isChecked() nor toggled(bool) would
    // ever change or fire.
    setCheckable(true);
}

bool KSvgToggleSwitch::kload(QSvgRenderer *renderer, QString name)
{
    // Testing for the file first keeps a missing one silent, since KSvgPixmapCache::kload would
    // write a debug line. A true result means that the file was read, not that the renderer
    // accepted its content.
    if (!renderer || !QFile::exists(name))
        return false;
    return KSvgPixmapCache::kload(*renderer, name);
}

void KSvgToggleSwitch::setSkins(const QString &images, const QString &skin)
{
    qDebug() << "KSvgToggleSwitch::setSkins(): image=" << images << "  skin=" << skin;
    if (images.isEmpty()) {
        qDebug() << "KSvgToggleSwitch::setSkins(): image is empty!";
        return;
    }
    QStringList names;
    // "lamp##" gives "lamp" for off and "lamp-pressed" for on; "a;b" gives one name to each state,
    // and a plain "a" is used for both.
    if (images.endsWith(QLatin1String("##"))) {
        QString name = images;
        name.remove(QLatin1String("##"));
        names << name << name + QStringLiteral("-pressed");
    } else {
        names = images.split(QLatin1Char(';'));
    }
    const QString offRaw = names.at(0);
    const QString onRaw = names.size() > 1 ? names.at(1) : names.at(0);
    // Recorded as given, before any file is searched for, because paintEvent makes the substitute
    // caption from these names when the picture is missing.
    m_offPicture = offRaw;
    m_onPicture = onRaw;
    // The prefix is added only if the name lacks it, so a name that already carries the theme does
    // not get it twice.
    auto withTheme = [](QString name) {
        if (themed() && !name.startsWith(HMITheme))
            name.prepend(HMITheme);
        return name;
    };
    auto withoutTheme = [](QString name) {
        if (themed() && name.startsWith(HMITheme))
            name.remove(0, HMITheme.size());
        return name;
    };

    const QString off = withTheme(offRaw);
    // An empty name becomes the bare theme prefix in withTheme, so comparing with HMITheme catches
    // the case where no picture was named.
    if (m_offImage && !off.isEmpty() && off != HMITheme) {
        // Three places are tried in order. With the theme "dark/" and the name "lamp" these are
        // ":/art/buttons-no-theme/dark/lamp.svg", the same path without ":/" on disk, and
        // ":/art/buttons-no-theme/xp/lamp.svg", from which the theme prefix has been removed.
        QString path = QLatin1String(":/") + NoThemeArt + off + QLatin1String(".svg");
        if (!QFile::exists(path)) {
            qDebug() << "(T1)ToggleSwitch==File isn't found in the resource:" << path;
            path = NoThemeArt + off + QLatin1String(".svg");
            if (!QFile::exists(path)) {
                qDebug() << "(T1.1)File isn't found:" << path;
                path = QLatin1String(":/") + NoThemeArt + QLatin1String("xp/") +
                       withoutTheme(offRaw) + QLatin1String(".svg");
                if (!QFile::exists(path))
                    qDebug() << "(T11)File isn't found in the resource:" << path;
            }
        }
        // The recorded file changes only after a successful read; on failure both the renderer and
        // the recorded name keep what they had.
        if (kload(m_offImage, path))
            offImageFile = path;
    }
    const QString on = withTheme(onRaw);
    if (m_onImage && !on.isEmpty() && on != HMITheme) {
        QString path = QLatin1String(":/") + NoThemeArt + on + QLatin1String(".svg");
        if (!QFile::exists(path)) {
            if (res_debug)
                qDebug() << "(T2)File isn't found in the resource:" << path;
            path = NoThemeArt + on + QLatin1String(".svg");
            if (!QFile::exists(path)) {
                const QString bare = (themed() ? QStringLiteral("xp/") : QString()) +
                                     withoutTheme(onRaw);
                path = QLatin1String(":/") + NoThemeArt + bare + QLatin1String(".svg");
                if (!QFile::exists(path) && res_debug)
                    qDebug() << "(T22)File isn't found in the resource:" << path;
            }
        }
        if (kload(m_onImage, path))
            onImageFile = path;
    }
    loadSkins(skin, "(3)File isn't found in the resource:", "(5)File isn't found in the resource:",
              false);
    // The size hint comes from the on skin, which may just have been replaced, so the layout has
    // to ask again.
    updateGeometry();
    update();
}

// The off and on skins of the skin folder `skin` (the default skin when empty; kept when
// "empty"), from the resources or else the same path on disk; the messages of a missing
// resource are written always or only while res_debug is set.
void KSvgToggleSwitch::loadSkins(const QString &skin, const char *offMissing,
                                 const char *onMissing, bool always)
{
    const QString name = skin.isEmpty() ? ButtonSkinBase : skin;
    // The default skin name may be empty too, so the test comes after the substitution. In either
    // case the renderers keep their present skins.
    if (name.isEmpty() || name == QLatin1String("empty"))
        return;
    auto one = [&](QSvgRenderer *renderer, const char *file, const char *missing,
                   QString &loaded) {
        // For the skin "round" the off state reads ":/art/buttons-skin/round/normal.svg"; if that
        // is absent, dropping the first two characters gives the relative path on disk.
        QString path = QLatin1String(":/") + SkinArt + name + QLatin1Char('/') +
                       QLatin1String(file);
        if (!QFile::exists(path)) {
            if (always || res_debug)
                qDebug() << missing << path;
            path.remove(0, 2);
        }
        if (kload(renderer, path))
            loaded = path;
    };
    one(m_offSkin, "normal.svg", offMissing, offSkinFile);
    one(m_onSkin, "pressed.svg", onMissing, onSkinFile);
}

void KSvgToggleSwitch::setTextSkins(const QString &caption, const QString &skin)
{
    // An empty caption stops everything, so the old caption and the old skins both stay.
    if (caption.isEmpty()) {
        qDebug() << "KSvgToggleSwitch::setTextSkins(): text is empty!";
        return;
    }
    this->caption = caption;
    loadSkins(skin, "(7)File isn't found in the resource:", "(8)File isn't found in the resource:",
              true);
    updateGeometry();
    update();
}

void KSvgToggleSwitch::setTextAttributes(QString family, QString style, int pixelSize)
{
    // Works on a copy of the current font, which takes effect only through setFont. Bold and
    // italic are only ever switched on here: a later call with an empty style leaves them as they
    // were.
    QFont font = this->font();
    font.setFamily(family);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    if (style.contains(QLatin1String("bold")))
        font.setWeight(75);
    if (style.contains(QLatin1String("italic")))
        font.setItalic(true);
    setFont(font);
}

void KSvgToggleSwitch::action(QKeyEvent *)
{
    toggle();
}

void KSvgToggleSwitch::updateView() {}

QSize KSvgToggleSwitch::sizeHint() const
{
    // The on skin sets the size for both states, so toggling does not alter the hint. Without a
    // valid one the base class decides.
    if (m_onSkin && m_onSkin->isValid())
        return m_onSkin->defaultSize();
    return KButton::sizeHint();
}

QRect KSvgToggleSwitch::buttonRect() const
{
    return rect();
}

void KSvgToggleSwitch::focusInEvent(QFocusEvent *event)
{
    event->ignore();
}

QRect KSvgToggleSwitch::captionRect(int width, int height) const
{
    // Centres the measured text and adds a small margin. In a 100 x 40 area, a caption of 60 x 14
    // gives a rectangle at (19, 12) of 65 x 19. A caption wider than the area starts at a negative
    // x.
    const QRect bounds = QFontMetrics(font()).boundingRect(caption);
    return QRect((width - bounds.width()) / 2 - 1, (height - bounds.height()) / 2 - 1,
                 bounds.width() + 5, bounds.height() + 5);
}

void KSvgToggleSwitch::paintTab(QPainter &painter)
{
    const int w = width();
    const int h2 = height();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QPen pen(frameColor, penWidth);
    painter.setPen(pen);
    // The fill has to come first, since it covers the whole widget and would wipe out the caption
    // and frame.
    painter.fillRect(rect(), isChecked() ? onFill : offFill);
    // In the off state the caption and the frame share a pen faded to alpha 150.
    if (!isChecked()) {
        QColor faded = frameColor;
        faded.setAlpha(150);
        pen.setColor(faded);
        painter.setPen(pen);
    }
    painter.drawText(captionRect(w, h2), caption);
    const int r = cornerRadius;
    const int h = penWidth / 2;
    // The frame has a top and two sides but no bottom line, so the tab is open below. With w =
    // 100, r = 5 and a pen of 2, h is 1: the top runs from x = 5 to 94 and the sides stand at x =
    // 1 and x = 98.
    painter.drawLine(r, 1, w - h - r, 1);
    painter.drawLine(h, r, h, h2);
    painter.drawLine(w - h - 1, r, w - h - 1, h2);
    // Angles count in sixteenths of a degree, so 90 * 16 is a quarter circle: the first arc rounds
    // the top right corner, the second the top left.
    painter.drawArc(QRect(w - h - 2 * r - 1, 1, 2 * r, 2 * r), 1, 90 * 16);
    painter.drawArc(QRect(h, h, 2 * r, 2 * r), 90 * 16, 90 * 16);
}

void KSvgToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (drawStyle == TabLook) {
        if (width() > 0 && height() > 0)
            paintTab(painter);
        return;
    }
    const bool on = isChecked();
    QSvgRenderer *skin = on ? m_onSkin : m_offSkin;
    QSvgRenderer *image = on ? m_onImage : m_offImage;
    QRect area = buttonRect();
    if (!rotated) {
        if (skin)
            skin->render(&painter, area);
        if (image && image->isValid()) {
            image->render(&painter, area);
        } else if (!m_offPicture.isEmpty()) {
            // A picture that is missing: the switch shows its caption, or the picture's name,
            // on the skin's face or a plain one.
            KSvgButton::drawPlainKey(
                painter, area, !(skin && skin->isValid()), on,
                caption.isEmpty() ? KSvgButton::pictureCaption(on ? m_onPicture : m_offPicture)
                                  : caption);
        }
        return;
    }
    painter.save();
    // Together these two steps send a point (x, y) to (width - y, x). In a widget 40 wide and 120
    // high the origin lands at (40, 0) and (120, 40) at (0, 120), which is why the skin is drawn
    // with height and width exchanged.
    painter.rotate(90);
    painter.translate(0, -width());
    if (skin)
        skin->render(&painter, QRectF(0, 0, height() + 1, width() + 1));
    // Restoring here limits the rotation to the skin; the image or the caption is drawn upright.
    painter.restore();
    if (image)
        image->render(&painter, area);
    else
        drawButtonText(painter, area, on);
}

void KSvgToggleSwitch::drawButtonText(QPainter &painter, QRect &rect, bool on)
{
    painter.setPen(QColor(0, 0, 0, on ? 255 : 100));
    // captionRect measures from (0, 0), so the result has to be moved to the corner of the area.
    painter.drawText(captionRect(rect.width(), rect.height()).translated(rect.topLeft()), caption);
}

void KSvgToggleSwitch::itemToggle(bool toggle)
{
    // The format is "name:on:off": with "lamp:5:0", switching on sets the item lamp to 5 and
    // switching off sets it to 0. Another number of parts, an unknown item or a value that is not
    // a decimal integer leaves everything unset, without a message.
    const QStringList parts = switchData.split(QLatin1Char(':'));
    ZelCNC *cnc = zelCore();
    if (parts.size() != 3 || !cnc)
        return;
    const QString &name = parts.at(0);
    KXmlItem *target = name.startsWith(QLatin1String("plc-var")) ? cnc->getPItem(name)
                                                                  : cnc->getItem(name);
    bool ok = false;
    const int value = parts.at(toggle ? 1 : 2).toInt(&ok, 10);
    if (target && ok)
        cnc->setItem(target, value);
}

void KSvgToggleSwitch::cncVarHandler(bool toggle)
{
    if (switchData.isEmpty())
        return;
    // The format is "number/on/off". Base 0 lets the number's prefix choose its base: "0x10/5/0"
    // addresses variable 16, and "010" would mean 8. The chosen value is passed on as text.
    const QStringList parts = switchData.split(QLatin1Char('/'));
    if (parts.size() != 3) {
        kmessage(QStringLiteral("Error parsing: ToggleSwitch::cncVarHandler():") + switchData, 1);
        return;
    }
    bool ok = false;
    const unsigned number = parts.at(0).toUInt(&ok, 0);
    if (!ok) {
        kmessage(QStringLiteral("(*)Error parsing: ToggleSwitch::cncVarHandler():") + switchData,
                 1);
        return;
    }
    if (ZelCNC *cnc = zelCore())
        cnc->setCNCvariable(number, parts.at(toggle ? 1 : 2));
}

void KSvgToggleSwitch::gvarHandler(bool toggle)
{
    if (switchData.isEmpty() || !zelcnc)
        return;
    const QString error = QStringLiteral("(*)Error parsing: ToggleSwitch::gvarHandler()");
    bool ok = false;
    // A plain number names one variable that receives 1 or 0. The "vset:" form gives each state
    // its own pair: "vset:100/2.5:101/0" writes 2.5 to variable 100 when switched on and 0 to
    // variable 101 when switched off.
    if (!switchData.startsWith(QLatin1String("vset:"))) {
        const int number = switchData.toInt(&ok, 0);
        if (!ok) {
            kmessage(error + QLatin1Char(':') + switchData, 1);
            return;
        }
        zelcnc->setGVariable(number, toggle ? 1 : 0);
        return;
    }
    const QStringList parts = switchData.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The three parts include the word "vset" itself, so index 1 is the on pair and index 2 the
    // off pair.
    if (parts.size() != 3) {
        kmessage(error + QLatin1Char(':') + switchData, 1);
        return;
    }
    const QStringList pair = parts.at(toggle ? 1 : 2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pair.size() != 2) {
        kmessage(error + QStringLiteral("/2/:") + switchData, 1);
        return;
    }
    bool valueOk = false;
    // Numbers are decimal in this form, whereas the plain form above follows the prefix: "010" is
    // 10 here and 8 there.
    const int number = pair.at(0).toInt(&ok, 10);
    const double value = pair.at(1).toDouble(&valueOk);
    if (!ok || !valueOk) {
        kmessage(error + QStringLiteral("/3/:") + switchData, 1);
        return;
    }
    zelcnc->setGVariable(number, value);
}

void KSvgToggleSwitch::multidevPLC(bool toggle)
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return;
    // Two parts are ordered "off:on", the reverse of itemToggle. Any other text is sent whole with
    // the state appended, so "pump" becomes "pump/1" or "pump/0".
    const QStringList parts = switchData.split(QLatin1Char(':'));
    if (parts.size() == 2)
        cnc->multidevPLC(parts.at(toggle ? 1 : 0));
    else
        cnc->multidevPLC(switchData + (toggle ? QStringLiteral("/1") : QStringLiteral("/0")));
}

void KSvgToggleSwitch::directPLC(bool toggle)
{
    if (ZelCNC *cnc = zelCore())
        cnc->directPLC(switchData, toggle ? 0 : 1, true);
}

void KSvgToggleSwitch::incHandler()
{
    stepItem(1);
}

void KSvgToggleSwitch::decHandler()
{
    stepItem(-1);
}

void KSvgToggleSwitch::stepItem(double steps)
{
    // The whole switch data is the item name here. A missing controller also leaves target null,
    // so past the check below cnc is known to be valid.
    ZelCNC *cnc = zelCore();
    KXmlItem *target = cnc ? cnc->getItem(switchData) : nullptr;
    if (!target) {
        qDebug() << "KSvgToggleSwitch: no item to step:" << switchData;
        return;
    }
    cnc->changeItem(target, steps);
}
