#pragma once
// What a component is to a canvas walk (its rect, a mask, a group, a canvas, a graphic, a
// control), looked up once per concrete type. A walk meets every component below a canvas each
// frame, and each failed dynamic_cast there compares type names up the whole base chain.
#include "runtime/core/Component.h"

#include <typeinfo>
#include <vector>

namespace runtime::ui {

class ComponentRoles {
public:
    enum Role : unsigned {
        Rect = 1u << 0,
        Mask = 1u << 1,
        Group = 1u << 2,
        Canvas = 1u << 3,
        Graphic = 1u << 4,
        Selectable = 1u << 5,
    };
    /// The roles of `component`'s concrete type (a mask of Role bits).
    unsigned Of(const Component& component);

private:
    struct Entry {
        const std::type_info* Type;
        unsigned Roles;
    };
    std::vector<Entry> _known;  // a handful of types: a flat list beats a map
};

}  // namespace runtime::ui
