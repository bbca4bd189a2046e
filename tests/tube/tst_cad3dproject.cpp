// The tube project: a new project's tree and a new cutout's parameters, the project file both
// ways (a hand-written two-cutout project, the writer's key rules, the imported model's keys,
// the nesting list, bad input), its file name and whole-or-nothing save, and the drawn parts
// that copies of a cutout share.
#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <nc/kimport2d.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/cad3dproject.h>

#include "propertytree.h"

#include <QtTest>

#include <functional>

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so a caller that
// needs the text checks isEmpty() before using it.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Text that doesn't parse, or whose top level is an array, gives an empty object and no error. A
// bad text therefore shows up in the tests as missing keys.
QJsonObject objectOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The codes, values and captions of a parameter list, one "code=value" each (the value as Qt
// writes a double), and the captions apart.
QStringList codesAndValues(const QVector<cad3d_propertes_item_t> &list)
{
    // The list's order is kept, so a comparison pins the order of the parameters as well as their
    // codes and values. The default format writes short numbers in full (0.125) and huge ones with
    // an exponent (-1e+300).
    QStringList out;
    for (const cad3d_propertes_item_t &item : list)
        out << QStringLiteral("%1=%2").arg(item.type).arg(item.value);
    return out;
}

// Matches codesAndValues() by position: the caption at index i belongs to the code at index i
// there.
QStringList captions(const QVector<cad3d_propertes_item_t> &list)
{
    QStringList out;
    for (const cad3d_propertes_item_t &item : list)
        out << item.name;
    return out;
}

// Tests join the result with an empty separator: the joined text is empty exactly when no item
// carries a text.
QStringList textValues(const QVector<cad3d_propertes_item_t> &list)
{
    QStringList out;
    for (const cad3d_propertes_item_t &item : list)
        out << item.text_value;
    return out;
}

// A tree in one line: a node is its name, its parameters as "code=value" (text in quotes) in
// parentheses and its children in brackets.
QString describe(const cad3d_properties_t &node)
{
    QStringList items;
    for (const cad3d_propertes_item_t &item : node.list) {
        // A parameter with text reads 39=0'frame rail', one without reads 1=1. Captions are left
        // out, so tests that care about them call captions() as well.
        QString one = QStringLiteral("%1=%2").arg(item.type).arg(item.value);
        if (!item.text_value.isEmpty())
            one += QStringLiteral("'%1'").arg(item.text_value);
        items << one;
    }
    QString out = node.name + QLatin1Char('(') + items.join(QLatin1Char(' ')) + QLatin1Char(')');
    if (!node.children.isEmpty()) {
        QStringList children;
        // Recursion goes as deep as the tree does, so nodes read from a level that should be
        // ignored would show up in the line.
        for (const cad3d_properties_t &child : node.children)
            children << describe(child);
        out += QLatin1Char('[') + children.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // Drawn parts appear as a count after the children, as in Cutout #1(9=4){2 parts}. Their
    // geometry has to be checked apart.
    if (!node.custom_cutouts.isEmpty())
        out += QStringLiteral("{%1 parts}").arg(node.custom_cutouts.size());
    return out;
}

// A drawn part of one line from (x, 0) to (x + 1, 0) whose deletion `deleted` counts.
QSharedPointer<KImportPart> countedPart(double x, int *deleted)
{
    auto *part = new KImportPart(0, QString());
    auto *line = new KImport2D();
    line->action = 1;
    line->start = X3Point(x, 0.0, 0.0);
    line->end = X3Point(x + 1.0, 0.0, 0.0);
    part->appendCmd(line);
    // The deleter runs once, when the last shared handle goes, so the count tells how many parts
    // were destroyed and not how many handles were dropped. It writes through the caller's
    // pointer, so that int has to outlive the last handle.
    return QSharedPointer<KImportPart>(part, [deleted](KImportPart *p) {
        ++*deleted;
        delete p;
    });
}

// The "custom-cutouts" of the grandchild `index` of section `section` of a written project;
// `present` tells whether the key is there at all.
QJsonArray customCutouts(const QJsonObject &project, int section, int index, bool *present)
{
    // An index out of range or a key of another type gives an empty value at that step, and the
    // rest of the chain passes it on. `present` then ends up false and the array empty.
    const QJsonObject grandchild = project.value(QStringLiteral("sections"))
                                       .toArray()
                                       .at(section)
                                       .toObject()
                                       .value(QStringLiteral("section-parameters"))
                                       .toArray()
                                       .at(index)
                                       .toObject();
    *present = grandchild.contains(QStringLiteral("custom-cutouts"));
    return grandchild.value(QStringLiteral("custom-cutouts")).toArray();
}

// The project with every "custom-cutouts" array taken out.
QJsonObject withoutCustomCutouts(QJsonObject project)
{
    // Qt's JSON arrays and objects are values: toArray() and toObject() return copies. Removing a
    // key deep down therefore has no effect on the project until each level is put back into the
    // one above it, innermost first.
    QJsonArray sections = project.value(QStringLiteral("sections")).toArray();
    for (int s = 0; s < sections.size(); ++s) {
        QJsonObject section = sections.at(s).toObject();
        QJsonArray grandchildren = section.value(QStringLiteral("section-parameters")).toArray();
        for (int g = 0; g < grandchildren.size(); ++g) {
            QJsonObject grandchild = grandchildren.at(g).toObject();
            grandchild.remove(QStringLiteral("custom-cutouts"));
            grandchildren[g] = grandchild;
        }
        // This sets the key even in a section that had none, so a missing list and an empty one
        // compare equal after this function. fixtureWritesBack() passes both sides through it.
        section[QStringLiteral("section-parameters")] = grandchildren;
        sections[s] = section;
    }
    project[QStringLiteral("sections")] = sections;
    return project;
}

} // namespace

// The tests work on two globals, StepCfg and NestingList, which init() and cleanup() reset around
// every test function and data row, so no test depends on what an earlier one left. A slot with a
// _data twin runs once for each row of that twin.
class TstCad3dProject : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newProjectAndCutout();
    void fixtureLoads();
    void fixtureWritesBack();
    void writerKeyRules();
    void nestingWrittenOnlyInNestingMode();
    void importedModelKeys_data();
    void importedModelKeys();
    void badInput_data();
    void badInput();
    void copiesShareDrawnParts();
    void fileNameAndSave();
    void saveRemovesItsLeftovers();

private:
    // Handed to ScopedCoreObject in the two tests that write drawn parts. The other tests that
    // write a project have no parts in it and do without.
    FakeCoreBase m_core;
};

// Clearing the list also drops the entries' handles on drawn parts, which matters to the tests
// that count deletions.
void TstCad3dProject::init()
{
    StepCfg = step_cfg_t();
    NestingList.clear();
}

// Runs after a failed check too, so a test that stops halfway still leaves the globals reset for
// whatever runs next.
void TstCad3dProject::cleanup()
{
    init();
}

void TstCad3dProject::newProjectAndCutout()
{
    const cad3d_properties_t root = cad3dNewProject();
    QCOMPARE(root.name, QStringLiteral("Main"));
    // The codes are not in ascending order: 39 (Name) stands first. Captions are compared by
    // position below, so a new parameter has to be added at the same place in both expected lists.
    QCOMPARE(codesAndValues(root.list),
             QStringList({"39=0", "1=0", "2=4", "3=0.1", "4=20", "5=4", "6=4", "7=0.2"}));
    QCOMPARE(captions(root.list), QStringList({"Name", "Profile", "Diameter", "Thickness",
                                               "Length", "Width", "Height", "Corner Radius"}));
    QCOMPARE(root.children.size(), 4);
    // Both ends share one expected list. Code 38 (Contour Base) stands between 32 and 33, so the
    // order can't be derived from the numbers.
    const QStringList ends({"28=0", "29=0", "30=0", "31=0", "32=0", "38=0", "33=0"});
    const QStringList endCaptions({"Cut Type", "Connection Diameter", "Connection Angle",
                                   "Rotation Angle", "Weld Preparation", "Contour Base",
                                   "Bevel Angle"});
    QCOMPARE(root.children.at(0).name, QStringLiteral("Left End"));
    QCOMPARE(root.children.at(1).name, QStringLiteral("Right End"));
    for (int end = 0; end < 2; ++end) {
        QCOMPARE(codesAndValues(root.children.at(end).list), ends);
        QCOMPARE(captions(root.children.at(end).list), endCaptions);
        QVERIFY(root.children.at(end).children.isEmpty());
    }
    QCOMPARE(root.children.at(2).name, QStringLiteral("Cutouts"));
    QCOMPARE(root.children.at(3).name, QStringLiteral("Branches"));
    // The last two sections start with neither parameters nor children. Other tests append cutouts
    // to the one at index 2.
    for (int empty = 2; empty < 4; ++empty) {
        QVERIFY(root.children.at(empty).list.isEmpty());
        QVERIFY(root.children.at(empty).children.isEmpty());
    }
    QCOMPARE(textValues(root.list).join(QString()), QString());

    const QVector<cad3d_propertes_item_t> cutout = cad3dNewCutoutParameters();
    // Here too the order is not the numeric one: 18 (Position Angle) comes after 22 (Distance From
    // Center), and 10 and 11 close the list. Defaults other than 0 are 12=90, 16=0.2 and the value
    // 1 for 35, 13, 14 and 15.
    QCOMPARE(codesAndValues(cutout),
             QStringList({"9=0",  "12=90", "34=0", "35=1", "13=1", "14=1", "15=1", "16=0.2",
                          "17=0", "19=0",  "20=0", "21=0", "22=0", "18=0", "36=0", "37=0",
                          "23=0", "24=0",  "25=0", "26=0", "27=0", "10=0", "11=0"}));
    QCOMPARE(captions(cutout),
             QStringList({"Cutout", "Connection Angle", "Custom cutout", "Length X", "Diameter",
                          "Width", "Height", "Corner Radius", "Rotation Angle", "Depth",
                          "Depth Value", "Position X", "Distance From Center", "Position Angle",
                          "Contour Base", "Motion Strategy", "Array", "Array Number", "Offset X",
                          "Offset Y", "Array Angle", "Weld Preparation", "Bevel Angle"}));
    QCOMPARE(textValues(cutout).join(QString()), QString());
}

// The root and StepCfg are filled with values from before the load, so the checks tell a value
// that was replaced from one that was blank all along.
void TstCad3dProject::fixtureLoads()
{
    // The caller's root: its own tree row stays, everything else is the file's.
    cad3d_properties_t root = cad3dNewProject();
    // A made-up address that is only compared, never followed. The load has to carry the pointer
    // over without touching the row behind it.
    auto *row = reinterpret_cast<QTreeWidgetItem *>(quintptr(0x10));
    root.tree_item = row;
    // An imported model is active before the load, so the zero flag and empty name checked at the
    // end must come from the load itself.
    StepCfg.IsStep = 1;
    StepCfg.StepName = QStringLiteral("/old/model.step");
    QVERIFY(cad3dProjectLoad(QStringLiteral(ZEL_TEST_DATA "/two-cutouts.pipe3d"), root, StepCfg));

    QCOMPARE(root.tree_item, row);
    // One comparison covers names, codes, values, texts and order at all three levels. Cutout #2
    // has no braces because it has no drawn parts.
    QCOMPARE(describe(root),
             QStringLiteral("Main Tube(39=0'frame rail' 1=1 2=4 3=0.125 4=48 5=3 6=2 7=0.25)["
                            "Left End(28=2 29=1.5 30=45 31=15 32=1 38=1 33=30'end note'), "
                            "Right End(28=0 29=0 30=0 31=0 32=0 38=0 33=0), "
                            "Cutouts()[Cutout #1(9=4 12=90 34=0'two drawn parts' 21=10){2 parts}, "
                            "Cutout #2(9=0 13=0.75 21=30 18=90)], "
                            "Branches()]"));
    QCOMPARE(captions(root.list).at(1), QStringLiteral("Profile"));
    // Only the root keeps its row. Every section is a fresh node that has no row yet. qAsConst
    // keeps the range-for from detaching the shared list.
    for (const cad3d_properties_t &section : qAsConst(root.children))
        QVERIFY(!section.tree_item);

    // A reference into the tree, not a copy, so it is valid only as long as the root's children
    // stay unchanged.
    const QVector<QSharedPointer<KImportPart>> &parts =
        root.children.at(2).children.at(0).custom_cutouts;
    QCOMPARE(parts.at(0)->layer, QStringLiteral("custom-cutout"));
    QCOMPARE(parts.at(0)->import_2d->size(), 4);
    QVERIFY(parts.at(0)->closed);
    // The end of the first outline's second segment. Putting x and y in a QPointF lets one
    // comparison check both and print both when it fails.
    const X3Point corner = parts.at(0)->import_2d->at(1)->end;
    QCOMPARE(QPointF(corner.x, corner.y), QPointF(1.0, 1.0));
    QCOMPARE(parts.at(1)->path_id, 1);
    QCOMPARE(parts.at(1)->import_2d->size(), 1);
    const X3Point start = parts.at(1)->import_2d->at(0)->start;
    QCOMPARE(QPointF(start.x, start.y), QPointF(2.0, 0.5));
    QVERIFY(!parts.at(1)->closed);

    // "step_is_step" false: the project is parametric; the other keys are the file's.
    QCOMPARE(StepCfg.IsStep, 0);
    QCOMPARE(StepCfg.StepName, QString());
    QCOMPARE(StepCfg.ToggleX, 1);
    QCOMPARE(StepCfg.ToggleY, 2);
    QCOMPARE(StepCfg.ToggleZ, 3);
    QCOMPARE(StepCfg.SizeA, 3.0);
    QCOMPARE(StepCfg.SizeB, 2.0);
    QCOMPARE(StepCfg.CornerRadius, 0.5);
    QCOMPARE(StepCfg.Thickness, 0.125);
    QCOMPARE(StepCfg.Diameter, 0.0);
    QCOMPARE(StepCfg.Shape, 100);
}

void TstCad3dProject::fixtureWritesBack()
{
    // Has to be in place before the project is written, because this project's drawn parts go
    // through the CAM part's writer.
    ScopedCoreObject scope(&m_core);
    const QByteArray text = fixture("two-cutouts.pipe3d");
    // Stops here when the fixture could not be read, so that cause isn't hidden behind a failed
    // comparison of two projects further down.
    QVERIFY(!text.isEmpty());
    cad3d_properties_t root;
    // Fills the tree and StepCfg together. The write below needs both, as the project file holds
    // the tree and the imported model's keys.
    cad3dProjectFromJson(text, root, StepCfg);
    const QByteArray written = cad3dProjectToJson(root, StepCfg, false, NestingList);
    // The text is the indented form of JSON, with four spaces before a top-level key, not the
    // compact one.
    QVERIFY(written.startsWith("{\n    \""));

    // The tube's part of the file comes back as it was typed: a parameter has "text_value"
    // only when its text is not empty, at every level.
    const QJsonObject back = objectOf(written);
    QCOMPARE(withoutCustomCutouts(back), withoutCustomCutouts(objectOf(text)));

    // The drawn parts through the CAM part's writer: the running counter is the part's
    // place, the identifier 6666000 plus it; the cutout without parts has no key.
    bool present = false;
    const QJsonArray parts = customCutouts(back, 2, 0, &present);
    QVERIFY(present);
    QCOMPARE(parts.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject part = parts.at(i).toObject();
        // Traced for the two parts: the first has parent_id 6666000 and part_id 0, the second
        // 6666001 and 1.
        QCOMPARE(part.value(QStringLiteral("parent_id")).toInt(), 6666000 + i);
        QCOMPARE(part.value(QStringLiteral("part_id")).toInt(), i);
        QCOMPARE(part.value(QStringLiteral("layer")).toString(), QStringLiteral("custom-cutout"));
        QCOMPARE(part.value(QStringLiteral("import_2d")).toArray().size(), i == 0 ? 4 : 1);
    }
    // Cutout #2, whose returned array is of no interest: an absent key and an empty array would
    // look the same there, so `present` is what gets checked.
    customCutouts(back, 2, 1, &present);
    QVERIFY(!present);

    // A second round gives the same text.
    cad3d_properties_t again;
    cad3dProjectFromJson(written, again, StepCfg);
    // The comparison is byte for byte, so it also shows that the running counter starts at 0 again
    // for each write. Had it gone on from the first write, the identifiers would differ.
    QCOMPARE(cad3dProjectToJson(again, StepCfg, false, NestingList), written);
}

// Builds a tree that separates the two conditions for writing "custom-cutouts", the name's prefix
// and a list that isn't empty, and the three levels at which "text_value" can appear.
void TstCad3dProject::writerKeyRules()
{
    ScopedCoreObject scope(&m_core);
    int deleted = 0;
    cad3d_properties_t cutoutTwoParts = treeNode(QStringLiteral("Cutout #1"), {treeItem(9, 4.0)});
    cutoutTwoParts.custom_cutouts = {countedPart(0.0, &deleted), countedPart(5.0, &deleted)};
    // The right prefix but no parts: shows that the name alone does not bring the key.
    cad3d_properties_t cutoutNoParts = treeNode(QStringLiteral("Cutout #2"), {treeItem(9, 0.0)});
    // Names that do not begin with "Cutout #" (case and place count) never write the key.
    cad3d_properties_t lowerCase = treeNode(QStringLiteral("cutout #3"));
    lowerCase.custom_cutouts = {countedPart(1.0, &deleted)};
    cad3d_properties_t leadingSpace = treeNode(QStringLiteral(" Cutout #4"));
    leadingSpace.custom_cutouts = {countedPart(2.0, &deleted)};
    cad3d_properties_t branch =
        treeNode(QStringLiteral("  Branch   A "), {treeItem(39, 0.0, "deep")});
    branch.custom_cutouts = {countedPart(3.0, &deleted)};

    // The root's and the section's names have stray blanks and a tab, which the writer trims and
    // collapses: "  Main \t Tube " becomes "Main Tube". The grandchildren's names are left as they
    // are.
    const cad3d_properties_t root = treeNode(
        QStringLiteral("  Main \t Tube "),
        {treeItem(39, 0.0, QStringLiteral("rail")), treeItem(1, 1.0)},
        {treeNode(QStringLiteral("  Left    End "), {treeItem(28, 1.0), treeItem(33, 0.0, "mid")}),
         treeNode(QStringLiteral("Cutouts"), {},
                  {cutoutTwoParts, cutoutNoParts, lowerCase, leadingSpace, branch})});
    const QJsonObject out = objectOf(cad3dProjectToJson(root, StepCfg, false, NestingList));

    QCOMPARE(out.value(QStringLiteral("name")).toString(), QStringLiteral("Main Tube"));
    const QJsonArray sections = out.value(QStringLiteral("sections")).toArray();
    QCOMPARE(sections.at(0).toObject().value(QStringLiteral("section-name")).toString(),
             QStringLiteral("Left End"));
    const QJsonArray grandchildren =
        sections.at(1).toObject().value(QStringLiteral("section-parameters")).toArray();
    QStringList names;
    for (const QJsonValue &grandchild : grandchildren)
        names << grandchild.toObject().value(QStringLiteral("name")).toString();
    // Inner and outer blanks survive at this level. That is also why " Cutout #4" fails the prefix
    // test: its leading blank isn't trimmed before the comparison.
    QCOMPARE(names, QStringList({"Cutout #1", "Cutout #2", "cutout #3", " Cutout #4",
                                 "  Branch   A "}));

    QStringList withKey;
    for (int g = 0; g < grandchildren.size(); ++g) {
        bool present = false;
        const QJsonArray parts = customCutouts(out, 1, g, &present);
        if (present)
            withKey << QStringLiteral("%1:%2").arg(g).arg(parts.size());
    }
    // Of five grandchildren only index 0 has the key, with both its parts. Index 1 has the name
    // without parts; 2, 3 and 4 have a part each without the name.
    QCOMPARE(withKey, QStringList({"0:2"}));

    // "text_value" at the root, in a section's list and below a section, only where set.
    const auto textKeys = [](const QJsonArray &list) {
        // One letter for each parameter, T with the key and - without, so "T-" means that the
        // first has a text and the second none. The position of a wrong key can be read from the
        // failure message.
        QString keys;
        for (const QJsonValue &element : list)
            keys += element.toObject().contains(QStringLiteral("text_value")) ? 'T' : '-';
        return keys;
    };
    QCOMPARE(textKeys(out.value(QStringLiteral("list")).toArray()), QStringLiteral("T-"));
    QCOMPARE(textKeys(sections.at(0).toObject().value(QStringLiteral("section-list")).toArray()),
             QStringLiteral("-T"));
    // Index 4 is the branch with the text "deep"; index 0 below is a cutout whose only parameter
    // has no text.
    QCOMPARE(textKeys(grandchildren.at(4).toObject().value(QStringLiteral("parameters")).toArray()),
             QStringLiteral("T"));
    QCOMPARE(textKeys(grandchildren.at(0).toObject().value(QStringLiteral("parameters")).toArray()),
             QStringLiteral("-"));

    // Writing deletes no part.
    QCOMPARE(deleted, 0);
}

void TstCad3dProject::nestingWrittenOnlyInNestingMode()
{
    cad3d_nesting_item_t first;
    first.qty = 2;
    first.filename = QStringLiteral("frame rail");
    cad3d_nesting_item_t second;
    second.qty = 1;
    second.filename = QStringLiteral("bracket");
    NestingList = {first, second};
    const cad3d_properties_t root = cad3dNewProject();

    // The list holds two entries here, so their absence from the file comes from the mode argument
    // and not from an empty list.
    const QJsonObject off = objectOf(cad3dProjectToJson(root, StepCfg, false, NestingList));
    QCOMPARE(off.value(QStringLiteral("is_nesting")), QJsonValue(false));
    QVERIFY(!off.contains(QStringLiteral("nesting")));

    const QByteArray onText = cad3dProjectToJson(root, StepCfg, true, NestingList);
    const QJsonObject on = objectOf(onText);
    QCOMPARE(on.value(QStringLiteral("is_nesting")), QJsonValue(true));
    const QJsonArray entries = on.value(QStringLiteral("nesting")).toArray();
    QCOMPARE(entries.size(), 2);
    // The whole object is compared, so an added key fails too: an entry is written without its
    // property tree, and "name" repeats the file name.
    QCOMPARE(entries.at(0).toObject(),
             QJsonObject({{"qty", 2}, {"type", 0}, {"filename", "frame rail"},
                          {"name", "frame rail"}}));
    QCOMPARE(entries.at(1).toObject().value(QStringLiteral("qty")).toInt(), 1);
    QCOMPARE(entries.at(1).toObject().value(QStringLiteral("filename")).toString(),
             QStringLiteral("bracket"));

    // A load never restores the list, nor empties the one the screen holds.
    NestingList.clear();
    cad3d_properties_t loaded;
    cad3dProjectFromJson(onText, loaded, StepCfg);
    QVERIFY(NestingList.isEmpty());
    // One entry in memory against two in the file tells the possible mistakes apart: a load that
    // replaced the list would leave 2, one that appended 3 and one that emptied it 0.
    NestingList = {second};
    cad3dProjectFromJson(onText, loaded, StepCfg);
    QCOMPARE(NestingList.size(), 1);
    QCOMPARE(NestingList.at(0).filename, QStringLiteral("bracket"));
}

// Each row states the complete outcome, so a key the text leaves out is expected to keep the value
// that importedModelKeys() sets first. The flag is the exception: when it is absent it becomes 0.
void TstCad3dProject::importedModelKeys_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("isStep");
    QTest::addColumn<QString>("stepName");
    QTest::addColumn<int>("toggleX");
    QTest::addColumn<int>("toggleZ");
    QTest::addColumn<int>("shape");
    QTest::addColumn<double>("sizeA");

    // Before each row: IsStep 1, name "/old/a.step", X 3, Z 2, shape 6, size a 9.
    QTest::newRow("a STEP project carries its file name")
        << QByteArray(R"({"step_is_step": true, "step_name": "/jobs/rail.step",
                          "step_cfg_toggle_x": 1, "step_shape": 4, "step_size_a": 2.5})")
        << 1 << "/jobs/rail.step" << 1 << 2 << 4 << 2.5;
    // The name is read independently of the flag: StepName changes although IsStep drops to 0.
    QTest::newRow("without the flag the project is parametric")
        << QByteArray(R"({"step_name": "/jobs/rail.step"})") << 0 << "/jobs/rail.step" << 3 << 2
        << 6 << 9.0;
    // The number 1 is not taken for true. The flag goes to 0, whereas other keys of the wrong type
    // leave their targets alone.
    QTest::newRow("a flag that is no boolean clears it")
        << QByteArray(R"({"step_is_step": 1})") << 0 << "/old/a.step" << 3 << 2 << 6 << 9.0;
    // 2.5 gives 3, -0.5 gives -1 and 0.49 gives 0. Rounding halves to even would give 2 and 0 for
    // the first two, and adding a half before taking the floor would give 0 for the second.
    QTest::newRow("counters and shape round halves away from zero")
        << QByteArray(R"({"step_is_step": true, "step_cfg_toggle_x": 2.5,
                          "step_cfg_toggle_z": -0.5, "step_shape": 0.49})")
        << 1 << "/old/a.step" << 3 << -1 << 0 << 9.0;
    // A number for the name, a string for a counter, null for the shape and an array for a size:
    // no conversion is tried, so "1" doesn't become 1. The flag is a proper boolean here and stays
    // 1.
    QTest::newRow("keys of the wrong type keep their targets")
        << QByteArray(R"({"step_is_step": true, "step_name": 5, "step_cfg_toggle_x": "1",
                          "step_shape": null, "step_size_a": [1]})")
        << 1 << "/old/a.step" << 3 << 2 << 6 << 9.0;
}

void TstCad3dProject::importedModelKeys()
{
    QFETCH(QByteArray, text);
    // These six values have to agree with the rows above, where they are the expected result for
    // each key that is missing or of the wrong type.
    StepCfg.IsStep = 1;
    StepCfg.StepName = QStringLiteral("/old/a.step");
    StepCfg.ToggleX = 3;
    StepCfg.ToggleZ = 2;
    StepCfg.Shape = 6;
    StepCfg.SizeA = 9.0;
    cad3d_properties_t root;
    cad3dProjectFromJson(text, root, StepCfg);
    // QTEST compares with the current row's column of the given name, so these strings have to
    // match the columns added in the _data slot.
    QTEST(StepCfg.IsStep, "isStep");
    QTEST(StepCfg.StepName, "stepName");
    QTEST(StepCfg.ToggleX, "toggleX");
    QTEST(StepCfg.ToggleZ, "toggleZ");
    QTEST(StepCfg.Shape, "shape");
    QTEST(StepCfg.SizeA, "sizeA");
    // No row has a "name" key and the root started blank, so this is the name the load gives by
    // itself.
    QCOMPARE(root.name, QStringLiteral("Main Tube"));

    // The writer gives the flag as a boolean and the counters as the numbers they hold.
    const QJsonObject out = objectOf(cad3dProjectToJson(root, StepCfg, false, NestingList));
    // StepCfg holds the flag as an int, while the file has true or false. Writing it as a number
    // would make the next load clear it, as the row with 1 shows.
    QCOMPARE(out.value(QStringLiteral("step_is_step")), QJsonValue(StepCfg.IsStep != 0));
    QCOMPARE(out.value(QStringLiteral("step_cfg_toggle_z")).toDouble(), double(StepCfg.ToggleZ));
    QCOMPARE(out.value(QStringLiteral("step_name")).toString(), StepCfg.StepName);
}

// The `tree` column is in the form of describe(). A row that expects sections under a root without
// parameters may give just the sections, and badInput() puts the root around them.
void TstCad3dProject::badInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");

    QTest::newRow("an empty file") << QByteArray() << "Main Tube()";
    QTest::newRow("not JSON") << QByteArray("PK\x03\x04 \xff{\"list\":[") << "Main Tube()";
    // The array is not unwrapped: its one element would be a valid project with a parameter, yet
    // nothing of it is read.
    QTest::newRow("a JSON array") << QByteArray(R"([{"list": [{"type": 1, "value": 2}]}])")
                                  << "Main Tube()";
    // Elements that are no objects are skipped, not read as zeros: five list elements leave one
    // parameter, 2=3. The one object among the sections still makes a node, with an empty name,
    // and so does its grandchild, whose parameters hold just a number.
    QTest::newRow("arrays of non-objects")
        << QByteArray(R"({"list": [1, "a", null, [], {"type": 2, "value": 3}],
                          "sections": [7, "Left End", {"section-list": [true, {"type": 28}],
                                       "section-parameters": [false, {"parameters": [0]}]}]})")
        << "Main Tube(2=3)[(28=0)[()]]";
    // An object counts as a parameter even when it is empty, so four objects give four items.
    // Strings are not converted: "4" and "20" both read 0, and the numeric text_value is dropped.
    QTest::newRow("missing type or value reads 0")
        << QByteArray(R"({"list": [{"name": "Length", "value": 20}, {"type": 4},
                                   {"type": "4", "value": "20", "text_value": 9}, {}]})")
        << "Main Tube(0=20 4=0 0=0 0=0)";
    // An object in the place of an array is treated like a missing key, even if its content would
    // fit as a single element.
    QTest::newRow("keys that are no arrays")
        << QByteArray(R"({"list": {"type": 1}, "sections": {"section-name": "Cutouts"}})")
        << "Main Tube()";
    // Reading stops at root, section and grandchild. The nested lists use the names that are valid
    // one or two levels higher, so a reader that recursed by key would pick them up and lengthen
    // the tree.
    QTest::newRow("levels below the grandchildren are not read")
        << QByteArray(R"({"sections": [{"section-name": "Cutouts", "section-parameters": [
                            {"name": "Cutout #1", "section-parameters": [{"name": "deep"}],
                             "sections": [{"section-name": "deeper"}],
                             "children": [{"name": "x"}]}]}]})")
        << "Cutouts()[Cutout #1()]";
    // The reader doesn't ask for the "Cutout #" prefix that the writer demands. Of the four
    // elements 3 and "x" are skipped, while the empty object still makes a part, hence 2.
    QTest::newRow("custom cutouts of non-objects, read whatever the name")
        << QByteArray(R"({"sections": [{"section-parameters": [{"name": "Hole",
                            "custom-cutouts": [3, {"import_2d": [{"action": 1}]}, "x", {}]}]}]})")
        << "()[Hole(){2 parts}]";
    // The code is limited to the largest 32-bit int, 2147483647, while the value stays a double
    // and keeps its -1e300.
    QTest::newRow("a type beyond the integers saturates")
        << QByteArray(R"({"list": [{"type": 1e300, "value": -1e300}]})")
        << "Main Tube(2147483647=-1e+300)";
}

void TstCad3dProject::badInput()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    // The load starts from a filled project, so anything of the old tree that survived bad input
    // would appear in describe().
    cad3d_properties_t root = cad3dNewProject();
    int deleted = 0;
    root.children[2].children.append(treeNode(QStringLiteral("Cutout #1")));
    root.children[2].children[0].custom_cutouts = {countedPart(0.0, &deleted)};
    cad3dProjectFromJson(text, root, StepCfg);
    // The tree of the rows with sections; the root alone for the empty ones.
    const QString described = describe(root);
    // Example: the expected "Cutouts()[Cutout #1()]" is compared as "Main Tube()[Cutouts()[Cutout
    // #1()]]".
    if (tree.startsWith(QLatin1String("Main Tube")))
        QCOMPARE(described, tree);
    else
        QCOMPARE(described, QStringLiteral("Main Tube()[") + tree + QLatin1Char(']'));
    // The old project's drawn part went with it, once.
    QCOMPARE(deleted, 1);
    // No row has the "step_is_step" key, and a project without it is parametric.
    QCOMPARE(StepCfg.IsStep, 0);
}

// Follows who holds the parts by counting deletions: copying a tree copies handles, and a part
// goes with its last holder. The inner blocks fix the moment at which local holders disappear.
void TstCad3dProject::copiesShareDrawnParts()
{
    int deleted = 0;
    {
        cad3d_properties_t root = cad3dNewProject();
        cad3d_properties_t cutout =
            treeNode(QStringLiteral("Cutout #1"), cad3dNewCutoutParameters());
        cutout.custom_cutouts = {countedPart(0.0, &deleted), countedPart(4.0, &deleted)};
        root.children[2].children.append(cutout);
        // Drops the local variable's handles on both parts. Otherwise it would keep them alive to
        // the end of the block, and the count of 2 after the nesting list is cleared would not be
        // reached.
        cutout = cad3d_properties_t();
        // A raw pointer takes no share in the part, so it serves to compare identity without
        // changing when the part is deleted.
        KImportPart *firstPart = root.children[2].children[0].custom_cutouts.at(0).data();

        // A nesting entry's copy and a plain copy share the parts.
        {
            // The local entry ends with its block, which leaves the copy in the list as the one
            // nesting holder.
            cad3d_nesting_item_t entry;
            entry.properties = root;
            NestingList.append(entry);
        }
        // On the heap so that reset() can destroy this copy at a chosen point, before the others.
        auto copy = std::make_unique<cad3d_properties_t>(root);
        QCOMPARE(copy->children.at(2).children.at(0).custom_cutouts.at(0).data(), firstPart);
        QCOMPARE(NestingList.at(0).properties.children.at(2).children.at(0).custom_cutouts.at(0)
                     .data(),
                 firstPart);

        // The original cleared, then a copy gone: the parts live on in the last copy.
        clearCadProperties(&root);
        QVERIFY(root.children.isEmpty());
        copy.reset();
        QCOMPARE(deleted, 0);
        // Reads through to the drawn line to show that the part can still be used after two of its
        // three holders are gone.
        QCOMPARE(NestingList.at(0).properties.children.at(2).children.at(0).custom_cutouts.at(0)
                     ->import_2d->size(),
                 1);
        // The last holder goes here: the root was cleared and the plain copy reset, so both parts
        // are deleted now and not before.
        NestingList.clear();
        QCOMPARE(deleted, 2);

        // clearCadProperties keeps the node's own parts (and row), only the children's go.
        cad3d_properties_t own = treeNode(QStringLiteral("Cutout #2"));
        own.custom_cutouts = {countedPart(1.0, &deleted)};
        own.children = {treeNode(QStringLiteral("x"))};
        own.children[0].custom_cutouts = {countedPart(2.0, &deleted)};
        clearCadProperties(&own);
        // The child's part brings the count from 2 to 3. The node's own part is still held and
        // would have made it 4.
        QCOMPARE(deleted, 3);
        QCOMPARE(own.custom_cutouts.size(), 1);
    }
    // After the block `own` is gone as well, and with it the fourth part. Each of the four was
    // deleted once.
    QCOMPARE(deleted, 4);
}

void TstCad3dProject::saveRemovesItsLeftovers()
{
    // What a save killed before its rename left beside "tube.pipe3d", and files that only look
    // like it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tube.pipe3d"));
    // Near misses for the leftover's pattern, which is the target's full name, a dot and six
    // letters: a suffix of three letters, one with a digit among its six characters, and one that
    // belongs to another project.
    const QStringList kept = {QStringLiteral("tube.pipe3d.bak"),
                              QStringLiteral("tube.pipe3d.AbC1Ef"),
                              QStringLiteral("rail.pipe3d.AbCdEf")};
    const QStringList written = QStringList(kept) << QStringLiteral("tube.pipe3d.AbCdEf");
    for (const QString &name : written) {
        QFile file(dir.filePath(name));
        // The write runs only if the open succeeded, and the count returned shows that all bytes
        // were accepted. The file closes at the end of each pass, before the save looks at the
        // folder.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(318000, '{')) == 318000);
    }
    const QByteArray text = cad3dProjectToJson(cad3dNewProject(), StepCfg, false, NestingList);
    QVERIFY(cad3dProjectSave(path, text));
    QStringList expected = kept;
    expected << QStringLiteral("tube.pipe3d");
    // entryList() returns the names sorted, so the expected ones have to be sorted too before the
    // lists are compared as a whole.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
}

void TstCad3dProject::fileNameAndSave()
{
    QCOMPARE(cad3dProjectFileName(QStringLiteral("proj")), QStringLiteral("proj.pipe3d"));
    QCOMPARE(cad3dProjectFileName(QStringLiteral("/w/p.pipe3d")), QStringLiteral("/w/p.pipe3d"));
    // The suffix is matched with its case: ".PIPE3D" doesn't count as the extension, so another
    // one is added behind it.
    QCOMPARE(cad3dProjectFileName(QStringLiteral("p.PIPE3D")), QStringLiteral("p.PIPE3D.pipe3d"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rail.pipe3d"));
    const cad3d_properties_t root = cad3dNewProject();
    const QByteArray text = cad3dProjectToJson(root, StepCfg, false, NestingList);
    // Puts other contents in place first, so the second save has to replace a file and not just
    // create one.
    QVERIFY(cad3dProjectSave(path, "old contents"));
    QVERIFY(cad3dProjectSave(path, text));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), text);

    cad3d_properties_t loaded;
    QVERIFY(cad3dProjectLoad(path, loaded, StepCfg));
    // The root is named "Main" before the round trip and "Main Tube" after it. mid(4) cuts the
    // four letters of "Main" from the original's line, so the rest is compared in full.
    QCOMPARE(describe(loaded), QStringLiteral("Main Tube") + describe(root).mid(4));

    // A directory in the file's place, a folder that is a regular file: nothing written, the
    // warning logged, what was there stays.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pipe3d")));
    // The second path treats the saved rail.pipe3d as a folder, so no file can be created below
    // it.
    for (const QString &bad : {dir.filePath(QStringLiteral("taken.pipe3d")),
                               path + QStringLiteral("/under.pipe3d")}) {
        // A new capture for each path, so the count of 1 applies to one failed save and isn't a
        // sum over both.
        LogCapture log;
        QVERIFY(!cad3dProjectSave(bad, text));
        QCOMPARE(log.count(QStringLiteral("Couldn't open save file.")), 1);
    }
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.pipe3d"))).isDir());
    QCOMPARE(QDir(dir.filePath(QStringLiteral("taken.pipe3d")))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    // Lists files only, so the folder "taken.pipe3d" isn't in it. A temporary file left by a
    // failed save would be.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"rail.pipe3d"}));
    // The file is still open and stands at its end after the first readAll(), so without going
    // back to the start the second one would return nothing.
    saved.seek(0);
    QCOMPARE(saved.readAll(), text);

    // A file that cannot be read: the line with the path, the record as it was.
    LogCapture log;
    cad3d_properties_t kept = cad3dNewProject();
    // Set to 1 because a load that got as far as reading a project without the flag would make it
    // 0. If it is still 1, StepCfg's flag was left alone.
    StepCfg.IsStep = 1;
    // A path that doesn't exist and one that is a folder take the same way out: false, with a
    // message that names the path. One capture serves both because the paths tell the lines apart.
    for (const QString &missing : {dir.filePath(QStringLiteral("none.pipe3d")),
                                   dir.filePath(QStringLiteral("taken.pipe3d"))}) {
        QVERIFY(!cad3dProjectLoad(missing, kept, StepCfg));
        QVERIFY(log.contains(QStringLiteral("Couldn't open project backup file: \"%1\"")
                                 .arg(missing)));
    }
    QCOMPARE(describe(kept), describe(cad3dNewProject()));
    QCOMPARE(StepCfg.IsStep, 1);
}

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it;
// without that its meta-object code would be missing at link time.
ZEL_TEST(TstCad3dProject)
#include "tst_cad3dproject.moc"
