/*
 * Checks what a press of OK, Cancel or Save sets off by counting at both ends: the accept calls
 * that reach a page and the documents asked of the writer. Before each test, init makes a new core
 * object over a new profile folder and registers makers that put counting pages at two page names,
 * where windows built later find them. These makers and the installed screens are shared by the
 * whole program, so cleanup and InstalledScreens take them back. Windows build their pages in
 * steps, so tests wait for a page before using it. A modal dialog blocks its opener, so its
 * inspection is queued beforehand.
 */
#include "settingspagerig.h"

#include <core/kdiskmanager.h>

#include <machine/naction.h>
#include <machine/zelguineighbours.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/loginwidget.h>
#include <screen/swidget.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <settings/k1settings.h>
#include <settings/k2asettings.h>
#include <settings/k2settings.h>
#include <settings/k2tabsettings.h>
#include <settings/ksettings.h>
#include <settings/ktabconfig.h>
#include <settings/ktreesettingsitem.h>
#include <support/plainscreenpages.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMutex>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

// A settings page that counts its accepts.
class AcceptCountingPage : public SWidget
{
public:
    using SWidget::SWidget;
    // The base class is not called, so the page itself saves nothing, and the writes a test sees
    // come from the window around it.
    void accept() override { ++accepts; }
    int accepts = 0;
};

// The screen engine installed as the core object's screens, with a work screen of 1000 x 700.
struct InstalledScreens {
    // Must outlive every dialog opened through it, so tests declare it first.
    InstalledScreens()
    {
        // The call returns the neighbours installed before, which the destructor needs. The one
        // engine serves three of the places; the first stays null.
        previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
        // This differs from the 900 x 550 of the advanced dialog, so a test can tell whether an
        // opener used the work screen's size or the dialog's own.
        work.widget->resize(1000, 700);
        engine.setWorkView(&work);
    }
    ~InstalledScreens()
    {
        // The engine holds a plain pointer to work, and work is destroyed before engine because it
        // is declared after it. Clearing the pointer here keeps the engine from ever holding a
        // dead page.
        engine.setWorkView(nullptr);
        setZelGuiNeighbours(previous);
    }

    // The order of these members matters: engine must be declared before work so that it is
    // destroyed later.
    ZelScreenEngine engine;
    PlainScreenPage work;
    ZelGuiNeighbours previous;
};

// What the modal dialog that opens next looked like; closed (rejected) at once.
struct OpenedDialog {
    // Call this before the opener. The opener returns only when the dialog closes, so a call after
    // it would come too late and the test would hang in the dialog.
    void closeNext()
    {
        // The timer of 0 ms fires in the dialog's own event loop. It captures this, so the object
        // must live until the opener has returned.
        QTimer::singleShot(0, [this] {
            // Without a modal dialog the function returns and className stays empty, so the
            // caller's comparison fails instead of reading a null pointer.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            className = QString::fromLatin1(dialog->metaObject()->className());
            size = dialog->size();
            // Equal minimum and maximum sizes mean that the user can't resize the dialog.
            fixed = dialog->minimumSize() == dialog->maximumSize();
            // The window's whole tree, its build driven to the end.
            if (auto *advanced = qobject_cast<K2Settings *>(dialog))
                while (advanced->settings()->buildStep() < K2TabSettings::LastStep)
                    advanced->settings()->addTabs();
            // The entries are counted while the dialog still exists, since they leave the list
            // together with it.
            entries = KTreeSettingsItem::List.size();
            // Ends the dialog's event loop, which lets the blocked opener go on.
            dialog->reject();
        });
    }
    QString className;
    QSize size;
    bool fixed = false;
    // No list has this size, so a dialog that was never inspected can't pass for one with an empty
    // tree.
    int entries = -1;
};

} // namespace

// The settings dialogs and the settings tab on a core object over a profile of its own, whose
// writer records what it is asked to write: OK of the advanced dialog saves the page shown,
// Cancel and the basic dialog save nothing, the openers size and delete the dialogs, and the tab
// keeps the settings window behind the settings password.
class TstSettingsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void advancedOkSavesTheShownPageOnRelease();
    void cancelAndBasicOkSaveNothing_data();
    void cancelAndBasicOkSaveNothing();
    void openersSizeTheDialogs_data();
    void openersSizeTheDialogs();
    void withoutMakersTheSettingsTabShows();
    void twentyOpeningsKeepTheListShort();
    void tabKeepsTheWindowBehindThePassword_data();
    void tabKeepsTheWindowBehindThePassword();
    void advancedDialogBehindThePassword();
    void tabSaveButtons();
    void oneScreenSavePressAcceptsOnce();

private:
    // Valid between init and cleanup only, as m_core is null outside a test.
    WriteRecordingCore &core() { return *m_core; }
    // Whether the writer was asked for nothing but a screen document requested now.
    bool nothingElseWritten();
    // The counting page `name` of `settings` once the window's build made it.
    AcceptCountingPage *countingPage(K2TabSettings *settings, const char *name);
    // The counting page of the network settings shown in `settings`, and that page.
    AcceptCountingPage *showCountingPage(K2TabSettings *settings);

    // One home folder serves the whole class, while the three members below are made anew for
    // every test.
    QTemporaryDir m_home;
    std::unique_ptr<ScopedHomeAndWorkingDir> m_scoped;
    std::unique_ptr<QTemporaryDir> m_profile;
    std::unique_ptr<WriteRecordingCore> m_core;
};

// The order counts: HOME is redirected before the core object exists, and the variables document
// is written before it is loaded. If a check fails here, Qt Test skips the test function.
void TstSettingsDialogs::init()
{
    m_scoped = std::make_unique<ScopedHomeAndWorkingDir>(m_home.path(), m_home.path());
    m_profile = std::make_unique<QTemporaryDir>();
    QVERIFY(writeTestFile(m_profile->filePath(QStringLiteral("cnc-variables.xml")),
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                          "version=\"1.0\">\n<value name=\"cnc-gvariable-7020\" value=\"12.5\"/>\n"
                          "</zelcnc-variables>\n"));
    m_core = std::make_unique<WriteRecordingCore>();
    m_core->loadXmlVariables(m_profile->path());
    // No settings password unless a test sets one.
    m_core->passwordInit(QString());
    // The writer must be serving before a test starts, because the tests draw conclusions from the
    // order in which it handles requests.
    QTRY_VERIFY(m_core->diskManager()->isServing());
    // Two names get a counting page, so a test can compare the page shown with one that is built
    // but not shown.
    for (const char *name : {K2TabSettings::NetworkPageName, K2TabSettings::CommonPageName})
        ZelViewFactories::setFactory(
            QLatin1String(name),
            [](QWidget *parent, QXmlStreamAttributes &, KXmlItem *) -> QWidget * {
                return new AcceptCountingPage(parent);
            });
}

void TstSettingsDialogs::cleanup()
{
    // The dialog names are cleared as well, although init doesn't set them: some tests register
    // them, and withoutMakersTheSettingsTabShows needs them empty.
    for (const char *name :
         {K2TabSettings::NetworkPageName, K2TabSettings::CommonPageName,
          ZelScreenEngine::AdvancedConfigDialogName, ZelScreenEngine::BasicConfigDialogName})
        ZelViewFactories::setFactory(QLatin1String(name), nullptr);
    // The core object goes first, while its profile folder and the redirected HOME still exist.
    m_core.reset();
    m_profile.reset();
    m_scoped.reset();
}

bool TstSettingsDialogs::nothingElseWritten()
{
    // Waiting for nothing to happen would need a guess at the time, so a request is added as an
    // end mark. It works once per test: an earlier S in the list would end the wait at once.
    core().saveXmlSConfig();
    // The writer serves X and F before S: once S is written, every earlier request is.
    if (!QTest::qWaitFor([this] { return core().writes().contains(QStringLiteral("S")); }))
        return false;
    // The list must hold the mark alone. After an unwanted save it would read "X reserve", "F",
    // "S" and the comparison would fail.
    return core().writes() == QStringList{QStringLiteral("S")};
}

AcceptCountingPage *TstSettingsDialogs::countingPage(K2TabSettings *settings, const char *name)
{
    const QString page = QLatin1String(name);
    // The window makes its pages step by step from the event loop, so a page can be missing just
    // after the window opens. qWaitFor gives up after 5 seconds by default.
    if (!QTest::qWaitFor([settings, page] { return settings->page(page) != nullptr; }))
        return nullptr;
    // AcceptCountingPage has no Q_OBJECT, so qobject_cast can't be used. The result is null if a
    // page of another class stands under the name.
    return dynamic_cast<AcceptCountingPage *>(settings->page(page));
}

// Gives null if the page is not built in time or can't be shown, so callers check it before they
// count.
AcceptCountingPage *TstSettingsDialogs::showCountingPage(K2TabSettings *settings)
{
    AcceptCountingPage *page = countingPage(settings, K2TabSettings::NetworkPageName);
    if (!page || !settings->showPage(QLatin1String(K2TabSettings::NetworkPageName)))
        return nullptr;
    return page;
}

void TstSettingsDialogs::advancedOkSavesTheShownPageOnRelease()
{
    // Made without an opener, the dialog has its own size, 900 x 550.
    K2Settings dialog;
    QCOMPARE(dialog.size(), QSize(900, 550));
    QCOMPARE(dialog.okButton()->getSkin(), QStringLiteral("_ok"));
    QCOMPARE(dialog.cancelButton()->getSkin(), QStringLiteral("_cancel"));
    QCOMPARE(dialog.okButton()->size(), QSize(50, 50));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    AcceptCountingPage *shown = showCountingPage(dialog.settings());
    QVERIFY(shown);
    // This page must be built before OK is pressed, or its count of 0 would prove nothing.
    AcceptCountingPage *other = countingPage(dialog.settings(), K2TabSettings::CommonPageName);
    QVERIFY(other);
    // Saving belongs to the release: after the press alone nothing is accepted and the dialog
    // stays open.
    QTest::mousePress(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(shown->accepts, 0);
    QVERIFY(dialog.isVisible());
    QTest::mouseRelease(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(shown->accepts, 1);
    QCOMPARE(other->accepts, 0);
    QVERIFY(!dialog.isVisible());
    // OK closes the dialog with the same result as Cancel, so code that opens it can't learn from
    // result() whether something was saved.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The main variables document with its reserve copy, and the PLC hardware document.
    QTRY_COMPARE(core().writes(), (QStringList{"X reserve", "F"}));
}

// Advanced OK has no row because it is the one button of the four that saves.
void TstSettingsDialogs::cancelAndBasicOkSaveNothing_data()
{
    QTest::addColumn<bool>("basic");
    QTest::addColumn<bool>("ok");
    QTest::newRow("advanced Cancel") << false << false;
    QTest::newRow("basic OK") << true << true;
    QTest::newRow("basic Cancel") << true << false;
}

void TstSettingsDialogs::cancelAndBasicOkSaveNothing()
{
    QFETCH(bool, basic);
    QFETCH(bool, ok);
    // Both dialogs are held by their common base class. The buttons are not part of QDialog, so
    // they are fetched while the exact type is still known.
    std::unique_ptr<QDialog> dialog;
    KSvgButton *button = nullptr;
    AcceptCountingPage *shown = nullptr;
    if (basic) {
        auto *made = new K1Settings;
        QVERIFY(made->editor());
        QCOMPARE(made->editor()->widgetId(), 26);
        button = ok ? made->okButton() : made->cancelButton();
        dialog.reset(made);
    } else {
        auto *made = new K2Settings;
        button = made->cancelButton();
        dialog.reset(made);
    }
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The basic dialog has no counting page, so shown stays null for it and the count is skipped
    // below.
    if (!basic) {
        shown = showCountingPage(static_cast<K2Settings *>(dialog.get())->settings());
        QVERIFY(shown);
    }
    QCOMPARE(button->size(), QSize(50, 50));
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    if (shown)
        QCOMPARE(shown->accepts, 0);
    // The zero count alone isn't enough, since the window could ask for a write without calling a
    // page.
    QVERIFY(nothingElseWritten());
}

void TstSettingsDialogs::openersSizeTheDialogs_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QSize>("size");
    // The screen buttons and Alt+F9 at the work screen's size, the action dispatch at the
    // dialog's own.
    QTest::newRow("advanced-config button") << "runAdvancedConfig"
                                            << "K2Settings" << QSize(1000, 700);
    QTest::newRow("Alt+F9") << "Alt+F9"
                            << "K2Settings" << QSize(1000, 700);
    QTest::newRow("action 121") << "121"
                                << "K2Settings" << QSize(900, 550);
    QTest::newRow("action text") << "advanced-config"
                                 << "K2Settings" << QSize(900, 550);
    QTest::newRow("basic-config button") << "runBasicConfig"
                                         << "K1Settings" << QSize(1000, 700);
}

void TstSettingsDialogs::openersSizeTheDialogs()
{
    QFETCH(QString, opener);
    QFETCH(QString, className);
    QFETCH(QSize, size);
    // Declared before any dialog opens, since the openers go through this engine.
    InstalledScreens screens;
    ZelViewFactories::setFactory(QLatin1String(ZelScreenEngine::AdvancedConfigDialogName),
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new K2Settings(parent); });
    ZelViewFactories::setFactory(QLatin1String(ZelScreenEngine::BasicConfigDialogName),
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new K1Settings(parent); });
    // This signal is the fallback for when no dialog can be made, so a count of 0 below shows that
    // the dialog really opened.
    QSignalSpy settingsTab(&core(), &ZelCNC::showCfg);
    // The number is taken with the work screen already present, so a difference afterwards can
    // only come from the opener.
    const int dialogs = QApplication::topLevelWidgets().size();
    OpenedDialog opened;
    // Has to be queued before the branches below, since each of these calls blocks until the
    // dialog closes.
    opened.closeNext();
    if (opener == QLatin1String("runAdvancedConfig")) {
        core().runAdvancedConfig();
    } else if (opener == QLatin1String("runBasicConfig")) {
        core().runBasicConfig();
    } else if (opener == QLatin1String("Alt+F9")) {
        core().setNotConfigured(false);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F9, Qt::AltModifier);
        core().checkHotKeys(&key);
    } else if (opener == QLatin1String("121")) {
        core().applyNAction(NACTION_ADVANCED_CONFIG, false, nullptr, false);
    } else {
        // The remaining row passes its own text, "advanced-config", as the action.
        core().applyAction(opener, 0, nullptr, false);
    }
    QCOMPARE(opened.className, className);
    QCOMPARE(opened.size, size);
    QVERIFY(opened.fixed);
    QCOMPARE(settingsTab.count(), 0);
    // Deleted once it returned.
    QCOMPARE(QApplication::topLevelWidgets().size(), dialogs);
}

void TstSettingsDialogs::withoutMakersTheSettingsTabShows()
{
    InstalledScreens screens;
    QSignalSpy settingsTab(&core(), &ZelCNC::showCfg);
    // With no maker registered the engine reports false, which is what the core object acts on
    // below.
    QVERIFY(!screens.engine.runAdvancedConfig(true));
    QVERIFY(!screens.engine.runBasicConfig(true));
    core().runAdvancedConfig();
    // Only the advanced opener falls back to the settings tab. The basic one leaves the count at
    // 1.
    QCOMPARE(settingsTab.count(), 1);
    core().runBasicConfig();
    QCOMPARE(settingsTab.count(), 1);
    // A maker of something else than a dialog is no settings dialog.
    ZelViewFactories::setFactory(QLatin1String(ZelScreenEngine::AdvancedConfigDialogName),
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new QWidget(parent); });
    // The maker returns a plain QWidget, which counts as no dialog, so the fallback is used again
    // and the count goes from 1 to 2.
    core().runAdvancedConfig();
    QCOMPARE(settingsTab.count(), 2);
}

void TstSettingsDialogs::twentyOpeningsKeepTheListShort()
{
    InstalledScreens screens;
    ZelViewFactories::setFactory(QLatin1String(ZelScreenEngine::AdvancedConfigDialogName),
                                 [](QWidget *parent, QXmlStreamAttributes &,
                                    KXmlItem *) -> QWidget * { return new K2Settings(parent); });
    // The list is shared by the program and may already hold entries, so the test compares with
    // this number and not with 0.
    const int before = KTreeSettingsItem::List.size();
    // The window's 91 pages and 11 groups.
    const int oneWindow = before + 102;
    for (int i = 0; i < 20; ++i) {
        // A new object in each pass, so the findings of the pass before can't satisfy the checks.
        OpenedDialog opened;
        opened.closeNext();
        QVERIFY(screens.engine.runAdvancedConfig(false));
        QCOMPARE(opened.className, QStringLiteral("K2Settings"));
        QCOMPARE(opened.entries, oneWindow);
        // Checked after every opening: if a window left its 102 entries behind, the first pass
        // would already end at before + 102.
        QCOMPARE(KTreeSettingsItem::List.size(), before);
    }
}

// The panels are centred and negative positions are raised to 0. At 1280 x 800 the login panel of
// 840 x 350 stands at (1280 - 840) / 2 = 220 and (800 - 350) / 2 = 225, the lock panel of 840 x
// 400 at 220 and 200. At 800 x 1280 the horizontal position would be -20 and becomes 0. A tab
// wider than tall lays out from left to right, a taller one from top to bottom.
void TstSettingsDialogs::tabKeepsTheWindowBehindThePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QSize>("tab");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("login");
    QTest::addColumn<QPoint>("lock");
    QTest::newRow("no password") << "" << QSize(1280, 800) << int(QBoxLayout::LeftToRight)
                                 << QPoint(220, 225) << QPoint(220, 200);
    QTest::newRow("landscape") << "k2-lock" << QSize(1280, 800) << int(QBoxLayout::LeftToRight)
                               << QPoint(220, 225) << QPoint(220, 200);
    QTest::newRow("portrait, narrower than the panels")
        << "k2-lock" << QSize(800, 1280) << int(QBoxLayout::TopToBottom) << QPoint(0, 465)
        << QPoint(0, 440);
    QTest::newRow("smaller than the panels")
        << "k2-lock" << QSize(600, 300) << int(QBoxLayout::LeftToRight) << QPoint(0, 0)
        << QPoint(0, 0);
}

void TstSettingsDialogs::tabKeepsTheWindowBehindThePassword()
{
    QFETCH(QString, password);
    QFETCH(QSize, tab);
    QFETCH(int, direction);
    QFETCH(QPoint, login);
    QFETCH(QPoint, lock);
    if (!password.isEmpty())
        core().passwordInit(password);
    // With false as second argument the tab makes no Save button of its own.
    K2ASettings settingsTab(nullptr, false);
    // The panels are made when the tab is shown, so loginPanel() and lockPanel() are null before
    // that.
    QVERIFY(!settingsTab.loginPanel());
    settingsTab.resize(tab);
    settingsTab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settingsTab));
    LoginWidget *loginPanel = settingsTab.loginPanel();
    LockWidget *lockPanel = settingsTab.lockPanel();
    QVERIFY(loginPanel);
    QVERIFY(lockPanel);
    QVERIFY(!settingsTab.saveButton());
    QCOMPARE(loginPanel->size(), QSize(840, 350));
    QCOMPARE(lockPanel->size(), QSize(840, 400));
    QCOMPARE(loginPanel->pos(), login);
    QCOMPARE(lockPanel->pos(), lock);
    QVERIFY(!lockPanel->isVisible());
    auto *layout = qobject_cast<QBoxLayout *>(settingsTab.layout());
    QVERIFY(layout);
    QCOMPARE(int(layout->direction()), direction);
    QCOMPARE(layout->indexOf(settingsTab.settings()), 0);
    QVERIFY(settingsTab.settings()->isVisible());
    // Without a password the window is open from the start and there is nothing to log in to, so
    // the rest doesn't apply.
    if (password.isEmpty()) {
        QVERIFY(settingsTab.settings()->isEnabled());
        QVERIFY(!loginPanel->isVisible());
        return;
    }
    QVERIFY(!settingsTab.settings()->isEnabled());
    QVERIFY(loginPanel->isVisible());
    // A wrong password leaves the window locked, the right one opens it.
    QSignalSpy accepted(loginPanel, &LoginWidget::passwordAccepted);
    // One character more than the password makes the text wrong but keeps the right one as its
    // beginning, so a comparison of the beginning alone would be noticed.
    loginPanel->inputLine()->setText(password + QLatin1Char('x'));
    // The panel acts on the press, so emitting the signal is enough and no mouse event is needed.
    emit static_cast<QAbstractButton *>(loginPanel->okButton())->pressed();
    QCOMPARE(accepted.count(), 0);
    QVERIFY(!settingsTab.settings()->isEnabled());
    QVERIFY(loginPanel->isVisible());
    loginPanel->inputLine()->setText(password);
    emit static_cast<QAbstractButton *>(loginPanel->okButton())->pressed();
    // The count goes from 0 to 1, so the wrong attempt sent no late signal.
    QCOMPARE(accepted.count(), 1);
    QVERIFY(settingsTab.settings()->isEnabled());
    QVERIFY(!loginPanel->isVisible());
    // Shown again after a hide, it stays open.
    settingsTab.hide();
    settingsTab.show();
    // Hiding the tab doesn't take back the accepted password; it takes setPasswordAccepted(false),
    // as in the next test.
    QVERIFY(settingsTab.settings()->isEnabled());
    QVERIFY(!loginPanel->isVisible());
}

// The advanced dialog opens the same pages as the settings tab and stands behind the same
// password: locked, its window is disabled under the login panel and OK saves nothing; the
// right password opens it.
void TstSettingsDialogs::advancedDialogBehindThePassword()
{
    core().passwordInit(QStringLiteral("k2-lock"));
    K2Settings dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The page is shown although the window is locked. Without a page in place, the count of 0
    // after OK would say nothing about the lock.
    AcceptCountingPage *shown = showCountingPage(dialog.settings());
    QVERIFY(shown);
    LoginWidget *loginPanel = dialog.gate()->loginPanel();
    QVERIFY(loginPanel);
    QVERIFY(loginPanel->isVisible());
    QVERIFY(!dialog.settings()->isEnabled());
    loginPanel->inputLine()->setText(QStringLiteral("k2-lock"));
    emit static_cast<QAbstractButton *>(loginPanel->okButton())->pressed();
    QVERIFY(dialog.settings()->isEnabled());
    QVERIFY(!loginPanel->isVisible());
    // Whether the password was accepted is kept in the core object, and the gate looks at it again
    // in showCfg. Both calls are needed to lock an open window.
    core().setPasswordAccepted(false);
    dialog.gate()->showCfg();
    QVERIFY(!dialog.settings()->isEnabled());
    // OK still closes the locked dialog; it just skips the save.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QCOMPARE(shown->accepts, 0);
    QVERIFY(!dialog.isVisible());
    QVERIFY(nothingElseWritten());
}

// The tab's own Save button (the interface's button size) and a handed-in one save the page
// shown; neither saves while the window is locked.
void TstSettingsDialogs::tabSaveButtons()
{
    // Width and height differ, so a swap of the two would show in the size check.
    core().button_size_x = 72;
    core().button_size_y = 64;
    {
        // The inner block ends the first tab before a password is set, so the second part deals
        // with a single locked tab.
        K2ASettings settingsTab(nullptr, true);
        settingsTab.resize(1280, 800);
        settingsTab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settingsTab));
        KSvgButton *save = settingsTab.saveButton();
        QVERIFY(save);
        QCOMPARE(save->getSkin(), QStringLiteral("_save"));
        QCOMPARE(save->size(), QSize(72, 64));
        QVERIFY(save->isVisible());
        AcceptCountingPage *shown = showCountingPage(settingsTab.settings());
        QVERIFY(shown);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(shown->accepts, 1);
        // The writer works in the background, so its list is awaited. It must be complete here,
        // because the last check of this test compares with the same two entries.
        QTRY_COMPARE(core().writes(), (QStringList{"X reserve", "F"}));
    }
    core().passwordInit(QStringLiteral("k2-lock"));
    K2ASettings settingsTab(nullptr, false);
    // The button is declared after the tab and so is destroyed before it.
    KSvgButton handed(nullptr, QStringLiteral("save-cfg"), 40);
    settingsTab.addSave(&handed);
    QCOMPARE(settingsTab.saveButton(), &handed);
    settingsTab.resize(1280, 800);
    settingsTab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settingsTab));
    AcceptCountingPage *shown = showCountingPage(settingsTab.settings());
    QVERIFY(shown);
    QVERIFY(!settingsTab.settings()->isEnabled());
    // This button is never shown, so the signal is emitted by hand. The tab saves on release, and
    // the lock must stop it there.
    emit handed.released();
    QCOMPARE(shown->accepts, 0);
    QCOMPARE(core().writes(), (QStringList{"X reserve", "F"}));
}

// The configuration screen's Save button (the tab bar's, handed to the settings container) runs
// the shown page's accept once on release, then the profile is written.
void TstSettingsDialogs::oneScreenSavePressAcceptsOnce()
{
    KTabConfig screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The screen, too, is built in steps. The settings view is fetched after the last one, with 5
    // seconds allowed.
    QVERIFY(QTest::qWaitFor([&] { return screen.buildStep() >= KTabConfig::LastStep; }, 5000));
    K2ASettings *settingsTab = screen.settingsView();
    QVERIFY(settingsTab);
    QCOMPARE(settingsTab->objectName(), QStringLiteral("Settings"));
    // The tab bar and the settings container share one button. If both ran the save, the page
    // would be accepted twice, which the count of exactly 1 below rules out.
    QCOMPARE(settingsTab->saveButton(), screen.saveButton());
    QCOMPARE(screen.currentPage(), static_cast<QWidget *>(settingsTab));
    QVERIFY(settingsTab->settings()->isEnabled());
    AcceptCountingPage *shown = showCountingPage(settingsTab->settings());
    QVERIFY(shown);
    QTest::mousePress(screen.saveButton(), Qt::LeftButton);
    QCOMPARE(shown->accepts, 0);
    QTest::mouseRelease(screen.saveButton(), Qt::LeftButton);
    QCOMPARE(shown->accepts, 1);
    // The variables document is written before F, so once F is in the list its first entry is
    // settled, and first() is not called on an empty list. Other documents may follow without
    // failing the test.
    QTRY_VERIFY(core().writes().contains(QStringLiteral("F")));
    QCOMPARE(core().writes().first(), QStringLiteral("X reserve"));
}

ZEL_TEST(TstSettingsDialogs)
#include "tst_k2settings.moc"
