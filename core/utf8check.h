#pragma once

#include <QtGlobal>

// Checks bytes for valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) as
// they come in pieces: a sequence may cross from one piece to the next. Used by the readers of
// profile XML and of job files to tell UTF-8 from Latin-1.
class Utf8Check
{
public:
    void add(const char *data, qint64 size);
    // Every byte so far is valid and no sequence is left unfinished.
    bool valid() const { return m_valid && m_need == 0; }
    // An invalid byte has been seen: nothing further can make the text valid.
    bool failed() const { return !m_valid; }

private:
    bool m_valid = true;
    int m_need = 0;     // continuation bytes still to come
    uchar m_low = 0x80; // range of the next continuation byte
    uchar m_high = 0xbf;
};
