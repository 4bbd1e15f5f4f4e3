// A file layer under SQLite for tests, installed as the default one: it passes every call to the
// system's own layer, and can fail writes as a full disk does, or play a power loss: it records the
// bytes every write replaces until the file is synced, "dies" after a chosen number of writes and
// syncs (nothing reaches the disk after that), and then puts back what the last sync left.
#pragma once

#include <cstdint>

namespace jw::test {

class FaultVfs {
  public:
    // Registers the layer as SQLite's default once per process and returns it.
    static FaultVfs& Install();

    // Writes fail with SQLITE_FULL while on; reads and syncs still work.
    void FailWrites(bool on);
    // Records replaced bytes from now on, and dies after `operations` more writes, truncations and
    // syncs (each counts one); a negative count never dies.
    void StartPowerLossTrial(int64_t operations);
    bool Dead() const;
    // The writes, truncations and syncs since the trial started.
    int64_t Operations() const;
    // Throws away everything written since each file's last sync, and ends the trial.
    void LosePower();
    // Back to passing everything through, with nothing recorded.
    void Reset();
};

}  // namespace jw::test
