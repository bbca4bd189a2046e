/*
 * Tests the three widgets that show queued messages: the popup of the last lines, the list view of
 * a screen and the error box over a covering screen. Texts are queued with kmessage() under a
 * MessageQueueScope, whose clock reads 09:05:07 at first and moves only when a test moves it, so
 * the times in the expected lines are exact. The popup and the list view work on timers, and
 * PopupRig::tick() and fireBatch() deliver those timer events by hand, so that a test decides when
 * they act. The error box follows the queue without such a push. In tests that queue messages the
 * scope is made before the widgets and so outlives them.
 */
#include "panelcore.h"

#include <screen/klistwidget.h>
#include <screen/kscreenmessages.h>
#include <screen/messagespopup.h>
#include <screen/messagewidget.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QTimerEvent>
#include <QtTest>

namespace
{

// The popup over a shown bare parent (the screen container is not built here).
struct PopupRig {
    // The parent is shown because the popup leaves the messages alone while its parent is hidden.
    PopupRig() : popup(&parent)
    {
        parent.resize(800, 600);
        parent.show();
    }
    void tick()
    {
        // Carries the id of the popup's own tick timer, so the popup takes it for a real tick and
        // no test has to wait for one.
        QTimerEvent event(popup.tickTimerId());
        QCoreApplication::sendEvent(&popup, &event);
    }
    // The size the lines ask for: widest + 1, line height, the margins and the icon gap.
    QSize expectedSize(const QStringList &lines) const
    {
        const QFontMetrics metrics(popup.font());
        int width = 0;
        int height = 0;
        int lineHeight = 0;
        for (const QString &line : lines) {
            const QRect r = metrics.boundingRect(line);
            width = std::max(width, r.width());
            height += r.height();
            // The last line's height counts as the line height, which is also the side of the
            // icon's square.
            lineHeight = r.height();
        }
        return QSize(width + 1 + lineHeight + 2 * 10 + 10, height + 1 + 2 * 10);
    }
    // Must stay declared before the popup: it is built first, and destroyed last. The other way
    // round the parent would delete its child, which is a member here and not on the heap.
    QWidget parent;
    MessagesPopup popup;
};

// Ends the view's waiting time at once: a QTimer that gets a timer event with its own id emits
// timeout(). The timer must be running, which it is only while lines are pending.
void fireBatch(MessageWidget &view)
{
    QVERIFY(view.batchTimer().isActive());
    QTimerEvent event(view.batchTimer().timerId());
    QCoreApplication::sendEvent(&view.batchTimer(), &event);
}

QStringList rows(const MessageWidget &view)
{
    QStringList out;
    for (int i = 0; i < view.list()->count(); ++i)
        out << view.list()->item(i)->text();
    return out;
}

// Sends the key straight to the view, whether or not it has the focus, and reports through
// `accepted` whether the view took it.
void press(MessageWidget &view, int key, bool *accepted = nullptr)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // Starts the event as ignored, so that it comes back accepted only if somebody accepted it.
    event.setAccepted(false);
    QCoreApplication::sendEvent(&view, &event);
    if (accepted)
        *accepted = event.isAccepted();
}

} // namespace

// Keeps no members: the tests build their own scope, fixture and widgets, so none depends on what
// another left in the queue.
class TstMessageViews : public QObject
{
    Q_OBJECT

private slots:
    void popupLooks();
    void popupShowsTheLastTen();
    void popupNeverShowsYesterday();
    void popupShowsARepeatAgainAndHides();
    void popupWaitsWhileItsParentIsHidden();
    void popupTickOverABusyQueue();
    void viewInsertsLinesInBatches();
    void viewKeysStayInTheList_data();
    void viewKeysStayInTheList();
    void viewIgnoresKeysWhileHidden();
    void viewHidesItsPanelsWhenShown();
    void viewItemAttributes_data();
    void viewItemAttributes();
    void viewClearList();
    void viewListFillsInsideTheMargin();
    void workerThreadsWithTheViewsReading();
    void viewsOfTheScreensShowTheLoadsMessages();
    void screenBoxShowsErrorsUntilClosed();
    void screenBoxKeepsTheNewestLines();
    void screenBoxShowsNothingWhileItsScreenIsHidden();
    void screenBoxTakesErrorsOfWorkerThreads();
};

void TstMessageViews::popupLooks()
{
    QWidget parent;
    MessagesPopup popup(&parent);
    QCOMPARE(popup.focusPolicy(), Qt::NoFocus);
    QVERIFY(popup.autoFillBackground());
    QCOMPARE(popup.palette().color(QPalette::Window), QColor(0, 0, 0, 120));
    QCOMPARE(popup.palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(popup.font().bold());
    QCOMPARE(popup.font().weight(), 75);
    QVERIFY(popup.font().italic());
    QCOMPARE(popup.font().pixelSize(), 16);
    // Zero until lines have been laid out for the first time.
    QCOMPARE(popup.lineHeight(), 0);
}

void TstMessageViews::popupShowsTheLastTen()
{
    MessageQueueScope queue;
    PopupRig rig;
    QSignalSpy arranged(&rig.popup, &MessagesPopup::arrangePopupMessages);
    // Eleven messages, 0 to 10, one more than the popup holds, so "message 0" falls out. The
    // levels alternate between 0 and 1, as the popup shows both.
    for (int i = 0; i <= 10; ++i)
        kmessage(QStringLiteral("message %1").arg(i), i & 1);
    rig.tick();
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("09-05-07: message %1").arg(i);
    QCOMPARE(rig.popup.shownLines(), expected);
    QVERIFY(rig.popup.isVisible());
    QCOMPARE(rig.popup.size(), rig.expectedSize(expected));
    QCOMPARE(arranged.size(), 1);
    const int lineHeight = rig.popup.lineHeight();
    QCOMPARE(lineHeight, QFontMetrics(rig.popup.font()).boundingRect(expected.last()).height());

    // Ten lines of white text, one in each row of the line height below the margin.
    const QImage image = rig.popup.grab().toImage();
    // The text starts right of the margin, the icon's square and the gap, so a bright icon can't
    // pass for text.
    const int textLeft = lineHeight + 10 + 10;
    // Looks for one bright pixel in a row of the line height. The last three columns are left out
    // because the white frame runs there.
    auto whiteIn = [&](int top) {
        for (int y = top; y < top + lineHeight && y < image.height(); ++y)
            for (int x = textLeft; x < image.width() - 3; ++x)
                if (qGray(image.pixel(x, y)) > 200)
                    return true;
        return false;
    };
    for (int row = 0; row < 10; ++row)
        QVERIFY2(whiteIn(10 + row * lineHeight + 2), qPrintable(QString::number(row)));

    // The same lines again: the size stays and nothing is announced.
    rig.tick();
    QCOMPARE(arranged.size(), 1);
}

void TstMessageViews::popupNeverShowsYesterday()
{
    MessageQueueScope queue;
    PopupRig rig;
    MessageQueueScope::now = QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59));
    kmessage("late", 1);
    // Past midnight the message is still unseen: considered now, yet queued yesterday.
    MessageQueueScope::now = QDateTime(QDate(2026, 3, 4), QTime(0, 0, 1));
    rig.tick();
    QVERIFY(rig.popup.shownLines().isEmpty());
    QVERIFY(rig.popup.isHidden());
    // The tick has considered the message and cleared its mark, although it never showed it.
    QVERIFY(!MessageQueueScope::queue().first().unseen);
}

void TstMessageViews::popupShowsARepeatAgainAndHides()
{
    MessageQueueScope queue;
    PopupRig rig;
    kmessage("A", 0);
    // First considered 5 s after it was queued: shown from then.
    MessageQueueScope::advance(5000);
    rig.tick();
    // The line carries the time it was first considered, 09:05:07 plus 5 s, and not the time it
    // was queued.
    QCOMPARE(rig.popup.shownLines(), QStringList{"09-05-12: A"});
    MessageQueueScope::advance(2999);
    rig.tick();
    QVERIFY(rig.popup.isVisible());
    // The show time is 3000 ms: at 2999 ms the line still stands, at exactly 3000 ms it is gone.
    MessageQueueScope::advance(1);
    rig.tick();
    QVERIFY(rig.popup.isHidden());

    // A repeat: shown again for 3000 ms from the repeat, with its time.
    MessageQueueScope::advance(10000);
    // The clock is at 09:05:25 now. The repeat comes with another level, yet it joins the record
    // of the first "A", so the queue still holds one message at the end.
    kmessage("A", 1);
    rig.tick();
    QCOMPARE(rig.popup.shownLines(), QStringList{"09-05-25: A"});
    QVERIFY(rig.popup.isVisible());
    MessageQueueScope::advance(3000);
    rig.tick();
    QVERIFY(rig.popup.isHidden());
    QCOMPARE(MessageQueueScope::queue().size(), 1);
}

void TstMessageViews::popupWaitsWhileItsParentIsHidden()
{
    MessageQueueScope queue;
    PopupRig rig;
    rig.parent.hide();
    kmessage("A", 0);
    // Longer than the 3000 ms a line is shown. Had the time run while the parent was hidden, the
    // message would be over before anyone could see it.
    MessageQueueScope::advance(4000);
    rig.tick();
    // Neither the tick nor a direct call may consider the message now, or its unseen mark would be
    // lost.
    rig.popup.updateMessages();
    QVERIFY(MessageQueueScope::queue().first().unseen);
    // Shown once the parent is back, from then.
    rig.parent.show();
    rig.tick();
    QCOMPARE(rig.popup.shownLines(), QStringList{"09-05-11: A"});
}

void TstMessageViews::popupTickOverABusyQueue()
{
    MessageQueueScope queue;
    PopupRig rig;
    {
        // Fills the queue directly, under its mutex and past kmessage(). The block ends before the
        // tick so that the mutex is free again when the popup reads the queue.
        QMutexLocker lock(&MessageMutex);
        for (int i = 0; i < 1000; ++i)
            messages.append(ZelMessage(QString::number(i), 0, true));
    }
    rig.tick();
    QCOMPARE(rig.popup.shownLines().size(), 10);
    // Only the last ten were considered: the older ones are still unseen.
    const QList<ZelMessage> list = MessageQueueScope::queue();
    // With 1000 messages the last ten are 990 to 999, so 989 is the newest one left untouched.
    QVERIFY(list[989].unseen);
    QVERIFY(!list[990].unseen);
}

void TstMessageViews::viewInsertsLinesInBatches()
{
    PanelFixture fixture;
    MessageQueueScope queue;
    MessageWidget view(nullptr, 4, nullptr);
    QSignalSpy inserted(view.list()->model(), &QAbstractItemModel::rowsInserted);
    // The second "A" is a repeat and adds no line of its own, so four calls give three rows.
    kmessage("A", 1);
    kmessage("A", 1);
    kmessage("B", 0);
    MessageQueueScope::advance(1000);
    kmessage("C", 0);
    QCOMPARE(view.list()->count(), 0);
    fireBatch(view);
    QCOMPARE(rows(view), (QStringList{"09-05-07: A", "09-05-07: B", "09-05-08: C"}));
    // Three lines, but a single insertion into the model; inserting line by line would count
    // three.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(view.list()->currentRow(), 2);
    QVERIFY(!view.batchTimer().isActive());

    // A timer with nothing pending inserts nothing.
    view.appendList();
    QCOMPARE(inserted.size(), 1);
    // A line queued after the batch starts the stopped timer again; fireBatch() fails otherwise.
    kmessage("D", 0);
    fireBatch(view);
    QCOMPARE(view.list()->count(), 4);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(view.list()->currentRow(), 3);
}

// Up and Left go one row back, Down and Right one row on, in a list with rows 0 to 2. At either
// end the row stays instead of wrapping round.
void TstMessageViews::viewKeysStayInTheList_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("up on 0") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("left on 0") << 0 << int(Qt::Key_Left) << 0;
    QTest::newRow("up on 2") << 2 << int(Qt::Key_Up) << 1;
    QTest::newRow("down on last") << 2 << int(Qt::Key_Down) << 2;
    QTest::newRow("right on last") << 2 << int(Qt::Key_Right) << 2;
    QTest::newRow("down on 0") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("right on 1") << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("other key") << 1 << int(Qt::Key_A) << 1;
}

void TstMessageViews::viewKeysStayInTheList()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, row);
    PanelFixture fixture;
    MessageWidget view(nullptr, 0, nullptr);
    view.append("a");
    view.append("b");
    view.append("c");
    // Showing the view puts the pending lines in at once, so neither the timer nor appendList() is
    // needed here.
    view.show();
    QCOMPARE(view.list()->count(), 3);
    view.list()->setCurrentRow(start);
    bool accepted = false;
    press(view, key, &accepted);
    // Taken even where the row can't move and for keys without a meaning here; an ignored key
    // event would go on to the parent widget.
    QVERIFY(accepted);
    QCOMPARE(view.list()->currentRow(), row);
}

void TstMessageViews::viewIgnoresKeysWhileHidden()
{
    PanelFixture fixture;
    MessageWidget view(nullptr, 0, nullptr);
    view.append("a");
    view.append("b");
    // The view is never shown in this test, so the lines have to be put in by hand.
    view.appendList();
    view.list()->setCurrentRow(1);
    // Starts as true, so that the check below holds only if press() really wrote false.
    bool accepted = true;
    press(view, Qt::Key_Up, &accepted);
    QVERIFY(!accepted);
    QCOMPARE(view.list()->currentRow(), 1);
}

void TstMessageViews::viewHidesItsPanelsWhenShown()
{
    PanelFixture fixture;
    panels::NamedPanel first("first");
    panels::NamedPanel second("second");
    panels::NamedPanel other("other");
    for (QWidget *w : {static_cast<QWidget *>(&first), static_cast<QWidget *>(&second),
                       static_cast<QWidget *>(&other)})
        w->show();
    // Empty pieces between and after the semicolons are dropped. A name that no panel carries
    // stays in the list and hides nothing.
    KXmlItem *item = fixture.addScreenItem({"name=log", "hide-list=first;;second;missing;"});
    MessageWidget view(nullptr, 0, item);
    QCOMPARE(view.hideList(), (QStringList{"first", "second", "missing"}));
    view.append("pending");
    view.show();
    QVERIFY(first.isHidden());
    QVERIFY(second.isHidden());
    QVERIFY(!other.isHidden());
    // The pending line went in with the show.
    QCOMPARE(rows(view), QStringList{"pending"});
    // Each time it is shown.
    view.hide();
    first.show();
    second.show();
    view.show();
    QVERIFY(first.isHidden());
    QVERIFY(second.isHidden());
}

void TstMessageViews::viewItemAttributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exclusive");
    QTest::addColumn<int>("id");
    QTest::newRow("all") << QStringList{"name=log", "widget-name=w", "exclusive=yes", "id=7"}
                         << "log" << true << 7;
    // Without a name the widget-name is used. Only the exact "yes" makes the view exclusive, so
    // "Yes" does not, and an id that is no number becomes -1.
    QTest::newRow("widget-name") << QStringList{"widget-name=w", "exclusive=Yes", "id=x"} << "w"
                                 << false << -1;
    // An empty name counts as none and falls back to widget-name as well. A negative id is kept,
    // so -1 can be a given id as well as the default.
    QTest::newRow("empty name") << QStringList{"name=", "widget-name=w", "id=-3"} << "w" << false
                                << -3;
    QTest::newRow("none") << QStringList{"type=logview"} << "" << false << -1;
}

void TstMessageViews::viewItemAttributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, name);
    QFETCH(bool, exclusive);
    QFETCH(int, id);
    PanelFixture fixture;
    MessageWidget view(nullptr, 0, fixture.addScreenItem(attributes));
    QCOMPARE(view.name(), name);
    QCOMPARE(view.exclusive(), exclusive);
    QCOMPARE(view.id(), id);
    QVERIFY(view.hideList().isEmpty());

    // A view without an item has the same defaults as one whose item sets none of the attributes.
    MessageWidget bare(nullptr, 0, nullptr);
    QVERIFY(bare.name().isEmpty());
    QVERIFY(bare.hideList().isEmpty());
    QCOMPARE(bare.id(), -1);
    QVERIFY(!bare.exclusive());
    QCOMPARE(bare.list()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(bare.list()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(bare.list()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TstMessageViews::viewClearList()
{
    PanelFixture fixture;
    MessageWidget view(nullptr, 0, nullptr);
    view.append("a");
    view.append("b");
    view.appendList();
    view.clearList();
    QCOMPARE(view.list()->count(), 0);
    // An empty list has no current row to keep; the next line starts at row 0.
    QCOMPARE(view.list()->currentRow(), -1);
    view.append("c");
    view.appendList();
    QCOMPARE(rows(view), QStringList{"c"});
    QCOMPARE(view.list()->currentRow(), 0);
}

void TstMessageViews::viewListFillsInsideTheMargin()
{
    PanelFixture fixture;
    MessageWidget view(nullptr, 6, nullptr);
    view.resize(300, 200);
    view.show();
    // The margin of 6 is taken off on both sides: 300 - 12 = 288 and 200 - 12 = 188.
    QCOMPARE(view.list()->geometry(), QRect(6, 6, 288, 188));
}

// Four threads queue 40000 messages while this thread keeps reading the queue through the popup
// and the view. Texts such as "t2 17" are all different, so none merges as a repeat, and a lost or
// doubled one shows in the counts.
void TstMessageViews::workerThreadsWithTheViewsReading()
{
    const int Threads = 4;
    const int PerThread = 10000;
    PanelFixture fixture;
    MessageQueueScope queue;
    PopupRig rig;
    // A child of the rig's parent but declared after the rig, so it is destroyed before that
    // parent could delete it.
    MessageWidget view(&rig.parent, 0, nullptr);
    // The threads hold this by reference, so they have to be waited for before the test returns.
    std::atomic<int> running{Threads};
    QList<QThread *> threads;
    for (int t = 0; t < Threads; ++t)
        threads << QThread::create([t, &running] {
            for (int i = 0; i < PerThread; ++i)
                kmessage(QStringLiteral("t%1 %2").arg(t).arg(i), 1);
            --running;
        });
    for (QThread *t : threads)
        t->start();
    while (running.load() > 0) {
        rig.tick();
        QCoreApplication::processEvents();
    }
    for (QThread *t : threads) {
        QVERIFY(t->wait(120000));
        delete t;
    }
    // Delivers what the threads have posted to this one and is still waiting; appendList() then
    // puts in the rest without waiting for the batch timer.
    QCoreApplication::processEvents();
    view.appendList();
    QCOMPARE(MessageQueueScope::queue().size(), Threads * PerThread);
    QCOMPARE(view.list()->count(), Threads * PerThread);
    QSet<QString> texts;
    for (const ZelMessage &m : MessageQueueScope::queue())
        texts.insert(m.text);
    QCOMPARE(texts.size(), Threads * PerThread);
    rig.tick();
    QCOMPARE(rig.popup.shownLines().size(), 10);
}

// The profile load speaks before the screens exist: the log screen's view and the work
// screen's, both made while the screens are built, show its error; a message after that
// reaches each once, and a view made once the screens are built (the settings window's log)
// starts empty.
void TstMessageViews::viewsOfTheScreensShowTheLoadsMessages()
{
    PanelFixture fixture;
    MessageQueueScope queue;
    // Has to come before the first message, since no view exists yet that could take it.
    keepEarlyMessageLines();
    const QString refused = QStringLiteral(
        "09-05-07: No readable copy of the tool table; it is not saved until a good copy is "
        "loaded: /home/op/zelCNC/profiles/default/cnc-tools.xml");
    // The first ten characters are the time and ": ", which the queue adds itself.
    kmessage(refused.mid(10), 1);
    // Arming again, as a second build of the screens does, keeps what was kept.
    keepEarlyMessageLines();
    MessageWidget logScreen(nullptr, 0, nullptr);
    MessageWidget workScreen(nullptr, 0, nullptr);
    // Ends the keeping: the two views made before it have the early line, and a view made later
    // gets none.
    takeEarlyMessageLines();
    kmessage(QStringLiteral("Ethernet/UDP interface opened. IP:127.0.0.1"), 0);
    QCoreApplication::processEvents();
    const QStringList expected = {refused,
                                  QStringLiteral("09-05-07: Ethernet/UDP interface opened. "
                                                 "IP:127.0.0.1")};
    for (MessageWidget *view : {&logScreen, &workScreen}) {
        view->appendList();
        QCOMPARE(rows(*view), expected);
    }
    MessageWidget settingsLog(nullptr, 0, nullptr);
    settingsLog.appendList();
    QVERIFY(rows(settingsLog).isEmpty());
}

// A covering screen's error box: the errors queued while its screen shows, each once, a repeat
// in place of its line with the new time; the user's close empties it, and a repeat queued
// after the close shows again (the queue counts it on its record, so only the queue's notice
// tells of it).
void TstMessageViews::screenBoxShowsErrorsUntilClosed()
{
    MessageQueueScope queue;
    QWidget screen;
    screen.resize(1000, 700);
    KScreenMessages box(&screen);
    // A page built after the box lies above it until the box shows.
    QWidget page(&screen);
    page.setGeometry(screen.rect());
    screen.show();
    QVERIFY(box.isHidden());

    // Of the three levels queued here only level 1 counts as an error for the box; 0 and 2 stay
    // out.
    kmessage("Cannot open the CAM project /jobs/a.ucam: Is a directory.", 1);
    kmessage("information", 0);
    kmessage("a second kind", 2);
    QCOMPARE(box.lines(),
             QStringList{"09-05-07: Cannot open the CAM project /jobs/a.ucam: Is a directory."});
    QVERIFY(box.isVisible());
    // Over the screen's lower middle, 40 pixels above its bottom edge, above the page.
    QCOMPARE(box.width(), 600);
    // Centred: (1000 - 600) / 2 = 200. The width is six tenths of the screen's.
    QCOMPARE(box.x(), 200);
    // QRect::bottom() is the last row inside the rectangle, so the edge lies one further down.
    QCOMPARE(box.geometry().bottom() + 1, 700 - 40);
    QVERIFY(box.height() >= 40 + 2 * 12);
    QVERIFY(screen.childAt(box.geometry().center()) != &page);
    // Qt keeps the children in stacking order, the topmost last.
    QCOMPARE(screen.children().last(), &box);

    MessageQueueScope::advance(2000);
    kmessage("/jobs/b.ucam is not a CAM project file.", 1);
    MessageQueueScope::advance(3000);
    kmessage("/jobs/b.ucam is not a CAM project file.", 1);
    // Three messages from before and one for b.ucam; its repeat only updates the record.
    QCOMPARE(MessageQueueScope::queue().size(), 4);
    QCOMPARE(box.lines(),
             (QStringList{"09-05-07: Cannot open the CAM project /jobs/a.ucam: Is a directory.",
                          "09-05-12: /jobs/b.ucam is not a CAM project file."}));

    QTest::mouseClick(box.closeButton(), Qt::LeftButton);
    QVERIFY(box.isHidden());
    QVERIFY(box.lines().isEmpty());
    MessageQueueScope::advance(1000);
    kmessage("/jobs/b.ucam is not a CAM project file.", 1);
    QCOMPARE(MessageQueueScope::queue().size(), 4);
    QCOMPARE(box.lines(), QStringList{"09-05-13: /jobs/b.ucam is not a CAM project file."});
    QVERIFY(box.isVisible());
    // A repeat of a message of another level stays out.
    box.closeMessages();
    kmessage("information", 0);
    kmessage("information", 0);
    QVERIFY(box.isHidden());
}

void TstMessageViews::screenBoxKeepsTheNewestLines()
{
    MessageQueueScope queue;
    QWidget screen;
    screen.resize(500, 400);
    KScreenMessages box(&screen);
    screen.show();
    // Two more than the box holds: it keeps the newest five, so errors 1 and 2 drop out.
    for (int i = 1; i <= 7; ++i)
        kmessage(QStringLiteral("error %1").arg(i), 1);
    QStringList expected;
    for (int i = 3; i <= 7; ++i)
        expected << QStringLiteral("09-05-07: error %1").arg(i);
    QCOMPARE(box.lines(), expected);
    // A narrow screen: the box is no narrower than 360 pixels and lies inside the screen,
    // following its resize.
    QCOMPARE(box.width(), 360);
    QVERIFY(QRect(QPoint(0, 0), screen.size()).contains(box.geometry()));
    screen.resize(1200, 900);
    QCOMPARE(box.width(), 720);
    QCOMPARE(box.geometry().bottom() + 1, 900 - 40);
}

void TstMessageViews::screenBoxShowsNothingWhileItsScreenIsHidden()
{
    MessageQueueScope queue;
    QWidget window;
    window.resize(800, 600);
    QWidget *screen = new QWidget(&window);
    screen->resize(800, 600);
    // On the stack with a parent that the window owns. Declared after the window, it is destroyed
    // first and takes itself out of its parent.
    KScreenMessages box(screen);
    window.show();
    kmessage("first", 1);
    QVERIFY(box.isVisible());
    // Hiding the screen closes the box; what is queued while it is hidden never shows, not
    // when it shows again either.
    screen->hide();
    QVERIFY(box.lines().isEmpty());
    // Dropped for the box, not put off: it takes an error only at the moment it is queued, and
    // only while its screen can be seen.
    kmessage("while hidden", 1);
    screen->show();
    QCoreApplication::processEvents();
    QVERIFY(box.isHidden());
    QVERIFY(box.lines().isEmpty());
    // The same when the window above the screen hides.
    kmessage("second", 1);
    QVERIFY(box.isVisible());
    // The screen itself is not hidden here, only its window, so the box has to go by what is
    // really visible.
    window.hide();
    QVERIFY(box.lines().isEmpty());
    kmessage("third", 1);
    window.show();
    QCoreApplication::processEvents();
    QVERIFY(box.isHidden());
}

void TstMessageViews::screenBoxTakesErrorsOfWorkerThreads()
{
    MessageQueueScope queue;
    QWidget screen;
    screen.resize(800, 600);
    KScreenMessages box(&screen);
    screen.show();
    QThread *worker = QThread::create([] {
        kmessage("info of the worker", 0);
        kmessage("error of the worker", 1);
    });
    worker->start();
    // Blocks this thread until the worker is done, so no events run meanwhile. The wait below runs
    // the event loop, which brings the worker's error to the box in the thread that owns it.
    QVERIFY(worker->wait(10000));
    delete worker;
    QTRY_COMPARE(box.lines(), QStringList{"09-05-07: error of the worker"});
    QVERIFY(box.isVisible());
}

ZEL_TEST(TstMessageViews)
#include "tst_messageviews.moc"
