/*
 * Passes G-code generation and program printing on to KGCodeWriter, giving a new writer the
 * machine's current axis types, units and machine type each time a program is generated.
 */
#include <machine/kgcodewriter.h>
#include <machine/zelcnc.h>
#include <nc/zeljob.h>

KGCodeWriter::Settings ZelCNC::gcodeWriterSettings() const
{
    KGCodeWriter::Settings settings;
    for (int i = 0; i < 8; ++i)
        settings.axisMapping[i] = axisType(i);
    settings.inchMachine = inchDisplay() != 0;
    settings.machineType = machineType();
    return settings;
}

bool ZelCNC::generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &name,
                                    bool append, KFlipTransformation *transform,
                                    bool keepSourceText, QObject *job)
{
    // qobject_cast yields null for a null job or an object of another class, so the writer may
    // receive no job.
    return KGCodeWriter(gcodeWriterSettings())
        .write(records, name, append, transform, keepSourceText, qobject_cast<ZelJob *>(job));
}

void ZelCNC::printProgram(QVector<QCmdRec *> *records)
{
    KGCodeWriter::printProgram(records);
}
