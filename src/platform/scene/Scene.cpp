/*
 * Keeps a tree of objects owned through unique_ptr, from the roots down, and drives the hooks of
 * their components from waking to freeing. Changes to the tree only mark the flat component order
 * as stale, and the next call to OrderedComponents rebuilds it. Destroying works in two stages:
 * QueueDestroy notes the target, and SweepDestroyed later runs its hooks and frees it. For a scene
 * change, Teardown comes before TakeSurvivors, whose roots are handed to the next scene through
 * AdoptRoot.
 */
#include "platform/scene/Scene.hpp"

#include <algorithm>

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Objects first: their components may still reach services while they are freed. The running
    // lists go before them: nothing reads them from here on.
    running_.Clear();
    roots_.clear();
    TreeChanges::Note();
    // These are plain pointers into services_, so they go before their owners.
    serviceByKind_.clear();
    services_.clear();
}

size_t Scene::NextServiceKind() {
    static size_t next = 0;
    return next++;
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name), this);
    SceneObject* raw = object.get();
    raw->parent_ = parent;
    // A child starts with its parent's effective state, so one made under an inactive parent is
    // inactive too.
    raw->activeInHierarchy_ = parent ? parent->ActiveInHierarchy() : true;
    if (parent != nullptr)
        parent->children_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
    InvalidateOrder();
    return raw;
}

// For "A/B/C" the root must be named "A" and "B/C" is looked up below it. Roots may share a name:
// when the first "A" lacks the rest of the path, the next one is tried.
SceneObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName || root->IsDestroyPending()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Collect(SceneObject* object, std::vector<Component*>& out) const {
    for (const auto& c : object->components_) out.push_back(c.get());
    for (const auto& child : object->children_) Collect(child.get(), out);
}

const std::vector<Component*>& Scene::OrderedComponents() {
    if (!orderValid_) {
        // A list someone still holds (a snapshot) stays as it was; the new order goes into a new one.
        if (order_.use_count() > 1) order_ = std::make_shared<std::vector<Component*>>();
        std::vector<Component*>& order = *order_;
        order.clear();
        for (const auto& root : roots_) Collect(root.get(), order);
        // Renumbering on each rebuild lets two components be compared by index instead of by
        // walking the tree.
        for (size_t i = 0; i < order.size(); ++i) order[i]->sceneIndex_ = static_cast<uint32_t>(i);
        orderValid_ = true;
        ++orderEpoch_;
    }
    return *order_;
}

std::vector<Component*> Scene::LiveComponents(const std::vector<Component*>& order) {
    std::vector<Component*> live;
    for (Component* c : order)
        if (c->live_) live.push_back(c);
    return live;
}

// Walks with an explicit stack, pushing siblings in reverse so that the first is popped first.
// With roots A and B, and C and D under A, the result is A, C, D, B.
std::vector<SceneObject*> Scene::OrderedObjects() const {
    std::vector<SceneObject*> out;
    std::vector<SceneObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

// Components without a registered type never match, and those waiting to be destroyed are left out
// even when inactive ones are wanted.
std::vector<Component*> Scene::FindAll(std::string_view typeName, bool includeInactive) {
    std::vector<Component*> out;
    for (Component* c : OrderedComponents()) {
        if (c->destroyPending_ || c->Type() == nullptr || !c->Type()->IsA(typeName)) continue;
        if (includeInactive || c->Object()->ActiveInHierarchy()) out.push_back(c);
    }
    return out;
}

Component* Scene::FindFirst(std::string_view typeName, bool includeInactive) {
    for (Component* c : OrderedComponents()) {
        if (c->destroyPending_ || c->Type() == nullptr || !c->Type()->IsA(typeName)) continue;
        if (includeInactive || c->Object()->ActiveInHierarchy()) return c;
    }
    return nullptr;
}

void Scene::Awaken() {
    awake_ = true;
    // Objects in scene order; hooks may create objects, which then get their hooks at once.
    for (SceneObject* o : OrderedObjects()) {
        if (!o->ActiveInHierarchy()) continue;
        // Goes by index and reads the size each turn, because a hook may attach components to this
        // very object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!o->ActiveInHierarchy()) break;
            if (!c->created_) c->DeliverCreate();
            // Checked again after DeliverCreate, since that hook may have disabled the component
            // or deactivated the object.
            if (c->enabled_ && !c->live_ && o->ActiveInHierarchy()) c->DeliverEnable();
        }
    }
}

namespace {
// Survivors are roots marked to survive loads (and not being destroyed); their children go with them.
bool MovesToNextScene(const SceneObject* o) {
    while (o->Parent() != nullptr) o = o->Parent();
    // Only the topmost object's mark counts; one set on a child has no effect here.
    return o->SurvivesLoads() && !o->IsDestroyPending();
}
}  // namespace

void Scene::Teardown() {
    // Everything that stays behind ends here: first every OnDisable, then every OnDestroy, in scene order.
    const std::vector<Component*> order = OrderedComponents();
    for (Component* c : order)
        if (c->live_ && !MovesToNextScene(c->Object())) c->DeliverDisable();
    for (Component* c : order)
        if (!MovesToNextScene(c->Object())) c->DeliverDestroy();
}

std::vector<std::unique_ptr<SceneObject>> Scene::TakeSurvivors() {
    std::vector<std::unique_ptr<SceneObject>> out;
    // Moving a root out leaves a null in roots_, which the erase below removes before anyone else
    // walks the list.
    for (auto& root : roots_)
        if (root->survivesLoads_ && !root->IsDestroyPending()) out.push_back(std::move(root));
    std::erase(roots_, nullptr);
    InvalidateOrder();
    return out;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    root->GetTransform().ParentChanged();
    root->SetSceneRecursive(this);
    roots_.push_back(std::move(root));
    InvalidateOrder();
}

// Hands ownership to the caller, or returns null when the object is not in its parent's list. The
// object's own parent_ is left as it was.
std::unique_ptr<SceneObject> Scene::Detach(SceneObject* object) {
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == object; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    InvalidateOrder();
    return owned;
}

void Scene::QueueDestroy(SceneObject* object) {
    destroyQueue_.emplace_back(object);
}
void Scene::QueueDestroy(Component* component) {
    componentDestroyQueue_.emplace_back(component);
}

// Works on its own list of the subtree, so every component still live is disabled before the first
// one is destroyed.
void Scene::EndObject(SceneObject* object) {
    std::vector<Component*> order;
    Collect(object, order);
    for (Component* c : order)
        if (c->live_) c->DeliverDisable();
    for (Component* c : order) c->DeliverDestroy();
}

void Scene::SweepDestroyed() {
    // Hooks may destroy more objects; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is taken out first: hooks then queue into an empty member, not into the list
        // being walked, and the outer loop picks those up.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (c == nullptr) continue;
            c->DeliverDestroy();
            auto& list = c->Object()->components_;
            std::erase_if(list, [&](const auto& p) { return p.get() == c; });
            InvalidateOrder();
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        // All hooks of the batch run before anything in it is freed, so they can still reach each
        // other's objects. The second loop asks each Ref again, because freeing a parent takes its
        // queued children along.
        for (Ref<SceneObject>& ref : objects)
            if (SceneObject* o = ref.Get()) EndObject(o);
        for (Ref<SceneObject>& ref : objects)
            if (SceneObject* o = ref.Get()) Detach(o);  // the returned owner frees it here
    }
}

// The map is unordered, so services must not depend on being visited in a given sequence.
void Scene::ForEachService(void (*fn)(SceneService&)) {
    for (auto& [type, service] : services_) fn(*service);
}

void Scene::AfterPhysicsStep() {
    for (auto& [type, service] : services_) service->AfterPhysicsStep();
}

}  // namespace jw
