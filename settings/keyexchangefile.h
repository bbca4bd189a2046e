#pragma once

#include <settings/keypanel_row_t.h>

#include <QByteArray>
#include <QList>

// KeyExchangeFile: the text of the key panel's exchange file, UTF-8, one record line per key
// row: "PanelKey;code;press action;press parameter;release action;release parameter;shift;
// pressed;released", the flags 1 or 0, no quoting. Pure functions; any thread.
class KeyExchangeFile
{
public:
    // One record line per row, in order, each ended by a line feed; the parameters with
    // their white space simplified.
    static QByteArray write(const QList<keypanel_row_t> &rows);
    // The rows of the record lines, in order. Lines end in LF, CR LF or a CR alone; each is simplified
    // and read up to a NUL byte; a line that does not start with "PanelKey;" or does not
    // hold exactly nine fields is skipped. A code that is no number reads as 0; a flag is set
    // only by "1".
    static QList<keypanel_row_t> read(const QByteArray &bytes);
};
