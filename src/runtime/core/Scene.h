#pragma once
// One loaded scene: owns its objects. Objects kept across loads live in the persistent scene.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace runtime {

class Object;
class Transform;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Registration index of the scene, or -1 for the persistent scene.
    int BuildIndex() const { return _buildIndex; }

    /// A new active object in this scene, optionally under `parent`.
    Object& CreateObject(std::string name, Transform* parent = nullptr);
    /// Top-level objects, in creation order.
    std::vector<Object*> RootObjects() const;
    /// Every object, in creation order (a stable index walk tolerates objects added meanwhile).
    const std::vector<std::unique_ptr<Object>>& Objects() const { return _objects; }
    /// Goes up whenever an object moves in from another scene, the one change of the order of
    /// objects already there; for caches kept in scene order.
    static std::uint64_t OrderVersion() { return s_orderVersion; }

private:
    friend class SceneManager;
    friend class Object;
    std::unique_ptr<Object> Release(Object& object);
    void Adopt(std::unique_ptr<Object> object);

    static inline std::uint64_t s_orderVersion = 0;

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<Object>> _objects;
};

}  // namespace runtime
