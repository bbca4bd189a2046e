/*
 * Sends key events by hand through the application object to a recording receiver, then compares
 * the log with the keys that arrived, so that both the hook's message and the delivery are
 * checked.
 */
#include <app/kapplication.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QtTest>

// The application object's event hook: a Tab key press is logged with its receiver and still
// delivered; other events pass unlogged.
class TstKApplication : public QObject
{
    Q_OBJECT

private slots:
    void tabIsLoggedAndDelivered();
};

namespace
{

class KeyRecorder : public QObject
{
public:
    QList<int> keys;

protected:
    // Presses alone are recorded, so the Tab release sent in the test leaves no entry in keys.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(e)->key();
        return QObject::event(e);
    }
};

} // namespace

void TstKApplication::tabIsLoggedAndDelivered()
{
    QVERIFY(qobject_cast<KApplication *>(QCoreApplication::instance()));
    KeyRecorder receiver;
    receiver.setObjectName("receiver");
    LogCapture log;
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(&receiver, &other);
    // A Tab release must stay unlogged too: the hook has to look at the event type, not just at
    // the key.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &release);
    QCOMPARE(log.count("Tab key pressed received by"), 0);

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &tab);
    QCOMPARE(log.count("Tab key pressed received by"), 1);
    QVERIFY(log.contains("receiver"));
    QCOMPARE(receiver.keys, (QList<int>{Qt::Key_A, Qt::Key_Tab}));
}

ZEL_TEST(TstKApplication)
#include "tst_kapplication.moc"
