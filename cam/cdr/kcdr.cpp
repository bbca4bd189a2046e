/*
 * Chooses between libcdr's two parsers by asking each whether it supports the stream, and lets the
 * chosen one drive a KCdrGenerator, which fills the shared import layers as the parse runs.
 * Because the layers fill during the parse, a failed one can leave some behind, so they are
 * cleared both before and after a failure.
 */
#include <cam/cdr/kcdr.h>

#include <cam/cdr/kcdrgenerator.h>
#include <cam/importlayers.h>

#include <libcdr/libcdr.h>
#include <librevenge-stream/librevenge-stream.h>

#include <QDebug>

#include <cstdio>

KCdr::KCdr(QObject *parent) : QObject(parent) {}

int KCdr::openCDR(QString fname)
{
    qDebug() << "KCdr::openCDR" << fname;
    m_lastError.clear();
    ImportProgress.store(0);
    // A drawing read before, or half of this one, never stands for this file.
    clearImportLayers();
    // Kept in a variable of its own so that the bytes outlive the stream built on them.
    const QByteArray name = fname.toUtf8();
    librevenge::RVNGFileStream stream(name.constData());
    librevenge::KCdrGenerator generator;
    int result = 0;
    if (libcdr::CDRDocument::isSupported(&stream)) {
        if (!libcdr::CDRDocument::parse(&stream, &generator)) {
            std::fputs("ERROR: CDR Parsing of document failed!\n", stderr);
            result = 1;
        }
    } else if (libcdr::CMXDocument::isSupported(&stream)) {
        if (!libcdr::CMXDocument::parse(&stream, &generator)) {
            std::fputs("ERROR: CMX Parsing of document failed!\n", stderr);
            result = 1;
        }
    } else {
        std::fputs("ERROR: Unsupported file format (unsupported version) or file is encrypted!\n",
                   stderr);
        result = -1;
    }
    if (result == 0) {
        qDebug() << "KCdr::openCDR: paths" << generator.pathCount;
    } else {
        clearImportLayers();
        // The sign picks the message: -1 for an unsupported kind, 1 for a parse that failed.
        m_lastError = result < 0 ? tr("%1 is no CorelDRAW drawing this reader supports, or it is "
                                      "encrypted")
                                       .arg(fname)
                                 : tr("%1 could not be read as a CorelDRAW drawing").arg(fname);
    }
    ImportProgress.store(1000);
    ImportProgress.store(-1);
    return result;
}
