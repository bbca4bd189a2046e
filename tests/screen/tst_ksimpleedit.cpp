// The job text editor popup over job files in a temporary folder, on a core object that
// records the job reloads: its size, the wait for the job's load with the progress box, the
// text shown, the confirmation, the backup, the write that replaces the job only when whole,
// the codec that gives an unedited file back byte for byte, the refusals and the keypad.
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksimpleedit.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeypad.h>
#include <screen/messagelabel.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <memory>

namespace
{

// Keeps the job loads asked of it and loads nothing.
class ReloadingCore : public ZelCNC
{
public:
    // Stands in for the core's own load: the popup's reload after a save arrives here through the
    // virtual call, so a test sees that a reload was asked for without a job being read.
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        // The flags print as 0 or 1, so a load from the machine position without the other two
        // flags reads "<name> 1 0 0", the form confirmationAndBackup() compares with.
        loads << QStringLiteral("%1 %2 %3 %4")
                     .arg(name)
                     .arg(fromMachinePosition)
                     .arg(convert)
                     .arg(keepPhantom);
    }
    // One entry per call, in call order. An empty list is the proof that a cancelled or refused
    // save asked for no reload.
    QStringList loads;
};

// These contents are static and outlive a test, so cleanup() walks this list to delete the boxes
// still hanging on them. A content that is not listed keeps its box into the next test.
KMessageBoxContent *const Contents[] = {
    &KMessageBox::Content_CancelOk, &KMessageBox::Content_Ok, &KMessageBox::Content_NoButtons,
    &KMessageBox::Content_Edit_CancelOk, &KMessageBox::Content_Progress};

// A file that cannot be opened gives a marker text instead of an empty array, so a missing job
// cannot pass for an empty one in a comparison.
QByteArray readBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Opened without the text flag, so line ends and bytes such as 0xB0 reach the disk as given. True
// only when the full length was taken.
bool writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Every row starts from a new folder, core and job made by init(). The popup finds the job through
// the global KJob, so the tests steer it by changing m_job or KJob.
class TstKSimpleEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizes();
    void waitsForTheLoad();
    void zeroByte();
    void unencodableText();
    void confirmationAndBackup();
    void unchangedBytes_data();
    void unchangedBytes();
    void editedTextKeepsItsCodec();
    void failedWrite_data();
    void failedWrite();
    void withoutJob();
    void keypadTypesIntoTheText();

private:
    // The popup over a job file holding `bytes`, loaded.
    std::unique_ptr<KSimpleEdit> openLoaded(const QByteArray &bytes, bool withKeypad = false);
    // Valid only between init() and cleanup(), while m_dir exists. It gives the path whether or
    // not a file is there.
    QString jobName() const { return m_dir->filePath(QStringLiteral("job.nc")); }
    void refusedUnchanged(const QByteArray &bytes, const MessageCollector &messages);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ReloadingCore> m_cnc;
    std::unique_ptr<ZelJob> m_job;
    // What KJob pointed to before init() replaced it; cleanup() puts it back.
    ZelJob *m_previousJob = nullptr;
    QTextCodec *m_localeCodec = nullptr;
};

void TstKSimpleEdit::initTestCase()
{
    qRegisterMetaType<KWidget *>();
    // Taken once, before the first init() changes the codec, so that cleanup() restores the real
    // one.
    m_localeCodec = QTextCodec::codecForLocale();
}

void TstKSimpleEdit::init()
{
    // The job reader decodes with the locale's codec where no encoding is set.
    QTextCodec::setCodecForLocale(QTextCodec::codecForMib(106));
    clearMessageBoxContent();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The popup is not handed this object, yet its reloads arrive in it: creating it is what puts
    // it within the popup's reach.
    m_cnc = std::make_unique<ReloadingCore>();
    m_job = std::make_unique<ZelJob>(nullptr, false);
    // Must be read before KJob is replaced. The other way round cleanup() would restore a pointer
    // to the job it is about to delete.
    m_previousJob = KJob;
    KJob = m_job.get();
    m_job->fileName = jobName();
    // 1.0 means the job has finished loading, so loadFile() reads the text at its first call.
    // waitsForTheLoad() lowers it to reach the retries.
    m_job->loadProgress = 1.0;
    // -1 leaves the writing alone; failedWrite() sets the number of bytes after which it breaks
    // off.
    KSimpleEdit::failWriteAfter = -1;
}

void TstKSimpleEdit::cleanup()
{
    // Deletions that were only posted run first, while the job, the core and the folder still
    // exist. The loop below then deals with the boxes that nobody closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (KMessageBoxContent *content : Contents) {
        delete content->currentBox;
        delete content->popup.data();
    }
    clearMessageBoxContent();
    // Put back before m_job is reset, so the global does not point to a deleted job.
    KJob = m_previousJob;
    m_job.reset();
    m_cnc.reset();
    m_dir.reset();
    KSimpleEdit::failWriteAfter = -1;
    QTextCodec::setCodecForLocale(m_localeCodec);
    kglobal.currentProfile.clear();
}

// Returns null if the file cannot be written. The constructor leaves the reading to a timer;
// calling loadFile() here fills the editor at once, which works because init() marks the job as
// loaded.
std::unique_ptr<KSimpleEdit> TstKSimpleEdit::openLoaded(const QByteArray &bytes, bool withKeypad)
{
    if (!writeBytes(jobName(), bytes))
        return nullptr;
    auto edit = std::make_unique<KSimpleEdit>(nullptr, withKeypad);
    edit->loadFile();
    return edit;
}

void TstKSimpleEdit::sizes()
{
    QWidget parent;
    parent.resize(1100, 760);
    KSimpleEdit withParent(&parent, false);
    // The same 1000 by 700 is expected inside a parent of 1100 by 760 and without a parent, so the
    // parent does not set the size.
    QCOMPARE(withParent.size(), QSize(1000, 700));
    QVERIFY(withParent.centring());
    QVERIFY(withParent.isModalPopup());
    QVERIFY(!withParent.keypad());
    QCOMPARE(withParent.saveButton()->size(), QSize(32, 32));
    QCOMPARE(withParent.cancelButton()->size(), QSize(32, 32));
    KSimpleEdit alone(nullptr, true);
    QCOMPARE(alone.size(), QSize(1000, 700));
    QVERIFY(alone.keypad());
    QCOMPARE(alone.keypad()->size(), QSize(600, 240));
    // The keypad sends its keys to the editor; keypadTypesIntoTheText() relies on this link.
    QCOMPARE(alone.keypad()->eventSlot(), alone.editor());
}

void TstKSimpleEdit::waitsForTheLoad()
{
    QVERIFY(writeBytes(jobName(), "G0 X1\nM30\n"));
    m_job->loadProgress = 0.5;
    KSimpleEdit edit(nullptr, false);
    QTimer *timer = edit.loadTimer();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
    // Four retries: empty, no box; the fifth shows the box with the job's file name.
    for (int retry = 1; retry <= 5; ++retry) {
        // Stopped before each direct call, so that an active timer afterwards can only have been
        // started again by loadFile() itself.
        timer->stop();
        edit.loadFile();
        QVERIFY(timer->isActive());
        QCOMPARE(edit.editor()->toPlainText(), QString());
        QCOMPARE(bool(edit.progressBox()), retry >= 5);
    }
    // Held in a QPointer because the popup lets go of the box at once, while the box itself is
    // deleted later in the event loop. That is why the end of the load is checked twice, first on
    // the popup and then with a waiting check on the box.
    QPointer<KMessageBox> box = edit.progressBox();
    QCOMPARE(box->style(), 4);
    QVERIFY(box->isVisible());
    QCOMPARE(box->content->label->text(), jobName());
    // Another retry keeps that box.
    edit.loadFile();
    QCOMPARE(edit.progressBox(), box.data());
    m_job->loadProgress = 1.0;
    timer->stop();
    edit.loadFile();
    QVERIFY(!timer->isActive());
    QCOMPARE(edit.editor()->toPlainText(), QStringLiteral("G0 X1\nM30\n"));
    QVERIFY(!edit.progressBox());
    QTRY_VERIFY(!box);

    // A popup closed while it waits takes its progress box along.
    m_job->loadProgress = 0.5;
    // On the heap, so the test can destroy the popup while its box is still up.
    auto waiting = std::make_unique<KSimpleEdit>(nullptr, false);
    for (int retry = 0; retry < 5; ++retry)
        waiting->loadFile();
    box = waiting->progressBox();
    QVERIFY(box && box->isVisible());
    waiting.reset();
    // Right after the popup is gone the box may still exist, but it must not be seen; its deletion
    // may take until the next turn of the event loop.
    QVERIFY(!box || !box->isVisible());
    QTRY_VERIFY(!box);
}

// A failing check returns only from this helper, not from the test, so callers ask
// currentTestFailed() before they go on to read the message.
void TstKSimpleEdit::refusedUnchanged(const QByteArray &bytes, const MessageCollector &messages)
{
    // The save was refused with one operator message: the file, no backup, no reload.
    QCOMPARE(readBytes(jobName()), bytes);
    QVERIFY(!QFile::exists(jobName() + ".bak"));
    QVERIFY(m_cnc->loads.isEmpty());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
}

void TstKSimpleEdit::zeroByte()
{
    // The length is given because the array would otherwise end at the zero byte inside the text.
    // 19 counts 18 written characters and the literal's closing zero.
    const QByteArray bytes("G0 X1\nG1 X2\0G1 X3\n", 19);
    MessageCollector messages;
    auto edit = openLoaded(bytes);
    // The text shown stops at the zero byte, after 11 characters. Writing it back would lose the
    // rest of the job, which is why the save must be refused.
    QCOMPARE(edit->editor()->toPlainText(), QStringLiteral("G0 X1\nG1 X2"));
    edit->saveFileConfirmed();
    refusedUnchanged(bytes, messages);
    // Without this return a refusal that sent no message would lead to at(0) on an empty list.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(messages.messages().at(0).text.contains(jobName()));
}

void TstKSimpleEdit::unencodableText()
{
    // A Latin-1 file (0xB0, the degree sign) edited with a character Latin-1 has no room for:
    // saving would write it as "?", so the file stays as it was.
    const QByteArray bytes("G0 X1 (10\xb0)\n");
    MessageCollector messages;
    auto edit = openLoaded(bytes);
    edit->editor()->setPlainText(QStringLiteral("G0 X1 (10\u00b0 \u20ac)\n"));
    edit->saveFileConfirmed();
    refusedUnchanged(bytes, messages);
    if (QTest::currentTestFailed())
        return;
    // Without that character it is saved in the file's own encoding.
    edit->editor()->setPlainText(QStringLiteral("G0 X2 (10\u00b0)\n"));
    // The same popup can save after a refusal, and the codec found at loading still applies: the
    // degree sign goes back as the single byte 0xB0.
    edit->saveFileConfirmed();
    QCOMPARE(readBytes(jobName()), QByteArray("G0 X2 (10\xb0)\n"));
}

void TstKSimpleEdit::confirmationAndBackup()
{
    const QByteArray original("G0 X1\nM30\n");
    auto edit = openLoaded(original);
    edit->saveButton()->click();
    QPointer<KMessageBox> box = edit->confirmationBox();
    QVERIFY(box);
    QCOMPARE(box->style(), 0);
    QVERIFY(box->isVisible());
    MessageLabel *label = box->content->label;
    QCOMPARE(label->text(),
             QStringLiteral("\nSave G-code file and Reload it into the Control. Are you sure?\n"));
    QVERIFY(label->alignment() & Qt::AlignLeft);
    // Cancel writes nothing.
    edit->editor()->setPlainText(QStringLiteral("G0 X5\n"));
    // The edit was made before the cancel, so a write by mistake would show in the file. The text
    // stays in the editor and is what the OK below saves.
    box->reject();
    QCOMPARE(readBytes(jobName()), original);
    QVERIFY(!QFile::exists(jobName() + ".bak"));
    QVERIFY(m_cnc->loads.isEmpty());

    // OK: backup, log line, the editor's text, the reload.
    LogCapture log;
    edit->saveFile();
    // Fetched anew, because the cancelled box is not the one that saveFile() has just opened.
    box = edit->confirmationBox();
    box->accept();
    QCOMPARE(readBytes(jobName() + ".bak"), original);
    QCOMPARE(readBytes(jobName()), QByteArray("G0 X5\n"));
    QCOMPARE(log.count(QStringLiteral("SIMPLE-EDIT-WRITE:")), 1);
    QVERIFY(log.lines().filter(QStringLiteral("SIMPLE-EDIT-WRITE:")).at(0).contains(jobName()));
    QCOMPARE(m_cnc->loads, QStringList{jobName() + " 1 0 0"});
    // Nothing but the job and its backup in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"job.nc", "job.nc.bak"}));

    // A second save keeps the first backup.
    edit->editor()->setPlainText(QStringLiteral("G0 X7\n"));
    // Goes straight to the writing, without the box. The backup must still hold the text from
    // before the first save, not the "G0 X5" this save replaces.
    edit->saveFileConfirmed();
    QCOMPARE(readBytes(jobName() + ".bak"), original);
    QCOMPARE(readBytes(jobName()), QByteArray("G0 X7\n"));
    QCOMPARE(m_cnc->loads.size(), 2);
}

void TstKSimpleEdit::unchangedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Latin-1 degree sign")
        << QByteArray("G0 X1 (90\xb0)\n") << QStringLiteral("G0 X1 (90\u00b0)\n");
    QTest::newRow("UTF-8 a umlaut")
        << QByteArray("(M\xc3\xa4rz)\nG0 X1\n") << QStringLiteral("(M\u00e4rz)\nG0 X1\n");
    QTest::newRow("Windows line ends") << QByteArray("G0 X1\r\nM30\r\n")
                                       << QStringLiteral("G0 X1\nM30\n");
    // The literal is split after \xa0 because a hexadecimal escape takes in all hex digits that
    // follow, and "b" is one.
    QTest::newRow("no-break space, no last line end")
        << QByteArray("(a\xc2\xa0" "b)\nM30") << QStringLiteral("(a\u00a0b)\nM30");
    // The mark stays in the text as its first character, U+FEFF, and so returns to the file as the
    // same three bytes.
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xef\xbb\xbfG0 (\xc3\xa4)\n") << QStringLiteral("\ufeffG0 (\u00e4)\n");
}

void TstKSimpleEdit::unchangedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    auto edit = openLoaded(bytes);
    // toPlainText() gives a no-break space back as a plain blank, so both sides are levelled here.
    // That the character survives is shown by the byte comparison below.
    QCOMPARE(edit->editor()->toPlainText().replace(QChar(0xa0), QLatin1Char(' ')),
             QString(shown).replace(QChar(0xa0), QLatin1Char(' ')));
    edit->saveFileConfirmed();
    QCOMPARE(readBytes(jobName()), bytes);
    QCOMPARE(readBytes(jobName() + ".bak"), bytes);
    QCOMPARE(m_cnc->loads.size(), 1);
}

void TstKSimpleEdit::editedTextKeepsItsCodec()
{
    // Latin-1 stays Latin-1, UTF-8 stays UTF-8, Windows line ends stay.
    auto latin = openLoaded("(90\xb0)\r\n");
    // The loaded text ends in an empty last line and the append starts a further one, giving
    // "(90°)", an empty line and "(ä)". Both line ends are then written as \r\n and the new letter
    // as the single byte 0xE4.
    latin->editor()->appendPlainText(QStringLiteral("(\u00e4)"));
    latin->saveFileConfirmed();
    QCOMPARE(readBytes(jobName()), QByteArray("(90\xb0)\r\n\r\n(\xe4)"));
    latin.reset();
    // A backup that exists is kept, so the Latin-1 one has to go before the second half writes its
    // own job.
    QFile::remove(jobName() + ".bak");
    auto utf = openLoaded("(\xc3\xa4)\n");
    utf->editor()->appendPlainText(QStringLiteral("(\u00b0)"));
    utf->saveFileConfirmed();
    QCOMPARE(readBytes(jobName()), QByteArray("(\xc3\xa4)\n\n(\xc2\xb0)"));
}

void TstKSimpleEdit::failedWrite_data()
{
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<bool>("directory");
    // The new text has 6 bytes, so stopping after 3 breaks off in its middle.
    QTest::newRow("write stops after 3 bytes") << 3 << false;
    QTest::newRow("write stops at once") << 0 << false;
    QTest::newRow("directory in place of the job") << -1 << true;
}

void TstKSimpleEdit::failedWrite()
{
    QFETCH(int, failAfter);
    QFETCH(bool, directory);
    const QByteArray original("G0 X1\nG1 X2 F100\nM30\n");
    auto edit = openLoaded(original);
    edit->editor()->setPlainText(QStringLiteral("G0 X9\n"));
    if (directory) {
        // The swap comes after the loading: the popup holds good text, and only the replacing of
        // the job can fail.
        QVERIFY(QFile::remove(jobName()));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("job.nc")));
    }
    KSimpleEdit::failWriteAfter = failAfter;
    MessageCollector messages;
    LogCapture log;
    edit->saveFileConfirmed();
    if (directory)
        QVERIFY(QFileInfo(jobName()).isDir());
    else
        QCOMPARE(readBytes(jobName()), original);
    QVERIFY(m_cnc->loads.isEmpty());
    QVERIFY(log.contains(QStringLiteral("ERROR:WRITE:")));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(messages.messages().at(0).text.contains(jobName()));
    // No temporary file is left behind.
    const QStringList left = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::NoDotAndDotDot);
    // After a broken write the backup is there, because it is made before the job is written; with
    // a directory in place of the job there is nothing to back up.
    QCOMPARE(left, directory ? QStringList{"job.nc"} : (QStringList{"job.nc", "job.nc.bak"}));
    // A directory from the start: nothing shown, and the save is refused with the message.
    if (directory) {
        KSimpleEdit::failWriteAfter = -1;
        // Copied before clear() empties the list. The later refusal must give the operator the
        // same text as the failed save.
        const QString first = messages.messages().at(0).text;
        messages.clear();
        auto again = std::make_unique<KSimpleEdit>(nullptr, false);
        again->loadFile();
        QCOMPARE(again->editor()->toPlainText(), QString());
        again->saveFileConfirmed();
        QCOMPARE(messages.texts(), QStringList{first});
        QVERIFY(m_cnc->loads.isEmpty());
    }
}

void TstKSimpleEdit::withoutJob()
{
    QVERIFY(writeBytes(jobName(), "G0 X1\n"));
    KJob = nullptr;
    MessageCollector messages;
    KSimpleEdit edit(nullptr, false);
    // Stopped by hand, so the check after loadFile() shows that without a job no retry is started.
    edit.loadTimer()->stop();
    edit.loadFile();
    QVERIFY(!edit.loadTimer()->isActive());
    QCOMPARE(edit.editor()->toPlainText(), QString());
    edit.saveFileConfirmed();
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(m_cnc->loads.isEmpty());
    QCOMPARE(readBytes(jobName()), QByteArray("G0 X1\n"));
}

void TstKSimpleEdit::keypadTypesIntoTheText()
{
    auto edit = openLoaded("X1\nM30\n", true);
    QPlainTextEdit *editor = edit->editor();
    QTextCursor cursor = editor->textCursor();
    // At the very start, so that "G0" and the Enter land before "X1" and make a line of their own.
    cursor.setPosition(0);
    editor->setTextCursor(cursor);
    KVirtualKeypad *keypad = edit->keypad();
    // Keys lists the keypad's characters in key order, so the position of a character in it is the
    // index of its key.
    keypad->key(KVirtualKeypad::Keys.indexOf(QLatin1Char('G')))->click();
    keypad->key(KVirtualKeypad::Keys.indexOf(QLatin1Char('0')))->click();
    keypad->enterButton()->click();
    QCOMPARE(editor->toPlainText(), QStringLiteral("G0\nX1\nM30\n"));
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
ZEL_TEST(TstKSimpleEdit)
#include "tst_ksimpleedit.moc"
