// The toolpath colours page "Visualisation Colors": what a profile without colour items shows
// and puts in force, the stored rows read back (bad colours, widths and ids among them, more
// than a hundred rows), what accept writes, removes and rebuilds, the delete button, and the
// page's end leaving the colour table in place.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <screen/ksvgbutton.h>
#include <screen/kvisualisationcolor.h>
#include <settings/k2tabvisualisationcolors.h>
#include <settings/kcolorlabel.h>
#include <settings/visualisationcolorline.h>
#include <support/colortablescope.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QLineEdit>
#include <QXmlStreamReader>
#include <QPointer>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace
{

struct ColorsPageRig : SettingsPageRigOf<SettingsPageCore> {
    explicit ColorsPageRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<SettingsPageCore>(items, RigHome::Temporary)
    {
    }
    // Builds a new page each time, which destroys the one from an earlier call together with its
    // parent. The rows are filled when the page is shown, so items and builder's entries must be
    // in place before this call.
    K2TabVisualisationColors *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1200, 800);
        page = new K2TabVisualisationColors(parent.get());
        page->resize(1200, 800);
        parent->show();
        return page;
    }
    // Owns the page. As a member of the derived rig it is destroyed before the base part, so the
    // page goes while the core it works on still exists.
    std::unique_ptr<QWidget> parent;
    K2TabVisualisationColors *page = nullptr;
};

// The position n goes into the item's name, while the id is one of the attributes; the two need
// not agree. The attributes are pasted in as they are, so they must already be valid XML.
QByteArray visColorItem(int n, const QByteArray &attributes)
{
    return "<value name=\"cnc-visualisation-color-" + QByteArray::number(n) + "\" " + attributes +
           ">0</value>";
}

// A stored tool row at position n with id `id`, tool `tool` and colour `colour`.
QByteArray toolItem(int n, int id, const QByteArray &tool, const QByteArray &colour)
{
    // The highlight #ff00ff, the widths 2 and 4, the alpha 200 and the ctype 2 are the same for
    // every row built here. Tests that expect these values take them from this place.
    return visColorItem(n, "id=\"" + QByteArray::number(id) + "\" tool=\"" + tool +
                            "\" color0=\"" + colour +
                            "\" color1=\"#ff00ff\" width0=\"2\" width1=\"4\" alfa0=\"200\" "
                            "ctype=\"2\"");
}

// The row as "text|colour|width|alpha|highlight|highlight width", "-" where it has no control.
QString rowText(const VisualisationColorLine *row)
{
    // Rows lack some controls, and a null pointer gives "-". The background row, with only a text
    // and a colour, reads "Background|#008080|-|-|-|-".
    const auto spin = [](const QSpinBox *s) { return s ? QString::number(s->value()) : "-"; };
    return QStringList{row->text ? row->text->text() : "-",
                       row->color ? row->color->text() : "-",
                       spin(row->width),
                       spin(row->alpha),
                       row->colorH ? row->colorH->text() : "-",
                       spin(row->widthH)}
        .join(QLatin1Char('|'));
}

// Names come in stored order, ending at the first empty one. Comparing the whole list therefore
// checks the order and also that no further attribute was written. The item must not be null.
QStringList attributeNames(const KXmlItem *item)
{
    QStringList names;
    for (int n = 0; !item->attributeNameByNumber(n).isEmpty(); ++n)
        names << item->attributeNameByNumber(n);
    return names;
}

} // namespace

// The page fills a global colour table (Colors, VisColorBg and the others). Tests that touch it
// therefore begin with a ColorTableScope, declared ahead of the rig so that it ends last, after
// the page is gone. Row positions run through all of them: 0 to 5 are the fixed rows and tool rows
// start at 6.
class TstK2TabVisualisationColors : public QObject
{
    Q_OBJECT

private slots:
    void profileWithoutColorItems();
    void storedRows_data();
    void storedRows();
    void manyStoredRowsAreAllKept();
    void buildersRowsAreRead();
    void factoryProfilesKeepTheirLook_data();
    void factoryProfilesKeepTheirLook();
    void acceptWritesRowsAndRebuilds();
    void deletingEveryToolRowBringsToolOneBack();
    void deleteButtonRemovesTheRowLater();
    void acceptWhileHiddenChangesNothing();
    void pageEndLeavesTheTable();
    void startColoursHoldUntilThePageFills();
    void rowWithoutItsOptionalWidgetLeavesNoChild();
};

void TstK2TabVisualisationColors::profileWithoutColorItems()
{
    ColorTableScope scope;
    ColorsPageRig rig;
    LogCapture log;
    K2TabVisualisationColors *page = rig.show();
    QStringList shown;
    for (const VisualisationColorLine *row : page->rows)
        shown << rowText(row);
    // Six fixed rows, and one row for tool 1 that is added because the profile has no tool row.
    QCOMPARE(shown, (QStringList{"Background|#008080|-|-|-|-", "Fill|#808080|-|0|-|-",
                                 "Rapid (G0)|#a0a0a0|-|0|-|-", "Ruler|#a0a0a0|-|-|-|-",
                                 "Ruler Background|#a0a0a0|-|-|-|-",
                                 "Background Highlight|#008080|-|-|-|-",
                                 "1|#000000|1|255|#008080|3"}));
    // The message appears once for each stored row whose id belongs to no fixed row. Nothing is
    // stored here, so it must not appear.
    QCOMPARE(log.count(QStringLiteral("not found color####")), 0);
    // In force: both alphas 0, so fill and rapid moves are fully transparent.
    QCOMPARE(QColor(VisColorBg), QColor(0, 128, 128));
    QCOMPARE(QColor(VisColorFill), QColor(128, 128, 128, 0));
    QCOMPARE(QColor(VisColorG0), QColor(160, 160, 160, 0));
    QCOMPARE(QColor(RulerColor), QColor(160, 160, 160));
    QCOMPARE(QColor(RulerBgColor), QColor(160, 160, 160));
    QCOMPARE(QColor(VisColorBgHighlight), QColor(0, 128, 128));
    QCOMPARE(Colors.size(), 1);
    // The width is handed back through w. Starting from 7, which no row uses, shows that the
    // lookup really sets it, here to the row's 1 and then to the highlight's 3.
    double w = 7;
    QCOMPARE(getColor2D(1, w), Colors.first());
    QCOMPARE(QColor(*Colors.first()), QColor(0, 0, 0));
    QCOMPARE(w, 1.0);
    QCOMPARE(getColorH2D(1, w)->name(), QStringLiteral("#008080"));
    QCOMPARE(w, 3.0);
    QCOMPARE(getColor3D(1), Colors.first()->rgba);
}

// One stored tool row (position 6) and what the page's seventh row shows from it.
void TstK2TabVisualisationColors::storedRows_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("toolNumber");
    // The common rest of a row, so that a case built with it varies only the tool or the colour.
    const QByteArray tail = " color1=\"#ff00ff\" width0=\"2\" width1=\"4\" alfa0=\"200\"";
    // The colour is shown in lower case, whatever case it was stored in.
    QTest::newRow("whole row") << "id=\"40\" tool=\"3\" color0=\"#12AB34\"" + tail
                               << "3|#12ab34|2|200|#ff00ff|4" << 3;
    // A colour that does not read leaves the new row's own colour.
    for (const char *bad : {"", "#12", "#gggggg"})
        QTest::addRow("colour \"%s\"", bad)
            << "id=\"40\" tool=\"3\" color0=\"" + QByteArray(bad) + "\"" + tail
            << "3|#808000|2|200|#ff00ff|4" << 3;
    // Colours are not limited to the # form: a name Qt knows is read and shown as its hex value.
    QTest::newRow("colour name") << "id=\"40\" tool=\"3\" color0=\"red\"" + tail
                                 << "3|#ff0000|2|200|#ff00ff|4" << 3;
    // Widths are held to 0 to 255, so -5 becomes 0 and 300 becomes 255. The absent alpha gives 255
    // and the absent highlight colour #008080.
    QTest::newRow("widths out of range")
        << QByteArray("id=\"40\" tool=\"3\" color0=\"#000080\" width0=\"-5\" width1=\"300\"")
        << "3|#000080|0|255|#008080|255" << 3;
    // A missing highlight width reads as 1 here, not as the 3 of the tool 1 row that the page adds
    // by itself.
    QTest::newRow("no widths, no alpha, no highlight")
        << QByteArray("id=\"40\" tool=\"12\" color0=\"#000080\"") << "12|#000080|1|255|#008080|1"
        << 12;
    // The text is kept as typed, and -2 takes the place of the tool number.
    QTest::newRow("tool not a number") << "id=\"40\" tool=\"T4\" color0=\"#000080\"" + tail
                                       << "T4|#000080|2|200|#ff00ff|4" << -2;
}

void TstK2TabVisualisationColors::storedRows()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QString, shown);
    QFETCH(int, toolNumber);
    ColorTableScope scope;
    // Position 7's id does not read: that item is passed over.
    ColorsPageRig rig(visColorItem(0, "id=\"0\" tool=\"Background\" color0=\"#102030\"") +
                      visColorItem(6, attributes) + visColorItem(7, "id=\"x\" tool=\"9\""));
    // Must exist before the page is shown, since the messages come while the stored rows are
    // loaded.
    LogCapture log;
    K2TabVisualisationColors *page = rig.show();
    // Six fixed rows and the one from position 6; the item with the id "x" adds none.
    QCOMPARE(page->rows.size(), 7);
    // An item with a fixed row's id changes that row in place instead of adding another.
    QCOMPARE(page->rows.at(0)->color->text(), QStringLiteral("#102030"));
    QCOMPARE(rowText(page->rows.at(6)), shown);
    QCOMPARE(page->rows.at(6)->toolNumber, toolNumber);
    // The row keeps the id it was stored with, 40, although it stands at position 6.
    QCOMPARE(page->rows.at(6)->rowKind, 40);
    QCOMPARE(log.count(QStringLiteral("not found color#### 40")), 1);
    QCOMPARE(Colors.size(), 1);
    // The table entry takes over the row's number, also the -2 of a text that is no number.
    QCOMPARE(Colors.first()->code, toolNumber);
}

// Rows past position 99 are read back and, once deleted, their items go.
void TstK2TabVisualisationColors::manyStoredRowsAreAllKept()
{
    ColorTableScope scope;
    QByteArray items;
    // Positions 6 to 149 give 144 rows. The tool is the position modulo 100, so tools 6 to 49
    // occur twice.
    for (int n = 6; n < 150; ++n)
        items += toolItem(n, n, QByteArray::number(n % 100), "#204060");
    ColorsPageRig rig(items);
    LogCapture log;
    K2TabVisualisationColors *page = rig.show();
    QCOMPARE(page->rows.size(), 150);
    // One message for each of the 144 tool rows, none for the fixed ones.
    QCOMPARE(log.count(QStringLiteral("not found color####")), 144);
    QCOMPARE(page->rows.at(120)->text->text(), QStringLiteral("20"));
    // Rows with the same tool are not merged: each has an entry of its own.
    QCOMPARE(Colors.size(), 144);

    // Takes away the rows at positions 149 and 148, so 147 is the last one that accept may keep.
    for (int n = 0; n < 2; ++n)
        page->delColor(page->rows.last()->del);
    page->accept();
    QCOMPARE(rig.attribute("cnc-visualisation-color-147", "tool"), QStringLiteral("47"));
    QCOMPARE(rig.attribute("cnc-visualisation-color-148", "id"), QStringLiteral("<no item>"));
    QCOMPARE(rig.attribute("cnc-visualisation-color-149", "id"), QStringLiteral("<no item>"));
    rig.reload();
    rig.show();
    // Six fixed rows and 142 tool rows, read from the saved profile by a new page.
    QCOMPARE(rig.page->rows.size(), 148);
}

// Rows the operator has not stored come from the machine builder's file: the factory profiles
// keep their rulers' colours there.
void TstK2TabVisualisationColors::buildersRowsAreRead()
{
    ColorTableScope scope;
    // Position 4 is stored by the operator and also given in the builder's list below, while
    // position 3 is only in the builder's.
    ColorsPageRig rig(visColorItem(4, "id=\"1002\" tool=\"Ruler Background\" color0=\"#102030\""));
    for (const char *row : {"3;1001;#eeeeec", "4;1002;#2e3436"}) {
        // The fields are position, id and colour: "3;1001;#eeeeec" becomes the item
        // cnc-visualisation-color-3 with the id 1001.
        const QStringList f = QString::fromLatin1(row).split(QLatin1Char(';'));
        KXmlItem config;
        config.Tag = QStringLiteral("value");
        config.setAttribute(QStringLiteral("name"), "cnc-visualisation-color-" + f.at(0));
        config.setAttribute(QStringLiteral("id"), f.at(1));
        config.setAttribute(QStringLiteral("color0"), f.at(2));
        rig.core->configItems.append(config);
    }
    K2TabVisualisationColors *page = rig.show();
    QCOMPARE(page->rows.at(3)->color->text(), QStringLiteral("#eeeeec"));
    // The operator's colour wins over the builder's #2e3436 for the same position.
    QCOMPARE(page->rows.at(4)->color->text(), QStringLiteral("#102030"));
    QCOMPARE(QColor(RulerColor), QColor(0xee, 0xee, 0xec));
    QCOMPARE(QColor(RulerBgColor), QColor(0x10, 0x20, 0x30));
}

// The factory profiles name every colour the page puts in force, so the work screen keeps its
// dark ground, green tool path and orange trace once the settings window exists.
void TstK2TabVisualisationColors::factoryProfilesKeepTheirLook_data()
{
    QTest::addColumn<QString>("profile");
    for (const char *profile : {"default", "camera", "tube"})
        QTest::newRow(profile) << QString::fromLatin1(profile);
}

void TstK2TabVisualisationColors::factoryProfilesKeepTheirLook()
{
    QFETCH(QString, profile);
    ColorTableScope scope;
    ColorsPageRig rig;
    QFile file(QStringLiteral(ZEL_TEST_DATA "/../../../resources/profiles/") + profile +
               QStringLiteral("/cnc-config.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int rows = 0;
    while (!xml.atEnd()) {
        // Everything but the start tags of colour items is passed over; the name attribute
        // decides, not the tag.
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            !xml.attributes().value(QStringLiteral("name")).startsWith(
                QLatin1String("cnc-visualisation-color-")))
            continue;
        KXmlItem config;
        config.Tag = xml.name().toString();
        config.setAttributes(xml.attributes());
        // The rows go in as the builder's entries, with nothing stored by the operator, as on a
        // machine whose colours were never saved.
        rig.core->configItems.append(config);
        ++rows;
    }
    // The reader also reports its end after a parse error, so without this check a broken file
    // would just look like one with fewer rows.
    QVERIFY(!xml.hasError());
    // The six fixed colours and one tool row. If one were missing, the page would put its own
    // default in force for it.
    QCOMPARE(rows, 7);
    rig.show();
    QCOMPARE(QColor(VisColorBg), QColor(24, 28, 36));
    QCOMPARE(QColor(VisColorFill), QColor(0, 150, 255, 64));
    QCOMPARE(QColor(VisColorG0), QColor(150, 150, 150, 255));
    QCOMPARE(QColor(RulerColor), QColor(0xee, 0xee, 0xec));
    QCOMPARE(QColor(RulerBgColor), QColor(0x2e, 0x34, 0x36));
    QCOMPARE(QColor(VisColorBgHighlight), QColor(40, 48, 62));
    double w = 0;
    QCOMPARE(getColor2D(1, w)->name(), QStringLiteral("#00e600"));
    QCOMPARE(w, 1.0);
    QCOMPARE(getColorH2D(1, w)->name(), QStringLiteral("#ffa000"));
    QCOMPARE(w, 1.0);
}

void TstK2TabVisualisationColors::acceptWritesRowsAndRebuilds()
{
    ColorTableScope scope;
    // Fill and rapid moves get alphas that can be told apart, and the tool rows get ids 40 to 42
    // that differ from their positions 6 to 8.
    ColorsPageRig rig(visColorItem(1, "id=\"1\" tool=\"Fill\" color0=\"#808080\" alfa0=\"255\"") +
                      visColorItem(2, "id=\"2\" tool=\"Rapid (G0)\" color0=\"#ffffff\" alfa0=\"128\"") +
                      toolItem(6, 40, "3", "#ff0000") + toolItem(7, 41, "5", "#00ff00") +
                      toolItem(8, 42, "7", "#0000ff"));
    K2TabVisualisationColors *page = rig.show();
    QCOMPARE(page->rows.size(), 9);
    // Removes the row of tool 7 from the page; its item stays in the profile until accept.
    page->delColor(page->rows.at(8)->del);
    // The spaces must not reach the profile or the lookup: the item gets "5", and getColor2D finds
    // the row under tool 5.
    page->rows.at(7)->text->setText(QStringLiteral("  5 "));
    page->rows.at(7)->width->setValue(6);
    page->accept();

    // No item existed at position 0, so accept has to create it from the default the page shows.
    const KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-visualisation-color-0"));
    QVERIFY(item);
    // Only what the row has controls for is written: the background has no alpha, no widths and no
    // highlight, while the fill row below also has alfa0.
    QCOMPARE(attributeNames(item),
             (QStringList{"name", "id", "tool", "color0", "ctype"}));
    QCOMPARE(item->attribute("color0"), QStringLiteral("#008080"));
    QCOMPARE(item->attribute("tool"), QStringLiteral("Background"));
    item = rig.core->getItem(QStringLiteral("cnc-visualisation-color-1"));
    QCOMPARE(attributeNames(item),
             (QStringList{"name", "id", "tool", "color0", "alfa0", "ctype"}));
    // Fixed rows keep ids of their own, which from position 3 on are not the position: 3 has 1001
    // and 5 has 1003.
    QCOMPARE(rig.attribute("cnc-visualisation-color-3", "id"), QStringLiteral("1001"));
    QCOMPARE(rig.attribute("cnc-visualisation-color-5", "id"), QStringLiteral("1003"));
    QCOMPARE(rig.attribute("cnc-visualisation-color-5", "ctype"), QStringLiteral("0"));
    item = rig.core->getItem(QStringLiteral("cnc-visualisation-color-7"));
    // A tool row has all the controls and so writes the full set of nine attributes.
    QCOMPARE(attributeNames(item), (QStringList{"name", "id", "tool", "color0", "color1",
                                                "width0", "width1", "alfa0", "ctype"}));
    // Tool rows' ids are their positions, whatever was loaded.
    QCOMPARE(rig.attribute("cnc-visualisation-color-6", "id"), QStringLiteral("6"));
    QCOMPARE(item->attribute("id"), QStringLiteral("7"));
    QCOMPARE(item->attribute("tool"), QStringLiteral("5"));
    QCOMPARE(item->attribute("color0"), QStringLiteral("#00ff00"));
    QCOMPARE(item->attribute("color1"), QStringLiteral("#ff00ff"));
    // The new width is stored, while the highlight width 4 and the alpha 200 go back as they were
    // loaded.
    QCOMPARE(item->attribute("width0"), QStringLiteral("6"));
    QCOMPARE(item->attribute("width1"), QStringLiteral("4"));
    QCOMPARE(item->attribute("alfa0"), QStringLiteral("200"));
    QCOMPARE(item->attribute("ctype"), QStringLiteral("2"));
    // The deleted row's item is removed, otherwise tool 7 would return on the next load.
    QCOMPARE(rig.attribute("cnc-visualisation-color-8", "id"), QStringLiteral("<no item>"));

    // The table rebuilt: fill alpha 255 / 3, rapid alpha as stored, tools 3 and 5.
    QCOMPARE(VisColorFill.alpha(), 85);
    QCOMPARE(VisColorG0.alpha(), 128);
    QCOMPARE(Colors.size(), 2);
    double w = 1;
    QCOMPARE(getColor2D(5, w)->name(), QStringLiteral("#00ff00"));
    QCOMPARE(w, 6.0);
    QCOMPARE(getColor2D(7, w)->name(), QStringLiteral("#ff0000")); // no tool 1: the first
}

void TstK2TabVisualisationColors::deletingEveryToolRowBringsToolOneBack()
{
    ColorTableScope scope;
    // The third item leaves a gap after position 7. It is still loaded and becomes the ninth row,
    // at index 8.
    ColorsPageRig rig(toolItem(6, 6, "3", "#ff0000") + toolItem(7, 7, "4", "#00ff00") +
                      visColorItem(30, "id=\"30\" tool=\"9\" color0=\"#0000ff\""));
    K2TabVisualisationColors *page = rig.show();
    QCOMPARE(page->rows.size(), 9);
    // Each call takes the row out of the list at once, which is what lets this loop end. It stops
    // at 6 to leave the fixed rows alone.
    while (page->rows.size() > 6)
        page->delColor(page->rows.last()->del);
    page->accept();
    for (int n = 0; n < 6; ++n)
        QVERIFY(rig.core->getItem(QStringLiteral("cnc-visualisation-color-%1").arg(n)));
    // Position 30 lies far beyond the remaining rows, so accept has to clear by the items that
    // exist and not just the next few positions.
    for (int n : {6, 7, 8, 30})
        QVERIFY(!rig.core->getItem(QStringLiteral("cnc-visualisation-color-%1").arg(n)));
    // The row for tool 1 is back on the page and in the table, but its item at position 6 was not
    // written by this accept, as the check above shows.
    QCOMPARE(page->rows.size(), 7);
    QCOMPARE(rowText(page->rows.at(6)), QStringLiteral("1|#000000|1|255|#008080|3"));
    QCOMPARE(Colors.size(), 1);
    QCOMPARE(Colors.first()->code, 1);
    double w = 0;
    // There is no row for tool 4 any more, so the lookup falls back to the only entry.
    QCOMPARE(getColor2D(4, w), Colors.first());
}

void TstK2TabVisualisationColors::deleteButtonRemovesTheRowLater()
{
    ColorTableScope scope;
    ColorsPageRig rig(toolItem(6, 6, "3", "#ff0000") + toolItem(7, 7, "4", "#00ff00"));
    K2TabVisualisationColors *page = rig.show();
    // A copy of the pointers. Comparing it later shows that the table still has the same entries,
    // not new ones with equal colours.
    const QList<KVisualisationColor *> entries = Colors;
    VisualisationColorLine *row = page->rows.at(6);
    // These pointers turn null when their widgets are destroyed, so the test can watch the
    // deletion without touching freed memory.
    QPointer<KSvgButton> button = row->del;
    QPointer<QLineEdit> field = row->text;
    // The click is sent to a real window, which has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(rig.parent.get()));
    QTest::mouseClick(button, Qt::LeftButton);
    // The row leaves the list at once, but its widgets go later, from the event loop: the button
    // is still handling its own click here and must not be destroyed under it. The row of tool 4
    // moves up to index 6.
    QCOMPARE(page->rows.size(), 7);
    QCOMPARE(page->rows.at(6)->text->text(), QStringLiteral("4"));
    QTRY_VERIFY(!button && !field);
    // Neither the profile nor the table changed.
    QCOMPARE(rig.attribute("cnc-visualisation-color-7", "tool"), QStringLiteral("4"));
    QCOMPARE(Colors, entries);
    double w = 0;
    // The table still answers for the deleted tool, since only accept rebuilds it.
    QCOMPARE(getColor2D(3, w)->name(), QStringLiteral("#ff0000"));
}

void TstK2TabVisualisationColors::acceptWhileHiddenChangesNothing()
{
    ColorTableScope scope;
    ColorsPageRig rig(toolItem(6, 40, "3", "#ff0000"));
    K2TabVisualisationColors *page = rig.show();
    page->rows.at(6)->color->setColor(QStringLiteral("#00ff00"));
    page->hide();
    page->accept();
    // An accept that ran would have changed the id to the position, 6, and created the missing
    // item at position 0.
    QCOMPARE(rig.attribute("cnc-visualisation-color-6", "id"), QStringLiteral("40"));
    QCOMPARE(rig.attribute("cnc-visualisation-color-0", "id"), QStringLiteral("<no item>"));
    double w = 0;
    // The table keeps the red loaded at the show, not the green set on the hidden page.
    QCOMPARE(getColor2D(3, w)->name(), QStringLiteral("#ff0000"));
}

void TstK2TabVisualisationColors::pageEndLeavesTheTable()
{
    ColorTableScope scope;
    ColorsPageRig rig(toolItem(6, 6, "3", "#ff0000"));
    rig.show();
    const QList<KVisualisationColor *> entries = Colors;
    // Destroys the page and its rows. The entries must not belong to them, because the lookups
    // below still read colour and width through the same pointers.
    rig.parent.reset();
    QCOMPARE(Colors, entries);
    double w = 0;
    QCOMPARE(getColor2D(3, w), entries.first());
    QCOMPARE(getColor2D(3, w)->name(), QStringLiteral("#ff0000"));
    // The width 2 is the one toolItem gives every row.
    QCOMPARE(w, 2.0);
    QCOMPARE(QColor(VisColorBg), QColor(0, 128, 128));
}

// Before the page first fills the table, the special colours are the start state's, so that the
// views never draw with invalid colours; the rows of a profile do not count until then.
void TstK2TabVisualisationColors::startColoursHoldUntilThePageFills()
{
    ColorTableScope scope;
    ColorsPageRig rig(visColorItem(1, "id=\"1\" tool=\"Fill\" color0=\"#808080\" alfa0=\"255\""));
    // Sets the start state with no page in existence. The stored fill #808080 is there already but
    // must not show yet.
    loadVisualisationColors();
    QCOMPARE(QColor(VisColorBg), QColor(24, 28, 36));
    QCOMPARE(QColor(VisColorBgHighlight), QColor(40, 48, 62));
    QCOMPARE(QColor(VisColorFill), QColor(0, 150, 255, 64));
    QCOMPARE(QColor(VisColorG0), QColor(150, 150, 150));
    QCOMPARE(QColor(RulerColor), QColor(211, 215, 207));
    QCOMPARE(QColor(RulerBgColor), QColor(46, 52, 54));
    // The start state has no tool entries; they come only with the page's rows.
    QVERIFY(Colors.isEmpty());
    rig.show();
    // name() leaves out the alpha, so this compares the colour alone.
    QCOMPARE(QColor(VisColorFill).name(), QStringLiteral("#808080"));
}

void TstK2TabVisualisationColors::rowWithoutItsOptionalWidgetLeavesNoChild()
{
    QWidget parent;
    auto *box = new QVBoxLayout(&parent);
    // The last argument asks for a row without an alpha control, which is why alpha is null below.
    VisualisationColorLine *row = VisualisationColorLine::makeFixedRow(
        0, QStringLiteral("Background"), "#008080", false);
    QVERIFY(!row->alpha);
    // Adding the layout makes the row's widgets children of the parent, so from here on
    // findChildren sees each of them.
    box->addLayout(row->layout);
    QVERIFY(!parent.findChildren<QWidget *>().isEmpty());
    // The row has to delete its widgets directly, not through the event loop, since the children
    // are counted right after. A control created but not kept by the row would remain as a child
    // of the parent and be found here.
    delete row;
    QVERIFY(parent.findChildren<QWidget *>().isEmpty());
    // The row's layout must be out of the box as well, or the box would keep an empty entry for
    // each row deleted.
    QCOMPARE(box->count(), 0);
}

ZEL_TEST(TstK2TabVisualisationColors)
#include "tst_k2tabvisualisationcolors.moc"
