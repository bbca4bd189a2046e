// The fixture profile and the core object rig of the machine tests.
#include "../machine/profilerig.h"

#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <machine/zelguineighbours.h>
#include <screen/k2display.h>
#include <screen/kdisplay.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>
#include <screen/kxbutton.h>
#include <screen/slabel.h>
#include <screen/zelscreenengine.h>
#include <settings/ktoolsview.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>
#include <optional>

namespace
{

// The real core object with what the panel hands to the board recorded in place of sending
// it: direct runs, PLC procedures, soft PLC starts and tool sends.
class ToolsViewCore : public TestCore
{
public:
    bool directRun(QStringList *lines) override
    {
        calls << QStringLiteral("run ") + lines->join(QLatin1Char('|'));
        return true;
    }
    void directPLC(const QString &name, int parameter, bool immediate) override
    {
        calls << QStringLiteral("plc %1 %2 %3").arg(name).arg(parameter).arg(immediate);
    }
    bool startSoftPLC(const QString &name) override
    {
        calls << QStringLiteral("soft ") + name;
        return true;
    }
    void configureToolNumber() override { ++toolSends; }
    void assignToolLength(int axis, double length) override
    {
        calls << QStringLiteral("assign %1 %2").arg(axis).arg(length);
    }
    // The Z work offset a test gives, mm; the machine's own without one.
    double currentWorkOffset(int axis) override
    {
        return axis == 2 && workOffsetZ ? *workOffsetZ : TestCore::currentWorkOffset(axis);
    }
    std::optional<double> workOffsetZ;
    QStringList calls;
    int toolSends = 0;
};

// A profile of the fixture whose variables hold `interface` (the attributes of
// "cnc-interface-ext-cfg") and `variables`, whose tools document holds the tool list `tools`
// and `toolItems`, and whose configuration holds the screen item "tools" of type "toolsview"
// with `screen` (attributes). The panel is made from that item on a shown window of
// `width` x 700 pixels.
struct ToolsViewRig {
    ToolsViewRig(const QString &interface, const QString &tools, const QString &screen = {},
                 const QString &variables = {}, const QString &toolItems = {}, int width = 1024)
    {
        QByteArray bytes = ProfileRig::variables("main");
        const QString body =
            QStringLiteral("<text-value name=\"cnc-interface-color-91\">##tool-a-bg;#aa0000"
                           "</text-value>\n"
                           "<text-value name=\"cnc-interface-color-92\">##tool-b-bg;#0000bb"
                           "</text-value>\n"
                           "<text-value name=\"cnc-interface-color-93\">##title-fg;#00cc00"
                           "</text-value>\n%1")
                .arg(variables);
        bytes.replace("</zelcnc-variables>", body.toUtf8() + "</zelcnc-variables>");
        // The fixture's own interface settings give way to the case's.
        const QByteArray fixtureInterface =
            "<value name=\"cnc-interface-ext-cfg\" tabsize-x=\"60\" tabsize-y=\"60\" "
            "buttonsize-x=\"60\" buttonsize-y=\"60\">0</value>";
        if (!bytes.contains(fixtureInterface))
            qFatal("the fixture profile no longer holds its interface settings");
        bytes.replace(fixtureInterface,
                      QStringLiteral("<value name=\"cnc-interface-ext-cfg\" %1>0</value>")
                          .arg(interface)
                          .toUtf8());
        writeTestFile(rig.path("cnc-variables.xml"), bytes);
        QByteArray toolBytes = ProfileRig::fixture("cnc-tools.xml");
        toolBytes.replace("</zelcnc-tools>",
                          QStringLiteral("<value name=\"cnc-tools-config\" tools=\"%1\">0</value>"
                                         "%2</zelcnc-tools>")
                              .arg(tools, toolItems)
                              .toUtf8());
        writeTestFile(rig.path("cnc-tools.xml"), toolBytes);
        QByteArray config = ProfileRig::fixture("cnc-config.xml");
        config.replace("</zelcnc-config>",
                       QStringLiteral("<value name=\"tools\" type=\"toolsview\" %1/>"
                                      "</zelcnc-config>")
                           .arg(screen)
                           .toUtf8());
        writeTestFile(rig.path("cnc-config.xml"), config);
        core.reset(new ToolsViewCore);
        core->loadXMLs();
        window.resize(width, 700);
        view = new KToolsView(&window, core->xitem(QStringLiteral("tools")));
        view->resize(width, 700);
        window.show();
        core->calls.clear();
        core->toolSends = 0;
    }
    ~ToolsViewRig()
    {
        delete view;
        core.reset();
    }
    QStringList titles() const
    {
        QStringList texts;
        for (SLabel *label : qAsConst(view->headerLabels))
            texts << label->text();
        return texts;
    }
    // The cells of row `k` by their background: "a" or "b".
    QString backgrounds(int k) const
    {
        QString out;
        for (int column = 0; column < view->headerLabels.size(); ++column) {
            K2Display *cell = view->cell(view->rows.at(k), column);
            const QString colour = cell->palette().color(cell->backgroundRole()).name();
            out += colour == "#aa0000" ? "a" : colour == "#0000bb" ? "b" : "?";
        }
        return out;
    }

    ProfileRig rig;
    std::unique_ptr<ToolsViewCore> core;
    QWidget window;
    KToolsView *view = nullptr;
};

const QString AllStandard = QStringLiteral(
    "tools-view-diameter=\"yes\" tools-view-corrx=\"yes\" tools-view-offsetx=\"yes\" "
    "tools-view-offsety=\"yes\" tools-view-offsetc=\"yes\" tools-view-offset-plus-z=\"yes\"");

// Every button of the side panel shown.
const QString AllButtons = QStringLiteral(
    "tools-view-tmeasure=\"yes\" tools-view-t2measure=\"yes\" tools-view-smeasure=\"yes\" "
    "tools-view-door=\"yes\" tools-view-shoulder=\"yes\" tools-view-lathe-shoulder=\"yes\"");

// The panel with every button, on a configured core object whose confirmation boxes and
// keypads are the screen engine's. The profile keeps a tool setter offset of 3 mm.
struct ToolsCommandRig {
    explicit ToolsCommandRig(const QString &screen = {})
        : tools(AllButtons, "1;2", screen, "<value name=\"cnc-gvariable-5479\">3</value>")
    {
        previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
        tools.core->setNotConfigured(false);
    }
    ~ToolsCommandRig()
    {
        for (KQwertyDialog *pad : keypads())
            pad->reject();
        for (KMessageBoxContent *content :
             {&KMessageBox::Content_CancelOk, &KMessageBox::Content_Ok})
            if (content->currentBox && content->currentBox->isVisible())
                content->currentBox->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setZelGuiNeighbours(previous);
    }
    QList<KQwertyDialog *> keypads() const
    {
        QList<KQwertyDialog *> found;
        for (KWidget *popup : qAsConst(tools.core->modalPopups))
            if (auto *pad = qobject_cast<KQwertyDialog *>(popup))
                found << pad;
        return found;
    }
    // The open confirmation box, or null.
    static KMessageBox *openBox()
    {
        KMessageBox *box = KMessageBox::Content_CancelOk.currentBox;
        return box && box->isVisible() ? box : nullptr;
    }
    static QString boxText() { return KMessageBox::Content_CancelOk.label->text(); }
    KSvgButton *button(const QString &name) const
    {
        const KToolsView *v = tools.view;
        const QMap<QString, KSvgButton *> buttons{{"m6", v->m6Button},
                                                  {"tool setter", v->toolMeasureButton},
                                                  {"setter offset", v->setterOffsetButton},
                                                  {"move to setter", v->move2SensorButton},
                                                  {"surface", v->surfaceMeasureButton},
                                                  {"console down", v->consoleDownButton},
                                                  {"console up", v->consoleUpButton},
                                                  {"shift lengths", v->shiftLengthButton},
                                                  {"door open", v->doorOpenButton},
                                                  {"door close", v->doorCloseButton},
                                                  {"lathe Z+", v->latheZPlusButton},
                                                  {"lathe X-", v->latheXMinusButton},
                                                  {"lathe X+", v->latheXPlusButton},
                                                  {"lathe ZX-", v->latheXZMinusButton},
                                                  {"lathe ZX+", v->latheXZPlusButton},
                                                  {"lathe Z-", v->latheZMinusButton},
                                                  {"assign X", v->assignXButton},
                                                  {"assign Z", v->assignZButton}};
        return buttons.value(name);
    }
    void press(const QString &name) const
    {
        KSvgButton *b = button(name);
        QVERIFY2(b, qPrintable(name));
        emit static_cast<QAbstractButton *>(b)->pressed();
    }

    ToolsViewRig tools;
    ZelScreenEngine engine;
    ZelGuiNeighbours previous;
};

} // namespace

// The tool table panel on the real core object over a profile of its own: the titles, columns
// and buttons of each layout, the tick, the accept into the tool table and its items, and the
// actions of the tool buttons.
class TstKToolsView : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void sidePanelButtons();
    void cellSize_data();
    void cellSize();
    void tickRewritesWhatMoved();
    void acceptWritesTableAndItems();
    void latheDiameterCorrectionKept();
    void saveAfterShowKeepsLengths();
    void lathePlusLengths();
    void actions_data();
    void actions();
    void badScreenAttributes();
    void commands_data();
    void commands();
    void keypadValues();
    void oneBoxOfEachKind();
    void assignButtons();
};

void TstKToolsView::layouts_data()
{
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("variables");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("backgrounds");

    QTest::newRow("standard, least") << ""
                                     << ""
                                     << "" << QStringList{"Tool Length", "Correction\nZ"} << "ab";
    QTest::newRow("standard, all")
        << AllStandard << ""
        << "" << QStringList{"Tool Length", "+Tune Z",      "Correction\nZ", "Diameter\nCorrection",
                             "Offset X",    "Correction X", "Offset Y",      "Offset C"}
        << "abbababa";
    QTest::newRow("standard, offsets X and Y")
        << "tools-view-offsetx=\"yes\" tools-view-offsety=\"yes\""
        << ""
        << "" << QStringList{"Tool Length", "Correction\nZ", "Offset X", "Offset Y"} << "abba";
    QTest::newRow("standard, own titles")
        << "tools-view-offsetx=\"yes\""
        << ""
        << "label-offset-z=\"Length mm\" label-offset-x=\"X mm\" label-corr-z=\"\""
        << QStringList{"Length mm", "Correction\nZ", "X mm"} << "abb";
    QTest::newRow("lathe layout on a mill")
        << "tools-view-lathe=\"yes\""
        << ""
        << "" << QStringList{"Offset X", "Correction X", "Tool Length", "Correction\nZ"} << "baab";
    QTest::newRow("lathe, all")
        << "tools-view-lathe=\"yes\" tools-view-offset-plus-x=\"yes\" tools-view-diameter=\"yes\" "
           "tools-view-offset-plus-z=\"yes\""
        << "<text-value name=\"cnc-profile\">Lathe</text-value>"
        << "label-offset-z=\"ignored\""
        << QStringList{"Offset X", "+Tune X", "Correction X", "Correction\n G41/G42",
                       "Offset Z", "+Tune Z", "Correction\nZ"}
        << "babaaab";
    // Three columns left of the length: the plus Z column takes b.
    QTest::newRow("lathe, diameter and plus Z")
        << "tools-view-lathe=\"yes\" tools-view-diameter=\"yes\" tools-view-offset-plus-z=\"yes\""
        << "<text-value name=\"cnc-profile\">Lathe</text-value>"
        << "" << QStringList{"Offset X", "Correction X", "Correction\n G41/G42",
                             "Offset Z", "+Tune Z",      "Correction\nZ"}
        << "baaabb";
}

// The titles of each layout and the background of every cell of a row, for two tools.
void TstKToolsView::layouts()
{
    QFETCH(QString, interface);
    QFETCH(QString, variables);
    QFETCH(QString, screen);
    ToolsViewRig r(interface, "3;12", screen, variables);
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    QTEST(r.titles(), "titles");
    QCOMPARE(r.view->rows.size(), 2);
    QCOMPARE(r.view->rows.at(0).tool, 3);
    QCOMPARE(r.view->rows.at(1).tool, 12);
    QCOMPARE(r.view->rows.at(1).label->text(), QString("T12"));
    QTEST(r.backgrounds(0), "backgrounds");
    QTEST(r.backgrounds(1), "backgrounds");
    // Every title sits over its column in grid row 1, column 0 holding the tool labels.
    for (int column = 0; column < r.view->headerLabels.size(); ++column) {
        int row = 0, gridColumn = 0, rowSpan = 0, columnSpan = 0;
        r.view->grid->getItemPosition(r.view->grid->indexOf(r.view->headerLabels.at(column)), &row,
                                      &gridColumn, &rowSpan, &columnSpan);
        QCOMPARE(row, 1);
        QCOMPARE(gridColumn, column + 1);
    }
}

// The buttons each interface switch adds, their skins and sizes; "customized" leaves the side
// panel bare; an empty tool list gives only the titles.
void TstKToolsView::sidePanelButtons()
{
    {
        ToolsViewRig r("buttonsize-x=\"90\" buttonsize-y=\"70\" tools-view-tmeasure=\"yes\" "
                       "tools-view-t2measure=\"yes\" tools-view-smeasure=\"yes\" "
                       "tools-view-door=\"yes\" tools-view-shoulder=\"yes\"",
                       "");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        KToolsView *v = r.view;
        QVERIFY(v->rows.isEmpty());
        QCOMPARE(r.titles(), (QStringList{"Tool Length", "Correction\nZ"}));
        QVERIFY(v->currentToolDisplay && v->lengthDisplay && v->correctionDisplay &&
                v->diameterDisplay);
        QVERIFY(!v->offsetXDisplay && !v->offsetYDisplay && !v->latheModeDisplay);
        const QList<QPair<KSvgButton *, QString>> buttons{
            {v->closeButton, "close2"},
            {v->m6Button, "M/button-m06"},
            {v->saveButton, "save-tools"},
            {v->move2SensorButton, "button-tool-setter"},
            {v->setterOffsetButton, "probing/tool-setter-offset"},
            {v->toolMeasureButton, "probing/tool-setter"},
            {v->surfaceMeasureButton, "button-surface-measure"},
            {v->doorCloseButton, "probing/door-close"},
            {v->doorOpenButton, "probing/door-open"},
            {v->consoleDownButton, "probing/probe-sensor-down"},
            {v->consoleUpButton, "probing/probe-sensor-up"},
            {v->shiftLengthButton, "button-tool-measure"}};
        for (const auto &button : buttons) {
            QVERIFY2(button.first, qPrintable(button.second));
            QVERIFY2(button.first->getSkin().contains(button.second), qPrintable(button.second));
        }
        QCOMPARE(v->saveButton->size(), QSize(90, 70));
        QCOMPARE(v->shiftLengthButton->size(), QSize(80, 60));
        QVERIFY(!v->latheZPlusButton && !v->assignXButton);
        // The save button writes the rows back (none here), the close button leaves.
        QSignalSpy left(v, &KToolsView::go2work);
        emit static_cast<QAbstractButton *>(v->closeButton)->pressed();
        QCOMPARE(left.count(), 1);
        QVERIFY(!v->isVisible());
    }
    {
        ToolsViewRig r("tools-view-lathe=\"yes\" tools-view-tmeasure=\"yes\" "
                       "tools-view-lathe-shoulder=\"yes\"",
                       "1", "customized=\"yes\" button-size=\"64\"");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        KToolsView *v = r.view;
        QVERIFY(v->latheModeDisplay && v->latheValueDisplay);
        QVERIFY(!v->currentToolDisplay && !v->lengthDisplay && !v->closeButton && !v->m6Button &&
                !v->toolMeasureButton && !v->latheZPlusButton);
        QCOMPARE(r.titles(),
                 (QStringList{"Offset X", "Correction X", "Tool Length", "Correction\nZ"}));
        QCOMPARE(v->rows.size(), 1);
    }
    {
        ToolsViewRig r("tools-view-lathe-shoulder=\"yes\"", "1",
                       "noclose=\"1\" button-size=\"64\"");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        KToolsView *v = r.view;
        QVERIFY(!v->closeButton);
        QVERIFY(v->latheZPlusButton && v->latheXMinusButton && v->latheXPlusButton &&
                v->latheXZMinusButton && v->latheXZPlusButton && v->latheZMinusButton);
        QCOMPARE(v->latheZMinusButton->size(), QSize(64, 64));
        QCOMPARE(v->assignXButton->target, QString("assign-tool-length-x"));
        QCOMPARE(v->assignZButton->target, QString("assign-tool-length-manual-z"));
        QVERIFY(v->latheOffsetXDisplay && v->latheOffsetZDisplay && v->sensorOffsetXPlus &&
                v->sensorOffsetXMinus);
    }
}

void TstKToolsView::cellSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("cell");
    QTest::newRow("1200 px") << 1200 << "" << QSize(75, 35);
    QTest::newRow("1201 px") << 1201 << "" << QSize(120, 35);
    QTest::newRow("own size") << 1600 << "display-width=\"90\" display-height=\"28\""
                              << QSize(90, 28);
}

void TstKToolsView::cellSize()
{
    QFETCH(int, width);
    QFETCH(QString, screen);
    ToolsViewRig r("", "1;2", screen, "", "", width);
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    QCOMPARE(r.view->width(), width);
    QTEST(r.view->rows.at(1).length->size(), "cell");
    QTEST(r.view->rows.at(0).correctionZ->size(), "cell");
}

// Tool 2 is current. A length changed in the tool table rewrites its cell and the current
// tool's G-variables; the cells that did not move keep what they show.
void TstKToolsView::tickRewritesWhatMoved()
{
    ToolsViewRig r("tools-view-offsetx=\"yes\" tools-view-diameter=\"yes\"", "1;2", "",
                   "<value name=\"cnc-gvariable-4702\">0.25</value>",
                   "<value name=\"tool-length-offset-1-z\">42.5</value>"
                   "<value name=\"tool-length-offset-2-z\">87.125</value>"
                   "<value name=\"tool-length-offset-2-x\">-12.4</value>"
                   "<value name=\"tool-diameter-2\">6.35</value>");
    ToolsViewCore &cnc = *r.core;
    cnc.setVariable(5400, 2);
    cnc.setVariable(4008, 43);
    r.view->hide();
    r.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    const CToolViewItem one = r.view->rows.at(0);
    const CToolViewItem two = r.view->rows.at(1);
    QCOMPARE(one.length->text(), QString("42.500"));
    QCOMPARE(two.length->text(), QString("87.125"));
    QCOMPARE(two.offsetX->text(), QString("-12.400"));
    QCOMPARE(two.diameter->text(), QString("6.350"));
    QCOMPARE(two.correctionZ->text(), QString("0.250"));

    // Nothing moved: nothing is rewritten, no G-variable of the current tool written.
    for (int n : {5401, 5402, 5403, 5410, 4700})
        cnc.setVariable(n, 999);
    one.length->setText("kept");
    two.offsetX->setText("kept");
    r.view->tick();
    QCOMPARE(one.length->text(), QString("kept"));
    QCOMPARE(two.offsetX->text(), QString("kept"));
    QCOMPARE(cnc.getFVariable(5403), 999.0);
    QCOMPARE(cnc.toolSends, 0);
    // The side displays show the G-variables.
    QCOMPARE(r.view->lengthDisplay->value, 999.0);

    // A change below 0.0001 mm is no change.
    cnc.setToolLength(2, 'z', 87.12505);
    r.view->tick();
    QCOMPARE(two.length->text(), QString("87.125"));
    QCOMPARE(cnc.toolSends, 0);

    cnc.setToolLength(2, 'z', 91.75);
    r.view->tick();
    QCOMPARE(two.length->text(), QString("91.750"));
    QCOMPARE(two.offsetX->text(), QString("kept"));
    QCOMPARE(one.length->text(), QString("kept"));
    QCOMPARE(cnc.getFVariable(5403), 91.75);
    QCOMPARE(cnc.getFVariable(5401), -12.4);
    QCOMPARE(cnc.getFVariable(5402), 0.0);
    QCOMPARE(cnc.getFVariable(5410), 6.35);
    QCOMPARE(cnc.getFVariable(4700), 0.25);
    QCOMPARE(cnc.toolSends, 1);
    QCOMPARE(r.view->lengthDisplay->value, 91.75);

    // Another tool's change touches only its own cell.
    for (int n : {5401, 5403})
        cnc.setVariable(n, 999);
    cnc.setToolLength(1, 'z', 40.0);
    r.view->tick();
    QCOMPARE(one.length->text(), QString("40.000"));
    QCOMPARE(cnc.getFVariable(5403), 999.0);
    QCOMPARE(cnc.toolSends, 1);

    // With the length compensation off the length cell still shows the stored length, and
    // G-variable 5403 is left alone.
    cnc.setVariable(4008, 49);
    cnc.setToolLength(2, 'z', 93.5);
    r.view->tick();
    QCOMPARE(two.length->text(), QString("93.500"));
    QCOMPARE(cnc.getFVariable(5403), 999.0);
    QCOMPARE(cnc.getFVariable(5401), -12.4);
    QCOMPARE(cnc.toolSends, 2);
}

// Edited cells reach the tool table, the corrections and the items; a cell that is not a
// number is written as 0. Tool 0 has a length of its own, so the current tool's effective
// length differs from its cell and the save selects it again.
void TstKToolsView::acceptWritesTableAndItems()
{
    ToolsViewRig r(
        "tools-view-offsetx=\"yes\" tools-view-offsety=\"yes\" tools-view-diameter=\"yes\" "
        "tools-view-corrx=\"yes\" tools-view-offsetc=\"yes\"",
        "2;5;5", "", "",
        "<value name=\"tool-length-offset-0-z\">10</value>"
        "<value name=\"tool-length-offset-2-z\" min=\"0\" max=\"50\">42.5</value>"
        "<value name=\"tool-length-offset-5-z\">60</value>");
    ToolsViewCore &cnc = *r.core;
    cnc.setVariable(5400, 2);
    r.view->hide();
    r.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    QCOMPARE(r.view->rows.size(), 3);
    const CToolViewItem two = r.view->rows.at(0);
    two.length->setText("112.5");
    two.offsetX->setText("-3.2");
    two.offsetY->setText("4.75");
    two.offsetC->setText("1.5");
    two.diameter->setText("8");
    two.correctionX->setText("0.15");
    two.correctionZ->setText("-0.05");
    // Tool 5 is listed twice: the later row wins.
    r.view->rows.at(1).length->setText("70");
    r.view->rows.at(2).length->setText("71.25");
    r.view->rows.at(2).correctionZ->setText("not a number");
    r.view->rows.at(2).offsetX->setText("x");

    emit two.length->dataChanged("112.5");

    QCOMPARE(cnc.calls, QStringList{"run G90 G10 L80 P5400 Q2"});
    QCOMPARE(double(cnc.toolEntry(2)->length), 112.5);
    QCOMPARE(double(cnc.toolEntry(2)->xOffset), -3.2);
    QCOMPARE(double(cnc.toolEntry(2)->yOffset), 4.75);
    QCOMPARE(double(cnc.toolEntry(2)->cOffset), 1.5);
    QCOMPARE(cnc.toolRadius(2), 4.0);
    QCOMPARE(cnc.getFVariable(4602), 0.15);
    QCOMPARE(cnc.getFVariable(4702), -0.05);
    const KXmlItem *length = cnc.getItem("tool-length-offset-2-z");
    QCOMPARE(length->Value, 112.5);
    QVERIFY(length->attribute("min").isEmpty());
    QVERIFY(length->attribute("max").isEmpty());
    QCOMPARE(cnc.getItem("tool-length-offset-2-x")->Value, -3.2);
    QCOMPARE(cnc.getItem("tool-length-offset-2-y")->Value, 4.75);
    QCOMPARE(cnc.getItem("tool-length-offset-2-c")->Value, 1.5);
    QCOMPARE(cnc.getItem("tool-diameter-2")->Value, 8.0);
    QCOMPARE(cnc.getItem("cnc-gvariable-4602")->Value, 0.15);
    QCOMPARE(cnc.getItem("cnc-gvariable-4702")->Value, -0.05);

    QCOMPARE(double(cnc.toolEntry(5)->length), 71.25);
    QCOMPARE(cnc.getItem("tool-length-offset-5-z")->Value, 71.25);
    QCOMPARE(cnc.getFVariable(4705), 0.0);
    // A length or offset cell that is not a number shows 0; a correction keeps its text.
    QCOMPARE(r.view->rows.at(2).offsetX->text(), QString("0"));
    QCOMPARE(r.view->rows.at(2).correctionZ->text(), QString("not a number"));

    // Saved again with the length unchanged: the effective length (own + tool 0) still
    // differs, so the tool is selected again; the accept of a hidden panel does nothing.
    cnc.calls.clear();
    r.view->accept();
    QCOMPARE(cnc.calls, QStringList{"run G90 G10 L80 P5400 Q2"});
    r.view->rows.at(0).length->setText("abc");
    r.view->hide();
    cnc.calls.clear();
    r.view->accept();
    QVERIFY(cnc.calls.isEmpty());
    QCOMPARE(double(cnc.toolEntry(2)->length), 112.5);
}

// A lathe programmed in diameter keeps the diameter X correction in its G-variable; the table
// shows that value from the first fill on, and a save right after the show keeps it.
void TstKToolsView::latheDiameterCorrectionKept()
{
    ToolsViewRig r("tools-view-lathe=\"yes\"", "1;2", "",
                   "<text-value name=\"cnc-profile\">Lathe</text-value>"
                   "<value name=\"cnc-lathe-config\" x-diameter=\"yes\" tools=\"1;2\">0</value>"
                   "<value name=\"cnc-gvariable-4601\">0.4</value>"
                   "<value name=\"cnc-gvariable-4602\">-1.25</value>");
    ToolsViewCore &cnc = *r.core;
    QCOMPARE(cnc.machineType(), 1);
    QVERIFY(cnc.latheXDiameter());
    QCOMPARE(cnc.toolCorrection(1, 0), 0.2);
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    QCOMPARE(r.view->rows.at(0).correctionX->text(), QString("0.400"));
    QCOMPARE(r.view->rows.at(1).correctionX->text(), QString("-1.250"));
    r.view->accept();
    QCOMPARE(cnc.getFVariable(4601), 0.4);
    QCOMPARE(cnc.getFVariable(4602), -1.25);
    QCOMPARE(cnc.getItem("cnc-gvariable-4601")->Value, 0.4);
    r.view->tick();
    QCOMPARE(r.view->rows.at(0).correctionX->text(), QString("0.400"));
    // An entered diameter correction is what the table shows afterwards.
    r.view->rows.at(1).correctionX->setText("0.8");
    r.view->accept();
    QCOMPARE(cnc.toolCorrection(2, 0), 0.4);
    r.view->tick();
    QCOMPARE(r.view->rows.at(1).correctionX->text(), QString("0.800"));
}

// With the length compensation off (G49) the cells still show the stored lengths, so a save
// right after the show keeps them, and the current tool, whose cell is its effective length
// (tool 0 has none), is not selected again.
void TstKToolsView::saveAfterShowKeepsLengths()
{
    ToolsViewRig r("", "1;2", "", "<value name=\"cnc-gvariable-4008\">49</value>",
                   "<value name=\"tool-length-offset-1-z\">42.5</value>"
                   "<value name=\"tool-length-offset-2-z\">87.125</value>");
    ToolsViewCore &cnc = *r.core;
    QCOMPARE(cnc.getIVariable(4008), 49);
    cnc.setVariable(5400, 2);
    r.view->hide();
    r.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    QCOMPARE(r.view->rows.at(1).length->text(), QString("87.125"));
    r.view->accept();
    QVERIFY(cnc.calls.isEmpty());
    QCOMPARE(double(cnc.toolEntry(1)->length), 42.5);
    QCOMPARE(double(cnc.toolEntry(2)->length), 87.125);
    QCOMPARE(cnc.getItem("tool-length-offset-1-z")->Value, 42.5);
}

// The lathe's additional lengths: a changed cell reaches the tool table and its item, and the
// current tool goes to the board; an unchanged one writes nothing.
void TstKToolsView::lathePlusLengths()
{
    ToolsViewRig r("tools-view-lathe=\"yes\" tools-view-offset-plus-x=\"yes\" "
                   "tools-view-offset-plus-z=\"yes\"",
                   "", "",
                   "<text-value name=\"cnc-profile\">Lathe</text-value>"
                   "<value name=\"cnc-lathe-config\" tools=\"1;3\">0</value>",
                   "<value name=\"tool-length-offsetplus-3-z\">0.35</value>");
    ToolsViewCore &cnc = *r.core;
    cnc.setVariable(5400, 3);
    r.view->hide();
    r.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    const CToolViewItem three = r.view->rows.at(1);
    QCOMPARE(three.tool, 3);
    QCOMPARE(three.plusZ->text(), QString("0.350"));
    QCOMPARE(three.plusX->width(), three.length->width() - 30);
    r.view->accept();
    QCOMPARE(cnc.toolSends, 0);
    QVERIFY(!cnc.getItem("tool-length-offsetplus-3-x"));

    three.plusX->setText("-0.12");
    r.view->accept();
    QCOMPARE(cnc.toolOffsetPlus(3, 0), -0.12);
    QCOMPARE(cnc.getItem("tool-length-offsetplus-3-x")->Value, -0.12);
    QCOMPARE(cnc.toolOffsetPlus(3, 2), 0.35);
    QCOMPARE(cnc.toolSends, 1);
    // Another tool's additional length does not send the current one.
    r.view->rows.at(0).plusZ->setText("0.05");
    r.view->accept();
    QCOMPARE(cnc.toolOffsetPlus(1, 2), 0.05);
    QCOMPARE(cnc.toolSends, 1);
}

void TstKToolsView::actions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("plc-run with number") << "plc-run:M114/0" << QStringList{"plc M114 0 1"};
    QTest::newRow("plc-run without") << "plc-run:M114" << QStringList{"plc M114 0 1"};
    QTest::newRow("plc-run, number 25") << "plc-run:M120/25" << QStringList{"plc M120 25 1"};
    QTest::newRow("plc-run, not a number") << "plc-run:M120/x" << QStringList{"plc M120 0 1"};
    QTest::newRow("plc-run, no name") << "plc-run:" << QStringList{};
    QTest::newRow("direct-run") << "direct-run:G0 X1;G0 Y2" << QStringList{"run G0 X1|G0 Y2"};
    QTest::newRow("direct-run, empty parts")
        << "direct-run:;G0 X12.5;;M3 S1200;" << QStringList{"run G0 X12.5|M3 S1200"};
    QTest::newRow("soft-plc-run") << "soft-plc-run:__CLAMP" << QStringList{"soft __CLAMP"};
    QTest::newRow("unknown") << "run:G0 X1" << QStringList{};
}

// A tool button runs its row's action; the first row of a tool listed twice counts.
void TstKToolsView::actions()
{
    QFETCH(QString, action);
    ToolsViewRig r("", "2;7;2",
                   QStringLiteral("tbutton=\"tools/;60;40\" button-action-T02=\"%1\"")
                       .arg(action.toHtmlEscaped()));
    QVERIFY(QTest::qWaitForWindowExposed(&r.window));
    QVERIFY(r.view->toolButtonsMode);
    KXButton *button = r.view->rows.at(0).button;
    QVERIFY(button);
    QCOMPARE(button->size(), QSize(60, 40));
    QCOMPARE(r.view->toolButtons.id(button), 2);
    QCOMPARE(r.view->rows.at(0).action, action);
    button->click();
    QTEST(r.core->calls, "calls");
    r.core->calls.clear();
    // Tool 7 has no action.
    r.view->rows.at(1).button->click();
    QVERIFY(r.core->calls.isEmpty());
    r.core->calls.clear();
    r.view->doAction(action);
    QTEST(r.core->calls, "calls");
}

// Screen attributes with too few or too many parts take the defaults.
void TstKToolsView::badScreenAttributes()
{
    {
        // Three and five parts of "label-plus": no colour, size or height from it.
        for (const char *plus : {"##title-fg;;18", "##title-fg;;18;70;x"}) {
            ToolsViewRig r("", "1", QStringLiteral("label-plus=\"%1\"").arg(plus));
            QVERIFY(QTest::qWaitForWindowExposed(&r.window));
            SLabel *length = r.view->headerLabels.first();
            QCOMPARE(length->height(), 50);
            QVERIFY(length->palette().color(length->foregroundRole()).name() != "#00cc00");
            QCOMPARE(r.view->headerLabels.at(1)->font().pixelSize(), 30);
        }
        ToolsViewRig r("", "1", "label-plus=\"##title-fg;;18;70\"");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        SLabel *length = r.view->headerLabels.first();
        QCOMPARE(length->height(), 70);
        QCOMPARE(length->font().pixelSize(), 18);
        QCOMPARE(length->palette().color(length->foregroundRole()).name(), QString("#00cc00"));
        // A title height below 1 is 50.
        ToolsViewRig zero("", "1", "label-plus=\";;x;0\"");
        QVERIFY(QTest::qWaitForWindowExposed(&zero.window));
        QCOMPARE(zero.view->headerLabels.first()->height(), 50);
    }
    {
        // "tbutton" with two parts: label rows.
        ToolsViewRig r("", "1;2", "tbutton=\"tools/;60\"");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        QVERIFY(!r.view->toolButtonsMode);
        QVERIFY(r.view->rows.at(0).label && !r.view->rows.at(0).button);
        QCOMPARE(r.view->rows.at(0).label->text(), QString("T01"));
    }
    {
        // Three parts of "tled-position": every default (x = button width - 24); a short
        // "tled-on" repeats its last name; a size that is not a number is 20.
        ToolsViewRig r("", "1;2;3",
                       "tbutton=\"tools/;64;x\" tled-position=\"1;2;3\" tled-on=\"on-a;;on-b\" "
                       "tled-off=\"off-a\"");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        QVERIFY(r.view->toolButtonsMode);
        for (int k = 0; k < 3; ++k) {
            KXButton *button = r.view->rows.at(k).button;
            QCOMPARE(button->size(), QSize(64, 20));
            QCOMPARE(button->imageLeft, 40);
            QCOMPARE(button->imageTop, 4);
            QCOMPARE(button->images.size(), 2);
        }
        QVERIFY(r.view->rows.at(0).button->images.at(1)->skinName().contains("on-a"));
        QVERIFY(r.view->rows.at(1).button->images.at(1)->skinName().contains("on-b"));
        QVERIFY(r.view->rows.at(2).button->images.at(1)->skinName().contains("on-b"));
        QVERIFY(r.view->rows.at(2).button->images.at(0)->skinName().contains("off-a"));
    }
    {
        // Four parts place the LED; a part that is not a number keeps its default.
        ToolsViewRig r("", "1", "tbutton=\"tools/;64;48\" tled-position=\"30;x;12;12\"");
        QVERIFY(QTest::qWaitForWindowExposed(&r.window));
        KXButton *button = r.view->rows.at(0).button;
        QCOMPARE(button->imageLeft, 30);
        QCOMPARE(button->imageTop, 4);
    }
}

ZEL_TEST(TstKToolsView)
#include "tst_ktoolsview.moc"

// Each button of the side panel: how it asks (a confirmation box, the keypad or not at all),
// with which text, and what reaches the core object once the operator says OK or enters a value.
void TstKToolsView::commands_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("ask");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("calls");

    const QString changeTool = "Run Change tool procedure (M6T__). Are you sure?\nAre you sure?";
    QTest::newRow("tool change") << ""
                                 << "m6"
                                 << "keypad" << changeTool << "7" << QStringList{"run M06 T7"};
    QTest::newRow("tool change, own code, %v twice")
        << "button-m6=\"M06 T%v;M0 (T%v)\""
        << "m6"
        << "keypad" << changeTool << "5" << QStringList{"run M06 T5|M0 (T5)"};
    QTest::newRow("tool change, empty parts")
        << "button-m6=\";M06 T%v;;M0;\"" << "m6" << "keypad" << changeTool << "12"
        << QStringList{"run M06 T12|M0"};
    const QString toolLength = "Run Tool Length procedure\n(M421)\nEnter Rapid speedLength.";
    const QStringList measured{"run G10L80 P5480 Q120| G10L81 P20 Q5480|M421"};
    QTest::newRow("tool setter") << ""
                                 << "tool setter"
                                 << "keypad" << toolLength << "120" << measured;
    QTest::newRow("tool setter, other mode") << "tool-measure=\"ask\""
                                             << "tool setter"
                                             << "keypad" << toolLength << "120" << measured;
    QTest::newRow("tool setter, direct") << "tool-measure=\"direct\""
                                         << "tool setter"
                                         << "none"
                                         << ""
                                         << "" << QStringList{"run M421"};
    QTest::newRow("tool setter, confirm") << "tool-measure=\"confirm\""
                                          << "tool setter"
                                          << "box"
                                          << "M421: Run Tool Measure. Are you sure?"
                                          << "" << QStringList{"run M421 (Tool Measure)"};
    QTest::newRow("move to setter") << ""
                                    << "move to setter"
                                    << "box"
                                    << "M425: Move To Tool Length Sensor. Are you sure?"
                                    << "" << QStringList{"run M425 (Move to Tool Length Sensor)"};
    QTest::newRow("surface") << ""
                             << "surface"
                             << "box"
                             << "Run Surface Measure procedure\n(M400 macro)\nAre you sure?"
                             << "" << QStringList{"run M400"};
    QTest::newRow("console down") << ""
                                  << "console down"
                                  << "box"
                                  << "M468: Probe Console Down. Are you sure?"
                                  << "" << QStringList{"run M468 (Probe Console Down)"};
    QTest::newRow("console up") << ""
                                << "console up"
                                << "box"
                                << "M469: Probe Console Up. Are you sure?"
                                << "" << QStringList{"run M469 (Probe Console Up)"};
    QTest::newRow("door open") << ""
                               << "door open"
                               << "box"
                               << "Open Door\nAre you sure?"
                               << "" << QStringList{"soft __DOOR_OPEN"};
    QTest::newRow("door close") << ""
                                << "door close"
                                << "box"
                                << "Close Door\nAre you sure?"
                                << "" << QStringList{"soft __DOOR_CLOSE"};
    QTest::newRow("lathe Z+") << ""
                              << "lathe Z+"
                              << "box"
                              << "M465(Z+): Left Tool Measure. Are you sure?"
                              << "" << QStringList{"run M465 (Left Tool Measure Z+)"};
    QTest::newRow("lathe X-") << ""
                              << "lathe X-"
                              << "box"
                              << "M464(X-): Tool Measure. Are you sure?"
                              << "" << QStringList{"run M464 (Tool Measure X-)"};
    QTest::newRow("lathe X+") << ""
                              << "lathe X+"
                              << "box"
                              << "M463(X+): Tool Measure. Are you sure?"
                              << "" << QStringList{"run M463 (Tool Measure X+)"};
    QTest::newRow("lathe ZX-") << ""
                               << "lathe ZX-"
                               << "box"
                               << "M461(ZX-): Tool Measure. Are you sure?"
                               << "" << QStringList{"run M461 (Tool Measure ZX-)"};
    QTest::newRow("lathe ZX+") << ""
                               << "lathe ZX+"
                               << "box"
                               << "M460(ZX+): Tool Measure. Are you sure?"
                               << "" << QStringList{"run M460 (Tool Measure ZX+)"};
    QTest::newRow("lathe Z-") << ""
                              << "lathe Z-"
                              << "box"
                              << "M462(Z-): Right Tool Measure. Are you sure?"
                              << "" << QStringList{"run M462 (Right Tool Measure Z-)"};
}

void TstKToolsView::commands()
{
    QFETCH(QString, screen);
    QFETCH(QString, button);
    QFETCH(QString, ask);
    QFETCH(QString, message);
    QFETCH(QString, entry);
    QFETCH(QStringList, calls);
    ToolsCommandRig r(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&r.tools.window));
    r.press(button);
    if (ask == "none") {
        QVERIFY(!ToolsCommandRig::openBox());
        QVERIFY(r.keypads().isEmpty());
    } else if (ask == "box") {
        KMessageBox *box = ToolsCommandRig::openBox();
        QVERIFY(box);
        QCOMPARE(box->style(), 0);
        QCOMPARE(ToolsCommandRig::boxText(), message);
        QVERIFY(r.keypads().isEmpty());
        QVERIFY(r.tools.core->calls.isEmpty());
        box->accept();
    } else {
        QCOMPARE(r.keypads().size(), 1);
        KQwertyDialog *pad = r.keypads().first();
        QCOMPARE(pad->message(), message);
        QVERIFY(!ToolsCommandRig::openBox());
        QVERIFY(r.tools.core->calls.isEmpty());
        pad->inputLine()->setText(entry);
        pad->accept();
    }
    QCOMPARE(r.tools.core->calls, calls);
}

// The keypads that take a value: the tool setter offset goes to G-variable 5479 and its item,
// the shift is added to the length of every configured tool, tool 0's length included.
void TstKToolsView::keypadValues()
{
    ToolsCommandRig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.tools.window));
    ToolsViewCore &cnc = *r.tools.core;
    QCOMPARE(cnc.getFVariable(5479), 3.0);
    r.press("setter offset");
    QCOMPARE(r.keypads().size(), 1);
    QCOMPARE(r.keypads().first()->message(), QString("Set Tool Setter Offset\n"));
    r.keypads().first()->inputLine()->setText("12.5");
    r.keypads().first()->accept();
    QCOMPARE(cnc.getFVariable(5479), 12.5);
    QVERIFY(cnc.getItem("cnc-gvariable-5479"));
    QCOMPARE(cnc.getItem("cnc-gvariable-5479")->Value, 12.5);
    QVERIFY(cnc.calls.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    cnc.setToolLength(0, 'z', 1.5);
    cnc.setToolLength(1, 'z', 42.5);
    cnc.setToolLength(2, 'z', 87.125);
    r.press("shift lengths");
    QCOMPARE(r.keypads().size(), 1);
    QCOMPARE(r.keypads().first()->message(), QString("Add Offset to the ALL tool length"));
    r.keypads().first()->inputLine()->setText("0.25");
    r.keypads().first()->accept();
    QCOMPARE(cnc.toolOffset(1, 2, 43), 44.25);
    QCOMPARE(cnc.toolOffset(2, 2, 43), 88.875);
    QVERIFY(cnc.calls.isEmpty());
}

// One confirmation box and one keypad at a time: a further request is dropped and the open
// one keeps its own command; Cancel and an empty entry run nothing.
void TstKToolsView::oneBoxOfEachKind()
{
    ToolsCommandRig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.tools.window));
    ToolsViewCore &cnc = *r.tools.core;

    r.press("console down");
    KMessageBox *box = ToolsCommandRig::openBox();
    QVERIFY(box);
    r.press("console up");
    r.press("door open");
    QCOMPARE(ToolsCommandRig::openBox(), box);
    QCOMPARE(ToolsCommandRig::boxText(), QString("M468: Probe Console Down. Are you sure?"));
    box->accept();
    QCOMPARE(cnc.calls, QStringList{"run M468 (Probe Console Down)"});
    cnc.calls.clear();

    // The surface measure asks in a box of its own, over an open question: OK runs what the
    // box shown asks and nothing of the question it took the place of.
    r.press("console up");
    r.press("surface");
    QCOMPARE(ToolsCommandRig::boxText(),
             QString("Run Surface Measure procedure\n(M400 macro)\nAre you sure?"));
    ToolsCommandRig::openBox()->accept();
    QVERIFY(!ToolsCommandRig::openBox());
    QCOMPARE(cnc.calls, QStringList{"run M400"});
    cnc.calls.clear();

    r.press("lathe X+");
    box = ToolsCommandRig::openBox();
    QVERIFY(box);
    box->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ToolsCommandRig::openBox());
    QVERIFY(cnc.calls.isEmpty());

    r.press("m6");
    r.press("m6");
    r.press("tool setter");
    QCOMPARE(r.keypads().size(), 1);
    KQwertyDialog *pad = r.keypads().first();
    QCOMPARE(pad->message(),
             QString("Run Change tool procedure (M6T__). Are you sure?\nAre you sure?"));
    pad->inputLine()->setText("3");
    pad->accept();
    QCOMPARE(cnc.calls, QStringList{"run M06 T3"});
    cnc.calls.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An empty entry runs nothing and says why.
    r.press("m6");
    QCOMPARE(r.keypads().size(), 1);
    r.keypads().first()->inputLine()->setText("  ");
    r.keypads().first()->accept();
    QVERIFY(cnc.calls.isEmpty());
    KMessageBox *told = KMessageBox::Content_Ok.currentBox;
    QVERIFY(told && told->isVisible());
    QVERIFY(KMessageBox::Content_Ok.label->text().contains("Cannot run: Parameter is Empty."));
}

// The lathe shoulder block's assign buttons open their own keypad: the entry becomes the tool
// length along X, or along Z with the Z work offset added; no command of the panel runs.
void TstKToolsView::assignButtons()
{
    ToolsCommandRig r;
    QVERIFY(QTest::qWaitForWindowExposed(&r.tools.window));
    ToolsViewCore &cnc = *r.tools.core;
    cnc.workOffsetZ = -152.4;
    r.press("assign X");
    QCOMPARE(r.keypads().size(), 1);
    r.keypads().first()->inputLine()->setText("31.75");
    r.keypads().first()->accept();
    QCOMPARE(cnc.calls, QStringList{"assign 0 31.75"});
    cnc.calls.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(r.keypads().isEmpty());

    r.press("assign Z");
    QCOMPARE(r.keypads().size(), 1);
    r.keypads().first()->inputLine()->setText("200.4");
    r.keypads().first()->accept();
    QCOMPARE(cnc.calls, QStringList{"assign 2 48"});
}
