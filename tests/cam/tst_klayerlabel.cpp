// The import panel's layer label: its start colour, the seven CAM layer colours a left press
// steps through, and presses of other buttons passed on to the parent.
#include <cam/gui/klayerlabel.h>
#include <support/zeltestregistry.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// Counts the presses that reach the widget it watches.
class PressCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
    int presses = 0;
};

QColor background(const QLabel &label)
{
    return label.palette().color(label.backgroundRole());
}

// A press of `button` in the middle of the label, sent as the window system would; whether the
// label took it.
bool press(KLayerLabel &label, Qt::MouseButton button)
{
    const QPointF at(label.width() / 2.0, label.height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, at, label.mapToGlobal(at.toPoint()), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(&label, &event);
    return event.isAccepted();
}

// A label of the panel's size on a panel that counts the presses passed on to it.
struct LabelRig {
    LabelRig()
    {
        panel.installEventFilter(&parentPresses);
        label.setFixedSize(120, 24);
    }
    QWidget panel;
    PressCounter parentPresses;
    KLayerLabel label{&panel, nullptr};
};

} // namespace

class TstKLayerLabel : public QObject
{
    Q_OBJECT

private slots:
    void startsBlack();
    void leftPressSteps_data();
    void leftPressSteps();
    void otherButtonsPassOn_data();
    void otherButtonsPassOn();
};

void TstKLayerLabel::startsBlack()
{
    QWidget panel;
    KLayerLabel label(&panel, nullptr);
    QCOMPARE(label.colorIndex, 0);
    QVERIFY(label.autoFillBackground());
    QCOMPARE(background(label), QColor("#000000"));
}

void TstKLayerLabel::leftPressSteps_data()
{
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("colour");
    QTest::newRow("one") << 1 << 1 << "#B00000";
    QTest::newRow("two") << 2 << 2 << "#00c600";
    QTest::newRow("three") << 3 << 3 << "#7f2eff";
    QTest::newRow("four") << 4 << 4 << "#f716bd";
    QTest::newRow("five") << 5 << 5 << "#ff5500";
    QTest::newRow("six") << 6 << 6 << "#ffbb00";
    QTest::newRow("seven: back to black") << 7 << 0 << "#000000";
    QTest::newRow("eight") << 8 << 1 << "#B00000";
}

void TstKLayerLabel::leftPressSteps()
{
    QFETCH(int, presses);
    QFETCH(int, index);
    QFETCH(QString, colour);
    LabelRig rig;
    KLayerLabel &label = rig.label;
    QSignalSpy changed(&label, &KLayerLabel::colorChanged);
    for (int i = 0; i < presses; ++i) {
        QVERIFY(press(label, Qt::LeftButton));
        QCOMPARE(changed.count(), i + 1);
    }
    QCOMPARE(label.colorIndex, index);
    QCOMPARE(background(label), QColor(colour));
    QCOMPARE(rig.parentPresses.presses, 0);
}

void TstKLayerLabel::otherButtonsPassOn_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("button");
    QTest::newRow("right, at the start") << 0 << int(Qt::RightButton);
    QTest::newRow("right, after three") << 3 << int(Qt::RightButton);
    QTest::newRow("middle, after one") << 1 << int(Qt::MiddleButton);
}

void TstKLayerLabel::otherButtonsPassOn()
{
    QFETCH(int, before);
    QFETCH(int, button);
    LabelRig rig;
    KLayerLabel &label = rig.label;
    for (int i = 0; i < before; ++i)
        QVERIFY(press(label, Qt::LeftButton));
    const QColor was = background(label);
    QSignalSpy changed(&label, &KLayerLabel::colorChanged);
    QVERIFY(!press(label, Qt::MouseButton(button)));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(label.colorIndex, before);
    QCOMPARE(background(label), was);
    QCOMPARE(rig.parentPresses.presses, 1);
}

ZEL_TEST(TstKLayerLabel)
#include "tst_klayerlabel.moc"
