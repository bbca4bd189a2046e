#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>
#include <nc/nclist.h>
#include <nc/rim_laser_message_t.h>

#include <QDebug>

QList<rim_laser_message_t> RimLaserMessages;

namespace
{

// The digits of a leading address word `letter` in `text` (a QString or bytes): [first, end).
template <typename Text>
bool leadingWordDigits(const Text &text, char letter, bool skipBlanks, int *first, int *end)
{
    int i = 0;
    if (skipBlanks)
        while (i < text.size() && isBlankOrControl(text.at(i)))
            ++i;
    if (i >= text.size() || QChar(text.at(i)).toUpper() != QLatin1Char(letter))
        return false;
    ++i;
    while (i < text.size() && isBlankOrControl(text.at(i)))
        ++i;
    *first = i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    *end = i;
    return true;
}

} // namespace

bool CProgram::leadingWord(const QString &text, char letter, bool skipBlanks, QString *digits)
{
    int first = 0;
    int end = 0;
    if (!leadingWordDigits(text, letter, skipBlanks, &first, &end))
        return false;
    if (digits)
        *digits = text.mid(first, end - first);
    return true;
}

bool CProgram::essiBodyStart(const QString &text, QString *digits)
{
    auto isFill = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\''); };
    int i = 0;
    while (i < text.size() && isFill(text.at(i)))
        ++i;
    const int first = i;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    if (i >= text.size() || text.at(i) != QLatin1Char('+'))
        return false;
    if (digits)
        *digits = text.mid(first, i - first);
    for (++i; i < text.size(); ++i)
        if (!isFill(text.at(i)))
            return false;
    return true;
}

int CProgram::nextNNumber(const QString &text, int previous)
{
    QString digits;
    if (!leadingWord(text, 'N', false, &digits))
        return previous + 1;
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    if (ok)
        return n;
    qDebug() << "GNNumber ERROR:" << text << digits;
    return previous + 1;
}

int CProgram::nextNNumber(QLatin1String text, int previous)
{
    int first = 0;
    int end = 0;
    if (!leadingWordDigits(text, 'N', false, &first, &end))
        return previous + 1;
    const QByteArray digits = QByteArray::fromRawData(text.data() + first, end - first);
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    if (ok)
        return n;
    qDebug() << "GNNumber ERROR:" << QString::fromUtf8(text.data(), text.size()) << digits;
    return previous + 1;
}

void CProgram::fillNNumbers(NCList *list)
{
    lastNNumber = 0;
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        lastNNumber = nextNNumber(list->text(i), lastNNumber);
        if (nc_line_t *line = list->entry(i))
            line->nNumber = lastNNumber;
    }
}

int CProgram::jumpInNCList(NCList *list, QString &line, int &target)
{
    if (!workStack.isEmpty()) {
        qDebug() << "WorkStack is not empty? clear stack..";
        workStack.clear();
    }
    if (!list)
        return 1;
    const int count = list->count();
    if (sequential == 1) {
        if (target >= 0 && target < count) {
            line = list->text(target);
            return 0;
        }
        if (!line.isEmpty())
            qDebug() << "::MakeProgram:: LineNumber is not in the range:" << target << " (0..."
                     << count << ")" << line;
        return 1;
    }
    // The first line in list order whose N number reaches the target, even where N numbers
    // repeat or fall.
    for (int i = list->firstLine; i < count; ++i) {
        const nc_line_t *entry = list->entry(i);
        if (entry && entry->nNumber >= target) {
            line = entry->text;
            target = i;
            return 0;
        }
    }
    qDebug() << "Program:MakeProgram: LineNumber is not in the G-number range:" << lineIndex
             << target << " (0..." << lastNNumber << ")";
    return 1;
}

int CProgram::ParseMarkingMsg(QString *text)
{
    if (!text)
        return 0;
    QString s = text->trimmed();
    s.remove(QLatin1String("#MSG"));
    s.remove(QLatin1String("SYN_ACK"));
    s.remove(QLatin1String("PLC"));
    // The payload stands inside two pairs of one-character delimiters: ("...").
    for (int pair = 0; pair < 2; ++pair) {
        s = s.trimmed().mid(1);
        s.chop(1);
    }

    if (s.startsWith(QLatin1String("Format:"))) {
        const QStringList parts = s.mid(7).split(QLatin1Char(','), Qt::KeepEmptyParts);
        // A shorter format leaves the missing values as they were.
        for (int k = 0; k < 4 && k < parts.size(); ++k)
            markingFormat[k] = parts.at(k).trimmed().toInt();
        return -1;
    }
    if (s.startsWith(QLatin1String("Text1:"))) {
        *text = s.mid(6);
        return SetMarkingString(text);
    }
    return 0;
}

int CProgram::SetMarkingString(QString *text)
{
    rim_laser_message_t message;
    message.text = text ? *text : QString();
    message.messageIndex = RimLaserMessages.size();
    for (int k = 0; k < 4; ++k)
        message.format[k] = markingFormat[k];
    RimLaserMessages.append(message);
    return message.messageIndex;
}

int CProgram::findGMessage(QString line)
{
    const int at = line.indexOf(QLatin1String("(MSG"));
    if (at < 0)
        return 0;
    QString text = line.mid(at + 4);
    if (text.endsWith(QLatin1Char(')')))
        text.chop(1);
    nc_line_t message;
    message.index = lineIndex;
    message.text = text;
    qDebug() << GMessageList.size() << ":GMessageList.append(msg);" << lineIndex << text;
    GMessageList.append(message);

    QCmdRec *record = addG10L80(5527, lineIndex);
    record->setNumNC(lineIndex);
    if (cprog)
        appendCProg(record);
    else
        delete record;
    return 0;
}
