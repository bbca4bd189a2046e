// The parameter editor over profile documents built in the test: its tree and list of a
// document's groups and values, the printed values, the value popup's editors and steps, every
// accepted value handed to the core object at once, the save per document, the settings lock;
// the basic configuration dialog holding it.
#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kqwertywidget.h>
#include <screen/lockwidget.h>
#include <screen/loginwidget.h>
#include <screen/slabel.h>
#include <settings/k1settings.h>
#include <settings/ksettings.h>
#include <settings/ksettingsedit.h>
#include <settings/kxmlsettingsitem.h>
#include <settings/kxmlsettingsview.h>
#include <support/testfiles.h>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMutex>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <machine/interface_state_t.h>
#include <memory>
#include <support/logcapture.h>

namespace
{

// A core object that records what the parameter editor asks of it: the settings it applies,
// the board pushes, and the documents its writer thread is asked to write (none written).
class EditorRecordingCore : public ZelCNC
{
public:
    // The threads are stopped here, while m_mutex and m_writes still exist and virtual calls still
    // reach this class. Once this destructor has finished, a late save request would run ZelCNC's
    // own writer instead of the recording one.
    ~EditorRecordingCore() override { stopHelperThreads(); }
    // Logs first and then forwards to ZelCNC, so the call list keeps the order of requests and the
    // item still takes the value. The item is dereferenced for its name and must not be null.
    bool readCfgValue(KXmlItem *item, double value) override
    {
        // A double is formatted with up to six significant digits and no trailing zeros, so 35.0
        // is logged as "35", the form the expected call lists use.
        calls << QStringLiteral("readCfgValue %1=%2")
                     .arg(item->attribute(QStringLiteral("name")))
                     .arg(value);
        return ZelCNC::readCfgValue(item, value);
    }
    // The text counterpart of readCfgValue: an option chosen by its label arrives here as the
    // label itself, for example "Slow", and is passed on to ZelCNC after logging.
    void readCfgTextValue(KXmlItem *item, const QString &text) override
    {
        calls << QStringLiteral("readCfgTextValue %1=%2")
                     .arg(item->attribute(QStringLiteral("name")), text);
        ZelCNC::readCfgTextValue(item, text);
    }
    // This hook and the send and set hooks below do not call the base class. They leave only their
    // name in the list, so a test can compare which pushes happened and in what order without
    // anything being sent.
    void render3d() override { calls << QStringLiteral("render3d"); }
    void sendPLCFunctions() override { calls << QStringLiteral("sendPLCFunctions"); }
    void sendPLCPidCfg() override { calls << QStringLiteral("sendPLCPidCfg"); }
    void sendPLCPidTasks(bool force) override
    {
        // The bool is printed as a number, so an unforced push reads "sendPLCPidTasks 0".
        calls << QStringLiteral("sendPLCPidTasks %1").arg(force);
    }
    void setCoreConfig() override { calls << QStringLiteral("setCoreConfig"); }
    void sendHControlSpeed() override { calls << QStringLiteral("sendHControlSpeed"); }
    // The three document writers record one letter each and write no file. They go through
    // record() because they run on the writer thread, while the test thread reads the result.
    void saveXmlXConfig_thread(bool) override { record(QStringLiteral("X")); }
    void saveXmlFConfig_thread() override { record(QStringLiteral("F")); }
    void saveXmlLConfig_thread() override { record(QStringLiteral("L")); }
    // Returns a copy taken under the lock, so a test can poll it repeatedly while the writer
    // thread is still appending.
    QStringList writes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_writes;
    }
    // Has no lock, unlike m_writes, so it must be filled and read on the same thread. Tests clear
    // it just before the step they measure.
    QStringList calls;

private:
    void record(const QString &document)
    {
        QMutexLocker lock(&m_mutex);
        m_writes << document;
    }
    // Mutable so that the const writes() can lock it.
    mutable QMutex m_mutex;
    QStringList m_writes;
};

// A profile folder whose variables file holds `items` and, when given, whose "plc/hard" folder
// holds one PLC configuration file `plc`, loaded by a recording core.
struct EditorRig {
    // Order matters: the files must exist before the core loads them, and the call list is cleared
    // last so that anything requested during loading is not counted in a test. Without `plc` no
    // PLC file is written and no PLC document is loaded.
    explicit EditorRig(const QByteArray &items, const QByteArray &plc = QByteArray())
    {
        // `items` is pasted unescaped between the root tags, so a caller has to pass well-formed
        // XML and escape special characters itself.
        writeTestFile(folder.filePath(QStringLiteral("cnc-variables.xml")),
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zelcnc-variables "
                      "version=\"1.0\">\n" +
                          items + "\n</zelcnc-variables>\n");
        if (!plc.isEmpty())
            writeTestFile(folder.filePath(QStringLiteral("plc/hard/machine.xml")),
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + plc);
        // The editors receive no core as an argument, so the rig has to be built before them and
        // outlive them. Declaring it first in a test gives both, since locals are destroyed in
        // reverse order.
        core = std::make_unique<EditorRecordingCore>();
        core->loadXmlVariables(folder.path());
        if (!plc.isEmpty())
            core->loadXmlPLC(folder.path());
        core->calls.clear();
    }
    // The result belongs to the core's documents and is valid only as long as the rig. Tests keep
    // the pointer across a popup's life to read the stored value afterwards.
    KXmlItem *item(const QString &name) { return core->getItem(name); }

    // Declared before the core so that it is destroyed after it: the folder stays on disk until
    // the core and its threads are gone.
    QTemporaryDir folder;
    std::unique_ptr<EditorRecordingCore> core;
};

// The rows of a tree, one line each: indentation by depth, the caption, " = " and the value
// when there is one, and " #" on an editable row.
void dumpRows(QTreeWidgetItem *row, int depth, QStringList &out)
{
    // Two spaces per level: "Limit" inside "Limits" inside "Axes" has depth 2 and so starts with
    // four spaces.
    QString line = QString(depth * 2, QLatin1Char(' ')) + row->text(0);
    if (!row->text(2).isEmpty())
        line += QStringLiteral(" = ") + row->text(2);
    // Column 3 is never compared by content; any text in it marks the row as editable. Group rows
    // leave it empty.
    if (!row->text(3).isEmpty())
        line += QStringLiteral(" #");
    out << line;
    // Children follow their parent directly, so the dump has the order of a fully expanded tree,
    // whether or not the rows are expanded.
    for (int i = 0; i < row->childCount(); ++i)
        dumpRows(row->child(i), depth + 1, out);
}

// Needs an editor built in tree mode; in list mode `tree` is null and this would dereference it.
QStringList treeRows(const KSettings &editor)
{
    QStringList out;
    for (int i = 0; i < editor.tree->topLevelItemCount(); ++i)
        dumpRows(editor.tree->topLevelItem(i), 0, out);
    return out;
}

// Searches all depths for the exact caption and returns the first hit, or null when there is none.
// Captions in the test documents must therefore be unique. A refill deletes the rows, so look the
// row up again afterwards instead of keeping the pointer.
QTreeWidgetItem *rowCaptioned(const KSettings &editor, const QString &caption)
{
    const QList<QTreeWidgetItem *> found =
        editor.tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// Covers the shapes the editor tells apart: captioned items at the top and in nested sections, a
// section whose values have no caption of their own, and a bare top-level value. The uncaptioned
// ones appear in the list but get no tree row. The first character of a `text` attribute is its
// separator, so in ";Off;Fast;Slow" the value 1 is "Fast".
const QByteArray AxesDocument =
    "<section><message>Axes</message>\n"
    " <item><value name=\"cnc-axes-x-speed\" type=\"doublespinbox\" suffix=\"mm/min\" min=\"1\" "
    "max=\"30000\">1500</value><message>X speed</message></item>\n"
    " <item><value name=\"cnc-axes-mode\" type=\"textradiobutton\" text=\";Off;Fast;Slow\">1"
    "</value><message>Mode</message></item>\n"
    " <section><message>Limits</message>\n"
    "  <item><value name=\"cnc-axes-limit\" type=\"spinbox\" min=\"0\" max=\"500\">20</value>"
    "<message>Limit</message></item>\n"
    " </section>\n"
    "</section>\n"
    "<section><message>Quiet</message><value name=\"cnc-q1\" type=\"spinbox\">1</value>"
    "<value name=\"cnc-q2\" type=\"spinbox\">2</value></section>\n"
    "<item><value name=\"cnc-interface-3d-grid\" type=\"spinbox\">10</value>"
    "<message>3D grid</message></item>\n"
    "<value name=\"cnc-top\" type=\"spinbox\">5</value>\n";

// The two functions differ on purpose in shape. "THC" wraps its value in an item and becomes a
// group with one row below it. "Probe" holds the value directly with a second message, and is
// expected as a single editable row captioned by that later message, "Depth".
const QByteArray PlcDocument =
    "<plc-configuration version=\"1.0\">\n"
    " <plc-function name=\"thc\"><message>THC</message>\n"
    "  <item><value name=\"thc-gain\" type=\"spinbox\" min=\"0\" max=\"100\">40</value>"
    "<message>Gain</message></item>\n"
    " </plc-function>\n"
    " <plc-function name=\"probe\"><message>Probe</message>\n"
    "  <value name=\"probe-depth\" type=\"doublespinbox\" suffix=\"mm\">2.5</value>"
    "<message>Depth</message>\n"
    " </plc-function>\n"
    "</plc-configuration>\n";

} // namespace

// The second constructor argument of KSettings picks the document: 26 the main variables, 25 the
// PLC configuration, 27 the library. With 1 as the third argument the editor starts behind the
// login form; the fourth selects the list (1) or the tree (0). QtTest runs each slot once per row
// of the slot of the same name ending in _data.
class TstKSettings : public QObject
{
    Q_OBJECT

private slots:
    void fillsTreeAndList_data();
    void fillsTreeAndList();
    void printValue_data();
    void printValue();
    void radioSteps_data();
    void radioSteps();
    void sliderSnaps_data();
    void sliderSnaps();
    void numpadStart_data();
    void numpadStart();
    void numpadRefusesNonNumbers_data();
    void numpadRefusesNonNumbers();
    void spinStepRoundingToZeroKeepsOne();
    void unknownKindHasNoEditor_data();
    void unknownKindHasNoEditor();
    void escapeCancels();
    void acceptedValueReachesCore_data();
    void acceptedValueReachesCore();
    void secondActivationRaisesOpenPopup();
    void saveFlagsDocument_data();
    void saveFlagsDocument();
    void saveWithoutLibraryDoesNothing();
    void lockGatesReturn();
    void passwordTypedOpensTree();
    void narrowTreeKeepsColumnWidths();
    void refillWhilePopupOpenStillApplies();
    void popupCursorFollowsHiddenFlag_data();
    void popupCursorFollowsHiddenFlag();
    void stepUpWithZeroStep();
    void basicConfigHoldsTreeEditor();
};

// `rows` is the expected tree dump and `listed` the names expected in the list view for the same
// document, so one row checks both views.
void TstKSettings::fillsTreeAndList_data()
{
    QTest::addColumn<QByteArray>("variables");
    QTest::addColumn<QByteArray>("plc");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("listed");

    // None of these elements has a message, so the tree stays empty. The list takes only the
    // `value` element and passes over the text value and the empty item.
    QTest::newRow("leaves only") << QByteArray("<value name=\"cnc-a\" type=\"spinbox\">1</value>"
                                               "<text-value name=\"cnc-b\">x</text-value>"
                                               "<item name=\"cnc-c\"/>")
                                 << QByteArray() << 26 << QStringList() << QStringList{"cnc-a"};
    QTest::newRow("groups and wrappers")
        << AxesDocument << QByteArray() << 26
        << QStringList{"Axes",          "  X speed = 1500 mm/min #", "  Mode = Fast #",
                       "  Limits",      "    Limit = 20 #",          "Quiet",
                       "3D grid = 10 #"}
        << QStringList{"cnc-axes-x-speed", "cnc-axes-mode",         "cnc-axes-limit", "cnc-q1",
                       "cnc-q2",           "cnc-interface-3d-grid", "cnc-top"};
    QTest::newRow("plc functions") << QByteArray() << PlcDocument << 25
                                   << QStringList{"THC", "  Gain = 40 #", "Depth = 2.5 mm #"}
                                   << QStringList{"thc-gain", "probe-depth"};
}

// Opens the same document once as a tree and once as a list. Only one of the two widgets is
// created, and the other pointer stays null.
void TstKSettings::fillsTreeAndList()
{
    QFETCH(QByteArray, variables);
    QFETCH(QByteArray, plc);
    QFETCH(int, id);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, listed);
    EditorRig rig(variables, plc);
    KSettings tree(nullptr, id, 0, 0);
    QCOMPARE(treeRows(tree), rows);
    QVERIFY(!tree.itemView);

    KSettings list(nullptr, id, 0, 1);
    QVERIFY(!list.tree);
    QStringList names;
    // The core object adds the G-variables it keeps in the main document; they are listed too.
    for (KXmlSettingsItem *entry : qAsConst(list.itemView->items)) {
        const QString name = entry->item->attribute(QStringLiteral("name"));
        if (!name.startsWith(QLatin1String("cnc-gvariable-")))
            names << name;
    }
    QCOMPARE(names, listed);

    // A refill shows the same rows once.
    tree.updateValues(QString());
    QCOMPARE(treeRows(tree), rows);
    // The refill replaced the rows, so a remembered current row would point to a deleted one.
    QVERIFY(!tree.currentRow());
}

// "old" is the text the row holds beforehand; expecting it means that printValue must leave the
// row alone.
void TstKSettings::printValue_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    // The value, rounded to the nearest integer, is the index of the label: 0.6 becomes 1 and
    // shows "On". An index of 2 or -1 has no label and leaves the old text.
    const QByteArray labels = "type=\"checkbox\" text=\";Off;On\"";
    QTest::newRow("label 0") << labels << 0.0 << "Off";
    QTest::newRow("label rounded") << labels << 0.6 << "On";
    QTest::newRow("label past the end") << labels << 2.0 << "old";
    QTest::newRow("label below 0") << labels << -1.0 << "old";
    // For a list box the index is the value divided by the step: 1.0 / 0.5 = 2 gives "C". Unlike
    // the labels above, an index out of range, here -1.0 / 0.5 = -2, replaces the text with an
    // error message.
    const QByteArray options = "type=\"listbox\" step=\"0.5\" list=\"|A|B|C\"";
    QTest::newRow("option by step") << options << 1.0 << "C";
    QTest::newRow("option out of range") << options << -1.0 << "XML Parsing Error!";
    // Dividing by 0.01 would give index 100. The expected "B" is index 1, so a step this small is
    // not used as a divisor.
    QTest::newRow("option tiny step")
        << QByteArray("type=\"listbox\" step=\"0.01\" list=\"|A|B|C\"") << 1.0 << "B";
    QTest::newRow("radio with unit")
        << QByteArray("type=\"radiobutton\" text=\";1;2\" suffix=\"mm\"") << 1.0 << "2 mm";
    const QByteArray mm = "type=\"doublespinbox\" suffix=\"mm\"";
    // Numbers show six significant digits: 0.000123456789 is rounded to 0.000123457, and 1234567
    // no longer fits and switches to exponent form.
    QTest::newRow("small number") << mm << 0.000123456789 << "0.000123457 mm";
    QTest::newRow("big number") << mm << 1234567.0 << "1.23457e+06 mm";
    QTest::newRow("feed") << QByteArray("type=\"spinbox\" suffix=\"mm/min\"") << 2500.0
                          << "2500 mm/min";
    QTest::newRow("klistbox") << QByteArray("type=\"klistbox\" text=\";A;B\"") << 1.0 << "old";
    QTest::newRow("no type") << QByteArray() << 3.0 << "old";
}

// Sets Value on the item directly, so the number under test does not depend on how the document's
// text is parsed. The row belongs to no tree; printValue needs only the row and the item.
void TstKSettings::printValue()
{
    QFETCH(QByteArray, attributes);
    QFETCH(double, value);
    QFETCH(QString, shown);
    EditorRig rig("<value name=\"cnc-probe\" " + attributes + ">0</value>");
    KSettings editor(nullptr, 26, 0, 0);
    KXmlItem *item = rig.item(QStringLiteral("cnc-probe"));
    QVERIFY(item);
    item->Value = value;
    QTreeWidgetItem row;
    row.setText(2, QStringLiteral("old"));
    editor.printValue(&row, item);
    QCOMPARE(row.text(2), shown);
}

// `chosen` starts with the label selected on opening and then has one entry per press, so it is
// one longer than `presses`. Plus moves towards the first label and minus towards the last; at
// either end a further press changes nothing.
void TstKSettings::radioSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<double>("stored");

    QTest::newRow("step 1") << "1" << 2.0 << "+++-" << QStringList{"C", "B", "A", "A", "B"} << 1.0;
    // The value 4 with step 2 selects index 2, "C". One plus moves to index 1, which is stored as
    // 1 * 2 = 2.
    QTest::newRow("step 2") << "2" << 4.0 << "+" << QStringList{"C", "B"} << 2.0;
    // 1.0 / 0.5 selects index 2, "C". After one plus the index is 1, and 1 * 0.5 = 0.5 is stored
    // as 0.
    QTest::newRow("step 0.5 cut toward 0") << "0.5" << 1.0 << "+" << QStringList{"C", "B"} << 0.0;
    QTest::newRow("minus stops at the end")
        << "1" << 1.0 << "--" << QStringList{"B", "C", "C"} << 2.0;
}

// Clicks the real buttons and notes the checked label after each, then accepts and reads the value
// back from the item.
void TstKSettings::radioSteps()
{
    QFETCH(QString, step);
    QFETCH(double, value);
    QFETCH(QString, presses);
    QFETCH(QStringList, chosen);
    QFETCH(double, stored);
    EditorRig rig("<value name=\"cnc-pick\" type=\"radiobutton\" text=\";A;B;C\" step=\"" +
                  step.toLatin1() + "\">" + QByteArray::number(value) + "</value>");
    KXmlItem *item = rig.item(QStringLiteral("cnc-pick"));
    // The popup has no parent and the test does not delete it: closing it by accept or reject
    // makes it delete itself.
    auto *popup = new KSettingsEdit(nullptr, item);
    QCOMPARE(popup->size(), QSize(500, 300));
    QStringList seen{popup->radioGroup->checkedButton()->text()};
    for (QChar press : presses) {
        QTest::mouseClick(press == QLatin1Char('+') ? popup->plusButton : popup->minusButton,
                          Qt::LeftButton);
        seen << popup->radioGroup->checkedButton()->text();
    }
    QCOMPARE(seen, chosen);
    QSignalSpy accepted(popup, &KSettingsEdit::zelaccept);
    // The guard turns null once the popup is destroyed. The deletion is deferred, so the last
    // check has to let the event loop run; the item already holds the new value before that.
    QPointer<KSettingsEdit> guard(popup);
    popup->accept();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(item->Value, stored);
    QTRY_VERIFY(!guard);
}

// `position`, `moveTo`, `snapped` and `afterPlus` are slider positions, while `label` and `stored`
// are in the unit of the value. The two differ when the step is a fraction.
void TstKSettings::sliderSnaps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<int>("snapped");
    QTest::addColumn<QString>("movedLabel");
    QTest::addColumn<int>("afterPlus");
    QTest::addColumn<double>("stored");

    // With a whole step the slider counts in units of the value. The opening value 12 is kept
    // although it is no multiple of 5; moving to 13 lands on 15, and plus adds a full step to 20.
    QTest::newRow("whole step") << "5" << 12.0 << 0 << 100 << 12 << 50 << "12 %" << 13 << 15
                                << "15 %" << 20 << 20.0;
    // With a fractional step the slider counts steps: 2 / 0.25 = 8 positions, 0.75 / 0.25 = 3 at
    // the start. Position 5 reads 5 * 0.25 = 1.25, and plus goes to 6, stored as 1.5.
    QTest::newRow("quarter step") << "0.25" << 0.75 << 0 << 8 << 3 << 10 << "0.75 %" << 5 << 5
                                  << "1.25 %" << 6 << 1.5;
    // A step the range cannot divide by moves in whole units.
    QTest::newRow("step 0") << "0" << 12.0 << 0 << 100 << 12 << 10 << "12 %" << 13 << 13 << "13 %"
                            << 14 << 14.0;
    // An empty step and one that is not a number behave like step 0: no snapping, and plus adds 1,
    // here from 40 to 41.
    QTest::newRow("step empty") << "" << 12.0 << 0 << 100 << 12 << 10 << "12 %" << 40 << 40
                                << "40 %" << 41 << 41.0;
    QTest::newRow("step not a number")
        << "fast" << 12.0 << 0 << 100 << 12 << 10 << "12 %" << 40 << 40 << "40 %" << 41 << 41.0;
}

void TstKSettings::sliderSnaps()
{
    QFETCH(QString, step);
    QFETCH(double, value);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, tick);
    QFETCH(QString, label);
    QFETCH(int, moveTo);
    QFETCH(int, snapped);
    QFETCH(QString, movedLabel);
    QFETCH(int, afterPlus);
    QFETCH(double, stored);
    // The upper limit is not a column: the quarter-step row needs 2 to get its 8 positions, the
    // others use 100.
    const QByteArray max = step == QLatin1String("0.25") ? "2" : "100";
    EditorRig rig("<value name=\"cnc-power\" type=\"slider\" min=\"0\" max=\"" + max +
                  "\" step=\"" + step.toLatin1() + "\" suffix=\"%\">" + QByteArray::number(value) +
                  "</value>");
    KXmlItem *item = rig.item(QStringLiteral("cnc-power"));
    auto *popup = new KSettingsEdit(nullptr, item);
    QCOMPARE(popup->slider->minimum(), minimum);
    QCOMPARE(popup->slider->maximum(), maximum);
    QCOMPARE(popup->slider->value(), position);
    QCOMPARE(popup->slider->tickInterval(), tick);
    QCOMPARE(popup->valueLabel->text(), label);
    // Moving the slider from code runs the same snapping as dragging it, so the position read back
    // may differ from the one just set.
    popup->slider->setValue(moveTo);
    QCOMPARE(popup->slider->value(), snapped);
    QCOMPARE(popup->valueLabel->text(), movedLabel);
    QTest::mouseClick(popup->plusButton, Qt::LeftButton);
    QCOMPARE(popup->slider->value(), afterPlus);
    popup->accept();
    QCOMPARE(item->Value, stored);
}

// `start` is the text the keypad opens with. With step 1 the value is rounded to a whole number,
// 2.5 to "3"; with a fractional step or none the decimals stay.
void TstKSettings::numpadStart_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("start");

    QTest::newRow("step 5") << QByteArray(" step=\"5\"") << 600.0 << "600";
    QTest::newRow("step 0.1") << QByteArray(" step=\"0.1\"") << 12.5 << "12.5";
    QTest::newRow("no step") << QByteArray() << 0.25 << "0.25";
    QTest::newRow("step 1 rounds") << QByteArray(" step=\"1\"") << 2.5 << "3";
}

void TstKSettings::numpadStart()
{
    QFETCH(QByteArray, step);
    QFETCH(double, value);
    QFETCH(QString, start);
    EditorRig rig("<value name=\"cnc-pierce-height\" type=\"numpad\" min=\"0\" max=\"900\"" + step +
                  " suffix=\"mm\">" + QByteArray::number(value) +
                  "</value><message>Pierce height</message>");
    auto *popup = new KSettingsEdit(nullptr, rig.item(QStringLiteral("cnc-pierce-height")));
    QCOMPARE(popup->size(), QSize(310, 440));
    QCOMPARE(popup->keypad->inputLine()->text(), start);
    // The caption is put together from the item's message, its suffix and its min and max.
    QCOMPARE(popup->caption->text(), QStringLiteral("Pierce height,  mm   {0...900}"));
    QVERIFY(popup->plusButton->isHidden() && popup->minusButton->isHidden());
    // 7.5 is stored unchanged in every row, even with step 5 or 1: the step affects the opening
    // text but not what is typed.
    popup->keypad->inputLine()->setText(QStringLiteral("7.5"));
    emit popup->keypad->returnPressed();
    // Read through the rig and not through the popup, which has been accepted by the signal above
    // and may be on its way to deletion.
    QCOMPARE(rig.item(QStringLiteral("cnc-pierce-height"))->Value, 7.5);
}

void TstKSettings::numpadRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("emptied") << QString();
    QTest::newRow("letters") << "twelve";
    QTest::newRow("two points") << "1.2.3";
}

// Text that is no number still closes the popup as accepted, with one zelaccept, but the item
// keeps its 3.8. Code reacting to zelaccept can therefore not assume that the value changed.
void TstKSettings::numpadRefusesNonNumbers()
{
    QFETCH(QString, typed);
    EditorRig rig("<value name=\"cnc-pierce-height\" type=\"numpad\" step=\"0.1\">3.8</value>");
    KXmlItem *item = rig.item(QStringLiteral("cnc-pierce-height"));
    auto *popup = new KSettingsEdit(nullptr, item);
    popup->keypad->inputLine()->setText(typed);
    QSignalSpy accepted(popup, &KSettingsEdit::zelaccept);
    popup->accept();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(item->Value, 3.8);
}

// A spin box holds whole steps, and 0.2 rounds to 0, with which the buttons would not move it. The
// step is raised to 1, so one plus takes 7 to 8.
void TstKSettings::spinStepRoundingToZeroKeepsOne()
{
    EditorRig rig("<value name=\"cnc-count\" type=\"spinbox\" step=\"0.2\" min=\"0\" "
                  "max=\"50\" suffix=\"pcs\">7</value>");
    KXmlItem *item = rig.item(QStringLiteral("cnc-count"));
    auto *popup = new KSettingsEdit(nullptr, item);
    QCOMPARE(popup->spin->singleStep(), 1);
    QCOMPARE(popup->spin->value(), 7);
    QCOMPARE(popup->spin->suffix(), QStringLiteral(" pcs"));
    QTest::mouseClick(popup->plusButton, Qt::LeftButton);
    popup->accept();
    QCOMPARE(item->Value, 8.0);
}

void TstKSettings::unknownKindHasNoEditor_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::newRow("klistbox") << QByteArray(" type=\"klistbox\" text=\";A;B\"");
    QTest::newRow("no type") << QByteArray();
}

// An item without a known input type still gets a popup, but one without an editor. Stepping and
// accepting it only write a debug message, and the value stays 1.
void TstKSettings::unknownKindHasNoEditor()
{
    QFETCH(QByteArray, attributes);
    EditorRig rig("<value name=\"cnc-odd\"" + attributes + ">1</value>");
    KXmlItem *item = rig.item(QStringLiteral("cnc-odd"));
    // Taken from the item so that the expected messages follow whatever number the core gives such
    // a type.
    const QByteArray kind = QByteArray::number(item->InputType);
    // Has to precede the call that logs. QtTest also fails the test if the announced message does
    // not come, so each of the three announcements proves that its branch ran.
    QTest::ignoreMessage(QtDebugMsg, "(1)UnknownInputType: " + kind);
    auto *popup = new KSettingsEdit(nullptr, item);
    QVERIFY(!popup->spin && !popup->doubleSpin && !popup->radioGroup && !popup->slider &&
            !popup->keypad && !popup->valueLabel);
    QTest::ignoreMessage(QtDebugMsg, "(4)UnknownInputType: " + kind);
    popup->stepUp();
    QTest::ignoreMessage(QtDebugMsg, "(2)UnknownInputType: " + kind);
    QSignalSpy accepted(popup, &KSettingsEdit::zelaccept);
    popup->accept();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(item->Value, 1.0);
}

// The spin box already shows 9 when Escape is pressed. The item still reads 7 afterwards, since
// the editor's content is copied to it only on accept.
void TstKSettings::escapeCancels()
{
    EditorRig rig("<value name=\"cnc-count\" type=\"spinbox\">7</value>");
    KXmlItem *item = rig.item(QStringLiteral("cnc-count"));
    auto *popup = new KSettingsEdit(nullptr, item);
    popup->show();
    popup->spin->setValue(9);
    QSignalSpy rejected(popup, &KSettingsEdit::zelreject);
    QSignalSpy accepted(popup, &KSettingsEdit::zelaccept);
    QTest::keyClick(popup, Qt::Key_Escape);
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(accepted.size(), 0);
    QCOMPARE(item->Value, 7.0);
}

// `typed` is a number for a spin box and a label index for radio buttons. `calls` is the exact
// sequence expected from one accept.
void TstKSettings::acceptedValueReachesCore_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("typed");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("shown");

    QTest::newRow("number") << 26 << "Limit" << 35
                            << QStringList{"readCfgValue cnc-axes-limit=35", "sendPLCPidTasks 0"}
                            << "35";
    // Index 2 is "Slow", and the core receives this label through readCfgTextValue instead of the
    // index through readCfgValue.
    QTest::newRow("option text") << 26 << "Mode" << 2
                                 << QStringList{"readCfgTextValue cnc-axes-mode=Slow",
                                                "sendPLCPidTasks 0"}
                                 << "Slow";
    // An item of the 3D view also asks for a redraw, after its value is applied and before the PID
    // tasks are sent.
    QTest::newRow("3D view setting")
        << 26 << "3D grid" << 20
        << QStringList{"readCfgValue cnc-interface-3d-grid=20", "render3d", "sendPLCPidTasks 0"}
        << "20";
    // In the PLC document the functions are sent last, after the value and the PID tasks.
    QTest::newRow("plc function") << 25 << "Gain" << 55
                                  << QStringList{"readCfgValue thc-gain=55", "sendPLCPidTasks 0",
                                                 "sendPLCFunctions"}
                                  << "55";
}

void TstKSettings::acceptedValueReachesCore()
{
    QFETCH(int, id);
    QFETCH(QString, caption);
    QFETCH(int, typed);
    QFETCH(QStringList, calls);
    QFETCH(QString, shown);
    EditorRig rig(AxesDocument, PlcDocument);
    KSettings editor(nullptr, id, 0, 0);
    QTreeWidgetItem *row = rowCaptioned(editor, caption);
    QVERIFY(row);
    // Called directly in place of a double click; column 2 is the one that shows the value.
    editor.itemActivated(row, 2);
    KSettingsEdit *popup = editor.popup();
    QVERIFY(popup);
    // Only radio and spin box popups occur in the data rows. A row with another input type would
    // need its own branch here, since `spin` would be null.
    if (popup->radioGroup)
        popup->changeValue(typed);
    else
        popup->spin->setValue(typed);
    // Cleared after the popup is open, so that the comparison covers accept() alone.
    rig.core->calls.clear();
    popup->accept();
    QCOMPARE(rig.core->calls, calls);
    QCOMPARE(row->text(2), shown);
    QVERIFY(!editor.popup());
    // Applied is not written: only the save button flags the document.
    QCOMPARE(rig.core->writes(), QStringList());
}

// While a popup is open, activating another row must not move the editor's current row. Otherwise
// the 40 typed for "Limit" would be applied to "X speed" or printed in its row.
void TstKSettings::secondActivationRaisesOpenPopup()
{
    EditorRig rig(AxesDocument);
    KSettings editor(nullptr, 26, 0, 0);
    QTreeWidgetItem *limit = rowCaptioned(editor, QStringLiteral("Limit"));
    QTreeWidgetItem *speed = rowCaptioned(editor, QStringLiteral("X speed"));
    editor.itemActivated(limit, 2);
    KSettingsEdit *popup = editor.popup();
    const int number = editor.currentNumber();
    editor.itemActivated(speed, 2);
    QCOMPARE(editor.popup(), popup);
    QCOMPARE(editor.currentRow(), limit);
    QCOMPARE(editor.currentNumber(), number);
    popup->spin->setValue(40);
    rig.core->calls.clear();
    popup->accept();
    // Filtered to the value calls, because the pushes that follow them are checked in
    // acceptedValueReachesCore.
    QCOMPARE(rig.core->calls.filter(QStringLiteral("readCfgValue")),
             QStringList{"readCfgValue cnc-axes-limit=40"});
    QCOMPARE(limit->text(2), QStringLiteral("40"));
    QCOMPARE(speed->text(2), QStringLiteral("1500 mm/min"));
}

// Each document has its own pushes and its own write: the main one "X", the PLC one "F", the
// library "L" without any push.
void TstKSettings::saveFlagsDocument_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("library");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("main") << 26 << false
                          << QStringList{"setCoreConfig", "sendHControlSpeed", "sendPLCPidCfg"}
                          << QStringList{"X"};
    QTest::newRow("plc") << 25 << false << QStringList{"sendPLCFunctions", "sendPLCPidCfg"}
                         << QStringList{"F"};
    QTest::newRow("library") << 27 << true << QStringList() << QStringList{"L"};
}

void TstKSettings::saveFlagsDocument()
{
    QFETCH(int, id);
    QFETCH(bool, library);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, writes);
    EditorRig rig(AxesDocument, PlcDocument);
    KXmlConfig shape;
    if (library) {
        shape.append(QStringLiteral("value"));
        // The registry keeps the address of this local object, so it is reset to null at the end,
        // before `shape` goes out of scope ahead of the core.
        rig.core->registry().setLibraryDocument(&shape);
    }
    KSettings editor(nullptr, id, 0, id == 27);
    QTest::mouseClick(editor.saveButton, Qt::LeftButton);
    QCOMPARE(rig.core->calls, calls);
    // The pushes are compared at once because they happen during the click. The write is requested
    // from another thread, so it has to be waited for.
    QTRY_COMPARE(rig.core->writes(), writes);
    rig.core->registry().setLibraryDocument(nullptr);
}

// With no library document the list is empty, and save() must return without a push, a write or a
// log line.
void TstKSettings::saveWithoutLibraryDoesNothing()
{
    EditorRig rig(AxesDocument);
    rig.core->registry().setLibraryDocument(nullptr);
    KSettings editor(nullptr, 27, 0, 1);
    QVERIFY(editor.itemView->items.isEmpty());
    LogCapture log;
    editor.save();
    QCOMPARE(rig.core->calls, QStringList());
    QVERIFY(log.lines().filter(QStringLiteral("KSettings")).isEmpty());
    // A later request of the main document is the only write.
    rig.core->saveXmlXConfig();
    // That no "L" comes cannot be waited for directly. Waiting for "X" gives the writer thread
    // time to run, and an unwanted earlier request would show up beside it.
    QTRY_COMPARE(rig.core->writes(), QStringList{"X"});
}

// Return opens the popup of the current row only when the editor is unlocked. The same key press
// is tried in both states with the same row current, so the lock is the only difference.
void TstKSettings::lockGatesReturn()
{
    EditorRig rig(AxesDocument);
    rig.core->setPasswordAccepted(false);
    KSettings editor(nullptr, 26, 1, 0);
    editor.resize(900, 550);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(!editor.loginForm->isHidden());
    QVERIFY(!editor.tree->isEnabled());
    editor.tree->expandAll();
    editor.tree->setCurrentItem(rowCaptioned(editor, QStringLiteral("X speed")));
    QTest::keyClick(&editor, Qt::Key_Return);
    QVERIFY(!editor.popup());

    // The flag is set before the signal is emitted, so that the editor finds the password accepted
    // when it reacts.
    rig.core->setPasswordAccepted(true);
    emit editor.loginForm->passwordAccepted();
    QVERIFY(editor.loginForm->isHidden());
    QVERIFY(editor.tree->isEnabled());
    QCOMPARE(editor.tree->columnWidth(2), 197);
    QTest::keyClick(&editor, Qt::Key_Return);
    QVERIFY(editor.popup());
    QCOMPARE(editor.popup()->item, rig.item(QStringLiteral("cnc-axes-x-speed")));
    editor.popup()->reject();
    // The editor forgets the popup as soon as it is rejected, without waiting for its deletion, so
    // the next activation can open a new one.
    QVERIFY(!editor.popup());

    // "lock/lock" shows the lock form over a disabled tree.
    QTest::mouseClick(editor.lockButton, Qt::LeftButton);
    QVERIFY(!editor.lockForm->isHidden());
    QVERIFY(!editor.tree->isEnabled());
    rig.core->setPasswordAccepted(false);
}

// The password typed on a keyboard into the login form and ended with Return opens the tree.
void TstKSettings::passwordTypedOpensTree()
{
    EditorRig rig(AxesDocument);
    rig.core->passwordInit(QStringLiteral("tubmo"));
    rig.core->setPasswordAccepted(false);
    KSettings editor(nullptr, 26, 1, 0);
    editor.resize(900, 550);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QLineEdit *line = editor.loginForm->inputLine();
    line->setFocus();
    // Sends real key events, so the form's own comparison with the password decides, whereas
    // lockGatesReturn sets the flag and emits the signal itself.
    QTest::keyClicks(line, QStringLiteral("tubmo"));
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(rig.core->isPasswordAccepted());
    QVERIFY(editor.loginForm->isHidden());
    QVERIFY(editor.tree->isEnabled());
    rig.core->setPasswordAccepted(false);
}

// The tree is held at 200 pixels or less inside a 600 pixel editor. At this width showing the
// editor must leave the column at the 120 set before; in lockGatesReturn, with a wide editor, the
// column is given a width.
void TstKSettings::narrowTreeKeepsColumnWidths()
{
    EditorRig rig(AxesDocument);
    KSettings editor(nullptr, 26, 0, 0);
    editor.tree->setColumnWidth(2, 120);
    editor.tree->setMaximumWidth(200);
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Checks the precondition: in a wider tree the next comparison would test something else.
    QVERIFY(editor.tree->width() < 220);
    QCOMPARE(editor.tree->columnWidth(2), 120);
    QVERIFY(!editor.tree->currentItem());
}

// The tree refilled while the popup is open (the rows it was opened from are gone): the value
// reaches the machine all the same and the operator is told.
void TstKSettings::refillWhilePopupOpenStillApplies()
{
    EditorRig rig(AxesDocument);
    KSettings editor(nullptr, 26, 0, 0);
    editor.itemActivated(rowCaptioned(editor, QStringLiteral("Limit")), 2);
    KSettingsEdit *popup = editor.popup();
    // Deletes the row the popup was opened from. The popup works on the item, which the refill
    // leaves in place, so its value can still be applied.
    editor.updateValues(QString());
    popup->spin->setValue(60);
    rig.core->calls.clear();
    LogCapture log;
    popup->accept();
    QCOMPARE(rig.core->calls.first(), QStringLiteral("readCfgValue cnc-axes-limit=60"));
    QVERIFY(log.contains(QStringLiteral("Error: Xml config was updated in shadow process.")));
    // The row is looked up anew. It was filled before the accept and there was no old row left to
    // print into, so it still shows 20 although 60 was applied.
    QCOMPARE(rowCaptioned(editor, QStringLiteral("Limit"))->text(2), QStringLiteral("20"));
}

void TstKSettings::popupCursorFollowsHiddenFlag_data()
{
    QTest::addColumn<int>("cursorMode");
    QTest::addColumn<bool>("blank");
    QTest::newRow("flag clear") << 0 << true;
    QTest::newRow("flag set") << 1 << false;
}

// As the profile asks, though it reads inverted: the blank cursor while the flag is clear.
void TstKSettings::popupCursorFollowsHiddenFlag()
{
    QFETCH(int, cursorMode);
    QFETCH(bool, blank);
    EditorRig rig("<value name=\"cnc-count\" type=\"spinbox\">7</value>");
    // `gp` is global state shared with other tests. The popup reads the flag while it is
    // constructed, so the old value is put back right after that, before a failing check can leave
    // the function early.
    const int saved = gp.cursorMode;
    gp.cursorMode = cursorMode;
    auto *popup = new KSettingsEdit(nullptr, rig.item(QStringLiteral("cnc-count")));
    gp.cursorMode = saved;
    // Qt sets this attribute only on a widget with a cursor of its own, which tells a popup with
    // the blank cursor from one that inherits its cursor.
    QCOMPARE(popup->testAttribute(Qt::WA_SetCursor), blank);
    if (blank)
        QCOMPARE(popup->cursor().shape(), Qt::BlankCursor);
    popup->reject();
}

// inc() and dec() change the current row's value without a popup, so a current item has to be set
// first. A step of 0 counts as 1: 3 goes up to 4, then twice down to 2, and the row's text
// follows.
void TstKSettings::stepUpWithZeroStep()
{
    EditorRig rig("<section><message>Cut</message><item><value name=\"cnc-cut-passes\" "
                  "type=\"spinbox\" step=\"0\" min=\"0\" max=\"9\">3</value>"
                  "<message>Passes</message></item></section>");
    KSettings editor(nullptr, 26, 0, 0);
    editor.tree->setCurrentItem(rowCaptioned(editor, QStringLiteral("Passes")));
    editor.inc();
    QCOMPARE(rig.item(QStringLiteral("cnc-cut-passes"))->Value, 4.0);
    editor.dec();
    editor.dec();
    QCOMPARE(rig.item(QStringLiteral("cnc-cut-passes"))->Value, 2.0);
    QCOMPARE(rowCaptioned(editor, QStringLiteral("Passes"))->text(2), QStringLiteral("2"));
}

// The dialog creates its own editor: in tree mode, with flag 1, and on the same document object
// the registry holds, so edits made there reach the core's variables and not a copy.
void TstKSettings::basicConfigHoldsTreeEditor()
{
    EditorRig rig(AxesDocument);
    K1Settings dialog;
    QVERIFY(dialog.editor()->tree);
    QCOMPARE(dialog.editor()->flag(), 1);
    QCOMPARE(dialog.editor()->document(), rig.core->registry().variablesDocument());
    QCOMPARE(treeRows(*dialog.editor()).first(), QStringLiteral("Axes"));
}

ZEL_TEST(TstKSettings)
#include "tst_ksettings.moc"
