/*
 * Keeps the call descriptions in one process-wide map, keyed by a hash of type and name that IdOf
 * computes; Add fills the map and Find looks an id up in it.
 */
#include "runtime/net/CallRegistry.h"

#include <stdexcept>
#include <unordered_map>

namespace runtime::net {

// Filled from static initialisers of the game's components, so it must exist before main.
static std::unordered_map<CallId, CallInfo>& Calls() {
    static std::unordered_map<CallId, CallInfo> calls;
    return calls;
}

CallId CallRegistry::IdOf(std::string_view type, std::string_view name) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&](char c) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    };
    for (char c : type) mix(c);
    // Without the separator, "AB" + "C" and "A" + "BC" would hash the same characters and collide.
    mix('.');
    for (char c : name) mix(c);
    return hash;
}

CallId CallRegistry::Add(CallInfo info) {
    const CallId id = IdOf(info.Type, info.Name);
    auto& calls = Calls();
    const auto existing = calls.find(id);
    // Two different calls with one hash are refused; the same type and name again passes and
    // replaces the earlier entry.
    if (existing != calls.end() && (existing->second.Type != info.Type || existing->second.Name != info.Name))
        throw std::logic_error("call " + info.Type + "." + info.Name + " has the same id as " +
                               existing->second.Type + "." + existing->second.Name);
    calls.insert_or_assign(id, std::move(info));
    return id;
}

const CallInfo* CallRegistry::Find(CallId id) {
    const auto& calls = Calls();
    const auto found = calls.find(id);
    // The pointer survives later additions, since rehashing does not move the map's elements.
    return found == calls.end() ? nullptr : &found->second;
}

}  // namespace runtime::net
