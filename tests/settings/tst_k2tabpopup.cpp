// The popup messages page "Popup Messages" over a profile of its own: what every show loads
// from the "cnc-popup-message-" items into the rows (position parts, the watched variable
// without its prefix, numbers the page cannot hold left alone), what accept writes and in which
// order, that it replaces every popup item the page lists, that leaving or undo brings the
// profile's rows back, accept on a page not on screen, and a popup written here opened and
// closed through its G-variable with the texts typed.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <screen/kpopupmessage.h>
#include <screen/s2label.h>
#include <screen/zelscreenengine.h>
#include <settings/k2tabpopup.h>
#include <settings/k2tabpopupitem.h>
#include <settings/zelconnectionitem.h>
#include <support/plainscreenpages.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

using PopupRig = ShownPageRigOf<K2TabPopup, SettingsPageCore>;

// Both texts go into one arg() call, which fills the two places in a single pass, so a percent
// sign in the attributes is not taken for a place marker. Nothing is escaped: the attributes must
// already be valid XML.
QByteArray popupElement(const QString &name, const QString &attributes)
{
    return QStringLiteral("<value name=\"%1\" %2>0</value>\n").arg(name, attributes).toUtf8();
}

// "number|X|Y|header|variable" of every row, as shown.
QStringList shownPopups(const K2TabPopup *page)
{
    // The number comes from the spin box and the rest from the edits as they stand. A row with
    // only a number therefore reads "21||||": four bars, with nothing after any of them.
    QStringList out;
    for (const K2TabPopupItem *row : page->rows)
        out << QStringList{QString::number(row->number->value()), row->positionX->text(),
                           row->positionY->text(), row->header->text(), row->variable->text()}
                   .join(QLatin1Char('|'));
    return out;
}

// The names of the popup items of the profile, in document order.
QStringList storedPopupNames(ZelCNC &core)
{
    // Reads the profile rather than the page, so a test can tell what accept stored from what the
    // rows merely show. A number stored twice would appear twice here.
    QStringList out;
    for (KXmlItem *item : KRowList::allItems(core)) {
        const QString name = item->attribute(QStringLiteral("name"));
        if (name.contains(QLatin1String("cnc-popup-message-")))
            out << name;
    }
    return out;
}

// "name=value" of the item's attributes after its name, in order.
QStringList popupAttributes(ZelCNC &core, int n)
{
    // The values are taken as stored, blanks included, so the comparisons also cover what accept
    // trims and what it leaves.
    QStringList out;
    KXmlItem *item = core.getItem(K2TabPopup::itemName(n));
    if (!item)
        return {QStringLiteral("<no item>")};
    // An item without further attributes gives an empty list, which is why a missing item has to
    // answer with a text of its own above.
    for (const QXmlStreamAttribute &a : qAsConst(item->Attributes))
        if (a.name() != QLatin1String("name"))
            out << a.name().toString() + QLatin1Char('=') + a.value().toString();
    return out;
}

// The screen engine as the core object's screens, with a work screen of 1000 x 700, and the
// connection class as the popups' wiring; the popup table emptied at the end.
struct InstalledPopupScreens {
    // The neighbours and the factories are process-wide, so the constructor keeps what was
    // installed before and the destructor puts it back. An instance must outlive the core and the
    // page that use the engine: declare it ahead of the rig.
    InstalledPopupScreens()
    {
        previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
        work.widget->resize(1000, 700);
        engine.setWorkView(&work);
        ZelHelperFactories factories = zelHelperFactories();
        // The lambda captures nothing and swaps the order of its arguments: the factory is called
        // with the core first, the constructor takes the item first.
        factories.connectionItem = [](ZelCNC *core, KXmlItem *item) -> ZelConnectionItemBase * {
            return new ZelConnectionItem(item, core);
        };
        previousFactories = setZelHelperFactories(factories);
    }
    ~InstalledPopupScreens()
    {
        // The loop variable is a reference to the table's own pointer, so setting it to null
        // empties the slot and no later test finds a deleted popup. This runs while the engine and
        // the work screen still exist, since members are destroyed only after the destructor's
        // body.
        for (QWidget *&popup : PopupMBox) {
            delete popup;
            popup = nullptr;
        }
        engine.setWorkView(nullptr);
        setZelGuiNeighbours(previous);
        setZelHelperFactories(previousFactories);
    }
    // The cast is unchecked and relies on the table holding nothing but KPopupMessage objects. An
    // empty slot comes back as null, which the tests use to see that a popup is gone.
    KPopupMessage *popup(int n) const { return static_cast<KPopupMessage *>(PopupMBox[n]); }

    ZelScreenEngine engine;
    PlainScreenPage work;
    ZelGuiNeighbours previous;
    ZelHelperFactories previousFactories;
};

} // namespace

// Each test builds its own rig, so no rows or profile items carry over from one to the next. Only
// the last test opens popups, and so only it installs the screens.
class TstK2TabPopup : public QObject
{
    Q_OBJECT

private slots:
    void itemsLoadIntoRows_data();
    void itemsLoadIntoRows();
    void acceptWritesTheAttributesInOrder();
    void sameNumberTwiceWritesTheLaterRow();
    void acceptReplacesEveryListedItem();
    void leavingOrUndoRestoresTheProfile();
    void notOnScreenAcceptChangesNothing();
    void writtenPopupOpensThroughItsVariable_data();
    void writtenPopupOpensThroughItsVariable();
};

void TstK2TabPopup::itemsLoadIntoRows_data()
{
    // The third column is the one row expected in the form of shownPopups; an empty text there
    // means that the page shows no row at all.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("position and variable")
        << "cnc-popup-message-5" << "position=\"120;80\" header=\"Door open\" dest=\"cnc-gvariable-500\""
        << "5|120|80|Door open|500";
    // A position counts only when exactly two parts are left after the empty ones are dropped.
    // "10;" leaves one, so both boxes stay empty, while ";;40;;60;" below leaves 40 and 60.
    QTest::newRow("one position part") << "cnc-popup-message-21" << "position=\"10;\" dest=\"\""
                                       << "21||||";
    QTest::newRow("empty parts dropped") << "cnc-popup-message-22" << "position=\";;40;;60;\""
                                         << "22|40|60||";
    QTest::newRow("three parts") << "cnc-popup-message-24" << "position=\"1;2;3\"" << "24||||";
    // The prefix is cut off even when no number follows it, so the variable box is empty.
    QTest::newRow("bare prefix in dest") << "cnc-popup-message-64" << "dest=\"cnc-gvariable-\""
                                         << "64||||";
    QTest::newRow("99") << "cnc-popup-message-99" << "header=\"%s %n\"" << "99|||%s %n|";
    QTest::newRow("not a number") << "cnc-popup-message-abc" << "header=\"x\"" << "";
    QTest::newRow("beyond the field") << "cnc-popup-message-150" << "header=\"x\"" << "";
    QTest::newRow("negative") << "cnc-popup-message--1" << "header=\"x\"" << "";
}

void TstK2TabPopup::itemsLoadIntoRows()
{
    QFETCH(QString, name);
    QFETCH(QString, attributes);
    QFETCH(QString, shown);
    PopupRig rig(popupElement(name, attributes));
    K2TabPopup *page = rig.show();
    // The empty text must become an empty list here: a list holding one empty text would stand for
    // one row and never match a page without rows.
    QCOMPARE(shownPopups(page), shown.isEmpty() ? QStringList() : QStringList{shown});
    // An item the page does not show is not removed by an accept.
    page->accept();
    // This holds for both kinds of item: a shown one is written back under its own number without
    // a duplicate, and one that is not shown is left in place.
    QCOMPARE(storedPopupNames(*rig.core), QStringList{name});
}

void TstK2TabPopup::acceptWritesTheAttributesInOrder()
{
    PopupRig rig;
    K2TabPopup *page = rig.show();
    QVERIFY(page->rows.isEmpty());
    QTest::mouseClick(page->addButton, Qt::LeftButton);
    QCOMPARE(page->rows.size(), 1);
    K2TabPopupItem *row = page->rows.at(0);
    row->number->setValue(7);
    // The blanks around the typed texts test each field's own treatment. X and K lose them, the
    // header and the button image keep them, and the button action also has its inner run reduced,
    // so " numbered  3 " is stored as "numbered 3".
    row->positionX->setText(QStringLiteral(" 10 "));
    row->header->setText(QStringLiteral(" Torch  collision "));
    row->message->setText(QStringLiteral("Height %f mm"));
    row->footer->setText(QStringLiteral("Press to go on"));
    row->k->setText(QStringLiteral(" 0.1 "));
    // The three widths, and likewise the heights and font sizes, get different numbers, so two
    // fields written under each other's names would fail the comparison.
    row->headerWidth->setText(QStringLiteral("280"));
    row->messageWidth->setText(QStringLiteral("281"));
    row->footerWidth->setText(QStringLiteral("282"));
    row->headerHeight->setText(QStringLiteral("40"));
    row->footerHeight->setText(QStringLiteral("41"));
    row->messageHeight->setText(QStringLiteral("42"));
    row->headerFontSize->setText(QStringLiteral("18"));
    row->footerFontSize->setText(QStringLiteral("12"));
    row->messageFontSize->setText(QStringLiteral("14"));
    row->buttonImage->setText(QStringLiteral(" check/ok"));
    row->buttonWidth->setText(QStringLiteral("60"));
    row->buttonHeight->setText(QStringLiteral("50"));
    row->buttonAction->setText(QStringLiteral(" numbered  3 "));
    row->popupWidth->setText(QStringLiteral("320"));
    row->popupHeight->setText(QStringLiteral("240"));
    row->timeout->setText(QStringLiteral("5"));
    page->accept();
    // The whole list is compared, so order counts as well as content. Empty fields still leave
    // their fixed parts: with no Y the position is "10;", and with no variable dest is the bare
    // prefix.
    QCOMPARE(popupAttributes(*rig.core, 7),
             (QStringList{"position=10;", "header= Torch  collision ", "message=Height %f mm",
                          "footer=Press to go on", "K=0.1", "headerWidth=280",
                          "messageWidth=281", "footerWidth=282", "headerHeight=40",
                          "footerHeight=41", "messageHeight=42", "headerFontSize=18",
                          "footerFontSize=12", "fontSize=14", "buttonImage= check/ok",
                          "buttonWidth=60", "buttonHeight=50", "buttonAction=numbered 3",
                          "width=320", "height=240", "timeout=5", "dest=cnc-gvariable-"}));

    // A variable typed with blanks, and both position parts.
    row->variable->setText(QStringLiteral(" 500 "));
    // The row pointer from before the first accept is still used here, so accept must leave the
    // row's widgets alive.
    row->positionY->setText(QStringLiteral("30"));
    page->accept();
    const QStringList written = popupAttributes(*rig.core, 7);
    QCOMPARE(written.first(), QStringLiteral("position=10;30"));
    QCOMPARE(written.last(), QStringLiteral("dest=cnc-gvariable-500"));
    QCOMPARE(storedPopupNames(*rig.core), QStringList{"cnc-popup-message-7"});
}

void TstK2TabPopup::sameNumberTwiceWritesTheLaterRow()
{
    PopupRig rig;
    K2TabPopup *page = rig.show();
    page->addHItem();
    page->addHItem();
    for (int r = 0; r < 2; ++r) {
        page->rows.at(r)->number->setValue(5);
        page->rows.at(r)->header->setText(r ? QStringLiteral("second") : QStringLiteral("first"));
    }
    // Only the first row gets a timeout. The empty one expected below shows that the later row
    // replaces the whole item instead of being merged into it.
    page->rows.at(0)->timeout->setText(QStringLiteral("9"));
    page->accept();
    QCOMPARE(storedPopupNames(*rig.core), QStringList{"cnc-popup-message-5"});
    const QStringList written = popupAttributes(*rig.core, 5);
    QVERIFY(written.contains(QStringLiteral("header=second")));
    QVERIFY(written.contains(QStringLiteral("timeout=")));
}

void TstK2TabPopup::acceptReplacesEveryListedItem()
{
    // Numbers beyond 79 and beyond 63: written, shown again, and gone when deleted.
    PopupRig rig(popupElement("cnc-popup-message-85", "header=\"old 85\"") +
                 popupElement("cnc-popup-message-3", "header=\"old 3\""));
    K2TabPopup *page = rig.show();
    // Rows follow the order of the items in the profile, not their numbers: 85 stands before 3.
    QCOMPARE(shownPopups(page), (QStringList{"85|||old 85|", "3|||old 3|"}));
    // Renumbering a row moves its item: after accept the profile has 64 and no longer 3, and the
    // header "old 3" goes along.
    page->rows.at(1)->number->setValue(64);
    page->addHItem();
    page->rows.at(2)->number->setValue(99);
    page->rows.at(2)->header->setText(QStringLiteral("ninety-nine"));
    page->accept();
    QCOMPARE(storedPopupNames(*rig.core),
             (QStringList{"cnc-popup-message-85", "cnc-popup-message-64", "cnc-popup-message-99"}));

    rig.reloadAndShow();
    // The page is fetched again after the reload, and the old pointer and its rows are not used
    // any more.
    page = rig.page;
    QCOMPARE(shownPopups(page), (QStringList{"85|||old 85|", "64|||old 3|", "99|||ninety-nine|"}));
    // The row to remove is named by its remove button. Its item 85 stays in the profile until
    // accept.
    page->removeHItem(page->rows.at(0)->removeButton);
    page->accept();
    QCOMPARE(storedPopupNames(*rig.core),
             (QStringList{"cnc-popup-message-64", "cnc-popup-message-99"}));
}

void TstK2TabPopup::leavingOrUndoRestoresTheProfile()
{
    PopupRig rig(popupElement("cnc-popup-message-12", "header=\"Coolant low\" position=\"5;6\""));
    K2TabPopup *page = rig.show();
    const QStringList loaded{"12|5|6|Coolant low|"};
    QCOMPARE(shownPopups(page), loaded);

    page->rows.at(0)->header->setText(QStringLiteral("edited"));
    page->addHItem();
    // Showing the page again loads the rows afresh, so both the edited header and the added row
    // are dropped without an accept.
    rig.parent->hide();
    rig.parent->show();
    QCOMPARE(shownPopups(page), loaded);

    // The row is looked up anew after the reload, not kept from before it.
    QTest::mouseClick(page->rows.at(0)->removeButton, Qt::LeftButton);
    QVERIFY(page->rows.isEmpty());
    QTest::mouseClick(page->undoButton, Qt::LeftButton);
    QCOMPARE(shownPopups(page), loaded);
}

void TstK2TabPopup::notOnScreenAcceptChangesNothing()
{
    const QByteArray stored = popupElement("cnc-popup-message-12", "header=\"Coolant low\"");
    {
        // This page was never shown and has loaded no rows. If accept worked here, it would have
        // nothing to write back for item 12.
        PopupRig rig(stored);
        K2TabPopup page(nullptr, rig.core.get());
        page.accept();
        QCOMPARE(popupAttributes(*rig.core, 12), QStringList{"header=Coolant low"});
    }
    PopupRig rig(stored);
    K2TabPopup *page = rig.show();
    // The second case has a loaded and edited row: with the page hidden, the new number 13 must
    // not reach the profile.
    page->rows.at(0)->number->setValue(13);
    rig.parent->hide();
    page->accept();
    QCOMPARE(storedPopupNames(*rig.core), QStringList{"cnc-popup-message-12"});
    QCOMPARE(popupAttributes(*rig.core, 12), QStringList{"header=Coolant low"});
}

void TstK2TabPopup::writtenPopupOpensThroughItsVariable_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Hello" << "Hello";
    // G-variable 500 holds 3, shown times K = 2.
    QTest::newRow("integer value") << "Spindle %d" << "Spindle 6";
    QTest::newRow("real value") << "%f mm" << "6.000000 mm";
    // Conversions the popup supplies no value for show as typed.
    QTest::newRow("text and count conversions") << "%s and %n" << "%s and %n";
}

void TstK2TabPopup::writtenPopupOpensThroughItsVariable()
{
    QFETCH(QString, header);
    QFETCH(QString, shown);
    // Declared before the rig, so the rig with its core and page is destroyed first, while the
    // screens are still installed.
    InstalledPopupScreens screens;
    PopupRig rig;
    rig.core->notReady = false;
    rig.core->setNotConfigured(false);
    // The shown number is this value times the row's K: 3 x 2 = 6, which %d prints as "6" and %f
    // as "6.000000".
    rig.core->setGVariable(500, 3);
    K2TabPopup *page = rig.show();
    page->addHItem();
    K2TabPopupItem *row = page->rows.at(0);
    row->number->setValue(5);
    row->header->setText(header);
    row->variable->setText(QStringLiteral("500"));
    row->k->setText(QStringLiteral("2"));
    page->accept();

    // Popup 5 is opened by setting G-variable 9105 to 1 and closed by setting it to 0. Variable
    // 500 only supplies the number in its text.
    rig.core->setGVariable(9105, 1);
    KPopupMessage *popup = screens.popup(5);
    QVERIFY(popup);
    // isVisibleTo asks whether the popup would be seen if the work screen were shown, so the check
    // does not depend on that screen being on display.
    QVERIFY(popup->isVisibleTo(screens.work.widget.get()));
    QCOMPARE(popup->headerLabel()->text(), shown);
    // No message was typed, so its label is hidden rather than shown empty.
    QVERIFY(popup->messageLabel()->isHidden());
    rig.core->setGVariable(9105, 0);
    QVERIFY(popup->isHidden());
    // The popup is hidden at once, but its slot in the table may empty only later, so the check
    // runs the event loop until it does.
    QTRY_VERIFY(!screens.popup(5));
}

ZEL_TEST(TstK2TabPopup)
#include "tst_k2tabpopup.moc"
