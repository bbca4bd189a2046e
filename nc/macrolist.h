#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

// The macros of the active profile: every file of the profile's "macros" folder, held in memory
// by its file name so that the G-code parser finds the macro of an M or T word without touching
// the disk. Built with the profile; whoever writes macro files calls reloadMacros() afterwards.
//
// A parse may run on the job thread while a reload runs on the GUI thread. The list takes its
// own lock, and a parse takes its texts with macroText(), a copy that shares the lines: a
// reload drops the list's own texts but never those a running parse still holds.
class MacroList : public QObject
{
public:
    explicit MacroList(QObject *parent);
    ~MacroList() override;

    // The lines of the macro named by the letter and the number with at least two digits
    // ("M03"), or else the plain number ("M3"), whichever comes first in the list; null when
    // there is none. Valid until the next reload; not owned by the caller.
    const QStringList *findMacro(char letter, int number) const;
    const QStringList *findMacro(const QString &name) const;
    // The lines findMacro(letter, number) gives, as a copy that outlives a reload; empty when
    // there is none.
    QStringList macroText(char letter, int number) const;
    // Stores a copy of `lines` under `name`: at the same position when the name exists,
    // else appended.
    void replaceMacro(const QString &name, const QStringList *lines);
    // Reads the folder again and tells the operator how long it took.
    void reloadMacros();

    // The macros folder of the active profile.
    static QString macroFolder();

private:
    int indexOf(char letter, int number) const;
    void clearTexts();
    void readFolder();

    mutable QMutex m_mutex;
    QStringList macroNames;
    QList<QStringList *> macroTexts;
};
