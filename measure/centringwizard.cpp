/*
 * Builds one probing page per kind and runs the one on show. Both constructors set the icon size
 * before they add the pages, and the one that takes a profile item also adds the play button. A
 * press on that button reaches play(), which passes it to the visible page.
 */
#include <measure/centringwizard.h>

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <measure/centringtabroundhole.h>
#include <screen/ksvgbutton.h>
#include <screen/zeltabbar.h>

#include <QResizeEvent>

// Bar above the pages, two rows of buttons filled from the start of each row.
static constexpr int BarAbove = 0;
static constexpr int BarRows = 2;

CentringWizard::CentringWizard(QWidget *parent, int buttonWidth, KXmlItem *item)
    : ZelTabWidget(parent, BarAbove, BarRows, true), m_size(buttonWidth)
{
    // hide() is called after the block, since inside it a local string of the same name covers the
    // method.
    bool hidden = false;
    if (item) {
        applyColour(item->attribute(QStringLiteral("bgColor")));
        int size = 0;
        // A size that cannot be read or is not above 0 leaves the screen's button width in place;
        // 300 is cut to 240.
        if (readDecimalInt(item->attribute(QStringLiteral("bsize")), size) && size > 0)
            m_size = qMin(size, MaxButtonSize);
        const QString hide = item->attribute(QStringLiteral("hidden"));
        hidden = hide == QLatin1String("1") || hide == QLatin1String("yes");
    }
    if (hidden)
        hide();
    setIconSize(QSize(m_size, m_size), -1);
    tabBar()->autoSize = true;
    initCentring(m_size);
    m_play = tabBar()->addPlayButton();
    connect(m_play, &QAbstractButton::pressed, this, &CentringWizard::play);
}

CentringWizard::CentringWizard(QWidget *parent, int buttonWidth, QXmlStreamAttributes &attributes)
    : ZelTabWidget(parent, BarAbove, BarRows, true), m_size(buttonWidth)
{
    applyColour(attributes.value(QLatin1String("bgColor")).toString());
    setIconSize(QSize(m_size, m_size), -1);
    initCentring(m_size);
}

void CentringWizard::applyColour(const QString &code)
{
    // An empty result leaves the background as it was.
    const QString colour = getCodeColor(code);
    if (!colour.isEmpty())
        applyBackground(colour);
}

void CentringWizard::initCentring(int size)
{
    for (int kind = 0; kind < CentringTabRoundHole::KindCount; ++kind)
        addTab(new CentringTabRoundHole(this, size, kind), CentringTabRoundHole::tabSkin(kind),
               false, CentringTabRoundHole::tabRow(kind));
}

void CentringWizard::play()
{
    // The first visible page ends the search, even if it is not a centring page.
    for (QWidget *page : tabPages()) {
        if (page->isVisible()) {
            if (auto *centring = qobject_cast<CentringTabRoundHole *>(page))
                centring->play();
            return;
        }
    }
}

void CentringWizard::resizeEvent(QResizeEvent *event)
{
    ZelTabWidget::resizeEvent(event);
    const int h = height();
    // At 361 pixels the integer half is 180, so the two rules meet without a jump. A height of 300
    // gives 150 and 150; 600 gives a bar of 180 and pages of 420.
    const int bar = h - 1 <= 360 ? h / 2 : 180;
    tabBar()->setFixedHeight(bar);
    for (QWidget *page : tabPages())
        page->setFixedHeight(h - bar);
}
