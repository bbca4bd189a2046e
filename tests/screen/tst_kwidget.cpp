/*
 * Puts KWidget popups through accept, reject, key presses, centring and painting, and checks what
 * is left on the modal stack of the core object. RecordingPopup writes its signals and its
 * closeHandler() call into one list, so that the order of the steps is compared as well as their
 * number. The tests build a PanelFixture, whose cnc is the core object the popups register with;
 * only the last one works without a core object. Popups are deleted through posted events, so a
 * test calls runWidgetDeletes() before it asks whether one is gone. The painting tests grab a
 * popup and compare a single pixel with the expected colour.
 */
#include "panelcore.h"

#include <screen/kwidget.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QPointer>
#include <QSvgRenderer>
#include <QtTest>

namespace
{

// A popup that records its accept steps in order.
class RecordingPopup : public KWidget
{
public:
    // The list is borrowed, not owned, and must still exist whenever the popup emits a signal.
    RecordingPopup(QWidget *parent, bool modal, QStringList *steps)
        : KWidget(parent, modal), m_steps(steps)
    {
        connect(this, &KWidget::acceptedFirst, this, [this] { *m_steps << "acceptedFirst"; });
        connect(this, &KWidget::accepted, this, [this] { *m_steps << "accepted"; });
        connect(this, &KWidget::closed, this, [this] { *m_steps << "closed"; });
        // The signal carries a popup. The text tells whether it is the sender, so a wrong argument
        // shows up in the compared list.
        connect(this, &KWidget::rejected, this, [this](KWidget *w) {
            *m_steps << (w == this ? "rejected(this)" : "rejected(other)");
        });
    }

protected:
    // Expected between acceptedFirst and accepted when the popup is accepted, and not called at
    // all when it is rejected.
    void closeHandler() override { *m_steps << "closeHandler"; }

private:
    QStringList *m_steps;
};

// deleteLater() only posts an event, which normally waits for the event loop. This delivers the
// posted deletes at once, for all objects, since the receiver is null.
void runWidgetDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A skin that fills its whole picture with one colour.
QByteArray skinOf(const char *colour)
{
    // The rectangle is as large as the drawing, so a pixel under the skin has this colour whatever
    // size the skin is scaled to.
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                      "<rect width=\"10\" height=\"10\" fill=\"") +
           colour + "\"/></svg>";
}

// The popup's background role in `ground`, in every colour group.
void setGround(QWidget &widget, const QColor &ground)
{
    // Without a colour group the call sets active, inactive and disabled alike, so the grabbed
    // colour does not depend on whether the popup counts as active.
    QPalette p = widget.palette();
    p.setColor(widget.backgroundRole(), ground);
    widget.setPalette(p);
}

} // namespace

class TstKWidget : public QObject
{
    Q_OBJECT

private slots:
    void modalStackOperations();
    void acceptAndReject();
    void keys_data();
    void keys();
    void cascadedCentre();
    void acceptWithEmptyRemovalList();
    void looks_data();
    void looks();
    void nothingPaintedWithoutCore();
};

// The stack may hold one popup several times. takeModal() takes off one entry and returns the
// popup, or null when it has none; deleteModal() takes off all entries of the popup but leaves the
// object alive. Modal2Remove is a separate list that holds a popup once at most.
void TstKWidget::modalStackOperations()
{
    PanelFixture f;
    ZelCNC &cnc = *f.cnc;
    QStringList steps;
    auto *a = new RecordingPopup(nullptr, true, &steps);
    auto *b = new RecordingPopup(nullptr, false, &steps);
    QCOMPARE(cnc.modalPopups, QList<KWidget *>{a});
    QCOMPARE(cnc.modal(), a);

    // The modal constructor has already entered a, so this makes a second entry. That is why one a
    // is still there after takeModal(a) below.
    cnc.addModal(a);
    // Only notes the popup in Modal2Remove; the stack keeps both entries. The repeated call adds
    // no second note.
    cnc.removeModal(a);
    cnc.removeModal(a);
    QCOMPARE(cnc.Modal2Remove, QList<KWidget *>{a});
    cnc.takeModal2Remove(a);
    QVERIFY(cnc.Modal2Remove.isEmpty());
    QCOMPARE(cnc.takeModal(b), nullptr);
    QCOMPARE(cnc.takeModal(a), a);
    QCOMPARE(cnc.modalPopups, QList<KWidget *>{a});
    cnc.addModal(a);
    cnc.deleteModal(a);
    QVERIFY(cnc.modalPopups.isEmpty());
    QCOMPARE(cnc.modal(), nullptr);

    // The destructor of a modal popup takes every entry off the stack.
    cnc.addModal(a);
    // Two entries, so that a destructor taking off just one would leave the other and fail the
    // check below.
    cnc.addModal(a);
    delete a;
    delete b;
    QVERIFY(cnc.modalPopups.isEmpty());
}

// The two endings differ in when the stack entry goes: after accept() it stays until the
// destructor runs, after reject() it is gone at once. The object itself outlives both calls until
// the posted delete is delivered.
void TstKWidget::acceptAndReject()
{
    PanelFixture f;
    ZelCNC &cnc = *f.cnc;
    QWidget parent;
    QStringList steps;

    // A QPointer becomes null when its object is destroyed, so the test can ask whether the popup
    // is gone without touching freed memory.
    QPointer<RecordingPopup> a = new RecordingPopup(&parent, true, &steps);
    a->show();
    a->accept();
    QCOMPARE(steps, (QStringList{"acceptedFirst", "closeHandler", "accepted"}));
    // The result is 1 after accept() and -1 after reject(); it is 0 as long as neither has
    // happened, as keys() checks.
    QCOMPARE(a->result(), 1);
    QVERIFY(a->isHidden());
    // Accepted, it waits for its deferred deletion, still on the stack.
    QVERIFY(cnc.Modal2Remove.isEmpty());
    QCOMPARE(cnc.modalPopups.size(), 1);
    runWidgetDeletes();
    QVERIFY(a.isNull());
    QVERIFY(cnc.modalPopups.isEmpty());

    steps.clear();
    QPointer<RecordingPopup> b = new RecordingPopup(&parent, true, &steps);
    b->show();
    b->reject();
    QCOMPARE(steps, (QStringList{"closed", "rejected(this)"}));
    QCOMPARE(b->result(), -1);
    QVERIFY(cnc.modalPopups.isEmpty());
    QVERIFY(cnc.Modal2Remove.isEmpty());
    QVERIFY(!b.isNull());
    runWidgetDeletes();
    QVERIFY(b.isNull());

    // Only a modal popup enters the removal list.
    steps.clear();
    QPointer<RecordingPopup> c = new RecordingPopup(&parent, false, &steps);
    c->accept();
    QVERIFY(cnc.Modal2Remove.isEmpty());
    QCOMPARE(steps, (QStringList{"acceptedFirst", "closeHandler", "accepted"}));
    // A second ending on the same popup before its delete has run: it still does not enter the
    // removal list, and one round of posted deletes is enough.
    c->reject();
    QVERIFY(cnc.Modal2Remove.isEmpty());
    runWidgetDeletes();
    QVERIFY(c.isNull());
}

// In the expected steps an empty list with result 0 means that the key ended nothing. The hidden
// rows repeat Escape and Return to show that both work only on a visible popup.
void TstKWidget::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("result");
    QTest::newRow("escape") << int(Qt::Key_Escape) << true
                            << QStringList{"closed", "rejected(this)"} << -1;
    QTest::newRow("return") << int(Qt::Key_Return) << true
                            << QStringList{"acceptedFirst", "closeHandler", "accepted"} << 1;
    QTest::newRow("enter") << int(Qt::Key_Enter) << true
                           << QStringList{"acceptedFirst", "closeHandler", "accepted"} << 1;
    // No step follows, yet keys() expects the event to be accepted, because a shown popup swallows
    // keys it has no use for.
    QTest::newRow("other") << int(Qt::Key_A) << true << QStringList{} << 0;
    QTest::newRow("escape hidden") << int(Qt::Key_Escape) << false << QStringList{} << 0;
    QTest::newRow("return hidden") << int(Qt::Key_Return) << false << QStringList{} << 0;
}

void TstKWidget::keys()
{
    QFETCH(int, key);
    QFETCH(bool, shown);
    QFETCH(QStringList, expected);
    QFETCH(int, result);
    PanelFixture f;
    QWidget parent;
    QStringList steps;
    QPointer<RecordingPopup> popup = new RecordingPopup(&parent, false, &steps);
    // A child is visible only when its parent is. The popup's own state is set after this, since
    // showing the parent also shows children that were not hidden explicitly.
    parent.show();
    popup->setVisible(shown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // Sent directly, the key needs no keyboard focus, and the event stays in this function so its
    // accepted flag can be read afterwards.
    QCoreApplication::sendEvent(popup, &press);
    QCOMPARE(steps, expected);
    // Keys never pass to the parent while the popup is shown.
    QCOMPARE(press.isAccepted(), shown);
    // A rejected non-modal popup is deleted later; until then it tells its result.
    QVERIFY(!popup.isNull());
    QCOMPARE(popup->result(), result);
    // Deletes the popup while steps still exists; the parent would do it only after the list is
    // gone. Events posted to a deleted object are dropped, so a pending deferred delete does not
    // run later.
    delete popup;
}

void TstKWidget::cascadedCentre()
{
    PanelFixture f;
    QWidget parent;
    parent.resize(800, 600);
    QStringList steps;
    // These two are modal only to fill the stack. With them on it, the non-modal popup is centred
    // at ((800 - 200) / 2, (600 - 100) / 2) = (300, 250) and then shifted by 6 both ways.
    KWidget first(nullptr, true);
    KWidget second(nullptr, true);
    KWidget popup(&parent, false);
    popup.resize(200, 100);
    popup.move2center();
    QCOMPARE(popup.pos(), QPoint(306, 256));
    // The top popup itself is not shifted.
    second.setParent(&parent);
    second.resize(200, 100);
    second.move2center();
    QCOMPARE(second.pos(), QPoint(300, 250));

    // The top popup itself is centred without a shift; a narrow parent gives a negative x.
    f.cnc->deleteModal(&second);
    KWidget top(&parent, true);
    top.resize(900, 100);
    top.move2center();
    QCOMPARE(top.pos(), QPoint(-50, 250));

    // Without centring, a fixed position is kept only when both parts are 0 or more.
    KWidget kept(&parent, false);
    // One negative part is enough to switch the fixed position off: with x at -1 the valid y of 40
    // is not used either.
    kept.fixedX = -1;
    kept.fixedY = 40;
    kept.move(7, 9);
    kept.resize(50, 50);
    // Delivers what is already posted, so that only the resize event sent by hand below can move
    // the popup.
    QCoreApplication::sendPostedEvents();
    // The popup takes up its position while it handles a resize event, so the event is sent
    // directly instead of showing the popup.
    QResizeEvent resize(QSize(50, 50), QSize(10, 10));
    QCoreApplication::sendEvent(&kept, &resize);
    QCOMPARE(kept.pos(), QPoint(7, 9));
    kept.fixedX = 30;
    QCoreApplication::sendEvent(&kept, &resize);
    QCOMPARE(kept.pos(), QPoint(30, 40));
    kept.setCentring(true);
    QCoreApplication::sendEvent(&kept, &resize);
    // Centring wins over the fixed 30, 40. The centre is ((800 - 50) / 2, (600 - 50) / 2) = (375,
    // 275), and the shift of 6 applies because the popup is not the top one on the stack.
    QCOMPARE(kept.pos(), QPoint(375 + 6, 275 + 6));
}

// Calls kwidget_accepted() by hand. It stays silent while the stack is empty, and reports an error
// of level 1 when the stack has a popup but Modal2Remove has none.
void TstKWidget::acceptWithEmptyRemovalList()
{
    PanelFixture f;
    MessageCollector messages;
    // An empty stack: nothing at all.
    f.cnc->kwidget_accepted();
    QVERIFY(messages.messages().isEmpty());

    // Its constructor enters it on the stack, while nothing has noted it for removal.
    KWidget open(nullptr, true);
    f.cnc->kwidget_accepted();
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().text,
             QStringLiteral("Modal Widget Error: modal2remove list is empty, cannot remove."));
    QCOMPARE(messages.messages().first().level, 1);
}

// Each row names one pixel and the colour expected there. Style 0 is the plain look with a bevel,
// 1 and 2 the styled look with a white frame. An empty skin means no renderer, "missing" one that
// has loaded nothing.
void TstKWidget::looks_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("frame");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QColor>("own");
    QTest::addColumn<QByteArray>("skin");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    // The popup is 100 x 60; a transparent ground leaves only what the popup paints. The
    // bevel's named colours: "darkgray" is #a9a9a9, "gray" #808080.
    const QColor clear(255, 0, 0, 0);
    const QColor green(0, 255, 0);
    // A default QColor is invalid, which looks() takes as "no own colour".
    const QColor none;
    const QByteArray noSkin;
    const QByteArray missing("missing");
    const QPoint middle(50, 30);
    QTest::newRow("plain: palette at the alpha")
        << 0 << true << clear << 128 << none << noSkin << middle << QColor(255, 0, 0, 128);
    QTest::newRow("plain: own colour keeps its alpha")
        << 0 << true << clear << 128 << QColor(0, 0, 255, 64) << noSkin << middle
        << QColor(0, 0, 255, 64);
    QTest::newRow("plain: alpha 0 keeps the palette's")
        << 0 << true << green << 0 << none << noSkin << middle << green;
    // The left bevel is three pixels wide; this row and the next two read x = 0, 1 and 2.
    QTest::newRow("plain: bevel white")
        << 0 << true << green << 0 << none << noSkin << QPoint(0, 5) << QColor(Qt::white);
    QTest::newRow("plain: bevel darkgray")
        << 0 << true << green << 0 << none << noSkin << QPoint(1, 5) << QColor(169, 169, 169);
    QTest::newRow("plain: bevel gray")
        << 0 << true << green << 0 << none << noSkin << QPoint(2, 5) << QColor(128, 128, 128);
    QTest::newRow("plain: bevel top white")
        << 0 << true << green << 0 << none << noSkin << QPoint(50, 0) << QColor(Qt::white);
    QTest::newRow("plain: right darkgray at W - 1")
        << 0 << true << green << 0 << none << noSkin << QPoint(99, 30) << QColor(169, 169, 169);
    QTest::newRow("plain: skin under the bevel")
        << 0 << true << green << 0 << none << skinOf("blue") << middle << QColor(Qt::blue);
    // Reads the third bevel column over a blue skin: gray there shows that the bevel is painted
    // after the skin.
    QTest::newRow("plain: skin, bevel over it") << 0 << true << green << 0 << none << skinOf("blue")
                                                << QPoint(2, 30) << QColor(128, 128, 128);
    QTest::newRow("plain: missing skin, the fill")
        << 0 << true << clear << 128 << none << missing << middle << QColor(255, 0, 0, 128);
    QTest::newRow("styled: no frame, fill at the edge")
        << 1 << false << green << 0 << none << noSkin << QPoint(98, 30) << green;
    QTest::newRow("styled: no frame, fill at the corner")
        << 1 << false << green << 0 << none << noSkin << QPoint(1, 1) << green;
    // The frame runs one pixel inside the edge: at a width of 100 it is at x = 98. The row without
    // a frame reads the same point and finds the ground.
    QTest::newRow("styled: frame at W - 2")
        << 1 << true << green << 0 << none << noSkin << QPoint(98, 30) << QColor(Qt::white);
    QTest::newRow("styled: frame at x 1")
        << 1 << true << green << 0 << none << noSkin << QPoint(1, 30) << QColor(Qt::white);
    QTest::newRow("styled: inside the frame")
        << 1 << true << green << 0 << none << noSkin << middle << green;
    QTest::newRow("styled: alpha not applied")
        << 1 << false << clear << 128 << none << noSkin << middle << QColor(0, 0, 0, 0);
    QTest::newRow("styled: own colour")
        << 2 << true << green << 0 << QColor(0, 0, 255) << noSkin << middle << QColor(Qt::blue);
    QTest::newRow("styled: skin in place of the frame")
        << 1 << true << green << 0 << none << skinOf("blue") << QPoint(98, 30) << QColor(Qt::blue);
    QTest::newRow("styled: missing skin, fill and frame")
        << 1 << true << green << 0 << none << missing << QPoint(98, 30) << QColor(Qt::white);
}

void TstKWidget::looks()
{
    QFETCH(int, style);
    QFETCH(bool, frame);
    QFETCH(QColor, ground);
    QFETCH(int, alpha);
    QFETCH(QColor, own);
    QFETCH(QByteArray, skin);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    PanelFixture f;
    // Selects the look, and with it which of the two skin members the popup draws from.
    f.cnc->nar_style_active = style;
    KWidget popup(nullptr, false);
    popup.resize(100, 60);
    setGround(popup, ground);
    popup.frame = frame;
    popup.bgAlpha = alpha;
    popup.ownColor = own.isValid();
    popup.bgColor = own;
    if (!skin.isEmpty()) {
        // The popup is the parent and deletes the renderer. One without a loaded drawing is not
        // valid, which is the case of the "missing" rows.
        auto *renderer = new QSvgRenderer(&popup);
        if (skin != "missing")
            renderer->load(skin);
        (style == 0 ? popup.plainSkin : popup.styleSkin) = renderer;
    }
    const QImage shot = popup.grab().toImage();
    // Also makes sure that the grab has one image pixel per widget pixel; otherwise the point
    // would not match the row's coordinates.
    QCOMPARE(shot.size(), QSize(100, 60));
    QCOMPARE(shot.pixelColor(at), expected);
}

// Needs the global zelcnc to be null, so no core object of an earlier test may be left over.
void TstKWidget::nothingPaintedWithoutCore()
{
    QVERIFY(!zelcnc);
    KWidget popup(nullptr, true);
    popup.resize(100, 60);
    setGround(popup, QColor(255, 0, 0, 0));
    popup.ownColor = true;
    popup.bgColor = Qt::blue;
    const QImage shot = popup.grab().toImage();
    // One point each on the bevel, in the middle and on the styled frame. All stay transparent
    // although an own colour is set.
    for (const QPoint &at : {QPoint(0, 5), QPoint(50, 30), QPoint(98, 30)})
        QCOMPARE(shot.pixelColor(at).alpha(), 0);

    // Accept and reject still tell their result and their signals.
    QStringList steps;
    // A local object, so accept() must leave no deferred delete for it: runWidgetDeletes() further
    // down would deliver it to an object that is not on the heap.
    RecordingPopup shown(nullptr, true, &steps);
    shown.accept();
    QCOMPARE(shown.result(), 1);
    QCOMPARE(steps, (QStringList{"acceptedFirst", "closeHandler", "accepted"}));

    // With no core object to delete it, a rejected popup deletes itself later.
    steps.clear();
    QPointer<RecordingPopup> rejected = new RecordingPopup(nullptr, true, &steps);
    rejected->show();
    rejected->reject();
    QCOMPARE(steps, (QStringList{"closed", "rejected(this)"}));
    QCOMPARE(rejected->result(), -1);
    runWidgetDeletes();
    QVERIFY(rejected.isNull());
}

ZEL_TEST(TstKWidget)
#include "tst_kwidget.moc"
