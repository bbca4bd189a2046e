#include "settingspagerig.h"

#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/keypanelroweditor.h>
#include <settings/ktabkeypanel.h>
#include <support/buttonpicture.h>
#include <support/byteserialport.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// The serial key panel page at 1280 x 800 on a real X server: the title on its filled
// background, the key table's header in one row and a key row under it with its 140-pixel key
// number and two 250-pixel selectors. Probed by the widgets' places, texts and the title's
// background colour.
class TstKTabKeyPanelScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void titleHeaderAndRow();
};

// A widget's rectangle in the coordinates of `page`.
static QRect keyPanelShotRect(const QWidget *widget, const QWidget *page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

void TstKTabKeyPanelScreenshot::titleHeaderAndRow()
{
    SettingsPageRig rig;
    rig.core->setZelpanelPort(std::make_unique<ByteSerialPort>());
    KTabKeyPanel page(nullptr, rig.core.get());
    page.addHItem(1003, true, true, "jog-0-plus", QString(), "jog-0-stop", QString(), false);
    page.resize(1280, 800);
    page.move(0, 0);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.size(), QSize(1280, 800));

    QCOMPARE(page.title->text(), QString("Serial communication"));
    QVERIFY(page.title->font().bold());
    const QRect title = keyPanelShotRect(page.title, &page);
    QVERIFY(title.width() > 600);
    // The title's text stands at the left: its right end shows the background alone.
    const QImage shot = page.grab().toImage();
    const QColor background = shot.pixelColor(title.right() - 4, title.center().y());
    QCOMPARE(background.name(), QString("#c0d0e0"));

    QStringList texts;
    for (const SLabel *label : page.headers)
        texts << label->text();
    QCOMPARE(texts,
             (QStringList{"Key Number", "Pressed", "Released", "Shift", "Slot", "Parameters"}));
    const QRect first = keyPanelShotRect(page.headers.first(), &page);
    QVERIFY(first.top() > title.bottom());
    QVERIFY(first.height() >= 36);
    int left = -1;
    for (const SLabel *label : page.headers) {
        const QRect r = keyPanelShotRect(label, &page);
        QVERIFY(label->isVisible());
        QVERIFY(label->font().bold() && label->font().italic());
        QCOMPARE(r.top(), first.top());
        QVERIFY(r.left() > left);
        left = r.right();
    }
    QCOMPARE(first.width(), 140);
    QCOMPARE(page.headers.at(4)->width(), 250);

    const KeyPanelRowEditor *row = page.rowEditor(0);
    QVERIFY(row);
    const QRect code = keyPanelShotRect(row->code, &page);
    const QRect press = keyPanelShotRect(row->pressSlot, &page);
    const QRect release = keyPanelShotRect(row->releaseSlot, &page);
    QCOMPARE(code.width(), 140);
    QCOMPARE(press.width(), 250);
    QCOMPARE(release.width(), 250);
    QVERIFY(row->releaseSlot->isVisible());
    QVERIFY(code.top() > first.bottom());
    // The key number under its header, the selectors one above the other under "Slot", the
    // parameter fields under "Parameters".
    QCOMPARE(code.left(), first.left());
    QCOMPARE(press.left(), keyPanelShotRect(page.headers.at(4), &page).left());
    QCOMPARE(release.left(), press.left());
    QVERIFY(release.top() > press.bottom());
    QCOMPARE(keyPanelShotRect(row->pressParam, &page).left(),
             keyPanelShotRect(page.headers.at(5), &page).left());
    QVERIFY(keyPanelShotRect(row->removeButton, &page).right() < page.width());
    // The undo, add and row-removal buttons show their pictures.
    for (KSvgButton *button : {page.undoButton, page.addButton, row->removeButton}) {
        const QString fault = buttonPictureFault(button);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

ZEL_TEST(TstKTabKeyPanelScreenshot)
#include "tst_ktabkeypanel_screenshot.moc"
