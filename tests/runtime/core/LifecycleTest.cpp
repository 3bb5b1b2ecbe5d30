/*
 * Checks when component hooks run as objects are created, activated, destroyed and carried across
 * scene loads. A probe component writes each hook with its object's name into a shared journal,
 * and the tests compare that list after advancing a chosen number of frames. Scene loads and
 * destruction take effect during a frame, so the tests run one before looking at the result.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace runtime;

namespace {

// Global because AddComponent creates the probe without arguments, leaving no way to hand it the
// test's list.
std::vector<std::string>* journal = nullptr;

class Probe : public Component {
    void Note(const char* hook) {
        if (journal) journal->push_back(Name() + "." + hook);  // the app outlives the journal at teardown
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    // Declared before the list, so it is destroyed after it. Hooks can still run then, which is
    // why the destructor clears the journal pointer first.
    fixtures::HeadlessApp app;
    std::vector<std::string> calls;
    Lifecycle() { journal = &calls; }
    ~Lifecycle() override { journal = nullptr; }
};

TEST_F(Lifecycle, HooksRunInEngineOrder) {
    Object& o = Object::Create("p");
    o.AddComponent<Probe>();
    // Awake and OnEnable run inside AddComponent, while Start and Update wait for the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    app.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(Lifecycle, InactiveParentHoldsBackItsChildren) {
    Object& parent = Object::Create("parent");
    parent.SetActive(false);
    Object& child = Object::Create("child", &parent.GetTransform());
    child.AddComponent<Probe>();
    // The child's own flag stays true; only the parent keeps it from being active, so its hooks
    // are held back until the parent is switched on.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(calls.back(), "child.OnDisable");
}

TEST_F(Lifecycle, DestructionWaitsForTheEndOfTheFrameThenRefsTestFalse) {
    Object& parent = Object::Create("parent");
    Object& child = Object::Create("child", &parent.GetTransform());
    Ref<Probe> probe = &child.AddComponent<Probe>();
    Ref<Object> childRef = &child;
    // Destroying the parent takes the child and its components along.
    Object::Destroy(&parent);
    EXPECT_TRUE(childRef) << "still alive until the end of the frame";
    app.Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probe);
    EXPECT_EQ(Object::Find("parent"), nullptr);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "child.OnDestroy"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "child.Update"), calls.end()) << "no Update after Destroy";
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyPersistentObjects) {
    SceneManager::Register("A", [](Scene& s) { s.CreateObject("fromA").AddComponent<Probe>(); });
    SceneManager::Register("B", [](Scene& s) { s.CreateObject("fromB"); });
    SceneManager::LoadScene("A");
    app.Frames(1);
    // Only the waking hooks have run after this frame; Start has not been called yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"fromA.Awake", "fromA.OnEnable"})) << "wakes after the builder";
    Object& keeper = Object::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    // Held as a Ref so that it tests false once the load has destroyed the object, where a raw
    // pointer would dangle.
    Ref<Object> fromA = Object::Find("fromA");
    SceneManager::LoadScene("B");
    app.Frames(1);
    EXPECT_FALSE(fromA);
    EXPECT_NE(Object::Find("keeper"), nullptr);
    EXPECT_NE(Object::Find("fromB"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "B");
    // An unregistered name is refused by the call itself, without waiting for a frame.
    EXPECT_THROW(SceneManager::LoadScene("missing"), std::invalid_argument);
}

TEST_F(Lifecycle, AnObjectKeptAcrossScenesWhileItsSceneIsBuiltWakesWithIt) {
    SceneManager::Register("A", [](Scene& s) {
        Object& keeper = s.CreateObject("keeper");
        keeper.AddComponent<Probe>();
        // Called while the builder is still running, before the object has woken. It must still
        // get its waking hooks, and only once.
        Object::DontDestroyOnLoad(keeper);
    });
    SceneManager::LoadScene("A");
    app.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable"}));
}

TEST_F(Lifecycle, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::Register("A", [](Scene& s) { s.CreateObject("fromA"); });
    auto op = SceneManager::LoadSceneAsync("A");
    // Set before any frame runs, so the load cannot activate the scene first. Progress then holds
    // at 0.9 until activation is allowed.
    op->AllowSceneActivation = false;
    app.Frames(3);
    EXPECT_FLOAT_EQ(op->Progress, 0.9f);
    EXPECT_FALSE(op->IsDone);
    op->AllowSceneActivation = true;
    app.Frames(1);
    EXPECT_TRUE(op->IsDone);
    EXPECT_FLOAT_EQ(op->Progress, 1);
    EXPECT_NE(Object::Find("fromA"), nullptr);
}

}  // namespace
