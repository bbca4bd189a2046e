/*
 * Declares the variables of one dimension style as public fields with their defaults, filled by
 * parseCode and restored by reset. The number beside a field is the group code that sets it and
 * matches a case in the switch of parseCode. A new variable needs its field, its case and its line
 * in reset.
 */
#pragma once

#include <cam/dxf/kdxftableentry.h>

// KDxfDimstyle: an entry of the DIMSTYLE table, one field per dimension variable, named after
// it, with its group code. Codes 3 to 7 and 105 are not kept.
class KDxfDimstyle : public KDxfTableEntry
{
public:
    // Goes through reset, which also gives dimtxsty its default text.
    KDxfDimstyle();

    // Puts one group into its field; codes not listed below go to the base class.
    void parseCode(int code, dxfReader *reader);
    // To be called before the record takes another entry, since parseCode overwrites only what the
    // file gives.
    void reset();

    double dimscale = 1.0;  // 40
    double dimasz = 0.18;   // 41
    double dimexo = 0.0625; // 42
    double dimdli = 0.38;   // 43
    double dimexe = 0.18;   // 44
    double dimrnd = 0.0;    // 45
    double dimdle = 0.0;    // 46
    double dimtp = 0.0;     // 47
    double dimtm = 0.0;     // 48
    double dimfxl = 1.0;    // 49
    double dimtxt = 0.18;   // 140
    double dimcen = 0.09;   // 141
    double dimtsz = 0.0;    // 142
    double dimaltf = 25.4;  // 143
    double dimlfac = 1.0;   // 144
    double dimtvp = 0.0;    // 145
    double dimtfac = 1.0;   // 146
    double dimgap = 0.09;   // 147
    double dimaltrnd = 0.0; // 148
    // Switches and whole-number choices alike are ints, stored as read.
    int dimtol = 0;         // 71
    int dimlim = 0;         // 72
    int dimtih = 0;         // 73
    int dimtoh = 1;         // 74
    int dimse1 = 0;         // 75
    int dimse2 = 0;         // 76
    int dimtad = 0;         // 77
    int dimzin = 0;         // 78
    int dimazin = 0;        // 79
    int dimalt = 0;         // 170
    int dimaltd = 2;        // 171
    int dimtofl = 0;        // 172
    int dimsah = 0;         // 173
    int dimtix = 0;         // 174
    int dimsoxd = 0;        // 175
    int dimclrd = 0;        // 176
    int dimclre = 0;        // 177
    int dimclrt = 0;        // 178
    int dimadec = 0;        // 179
    int dimunit = 2;        // 270
    int dimdec = 4;         // 271
    int dimtdec = 4;        // 272
    int dimaltu = 2;        // 273
    int dimalttd = 2;       // 274
    int dimaunit = 0;       // 275
    int dimfrac = 0;        // 276
    int dimlunit = 2;       // 277
    int dimdsep = 46;       // 278
    int dimtmove = 0;       // 279
    int dimjust = 0;        // 280
    int dimsd1 = 0;         // 281
    int dimsd2 = 0;         // 282
    int dimtolj = 1;        // 283
    int dimtzin = 0;        // 284
    int dimaltz = 0;        // 285
    int dimalttz = 0;       // 286
    int dimfit = 3;         // 287
    int dimupt = 0;         // 288
    int dimatfit = 3;       // 289
    int dimfxlon = 0;       // 290
    // The strings have no initialiser; their defaults come from reset alone.
    QString dimtxsty;       // 340
    QString dimldrblk;      // 341
    QString dimblk;         // 342
    QString dimblk1;        // 343
    QString dimblk2;        // 344
    // The weights of the dimension and extension lines, not read from the file.
    int dimlwd = -2;
    int dimlwe = -2;
};
