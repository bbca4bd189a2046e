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
    // An "#include" names no loaded include file; the directive is dropped.
    virtual void includeNotFound(const QString &name) { (void)name; }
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
