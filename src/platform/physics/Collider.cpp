#include "platform/physics/Collider.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

Collider::~Collider() {
    // A scene freed without its teardown still has its world: objects go before services.
    if (world_ != nullptr) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (Scene* scene = Object()->GetScene()) scene->Service<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) world_->Remove(*this);
}

}  // namespace jw
