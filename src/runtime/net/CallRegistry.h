#pragma once
// Commands and RPCs registered by component type and call name. The call id on the wire is a
// stable hash of "Type.Name", so both sides agree without exchanging tables. A registered
// handler is a member of the component: the layer reads its arguments in order from the
// payload, refuses trailing bytes, and only then calls it, so a malformed message changes
// nothing.
#include "runtime/core/Object.h"
#include "runtime/net/MessageFrame.h"
#include "runtime/net/PayloadError.h"
#include "runtime/net/Transport.h"

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace runtime::net {

enum class CallKind : std::uint8_t { Command, Rpc };

struct CallInfo {
    CallKind Kind = CallKind::Command;
    std::string Type;
    std::string Name;
    /// Commands only: accepted from the connection that owns the object, sent only by the owner.
    bool RequiresOwnership = true;
    /// How the call travels; a stream of states goes Sequenced, so a lost one holds nothing back.
    Delivery DeliveredAs = Delivery::Reliable;
    /// Reads the payload and calls the handler on the object's component; throws PayloadError.
    std::function<void(Object&, PayloadReader&)> Invoke;
};

class CallRegistry {
public:
    /// 32-bit FNV-1a of "Type.Name".
    static CallId IdOf(std::string_view type, std::string_view name);

    template <class T, class... Args>
    static CallId RegisterCommand(std::string_view type, std::string_view name, void (T::*handler)(Args...),
                                  bool requiresOwnership = true, Delivery delivery = Delivery::Reliable);
    template <class T, class... Args>
    static CallId RegisterRpc(std::string_view type, std::string_view name, void (T::*handler)(Args...),
                              Delivery delivery = Delivery::Reliable);

    /// The registered call, or nullptr.
    static const CallInfo* Find(CallId id);

private:
    /// Registering the same type and name again replaces the handler; a hash collision with
    /// another name throws std::logic_error.
    static CallId Add(CallInfo info);
    template <class T, class... Args>
    static std::function<void(Object&, PayloadReader&)> Invoker(void (T::*handler)(Args...));
};

template <class T, class... Args>
std::function<void(Object&, PayloadReader&)> CallRegistry::Invoker(void (T::*handler)(Args...)) {
    return [handler](Object& object, PayloadReader& reader) {
        T* target = object.GetComponent<T>();
        if (!target) throw PayloadError("the object carries no component for this call");
        // Braced initialisation reads the arguments left to right, in wire order.
        std::tuple<std::remove_cvref_t<Args>...> args{reader.Read<std::remove_cvref_t<Args>>()...};
        reader.ExpectEnd();
        std::apply([&](auto&&... a) { (target->*handler)(std::forward<decltype(a)>(a)...); }, std::move(args));
    };
}

template <class T, class... Args>
CallId CallRegistry::RegisterCommand(std::string_view type, std::string_view name, void (T::*handler)(Args...),
                                     bool requiresOwnership, Delivery delivery) {
    return Add({CallKind::Command, std::string(type), std::string(name), requiresOwnership, delivery, Invoker(handler)});
}

template <class T, class... Args>
CallId CallRegistry::RegisterRpc(std::string_view type, std::string_view name, void (T::*handler)(Args...),
                                 Delivery delivery) {
    return Add({CallKind::Rpc, std::string(type), std::string(name), false, delivery, Invoker(handler)});
}

}  // namespace runtime::net
