#pragma once

#include <nc/ccmdnode.h>

// An address letter met inside a macro expression (X#1, F[#7], ,R5): stores the popped value
// as a word of the parser's current block. Made by the tokeniser for one expression and taken
// from the parser's node pool.
class C_GParam : public CCmdNode
{
public:
    C_GParam(const char *name_, int priority_ = 5);

    int Exec(CProgram *program) override;
    // Renames a pooled node: `letterName` is the one-character name of the letter.
    void setLetter(const QString &letterName);
};
