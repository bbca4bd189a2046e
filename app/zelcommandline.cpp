/*
 * Reads the arguments from left to right into the option fields, walking each group letter by
 * letter until a letter that takes a value uses up the rest.
 */
#include <app/zelcommandline.h>

#include <cstring>

static bool takesValue(char letter)
{
    // strchr would also match the terminating zero, but the loop in parse ends before passing one.
    return std::strchr("DGLPip", letter) != nullptr;
}

void ZelCommandLine::parse(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // Words without a dash and a lone "-" are skipped.
        if (!arg || arg[0] != '-' || arg[1] == '\0')
            continue;
        for (const char *p = arg + 1; *p; ++p) {
            const char letter = *p;
            if (takesValue(letter)) {
                QString value;
                // "-tDlog.txt" sets the time stamps, then takes "log.txt". With nothing joined,
                // the next argument is used whatever it starts with, so "-D -t" names the file
                // "-t"; at the end of the line the value stays empty.
                if (p[1] != '\0')
                    value = QString::fromLocal8Bit(p + 1);
                else if (i + 1 < argc)
                    value = QString::fromLocal8Bit(argv[++i]);
                switch (letter) {
                case 'D': debugFile = value; break;
                case 'G': displayMode = value; break;
                case 'L': lanAddress = value; break;
                case 'P': serverPort = value; break;
                case 'i': iconFile = value; break;
                case 'p': profileName = value; break;
                default: break;
                }
                break; // the value ends this argument
            }
            switch (letter) {
            case '1': filterMode |= 1; break;
            case '2': filterMode |= 2; break;
            case 'd': filterMode |= 3; break;
            case 't': timeStamps = true; break;
            case 'v': printVersion = true; break;
            case 'C': factoryDefaults = true; break;
            case 'f': fileMode = true; break;
            // The last link letter wins, while filter letters add up: "-12" gives 3, as "-d" does.
            case 'S': case 'T': case 'U': case 'e': case 's': case 'u':
                linkMode = QString(QLatin1Char(letter));
                break;
            default: break;
            }
        }
    }
}
