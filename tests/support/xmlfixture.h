#pragma once

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

// Opens an XML file as the profile loaders do (read-only, text mode), puts a reader on its root
// element and hands both to `parse(reader, fileName)`. False when the file does not open or
// has no root element.
template <typename Parse> bool parseXmlFile(const QString &path, Parse parse)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        return false;
    parse(reader, file.fileName());
    return true;
}
