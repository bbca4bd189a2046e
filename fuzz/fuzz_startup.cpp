// Fuzz target: what the start reads from outside: the command line and the current-profile
// file. The input, one argument per line (at most 4096 bytes), goes through main's argument
// list and parseOptions with main's letters; the same bytes are then the current-profile file
// that the profile choice reads. Every record must carry one of the letters (a flag letter
// without a value), a second parse must give the same records, and the profile name read must
// be simplified and come from at most 249 bytes.
#include "fuzzsupport.h"

#include <app/cmdlineoptions.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <core/profilesfolder.h>

#include <QFile>

static QString recordsText()
{
    QString text;
    for (const cmd_line_option_t &option : qAsConst(CmdLineOptions))
        text += QLatin1Char(option.letter) + option.value + QLatin1Char('\n');
    return text;
}

ZEL_FUZZ_TARGET(startup)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    QList<QByteArray> words = bytes.split('\n');
    words.prepend("zelcnc");
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    const QString values = QString::fromLatin1(ValueLetters);
    const QString flags = QString::fromLatin1(FlagLetters);
    const QStringList arguments = optionArguments(int(argv.size()), argv.data());
    parseOptions(arguments, values, flags);
    for (const cmd_line_option_t &option : qAsConst(CmdLineOptions)) {
        const QChar letter = QLatin1Char(option.letter);
        if (!values.contains(letter) && !flags.contains(letter))
            zelFuzzFail("a record of a letter that is no option", QString(letter));
        if (flags.contains(letter) && !option.value.isEmpty())
            zelFuzzFail("a flag with a value", option.value);
    }
    const QString first = recordsText();
    parseOptions(arguments, values, flags);
    if (recordsText() != first)
        zelFuzzFail("a second parse gave other records", first);

    kglobal.userProfileFolder = zelFuzzFolder() + QStringLiteral("/profile");
    QFile file(kglobal.userProfileFolder);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zelFuzzFail("the current-profile file could not be written");
    file.close();
    const QString name = readCurrentProfileName();
    if (name != name.simplified() || name.contains(QLatin1Char('\n')))
        zelFuzzFail("the profile name is not simplified", name);
    if (name.size() > 249)
        zelFuzzFail("the profile name is longer than its 249 bytes", name);
    return 0;
}
