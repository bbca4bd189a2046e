#pragma once

#include <screen/kmessagebox.h>
#include <screen/kwidget.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>

class KSvgButton;
class KVirtualKeypad;
class QPlainTextEdit;
class QTextCodec;

// KSimpleEdit: the modal popup in which the operator edits the loaded job file (the file of
// the main job KJob) as plain text, optionally with the G-code keypad beside the text. The
// text appears once the job has finished loading (retried every 200 ms; after a second of
// waiting the progress box shows with the job's file name until it does). Saving asks for
// confirmation, copies the file once to name + ".bak" (a backup already there stays), writes
// the text to a temporary file in the same folder that replaces the job only when it is whole,
// and has the core object load the job again. The text is read and written with one codec, so
// an unedited save leaves the file as it was; a file holding a zero byte is shown up to it and
// never saved. Every failure leaves the file as it was and names it in a level-1 message.
// Owns its buttons, editor and keypad. GUI thread.
class KSimpleEdit : public KWidget
{
    Q_OBJECT

public:
    KSimpleEdit(QWidget *parent, bool withKeypad);
    // Closes the progress box and the confirmation box it left open.
    ~KSimpleEdit() override;

    // A job file's bytes as the editor shows them: the text before the first zero byte,
    // decoded with the codec the job's reader uses when that codec gives the bytes back
    // unchanged, else as Latin-1 (which gives back every byte but zero).
    struct JobText {
        QString text;
        QTextCodec *codec = nullptr;
        bool zeroByte = false;
    };
    static JobText decodeJobText(const QByteArray &bytes);
    static QByteArray encodeJobText(const QString &text, QTextCodec *codec);
    // `bytes` written as the file `name` through a temporary file in its folder that replaces
    // it once whole; false (the file as it was) on any failure.
    static bool writeJobFile(const QString &name, const QByteArray &bytes);
    // Test hook: when 0 or more, the write step of writeJobFile fails after that many bytes.
    static qint64 failWriteAfter;

    static constexpr int RetryMs = 200;
    // Retries before the progress box shows (a second of waiting).
    static constexpr int RetriesBeforeProgress = 5;

    KSvgButton *saveButton() const { return m_save; }
    KSvgButton *cancelButton() const { return m_cancel; }
    QPlainTextEdit *editor() const { return m_editor; }
    KVirtualKeypad *keypad() const { return m_keypad; }
    bool withKeypad() const { return m_withKeypad; }
    QTimer *loadTimer() { return &m_loadTimer; }
    KMessageBox *progressBox() const { return m_progressBox; }
    KMessageBox *confirmationBox() const { return m_confirmation; }

public slots:
    void loadFile();
    void saveFile();
    void saveFileConfirmed();

private:
    // The text to write: the one loaded while the editor is unedited, its line ends kept.
    QString textToWrite() const;

    KSvgButton *m_save = nullptr;
    KSvgButton *m_cancel = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    bool m_withKeypad = false;
    KVirtualKeypad *m_keypad = nullptr;
    QTimer m_loadTimer;
    int m_retries = 0;
    QPointer<KMessageBox> m_progressBox;
    QPointer<KMessageBox> m_confirmation;
    // What loadFile read: none until then; saving is refused without it.
    bool m_loaded = false;
    bool m_zeroByte = false;
    QTextCodec *m_codec = nullptr;
    QString m_loadedText;
    // The editor's text as it showed m_loadedText.
    QString m_shownText;
    bool m_crlf = false;
};
