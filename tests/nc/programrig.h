#pragma once

#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>

#include <QStringList>
#include <QVector>

// A parser on a metric mill fake, parsing G-code lines into its own record list the way a
// list is parsed (bodies and N numbers scanned first, then the line loop from line 0).
class ProgramRig
{
public:
    ProgramRig() : m_scoped(&core)
    {
        core.setMetricModes();
        parser.cprog = &records;
    }
    ~ProgramRig() { qDeleteAll(records); }
    ProgramRig(const ProgramRig &) = delete;
    ProgramRig &operator=(const ProgramRig &) = delete;

    // The result of the line loop.
    int run(const QStringList &lines)
    {
        list.load(&lines);
        parser.loadSubList(&list);
        qDeleteAll(records);
        records.clear();
        return parser.MakeProgram(&list, true);
    }

    double var(int n) const { return parser.getFVariable(n); }

    // The record codes in order, e.g. "97 97 201".
    QString codes() const
    {
        QStringList out;
        for (const QCmdRec *r : records)
            out << QString::number(r->code);
        return out.join(QLatin1Char(' '));
    }

    FakeCoreBase core;
    CProgram parser{nullptr};
    QVector<QCmdRec *> records;
    NCList list;

private:
    ScopedCoreObject m_scoped;
};

// The words of a block as written ("G1X10Y5").
inline QString blockText(const CGcodeCmd &block)
{
    QString out;
    for (int i = 0; i < block.count(); ++i)
        out += QLatin1Char(block.word(i).letter) + QString::number(block.word(i).value);
    return out;
}
