#include "panelcore.h"
#include "windowshot.h"

#include <screen/kpopupmessage.h>
#include <screen/ksvgbutton.h>
#include <screen/s2label.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A default-sized popup message with a header, a message, a footer and a button, shown as a
// window of its own on a real X server and grabbed.
class TstKPopupMessageScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void threeLinesAndButton();
};

void TstKPopupMessageScreenshot::threeLinesAndButton()
{
    PanelFixture f;
    KXmlItem *item = f.cnc->addItem(QStringLiteral("cnc-popup-message-3"), QString());
    setItemAttributes(*item, {"name=cnc-popup-message-3", "header=WWWW", "message=MMMM",
                              "footer=FFFF", "buttonImage=ok"});
    item->parseAttributes();
    KPopupMessage popup(3, item);
    WindowShot shown(popup);
    QVERIFY(shown.show());
    QTRY_COMPARE(shown.take().size(), QSize(300, 500));
    shown.shot.save("tst_screen_gui-popup-message.png");

    QCOMPARE(popup.size(), QSize(300, 500));
    for (S2Label *line : {popup.headerLabel(), popup.messageLabel(), popup.footerLabel()}) {
        QVERIFY(line->isVisible());
        QCOMPARE(line->width(), 280);
        QVERIFY(line->geometry().right() < 300);
    }
    QVERIFY(popup.headerLabel()->y() < popup.messageLabel()->y());
    QVERIFY(popup.messageLabel()->y() < popup.footerLabel()->y());
    QVERIFY(popup.button());
    QVERIFY(popup.button()->isVisible());
    QCOMPARE(popup.button()->size(), QSize(80, 80));
    QVERIFY(popup.footerLabel()->y() < popup.button()->y());
    // Centred in the layout: the button's middle at the window's.
    QCOMPARE(popup.button()->geometry().center().x(), 149);
}

ZEL_TEST(TstKPopupMessageScreenshot)
#include "tst_kpopupmessage_screenshot.moc"
