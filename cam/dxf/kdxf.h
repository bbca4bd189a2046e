#pragma once

#include <cam/dxf/dxfreader.h>
#include <cam/dxf/kdxfheader.h>

#include <QString>

#include <memory>

class KDxfGenerator;
class KDxfPolyline;
class QIODevice;
class QTextCodec;

// KDxf: reads one DXF drawing, text or binary form, from its file name and walks its sections:
// the header variables into `header`, the tables, blocks, entities and objects into records
// handed one by one to its converter KDxfGenerator, which fills ImportLayers. One walker is
// kept and used for every later file: each openDxf resets the converter and empties the import
// layers first. The header store is not cleared between files, so a later file's variables
// replace only those of the same name.
//
// A file that cannot be opened, that is no drawing (its data runs out with neither a SECTION
// nor a group 0 "EOF" read) or that ends inside a section gives false, a text in lastError()
// naming the file (and the section), and empty import layers: nothing of it is kept. A file
// whose sections all closed is accepted without "EOF".
//
// The walk touches no widget and may run on a worker thread, but only one import at a time
// (the import globals have no lock); ImportProgress follows the bytes read, in per mille.
class KDxf
{
public:
    KDxf();
    ~KDxf();
    KDxf(const KDxf &) = delete;
    KDxf &operator=(const KDxf &) = delete;

    // Reads the whole file into the import layers; true when it was read to its end.
    bool openDxf(const QString &fileName);
    // Why the last openDxf gave false; empty after one that gave true.
    QString lastError() const { return m_lastError; }
    // The converter, made by the first openDxf; null before.
    KDxfGenerator *generator() const { return m_generator.get(); }
    // The code page the strings of a file of that format ($ACADVER) and code page
    // ($DWGCODEPAGE) are decoded with: null (UTF-8) for AC1021 and later and for a file that
    // names no format; before AC1021 the ANSI page named ("ANSI_1252": windows-1252), or
    // Latin-1 where Qt knows no such page.
    static QTextCodec *stringCodec(const QString &version, const QString &codePage);

    KDxfHeader header;
    // The name of the last group 0 read: the entity, entry or object that follows.
    QString currentName;
    // CIRCLE, ARC, ELLIPSE, TRACE, SOLID and LWPOLYLINE records are taken from their object
    // coordinates to the world's before they are handed on (a mirrored entity lands where
    // the drawing shows it). INSERT and the old POLYLINE keep their object coordinates.
    bool applyExtrusion = true;

private:
    bool processDxf();
    void processHeader();
    void processTables();
    void processLType();
    void processLayer();
    void processTextStyle();
    void processVports();
    void processAppId();
    void processDimStyle();
    void processBlocks();
    bool processBlock();
    bool processEntities(bool inBlock);
    void processObjects();
    bool processImageDef();

    // The entity readers: each takes its record's groups up to the next group 0 (whose name
    // becomes currentName) and hands the record on; false when the data ran out first and
    // the record was dropped.
    bool processPoint();
    bool processLine();
    bool processCircle();
    bool processArc();
    bool processEllipse();
    bool processTrace();
    bool processSolid();
    bool process3dface();
    bool processInsert();
    bool processLWPolyline();
    bool processPolyline();
    bool processVertex(KDxfPolyline *polyline);
    bool processText();
    bool processMText();
    bool processHatch();
    bool processSpline();
    bool processViewport();
    bool processImage();
    bool processLeader();
    bool processXline();
    // Passes over the groups up to the next group 0; false when the data ran out.
    bool skipToNextName();

    // The groups up to the next group 0 into the record; false when the data ran out.
    template <typename Record> bool readGroups(Record *record);
    // A fresh record of that class takes its groups, is taken to world coordinates when
    // `toWorld`, and goes to `hand`; false when the data ran out and the record was dropped.
    template <typename Record, typename Hand> bool readEntity(bool toWorld, Hand hand);
    // One table: the groups of each entry of that name into the entry, every finished entry
    // handed on, up to "ENDTAB" (or an "ENDSEC" that closes the table too).
    template <typename Entry, typename Hand>
    void readTable(const char *entryName, Entry *entry, Hand hand);
    // The next record; false at the end of the data. Moves ImportProgress on.
    bool readRecord(int *code);
    // The section that now ends (its group 0 "ENDSEC" was read).
    void closeSection() { m_sectionOpen = false; }

    std::unique_ptr<dxfReader> m_reader;
    std::unique_ptr<KDxfGenerator> m_generator;
    QIODevice *m_file = nullptr;
    qint64 m_size = 0;
    int m_recordsSinceProgress = 0;
    QString m_fileName;
    QString m_lastError;
    QString m_section;
    bool m_sectionOpen = false;
    bool m_sawSection = false;
};

template <typename Record> bool KDxf::readGroups(Record *record)
{
    int code = 0;
    while (readRecord(&code)) {
        if (code == 0) {
            currentName = m_reader->stringValue();
            return true;
        }
        record->parseCode(code, m_reader.get());
    }
    return false;
}

template <typename Record, typename Hand> bool KDxf::readEntity(bool toWorld, Hand hand)
{
    Record record;
    if (!readGroups(&record))
        return false;
    if (toWorld)
        record.applyExtrusion();
    hand(record);
    return true;
}
