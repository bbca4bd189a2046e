#pragma once

#include <QString>
#include <QStringList>

class ZelCNC;

// The saw jobs' file: `lines` written as `path`, each followed by CR LF, in Latin-1, through
// the whole-file writer (a failure reported to the operator by it), then loaded by `cnc` as the
// current job from the work position. False, with nothing loaded, when the write failed.
// GUI thread.
bool writeAndLoadSawJob(ZelCNC *cnc, const QStringList &lines, const QString &path);
