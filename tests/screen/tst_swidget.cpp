#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <nc/macrolist.h>
#include <screen/kombobox.h>
#include <screen/swidget.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// The settings page base's macro saving: the preview's plain text under the file-name list's
// current text, or the fixed name, and the macro list read again.
class TstSWidget : public QObject
{
    Q_OBJECT

private slots:
    void savedPreviewIsReloaded_data();
    void savedPreviewIsReloaded();
    void previewShowsMonospacedFamily();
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

ZEL_TEST(TstSWidget)
#include "tst_swidget.moc"
