#pragma once

#include <core/profile_name_t.h>

#include <QByteArray>
#include <QList>

// SupportProfileList: the support server's list file "--list--", one archive name per line
// ("\n" between lines): the profile name, "_", the controller identifier, "_", the storing time
// and ".prf". Stateless; any thread.
class SupportProfileList
{
public:
    // The archive name after the profile name, without ".prf": "_", 16 characters, "_", 16.
    static constexpr int SuffixLength = 34;

    // The entries of `bytes` (read up to the first zero byte as UTF-8), in order: every line
    // ending with ".prf" with each ".prf" taken out of it, its last 34 characters split into
    // identifier and date and the rest its profile name; other lines are no archives.
    static QList<profile_name_t> parse(const QByteArray &bytes);
};
