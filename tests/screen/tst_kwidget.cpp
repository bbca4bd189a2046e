#include "panelcore.h"

#include <screen/kwidget.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QPointer>
#include <QtTest>

namespace
{

// A popup that records its accept steps in order.
class RecordingPopup : public KWidget
{
public:
    RecordingPopup(QWidget *parent, bool modal, QStringList *steps)
        : KWidget(parent, modal), m_steps(steps)
    {
        connect(this, &KWidget::acceptedFirst, this, [this] { *m_steps << "acceptedFirst"; });
        connect(this, &KWidget::accepted, this, [this] { *m_steps << "accepted"; });
        connect(this, &KWidget::closed, this, [this] { *m_steps << "closed"; });
        connect(this, &KWidget::rejected, this, [this](KWidget *w) {
            *m_steps << (w == this ? "rejected(this)" : "rejected(other)");
        });
    }

protected:
    void closeHandler() override { *m_steps << "closeHandler"; }

private:
    QStringList *m_steps;
};

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
};

void TstKWidget::modalStackOperations()
{
    PanelFixture f;
    ZelCNC &cnc = *f.cnc;
    QStringList steps;
    auto *a = new RecordingPopup(nullptr, true, &steps);
    auto *b = new RecordingPopup(nullptr, false, &steps);
    QCOMPARE(cnc.modalPopups, QList<KWidget *>{a});
    QCOMPARE(cnc.modal(), a);

    cnc.addModal(a);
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
    cnc.addModal(a);
    delete a;
    delete b;
    QVERIFY(cnc.modalPopups.isEmpty());
}

void TstKWidget::acceptAndReject()
{
    PanelFixture f;
    ZelCNC &cnc = *f.cnc;
    QWidget parent;
    QStringList steps;

    QPointer<RecordingPopup> a = new RecordingPopup(&parent, true, &steps);
    a->show();
    a->accept();
    QCOMPARE(steps, (QStringList{"acceptedFirst", "closeHandler", "accepted"}));
    QCOMPARE(a->result(), 1);
    QVERIFY(a->isHidden());
    // Accepted, it waits for its deferred deletion, still on the stack.
    QVERIFY(cnc.Modal2Remove.isEmpty());
    QCOMPARE(cnc.modalPopups.size(), 1);
    runDeferredDeletes();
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
    runDeferredDeletes();
    QVERIFY(b.isNull());

    // Only a modal popup enters the removal list.
    steps.clear();
    QPointer<RecordingPopup> c = new RecordingPopup(&parent, false, &steps);
    c->accept();
    QVERIFY(cnc.Modal2Remove.isEmpty());
    QCOMPARE(steps, (QStringList{"acceptedFirst", "closeHandler", "accepted"}));
    c->reject();
    QVERIFY(cnc.Modal2Remove.isEmpty());
    runDeferredDeletes();
    QVERIFY(c.isNull());
}

void TstKWidget::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("escape") << int(Qt::Key_Escape) << true
                            << QStringList{"closed", "rejected(this)"};
    QTest::newRow("return") << int(Qt::Key_Return) << true
                            << QStringList{"acceptedFirst", "closeHandler", "accepted"};
    QTest::newRow("enter") << int(Qt::Key_Enter) << true
                           << QStringList{"acceptedFirst", "closeHandler", "accepted"};
    QTest::newRow("other") << int(Qt::Key_A) << true << QStringList{};
    QTest::newRow("escape hidden") << int(Qt::Key_Escape) << false << QStringList{};
    QTest::newRow("return hidden") << int(Qt::Key_Return) << false << QStringList{};
}

void TstKWidget::keys()
{
    QFETCH(int, key);
    QFETCH(bool, shown);
    QFETCH(QStringList, expected);
    PanelFixture f;
    QWidget parent;
    QStringList steps;
    QPointer<RecordingPopup> popup = new RecordingPopup(&parent, false, &steps);
    parent.show();
    popup->setVisible(shown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    QCOMPARE(steps, expected);
    // Keys never pass to the parent while the popup is shown.
    QCOMPARE(press.isAccepted(), shown);
    delete popup;
}

void TstKWidget::cascadedCentre()
{
    PanelFixture f;
    QWidget parent;
    parent.resize(800, 600);
    QStringList steps;
    KWidget first(nullptr, true);
    KWidget second(nullptr, true);
    KWidget popup(&parent, false);
    popup.resize(200, 100);
    popup.move2center();
    QCOMPARE(popup.pos(), QPoint(306, 256));

    // The top popup itself is centred without a shift; a narrow parent gives a negative x.
    f.cnc->deleteModal(&second);
    KWidget top(&parent, true);
    top.resize(900, 100);
    top.move2center();
    QCOMPARE(top.pos(), QPoint(-50, 250));

    // Without centring, a fixed position is kept only when both parts are 0 or more.
    KWidget kept(&parent, false);
    kept.fixedX = -1;
    kept.fixedY = 40;
    kept.move(7, 9);
    kept.resize(50, 50);
    QCoreApplication::sendPostedEvents();
    QResizeEvent resize(QSize(50, 50), QSize(10, 10));
    QCoreApplication::sendEvent(&kept, &resize);
    QCOMPARE(kept.pos(), QPoint(7, 9));
    kept.fixedX = 30;
    QCoreApplication::sendEvent(&kept, &resize);
    QCOMPARE(kept.pos(), QPoint(30, 40));
    kept.setCentring(true);
    QCoreApplication::sendEvent(&kept, &resize);
    QCOMPARE(kept.pos(), QPoint(375 + 6, 275 + 6));
}

void TstKWidget::acceptWithEmptyRemovalList()
{
    PanelFixture f;
    MessageCollector messages;
    // An empty stack: nothing at all.
    f.cnc->kwidget_accepted();
    QVERIFY(messages.messages().isEmpty());

    KWidget open(nullptr, true);
    f.cnc->kwidget_accepted();
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().text,
             QStringLiteral("Modal Widget Error: modal2remove list is empty, cannot remove."));
    QCOMPARE(messages.messages().first().level, 1);
}

ZEL_TEST(TstKWidget)
#include "tst_kwidget.moc"
