#include <screen/kprogressbar.h>
#include <support/zeltestregistry.h>
#include <unreferenced/gui/lineedit.h>

#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The key-driven numeric field offscreen: step keys within the limits, the calculator-style
// edit mode, list choices, the keys it passes to its parent, and its companion bar.
class TstLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void stepKeys_data();
    void stepKeys();
    void typedDigitsShiftInFromTheRight();
    void maximumHoldsAtEveryDigit();
    void escapeAndDeleteRestoreTheValue_data();
    void escapeAndDeleteRestoreTheValue();
    void signKeysInEditMode();
    void listChoices_data();
    void listChoices();
    void emptyListShowsNothingAndIgnoresSteps();
    void upAndDownLeaveEditModeForTheParent_data();
    void upAndDownLeaveEditModeForTheParent();
    void keysPassOn_data();
    void keysPassOn();
    void rangeConstructor_data();
    void rangeConstructor();
    void decimalsConstructor_data();
    void decimalsConstructor();
    void companionBarFollowsTheField();
    void companionBarGoesWithTheField();
    void developerDiagnostics();
};

namespace {

// The field's parent, shown, keeping the keys that reach it.
class LineEditParent : public QWidget
{
public:
    LineEditParent() { resize(300, 100); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

using LineEditKeys = QList<int>;

void lineEditPress(LineEdit &edit, const LineEditKeys &keys)
{
    for (int key : keys)
        QTest::keyClick(&edit, Qt::Key(key));
}

QFont *lineEditFont()
{
    static QFont font(QStringLiteral("Sans"), 14);
    return &font;
}

} // namespace

void TstLineEdit::stepKeys_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("start");
    QTest::addColumn<LineEditKeys>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<LineEditKeys>("passed");
    QTest::newRow("plus to the maximum and once more")
        << 0.0 << 10.0 << 1.0 << 9.0 << LineEditKeys{Qt::Key_Plus, Qt::Key_Plus} << "10" << 2
        << LineEditKeys{};
    QTest::newRow("right is plus") << 0.0 << 10.0 << 1.0 << 3.0 << LineEditKeys{Qt::Key_Right}
                                   << "4" << 1 << LineEditKeys{};
    QTest::newRow("minus and left stop at the minimum")
        << 0.0 << 10.0 << 1.0 << 1.0 << LineEditKeys{Qt::Key_Minus, Qt::Key_Left} << "0" << 2
        << LineEditKeys{};
    QTest::newRow("spindle speed by 500 rpm")
        << 1500.0 << 24000.0 << 500.0 << 23800.0 << LineEditKeys{Qt::Key_Plus, Qt::Key_Minus}
        << "23500" << 2 << LineEditKeys{};
    QTest::newRow("a pierce height by 0.05 mm to its maximum")
        << 0.5 << 8.0 << 0.05 << 7.9 << LineEditKeys{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus}
        << "8.00" << 3 << LineEditKeys{};
    QTest::newRow("digits, Return, Escape and letters outside edit mode pass on")
        << 0.0 << 10.0 << 1.0 << 4.0
        << LineEditKeys{Qt::Key_7, Qt::Key_Return, Qt::Key_Escape, Qt::Key_A} << "4" << 0
        << LineEditKeys{Qt::Key_7, Qt::Key_Return, Qt::Key_Escape, Qt::Key_A};
}

void TstLineEdit::stepKeys()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(double, start);
    QFETCH(LineEditKeys, keys);
    QFETCH(QString, text);
    QFETCH(int, emitted);
    QFETCH(LineEditKeys, passed);
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), start, min, max, step);
    parent.show();
    QSignalSpy changed(&edit, &LineEdit::itemChanged);
    lineEditPress(edit, keys);
    QCOMPARE(edit.text(), text);
    QCOMPARE(changed.count(), emitted);
    QCOMPARE(parent.keys, passed);
    if (emitted > 0)
        QCOMPARE(edit.selectedText(), text);
}

void TstLineEdit::typedDigitsShiftInFromTheRight()
{
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 7.5, 2);
    parent.show();
    QCOMPARE(edit.text(), QStringLiteral("7.50"));
    QSignalSpy changed(&edit, &LineEdit::itemChanged);
    QTest::keyClick(&edit, Qt::Key_Insert);
    QVERIFY(edit.inEditMode());
    QCOMPARE(edit.text(), QStringLiteral("0.00"));
    QCOMPARE(edit.digitWeight(), 0.01);
    const QStringList shown{"0.01", "0.12", "1.23"};
    const LineEditKeys digits{Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int i = 0; i < digits.size(); ++i) {
        QTest::keyClick(&edit, Qt::Key(digits[i]));
        QCOMPARE(edit.text(), shown[i]);
    }
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(!edit.inEditMode());
    QVERIFY(qAbs(edit.value() - 1.23) < 1e-9);
    QCOMPARE(edit.text(), QStringLiteral("1.23"));
    QCOMPARE(edit.selectedText(), QStringLiteral("1.23"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(parent.keys.isEmpty());
}

void TstLineEdit::maximumHoldsAtEveryDigit()
{
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 40, 0, 100, 1);
    parent.show();
    QTest::keyClick(&edit, Qt::Key_Insert);
    QCOMPARE(edit.text(), QStringLiteral("0"));
    const QStringList shown{"1", "12", "100"};
    const LineEditKeys digits{Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int i = 0; i < digits.size(); ++i) {
        QTest::keyClick(&edit, Qt::Key(digits[i]));
        QCOMPARE(edit.text(), shown[i]);
    }
    QCOMPARE(edit.value(), 100.0);
    QTest::keyClick(&edit, Qt::Key_Enter);
    QVERIFY(!edit.inEditMode());
    QCOMPARE(edit.value(), 100.0);
}

void TstLineEdit::escapeAndDeleteRestoreTheValue_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
}

void TstLineEdit::escapeAndDeleteRestoreTheValue()
{
    QFETCH(int, key);
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 12.5, -50.0, 50.0, 0.1);
    parent.show();
    QCOMPARE(edit.text(), QStringLiteral("12.5"));
    QTest::keyClick(&edit, Qt::Key_Insert);
    QTest::keyClick(&edit, Qt::Key_4);
    QTest::keyClick(&edit, Qt::Key_2);
    QCOMPARE(edit.text(), QStringLiteral("4.2"));
    QTest::keyClick(&edit, Qt::Key(key));
    QVERIFY(!edit.inEditMode());
    QCOMPARE(edit.value(), 12.5);
    QCOMPARE(edit.text(), QStringLiteral("12.5"));
    QCOMPARE(edit.selectedText(), QStringLiteral("12.5"));
    QVERIFY(parent.keys.isEmpty());
}

void TstLineEdit::signKeysInEditMode()
{
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 20, 0, 100, 1);
    parent.show();
    QSignalSpy changed(&edit, &LineEdit::itemChanged);
    QTest::keyClick(&edit, Qt::Key_Insert);
    QTest::keyClick(&edit, Qt::Key_5);
    QTest::keyClick(&edit, Qt::Key_Minus);
    // The minimum of 0 does not hold while typing.
    QCOMPARE(edit.value(), -5.0);
    QCOMPARE(edit.text(), QStringLiteral("-5"));
    QVERIFY(edit.inEditMode());
    QTest::keyClick(&edit, Qt::Key_Minus);
    QCOMPARE(edit.value(), -5.0);
    QTest::keyClick(&edit, Qt::Key_Plus);
    QCOMPARE(edit.text(), QStringLiteral("5"));
    QCOMPARE(changed.count(), 0);
}

void TstLineEdit::listChoices_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<LineEditKeys>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("built past the end, plus, minus")
        << 5.0 << LineEditKeys{Qt::Key_Plus, Qt::Key_Minus} << QStringList{"C", "C", "B"};
    QTest::newRow("built below 0, left, right")
        << -2.0 << LineEditKeys{Qt::Key_Left, Qt::Key_Right} << QStringList{"A", "A", "B"};
    QTest::newRow("built at 0.6 rounds to B") << 0.6 << LineEditKeys{} << QStringList{"B"};
}

void TstLineEdit::listChoices()
{
    QFETCH(double, start);
    QFETCH(LineEditKeys, keys);
    QFETCH(QStringList, shown);
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), start, QStringList{"A", "B", "C"});
    parent.show();
    QVERIFY(edit.isListMode());
    QVERIFY(!edit.companionBar());
    QSignalSpy changed(&edit, &LineEdit::itemChanged);
    QCOMPARE(edit.text(), shown.first());
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&edit, Qt::Key(keys[i]));
        QCOMPARE(edit.text(), shown[i + 1]);
    }
    QCOMPARE(changed.count(), keys.size());
}

void TstLineEdit::emptyListShowsNothingAndIgnoresSteps()
{
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 2.0, QStringList{});
    parent.show();
    QCOMPARE(edit.text(), QString());
    QSignalSpy changed(&edit, &LineEdit::itemChanged);
    QTest::keyClick(&edit, Qt::Key_Plus);
    QTest::keyClick(&edit, Qt::Key_Minus);
    edit.incValue(3);
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.index(), 0);
    QCOMPARE(changed.count(), 0);
}

void TstLineEdit::upAndDownLeaveEditModeForTheParent_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Down") << int(Qt::Key_Down);
}

void TstLineEdit::upAndDownLeaveEditModeForTheParent()
{
    QFETCH(int, key);
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 3.0, 0.0, 250.0, 0.5);
    parent.show();
    QTest::keyClick(&edit, Qt::Key_Insert);
    QTest::keyClick(&edit, Qt::Key_8);
    QTest::keyClick(&edit, Qt::Key_5);
    QTest::keyClick(&edit, Qt::Key(key));
    QVERIFY(!edit.inEditMode());
    QCOMPARE(edit.value(), 8.5);
    QCOMPARE(edit.selectedText(), QStringLiteral("8.5"));
    QCOMPARE(parent.keys, LineEditKeys{key});
    // Outside edit mode the key goes to the parent as well.
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(parent.keys, (LineEditKeys{key, key}));
}

void TstLineEdit::keysPassOn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("Shift+plus") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Control+right") << int(Qt::Key_Right) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+minus") << int(Qt::Key_Minus) << int(Qt::AltModifier) << false;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << false;
    QTest::newRow("plus on a hidden field") << int(Qt::Key_Plus) << 0 << true;
    QTest::newRow("Insert on a hidden field") << int(Qt::Key_Insert) << 0 << true;
}

void TstLineEdit::keysPassOn()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, hidden);
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 5, 0, 10, 1);
    parent.show();
    if (hidden)
        edit.hide();
    QSignalSpy changed(&edit, &LineEdit::itemChanged);
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // After the modifier's own key, which passes on as well.
    QVERIFY(!parent.keys.isEmpty());
    QCOMPARE(parent.keys.last(), key);
    QCOMPARE(edit.value(), 5.0);
    QCOMPARE(edit.text(), QStringLiteral("5"));
    QVERIFY(!edit.inEditMode());
    QCOMPARE(changed.count(), 0);
}

void TstLineEdit::rangeConstructor_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<double>("storedMin");
    QTest::addColumn<double>("storedMax");
    QTest::addColumn<double>("storedStep");
    QTest::addColumn<QString>("text");
    // All built with the value 6.26.
    QTest::newRow("step 0.5: real, one decimal")
        << 0.0 << 10.0 << 0.5 << 1 << QByteArray("%.1f") << 0.0 << 10.0 << 0.5 << "6.3";
    QTest::newRow("step 0.05: real, two decimals")
        << -5.0 << 5.0 << 0.05 << 1 << QByteArray("%.2f") << -5.0 << 5.0 << 0.05 << "5.00";
    QTest::newRow("step 0.005: real, three decimals")
        << 0.0 << 10.0 << 0.005 << 1 << QByteArray("%.3f") << 0.0 << 10.0 << 0.005 << "6.260";
    QTest::newRow("step 2.4: integer by 2")
        << 0.4 << 99.6 << 2.4 << 0 << QByteArray("%d") << 0.0 << 100.0 << 2.0 << "6";
    QTest::newRow("step 1: integer") << -10.0 << 10.0 << 1.0 << 0 << QByteArray("%d") << -10.0
                                     << 10.0 << 1.0 << "6";
    QTest::newRow("negative step: integer by 1")
        << 1.5 << 20.0 << -3.0 << 0 << QByteArray("%d") << 2.0 << 20.0 << 1.0 << "6";
}

void TstLineEdit::rangeConstructor()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, type);
    QFETCH(QByteArray, format);
    QFETCH(double, storedMin);
    QFETCH(double, storedMax);
    QFETCH(double, storedStep);
    QFETCH(QString, text);
    QWidget parent;
    LineEdit edit(&parent, lineEditFont(), 6.26, min, max, step);
    QVERIFY(edit.isReadOnly());
    QVERIFY(!edit.inEditMode());
    QCOMPARE(edit.font().pointSize(), 14);
    QCOMPARE(edit.valueType(), type);
    QCOMPARE(edit.format(), format);
    QCOMPARE(edit.minimum(), storedMin);
    QCOMPARE(edit.maximum(), storedMax);
    QCOMPARE(edit.step(), storedStep);
    QCOMPARE(edit.text(), text);
    QVERIFY(edit.companionBar());
}

void TstLineEdit::decimalsConstructor_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 decimals: integer") << 0 << 0 << 1e8 << 1.0 << "-13";
    QTest::newRow("1 decimal") << 1 << 1 << 1e9 << 0.1 << "-12.7";
    QTest::newRow("3 decimals") << 3 << 1 << 1e9 << 0.001 << "-12.725";
}

void TstLineEdit::decimalsConstructor()
{
    QFETCH(int, decimals);
    QFETCH(int, type);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(QString, text);
    QWidget parent;
    LineEdit edit(&parent, lineEditFont(), -12.725, decimals);
    QVERIFY(edit.isReadOnly());
    QCOMPARE(edit.valueType(), type);
    QCOMPARE(edit.maximum(), max);
    QCOMPARE(edit.minimum(), -max);
    QCOMPARE(edit.step(), step);
    QCOMPARE(edit.text(), text);
    QVERIFY(!edit.companionBar());
}

void TstLineEdit::companionBarFollowsTheField()
{
    LineEditParent parent;
    LineEdit edit(&parent, lineEditFont(), 9, 0, 10, 1);
    parent.show();
    KProgressBar *bar = edit.companionBar();
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), &parent);
    QCOMPARE(bar->maximum(), 10);
    QCOMPARE(bar->value(), 9);
    QTest::keyClick(&edit, Qt::Key_Minus);
    QTest::keyClick(&edit, Qt::Key_Minus);
    QCOMPARE(bar->value(), 7);

    // A real field: the bar counts steps of 0.25 over 0..20.
    LineEdit real(&parent, lineEditFont(), 5.0, 0.0, 20.0, 0.25);
    QCOMPARE(real.companionBar()->minimum(), 0);
    QCOMPARE(real.companionBar()->maximum(), 80);
    QCOMPARE(real.companionBar()->progressType, 1);
}

void TstLineEdit::companionBarGoesWithTheField()
{
    auto parent = std::make_unique<QWidget>();
    auto *edit = new LineEdit(parent.get(), lineEditFont(), 1, 0, 10, 1);
    QPointer<KProgressBar> bar = edit->companionBar();
    delete edit;
    QVERIFY(bar.isNull());

    // The parent deletes the bar and the field it holds, in either order, once each.
    auto *second = new LineEdit(parent.get(), lineEditFont(), 1, 0, 10, 1);
    QPointer<KProgressBar> secondBar = second->companionBar();
    QPointer<LineEdit> field = second;
    delete secondBar.data();
    parent.reset();
    QVERIFY(field.isNull());
}

void TstLineEdit::developerDiagnostics()
{
    LineEditParent parent;
    LineEdit plain(QStringLiteral("--"), &parent);
    QVERIFY(plain.isReadOnly());
    QTest::ignoreMessage(QtDebugMsg, "unknown type of LineEdit-type_var (-1)");
    plain.setValue(3);
    QCOMPARE(plain.text(), QStringLiteral("--"));
    plain.setParams(0, 20, 2);
    plain.setValue(30);
    QCOMPARE(plain.text(), QStringLiteral("20"));

    LineEdit edit(&parent, lineEditFont(), 4, 0, 10, 1);
    parent.show();
    QTest::keyClick(&edit, Qt::Key_Insert);
    QTest::ignoreMessage(QtDebugMsg, "EditLine::editKey(16777222) - Unknown Key!!!");
    QTest::keyClick(&edit, Qt::Key_Insert);
    QTest::ignoreMessage(QtDebugMsg, "EditLine::editKey(16777236) - Unknown Key!!!");
    QTest::keyClick(&edit, Qt::Key_Right);
    QTest::ignoreMessage(QtDebugMsg, "EditLine::editKey(16777234) - Unknown Key!!!");
    QTest::keyClick(&edit, Qt::Key_Left);
    QVERIFY(edit.inEditMode());
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QVERIFY(parent.keys.isEmpty());
}

ZEL_TEST(TstLineEdit)
#include "tst_lineedit.moc"
