#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <nc/macrolist.h>
#include <screen/kombobox.h>
#include <screen/swidget.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

namespace
{

// The profile "p" of a temporary profiles folder in force (HOME there too) and a core object
// with its macro list; a page with an editable file-name list of `name` and a preview.
struct MacroPageRig {
    explicit MacroPageRig(const QString &name)
        : scoped(root.path(), root.path()), saved(kglobal)
    {
        kglobal.profilesRoot = root.filePath("profiles");
        kglobal.currentProfile = "p";
        cnc = std::make_unique<ZelCNC>();
        page.preview = new QTextEdit(&page);
        page.macroName = new KomboBox(&page);
        page.macroName->setEditable(true);
        page.macroName->setEditText(name);
    }
    ~MacroPageRig()
    {
        cnc.reset();
        kglobal = saved;
    }
    QString folder() const { return kglobal.profileFolder("p") + "/macros"; }

    QTemporaryDir root;
    ScopedHomeAndWorkingDir scoped;
    kglobal_t saved;
    std::unique_ptr<ZelCNC> cnc;
    SWidget page;
};

} // namespace

// The settings page base's macro files: the preview's plain text saved under the file-name
// list's current text, or the fixed name, and the macro list read again; a macro file read back
// into the preview, Latin-1 both ways; the scroll area covering the page at any size.
class TstSWidget : public QObject
{
    Q_OBJECT

private slots:
    void savedPreviewIsReloaded_data();
    void savedPreviewIsReloaded();
    void previewShowsMonospacedFamily();
    void savedMacroLoadsBackUnchanged();
    void loadReadsLatin1UpToZero_data();
    void loadReadsLatin1UpToZero();
    void refusedSaveKeepsTheOldFile_data();
    void refusedSaveKeepsTheOldFile();
    void loadNeedsChooserAndEditor();
    void scrollAreaCoversThePage_data();
    void scrollAreaCoversThePage();
};

void TstSWidget::savedPreviewIsReloaded_data()
{
    QTest::addColumn<bool>("withPreview");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("fixedName");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("file-name list") << true << "M6"
                                    << "M7"
                                    << "M6"
                                    << "Macros reloaded";
    QTest::newRow("fixed name") << true << QString() << "M990"
                                << "M990"
                                << "Macros reloaded";
    QTest::newRow("no preview") << false << "M6" << QString() << QString() << QString();
    QTest::newRow("empty name") << true << ""
                                << "M7" << QString() << "no macro name";
}

void TstSWidget::savedPreviewIsReloaded()
{
    QFETCH(bool, withPreview);
    QFETCH(QString, listName);
    QFETCH(QString, fixedName);
    QFETCH(QString, written);
    QFETCH(QString, message);
    QTemporaryDir root;
    ScopedHomeAndWorkingDir home(root.path(), root.path());
    const kglobal_t saved = kglobal;
    kglobal.profilesRoot = root.filePath("profiles");
    kglobal.currentProfile = "p";
    {
        ZelCNC cnc;
        SWidget page;
        if (withPreview) {
            page.preview = new QTextEdit(&page);
            page.preview->setPlainText("G0 X1\r\nG0 Y2\r\n");
        }
        if (!listName.isNull()) {
            page.macroName = new KomboBox(&page);
            page.macroName->setEditable(true);
            page.macroName->setEditText(listName);
        }
        page.fixedMacroName = fixedName;
        MessageCollector messages;
        page.saveMacro1();
        QCOMPARE(messages.texts().size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY(messages.texts().at(0).startsWith(message));
        const QString folder = kglobal.profileFolder("p") + "/macros";
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 written.isEmpty() ? QStringList() : QStringList{written});
        if (!written.isEmpty()) {
            QCOMPARE(readTestFile(folder + '/' + written), QByteArray("G0 X1\nG0 Y2\n"));
            QCOMPARE(*cnc.macroList()->findMacro(written), (QStringList{"G0 X1", "G0 Y2"}));
        }
    }
    kglobal = saved;
}

// The preview asks for "Droid Sans Mono"; where the machine lacks it (Debian ships it in no
// package the set-up installs) the text shows in DejaVu Sans Mono, still in columns.
void TstSWidget::previewShowsMonospacedFamily()
{
    QWidget parent;
    QTextEdit *preview = SWidget::makePreview(&parent);
    QCOMPARE(preview->font().family(), QStringLiteral("Droid Sans Mono"));
    const bool droid = QFontDatabase().families().contains(QStringLiteral("Droid Sans Mono"));
    const QFontInfo shown(preview->font());
    QCOMPARE(shown.family(),
             droid ? QStringLiteral("Droid Sans Mono") : QStringLiteral("DejaVu Sans Mono"));
    QVERIFY(shown.fixedPitch());
}

// "°" is byte 0xB0 in the file and comes back as "°": the file is Latin-1 both ways.
void TstSWidget::savedMacroLoadsBackUnchanged()
{
    MacroPageRig rig("M990");
    const QString text = QStringLiteral("G0 X1\nG1 Y2\u00B0");
    rig.page.preview->setPlainText(text);
    MessageCollector messages;
    rig.page.saveMacro1();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().first().startsWith("Macros reloaded"));
    QCOMPARE(readTestFile(rig.folder() + "/M990"), QByteArray("G0 X1\nG1 Y2\xB0"));
    QCOMPARE(*rig.cnc->macroList()->findMacro("M990"),
             (QStringList{"G0 X1", QStringLiteral("G1 Y2\u00B0")}));
    rig.page.preview->setPlainText("G0 X99");
    rig.page.loadMacro1();
    QCOMPARE(rig.page.preview->toPlainText(), text);
}

void TstSWidget::loadReadsLatin1UpToZero_data()
{
    QTest::addColumn<QString>("name");
    // Null: no file; "dir": a folder in place of the file.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("debugLine");
    QTest::addColumn<QString>("message");
    QTest::newRow("umlaut") << "M7" << QByteArray("G1 X12.5 (\xE4)\nM30\n")
                            << QStringLiteral("G1 X12.5 (\u00E4)\nM30\n") << QString()
                            << QString();
    QTest::newRow("zero byte") << "M7" << QByteArray("G0 X1\nG1 Y2\0G0 X9\n", 19)
                               << "G0 X1\nG1 Y2" << QString() << QString();
    // A generated file's CR LF lines show as the editor's lines (its plain text ends them in LF).
    QTest::newRow("CR LF lines") << "M6" << QByteArray("G0 Z5\r\nM0\r\n") << "G0 Z5\nM0\n"
                                 << QString() << QString();
    QTest::newRow("missing") << "M8" << QByteArray() << ""
                             << "SWidget::loadMacro():: macro doesn't exist:" << QString();
    QTest::newRow("folder in place") << "M8" << QByteArray("dir") << ""
                                     << "SWidget::loadMacro():: Error open file:" << QString();
    // The name reaches a path: refused, the preview kept.
    QTest::newRow("not a macro name") << "../p/M7" << QByteArray("G0 X1\n") << "typed"
                                      << QString() << "The macro name \"../p/M7\"";
    QTest::newRow("empty name") << "" << QByteArray() << "typed" << QString()
                                << "The macro name \"\"";
}

void TstSWidget::loadReadsLatin1UpToZero()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, debugLine);
    QFETCH(QString, message);
    MacroPageRig rig(name);
    const QString path = rig.folder() + "/" + (name.startsWith("..") ? "M7" : name);
    if (file == "dir")
        QVERIFY(QDir().mkpath(path));
    else if (!file.isNull())
        QVERIFY(writeTestFile(path, file));
    QVERIFY(QDir().mkpath(rig.folder()));
    rig.page.preview->setPlainText("typed");
    MessageCollector messages;
    {
        DebugCollector debug;
        rig.page.loadMacro1();
        if (!debugLine.isEmpty())
            QVERIFY2(DebugCollector::lines().contains(debugLine + " " + rig.folder() + "/" + name),
                     qPrintable(DebugCollector::lines().join('|')));
    }
    QCOMPARE(rig.page.preview->toPlainText(), shown);
    QCOMPARE(messages.texts().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY(messages.texts().first().startsWith(message));
}

void TstSWidget::refusedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("folderInPlace");
    QTest::addColumn<QString>("message");
    // The euro sign is not Latin-1: refused, not written as "?".
    QTest::newRow("euro sign") << QStringLiteral("G1 Y2\u20AC") << false << "The text for";
    QTest::newRow("folder in place") << "G1 Y2" << true << "Cannot write";
}

void TstSWidget::refusedSaveKeepsTheOldFile()
{
    QFETCH(QString, text);
    QFETCH(bool, folderInPlace);
    QFETCH(QString, message);
    MacroPageRig rig("M990");
    const QString path = rig.folder() + "/M990";
    if (folderInPlace) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(writeTestFile(path + "/keep", "G0 X5\n"));
    } else {
        QVERIFY(writeTestFile(path, "G0 X5\n"));
    }
    rig.page.preview->setPlainText(text);
    MessageCollector messages;
    rig.page.saveMacro1();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(message), qPrintable(messages.texts().first()));
    QCOMPARE(readTestFile(folderInPlace ? path + "/keep" : path), QByteArray("G0 X5\n"));
    QCOMPARE(rig.page.preview->toPlainText(), text);
}

// Without a file-name list or without a preview a load does nothing, whatever the fixed name.
void TstSWidget::loadNeedsChooserAndEditor()
{
    MacroPageRig rig("M6");
    QVERIFY(writeTestFile(rig.folder() + "/M6", "G0 X1\n"));
    SWidget noChooser;
    noChooser.preview = new QTextEdit(&noChooser);
    noChooser.preview->setPlainText("typed");
    noChooser.fixedMacroName = "M6";
    SWidget noEditor;
    noEditor.macroName = new KomboBox(&noEditor);
    noEditor.macroName->setEditable(true);
    noEditor.macroName->setEditText("M6");
    MessageCollector messages;
    DebugCollector debug;
    noChooser.loadMacro1();
    noEditor.loadMacro1();
    QCOMPARE(noChooser.preview->toPlainText(), QStringLiteral("typed"));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(DebugCollector::lines().isEmpty());
}

void TstSWidget::scrollAreaCoversThePage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("settings stack") << QSize(870, 520);
    QTest::newRow("smaller than the scroll area's own minimum") << QSize(40, 30);
    QTest::newRow("full HD") << QSize(1920, 1080);
    QTest::newRow("higher than wide") << QSize(600, 1000);
}

void TstSWidget::scrollAreaCoversThePage()
{
    QFETCH(QSize, size);
    SWidget page;
    // Contents higher than any of the sizes: the scroll bar comes, the area stays the page's.
    page.grid->addWidget(new QWidget(page.page), 0, 0);
    page.page->setMinimumHeight(1500);
    page.resize(300, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.resize(size);
    QTRY_COMPARE(page.size(), size);
    QCOMPARE(page.scrollArea->size(), size);
    QCOMPARE(page.scrollArea->pos(), QPoint(0, 0));
}

ZEL_TEST(TstSWidget)
#include "tst_swidget.moc"
