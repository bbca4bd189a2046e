/*
 * Drives the command bar as the child of a plain screen and checks both directions: pressed
 * buttons and typed fields must change the global CADdata, and CADdata must come back as lit
 * buttons, field texts and profile attributes. Showing the bar refreshes it from CADdata and
 * hiding it stores CADdata into a profile item, so many tests work by hiding and showing the
 * parent screen. CADdata and the working directory belong to the whole process, so both are set
 * afresh before every test. The tests of storing also need a loaded core object, which has to
 * exist before the bar is hidden.
 */
#include <cad/cadcommandbar.h>
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/cad_settings_t.h>
#include <machine/zelcnc.h>
#include <screen/klabel.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <support/zeltestregistry.h>

#include "../machine/profilerig.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The command bar's face, tangent and text pages, the text page's two layouts, the refresh
// from CADdata when the bar is shown and the settings stored into the profile when it is
// hidden.
class TstCADCommandBarSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void faceKindsLightTheirOwn();
    void tangentKindsLightAndEmit();
    void fontListHoldsTtfFilesByName();
    void missingOrEmptyFontsFolder();
    void textStepsAndTypedValues();
    void placementButtons();
    void textPageLayoutFollowsParent_data();
    void textPageLayoutFollowsParent();
    void showRefreshesFromSettings();
    void hideStoresSettings();
    void cutoutBarStoresItsOwnItem();
    void hideWithoutItemOrCore();

private:
    // The bar looks for its fonts folder relative to the working directory, so the tests run
    // inside this folder and decide themselves which fonts exist.
    QTemporaryDir m_work;
    QString m_oldDir;
};

namespace
{

// Emits the signal itself instead of sending a mouse event, so the press reaches the bar whether
// or not the button's page is the one on show. The tangent test, for one, never switches pages.
void pressButton(QAbstractButton *button)
{
    emit button->pressed();
}

// Returns the lit buttons in the order of the group, not in the order they were lit, so an
// expected list has to follow the group's order. A result with two entries shows that an old light
// was left on, which checking just the pressed button would miss.
QList<KXButton *> litOf(std::initializer_list<KXButton *> group)
{
    QList<KXButton *> on;
    for (KXButton *button : group)
        if (button->value > 0.5)
            on.append(button);
    return on;
}

// The content does not matter, since the font list is judged by file names alone. QVERIFY returns
// from this helper only: a failed open marks the test as failed, but the caller goes on.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Walks the attributes by number until an empty name comes back, which marks the end. The names
// keep the item's own order, and the storing tests compare that order as well.
QStringList attributeNames(const KXmlItem *item)
{
    QStringList names;
    for (int n = 0; !item->attributeNameByNumber(n).isEmpty(); ++n)
        names << item->attributeNameByNumber(n);
    return names;
}

// A screen of the given size holding a bar 1316 x 66 at its top.
struct BarScreen {
    // The bar is a child of the screen and is deleted with it, so it needs no delete of its own.
    // The size of the screen matters beyond the window: the text page picks its layout from it.
    // The bar's geometry is set by hand and stays 1316 x 66 even when the parent is narrower.
    explicit BarScreen(bool cutout = false, QSize size = QSize(1366, 768))
    {
        screen.resize(size);
        bar = new CADCommandBar(&screen, nullptr, cutout);
        bar->setGeometry(0, 0, 1316, 66);
    }
    // Waits for the window to be exposed, so the bar's show handling has run by the time a test
    // reads lights and fields. Tests call it a second time after hiding the screen to get another
    // refresh.
    bool show()
    {
        screen.show();
        return QTest::qWaitForWindowExposed(&screen);
    }
    QWidget screen;
    CADCommandBar *bar = nullptr;
};

// The fixture profile copied into a temporary home with `items` added to its variables file,
// loaded by a core object as the program loads it. The working directory is the test's own
// again afterwards (the rig points it into the home).
struct LoadedProfile {
    // The order matters: the rig makes the home, the variables file has to be written into it
    // next, and only then can the core read it in loadXMLs(). The items go in front of the last
    // closing tag, so they become the last children of the root element.
    explicit LoadedProfile(const QByteArray &items)
    {
        const QString work = QDir::currentPath();
        rig = std::make_unique<ProfileRig>();
        QByteArray vars = ProfileRig::variables(QStringLiteral("main"));
        vars.insert(vars.lastIndexOf("</"), items);
        writeTestFile(rig->path(QStringLiteral("cnc-variables.xml")), vars);
        core = std::make_unique<TestCore>();
        core->loadXMLs();
        QDir::setCurrent(work);
    }
    // The core goes first, while the home it was loaded from still exists.
    ~LoadedProfile()
    {
        core.reset();
        rig.reset();
    }
    std::unique_ptr<ProfileRig> rig;
    std::unique_ptr<TestCore> core;
};

} // namespace

void TstCADCommandBarSettings::initTestCase()
{
    // Registers the resources compiled into the program under this name, which have to be there
    // before the first widget that draws from them is made.
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_work.isValid());
    m_oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_work.path()));
}

void TstCADCommandBarSettings::init()
{
    // Start values for every test and every data row, so nothing a former test pressed or typed
    // shows up as a light or a text here.
    CADdata = cad_settings_t();
    // The folder being removed may hold fonts of the test before. It is made again at the same
    // path and entered anew, because a process does not follow a directory that was deleted and
    // recreated.
    QDir(m_work.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_work.path()));
    QVERIFY(QDir::setCurrent(m_work.path()));
}

void TstCADCommandBarSettings::cleanup()
{
    // Leaves the temporary folder, so that neither the next init() nor the final removal deletes
    // the directory the process is standing in.
    QVERIFY(QDir::setCurrent(m_oldDir));
}

void TstCADCommandBarSettings::faceKindsLightTheirOwn()
{
    BarScreen s;
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    bar.switchCommandMode(6);
    QVERIFY(bar.faceBar->isVisible());
    // The kinds are pressed in the order 1, 2, 0. Kind 0 is the start value, so beginning with
    // another one makes each press a real change of both the setting and the light.
    const auto group = {bar.chamferButton, bar.filletButton, bar.fillet1Button};
    pressButton(bar.filletButton);
    QCOMPARE(CADdata.chamfer_type, 1);
    QCOMPARE(litOf(group), QList<KXButton *>({bar.filletButton}));
    pressButton(bar.fillet1Button);
    QCOMPARE(CADdata.chamfer_type, 2);
    QCOMPARE(litOf(group), QList<KXButton *>({bar.fillet1Button}));
    pressButton(bar.chamferButton);
    QCOMPARE(CADdata.chamfer_type, 0);
    QCOMPARE(litOf(group), QList<KXButton *>({bar.chamferButton}));
    // Kind 5 leaves the lights, through the page's mode and the show alike.
    CADdata.chamfer_type = 5;
    bar.switchCommandMode(6);
    s.screen.hide();
    QVERIFY(s.show());
    QCOMPARE(litOf(group), QList<KXButton *>({bar.chamferButton}));

    // The three numbers differ, so a field wired to its neighbour's setting would be noticed. The
    // text "big" afterwards is no number and has to leave the stored values as they are, rather
    // than turning them into 0.
    emit bar.chamferSizeField->dataChanged(QStringLiteral("1.5"));
    emit bar.filletRadius1Field->dataChanged(QStringLiteral("2.5"));
    emit bar.filletRadius2Field->dataChanged(QStringLiteral("3.5"));
    QCOMPARE(CADdata.chamfer_size, 1.5);
    QCOMPARE(CADdata.fillet1, 2.5);
    QCOMPARE(CADdata.fillet2, 3.5);
    for (KLabel *field : {bar.chamferSizeField, bar.filletRadius1Field, bar.filletRadius2Field})
        emit field->dataChanged(QStringLiteral("big"));
    QCOMPARE(CADdata.chamfer_size, 1.5);
    QCOMPARE(CADdata.fillet1, 2.5);
    QCOMPARE(CADdata.fillet2, 3.5);
}

void TstCADCommandBarSettings::tangentKindsLightAndEmit()
{
    BarScreen s;
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    const auto group = {bar.tangent1Button, bar.tangent2Button, bar.tangent3Button};
    QSignalSpy changed(&bar, &CADCommandBar::tangentChanged);
    KXButton *buttons[] = {bar.tangent1Button, bar.tangent2Button, bar.tangent3Button};
    // Button k stands for kind k + 1, as kind 0 means none of the three. The last press is k = 1,
    // which leaves kind 2 and the second button lit; the check after the next show counts on that.
    for (int k : {2, 0, 1}) {
        pressButton(buttons[k]);
        QCOMPARE(CADdata.tangent_mode, k + 1);
        QCOMPARE(litOf(group), QList<KXButton *>({buttons[k]}));
    }
    QCOMPARE(changed.count(), 3);
    // Kind 0 at show time leaves the lights and still emits.
    CADdata.tangent_mode = 0;
    s.screen.hide();
    QVERIFY(s.show());
    QCOMPARE(litOf(group), QList<KXButton *>({bar.tangent2Button}));
    QCOMPARE(changed.count(), 4);
}

void TstCADCommandBarSettings::fontListHoldsTtfFilesByName()
{
    // Entries that must stay out of the list: a directory whose name ends in .ttf, a link whose
    // target does not exist, and files with other suffixes. The suffix itself is matched without
    // regard to case, so beta.TTF belongs in it.
    QVERIFY(QDir().mkpath(QStringLiteral("fonts/sub.ttf")));
    for (const char *name :
         {"zeta.ttf", "Alpha.ttf", "beta.TTF", "gamma.otf", "notes.txt", "Delta.ttf"})
        writeFile(QStringLiteral("fonts/") + QLatin1String(name));
    QVERIFY(QFile::link(QStringLiteral("fonts/missing.ttf"), QStringLiteral("fonts/dead.ttf")));
    BarScreen s;
    CADdata.font_name = QStringLiteral("zeta.ttf");
    QSignalSpy changed(s.bar, &CADCommandBar::fontChanged);
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    QStringList listed;
    for (int i = 0; i < bar.fontList->count(); ++i)
        listed << bar.fontList->itemText(i);
    // The order ignores case: by character code "Delta.ttf" would come before "beta.TTF". Index 2,
    // chosen further down, is therefore Delta.ttf.
    QCOMPARE(listed, QStringList({"Alpha.ttf", "beta.TTF", "Delta.ttf", "zeta.ttf"}));
    // The list is rebuilt: the first file is current again.
    QCOMPARE(bar.fontList->currentText(), QStringLiteral("Alpha.ttf"));
    QCOMPARE(CADdata.font_name, QStringLiteral("Alpha.ttf"));
    // Only a lower bound, because filling the list may change the current entry more than once.
    QVERIFY(changed.count() >= 1);
    bar.fontList->setCurrentIndex(2);
    QCOMPARE(CADdata.font_name, QStringLiteral("Delta.ttf"));
}

void TstCADCommandBarSettings::missingOrEmptyFontsFolder()
{
    for (bool folder : {false, true}) {
        if (folder)
            QVERIFY(QDir().mkpath(QStringLiteral("fonts")));
        // A name left from earlier settings must not outlive the file it stood for: with nothing
        // to choose from, the show clears it. The first round has no fonts folder at all, the
        // second an empty one, and both have to end the same way.
        CADdata.font_name = QStringLiteral("old.ttf");
        BarScreen s;
        QVERIFY(s.show());
        QCOMPARE(s.bar->fontList->count(), 0);
        QCOMPARE(CADdata.font_name, QString());
    }
}

void TstCADCommandBarSettings::textStepsAndTypedValues()
{
    BarScreen s;
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    QSignalSpy changed(&bar, &CADCommandBar::fontChanged);
    // The size moves by 0.01 a press and is not held at zero: 0.005 - 0.01 gives -0.005. The value
    // is compared with a tolerance because 0.01 has no exact binary form, while the field must
    // still show the short text.
    CADdata.font_size = 0.005;
    pressButton(bar.fontSizeMinusButton);
    QVERIFY(std::fabs(CADdata.font_size + 0.005) < 1e-12);
    QCOMPARE(bar.fontSizeField->text(), QStringLiteral("-0.005"));
    // The angle moves by 5 and is not wrapped, so 355 + 5 stays 360 instead of becoming 0.
    CADdata.font_angle = 355;
    pressButton(bar.fontAnglePlusButton);
    QCOMPARE(CADdata.font_angle, 360.0);
    QCOMPARE(bar.fontAngleField->text(), QStringLiteral("360"));
    // Spacing moves by 0.01, so two up and one down give 1.01. The radius moves by 0.1, so 10 with
    // two down and one up gives 9.9.
    CADdata.font_space = 1;
    pressButton(bar.fontSpacePlusButton);
    pressButton(bar.fontSpacePlusButton);
    pressButton(bar.fontSpaceMinusButton);
    QVERIFY(std::fabs(CADdata.font_space - 1.01) < 1e-12);
    CADdata.font_radius = 10;
    pressButton(bar.fontRadiusMinusButton);
    pressButton(bar.fontRadiusMinusButton);
    pressButton(bar.fontRadiusPlusButton);
    QVERIFY(std::fabs(CADdata.font_radius - 9.9) < 1e-12);
    pressButton(bar.fontAngleMinusButton);
    QCOMPARE(CADdata.font_angle, 355.0);
    pressButton(bar.fontSizePlusButton);
    QVERIFY(std::fabs(CADdata.font_size - 0.005) < 1e-12);
    // One signal a press: one for size and one for angle, three each for spacing and radius, then
    // one more for angle and size, ten in all.
    QCOMPARE(changed.count(), 10);

    // A text that is no number keeps the old angle but still emits, which makes eleven. The four
    // valid entries that follow bring the count to fifteen.
    emit bar.fontAngleField->dataChanged(QStringLiteral("steep"));
    QCOMPARE(CADdata.font_angle, 355.0);
    QCOMPARE(changed.count(), 11);
    emit bar.fontAngleField->dataChanged(QStringLiteral("30"));
    emit bar.fontSizeField->dataChanged(QStringLiteral("4.5"));
    emit bar.fontSpaceField->dataChanged(QStringLiteral("1.2"));
    emit bar.fontRadiusField->dataChanged(QStringLiteral("25"));
    QCOMPARE(CADdata.font_angle, 30.0);
    QCOMPARE(CADdata.font_size, 4.5);
    QCOMPARE(CADdata.font_space, 1.2);
    QCOMPARE(CADdata.font_radius, 25.0);
    QCOMPARE(bar.fontSizeField->text(), QStringLiteral("4.5"));
    QCOMPARE(changed.count(), 15);
}

void TstCADCommandBarSettings::placementButtons()
{
    BarScreen s;
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    const auto group = {bar.textLineButton, bar.textArc1Button, bar.textArc2Button};
    // The show lit the line placement of font_mode 0.
    QCOMPARE(litOf(group), QList<KXButton *>({bar.textLineButton}));
    QSignalSpy changed(&bar, &CADCommandBar::fontChanged);
    KXButton *buttons[] = {bar.textLineButton, bar.textArc1Button, bar.textArc2Button};
    // Button k stores font_mode k directly, without the offset the tangent kinds have. Starting
    // from 2 makes every press a change, since the line placement 0 is already lit.
    for (int k : {2, 1, 0}) {
        pressButton(buttons[k]);
        QCOMPARE(CADdata.font_mode, k);
        QCOMPARE(litOf(group), QList<KXButton *>({buttons[k]}));
    }
    QCOMPARE(changed.count(), 3);
}

void TstCADCommandBarSettings::textPageLayoutFollowsParent_data()
{
    QTest::addColumn<QSize>("parent");
    QTest::addColumn<bool>("landscape");
    // Landscape needs a width strictly greater than the height. 1000 x 1000 and 1001 x 1000 stand
    // on either side of that limit.
    QTest::newRow("square is portrait") << QSize(1000, 1000) << false;
    QTest::newRow("wider is landscape") << QSize(1001, 1000) << true;
    QTest::newRow("718 x 1000") << QSize(718, 1000) << false;
}

void TstCADCommandBarSettings::textPageLayoutFollowsParent()
{
    QFETCH(QSize, parent);
    QFETCH(bool, landscape);
    BarScreen s(false, parent);
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    bar.switchCommandMode(10);
    int x, y, w, h;
    // The four numbers are set by getFlexData() alone. The check returns from the test when it
    // fails, so they are never read without a value.
    QVERIFY(bar.getFlexData(bar.textBar, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), landscape ? QRect(150, 2, 700, 60) : QRect(110, 2, 700, 60));
    // Each row holds the landscape rectangle first and the portrait one second. The font list
    // shrinks from 295 to 235 units in portrait, so the placement buttons to its right begin at
    // 290 instead of 360.
    const QList<QPair<QWidget *, QPair<QRect, QRect>>> table = {
        {bar.fontLabel, {{5, 13, 40, 21}, {5, 13, 40, 21}}},
        {bar.fontList, {{50, 12, 295, 21}, {50, 12, 235, 21}}},
        {bar.fontSpaceField, {{50, 37, 60, 21}, {50, 37, 50, 21}}},
        {bar.fontSpaceMinusButton, {{110, 36, 25, 25}, {100, 36, 25, 25}}},
        {bar.fontSpacePlusButton, {{140, 36, 25, 25}, {125, 36, 25, 25}}},
        {bar.fontSizeField, {{230, 37, 60, 21}, {185, 37, 50, 21}}},
        {bar.fontSizeMinusButton, {{290, 36, 25, 25}, {235, 36, 25, 25}}},
        {bar.fontSizePlusButton, {{320, 36, 25, 25}, {260, 36, 25, 25}}},
        {bar.textLineButton, {{360, 12, 45, 45}, {290, 12, 40, 45}}},
        {bar.textArc1Button, {{410, 12, 45, 45}, {335, 12, 40, 45}}},
        {bar.textArc2Button, {{460, 12, 45, 45}, {380, 12, 40, 45}}},
        {bar.fontAngleLabel, {{520, 12, 60, 21}, {420, 12, 60, 21}}},
        {bar.fontAngleField, {{580, 12, 60, 21}, {480, 12, 50, 21}}},
        {bar.fontAngleMinusButton, {{645, 8, 25, 25}, {535, 8, 25, 25}}},
        {bar.fontAnglePlusButton, {{675, 8, 25, 25}, {565, 8, 25, 25}}},
        {bar.fontRadiusLabel, {{520, 37, 60, 21}, {420, 37, 60, 21}}},
        {bar.fontRadiusField, {{580, 37, 60, 21}, {480, 37, 50, 21}}},
        {bar.fontRadiusMinusButton, {{645, 37, 25, 25}, {535, 37, 25, 25}}},
        {bar.fontRadiusPlusButton, {{675, 37, 25, 25}, {565, 37, 25, 25}}}};
    // At 1316 x 66 the bar's design units are pixels: each widget sits at its rectangle.
    for (const auto &row : table) {
        const QRect expected = landscape ? row.second.first : row.second.second;
        QVERIFY(bar.textBar->getFlexData(row.first, x, y, w, h));
        QCOMPARE(QRect(x, y, w, h), expected);
        // The record above holds the wanted place, this the real one. It is polled because the
        // layout may reach the widgets only after events have been handled.
        QTRY_COMPARE(row.first->geometry(), expected);
    }
    QTRY_COMPARE(bar.textBar->geometry(),
                 landscape ? QRect(150, 2, 700, 60) : QRect(110, 2, 700, 60));
    // The portrait skin has a dark box right of the widgets, at page (600..694, 6..54).
    const QImage page = bar.textBar->grab().toImage();
    // The point has to miss the widgets in both layouts. In landscape row 35 lies between the
    // angle field, rows 12 to 32, and the radius field, which starts at row 37, so the ground
    // shows. In portrait the widgets end before column 590 and the point falls into the box.
    const QColor probe = page.pixelColor(610, 35);
    const QColor box(0x1a, 0x25, 0x2f), ground(0x22, 0x30, 0x3c);
    QCOMPARE(probe, landscape ? ground : box);
}

void TstCADCommandBarSettings::showRefreshesFromSettings()
{
    BarScreen s;
    // Set after the bar was built and before it is shown, so the texts and lights below can only
    // come from the refresh. Each group is given a kind other than 0, so a light that never moved
    // would not pass.
    CADdata.fillet1 = 1.25;
    CADdata.fillet2 = 2.5;
    CADdata.chamfer_size = 0.75;
    CADdata.split_count = 6;
    CADdata.chamfer_type = 1;
    CADdata.snap_grid = 1;
    CADdata.snap_tangent = 1;
    CADdata.tangent_mode = 3;
    CADdata.font_mode = 2;
    CADdata.font_size = 3.5;
    QVERIFY(s.show());
    CADCommandBar &bar = *s.bar;
    QCOMPARE(bar.filletRadius1Field->text(), QStringLiteral("1.25"));
    QCOMPARE(bar.filletRadius2Field->text(), QStringLiteral("2.5"));
    QCOMPARE(bar.chamferSizeField->text(), QStringLiteral("0.75"));
    QCOMPARE(bar.splitCountField->text(), QStringLiteral("6"));
    QCOMPARE(bar.fontSizeField->text(), QStringLiteral("3.5"));
    QCOMPARE(litOf({bar.chamferButton, bar.filletButton, bar.fillet1Button}),
             QList<KXButton *>({bar.filletButton}));
    QCOMPARE(litOf({bar.snapGridButton, bar.snapVertexButton, bar.snapTangentButton,
                    bar.snapXLineButton}),
             QList<KXButton *>({bar.snapGridButton, bar.snapTangentButton}));
    QCOMPARE(litOf({bar.tangent1Button, bar.tangent2Button, bar.tangent3Button}),
             QList<KXButton *>({bar.tangent3Button}));
    QCOMPARE(litOf({bar.textLineButton, bar.textArc1Button, bar.textArc2Button}),
             QList<KXButton *>({bar.textArc2Button}));
}

void TstCADCommandBarSettings::hideStoresSettings()
{
    // The item starts with one attribute the bar writes, holding an old value, and one it knows
    // nothing of. The first has to be replaced and the second has to survive.
    LoadedProfile profile(
        "<value name=\"cnc-cad-settings1\" font-space=\"9\" extra=\"kept\">0</value>\n");
    ZelCNC *cnc = profile.core.get();
    // The pointer is taken before the hide and read after it, so storing has to change this item
    // in place and not put a new one in the profile.
    KXmlItem *item = cnc->getItem(QStringLiteral("cnc-cad-settings1"));
    QVERIFY(item);
    BarScreen s;
    QVERIFY(s.show());
    // Set after the show, so the stored values must be those CADdata holds at the moment of hiding
    // and not the ones the bar was shown with.
    CADdata.chamfer_type = 2;
    CADdata.chamfer_size = 2.0;
    CADdata.fillet1 = 0.1;
    CADdata.fillet2 = 0.125;
    CADdata.snap_grid = 1;
    CADdata.snap_vertex = 1;
    CADdata.snap_tangent = 1;
    CADdata.snap_xline = 0;
    CADdata.split_count = 7;
    CADdata.image_sketch = 1;
    CADdata.image_inverse = 1;
    CADdata.image_contour = 1;
    CADdata.font_angle = -45;
    CADdata.font_radius = 12.5;
    CADdata.font_size = 3;
    CADdata.font_space = 1.05;
    CADdata.font_mode = 1;
    CADdata.tangent_mode = 3;
    CADdata.smooth_segment = 0.16;
    s.screen.hide();
    const QStringList names = attributeNames(item);
    // The order tells how the item is written: font-space stood before extra and now follows
    // font-size, so a written attribute is taken out and appended, while name and extra stay in
    // front.
    QCOMPARE(names, QStringList({"name",          "extra",         "chamfer-type", "chamfer-size",
                                 "fillet1",       "fillet2",       "snap-grid",    "snap-vertex",
                                 "snap-tangent",  "snap-xline",    "split-count",  "image-sketch",
                                 "image-inverse", "image-contour", "font-angle",   "font-radius",
                                 "font-size",     "font-space",    "font-mode",    "tangent-mode",
                                 "smooth-segment"}));
    // name, extra; chamfer kind and size, the fillets; the four snaps, the split count; the
    // three image switches; angle, radius, size and spacing of the text, its placement; the
    // tangent kind and the smoothing length.
    const QStringList values = {"cnc-cad-settings1",
                                "kept",
                                "2",
                                "2",
                                "0.1",
                                "0.125",
                                "1",
                                "1",
                                "1",
                                "0",
                                "7",
                                "1",
                                "1",
                                "1",
                                "-45",
                                "12.5",
                                "3",
                                "1.05",
                                "1",
                                "3",
                                "0.16"};
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(item->attribute(names[i]), values[i]);

    // Read back by the profile loader.
    const cad_settings_t stored = CADdata;
    // Without this reset the comparisons below would pass on the values still in memory, even if
    // the loader read nothing.
    CADdata = cad_settings_t();
    cnc->dxf_options_init();
    QCOMPARE(CADdata.chamfer_type, stored.chamfer_type);
    QCOMPARE(CADdata.chamfer_size, stored.chamfer_size);
    QCOMPARE(CADdata.fillet1, stored.fillet1);
    QCOMPARE(CADdata.fillet2, stored.fillet2);
    QCOMPARE(CADdata.snap_grid, stored.snap_grid);
    QCOMPARE(CADdata.snap_vertex, stored.snap_vertex);
    QCOMPARE(CADdata.snap_tangent, stored.snap_tangent);
    QCOMPARE(CADdata.snap_xline, stored.snap_xline);
    QCOMPARE(CADdata.split_count, stored.split_count);
    QCOMPARE(CADdata.image_sketch, stored.image_sketch);
    QCOMPARE(CADdata.image_inverse, stored.image_inverse);
    QCOMPARE(CADdata.image_contour, stored.image_contour);
    QCOMPARE(CADdata.font_angle, stored.font_angle);
    QCOMPARE(CADdata.font_radius, stored.font_radius);
    QCOMPARE(CADdata.font_size, stored.font_size);
    QCOMPARE(CADdata.font_space, stored.font_space);
    QCOMPARE(CADdata.font_mode, stored.font_mode);
    QCOMPARE(CADdata.tangent_mode, stored.tangent_mode);
    QCOMPARE(CADdata.smooth_segment, stored.smooth_segment);
}

void TstCADCommandBarSettings::cutoutBarStoresItsOwnItem()
{
    // Both items are present, so a bar that wrote to the wrong one, or to both, would be caught.
    // The plain item must keep its single old font-space and gain no further attributes.
    LoadedProfile profile("<value name=\"cnc-cad-settings1\" font-space=\"9\">0</value>\n"
                          "<value name=\"cnc-cad3d-cad-settings1\">0</value>\n");
    ZelCNC *cnc = profile.core.get();
    BarScreen s(true);
    QVERIFY(s.show());
    CADdata.font_space = 1.05;
    s.screen.hide();
    QCOMPARE(cnc->getItem(QStringLiteral("cnc-cad3d-cad-settings1"))
                 ->attribute(QStringLiteral("font-space")),
             QStringLiteral("1.05"));
    const KXmlItem *plain = cnc->getItem(QStringLiteral("cnc-cad-settings1"));
    QCOMPARE(attributeNames(plain), QStringList({"name", "font-space"}));
    QCOMPARE(plain->attribute(QStringLiteral("font-space")), QStringLiteral("9"));
}

void TstCADCommandBarSettings::hideWithoutItemOrCore()
{
    {
        // Hiding fills an item that exists but does not create one: after the hide neither the
        // plain nor the cutout item may be there. The inner block ends the bar and then the core,
        // which the check of zelcnc below depends on.
        LoadedProfile profile("<value name=\"other\">0</value>\n");
        ZelCNC *cnc = profile.core.get();
        BarScreen s;
        QVERIFY(s.show());
        s.screen.hide();
        QVERIFY(!cnc->getItem(QStringLiteral("cnc-cad-settings1")));
        QVERIFY(!cnc->getItem(QStringLiteral("cnc-cad3d-cad-settings1")));
        // A profile without the item keeps the start values.
        CADdata = cad_settings_t();
        cnc->dxf_options_init();
        QCOMPARE(CADdata.split_count, 1);
        QCOMPARE(CADdata.font_size, 2.0);
        QCOMPARE(CADdata.smooth_segment, 0.16);
    }
    // The core clears the global pointer when it goes. From here on the bar is shown and hidden
    // with no core at all, and the test is that this passes without a crash.
    QVERIFY(!zelcnc);
    BarScreen s;
    QVERIFY(s.show());
    s.screen.hide();
    QVERIFY(!s.bar->isVisible());
}

ZEL_TEST(TstCADCommandBarSettings)
#include "tst_cadcommandbar_settings.moc"
