#pragma once

struct SubroutineBody;

// One call frame of a running subroutine: where a repeat jumps back to, what the caller's
// target held, the passes left, the transformation of ESSI moves inside the body (radians and
// a factor) and the numbered variables that G65 arguments overwrote with their old values.
struct SubroutineHeader {
    static constexpr int MaxSaved = 32;

    int start = 0;
    int returnLine = 0;
    int id = 0;
    int repeat = 0;
    double rotation = 0.0;
    double scale = 1.0;
    double savedValues[MaxSaved] = {};
    int savedIndexes[MaxSaved] = {};
    int savedCount = 0;
    // The body in StaticSubroutines when the called body is static, else null; not owned.
    SubroutineBody *staticBody = nullptr;

    // One pass of the body ended: the passes left.
    int subExit() { return --repeat; }
};
