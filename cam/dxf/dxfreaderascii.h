#pragma once

#include <cam/dxf/dxfreader.h>

// dxfReaderAscii: the text form of a DXF drawing, one code line and then one value line, each
// up to the next line feed (a carriage return before it does no harm; a last line may end
// with the data). Codes are read as C's atoi does, strings decoded as UTF-8 and simplified,
// integers converted strictly as decimal ("3.0" stores 0), doubles with a point as the decimal
// separator. A group code outside every known range is read as a string.
class dxfReaderAscii : public dxfReader
{
public:
    explicit dxfReaderAscii(QIODevice *stream);

    bool readCode(int *code) override;
    bool readString(QString *text) override;
    bool readString() override;
    bool readInt16() override;
    bool readInt32() override;
    bool readInt64() override;
    bool readDouble() override;
    bool readBool() override;

private:
    // One line converted strictly as a decimal integer into the integer field (0 when it is
    // none).
    bool readDecimal();
};
