// The settings lock's two panels on a core object with the machine tests' fixture profile: the
// login panel against the build's default and a saved password, the lock panel's Enter steps,
// its save, its errors and their looks, the lock button, the keyboard typing into the focused
// line, and no password in the debug log or the operator messages.
#include "../machine/profilerig.h"

#include <core/kdiskmanager.h>
#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <screen/lockwidget.h>
#include <screen/loginwidget.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace
{

// The item the password is saved under. While it does not exist the build's default password
// counts, so the tests look for it to tell a save from a refused change.
const QString PasswordItem = QStringLiteral("cnc-interface-configuration-password");

// True only for the whole error look: bold, white text, red fill. The palette is asked per colour
// group, because a widget in an inactive window or a disabled one draws from another group than
// the active one.
bool errorLook(const QLabel *label)
{
    // 75 is bold and 50 is normal on Qt 5's weight scale.
    const QPalette p = label->palette();
    return label->font().weight() == 75 && label->autoFillBackground() &&
           p.color(QPalette::Active, QPalette::WindowText) == QColor(Qt::white) &&
           p.color(QPalette::Inactive, QPalette::WindowText) == QColor(Qt::white) &&
           p.color(QPalette::Active, QPalette::Window) == QColor(Qt::red) &&
           p.color(QPalette::Disabled, QPalette::Window) == QColor(Qt::red);
}

// Not the plain opposite of errorLook(): a label left bold, or still filled, after its error is
// gone fails both. The text colour is read from the label's current colour group.
bool normalLook(const QLabel *label)
{
    return label->font().weight() == 50 && !label->autoFillBackground() &&
           label->palette().color(QPalette::WindowText) != QColor(Qt::white);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a password
// saved by one row is gone for the next. The panels share one core object, which is how a password
// saved in the lock panel reaches the login panel.
class TstLockWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loginWithTheDefault();
    void changePassword_data();
    void changePassword();
    void emptyNewPassword();
    void enterStepsCheckNothing();
    void newPasswordsDiffer();
    void wrongCurrentPassword();
    void failedLoginIsNoBypass();
    void lockButton();
    void keyboardTypesIntoTheFocusedLine();
    void onScreenKeysUnlock_data();
    void onScreenKeysUnlock();
    void physicalKeysReachingThePanel_data();
    void physicalKeysReachingThePanel();
    void noPasswordInTheLog();

private:
    // Types `text` into the login panel and presses its unlock button; whether it reported the
    // lock open.
    bool login(const QString &text);
    // The change choice, then the three lines typed, each ended by the keyboard's Enter.
    void change(const QString &current, const QString &next, const QString &retype);

    // Declared in the order they are built, so that even without cleanup() the window goes first
    // and the rig last.
    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<TestCore> m_core;
    std::unique_ptr<QWidget> m_window;
    // Both panels are children of m_window and die with it; these pointers are valid only between
    // init() and cleanup().
    LockWidget *m_lock = nullptr;
    LoginWidget *m_login = nullptr;
};

void TstLockWidget::initTestCase()
{
    // Resources that sit in a static library are not registered by themselves; Q_INIT_RESOURCE
    // does it by hand.
    Q_INIT_RESOURCE(zelcnc);
}

void TstLockWidget::init()
{
    // The rig is made before the core and outlives it, so loadXMLs() runs with the fixture profile
    // in place.
    m_rig = std::make_unique<ProfileRig>();
    m_core = std::make_unique<TestCore>();
    m_core->loadXMLs();
    // The precondition of the tests: nothing is saved yet, so the default password opens the lock.
    QVERIFY(!m_core->getItem(PasswordItem));
    m_window = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(m_window.get());
    m_lock = new LockWidget(m_window.get());
    m_login = new LoginWidget(m_window.get());
    column->addWidget(m_lock);
    column->addWidget(m_login);
    m_window->show();
    m_window->activateWindow();
    // QApplication::focusWidget() answers for the active window only. Without this wait the focus
    // checks in change() and the tests could see no focus widget at all.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TstLockWidget::cleanup()
{
    // The reverse of init(): the panels are destroyed while the core they work on still exists.
    m_window.reset();
    m_core.reset();
    m_rig.reset();
}

// The spy lives only for this call, so acceptances from earlier logins don't count. The text is
// set in one go and the button's signal is emitted directly, so neither the on-screen keys nor the
// mouse play a part; onScreenKeysUnlock() covers those.
bool TstLockWidget::login(const QString &text)
{
    QSignalSpy accepted(m_login, &LoginWidget::passwordAccepted);
    m_login->inputLine()->setFocus();
    m_login->inputLine()->setText(text);
    emit static_cast<QAbstractButton *>(m_login->okButton())->pressed();
    return accepted.count() == 1;
}

// The third Enter is the one that makes the panel check and save, so the outcome is there to
// examine once this returns. A failed check in here leaves only this helper: the calling test runs
// on, with the failure already recorded.
void TstLockWidget::change(const QString &current, const QString &next, const QString &retype)
{
    m_lock->changeChoice()->click();
    QTRY_COMPARE(QApplication::focusWidget(), m_lock->currentLine());
    const QString texts[3] = {current, next, retype};
    QLineEdit *lines[3] = {m_lock->currentLine(), m_lock->newLine(), m_lock->retypeLine()};
    for (int i = 0; i < 3; ++i) {
        // Holds for the second and third line only if the Enter before it moved the focus on, so
        // the loop also tests the order current, new, retype.
        QTRY_COMPARE(QApplication::focusWidget(), lines[i]);
        QTest::keyClicks(lines[i], texts[i]);
        emit m_lock->keyboard()->returnPressed();
    }
}

void TstLockWidget::loginWithTheDefault()
{
    SLabel *message = m_login->messageLabel();
    QCOMPARE(message->text(), LoginWidget::promptText());
    QVERIFY(m_login->inputLine()->echoMode() == QLineEdit::Password);
    QCOMPARE(m_login->messageLine()->text(), QStringLiteral("Password:"));

    // With no password saved, an empty input is refused like any wrong one; compare
    // emptyNewPassword(), where an empty password has been saved.
    QVERIFY(!login(QString()));
    QCOMPARE(message->text(), QStringLiteral("Password is wrong, Sorry."));
    QVERIFY(message->isVisible());
    QVERIFY(errorLook(message));
    // Until the input changes.
    QTest::keyClick(m_login->inputLine(), Qt::Key_T);
    QCOMPARE(message->text(), LoginWidget::promptText());
    QCOMPARE(message->font().weight(), 50);
    QVERIFY(!message->autoFillBackground());
    QCOMPARE(message->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The "t" typed above is still in the line; login() replaces the text, so exactly the default
    // is checked.
    QVERIFY(login(QStringLiteral(ZEL_DEFAULT_PASSWORD)));
    QVERIFY(m_login->inputLine()->text().isEmpty());
    QVERIFY(m_core->isPasswordAccepted());
    // Enter in the panel checks as well.
    m_core->setPasswordAccepted(false);
    QSignalSpy accepted(m_login, &LoginWidget::passwordAccepted);
    // The accepted login left the line empty, so these keys give the default and nothing more.
    QTest::keyClicks(m_login->inputLine(), QStringLiteral(ZEL_DEFAULT_PASSWORD));
    QTest::keyClick(m_login->inputLine(), Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
}

// Each row saves `password` and then tries the `refused` texts: the default, which must stop
// working once something is saved, and the same letters in another case.
void TstLockWidget::changePassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("lower case") << "n3w" << QStringList{ZEL_DEFAULT_PASSWORD, "N3W"};
    // Taken as typed: capitals stay capitals at the login.
    QTest::newRow("capitals") << "N3w" << QStringList{ZEL_DEFAULT_PASSWORD, "n3w"};
}

void TstLockWidget::changePassword()
{
    QFETCH(QString, password);
    QFETCH(QStringList, refused);
    // Logged in first, so that the acceptance found withdrawn after the save was really there
    // before.
    QVERIFY(login(QStringLiteral(ZEL_DEFAULT_PASSWORD)));
    // The count is read when the disk manager serves and before the change, so a higher count
    // later means a write made after this point.
    QTRY_VERIFY(m_core->diskManager()->isServing());
    const int writes = m_core->xWrites;
    QSignalSpy locked(m_lock, &LockWidget::locked);
    change(QStringLiteral(ZEL_DEFAULT_PASSWORD), password, password);

    QCOMPARE(locked.count(), 1);
    KXmlItem *item = m_core->getItem(PasswordItem);
    QVERIFY(item);
    // What is stored is a text of 128 lower-case hexadecimal digits, so the typed password, such
    // as "n3w", cannot be what stands there.
    static const QRegularExpression digits(QStringLiteral("^[0-9a-f]{128}$"));
    QVERIFY(digits.match(item->TextValue).hasMatch());
    // The item is in the core as soon as change() returns, but its write to disk may follow later,
    // hence the wait.
    QTRY_VERIFY(m_core->xWrites > writes);
    QVERIFY(!m_core->isPasswordAccepted());
    QVERIFY(m_lock->lockChoice()->isChecked());
    // isHidden() asks for the widget's own state. isVisible() would also be false just because the
    // panel around it is hidden, and would prove nothing about the line.
    QVERIFY(m_lock->currentLine()->isHidden());
    QVERIFY(m_lock->keyboard()->isHidden());
    for (QLineEdit *line : {m_lock->currentLine(), m_lock->newLine(), m_lock->retypeLine()})
        QVERIFY(line->text().isEmpty());
    QVERIFY(m_lock->keyboard()->inputLine()->text().isEmpty());
    QVERIFY(m_lock->messageLabel()->isHidden());
    QCOMPARE(m_lock->messageLabel()->text(), QStringLiteral("New password saved."));

    for (const QString &text : refused)
        QVERIFY2(!login(text), qPrintable(text));
    QVERIFY(login(password));
}

// An empty new password switches the lock off: it is saved like any other, and from then on the
// core reports the password as accepted even after the acceptance is taken back. No login comes
// first, since the lock panel checks the current password itself.
void TstLockWidget::emptyNewPassword()
{
    QVERIFY(!m_core->isPasswordAccepted());
    change(QStringLiteral(ZEL_DEFAULT_PASSWORD), QString(), QString());
    QVERIFY(m_core->getItem(PasswordItem));
    QVERIFY(m_core->isPasswordAccepted());
    m_core->setPasswordAccepted(false);
    QVERIFY(m_core->isPasswordAccepted());
}

// Enter in the current and the new line only moves on: a wrong current password is not
// looked at until Enter in the retype line.
void TstLockWidget::enterStepsCheckNothing()
{
    m_lock->changeChoice()->click();
    QTRY_COMPARE(QApplication::focusWidget(), m_lock->currentLine());
    QTest::keyClicks(m_lock->currentLine(), QStringLiteral("nope"));
    // The test sends Enter in three ways, which must all act alike: the Return key in the line,
    // the release of the keyboard's own Enter button, and the keyboard's returnPressed().
    QTest::keyClick(m_lock->currentLine(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), m_lock->newLine());
    QVERIFY(m_lock->messageLabel()->isHidden());
    QCOMPARE(m_lock->currentLine()->text(), QStringLiteral("nope"));
    emit static_cast<QAbstractButton *>(m_lock->keyboard()->okButton())->released();
    QCOMPARE(QApplication::focusWidget(), m_lock->retypeLine());
    QVERIFY(m_lock->messageLabel()->isHidden());
    QVERIFY(!m_core->getItem(PasswordItem));
    // New and retype are both empty and therefore equal, so only the current password can be
    // refused here.
    emit m_lock->keyboard()->returnPressed();
    QCOMPARE(m_lock->messageLabel()->text(), QStringLiteral("Current password is wrong."));
}

void TstLockWidget::newPasswordsDiffer()
{
    QSignalSpy locked(m_lock, &LockWidget::locked);
    // The current password is right, so the mismatch of "a1" and "b2" is the only reason to
    // refuse, and the current line's label must keep its normal look.
    change(QStringLiteral(ZEL_DEFAULT_PASSWORD), QStringLiteral("a1"), QStringLiteral("b2"));
    QCOMPARE(m_lock->messageLabel()->text(), QStringLiteral("New passwords do not match."));
    QVERIFY(m_lock->messageLabel()->isVisible());
    QVERIFY(errorLook(m_lock->newLabel()));
    QVERIFY(errorLook(m_lock->retypeLabel()));
    QVERIFY(normalLook(m_lock->currentLabel()));
    QCOMPARE(QApplication::focusWidget(), m_lock->newLine());
    QVERIFY(m_lock->newLine()->text().isEmpty());
    QVERIFY(m_lock->retypeLine()->text().isEmpty());
    QCOMPARE(locked.count(), 0);
    QVERIFY(!m_core->getItem(PasswordItem));
    // The refused change left the old password in force.
    QVERIFY(login(QStringLiteral(ZEL_DEFAULT_PASSWORD)));
    // The next Enter (new to retype) gives the labels their normal look again.
    emit m_lock->keyboard()->returnPressed();
    QVERIFY(normalLook(m_lock->newLabel()));
}

void TstLockWidget::wrongCurrentPassword()
{
    QSignalSpy locked(m_lock, &LockWidget::locked);
    // The new passwords match, so only the current one is wrong: its label alone is marked, and
    // its line is emptied and focused for another try.
    change(QStringLiteral("nope"), QStringLiteral("n3w"), QStringLiteral("n3w"));
    QCOMPARE(m_lock->messageLabel()->text(), QStringLiteral("Current password is wrong."));
    QVERIFY(m_lock->messageLabel()->isVisible());
    QVERIFY(errorLook(m_lock->currentLabel()));
    QVERIFY(normalLook(m_lock->newLabel()));
    QCOMPARE(QApplication::focusWidget(), m_lock->currentLine());
    QVERIFY(m_lock->currentLine()->text().isEmpty());
    QCOMPARE(locked.count(), 0);
    QVERIFY(!m_core->getItem(PasswordItem));
    // The focus on another line than the new one takes the message and the look away.
    m_lock->retypeLine()->setFocus();
    QTRY_VERIFY(m_lock->messageLabel()->isHidden());
    QVERIFY(normalLook(m_lock->currentLabel()));
}

// A failed login leaves nothing behind that the lock panel would take as the current password.
void TstLockWidget::failedLoginIsNoBypass()
{
    QVERIFY(!login(QStringLiteral("x")));
    // "x" is the very text the login has just refused. Were that input kept and compared, this
    // change would go through and "y" would open the lock.
    change(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("y"));
    QCOMPARE(m_lock->messageLabel()->text(), QStringLiteral("Current password is wrong."));
    QVERIFY(!m_core->getItem(PasswordItem));
    QVERIFY(!m_core->isPasswordAccepted());
    QVERIFY(!login(QStringLiteral("y")));
    QVERIFY(login(QStringLiteral(ZEL_DEFAULT_PASSWORD)));
}

// The same signal of the lock button is sent under both choices. With the change choice it does
// nothing; with the lock choice it hides the panel, reports locked() once and withdraws the
// acceptance.
void TstLockWidget::lockButton()
{
    QVERIFY(login(QStringLiteral(ZEL_DEFAULT_PASSWORD)));
    QSignalSpy locked(m_lock, &LockWidget::locked);
    m_lock->changeChoice()->click();
    QCOMPARE(m_lock->lockButton()->size(), QSize(80, 80));
    emit static_cast<QAbstractButton *>(m_lock->lockButton())->released();
    QCOMPARE(locked.count(), 0);
    QVERIFY(m_lock->isVisible());
    QVERIFY(m_core->isPasswordAccepted());

    m_lock->lockChoice()->click();
    QVERIFY(m_lock->currentLine()->isHidden());
    emit static_cast<QAbstractButton *>(m_lock->lockButton())->released();
    QCOMPARE(locked.count(), 1);
    QVERIFY(m_lock->isHidden());
    QVERIFY(!m_core->isPasswordAccepted());
}

void TstLockWidget::keyboardTypesIntoTheFocusedLine()
{
    m_lock->changeChoice()->click();
    KQwertyWidget *keyboard = m_lock->keyboard();
    QVERIFY(keyboard->inputLine()->isHidden());
    // The position of a character in this string is also the number of its button, and letters
    // stand in it as capitals whatever case the keys type.
    const QString keys = keyboard->keys();
    m_lock->newLine()->setFocus();
    // The keyboard types into the line it mirrors, and that line follows the focus; a click before
    // the switch would land in the line before.
    QTRY_COMPARE(keyboard->mirrorLine.data(), m_lock->newLine());
    keyboard->keyButton(keys.indexOf(QLatin1Char('A')))->click();
    // The case button switches until it is pressed again: the keys give "a", then "A" after this
    // press, then "7" once it is switched back.
    keyboard->caseButton()->click();
    keyboard->keyButton(keys.indexOf(QLatin1Char('A')))->click();
    keyboard->caseButton()->click();
    keyboard->keyButton(keys.indexOf(QLatin1Char('7')))->click();
    QCOMPARE(m_lock->newLine()->text(), QStringLiteral("aA7"));
    m_lock->retypeLine()->setFocus();
    QTRY_COMPARE(keyboard->mirrorLine.data(), m_lock->retypeLine());
    // The letter is taken away again by the backspace, so only "5" is left, and the new line keeps
    // its "aA7": the backspace works on the focused line alone.
    keyboard->keyButton(keys.indexOf(QLatin1Char('Q')))->click();
    keyboard->backspaceButton()->click();
    keyboard->keyButton(keys.indexOf(QLatin1Char('5')))->click();
    QCOMPARE(m_lock->retypeLine()->text(), QStringLiteral("5"));
    QCOMPARE(m_lock->newLine()->text(), QStringLiteral("aA7"));
    QVERIFY(m_lock->currentLine()->text().isEmpty());
}

// An empty `saved` means nothing is saved and the default counts. The capitals row can only be
// refused as long as the default contains a lower-case letter.
void TstLockWidget::onScreenKeysUnlock_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("factory password") << QString() << QStringLiteral(ZEL_DEFAULT_PASSWORD) << true;
    QTest::newRow("factory password in capitals")
        << QString() << QString(QStringLiteral(ZEL_DEFAULT_PASSWORD)).toUpper() << false;
    QTest::newRow("capitals, digits and signs")
        << QStringLiteral("Mill-42x/B") << QStringLiteral("Mill-42x/B") << true;
    QTest::newRow("one letter of another case")
        << QStringLiteral("Mill-42x/B") << QStringLiteral("mill-42x/B") << false;
}

// A touch-only operator at the login panel: only its on-screen keys, the case key where the
// case of the next letter differs from the keys', then the unlock key.
void TstLockWidget::onScreenKeysUnlock()
{
    QFETCH(QString, saved);
    QFETCH(QString, typed);
    QFETCH(bool, unlocks);
    if (!saved.isEmpty())
        m_core->passwordSave(saved);
    QVERIFY(!m_core->isPasswordAccepted());
    QSignalSpy accepted(m_login, &LoginWidget::passwordAccepted);
    const QString keys = m_login->keys();
    QVERIFY(m_login->caseButton());
    // If the keys start in lower case, "Mill-42x/B" takes three presses of the case key: before
    // "M", before "i" and before "B". Digits and signs need none.
    for (const QChar c : typed) {
        if (c.isLetter() && c.isUpper() != m_login->capitals())
            QTest::mouseClick(m_login->caseButton(), Qt::LeftButton);
        // The keys are listed in capitals, so the letter is looked up as one. A character without
        // a key gives -1, which the next check stops before it is used as a button number.
        const int key = keys.indexOf(c.toUpper());
        QVERIFY2(key >= 0, qPrintable(QString(c)));
        QTest::mouseClick(m_login->keyButton(key), Qt::LeftButton);
    }
    // Compared before the unlock key, because the line is emptied whether the password is accepted
    // or not.
    QCOMPARE(m_login->inputLine()->text(), typed);
    QTest::mouseClick(m_login->okButton(), Qt::LeftButton);
    QCOMPARE(accepted.count(), unlocks ? 1 : 0);
    QCOMPARE(m_core->isPasswordAccepted(), unlocks);
    QVERIFY(m_login->inputLine()->text().isEmpty());
}

void TstLockWidget::physicalKeysReachingThePanel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("unlocks");
    QTest::newRow("lower case") << QStringLiteral(ZEL_DEFAULT_PASSWORD) << true;
    QTest::newRow("with Shift") << QString(QStringLiteral(ZEL_DEFAULT_PASSWORD)).toUpper() << false;
}

// Keys of a physical keyboard that reach the panel itself (not its input line) type what the
// keyboard types.
void TstLockWidget::physicalKeysReachingThePanel()
{
    QFETCH(QString, typed);
    QFETCH(bool, unlocks);
    QSignalSpy accepted(m_login, &LoginWidget::passwordAccepted);
    // Sent to the panel, not to its line, so the text arrives in the line only if the panel passes
    // it on, with the case kept.
    QTest::keyClicks(m_login, typed);
    QCOMPARE(m_login->inputLine()->text(), typed);
    QTest::keyClick(m_login, Qt::Key_Return);
    QCOMPARE(accepted.count(), unlocks ? 1 : 0);
}

// Goes through a refused login, a wrong current password, a mismatch, a save and a login, with
// texts odd enough that finding one in the log can't be chance.
void TstLockWidget::noPasswordInTheLog()
{
    // The capture starts and the old messages go before the first password is typed, so the whole
    // sequence is covered.
    LogCapture log;
    m_rig->messages.clear();
    QTRY_VERIFY(m_core->diskManager()->isServing());
    const int writes = m_core->xWrites;
    QVERIFY(!login(QStringLiteral("Wq8-wrong")));
    change(QStringLiteral("Wq8-wrong"), QStringLiteral("Hj5-never"), QStringLiteral("Hj5-never"));
    change(QStringLiteral(ZEL_DEFAULT_PASSWORD), QStringLiteral("Rt2-one"),
           QStringLiteral("Rt2-two"));
    change(QStringLiteral(ZEL_DEFAULT_PASSWORD), QStringLiteral("Zp3-new"),
           QStringLiteral("Zp3-new"));
    QVERIFY(login(QStringLiteral("Zp3-new")));
    // Waits for the write, so that anything logged while saving is in the capture too.
    QTRY_VERIFY(m_core->xWrites > writes);
    // Of the stored 128 digits two pieces are searched for, digits 16 to 47 and 48 to 111, so a
    // log line that holds just one of them, and not the whole text, is found as well.
    const QString form = m_core->getItem(PasswordItem)->TextValue;
    const QStringList secrets{QStringLiteral(ZEL_DEFAULT_PASSWORD),
                              "Wq8-wrong",
                              "Hj5-never",
                              "Rt2-one",
                              "Rt2-two",
                              "Zp3-new",
                              form.mid(16, 32),
                              form.mid(48, 64)};
    for (const QString &secret : secrets) {
        QVERIFY2(log.count(secret) == 0, qPrintable(secret));
        for (const QString &message : m_rig->messages.texts())
            QVERIFY2(!message.contains(secret), qPrintable(secret));
    }
}

ZEL_TEST(TstLockWidget)
#include "tst_lockwidget.moc"
