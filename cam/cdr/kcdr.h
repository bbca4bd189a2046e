#pragma once

#include <QObject>
#include <QString>

// KCdr: reads a CorelDRAW drawing (CDR, or a CMX exchange file) into ImportLayers through
// libcdr, the callbacks going to a KCdrGenerator of its own. Runs on the calling thread.
class KCdr : public QObject
{
    Q_OBJECT

public:
    explicit KCdr(QObject *parent = nullptr);

    // Empties ImportLayers and parses the file, as CDR when libcdr supports it so, else as CMX:
    // 0 when the parse succeeded; 1 when it failed ("ERROR: CDR Parsing of document failed!" or
    // the CMX one on standard error); -1 when neither kind supports the file ("ERROR:
    // Unsupported file format (unsupported version) or file is encrypted!"). Other than 0 the
    // layers are emptied again and lastError() names the file. ImportProgress reads 0 from the
    // start and 1000 at the end (the library reports no position), -1 afterwards.
    int openCDR(QString fname);
    // Why the last openCDR failed; empty after one that succeeded.
    QString lastError() const { return m_lastError; }

private:
    QString m_lastError;
};
