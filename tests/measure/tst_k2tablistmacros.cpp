#include "../plc/plcpagerig.h"
#include "macroprofilerig.h"

#include <measure/wizards/k2tablistmacros.h>
#include <measure/wizards/k2tabtoolchange.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The macro list page over a profile of its own with the real PLC builder: the files it
// lists, a file the tool change page saves meanwhile, the choice and edit kept over a hide and
// show (so that save writes that file), and accept storing nothing.
class TstK2TabListMacros : public QObject
{
    Q_OBJECT

private slots:
    void listsTheMacroFiles();
    void fileSavedByAWizardPageIsListedOnTheNextShow();
    void editKeptOverHideAndShowIsSaved();
    void acceptWritesNoFile();
};

namespace
{

std::unique_ptr<K2TabListMacros> shownMacroList()
{
    auto page = std::make_unique<K2TabListMacros>();
    page->resize(1024, 600);
    page->show();
    return page;
}

} // namespace

// Plain files whose names begin with M or T, in either case; nothing else.
void TstK2TabListMacros::listsTheMacroFiles()
{
    PlcPageRig rig;
    QVERIFY(rig.write("macros/M6", "G0 Z10\n"));
    QVERIFY(rig.write("macros/m7", "G0 Z20\n"));
    QVERIFY(rig.write("macros/T1", "G0 Z30\n"));
    QVERIFY(rig.write("macros/X1", "G0 Z40\n"));
    QVERIFY(QDir().mkpath(rig.path("macros/M9")));
    auto page = shownMacroList();
    QCOMPARE(page->kind(), int(KTabPlcBuilder::MacroFiles));
    QCOMPARE(page->titleLabel->text(), QString("Macro files"));
    QStringList listed = itemTexts(page->sourceList);
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(listed, (QStringList{"M6", "m7", "T1"}));
    QVERIFY(!page->includeList);
}

// The tool change page writes M6 while the list is hidden: the next show lists it at once,
// also while the board is not configured (when the builder's own reload waits).
void TstK2TabListMacros::fileSavedByAWizardPageIsListedOnTheNextShow()
{
    PlcPageRig rig;
    QVERIFY(rig.write("macros/M3", "M3\n"));
    auto page = shownMacroList();
    QCOMPARE(itemTexts(page->sourceList), QStringList{"M3"});
    page->hide();

    K2TabToolchange toolChange;
    toolChange.show();
    QCOMPARE(toolChange.macroName->currentText(), QString("M6"));
    toolChange.preview->setPlainText("G0 Z50\nM0");
    MessageCollector messages;
    toolChange.saveButton->click();
    QCOMPARE(rig.read("macros/M6"), QByteArray("G0 Z50\nM0"));
    toolChange.hide();

    kglobal.linkMode = 6;
    rig.cnc->setNotConfigured(true);
    page->show();
    QStringList listed = itemTexts(page->sourceList);
    listed.sort();
    QCOMPARE(listed, (QStringList{"M3", "M6"}));
    // Nothing waits to empty the list again.
    QVERIFY(!page->loadTimer()->isActive());
}

// M6 chosen and edited, the page hidden and shown: the entry is chosen again with the edit, so
// save writes M6 (and only M6) rather than saving all files.
void TstK2TabListMacros::editKeptOverHideAndShowIsSaved()
{
    PlcPageRig rig;
    QVERIFY(rig.write("macros/M3", "M3 old\n"));
    QVERIFY(rig.write("macros/M6", "M6 old\n"));
    auto page = shownMacroList();
    const int row = itemTexts(page->sourceList).indexOf("M6");
    QVERIFY(row >= 0);
    selectSource(*page, row);
    QCOMPARE(page->editor->toPlainText(), QString("M6 old\n"));
    page->editor->setPlainText("M6 new\n");
    page->hide();
    page->show();
    QVERIFY(page->sourceList->currentItem());
    QCOMPARE(page->sourceList->currentItem()->text(), QString("M6"));
    QCOMPARE(page->editor->toPlainText(), QString("M6 new\n"));
    QCOMPARE(page->currentSourceName(), QString("M6"));
    MessageCollector messages;
    page->saveCurrentSource();
    QCOMPARE(rig.read("macros/M6"), QByteArray("M6 new\n"));
    QCOMPARE(rig.read("macros/M3"), QByteArray("M3 old\n"));
    QCOMPARE(macroReloads(messages), 1);
}

void TstK2TabListMacros::acceptWritesNoFile()
{
    PlcPageRig rig;
    QVERIFY(rig.write("macros/M6", "M6 old\n"));
    auto page = shownMacroList();
    selectSource(*page, 0);
    page->editor->setPlainText("M6 new\n");
    NWidget *asPage = page.get();
    asPage->accept();
    QCOMPARE(rig.read("macros/M6"), QByteArray("M6 old\n"));
    QCOMPARE(QDir(rig.path("macros")).entryList(QDir::Files), QStringList{"M6"});
}

ZEL_TEST(TstK2TabListMacros)
#include "tst_k2tablistmacros.moc"
