// The screen engine's side of the key actions on the offscreen platform: the editing keys on a
// focused line edit (and not on a subclass of it, whose arrow falls through to the top popup),
// keys posted to a shown popup, named keys typed into the focused field, and the shown OK and
// Cancel/OK boxes answered.
#include "screenpages.h"

#include <machine/naction.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelscreensbase.h>
#include <screen/kbutton.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kwidget.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace
{

// The key presses and releases that reach a widget, as "press <key>" and "release <key>".
class KeyRecorder : public QObject
{
public:
    QStringList keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            keys << QStringLiteral("%1 %2 %3 %4")
                        .arg(event->type() == QEvent::KeyPress ? "press" : "release")
                        .arg(key->key())
                        .arg(key->modifiers() == Qt::NoModifier ? "plain" : "modified")
                        .arg(key->text());
            return true;
        }
        return false;
    }
};

// A line edit of a class of its own, as the keypad fields are.
class OwnLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

// A button whose key action is recorded.
class KeyActionButton : public KButton
{
    Q_OBJECT

public:
    KeyActionButton() : KButton(nullptr, nullptr) {}
    void action(QKeyEvent *e) override { keys << e->key(); }
    QList<int> keys;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

class TstZelScreenEngineKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editingKeys_data();
    void editingKeys();
    void subclassFallsThrough();
    void keyToShownPopup();
    void namedKeysTyped();
    void boxesAnswered();
    void hotKeyControls();

private:
    // A shown window holding `edit`, which gets the focus.
    void focus(QLineEdit *edit);

    std::unique_ptr<InstalledScreens> m_screens;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<KWidget> m_popup;
    KeyRecorder m_popupKeys;
};

void TstZelScreenEngineKeys::init()
{
    m_screens = std::make_unique<InstalledScreens>();
    m_cnc = std::make_unique<ZelCNC>();
    m_popup = std::make_unique<KWidget>(nullptr, true);
    m_popup->installEventFilter(&m_popupKeys);
    m_popupKeys.keys.clear();
    QCOMPARE(m_cnc->modal(), m_popup.get());
}

void TstZelScreenEngineKeys::cleanup()
{
    m_window.reset();
    m_popup.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The shared popups of the boxes go with their boxes.
    for (KMessageBoxContent *content : {&KMessageBox::Content_Ok, &KMessageBox::Content_CancelOk}) {
        delete content->currentBox;
        delete content->popup.data();
    }
    clearMessageBoxContent();
    m_cnc.reset();
    m_screens.reset();
}

void TstZelScreenEngineKeys::focus(QLineEdit *edit)
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    layout->addWidget(edit);
    m_window->show();
    m_window->activateWindow();
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
}

void TstZelScreenEngineKeys::editingKeys_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");
    QTest::newRow("left") << int(NACTION_KEY_LEFT) << "abcdef" << 2 << "";
    QTest::newRow("right") << int(NACTION_KEY_RIGHT) << "abcdef" << 4 << "";
    QTest::newRow("up to the start") << int(NACTION_KEY_UP) << "abcdef" << 0 << "";
    QTest::newRow("down selects forward") << int(NACTION_KEY_DOWN) << "abcdef" << 6 << "def";
    QTest::newRow("delete after") << int(NACTION_KEY_DELETE) << "abcef" << 3 << "";
    QTest::newRow("backspace before") << int(NACTION_KEY_BACKSPACE) << "abdef" << 2 << "";
}

void TstZelScreenEngineKeys::editingKeys()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, selected);

    auto *edit = new QLineEdit(QStringLiteral("abcdef"));
    focus(edit);
    edit->setCursorPosition(3);
    QVERIFY(m_cnc->actionToModal(action, false, false));
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->cursorPosition(), cursor);
    QCOMPARE(edit->selectedText(), selected);
    // The line edit took the key: nothing reaches the popup.
    QCoreApplication::processEvents();
    QCOMPARE(m_popupKeys.keys, QStringList());

    // Other actions are not editing keys.
    QVERIFY(!m_cnc->sendKeyPressToFocus(NACTION_KEY_ENTER));
}

void TstZelScreenEngineKeys::subclassFallsThrough()
{
    auto *edit = new OwnLineEdit(QStringLiteral("abcdef"));
    focus(edit);
    edit->setCursorPosition(3);
    QVERIFY(!m_cnc->sendKeyPressToFocus(NACTION_KEY_LEFT));
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_LEFT, false, false));
    QCOMPARE(edit->cursorPosition(), 3);
    QTRY_COMPARE(m_popupKeys.keys,
                 QStringList{QStringLiteral("press %1 plain ").arg(Qt::Key_Left)});
}

void TstZelScreenEngineKeys::keyToShownPopup()
{
    m_popup->show();
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_5, false, false));
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_5, true, false));
    // Posted: they arrive once the event loop runs.
    QCOMPARE(m_popupKeys.keys, QStringList());
    QTRY_COMPARE(m_popupKeys.keys,
                 (QStringList{QStringLiteral("press %1 plain ").arg(Qt::Key_5),
                              QStringLiteral("release %1 plain ").arg(Qt::Key_5)}));
}

void TstZelScreenEngineKeys::namedKeysTyped()
{
    auto *edit = new QLineEdit(QStringLiteral("ab"));
    focus(edit);
    KeyRecorder focusKeys;
    QString name = QStringLiteral("A");
    // A character is clicked at once, for the press and the release alike.
    m_cnc->sendZelKey(NACTION_XKEY_PRESS, false, &name);
    QCOMPARE(edit->text(), QString("abA"));
    m_cnc->sendZelKey(NACTION_XKEY_RELEASE, true, &name);
    QCOMPARE(edit->text(), QString("abAA"));
    name = QStringLiteral("backspace");
    m_cnc->sendZelKey(NACTION_XKEY_PRESS, false, &name);
    QCOMPARE(edit->text(), QString("abA"));

    // A function key is posted as a press and then a release.
    edit->installEventFilter(&focusKeys);
    name = QStringLiteral("F5");
    m_cnc->sendZelKey(NACTION_XKEY_PRESS, false, &name);
    m_cnc->sendZelKey(NACTION_XKEY_RELEASE, true, &name);
    QTRY_COMPARE(focusKeys.keys,
                 (QStringList{QStringLiteral("press %1 plain ").arg(Qt::Key_F5),
                              QStringLiteral("release %1 plain ").arg(Qt::Key_F5)}));
    QCOMPARE(m_popupKeys.keys, QStringList());
    edit->removeEventFilter(&focusKeys);
}

void TstZelScreenEngineKeys::boxesAnswered()
{
    ZelScreenEngine &engine = m_screens->engine;
    int accepted = 0;
    engine.askConfirmation(QStringLiteral("Sure?"), 0, 500, 250, [&accepted] { ++accepted; });
    engine.showMessageBox(QStringLiteral("Done."), 1);
    QPointer<KMessageBox> cancelOk = KMessageBox::Content_CancelOk.currentBox;
    QPointer<KMessageBox> ok = KMessageBox::Content_Ok.currentBox;
    QVERIFY(cancelOk && ok);
    QSignalSpy okAccepted(ok.data(), &KMessageBox::accepted);
    engine.answerMessageBox(0, true);
    QCOMPARE(accepted, 1);
    QVERIFY(ok->isVisible());
    engine.answerMessageBox(1, true);
    QCOMPARE(okAccepted.count(), 1);
    QVERIFY(!engine.messageBoxOpen());

    engine.askConfirmation(QStringLiteral("Again?"), 0, 500, 250, [&accepted] { ++accepted; });
    QSignalSpy rejected(KMessageBox::Content_CancelOk.currentBox, &KMessageBox::closed);
    engine.answerMessageBox(0, false);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(accepted, 1);
    QVERIFY(!engine.messageBoxOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The controls the profile's hot keys reach: a bound button's own key action, and the screen
// design control's size and place, by hand and through the core object's key handler.
void TstZelScreenEngineKeys::hotKeyControls()
{
    ZelScreensBase *screens = zelGuiNeighbours().screens;
    QVERIFY(screens);
    KeyActionButton button;
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    screens->keyAction(&button, &f4);
    QCOMPARE(button.keys, QList<int>{Qt::Key_F4});
    QWidget control;
    screens->keyAction(&control, &f4);
    control.setGeometry(10, 20, 30, 40);
    screens->resizeControl(&control, -1, 0);
    QCOMPARE(control.minimumWidth(), 29);
    QCOMPARE(control.maximumWidth(), 29);
    screens->resizeControl(&control, 0, 1);
    QCOMPARE(control.minimumHeight(), 41);
    QCOMPARE(control.maximumHeight(), 41);
    screens->moveControl(&control, -1, 0);
    screens->moveControl(&control, 0, 1);
    QCOMPARE(control.pos(), QPoint(9, 21));
    QWidget tiny;
    tiny.setFixedWidth(0);
    screens->resizeControl(&tiny, -1, 0);
    QCOMPARE(tiny.maximumWidth(), 0);

    m_cnc->hot_design = QStringLiteral("Btn1");
    m_cnc->checkHotDesign(&control, QStringLiteral("Btn1"));
    QKeyEvent shiftW(QEvent::KeyPress, Qt::Key_W, Qt::ShiftModifier);
    m_cnc->checkHotKeys(&shiftW);
    QCOMPARE(control.maximumWidth(), 28);
    QKeyEvent w(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier);
    m_cnc->checkHotKeys(&w);
    QCOMPARE(control.maximumWidth(), 29);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    m_cnc->checkHotKeys(&left);
    QCOMPARE(control.pos(), QPoint(8, 21));
}

ZEL_TEST(TstZelScreenEngineKeys)

#include "tst_zelscreenengine_keys.moc"
