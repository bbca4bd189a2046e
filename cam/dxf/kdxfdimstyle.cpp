/*
 * Fills one dimension style from its group records. Construction and reset give every variable its
 * default, then parseCode overwrites one variable per group, so a variable the entry leaves out
 * keeps its default. A record reused for another entry has to go through reset first, or values of
 * the entry before would show through.
 */
#include <cam/dxf/kdxfdimstyle.h>

#include <cam/dxf/dxfreader.h>

// The initialisers in the class give the same numbers; the call matters for dimtxsty, which has no
// initialiser and gets its default text only in reset.
KDxfDimstyle::KDxfDimstyle() : KDxfTableEntry(DimStyle)
{
    reset();
}

// Takes one group per call, in any order; when a code comes twice, the later value stays. Group
// 140 with 2.5, for example, changes dimtxt from 0.18 to 2.5 and touches nothing else. Unlike the
// parseCode of the entities it returns nothing, so the caller is not told whether a code was
// known.
void KDxfDimstyle::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    // A code has its meaning only within its record class: 40 is dimscale here but the radius in
    // KDxfCircle, and 48 is dimtm here but lineTypeScale in KDxfEntity.
    case 40:
        dimscale = reader->doubleValue();
        break;
    case 41:
        dimasz = reader->doubleValue();
        break;
    case 42:
        dimexo = reader->doubleValue();
        break;
    case 43:
        dimdli = reader->doubleValue();
        break;
    case 44:
        dimexe = reader->doubleValue();
        break;
    case 45:
        dimrnd = reader->doubleValue();
        break;
    case 46:
        dimdle = reader->doubleValue();
        break;
    case 47:
        dimtp = reader->doubleValue();
        break;
    case 48:
        dimtm = reader->doubleValue();
        break;
    case 49:
        dimfxl = reader->doubleValue();
        break;
    case 140:
        dimtxt = reader->doubleValue();
        break;
    case 141:
        dimcen = reader->doubleValue();
        break;
    case 142:
        dimtsz = reader->doubleValue();
        break;
    case 143:
        dimaltf = reader->doubleValue();
        break;
    case 144:
        dimlfac = reader->doubleValue();
        break;
    case 145:
        dimtvp = reader->doubleValue();
        break;
    case 146:
        dimtfac = reader->doubleValue();
        break;
    case 147:
        dimgap = reader->doubleValue();
        break;
    case 148:
        dimaltrnd = reader->doubleValue();
        break;
    // Whole-number variables, up to code 290. The reader call has to fit the field: intValue for
    // these, doubleValue for those above, stringValue from 340 on.
    case 71:
        dimtol = reader->intValue();
        break;
    case 72:
        dimlim = reader->intValue();
        break;
    case 73:
        dimtih = reader->intValue();
        break;
    case 74:
        dimtoh = reader->intValue();
        break;
    case 75:
        dimse1 = reader->intValue();
        break;
    case 76:
        dimse2 = reader->intValue();
        break;
    case 77:
        dimtad = reader->intValue();
        break;
    case 78:
        dimzin = reader->intValue();
        break;
    case 79:
        dimazin = reader->intValue();
        break;
    case 170:
        dimalt = reader->intValue();
        break;
    case 171:
        dimaltd = reader->intValue();
        break;
    case 172:
        dimtofl = reader->intValue();
        break;
    case 173:
        dimsah = reader->intValue();
        break;
    case 174:
        dimtix = reader->intValue();
        break;
    case 175:
        dimsoxd = reader->intValue();
        break;
    case 176:
        dimclrd = reader->intValue();
        break;
    case 177:
        dimclre = reader->intValue();
        break;
    case 178:
        dimclrt = reader->intValue();
        break;
    case 179:
        dimadec = reader->intValue();
        break;
    case 270:
        dimunit = reader->intValue();
        break;
    case 271:
        dimdec = reader->intValue();
        break;
    case 272:
        dimtdec = reader->intValue();
        break;
    case 273:
        dimaltu = reader->intValue();
        break;
    case 274:
        dimalttd = reader->intValue();
        break;
    case 275:
        dimaunit = reader->intValue();
        break;
    case 276:
        dimfrac = reader->intValue();
        break;
    case 277:
        dimlunit = reader->intValue();
        break;
    case 278:
        dimdsep = reader->intValue();
        break;
    case 279:
        dimtmove = reader->intValue();
        break;
    case 280:
        dimjust = reader->intValue();
        break;
    case 281:
        dimsd1 = reader->intValue();
        break;
    case 282:
        dimsd2 = reader->intValue();
        break;
    case 283:
        dimtolj = reader->intValue();
        break;
    case 284:
        dimtzin = reader->intValue();
        break;
    case 285:
        dimaltz = reader->intValue();
        break;
    case 286:
        dimalttz = reader->intValue();
        break;
    case 287:
        dimfit = reader->intValue();
        break;
    case 288:
        dimupt = reader->intValue();
        break;
    case 289:
        dimatfit = reader->intValue();
        break;
    case 290:
        dimfxlon = reader->intValue();
        break;
    // From here to 344 the text of the group is kept as it stands; nothing here looks it up in
    // another table.
    case 340:
        dimtxsty = reader->stringValue();
        break;
    case 341:
        dimldrblk = reader->stringValue();
        break;
    case 342:
        dimblk = reader->stringValue();
        break;
    case 343:
        dimblk1 = reader->stringValue();
        break;
    case 344:
        dimblk2 = reader->stringValue();
        break;
    // Codes 3 to 7 and 105 also take this path, as they have no field in this class.
    default:
        KDxfTableEntry::parseCode(code, reader);
        break;
    }
}

// Has to name every field: one added to the class but not here would carry its value into the next
// entry. The numbers repeat the initialisers of the class, so a changed default has to be changed
// in both places.
void KDxfDimstyle::reset()
{
    // Restores the base part, which the assignments below do not cover.
    KDxfTableEntry::reset();
    dimscale = 1.0;
    dimasz = 0.18;
    dimexo = 0.0625;
    dimdli = 0.38;
    dimexe = 0.18;
    dimrnd = 0.0;
    dimdle = 0.0;
    dimtp = 0.0;
    dimtm = 0.0;
    dimfxl = 1.0;
    dimtxt = 0.18;
    dimcen = 0.09;
    dimtsz = 0.0;
    dimaltf = 25.4;
    dimlfac = 1.0;
    dimtvp = 0.0;
    dimtfac = 1.0;
    dimgap = 0.09;
    dimaltrnd = 0.0;
    dimtol = 0;
    dimlim = 0;
    dimtih = 0;
    dimtoh = 1;
    dimse1 = 0;
    dimse2 = 0;
    dimtad = 0;
    dimzin = 0;
    dimazin = 0;
    dimalt = 0;
    dimaltd = 2;
    dimtofl = 0;
    dimsah = 0;
    dimtix = 0;
    dimsoxd = 0;
    dimclrd = 0;
    dimclre = 0;
    dimclrt = 0;
    dimadec = 0;
    dimunit = 2;
    dimdec = 4;
    dimtdec = 4;
    dimaltu = 2;
    dimalttd = 2;
    dimaunit = 0;
    dimfrac = 0;
    dimlunit = 2;
    dimdsep = 46;
    dimtmove = 0;
    dimjust = 0;
    dimsd1 = 0;
    dimsd2 = 0;
    dimtolj = 1;
    dimtzin = 0;
    dimaltz = 0;
    dimalttz = 0;
    dimfit = 3;
    dimupt = 0;
    dimatfit = 3;
    dimfxlon = 0;
    // The one string with a default text; the four after it are emptied.
    dimtxsty = QStringLiteral("Standard");
    dimldrblk.clear();
    dimblk.clear();
    dimblk1.clear();
    dimblk2.clear();
    // No case of parseCode writes these two, so reading an entry leaves them at -2.
    dimlwd = -2;
    dimlwe = -2;
}
