// The template page over a profile of its own: the list the confirmation names, the box, the
// files written into the hard-PLC folder, the builder page reloaded, the preview and the keys.
#include "plcpagerig.h"

#include <core/kxmlitem.h>
#include <plc/gui/kimporthardplcwidget.h>
#include <plc/gui/kimportsoftplcwidget.h>
#include <screen/zellabel.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace
{

// Row numbers of the templates the cases tick.
enum Row {
    M00 = 0,
    M01 = 1,
    MillM02 = 2,
    MillM03 = 3,
    MillM05 = 5,
    MillPins = 12,
    PlasmaM02 = 21,
    Pwm = 52
};

const QString BoxText = "\nLoad the following PLC prcedures to PLC builder:\n%1\nYour old "
                        "sources will be replaced.\nAre You Sure?";

// A shown template page bound to a builder page of its own.
struct ImportRig {
    ImportRig() : builderPage(nullptr, KTabPlcBuilder::HardPlc), page(nullptr, &builderPage)
    {
        page.resize(1024, 600);
        page.show();
    }
    void tick(std::initializer_list<int> rows)
    {
        for (int row : rows)
            page.ticks.at(row)->setChecked(true);
    }
    QString templateSource(int row) const { return page.templates().at(size_t(row))->source; }

    PlcPageRig rig;
    KTabPlcBuilder builderPage;
    KImportHardPLCWidget page;
};

} // namespace

class TstKImportHardPLCWidget : public QObject
{
    Q_OBJECT

private slots:
    void listText_data();
    void listText();
    void confirmationOpensOnce();
    void laterTemplateOfAFileWins();
    void pinsHeaderIsWrittenAndUpdated();
    void unwritableTemplateStaysTicked();
    void hiddenBuilderPageForgetsItsSelection();
    void preview();
    void keysStayOnThePage();
    void softPageIsAnEmptyModalPopup();
};

void TstKImportHardPLCWidget::listText_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QList<int>{} << "";
    QTest::newRow("M00 and PWM, the last row") << QList<int>{M00, Pwm} << "M00,  PWM";
    QTest::newRow("M00 and M01") << QList<int>{M00, M01} << "M00,  M01,  ";
    QTest::newRow("PWM alone") << QList<int>{Pwm} << "PWM";
}

void TstKImportHardPLCWidget::listText()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, text);
    ImportRig r;
    for (int row : rows)
        r.page.ticks.at(row)->setChecked(true);
    QCOMPARE(r.page.listText(), text);
    r.page.loadFiles();
    QCOMPARE(bool(r.page.confirmationBox()), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(boxText(0), BoxText.arg(text));
}

// A second press while the box is open does nothing; after Cancel the box opens again.
void TstKImportHardPLCWidget::confirmationOpensOnce()
{
    ImportRig r;
    r.tick({M00});
    r.page.loadFiles();
    QPointer<KMessageBox> box = r.page.confirmationBox();
    QVERIFY(box);
    QCOMPARE(box->style(), 0);
    QVERIFY(box->isVisible());
    r.page.loadFiles();
    QCOMPARE(r.page.confirmationBox(), box.data());
    box->reject();
    QVERIFY(!r.page.confirmationBox());
    r.page.loadFiles();
    QVERIFY(r.page.confirmationBox());
    QVERIFY(r.page.confirmationBox() != box.data() || box.isNull());
    QVERIFY(!QFile::exists(r.rig.path("plc/hard/M00.plc")));
}

// Both M02 templates ticked: the plasma one, later in the list, stays on disk; the rows are
// unticked and the builder page lists the file at once although the board is not configured.
void TstKImportHardPLCWidget::laterTemplateOfAFileWins()
{
    ImportRig r;
    kglobal.linkMode = 6;
    r.rig.cnc->setNotConfigured(true);
    r.tick({MillM02, PlasmaM02});
    r.page.loadFiles();
    r.page.confirmationBox()->accept();
    QVERIFY(!r.page.confirmationBox());
    QCOMPARE(r.rig.read("plc/hard/M02.plc"), r.templateSource(PlasmaM02).toLatin1());
    QVERIFY(r.templateSource(PlasmaM02) != r.templateSource(MillM02));
    QCOMPARE(listTree(r.rig.path("plc/hard")), QStringList{"M02.plc"});
    QVERIFY(!r.page.ticks.at(MillM02)->isChecked());
    QVERIFY(!r.page.ticks.at(PlasmaM02)->isChecked());
    QCOMPARE(r.rig.builder()->sources().size(), 1);
    QCOMPARE(r.rig.builder()->sources().first()->name, QStringLiteral("M02"));
    QCOMPARE(r.rig.builder()->sources().first()->text, r.templateSource(PlasmaM02));
    QVERIFY(!r.builderPage.loadTimer()->isActive());
}

// "pins.h" takes no ".plc"; the builder then sets its probe line from the configuration.
void TstKImportHardPLCWidget::pinsHeaderIsWrittenAndUpdated()
{
    ImportRig r;
    r.rig.cnc->addItem(QStringLiteral("cnc-probe-sensor-cfg"), 9.0);
    r.tick({MillPins});
    r.page.loadFiles();
    r.page.confirmationBox()->accept();
    QCOMPARE(listTree(r.rig.path("plc/hard")), QStringList{"pins.h"});
    const QStringList lines =
        QString::fromLatin1(r.rig.read("plc/hard/pins.h")).remove('\r').split('\n');
    QVERIFY(lines.contains("#define INPUT_PROBE 9"));
    QVERIFY(lines.contains("#define OUTPUT_ENABLE_SERVO " +
                           QString::number(r.rig.cnc->servo_on_output)));
    QVERIFY(!r.templateSource(MillPins).contains("#define INPUT_PROBE 9"));
    QVERIFY(lines.contains("#define INPUT_HOME_X 0"));
    QCOMPARE(r.rig.builder()->includes().size(), 1);
    QCOMPARE(r.rig.builder()->includes().first()->name, QStringLiteral("pins.h"));
}

// A template whose file is taken by a folder: the operator is told and the row stays ticked;
// the others are written.
void TstKImportHardPLCWidget::unwritableTemplateStaysTicked()
{
    ImportRig r;
    QVERIFY(QDir().mkpath(r.rig.path("plc/hard/M00.plc")));
    r.tick({M00, M01});
    r.page.loadFiles();
    MessageCollector messages;
    r.page.confirmationBox()->accept();
    const QString path = r.rig.path("plc/hard/M00.plc");
    QCOMPARE(messages.texts(), QStringList{"Error writing file: " + path});
    QCOMPARE(messages.messages().value(0).level, 1);
    QVERIFY(r.page.ticks.at(M00)->isChecked());
    QVERIFY(!r.page.ticks.at(M01)->isChecked());
    QCOMPARE(r.rig.read("plc/hard/M01.plc"), r.templateSource(M01).toLatin1());
    QVERIFY(QFileInfo(path).isDir());
}

// The builder page hidden on M03: loading M03 empties its saved name, so its next show
// restores no selection.
void TstKImportHardPLCWidget::hiddenBuilderPageForgetsItsSelection()
{
    ImportRig r;
    QVERIFY(r.rig.write("plc/hard/M03.plc", "main() { exit(99); };"));
    QVERIFY(r.rig.write("plc/hard/M05.plc", "main() { exit(99); };"));
    r.builderPage.show();
    r.builderPage.sourceList->setCurrentRow(0);
    r.builderPage.hide();
    QCOMPARE(r.builderPage.savedName(), QStringLiteral("M03"));

    // Another template leaves it.
    r.tick({MillM05});
    r.page.loadFiles();
    r.page.confirmationBox()->accept();
    QCOMPARE(r.builderPage.savedName(), QStringLiteral("M03"));

    r.tick({MillM03});
    r.page.loadFiles();
    r.page.confirmationBox()->accept();
    QCOMPARE(r.builderPage.savedName(), QString());
    r.builderPage.show();
    QVERIFY(!r.builderPage.selectedRecord());
    QVERIFY(r.builderPage.sourceList->selectedItems().isEmpty());
    QCOMPARE(r.rig.read("plc/hard/M03.plc"), r.templateSource(MillM03).toLatin1());
}

void TstKImportHardPLCWidget::preview()
{
    ImportRig r;
    QCOMPARE(r.page.nameLabel->text(), QStringLiteral("Name: M00"));
    QCOMPARE(r.page.preview->toPlainText(), r.templateSource(M00));
    QTest::mouseClick(r.page.titleLabels.at(MillM05), Qt::LeftButton);
    QCOMPARE(r.page.nameLabel->text(), QStringLiteral("Name: M05"));
    QCOMPARE(r.page.preview->toPlainText(), r.templateSource(MillM05));
    QTest::mouseClick(r.page.nameButtons.at(MillPins), Qt::LeftButton);
    QCOMPARE(r.page.nameLabel->text(), QStringLiteral("Name: pins.h"));
    QCOMPARE(r.page.preview->toPlainText(), r.templateSource(MillPins));
    QTest::mouseClick(r.page.ticks.at(Pwm), Qt::LeftButton);
    QVERIFY(r.page.ticks.at(Pwm)->isChecked());
    QCOMPARE(r.page.nameLabel->text(), QStringLiteral("Name: pins.h"));
    r.page.selectSource(53);
    QVERIFY(r.page.nameLabel->text().isEmpty());
    QVERIFY(r.page.preview->toPlainText().isEmpty());
    r.page.selectSource(-1);
    QVERIFY(r.page.nameLabel->text().isEmpty());
}

void TstKImportHardPLCWidget::keysStayOnThePage()
{
    ImportRig r;
    QKeyEvent shown(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    shown.ignore();
    QCoreApplication::sendEvent(&r.page, &shown);
    QVERIFY(shown.isAccepted());
    r.page.hide();
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    hidden.ignore();
    QCoreApplication::sendEvent(&r.page, &hidden);
    QVERIFY(!hidden.isAccepted());
}

void TstKImportHardPLCWidget::softPageIsAnEmptyModalPopup()
{
    PlcPageRig rig;
    const int before = rig.cnc->modalPopups.size();
    {
        KImportSoftPLCWidget popup;
        QVERIFY(popup.isModalPopup());
        QVERIFY(!popup.layout());
        QCOMPARE(rig.cnc->modalPopups.size(), before + 1);
    }
    QCOMPARE(rig.cnc->modalPopups.size(), before);
}

ZEL_TEST(TstKImportHardPLCWidget)
#include "tst_kimporthardplcwidget.moc"
