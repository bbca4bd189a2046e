#include <settings/keyexchangefile.h>

#include <QStringList>

static const char RecordTag[] = "PanelKey;";
static const int KeyExchangeRecordFields = 9;

static QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QByteArray KeyExchangeFile::write(const QList<keypanel_row_t> &rows)
{
    QByteArray bytes;
    for (const keypanel_row_t &row : rows) {
        const QStringList fields{QString::number(row.code),
                                 row.pressAction,
                                 row.pressParam.simplified(),
                                 row.releaseAction,
                                 row.releaseParam.simplified(),
                                 flag(row.shift),
                                 flag(row.pressed),
                                 flag(row.released)};
        bytes += RecordTag;
        bytes += fields.join(QLatin1Char(';')).toUtf8();
        bytes += '\n';
    }
    return bytes;
}

QList<keypanel_row_t> KeyExchangeFile::read(const QByteArray &bytes)
{
    QList<keypanel_row_t> rows;
    // CR LF, LF and a CR alone each end a line.
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    for (const QByteArray &piece : text.split('\n')) {
        QByteArray line = piece.simplified();
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        const QString text = QString::fromUtf8(line);
        if (!text.startsWith(QLatin1String(RecordTag)))
            continue;
        const QStringList fields = text.split(QLatin1Char(';'));
        if (fields.size() != KeyExchangeRecordFields)
            continue;
        keypanel_row_t row;
        bool ok = false;
        row.code = fields.at(1).toInt(&ok, 10);
        if (!ok)
            row.code = 0;
        row.pressAction = fields.at(2);
        row.pressParam = fields.at(3);
        row.releaseAction = fields.at(4);
        row.releaseParam = fields.at(5);
        row.shift = fields.at(6) == QLatin1String("1");
        row.pressed = fields.at(7) == QLatin1String("1");
        row.released = fields.at(8) == QLatin1String("1");
        rows << row;
    }
    return rows;
}
