// Handles with a generation: a reference to a scene object or component that the holder does not own.
// Once the target is destroyed its slot's generation moves on, so every old handle resolves to null
// instead of dangling.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace jw {

struct HandleId {
    uint32_t slot = 0;  // slot 0 is never used: a default id is the null handle
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class Handled;

// The engine-wide slot table. Main thread only, like everything in the scene.
class HandleTable {
  public:
    struct Slot {
        Handled* target = nullptr;
        uint32_t generation = 1;
    };

    static HandleId Allocate(Handled* target);
    static void Release(HandleId id);
    // Here, inline: handles are resolved dozens of times a frame.
    static Handled* Resolve(HandleId id) {
        if (id.slot == 0 || id.slot >= count_) return nullptr;
        const Slot& s = slots_[id.slot];
        return s.generation == id.generation ? s.target : nullptr;
    }
    static uint32_t LiveCount();

  private:
    // The slots as Resolve reads them, set by Allocate whenever the table grows. Plain values,
    // initialised before any code runs, so a handle resolved during start-up finds an empty table
    // rather than one not yet made.
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t count_ = 0;
};

// Base of everything a handle can point at. Not copyable: the slot belongs to this one object.
class Handled {
  public:
    Handled() : id_(HandleTable::Allocate(this)) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::Release(id_); }
    HandleId Id() const { return id_; }

  private:
    HandleId id_;
};

// A typed, nullable, non-owning reference. T must derive from Handled.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Handled*>(target)->Id() : HandleId{}) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    // Dereferencing promises the target is there: a null one (never set, or destroyed) fails the
    // assert instead of handing back null. Code that copes with a missing target tests Get().
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the reference was set to something, even if that is gone now: tells "never set"
    // apart from "destroyed since", which the game logs differently.
    bool WasSet() const { return id_.slot != 0; }
    HandleId Id() const { return id_; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* Checked() const {
        T* target = Get();
        assert(target != nullptr && "a Ref to nothing was dereferenced; test Get() first");
        return target;
    }

    HandleId id_;
};

}  // namespace jw
