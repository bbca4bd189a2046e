#pragma once

#include <cam/dxf/kdxfcoord.h>
#include <cam/dxf/kdxfvariant.h>

#include <QString>

#include <map>
#include <memory>

class dxfReader;

// KDxfHeader: the variables of a drawing's HEADER section, one value per name ("$" included),
// ordered by name. A group 9 starts a variable and the value groups after it give its kind and
// value; a value group before the first 9 is ignored. A variable named twice keeps the second
// value. A typed read consumes the variable, whether its kind matched or not.
class KDxfHeader
{
public:
    KDxfHeader() = default;
    KDxfHeader(const KDxfHeader &) = delete;
    KDxfHeader &operator=(const KDxfHeader &) = delete;

    // The record the reader holds, with its group code.
    void parseCode(int code, dxfReader *reader);

    // The variable's value into *out when it is of that kind; false when it is absent or of
    // another kind. A variable found is removed either way.
    bool getDouble(const QString &name, double *out);
    bool getInt(const QString &name, int *out);
    bool getStr(const QString &name, QString *out);
    bool getCoord(const QString &name, KDxfCoord *out);

    // A variable of that kind and code stored under the name (replacing one stored there),
    // which then takes the value groups that follow.
    void addDouble(const QString &name, double value, int code);
    void addInt(const QString &name, int value, int code);
    void addCoord(const QString &name, const KDxfCoord &value, int code);
    void addStr(const QString &name, const QString &value, int code);

    // The variable stored under the name, null when there is none; the store keeps it.
    const KDxfVariant *variable(const QString &name) const;
    int variableCount() const { return int(m_variables.size()); }

private:
    // A fresh variable of kind none under the name, the current one from now on.
    KDxfVariant *startVariable(const QString &name);
    // The variable under the name taken out of the store, null when there is none.
    std::unique_ptr<KDxfVariant> take(const QString &name);

    std::map<QString, std::unique_ptr<KDxfVariant>> m_variables;
    QString m_name;
    KDxfVariant *m_current = nullptr;
    // The drawing format's version: below 5 the variable "$DIMUNIT" is read as "$DIMLUNIT".
    // Nothing sets it from the file yet ("$ACADVER" is only stored).
    int m_version = 7;
};
