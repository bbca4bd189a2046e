#include <nc/nclist.h>

#include <QFile>
#include <QTextStream>

void NCList::load(const QStringList *list)
{
    lines.clear();
    firstLine = 0;
    if (!list)
        return;
    lines.reserve(list->size());
    for (int i = 0; i < list->size(); ++i) {
        nc_line_t line;
        line.index = i;
        line.text = list->at(i);
        lines.append(line);
    }
}

const QString &NCList::text(int i) const
{
    const nc_line_t *line = entry(i);
    return line ? line->text : m_empty;
}

nc_line_t *NCList::entry(int i)
{
    const int held = i - firstLine;
    return (held >= 0 && held < lines.size()) ? &lines[held] : nullptr;
}

const nc_line_t *NCList::entry(int i) const
{
    const int held = i - firstLine;
    return (held >= 0 && held < lines.size()) ? &lines.at(held) : nullptr;
}

bool NCList::read(const QString &name, bool limit)
{
    lines.clear();
    firstLine = 0;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    QString text;
    while (!(limit && lines.size() >= MaxLines) && in.readLineInto(&text)) {
        nc_line_t line;
        line.index = lines.size();
        line.text = text.left(MaxLineLength);
        lines.append(line);
    }
    return true;
}
