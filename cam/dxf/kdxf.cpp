/*
 * Opens a DXF drawing, picks the text or binary reader by the file's first bytes, and walks the
 * records section by section. processDxf finds each section and calls its reader, which consumes
 * records up to the section's end and hands finished ones to the generator. currentName carries
 * the last group 0 name from an inner loop to the one around it, because that record is already
 * consumed when the inner loop returns. m_sectionOpen stays true when the data runs out inside a
 * section, which is how processDxf tells a cut-off file from a complete one.
 */
#include <cam/dxf/kdxf.h>

#include <cam/dxf/dxfreaderascii.h>
#include <cam/dxf/dxfreaderbinary.h>
#include <cam/dxf/kdxfappid.h>
#include <cam/dxf/kdxfdimstyle.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kdxfimagedef.h>
#include <cam/dxf/kdxflayer.h>
#include <cam/dxf/kdxfltype.h>
#include <cam/dxf/kdxftextstyle.h>
#include <cam/dxf/kdxfvport.h>
#include <cam/importlayers.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>

namespace
{
// The start of a binary drawing: "AutoCAD Binary DXF", CR, LF, 0x1A and a zero byte.
const char BinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";
// The 18 letters and blanks, CR, LF and 0x1A make 21; the 22nd byte compared is the literal's own
// terminating zero.
constexpr int BinarySentinelSize = 22;

// How many records pass between two looks at the file position.
constexpr int RecordsPerProgress = 256;

QString tr(const char *text)
{
    return QCoreApplication::translate("KDxf", text);
}

// ImportProgress from 0 for the time of one walk, -1 after it.
struct WalkProgress {
    // Tied to the object's lifetime, so the value returns to -1 however the walk is left.
    WalkProgress() { ImportProgress.store(0); }
    ~WalkProgress() { ImportProgress.store(-1); }
};
} // namespace

KDxf::KDxf() = default;

KDxf::~KDxf() = default;

bool KDxf::openDxf(const QString &fileName)
{
    // The generator is kept and reset rather than replaced, so a pointer from generator() stays
    // valid from one file to the next.
    if (m_generator)
        m_generator->resetDXF();
    else
        m_generator = std::make_unique<KDxfGenerator>();
    clearImportLayers();
    m_lastError.clear();
    m_fileName = fileName;
    currentName.clear();

    QFile file(fileName);
    if (QFileInfo(fileName).isDir()) {
        m_lastError = tr("The drawing %1 cannot be opened: it is a folder").arg(fileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = tr("The drawing %1 cannot be opened: %2").arg(fileName, file.errorString());
        return false;
    }
    // Reading these bytes leaves the file just behind them, where the binary reader must begin. A
    // file shorter than 22 bytes counts as text.
    const QByteArray start = file.read(BinarySentinelSize);
    const bool binary = start.size() == BinarySentinelSize &&
                        std::equal(start.begin(), start.end(), BinarySentinel);
    if (binary) {
        m_reader = std::make_unique<dxfReaderBinary>(&file);
    } else {
        // Opening again goes back to the first byte, since the bytes read above belong to a text
        // drawing's records, and Text mode turns CR LF into LF.
        file.close();
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_lastError =
                tr("The drawing %1 cannot be opened: %2").arg(fileName, file.errorString());
            return false;
        }
        m_reader = std::make_unique<dxfReaderAscii>(&file);
    }
    // The file is local to this call, so m_file and the reader may point to it only until the walk
    // is over.
    m_file = &file;
    m_size = file.size();
    m_recordsSinceProgress = 0;

    bool read = false;
    {
        WalkProgress progress;
        read = processDxf();
    }
    m_reader.reset();
    m_file = nullptr;
    file.close();
    if (!read) {
        // Nothing of a file that failed is handed on, neither parts nor blocks nor INSERTs.
        clearImportLayers();
        m_generator->resetDXF();
    }
    return read;
}

bool KDxf::readRecord(int *code)
{
    if (!m_reader->readRec(code))
        return false;
    if (++m_recordsSinceProgress >= RecordsPerProgress && m_size > 0) {
        m_recordsSinceProgress = 0;
        // At byte 1500000 of 6000000 this gives 250. The position is that of the file, which runs
        // ahead of the records by what the reader has buffered.
        const int permille = int(qMin<qint64>(1000, m_file->pos() * 1000 / m_size));
        if (permille > ImportProgress.load(std::memory_order_relaxed))
            ImportProgress.store(permille);
    }
    return true;
}

bool KDxf::processDxf()
{
    m_sectionOpen = false;
    m_sawSection = false;
    m_section.clear();
    int code = 0;
    for (;;) {
        if (!readRecord(&code)) {
            // A section reader that runs out of data just returns; the next record fails here as
            // well, and the section still open shows that the file was cut off.
            if (m_sectionOpen) {
                m_lastError =
                    tr("The drawing %1 ends inside its %2 section").arg(m_fileName, m_section);
                return false;
            }
            if (!m_sawSection) {
                m_lastError =
                    tr("The file %1 is not a drawing: it holds no section and no end of file")
                        .arg(m_fileName);
                return false;
            }
            // Each section opened was also closed, so the missing EOF is accepted and the walk
            // finishes as it does with one.
            m_generator->finishInserts();
            return true;
        }
        if (code != 0)
            continue;
        const QString name = m_reader->stringValue();
        if (name == QLatin1String("EOF")) {
            m_generator->finishInserts();
            return true;
        }
        if (name == QLatin1String("ENDSEC")) {
            closeSection();
            continue;
        }
        if (name != QLatin1String("SECTION"))
            continue;
        m_sawSection = true;
        if (!readRecord(&code)) {
            m_lastError =
                tr("The drawing %1 ends right after the start of a section").arg(m_fileName);
            return false;
        }
        // A section without a name group is not opened; its records pass by in this loop.
        if (code != 2)
            continue;
        m_section = m_reader->stringValue();
        m_sectionOpen = true;
        if (m_section == QLatin1String("HEADER"))
            processHeader();
        else if (m_section == QLatin1String("TABLES"))
            processTables();
        else if (m_section == QLatin1String("BLOCKS"))
            processBlocks();
        else if (m_section == QLatin1String("ENTITIES"))
            processEntities(false);
        else if (m_section == QLatin1String("OBJECTS"))
            processObjects();
        // CLASSES and sections of other names: their records pass by above.
    }
}

void KDxf::processHeader()
{
    int code = 0;
    // The format and code page this file names (the store keeps those of earlier files).
    QString variable, version, codePage;
    while (readRecord(&code)) {
        if (code == 9) {
            variable = m_reader->stringValue();
        } else if ((code == 1 || code == 3) && variable == QLatin1String("$ACADVER")) {
            version = m_reader->stringValue();
        } else if (code == 3 && variable == QLatin1String("$DWGCODEPAGE")) {
            codePage = m_reader->stringValue();
        }
        if (code != 0) {
            header.parseCode(code, m_reader.get());
        } else if (m_reader->stringValue() == QLatin1String("ENDSEC")) {
            // Set only here, when both variables have been read whatever their order. Strings read
            // before this point are decoded as UTF-8, those of later sections with this codec.
            m_reader->setCodec(stringCodec(version, codePage));
            m_generator->readHeader(header);
            closeSection();
            return;
        }
    }
}

QTextCodec *KDxf::stringCodec(const QString &version, const QString &codePage)
{
    // AC1021 (2007) and later write UTF-8; so do files that name no format.
    if (version.isEmpty() || version.compare(QLatin1String("AC1021"), Qt::CaseInsensitive) >= 0)
        return nullptr;
    const QString page = codePage.trimmed().toUpper();
    if (page.startsWith(QLatin1String("ANSI_"))) {
        // ANSI_1250 gives 1250, tried as windows-1250 and then as cp1250.
        const QByteArray number = page.mid(5).toLatin1();
        for (const QByteArray &name : {QByteArray("windows-") + number, QByteArray("cp") + number})
            if (QTextCodec *codec = QTextCodec::codecForName(name))
                return codec;
    }
    return QTextCodec::codecForName("ISO-8859-1");
}

void KDxf::processTables()
{
    int code = 0;
    while (readRecord(&code)) {
        if (code != 0)
            continue;
        currentName = m_reader->stringValue();
        if (currentName == QLatin1String("ENDSEC")) {
            closeSection();
            return;
        }
        if (currentName != QLatin1String("TABLE"))
            continue;
        // Returning with the section still open lets processDxf report the cut-off file.
        if (!readRecord(&code))
            return;
        if (code != 2)
            continue;
        const QString table = m_reader->stringValue();
        if (table == QLatin1String("LTYPE"))
            processLType();
        else if (table == QLatin1String("LAYER"))
            processLayer();
        else if (table == QLatin1String("STYLE"))
            processTextStyle();
        else if (table == QLatin1String("VPORT"))
            processVports();
        else if (table == QLatin1String("APPID"))
            processAppId();
        else if (table == QLatin1String("DIMSTYLE"))
            processDimStyle();
        else
            continue; // VIEW, UCS, BLOCK_RECORD and others pass by record by record
        // The table reader may have stopped at the section's own ENDSEC, already consumed; without
        // this test the loop would read on into the next section.
        if (currentName == QLatin1String("ENDSEC")) {
            closeSection();
            return;
        }
    }
}

template <typename Entry, typename Hand>
void KDxf::readTable(const char *entryName, Entry *entry, Hand hand)
{
    // For LAYER, groups, LAYER, groups, ENDTAB the first LAYER only sets this flag, the second
    // hands on the first entry, and ENDTAB hands on the second. An entry cut off by the end of the
    // data is not handed on.
    bool reading = false;
    int code = 0;
    while (readRecord(&code)) {
        if (code != 0) {
            // The TABLE record's own groups reach no entry.
            if (reading)
                entry->parseCode(code, m_reader.get());
            continue;
        }
        if (reading)
            hand(entry);
        currentName = m_reader->stringValue();
        // An entry is handed on once; the groups of a record of another name go nowhere.
        reading = currentName == QLatin1String(entryName);
        // One object serves all entries, so the values of the last one must go before the next is
        // filled, and hand must take what it needs during its call.
        if (reading)
            entry->reset();
        else if (currentName == QLatin1String("ENDTAB") || currentName == QLatin1String("ENDSEC"))
            return;
    }
}

void KDxf::processLType()
{
    KDxfLType entry;
    readTable("LTYPE", &entry, [this](KDxfLType *e) {
        e->update();
        m_generator->drawLType(*e);
    });
}

void KDxf::processLayer()
{
    KDxfLayer entry;
    readTable("LAYER", &entry, [this](KDxfLayer *e) { m_generator->readLayer(*e); });
}

void KDxf::processTextStyle()
{
    KDxfTextstyle entry;
    readTable("STYLE", &entry, [this](KDxfTextstyle *e) { m_generator->readTextStyle(*e); });
}

void KDxf::processVports()
{
    KDxfVport entry;
    readTable("VPORT", &entry, [this](KDxfVport *e) { m_generator->drawVport(*e); });
}

void KDxf::processAppId()
{
    KDxfAppId entry;
    readTable("APPID", &entry, [this](KDxfAppId *e) { m_generator->readAppId(*e); });
}

void KDxf::processDimStyle()
{
    KDxfDimstyle entry;
    readTable("DIMSTYLE", &entry, [this](KDxfDimstyle *e) { m_generator->readDimStyle(*e); });
}

void KDxf::processBlocks()
{
    int code = 0;
    while (readRecord(&code)) {
        if (code != 0)
            continue;
        currentName = m_reader->stringValue();
        if (currentName == QLatin1String("BLOCK")) {
            if (!processBlock())
                return;
            // A block left without ENDBLK may have run into the section's end.
        }
        // No else here: processBlock reads on, so the name tested may differ from the one above.
        if (currentName == QLatin1String("ENDSEC")) {
            closeSection();
            return;
        }
    }
}

void KDxf::processObjects()
{
    int code = 0;
    // A first record that is not a group 0 leaves the section open and the rest of its records to
    // the loop in processDxf.
    if (!readRecord(&code) || code != 0)
        return;
    currentName = m_reader->stringValue();
    for (;;) {
        if (currentName == QLatin1String("ENDSEC")) {
            closeSection();
            return;
        }
        // On success both calls leave the next name in currentName, so each turn starts on a name
        // already read and moves on by at least one record.
        const bool more =
            currentName == QLatin1String("IMAGEDEF") ? processImageDef() : skipToNextName();
        if (!more)
            return;
    }
}

bool KDxf::processImageDef()
{
    KDxfImageDef definition;
    definition.reset();
    if (!readGroups(&definition))
        return false;
    m_generator->linkImage(definition);
    return true;
}

bool KDxf::skipToNextName()
{
    int code = 0;
    while (readRecord(&code)) {
        if (code == 0) {
            // Kept for the caller, since the record is consumed and cannot be read again.
            currentName = m_reader->stringValue();
            return true;
        }
    }
    return false;
}
