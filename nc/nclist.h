#pragma once

#include <nc/nc_line_t.h>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The text lines of a program as the parser reads them, numbered from 0. A list may hold only
// the lines from `firstLine` on (the lines before it are not in memory); every line number
// outside the held lines reads as the empty text. Owned by whoever made it; used on one thread
// at a time.
class NCList : public QObject
{
    Q_OBJECT

public:
    NCList() = default;
    ~NCList() override = default;

    // Replaces the lines by `lines`, numbered in order from 0, with no offset.
    void load(const QStringList *lines);
    // Replaces the lines by those of the file `name`, numbered from 0, each cut to
    // MaxLineLength characters; with `limit` it stops after MaxLines lines. False, with the
    // list empty, when the file cannot be read.
    bool read(const QString &name, bool limit);
    static constexpr int MaxLineLength = 510;
    static constexpr int MaxLines = 32000;

    // The offset plus the lines held: one more than the last line number.
    int count() const { return firstLine + lines.size(); }
    // The text of line i; the empty text outside the held lines.
    const QString &text(int i) const;
    // The held entry of line i, or null outside the held lines.
    nc_line_t *entry(int i);
    const nc_line_t *entry(int i) const;

    QList<nc_line_t> lines;
    int firstLine = 0;

private:
    const QString m_empty;
};
