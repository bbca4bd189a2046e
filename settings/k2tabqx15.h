#pragma once

#include <screen/swidget.h>

#include <QByteArray>
#include <QPointer>

class KMessageBox;
class QProcess;
class QPushButton;
class QTextEdit;
class QTimerEvent;

// K2TabQX15: the settings page "QX15" that puts the newest QX15 firmware on the board. After
// the operator confirms, it downloads the firmware file from the release server with wget
// (https only, the server authenticated), installs the upload program (sudo -n apt install
// ftp-upload) and copies the file onto the board's fixed address with ftp-upload, the
// service password on standard input. Each step waits synchronously (at most 1 s to start and
// 30 s to end) on the one process object, made on the first update and reused; every outcome
// ends in the log area. After a successful update a 300 ms timer moves the queued lines of
// `SshOut` and `SshErrors` into the log area. GUI thread.
class K2TabQX15 : public SWidget
{
    Q_OBJECT

public:
    explicit K2TabQX15(QWidget *parent = nullptr);
    ~K2TabQX15() override;

    // The page has no settings to load.
    void init() override;
    // Waits up to 10 s for output of the process and appends its output and error text to
    // the log area (closing the process when none comes).
    void waitProcess();

    QPushButton *updateButton = nullptr;
    QTextEdit *logArea = nullptr;
    // Standard output and error merged; made by the first update, reused by every step.
    QProcess *process = nullptr;
    // Set by a failed step, cleared at the start of each update.
    bool failed = false;
    // The open confirmation box, or none.
    QPointer<KMessageBox> confirmBox;
    // The 300 ms timer of the ssh line lists; -1 until a successful update starts it.
    int sshLinesTimerId = -1;

public slots:
    void updateQX15();
    void updateCancel();
    void updateQX15Confirmed();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Waits for step `step` (1 download, 2 upload, 3 installation of the upload program) to
    // start and end, writes `input` to it once it runs, and judges its output.
    void waitProcessFinished(int step, const QByteArray &input = QByteArray());
    // A step that did not start or end: the step's text (download or upload) and the failure
    // flag for those two, and the process closed.
    void stepFailed(int step, const QString &downloadText, const QString &uploadText);
    // Starts `program` with `arguments` on the process; a download runs with LC_ALL=C, so
    // its "saved" line is English.
    void startStep(const QString &program, const QStringList &arguments);
};
