#include "viewcore.h"

#include <app/zelmain.h>
#include <cam/gui/fileopendialog.h>
#include <nc/nclist.h>
#include <screen/ksvgbutton.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <views/nceditor.h>
#include <views/nclistview.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

// The editor's open and save flows through the program's own file dialogs: each is shown over
// the editor at a size where its list and buttons are seen, closes with Escape, and a file
// opened and saved under another name comes out byte for byte as it was.
class TstNCEditorDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openAndSaveThroughTheDialogs();

private:
    // The dialog is over the whole editor with `button` inside it.
    static bool usable(const QWidget *dialog, const QWidget *editor, const QWidget *button);
    // Escape typed where the dialog's keys go.
    static void escape(QWidget *dialog);

    std::unique_ptr<ViewFixture> m_f;
};

void TstNCEditorDialogs::init()
{
    m_f = std::make_unique<ViewFixture>();
    m_f->cnc->xml_cfg.dnc_folder = m_f->dir.path();
    registerFileDialogs();
}

void TstNCEditorDialogs::cleanup()
{
    unregisterFileDialogs();
    m_f.reset();
}

bool TstNCEditorDialogs::usable(const QWidget *dialog, const QWidget *editor, const QWidget *button)
{
    if (!dialog || !dialog->isVisible() || dialog->geometry() != editor->rect())
        return false;
    const QRect at(button->mapTo(dialog, QPoint(0, 0)), button->size());
    return button->isVisible() && !at.isEmpty() && dialog->rect().contains(at);
}

void TstNCEditorDialogs::escape(QWidget *dialog)
{
    QWidget *keys = dialog->focusWidget();
    QVERIFY(keys && dialog->isAncestorOf(keys));
    QTest::keyClick(keys, Qt::Key_Escape);
}

void TstNCEditorDialogs::openAndSaveThroughTheDialogs()
{
    // Latin-1 text, CR line ends and runs of blanks, none of which a save may change.
    const QByteArray bytes("(Z\xfcrich)\rG1  X1\tY2\rM30\r");
    QVERIFY(writeTestFile(m_f->dir.filePath(QStringLiteral("job.nc")), bytes));
    NCEditor editor;
    editor.resize(800, 600);
    QXmlStreamAttributes none;
    editor.appendView(QStringLiteral("nclist"), none)->setGeometry(0, 0, 800, 600);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // Open: Escape closes the chooser; the second one opens the chosen file.
    QTest::keyClick(&editor, Qt::Key_F3);
    QPointer<FileOpenDialog> chooser = qobject_cast<FileOpenDialog *>(editor.openDialog);
    QVERIFY(chooser);
    QVERIFY(usable(chooser, &editor, chooser->acceptButton()));
    QVERIFY(usable(chooser, &editor, chooser->tree()));
    escape(chooser);
    QTRY_VERIFY(!chooser || chooser->isHidden());
    QVERIFY(!editor.openDialog);
    QTest::keyClick(&editor, Qt::Key_F3);
    chooser = qobject_cast<FileOpenDialog *>(editor.openDialog);
    QVERIFY(chooser && chooser != editor.saveDialog);
    QVERIFY(chooser->chooseFile(QStringLiteral("job.nc")));
    QTest::mouseClick(chooser->acceptButton(), Qt::LeftButton);
    QCOMPARE(editor.lineList->count(), 3);
    QCOMPARE(editor.lineList->text(0), QStringLiteral("(Z\u00fcrich)"));
    QCOMPARE(editor.lineList->text(1), QStringLiteral("G1 X1 Y2"));
    QVERIFY(!editor.openDialog);

    // Save: Escape closes the folder browser; the second one saves under the name typed.
    QTest::keyClick(&editor, Qt::Key_F2);
    QPointer<DirViewDialog> browser = qobject_cast<DirViewDialog *>(editor.saveDialog);
    QVERIFY(browser);
    // The save browser keeps its own size, centred over the editor.
    QCOMPARE(browser->size(), QSize(800, 400));
    QCOMPARE(browser->geometry().center(), editor.rect().center());
    for (const QWidget *part : {static_cast<QWidget *>(browser->acceptButton()),
                                static_cast<QWidget *>(browser->tree())}) {
        const QRect at(part->mapTo(browser, QPoint(0, 0)), part->size());
        QVERIFY(part->isVisible() && !at.isEmpty() && browser->rect().contains(at));
    }
    escape(browser);
    QTRY_VERIFY(!browser || browser->isHidden());
    QVERIFY(!editor.saveDialog);
    QTest::keyClick(&editor, Qt::Key_F2);
    browser = qobject_cast<DirViewDialog *>(editor.saveDialog);
    QVERIFY(browser);
    browser->setFileName(QStringLiteral("copy"));
    QTest::mouseClick(browser->acceptButton(), Qt::LeftButton);
    const QString copy = m_f->dir.filePath(QStringLiteral("copy.nc"));
    QCOMPARE(readTestFile(copy), bytes);
    QCOMPARE(editor.filePath, copy);
}

ZEL_TEST(TstNCEditorDialogs)
#include "tst_nceditor_dialogs.moc"
