#include <core/kxmlitem.h>
#include <measure/wizards/forcedhomingdialog.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>
#include <support/devicerig.h>

#include <QKeyEvent>
#include <QPointer>
#include <QtTest>
#include <memory>

// The forced-homing dialog over its profile item on a core object that records its direct
// runs and whose run state the test sets: the buttons the item shows, the message, the
// homing action's lines, the limits around the run, the delayed accept and the keys.
class TstForcedHomingDialog : public QObject
{
    Q_OBJECT

private slots:
    void buttons_data();
    void buttons();
    void message_data();
    void message();
    void homingButtonSkin();
    void actionLines_data();
    void actionLines();
    void limitsBackWhenTheRunEnds_data();
    void limitsBackWhenTheRunEnds();
    void limitsBackWhenTheRunDoesNotStart();
    void secondPressKeepsTheRunningHomingsLimits();
    void startedRunShowsTheSmallButtons();
    void homingModeAcceptsAfterTheSingleShot();
    void keys();
    void smallButtonsReject();
};

namespace homingtest
{

// The core object whose direct runs are recorded with the limit variables as the run found
// them; a started run puts the work status to 1, as a real start does.
class HomingCore : public RecordingCore
{
public:
    bool directRun(QStringList *lines) override
    {
        runs << *lines;
        limitsAtRun << QStringLiteral("%1 %2").arg(getFVariable(5521)).arg(getFVariable(5525));
        if (starts)
            setWorkStatus(1);
        return starts;
    }
    QString limits()
    {
        return QStringLiteral("%1 %2").arg(getFVariable(5521)).arg(getFVariable(5525));
    }

    bool starts = true;
    QList<QStringList> runs;
    QStringList limitsAtRun;
};

// The dialog's item: a new "forced-homing-dialog" with the given attributes and message (no
// dialog over the one before may be left).
KXmlItem *homingItem(ZelCNC &cnc, const QList<QPair<QString, QString>> &attributes,
                     const QString &message = QString())
{
    cnc.removeItem(QStringLiteral("forced-homing-dialog"));
    KXmlItem *item = cnc.addItem(QStringLiteral("forced-homing-dialog"), 0.0);
    item->setAttribute(QStringLiteral("value"), QStringLiteral("yes"));
    for (const auto &a : attributes)
        item->setAttribute(a.first, a.second);
    item->Messages.clear();
    if (!message.isEmpty())
        item->Messages << message;
    return item;
}

// The dialog on `parent`, shown, its layout done.
ForcedHomingDialog *shownDialog(QWidget &parent, KXmlItem *item)
{
    auto *dialog = new ForcedHomingDialog(&parent, item);
    parent.resize(800, 600);
    parent.show();
    dialog->show();
    return dialog;
}

bool keyTaken(QWidget *widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace homingtest

using namespace homingtest;

void TstForcedHomingDialog::buttons_data()
{
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("homingMode");
    QTest::newRow("no buttons, skip possible") << ""
                                               << "possible" << false << false;
    QTest::newRow("no buttons, no skip") << ""
                                         << "" << false << false;
    QTest::newRow("ok cancel") << "ok cancel"
                               << "" << true << false;
    QTest::newRow("cancel, skip possible") << "cancel"
                                           << "possible" << true << false;
    QTest::newRow("cancel, skip Possible") << "cancel"
                                           << "Possible" << false << false;
    QTest::newRow("OK is not ok") << "OK cancel"
                                  << "" << false << false;
    QTest::newRow("homing") << "homing"
                            << "possible" << false << true;
    QTest::newRow("ok homing") << "ok homing"
                               << "possible" << false << true;
}

void TstForcedHomingDialog::buttons()
{
    QFETCH(QString, buttons);
    QFETCH(QString, skip);
    QFETCH(bool, okShown);
    QFETCH(bool, homingMode);
    HomingCore cnc;
    QWidget parent;
    KXmlItem *item = homingItem(cnc, {{"buttons", buttons}, {"skip", skip}}, "Home first");
    ForcedHomingDialog *dialog = shownDialog(parent, item);
    QCOMPARE(dialog->parentWidget(), &parent);
    QCOMPARE(dialog->size(), QSize(400, 300));
    QVERIFY(dialog->isModalPopup());
    QVERIFY(dialog->centring());
    QVERIFY(cnc.modalPopups.contains(dialog));
    QCOMPARE(dialog->focusPolicy(), Qt::TabFocus);
    QCOMPARE(dialog->okButton()->isVisible(), okShown);
    QVERIFY(dialog->cancelButton()->isVisible());
    QVERIFY(dialog->homingButton()->isVisible());
    QCOMPARE(dialog->homingMode(), homingMode);
    QCOMPARE(dialog->cancelButton()->size(), QSize(60, 60));
    QCOMPARE(dialog->okButton()->size(), QSize(60, 60));
    const QRect cancel = dialog->cancelButton()->geometry();
    const QRect homing = dialog->homingButton()->geometry();
    if (homingMode) {
        // At the right end of the bottom row.
        QCOMPARE(homing.size(), QSize(60, 60));
        QCOMPARE(homing.y(), cancel.y());
        QVERIFY(homing.x() > dialog->width() / 2);
        QVERIFY(homing.right() >= dialog->width() - 60);
    } else {
        // Centred in its own row above the bottom one.
        QCOMPARE(homing.size(), QSize(100, 100));
        QVERIFY(homing.bottom() < cancel.top());
        QVERIFY(qAbs(homing.center().x() - dialog->width() / 2) <= 1);
    }
    if (okShown)
        QCOMPARE(dialog->okButton()->geometry().y(), cancel.y());
}

void TstForcedHomingDialog::message_data()
{
    QTest::addColumn<QString>("fontStyle");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("plain") << "" << false << false;
    QTest::newRow("bold") << "bold" << true << false;
    QTest::newRow("italic") << "italic" << false << true;
    QTest::newRow("both") << "italic,bold" << true << true;
    QTest::newRow("case matters") << "Bold Italic" << false << false;
}

void TstForcedHomingDialog::message()
{
    QFETCH(QString, fontStyle);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    HomingCore cnc;
    QWidget parent;
    {
        KXmlItem *item = homingItem(cnc, {{"fontStyle", fontStyle}}, "Home the machine first");
        ForcedHomingDialog *dialog = shownDialog(parent, item);
        SLabel *label = dialog->messageLabel();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Home the machine first"));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->font().weight() == 75, bold);
        QCOMPARE(label->font().italic(), italic);
        // The label takes the room above the homing button.
        QVERIFY(dialog->homingButton()->geometry().top() > 60);
        delete dialog;
    }
    // Without a message there is no label; the homing row is at the top.
    KXmlItem *item = homingItem(cnc, {{"fontStyle", fontStyle}});
    ForcedHomingDialog *dialog = shownDialog(parent, item);
    QVERIFY(!dialog->messageLabel());
    QVERIFY(dialog->findChildren<SLabel *>().isEmpty());
    QVERIFY(dialog->homingButton()->geometry().top() < 40);
}

void TstForcedHomingDialog::homingButtonSkin()
{
    HomingCore cnc;
    QWidget parent;
    {
        ForcedHomingDialog plain(&parent, homingItem(cnc, {}));
        QCOMPARE(plain.homingButton()->getSkin(), QStringLiteral("_ok"));
        QCOMPARE(plain.cancelButton()->getSkin(), QStringLiteral("_cancel"));
        QCOMPARE(plain.okButton()->getSkin(), QStringLiteral("_ok"));
    }
    ForcedHomingDialog own(&parent, homingItem(cnc, {{"image", "home-all"}}));
    QCOMPARE(own.homingButton()->getSkin(), QStringLiteral("home-all"));
}

void TstForcedHomingDialog::actionLines_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none: M800") << "" << QStringList{"M800"};
    QTest::newRow("prefix") << "direct-run:M800" << QStringList{"M800"};
    QTest::newRow("empty piece") << "A;;B" << QStringList{"A", "B"};
    QTest::newRow("every prefix goes")
        << "direct-run:G28;direct-run:M801" << QStringList{"G28", "M801"};
    QTest::newRow("prefix not first stays")
        << "G28;direct-run:M801" << QStringList{"G28", "direct-run:M801"};
    QTest::newRow("not trimmed") << " G28 ; M801;" << QStringList{" G28 ", " M801"};
    QTest::newRow("prefix case matters") << "Direct-run:M800" << QStringList{"Direct-run:M800"};
}

void TstForcedHomingDialog::actionLines()
{
    QFETCH(QString, action);
    QFETCH(QStringList, lines);
    HomingCore cnc;
    QWidget parent;
    ForcedHomingDialog *dialog = shownDialog(parent, homingItem(cnc, {{"action", action}}));
    dialog->doit();
    QCOMPARE(cnc.runs, QList<QStringList>{lines});
    // The limits were off when the run was asked for.
    QCOMPARE(cnc.limitsAtRun, QStringList{"1 1"});
}

void TstForcedHomingDialog::limitsBackWhenTheRunEnds_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("completed") << false;
    QTest::newRow("stopped") << true;
}

// The limits stay off while the homing runs and come back when the run state returns to 0,
// whatever became of the dialog.
void TstForcedHomingDialog::limitsBackWhenTheRunEnds()
{
    QFETCH(bool, stopped);
    HomingCore cnc;
    QWidget parent;
    QPointer<ForcedHomingDialog> dialog = shownDialog(parent, homingItem(cnc, {}));
    dialog->doit();
    QCOMPARE(cnc.workStatus(), 1);
    QCOMPARE(cnc.limits(), QStringLiteral("1 1"));
    QVERIFY(cnc.limitsIgnoredForHoming());
    dialog->reject();
    QTRY_VERIFY(!dialog);
    cnc.setWorkStatus(2);
    QCOMPARE(cnc.limits(), QStringLiteral("1 1"));
    if (stopped) {
        cnc.stopProgram(8);
        QCOMPARE(cnc.workStatus(), 3);
        QCOMPARE(cnc.limits(), QStringLiteral("1 1"));
    }
    cnc.setWorkStatus(0);
    QCOMPARE(cnc.limits(), QStringLiteral("0 0"));
    QVERIFY(!cnc.limitsIgnoredForHoming());
    // A later run of something else leaves the limits as it finds them.
    cnc.setLimitsIgnore();
    cnc.setWorkStatus(1);
    cnc.setWorkStatus(0);
    QCOMPARE(cnc.limits(), QStringLiteral("1 1"));
}

void TstForcedHomingDialog::limitsBackWhenTheRunDoesNotStart()
{
    HomingCore cnc;
    cnc.starts = false;
    MessageCollector messages;
    QWidget parent;
    ForcedHomingDialog *dialog =
        shownDialog(parent, homingItem(cnc, {{"buttons", "homing"}, {"skip", "possible"}}));
    dialog->doit();
    QCOMPARE(cnc.limitsAtRun, QStringList{"1 1"});
    QCOMPARE(cnc.limits(), QStringLiteral("0 0"));
    QVERIFY(!cnc.limitsIgnoredForHoming());
    QCOMPARE(messages.texts(), QStringList{"Homing did not start."});
    QCOMPARE(messages.messages().first().level, 1);
    // The dialog is as it was.
    QVERIFY(!dialog->acceptTimer()->isActive());
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->okButton()->isVisible());
}

// Pressed again while its run goes on, the homing button starts nothing; the running homing
// keeps its limits off until it ends.
void TstForcedHomingDialog::secondPressKeepsTheRunningHomingsLimits()
{
    HomingCore cnc;
    QWidget parent;
    ForcedHomingDialog *dialog = shownDialog(parent, homingItem(cnc, {}));
    dialog->doit();
    cnc.starts = false;
    dialog->doit();
    QCOMPARE(cnc.runs.size(), 2);
    QCOMPARE(cnc.limits(), QStringLiteral("1 1"));
    cnc.setWorkStatus(0);
    QCOMPARE(cnc.limits(), QStringLiteral("0 0"));
}

// Outside homing mode a started run shows OK and cancel; the dialog stays open.
void TstForcedHomingDialog::startedRunShowsTheSmallButtons()
{
    HomingCore cnc;
    QWidget parent;
    ForcedHomingDialog *dialog = shownDialog(parent, homingItem(cnc, {{"skip", "possible"}}));
    QVERIFY(!dialog->okButton()->isVisible());
    dialog->doit();
    QVERIFY(dialog->okButton()->isVisible());
    QVERIFY(dialog->cancelButton()->isVisible());
    QVERIFY(!dialog->acceptTimer()->isActive());
    QVERIFY(dialog->isVisible());
    // The homing button stays active: pressed again it runs the action again.
    cnc.setWorkStatus(0);
    QMetaObject::invokeMethod(dialog->homingButton(), "pressed");
    QCOMPARE(cnc.runs.size(), 2);
}

void TstForcedHomingDialog::homingModeAcceptsAfterTheSingleShot()
{
    HomingCore cnc;
    QWidget parent;
    QPointer<ForcedHomingDialog> dialog =
        shownDialog(parent, homingItem(cnc, {{"buttons", "homing cancel"}}));
    QMetaObject::invokeMethod(dialog->homingButton(), "pressed");
    QCOMPARE(cnc.runs.size(), 1);
    QTimer *timer = dialog->acceptTimer();
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 2000);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->result(), 0);
    QMetaObject::invokeMethod(timer, "timeout");
    QVERIFY(dialog);
    QCOMPARE(dialog->result(), 1);
    QVERIFY(!dialog->isVisible());
    // Accepted, it goes once control returns to the event loop.
    QTRY_VERIFY(!dialog);
    QVERIFY(cnc.modalPopups.isEmpty());
}

void TstForcedHomingDialog::keys()
{
    HomingCore cnc;
    QWidget parent;
    // Escape rejects.
    QPointer<ForcedHomingDialog> dialog = shownDialog(parent, homingItem(cnc, {}));
    QVERIFY(keyTaken(dialog, Qt::Key_Escape));
    QCOMPARE(dialog->result(), -1);
    QTRY_VERIFY(!dialog);
    QVERIFY(cnc.runs.isEmpty());

    // Enter with the OK button showing accepts and runs nothing.
    dialog = shownDialog(parent, homingItem(cnc, {{"buttons", "ok"}}));
    QVERIFY(keyTaken(dialog, Qt::Key_Enter));
    QCOMPARE(dialog->result(), 1);
    QVERIFY(cnc.runs.isEmpty());
    QTRY_VERIFY(!dialog);

    // Return with the OK button hidden runs the action and swaps the homing button for OK,
    // also when the run does not start; other keys are taken and do nothing.
    cnc.starts = false;
    dialog = shownDialog(parent, homingItem(cnc, {}));
    QVERIFY(keyTaken(dialog, Qt::Key_A));
    QCOMPARE(dialog->result(), 0);
    QVERIFY(keyTaken(dialog, Qt::Key_Return));
    QCOMPARE(cnc.runs, QList<QStringList>{QStringList{"M800"}});
    QCOMPARE(dialog->result(), 0);
    QVERIFY(!dialog->homingButton()->isVisible());
    QVERIFY(dialog->okButton()->isVisible());
    // Now Enter accepts.
    QVERIFY(keyTaken(dialog, Qt::Key_Enter));
    QCOMPARE(dialog->result(), 1);
    QCOMPARE(cnc.runs.size(), 1);
    QTRY_VERIFY(!dialog);

    // A hidden dialog passes its keys on.
    dialog = new ForcedHomingDialog(&parent, homingItem(cnc, {}));
    QVERIFY(!keyTaken(dialog, Qt::Key_Escape));
    QCOMPARE(dialog->result(), 0);
    QVERIFY(!keyTaken(dialog, Qt::Key_Return));
    QCOMPARE(cnc.runs.size(), 1);
    delete dialog;
}

void TstForcedHomingDialog::smallButtonsReject()
{
    HomingCore cnc;
    QWidget parent;
    for (bool ok : {false, true}) {
        QPointer<ForcedHomingDialog> dialog =
            shownDialog(parent, homingItem(cnc, {{"buttons", "ok cancel"}}));
        KSvgButton *button = ok ? dialog->okButton() : dialog->cancelButton();
        QMetaObject::invokeMethod(button, "pressed");
        QCOMPARE(dialog->result(), -1);
        QVERIFY(!cnc.modalPopups.contains(dialog.data()));
        QTRY_VERIFY(!dialog);
        QVERIFY(cnc.runs.isEmpty());
    }
}

ZEL_TEST(TstForcedHomingDialog)
#include "tst_forcedhomingdialog.moc"
