#include <app/cmdlineoptions.h>

QList<cmd_line_option_t> CmdLineOptions;

void parseOptions(QStringList arguments, const QString &valueLetters, const QString &flagLetters)
{
    CmdLineOptions.clear();
    while (!arguments.isEmpty()) {
        QString word = arguments.takeFirst().simplified();
        if (!word.startsWith(QLatin1Char('-')))
            continue;
        word.remove(0, 1);
        if (!arguments.isEmpty() && !arguments.first().startsWith(QLatin1Char('-')))
            word += arguments.takeFirst();
        for (int i = 0; i < word.size(); ++i) {
            const ushort code = word.at(i).unicode();
            const QChar letter(code > 255 ? ushort(0) : code);
            if (letter.unicode() == 0)
                continue;
            if (valueLetters.contains(letter)) {
                CmdLineOptions.append({char(letter.unicode()), word.mid(i + 1)});
                break;
            }
            if (flagLetters.contains(letter))
                CmdLineOptions.append({char(letter.unicode()), QString()});
        }
    }
}
