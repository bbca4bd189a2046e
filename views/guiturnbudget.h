#pragma once

#include <QtGlobal>
#include <functional>

// The GUI thread's time in one turn of its event loop, shared by the views that work in
// slices: the 2D view's conversion and drawing steps, the preview's render passes and frame
// slices. Several of their timers can fall due in the same turn; each slice asks for its time
// here and gets its own step cut to what is left of the turn, so that the slices of one turn
// together keep the window answering. A turn starts with the first slice after the event
// dispatcher wakes or is about to wait; the time the dispatcher waits is never counted.
//
// The budget applies once the application has installed it on the GUI thread; before that
// every slice gets its own step, as when it runs outside an event loop.
class GuiTurnBudget
{
public:
    // The slices of one turn together, after which each slice gets MinSliceMs.
    static constexpr qint64 TurnMs = 20;
    // What a slice gets however much of the turn is spent, so that every slice moves on.
    static constexpr qint64 MinSliceMs = 2;

    // Watches the calling thread's event dispatcher from now on (the GUI thread at start).
    static void install();
    static bool installed();
    // The time a slice starting now may take: `stepMs`, cut to what is left of the turn,
    // never below MinSliceMs (nor above `stepMs`).
    static qint64 sliceMs(qint64 stepMs);
    // The dispatcher woke or is about to wait: the next slice opens a new turn.
    static void endTurn();

    // The budget on or off (off when the application ends); tests: the clock in milliseconds,
    // a monotonic one by default.
    static void setEnabled(bool enabled);
    static void setClock(std::function<qint64()> clock);
};
