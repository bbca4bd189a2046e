// The lock panel as the X server shows it after a wrong current password: the caption
// "Current password:" in its error look, white text on a red fill, while the caption below it
// keeps the window's ground.
#include "windowshot.h"

#include <machine/zelcnc.h>
#include <screen/lockwidget.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

class TstLockWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void wrongCurrentPassword();
};

void TstLockWidgetScreenshot::wrongCurrentPassword()
{
    ZelCNC cnc;
    QWidget window;
    makeWhiteWindow(window, QSize(900, 520));
    auto *column = new QVBoxLayout(&window);
    auto *lock = new LockWidget(&window);
    column->addWidget(lock);
    WindowShot shot(window);
    QVERIFY(shot.show());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    lock->changeChoice()->click();
    QTRY_COMPARE(QApplication::focusWidget(), lock->currentLine());
    QTest::keyClicks(lock->currentLine(), QStringLiteral("wrong"));
    lock->retypeLine()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), lock->retypeLine());
    lock->goNext();
    QCOMPARE(lock->messageLabel()->text(), QStringLiteral("Current password is wrong."));

    SLabel *label = lock->currentLabel();
    const QRect error(label->mapTo(&window, QPoint(0, 0)), label->size());
    const QRect normal(lock->newLabel()->mapTo(&window, QPoint(0, 0)), lock->newLabel()->size());
    // The fill: the label's left end, where a right-aligned caption leaves the ground.
    const QRect ground(error.left() + 1, error.top() + 1, 3, error.height() - 2);
    QTRY_VERIFY(!anyPixel(shot.take(), ground,
                          [](const QColor &c) { return !near(c, QColor(255, 0, 0)); }));
    // The caption's strokes are white on it; no red is left under the caption below.
    QVERIFY(anyPixel(shot.shot, error, [](const QColor &c) { return near(c, Qt::white, 40); }));
    QVERIFY(!anyPixel(shot.shot, normal, [](const QColor &c) { return near(c, Qt::red, 40); }));
}

ZEL_TEST(TstLockWidgetScreenshot)
#include "tst_lockwidget_screenshot.moc"
