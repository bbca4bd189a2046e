#pragma once

#include <QByteArray>
#include <QString>

// plc_file_record_t: one file of the PLC builder's model, as loaded from a profile folder. The
// builder's lists own their records; a load frees them all before it fills the lists again.
struct plc_file_record_t {
    // What a record holds.
    enum Kind { Program = 0, Include = 1, XmlDocument = 2, Macro = 3 };

    // The file name, every ".plc" removed for a program; the full file name for the others.
    QString name;
    // ";"-separated further names under which a hard-PLC program also goes into the disk image.
    QString aliases;
    // The decoded content: what the editor shows and what is built.
    QString text;
    // The file's bytes as read.
    QByteArray raw;
    int kind = Program;
    // The name of the file it was read from or last written to, in its own case; empty for a
    // record made in memory and not yet saved.
    QString fileName;
};
