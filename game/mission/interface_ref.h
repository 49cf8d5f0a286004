#pragma once
// A weak handle to a component seen through one of its interfaces: it reads as empty once the
// component is destroyed, like engine::Ref, so a controller that outlives its fuel values in the
// scene's teardown never touches a freed object.
//   InterfaceRef<IFuel> capacity = fuelComponent;   // any Component that implements IFuel
//   if (capacity) use(capacity->Value());
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

template <class I> class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    template <class C,
              class = std::enable_if_t<std::is_base_of_v<engine::Component, C> && std::is_base_of_v<I, C>>>
    InterfaceRef(C* c) : owner_(c), iface_(c) {}
    template <class C,
              class = std::enable_if_t<std::is_base_of_v<engine::Component, C> && std::is_base_of_v<I, C>>>
    InterfaceRef(const engine::Ref<C>& c) : InterfaceRef(c.Get()) {}

    I* Get() const { return owner_ ? iface_ : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> owner_;
    I* iface_ = nullptr;
};

}  // namespace game
