// The screen page: the language code, the button skin, the display units with the metric flag
// (G-variable 8591), the window modes with one re-size of the main window, the fixed size as
// typed, the on-screen pendant's record, the MDI item, the 2D view item and the one override
// cursor that hides the pointer.
#include <core/kxmlitem.h>
#include <machine/interface_state_t.h>
#include <machine/pendant_widget_cfg_t.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <settings/k2tabscreen.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

namespace
{

// A core whose helper threads are stopped before it goes. The derived destructor runs ahead of the
// base one, so the threads end while the ZelCNC members still exist.
class ScreenPageCore : public ZelCNC
{
public:
    ~ScreenPageCore() override { stopHelperThreads(); }
};

// A profile whose variables file holds `items`, loaded by a core object, and the page over it,
// shown; the window flags and the pendant record start as a fresh program has them.
struct ScreenPageRig {
    // Resets the globals before load(), because loading and showing the page can change them. They
    // outlive a rig, so without the reset a test would start with the modes, cursor state or
    // pendant record left by the test before it.
    explicit ScreenPageRig(const QByteArray &items = QByteArray(),
                           const QByteArray &config = QByteArray())
        : config(config)
    {
        gp.cursorMode = 1;
        gp.maximizedState = 0;
        gp.fullScreenState = 0;
        pendant_widget_cfg = pendant_widget_cfg_t();
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        load();
    }
    // The override cursor stack belongs to the application and not to the page. One restore takes
    // off one entry, so the loop runs until the stack is empty and no later test starts with a
    // hidden pointer.
    ~ScreenPageRig()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    void load()
    {
        page.reset();
        // An assignment from make_unique alone would construct the new core before deleting the
        // old one. The reset makes sure that the rig has only one at a time; the page went first,
        // while its core still existed.
        core.reset();
        core = std::make_unique<ScreenPageCore>();
        if (!config.isEmpty()) {
            // The fragment gets a root element of its own, and readNextStartElement() moves the
            // reader onto it before parseConfig() takes over. This comes before the variables
            // file, whose values therefore win where both hold the same item, as builderLookKept()
            // checks.
            QXmlStreamReader reader("<zelcnc-config>" + config + "</zelcnc-config>");
            reader.readNextStartElement();
            core->parseConfig(reader, &core->configItems, false);
        }
        core->loadXmlVariables(folder.path());
        // Made and shown last: the controls get their values from the items at the first show, so
        // the profile must be loaded by then.
        page = std::make_unique<K2TabScreen>();
        page->show();
    }
    // Saves the variables and loads them again as a program start would. load() reads the folder
    // at once, so the save must be complete when the call returns. The builder's settings come
    // from `config` again, unchanged, so a value that differs from them after a restart was read
    // from the saved file.
    void restart()
    {
        core->saveXmlXConfig_thread(false);
        load();
    }
    QString text(const QString &name) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->TextValue : QStringLiteral("<no item>");
    }
    QString attribute(const QString &name, const QString &attribute) const
    {
        KXmlItem *item = core->getItem(name);
        return item ? item->attribute(attribute) : QStringLiteral("<no item>");
    }

    // Members are destroyed in reverse order: the page, then the core, then the folder with its
    // files. Moving `folder` below `core` would delete the files under a live core.
    QTemporaryDir folder;
    QByteArray config;
    std::unique_ptr<ScreenPageCore> core;
    std::unique_ptr<K2TabScreen> page;
};

} // namespace

// QtTest runs the private slots in this order. A slot ending in _data fills the table for its
// namesake, which then runs once per row with a rig of its own.
class TstK2TabScreen : public QObject
{
    Q_OBJECT

private slots:
    void language_data();
    void language();
    void emptySkinRemovesItem();
    void linearUnit_data();
    void linearUnit();
    void windowModes_data();
    void windowModes();
    void fixedSize_data();
    void fixedSize();
    void geometryWithoutEnabledIsChecked();
    void fixedPositionMovesOnce();
    void pendantStored();
    void pendantRead();
    void mdiItem();
    void view2dItemMade();
    void overrideCursorNotStacked();
    void builderLookKept();
    void acceptNeverShown();
};

// A two-letter code is stored in lower case: "RU" becomes "ru". With "rus" or an empty field the
// old "de" stays.
void TstK2TabScreen::language_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("upper case") << "RU" << "ru";
    QTest::newRow("three letters") << "rus" << "de";
    QTest::newRow("empty") << "" << "de";
}

void TstK2TabScreen::language()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ScreenPageRig rig("<text-value name=\"cnc-interface-language\">de</text-value>");
    // The working copy is put on the same code as the item, so for a refused entry both must still
    // read "de" after the save, and for "RU" both must have moved to "ru".
    rig.core->xml_cfg.interface_language = QStringLiteral("de");
    QCOMPARE(rig.page->language->text(), QStringLiteral("de"));
    rig.page->language->setText(typed);
    rig.page->accept();
    QCOMPARE(rig.text(QStringLiteral("cnc-interface-language")), stored);
    QCOMPARE(rig.core->xml_cfg.interface_language, stored);
}

// Blanks around the text do not count: " round  " is shown as "round", and a field with only
// blanks is empty. An empty skin deletes the item, so the check is for a null pointer and not for
// an empty text.
void TstK2TabScreen::emptySkinRemovesItem()
{
    ScreenPageRig rig("<text-value name=\"cnc-interface-buttons-skin\"> round  </text-value>");
    QCOMPARE(rig.page->buttonsSkin->text(), QStringLiteral("round"));
    rig.page->buttonsSkin->setText(QStringLiteral("  "));
    rig.page->accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-interface-buttons-skin")), nullptr);
}

// The unit index and the metric flag run opposite ways: unit 0 is millimetres with flag 1, unit 1
// is inch with flag 0. `metricAtInit` is the flag after the show, `metric` the flag after the
// save.
void TstK2TabScreen::linearUnit_data()
{
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<double>("metricAtInit");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<double>("metric");
    QTest::addColumn<int>("unit");
    const QByteArray mm("<value name=\"cnc-display-dimension-linear\">0</value>");
    QTest::newRow("mm to inch") << mm << 1.0 << "inch" << 0.0 << 1;
    QTest::newRow("inch to mm") << QByteArray("<value name=\"cnc-display-dimension-linear\">1"
                                              "</value>")
                                << 0.0 << "mm" << 1.0 << 0;
    QTest::newRow("missing item") << QByteArray() << 1.0 << "inch" << 0.0 << 1;
    // An index the list lacks shows millimetres; a save stores a unit.
    QTest::newRow("index 5") << QByteArray("<value name=\"cnc-display-dimension-linear\">5"
                                           "</value>")
                             << 1.0 << "mm" << 1.0 << 0;
}

void TstK2TabScreen::linearUnit()
{
    QFETCH(QByteArray, items);
    QFETCH(double, metricAtInit);
    QFETCH(QString, chosen);
    QFETCH(double, metric);
    QFETCH(int, unit);
    ScreenPageRig rig(items);
    // The first show sets the flag from the unit shown, also without the item.
    QCOMPARE(rig.core->getFVariable(8591), metricAtInit);
    // 7 is neither flag value. If the new page's show did not write the variable, the next compare
    // would find 7 and fail; without this line the flag left by the first page would satisfy it.
    rig.core->setGVariable(8591, 7);
    rig.page.reset(new K2TabScreen);
    rig.page->show();
    QCOMPARE(rig.core->getFVariable(8591), metricAtInit);
    rig.page->linearUnit->setCurrentText(chosen);
    rig.page->accept();
    QCOMPARE(rig.core->getFVariable(8591), metric);
    QCOMPARE(rig.core->display_dimension_linear, unit);
    QCOMPARE(rig.core->inchDisplay(), unit);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-display-dimension-linear"))->Value,
             double(unit));
    rig.restart();
    QCOMPARE(rig.core->display_dimension_linear, unit);
    QCOMPARE(rig.page->linearUnit->currentText(), chosen);
}

// Full screen goes into the item's value, 15 for on and 0 for off, and maximizing into its
// "maximize" attribute. The two are independent, yet changing both gives one re-size, not two.
void TstK2TabScreen::windowModes_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("maximize");
    QTest::addColumn<int>("resizes");
    QTest::newRow("nothing changed") << false << false << 0.0 << "no" << 0;
    QTest::newRow("full screen") << true << false << 15.0 << "no" << 1;
    QTest::newRow("only maximize") << false << true << 0.0 << "yes" << 1;
    QTest::newRow("both") << true << true << 15.0 << "yes" << 1;
}

void TstK2TabScreen::windowModes()
{
    QFETCH(bool, full);
    QFETCH(bool, maximized);
    QFETCH(double, value);
    QFETCH(QString, maximize);
    QFETCH(int, resizes);
    ScreenPageRig rig("<value name=\"cnc-window-show-maximized\" maximize=\"no\">0</value>");
    QSignalSpy resized(rig.core.get(), SIGNAL(signalResizeScreen()));
    rig.page->fullScreen->setChecked(full);
    rig.page->maximize->setChecked(maximized);
    rig.page->accept();
    const QString name = QStringLiteral("cnc-window-show-maximized");
    QCOMPARE(rig.core->getItem(name)->Value, value);
    QCOMPARE(rig.attribute(name, QStringLiteral("maximize")), maximize);
    QCOMPARE(gp.fullScreenState, full ? 1 : 0);
    QCOMPARE(gp.maximizedState, maximized ? 1 : 0);
    QCOMPARE(resized.count(), resizes);
    // A second save of the same modes re-sizes nothing.
    rig.page->accept();
    QCOMPARE(resized.count(), resizes);
}

// The rows start from a stored 1280;1024. A change in one of the two numbers is enough for a
// re-size, and a change of size together with full screen still gives a single one.
void TstK2TabScreen::fixedSize_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("resizes");
    QTest::newRow("1024 x 768") << "1024" << "768" << false << "1024;768" << 1024 << 768 << 1;
    QTest::newRow("only the height") << "1280" << "800" << false << "1280;800" << 1280 << 800
                                     << 1;
    QTest::newRow("with full screen, one re-size")
        << "1024" << "768" << true << "1024;768" << 1024 << 768 << 1;
    QTest::newRow("unchanged") << "1280" << "1024" << false << "1280;1024" << 1280 << 1024 << 0;
    // Not an integer: stored as typed, nothing else changes.
    QTest::newRow("letters") << " 10x24 " << "768" << false << "10x24;768" << 1280 << 1024 << 0;
    // Both numbers must be integers before either is used. Here 768 alone would be valid, but the
    // working size stays 1280 by 1024 and only the stored text changes to "1024.5;768".
    QTest::newRow("decimal") << "1024.5" << "768" << false << "1024.5;768" << 1280 << 1024 << 0;
}

void TstK2TabScreen::fixedSize()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, fullScreen);
    QFETCH(QString, stored);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, resizes);
    ScreenPageRig rig("<text-value name=\"cnc-interface-screen-geometry\" enabled=\"yes\">"
                      "1280;1024</text-value>");
    QCOMPARE(rig.core->xml_cfg.screen_width, 1280);
    QCOMPARE(rig.page->sizeX->text(), QStringLiteral("1280"));
    QVERIFY(rig.page->fixedSize->isChecked());
    QSignalSpy resized(rig.core.get(), SIGNAL(signalResizeScreen()));
    rig.page->sizeX->setText(x);
    rig.page->sizeY->setText(y);
    rig.page->fullScreen->setChecked(fullScreen);
    rig.page->accept();
    QCOMPARE(rig.text(QStringLiteral("cnc-interface-screen-geometry")), stored);
    QCOMPARE(rig.attribute(QStringLiteral("cnc-interface-screen-geometry"),
                           QStringLiteral("enabled")),
             QStringLiteral("yes"));
    QCOMPARE(rig.core->xml_cfg.screen_width, width);
    QCOMPARE(rig.core->xml_cfg.screen_height, height);
    QCOMPARE(resized.count(), resizes);
}

// An item without the "enabled" attribute counts as enabled, while "no" clears the box but leaves
// its numbers on show.
void TstK2TabScreen::geometryWithoutEnabledIsChecked()
{
    ScreenPageRig rig("<text-value name=\"cnc-interface-screen-geometry\">1280;1024</text-value>"
                      "<text-value name=\"cnc-interface-screen-position\" enabled=\"no\">"
                      "10;20</text-value>");
    QVERIFY(rig.page->fixedSize->isChecked());
    QVERIFY(!rig.page->fixedPosition->isChecked());
    QCOMPARE(rig.page->positionY->text(), QStringLiteral("20"));
    // A second rig over an empty profile, alive beside the first one. With no item the box is
    // clear, and the width edit is empty instead of showing a 0.
    ScreenPageRig none;
    QVERIFY(!none.page->fixedSize->isChecked());
    QVERIFY(none.page->sizeX->text().isEmpty());
}

void TstK2TabScreen::fixedPositionMovesOnce()
{
    ScreenPageRig rig("<text-value name=\"cnc-interface-screen-position\" enabled=\"yes\">"
                      "0;0</text-value>");
    QSignalSpy moved(rig.core.get(), SIGNAL(signalMoveScreen()));
    QSignalSpy resized(rig.core.get(), SIGNAL(signalResizeScreen()));
    rig.page->positionX->setText(QStringLiteral("1920"));
    rig.page->positionY->setText(QStringLiteral("40"));
    rig.page->accept();
    QCOMPARE(moved.count(), 1);
    QCOMPARE(resized.count(), 0);
    QCOMPARE(rig.core->xml_cfg.screen_x, 1920);
    QCOMPARE(rig.core->xml_cfg.screen_y, 40);
    QCOMPARE(rig.text(QStringLiteral("cnc-interface-screen-position")), QStringLiteral("1920;40"));
    // Unchecked, the position is stored and the window stays.
    rig.page->fixedPosition->setChecked(false);
    // Only the x value changes here. The core keeps 1920 and the spy keeps its count of 1, since a
    // position that is not enabled must not reach the window.
    rig.page->positionX->setText(QStringLiteral("100"));
    rig.page->accept();
    QCOMPARE(moved.count(), 1);
    QCOMPARE(rig.core->xml_cfg.screen_x, 1920);
    QCOMPARE(rig.attribute(QStringLiteral("cnc-interface-screen-position"),
                           QStringLiteral("enabled")),
             QStringLiteral("no"));
}

void TstK2TabScreen::pendantStored()
{
    ScreenPageRig rig("<value name=\"cnc-interface-pendant-view\" sizex=\"\" sizey=\"480\">0"
                      "</value>");
    // An empty "sizex" gives 310, while the 480 of "sizey" is taken as it stands.
    QCOMPARE(rig.page->pendantSizeX->text(), QStringLiteral("310"));
    QCOMPARE(rig.page->pendantSizeY->text(), QStringLiteral("480"));
    QCOMPARE(pendant_widget_cfg.size_y, 480);
    rig.page->pendantView->setCurrentIndex(1);
    rig.page->pendantAxes[0]->setChecked(true); // XYZ
    rig.page->pendantAxes[3]->setChecked(true); // C
    rig.page->pendantJog[0]->setChecked(true);
    rig.page->pendantSteps[1]->setChecked(true);  // x10
    rig.page->pendantSteps[3]->setChecked(true);  // x1000
    rig.page->pendantIncDec->setChecked(true);
    rig.page->pendantSizeX->setText(QStringLiteral("400px"));
    rig.page->pendantSizeY->setText(QStringLiteral("600"));
    rig.page->accept();
    const QString name = QStringLiteral("cnc-interface-pendant-view");
    QCOMPARE(rig.attribute(name, QStringLiteral("axes")), QStringLiteral("xyzc"));
    QCOMPARE(rig.attribute(name, QStringLiteral("jog")), QStringLiteral("xyz"));
    QCOMPARE(rig.attribute(name, QStringLiteral("step")), QStringLiteral("13"));
    QCOMPARE(rig.attribute(name, QStringLiteral("inc-dec")), QStringLiteral("1"));
    QCOMPARE(rig.attribute(name, QStringLiteral("sizex")), QStringLiteral("400px"));
    QCOMPARE(rig.core->getItem(name)->Value, 1.0);
    QCOMPARE(rig.core->pendant_view, 1);
    // The attribute lists the ticked steps as digits, the record as bits: boxes 1 and 3 give "13"
    // and 2 + 8 = 10.
    QCOMPARE(pendant_widget_cfg.step_mask, 10);
    QCOMPARE(pendant_widget_cfg.axes_xyz, 1);
    QCOMPARE(pendant_widget_cfg.axes_a, 0);
    QCOMPARE(pendant_widget_cfg.axes_c, 1);
    QCOMPARE(pendant_widget_cfg.jog_xyz, 1);
    QCOMPARE(pendant_widget_cfg.jog_c, 0);
    QCOMPARE(pendant_widget_cfg.inc_dec, 1);
    // A width with letters after the digits leaves the width as it was.
    QCOMPARE(pendant_widget_cfg.size_x, 310);
    // The two pendant sizes are taken one by one: the refused width does not hold back the height.
    // The fixed window size differs, as there one bad number blocks both.
    QCOMPARE(pendant_widget_cfg.size_y, 600);
}

// The read direction: "13" ticks steps 1 and 3, and "xyzb" ticks axis boxes 0 and 2. In "XYZa" the
// capitals are not recognized, so only jog box 1 is ticked.
void TstK2TabScreen::pendantRead()
{
    ScreenPageRig rig("<value name=\"cnc-interface-pendant-view\" step=\"13\" axes=\"xyzb\" "
                      "jog=\"XYZa\" inc-dec=\"yes\">1</value>");
    QCOMPARE(rig.page->pendantView->currentIndex(), 1);
    const QVector<bool> steps{false, true, false, true};
    const QVector<bool> axes{true, false, true, false};
    const QVector<bool> jog{false, true, false, false}; // the letters are case-sensitive
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rig.page->pendantSteps[size_t(i)]->isChecked(), steps[i]);
        QCOMPARE(rig.page->pendantAxes[size_t(i)]->isChecked(), axes[i]);
        QCOMPARE(rig.page->pendantJog[size_t(i)]->isChecked(), jog[i]);
    }
    // "yes" does not switch this on; a save writes it as "1".
    QVERIFY(!rig.page->pendantIncDec->isChecked());
    QCOMPARE(pendant_widget_cfg.step_mask, 10);
    QCOMPARE(pendant_widget_cfg.axes_b, 1);
    QCOMPARE(pendant_widget_cfg.jog_a, 1);
    QCOMPARE(rig.core->pendant_view, 1);
}

void TstK2TabScreen::mdiItem()
{
    ScreenPageRig rig("<value name=\"mdi-widget-configuration\" pos-x=\"740\" pos-y=\"200\" "
                      "width=\"540\" height=\"80\" close-on-enter=\"no\" extra=\"1\">1</value>");
    QCOMPARE(rig.page->mdiWidth->text(), QStringLiteral("540"));
    QCOMPARE(rig.core->mdi_pos_x, 740);
    rig.page->mdiHeight->setText(QStringLiteral("eighty"));
    rig.page->mdiX->setText(QStringLiteral("760"));
    rig.page->mdiCloseOnEnter->setChecked(true);
    rig.page->accept();
    const QString name = QStringLiteral("mdi-widget-configuration");
    QCOMPARE(rig.attribute(name, QStringLiteral("width")), QStringLiteral("540"));
    QCOMPARE(rig.attribute(name, QStringLiteral("pos-x")), QStringLiteral("760"));
    // An edit without an integer drops its attribute and keeps the working copy.
    QCOMPARE(rig.attribute(name, QStringLiteral("height")), QString());
    QCOMPARE(rig.core->mdi_height, 80);
    QCOMPARE(rig.core->mdi_pos_x, 760);
    QCOMPARE(rig.attribute(name, QStringLiteral("close-on-enter")), QStringLiteral("yes"));
    QVERIFY(rig.core->mdi_close_on_enter);
    // The save also changes the item's value, from 1 in the profile to 0.
    QCOMPARE(rig.core->getItem(name)->Value, 0.0);
}

void TstK2TabScreen::view2dItemMade()
{
    ScreenPageRig rig;
    const QString name = QStringLiteral("cnc-interface-2d-cfg");
    // No save has taken place yet, so the item was made while the profile was loaded or the page
    // shown. It starts with "hide-tech" on and the grid box clear.
    QVERIFY(rig.core->getItem(name));
    QCOMPARE(rig.attribute(name, QStringLiteral("hide-tech")), QStringLiteral("1"));
    QVERIFY(rig.page->hideTech->isChecked());
    QVERIFY(!rig.page->hideGrid->isChecked());
    rig.page->hideGrid->setChecked(true);
    rig.page->accept();
    QCOMPARE(rig.attribute(name, QStringLiteral("hide-grid")), QStringLiteral("1"));
}

// The pointer is hidden and shown through one override cursor: the page's first show and
// every save change it, so one restore leaves none.
void TstK2TabScreen::overrideCursorNotStacked()
{
    ScreenPageRig rig("<value name=\"cnc-interface-cursor-hide\">1</value>");
    QVERIFY(rig.page->hideCursor->isChecked());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    rig.page->accept();
    QCOMPARE(gp.cursorMode, 1);
    rig.page->hideCursor->setChecked(false);
    rig.page->accept();
    // Showing the pointer changes the shape of the override cursor to an arrow; it does not remove
    // it.
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    QCOMPARE(gp.cursorMode, 0);
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-interface-cursor-hide"))->Value, 0.0);
    // Had the show and the two saves each pushed a cursor, three would be on the stack now and two
    // would remain after this restore.
    QApplication::restoreOverrideCursor();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The factory profile keeps its look in the builder's settings: the page shows it, and a save
// keeps the attributes the page does not edit.
void TstK2TabScreen::builderLookKept()
{
    ScreenPageRig rig(QByteArray(), "<value name=\"cnc-interface-cfg\" theme=\"xp\" style=\"x\" "
                                    "cad-enabled=\"yes\" rotate2d=\"yes\">1</value>");
    QCOMPARE(rig.page->theme->text(), QStringLiteral("xp"));
    QCOMPARE(rig.page->style->text(), QStringLiteral("x"));
    QVERIFY(rig.page->rotate2d->isChecked());
    rig.page->rotate2d->setChecked(false);
    rig.page->accept();
    // The configuration is parsed again with rotate2d="yes", so the "no" found below can only come
    // from the saved variables.
    rig.restart();
    const QString name = QStringLiteral("cnc-interface-cfg");
    QCOMPARE(rig.attribute(name, QStringLiteral("cad-enabled")), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(name, QStringLiteral("theme")), QStringLiteral("xp"));
    QCOMPARE(rig.attribute(name, QStringLiteral("rotate2d")), QStringLiteral("no"));
    QVERIFY(!rig.page->rotate2d->isChecked());
}

// accept() writes nothing for a page that is not on screen, whether it was hidden after a show or
// never shown. The tick on full screen is therefore not stored.
void TstK2TabScreen::acceptNeverShown()
{
    ScreenPageRig rig;
    rig.page->hide();
    QSignalSpy resized(rig.core.get(), SIGNAL(signalResizeScreen()));
    rig.page->fullScreen->setChecked(true);
    rig.page->accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-window-show-maximized")), nullptr);
    QCOMPARE(resized.count(), 0);
    auto never = std::make_unique<K2TabScreen>();
    never->accept();
    QCOMPARE(rig.core->getItem(QStringLiteral("cnc-interface-pendant-view")), nullptr);
}

// The moc output has to be included below, after the class, because a Q_OBJECT class declared in a
// source file gets its meta-object code from there.
ZEL_TEST(TstK2TabScreen)
#include "tst_k2tabscreen.moc"
