// The CAM page's project settings popup on a core object that loaded a profile: the kerf and
// lead steps and fields (refused negatives, text that is no number), the lead type, style and
// kerf side buttons, what reaches the profile item and when, the page's switch and close
// button, and the factory profile, which has no item for the values until the first save.
#include "importrig.h"

#include <cam/kcamproject.h>
#include <cam/kcamprojectfile.h>
#include <cadcam/camarea.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucam.h>
#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>

namespace
{

// The same name is spelled out in the XML given to ImportRig below, so the two have to agree for a
// saved value to be found.
const QString ImportItem = QStringLiteral("cnc-interface-hpgl-import");

// A page inside a shown window of a chosen size. Each test declares it after its ImportRig, so
// that it is destroyed first and the page never outlives the core object it works on.
struct SettingsHost {
    explicit SettingsHost(const QSize &size = QSize(1366, 768))
    {
        parent.resize(size);
        page = new UCAM(&parent, nullptr);
        // Shown only once the page is in it: isVisible() is false for any widget whose parent
        // window is hidden, and the tests ask it of the popup and the wait box.
        parent.show();
    }
    // The popup opened from the page's switch.
    KProjectSettings *open()
    {
        // The switch toggles, so open() may be called only while the popup is hidden; on an open
        // popup it would close it.
        pressButton(page->settingsButton);
        return page->projectSettings;
    }
    QWidget parent;
    UCAM *page = nullptr;
};

// A text entered in a field as its keypad enters it: shown, then reported.
void typeInto(KLabel *field, const QString &text)
{
    // The text goes in before the signal because the popup may rewrite the field in answer: "abc"
    // ends as "0.000". In the other order the raw text would cover that result.
    field->setText(text);
    emit field->dataChanged(text);
}

// The core object made again from the profile on disk, as the next start makes it.
void restart(ImportRig &rig)
{
    // Emptied first so that the old core object is gone before the new one is built; a single
    // reset(new ...) would have both alive for a moment. Whatever was fetched from the old core
    // must be fetched again.
    rig.core.reset();
    rig.core.reset(new ImportCore);
    rig.core->loadXMLs();
}

// A missing item gives a text of its own, so a failed comparison tells it apart from an item whose
// attribute is empty.
QString importAttribute(ZelCNC &core, const char *name)
{
    KXmlItem *item = core.getItem(ImportItem);
    return item ? item->attribute(QLatin1String(name)) : QStringLiteral("(no item)");
}

} // namespace

// The slots share no members: each test builds its own rig and page, and the slots ending in _data
// fill the table for the test of the same name.
class TstProjectSettings : public QObject
{
    Q_OBJECT

private slots:
    void kerfAndLeadEdits_data();
    void kerfAndLeadEdits();
    void styleTypeAndSide();
    void switchAndCloseButton_data();
    void switchAndCloseButton();
    void factoryProfileKeepsTheValues();
    void loadRefreshesTheOpenPopup();
};

// The step is 0.005 for both values. A step below 0 and a typed negative end differently: the
// first is held at 0 and applied, the second is refused and changes nothing.
void TstProjectSettings::kerfAndLeadEdits_data()
{
    QTest::addColumn<bool>("onKerf");
    QTest::addColumn<QString>("action"); // "minus", "plus" or the text typed
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("applied"); // saved, emitted, re-processed
    QTest::addColumn<QString>("shown");

    // 0.003 - 0.005 would be -0.002; the value becomes 0, and that still counts as a change to
    // save and apply.
    QTest::newRow("kerf minus stops at 0") << true << "minus" << 0.003 << 0.0 << true << "0.000";
    QTest::newRow("lead minus stops at 0") << false << "minus" << 0.003 << 0.0 << true << "0.000";
    QTest::newRow("kerf minus") << true << "minus" << 0.25 << 0.245 << true << "0.245";
    QTest::newRow("kerf plus from 0") << true << "plus" << 0.0 << 0.005 << true << "0.005";
    QTest::newRow("lead plus") << false << "plus" << 2.0 << 2.005 << true << "2.005";
    // Text that is no number is taken as 0 and applied, not refused like a negative.
    QTest::newRow("kerf abc is 0") << true << "abc" << 0.25 << 0.0 << true << "0.000";
    QTest::newRow("lead abc is 0") << false << "abc" << 3.0 << 0.0 << true << "0.000";
    // The spaces around the number are ignored, and the field shows it again with three decimals.
    QTest::newRow("kerf typed") << true << " 0.1 " << 0.25 << 0.1 << true << "0.100";
    QTest::newRow("kerf below 0 refused") << true << "-1.5" << 0.25 << 0.25 << false << "0.250";
    QTest::newRow("lead below 0 refused") << false << "-1.5" << 3.0 << 3.0 << false << "3.000";
}

void TstProjectSettings::kerfAndLeadEdits()
{
    QFETCH(bool, onKerf);
    QFETCH(QString, action);
    QFETCH(double, start);
    QFETCH(double, expected);
    QFETCH(bool, applied);
    QFETCH(QString, shown);

    // The saved 1 and 8 differ from every start and expected value in the table, so an applied row
    // has to change the item and a refused row has to leave it visibly alone.
    ImportRig rig(
        "<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\">0</value>\n");
    ZelCNC &core = *rig.core;
    SettingsHost host;
    (onKerf ? core.hpgl_kerf : core.hpgl_lead_size) = start;
    KProjectSettings *popup = host.open();
    QVERIFY(popup->isVisible());
    KLabel *field = onKerf ? popup->kerfDisplay : popup->leadDisplay;
    QCOMPARE(field->text(), QString::number(start, 'f', 3));
    // Read after the popup is open, so that the comparison at the end covers the edit alone.
    const QString savedBefore = importAttribute(core, onKerf ? "kerf" : "lead_size");

    QSignalSpy applies(popup, &KProjectSettings::applySettings);
    if (action == QLatin1String("minus"))
        pressButton(onKerf ? popup->kerfMinusButton : popup->leadMinusButton);
    else if (action == QLatin1String("plus"))
        pressButton(onKerf ? popup->kerfPlusButton : popup->leadPlusButton);
    else
        typeInto(field, action);

    QCOMPARE(applies.size(), applied ? 1 : 0);
    const double inCore = onKerf ? core.hpgl_kerf : core.hpgl_lead_size;
    // An absolute tolerance, because 0.25 - 0.005 need not be the exact double 0.245, and because
    // the relative comparison of QCOMPARE gives no leeway around 0.
    QVERIFY2(std::fabs(inCore - expected) < 1e-12, qPrintable(QString::number(inCore, 'g', 17)));
    QCOMPARE(onKerf ? popup->kerf : popup->leadLength, inCore);
    QCOMPARE(field->text(), shown);
    // Saved at once, or not at all.
    const QString saved = importAttribute(core, onKerf ? "kerf" : "lead_size");
    if (applied)
        QCOMPARE(saved.toDouble(), expected);
    else
        QCOMPARE(saved, savedBefore);
    // The page re-processes its project on an apply only.
    QCOMPARE(host.page->waitBox->isVisible(), applied);
    // Comes after the wait box check, which has to see the page while its processing is still
    // under way.
    QVERIFY(pageSettled(*host.page));
}

void TstProjectSettings::styleTypeAndSide()
{
    ImportRig rig("<value name=\"cnc-interface-hpgl-import\" kerf=\"1\" lead_size=\"8\" "
                  "lead_style=\"1\" kerf_side=\"0\">0</value>\n");
    ZelCNC &core = *rig.core;
    // Variable 8751 is the kerf side, 0 for external and 1 for internal. Variable 8750 is the lead
    // type, where 1 lights the in-only button and 2 the off button. Both are set before the popup
    // opens, since it takes its lit buttons from them when shown.
    core.setGVariable(8751, 0.0);
    // Set elsewhere while the popup is hidden: the show lights the in-only button.
    core.setGVariable(8750, 1.0);
    SettingsHost host;
    KProjectSettings *popup = host.open();
    QCOMPARE(popup->leadsInButton->imageIndex, 1);
    QCOMPARE(popup->leadsOffButton->imageIndex, 0);
    QCOMPARE(popup->leadsInOutButton->imageIndex, 0);
    QCOMPARE(popup->externalButton->imageIndex, 1);
    QCOMPARE(popup->internalButton->imageIndex, 0);
    // Lit by lead_style="1" of the item above; the plain line button stands for style 2.
    QCOMPARE(popup->leadLineArcButton->imageIndex, 1);

    QSignalSpy applies(popup, &KProjectSettings::applySettings);
    // The line style: no apply, the profile at the next hide.
    pressButton(popup->leadLineButton);
    QCOMPARE(int(core.hpgl_lead_style), 2);
    QCOMPARE(popup->leadLineArcButton->value, 0.0);
    QCOMPARE(popup->leadLineButton->value, 1.0);
    QCOMPARE(applies.size(), 0);
    QCOMPARE(importAttribute(core, "lead_style"), QStringLiteral("1"));

    pressButton(popup->leadsOffButton);
    QCOMPARE(core.getIVariable(8750), 2);
    QCOMPARE(popup->leadsOffButton->imageIndex, 1);
    QCOMPARE(popup->leadsInButton->imageIndex, 0);
    QCOMPARE(applies.size(), 1);
    QVERIFY(pageSettled(*host.page));

    pressButton(popup->internalButton);
    QCOMPARE(core.getIVariable(8751), 1);
    QCOMPARE(core.internalMode(), 1);
    QCOMPARE(applies.size(), 2);
    // The side buttons are given time to change their image, so this waits with the event loop
    // running. The external button is compared after it, once the change has arrived.
    QTRY_COMPARE(popup->internalButton->imageIndex, 1);
    QCOMPARE(popup->externalButton->imageIndex, 0);
    // The core already works with the inside kerf while the item keeps the old side; only the hide
    // below brings the two together.
    QCOMPARE(importAttribute(core, "kerf_side"), QStringLiteral("0"));
    QVERIFY(pageSettled(*host.page));

    pressButton(host.page->settingsButton);
    QVERIFY(popup->isHidden());
    QCOMPARE(importAttribute(core, "lead_style"), QStringLiteral("2"));
    QCOMPARE(importAttribute(core, "kerf_side"), QStringLiteral("1"));

    // The spy still watches the same popup after it is reopened. Its count of 3 is leads off,
    // internal and external; the line style added none.
    pressButton(host.open()->externalButton);
    QCOMPARE(core.getIVariable(8751), 0);
    QCOMPARE(core.internalMode(), 0);
    QCOMPARE(applies.size(), 3);
    QVERIFY(pageSettled(*host.page));
}

// The places are x, y, width and height. In portrait the popup ends at the window's right edge (20
// + 748 = 768); in landscape it stops 48 short of it (413 + 905 = 1318 of 1366).
void TstProjectSettings::switchAndCloseButton_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("place");
    QTest::newRow("landscape") << QSize(1366, 768) << QRect(413, 64, 905, 70);
    QTest::newRow("portrait") << QSize(768, 1366) << QRect(20, 48, 748, 70);
}

void TstProjectSettings::switchAndCloseButton()
{
    QFETCH(QSize, size);
    QFETCH(QRect, place);
    ImportRig rig;
    SettingsHost host(size);
    UCAM &page = *host.page;
    // The popup exists, hidden, from the page's construction, so this one pointer serves for each
    // opening and closing below.
    KProjectSettings *popup = page.projectSettings;
    QVERIFY(popup && popup->isHidden());
    QCOMPARE(popup->name, QStringLiteral("ucad-project-settings"));
    // A mode other than 0, so that the reset made by opening the popup can be seen.
    page.camArea->setSelectionMode(2);
    pressButton(page.settingsButton);
    QVERIFY(popup->isVisible());
    QCOMPARE(page.camArea->selectionMode, 0);
    QCOMPARE(page.settingsButton->value, 1.0);
    QCOMPARE(popup->geometry(), place);
    // The switch again closes it; the close button as well, the page laid out again.
    pressButton(page.settingsButton);
    QVERIFY(popup->isHidden());
    QCOMPARE(page.settingsButton->value, 0.0);
    pressButton(page.settingsButton);
    QVERIFY(popup->isVisible());
    const QRect canvas = page.camArea->geometry();
    // The canvas has the same geometry before and after, which alone would not show that the page
    // reacted; the logged line does. The collector starts just before the press to catch it.
    DebugCollector log;
    pressButton(popup->closeButton);
    QVERIFY(popup->isHidden());
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("KProject::projectSettingsUpdated()")));
    QCOMPARE(page.settingsButton->value, 0.0);
    QCOMPARE(page.camArea->geometry(), canvas);
}

void TstProjectSettings::factoryProfileKeepsTheValues()
{
    // The factory profile's kerf 0.75 comes from its "cnc-config.xml"; the operator's variables
    // have no item for the values: the first save makes it there.
    ImportRig rig(QByteArray(), QStringLiteral("default"));
    QVERIFY(!rig.core->getItem(ImportItem));
    QCOMPARE(rig.core->importKerf(), 0.75);
    // Kept outside the block, because it is compared with what the restarted core reads.
    double lead = 0.0;
    {
        // The block ends the page before restart() destroys the core object under it.
        SettingsHost host;
        KProjectSettings *popup = host.open();
        // Two steps from 0.75 give 0.755 and then 0.76, with the page settled after each.
        pressButton(popup->kerfPlusButton);
        QVERIFY(pageSettled(*host.page));
        pressButton(popup->kerfPlusButton);
        QVERIFY(pageSettled(*host.page));
        QCOMPARE(popup->kerfDisplay->text(), QStringLiteral("0.760"));
        KXmlItem *item = rig.core->getItem(ImportItem);
        QVERIFY(item);
        QCOMPARE(item->attribute(QStringLiteral("kerf")).toDouble(), 0.76);
        // The first save of a kerf writes the lead size as well, although no lead was edited yet.
        // The item pointer is used again after the hide, so later saves have to update this same
        // item.
        QCOMPARE(item->attribute(QStringLiteral("lead_size")).toDouble(),
                 double(rig.core->hpgl_lead_size));
        pressButton(popup->leadPlusButton);
        QVERIFY(pageSettled(*host.page));
        lead = rig.core->importLeadSize();
        pressButton(popup->leadLineButton);
        typeInto(popup->overcutDisplay, QStringLiteral("7"));
        pressButton(popup->internalButton);
        QVERIFY(pageSettled(*host.page));
        // The hide writes the style, overcut and side.
        pressButton(popup->closeButton);
        QVERIFY(popup->isHidden());
        QCOMPARE(item->attribute(QStringLiteral("lead_style")), QStringLiteral("2"));
        QCOMPARE(item->attribute(QStringLiteral("overcut_size")), QStringLiteral("7"));
        QCOMPARE(item->attribute(QStringLiteral("kerf_side")), QStringLiteral("1"));
    }
    // What the next start reads of the profile on disk.
    restart(rig);
    QCOMPARE(rig.core->importKerf(), 0.76);
    QCOMPARE(rig.core->importLeadSize(), lead);
    QCOMPARE(rig.core->importLeadStyle(), 2);
    QCOMPARE(rig.core->importOvercutSize(), 7);
    KXmlItem *item = rig.core->getItem(ImportItem);
    QVERIFY(item);
    QCOMPARE(item->attribute(QStringLiteral("kerf_side")), QStringLiteral("1"));
    // The inside kerf side too.
    QCOMPARE(rig.core->getIVariable(8751), 1);
    QCOMPARE(rig.core->internalMode(), 1);
}

void TstProjectSettings::loadRefreshesTheOpenPopup()
{
    ImportRig rig;
    const QString path = rig.job(QStringLiteral("settings.ucam"));
    QList<KSequencePart *> noSequence;
    // The lead length comes first and the kerf second, as the checks below show. The two numbers
    // differ, so a swap would be noticed.
    QVERIFY(KCamProjectFile::writeFile(
        path, KCamProjectFile::toBytes(KCamProjectFile::projectObject(2.5, 0.4, {}, &noSequence))));
    SettingsHost host;
    // Values unlike those in the file, set before opening, so that the popup first shows 0.100 and
    // the later 0.400 can only come from the load.
    rig.core->hpgl_kerf = 0.1;
    rig.core->hpgl_lead_size = 1.0;
    KProjectSettings *popup = host.open();
    QCOMPARE(popup->kerfDisplay->text(), QStringLiteral("0.100"));
    host.page->loadJProject(path);
    QVERIFY(pageSettled(*host.page));
    QCOMPARE(double(rig.core->hpgl_kerf), 0.4);
    QCOMPARE(popup->kerfDisplay->text(), QStringLiteral("0.400"));
    QCOMPARE(popup->leadDisplay->text(), QStringLiteral("2.500"));
    // The popup holds its numbers apart from the texts in its fields, so both have to follow a
    // load made while it is open.
    QCOMPARE(popup->kerf, 0.4);
    QCOMPARE(popup->leadLength, 2.5);
}

ZEL_TEST(TstProjectSettings)
#include "tst_ucam_settings.moc"
