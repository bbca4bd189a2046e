#pragma once

// The world of the shape library tests: the import tests' core object on the fixture profile,
// its variables enabling the library folder "lib/plates" of the working directory (and leaving
// "lib/other" off), shapes written into it by the test, the folder list forgotten before and
// after.
#include "importrig.h"

#include <core/kxmlitem.h>
#include <machine/k2libsettings_item_t.h>
#include <support/testfiles.h>

#include <QDir>
#include <QString>

inline void forgetLibFolders()
{
    qDeleteAll(LibFolders);
    LibFolders.clear();
}

struct LibRig {
    // On the fixture profile, or on the named factory profile with the folder's item made the
    // way the library-folder settings page makes it.
    explicit LibRig(const QString &factoryProfile = QString())
        : rig("<value name=\"cnc-library-path-001\" path=\"lib/plates\" description=\"Plates\" "
              "enabled=\"yes\">0</value>\n"
              "<value name=\"cnc-library-path-002\" path=\"lib/other\" enabled=\"no\">0</value>\n",
              factoryProfile)
    {
        if (!factoryProfile.isEmpty()) {
            KXmlItem *item = rig.core->addItem(QStringLiteral("cnc-library-path-001"), QString(),
                                               QStringLiteral("item"));
            item->setAttribute(QStringLiteral("path"), QStringLiteral("lib/plates"));
            item->setAttribute(QStringLiteral("enabled"), QStringLiteral("yes"));
        }
        forgetLibFolders();
        QDir().mkpath(QStringLiteral("lib/plates"));
        QDir().mkpath(QStringLiteral("lib/other"));
    }
    ~LibRig() { forgetLibFolders(); }
    LibRig(const LibRig &) = delete;
    LibRig &operator=(const LibRig &) = delete;

    // The shape `name` of lib/plates: its picture and, when not null, its variables and program.
    static void writeShape(const QString &name, const QByteArray &variables,
                           const QByteArray &program, const QString &folder = "lib/plates")
    {
        const QString base = folder + QLatin1Char('/') + name;
        writeTestFile(base + QStringLiteral(".svg"), picture());
        if (!variables.isNull())
            writeTestFile(base + QStringLiteral(".xml"), variables);
        if (!program.isNull())
            writeTestFile(base + QStringLiteral(".lbf"), program);
    }
    // A variable file of one "value" item with `number` and `value`.
    static QByteArray oneVariable(int number, double value)
    {
        return QStringLiteral("<shape>\n<value number=\"%1\"><message>Width</message>%2</value>\n"
                              "</shape>\n")
            .arg(number)
            .arg(value)
            .toLatin1();
    }
    static QByteArray picture()
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
               "<rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>\n";
    }

    ImportRig rig;
};
