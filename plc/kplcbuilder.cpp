#include "kplcbuilder.h"

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/cplccompilerbase.h>
#include <machine/zelcnc.h>
#include <plc/engine/cromfs.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

QString KPLCBuilder::decodedText(const QByteArray &raw)
{
    // A zero byte would end the text there, and a save would cut the file short: it is shown
    // as the replacement character instead.
    if (!raw.contains('\0'))
        return QString::fromUtf8(raw.constData(), raw.size());
    QByteArray bytes = raw;
    bytes.replace(QByteArray(1, '\0'), QByteArray("\xEF\xBF\xBD"));
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

int KPLCBuilder::decodeRecord(plc_file_record_t &record)
{
    record.text = decodedText(record.raw);
    return record.raw.count('\0');
}

QByteArray KPLCBuilder::fileBytes(const plc_file_record_t &record)
{
    if (!record.raw.isEmpty() && record.text == decodedText(record.raw))
        return record.raw;
    return record.text.toUtf8();
}

QString KPLCBuilder::recordFile(const plc_file_record_t &record)
{
    if (!record.fileName.isEmpty())
        return record.fileName;
    return record.kind == plc_file_record_t::Program ? record.name + QStringLiteral(".plc")
                                                     : record.name;
}

QString KPLCBuilder::constantsHeaderFile()
{
    return QStringLiteral("common_const.h");
}

void KPLCBuilder::decodeModel()
{
    decodeModel(*this);
}

void KPLCBuilder::decodeModel(KPLCBuildReporter &reporter)
{
    for (const QList<plc_file_record_t *> *list : {&m_sources, &m_includes}) {
        for (plc_file_record_t *record : *list) {
            if (const int zeros = decodeRecord(*record))
                reporter.zeroBytesReplaced(*record, zeros);
        }
    }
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

QStringList KPLCBuilder::includeLines(const plc_file_record_t &record, QList<int> *numbers)
{
    QStringList lines;
    int number = 0;
    for (const QString &line : record.text.split(QLatin1Char('\n'))) {
        ++number;
        const QString simple = line.simplified();
        if (simple.isEmpty())
            continue;
        lines << simple;
        if (numbers)
            *numbers << number;
    }
    return lines;
}

int KPLCBuilder::includeFile(QStringList &lines, const QString &line, int position,
                             KPLCBuildReporter &reporter) const
{
    const QString name = includeName(line);
    const plc_file_record_t *record = findInclude(name);
    if (!record) {
        reporter.includeNotFound(QString(), name);
        return 0;
    }
    const QStringList inserted = includeLines(*record);
    const int at = qBound(0, position + 1, lines.size());
    for (int i = 0; i < inserted.size(); ++i)
        lines.insert(at + i, inserted.at(i));
    return inserted.size();
}

void KPLCBuilder::defineFrom(const QString &directive, const QString &program,
                             const QString &file, KPLCBuildReporter &reporter)
{
    QString text = directive;
    text.remove(QStringLiteral("#define"));
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A name alone defines nothing; words after the value are ignored.
    if (parts.size() < 2)
        return;
    // The first definition of a name is the one the replacement uses: a second one in another
    // file is told, since whoever wrote it expects its value.
    for (const plc_define_t &define : qAsConst(m_defines)) {
        if (define.name == parts.at(0) && define.file != file) {
            reporter.defineRepeated(program, define.name, define.file, file);
            break;
        }
    }
    m_defines.append({parts.at(0), parts.at(1), file});
}

bool KPLCBuilder::expandProgram(const QString &name, const QString &text, QStringList &lines,
                                KPLCBuildReporter &reporter)
{
    return expandProgram(name, name + QStringLiteral(".plc"), text, lines, nullptr, reporter);
}

bool KPLCBuilder::expandProgram(const QString &name, const QString &file, const QString &text,
                                QStringList &lines, QList<PlcSourceLine> *origins,
                                KPLCBuildReporter &reporter)
{
    m_defines.clear();
    lines.clear();
    if (origins)
        origins->clear();
    // The lines still to read: the program's own, and above them those of the includes being
    // expanded, each with its depth, its file and the line numbers there. An include's lines
    // are read next, where its directive stood, so that defines and includes inside include
    // files take effect in order.
    struct Pending {
        QStringList lines;
        QList<int> numbers;
        QString file;
        int next = 0;
        int depth = 0;
    };
    std::vector<Pending> stack;
    const QString full = m_header + text;
    // The header's lines come first in the text, the program's after them.
    const int headerLines = m_header.count(QLatin1Char('\n'));
    Pending program;
    program.lines = full.split(QLatin1Char('\n'));
    program.file = file;
    stack.push_back(std::move(program));
    int total = full.size();
    bool missing = false;
    while (!stack.empty()) {
        Pending &top = stack.back();
        if (top.next >= top.lines.size()) {
            stack.pop_back();
            continue;
        }
        const int index = top.next++;
        QString line = top.lines.at(index).simplified();
        const int depth = top.depth;
        PlcSourceLine origin;
        if (depth > 0)
            origin = {top.file, top.numbers.value(index, index + 1)};
        else if (index < headerLines)
            origin = {constantsHeaderFile(), index + 1};
        else
            origin = {top.file, index - headerLines + 1};
        // A comment goes; a directive is read without it.
        const int comment = line.indexOf(QStringLiteral("//"));
        if (comment >= 0)
            line = line.left(comment).simplified();
        if (line.startsWith(QStringLiteral("#define"))) {
            defineFrom(line, name, origin.file, reporter);
        } else if (line.startsWith(QStringLiteral("#include"))) {
            const QString included = includeName(line);
            const plc_file_record_t *record = findInclude(included);
            if (!record) {
                // Its names would reach the compiler as new variables and switch whatever
                // register they name: every missing include is told and the program fails.
                reporter.includeNotFound(name, included);
                missing = true;
            } else if (depth >= MaxIncludeDepth) {
                reporter.includeTooDeep(included);
            } else if (total + record->text.size() > MaxProgramText) {
                reporter.includeTooLarge(included);
            } else {
                total += record->text.size();
                Pending inner;
                inner.lines = includeLines(*record, &inner.numbers);
                inner.file = record->name;
                inner.depth = depth + 1;
                // `top` may move with the stack.
                stack.push_back(std::move(inner));
            }
            continue;
        }
        if (line.startsWith(QLatin1Char('#')) || line.isEmpty())
            continue;
        lines << line;
        if (origins)
            *origins << origin;
    }
    if (missing)
        return false;
    if (!replaceDefines(lines, total)) {
        reporter.programTooLarge(name);
        return false;
    }
    return true;
}

QStringList KPLCBuilder::sourceMessages(const QStringList &messages, int errorLine,
                                        const QList<PlcSourceLine> &origins)
{
    static const QRegularExpression linePrefix(QStringLiteral("^Line (-?\\d+): "));
    QStringList mapped;
    bool first = true;
    for (const QString &message : messages) {
        const QRegularExpressionMatch match = linePrefix.match(message);
        if (!match.hasMatch() || origins.isEmpty()) {
            mapped << message;
            continue;
        }
        // The compiler counts the lines it got from 0 and tells where its first error's fault
        // stands apart from where it noticed it.
        int index = first && errorLine >= 0 ? errorLine : match.captured(1).toInt();
        first = false;
        index = qBound(0, index, int(origins.size()) - 1);
        const PlcSourceLine &origin = origins.at(index);
        mapped << QStringLiteral("%1, Line %2: %3")
                      .arg(origin.file)
                      .arg(origin.line)
                      .arg(message.mid(match.capturedLength()));
    }
    return mapped;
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
