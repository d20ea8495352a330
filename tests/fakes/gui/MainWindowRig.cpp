/*
 * Hands the speech rig one symbol pair, then ties the window to the rig's window state.
 */
#include "fakes/gui/MainWindowRig.h"

namespace vellora::test {

MainWindowRig::MainWindowRig() : SpeechRig({{QStringLiteral("。"), QStringLiteral("0")}})
{
    window.follow(windowState);
}

} // namespace vellora::test
