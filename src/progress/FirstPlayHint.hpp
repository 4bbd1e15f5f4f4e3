// FirstPlayHint: on the first level's tutorial hint, which tells a new player what to do first. The
// hint is shown until the player has done it: once the pressure has been on for `sprayToDismiss`
// seconds it hides itself and records "FirstPlayHint_Pref" = 1, and from then on it hides itself as
// soon as the level play shows it, so a replay of the first level starts without it.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class FirstPlayHint : public Component {
  public:
    static constexpr const char* kTypeName = "FirstPlayHint";
    static constexpr const char* kKey = "FirstPlayHint_Pref";

    static void Describe(TypeBuilder<FirstPlayHint>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    float sprayToDismiss = 2.0f;
    float sprayed = 0;  // seconds of scaled time with the pressure on while shown
};

}  // namespace jw
