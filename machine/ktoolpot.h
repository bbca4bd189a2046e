#pragma once

#include <QList>
#include <QString>

struct KTool;
class KToolManager;
struct tool_pot_t;

// KToolPot: one pot of the automatic tool changer. A plain record owned by its KToolManager,
// which keeps the pots in a list whose position is `potIndex` (0-based; the operator sees pot
// numbers from 1). The pot's tool is the tool table entry whose pot index equals the pot's
// (tool n sits in pot n - 1); lengths, radius and diameters live there. GUI thread.
class KToolPot
{
public:
    // A pot built from what the tool changer reader hands over, at position `index`.
    KToolPot(KToolManager *manager, const tool_pot_t &pot, int index);

    // Pot position (holder position of the changer), machine units.
    double x = 0;
    double y = 0;
    double z = 0;
    // Number of the tool held in the pot.
    int tool = 1;
    // Lengths recorded for the pot's tool, oldest first, machine units; not kept in the
    // profile.
    QList<double> lengths;
    // Maximum work time of the tool, s.
    int maxTime = 100;
    bool broken = false;
    // Position of `tip` in the manager's tip names, -1 for none yet.
    int tipIndex = -1;
    QString tip;
    QString toolId;
    QString material;
    // The tool diameter as typed.
    QString diameter;
    // The radius correction text last set or read through the pot.
    QString radiusCorrection;
    // Accumulated work time, s.
    double workTime = 0;
    int potIndex = 0;

    // The first tool table entry (tool 0 upward) of this pot, its number in `tool`; null (and
    // `tool` unchanged) when none.
    KTool *getTool4Pot(int &tool) const;

    void setToolId(const QString &text);
    // The diameter text; a number also becomes the tool's information diameter.
    void setDiameterInfo(const QString &text);
    // The radius correction text; a number also becomes the tool's radius.
    void setRadiusCorrection(const QString &text);
    // The tool's radius as text (also kept as `radiusCorrection`); empty without a tool.
    QString getRadiusCorrection();
    // A number becomes the tool's radius rounding; the pot itself keeps nothing.
    void setRadiusRounding(const QString &text);
    QString getRadiusRounding() const;
    // The tool's Z length (0, or empty, without a tool); the text with four decimals.
    double toolLength() const;
    QString toolLengthS() const;
    // Records `len` (machine units) for the pot's tool and gives it to the tool: a length that
    // differs from the last recorded one by more than 1e-6 (or the first) joins the history.
    void setToolLength(double len);
    void addWorkTime(double s);
    // Work time and its G-variable 6120 + 10 * potIndex to 0.
    void clearWorkTime();

private:
    // A number in `text` goes to the pot's tool through `set`, then the tools are saved;
    // nothing without a tool or a number.
    void giveTool(const QString &text, void (*set)(KTool &, double));

    KToolManager *m_manager;
};
