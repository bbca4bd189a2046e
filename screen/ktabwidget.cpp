/*
 * Builds the tab widget and its pages from the attributes of an item, then keeps the page
 * geometry, the tab gaps, a G-variable and the pierce panels up to date. The constructor makes one
 * page per tab text and connects the tab bar last; from then on the bar's signals drive gap4tab
 * and tabChanged. placePages sets the page geometry after a resize and after a layout request. For
 * laser settings, showEvent starts a timer that polls the preset and hideEvent stops it.
 */
#include <screen/ktabwidget.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/ktabsheet.h>
#include <screen/screenshared.h>
#include <screen/zeltabbar.h>

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimerEvent>
#include <climits>
#include <cmath>

static constexpr int PierceTickMs = 200;
static constexpr int ReloadPresetVariable = 8472;

// a - b, limited to the int range: the profile may give any number.
static int difference(int a, int b)
{
    // Subtracting in 64 bits avoids int overflow, which is undefined: 100 - 20 gives 80, while
    // INT_MIN - 20 is held at INT_MIN.
    return int(qBound<qint64>(INT_MIN, qint64(a) - b, INT_MAX));
}

void applyTabFontStyle(QFont &font, const QString &style, const QString &family)
{
    // A style that is set but names neither word resets the font to weight 50 and upright; an
    // empty one leaves both as they were.
    if (!style.isEmpty()) {
        font.setWeight(style.contains(QLatin1String("bold")) ? 75 : 50);
        font.setItalic(style.contains(QLatin1String("italic")));
    }
    if (!family.isEmpty())
        font.setFamily(family);
}

// A whole number of the item; false when the attribute does not read as one.
static bool decimalIntAttribute(const KXmlItem *item, const char *name, int &value)
{
    return readDecimalInt(item->attribute(QLatin1String(name)), value);
}

QString firstSetAttribute(const KXmlItem *item, const char *first, const char *second)
{
    const QString value = item->attribute(QLatin1String(first));
    return value.isEmpty() ? item->attribute(QLatin1String(second)) : value;
}

KTabWidget::KTabWidget(QWidget *parent, KXmlItem *item_)
    : ZelTabWidget(parent, 6, 3, true), item(item_)
{
    QFont f = font();
    if (item) {
        int size = 0;
        if (decimalIntAttribute(item, "fontSize", size) && size > 0) {
            f.setPointSize(size);
            // QFont keeps only the size set last, so the number counts as pixels, not points.
            f.setPixelSize(size);
            fontPixelSize = size;
        }
        applyTabFontStyle(f, item->attribute(QStringLiteral("fontStyle")),
                          item->attribute(QStringLiteral("fontFamily")));

        const QString background = item->attribute(QStringLiteral("background"));
        if (!background.isEmpty()) {
            // Once this renderer exists, paintEvent draws through it instead of the base class. It
            // is a child of the widget and is freed with it.
            backgroundRenderer = new QSvgRenderer(this);
            QString path =
                QStringLiteral(":/art/buttons-no-theme/") + background + QStringLiteral(".svg");
            if (!QFile::exists(path)) {
                qDebug() << path + QStringLiteral(
                                       ": Skin image wasn't found in resource. Trying static "
                                       "files.");
                path =
                    QStringLiteral("art/buttons-no-theme/") + background + QStringLiteral(".svg");
            }
            KSvgPixmapCache::kload(*backgroundRenderer, path);
        }
        if (item->attribute(QStringLiteral("class")) == QLatin1String("lasersettings"))
            laserSettings = 100;
    }

    tabBar()->setFontSize(fontPixelSize);
    setFont(f);

    if (item) {
        // Numbers that do not parse keep the defaults.
        readDecimalInt(firstSetAttribute(item, "width", "basewidth"), pageWidth);
        readDecimalInt(firstSetAttribute(item, "height", "baseheight"), pageHeight);
        const QString theight = item->attribute(QStringLiteral("theight"));
        // Without "theight" the row keeps its default of 20 pixels; a value that is set but does
        // not parse gives a row of 0.
        if (!theight.isEmpty() && !readDecimalInt(theight, tabHeight))
            tabHeight = 0;

        const QString name = item->attribute(QStringLiteral("name"));
        const QString tabs = item->attribute(QStringLiteral("tabs"));
        // Splitting an empty string yields one empty part, which would make a page, hence the
        // test. Empty parts inside a list do count: "A;;B" makes three pages.
        const QStringList texts = tabs.isEmpty() ? QStringList() : tabs.split(QLatin1Char(';'));
        for (int i = 0; i < texts.size(); ++i) {
            // adoptItem below hands this item to the page, whose destructor deletes it.
            auto *pageItem = new KXmlItem(KXmlItem::cfg_doublespinbox);
            pageItem->setAttribute(QStringLiteral("name"),
                                   name + QStringLiteral("-t") + QString::number(i));
            pageItem->setAttribute(QStringLiteral("width"), pageWidth);
            // The item gets the height left below the tab row, 100 - 20 = 80 with the defaults.
            pageItem->setAttribute(QStringLiteral("height"), difference(pageHeight, tabHeight));
            auto *page = new KTabSheet(this, pageItem);
            page->adoptItem(pageItem);
            page->baseWidth = pageWidth;
            page->baseHeight = pageHeight;
            addTab(page, texts.at(i), true, 0);
            tabBar()->setBarText(i, texts.at(i));
            // Kept in tab order, because gap4tab finds a page by its index.
            pages.push_back(page);
        }
    }

    for (KTabSheet *page : pages)
        page->setFont(f);

    if (item) {
        int tw = 0;
        int th = 0;
        // Both numbers must parse; a row height alone sets no icon size.
        if (decimalIntAttribute(item, "twidth", tw) && decimalIntAttribute(item, "theight", th))
            setIconSize(QSize(tw, th), -1);

        int radius = 0;
        int border = 0;
        decimalIntAttribute(item, "borderRadius", radius);
        decimalIntAttribute(item, "border", border);
        const QString borderColor = item->attribute(QStringLiteral("borderColor"));
        const QString bgColor = item->attribute(QStringLiteral("bgColor"));
        const QString selected = item->attribute(QStringLiteral("bgColorSelected"));
        // Radius and border reach the tab bar only together with all three colours; set on their
        // own they change nothing.
        if (!borderColor.isEmpty() && !bgColor.isEmpty() && !selected.isEmpty())
            tabBar()->updateTabColors(QColor(getCodeColor(borderColor)),
                                      QColor(getCodeColor(bgColor)), QColor(getCodeColor(selected)),
                                      radius, border);

        const QString colour = applyBackground(getCodeColor(bgColor));
        qDebug() << "00=TAB-WIDGET#####" << colour << "TAB-WIDGET#####";
    }

    // Connected after the tabs are added, so whatever the bar signals during construction does not
    // reach these slots and cannot write the G-variable.
    connect(tabBar(), &ZelTabBar::gap4tab, this, &KTabWidget::gap4tab);
    connect(tabBar(), &ZelTabBar::tabChanged, this, &KTabWidget::tabChanged);
}

KTabWidget::~KTabWidget() = default;

void KTabWidget::setCurrentWidget(QWidget *page)
{
    if (tabBar())
        tabBar()->setCurrentWidget(page);
}

void KTabWidget::gap4tab(int i, int pos, int width)
{
    if (i < 0 || size_t(i) >= pages.size())
        return;
    pages[size_t(i)]->gapPos = pos;
    pages[size_t(i)]->gapWidth = width;
}

bool KTabWidget::tabVariable(int &n) const
{
    if (!item)
        return false;
    const QString action = item->attribute(QStringLiteral("action-tab"));
    // "cnc-gvariable-120" gives 120. The prefix is tested first, so any other action leaves n
    // untouched.
    return action.startsWith(GVariablePrefix) &&
           readDecimalInt(action.mid(GVariablePrefix.size()), n);
}

// Mirrors the number reported by the tab bar into the G-variable. Without a usable "action-tab" or
// without a core object nothing is written.
void KTabWidget::tabChanged(int n)
{
    int variable = 0;
    if (!tabVariable(variable))
        return;
    if (ZelCNC *cnc = zelCore())
        cnc->setGVariable(variable, n);
}

void KTabWidget::placePages()
{
    if (pages.empty())
        return;
    // In a widget 300 pixels high with a row of 20, each page starts at y = 20 and is 280 high.
    const int h = difference(height(), tabHeight);
    for (KTabSheet *page : pages) {
        page->setGeometry(0, tabHeight, width(), h);
        page->baseWidth = width();
        page->baseHeight = h;
    }
}

bool KTabWidget::event(QEvent *e)
{
    const bool done = ZelTabWidget::event(e);
    // The box layout has just placed the pages again (a page's content changed its size):
    // they keep the geometry of the last resize.
    if (e->type() == QEvent::LayoutRequest)
        placePages();
    return done;
}

void KTabWidget::resizeEvent(QResizeEvent *event)
{
    ZelTabWidget::resizeEvent(event);
    // Runs after the base class, so that the geometry set here is the one that stays.
    placePages();
}

void KTabWidget::paintEvent(QPaintEvent *event)
{
    // A background picture replaces the base class's painting entirely.
    if (!backgroundRenderer) {
        ZelTabWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    backgroundRenderer->render(&painter, QRectF(0, 0, width(), height()));
}

bool KTabWidget::pierceType(int &t) const
{
    ZelCNC *cnc = zelCore();
    KXmlItem *preset = cnc ? cnc->getItem(QStringLiteral("preset-laser-cut-pierce-type")) : nullptr;
    if (!preset)
        return false;
    // A value that is not a number asks for no stage.
    const double v = preset->Value;
    // Converting NaN or a number beyond the int range would be undefined, hence the limit. 2.7
    // becomes 2; NaN becomes -1, which setPierceStages ignores.
    t = std::isfinite(v) && std::fabs(v) < 1e9 ? int(v) : -1;
    return true;
}

void KTabWidget::setPierceStages(int t)
{
    ZelCNC *cnc = zelCore();
    // A type out of range leaves the panels as they are instead of hiding them.
    if (!cnc || t < 0 || t > 3)
        return;
    for (int stage = 1; stage <= 3; ++stage) {
        const QString name = QStringLiteral("laser-pierce%1").arg(stage);
        // Type 2 shows stages 1 and 2 and hides 3; type 0 hides all three.
        if (stage <= t)
            cnc->showZelWidget(name, this);
        else
            cnc->hideZelWidget(name, this);
    }
}

void KTabWidget::showEvent(QShowEvent *event)
{
    ZelTabWidget::showEvent(event);
    if (laserSettings != 100)
        return;
    // A second show without a hide between must not start another timer, since the id of the first
    // would be lost and it could not be stopped.
    if (pierceTimerId < 0)
        pierceTimerId = startTimer(PierceTickMs, Qt::CoarseTimer);
    int t = 0;
    // Applied without comparing to lastPierceType, because the preset may have changed while no
    // timer was running.
    if (pierceType(t)) {
        lastPierceType = t;
        setPierceStages(t);
    }
    ZelCNC *cnc = zelCore();
    if (KXmlItem *speed = cnc ? cnc->getItem(QStringLiteral("preset-laser-cut-speed")) : nullptr)
        qDebug() << "GET::preset-laser-cut-speed=" << speed->Value;
}

void KTabWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != pierceTimerId || pierceTimerId < 0)
        return;
    int t = 0;
    // Only a change of the truncated value touches the panels: going from 2.1 to 2.9 does nothing.
    // Without a preset item the last stages stay.
    if (pierceType(t) && t != lastPierceType) {
        lastPierceType = t;
        setPierceStages(t);
    }
}

void KTabWidget::hideEvent(QHideEvent *event)
{
    ZelTabWidget::hideEvent(event);
    if (pierceTimerId >= 0) {
        killTimer(pierceTimerId);
        // Back to -1, so that the next showEvent starts a new timer.
        pierceTimerId = -1;
    }
    const QString action = item ? item->attribute(QStringLiteral("action-tab")) : QString();
    qDebug() << "KTabWidget::hideEvent(QHideEvent* )" << action;
    int variable = 0;
    // With "cnc-gvariable-8472", hiding the widget hands that variable's current value to
    // reloadLaserPresetTab; any other variable ends at this test.
    if (tabVariable(variable) && variable == ReloadPresetVariable) {
        if (ZelCNC *cnc = zelCore())
            cnc->reloadLaserPresetTab(cnc->getIVariable(ReloadPresetVariable));
    }
}
