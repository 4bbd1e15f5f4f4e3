// The level validator; see LevelValidator.hpp.
#include "app/validate/LevelValidator.hpp"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "app/validate/LevelBot.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/ProgressKeys.hpp"

namespace jw {
namespace {

constexpr int kModes = 4;
// Gameplay scenes follow one another in the build order, so modes 0 to 3 load build indices 2 to
// 5.
constexpr int kFirstGameplayScene = 2;
constexpr int kBestGun = 4;
// With a 120 s countdown, 90 s used leaves exactly 0.25 and passes; 91 s fails.
constexpr float kLeastSpare = 0.25f;
// Frames of a tenth of a second: one ray-cast pass each, as the gun fires ten a second.
constexpr double kFrame = 0.1;

// Saved progress that starts `mode` at `level` with `gun` in hand, as a player who got there would have.
void PointAt(PreferencesStore& store, int mode, int level, int gun) {
    // Both tables are indexed by mode, which must therefore lie in 0 to kModes - 1.
    static const char* const kCurrent[kModes] = {keys::kCurrentLevel1, keys::kCurrentLevel2,
                                                 keys::kCurrentLevel3, keys::kCurrentLevel4};
    static const char* const kUnlocked[kModes] = {keys::kUnlockedLevel1, keys::kUnlockedLevel2,
                                                  keys::kUnlockedLevel3, keys::kUnlockedLevel4};
    // Cleared first, so nothing the previous run left in the store carries over into this one.
    store.DeleteAll();
    store.SetInt(keys::kCurrentMode, mode);
    store.SetInt(keys::kUnlockedMode, mode);
    store.SetInt(kCurrent[mode], level);
    store.SetInt(kUnlocked[mode], level);
    store.SetInt(keys::kCurrentSelectedGun, gun);
    store.SetInt("privacy", 1);
}

struct Run {
    BotResult result;
    bool loaded = false;
    int levels = 0;
};

// The progress goes into the store before the scene loads, so that the scene starts up with it.
// When loading fails, the result and level count keep their defaults and only `loaded` tells the
// caller.
Run PlayOnce(PreferencesStore& store, int mode, int level, int gun) {
    PointAt(store, mode, level, gun);
    Run run;
    if (!Engine::Main().LoadNow(kFirstGameplayScene + mode)) return run;
    run.loaded = true;
    // Without settings in the scene the count stays 0, and the caller leaves that mode at its
    // first level.
    if (auto* settings = Engine::Main().CurrentScene()->FindFirst<GameplaySettings>(true))
        run.levels = static_cast<int>(settings->levels.size());
    run.result = LevelBot::Play(kFrame);
    return run;
}

// The share left over: 30 used of 120 gives 0.75, and overuse gives a negative share. A whole of 0
// counts as nothing to spare, which also avoids the division.
float Spare(float used, float whole) {
    return whole > 0 ? 1 - used / whole : 0;
}

}  // namespace

int RunLevelValidation(std::ostream& out) {
    MemoryPreferencesStore store;
    PreferencesStore* saved = &PreferencesStore::Current();
    // The store is a local, so the pointer saved above has to be put back before this function
    // returns.
    PreferencesStore::SetCurrent(&store);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t startCpu = std::clock();
    int played = 0, failed = 0;
    double gameSeconds = 0;
    // Starts above a full spare of 1, so the first completed level takes the place.
    float slowestSpare = 2;
    std::string slowest;
    for (int mode = 0; mode < kModes; ++mode) {
        // The level count is known only once a scene has loaded, so the loop has no bound of its
        // own. With 10 levels, indices 0 to 9 are counted, and the run at 10 only serves to end
        // the mode.
        for (int level = 0;; ++level) {
            const Run first = PlayOnce(store, mode, level, 0);
            if (!first.loaded) {
                out << fmt::format("mode {}: the scene (build index {}) does not load\n", mode,
                                   kFirstGameplayScene + mode);
                ++failed;
                break;
            }
            if (level >= first.levels) break;
            const BotResult& r = first.result;
            const Run best = PlayOnce(store, mode, level, kBestGun);
            gameSeconds += r.secondsUsed + best.result.secondsUsed;
            ++played;
            const float time = Spare(r.secondsUsed, r.countdown), water = Spare(r.waterUsed, 1);
            // Only the first gun's run decides the verdict; the best gun's run adds to the game
            // time and the printed line.
            const bool ok = r.completed && time >= kLeastSpare && water >= kLeastSpare;
            failed += !ok;
            std::string line = fmt::format(
                "mode {} level {:2}: {:13} {:5.1f} s of {:.0f} ({:3.0f}% spare), water {:3.0f}% ({:3.0f}% "
                "spare), {:4} shots",
                mode, level + 1, r.completed ? "completed" : "NOT completed", r.secondsUsed, r.countdown,
                time * 100, r.waterUsed * 100, water * 100, r.shots);
            if (!r.completed)
                line += " - " + r.why;
            else if (!ok)
                line += " - less than a quarter to spare";
            if (best.result.completed && best.result.secondsUsed > 0)
                line += fmt::format("; gun {} {:.1f}x as fast as gun 0", kBestGun,
                                    r.secondsUsed / best.result.secondsUsed);
            else
                line += fmt::format("; gun {} did not complete it", kBestGun);
            out << line << "\n" << std::flush;
            // The scarcer resource ranks a level: 40% of the time and 30% of the water left count
            // as 0.3. Completed levels that fail the quarter rule take part too.
            if (r.completed && std::min(time, water) < slowestSpare) {
                slowestSpare = std::min(time, water);
                slowest =
                    fmt::format("mode {} level {} ({:.0f}% of the countdown, {:.0f}% of the tank to spare)",
                                mode, level + 1, time * 100, water * 100);
            }
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The processor time too: on a machine busy with other work the wall clock says less about the run.
    const double cpu = static_cast<double>(std::clock() - startCpu) / CLOCKS_PER_SEC;
    out << fmt::format(
        "{} levels: {} passed, {} failed; tightest: {}; {:.0f} game seconds in {:.1f} s ({:.0f}x real "
        "time; {:.1f} s of processor time, {:.0f}x)\n",
        played, played - failed, failed, slowest.empty() ? "none" : slowest, gameSeconds, wall,
        wall > 0 ? gameSeconds / wall : 0, cpu, cpu > 0 ? gameSeconds / cpu : 0);
    // The engine is reset while the memory store is still current, so anything saved during
    // teardown cannot reach the player's own store.
    Engine::Main().Reset();
    PreferencesStore::SetCurrent(saved);
    // A run that played no level at all is a failure as well, not an empty success.
    return failed == 0 && played > 0 ? 0 : 1;
}

}  // namespace jw
