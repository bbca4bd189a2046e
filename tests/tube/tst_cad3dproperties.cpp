// The tube property editor on the records of a new project: which rows each node and choice
// shows, the content heights, the choice handlers with their G-variables, the field check and
// the rows kept for reuse (offscreen, a recording core object).
#include <support/factorytheme.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>
#include <screen/kxbutton.h>
#include <screen/nwidget.h>
#include <tube/cad3dproperties.h>
#include <tube/klineedit.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/cad3dproject.h>

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using C = Cad3dParameter;

// Expected captions, top to bottom, for one state of a node. The order is part of the check, since
// the tests compare these lists with captions() as a whole. mainRound's size also tells
// rowsGrowAndStayHidden() where the used rows end.
const QStringList mainRound{"Name", "Profile", "Diameter", "Thickness", "Length"};
// The rectangular profile drops Diameter and gains three rows at the end, so Thickness moves up to
// third place.
const QStringList mainRect{"Name",   "Profile", "Thickness",    "Length",
                           "Width", "Height",  "Corner Radius"};
const QStringList endFlat{"Cut Type", "Connection Angle", "Rotation Angle", "Weld Preparation",
                          "Contour Base"};
// The base from which cutoutRows_data() builds most of its variants by index. Inserting or moving
// a caption here shifts the positions used there.
const QStringList cutoutRound{"Cutout",          "Connection Angle",
                              "Diameter",        "Rotation Angle",
                              "Depth",           "Position X",
                              "Distance From Center", "Position Angle",
                              "Contour Base",    "Motion Strategy",
                              "Array",           "Weld Preparation"};

// Returns the first item with this code, as a pointer into the node's own list, so that a test can
// set a value before layout and read it back after a press. With no match it returns null, and the
// callers dereference the result unchecked, so the code must exist in the node.
cad3d_propertes_item_t *parameterOf(cad3d_properties_t &node, int code)
{
    for (cad3d_propertes_item_t &item : node.list) {
        if (item.type == code)
            return &item;
    }
    return nullptr;
}

// A stand-alone cutout record, built from the parameters of a new cutout without putting it into a
// project. Each call gives a fresh copy, so values changed in one test don't reach another.
cad3d_properties_t cutoutNode()
{
    cad3d_properties_t node;
    node.name = QStringLiteral("Cutout #1");
    node.list = cad3dNewCutoutParameters();
    return node;
}

// The new project's section `name`.
cad3d_properties_t sectionNode(const QString &name)
{
    const cad3d_properties_t project = cad3dNewProject();
    for (const cad3d_properties_t &child : project.children) {
        if (child.name == name)
            return child;
    }
    // An unknown name gives an empty record in which parameterOf() finds nothing, so the spelling
    // must match the section in the project.
    return {};
}

} // namespace

// The tests drive the editor through its real buttons and fields, then check where a change can
// show up: the record passed to updateProperties(), the G-variable writes recorded by the core
// object, the count of signalUpdateTube, and the rows as laid out.
class TstCad3DProperties : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function and each data row, so the
    // expected signal counts and G-variable lists start from zero in each case.
    void init();
    void cleanup();
    void mainNodeProfileChoice();
    void endNodeChoices();
    // Qt Test pairs a data function with its test by the _data suffix, so the two names have to
    // change together.
    void cutoutRows_data();
    void cutoutRows();
    void contentHeight_data();
    void contentHeight();
    void rowsGrowAndStayHidden();
    void placement();
    void choiceHandlersAndVariables();
    void indexBeyondButtons();
    void motionStrategyToggles();
    void customCutoutButton();
    void fieldCheck_data();
    void fieldCheck();
    void nameStoredTrimmed();
    void otherFieldsKeepTheirDigits();
    void standardProfiles();
    void captionsReadOnTheTheme();

private:
    QStringList captions() const;
    const cad3d_properties_line_t &row(int code) const;
    void press(int code, int index);
    void finish(int code, const QString &text);

    // Declared in the order of creation, so that destruction in reverse takes the spy and the
    // editor before the scope and the core object.
    std::unique_ptr<FakeCoreBase> m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    std::unique_ptr<Cad3DProperties> m_editor;
    std::unique_ptr<QSignalSpy> m_updates;
};

// The scope goes up before the editor is built, so the core object is already in place when the
// constructor runs. The size is fixed to give the geometry checks the same ground in each test.
// The spy listens to m_editor alone; a test that builds its own editor needs its own spies.
void TstCad3DProperties::init()
{
    m_core = std::make_unique<FakeCoreBase>();
    m_scope = std::make_unique<ScopedCoreObject>(m_core.get());
    m_editor = std::make_unique<Cad3DProperties>(nullptr);
    m_editor->resize(300, 600);
    m_updates = std::make_unique<QSignalSpy>(m_editor.get(), &Cad3DProperties::signalUpdateTube);
}

// Releases in the reverse order of init(): the editor goes while the core object and its scope
// still exist.
void TstCad3DProperties::cleanup()
{
    m_updates.reset();
    m_editor.reset();
    m_scope.reset();
    m_core.reset();
}

// Walks shownItems and KLines side by side, as row k must present shown item k. A hidden label or
// a differing type code puts a marker with the row number into the list instead of stopping, so
// the failed comparison prints which row slipped. isHidden() works here because it reports an
// explicit hide, whereas isVisible() would be false for every child of a window not shown.
QStringList TstCad3DProperties::captions() const
{
    QStringList list;
    for (int k = 0; k < m_editor->shownItems.size(); ++k) {
        const cad3d_properties_line_t &line = m_editor->KLines.at(k);
        if (line.label->isHidden() || line.Type != m_editor->shownItems.at(k)->type)
            list << QStringLiteral("<row %1 out of step>").arg(k);
        else
            list << line.label->text();
    }
    return list;
}

// Finds the first row showing this code; rows out of use carry type -1 and so don't match. The
// reference points into KLines, whose rows are reassigned by a layout pass, so fetch it again
// after updateProperties() or a choice that changes the rows.
const cad3d_properties_line_t &TstCad3DProperties::row(int code) const
{
    for (const cad3d_properties_line_t &line : m_editor->KLines) {
        if (line.Type == code)
            return line;
    }
    // Static, because the function returns a reference that must outlive the call. press() and
    // finish() turn this empty row into a failure message.
    static const cad3d_properties_line_t none;
    return none;
}

// Clicks the button as a user would, so the test also covers its connection to the handler. A code
// without a row has no buttons and fails the check. QVERIFY2 returns from press() itself; the
// calling test may run on with the failure already recorded.
void TstCad3DProperties::press(int code, int index)
{
    const cad3d_properties_line_t &line = row(code);
    QVERIFY2(index < line.buttons.size(), qPrintable(QStringLiteral("no button for %1").arg(code)));
    line.buttons.at(index)->click();
}

// Imitates a finished edit. The order matters: setText() clears the field's modified flag, so the
// flag is set afterwards and before the signal. Without it the editor would take the field as
// untouched and leave the record alone, as otherFieldsKeepTheirDigits() expects.
void TstCad3DProperties::finish(int code, const QString &text)
{
    KLineEdit *edit = row(code).edit;
    QVERIFY2(edit, qPrintable(QStringLiteral("no field for %1").arg(code)));
    edit->setText(text);
    // As typing leaves it.
    edit->setModified(true);
    emit edit->editingFinished();
}

void TstCad3DProperties::mainNodeProfileChoice()
{
    // The editor writes choices and edits straight into the record whose address it gets, so the
    // record has to stay alive for as long as the test presses buttons.
    cad3d_properties_t project = cad3dNewProject();
    m_editor->updateProperties(&project);
    QCOMPARE(captions(), mainRound);

    press(C::tube_type, 1);
    QCOMPARE(captions(), mainRect);
    QCOMPARE(parameterOf(project, C::tube_type)->value, 1.0);
    // Compares the entire list of calls, so it also proves that the layout before the press wrote
    // no G-variable.
    QCOMPARE(m_core->setGVariableCalls, (QVector<std::pair<int, double>>{{789, 1.0}}));
    QCOMPARE(m_updates->count(), 1);
    const QVector<KXButton *> &buttons = row(C::tube_type).buttons;
    // Fetched after the press. Just the chosen button may carry 1, which shows that the former
    // choice was switched off.
    QCOMPARE(buttons.size(), 7);
    for (int j = 0; j < buttons.size(); ++j)
        QCOMPARE(buttons.at(j)->value, j == 1 ? 1.0 : 0.0);

    press(C::tube_type, 0);
    QCOMPARE(captions(), mainRound);
}

void TstCad3DProperties::endNodeChoices()
{
    cad3d_properties_t end = sectionNode(QStringLiteral("Left End"));
    m_editor->updateProperties(&end);
    QCOMPARE(captions(), endFlat);

    press(C::tube_end_type, 1);
    QCOMPARE(captions(), (QStringList{"Cut Type", "Connection Diameter", "Connection Angle",
                                      "Rotation Angle", "Weld Preparation", "Contour Base"}));
    // The second choice builds on the first: Connection Diameter from cut type 1 stays, while
    // Bevel Angle joins at the end and not beside Weld Preparation.
    press(C::tube_end_weld, 1);
    QCOMPARE(captions(), (QStringList{"Cut Type", "Connection Diameter", "Connection Angle",
                                      "Rotation Angle", "Weld Preparation", "Contour Base",
                                      "Bevel Angle"}));
    QCOMPARE(parameterOf(end, C::tube_end_type)->value, 1.0);
    QCOMPARE(parameterOf(end, C::tube_end_weld)->value, 1.0);
    QCOMPARE(m_updates->count(), 2);
    // The end choices set no G-variable.
    QVERIFY(m_core->setGVariableCalls.isEmpty());
}

// Each row stores depth, array and weld beforehand, then picks the kind, so the cases show which
// extra rows survive a given kind. The lines and custom cutouts have no Depth row, and a stored
// depth of 2 adds no Depth Value to them; a stored weld of 1 still adds Bevel Angle to a line.
void TstCad3DProperties::cutoutRows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("array");
    QTest::addColumn<int>("weld");
    QTest::addColumn<QStringList>("expected");

    const QStringList line{"Cutout",         "Length X",     "Rotation Angle",  "Position X",
                           "Position Angle", "Contour Base", "Motion Strategy", "Array"};
    QStringList custom = line;
    custom[1] = QStringLiteral("Custom cutout");
    // Index 2 of cutoutRound is Diameter. Replacing it and inserting at 3 gives Cutout, Connection
    // Angle, Width, Height, Rotation Angle; Corner Radius then goes in at 4, right after Height.
    QStringList rect = cutoutRound;
    rect.replace(2, QStringLiteral("Width"));
    rect.insert(3, QStringLiteral("Height"));
    QStringList roundRect = rect;
    roundRect.insert(4, QStringLiteral("Corner Radius"));
    // Depth is at index 4, so 5 puts Depth Value directly below it and above Position X.
    QStringList customDepth = cutoutRound;
    customDepth.insert(5, QStringLiteral("Depth Value"));
    QStringList array = cutoutRound;
    // Inserting at size - 1 puts each name just before the last caption, so the four keep their
    // order and Weld Preparation stays at the bottom.
    for (const char *name : {"Array Number", "Offset X", "Offset Y", "Array Angle"})
        array.insert(array.size() - 1, QLatin1String(name));
    QStringList weld = cutoutRound;
    weld << QStringLiteral("Bevel Angle");

    QTest::newRow("round") << 0 << 0 << 0 << 0 << cutoutRound;
    QTest::newRow("rectangular") << 1 << 0 << 0 << 0 << rect;
    QTest::newRow("rounded rectangle") << 2 << 0 << 0 << 0 << roundRect;
    QTest::newRow("line") << 3 << 0 << 0 << 0 << line;
    QTest::newRow("custom") << 4 << 0 << 0 << 0 << custom;
    QTest::newRow("line, stored weld") << 3 << 0 << 0 << 1 << (QStringList(line) << "Bevel Angle");
    QTest::newRow("round, custom depth") << 0 << 2 << 0 << 0 << customDepth;
    QTest::newRow("line, custom depth") << 3 << 2 << 0 << 0 << line;
    QTest::newRow("custom, custom depth") << 4 << 2 << 0 << 0 << custom;
    QTest::newRow("round, array") << 0 << 0 << 1 << 0 << array;
    QTest::newRow("round, weld") << 0 << 0 << 0 << 1 << weld;
}

void TstCad3DProperties::cutoutRows()
{
    QFETCH(int, kind);
    QFETCH(int, depth);
    QFETCH(int, array);
    QFETCH(int, weld);
    QFETCH(QStringList, expected);

    // The stored values go in before updateProperties(), so the editor first lays the node out
    // with them and then again for the pressed kind.
    cad3d_properties_t cutout = cutoutNode();
    parameterOf(cutout, C::tube_cutout_depth)->value = depth;
    parameterOf(cutout, C::tube_cutout_array)->value = array;
    parameterOf(cutout, C::tube_cutout_weld)->value = weld;
    m_editor->updateProperties(&cutout);
    press(C::tube_cutout, kind);

    QCOMPARE(captions(), expected);
    QCOMPARE(parameterOf(cutout, C::tube_cutout)->value, double(kind));
    // Kind 0 is held to the same rule as the others: pressing it writes 788 with 0 and emits one
    // update.
    QCOMPARE(m_core->setGVariableCalls, (QVector<std::pair<int, double>>{{788, double(kind)}}));
    QCOMPARE(m_updates->count(), 1);
    // The kind's buttons begin at x 80.
    QCOMPARE(row(C::tube_cutout).buttons.at(1)->geometry(), QRect(114, 2, 32, 32));
}

// The heights are spelled out as sums of rows, so a changed row height or row count can be found
// by its term. The main node comes to 2 + 24 + 68 + 72 + 20 = 186.
void TstCad3DProperties::contentHeight_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("height");

    // 2 above, 20 below; 24 for a field, 68 for the profile, 34 for other buttons.
    QTest::newRow("main") << "Main" << 2 + 24 + 68 + 3 * 24 + 20;
    // Three choice rows and two number fields: 2 + 102 + 48 + 20 = 172.
    QTest::newRow("end") << "Left End" << 2 + 34 + 24 + 24 + 34 + 34 + 20;
    // Cutout, Depth, Contour Base, Motion Strategy, Array and Weld Preparation are the six button
    // rows; the other six are fields. The total is 370.
    QTest::newRow("cutout") << "Cutout #1" << 2 + 6 * 34 + 6 * 24 + 20;
    // A section without rows of its own keeps just the margins, 2 + 20.
    QTest::newRow("section") << "Cutouts" << 22;
    QTest::newRow("branches") << "Branches" << 22;
}

void TstCad3DProperties::contentHeight()
{
    QFETCH(QString, node);
    QFETCH(int, height);

    cad3d_properties_t project = cad3dNewProject();
    cad3d_properties_t record = node == QLatin1String("Main")        ? project
                                : node == QLatin1String("Cutout #1") ? cutoutNode()
                                                                     : sectionNode(node);
    m_editor->updateProperties(&record);
    // Height, minimum and maximum must agree: the content is pinned to the height of its rows, so
    // no layout can stretch or squeeze it.
    QCOMPARE(m_editor->mainWidget->height(), height);
    QCOMPARE(m_editor->mainWidget->minimumHeight(), height);
    QCOMPARE(m_editor->mainWidget->maximumHeight(), height);
}

// First forces more rows than the initial 20, then shows a shorter node on the same editor. The
// rows must be kept and retired, neither deleted nor left visible.
void TstCad3DProperties::rowsGrowAndStayHidden()
{
    cad3d_properties_t many;
    for (int i = 0; i < 25; ++i) {
        cad3d_propertes_item_t item;
        // All 25 items share one code, so row() would find just the first; the checks below
        // therefore index KLines directly.
        item.type = C::tube_cutout_position_x;
        item.name = QStringLiteral("X%1").arg(i);
        item.value = i;
        many.list.append(item);
    }
    m_editor->updateProperties(&many);
    QCOMPARE(m_editor->KLines.size(), 25);
    QCOMPARE(m_editor->shownItems.size(), 25);
    QCOMPARE(m_editor->KLines.at(24).label->text(), QStringLiteral("X24"));
    QCOMPARE(m_editor->KLines.at(24).edit->text(), QStringLiteral("24"));
    QCOMPARE(m_editor->mainWidget->height(), 2 + 25 * 24 + 20);

    cad3d_properties_t project = cad3dNewProject();
    m_editor->updateProperties(&project);
    QCOMPARE(m_editor->KLines.size(), 25);
    QCOMPARE(captions(), mainRound);
    // The main node uses rows 0 to 4, which leaves 5 to 24 retired. They keep their hidden field
    // from the earlier pass, but hold no buttons and no group, and type -1 stops row() from
    // matching them.
    for (int k = mainRound.size(); k < 25; ++k) {
        const cad3d_properties_line_t &line = m_editor->KLines.at(k);
        QCOMPARE(line.Type, -1);
        QVERIFY(line.label->isHidden());
        QVERIFY(line.edit && line.edit->isHidden());
        QVERIFY(line.buttons.isEmpty());
        QVERIFY(!line.group);
    }

    // Rows are made on the first pass even for an empty node, never fewer than 20.
    Cad3DProperties fresh(nullptr);
    cad3d_properties_t empty;
    fresh.updateProperties(&empty);
    QCOMPARE(fresh.KLines.size(), 20);
}

void TstCad3DProperties::placement()
{
    cad3d_properties_t project = cad3dNewProject();
    m_editor->updateProperties(&project);
    // The name gets a wider field than the numbers, 200 from x 60 against 100 from x 160; both end
    // at x 260. Its label still has the common width of 160 and so reaches under the field.
    QCOMPARE(row(C::tube_name).edit->geometry(), QRect(60, 2, 200, 22));
    QCOMPARE(row(C::tube_name).label->geometry(), QRect(5, 2, 160, 22));
    const QVector<KXButton *> &profile = row(C::tube_type).buttons;
    // Profile starts at y 26, below the 24 of the name row. Three buttons stand on the first line
    // and four on the second, 34 lower, which makes up the 68 of this row and puts Diameter at 26
    // + 68 = 94.
    const QVector<QPoint> corners{{160, 26}, {194, 26}, {228, 26}, {126, 60},
                                  {160, 60}, {194, 60}, {228, 60}};
    for (int i = 0; i < corners.size(); ++i)
        QCOMPARE(profile.at(i)->geometry(), QRect(corners.at(i), QSize(32, 32)));
    QCOMPARE(row(C::tube_diameter).edit->geometry(), QRect(160, 94, 100, 22));

    // The same editor now shows a cutout, so rows change their kind: the first goes from a text
    // field to buttons, the second from buttons to a field.
    cad3d_properties_t cutout = cutoutNode();
    m_editor->updateProperties(&cutout);
    // Contour base below Cutout, three numbers, Depth and three numbers more.
    const int base = 2 + 34 + 3 * 24 + 34 + 3 * 24;
    // Here y is 2 + 34 + 72 + 34 + 72 = 214. These buttons touch, 32 apart instead of 34, and the
    // double-width third one ends at x 288, within the editor's 300.
    const QVector<KXButton *> &contour = row(C::tube_cutout_base).buttons;
    QCOMPARE(contour.size(), 3);
    QCOMPARE(contour.at(0)->geometry(), QRect(160, base, 32, 32));
    QCOMPARE(contour.at(1)->geometry(), QRect(192, base, 32, 32));
    QCOMPARE(contour.at(2)->geometry(), QRect(224, base, 64, 32));
    QCOMPARE(row(C::tube_cutout_strategy).buttons.at(0)->geometry(),
             QRect(160, base + 34, 96, 32));
    // A numeric row that became a choice row lost its field, and the other way round.
    QVERIFY(!row(C::tube_cutout_base).edit);
    QVERIFY(row(C::tube_cutout_position_x).edit);
}

// Covers the choices that set no G-variable. Each press must store its index in the record and
// emit one update, four presses giving four.
void TstCad3DProperties::choiceHandlersAndVariables()
{
    cad3d_properties_t cutout = cutoutNode();
    m_editor->updateProperties(&cutout);
    press(C::tube_cutout_depth, 2);
    // The depth goes in without the side effects of a G-variable write.
    QCOMPARE(m_core->getFVariable(787), 2.0);
    QVERIFY(m_core->setGVariableCalls.isEmpty());
    QVERIFY(captions().contains(QStringLiteral("Depth Value")));
    press(C::tube_cutout_base, 2);
    press(C::tube_cutout_array, 1);
    press(C::tube_cutout_weld, 1);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_depth)->value, 2.0);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_base)->value, 2.0);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_array)->value, 1.0);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_weld)->value, 1.0);
    QCOMPARE(m_updates->count(), 4);
    QCOMPARE(row(C::tube_cutout_base).buttons.at(2)->value, 1.0);
    QCOMPARE(row(C::tube_cutout_base).buttons.at(0)->value, 0.0);

    // The spy keeps counting across nodes, so the press on this end is the fifth update.
    cad3d_properties_t end = sectionNode(QStringLiteral("Right End"));
    m_editor->updateProperties(&end);
    press(C::tube_end_contour_base, 1);
    QCOMPARE(parameterOf(end, C::tube_end_contour_base)->value, 1.0);
    QCOMPARE(row(C::tube_end_contour_base).buttons.at(1)->value, 1.0);
    QCOMPARE(m_updates->count(), 5);
}

// Calls the handler directly, as press() can't reach an index without a button. The index is
// stored and written to 788 unclamped, and no button lights up, not even the one for the former
// value 1.
void TstCad3DProperties::indexBeyondButtons()
{
    cad3d_properties_t cutout = cutoutNode();
    parameterOf(cutout, C::tube_cutout)->value = 1;
    m_editor->updateProperties(&cutout);
    m_editor->tubeCutoutChanged(7);
    QCOMPARE(parameterOf(cutout, C::tube_cutout)->value, 7.0);
    QCOMPARE(m_core->setGVariableCalls, (QVector<std::pair<int, double>>{{788, 7.0}}));
    QCOMPARE(m_updates->count(), 1);
    const QVector<KXButton *> &buttons = row(C::tube_cutout).buttons;
    QCOMPARE(buttons.size(), 5);
    for (KXButton *button : buttons)
        QCOMPARE(button->value, 0.0);
}

// The single button acts as a switch. The two calls pass 0 and then 1 but expect 1 and then 0, so
// a handler that stored its index would fail both times.
void TstCad3DProperties::motionStrategyToggles()
{
    cad3d_properties_t cutout = cutoutNode();
    m_editor->updateProperties(&cutout);
    press(C::tube_cutout_strategy, 0);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_strategy)->value, 1.0);
    QCOMPARE(row(C::tube_cutout_strategy).buttons.at(0)->value, 1.0);
    // The index is ignored: a press flips the value.
    m_editor->tubeCutoutStrategy(1);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_strategy)->value, 0.0);
    QCOMPARE(row(C::tube_cutout_strategy).buttons.at(0)->value, 0.0);
    QCOMPARE(m_updates->count(), 2);
}

void TstCad3DProperties::customCutoutButton()
{
    cad3d_properties_t cutout = cutoutNode();
    parameterOf(cutout, C::tube_cutout)->value = 4;
    // CurrentProp is static and thus shared by all editors. It is filled before the local editor
    // is built, so that the null check after it proves that the constructor clears it.
    Cad3DProperties::CurrentProp = &cutout;
    Cad3DProperties editor(nullptr);
    QCOMPARE(Cad3DProperties::CurrentProp, nullptr);
    QSignalSpy open(&editor, &Cad3DProperties::openCAD);
    QSignalSpy updates(&editor, &Cad3DProperties::signalUpdateTube);
    editor.updateProperties(&cutout);
    // For kind 4 the second row holds a button in place of a field, at y 2 + 34 = 36.
    const cad3d_properties_line_t &line = editor.KLines.at(1);
    QCOMPARE(line.Type, int(C::tube_cutout_custom));
    QCOMPARE(line.buttons.size(), 1);
    QVERIFY(!line.edit);
    QCOMPARE(line.buttons.at(0)->geometry(), QRect(160, 36, 96, 32));
    // The click announces the drawing through openCAD and records in CurrentProp which cutout it
    // is for. The tube counts as changed once updateCutoutCustom() is called, not at the click.
    line.buttons.at(0)->click();
    QCOMPARE(open.count(), 1);
    QCOMPARE(Cad3DProperties::CurrentProp, &cutout);
    QCOMPARE(updates.count(), 0);
    editor.updateCutoutCustom();
    QCOMPARE(updates.count(), 1);
}

void TstCad3DProperties::fieldCheck_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("emits");

    // Held as plain int because Qt Test checks the type of each value against its column.
    const int px = C::tube_cutout_position_x;
    const int ca = C::tube_end_connection_angle;
    const int length = C::tube_length;
    QTest::newRow("cutout, number") << "cutout" << px << 4.0 << "4.5" << 4.5 << 1;
    QTest::newRow("cutout, not a number") << "cutout" << px << 4.0 << "abc" << 4.0 << 0;
    QTest::newRow("cutout, decimal comma") << "cutout" << px << 4.0 << "4,5" << 4.0 << 0;
    QTest::newRow("cutout, group comma") << "cutout" << px << 4.0 << "1,000" << 4.0 << 0;
    QTest::newRow("cutout, within 0.0001") << "cutout" << px << 4.0 << "4.00005" << 4.0 << 0;
    QTest::newRow("cutout, same shown") << "cutout" << px << 4.0 << "4" << 4.0 << 0;
    QTest::newRow("cutout, negative") << "cutout" << px << 4.0 << "-0.5" << -0.5 << 1;
    QTest::newRow("end, not a number") << "end" << ca << 0.0 << "x" << 0.0 << 0;
    QTest::newRow("end, number") << "end" << ca << 0.0 << "45" << 45.0 << 1;
    // The name counts as changed on every edit of the main node.
    QTest::newRow("main, not a number") << "main" << length << 20.0 << "abc" << 20.0 << 1;
    QTest::newRow("main, same") << "main" << length << 20.0 << "20" << 20.0 << 1;
    QTest::newRow("main, number") << "main" << length << 20.0 << "30.25" << 30.25 << 1;
}

void TstCad3DProperties::fieldCheck()
{
    QFETCH(QString, node);
    QFETCH(int, code);
    QFETCH(double, stored);
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(int, emits);

    cad3d_properties_t record = node == QLatin1String("main")     ? cad3dNewProject()
                                : node == QLatin1String("cutout") ? cutoutNode()
                                                                  : sectionNode(QStringLiteral("Left End"));
    parameterOf(record, code)->value = stored;
    m_editor->updateProperties(&record);
    finish(code, text);
    QCOMPARE(parameterOf(record, code)->value, expected);
    QCOMPARE(m_updates->count(), emits);
    // No layout pass follows: the text stays until the next one shows the stored value.
    QCOMPARE(row(code).edit->text(), text);
    // Without an argument the node already set is laid out again. Fields show four significant
    // digits, so 30.25 reads "30.25" and the refused "abc" gives way to "20".
    m_editor->updateProperties();
    QCOMPARE(row(code).edit->text(), QString::number(expected, 'g', 4));
}

// Outer blanks go and each inner run of spaces and tabs shrinks to one space, so "Frame \t tube
// 12" is stored as "Frame tube 12". The field shows the stored form after the next layout pass.
void TstCad3DProperties::nameStoredTrimmed()
{
    cad3d_properties_t project = cad3dNewProject();
    m_editor->updateProperties(&project);
    finish(C::tube_name, QStringLiteral("  Frame \t tube   12 "));
    QCOMPARE(parameterOf(project, C::tube_name)->text_value, QStringLiteral("Frame tube 12"));
    QCOMPARE(m_updates->count(), 1);
    m_editor->updateProperties();
    QCOMPARE(row(C::tube_name).edit->text(), QStringLiteral("Frame tube 12"));
}

// A field shows a rounded value, and reading it back would damage the record: 12.3456 appears as
// 12.35, and the gap of 0.0044 is far above the 0.0001 tolerance. An edit must therefore store the
// field that was typed into and leave the rounded ones alone.
void TstCad3DProperties::otherFieldsKeepTheirDigits()
{
    cad3d_properties_t cutout = cutoutNode();
    parameterOf(cutout, C::tube_cutout_diameter)->value = 12.3456;
    m_editor->updateProperties(&cutout);
    QCOMPARE(row(C::tube_cutout_diameter).edit->text(), QStringLiteral("12.35"));
    finish(C::tube_cutout_position_x, QStringLiteral("5"));
    QCOMPARE(parameterOf(cutout, C::tube_cutout_position_x)->value, 5.0);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_diameter)->value, 12.3456);
    QCOMPARE(m_updates->count(), 1);
    // Finishing the field itself without typing (Return, a focus change) keeps it too.
    emit row(C::tube_cutout_diameter).edit->editingFinished();
    QCOMPARE(parameterOf(cutout, C::tube_cutout_diameter)->value, 12.3456);
    QCOMPARE(m_updates->count(), 1);
    // Typed and finished with Return.
    KLineEdit *position = row(C::tube_cutout_position_x).edit;
    // Selecting everything first makes the keys replace the "5" in the field instead of adding to
    // it. Real key presses set the modified flag themselves, so this path does without finish().
    // One Return must lead to a single update.
    position->selectAll();
    QTest::keyClicks(position, QStringLiteral("7.125"));
    QTest::keyClick(position, Qt::Key_Return);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_position_x)->value, 7.125);
    QCOMPARE(parameterOf(cutout, C::tube_cutout_diameter)->value, 12.3456);
    QCOMPARE(m_updates->count(), 2);

    cad3d_properties_t project = cad3dNewProject();
    // The same rule on the main node, where 2.54321 shows as 2.543 while Length is edited.
    parameterOf(project, C::tube_diameter)->value = 2.54321;
    m_editor->updateProperties(&project);
    finish(C::tube_length, QStringLiteral("25"));
    QCOMPARE(parameterOf(project, C::tube_diameter)->value, 2.54321);
    QCOMPARE(parameterOf(project, C::tube_length)->value, 25.0);
}

// The pickers set several values in one call, switch the profile and refresh the rows themselves:
// captions and texts are checked without another updateProperties(). Each call emits one update,
// however many values it changes.
void TstCad3DProperties::standardProfiles()
{
    cad3d_properties_t project = cad3dNewProject();
    m_editor->updateProperties(&project);
    m_editor->updateTubeRect(3.0, 2.0, 0.125);
    QCOMPARE(captions(), mainRect);
    QCOMPARE(parameterOf(project, C::tube_type)->value, 1.0);
    QCOMPARE(parameterOf(project, C::tube_width)->value, 3.0);
    QCOMPARE(parameterOf(project, C::tube_height)->value, 2.0);
    QCOMPARE(parameterOf(project, C::tube_thickness)->value, 0.125);
    QCOMPARE(row(C::tube_width).edit->text(), QStringLiteral("3"));
    QCOMPARE(row(C::tube_thickness).edit->text(), QStringLiteral("0.125"));

    // The first argument becomes the profile index, so button 6 must light up; 8.0 ends up as the
    // height.
    m_editor->updateACHBeam(6, 4.0, 8.0, 0.25);
    QCOMPARE(parameterOf(project, C::tube_type)->value, 6.0);
    QCOMPARE(parameterOf(project, C::tube_height)->value, 8.0);
    QCOMPARE(row(C::tube_type).buttons.at(6)->value, 1.0);

    m_editor->updateTubeRound(6.625, 0.28);
    QCOMPARE(captions(), mainRound);
    QCOMPARE(parameterOf(project, C::tube_diameter)->value, 6.625);
    QCOMPARE(parameterOf(project, C::tube_thickness)->value, 0.28);
    QCOMPARE(row(C::tube_diameter).edit->text(), QStringLiteral("6.625"));
    QCOMPARE(m_updates->count(), 3);
    // The pickers write no G-variable.
    QVERIFY(m_core->setGVariableCalls.isEmpty());
}

// With the factory profiles' theme every shown caption reads on the editor's ground, for the
// main tube's rows and a cutout's.
void TstCad3DProperties::captionsReadOnTheTheme()
{
    // The theme is loaded before a local editor is built; m_editor already exists from init() and
    // is not used here.
    FactoryTheme theme(QDir::cleanPath(QStringLiteral(ZEL_TEST_DATA "/../../..")));
    QVERIFY(theme.loaded);
    Cad3DProperties editor(nullptr);
    editor.resize(300, 600);
    cad3d_properties_t project = cad3dNewProject();
    cad3d_properties_t cutout = cutoutNode();
    // The contrast is measured on an exposed window, so the test waits for it, unlike the others,
    // which leave their editor unshown.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    for (cad3d_properties_t *node : {&project, &cutout}) {
        editor.updateProperties(node);
        QVERIFY(!editor.shownItems.isEmpty());
        for (int k = 0; k < editor.shownItems.size(); ++k) {
            // The caption is left-aligned; the row's field may lie over the label's rest.
            QLabel *label = editor.KLines.at(k).label;
            // In the Name row the label spans x 5 to 165 but the field begins at 60. Measuring no
            // further than two pixels past the text keeps the field's colours out of the result.
            const int textWidth = label->fontMetrics().horizontalAdvance(label->text()) + 2;
            const double contrast = labelTextContrast(&editor, label, textWidth);
            QVERIFY2(contrast >= 4.5, qPrintable(node->name + QLatin1Char(' ') + label->text() +
                                                 QLatin1Char(' ') + QString::number(contrast)));
        }
    }
}

ZEL_TEST(TstCad3DProperties)
#include "tst_cad3dproperties.moc"
