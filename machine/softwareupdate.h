#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>

class KDownload;

// The update server's two files of the program's own build: the one-line build description
// "lastbuild" and the program file, both on the endpoints' update host over https. An address
// that is not https gives an empty URL and, in `refusal`, the text the operator reads.
QUrl getLastbuildFileName(QString *refusal = nullptr);
QUrl getSoftwareFileName(QString *refusal = nullptr);

// SoftwareUpdate: reads the "lastbuild" file and checks, test-runs and installs a downloaded
// program file beside the running program, for the core object (messages to the operator
// list and the debug log) and for the support page (lines into its software log view). The
// running program is kept as program + ".backup-yyyy-MMdd-HHmmss" and, once, as program +
// ".last"; the new file is written as program + ".test", started once with "-v" and renamed
// to the program when its output shows no loader error. The new program runs from the next
// start. One object per install, owned by its caller, on the GUI thread; the test run is
// waited for on the event loop, so the screens stay live while it runs.
class SoftwareUpdate : public QObject
{
    Q_OBJECT

public:
    enum Mode { Core, Support };
    enum Outcome {
        WrongSize,
        NoProgram,
        NotWritten,
        WrongWrittenSize,
        NotStarted,
        TestFailed,
        NotReplaced,
        Installed,
    };

    // Where the support mode's lines go (the page's software log view), text as it is to be
    // appended, line feeds included.
    using LogView = std::function<void(const QString &text)>;
    // Renames a file; false when it fails.
    using Rename = std::function<bool(const QString &from, const QString &to)>;

    explicit SoftwareUpdate(Mode mode, LogView logView = LogView(), QObject *parent = nullptr);
    // A test run still going is killed; its copy stays.
    ~SoftwareUpdate() override;

    // Reads a "lastbuild" file: the bytes up to the first zero byte split at every blank. With
    // seven fields or more the size (field 5, 0 when it is no decimal number) goes into
    // SoftwareFileSize and the version text is field 6, two blanks and field 7, cut at its
    // first "." unless the text begins with it; with fewer fields SoftwareFileSize keeps its
    // value and the version text is empty.
    static QString readLastbuild(const QByteArray &bytes);
    // The test run's output as the verdict reads it: 8-bit text up to the first zero byte,
    // trimmed, inner white space collapsed.
    static QString outputText(const QByteArray &output);
    // True when the text holds none of the loader's words "error", "shared", "cannot" (case
    // matters).
    static bool outputPasses(const QString &text);

    // The bytes of a finished download as an update file: none for a transfer that failed,
    // answered other than 200 or did not come over https.
    static QByteArray downloadedFile(const KDownload *download);

    // The running program's file: QCoreApplication::applicationFilePath(), or the file a test
    // set (empty: the running program again).
    static QString programFile();
    static void setProgramFile(const QString &path);
    // How long the test run may take before it is killed and counts as failed (ms).
    static int testTimeLimitMs();
    static void setTestTimeLimitMs(int ms);
    // The rename the install uses (empty: QFile::rename); tests make one fail.
    static void setRenameHook(Rename rename);

    // Checks the received bytes against SoftwareFileSize, writes them and starts the test
    // run; its end installs them. `received` is empty for a transfer that failed. finished()
    // tells the outcome once, from this call itself when it ends before the test run.
    void install(const QByteArray &received);
    // True from install() until finished().
    bool running() const { return m_running; }

signals:
    void finished(SoftwareUpdate::Outcome outcome);

private:
    // A line of the support page's log view (with its line feed); nothing in the core mode.
    void view(const QString &line) const;
    void finish(Outcome outcome);
    void testRunEnded();
    // The steps after a passed test: the backups and the rename into the program's place.
    Outcome replaceProgram();
    static bool renameFile(const QString &from, const QString &to);

    Mode m_mode;
    LogView m_logView;
    bool m_running = false;
    QString m_program;
    QString m_testFile;
    QProcess *m_testRun = nullptr;
    QTimer m_testLimit;
    bool m_testTimedOut = false;
};
