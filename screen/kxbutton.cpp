/*
 * Draws a button that carries one of several pictures, picked by a value, over its pressed,
 * hovered or normal skin. The item's attributes, or the arguments of initXButton() and initLed(),
 * give the pictures, the value range and the picture's place within a base size. Values arrive
 * through setValue(), from a poll that runs while the button is shown, or from a linked item read
 * at each show. setValue() turns the value into an index, and paintEvent() draws that picture in
 * the rectangle pictureRect() scales to the current size.
 */
#include <screen/kxbutton.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/kdisplay.h>
#include <screen/ksvgdisplay.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/screenshared.h>
#include <screen/zelitemswidget.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimerEvent>
#include <cmath>
#include <limits>

static const QString PictureResources = QStringLiteral(":/art/buttons-no-theme/");
static const QString PictureFolder = QStringLiteral("art/buttons-no-theme/");
static constexpr int PollMs = 100;
static constexpr int AutoClickMs = 300;
static constexpr int FirstPolledId = 20000;
static constexpr int LastPolledId = 36000;
// Below these changes a value counts as the same: set directly, and polled.
static constexpr double ButtonValueStep = 1e-6;
static constexpr double PollStep = 0.0001;
// A picture is rendered into a cache of its drawn size: one drawn larger than this on a side
// (only attributes that make no sense ask for it) is not drawn at all.
static constexpr int MaxPictureSide = 8192;

// The four-step lookup of a picture name; `themed` false leaves the theme folder out of the
// first step, `led` writes the LED lookup's lines before the second and third.
static QString picturePath(const QString &name, bool themed, bool led)
{
    // The theme is joined to the name without a separator, so HMITheme has to bring its own
    // closing slash.
    QString path = PictureResources + (themed && !noTheme() ? HMITheme : QString()) + name +
                   QStringLiteral(".svg");
    if (QFileInfo::exists(path))
        return path;
    if (led)
        qDebug() << path << "(111): Led skin not found.";
    path.remove(QStringLiteral(":/"));
    if (QFileInfo::exists(path))
        return path;
    path = PictureResources + name + QStringLiteral(".svg");
    if (led)
        qDebug() << path << "(112): Led skin not found.";
    if (QFileInfo::exists(path))
        return path;
    qDebug() << path << "(113): Last try.";
    // The last candidate is returned untested, so the path may lead to no file.
    return PictureFolder + name + QStringLiteral(".svg");
}

// A name that contains "ucad" is looked up without the theme folder, whatever theme is set.
QString getResourceFullPath(const QString &name)
{
    return picturePath(name, !name.contains(QLatin1String("ucad")), false);
}

QString KXButton::listPicturePath(const QString &name, bool led)
{
    return name.isEmpty() ? QString() : picturePath(name, true, led);
}

// Returns the off picture first and the lit one second, to match indexes 0 and 1 of setValue().
// The gray file decides the folder for both: a themed lookup tries the theme's folder on disk,
// then in the resources, then turns to the "xp" icons.
QStringList KXButton::ledPicturePaths(const QString &colour, const QString &shape)
{
    const bool round = shape == QLatin1String("round");
    const bool themed = !HMITheme.isEmpty() && !noTheme();
    const QString file = round ? QStringLiteral("led_circle_") : QStringLiteral("led_square_");
    QString base = themed ? PictureFolder + HMITheme + QStringLiteral("icons/") + file
                          : QStringLiteral(":/art/icons/") + file;
    const QString gray = QStringLiteral("gray.svg");
    if (!QFileInfo::exists(base + gray)) {
        if (!base.startsWith(QLatin1String(":/")))
            base.prepend(QStringLiteral(":/"));
        if (!QFileInfo::exists(base + gray)) {
            if (!themed)
                base = QStringLiteral(":/art/icons/") + file;
            else
                base = (round ? QStringLiteral(":/") : QString()) + PictureFolder +
                       QStringLiteral("xp/icons/") + file;
        }
    }
    static const char *const colours[] = {"red",    "black",  "blue",  "green",
                                          "orange", "purple", "yellow"};
    // A colour that is not in the list lights red.
    QString on = QStringLiteral("red");
    for (const char *known : colours)
        if (colour == QLatin1String(known))
            on = colour;
    QString onPath = base + on + QStringLiteral(".svg");
    if (!QFileInfo::exists(onPath) && !onPath.startsWith(QLatin1String(":/")))
        onPath.prepend(QStringLiteral(":/"));
    return {base + gray, onPath};
}

KXButton::KXButton(QWidget *parent, KXmlItem *item) : KSvgButton(parent, item)
{
    initX();
}

KXButton::KXButton(QWidget *parent, const QString &skin, int side, KXmlItem *item)
    : KSvgButton(parent, skin, side, item)
{
    initX();
}

KXButton::~KXButton()
{
    // Whichever way the button became a panel's indicator (its own action, or the panel's
    // builder), no panel keeps calling it once it is gone.
    for (ZelItemsWidget *panel : qAsConst(ZelItemsWidget::zelwidgets)) {
        if (panel->indicatorButton == this)
            panel->indicatorButton = nullptr;
    }
    // The item's Display is cleared only while it is this button; another widget may have taken it
    // over.
    KXmlItem *own = buttonItem();
    if (own && own->Display == this)
        own->Display = nullptr;
    qDeleteAll(images);
    images.clear();
    // m_ownItem is freed before the base class destructors run, so the base must not keep pointing
    // to it.
    if (own == m_ownItem.get())
        KDisplayBase::item = nullptr;
}

// The picture area starts as 32 x 32 units, its far edges inclusive. `value` starts at -1, outside
// the range 0 to 1, so that a first value of 0 counts as a change. `displayId` -1 means that no
// poll is started.
void KXButton::initXDefault()
{
    innerDisplay = nullptr;
    linkedItem = nullptr;
    pollTimerId = 0;
    displayId = -1;
    inverted = false;
    refValue = 0;
    refMode = 0;
    baseWidth = 0;
    baseHeight = 0;
    baseFixed = false;
    imageLeft = 0;
    imageTop = 0;
    imageRight = 31;
    imageBottom = 31;
    imageIndex = 0;
    kind = 2;
    minimum = 0;
    maximum = 1;
    rangeFlag = false;
    value = -1;
}

// The last unit of a run of `extent` units from `start`, within the int range.
static int lastUnit(qint64 start, qint64 extent)
{
    // The edge is inclusive: start 10 with extent 20 ends at 29. The sum is made in 64 bits, so an
    // oversized attribute is clamped instead of overflowing.
    return int(qBound<qint64>(std::numeric_limits<int>::min(), start + extent - 1,
                              std::numeric_limits<int>::max()));
}

// A pixel coordinate or length of the picture rectangle, kept small enough that the
// rectangle's far edges stay within the int range.
static int pixels(double units)
{
    constexpr int Limit = 1 << 29;
    // Two values at the limit add up to 2^30, which still fits an int.
    return qBound(-Limit, iround(units), Limit);
}

// A number with automatic base ("0x" hexadecimal, "0" octal); false when it does not read.
static bool autoNumber(const QString &text, int &number)
{
    // `number` is left alone on failure, so the caller's default survives. Mind the leading zero:
    // "010" reads as 8.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 0);
    if (ok)
        number = n;
    return ok;
}

// Reads the item's attributes once, at construction; a button without an item keeps the defaults.
// The order matters: the LED setup sets a range, which "ref" and then "refx" replace.
void KXButton::initX()
{
    initXDefault();
    KXmlItem *own = buttonItem();
    if (!own)
        return;
    autoClickTimer.setSingleShot(true);
    autoClickTimer.setInterval(AutoClickMs);
    // The timer is single-shot: showZelWidget() runs once, 300 ms after construction, as soon as
    // the event loop gets to it.
    if (own->attribute(QStringLiteral("autoclick")) == QLatin1String("yes")) {
        connect(&autoClickTimer, &QTimer::timeout, this, &KSvgButton::showZelWidget);
        autoClickTimer.start();
    }

    const QStringList fields = own->attribute(QStringLiteral("xattr")).split(QLatin1Char(';'));
    if (fields.size() >= 4) {
        // Left and top are read first because the far edges count from them: "8;8;16;16" covers
        // units 8 to 23 both ways.
        autoNumber(fields[0], imageLeft);
        autoNumber(fields[1], imageTop);
        int extent = 0;
        if (autoNumber(fields[2], extent))
            imageRight = lastUnit(imageLeft, extent);
        if (autoNumber(fields[3], extent))
            imageBottom = lastUnit(imageTop, extent);
    }
    if (fields.size() >= 5) {
        if (fields[4] == QLatin1String("led"))
            initLedItem(fields);
        else if (fields[4] == QLatin1String("display"))
            initDisplayItem();
    }

    // "ref" lights the button at one value. The range reaches one unit to either side, so with ref
    // 5 a value of 9 is held at 6 and still does not match.
    bool ok = false;
    const double ref = own->attribute(QStringLiteral("ref")).toDouble(&ok);
    if (ok) {
        refValue = ref;
        refMode = 1;
        setRange(ref - 1, ref + 1, false);
    }
    // "refx" lights the button above a value: with refx 5 a value of 9 is held at 6, still above
    // 5. It is read last, so it wins over "ref" when both are given.
    const double refx = own->attribute(QStringLiteral("refx")).toDouble(&ok);
    if (ok) {
        refValue = refx;
        refMode = 2;
        setRange(refx - 1, refx + 1, false);
    }

    bool hasWidth = false;
    bool hasHeight = false;
    const int w = own->attribute(QStringLiteral("width")).toInt(&hasWidth, 10);
    const int h = own->attribute(QStringLiteral("height")).toInt(&hasHeight, 10);
    baseWidth = hasWidth ? w : 0;
    baseHeight = hasHeight ? h : 0;
    // Only a full pair fixes the base size. With one of the two the base is a square until the
    // first resize, which replaces it with the widget's size.
    baseFixed = hasWidth && hasHeight;
    if (hasHeight && !hasWidth)
        baseWidth = baseHeight;
    else if (hasWidth && !hasHeight)
        baseHeight = baseWidth;
}

// Needs an item; initX() has checked that. With an "images" list the range runs from 0 to the last
// position, so the value is the index itself: three names give 0 to 2. An empty name still takes a
// position.
void KXButton::initLedItem(const QStringList &fields)
{
    KXmlItem *own = buttonItem();
    kind = 2;
    QStringList paths;
    const QString list = own->attribute(QStringLiteral("images"));
    if (!list.isEmpty()) {
        for (const QString &name : list.split(QLatin1Char(';')))
            paths << listPicturePath(name);
        setRange(0, paths.size() - 1, false);
    } else {
        const QString colour = fields.size() >= 6 ? fields[5] : QStringLiteral("red");
        const QString shape = fields.size() >= 7 ? fields[6] : QStringLiteral("round");
        paths = ledPicturePaths(colour, shape);
        setRange(0, 1, false);
    }
    load(paths);
    if (own->attribute(QStringLiteral("inversion")) == QLatin1String("1"))
        inverted = true;
    takeDisplayId(own->attribute(QStringLiteral("name")));
}

// The inner display works on the button's own item and is a child of the button, so it is
// destroyed with it. Its place is set later, by placeInnerDisplay().
void KXButton::initDisplayItem()
{
    KXmlItem *own = buttonItem();
    takeDisplayId(own->attribute(QStringLiteral("name")));
    kind = 3;
    own->ShowType = KXmlItem::show_display;
    innerDisplay = new KDisplay(this, own);
    innerDisplay->show();
}

// Needs an item, since its DisplayID is read back in any case. Without a core object the item's
// present DisplayID is taken unparsed.
void KXButton::takeDisplayId(QString name)
{
    KXmlItem *own = buttonItem();
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->parseDisplayItemID(name, own);
    displayId = own->DisplayID;
}

void KXButton::initXButton(int width, int height, const QString &offName, const QString &onName)
{
    reInitXButton(width, height);
    load(QStringList{getResourceFullPath(offName), getResourceFullPath(onName)});
    setRange(0, 1, false);
}

// The picture covers the whole base, so it fills the button at any size: base 64 x 48 gives far
// edges 63 and 47. The pictures already loaded stay.
void KXButton::reInitXButton(int width, int height)
{
    baseWidth = width;
    baseHeight = height;
    baseFixed = true;
    imageLeft = 0;
    imageTop = 0;
    imageRight = lastUnit(0, width);
    imageBottom = lastUnit(0, height);
    kind = 2;
}

void KXButton::initLed(int baseWidth, int baseHeight, int x, int y, int w, int h,
                       const QString &colour, const QString &name, const QString &imageList)
{
    qDebug() << "initLed::" << name;
    imageLeft = x;
    imageTop = y;
    imageRight = lastUnit(x, w);
    imageBottom = lastUnit(y, h);
    kind = 2;
    QStringList paths;
    if (!imageList.isEmpty()) {
        qDebug() << "images::" << imageList;
        for (const QString &picture : imageList.split(QLatin1Char(';')))
            paths << listPicturePath(picture, true);
    } else {
        paths = ledPicturePaths(colour, QStringLiteral("round"));
    }
    load(paths);
    // The range is 0 to 1 whatever the number of pictures, unlike in initLedItem(): with three
    // pictures 0.5 shows the second and 1 the third.
    setRange(0, 1, false);
    if (KXmlItem *own = buttonItem())
        inverted = own->attribute(QStringLiteral("inversion")) == QLatin1String("1");
    // takeDisplayId() needs an item to write to, so a button without one gets its own here, owned
    // by m_ownItem.
    if (!buttonItem()) {
        m_ownItem = std::make_unique<KXmlItem>();
        m_ownItem->InputType = KXmlItem::cfg_doublespinbox;
        m_ownItem->setAttribute(QStringLiteral("name"), name);
        KDisplayBase::item = m_ownItem.get();
    }
    takeDisplayId(name);
    // The parameters hide the members of the same names, hence `this->`.
    this->baseWidth = baseWidth;
    this->baseHeight = baseHeight;
    qDebug() << "initLed::load " << paths << baseWidth << baseHeight << "///" << imageLeft
             << imageTop << imageRight << imageBottom;
}

void KXButton::load(const QStringList &paths)
{
    replaceImages(paths, paths);
}

// The order of the file names decides which value shows which picture. It is plain text order, so
// "10.svg" comes before "2.svg". When neither folder has a match, the present pictures stay.
void KXButton::load(const QString &folder, const QString &filters)
{
    const QStringList patterns = filters.split(QLatin1Char(';'));
    const auto sorting = QDir::Name | QDir::IgnoreCase;
    QString path = PictureResources + folder;
    QStringList names = QDir(path).entryList(patterns, QDir::AllEntries, sorting);
    if (names.isEmpty()) {
        qDebug() << path << ": SvgDisplay: given floder is empty. Trying static files.";
        path = PictureFolder + folder;
        names = QDir(path).entryList(patterns, QDir::AllEntries, sorting);
        if (names.isEmpty()) {
            qDebug() << path << ": SvgDisplay skin wasn't found in the art. Loading failed.";
            return;
        }
    }
    QStringList paths;
    for (const QString &name : names)
        paths << path + QLatin1Char('/') + name;
    replaceImages(paths, names);
}

// The old pictures are deleted but imageIndex is kept, so it can lie past the end of a shorter
// list until the next setValue(); paintEvent() checks for that.
void KXButton::replaceImages(const QStringList &paths, const QStringList &names)
{
    qDeleteAll(images);
    images = KSvgDisplay::loadPictures(paths, names);
}

// Appends a picture without widening the range: a third picture on a range of 0 to 1 moves the
// value 1 from index 1 to index 2 at the next setValue().
void KXButton::loadPlus(const QString &name)
{
    if (name.isEmpty())
        return;
    const QString path = getResourceFullPath(name);
    qDebug() << "loadPlus()" << path;
    images << new KSvgPixmapCache(path);
}

// A hidden button drops the value even when forced, which is why showEvent() reads the linked item
// again. `forced` skips only the test for a change.
void KXButton::setValue(double v, bool forced)
{
    if (isHidden())
        return;
    if (!rangeFlag)
        v = qBound(minimum, v, maximum);
    if (!(std::fabs(v - value) > ButtonValueStep) && !forced)
        return;
    value = v;
    const int n = images.size();
    if (refMode != 0 && n == 2) {
        // The tolerance absorbs rounding in the value: with a reference of 3, 3.0005 is on and
        // 3.01 is off. Only a button with exactly two pictures works by reference.
        const bool on = refMode == 1 ? std::fabs(v - refValue) < 0.001 : v > refValue;
        imageIndex = on ? 1 : 0;
    } else {
        const double span = maximum - minimum;
        // A range of no width (a single picture) shows the first picture.
        imageIndex = span == 0 ? 0 : iround((n - 1) * v / span);
    }
    // Swaps neighbours: index 0 with 1, 2 with 3.
    if (inverted)
        imageIndex ^= 1;
    // The wrap comes after the inversion, which can step past the end: with three pictures 2
    // becomes 3, then 0. A negative remainder stays negative and draws no picture.
    if (rangeFlag && n != 0)
        imageIndex %= n;
    update();
}

// Scales the picture area from base units to the widget: an area of 32 x 32 at 16, 16 in a base of
// 64 x 64 becomes 64 x 64 at 32, 32 on a button of 128 x 128. A base that is not positive gives a
// null rectangle, which also keeps the division from meeting zero.
QRect KXButton::pictureRect() const
{
    if (!(baseWidth > 0) || !(baseHeight > 0))
        return QRect();
    const double sx = width() / baseWidth;
    const double sy = height() / baseHeight;
    return QRect(pixels(imageLeft * sx), pixels(imageTop * sy),
                 pixels((double(imageRight) - imageLeft + 1) * sx),
                 pixels((double(imageBottom) - imageTop + 1) * sy));
}

void KXButton::paintEvent(QPaintEvent *e)
{
    const QRect picture = pictureRect();
    if (hasTitle())
        measureTitle();
    QPainter painter(this);
    const QRect whole(0, 0, width(), height());
    const bool down = isDown();
    if (down) {
        pressedSkin()->render(&painter, whole);
        // Moved after the skin is drawn, so the picture and the title shift by a pixel while the
        // key stays in place.
        painter.translate(1, 1);
    } else {
        (underMouse() ? hoveredSkin() : normalSkin())->render(&painter, whole);
    }
    const bool drawable = !picture.isNull() && picture.width() <= MaxPictureSide &&
                          picture.height() <= MaxPictureSide;
    KSvgPixmapCache *shown =
        imageIndex >= 0 && imageIndex < images.size() ? images.at(imageIndex) : nullptr;
    if (shown && drawable)
        shown->render(&painter, picture);
    if (hasTitle()) {
        drawTitle(painter, !(down || underMouse()));
    } else if (shown && !shown->showsPicture()) {
        // Without a title, a picture that could not be shown is replaced by its name as text. The
        // press shift is dropped first; drawKeyText() learns of the press through `down`.
        painter.resetTransform();
        drawKeyText(painter, down ? pressedSkin() : normalSkin(), down, shown->skinName());
    }
    e->accept();
}

void KXButton::placeInnerDisplay()
{
    if (!innerDisplay)
        return;
    const QRect picture = pictureRect();
    innerDisplay->setFixedSize(picture.size());
    innerDisplay->move(picture.topLeft());
}

void KXButton::resizeEvent(QResizeEvent *e)
{
    KButton::resizeEvent(e);
    // Without a fixed base the scale is always 1, so the picture area counts in widget pixels.
    // This has to precede placeInnerDisplay(), which uses the base.
    if (!baseFixed) {
        baseWidth = width();
        baseHeight = height();
    }
    placeInnerDisplay();
}

void KXButton::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != pollTimerId || pollTimerId == 0) {
        // The auto-repeat of the push button runs on timers of its own.
        KSvgButton::timerEvent(e);
        return;
    }
    if (!zelcnc || displayId < FirstPolledId || displayId > LastPolledId)
        return;
    // Ids count from 20000: displayId 20005 reads variable 5.
    const double polled = zelcnc->getFVariable(displayId - FirstPolledId);
    // Written as a negation so that a result that is not a number counts as unchanged.
    if (!(std::fabs(polled - value) > PollStep))
        return;
    setValue(polled, true);
    if (innerDisplay)
        innerDisplay->setValue(polled, true);
    // setValue() may have stored a clamped value. Keeping the raw one stops a needless repaint at
    // every tick: with a range of 0 to 1 and a steady 5, the stored 1 would differ from 5 each
    // time.
    value = polled;
}

void KXButton::showEvent(QShowEvent *e)
{
    KSvgButton::showEvent(e);
    if (displayId >= 0) {
        // A show that follows another without a hide between them would otherwise leave the first
        // timer running.
        if (pollTimerId > 0)
            killTimer(pollTimerId);
        pollTimerId = startTimer(PollMs, Qt::CoarseTimer);
    }
    // The item found at an earlier show is kept, so later shows only read its value.
    if (linkedItem) {
        setValue(linkedItem->Value, true);
        return;
    }
    KXmlItem *own = buttonItem();
    if (!own)
        return;
    const QString name = own->attribute(QStringLiteral("name"));
    const QString display = QStringLiteral("display-");
    if (name.startsWith(display) && zelcnc) {
        // The rest of the name is the linked item's: "display-speed" links "speed". A lookup that
        // finds nothing is tried again at the next show.
        linkedItem = zelcnc->getItem(name.mid(display.size()));
        if (linkedItem)
            setValue(linkedItem->Value, true);
    }
    takePanelIndicator();
}

// Called from showEvent() once the item is known to exist. The panel's name ends at the first
// semicolon: "zelwidget-toggle:tools;1" names "tools".
void KXButton::takePanelIndicator()
{
    KXmlItem *own = buttonItem();
    if (own->attribute(QStringLiteral("address")) != QLatin1String("widget"))
        return;
    const QString action = own->attribute(QStringLiteral("action"));
    static const char *const prefixes[] = {"zelwidget-show:", "zelwidget-hide:",
                                           "zelwidget-toggle:"};
    for (const char *prefix : prefixes) {
        const QLatin1String start(prefix);
        if (!action.startsWith(start))
            continue;
        const QString panelName = action.mid(start.size()).section(QLatin1Char(';'), 0, 0);
        ZelItemsWidget *panel = findZelWidgetByName(panelName);
        if (!panel)
            return;
        panel->indicatorButton = this;
        // The panel may have been opened before this button was shown, so its present state is
        // taken over here.
        if (!panel->isHidden())
            setValue(1, true);
        return;
    }
}

// Stops the poll while nothing can be seen. The id goes back to 0, which timerEvent() takes as no
// poll running.
void KXButton::hideEvent(QHideEvent *e)
{
    KSvgButton::hideEvent(e);
    if (pollTimerId > 0)
        killTimer(pollTimerId);
    pollTimerId = 0;
}
