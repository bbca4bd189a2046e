#pragma once

#include <core/zelxpoint.h>
#include <nc/nclist.h>

#include <QObject>
#include <QString>
#include <QVector>

class CProgram;
class QCmdRec;

// A document for one NC program: its parser, its text lines, the parsed program as a list of
// records and a second, derived record list. It looks records up by index or identity, gives a
// record's source text, mirrors or exchanges the program's X and Y, resets to an empty
// "unnamed.nc" program and dumps a record list to the debug log. The document's user fills the
// lists and the text lines; the records (made with new) belong to the document. GUI thread.
class ProgramDoc : public QObject
{
    Q_OBJECT

public:
    // Mirror flags: bit 0 mirrors X (x becomes -x), bit 1 mirrors Y, bit 2 exchanges X and Y
    // (after the mirrors).
    enum MirrorFlag : quint8 { MirrorX = 1, MirrorY = 2, ExchangeXY = 4 };

    ProgramDoc();
    ~ProgramDoc() override;

    // Point mode 1, no mirror, a new parser (owned by the document, the text lines its owner
    // object) in place of the one before, no file name.
    void init();
    virtual void setFilename(const QString &name);
    // Rebuilds the derived state: empties the second program and, on a program that is not
    // empty, applies the mirror flags to its end points and emits programChanged(). The
    // arguments are not used.
    virtual void makeProgram(bool, ZelXPoint);

    // The selected part becomes the whole main program.
    void resetParts();
    // Record `index` of the second program when it holds records, otherwise of the main
    // program, with `found` = index; null and -1 outside it.
    QCmdRec *getCmd(int index, int &found);
    // The last name of `path`, as QDir::dirName gives it.
    QString getPath(QString path);
    // The source text of the record's line; the text lines' default (empty) text for a line
    // outside them.
    const QString &text(QCmdRec *record) const;
    // The index of `record` in `list` by identity; -1 when it is not there.
    int findRef(QVector<QCmdRec *> *list, QCmdRec *record) const;
    // Applies the mirror flags to the chosen point of every straight move and arc (the end
    // point when the point mode is above 0, otherwise the start) and to the arc centres; an
    // arc reflected an odd number of times turns the other way. Other records stay.
    void TransformProgram(QVector<QCmdRec *> *list);
    // Back to an empty program called "unnamed.nc"; emits programChanged().
    void makeEmptyProgram();
    // One debug-log line per record of `list`, with a line "(code)--------------Error: ..." after
    // a move that does not start where the record before it ended.
    void printMProgram(QVector<QCmdRec *> *list);

    CProgram *parser = nullptr;
    QString fileName;
    int partFirst = 0;
    int partLast = 0;
    NCList textLines;
    QVector<QCmdRec *> program;
    QVector<QCmdRec *> secondProgram;
    quint8 mirrorFlags = 0;
    // Above 0 the transform changes end points, otherwise start points.
    int pointMode = 1;

signals:
    void programChanged();

private:
    void transformXY(ZelXPoint &point) const;
};
