#pragma once

#include <machine/kplcbuilderbase.h>
#include <plc/define_record_t.h>
#include <plc/kplcbuildreporter.h>
#include <plc/plc_define_t.h>
#include <plc/plc_file_record_t.h>
#include <plc/plcsourceline.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class CRomFS;
class ZelCNC;

// KPLCBuilder: the build pipeline of the profile's PLC sources and the model it shares with the
// builder pages: the constants header, the source and include lists, the defines of the program
// being built and the disk image of one build-all. It loads a folder's files, puts the
// constants header in front of each program, expands "#include" and "#define" lines, compiles
// the program with the core object's PLC compiler (PLC_Compiler) and delivers the bytecode into
// the disk image. The headless side (buildHardPLCShadow, updatePins) works on the hard-PLC
// folder "plc/hard" of the current profile and reports in the debug log and operator messages;
// a page runs the same steps with a KPLCBuildReporter of its own. The core object makes one
// through its plcBuilder factory, owns it and publishes it in PLCBuilder. GUI thread.
class KPLCBuilder : public QObject, public KPLCBuilderBase, private KPLCBuildReporter
{
public:
    // An include standing this many includes deep is not expanded.
    static constexpr int MaxIncludeDepth = 16;
    // The most characters a program's lines may hold once its includes and defines are
    // expanded (the source of a program that fills the compiler's 8 KB code buffer is a
    // fraction of it): beyond it an include is dropped, a define expansion fails the program,
    // so that a file including itself many times, or defines that feed each other, end.
    static constexpr int MaxProgramText = 1 << 18;
    // A program longer than this many bytes needs firmware 15.056 or newer.
    static constexpr int LongProcedureBytes = 1023;
    static constexpr int LongProcedureFirmware = 15056; // version × 1000

    // A builder for the core object `core` (its items and firmware version); null works with
    // no configuration.
    explicit KPLCBuilder(ZelCNC *core, QObject *parent = nullptr);
    ~KPLCBuilder() override;

    // The plcBuilder factory the application installs.
    static KPLCBuilderBase *make(ZelCNC *core);

    // The constants header: the fixed text put in front of every program.
    static QString commonConstants();
    const QString &constantsHeader() const { return m_header; }
    // Installs the constants header when it is still empty; it never changes afterwards.
    void installConstantsHeader();

    // The model.
    const QList<plc_file_record_t *> &sources() const { return m_sources; }
    const QList<plc_file_record_t *> &includes() const { return m_includes; }
    const QList<plc_define_t> &defines() const { return m_defines; }
    // The lists as the builder pages edit them between loads (records added and removed).
    QList<plc_file_record_t *> &sources() { return m_sources; }
    QList<plc_file_record_t *> &includes() { return m_includes; }
    // Frees every record of both lists.
    void clearModel();
    // The profile folder of the current profile (kglobal), without a trailing "/".
    static QString profileFolder();

    // Shared steps of the pipeline, each telling `reporter` what it met.
    // Loads one file of `folder` (ending with "/") as a record of `kind`; a program takes its
    // aliases when `withAliases` is set. The new record, or null when the file does not exist.
    plc_file_record_t *loadFile(const QString &folder, QString fileName, int kind,
                                bool withAliases, KPLCBuildReporter &reporter);
    // Loads the regular files of `folder` (no trailing "/") whose names match one of
    // `filters` without regard to case, in name order ignoring case.
    void loadFolder(const QString &folder, const QStringList &filters, int kind, bool withAliases,
                    KPLCBuildReporter &reporter);
    // Each record's text becomes its bytes read as UTF-8, a zero byte shown as U+FFFD (told to
    // `reporter`; the headless builder's own reports without one).
    void decodeModel();
    void decodeModel(KPLCBuildReporter &reporter);
    // The record's text from its bytes; the number of zero bytes replaced.
    static int decodeRecord(plc_file_record_t &record);
    // The text `raw` decodes to.
    static QString decodedText(const QByteArray &raw);
    // The bytes a save writes for `record`: the bytes it was read from while its text is still
    // the one they decode to (a file with zero bytes or bytes that are no UTF-8 goes back as it
    // was), else its text as UTF-8.
    static QByteArray fileBytes(const plc_file_record_t &record);
    // The name of the file a record stands for in messages: the file it was read from, else
    // its name with ".plc" for a program.
    static QString recordFile(const plc_file_record_t &record);
    // The name the constants header goes by in messages.
    static QString constantsHeaderFile();
    // The aliases of the program `name` in the "plc-hardware-cfg" item's "aliases" text.
    static QString aliasesIn(const QString &aliasesAttribute, const QString &name);
    QString aliasesOf(const QString &name) const;
    // The name an "#include" line names: every "#include", then every "src/" removed.
    static QString includeName(const QString &line);
    // Expands one "#include" line into `lines` after `position`; the number of lines inserted.
    int includeFile(QStringList &lines, const QString &line, int position,
                    KPLCBuildReporter &reporter) const;
    // The constants header and `text` as the lines the compiler gets: comments cut, directives
    // done (the defines into defines()), includes expanded in place, blank lines gone, the
    // defines replaced. False when an include names no include file (every one is told) or
    // the defines would take it past MaxProgramText. `origins`, when given, gets the file and
    // line of each line; `file` is the name of the program's own file there.
    bool expandProgram(const QString &name, const QString &text, QStringList &lines,
                       KPLCBuildReporter &reporter);
    bool expandProgram(const QString &name, const QString &file, const QString &text,
                       QStringList &lines, QList<PlcSourceLine> *origins,
                       KPLCBuildReporter &reporter);
    // The compiler's messages with each "Line N: " naming the file and line it stands for:
    // "M71.plc, Line 10: ...". `errorLine` is the compiled line the compiler's first error
    // points at (-1: the number in the message).
    static QStringList sourceMessages(const QStringList &messages, int errorLine,
                                      const QList<PlcSourceLine> &origins);
    // Resets the function-call counter and sets the compiler's options (skipped without a
    // compiler).
    static void setCompilerOptions(bool disasm, bool writeInclude, bool writeByteCode,
                                   bool showVariables, bool showFunctions);
    // Adds the bytecode to the disk image under the record's name, then under each alias when
    // `withAliases` is set; with `checkLength` a program too long for the board's firmware is
    // reported. False when the image refused one of them (it is full).
    bool deliverToImage(const plc_file_record_t &record, const QByteArray &code,
                        bool withAliases, bool checkLength, KPLCBuildReporter &reporter);

    // The disk image of the build-all that runs: made by newImage, null outside a build-all.
    CRomFS *image() const { return m_image.get(); }
    void newImage();
    void releaseImage();

    // The headless builder.
    // Loads one file into the model; true when it exists.
    bool loadSource(const QString &folder, QString fileName, int kind);
    // Replaces the model with the hard-PLC folder's programs and include files, decoded.
    void loadSources();
    // Expands one "#include" line into `lines` after `position`.
    void includeFile(QStringList &lines, QString &line, int position);
    // Builds one program; with `addToRom` its bytecode goes into the disk image. True when it
    // compiled (and, with an image, went into it).
    bool buildPLC(plc_file_record_t *record, bool addToRom);
    bool buildHardPLCShadow() override;
    void updatePins() override;

    // The defines that updatePins keeps, made afresh from the configuration.
    QList<define_record_t> pinDefines() const;

private:
    // The headless builder's reports.
    void fileMissing(const QString &path) override;
    void includeNotFound(const QString &program, const QString &name) override;
    void defineRepeated(const QString &program, const QString &name, const QString &firstFile,
                        const QString &secondFile) override;
    void zeroBytesReplaced(const plc_file_record_t &record, int count) override;
    void includeTooDeep(const QString &name) override;
    void includeTooLarge(const QString &name) override;
    void programTooLarge(const QString &name) override;
    void procedureTooLong(const QString &name, int size) override;

    const plc_file_record_t *findInclude(const QString &name) const;
    // The record's non-blank lines, simplified, and the line number of each (from 1).
    static QStringList includeLines(const plc_file_record_t &record,
                                    QList<int> *numbers = nullptr);
    void defineFrom(const QString &directive, const QString &program, const QString &file,
                    KPLCBuildReporter &reporter);
    bool replaceDefines(QStringList &lines, int total) const;

    ZelCNC *m_core = nullptr;
    QString m_header;
    QList<plc_file_record_t *> m_sources;
    QList<plc_file_record_t *> m_includes;
    QList<plc_define_t> m_defines;
    std::unique_ptr<CRomFS> m_image;
};
