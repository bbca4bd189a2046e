#include "kplcbuilder.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/cplccompilerbase.h>
#include <machine/zelcnc.h>
#include <plc/engine/cromfs.h>

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cmath>
#include <vector>

// The constants header is a resource of this library: a static library's resources register
// only through their initializer.
static void initPlcResources()
{
    Q_INIT_RESOURCE(plc);
}

KPLCBuilder::KPLCBuilder(ZelCNC *core, QObject *parent) : QObject(parent), m_core(core) {}

KPLCBuilder::~KPLCBuilder()
{
    clearModel();
}

KPLCBuilderBase *KPLCBuilder::make(ZelCNC *core)
{
    return new KPLCBuilder(core);
}

QString KPLCBuilder::commonConstants()
{
    static const QString text = [] {
        initPlcResources();
        QFile file(QStringLiteral(":/plc/common_const.h"));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "KPLCBuilder: the constants header is missing from the resources";
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return text;
}

void KPLCBuilder::installConstantsHeader()
{
    if (m_header.isEmpty())
        m_header = commonConstants();
}

void KPLCBuilder::clearModel()
{
    qDeleteAll(m_sources);
    qDeleteAll(m_includes);
    m_sources.clear();
    m_includes.clear();
}

QString KPLCBuilder::profileFolder()
{
    return kglobal.profileFolder(kglobal.currentProfile);
}

plc_file_record_t *KPLCBuilder::loadFile(const QString &folder, QString fileName, int kind,
                                         bool withAliases, KPLCBuildReporter &reporter)
{
    // The file is looked up under its own name; the record's name has its blanks collapsed.
    const QString path = folder + fileName;
    QString name = fileName.simplified();
    if (kind == plc_file_record_t::Program)
        name.remove(QStringLiteral(".plc"));
    if (!QFile::exists(path)) {
        reporter.fileMissing(path);
        return nullptr;
    }
    auto *record = new plc_file_record_t;
    record->name = name;
    record->kind = kind;
    record->fileName = fileName;
    if (kind == plc_file_record_t::Include) {
        m_includes.append(record);
    } else {
        if (kind == plc_file_record_t::Program && withAliases)
            record->aliases = aliasesOf(name);
        m_sources.append(record);
    }
    reporter.recordLoaded(*record);
    // A file that cannot be opened stays a record with no text.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        record->raw = file.readAll();
    return record;
}

void KPLCBuilder::loadFolder(const QString &folder, const QStringList &filters, int kind,
                             bool withAliases, KPLCBuildReporter &reporter)
{
    // Name filters match without regard to case unless told otherwise.
    const QStringList names =
        QDir(folder).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        loadFile(folder + QLatin1Char('/'), name, kind, withAliases, reporter);
}

void KPLCBuilder::decodeRecord(plc_file_record_t &record)
{
    const int end = record.raw.indexOf('\0');
    record.text = QString::fromUtf8(end < 0 ? record.raw : record.raw.left(end));
}

void KPLCBuilder::decodeModel()
{
    for (plc_file_record_t *record : qAsConst(m_sources))
        decodeRecord(*record);
    for (plc_file_record_t *record : qAsConst(m_includes))
        decodeRecord(*record);
}

QString KPLCBuilder::aliasesIn(const QString &aliasesAttribute, const QString &name)
{
    // Each entry is a group of names sharing one program: the program's aliases are the other
    // names of the first entry that holds its name whole. An entry naming only the program
    // itself gives it none and the search goes on.
    const QStringList entries = aliasesAttribute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        QStringList names;
        for (const QString &part : entry.split(QLatin1Char(';')))
            names << part.simplified();
        if (!names.contains(name))
            continue;
        QStringList others;
        for (const QString &other : qAsConst(names)) {
            if (!other.isEmpty() && other != name)
                others << other;
        }
        if (!others.isEmpty())
            return others.join(QLatin1Char(';'));
    }
    return QString();
}

QString KPLCBuilder::aliasesOf(const QString &name) const
{
    KXmlItem *item = m_core ? m_core->getItem(QStringLiteral("plc-hardware-cfg")) : nullptr;
    return item ? aliasesIn(item->attribute(QStringLiteral("aliases")), name) : QString();
}

QString KPLCBuilder::includeName(const QString &line)
{
    QString name = line;
    name.remove(QStringLiteral("#include"));
    name.remove(QStringLiteral("src/"));
    return name.simplified();
}

const plc_file_record_t *KPLCBuilder::findInclude(const QString &name) const
{
    for (const plc_file_record_t *record : m_includes) {
        if (record->kind == plc_file_record_t::Include && record->name == name)
            return record;
    }
    return nullptr;
}

QStringList KPLCBuilder::includeLines(const plc_file_record_t &record)
{
    QStringList lines;
    for (const QString &line : record.text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

int KPLCBuilder::includeFile(QStringList &lines, const QString &line, int position,
                             KPLCBuildReporter &reporter) const
{
    const QString name = includeName(line);
    const plc_file_record_t *record = findInclude(name);
    if (!record) {
        reporter.includeNotFound(name);
        return 0;
    }
    const QStringList inserted = includeLines(*record);
    const int at = qBound(0, position + 1, lines.size());
    for (int i = 0; i < inserted.size(); ++i)
        lines.insert(at + i, inserted.at(i));
    return inserted.size();
}

void KPLCBuilder::defineFrom(const QString &directive)
{
    QString text = directive;
    text.remove(QStringLiteral("#define"));
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A name alone defines nothing; words after the value are ignored.
    if (parts.size() >= 2)
        m_defines.append({parts.at(0), parts.at(1)});
}

bool KPLCBuilder::expandProgram(const QString &name, const QString &text, QStringList &lines,
                                KPLCBuildReporter &reporter)
{
    m_defines.clear();
    lines.clear();
    // The lines still to read: the program's own, and above them those of the includes being
    // expanded, each with its depth. An include's lines are read next, where its directive
    // stood, so that defines and includes inside include files take effect in order.
    struct Pending {
        QStringList lines;
        int next = 0;
        int depth = 0;
    };
    std::vector<Pending> stack;
    const QString full = m_header + text;
    stack.push_back({full.split(QLatin1Char('\n')), 0, 0});
    int total = full.size();
    while (!stack.empty()) {
        Pending &top = stack.back();
        if (top.next >= top.lines.size()) {
            stack.pop_back();
            continue;
        }
        QString line = top.lines.at(top.next++).simplified();
        const int depth = top.depth;
        // A comment goes; a directive is read without it.
        const int comment = line.indexOf(QStringLiteral("//"));
        if (comment >= 0)
            line = line.left(comment).simplified();
        if (line.startsWith(QStringLiteral("#define"))) {
            defineFrom(line);
        } else if (line.startsWith(QStringLiteral("#include"))) {
            const QString included = includeName(line);
            const plc_file_record_t *record = findInclude(included);
            if (!record) {
                reporter.includeNotFound(included);
            } else if (depth >= MaxIncludeDepth) {
                reporter.includeTooDeep(included);
            } else if (total + record->text.size() > MaxProgramText) {
                reporter.includeTooLarge(included);
            } else {
                total += record->text.size();
                // `top` may move with the stack.
                stack.push_back({includeLines(*record), 0, depth + 1});
            }
            continue;
        }
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        lines << line;
    }
    if (!replaceDefines(lines, total)) {
        reporter.programTooLarge(name);
        return false;
    }
    return true;
}

bool KPLCBuilder::replaceDefines(QStringList &lines, int total) const
{
    // Plain text, in the order the defines were met (the constants header's first): a later
    // define sees what an earlier one made.
    qint64 size = total;
    for (QString &line : lines) {
        for (const plc_define_t &define : m_defines) {
            const int count = line.count(define.name);
            if (count == 0)
                continue;
            // `size` bounds the length of every line and of all of them together.
            const qint64 growth = qint64(count) * (define.value.size() - define.name.size());
            size += growth;
            if (growth > 0 && size > MaxProgramText)
                return false;
            line.replace(define.name, define.value);
        }
    }
    return true;
}

void KPLCBuilder::setCompilerOptions(bool disasm, bool writeInclude, bool writeByteCode,
                                     bool showVariables, bool showFunctions)
{
    if (!PLC_Compiler)
        return;
    PLC_Compiler->resetFunctionCounter();
    PLC_Compiler->setFlagDisasm(disasm);
    PLC_Compiler->setFlagWriteInclude(writeInclude);
    PLC_Compiler->setFlagWriteByteCode(writeByteCode);
    PLC_Compiler->setFlagShowVarList(showVariables);
    PLC_Compiler->setFlagShowFunctionList(showFunctions);
}

bool KPLCBuilder::deliverToImage(const plc_file_record_t &record, const QByteArray &code,
                                 bool withAliases, bool checkLength, KPLCBuildReporter &reporter)
{
    if (!m_image)
        return true;
    // A name the image refuses would leave the program missing from the board.
    if (!m_image->Add(code, record.name))
        return false;
    if (withAliases) {
        for (const QString &alias : record.aliases.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = alias.simplified();
            if (!name.isEmpty() && !m_image->Add(code, name))
                return false;
        }
    }
    if (checkLength && code.size() > LongProcedureBytes) {
        const double firmware = m_core ? m_core->boardFirmwareVersion : 0.0;
        if (std::lround(firmware * 1000.0) < LongProcedureFirmware)
            reporter.procedureTooLong(record.name, code.size());
    }
    return true;
}

void KPLCBuilder::newImage()
{
    m_image.reset(new CRomFS(QStringLiteral("PLC_Volume"), 64));
}

void KPLCBuilder::releaseImage()
{
    m_image.reset();
}
