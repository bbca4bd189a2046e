// The command server's words that rotate and scale the job, jog the machine and drive the
// on-screen and text pendants.
#include <app/zelserver.h>

#include <machine/zelcnc.h>

#include <QDebug>
#include <cmath>

namespace
{

// One bit per axis, so a set of axes is the OR of its bits: X | Y is 3. joggedAxes and the two
// masks of JogWord hold such sets.
enum Axis : unsigned { X = 1, Y = 2, Z = 4, A = 8, B = 16, C = 32 };

// A jog word: the core object's operation, the axes it sets jogging and the axes it stops.
struct JogWord {
    const char *word;
    void (ZelCNC::*run)();
    // Each table row fills either this mask or the one below and leaves the other 0.
    unsigned starts;
    unsigned stops;
};

// Words are compared whole in cmdSetJog, so "x+" does not catch "x+y+" and the order of the rows
// is free. They must be written in lower case, because the received word is lowered before the
// search.
const JogWord JogWords[] = {
    {"x+", &ZelCNC::xplusJogStart, X, 0},
    {"x-", &ZelCNC::xminusJogStart, X, 0},
    {"y+", &ZelCNC::yplusJogStart, Y, 0},
    {"y-", &ZelCNC::yminusJogStart, Y, 0},
    {"z+", &ZelCNC::zplusJogStart, Z, 0},
    {"z-", &ZelCNC::zminusJogStart, Z, 0},
    {"a+", &ZelCNC::aplusJogStart, A, 0},
    {"a-", &ZelCNC::aminusJogStart, A, 0},
    {"b+", &ZelCNC::bplusJogStart, B, 0},
    {"b-", &ZelCNC::bminusJogStart, B, 0},
    {"c+", &ZelCNC::cplusJogStart, C, 0},
    {"c-", &ZelCNC::cminusJogStart, C, 0},
    {"x+y+", &ZelCNC::xyplusJogStart, X | Y, 0},
    {"x-y-", &ZelCNC::xyminusJogStart, X | Y, 0},
    {"x+y-", &ZelCNC::xplusyminusJogStart, X | Y, 0},
    {"x-y+", &ZelCNC::xminusyplusJogStart, X | Y, 0},
    {"xstop", &ZelCNC::xJogStop, 0, X},
    {"ystop", &ZelCNC::yJogStop, 0, Y},
    {"zstop", &ZelCNC::zJogStop, 0, Z},
    {"astop", &ZelCNC::aJogStop, 0, A},
    {"bstop", &ZelCNC::bJogStop, 0, B},
    {"cstop", &ZelCNC::cJogStop, 0, C},
    {"xystop", &ZelCNC::xyJogStop, 0, X | Y},
};

// The stops of a disconnect, one per axis.
const JogWord AxisStops[] = {
    {"xstop", &ZelCNC::xJogStop, 0, X}, {"ystop", &ZelCNC::yJogStop, 0, Y},
    {"zstop", &ZelCNC::zJogStop, 0, Z}, {"astop", &ZelCNC::aJogStop, 0, A},
    {"bstop", &ZelCNC::bJogStop, 0, B}, {"cstop", &ZelCNC::cJogStop, 0, C},
};

} // namespace

// Takes degrees. A leading "++" sends them to parseAndRotatePlus, a leading "EXP" to the core
// object in radians, and a bare number goes to parseAndRotate. "EXP90" leaves "90" and calls the
// core with about 1.5708.
void ZelServer::cmdSetRotationAngle(const QString &rest)
{
    QString text = cleaned(rest);
    enum { Plain, Reload, Core } form = Plain;
    if (text.startsWith(QLatin1String("++"))) {
        form = Reload;
        text.remove(0, 2);
    } else if (text.startsWith(QLatin1String("EXP"))) {
        form = Core;
        text.remove(0, 3);
    }
    double angle = 0;
    // Not a number, or one whose turn in radians overflows: nothing turns, not even by 0.
    if (!readReal(text, angle) || !std::isfinite(angle * M_PI / 180.0)) {
        reply((form == Core ? "Incorrect format for SetRotationAngleEXP:"
                            : "Incorrect format for SetRotationAngle:") +
              text.toLatin1() + "\r\n");
        return;
    }
    // The angle is echoed before the turn is made, so this line precedes anything the turn itself
    // may send.
    reply(QString::asprintf("%9.5f\r\n", angle).toLatin1());
    if (form == Reload)
        parseAndRotatePlus(angle);
    else if (form == Core)
        m_core->parseAndRotate(angle * M_PI / 180.0);
    else
        parseAndRotate(angle);
}

// With "++" the factor is only stored; without it a turn by 0 follows at once. The limits apply to
// the magnitude, so a negative factor within them is accepted.
void ZelServer::cmdSetScale(const QString &rest)
{
    QString text = cleaned(rest);
    const bool keep = text.startsWith(QLatin1String("++"));
    if (keep)
        text.remove(0, 2);
    double factor = 0;
    // A scale of 0 would draw the whole job into one point; one far from 1 overflows the
    // job's coordinates or loses them in rounding.
    if (!readReal(text, factor) || std::fabs(factor) < MinScale || std::fabs(factor) > MaxScale) {
        reply("Incorrect format for SetScale:" + text.toLatin1() + "\r\n");
        return;
    }
    reply(QString::asprintf("%9.5f\r\n", factor).toLatin1());
    // Stored first, since the call below is given only an angle and not the factor.
    transform.scale = factor;
    if (!keep)
        parseAndRotatePlus(0);
}

void ZelServer::cmdSetJog(const QString &rest)
{
    const QString word = cleaned(rest).toLower();
    for (const JogWord &jog : JogWords) {
        if (word == QLatin1String(jog.word)) {
            (m_core->*(jog.run))();
            // Example: "x+y+" makes joggedAxes 3, then "xstop" gives 3 & ~1 = 2, so stopJogs would
            // still stop Y.
            joggedAxes = (joggedAxes | jog.starts) & ~jog.stops;
            reply("OK\r\n");
            return;
        }
    }
    qDebug().noquote() << "ZelServer: Unknown Jog cmd received:" << lineText;
    reply(">>Unknown Jog Cmd:" + rest.toLatin1() + "\r\n");
}

// Sends a stop only to axes whose bit is set, so an axis that no jog word of this server started
// is left alone.
void ZelServer::stopJogs()
{
    if (!m_core || joggedAxes == 0)
        return;
    qDebug().noquote() << "ZelCNC-Server: jogs of the gone client stopped, axes" << joggedAxes;
    // A diagonal start is ended by single stops: joggedAxes 3 runs xJogStop and then yJogStop.
    for (const JogWord &stop : AxisStops) {
        if (joggedAxes & stop.stops)
            (m_core->*(stop.run))();
    }
    joggedAxes = 0;
}

void ZelServer::cmdSetPendant(const QString &rest)
{
    m_core->parsePendantData(rest);
    replyOk();
}

void ZelServer::cmdPendantWidgetShow(const QString &)
{
    m_core->showPendant();
    reply("OK\r\n");
}

void ZelServer::cmdPendantWidgetHide(const QString &)
{
    m_core->hidePendant();
    reply("OK\r\n");
}

// Answers 1 for hidden and 0 for shown.
void ZelServer::cmdPendantWidgetHidden(const QString &)
{
    reply(QString::asprintf("PendantWidget: %d\r\n", m_core->pendantWidgetHidden() ? 1 : 0)
              .toLatin1());
}

void ZelServer::cmdPendantWidget(const QString &)
{
    reply("Error: Unknown PendantWidget command.\r\n");
}
