#pragma once

#include <QByteArray>

class QString;

// The bytes of a profile XML file as its reader should get them. A file that is UTF-8 by its
// declaration (or for want of one) but holds bytes that are not UTF-8 was written by an editor
// that saves Latin-1 ("°", "µ" as one byte): it is read as Latin-1, converted to UTF-8, with a
// debug line naming `path`. Any other file passes unchanged: valid UTF-8, a byte order mark of
// UTF-16 or UTF-32, or an encoding the file declares itself.
QByteArray xmlWithLatin1Fallback(const QByteArray &bytes, const QString &path);
