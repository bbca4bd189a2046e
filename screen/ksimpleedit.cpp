/*
 * Loads the job's file into a text editor and writes it back in the same encoding. A single-shot
 * timer drives loadFile until the job has finished loading; loadFile then records the codec, the
 * line-end style, the text as read and the text as the editor gives it back. Saving runs in two
 * steps, saveFile asking and saveFileConfirmed checking and writing, and it relies on that
 * recorded state to refuse a text it could not keep whole. After a successful write the record
 * moves on to the new text and the control loads the file again.
 */
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksimpleedit.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeypad.h>
#include <screen/messagelabel.h>

#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextCodec>
#include <QVBoxLayout>

qint64 KSimpleEdit::failWriteAfter = -1;

namespace
{

// The main job's file name, empty without a job.
QString jobFileName()
{
    if (!KJob)
        return QString();
    // The name is copied while the lock is held; the lock is released on return, so callers work
    // on their own copy.
    QMutexLocker lock(&KJob->jobLock);
    return KJob->fileName;
}

void reportNotSaved(const QString &name)
{
    kmessage(KSimpleEdit::tr("The job file was not saved and stays as it was: ") + name, 1);
}

} // namespace

KSimpleEdit::KSimpleEdit(QWidget *parent, bool withKeypad)
    : KWidget(parent, true), m_withKeypad(withKeypad)
{
    setCentring(true);
    setFocusPolicy(Qt::StrongFocus);
    if (parent)
        setFixedSize(parent->width() - 100, parent->height() - 60);
    else
        setFixedSize(1000, 700);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_save = new KSvgButton(this, QStringLiteral("_save"), 32);
    m_save->setFixedSize(32, 32);
    m_cancel = new KSvgButton(this, QStringLiteral("_cancel"), 32);
    m_cancel->setFixedSize(32, 32);
    top->addWidget(m_save);
    top->addStretch();
    top->addWidget(m_cancel);
    layout->addLayout(top, 0);
    connect(m_save, &QAbstractButton::pressed, this, &KSimpleEdit::saveFile);
    connect(m_cancel, &QAbstractButton::pressed, this, &KWidget::reject);

    auto *row = new QHBoxLayout;
    m_editor = new QPlainTextEdit(this);
    m_editor->setAcceptDrops(false);
    row->addWidget(m_editor, 1);
    if (m_withKeypad) {
        m_keypad = new KVirtualKeypad(this, nullptr, 0, 60);
        m_keypad->setFixedSize(600, 240);
        m_keypad->show();
        m_keypad->setEventSlot(m_editor);
        row->addWidget(m_keypad);
    }
    layout->addLayout(row, 1);

    // Single-shot, because loadFile starts it again itself for as long as the job is still
    // loading.
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(RetryMs);
    connect(&m_loadTimer, &QTimer::timeout, this, &KSimpleEdit::loadFile);
    m_loadTimer.start();
}

KSimpleEdit::~KSimpleEdit()
{
    // The pointers are QPointers and turn null when a box is deleted elsewhere, so a box that has
    // already gone is skipped.
    if (m_progressBox)
        m_progressBox->reject();
    if (m_confirmation)
        m_confirmation->reject();
}

KSimpleEdit::JobText KSimpleEdit::decodeJobText(const QByteArray &bytes)
{
    JobText result;
    const int zero = bytes.indexOf('\0');
    result.zeroByte = zero >= 0;
    const QByteArray shown = result.zeroByte ? bytes.left(zero) : bytes;
    // The codec is chosen from the whole file's size and first four bytes, not from the part cut
    // at a zero byte.
    if (QTextCodec *codec = ZelJob::lineCodec(bytes.size(), bytes.left(4))) {
        // With IgnoreHeader a byte-order mark is neither swallowed here nor added by
        // encodeJobText, so the comparison below covers it too.
        QTextCodec::ConverterState in(QTextCodec::IgnoreHeader);
        const QString text = codec->toUnicode(shown.constData(), shown.size(), &in);
        // Decoding without errors is not enough: the text must also encode to the same bytes. With
        // UTF-8, for example, a lone byte 0xE9 is invalid, and the file is read as Latin-1, where
        // it is "é".
        if (in.invalidChars == 0 && in.remainingChars == 0 &&
            encodeJobText(text, codec) == shown) {
            result.text = text;
            result.codec = codec;
            return result;
        }
    }
    result.text = QString::fromLatin1(shown);
    result.codec = QTextCodec::codecForMib(4);
    return result;
}

// Every character in Latin-1.
static bool canBeLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

QByteArray KSimpleEdit::encodeJobText(const QString &text, QTextCodec *codec)
{
    // toLatin1 replaces what it cannot hold, so saveFileConfirmed checks the characters before it
    // calls this.
    if (!codec)
        return text.toLatin1();
    QTextCodec::ConverterState out(QTextCodec::IgnoreHeader);
    return codec->fromUnicode(text.constData(), text.size(), &out);
}

bool KSimpleEdit::writeJobFile(const QString &name, const QByteArray &bytes)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (failWriteAfter >= 0) {
        file.write(bytes.constData(), qMin<qint64>(failWriteAfter, bytes.size()));
        file.cancelWriting();
        file.commit();
        return false;
    }
    // After cancelWriting, commit discards the temporary file and leaves the target alone; a short
    // write, as on a full disk, ends here.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

void KSimpleEdit::loadFile()
{
    // Without a job there is nothing to show, now or later.
    if (!KJob)
        return;
    if (KJob->loadProgress.load() < 1.0) {
        // The first try comes 200 ms after construction, so the fifth, at about one second, brings
        // up the progress box.
        if (++m_retries >= RetriesBeforeProgress && !m_progressBox) {
            const QString name = jobFileName();
            m_progressBox = new KMessageBox(&name, 4, false);
            m_progressBox->show();
        }
        m_loadTimer.start();
        return;
    }
    if (m_progressBox)
        m_progressBox->reject();
    m_progressBox = nullptr;

    const QString name = jobFileName();
    QFile file(name);
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    // On a read error readAll may return only the first part; taking that as the file would let a
    // save cut off the rest. m_loaded stays false and saving is refused.
    if (file.error() != QFileDevice::NoError)
        return;
    file.close();
    const JobText text = decodeJobText(bytes);
    m_codec = text.codec;
    m_zeroByte = text.zeroByte;
    m_loadedText = text.text;
    const int lineEnds = m_loadedText.count(QLatin1Char('\n'));
    // Only a file whose every line end is "\r\n" counts: "a\r\nb\r\n" gives 2 of 2, "a\r\nb\n"
    // gives 1 of 2 and does not.
    m_crlf = lineEnds > 0 && m_loadedText.count(QStringLiteral("\r\n")) == lineEnds;
    m_editor->setPlainText(m_loadedText);
    // Read back from the editor, not copied from m_loadedText, because textToWrite compares it
    // with a later toPlainText.
    m_shownText = m_editor->toPlainText();
    m_loaded = true;
}

QString KSimpleEdit::textToWrite() const
{
    // The editor turns "\r\n" into one line break and gives some characters back as others
    // (a no-break space as a space): an unedited text goes back as it was read.
    QString text = m_editor->toPlainText();
    if (text == m_shownText)
        return m_loadedText;
    if (m_crlf)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void KSimpleEdit::saveFile()
{
    const QString text = QStringLiteral("\n") +
                         tr("Save G-code file and Reload it into the Control. Are you sure?") +
                         QStringLiteral("\n");
    // A second press of the save button replaces the open question, so two of them cannot both
    // start a write.
    if (m_confirmation)
        m_confirmation->reject();
    m_confirmation = new KMessageBox(&text, 0, false);
    if (m_confirmation->content && m_confirmation->content->label)
        m_confirmation->content->label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_confirmation, &KMessageBox::acceptedFirst, this, &KSimpleEdit::saveFileConfirmed);
    m_confirmation->show();
}

void KSimpleEdit::saveFileConfirmed()
{
    if (!KJob) {
        kmessage(tr("No job is loaded: there is no file to save."), 1);
        return;
    }
    const QString name = jobFileName();
    if (m_zeroByte) {
        kmessage(tr("The job file holds a zero byte and is not saved: ") + name, 1);
        return;
    }
    // A file that could not be read would be replaced by the empty editor.
    if (!m_loaded) {
        reportNotSaved(name);
        return;
    }
    const QString text = textToWrite();
    // A character the file's encoding cannot hold would be written as "?".
    if (m_codec ? !m_codec->canEncode(text) : !canBeLatin1(text)) {
        kmessage(tr("The text holds characters the job file's encoding cannot keep; it is not "
                    "saved: ") +
                     name,
                 1);
        return;
    }
    // Copied before the write, while the file still has its old content.
    QFile::copy(name, name + QStringLiteral(".bak"));
    qWarning() << "SIMPLE-EDIT-WRITE:" << name;
    if (!writeJobFile(name, encodeJobText(text, m_codec))) {
        qWarning() << "ERROR:WRITE:" << name;
        reportNotSaved(name);
        return;
    }
    // The saved text becomes the new unedited state, so saving again without a change writes the
    // same bytes.
    m_loadedText = text;
    m_shownText = m_editor->toPlainText();
    // The cast gives null for a core object of another type or for none; the file is then saved
    // without being loaded again.
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->loadJobFile(name, true, false, false);
}
