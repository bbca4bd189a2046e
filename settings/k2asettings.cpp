/*
 * Keeps the settings window behind a password. Each show ends in showCfg, which asks the core
 * object whether the password has been accepted and then enables the window or raises the login
 * panel. The constructor makes only the layout and the window; build, run once at the first show,
 * places the window and adds the panels. save respects the same lock by testing the enabled state
 * that showCfg sets.
 */
#include <settings/k2asettings.h>
#include <settings/k2tabsettings.h>
#include <settings/settingsshared.h>

#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/loginwidget.h>

#include <QBoxLayout>

namespace
{

constexpr int PanelWidth = 840;
// The interface's button size without a core object.
constexpr int DefaultButtonSize = 80;

// `panel` moved to the middle of `area`; a coordinate is 0 where the area is the smaller.
void centre(QWidget *panel, const QSize &area)
{
    // Null before the panels are built, and again once the lock panel has deleted itself. In an
    // area 1000 wide an 840 wide panel goes to x = 80; in one 800 wide it goes to 0 instead of
    // -20.
    if (panel)
        panel->move(qMax(0, (area.width() - panel->width()) / 2),
                    qMax(0, (area.height() - panel->height()) / 2));
}

} // namespace

K2ASettings::K2ASettings(QWidget *parent, bool ownSaveButton)
    : NWidget(parent), m_ownSaveButton(ownSaveButton)
{
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_settings = new K2TabSettings(this);
    m_passwordRequired = true;
}

void K2ASettings::addSave(KSvgButton *button)
{
    m_save = button;
    if (button)
        connect(button, &KSvgButton::released, this, &K2ASettings::save);
}

void K2ASettings::save()
{
    // The operator could not reach the pages: what they hold is not the operator's to save.
    if (!m_settings->isEnabled())
        return;
    m_settings->accept();
}

void K2ASettings::build()
{
    m_layout->addWidget(m_settings, 1);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(row);
    if (m_ownSaveButton) {
        const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
        auto *button = new KSvgButton(this, QStringLiteral("_save"), DefaultButtonSize);
        button->setFixedSize(cnc ? cnc->button_size_x : DefaultButtonSize,
                             cnc ? cnc->button_size_y : DefaultButtonSize);
        row->addStretch(1);
        row->addWidget(button);
        addSave(button);
    }
    m_login = new LoginWidget(this);
    m_login->setFixedSize(PanelWidth, LoginHeight);
    m_login->hide();
    m_lock = new LockWidget(this);
    m_lock->setFixedSize(PanelWidth, LockHeight);
    m_lock->hide();
    // The signal only prompts a new check: showCfg asks the core object itself before it enables
    // the window.
    connect(m_login, &LoginWidget::passwordAccepted, this, &K2ASettings::showCfg);
    placePanels();
}

void K2ASettings::showCfg()
{
    const auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    // Without a core object nothing can check a password: the window stays locked.
    const bool open = !m_passwordRequired || (cnc && cnc->isPasswordAccepted());
    if (m_lock)
        m_lock->hide();
    m_settings->setEnabled(open);
    if (!m_login)
        return;
    if (open) {
        m_login->hide();
        return;
    }
    m_login->show();
    m_login->raise();
}

void K2ASettings::placePanels()
{
    centre(m_login, size());
    centre(m_lock, size());
}

void K2ASettings::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    // The button row stands beside the window only while the tab is wider than high; a square tab
    // stacks them.
    m_layout->setDirection(width() > height() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    placePanels();
}

void K2ASettings::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
    }
    // Must follow build, which makes the login panel; it runs on each show, so the password state
    // is asked for anew.
    showCfg();
}
