/*
 * Turns a key's action into a rule once, in watch, and evaluates that rule against the
 * controller's variables on a timer. The first watched key starts the timer; refresh stops it when
 * no key is left, and a later watch starts it again.
 */
#include <screen/keylights.h>
#include <screen/ksvgbutton.h>

#include <core/zelcncbase.h>

#include <cmath>

static const int GVarJogStep = 5522;
static const int GVarStepMode = 7070;
static const int GVarBoardState = 6060;
static const int BoardPaused = 22;
// Ends in the same number as GVarJogStep, the variable lit compares with the key's size; the two
// must change together.
static const QString StepAction = QStringLiteral("cnc-gvariable-vset-5522/");

KeyLights::KeyLights(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(RefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &KeyLights::refresh);
}

bool KeyLights::watch(KSvgButton *button, const QString &action)
{
    if (!button)
        return false;
    Key key{button, JogStep, 0.0};
    if (action.startsWith(StepAction)) {
        bool ok = false;
        key.size = action.mid(StepAction.size()).toDouble(&ok);
        if (!ok || !std::isfinite(key.size))
            return false;
    } else if (action == QLatin1String("mode-jog-unlimited")) {
        key.rule = JogContinuous;
    } else if (action == QLatin1String("player-pause")) {
        key.rule = Paused;
    } else {
        return false;
    }
    m_keys << key;
    if (!m_timer.isActive())
        m_timer.start();
    return true;
}

bool KeyLights::lit(ZelCNCBase &cnc, const Key &key)
{
    switch (key.rule) {
    case JogStep:
        return cnc.getFVariable(GVarStepMode) != 0.0 &&
               std::fabs(cnc.getFVariable(GVarJogStep) - key.size) < 1e-9;
    case JogContinuous:
        return cnc.getFVariable(GVarStepMode) == 0.0;
    case Paused:
        return cnc.workStatus() != 0 && cnc.getIVariable(GVarBoardState) == BoardPaused;
    }
    return false;
}

void KeyLights::refresh()
{
    ZelCNCBase *cnc = zelcnc;
    // Runs backwards so that removeAt does not shift entries still to be visited.
    for (int i = m_keys.size() - 1; i >= 0; --i) {
        if (!m_keys.at(i).button) {
            m_keys.removeAt(i);
            continue;
        }
        // Without a core object the lights keep their last state.
        if (cnc)
            m_keys.at(i).button->setLit(lit(*cnc, m_keys.at(i)));
    }
    if (m_keys.isEmpty())
        m_timer.stop();
}
