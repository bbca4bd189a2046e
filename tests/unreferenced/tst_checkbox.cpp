/*
 * Drives a CheckBox with start values and with simulated key presses, and checks both its state
 * and which keys arrive at its parent. Each key has one of three outcomes: it toggles the box, it
 * passes on to the parent, or it is taken without effect. The data functions list the cases, and
 * the test functions build a fresh box for each row, so no state carries over.
 */
#include "widgetfixtures.h"

#include <support/zeltestregistry.h>
#include <unreferenced/gui/checkbox.h>

#include <QKeyEvent>
#include <QtTest>

// The key-driven check box offscreen: its start state, the keys that toggle it, the keys that
// reach its parent and the ones it takes without effect.
class TstCheckBox : public QObject
{
    Q_OBJECT

private slots:
    void startState_data();
    void startState();
    void keys_data();
    void keys();
};

// The box starts checked only for a value above 0.5; 0.5 itself and negative values leave it
// unchecked.
void TstCheckBox::startState_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("0.5: unchecked") << 0.5 << false;
    QTest::newRow("0.51: checked") << 0.51 << true;
    QTest::newRow("0: unchecked") << 0.0 << false;
    QTest::newRow("1: checked") << 1.0 << true;
    QTest::newRow("-1: unchecked") << -1.0 << false;
}

void TstCheckBox::startState()
{
    QFETCH(double, value);
    QFETCH(bool, checked);
    CheckBox box(nullptr, value);
    QCOMPARE(box.isChecked(), checked);
}

void TstCheckBox::keys_data()
{
    // Keys and modifiers travel as plain ints and are cast back to their Qt types in keys().
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("toggles");
    QTest::addColumn<bool>("reachesParent");
    QTest::newRow("Left toggles") << int(Qt::Key_Left) << 0 << false << true << false;
    QTest::newRow("Right toggles") << int(Qt::Key_Right) << 0 << false << true << false;
    QTest::newRow("plus toggles") << int(Qt::Key_Plus) << 0 << false << true << false;
    QTest::newRow("minus toggles") << int(Qt::Key_Minus) << 0 << false << true << false;
    QTest::newRow("Up passes on") << int(Qt::Key_Up) << 0 << false << false << true;
    QTest::newRow("Down passes on") << int(Qt::Key_Down) << 0 << false << false << true;
    QTest::newRow("Return passes on") << int(Qt::Key_Return) << 0 << false << false << true;
    QTest::newRow("Enter passes on") << int(Qt::Key_Enter) << 0 << false << false << true;
    QTest::newRow("Escape passes on") << int(Qt::Key_Escape) << 0 << false << false << true;
    QTest::newRow("Delete passes on") << int(Qt::Key_Delete) << 0 << false << false << true;
    QTest::newRow("Backspace passes on") << int(Qt::Key_Backspace) << 0 << false << false << true;
    QTest::newRow("digit 0 passes on") << int(Qt::Key_0) << 0 << false << false << true;
    QTest::newRow("digit 7 passes on") << int(Qt::Key_7) << 0 << false << false << true;
    QTest::newRow("digit 9 passes on") << int(Qt::Key_9) << 0 << false << false << true;
    QTest::newRow("A passes on") << int(Qt::Key_A) << 0 << false << false << true;
    QTest::newRow("G passes on") << int(Qt::Key_G) << 0 << false << false << true;
    QTest::newRow("S passes on") << int(Qt::Key_S) << 0 << false << false << true;
    // Neither toggles nor reachesParent is set here: the box has to swallow the key.
    QTest::newRow("Space does nothing") << int(Qt::Key_Space) << 0 << false << false << false;
    QTest::newRow("T does nothing") << int(Qt::Key_T) << 0 << false << false << false;
    QTest::newRow("F1 does nothing") << int(Qt::Key_F1) << 0 << false << false << false;
    // A modifier overrides the plain meaning of a key: plus and Left no longer toggle, and T is no
    // longer swallowed.
    QTest::newRow("Shift+plus passes on")
        << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << false << false << true;
    QTest::newRow("Control+Left passes on")
        << int(Qt::Key_Left) << int(Qt::ControlModifier) << false << false << true;
    QTest::newRow("Alt+T passes on")
        << int(Qt::Key_T) << int(Qt::AltModifier) << false << false << true;
    // A hidden box handles nothing itself, so even the keys it would toggle on or swallow go to
    // the parent.
    QTest::newRow("hidden: Left passes on") << int(Qt::Key_Left) << 0 << true << false << true;
    QTest::newRow("hidden: Space passes on") << int(Qt::Key_Space) << 0 << true << false << true;
    QTest::newRow("hidden: T passes on") << int(Qt::Key_T) << 0 << true << false << true;
}

void TstCheckBox::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, hidden);
    QFETCH(bool, toggles);
    QFETCH(bool, reachesParent);
    KeyKeepingParent parent;
    // The parent owns the box and deletes it when it goes out of scope, so the box needs no
    // delete.
    auto *box = new CheckBox(&parent, 0.0);
    // A child is not visible until its parent is shown. Without this call the rows for a visible
    // box would test a hidden one.
    parent.show();
    if (hidden)
        box->hide();
    QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The box starts unchecked at 0.0, so its state after one press equals the toggles column.
    QCOMPARE(box->isChecked(), toggles);
    // With a modifier its own key comes first, and passes on as well.
    QCOMPARE(!parent.keys.isEmpty() && parent.keys.last() == key, reachesParent);
    // A key that is toggled on or swallowed must leave no trace in the parent at all, not merely
    // differ from the last key there.
    if (!reachesParent)
        QCOMPARE(parent.keys, QList<int>());
    // A second press of a toggling key brings the box back.
    if (toggles) {
        // Sent without modifiers, which matches the first press, since every toggling row has
        // none.
        QTest::keyClick(box, Qt::Key(key));
        QVERIFY(!box->isChecked());
    }
}

ZEL_TEST(TstCheckBox)
#include "tst_checkbox.moc"
