#include <tube/model/kpart3d.h>

#include <core/tubesettings.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubeworkzero.h>

void KPart3d::generateGCode(QStringList &lines, double &a, double &b, double x)
{
    qCDebug(lcTube) << "KPart3d::generateGCode()" << lines.size() << a << b << x;
    printData.tubeType = tubeType;
    const int chuck = cad3d_settings.tube_chuck_position;
    if (chuck == 1)
        printData.xOffset = x - minX;
    else if (chuck == 2)
        printData.xOffset = x - minX + maxX;

    // The writers bevel, shift, reorder and split the contours they write; they do so on a
    // copy, so that writing the part again, or at the next place along the stock, starts from
    // the part as it was made.
    KPart3d work(this);
    work.writeProgram(lines, a, b);
}

void KPart3d::restoreZeroAfter(QStringList &lines, int from)
{
    for (int i = from; i < lines.size(); ++i) {
        if (TubeWorkZero::setsZ(lines.at(i))) {
            lines.append(TubeWorkZero::restoreLine());
            return;
        }
    }
}

void KPart3d::writeProgram(QStringList &lines, double &a, double &b)
{
    const int kind = tubeType;
    if (kind != 0 && kind != 1 && kind != 3 && kind != 4 && kind != 6) {
        qCDebug(lcTube) << "GENERATE_TUBE_PLASMA::UNKNOWN_TUBE" << kind;
        return;
    }
    if (kind == 0)
        setBevel();
    const int chuck = cad3d_settings.tube_chuck_position;
    if (chuck != 1 && chuck != 2)
        return;
    const bool fromLeft = chuck == 1;
    part3d_print_data_t *data = &printData;
    Kontour3d *left = leftEnd();
    Kontour3d *right = rightEnd();
    // The cutouts from the chuck's far side: reversed for chuck 1, as stored for chuck 2.
    // Each contour that set Z on the material gives the operator's Z zero back at its end.
    auto eachCutout = [this, fromLeft, &lines](const std::function<void(Kontour3d &)> &write) {
        const int n = cutoutContours.size();
        for (int i = 0; i < n; ++i) {
            const int from = lines.size();
            write(cutoutContours[fromLeft ? n - 1 - i : i]);
            restoreZeroAfter(lines, from);
        }
    };

    if (kind == 0) {
        if (cad3d_settings.AxisB != 0)
            makeRoundMitterAngle();
        auto writeEnd = [&](Kontour3d *end, int side) {
            const int from = lines.size();
            end->addEndRoundBevelAngle(data, side);
            end->printRoundContourForPlasma(lines, data, a);
            restoreZeroAfter(lines, from);
        };
        writeEnd(fromLeft ? left : right, fromLeft ? 1 : 0);
        eachCutout([&](Kontour3d &cutout) {
            if (!fromLeft && cutout.config.motionStrategy != 0) {
                if (cutout.surface == 0)
                    cutout.printRoundNRCutoutForPlasma(lines, data, a);
                return;
            }
            if (!fromLeft && cutout.config.contourBase != cutout.surface)
                return;
            cutout.addRoundBevelAngle(data);
            cutout.printRoundCutoutForPlasma(lines, data, a);
        });
        writeEnd(fromLeft ? right : left, fromLeft ? 0 : 1);
        return;
    }

    if (kind == 1) {
        auto writeEnd = [&](Kontour3d *end, int side) {
            const int from = lines.size();
            end->checkRectEndCCW(side);
            if (side == 1)
                end->sortRectRightFirst();
            else
                end->sortRectLeftFirst();
            if (!end->addEndRectBevel(lines, data, a, b, side))
                end->printRectContourForPlasma(lines, data, a, true);
            restoreZeroAfter(lines, from);
        };
        writeEnd(fromLeft ? left : right, fromLeft ? 1 : 0);
        eachCutout([&](Kontour3d &cutout) {
            cutout.checkRectCCW();
            if (!cutout.checkPlainBevel(nullptr, lines, data, a, b))
                cutout.printRectContourForPlasma(lines, data, a, false);
        });
        writeEnd(fromLeft ? right : left, fromLeft ? 0 : 1);
        return;
    }

    // Beams: the end pieces face by face, the side faces first, then the top; an angle has no
    // second side face.
    auto writeEnd = [&](Kontour3d *pieces) {
        int from = lines.size();
        pieces[0].printHBeamSideEndForPlasma(lines, data, a, 0, false);
        restoreZeroAfter(lines, from);
        if (kind != 4) {
            from = lines.size();
            pieces[1].printHBeamSideEndForPlasma(lines, data, a, 0, false);
            restoreZeroAfter(lines, from);
        }
        from = lines.size();
        if (kind == 6)
            pieces[2].printHBeamTopEndForPlasma(lines, data, a);
        else
            pieces[2].printABeamTopEndForPlasma(lines, data, a);
        restoreZeroAfter(lines, from);
    };
    writeEnd(fromLeft ? leftFaceEnds : rightFaceEnds);
    eachCutout([&](Kontour3d &cutout) {
        if (cutout.surface >= 2 && cutout.surface <= 4)
            cutout.printHBeamCutoutForPlasma(lines, data, a);
    });
    writeEnd(fromLeft ? rightFaceEnds : leftFaceEnds);
}
