/*
 * Swaps library shape documents, reads a variable's number from its element and limits a shape's
 * parser.
 */
#include <cam/gui/libshapedocument.h>

#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/cprogram.h>

KXmlConfig *replaceLibDocument(const QString &base, KXmlConfig *old)
{
    auto *document = new KXmlConfig;
    if (auto *core = dynamic_cast<ZelCNC *>(zelcnc)) {
        core->loadLibXML(base, document);
        core->forgetLibXML(old);
    }
    delete old;
    return document;
}

qint32 libVariableNumber(const KXmlItem *item)
{
    bool ok = false;
    // Text such as "12a" fails as a whole and gives 0; 2147483648 parses and turns into
    // -2147483648.
    const quint32 number = item->attribute(QStringLiteral("number")).toUInt(&ok, 10);
    return ok ? qint32(number) : 0;
}

void boundShapeParser(CProgram *parser)
{
    parser->setParseBounds(ShapeLineBound, ShapeRecordBound);
}
