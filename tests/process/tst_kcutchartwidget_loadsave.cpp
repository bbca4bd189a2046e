// The cut chart editor's load and save buttons on a temporary profile's database, offscreen:
// the confirmation texts, loading the shown process into the machine values and the machine,
// saving the machine values as the selection's process, the stored selection.
#include "cutchartwidgetrig.h"
#include "loadingrig.h"

#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/messagelabel.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QTextBrowser>
#include <QtTest>

namespace
{

// The button keys that release() hands to the widget; the data rows carry them too, so one test
// body can drive either button.
const QString LoadSkin = QStringLiteral("cutcharts/cutcharts-load");
const QString SaveSkin = QStringLiteral("cutcharts/cutcharts-save");
const QString SelectionItem = QStringLiteral("cnc-plasma-cut-process");

// The base rig takes this as a function pointer and builds its core through it. loading() relies
// on the core being a LoadingCore, so the type made here and the cast there must change together.
std::unique_ptr<CutchartsStoreCore> makeLoadingCore()
{
    return CutchartsStoreCore::make<LoadingCore>(LoadingCore::factories());
}

// deleteLater() only posts an event, and a test body does not return to an event loop between its
// steps. Sending the DeferredDelete events by hand, with a null receiver for those of all objects
// in this thread, makes closed message boxes really go away before a check looks for them.
void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// One shared content object serves the Cancel/OK boxes, so its label, buttons and currentBox are
// reached here and not through the rig. It outlives a single rig, which is why currentBox is
// checked before a button is clicked.
KMessageBoxContent &box() { return KMessageBox::Content_CancelOk; }

// split() keeps empty parts, so a text that starts with a line break yields "" as its first entry,
// and blank lines count in the expected lists.
QStringList boxLines() { return box().label->text().split(QLatin1Char('\n')); }

// The editor on the loading core, started on the HPR selection (process 2 shown).
class LoadSaveRig : public CutchartWidgetRig
{
public:
    // The base rig is complete when this body runs, so deletions posted earlier or during its
    // set-up are carried out before the test starts.
    LoadSaveRig() : CutchartWidgetRig(&makeLoadingCore) { flushDeletions(); }
    // This body runs before the base class is torn down, so pending deletions are handled while
    // the core and the widget members still exist.
    ~LoadSaveRig() { flushDeletions(); }

    // The cast is unchecked; it holds because the constructor passes makeLoadingCore to the base.
    // It gives access to the counters published and plcFunctions.
    LoadingCore *loading() { return static_cast<LoadingCore *>(core.get()); }
    // The fixture made, the selection stored, the editor started.
    bool startHpr()
    {
        // The selection has to be in place before start(), since the editor is to come up on it.
        // With a fixture error the && skips start() and the result is false, which ends the test
        // at its QVERIFY.
        storeHprSelection();
        return fixtureError.isEmpty() && start();
    }
    // Emits the signal directly and sends no mouse event, so it also works while the editor is
    // hidden, and a modal popup has to be respected by the editor's own handling of the signal.
    void release(const QString &skin) { emit widget->button(skin)->released(); }
    void select(int row, const QString &text)
    {
        KomboBox *box = widget->selector(row);
        box->setCurrentIndex(box->findText(text));
    }
    // texts is indexed by row and needs an entry for every value row. The one at CreepSpeedRow is
    // skipped, because that row is a spin box and takes creep instead; callers put an empty
    // QString() there.
    void setMachineValues(const QStringList &texts, int creep)
    {
        for (int row = 0; row < KCutchartWidget::ValueRows; ++row)
            if (row != KCutchartWidget::CreepSpeedRow)
                widget->machineValue(row)->setText(texts.at(row));
        widget->creepSpeedBox()->setValue(creep);
    }
    // Returns the texts in row order, with the spin box text in the creep speed place: a box at 45
    // gives "45" as the sixth entry, after the creep time.
    QStringList machineValues() const
    {
        QStringList values;
        for (int row = 0; row < KCutchartWidget::ValueRows; ++row)
            values << (row == KCutchartWidget::CreepSpeedRow
                           ? widget->creepSpeedBox()->text()
                           : widget->machineValue(row)->text());
        return values;
    }
    // The stored selection: its value, then its six attributes.
    QStringList storedSelection()
    {
        // A missing item gives an empty list, which cannot equal the seven expected entries, so
        // the comparison fails instead of a null pointer being read.
        KXmlItem *item = core->getItem(SelectionItem);
        if (!item)
            return {};
        QStringList out{QString::number(item->Value)};
        for (const char *name : {"torch", "material", "spec", "process-current", "gases",
                                 "thickness"})
            out << item->attribute(QLatin1String(name));
        return out;
    }
    // The cut values, CornerReduction and the automatic gas flows of process `id`.
    QStringList chartRows(int id) const
    {
        // Each record comes back as one string with its columns joined by '|'. The result
        // therefore has two entries, the cut values first and the gas flows second, such as
        // "3100|1.9|...|130|100" and "|||64".
        return rows(QStringLiteral(
                        "SELECT CutSpeed, Kerf, PierceTime, CutHeightDelay, CreepTime, "
                        "CreepSpeed, CutHeight, TransferHeight, PierceHeight, SetArcVoltage, "
                        "SetArcCurrent, CornerReduction FROM CutCharts WHERE id=%1;")
                        .arg(id)) +
               rows(QStringLiteral("SELECT PreflowPlasma, PreflowShield, CutflowPlasma, "
                                   "CutflowShield FROM PlasmaGasesAuto WHERE id=%1;")
                        .arg(id));
    }
};

// In the order of storedSelection(): Value 0, torch 3, material 0, an empty spec, process-current
// 23, gases 1, thickness 24.
const QStringList HprStoredSelection{"0", "3", "0", "", "23", "1", "24"};

} // namespace

// Each test builds its own LoadSaveRig, and for the data-driven ones that happens once per row, so
// saved processes and stored selections do not carry over. Qt Test pairs a test with its rows by
// the _data suffix.
class TstKCutchartWidgetLoadSave : public QObject
{
    Q_OBJECT

private slots:
    void nothingHappensWithoutConsent_data();
    void nothingHappensWithoutConsent();
    void loadAsksWithTheSelectionAtRelease();
    void loadCopiesTheShownValuesAndAppliesOnce_data();
    void loadCopiesTheShownValuesAndAppliesOnce();
    void selectionLosingItsProcessBeforeOkLoadsNothing();
    void saveTechnologyAndVendorFollowTheTorch_data();
    void saveTechnologyAndVendorFollowTheTorch();
    void saveHandsAFactoryRecordOfTheEdits();
    void savingTwiceUpdatesTheOneProcess();
    void savedSelectionOnlyWhileVisible_data();
    void savedSelectionOnlyWhileVisible();
};

// The first three rows expect no question at all, the last two a question that is cancelled.
// Saving without a database process has no row here because it does ask: the MAX200 row of the
// save test below goes through to a new record.
void TstKCutchartWidgetLoadSave::nothingHappensWithoutConsent_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("modal");
    // MAX200 at 6.0 mm: no database process.
    QTest::addColumn<bool>("noProcess");
    QTest::addColumn<bool>("asks");
    QTest::newRow("load under a modal popup") << LoadSkin << true << false << false;
    QTest::newRow("save under a modal popup") << SaveSkin << true << false << false;
    QTest::newRow("load without a database process") << LoadSkin << false << true << false;
    QTest::newRow("load cancelled") << LoadSkin << false << false << true;
    QTest::newRow("save cancelled") << SaveSkin << false << false << true;
}

// Takes a snapshot of everything a load or save could change, releases the button, cancels the box
// if one came up, and then compares the lot with the snapshot.
void TstKCutchartWidgetLoadSave::nothingHappensWithoutConsent()
{
    QFETCH(QString, skin);
    QFETCH(bool, modal);
    QFETCH(bool, noProcess);
    QFETCH(bool, asks);
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    // A hidden editor leaves the stored selection alone, so only a visible one gives the selection
    // comparison at the end something to catch.
    rig.widget->show();
    if (noProcess)
        rig.select(KCutchartWidget::TorchRow, "MAX200");
    QCOMPARE(rig.widget->processId(), noProcess ? -1 : 2);
    // Marker values that no chart of the fixture supplies. A load that went ahead would replace
    // them with the process's own, for example id 2.
    rig.core->store()->currentRecord().id = -7;
    rig.core->store()->currentRecord().cutSpeed = QStringLiteral("999");
    // The snapshots follow the torch change, so whatever choosing MAX200 does to the editor is
    // already part of them.
    const QStringList before = rig.machineValues();
    const QStringList processes = rig.rows("SELECT id FROM TableCutProcess;");
    const QStringList charts = rig.rows("SELECT id, CutSpeed FROM CutCharts;");
    const QStringList selection = rig.storedSelection();
    // The popup is never shown; registering it with the core is what counts as a modal popup here.
    KWidget popup;
    if (modal)
        rig.core->addModal(&popup);
    // Capturing starts after the set-up, so a message found later comes from the button release.
    LogCapture log;

    rig.release(skin);
    // The shared content and the widget must agree on whether a box is open.
    QCOMPARE(bool(box().currentBox), asks);
    QCOMPARE(bool(rig.widget->confirmBox()), asks);
    if (asks) {
        // The QPointer turns null when the box is destroyed, which proves that cancelling deletes
        // the box and does not just hide it. The deletion is deferred, hence the flush before the
        // check.
        QPointer<KMessageBox> shown = rig.widget->confirmBox();
        box().cancelButton->click();
        flushDeletions();
        QVERIFY(!shown);
        QVERIFY(!rig.widget->confirmBox());
    }
    // The list refers to a local object, so it is emptied before popup goes out of scope.
    rig.core->modalPopups.clear();

    if (noProcess)
        QVERIFY(log.contains("no database process matches the selection"));
    QCOMPARE(rig.machineValues(), before);
    QCOMPARE(rig.core->store()->currentRecord().id, -7);
    QCOMPARE(rig.core->store()->currentRecord().cutSpeed, QString("999"));
    // A load that is agreed to publishes once and calls one PLC function, so an empty list and a
    // zero show that nothing reached the machine.
    QVERIFY(rig.loading()->published.isEmpty());
    QCOMPARE(rig.loading()->plcFunctions, 0);
    QCOMPARE(rig.rows("SELECT id FROM TableCutProcess;"), processes);
    QCOMPARE(rig.rows("SELECT id, CutSpeed FROM CutCharts;"), charts);
    QCOMPARE(rig.storedSelection(), selection);
}

// The question's text is fixed when the button is released, while the values are read when OK is
// clicked. Changing the thickness in between tells the two moments apart.
void TstKCutchartWidgetLoadSave::loadAsksWithTheSelectionAtRelease()
{
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    rig.release(LoadSkin);
    QVERIFY(box().currentBox);
    QCOMPARE(rig.widget->confirmBox(), box().currentBox);
    QCOMPARE(rig.widget->confirmBox()->style(), 0);
    QVERIFY(box().browser->isHidden());
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    QCOMPARE(box().label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QStringList asked{"",
                            "Load Cutcharts for selected process:",
                            "",
                            "Torch Type: HPR",
                            "Material Type: Mild Steel",
                            "Process Current: 130",
                            "Gases: O2/Air",
                            "Material Thickness: 6.0",
                            "Are you sure?"};
    QCOMPARE(boxLines(), asked);
    QVERIFY(rig.loading()->published.isEmpty());

    // 12.0 mm shows process 5; the question stays, the consent loads what is shown now.
    rig.select(KCutchartWidget::ThicknessRow, "12.0");
    QCOMPARE(rig.widget->processId(), 5);
    QCOMPARE(boxLines(), asked);
    box().okButton->click();
    // These are process 5's values. Process 2, which the question described, would give a kerf of
    // 2.3 and an arc voltage of 132 instead of 2.6 and 140.
    QCOMPARE(rig.machineValues(), QStringList({"1500", "2.6", "0.9", "0.5", "0.3", "55", "3.0",
                                               "6.0", "7.5", "140", "130"}));
    QCOMPARE(rig.core->store()->currentRecord().id, 5);
    QCOMPARE(rig.core->store()->currentRecord().cutSpeed, QString("1500"));
    // The list holds one entry per publication, so {0} checks both the value and that it happened
    // once.
    QCOMPARE(rig.loading()->published, QList<int>{0});
    QCOMPARE(rig.loading()->plcFunctions, 1);
}

// The first three columns go into the chart of process 2; the last two are what the cut speed edit
// and the creep speed box must show after loading.
void TstKCutchartWidgetLoadSave::loadCopiesTheShownValuesAndAppliesOnce_data()
{
    QTest::addColumn<QString>("cutSpeed");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("creep");
    QTest::addColumn<QString>("cutSpeedEdit");
    QTest::addColumn<int>("creepBox");
    // The box holds 77 before the consent.
    QTest::newRow("padded texts") << " 2500.0 " << "  0.5" << "35" << "2500.0" << 35;
    // A text that is no number leaves the box as it was, so 77 stays.
    QTest::newRow("creep speed no number") << "2180" << "0.3" << "abc" << "2180" << 77;
    // 34.5 must give 35; rounding half to even would give 34.
    QTest::newRow("creep speed rounded half away from zero")
        << "2180" << "0.3" << " 34.5 " << "2180" << 35;
}

void TstKCutchartWidgetLoadSave::loadCopiesTheShownValuesAndAppliesOnce()
{
    QFETCH(QString, cutSpeed);
    QFETCH(QString, delay);
    QFETCH(QString, creep);
    LoadSaveRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // The chart is changed before the editor starts, so the padded texts are what it reads.
    // runSql() returns an error text, and comparing that with an empty string prints the reason on
    // failure.
    QCOMPARE(CutchartFixture::runSql(rig.databaseFile,
                                     QStringLiteral("UPDATE CutCharts SET CutSpeed='%1', "
                                                    "CutHeightDelay='%2', CreepSpeed='%3', "
                                                    "Kerf=' 2.3  ' WHERE id=2;")
                                         .arg(cutSpeed, delay, creep)),
             QString());
    QVERIFY(rig.startHpr());
    QCOMPARE(rig.widget->processId(), 2);
    // 77 differs from the 35 of the other rows, so an untouched box can be told from a loaded one.
    rig.widget->creepSpeedBox()->setValue(77);
    rig.release(LoadSkin);
    QVERIFY(box().currentBox);
    box().okButton->click();

    // The two empty entries are placeholders for the cut speed and creep speed rows, filled in
    // below. The kerf written as ' 2.3  ' arrives trimmed, whereas the delay is expected exactly
    // as stored, leading blanks included.
    QStringList expected{QString(), "2.3", "0.5", delay, "0.2", QString(), "2.8",
                         "5.6",     "7.0", "132", "130"};
    QFETCH(QString, cutSpeedEdit);
    QFETCH(int, creepBox);
    expected[KCutchartWidget::CutSpeedRow] = cutSpeedEdit;
    expected[KCutchartWidget::CreepSpeedRow] = QString::number(creepBox);
    QCOMPARE(rig.machineValues(), expected);
    QCOMPARE(rig.core->store()->currentRecord().id, 2);
    QCOMPARE(rig.loading()->published, QList<int>{0});
    QCOMPARE(rig.loading()->plcFunctions, 1);
}

// The process must be looked up again on OK: it existed when the question was asked, but the torch
// change has since taken processId() to -1.
void TstKCutchartWidgetLoadSave::selectionLosingItsProcessBeforeOkLoadsNothing()
{
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    rig.release(LoadSkin);
    QVERIFY(box().currentBox);
    rig.select(KCutchartWidget::TorchRow, "MAX200");
    QCOMPARE(rig.widget->processId(), -1);
    const QStringList before = rig.machineValues();
    // Set after the torch change, so only the click on OK could still overwrite it. The log
    // capture starts late for the same reason.
    rig.core->store()->currentRecord().id = -7;
    LogCapture log;
    box().okButton->click();
    QCOMPARE(rig.machineValues(), before);
    QCOMPARE(rig.core->store()->currentRecord().id, -7);
    QVERIFY(rig.loading()->published.isEmpty());
    QVERIFY(log.contains("no database process matches the selection"));
}

// shown is the "technology / vendor" line of the question, stored the two columns of the saved
// record joined by '|'. They differ on purpose for custom torches: "|" means both columns stay
// empty although the question names a technology.
void TstKCutchartWidgetLoadSave::saveTechnologyAndVendorFollowTheTorch_data()
{
    QTest::addColumn<QString>("torch");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // The torch table names its last three entries "APR…": "VRN200" is added to the selector.
    QTest::newRow("VRN200") << "VRN200" << "Plasma / Custom" << "Plasma|Morvane";
    QTest::newRow("Victor MT 200") << "Victor MT 200" << "Plasma / Custom" << "|";
    QTest::newRow("FineCut") << "FineCut" << "Plasma / Custom" << "|";
    QTest::newRow("HPR") << "HPR" << "Plasma / Hypertherm" << "Plasma|Hypertherm";
    QTest::newRow("HPR Bevel") << "HPR Bevel" << "Plasma / Hypertherm" << "Plasma|Hypertherm";
    QTest::newRow("MAX200") << "MAX200" << "Plasma / Hypertherm" << "Plasma|Hypertherm";
    QTest::newRow("PAC186") << "PAC186" << "Plasma / Hypertherm" << "Plasma|Hypertherm";
    QTest::newRow("Powermax65") << "Powermax65" << "Plasma / Hypertherm" << "Plasma|Hypertherm";
    QTest::newRow("TDC XT300") << "TDC XT300" << "Plasma / Custom" << "Plasma|Termadyne";
}

void TstKCutchartWidgetLoadSave::saveTechnologyAndVendorFollowTheTorch()
{
    QFETCH(QString, torch);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    // A torch that the selector does not list is added first; otherwise findText() in select()
    // would find no index for it.
    if (rig.widget->selector(KCutchartWidget::TorchRow)->findText(torch) < 0)
        rig.widget->selector(KCutchartWidget::TorchRow)->addItem(torch);
    rig.select(KCutchartWidget::TorchRow, torch);
    rig.release(SaveSkin);
    QVERIFY(box().currentBox);
    QCOMPARE(box().label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Unlike the load question, this one also has the technology and vendor line and a "Process:"
    // line.
    QCOMPARE(boxLines(), QStringList({"",
                                      "Save Cutcharts for selected process to Cutcharts Database:",
                                      shown,
                                      "Torch Type: " + torch,
                                      "Process: Standard",
                                      "Material Type: Mild Steel",
                                      "Process Current: 130",
                                      "Gases: O2/Air",
                                      "Material Thickness: 6.0",
                                      "Are you sure?"}));
    box().okButton->click();
    QVERIFY(!rig.widget->confirmBox());
    // The fixture's five processes have ids up to 5, so id > 5 picks only the record just saved,
    // even for a torch that the fixture already uses.
    QCOMPARE(rig.rows(QStringLiteral("SELECT Technology, Vendor FROM TableCutProcess WHERE "
                                     "id > 5 AND TorchType='%1';")
                          .arg(torch)),
             QStringList{stored});
    // The shown texts stay those of the question.
    QCOMPARE(rig.widget->technologyText() + " / " + rig.widget->vendorText(), shown);
}

// Checks the record as it is handed over for saving, before any database conversion. The hook
// copies it into handed, so the fields can be compared after the click.
void TstKCutchartWidgetLoadSave::saveHandsAFactoryRecordOfTheEdits()
{
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    CCutprocessData handed;
    int saves = 0;
    rig.widget->saveRecordHook = [&](CCutprocessData &record) {
        handed.load(&record);
        ++saves;
    };
    // The blanks show the clean-up: " 3 100 " becomes "3 100", and the gas text "1  4" becomes "1
    // 4", so the ends are trimmed and inner runs shrink to one blank. "fast" is passed on as it
    // is, because the texts are not checked for being numbers.
    rig.setMachineValues({" 3 100 ", "1.9", "fast", " 0.25 ", "0.4", QString(), "3.3", "6.6",
                          "", "125", "77"},
                         45);
    const QString gases[] = {"11", " 12", "13 ", "1  4"};
    for (int row = 0; row < KCutchartWidget::GasRows; ++row)
        rig.widget->gasEdit(row)->setText(gases[row]);
    LogCapture log;
    rig.release(SaveSkin);
    box().okButton->click();

    QCOMPARE(saves, 1);
    // Process 2 is shown, yet the record does not carry its id; -1 leaves the target to be found
    // by the save itself.
    QCOMPARE(handed.id, -1);
    QCOMPARE(handed.origin, QString("factory"));
    // No edit supplies this value; the save sets it.
    QCOMPARE(handed.cornerReduction, QString("100"));
    const QStringList cut{handed.cutSpeed,      handed.kerf,           handed.pierceTime,
                          handed.cutHeightDelay, handed.creepTime,     handed.creepSpeed,
                          handed.cutHeight,     handed.transferHeight, handed.pierceHeight,
                          handed.setArcVoltage, handed.setArcCurrent};
    QCOMPARE(cut, QStringList({"3 100", "1.9", "fast", "0.25", "0.4", "45", "3.3", "6.6", "",
                               "125", "77"}));
    QCOMPARE(QStringList({handed.autoPreflowPlasma, handed.autoPreflowShield,
                          handed.autoCutflowPlasma, handed.autoCutflowShield}),
             QStringList({"11", "12", "13", "1 4"}));
    // The identity comes from the selectors, so processCurrent is 130 while the arc current edit
    // says 77. The specific material is "None" here, although the column reads empty once saved,
    // as the next test shows.
    const QStringList identity{handed.technology,      handed.process,
                               handed.vendor,          handed.revision,
                               handed.torchType,       handed.materialType,
                               handed.specificMaterial, handed.processCurrent,
                               handed.materialThickness, handed.plasmaShieldGases};
    QCOMPARE(identity, QStringList({"Plasma", "Standard", "Hypertherm", "", "HPR", "Mild Steel",
                                    "None", "130", "6.0", "O2/Air"}));
    // Fields without an edit must stay empty. The manual gas flows are among them although the
    // automatic ones were filled.
    for (const QString &empty :
         {handed.cutSpeedLow, handed.manualPreflowPlasma, handed.manualCutflowShield,
          handed.mixGas1, handed.mixGas2, handed.nozzle, handed.electrode, handed.timePreheat,
          handed.agcCuttingOxyCut})
        QVERIFY(empty.isEmpty());
    QVERIFY(log.contains("rec.saveRecord(); Mild Steel HPR 130 6.0 O2/Air None"));
    // The hook took the place of the database write.
    QCOMPARE(rig.rows("SELECT COUNT(*) FROM TableCutProcess;"), QStringList{"5"});
}

// The first save adds process 6 and the second must find it again by its identity, since the
// record itself brings no id.
void TstKCutchartWidgetLoadSave::savingTwiceUpdatesTheOneProcess()
{
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    const QStringList first{"3100", "1.9", "0.6", "0.25", "0.4", QString(),
                            "3.3",  "6.6", "7.2", "125",  "77"};
    rig.setMachineValues(first, 45);
    rig.widget->gasEdit(KCutchartWidget::CutflowShieldRow)->setText("64");
    rig.release(SaveSkin);
    box().okButton->click();

    // A new process: the fixture's HPR processes are of another vendor. The revision the save
    // leaves empty is bound as NULL.
    QCOMPARE(rig.rows("SELECT id, Technology, Process, Vendor, Revision, TorchType, "
                      "MaterialType, SpecificMaterial, ProcessCurrent, MaterialThickness, "
                      "PlasmaShieldGases FROM TableCutProcess WHERE id > 5;"),
             QStringList{"6|Plasma|Standard|Hypertherm|NULL|HPR|Mild Steel||130|6.0|O2/Air"});
    // The arc current column takes the process current, not the arc current edit.
    QCOMPARE(rig.chartRows(6),
             QStringList({"3100|1.9|0.6|0.25|0.4|45|3.3|6.6|7.2|125|130|100", "|||64"}));
    // The shown database values are the saved process's, found for the torch row.
    QCOMPARE(rig.databaseValues(), QStringList({"3100", "1.9", "0.6", "0.25", "0.4", "45", "3.3",
                                                "6.6", "7.2", "125", "130"}));
    // The shown id stays 2 although the shown values now come from process 6, so the id does not
    // tell which process the values belong to.
    QCOMPARE(rig.widget->processId(), 2);

    // The second save with emptied edits overwrites the same process.
    rig.setMachineValues(QVector<QString>(KCutchartWidget::ValueRows).toList(), 0);
    rig.widget->gasEdit(KCutchartWidget::CutflowShieldRow)->clear();
    rig.release(SaveSkin);
    box().okButton->click();
    // Still six and not seven: the process was overwritten.
    QCOMPARE(rig.rows("SELECT COUNT(*) FROM TableCutProcess;"), QStringList{"6"});
    // Emptied edits clear the columns. Only the creep speed 0, the process current 130 and the
    // corner reduction 100 remain, as none of them comes from a text edit.
    QCOMPARE(rig.chartRows(6), QStringList({"|||||0|||||130|100", "|||"}));
    QCOMPARE(rig.databaseValues(),
             QStringList({"", "", "", "", "", "0", "", "", "", "", "130"}));
}

// The leading 13 is the item's Value and here equals the process-current entry; in the HPR list
// the two are 0 and 23.
void TstKCutchartWidgetLoadSave::savedSelectionOnlyWhileVisible_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("hidden") << false << HprStoredSelection;
    // TDC XT300 (6), Stainless Steel (1), Accurate Hole (1), 45 A (13), O2/O2 (2), 1.5 mm (9).
    QTest::newRow("visible") << true << QStringList({"13", "6", "1", "1", "13", "2", "9"});
}

void TstKCutchartWidgetLoadSave::savedSelectionOnlyWhileVisible()
{
    QFETCH(bool, visible);
    LoadSaveRig rig;
    QVERIFY(rig.startHpr());
    if (visible)
        rig.widget->show();
    // Showing the editor must not change the stored selection by itself.
    QCOMPARE(rig.storedSelection(), HprStoredSelection);
    rig.select(KCutchartWidget::TorchRow, "TDC XT300");
    rig.select(KCutchartWidget::MaterialRow, "Stainless Steel");
    rig.select(KCutchartWidget::SpecificRow, "Accurate Hole");
    rig.select(KCutchartWidget::CurrentRow, "45");
    rig.select(KCutchartWidget::GasesRow, "O2/O2");
    rig.select(KCutchartWidget::ThicknessRow, "1.5");
    rig.release(SaveSkin);
    box().okButton->click();

    // QTEST compares with the "stored" column of the current row.
    QTEST(rig.storedSelection(), "stored");
    // The process is written in both rows; visibility decides only about the stored selection.
    QCOMPARE(rig.rows("SELECT Vendor, MaterialType, ProcessCurrent, MaterialThickness, "
                      "PlasmaShieldGases FROM TableCutProcess WHERE TorchType='TDC XT300';"),
             QStringList{"Termadyne|Stainless Steel|45|1.5|O2/O2"});
}

ZEL_TEST(TstKCutchartWidgetLoadSave)
#include "tst_kcutchartwidget_loadsave.moc"
