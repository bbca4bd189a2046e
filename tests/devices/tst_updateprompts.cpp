// The screens' update buttons on a fixture panel, offscreen, with the real screen engine and
// message boxes over a core object: each button opens its question at its size; Cancel runs
// nothing, OK runs the update once; the offline update's notice offers Cancel only.
#include "../screen/panelcore.h"

#include <devices/kmessageboxofflineupdate.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/messagelabel.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QPointer>
#include <QtTest>

namespace
{
// The application's maker of the offline notice, installed for the holder's lifetime.
struct OfflineBoxMakerScope {
    OfflineBoxMakerScope()
    {
        ZelScreenEngine::setOfflineUpdateBoxMaker([](const QString &text) -> KMessageBox * {
            return new KMessageBoxOfflineUpdate(&text, 0);
        });
    }
    ~OfflineBoxMakerScope() { ZelScreenEngine::setOfflineUpdateBoxMaker({}); }
};

// A panel of its own (named after the action) holding one button of `action`, filled, and
// the button.
struct UpdateButtonPanel {
    UpdateButtonPanel(PanelFixture &f, const QString &action) : panel(action)
    {
        f.addScreenItem({"name=update", "type=button", "widget-name=" + action, "action=" + action,
                         "image=x", "position=10;20", "width=60", "height=40"});
        QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
        const QList<KSvgButton *> found = panel.findChildren<KSvgButton *>();
        button = found.isEmpty() ? nullptr : found.first();
    }
    void press() const
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    panels::NamedPanel panel;
    KSvgButton *button = nullptr;
};

void pressKeyOnUpdateBox(KMessageBox *box, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    box->keyPressEvent(&event);
}
} // namespace

class TstUpdatePrompts : public QObject
{
    Q_OBJECT

private slots:
    void buttonOpensItsQuestion_data();
    void buttonOpensItsQuestion();
    void cancelRunsNothingOkRunsOnce();
    void secondPressReplacesTheBox();
    void offlineNoticeOffersCancelOnly();
};

void TstUpdatePrompts::buttonOpensItsQuestion_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    QTest::newRow("firmware") << "bootloader-firmware-update"
                              << "Update the FIRMWARE. Are you sure?" << 150;
    QTest::newRow("software") << "update-cnc-software"
                              << "Update the CNC control SOFTWARE. Are you sure?" << 150;
    QTest::newRow("divider") << "update-cnc-divider-cutcharts"
                             << "Update the THC divider and cutcharts settings. Are you sure?"
                             << 150;
    QTest::newRow("offline") << "update-cnc-software-offline"
                             << "Update the CNC control SOFTWARE.\nInsert USB drive with update."
                             << 200;
    QTest::newRow("profile") << "update-cnc-profile" << "Update the PROFILE. Are you sure?"
                             << 150;
    QTest::newRow("board name 7")
        << "update-board-name-7"
        << "Initialize the board Name.\n(This may be needed in case the board does not "
           "respond).\nAre you sure?"
        << 250;
}

void TstUpdatePrompts::buttonOpensItsQuestion()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, height);
    PanelFixture f;
    OfflineBoxMakerScope offline;
    UpdateButtonPanel buttons(f, action);
    QVERIFY(buttons.button);
    KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    const QPointer<KMessageBox> before = content.currentBox;
    buttons.press();
    QPointer<KMessageBox> box = content.currentBox;
    QVERIFY(box && box != before);
    QVERIFY(box->isVisible());
    QCOMPARE(content.label->text(), text);
    QCOMPARE(content.popup->minimumSize(), QSize(600, height));
    QCOMPARE(content.popup->maximumSize(), QSize(600, height));
    QVERIFY(!content.cancelButton->isHidden());
    QCOMPARE(content.okButton->isHidden(), action == QLatin1String("update-cnc-software-offline"));
    content.cancelButton->click();
    QVERIFY(box->isHidden());
    QTRY_VERIFY(!box);
}

void TstUpdatePrompts::cancelRunsNothingOkRunsOnce()
{
    PanelFixture f;
    UpdateButtonPanel buttons(f, QStringLiteral("update-cnc-profile"));
    f.cnc->setGVariable(8949, 12.5);
    KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    buttons.press();
    content.cancelButton->click();
    QVERIFY(!f.cnc->getItem(QStringLiteral("cnc-gvariable-8949")));
    buttons.press();
    QPointer<KMessageBox> box = content.currentBox;
    content.okButton->click();
    KXmlItem *item = f.cnc->getItem(QStringLiteral("cnc-gvariable-8949"));
    QVERIFY(item);
    QCOMPARE(item->Value, 12.5);
    // The answered box is gone with its connections: another click of OK runs nothing.
    f.cnc->setGVariable(8949, 40);
    content.okButton->click();
    QCOMPARE(item->Value, 12.5);
    QTRY_VERIFY(!box);
}

// A new box of the style replaces the open one: the operator answers the second press's box
// once, and the update runs once, with the value of that moment.
void TstUpdatePrompts::secondPressReplacesTheBox()
{
    PanelFixture f;
    UpdateButtonPanel buttons(f, QStringLiteral("update-cnc-profile"));
    KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    f.cnc->setGVariable(8949, 1.5);
    buttons.press();
    QPointer<KMessageBox> first = content.currentBox;
    f.cnc->setGVariable(8949, 2.5);
    buttons.press();
    QPointer<KMessageBox> second = content.currentBox;
    QVERIFY(first && second && first != second);
    QSignalSpy firstAccepted(first.data(), &KMessageBox::acceptedFirst);
    QSignalSpy secondAccepted(second.data(), &KMessageBox::acceptedFirst);
    content.okButton->click();
    QCOMPARE(firstAccepted.count(), 0);
    QCOMPARE(secondAccepted.count(), 1);
    QCOMPARE(f.cnc->getItem(QStringLiteral("cnc-gvariable-8949"))->Value, 2.5);
    QTRY_VERIFY(!first && !second);
}

void TstUpdatePrompts::offlineNoticeOffersCancelOnly()
{
    PanelFixture f;
    OfflineBoxMakerScope offline;
    UpdateButtonPanel buttons(f, QStringLiteral("update-cnc-software-offline"));
    KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    buttons.press();
    QPointer<KMessageBox> box = content.currentBox;
    auto *notice = qobject_cast<KMessageBoxOfflineUpdate *>(box.data());
    QVERIFY(notice);
    QVERIFY(notice->timerId() != 0);
    QVERIFY(content.okButton->isHidden());
    QVERIFY(!content.cancelButton->isHidden());
    QSignalSpy accepted(notice, &KMessageBox::acceptedFirst);
    QSignalSpy closed(notice, &KMessageBox::closed);
    // Return has no OK to press: the box stays and asks nothing.
    pressKeyOnUpdateBox(notice, Qt::Key_Return);
    pressKeyOnUpdateBox(notice, Qt::Key_Enter);
    QVERIFY(notice->isVisible());
    QCOMPARE(accepted.count(), 0);
    // Nor does the Enter key action of the hot keys, which answers the open box.
    f.screens->engine.answerMessageBox(0, true);
    QVERIFY(notice->isVisible());
    QCOMPARE(accepted.count(), 0);
    pressKeyOnUpdateBox(notice, Qt::Key_Escape);
    QVERIFY(box->isHidden());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(accepted.count(), 0);
    QTRY_VERIFY(!box);

    // The shared popup offers OK again to the next question of its style.
    UpdateButtonPanel profile(f, QStringLiteral("update-cnc-profile"));
    profile.press();
    QVERIFY(content.currentBox);
    QVERIFY(!content.okButton->isHidden());
    QCOMPARE(content.label->text(), QStringLiteral("Update the PROFILE. Are you sure?"));
    content.cancelButton->click();
}

ZEL_TEST(TstUpdatePrompts)
#include "tst_updateprompts.moc"
