#pragma once

#include <QString>

struct plc_file_record_t;

// KPLCBuildReporter: what a front end of the PLC build pipeline is told while the shared steps
// of KPLCBuilder run (loading, including, expanding, delivering), so that the headless builder
// and the builder pages run the same steps and each reports in its own way: the headless
// builder in the debug log and operator messages, a page in its lists and its message pane.
// GUI thread.
class KPLCBuildReporter
{
public:
    virtual ~KPLCBuildReporter() = default;

    // A file to load does not exist: no record was made.
    virtual void fileMissing(const QString &path) { (void)path; }
    // A record was appended to the source list (programs, documents, macros) or the include
    // list (include files).
    virtual void recordLoaded(const plc_file_record_t &record) { (void)record; }
    // An "#include" of the program `program` names no loaded include file: the program is
    // not built (an include expanded on its own, outside a program, has an empty `program`).
    virtual void includeNotFound(const QString &program, const QString &name)
    {
        (void)program;
        (void)name;
    }
    // Two files the program `program` reads define `name`: `firstFile`'s value is the one
    // used, `secondFile`'s is not.
    virtual void defineRepeated(const QString &program, const QString &name,
                                const QString &firstFile, const QString &secondFile)
    {
        (void)program;
        (void)name;
        (void)firstFile;
        (void)secondFile;
    }
    // A record's file holds `count` zero bytes: its text shows each as U+FFFD.
    virtual void zeroBytesReplaced(const plc_file_record_t &record, int count)
    {
        (void)record;
        (void)count;
    }
    // An "#include" stands too many includes deep (KPLCBuilder::MaxIncludeDepth); it is
    // dropped and the build goes on without the deeper lines.
    virtual void includeTooDeep(const QString &name) { (void)name; }
    // An "#include" would take the program past KPLCBuilder::MaxProgramText; it is dropped.
    virtual void includeTooLarge(const QString &name) { (void)name; }
    // The defines would take the program's text past KPLCBuilder::MaxProgramText: the program
    // is not built.
    virtual void programTooLarge(const QString &name) { (void)name; }
    // A program delivered into the disk image is longer than the main board's firmware runs.
    virtual void procedureTooLong(const QString &name, int size)
    {
        (void)name;
        (void)size;
    }
};
