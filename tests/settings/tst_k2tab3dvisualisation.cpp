// The 3D view settings page "3D Visualisation": the path tuning (limited at load, not at
// accept), the render time limit (20 at least at load), the viewpoint (taken only when all
// three angles read, shown from the core object at every show), the colour texts, the touch
// sensitivity's integer forms, the case-sensitive yes/no attributes, a profile without the
// item, what accept writes and applies, and accept while hidden. The program views are a
// recording fake: the redraw, the lathe form and the viewpoint reach it.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/tab3dvisualisation_init.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>
#include <settings/k2tab3dvisualisation.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The program views as the page and the core object call them, installed while it exists.
class View3dRecorder : public ZelViewsBase
{
public:
    // Copies the neighbours in force and swaps just the views pointer, so the other entries stay
    // as they were. setZelGuiNeighbours() gives back the set it replaced, which is kept for the
    // destructor.
    View3dRecorder()
    {
        ZelGuiNeighbours n = zelGuiNeighbours();
        n.views = this;
        m_previous = setZelGuiNeighbours(n);
    }
    // Puts the kept set back; otherwise the installed pointer would still name this destroyed
    // object when the next test runs.
    ~View3dRecorder() override { setZelGuiNeighbours(m_previous); }

    QStringList calls;
    void updateDisplay(KXmlItem *) override {}
    void render3d() override { calls << QStringLiteral("render3d"); }
    void setLatheVisualisation(bool on) override
    {
        // A bool goes through arg() as an integer, so the entry ends in 1 or 0. Tests that look
        // for the entry build their text with the same format.
        calls << QStringLiteral("setLatheVisualisation %1").arg(on);
    }
    void SetViewISO(double a, double b, double c) override
    {
        // arg() prints a double with six significant digits and no trailing zeros: 12.3456789 is
        // recorded as 12.3457 and 270.000004 as 270. The expected lists in viewpoint_data() are
        // written in that form.
        calls << QStringLiteral("SetViewISO %1 %2 %3").arg(a).arg(b).arg(c);
    }
    void loadSTEPChuck(const QString &) override {}
    bool hasModelView() const override { return true; }

private:
    ZelGuiNeighbours m_previous;
};

// The rig with the views recorded from the page's first show on.
struct View3dRig : ShownPageRigOf<K2Tab3DVisualisation, SettingsPageCore> {
    using ShownPageRigOf::ShownPageRigOf;
    // As a member of the derived struct it is constructed after the base rig and destroyed before
    // it. Calls made while the base is being built are therefore not in the list, and the former
    // neighbours are back before the rig's own parts go.
    View3dRecorder views;
};

// The attributes are pasted in as they come, so the caller passes finished name="value" pairs with
// their quotes. An empty array gives an item that is present but has no attributes besides its
// name, which is not the same case as a profile without the item.
QByteArray visualisationItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-interface-3d-visualisation\" " + attributes + ">1</value>";
}

// Taking the array by reference keeps its length in the type, so just a colour of four floats
// compiles here. The six digits of arg() also hide the float's rounding: 0.8f, which is about
// 0.80000001, prints as 0.8 and can be compared as text.
QString view3dColour(const float (&c)[4])
{
    return QStringLiteral("%1 %2 %3 %4").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]);
}

} // namespace

class TstK2Tab3DVisualisation : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the rows of a test by name: pathTuning_data() runs first and pathTuning() once
    // for each row it adds. Renaming one of the two alone leaves the QFETCH calls without data.
    void pathTuning_data();
    void pathTuning();
    void renderTimeLimit_data();
    void renderTimeLimit();
    void viewpoint_data();
    void viewpoint();
    void viewpointEditsFollowTheCore();
    void colours_data();
    void colours();
    void sensitivity_data();
    void sensitivity();
    void yesNoAttributes_data();
    void yesNoAttributes();
    void missingItem();
    void acceptWritesAndApplies();
    void acceptKeepsRatiosThatDoNotRead();
    void hiddenAcceptWritesNothing();
    void freeLoaderAppliesToTheRunningCore();
};

void TstK2Tab3DVisualisation::pathTuning_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("loaded");
    // The rows cover both ends and the middle of the range: 3 comes down to 1, 0.01 goes up to
    // 0.05, and 0.35 passes unchanged.
    QTest::newRow("3") << QByteArray("3") << "1" << 1.0;
    QTest::newRow("0.01") << QByteArray("0.01") << "0.05" << 0.05;
    QTest::newRow("0.35") << QByteArray("0.35") << "0.35" << 0.35;
}

// Follows the factor through its three stations. Showing the page puts the limited number in the
// edit, tab3dvisualisation_init() puts it in the core object, and accept() stores and applies the
// typed number without a limit.
void TstK2Tab3DVisualisation::pathTuning()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    QFETCH(double, loaded);
    View3dRig rig("<value name=\"cnc-interface-3d-path-tuning\">" + stored + "</value>");
    // 0.5 is none of the loaded values in the rows, so a page that wrote the factor at show would
    // be noticed in every row.
    rig.core->view3dData.path_tuning = 0.5f;
    K2Tab3DVisualisation *page = rig.show();
    QCOMPARE(page->tuning->text(), shown);
    // The page leaves the factor to the profile load.
    QCOMPARE(rig.core->view3dData.path_tuning, 0.5f);
    rig.core->tab3dvisualisation_init();
    // The member is a float, so the expected double is narrowed first; 0.05 as a double is not
    // equal to 0.05f.
    QCOMPARE(rig.core->view3dData.path_tuning, float(loaded));

    // Typed and accepted, the factor is taken as typed until the next load limits it.
    page->tuning->setText(QStringLiteral("3"));
    page->accept();
    QCOMPARE(rig.value(QStringLiteral("cnc-interface-3d-path-tuning")), 3.0);
    QCOMPARE(rig.core->view3dData.path_tuning, 3.0f);
    rig.core->tab3dvisualisation_init();
    QCOMPARE(rig.core->view3dData.path_tuning, 1.0f);
}

void TstK2Tab3DVisualisation::renderTimeLimit_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<int>("loaded");
    // 19 and 20 stand on either side of the limit, and 45 shows that larger numbers pass. Text
    // that is no integer and a missing attribute both end at 20, the same as a number that is too
    // small.
    QTest::newRow("5") << QByteArray("render-time-limit=\"5\"") << 20;
    QTest::newRow("not an integer") << QByteArray("render-time-limit=\"x\"") << 20;
    QTest::newRow("19") << QByteArray("render-time-limit=\"19\"") << 20;
    QTest::newRow("20") << QByteArray("render-time-limit=\"20\"") << 20;
    QTest::newRow("45") << QByteArray("render-time-limit=\"45\"") << 45;
    QTest::newRow("missing") << QByteArray() << 20;
}

void TstK2Tab3DVisualisation::renderTimeLimit()
{
    QFETCH(QByteArray, attribute);
    QFETCH(int, loaded);
    View3dRig rig(visualisationItem(attribute));
    // 7 is never an expected result, so finding 20 or 45 afterwards proves that the show itself
    // wrote the limit. It is set again below to prove the same for the profile load.
    rig.core->render_time_limit = 7;
    K2Tab3DVisualisation *page = rig.show();
    QCOMPARE(page->renderTime->value(), loaded);
    QCOMPARE(rig.core->render_time_limit, loaded);
    rig.core->render_time_limit = 7;
    rig.core->tab3dvisualisation_init();
    QCOMPARE(rig.core->render_time_limit, loaded);

    // The box takes limits below 20, and accept hands them on as they are.
    page->renderTime->setValue(5);
    page->accept();
    QCOMPARE(rig.attribute(QStringLiteral("cnc-interface-3d-visualisation"),
                           QStringLiteral("render-time-limit")),
             QStringLiteral("5"));
    QCOMPARE(rig.core->render_time_limit, 5);
}

void TstK2Tab3DVisualisation::viewpoint_data()
{
    // "views" holds the SetViewISO calls expected during the show, and "edits" the texts
    // afterwards. In the rows with an unusable angle the first is empty and the second repeats the
    // 10, 20, -5 that viewpoint() sets beforehand, so one bad angle discards the two good ones.
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QStringList>("views");
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("three numbers")
        << QByteArray("view1=\"30\" view2=\"-12.5\" view3=\"45\"")
        << QStringList{"SetViewISO 30 -12.5 45"} << QStringList{"30", "-12.5", "45"};
    // The edits show the core object's angles, not the stored texts.
    QTest::newRow("view2 a word") << QByteArray("view1=\"30\" view2=\"left\" view3=\"45\"")
                                  << QStringList() << QStringList{"10", "20", "-5"};
    // 1e300 is a valid double but far beyond the largest float, about 3.4e38, so it counts as an
    // angle that does not read.
    QTest::newRow("view3 past the float range")
        << QByteArray("view1=\"30\" view2=\"15\" view3=\"1e300\"") << QStringList()
        << QStringList{"10", "20", "-5"};
    QTest::newRow("view3 missing") << QByteArray("view1=\"30\" view2=\"15\"") << QStringList()
                                   << QStringList{"10", "20", "-5"};
    QTest::newRow("six significant digits")
        << QByteArray("view1=\"12.3456789\" view2=\"0\" view3=\"270.000004\"")
        << QStringList{"SetViewISO 12.3457 0 270"} << QStringList{"12.3457", "0", "270"};
}

void TstK2Tab3DVisualisation::viewpoint()
{
    QFETCH(QByteArray, attributes);
    QFETCH(QStringList, views);
    QFETCH(QStringList, edits);
    View3dRig rig(visualisationItem(attributes));
    rig.core->setDefaultViewpoint(10, 20, -5);
    // Clearing after the default viewpoint is set keeps a call from the preparation out of the
    // comparison. The filter then sets aside other recorded calls, such as the lathe form.
    rig.views.calls.clear();
    K2Tab3DVisualisation *page = rig.show();
    QCOMPARE(rig.views.calls.filter(QStringLiteral("SetViewISO")), views);
    const QStringList shown{page->viewpoint[0]->text(), page->viewpoint[1]->text(),
                            page->viewpoint[2]->text()};
    QCOMPARE(shown, edits);
}

// Checks both directions between the edits and the core object. A new show replaces what was typed
// with the core's angles, while accept() sends the edits back and moves the view if they can be
// read.
void TstK2Tab3DVisualisation::viewpointEditsFollowTheCore()
{
    View3dRig rig(visualisationItem("view1=\"30\" view2=\"15\" view3=\"45\""));
    K2Tab3DVisualisation *page = rig.show();
    page->hide();
    // A button turned the preview's default viewpoint since.
    rig.core->setDefaultViewpoint(90, -30.25, 0);
    // Typed while the page is hidden and never accepted, so the next show must overwrite it with
    // 90.
    page->viewpoint[0]->setText(QStringLiteral("typed"));
    page->show();
    QCOMPARE(page->viewpoint[0]->text(), QStringLiteral("90"));
    QCOMPARE(page->viewpoint[1]->text(), QStringLiteral("-30.25"));
    QCOMPARE(page->viewpoint[2]->text(), QStringLiteral("0"));

    // The stored texts are written as typed; the viewpoint moves only when all three read.
    page->viewpoint[1]->setText(QStringLiteral("up"));
    rig.views.calls.clear();
    page->accept();
    QCOMPARE(rig.attribute(QStringLiteral("cnc-interface-3d-visualisation"),
                           QStringLiteral("view2")),
             QStringLiteral("up"));
    QVERIFY(rig.views.calls.filter(QStringLiteral("SetViewISO")).isEmpty());
    // With the middle angle readable again, the next accept sends the three edits together, the
    // two untouched ones included.
    page->viewpoint[1]->setText(QStringLiteral("-30.5"));
    page->accept();
    QCOMPARE(rig.views.calls.filter(QStringLiteral("SetViewISO")),
             QStringList{QStringLiteral("SetViewISO 90 -30.5 0")});
}

// Each row stores one colour text and lists all three colours afterwards, so a text that reaches
// the wrong colour fails as well. The rule behind the rows: the text must split at ";" into
// exactly four parts, and a part that cannot be read leaves its component alone. From the default
// 0.8 0.1 0.1 1, "0.5;0.6;;0.7" gives 0.5 0.6 0.1 0.7.
void TstK2Tab3DVisualisation::colours_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("dimension");
    // These are the defaults that a fresh interface_3d_data_t carries. The current and program
    // pointers start equal, so a mix-up between them shows only in rows that change one of the
    // two.
    const QString current = QStringLiteral("0.8 0.1 0.1 1");
    const QString program = QStringLiteral("0.8 0.1 0.1 1");
    const QString dimension = QStringLiteral("0.8 0.8 0 1");
    QTest::newRow("empty blue part keeps blue")
        << QByteArray("current-pointer") << QByteArray("0.5;0.6;;0.7") << "0.5 0.6 0.1 0.7"
        << program << dimension;
    QTest::newRow("three numbers change nothing")
        << QByteArray("program-pointer") << QByteArray("0.2;0.3;0.4") << current << program
        << dimension;
    QTest::newRow("a word keeps its part")
        << QByteArray("dimension") << QByteArray("1;yellow;0.25;0.5") << current << program
        << "1 0.8 0.25 0.5";
    // A float holds no such number: it would turn into infinity.
    QTest::newRow("a number past the float range keeps its part")
        << QByteArray("current-pointer") << QByteArray("1e300;0.2;0.3;-1e39") << "0.8 0.2 0.3 1"
        << program << dimension;
    QTest::newRow("five parts change nothing")
        << QByteArray("dimension") << QByteArray("1;1;1;1;1") << current << program
        << dimension;
}

void TstK2Tab3DVisualisation::colours()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, text);
    QFETCH(QString, current);
    QFETCH(QString, program);
    QFETCH(QString, dimension);
    const QByteArray items =
        "<text-value name=\"cnc-interface-3d-color-" + item + "\">" + text + "</text-value>";
    View3dRig rig(items);
    // The document's text reader has filled the colours by its own rule (a part that does not
    // read gives 0); the page's rule starts from the core object's defaults here.
    rig.core->view3dData = interface_3d_data_t();
    rig.show();
    // A reference, not a copy: the structure is later reset by assignment in place, so the same
    // name then shows what the profile load wrote.
    const interface_3d_data_t &view = rig.core->view3dData;
    QCOMPARE(view3dColour(view.current_pointer_color), current);
    QCOMPARE(view3dColour(view.program_pointer_color), program);
    QCOMPARE(view3dColour(view.dimension_color), dimension);

    // The profile load reads the texts by the same rule.
    rig.core->view3dData = interface_3d_data_t();
    rig.core->tab3dvisualisation_init();
    QCOMPARE(view3dColour(view.current_pointer_color), current);
    QCOMPARE(view3dColour(view.program_pointer_color), program);
    QCOMPARE(view3dColour(view.dimension_color), dimension);
}

// The text is read as a C integer, where the prefix picks the base: 0x10 is 16, 010 is octal 8,
// and 12 stays decimal. Text that gives no number leaves the threshold at 4.
void TstK2Tab3DVisualisation::sensitivity_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("threshold");
    QTest::newRow("0x10") << QByteArray("0x10") << 16 << 16;
    QTest::newRow("010") << QByteArray("010") << 8 << 8;
    QTest::newRow("12") << QByteArray("12") << 12 << 12;
    // The box shows the threshold in force, so that a save keeps it.
    QTest::newRow("empty") << QByteArray() << 4 << 4;
    QTest::newRow("a word") << QByteArray("soft") << 4 << 4;
}

void TstK2Tab3DVisualisation::sensitivity()
{
    QFETCH(QByteArray, text);
    QFETCH(int, box);
    QFETCH(int, threshold);
    const QByteArray items =
        "<value name=\"cnc-interface-touch-screen-config\" sensitivity=\"" + text + "\">0</value>";
    View3dRig rig(items);
    K2Tab3DVisualisation *page = rig.show();
    QCOMPARE(page->touch->value(), box);
    QCOMPARE(rig.core->touch_sensitivity, threshold);
    // Put back to 4 so that the load has to set 16, 8 or 12 itself. For the two unreadable texts
    // the same 4 proves that the load leaves the threshold alone.
    rig.core->touch_sensitivity = 4;
    rig.core->tab3dvisualisation_init();
    QCOMPARE(rig.core->touch_sensitivity, threshold);
}

void TstK2Tab3DVisualisation::yesNoAttributes_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("yes") << QByteArray("yes") << true;
    // Only the exact lower-case "yes" switches a flag on; "Yes" is treated like "no".
    QTest::newRow("Yes") << QByteArray("Yes") << false;
    QTest::newRow("no") << QByteArray("no") << false;
}

// One value feeds three attributes, and each is followed to its check box and its core flag. The
// last check waits with a running event loop, because the lathe call may arrive after show() has
// returned.
void TstK2Tab3DVisualisation::yesNoAttributes()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, on);
    View3dRig rig(visualisationItem("lathe=\"" + value + "\" disable-visualisation=\"" + value +
                                    "\" disable-cursor=\"" + value + "\""));
    // Starts from the opposite value, so the comparison after the show cannot pass unless the page
    // has written the flag.
    rig.core->latheVisualisation = !on;
    K2Tab3DVisualisation *page = rig.show();
    QCOMPARE(page->lathe->isChecked(), on);
    QCOMPARE(page->previewOff->isChecked(), on);
    QCOMPARE(page->cursorOff->isChecked(), on);
    QCOMPARE(rig.core->latheVisualisation, on);
    QCOMPARE(rig.core->disable_visualisation, on);
    QCOMPARE(rig.core->disable_cursor, on);
    // The lathe form reaches the preview once it exists.
    QTRY_VERIFY(rig.views.calls.contains(QStringLiteral("setLatheVisualisation %1").arg(on)));
}

// Separates what an absent item resets from what it leaves alone. The render limit goes from 5 to
// 20, whereas disable_cursor stays true even though its box is shown unchecked.
void TstK2Tab3DVisualisation::missingItem()
{
    View3dRig rig;
    rig.core->render_time_limit = 5;
    rig.core->disable_cursor = true;
    K2Tab3DVisualisation *page = rig.show();
    for (QCheckBox *box : {page->previewOff, page->cursorOff, page->lathe, page->dimension,
                           page->extent})
        QVERIFY(!box->isChecked());
    QVERIFY(page->tuning->text().isEmpty());
    QVERIFY(page->cursorSize->text().isEmpty());
    QCOMPARE(page->renderTime->value(), 20);
    QCOMPARE(rig.core->render_time_limit, 20);
    // Without the item the flags keep the core object's values.
    QVERIFY(rig.core->disable_cursor);
    // The touch box shows the threshold in force: a first save keeps it, where 0 would pan at
    // every touch.
    QCOMPARE(page->touch->value(), 4);
    // This first save turns the threshold in force into a stored attribute, so the profile holds 4
    // from now on.
    page->accept();
    QCOMPARE(rig.attribute(QStringLiteral("cnc-interface-touch-screen-config"),
                           QStringLiteral("sensitivity")),
             QStringLiteral("4"));
    QCOMPARE(rig.core->touch_sensitivity, 4);
}

// Takes the page through a full round: load, edit, accept, save and load again. Along the way it
// tells apart the settings that accept() applies at once and those it merely stores for the next
// profile load.
void TstK2Tab3DVisualisation::acceptWritesAndApplies()
{
    View3dRig rig(visualisationItem("lathe=\"no\" cursor-size-ratio=\"1.5\" "
                                    "zeros-size-ratio=\"0.8\" render-time-limit=\"30\"") +
                  "<value name=\"cnc-interface-3d-show-dimension\">1</value>"
                  "<value name=\"cnc-interface-3d-show-extent\">0.6</value>");
    K2Tab3DVisualisation *page = rig.show();
    QCOMPARE(page->cursorSize->text(), QStringLiteral("1.5"));
    QCOMPARE(page->zerosSize->text(), QStringLiteral("0.8"));
    QVERIFY(page->dimension->isChecked());
    QVERIFY(page->extent->isChecked());
    // The stored 0.6 counts as on: the core flag becomes 1, and the later accept writes a plain 1
    // back to the item.
    QCOMPARE(rig.core->view3dData.show_extent, 1);
    // The dimension flag is left to the profile load.
    QCOMPARE(rig.core->view3dData.show_dimension, 0);
    QCOMPARE(rig.core->cursor_size_ratio, 1.5);

    page->cursorOff->setChecked(true);
    page->lathe->setChecked(true);
    page->dimension->setChecked(false);
    page->cursorSize->setText(QStringLiteral("2.25"));
    page->touch->setValue(12);
    page->renderTime->setValue(60);
    // Drops the calls of the show, so the count of one redraw further down belongs to accept()
    // alone.
    rig.views.calls.clear();
    page->accept();
    const QString item = QStringLiteral("cnc-interface-3d-visualisation");
    QCOMPARE(rig.value(item), 1.0);
    QCOMPARE(rig.attribute(item, QStringLiteral("disable-cursor")), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(item, QStringLiteral("disable-visualisation")), QStringLiteral("no"));
    QCOMPARE(rig.attribute(item, QStringLiteral("lathe")), QStringLiteral("yes"));
    QCOMPARE(rig.attribute(item, QStringLiteral("cursor-size-ratio")), QStringLiteral("2.25"));
    // Nobody edited this ratio: accept() writes the whole item from the page, so an untouched
    // field has to come back with its loaded value.
    QCOMPARE(rig.attribute(item, QStringLiteral("zeros-size-ratio")), QStringLiteral("0.8"));
    QCOMPARE(rig.attribute(item, QStringLiteral("render-time-limit")), QStringLiteral("60"));
    QCOMPARE(rig.attribute(QStringLiteral("cnc-interface-touch-screen-config"),
                           QStringLiteral("sensitivity")),
             QStringLiteral("12"));
    // The item's own value is 0 here; the threshold travels in the "sensitivity" attribute.
    QCOMPARE(rig.value(QStringLiteral("cnc-interface-touch-screen-config")), 0.0);
    QCOMPARE(rig.value(QStringLiteral("cnc-interface-3d-axes-setup")), 0.0);
    QCOMPARE(rig.value(QStringLiteral("cnc-interface-3d-show-dimension")), 0.0);
    QCOMPARE(rig.value(QStringLiteral("cnc-interface-3d-show-extent")), 1.0);
    QCOMPARE(rig.core->cursor_size_ratio, 2.25);
    QCOMPARE(rig.core->touch_sensitivity, 12);
    QCOMPARE(rig.core->render_time_limit, 60);
    QCOMPARE(rig.core->view3dData.show_dimension, 0);
    QVERIFY(rig.core->latheVisualisation);
    // The cursor-off flag waits for the next profile load.
    QVERIFY(!rig.core->disable_cursor);
    QCOMPARE(rig.views.calls.count(QStringLiteral("render3d")), 1);

    // Saved and loaded again, the profile load applies what the page stored.
    rig.reload();
    // Before this call the cursor flag has just its stored form, "yes". The load turns it into the
    // core flag, and the three numbers must survive the trip through the saved profile.
    rig.core->tab3dvisualisation_init();
    QVERIFY(rig.core->disable_cursor);
    QCOMPARE(rig.core->touch_sensitivity, 12);
    QCOMPARE(rig.core->render_time_limit, 60);
    QCOMPARE(rig.core->cursor_size_ratio, 2.25);
}

// Gives accept() a word, an empty edit and a number past the float range. In each case the stored
// value and the core object's value both stay as they were, so a typing error costs the user
// nothing.
void TstK2Tab3DVisualisation::acceptKeepsRatiosThatDoNotRead()
{
    View3dRig rig(visualisationItem("cursor-size-ratio=\"1.5\" zeros-size-ratio=\"0.8\"") +
                  "<value name=\"cnc-interface-3d-path-tuning\">0.4</value>");
    K2Tab3DVisualisation *page = rig.show();
    // Showing the page does not copy the stored factor to the core object, so the test sets it to
    // match the profile. The final comparison can then tell whether accept() touched it.
    rig.core->view3dData.path_tuning = 0.4f;
    page->cursorSize->setText(QStringLiteral("big"));
    page->zerosSize->clear();
    page->tuning->setText(QStringLiteral("1e300"));
    page->accept();
    const QString item = QStringLiteral("cnc-interface-3d-visualisation");
    QCOMPARE(rig.attribute(item, QStringLiteral("cursor-size-ratio")), QStringLiteral("1.5"));
    QCOMPARE(rig.attribute(item, QStringLiteral("zeros-size-ratio")), QStringLiteral("0.8"));
    QCOMPARE(rig.core->cursor_size_ratio, 1.5);
    QCOMPARE(rig.core->zeros_size_ratio, 0.8);
    QCOMPARE(rig.value(QStringLiteral("cnc-interface-3d-path-tuning")), 0.4);
    QCOMPARE(rig.core->view3dData.path_tuning, 0.4f);
}

// The page is shown once before it is hidden, so its fields are loaded and one is edited; being
// hidden is what stops accept(). The null results of getItem() prove that the items were not
// created at all, which is more than finding them with default values.
void TstK2Tab3DVisualisation::hiddenAcceptWritesNothing()
{
    View3dRig rig;
    K2Tab3DVisualisation *page = rig.show();
    page->cursorOff->setChecked(true);
    page->hide();
    rig.views.calls.clear();
    page->accept();
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-interface-3d-visualisation")));
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-interface-touch-screen-config")));
    QVERIFY(!rig.core->getItem(QStringLiteral("cnc-interface-3d-axes-setup")));
    QVERIFY(!rig.views.calls.contains(QStringLiteral("render3d")));
    // Shown again, each accept redraws once.
    page->show();
    page->accept();
    page->accept();
    QCOMPARE(rig.views.calls.count(QStringLiteral("render3d")), 2);
}

// No page is shown in this test: the free function must find the core object by itself and apply
// the profile to it. The stored factor 0.02 comes out as the lower limit 0.05.
void TstK2Tab3DVisualisation::freeLoaderAppliesToTheRunningCore()
{
    View3dRig rig(visualisationItem("disable-cursor=\"yes\" render-time-limit=\"25\"") +
                  "<value name=\"cnc-interface-3d-path-tuning\">0.02</value>");
    // Precondition of the test: the free function has no parameter for a core object, so the rig's
    // one has to be the running one.
    QCOMPARE(zelCore(), rig.core.get());
    tab3dvisualisation_init();
    QVERIFY(rig.core->disable_cursor);
    QCOMPARE(rig.core->render_time_limit, 25);
    QCOMPARE(rig.core->view3dData.path_tuning, 0.05f);
    // The list was not cleared, so this count covers everything since the recorder was installed:
    // the load asks for one redraw and nothing before it did.
    QCOMPARE(rig.views.calls.count(QStringLiteral("render3d")), 1);
}

ZEL_TEST(TstK2Tab3DVisualisation)
#include "tst_k2tab3dvisualisation.moc"
