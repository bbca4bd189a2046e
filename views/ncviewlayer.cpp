/*
 * Loads a layer's cursor image, steps through its highlighted numbers and drops its messages. The
 * number cursor persists between calls, so clearView() must come before a new pass from the start.
 */
#include <views/ncviewlayer.h>

#include <QDebug>
#include <algorithm>
#include <QFile>

NCViewLayer::NCViewLayer(int layerType) : type(layerType) {}

NCViewLayer::NCViewLayer(int layerType, const QString &file) : type(layerType)
{
    if (QFile::exists(file))
        pixmap.load(file);
    else
        qWarning() << "Cursor bitmap file:" << file << "does not exists!";
}

void NCViewLayer::clearView()
{
    drawn = 0;
    numberCursor = 0;
}

// With numbers [5, 9], n = 5 returns 1, n = 7 returns -1 with the cursor still on 9, and n = 9
// returns 2 and rewinds.
int NCViewLayer::highNum(int n)
{
    if (numbers.isEmpty())
        return -2;
    if (numberCursor < 0 || numberCursor >= numbers.size())
        numberCursor = 0;
    const int at = numbers.at(numberCursor);
    if (at > n)
        return -1;
    ++numberCursor;
    const bool end = numberCursor >= numbers.size();
    if (end)
        numberCursor = 0;
    if (at == n)
        return end ? 2 : 1;
    return end ? -2 : -1;
}

bool NCViewLayer::removeMessage(int id)
{
    const int before = messages.size();
    messages.erase(std::remove_if(messages.begin(), messages.end(),
                                  [id](const NCMessage &m) { return m.id == id; }),
                   messages.end());
    const bool removed = messages.size() != before;
    if (removed)
        valid = false;
    return removed;
}
