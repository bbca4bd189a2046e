#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// Writes a JSON document in Qt's binary JSON representation, which CAM project files keep and
// QJsonDocument::fromBinaryData reads. Qt's own writer stops growing a document that passes
// the representation's 27-bit offsets (128 MiB) and returns what it holds so far with only a
// warning on the log; this one gives no bytes and an error instead, so that nothing short of
// the whole document is ever written.
class BinaryJsonWriter
{
public:
    // The largest document the representation holds: offsets have 27 bits.
    static constexpr int MaxSize = (1 << 27) - 1;

    // The bytes of `doc`, or empty bytes and the reason in `error` when it does not fit.
    static QByteArray write(const QJsonDocument &doc, QString *error = nullptr);
};
