#include <nc/nclist.h>

#include <QDebug>
#include <QFile>
#include <QSaveFile>

void NCList::load(const QStringList *list)
{
    lines.clear();
    firstLine = 0;
    currentLine = 0;
    loaded = 0;
    changed = false;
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

void NCList::load(const NCList *other)
{
    if (other == this)
        return;
    lines = other ? other->lines : QList<nc_line_t>();
    firstLine = other ? other->firstLine : 0;
    loaded = other ? other->loaded : 0;
    currentLine = 0;
    changed = false;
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

QString NCList::cleanLine(const QByteArray &raw)
{
    const int nul = raw.indexOf('\0');
    const QByteArray kept = nul < 0 ? raw : raw.left(nul);
    return QString::fromUtf8(kept).simplified();
}

bool NCList::read(const QString &name, bool limit)
{
    fileName = name;
    lines.clear();
    loaded = 0;
    firstLine = 0;
    currentLine = 0;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 Chunk = 1 << 20;
    QByteArray buffer;
    QByteArray pending;
    bool more = true;
    while (more && !(limit && lines.size() >= MaxLines)) {
        buffer.resize(int(Chunk));
        const qint64 got =
            readHook ? readHook(&file, buffer.data(), Chunk) : file.read(buffer.data(), Chunk);
        if (got < 0) {
            qDebug() << "NCList::read(): read error in" << name;
            lines.clear();
            return false;
        }
        more = got > 0;
        buffer.resize(int(got));
        int from = 0;
        for (;;) {
            const int end = buffer.indexOf('\n', from);
            if (end < 0)
                break;
            if (limit && lines.size() >= MaxLines)
                break;
            nc_line_t line;
            line.index = lines.size();
            if (pending.isEmpty()) {
                line.text =
                    cleanLine(QByteArray::fromRawData(buffer.constData() + from, end - from));
            } else {
                pending.append(buffer.constData() + from, end - from);
                line.text = cleanLine(pending);
                pending.clear();
            }
            lines.append(line);
            from = end + 1;
        }
        if (from < buffer.size())
            pending.append(buffer.constData() + from, buffer.size() - from);
    }
    // The last line may have no line end.
    if (!pending.isEmpty() && !(limit && lines.size() >= MaxLines)) {
        nc_line_t line;
        line.index = lines.size();
        line.text = cleanLine(pending);
        lines.append(line);
    }
    changed = false;
    loaded = 1;
    return true;
}

int NCList::save(const QString &name)
{
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "WritePrg: Cannot write to file:" << name;
        return 0;
    }
    QByteArray out;
    const int total = count();
    for (int n = 0; n < total; ++n) {
        out += text(n).toUtf8();
        out += '\n';
    }
    const qint64 wrote = writeHook ? writeHook(&file, out) : file.write(out);
    if (wrote != out.size() || !file.commit()) {
        file.cancelWriting();
        qDebug() << "WritePrg: Cannot write to file:" << name;
        return 0;
    }
    return lines.size();
}

void NCList::insert(const QString &text, int index)
{
    if (index < 0 || index > count()) {
        qDebug() << "NCList::insert(): wrong index:" << index << " / " << count();
        return;
    }
    const int at = index - firstLine;
    if (at < 0) {
        qDebug() << "NCList::insert(): wrong index:" << index << " / " << count();
        return;
    }
    nc_line_t line;
    line.index = index;
    line.text = text;
    lines.insert(at, line);
    for (int i = at + 1; i < lines.size(); ++i)
        lines[i].index = firstLine + i;
}

void NCList::modify(const QString &text, int index)
{
    nc_line_t *line = entry(index);
    if (!line) {
        qDebug() << "NCList::modufy(): wrong index:" << index << " / " << count();
        return;
    }
    line->text = text;
}

bool NCList::removeCurrent()
{
    const int at = currentLine - firstLine;
    if (at < 0 || at >= lines.size())
        return false;
    const bool hadText = !lines.at(at).text.isEmpty();
    lines.removeAt(at);
    changed = true;
    return hadText;
}

void NCList::changeCurrentLine(const QString &text, bool edit)
{
    qDebug() << "NCList::changeCurrentLine(QString line,bool edit)" << text
             << (edit ? "true" : "false");
    const int at = currentLine - firstLine;
    if (at < 0 || at >= lines.size())
        return;
    changed = true;
    const int number = lines.at(at).index;
    if (edit) {
        lines[at].text = text;
    } else {
        nc_line_t line;
        line.index = number;
        line.text = text;
        lines.insert(at, line);
    }
    currentLine = number;
    for (int i = at; i < lines.size(); ++i)
        lines[i].index = number + (i - at);
}

void NCList::moveSelect(int d)
{
    qDebug() << "NCList::moveSelect(int d)" << d;
    currentLine = qMax(0, currentLine + d);
    const int at = currentLine - firstLine;
    if (at >= 0 && at < lines.size())
        return;
    if (loaded) {
        currentLine = firstLine + qBound(0, at, qMax(0, lines.size() - 1));
        return;
    }
    qDebug() << "NCList::moveSelect: selection out of range; need to load more (" << at << ")";
}

void NCList::printList() const
{
    for (int i = 0; i < lines.size(); ++i)
        qDebug() << lines.at(i).index << "list::" << i << "::" << lines.at(i).text;
}
