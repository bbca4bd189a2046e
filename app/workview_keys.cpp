// The work screen's keyboard: the Shift and Control flags, the key counters of the PLC, the
// profile's hot keys, the screenshot series, the 2D view's zoom and pan, the job and profile
// keys, the file dialogs and the jog keys with their releases.
#include <app/workview.h>

#include <app/quitapplication.h>
#include <app/textentryfocus.h>
#include <machine/zelcnc.h>
#include <screen/ncviewbase.h>

#include <QDebug>
#include <QKeyEvent>
#include <QTimer>

namespace
{

// The G-variables that count the presses of Space, Escape, Return and the keypad's Enter.
const int SpaceCounter = 8786;
const int EscapeCounter = 8788;
const int ReturnCounter = 8787;
const int EnterCounter = 8785;
// The zoom of the digit keys 1 (out) and 3 (in), and the pan step of 2, 4, 6 and 8 (pixels).
const double ZoomOutStep = 0.9;
// The reciprocal of 0.9, so that one press of 3 undoes one press of 1: 0.9 x 1.1111 = 1.
const double ZoomInStep = 1.1111111111111112;
const double PanStep = 10;

// Return and the keypad's Enter are different keys in Qt and count separately. 0 stands for "no
// counter", so it can never serve as a counter's number.
int counterOf(int key)
{
    switch (key) {
    case Qt::Key_Space:
        return SpaceCounter;
    case Qt::Key_Escape:
        return EscapeCounter;
    case Qt::Key_Return:
        return ReturnCounter;
    case Qt::Key_Enter:
        return EnterCounter;
    default:
        return 0;
    }
}

} // namespace

bool WorkView::hotKeys(QKeyEvent *event)
{
    ZelCNC *cnc = zelCore();
    if (!cnc)
        return false;
    // A press the profile's hot keys took goes no further: Right bound to X+ would jog twice,
    // G bound to "player-stop" would start the job it has just stopped.
    if (cnc->checkHotKeys(event))
        return true;
    // Qt marks keypad keys with a modifier of their own. It is masked out, so that exact
    // comparisons such as Ctrl alone hold for them too.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // F10 without Shift, Control or Alt is taken here and does nothing. Alt+F10 has to pass, as
    // pressKey() quits on it.
    if (event->key() == Qt::Key_F10 &&
        !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return true;
    if (event->key() == Qt::Key_T && mods == Qt::ControlModifier) {
        cnc->setPlayerFakeMoving();
        return true;
    }
    return false;
}

// The order matters: modifier flags first, then the keyboard lock, the counters, the profile's hot
// keys, the screenshot key, and the built-in keys last. A step that takes the key ends the
// handling.
void WorkView::keyPressEvent(QKeyEvent *event)
{
    if (!isVisible()) {
        event->ignore();
        return;
    }
    ZelCNC *cnc = zelCore();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!cnc)
        return;
    // Set before the lock is checked, so the flags follow Shift and Control even with the keyboard
    // disabled.
    cnc->shiftKeyHeld = mods & Qt::ShiftModifier;
    cnc->ctrlKeyHeld = mods & Qt::ControlModifier;
    // The event is accepted although nothing is done with it, so that it does not travel on to the
    // parent widgets.
    if (cnc->xml_cfg.disable_keyboard) {
        event->accept();
        return;
    }
    // Counted before the hot keys are asked, so a press of Space counts even when the profile
    // binds Space. A counter at 4 goes to 5; auto-repeated presses count as well.
    if (event->type() == QEvent::KeyPress) {
        if (const int counter = counterOf(event->key()))
            cnc->setGVariable(counter, cnc->getIVariable(counter) + 1);
    }
    if (hotKeys(event)) {
        event->accept();
        return;
    }
    if (event->type() != QEvent::KeyPress)
        return;
    // Shift alone starts the series. F12 in any other combination stops it.
    if (event->key() == Qt::Key_F12) {
        if (mods == Qt::ShiftModifier)
            m_screenshotTimer->start();
        else
            m_screenshotTimer->stop();
        qDebug() << "Shift+F12 event.";
        return;
    }
    pressKey(event, mods);
}

// The built-in keys, for a press nobody took before. keyPressEvent() has already checked the core
// object, so it is used here without a test; the 2D view may be missing and is tested.
void WorkView::pressKey(QKeyEvent *event, Qt::KeyboardModifiers mods)
{
    ZelCNC *cnc = zelCore();
    NCViewBase *view = ncView();
    // The operator types into a text entry: the start, program point, reset and jog keys are
    // the entry's.
    const bool typing = textEntryFocused();
    const bool repeat = event->isAutoRepeat();
    // One start per physical press: auto-repeat would otherwise send it again and again while the
    // key is held. The stop comes from keyReleaseEvent().
    const auto jog = [&](int n) {
        if (!repeat && !typing)
            cnc->jogHotkey(n);
    };
    const auto zoom = [&](double factor) {
        if (!view)
            return;
        // With the flag set, the zoom is centred on the machine's position, which has to be given
        // to the view before the scale changes.
        if (cnc->zoomCenterFlag) {
            const ZelXPoint p = cnc->position();
            view->setZoomCentre(p.x, p.y);
        }
        view->setScale(factor, true);
    };
    const auto pan = [&](double dx, double dy) {
        if (view)
            view->moveScene(dx, dy);
    };

    switch (event->key()) {
    case Qt::Key_1:
        zoom(ZoomOutStep);
        break;
    case Qt::Key_3:
        zoom(ZoomInStep);
        break;
    case Qt::Key_2:
        pan(0, PanStep);
        break;
    // The scene is shifted against the key's side of the keypad: 4, on the left, passes +10 in x
    // and 6 passes -10, so the view seems to travel towards the key.
    case Qt::Key_4:
        pan(PanStep, 0);
        break;
    case Qt::Key_6:
        pan(-PanStep, 0);
        break;
    case Qt::Key_8:
        pan(0, -PanStep);
        break;
    case Qt::Key_5:
        if (view)
            view->fitToViewRefresh();
        break;
    case Qt::Key_A:
        // The reset also needs a work status of 0, so a running job cannot be reset by this key.
        if (!typing && cnc->workStatus() == 0)
            cnc->resetProgramState(true);
        break;
    case Qt::Key_E:
        if (!typing)
            cnc->moveProgramToPoint();
        break;
    case Qt::Key_G:
        if (!typing)
            cnc->goProgram(0);
        break;
    case Qt::Key_K:
        if (mods & Qt::ControlModifier)
            cnc->toggleVKeyboard();
        break;
    case Qt::Key_L:
        if (mods & Qt::ControlModifier)
            cnc->loadProfile();
        break;
    case Qt::Key_Q:
        // Compared exactly, so Ctrl+Shift+Q does not quit.
        if (mods == Qt::ControlModifier) {
            event->accept();
            quitApplication();
        }
        break;
    case Qt::Key_R:
        if ((mods & Qt::AltModifier) && view) {
            qDebug() << "eview->setRuler(1);";
            view->startRuler();
        }
        break;
    case Qt::Key_S:
        // The stop does not ask `typing`, unlike the start on G. Any of the three modifiers makes
        // S something else, and it is then left without effect.
        if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            cnc->stopProgram(2);
        break;
    case Qt::Key_X:
        if (mods & Qt::ControlModifier)
            cnc->reloadProfile();
        break;
    case Qt::Key_Z:
        // Control in any combination saves the profile; the zoom centre needs Alt alone. Control
        // is tested first, so Ctrl+Alt+Z saves.
        if (mods & Qt::ControlModifier)
            cnc->saveProfile();
        else if (mods == Qt::AltModifier)
            cnc->changeZoomCenter();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (typing)
            break;
        // In the mode that Ctrl+T sets, the arrows step by -1 or +1 instead of jogging.
        // Auto-repeat is not filtered here, so a held key keeps stepping.
        if (cnc->playerFakeMoving())
            cnc->fakeMove(event->key() == Qt::Key_Left ? -1 : 1);
        else
            jog(event->key() == Qt::Key_Left ? 1 : 2);
        break;
    case Qt::Key_Down:
        jog(3);
        break;
    case Qt::Key_Up:
        jog(4);
        break;
    case Qt::Key_PageDown:
        jog(5);
        break;
    case Qt::Key_PageUp:
        jog(6);
        break;
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
        // Relies on Qt's consecutive key codes: F5 gives 7, F6 8, F7 9 and F8 10, following on
        // from the 1 to 6 of the arrow and page keys.
        jog(7 + event->key() - Qt::Key_F5);
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        // keyPressEvent() has already set the flags, so the core finds the new Shift or Control
        // state when it repeats the jog.
        cnc->repeatJogHotKey();
        break;
    case Qt::Key_F3:
        // The numbers are slotFileOpen() kinds: 0 is the job file, 1, with Shift, the drawing.
        slotFileOpen(mods == Qt::ShiftModifier ? 1 : 0);
        break;
    case Qt::Key_F10:
        if (mods == Qt::AltModifier) {
            qDebug() << "Alt+F10";
            event->accept();
            quitApplication();
        }
        break;
    default:
        // Not the work screen's: the screen container passes it on to the common keys.
        event->ignore();
        break;
    }
}

// Ends what the press began. Qt reports a held key as repeated release and press pairs; those
// releases are skipped, or a jog would stop while its key is still down. Text entry focus is not
// asked, so a jog begun before the focus moved still gets its stop.
void WorkView::keyReleaseEvent(QKeyEvent *event)
{
    ZelCNC *cnc = zelCore();
    if (cnc && !event->isAutoRepeat() && !cnc->checkHotKeys2(event) &&
        event->type() == QEvent::KeyRelease) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // The two keys of a direction pair share one stop, sent under the pair's lower jog
            // number: 1 for Left and Right, 3 for Down and Up, 5, 7 and 9 for the rest.
            cnc->jogHotStop(1);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            cnc->jogHotStop(3);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            cnc->jogHotStop(5);
            break;
        case Qt::Key_Shift:
            // Cleared first, so that the repeated jog runs without Shift. Control below keeps the
            // same order.
            cnc->shiftKeyHeld = false;
            cnc->repeatJogHotKey();
            break;
        case Qt::Key_Control:
            cnc->ctrlKeyHeld = false;
            cnc->repeatJogHotKey();
            break;
        case Qt::Key_F5:
        case Qt::Key_F6:
            cnc->jogHotStop(7);
            break;
        case Qt::Key_F7:
        case Qt::Key_F8:
            cnc->jogHotStop(9);
            break;
        default:
            break;
        }
    }
    // Accepted whether or not the key meant something, so releases do not reach the parent
    // widgets.
    event->accept();
}
