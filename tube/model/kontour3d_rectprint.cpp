#include <tube/model/kontour3d.h>

// The rectangular tube and beam contour programs. Their writing is still to come: each keeps
// the print record and writes nothing, and the two bevel writers answer that they wrote none.

bool Kontour3d::addEndRectBevel(QStringList &, part3d_print_data_t *data, double &, double &,
                                int)
{
    printData = data;
    return false;
}

void Kontour3d::printRectContourForPlasma(QStringList &, part3d_print_data_t *data, double &,
                                          bool)
{
    printData = data;
}

bool Kontour3d::checkPlainBevel(KLead3 *, QStringList &, part3d_print_data_t *data, double &,
                                double &)
{
    printData = data;
    return false;
}

void Kontour3d::printHBeamCutoutForPlasma(QStringList &, part3d_print_data_t *data, double &)
{
    printData = data;
}

void Kontour3d::printHBeamSideEndForPlasma(QStringList &, part3d_print_data_t *data, double &,
                                           int, bool)
{
    printData = data;
}

void Kontour3d::printHBeamTopEndForPlasma(QStringList &, part3d_print_data_t *data, double &)
{
    printData = data;
}

void Kontour3d::printABeamTopEndForPlasma(QStringList &, part3d_print_data_t *data, double &)
{
    printData = data;
}
