// The message boxes and radio boxes on their shared popups, with a core object and without:
// sizes, the hand-over of a popup from box to box, the shown flag, the key rules, keys that
// reach the popup from its focused field or clock, and the engine's boxes.
#include "screenpages.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kradiobox.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>
#include <screen/kwidget.h>
#include <screen/messagelabel.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace
{

// The contents are static and outlive a single box, so a test can leave a popup behind for the
// next one. This list is what cleanup() and clearedContent() walk; a kind left out of it would
// carry its popup and box over into later tests. The order follows the style numbers the tests
// pass: 0 for cancel/ok, 1 for ok, 2 for text only, 3 for edit, 4 for progress.
KMessageBoxContent *const Contents[] = {
    &KMessageBox::Content_CancelOk, &KMessageBox::Content_Ok, &KMessageBox::Content_NoButtons,
    &KMessageBox::Content_Edit_CancelOk, &KMessageBox::Content_Progress};

// Runs the deferred deletions that are due.
void flushDeletions()
{
    // A null receiver means the events of all objects. Naming the DeferredDelete type makes the
    // pending deleteLater() calls run right here, without going back to an event loop first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Two lifetimes matter throughout. A box goes by deferred deletion once it is answered or
// replaced, so the tests hold it in a QPointer and wait with QTRY_VERIFY. Its popup, with label,
// keys and field, belongs to the static content of its kind and stays for the next box. That is
// why many checks read KMessageBox::Content_... after the box has been closed.
class TstKMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizes_data();
    void sizes();
    void popupParent();
    void editFieldTakesTheFocus();
    void secondBoxTakesThePopup();
    void textsOnNewAndReusedPopups();
    void clockTurnsRound();
    void unknownStyle();
    void shownFlag_data();
    void shownFlag();
    void keyRules_data();
    void keyRules();
    void escapeInTheEditField();
    void returnInTheEditField();
    void escapeToTheClock();
    void popupDestroyedElsewhere();
    void clearedContent();
    void radioChoices_data();
    void radioChoices();
    void radioChoicesLeaveWithTheBox();
    void radioFonts();
    void engineBoxes();
    void engineAnswerBoxes();
    void engineProgressBox();
    void engineProgressBoxWithCancel();
    void engineProgressBoxText();

private:
    // Called by the tests that need a core object. The others leave m_cnc null and so exercise the
    // boxes without one.
    void makeCore();
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<InstalledScreens> m_screens;
};

void TstKMessageBox::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariants, which needs the pointer type registered.
    // shownFlag() reads the popup back out of the rejected signal this way.
    qRegisterMetaType<KWidget *>();
}

void TstKMessageBox::init()
{
    // Qt Test calls init() before each data row as well as before each plain test, so a row of
    // sizes() or keyRules() starts with no popup to reuse and builds its own.
    clearMessageBoxContent();
}

// Undoes a test in a fixed order: first the deletions already posted, then what the contents still
// point at, then the contents themselves, and last the core object and the screens.
void TstKMessageBox::cleanup()
{
    // Boxes that were answered have their deletion pending. Running it now lets them go before the
    // loop deletes the remaining boxes and popups by hand.
    flushDeletions();
    for (KMessageBoxContent *content : Contents) {
        // The box goes before the popup it works on. For kinds the test did not use both pointers
        // are null, and deleting null does nothing.
        delete content->currentBox;
        delete content->popup.data();
    }
    clearMessageBoxContent();
    // The core object goes before the screens, the reverse of makeCore(). Left to the destructor
    // the order would be the other way round, since m_screens is declared last and so destroyed
    // first.
    m_cnc.reset();
    m_screens.reset();
    kglobal.currentProfile.clear();
}

void TstKMessageBox::makeCore()
{
    m_screens = std::make_unique<InstalledScreens>();
    m_cnc = std::make_unique<ZelCNC>();
}

void TstKMessageBox::sizes_data()
{
    QTest::addColumn<bool>("core");
    QTest::addColumn<int>("style");
    QTest::addColumn<QSize>("popup");
    QTest::addColumn<QSize>("ok");
    QTest::addColumn<QSize>("cancel");
    // A default QSize is -1 by -1, the same value sizes() puts in for a key that does not exist,
    // so "no key" and "key of this size" go through one comparison.
    const QSize none;
    // Matches the button_size_x and button_size_y that sizes() gives the core object; the two
    // places have to change together.
    const QSize standard(90, 70);
    QTest::newRow("cancel/ok") << true << 0 << QSize(500, 250) << standard << standard;
    QTest::newRow("ok") << true << 1 << QSize(500, 250) << standard << none;
    QTest::newRow("text only") << true << 2 << QSize(500, 250) << none << none;
    QTest::newRow("edit") << true << 3 << QSize(500, 250) << standard << standard;
    // Its Cancel key, hidden, shows for work that can stop.
    QTest::newRow("progress") << true << 4 << QSize(300, 200) << none << standard;
    // Without a core object there is no configured key size. The two-key boxes then expect keys of
    // 80 by 80 and the single OK key 40 by 40, while the popup keeps its 500 by 250.
    QTest::newRow("cancel/ok, no core")
        << false << 0 << QSize(500, 250) << QSize(80, 80) << QSize(80, 80);
    QTest::newRow("ok, no core") << false << 1 << QSize(500, 250) << QSize(40, 40) << none;
    QTest::newRow("edit, no core")
        << false << 3 << QSize(500, 250) << QSize(80, 80) << QSize(80, 80);
}

void TstKMessageBox::sizes()
{
    QFETCH(bool, core);
    QFETCH(int, style);
    QFETCH(QSize, popup);
    QFETCH(QSize, ok);
    QFETCH(QSize, cancel);
    if (core) {
        makeCore();
        // Set before the box is constructed, because the constructor is what builds the popup and
        // its keys.
        m_cnc->button_size_x = 90;
        m_cnc->button_size_y = 70;
    }
    const QString text = QStringLiteral("Sure?");
    auto *box = new KMessageBox(&text, style, false);
    QVERIFY(box->popup());
    QCOMPARE(box->popup()->size(), popup);
    // Minimum and maximum both equal to the size mean the popup is fixed and cannot be stretched
    // by its layout or the window system.
    QCOMPARE(box->popup()->minimumSize(), popup);
    QCOMPARE(box->popup()->maximumSize(), popup);
    QVERIFY(box->popup()->centring());
    QCOMPARE(box->popup()->isModalPopup(), false);
    QCOMPARE(box->layout.data(), box->popup()->layout());
    KMessageBoxContent *content = box->content;
    QCOMPARE(content->okButton ? content->okButton->size() : QSize(), ok);
    QCOMPARE(content->cancelButton ? content->cancelButton->size() : QSize(), cancel);
    // The label leaves 20 pixels of the popup's width: 480 of 500 for the ordinary kinds, 280 of
    // 300 for the progress kind.
    QCOMPARE(content->label->width(), popup.width() - 20);
    QCOMPARE(bool(content->lineEdit), style == 3);
    if (content->lineEdit)
        QCOMPARE(content->lineEdit->width(), 480);
    QCOMPARE(bool(content->progress), style == 4);
    if (content->progress) {
        QCOMPARE(content->progress->size(), QSize(50, 50));
        QCOMPARE(content->progress->frameCount(), 12);
    }
    QVERIFY(content->browser);
    // The browser is built even when the third constructor argument is false, but stays hidden.
    // popupParent() passes true and finds it not hidden.
    QVERIFY(content->browser->isHidden());
    QCOMPARE(content->label->text(), text);
    // Constructing a box does not open it; show() does.
    QVERIFY(box->isHidden());
    QVERIFY(!box->isVisible());
    box->show();
    QVERIFY(box->isVisible());
    // The flag lives in the core object, so the rows without one have nothing to read and compare
    // false with false.
    QCOMPARE(m_cnc ? m_cnc->messageBoxShown : false, core);
}

void TstKMessageBox::popupParent()
{
    makeCore();
    QWidget host;
    // The popup is expected under the parent of the container's widget, not under that widget
    // itself. Both the reparenting and cncview have to be in place before the box is made, as the
    // popup gets its parent during construction.
    m_screens->container.widget.setParent(&host);
    m_cnc->cncview = &m_screens->container;
    const QString text = QStringLiteral("Sure?");
    auto *box = new KMessageBox(&text, 1, true);
    QCOMPARE(box->popup()->parentWidget(), &host);
    QVERIFY(!box->content->browser->isHidden());
    // The popup goes with its parent: the next box builds its own.
    m_screens->container.widget.setParent(nullptr);
    delete box->popup();
    flushDeletions();
    // The content's popup pointer clears itself when the popup is destroyed, which is how the next
    // box can tell that it has to build a new one.
    QVERIFY(!KMessageBox::Content_Ok.popup);
}

// An input box opened over an editor that has the focus: what is typed goes into the box's
// field, on the box that makes the popup and on the one that takes it over.
void TstKMessageBox::editFieldTakesTheFocus()
{
    makeCore();
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *editor = new QLineEdit(&host);
    layout->addWidget(editor);
    m_screens->container.widget.setParent(&host);
    m_cnc->cncview = &m_screens->container;
    host.resize(800, 600);
    host.show();
    QApplication::setActiveWindow(&host);
    QVERIFY(QTest::qWaitForWindowActive(&host));
    const QString text = QStringLiteral("Add PLC procedure:");
    // The first pass makes the popup, the second takes it over. The focus goes back to the editor
    // at the start of both, so the box has to win it each time.
    for (const QString &typed : {QStringLiteral("m10"), QStringLiteral("m11")}) {
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        auto *box = new KMessageBox(&text, 3, false);
        QCOMPARE(box->popup()->parentWidget(), &host);
        // The field of a reused popup keeps its old text. Without this the second pass would end
        // with "m10m11" instead of "m11".
        box->content->lineEdit->clear();
        box->show();
        QTRY_VERIFY(box->content->lineEdit->hasFocus());
        // Typed into whatever has the focus, not straight into the field. Had the focus stayed
        // behind, the text would land in the editor and the check that the editor is empty would
        // fail.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(box->content->lineEdit->text(), typed);
        QVERIFY(editor->text().isEmpty());
        box->hide();
    }
    // The widget belongs to m_screens, while a QWidget deletes its children when it is destroyed.
    // It has to leave the host before the host goes out of scope.
    m_screens->container.widget.setParent(nullptr);
    delete KMessageBox::Content_Edit_CancelOk.popup;
    flushDeletions();
}

void TstKMessageBox::secondBoxTakesThePopup()
{
    makeCore();
    const QString one = QStringLiteral("First");
    const QString two = QStringLiteral("Second");
    QPointer<KMessageBox> first = new KMessageBox(&one, 0, false);
    QSignalSpy firstAccepted(first.data(), &KMessageBox::accepted);
    QSignalSpy firstRejected(first.data(), &KMessageBox::rejected);
    QPointer<KWidget> popup = first->popup();
    QPointer<KMessageBox> second = new KMessageBox(&two, 0, false);
    QSignalSpy secondAccepted(second.data(), &KMessageBox::accepted);
    QSignalSpy secondFirst(second.data(), &KMessageBox::acceptedFirst);
    // Both boxes are of style 0, so the second one gets the very popup the first one built, along
    // with its label and keys.
    QCOMPARE(second->popup(), popup.data());
    QCOMPARE(KMessageBox::Content_CancelOk.currentBox, second.data());
    QCOMPARE(KMessageBox::Content_CancelOk.label->text(), two);
    second->show();

    // Before the first box is gone, OK already answers the second alone.
    KMessageBox::Content_CancelOk.okButton->click();
    // The OK key is shared too. If the first box were still connected to it, one click would
    // answer both boxes.
    QCOMPARE(firstAccepted.count(), 0);
    QCOMPARE(firstRejected.count(), 0);
    QCOMPARE(secondFirst.count(), 1);
    QCOMPARE(secondAccepted.count(), 1);
    QVERIFY(popup->isHidden());
    QVERIFY(!m_cnc->messageBoxShown);
    // Answering detaches the box from the content at once, though the object itself goes later, in
    // the event loop. The popup outlives both boxes.
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    QTRY_VERIFY(!first);
    QTRY_VERIFY(!second);
    QVERIFY(popup);
}

void TstKMessageBox::textsOnNewAndReusedPopups()
{
    // New popups: no label for a null or an empty text.
    const QString empty;
    auto *none = new KMessageBox(nullptr, 1, false);
    QCOMPARE(none->content->label->text(), QString());
    QVERIFY(none->content->label->isHidden());
    auto *blank = new KMessageBox(&empty, 2, false);
    QVERIFY(blank->content->label->isHidden());

    // A reused popup keeps and shows the previous box's text.
    const QString hello = QStringLiteral("Hello");
    auto *first = new KMessageBox(&hello, 0, false);
    // Unlike a null or empty text given to the constructor on a reused popup, an empty text given
    // to setMessage() takes effect: the label hides, and a later non-empty text shows it again.
    first->setMessage(QString());
    QVERIFY(first->content->label->isHidden());
    first->setMessage(hello);
    QVERIFY(!first->content->label->isHidden());
    auto *second = new KMessageBox(nullptr, 0, false);
    QCOMPARE(second->content->label->text(), hello);
    QVERIFY(!second->content->label->isHidden());
    auto *third = new KMessageBox(&empty, 0, false);
    QCOMPARE(third->content->label->text(), hello);

    // The edit field keeps what was typed into the previous edit box.
    const QString name = QStringLiteral("Name?");
    auto *edit = new KMessageBox(&name, 3, false);
    QTest::keyClicks(edit->content->lineEdit, "abc");
    auto *next = new KMessageBox(&name, 3, false);
    // A caller that wants an empty field has to clear it itself, as editFieldTakesTheFocus() does.
    QCOMPARE(next->content->lineEdit->text(), QStringLiteral("abc"));
    QCOMPARE(next->content->lineEdit->width(), 480);
}

void TstKMessageBox::clockTurnsRound()
{
    const QString text = QStringLiteral("Busy");
    auto *box = new KMessageBox(&text, 4, false);
    KSvgDisplay *clock = box->content->progress;
    // The starting frame is read, not assumed to be 0. From frame 0 the twelve steps give 1, 2, up
    // to 11 and then 0: the start is absent from the first eleven and comes back as the twelfth.
    const int start = clock->frameIndex();
    QList<int> frames;
    for (int i = 0; i < 12; ++i) {
        box->incProgress();
        frames << clock->frameIndex();
    }
    QCOMPARE(frames.first(), (start + 1) % 12);
    QCOMPARE(frames.mid(0, 11).count(start), 0);
    QCOMPARE(frames.last(), start);
}

void TstKMessageBox::unknownStyle()
{
    makeCore();
    const QString wait = QStringLiteral("Wait");
    // Not used until the end: it gives the progress kind a live popup for the setTransparent()
    // check. It also shows that an unknown style does not pick up a popup that happens to exist.
    auto *progress = new KMessageBox(&wait, 4, false);
    LogCapture log;
    const QString text = QStringLiteral("Odd");
    QPointer<KMessageBox> box = new KMessageBox(&text, 7, false);
    QVERIFY(log.contains("ERROR::KMessageBox::Unknown Style:: 7"));
    QVERIFY(!box->content);
    QVERIFY(!box->popup());
    QSignalSpy accepted(box.data(), &KMessageBox::accepted);
    QSignalSpy closed(box.data(), &KMessageBox::closed);
    // From here on the box has neither content nor popup, and each call has to cope with that:
    // nothing is shown, no key is accepted, no signal is sent.
    box->show();
    QVERIFY(!m_cnc->messageBoxShown);
    QVERIFY(box->isHidden());
    QVERIFY(!box->isVisible());
    box->setMessage(QStringLiteral("x"));
    box->setFixedSize(10, 10);
    box->incProgress();
    box->setFontSize(30);
    box->setFontFamily(QStringLiteral("serif"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    box->keyPressEvent(&escape);
    QVERIFY(!escape.isAccepted());
    box->accept();
    box->reject();
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(closed.count(), 0);
    // If accept() or reject() had scheduled the deletion of the box, it would run here and the
    // QPointer would be null.
    flushDeletions();
    QVERIFY(box);
    // setTransparent still reaches the progress kind's popup.
    box->setTransparent(100);
    QCOMPARE(progress->popup()->bgAlpha, 100);
    QCOMPARE(progress->popup()->bgColor.alpha(), 100);
    // No content points at this box, so cleanup() would not find it.
    delete box.data();
}

void TstKMessageBox::shownFlag_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("hide") << "hide";
    QTest::newRow("accept") << "accept";
    QTest::newRow("reject") << "reject";
}

void TstKMessageBox::shownFlag()
{
    QFETCH(QString, end);
    makeCore();
    const QString text = QStringLiteral("Sure?");
    auto *box = new KMessageBox(&text, 0, false);
    QVERIFY(!m_cnc->messageBoxShown);
    box->show();
    QVERIFY(m_cnc->messageBoxShown);
    QVERIFY(box->popup()->isVisible());
    QSignalSpy closed(box, &KMessageBox::closed);
    QSignalSpy rejected(box, &KMessageBox::rejected);
    // The rows name the slot to call, so accept and reject have to stay invokable by name without
    // arguments. If the call did not go through, the box would stay open and the flag check below
    // would fail.
    if (end == "hide")
        box->hide();
    else
        QMetaObject::invokeMethod(box, end.toLatin1().constData());
    QVERIFY(!m_cnc->messageBoxShown);
    // The plain pointer is still good after accept or reject, because the box is deleted later
    // from the event loop and this test does not return to one.
    QVERIFY(box->isHidden());
    // Of the three ways to end a box, the closed signal comes with reject alone. Hiding it or
    // accepting it sends none.
    QCOMPARE(closed.count(), end == "reject" ? 1 : 0);
    QCOMPARE(rejected.count(), end == "reject" ? 1 : 0);
    // The rejected signal carries the popup, not the box, as its first argument.
    if (end == "reject")
        QCOMPARE(rejected.at(0).at(0).value<KWidget *>(),
                 KMessageBox::Content_CancelOk.popup.data());
}

void TstKMessageBox::keyRules_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("rejected");
    // Boxes with keys swallow unrelated keys without answering, so those do not reach what lies
    // beneath. Escape is taken where there is a Cancel key to stand for it; the ok kind leaves it
    // unaccepted, and the text-only kind takes none of the keys tried.
    QTest::newRow("cancel/ok Escape") << 0 << int(Qt::Key_Escape) << true << true << 0 << 1;
    QTest::newRow("cancel/ok Return") << 0 << int(Qt::Key_Return) << true << true << 1 << 0;
    QTest::newRow("cancel/ok Enter") << 0 << int(Qt::Key_Enter) << true << true << 1 << 0;
    QTest::newRow("cancel/ok other key") << 0 << int(Qt::Key_A) << true << true << 0 << 0;
    QTest::newRow("ok Escape") << 1 << int(Qt::Key_Escape) << true << false << 0 << 0;
    QTest::newRow("ok Return") << 1 << int(Qt::Key_Return) << true << true << 1 << 0;
    QTest::newRow("ok other key") << 1 << int(Qt::Key_F1) << true << true << 0 << 0;
    QTest::newRow("edit Escape") << 3 << int(Qt::Key_Escape) << true << true << 0 << 1;
    QTest::newRow("text only Escape") << 2 << int(Qt::Key_Escape) << true << false << 0 << 0;
    QTest::newRow("text only Return") << 2 << int(Qt::Key_Return) << true << false << 0 << 0;
    QTest::newRow("text only other key") << 2 << int(Qt::Key_A) << true << false << 0 << 0;
    QTest::newRow("progress Escape") << 4 << int(Qt::Key_Escape) << true << false << 0 << 0;
    // A hidden box must not answer. The same style and keys that reject and accept while it is
    // shown do nothing here.
    QTest::newRow("hidden Escape") << 0 << int(Qt::Key_Escape) << false << false << 0 << 0;
    QTest::newRow("hidden Return") << 0 << int(Qt::Key_Return) << false << false << 0 << 0;
}

void TstKMessageBox::keyRules()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(bool, shown);
    QFETCH(bool, handled);
    QFETCH(int, accepted);
    QFETCH(int, rejected);
    const QString text = QStringLiteral("Sure?");
    auto *box = new KMessageBox(&text, style, false);
    QSignalSpy acceptedSpy(box, &KMessageBox::accepted);
    QSignalSpy rejectedSpy(box, &KMessageBox::rejected);
    if (shown)
        box->show();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // Starts with the opposite of the expected result. A new QKeyEvent counts as accepted, so the
    // handled rows would otherwise pass even if keyPressEvent() left the event alone.
    event.setAccepted(!handled);
    box->keyPressEvent(&event);
    QCOMPARE(event.isAccepted(), handled);
    QCOMPARE(acceptedSpy.count(), accepted);
    QCOMPARE(rejectedSpy.count(), rejected);
}

void TstKMessageBox::escapeInTheEditField()
{
    makeCore();
    const QString text = QStringLiteral("Name?");
    QPointer<KMessageBox> box = new KMessageBox(&text, 3, false);
    QSignalSpy rejected(box.data(), &KMessageBox::rejected);
    QSignalSpy closed(box.data(), &KMessageBox::closed);
    QPointer<KWidget> popup = box->popup();
    box->show();
    // The key goes to the field, not to the box: it has to travel from the field to the popup and
    // on to the popup's current box.
    QTest::keyClick(box->content->lineEdit, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!m_cnc->messageBoxShown);
    QVERIFY(popup->isHidden());
    // The popup stays for the next box of its kind; the box goes.
    QTRY_VERIFY(!box);
    // Run once more after the box has gone, so a deletion scheduled for the popup would have
    // happened before the check that it is still there.
    flushDeletions();
    QVERIFY(popup);
    QCOMPARE(KMessageBox::Content_Edit_CancelOk.popup.data(), popup.data());

    auto *next = new KMessageBox(&text, 3, false);
    QSignalSpy nextAccepted(next, &KMessageBox::accepted);
    // The second box takes over the same popup and its field, and the Return below must answer the
    // new box.
    QCOMPARE(next->popup(), popup.data());
    next->show();
    QVERIFY(m_cnc->messageBoxShown);
    QTest::keyClick(next->content->lineEdit, Qt::Key_Return);
    QCOMPARE(nextAccepted.count(), 1);
    QVERIFY(!m_cnc->messageBoxShown);
}

void TstKMessageBox::returnInTheEditField()
{
    makeCore();
    const QString text = QStringLiteral("Name?");
    QPointer<KMessageBox> box = new KMessageBox(&text, 3, false);
    QSignalSpy first(box.data(), &KMessageBox::acceptedFirst);
    QSignalSpy accepted(box.data(), &KMessageBox::accepted);
    box->show();
    QTest::keyClicks(box->content->lineEdit, "G54");
    QTest::keyClick(box->content->lineEdit, Qt::Key_Return);
    // Counted to exactly one. A Return that answered once through the field and again through the
    // popup would fail here.
    QCOMPARE(first.count(), 1);
    QCOMPARE(accepted.count(), 1);
    QVERIFY(box->isHidden());
    QVERIFY(!m_cnc->messageBoxShown);
    // Read from the content, since the box may go at any return to the event loop. The typed text
    // survives the answer, so a caller can still fetch it.
    QCOMPARE(KMessageBox::Content_Edit_CancelOk.lineEdit->text(), QStringLiteral("G54"));
    QTRY_VERIFY(!box);
}

void TstKMessageBox::escapeToTheClock()
{
    makeCore();
    const QString text = QStringLiteral("Busy");
    QPointer<KMessageBox> box = new KMessageBox(&text, 4, false);
    QSignalSpy rejected(box.data(), &KMessageBox::rejected);
    QPointer<KWidget> popup = box->popup();
    box->show();
    KSvgDisplay *clock = box->content->progress;
    QTest::keyClick(clock, Qt::Key_Escape);
    QTest::keyClick(clock, Qt::Key_Return);
    // Neither key may have scheduled the box or the popup for deletion, which would show up here.
    flushDeletions();
    QVERIFY(box);
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(rejected.count(), 0);
    QVERIFY(m_cnc->messageBoxShown);
    // After the refused keys the box still works: the clock moves one frame on, 11 being followed
    // by 0.
    const int before = clock->frameIndex();
    box->incProgress();
    QCOMPARE(clock->frameIndex(), (before + 1) % 12);
}

void TstKMessageBox::popupDestroyedElsewhere()
{
    const QString text = QStringLiteral("Sure?");
    auto *box = new KMessageBox(&text, 0, false);
    // The box is not deleted along with its popup. The content's pointers to the keys and the
    // label clear themselves, as those widgets are the popup's children.
    delete box->popup();
    QVERIFY(!box->popup());
    QVERIFY(!KMessageBox::Content_CancelOk.okButton);
    QVERIFY(!KMessageBox::Content_CancelOk.label);
    // The orphaned box does nothing.
    box->show();
    box->incProgress();
    box->setMessage(text);
    QVERIFY(box->isHidden());

    QPointer<KMessageBox> orphan = box;
    // Opened after the calls on the orphaned box, so the log line found below comes from making
    // the next one.
    LogCapture log;
    auto *next = new KMessageBox(&text, 0, false);
    // The log shows that a popup was built anew. Making this box also gets rid of the orphan,
    // which the next check waits for.
    QVERIFY(log.contains("newborn= true"));
    QTRY_VERIFY(!orphan);
    QVERIFY(next->popup());
    QVERIFY(KMessageBox::Content_CancelOk.okButton);
    QSignalSpy accepted(next, &KMessageBox::accepted);
    next->show();
    KMessageBox::Content_CancelOk.okButton->click();
    QCOMPARE(accepted.count(), 1);
}

void TstKMessageBox::clearedContent()
{
    const QString text = QStringLiteral("Sure?");
    auto *box = new KMessageBox(&text, 1, false);
    QPointer<KWidget> old = box->popup();
    // Clearing makes the contents forget their popups and boxes without deleting them: the old
    // popup is still used below.
    clearMessageBoxContent();
    for (KMessageBoxContent *content : Contents) {
        QVERIFY(!content->popup);
        QVERIFY(!content->okButton);
        QVERIFY(!content->label);
        QVERIFY(!content->currentBox);
    }
    auto *next = new KMessageBox(&text, 1, false);
    QVERIFY(next->popup());
    QVERIFY(next->popup() != old.data());
    // The old popup no longer hands its keys to a box.
    old->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(old.data(), &escape);
    // The contents no longer know these two, so cleanup() cannot delete them. The new box and its
    // popup are left to it.
    delete old.data();
    delete box;
}

void TstKMessageBox::radioChoices_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("index");
    // In the rows that expect "kept" and 7 the box must leave the selection alone, as
    // radioChoices() sets those two values beforehand.
    QTest::newRow("no text") << QStringList{"name=pick"} << "" << QStringList{} << -1 << "kept"
                             << 7;
    // The empty part is dropped before the choices are numbered: "a;;b" gives a with id 0 and b
    // with id 1, not 2.
    QTest::newRow("empty part dropped") << QStringList{"name=pick", "text=a;;b"} << ""
                                        << QStringList{"a", "b"} << -1 << "kept" << 7;
    QTest::newRow("profile change, no match")
        << QStringList{"name=pick", "text=mill;plasma", "action=profile-change"} << "laser"
        << QStringList{"mill", "plasma"} << -1 << "kept" << 7;
    // A preselection needs both the profile-change action and a part equal to the current profile.
    // Here "plasma" is the second part, so choice 1 is checked and text and index are stored at
    // once. The neighbouring rows each miss one of the two conditions.
    QTest::newRow("profile change, match")
        << QStringList{"name=pick", "text=mill;plasma", "action=profile-change"} << "plasma"
        << QStringList{"mill", "plasma"} << 1 << "plasma" << 1;
    QTest::newRow("other action") << QStringList{"name=pick", "text=mill;plasma", "action=x"}
                                  << "plasma" << QStringList{"mill", "plasma"} << -1 << "kept" << 7;
}

void TstKMessageBox::radioChoices()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, profile);
    QFETCH(QStringList, choices);
    QFETCH(int, checked);
    QFETCH(QString, selected);
    QFETCH(int, index);
    makeCore();
    m_cnc->radioSelectionText = QStringLiteral("kept");
    m_cnc->radioSelectionIndex = 7;
    // Set before the box is made, because the constructor does the matching against it.
    kglobal.currentProfile = profile;
    KXmlItem item;
    setItemAttributes(item, attributes);
    const QString text = QStringLiteral("Which?");
    auto *box = new KRadioBox(&text, 0, &item);
    QCOMPARE(box->texts, choices);
    QCOMPARE(box->choices().size(), choices.size());
    QVBoxLayout *layout = box->layout;
    // The choices are expected straight below the label, in the order of the text: with the label
    // at position 0, the first is at 1 and the second at 2.
    const int label = layout->indexOf(box->content->label);
    for (int i = 0; i < choices.size(); ++i) {
        QRadioButton *choice = box->choices().at(i);
        QCOMPARE(choice->text(), choices.at(i));
        QCOMPARE(layout->indexOf(choice), label + 1 + i);
        QCOMPARE(box->group.id(choice), i);
        QCOMPARE(choice->isChecked(), i == checked);
    }
    QCOMPARE(m_cnc->radioSelectionText, selected);
    QCOMPARE(m_cnc->radioSelectionIndex, index);
    if (!choices.isEmpty()) {
        box->show();
        // A click stores text and index together, also over a preselected choice. In the matching
        // row the selection goes from "plasma" and 1 to "mill" and 0.
        box->choices().first()->click();
        QCOMPARE(m_cnc->radioSelectionText, choices.first());
        QCOMPARE(m_cnc->radioSelectionIndex, 0);
    }
}

void TstKMessageBox::radioChoicesLeaveWithTheBox()
{
    makeCore();
    KXmlItem two;
    setItemAttributes(two, {"name=pick", "text=a;b"});
    KXmlItem one;
    setItemAttributes(one, {"name=pick", "text=x"});
    const QString text = QStringLiteral("Which?");
    QPointer<KRadioBox> first = new KRadioBox(&text, 0, &two);
    // The core object's pointer must clear itself when the box goes, not keep pointing at a
    // deleted one.
    m_cnc->radioBox = first;
    KWidget *popup = first->popup();
    auto *second = new KRadioBox(&text, 0, &one);
    // The count below is taken after the first box has gone, since its choices leave the shared
    // popup with it. If they stayed, three buttons would be found instead of one.
    QTRY_VERIFY(!first);
    QVERIFY(!m_cnc->radioBox);
    const QList<QRadioButton *> shown = popup->findChildren<QRadioButton *>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first()->text(), QStringLiteral("x"));
    QCOMPARE(second->choices().size(), 1);
}

void TstKMessageBox::radioFonts()
{
    KXmlItem item;
    setItemAttributes(item, {"name=pick", "text=a;b"});
    const QString text = QStringLiteral("Which?");
    auto *box = new KRadioBox(&text, 0, &item);
    // Called through the base type: the choices have to follow the font even when the caller knows
    // the box only as a KMessageBox. The label alone would not be enough.
    KMessageBox *asBox = box;
    asBox->setFontSize(21);
    asBox->setFontFamily(QStringLiteral("Serif"));
    // Comes after the font calls on purpose for the checks below: the radio size must not disturb
    // the font size or family.
    box->setRadioSize(40);
    for (QWidget *w : {static_cast<QWidget *>(box->content->label.data()),
                       static_cast<QWidget *>(box->choices().at(0).data()),
                       static_cast<QWidget *>(box->choices().at(1).data())}) {
        QCOMPARE(w->font().pointSize(), 21);
        QCOMPARE(w->font().family(), QStringLiteral("Serif"));
    }
}

void TstKMessageBox::engineBoxes()
{
    makeCore();
    ZelScreenEngine &engine = m_screens->engine;
    QVERIFY(!engine.messageBoxOpen());
    engine.showMessageBox(QStringLiteral("Done."), 1);
    QVERIFY(engine.messageBoxOpen());
    QCOMPARE(KMessageBox::Content_Ok.label->text(), QStringLiteral("Done."));
    QVERIFY(m_cnc->messageBox);
    // The click closes the box at once, so messageBoxOpen() is false right away, while the core
    // object's pointer clears later, when the deferred deletion has run.
    KMessageBox::Content_Ok.okButton->click();
    QVERIFY(!engine.messageBoxOpen());
    QTRY_VERIFY(!m_cnc->messageBox);

    int runs = 0;
    engine.askConfirmation(QStringLiteral("Run the job. Are you sure?"), 0, 600, 150,
                           [&runs] { ++runs; });
    KWidget *popup = KMessageBox::Content_CancelOk.popup;
    // The size given to askConfirmation() replaces the usual 500 by 250 of this kind.
    QCOMPARE(popup->size(), QSize(600, 150));
    QCOMPARE(KMessageBox::Content_CancelOk.label->text(),
             QStringLiteral("Run the job. Are you sure?"));
    QVERIFY(popup->isVisible());
    KMessageBox::Content_CancelOk.okButton->click();
    // The action runs inside the click itself, with no wait for the event loop.
    QCOMPARE(runs, 1);
    // Cancel runs nothing.
    engine.askConfirmation(QStringLiteral("Again?"), 0, 600, 150, [&runs] { ++runs; });
    KMessageBox::Content_CancelOk.cancelButton->click();
    QCOMPARE(runs, 1);
    QVERIFY(!m_cnc->messageBoxShown);
}

// The answer box: OK runs the accepted answer, Cancel the rejected one, and an OK box without
// a rejected answer runs nothing when it is closed otherwise.
void TstKMessageBox::engineAnswerBoxes()
{
    makeCore();
    ZelScreenEngine &engine = m_screens->engine;
    QStringList answers;
    const auto accepted = [&answers] { answers << "accepted"; };
    const auto rejected = [&answers] { answers << "rejected"; };
    engine.showAnswerBox(QStringLiteral("Close the door"), 0, accepted, rejected);
    QVERIFY(engine.messageBoxOpen());
    QCOMPARE(KMessageBox::Content_CancelOk.label->text(), QStringLiteral("Close the door"));
    KMessageBox::Content_CancelOk.cancelButton->click();
    QCOMPARE(answers, QStringList{"rejected"});
    engine.showAnswerBox(QStringLiteral("Close the door"), 0, accepted, rejected);
    KMessageBox::Content_CancelOk.okButton->click();
    QCOMPARE(answers, QStringList({"rejected", "accepted"}));
    engine.showAnswerBox(QStringLiteral("Load the sheet"), 1, accepted, nullptr);
    QCOMPARE(KMessageBox::Content_Ok.label->text(), QStringLiteral("Load the sheet"));
    QPointer<KMessageBox> box = m_cnc->messageBox;
    QVERIFY(box);
    // Called directly, because the ok kind has no Cancel key to click. The missing rejected answer
    // must be tolerated, and the list keeps its two entries.
    box->reject();
    QCOMPARE(answers.size(), 2);
    engine.showAnswerBox(QStringLiteral("Load the sheet"), 1, accepted, nullptr);
    KMessageBox::Content_Ok.okButton->click();
    QCOMPARE(answers, QStringList({"rejected", "accepted", "accepted"}));
    QVERIFY(!engine.messageBoxOpen());
}

void TstKMessageBox::engineProgressBox()
{
    makeCore();
    ZelScreenEngine &engine = m_screens->engine;
    // With no progress box open, both calls must do nothing, so work can report its progress
    // without asking first.
    engine.incProgress();
    engine.closeProgressBox();
    engine.openProgressBox(QStringLiteral("Loading the job..."));
    QPointer<KMessageBox> box = m_cnc->progressBox;
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->popup()->size(), QSize(300, 200));
    KSvgDisplay *clock = KMessageBox::Content_Progress.progress;
    // The clock pointer belongs to the shared popup, not to the box, so it is fetched from the
    // content.
    const int start = clock->frameIndex();
    engine.incProgress();
    QCOMPARE(clock->frameIndex(), (start + 1) % 12);
    // A second one replaces the first.
    engine.openProgressBox(QStringLiteral("Converting the job..."));
    QTRY_VERIFY(!box);
    box = m_cnc->progressBox;
    engine.closeProgressBox();
    QVERIFY(!KMessageBox::Content_Progress.popup->isVisible());
    QVERIFY(!m_cnc->messageBoxShown);
    QTRY_VERIFY(!box);
    QVERIFY(!m_cnc->progressBox);
    engine.incProgress();
}

void TstKMessageBox::engineProgressBoxText()
{
    makeCore();
    ZelScreenEngine &engine = m_screens->engine;
    // No box: not showing, and a text goes nowhere.
    QVERIFY(!engine.progressBoxShowing());
    // Tried before the box is opened: the text must neither open one nor cause harm.
    engine.setProgressBoxText(QStringLiteral("Download firmware..."));
    engine.openProgressBox(QStringLiteral("Configuring the board..."));
    QVERIFY(engine.progressBoxShowing());
    engine.setProgressBoxText(QStringLiteral("Reflash Progress: 3 %"));
    QCOMPARE(KMessageBox::Content_Progress.label->text(), QStringLiteral("Reflash Progress: 3 %"));
    QVERIFY(KMessageBox::Content_Progress.label->isVisible());
    // Hidden, it exists but does not show.
    m_cnc->progressBox->hide();
    // Showing depends on visibility, not on existence. The hidden box still has to accept the
    // closeProgressBox() that follows.
    QVERIFY(!engine.progressBoxShowing());
    engine.closeProgressBox();
    QVERIFY(!engine.progressBoxShowing());
}

void TstKMessageBox::engineProgressBoxWithCancel()
{
    makeCore();
    ZelScreenEngine &engine = m_screens->engine;
    int cancels = 0;
    const auto cancelled = [&cancels] { ++cancels; };
    engine.openCancellableProgressBox(QStringLiteral("Applying the height map..."), cancelled);
    KMessageBoxContent &content = KMessageBox::Content_Progress;
    QVERIFY(content.popup->isVisible());
    QVERIFY(content.cancelButton && content.cancelButton->isVisible());
    // The operator's key: the box goes and the work is told, once.
    content.cancelButton->click();
    // The callback runs during the click. The later incProgress() and closeProgressBox(), which
    // work still winding down may send, find no box and must not report a second cancel.
    QCOMPARE(cancels, 1);
    QVERIFY(!content.popup->isVisible());
    engine.incProgress();
    engine.closeProgressBox();
    QCOMPARE(cancels, 1);
    // Escape is the key as well.
    engine.openCancellableProgressBox(QStringLiteral("Applying the height map..."), cancelled);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    m_cnc->progressBox->keyPressEvent(&escape);
    // Escape is accepted here though keyRules() expects the progress kind to refuse it: there the
    // box was opened without a way to cancel, here the Cancel key is shown.
    QVERIFY(escape.isAccepted());
    QCOMPARE(cancels, 2);
    // Closed by the work, its end: nothing is cancelled.
    engine.openCancellableProgressBox(QStringLiteral("Applying the height map..."), cancelled);
    engine.closeProgressBox();
    QVERIFY(!content.popup->isVisible());
    QCOMPARE(cancels, 2);
    // A box of work that cannot stop shows no key on the same popup, and Escape leaves it.
    engine.openProgressBox(QStringLiteral("Loading the job..."));
    QVERIFY(content.popup->isVisible());
    // The popup last served a cancellable box, so the Cancel key has to be hidden again and the
    // old callback let go. The count stays at 2 after Escape and after the close.
    QVERIFY(!content.cancelButton->isVisible());
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    m_cnc->progressBox->keyPressEvent(&again);
    QVERIFY(!again.isAccepted());
    QVERIFY(content.popup->isVisible());
    engine.closeProgressBox();
    QCOMPARE(cancels, 2);
}

ZEL_TEST(TstKMessageBox)
#include "tst_kmessagebox.moc"
